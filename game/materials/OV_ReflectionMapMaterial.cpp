/*
 * Turns a set of reflection-map parameters into a lasting change of a mesh surface. The parameters
 * come from a data record or from a default builder, and the static node functions hand them to a
 * short-lived material whose constructor does the work. It copies the surface's elements for an
 * extra pass, writes texture, blend and shader block into each element, and with two passes hangs
 * a multipass behaviour on the surface. That behaviour also marks the surface as done, so a later
 * application returns early.
 */
#include "game/materials/OV_ReflectionMapMaterial.h"

#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_GlossMappingMaterial.h"
#include "game/materials/OV_MaterialAssignmentArchive.h"
#include "game/materials/OV_MultipassShaderElementBehaviour.h"
#include "game/materials/OV_RenderStateUtil.h"
#include "game/materials/OV_ShaderUtil.h"
#include "game/materials/UT_EnumFromString.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SurfaceProperties.h"

#include "files/UT_DataAccess.h"

namespace
{

constexpr const char* c_mappingNames[ovReflectionMapPass::c_mappingCount] = {
    "Spherical", "WagonWheel", "Static", "SphericalAndQuadric", "WagonWheelAndQuadric"};
constexpr const char* c_optimisationNames[] = {"None", "AssumeWorldSpace"};

constexpr const char* c_exampleReflectionMap = "ExampleReflectionMap1";

spTexture* FindTexture(const kswString& name)
{
    spTextureArchive* archive = spTextureArchive::GetInstance();
    // An empty name, which is what Gather passes for an absent key, gives null without asking the
    // archive; ApplyParameters then leaves the element's own texture in place.
    return archive != nullptr && !name.empty() ? archive->GetTexture(name.c_str()) : nullptr;
}

kswString Key(const char* name, int pass)
{
    return kswFormatString("%s[%i]", name, pass);
}

ovReflectionMapParameters BackgroundSet(ovReflectionMapCoordinationOptimisation optimisation)
{
    // The constructor starts with two passes, so the count is cut to one; the second pass keeps
    // its example values, but ApplyParameters does not reach it.
    ovReflectionMapParameters parameters;
    parameters.SetPassCount(1);
    ovReflectionMapPass& pass = parameters.GetPass(0);
    pass.m_texture = nullptr;
    pass.m_mapping = g_ovEnableQuadricREFL ? ovReflectionMapPass::SphericalAndQuadric : ovReflectionMapPass::Spherical;
    // 14 is a marker here: ApplyParameters compares against it and skips SetPixelBlend.
    pass.m_pixelBlend = static_cast<spPixelBlendMode>(ovReflectionMapParameters::c_keepPixelBlend);
    parameters.SetCoordinateOptimisation(optimisation);
    return parameters;
}

void Apply(spSceneNode& node, const ovReflectionMapParameters& parameters)
{
    // The material object is gone at the end of this statement; what it wrote to the surface
    // stays. A node that is no mesh surface is skipped.
    if (spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(node))
        ovGenericReflectionMapMaterial material(*surface, parameters);
}

} // namespace

const char* ovReflectionMapPass::MappingToString(Mapping mapping)
{
    // The enum has int32_t as its fixed type and can hold any such value, so both bounds are
    // checked before indexing: 4 gives "WagonWheelAndQuadric", 5 gives "".
    return mapping >= 0 && mapping < c_mappingCount ? c_mappingNames[mapping] : "";
}

const char* ovReflectionMapCoordinationOptimisationToString(ovReflectionMapCoordinationOptimisation value)
{
    return value >= 0 && value < 2 ? c_optimisationNames[value] : "";
}

// ovReflectionMapParameters

ovReflectionMapParameters::ovReflectionMapParameters(const ovMaterialRegisteredType* type)
    : ovMaterialParameters(type)
{
    m_passes[1].m_texture = FindTexture(c_exampleReflectionMap);
    m_passes[1].m_mapping = ovReflectionMapPass::Spherical;
    m_passes[1].m_pixelBlend = spPixelBlendMode_AddAlpha;
}

void ovReflectionMapParameters::SetPassCount(int count)
{
    // -3 becomes 0 and 5 becomes 2. Zero is kept here and is raised to one pass when the set is
    // applied.
    m_passCount = count < 0 ? 0 : count > c_maxPasses ? c_maxPasses : count;
}

void ovReflectionMapParameters::Gather(const dkObject& record)
{
    ovMaterialParameters::Gather(record);
    SetPassCount(utGather(record, "PassCount", 1));
    // Both passes are read whatever PassCount says, so the constructor's example texture,
    // spherical mapping and add-alpha blend in pass 1 are replaced even when the record leaves
    // them out.
    for (int p = 0; p < c_maxPasses; ++p)
    {
        ovReflectionMapPass& pass = m_passes[p];
        pass.m_texture = FindTexture(utGather(record, Key("Texture", p), kswEmptyString));
        pass.m_mapping = utEnumFromString(utGather(record, Key("Mapping", p), kswEmptyString),
                                          &ovReflectionMapPass::MappingToString, ovReflectionMapPass::Static);
        pass.m_pixelBlend = utEnumFromString(utGather(record, Key("PixelBlend", p), kswEmptyString),
                                             ovPixelBlendModeToString, spPixelBlendMode_Opaque);
    }
    m_coordinateOptimisation =
        utEnumFromString(utGather(record, "CoordinateOptimisation", kswEmptyString),
                         ovReflectionMapCoordinationOptimisationToString, ovReflectionMapCoordinationOptimisation_None);
}

ovMaterialParameters* ovReflectionMapParameters::CreationMethod(const ovMaterialRegisteredType& type)
{
    return new ovReflectionMapParameters(&type);
}

ovReflectionMapParameters ovDefaultReflectionMapParameters()
{
    return ovReflectionMapParameters();
}

ovReflectionMapParameters ovDefaultBackgroundReflectionMapParameters()
{
    return BackgroundSet(ovReflectionMapCoordinationOptimisation_AssumeWorldSpace);
}

ovReflectionMapParameters ovDefaultAnimatedBackgroundReflectionMapParameters()
{
    return BackgroundSet(ovReflectionMapCoordinationOptimisation_None);
}

// ovGenericReflectionMapMaterial

ovGenericReflectionMapMaterial::ovGenericReflectionMapMaterial(spMeshSurface& surface,
                                                               const ovReflectionMapParameters& parameters)
    : m_identifier(parameters.MaterialIdentifier()), m_coordinateOptimisation(parameters.GetCoordinateOptimisation())
{
    ApplyParameters(surface, parameters);
}

uint32_t ovGenericReflectionMapMaterial::MappingShaderBlock(int mapping, uint32_t fallback)
{
    switch (mapping)
    {
    case ovReflectionMapPass::Spherical:
        return ovShaderUtil::GetDefaultShaderBlock(ovSphericalReflectionMaterial::ShaderName());
    case ovReflectionMapPass::WagonWheel:
        return ovShaderUtil::GetDefaultShaderBlock(ovWagonWheelReflectionMaterial::ShaderName());
    case ovReflectionMapPass::Static:
        return c_ovShaderBlockStandard;
    case ovReflectionMapPass::SphericalAndQuadric:
        return ovShaderUtil::GetShaderBlock(ovShaderBlock_SphericalAndQuadric);
    case ovReflectionMapPass::WagonWheelAndQuadric:
        return ovShaderUtil::GetShaderBlock(ovShaderBlock_WagonWheelAndQuadric);
    default:
        return fallback;
    }
}

void ovGenericReflectionMapMaterial::ApplyParameters(spMeshSurface& surface,
                                                     const ovReflectionMapParameters& parameters)
{
    // Laid out already (by this material or a shader set): doubling the elements again would draw
    // every pass twice over.
    if (ovMultipassShaderElementBehaviour::Cast(surface.GetElementBehaviour()) != nullptr)
        return;
    // At least one pass is laid out, so a count of 0 still applies pass 0.
    const int passes = parameters.GetPassCount() < 1                                  ? 1
                       : parameters.GetPassCount() > ovReflectionMapParameters::c_maxPasses ? ovReflectionMapParameters::c_maxPasses
                                                                                    : parameters.GetPassCount();
    // Taken before duplicating, because the element count grows with a copy and the index ranges
    // below need the original size.
    const int perPass = surface.GetElementCount();
    // m_passCount starts at 1 for the elements already present, so two passes make one copy. With
    // 3 elements, pass 0 then covers elements 0 to 2 and pass 1 covers 3 to 5.
    for (; m_passCount < passes; ++m_passCount)
        ovDuplicateLeadingElements(surface, perPass, nullptr);

    for (int p = 0; p < passes; ++p)
    {
        const ovReflectionMapPass& pass = parameters.GetPass(p);
        // A single pass draws straight with its mapping's block. With two, the elements all carry
        // the multipass block and the mapping blocks go to the behaviour further down.
        const uint32_t block = passes == 1 ? MappingShaderBlock(pass.m_mapping, c_ovShaderBlockStandard)
                                           : c_ovShaderBlockMultipass;
        for (int i = p * perPass; i < (p + 1) * perPass; ++i)
        {
            spMeshElement& element = surface.GetElement(i);
            if (spSurfaceProperties* properties = element.GetSurfaceProperties())
            {
                if (pass.m_texture != nullptr)
                    properties->SetTexture(0, pass.m_texture);
                spRenderStatePackedGroup& group = properties->GetRenderStateGroup();
                if (pass.m_pixelBlend != ovReflectionMapParameters::c_keepPixelBlend)
                    group.SetPixelBlend(pass.m_pixelBlend);
                group.SetTextureBlend(spTextureBlendMode_Modulate);
            }
            if (spGeometrySet* set = element.GetGeometrySet())
                set->SetShaderBlock(block);
        }
    }

    ovMultipassShaderElementBehaviour* behaviour = nullptr;
    // A single-pass surface gets no multipass behaviour, so the early return above does not
    // recognise it and a later application writes to it again.
    if (passes != 1)
    {
        behaviour = new ovMultipassShaderElementBehaviour(ovReflectionMapParameters::c_maxPasses, 0);
        // The old behaviour is detached before the new one goes in and is deleted here; delete
        // accepts a null result.
        delete surface.DetachElementBehaviour();
        surface.AttachElementBehaviour(behaviour);
        behaviour->SetPassCount(passes);
        for (int p = 0; p < passes; ++p)
            behaviour->SetPassParameters(
                p, {MappingShaderBlock(parameters.GetPass(p).m_mapping, c_ovShaderBlockMultipass), 0xFFFFFFFFu, 0u});
    }
}

void ovGenericReflectionMapMaterial::AssignmentApplyToNode(spSceneNode& node, const ovMaterialParameters* parameters,
                                                           const ovMeshElementSelection*)
{
    // The cast is unchecked: the caller must pass parameters that were created as
    // ovReflectionMapParameters, as CreationMethod does.
    if (parameters != nullptr)
        Apply(node, static_cast<const ovReflectionMapParameters&>(*parameters));
    else if (ovSceneNodeUtil::CastToMeshSurface(node) != nullptr)
        Apply(node, ovDefaultReflectionMapParameters());
}

void ovGenericReflectionMapMaterial::ApplyToBackgroundNode(spSceneNode& node)
{
    // Testing the node first spares other nodes the building of the set, whose constructor looks
    // up a texture in the archive.
    if (ovSceneNodeUtil::CastToMeshSurface(node) != nullptr)
        Apply(node, ovDefaultBackgroundReflectionMapParameters());
}

void ovGenericReflectionMapMaterial::ApplyToAnimatedBackgroundNode(spSceneNode& node)
{
    if (ovSceneNodeUtil::CastToMeshSurface(node) != nullptr)
        Apply(node, ovDefaultAnimatedBackgroundReflectionMapParameters());
}
