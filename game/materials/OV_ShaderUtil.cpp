/*
 * Turns named shaders into shader-block words and writes those words onto mesh surfaces. An
 * ovShaderUtil has to exist before ovShaderInitialise runs, since the start-up records its shaders
 * in that instance and returns early without one. Each shader's blocks are built by filling the
 * device's shared shader slots and reading back the resulting word. The apply functions then look
 * a definition up by name and store its words on geometry sets and envelopes.
 */
#include "game/materials/OV_ShaderUtil.h"

#include "game/materials/OV_PointLightSourceMaterial.h"
#include "game/materials/OV_GlossMappingMaterial.h"
#include "game/materials/OV_SpotLightSourceMaterial.h"
#include "game/particles/OV_PrototypeSet.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/device/ps2/SP_Shader.h"
#include "render/scene/SP_MeshEnvelope.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_MeshVertexTween.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneUtil.h"

#include "platform/hw/vu/VU_Unit.h"

#include <initializer_list>

ovShaderUtil* ovShaderUtil::s_instance = nullptr;

namespace
{

// With the standard word in all three blocks, applying an unknown name puts the sets it reaches
// back on the standard block instead of failing.
const ovShaderDefinition c_fallback = {nullptr, kswString(), c_ovShaderBlockStandard, c_ovShaderBlockStandard,
                                       c_ovShaderBlockStandard};

// The vertex-set bits the material archive manages, left out of the attribute filter.
constexpr uint32_t c_materialAttributeBits = 0x10000u | 0x20000u;

// The device's block of the chain (a null shader ends it early), the slot after it cleared.
uint32_t Chain(spRenderDeviceBase& device, std::initializer_list<spShader*> shaders)
{
    int slot = 0;
    for (spShader* shader : shaders)
        device.SetShader(slot++, shader);
    // Two shaders fill slots 0 and 1, and the null goes into slot 2. Without it, the plain chain
    // of one AddShader call would still include the transform and clip shader left in slot 2 by
    // the three-shader chain of the call before.
    device.SetShader(slot, nullptr);
    return device.GetShaderBlock();
}

// One row of the game's shader table: the program, its size, and the shaders made on it.
struct ProgramRow
{
    const char* m_programName;
    vuMicroprogram m_program;
    int32_t m_size;
};

// ovShaderInitialise picks rows by position, 0 to 6, so a row inserted or moved here needs the
// same change there.
const ProgramRow c_programs[] = {
    {"ovShader_SphericalReflectionMaterial", &ovShaderAssembly_SphericalReflectionMaterial, 18},
    {"ovShader_SphericalReflectionNoLMaterial", &ovShaderAssembly_SphericalReflectionNoLMaterial, 18},
    {"ovShader_ReflectionTexGenMaterial", &ovShaderAssembly_ReflectionTexGenMaterial, 18},
    {"ovShader_ReflectionTexGenNoLMaterial", &ovShaderAssembly_ReflectionTexGenNoLMaterial, 16},
    {"ovShader_PointLightSourceMaterial", &ovShaderAssembly_PointLightSourceMaterial, 13},
    {"ovShader_AttenuationMapSinglePass", &ovShaderAssembly_AttenuationMapSinglePass, 12},
    {"ovShader_ProjectiveSpotlightMaterial", &ovShaderAssembly_ProjectiveSpotlightMaterial, 18},
};

// The program's slot id, registering it the first time.
int32_t ProgramID(const ProgramRow& row)
{
    const uint32_t entry =
        vuUnit::RegisterProgram(row.m_programName, row.m_program, static_cast<uint32_t>(row.m_size));
    // The entry point is the key: -1 means that no id belongs to it yet. Shaders that share a row
    // therefore share one id.
    int32_t id = vu1MicroManager->GetIDForEntryPoint(entry);
    if (id == -1)
    {
        id = vu1MicroManager->GetUniqueID();
        vu1MicroManager->Register(entry, row.m_size, id, 0, row.m_programName);
    }
    return id;
}

bool InGroup(const spShaderGroup& group, const spShader* shader)
{
    for (int i = 0; i < group.GetShaderCount(); ++i)
        if (group.GetShader(i) == shader)
            return true;
    return false;
}

// Registers the shader under the name, puts the device's shader of that name into the default group
// (once, however often the start-up runs) and records it in the utility.
void Install(spRenderDeviceBase& device, spShader* shader, const kswString& name, int32_t id)
{
    // The registration comes first because CreateShader asks for the shader by this same name. If
    // it returns null, nothing is recorded and GetDefinition answers the name with the fallback.
    spxMicrocodeShaderManager::RegisterShaderInstance(name.c_str(), shader, id);
    spShader* created = device.CreateShader(name.c_str());
    if (created == nullptr)
        return;
    // Membership goes by pointer, and the group is loaded again only when it has gained a shader.
    if (!InGroup(*g_defaultShaderGroup, created))
    {
        g_defaultShaderGroup->AddShader(created);
        device.LoadShaderGroup(*g_defaultShaderGroup);
    }
    ovShaderUtil::s_instance->AddShader(created, name);
    device.DeleteShader(created);
}

} // namespace

ovShaderUtil::ovShaderUtil()
{
    m_definitions.reserve(8);
    // Gives every numbered block a usable word from the start. ovShaderInitialise replaces only
    // number 0; number 1 stays standard until SetShaderBlock is called for it.
    for (uint32_t& block : m_blocks)
        block = c_ovShaderBlockStandard;
    // Set ahead of the device check, so lookups and AddShader work on this object even without a
    // device. It also has to precede any use of the static functions, which go through this
    // pointer.
    s_instance = this;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    for (const char* name : {"DefaultLighting", "DiffuseLightingQuadric"})
        if (spShader* shader = device->CreateShader(name))
        {
            AddShader(shader, name);
            device->DeleteShader(shader);
        }
}

ovShaderUtil::~ovShaderUtil()
{
    // A newer utility may have taken over the pointer; destroying the older one must not clear it.
    if (s_instance == this)
        s_instance = nullptr;
}

void ovShaderUtil::AddShader(spShader* shader, const kswString& name)
{
    // Without a device the definition is still appended, with the standard word in all three
    // blocks.
    ovShaderDefinition definition = {shader, name, c_ovShaderBlockStandard, c_ovShaderBlockStandard,
                                     c_ovShaderBlockStandard};
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        // The order in the list is the order of the slots: the envelope or tween shader goes in
        // front of the material shader, and transform and clip comes last.
        definition.m_defaultBlock = Chain(*device, {shader, g_defaultTransformClipShader});
        definition.m_envelopeBlock =
            Chain(*device, {g_defaultMeshEnvelopeShader, shader, g_defaultTransformClipShader});
        definition.m_vertexTweenBlock =
            Chain(*device, {g_defaultMeshVertexTweenShader, shader, g_defaultTransformClipShader});
        // A null in slot 0 ends the chain at its start, so the tween chain just built does not
        // stay set on the device.
        device->SetShader(0, nullptr);
    }
    // Appending can move the vector's storage, so a reference obtained from GetDefinition must not
    // be kept across this call. The constructor's reserve covers only the first 8 definitions.
    m_definitions.push_back(definition);
}

const ovShaderDefinition& ovShaderUtil::GetDefinition(const kswString& name)
{
    // The search runs in order of adding, so a name added twice keeps resolving to its earlier
    // definition.
    if (s_instance != nullptr)
        for (const ovShaderDefinition& definition : s_instance->m_definitions)
            if (definition.m_name == name)
                return definition;
    return c_fallback;
}

uint32_t ovShaderUtil::GetDefaultShaderBlock(const kswString& name)
{
    return GetDefinition(name).m_defaultBlock;
}

uint32_t ovShaderUtil::GetShaderBlock(ovShaderBlock block)
{
    if (s_instance == nullptr || block < 0 || block >= c_numberedBlocks)
        return c_ovShaderBlockStandard;
    return s_instance->m_blocks[block];
}

void ovShaderUtil::SetShaderBlock(ovShaderBlock block, uint32_t value)
{
    // A number outside the table, or a missing instance, makes the call do nothing.
    if (s_instance != nullptr && block >= 0 && block < c_numberedBlocks)
        s_instance->m_blocks[block] = value;
}

void ovShaderUtil::ApplyToMesh(const ovShaderDefinition& definition, spMeshSurface& surface, bool onlyUnassigned,
                               uint32_t vertexAttributes)
{
    for (int i = 0; i < surface.GetElementCount(); ++i)
    {
        spGeometrySet* set = surface.GetElement(i).GetGeometrySet();
        if (set == nullptr)
            continue;
        // A set carrying the multipass marker counts as assigned, since 0x80000000 differs from
        // the standard 0x80000001, and is left alone.
        if (onlyUnassigned && set->GetShaderBlock() != c_ovShaderBlockStandard)
            continue;
        // The two material bits are removed from the set's side only. A set with attributes
        // 0x30003 becomes 0x3 and matches the filter 0x3, while a filter that itself contains
        // 0x10000 or 0x20000 matches no set, apart from 0xFFFFFFFF, which turns the filter off.
        if (vertexAttributes != 0xFFFFFFFFu &&
            vertexAttributes != (set->GetVertexAttributeGroup() & ~c_materialAttributeBits))
            continue;
        set->SetShaderBlock(definition.m_defaultBlock);
    }
    // This has to follow the loop above. For a vertex tween it overwrites the plain block just
    // stored, and also reaches the sets the filters skipped. An envelope's block goes on the
    // surface itself, so its sets keep what the loop gave them.
    const spTypeInformation& type = surface.GetTypeInformation();
    if (type == spMeshEnvelope::GetStaticTypeInformation())
        static_cast<spMeshEnvelope&>(surface).SetShaderBlock(definition.m_envelopeBlock);
    else if (type == spMeshVertexTween::GetStaticTypeInformation())
        for (int i = 0; i < surface.GetElementCount(); ++i)
            if (spGeometrySet* set = surface.GetElement(i).GetGeometrySet())
                set->SetShaderBlock(definition.m_vertexTweenBlock);
}

void ovShaderUtil::ApplyToTree(spSceneNode& tree, const kswString& shaderName, bool onlyUnassigned,
                               uint32_t vertexAttributes)
{
    // One lookup serves the whole walk; the reference stays valid because nothing in the walk adds
    // a definition.
    const ovShaderDefinition& definition = GetDefinition(shaderName);
    for (spSceneNode* node = &tree; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&tree, node))
        if (spMeshSurface* surface = spMeshSurfaceUtil::DynamicCastToMeshSurface(node))
            ApplyToMesh(definition, *surface, onlyUnassigned, vertexAttributes);
}

void ovShaderUtil::ApplyToTree(ovPrototypeSet& prototypes, const kswString& shaderName, bool onlyUnassigned,
                               uint32_t vertexAttributes)
{
    // A prototype without a root is passed over. The name is looked up again for each root.
    for (int i = 0; i < prototypes.GetCount(); ++i)
        if (spSceneNode* root = prototypes.GetPrototype(i)->GetRoot())
            ApplyToTree(*root, shaderName, onlyUnassigned, vertexAttributes);
}

void ovShaderInitialise()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr || vu1MicroManager == nullptr || g_defaultShaderGroup == nullptr ||
        ovShaderUtil::s_instance == nullptr)
        return;
    // The ProgramID argument is evaluated before the body of Install runs, so the program has its
    // id by the time the shader is registered with it.
    Install(*device, new ovSphericalReflectionMaterial, ovSphericalReflectionMaterial::ShaderName(),
            ProgramID(c_programs[0]));
    Install(*device, new ovSphericalReflectionNoLMaterial, ovSphericalReflectionNoLMaterial::ShaderName(),
            ProgramID(c_programs[1]));
    Install(*device, new ovSpecularMappingMaterial, ovSpecularMappingMaterial::ShaderName(),
            ProgramID(c_programs[2]));
    Install(*device, new ovSpecularMappingNoLMaterial, ovSpecularMappingNoLMaterial::ShaderName(),
            ProgramID(c_programs[3]));
    Install(*device, new ovPointLightSourceMaterial, ovPointLightSourceMaterial::ShaderName(),
            ProgramID(c_programs[4]));
    // The three layers are separate shaders under separate names on one program: the first call
    // registers row 5, the others find its id.
    for (int layer = 0; layer < 3; ++layer)
        Install(*device, new ovAttenuationMapSinglePass(layer), ovAttenuationMapSinglePass::ShaderName(layer),
                ProgramID(c_programs[5]));
    Install(*device, new ovSpotLightSourceMaterial(0), ovSpotLightSourceMaterial::ShaderName(0),
            ProgramID(c_programs[6]));

    // Must come after the installs and the utility's constructor, which supply the two named
    // definitions. A name that is not there yields a null shader, and the chain then stops at that
    // slot.
    const uint32_t block =
        Chain(*device, {ovShaderUtil::GetDefinition(ovSphericalReflectionNoLMaterial::ShaderName()).m_shader,
                        ovShaderUtil::GetDefinition("DiffuseLightingQuadric").m_shader,
                        g_defaultTransformClipShader});
    ovShaderUtil::SetShaderBlock(ovShaderBlock_SphericalAndQuadric, block);
}
