/*
 * Reads per-pass shader settings from a data record and writes them into the elements of mesh
 * surfaces. The tree functions walk the nodes, ApplyToNode passes over those that are not suitable
 * surfaces, and Apply duplicates elements for extra passes, sets their texture, render state,
 * colour and shader block, and attaches the behaviours the passes need. Apply asks
 * ShaderBlockForPass and EnvelopeShaderBlock for the blocks; the double-shader class supplies its
 * own versions, which chain two shaders on first use and keep the result. Gathering must therefore
 * come before applying.
 */
#include "game/materials/OV_ShaderMaterialParameters.h"

#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_MultipassShaderElementBehaviour.h"
#include "game/materials/OV_RenderStateUtil.h"
#include "game/materials/OV_ShaderUtil.h"
#include "game/materials/UT_EnumFromString.h"
#include "game/particles/OV_PrototypeSet.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_MeshEnvelope.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_MeshVertexTween.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"

#include "files/UT_DataAccess.h"
#include "support/KSW_Fatal.h"

#include <initializer_list>
#include <memory>

namespace
{

// In ovColorSource order, with Constant as the last valid index; ovColorSourceToString indexes it
// by value.
constexpr const char* c_colourSourceNames[] = {"Diffuse", "Specular", "Ambient", "Constant"};

// The quadric lighting shader takes texture blend 4; every other pass modulates.
constexpr const char* c_quadricShaderName = "DiffuseLightingQuadric";

// Either name form the enumeration readers take.
const char* PixelBlendName(spPixelBlendMode mode)
{
    return ovPixelBlendModeToString(mode);
}

const char* ClampName(int mode)
{
    return ovTextureClampModeToString(mode);
}

// Forms the record key of one pass: "Texture" and 0 give "Texture[0]".
kswString Key(const char* name, int pass)
{
    return kswFormatString("%s[%i]", name, pass);
}

uint32_t Chain(spRenderDeviceBase& device, std::initializer_list<spShader*> shaders)
{
    int slot = 0;
    for (spShader* shader : shaders)
        device.SetShader(slot++, shader);
    // The null ends the chain. Three shaders fill slots 0 to 2 and the null goes into slot 3;
    // without it, shaders left from a longer chain would become part of the block. The device
    // keeps this chain as its current one.
    device.SetShader(slot, nullptr);
    return device.GetShaderBlock();
}

// Specular and ambient are given alpha 1, while the constant and the diffuse colour keep their own
// alpha. The default case hands the diffuse back, so the material stays as it was.
spColor ColourFromSource(const spMaterial& material, ovColorSource source, const spColor& constant)
{
    switch (source)
    {
    case ovColorSource_Specular:
        return spColor(material.m_specular.r, material.m_specular.g, material.m_specular.b, 1.0f);
    case ovColorSource_Ambient:
        return spColor(material.m_ambient.r, material.m_ambient.g, material.m_ambient.b, 1.0f);
    case ovColorSource_Constant:
        return constant;
    default:
        return material.m_diffuse;
    }
}

// True when some element has a block other than the standard one and none has the multipass block.
// Standard plus a custom block gives true; custom plus multipass gives false. Elements without a
// geometry set do not count.
bool HasOtherShader(const spMeshSurface& surface)
{
    bool other = false, multipass = false;
    for (int i = 0; i < surface.GetElementCount(); ++i)
        if (const spGeometrySet* set = surface.GetElement(i).GetGeometrySet())
        {
            other = other || set->GetShaderBlock() != c_ovShaderBlockStandard;
            multipass = multipass || set->GetShaderBlock() == c_ovShaderBlockMultipass;
        }
    return other && !multipass;
}

} // namespace

const char* ovColorSourceToString(ovColorSource source)
{
    return source >= 0 && source <= ovColorSource_Constant ? c_colourSourceNames[source] : nullptr;
}

// ovSimpleShaderMaterialParameters

ovSimpleShaderMaterialParameters::ovSimpleShaderMaterialParameters(const ovMaterialRegisteredType* type)
    : ovMaterialParameters(type)
{
}

void ovSimpleShaderMaterialParameters::Gather(const dkObject& record)
{
    ovMaterialParameters::Gather(record);
    SetPassCount(utGather(record, "PassCount", 1));
    // Reads a fixed number of passes whatever PassCount says; Apply uses only the first
    // m_passCount of them.
    for (int i = 0; i < c_recordPasses; ++i)
    {
        PassParameters& pass = m_passes[i];
        pass.m_textureName = utGather(record, Key("Texture", i), kswEmptyString);
        // Drops a texture pointer set earlier, so Apply looks the texture up by its name.
        pass.m_texture = nullptr;
        // Without a name the keep value is stored, which tells Apply to leave the element's own
        // blend alone. The clamp below works the same way.
        pass.m_pixelBlend = utEnumFromString(utGather(record, Key("PixelBlend", i), kswEmptyString),
                                             PixelBlendName, static_cast<spPixelBlendMode>(c_keepPixelBlend));
        pass.m_textureClamp = utEnumFromString(utGather(record, Key("TextureClamp", i), kswEmptyString),
                                               ClampName, c_keepClamp);
        pass.m_shaderName = utGather(record, Key("Shader", i), kswEmptyString);
        const kswString colourKey = Key("ColorSource", i);
        pass.m_colourSource = utEnumFromString(utGather(record, colourKey, kswEmptyString),
                                               ovColorSourceToString, ovColorSource_Constant);
        // The same key is read twice, as a source name and as a colour. If it is absent the source
        // is Constant and the colour white, so the diffuse becomes white.
        pass.m_colour = utGather(record, colourKey, spColorWhite);
    }
}

// Empty hook, called by Apply once the pass parameters are set, so that a derived class can adjust
// the behaviour.
void ovSimpleShaderMaterialParameters::InitialiseElementBehaviour(ovMultipassShaderElementBehaviour&) const {}

uint32_t ovSimpleShaderMaterialParameters::ShaderBlockForPass(int pass) const
{
    const PassParameters& parameters = GetPassParameters(pass);
    if (parameters.m_shaderName.empty())
        return c_ovShaderBlockStandard;
    return ovShaderUtil::GetDefaultShaderBlock(parameters.m_shaderName);
}

// Only pass 0 is asked, because a surface takes one envelope block for all its passes.
uint32_t ovSimpleShaderMaterialParameters::EnvelopeShaderBlock() const
{
    if (m_passes[0].m_shaderName.empty())
        return c_ovShaderBlockStandard;
    return ovShaderUtil::GetDefinition(m_passes[0].m_shaderName).m_envelopeBlock;
}

void ovSimpleShaderMaterialParameters::SetPassCount(int count)
{
    // Clamped quietly, so the pass loops in Apply stay inside m_passes; a count of -1 becomes 0.
    // GetPassParameters, by contrast, treats a bad index as fatal.
    m_passCount = count < 0 ? 0 : (count > c_maxPasses ? c_maxPasses : count);
}

ovSimpleShaderMaterialParameters::PassParameters& ovSimpleShaderMaterialParameters::GetPassParameters(int pass)
{
    if (pass < 0 || pass >= c_maxPasses)
        KSW_FATAL("ovSimpleShaderMaterialParameters::GetPassParameters() -- pass %d outside 0 to %d", pass,
                  c_maxPasses - 1);
    return m_passes[pass];
}

const ovSimpleShaderMaterialParameters::PassParameters&
ovSimpleShaderMaterialParameters::GetPassParameters(int pass) const
{
    // The other overload changes nothing itself, so the cast only shares its range check.
    return const_cast<ovSimpleShaderMaterialParameters*>(this)->GetPassParameters(pass);
}

ovMaterialParameters* ovSimpleShaderMaterialParameters::CreationMethod(const ovMaterialRegisteredType& type)
{
    return new ovSimpleShaderMaterialParameters(&type);
}

void ovSimpleShaderMaterialParameters::ApplyToNode(spSceneNode& node, const ovMaterialParameters* parameters,
                                                   const ovMeshElementSelection* selection)
{
    spMeshSurface* surface = spMeshSurfaceUtil::DynamicCastToMeshSurface(&node);
    // Unsuitable nodes are passed over without an error, which lets ApplyToTree hand in every node
    // it meets.
    if (parameters == nullptr || surface == nullptr || HasOtherShader(*surface))
        return;
    // Both kinds of this apply function are shader sets.
    static_cast<const ovSimpleShaderMaterialParameters*>(parameters)->Apply(*surface, selection);
}

void ovSimpleShaderMaterialParameters::ApplyToTree(spSceneNode& tree,
                                                   const ovSimpleShaderMaterialParameters& parameters,
                                                   const ovMeshElementSelection* selection)
{
    // Starts with the root itself, so a tree of a single mesh surface is handled too.
    for (spSceneNode* node = &tree; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&tree, node))
        ApplyToNode(*node, &parameters, selection);
}

void ovSimpleShaderMaterialParameters::ApplyToTree(ovPrototypeSet& prototypes,
                                                   const ovSimpleShaderMaterialParameters& parameters,
                                                   const ovMeshElementSelection* selection)
{
    for (int i = 0; i < prototypes.GetCount(); ++i)
        if (spSceneNode* root = prototypes.GetPrototype(i)->GetRoot())
            ApplyToTree(*root, parameters, selection);
}

// Works on the elements in sets, one set per pass. Element i of pass p is at p * elements + i:
// with 3 elements, element 1 of pass 1 is at index 4.
void ovSimpleShaderMaterialParameters::Apply(spMeshSurface& surface, const ovMeshElementSelection* selection) const
{
    // Multipass surfaces get an element behaviour further down, so this test also keeps a second
    // call from duplicating their elements again.
    if (surface.GetElementBehaviour() != nullptr ||
        surface.GetTypeInformation() == spMeshVertexBlend::GetStaticTypeInformation())
        return;
    // Taken before any duplication, so it stays the size of one set while the surface grows.
    const int elements = surface.GetElementCount();
    // Sized to the surface: a table of fixed size would be overrun by a surface with more elements.
    std::unique_ptr<bool[]> marks(new bool[static_cast<size_t>(elements > 0 ? elements : 1)]());
    // The array starts out all false, so without a selection no element is skipped.
    bool* skipped = marks.get();
    if (selection != nullptr)
    {
        bool any = false;
        for (int i = 0; i < elements; ++i)
        {
            skipped[i] = !(*selection)(surface.GetElement(i), i);
            any = any || !skipped[i];
        }
        // Leaves before anything is duplicated or attached, so a surface with no selected element
        // stays unchanged.
        if (!any)
            return;
    }
    const int passes = m_passCount;
    // The indexing below relies on each call adding a full set of slots, including those of
    // skipped elements.
    for (int p = 1; p < passes; ++p)
        ovDuplicateLeadingElements(surface, elements, skipped);

    spTextureArchive* archive = spTextureArchive::GetInstance();
    for (int p = 0; p < passes; ++p)
    {
        const PassParameters& pass = m_passes[p];
        const uint32_t block = ShaderBlockForPass(p);
        const int textureBlend = pass.m_shaderName == c_quadricShaderName ? 4 : spTextureBlendMode_Modulate;
        spTexture* texture = pass.m_texture;
        // A texture set directly wins over the name. If there is neither a pointer nor an archive,
        // the element keeps the texture it has.
        if (texture == nullptr && !pass.m_textureName.empty() && archive != nullptr)
            texture = archive->GetTexture(pass.m_textureName.c_str());
        for (int i = 0; i < elements; ++i)
        {
            if (skipped[i])
                continue;
            spMeshElement& element = surface.GetElement(p * elements + i);
            if (spSurfaceProperties* properties = element.GetSurfaceProperties())
            {
                if (texture != nullptr)
                    properties->SetTexture(0, texture);
                spRenderStatePackedGroup& group = properties->GetRenderStateGroup();
                if (pass.m_pixelBlend != c_keepPixelBlend)
                    group.SetPixelBlend(pass.m_pixelBlend);
                if (pass.m_textureClamp != c_keepClamp)
                    group.SetTextureClamp(pass.m_textureClamp);
                group.SetTextureBlend(textureBlend);
                spMaterial& material = properties->GetMaterial();
                material.m_diffuse = ColourFromSource(material, pass.m_colourSource, pass.m_colour);
            }
            if (spGeometrySet* set = element.GetGeometrySet())
                set->SetShaderBlock(passes == 1 ? block : c_ovShaderBlockMultipass);
        }
    }

    if (passes != 1)
    {
        auto* behaviour = new ovMultipassShaderElementBehaviour(passes, MaxSwitcherQueryCount());
        behaviour->SetPassCount(passes);
        delete surface.DetachElementBehaviour();
        surface.AttachElementBehaviour(behaviour);
        for (int p = 0; p < passes; ++p)
            behaviour->SetPassParameters(p, {ShaderBlockForPass(p), 0xFFFFFFFFu, 0u});
        InitialiseElementBehaviour(*behaviour);
    }
    // Pass 0 alone decides on the depth-write behaviour. Held as an int so that it can be compared
    // with the keep value as well as with the enumeration's own.
    const int firstBlend = m_passes[0].m_pixelBlend;
    if (firstBlend != spPixelBlendMode_Opaque && firstBlend != spPixelBlendMode_AlphaThreshold &&
        firstBlend != c_keepPixelBlend)
        surface.SetRenderBehaviour(new ovDepthWriteClearBehaviour, spSceneNodeBehaviourUsage_Owned);
    if (surface.GetTypeInformation() == spMeshEnvelope::GetStaticTypeInformation())
    {
        const uint32_t envelope = EnvelopeShaderBlock();
        // A standard result means there is no special envelope block, and the surface keeps the
        // one it has.
        if (envelope != c_ovShaderBlockStandard)
            static_cast<spMeshEnvelope&>(surface).SetShaderBlock(envelope);
    }
}

// ovDoubleShaderMaterialParameters

ovDoubleShaderMaterialParameters::ovDoubleShaderMaterialParameters(const ovMaterialRegisteredType* type)
    : ovSimpleShaderMaterialParameters(type)
{
    // Marks each block as not yet built; ShaderBlockForPass fills them in one at a time.
    for (uint32_t& block : m_passBlocks)
        block = c_notBuilt;
}

void ovDoubleShaderMaterialParameters::Gather(const dkObject& record)
{
    ovSimpleShaderMaterialParameters::Gather(record);
    for (int i = 0; i < c_recordPasses; ++i)
        m_secondShaders[i] = utGather(record, Key("SecondShader", i), kswEmptyString);
}

uint32_t ovDoubleShaderMaterialParameters::ShaderBlockForPass(int pass) const
{
    // Comes first because it stops on a pass outside the range before m_passBlocks is indexed.
    const PassParameters& parameters = GetPassParameters(pass);
    if (m_passBlocks[pass] != c_notBuilt)
        return m_passBlocks[pass];
    // Both names are needed: if either is empty, the pass gets the standard block. Neither this
    // result nor the one without a device is stored, so a later call tries again.
    if (m_secondShaders[pass].empty() || parameters.m_shaderName.empty())
        return c_ovShaderBlockStandard;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return c_ovShaderBlockStandard;
    // The transform and clip shader goes last, after the two named ones. The block is then kept
    // for good, so the shader names must be final before the first call.
    m_passBlocks[pass] = Chain(*device, {ovShaderUtil::GetDefinition(parameters.m_shaderName).m_shader,
                                         ovShaderUtil::GetDefinition(m_secondShaders[pass]).m_shader,
                                         g_defaultTransformClipShader});
    return m_passBlocks[pass];
}

uint32_t ovDoubleShaderMaterialParameters::EnvelopeShaderBlock() const
{
    if (m_envelopeBlock != c_notBuilt)
        return m_envelopeBlock;
    const kswString& first = GetPassParameters(0).m_shaderName;
    if (m_secondShaders[0].empty() || first.empty())
        return c_ovShaderBlockStandard;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return c_ovShaderBlockStandard;
    // Same order as a pass chain, with the mesh envelope shader in front: four shaders in slots 0
    // to 3. Built once from pass 0 and kept apart from the pass blocks.
    m_envelopeBlock = Chain(*device, {g_defaultMeshEnvelopeShader, ovShaderUtil::GetDefinition(first).m_shader,
                                      ovShaderUtil::GetDefinition(m_secondShaders[0]).m_shader,
                                      g_defaultTransformClipShader});
    return m_envelopeBlock;
}

ovMaterialParameters* ovDoubleShaderMaterialParameters::CreationMethod(const ovMaterialRegisteredType& type)
{
    return new ovDoubleShaderMaterialParameters(&type);
}
