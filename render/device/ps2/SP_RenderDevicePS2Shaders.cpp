// The console device's shader set-up and its shader operations, which forward to the shader manager.

#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_Shader.h"

#include <initializer_list>

// Finds the standard shaders at start-up, gathers them in a default group and records shader
// blocks for the combinations the renderer uses. The group also maps vertex formats to those
// blocks, which is how a geometry set with the default block finds its shaders. Start-up must run
// before these globals are used, and shutdown releases them in reverse: the group, then the shader
// references, then the microcode manager. The device's own shader methods mostly pass straight to
// the shader manager, adding reference counting and a check for unchanged blocks.
spShader* g_defaultTransformClipShader = nullptr;
spShader* g_defaultLightShader = nullptr;
spShader* g_instanceGroupShader = nullptr;
spShader* g_diffuseLightingQuadric = nullptr;
spShader* g_transformSpriteShader = nullptr;
spShader* g_particlePhysicsShader = nullptr;
spShader* g_defaultMeshEnvelopeShader = nullptr;
spShader* g_defaultMeshVertexTweenShader = nullptr;
spShader* g_defaultConstantMaterialShader = nullptr;
spShader* g_textureTransformShader = nullptr;
spShader* g_defaultAlphaFogShader = nullptr;
spShaderGroup* g_defaultShaderGroup = nullptr;

uint32_t g_shadersForPCT = 0;
uint32_t g_shadersForRenderPrimitiveSprite = 0;
uint32_t g_shadersForLitPCT = 0;
uint32_t g_shadersForConstantMaterialPCT = 0;
uint32_t g_shadersForMeshEnvelopePNT = 0;
uint32_t g_shadersForMeshVertexTweenPNT = 0;

namespace
{

// Ties a global to the name it is looked up by, so start-up and shutdown walk the same table and
// each reference taken is also released.
struct StandardShader
{
    spShader** global;
    const char* name;
};

// In creation order.
const StandardShader c_standard[] = {
    {&g_defaultTransformClipShader, "DefaultTransformClip"},
    {&g_defaultLightShader, "DefaultLighting"},
    {&g_instanceGroupShader, "ShaderInstanceGroup"},
    {&g_diffuseLightingQuadric, "DiffuseLightingQuadric"},
    {&g_transformSpriteShader, "ShaderTransformSprite"},
    {&g_particlePhysicsShader, "ShaderParticlePhysics"},
    {&g_defaultMeshEnvelopeShader, "ShaderMeshEnvelope"},
    {&g_defaultMeshVertexTweenShader, "ShaderMeshVertexTween"},
    {&g_defaultConstantMaterialShader, "ShaderConstantMaterial"},
    {&g_textureTransformShader, "TextureTransform"},
    {&g_defaultAlphaFogShader, "ShaderAlphaFog"},
};

// The active shaders slot by slot, the slot after them none, read back as a block.
uint32_t Block(spRenderDevice_PlayStation2& device, std::initializer_list<spShader*> shaders)
{
    // For {light, clip} this fills slots 0 and 1 and empties slot 2. Slots beyond the empty one
    // are not touched. The start-up calls pass 1, 1, 2, 2, 3 and 3 shaders, never fewer than the
    // call before, so none of them leaves a shader behind the empty slot. The device's active
    // shaders are changed as a side effect.
    int slot = 0;
    for (spShader* shader : shaders)
        device.SetShader(slot++, shader);
    device.SetShader(slot, nullptr);
    return device.GetShaderBlock();
}

} // namespace

void spPS2Internal_InitialiseShaderManagement(spRenderDevice_PlayStation2& device)
{
    // The manager must be up before the loop, because CreateShader finds shaders by name in its
    // registry. A name that is not found leaves its global null.
    InitMicrocodeManager();
    for (const StandardShader& s : c_standard)
        *s.global = device.CreateShader(s.name);

    g_defaultShaderGroup = new spShaderGroup;
    // The order of the group differs from the creation order: the constant material shader comes
    // before the two mesh shaders. Shaders that were not found are skipped when the group is
    // filled.
    spShader* const order[] = {
        g_defaultTransformClipShader,    g_defaultLightShader,        g_instanceGroupShader,
        g_diffuseLightingQuadric,        g_transformSpriteShader,     g_particlePhysicsShader,
        g_defaultConstantMaterialShader, g_defaultMeshEnvelopeShader, g_defaultMeshVertexTweenShader,
        g_textureTransformShader,        g_defaultAlphaFogShader};
    for (spShader* shader : order)
        if (shader != nullptr)
            g_defaultShaderGroup->AddShader(shader);
    // The group is loaded before the blocks below are formed from its shaders.
    device.LoadShaderGroup(*g_defaultShaderGroup);

    g_shadersForPCT = Block(device, {g_defaultTransformClipShader});
    g_shadersForRenderPrimitiveSprite = Block(device, {g_transformSpriteShader});
    // Slot order is part of the combination: lighting or material first and the clip transform
    // last, with the mesh shaders ahead of lighting.
    g_shadersForLitPCT = Block(device, {g_defaultLightShader, g_defaultTransformClipShader});
    g_shadersForConstantMaterialPCT =
        Block(device, {g_defaultConstantMaterialShader, g_defaultTransformClipShader});
    g_shadersForMeshEnvelopePNT =
        Block(device, {g_defaultMeshEnvelopeShader, g_defaultLightShader, g_defaultTransformClipShader});
    g_shadersForMeshVertexTweenPNT =
        Block(device, {g_defaultMeshVertexTweenShader, g_defaultLightShader, g_defaultTransformClipShader});
    device.SetShader(2, nullptr);

    // Formats 1 to 11 repeat in steps of four: remainder 1 takes the constant material block, 2
    // the lit block and 3 the unlit one. Format 6, for example, is lit. Format 13 stands apart and
    // takes the sprite block, while 0, 4, 8 and 12 are given none here.
    for (int format : {1, 5, 9})
        g_defaultShaderGroup->SetVertexFormatShaderBlock(format, g_shadersForConstantMaterialPCT);
    for (int format : {3, 7, 11})
        g_defaultShaderGroup->SetVertexFormatShaderBlock(format, g_shadersForPCT);
    for (int format : {2, 6, 10})
        g_defaultShaderGroup->SetVertexFormatShaderBlock(format, g_shadersForLitPCT);
    g_defaultShaderGroup->SetVertexFormatShaderBlock(13, g_shadersForRenderPrimitiveSprite);
}

void spPS2Internal_ShutdownShaderManagement(spRenderDevice_PlayStation2& device)
{
    delete g_defaultShaderGroup;
    g_defaultShaderGroup = nullptr;
    // The start-up's references, so the registry's shutdown deletes the shaders.
    for (const StandardShader& s : c_standard)
    {
        // A global is null when its name was not found at start-up. Clearing it afterwards makes a
        // second pass harmless and leaves no pointer to a shader that may be gone.
        if (*s.global != nullptr)
            device.DeleteShader(*s.global);
        *s.global = nullptr;
    }
    // This has to come last, since the loop above still calls methods on the shaders.
    ShutdownMicrocodeManager();
}

spShader* spRenderDevice_PlayStation2::CreateShader(const char* name)
{
    // Nothing is constructed here: the registry's shared shader gains a reference and is returned.
    // Two calls with one name therefore need two DeleteShader calls.
    spShader* shader = spxMicrocodeShaderManager::FindShaderByStandardName(name);
    if (shader != nullptr)
        shader->AddReference();
    return shader;
}

void spRenderDevice_PlayStation2::DeleteShader(spShader* shader)
{
    // Drops one reference and destroys the shader only when none remain. Null is accepted.
    if (shader != nullptr && shader->RemoveReference() <= 0)
        delete shader;
}

void spRenderDevice_PlayStation2::SetShader(int slot, spShader* shader)
{
    spShaderManager::SetActiveShader(slot, shader);
}

spShader* spRenderDevice_PlayStation2::GetShader(int slot)
{
    return spShaderManager::GetActiveShader(slot);
}

void spRenderDevice_PlayStation2::SetShaderBlock(unsigned block)
{
    // Setting the block already in force costs only this comparison. Otherwise the manager both
    // applies the block and records it as current, and the record has to be kept in step because
    // RenderPrimitive and RenderGeometrySet read it.
    if (block != spShaderManager::GetCurrentShaderBlock())
    {
        spShaderManager::SetShaderBlock(block);
        spShaderManager::SetCurrentShaderBlock(block);
    }
}

unsigned spRenderDevice_PlayStation2::GetShaderBlock()
{
    // This asks the manager for its block, which Block() relies on after filling the slots. The
    // comparison in SetShaderBlock uses GetCurrentShaderBlock instead.
    return spShaderManager::GetShaderBlock();
}

void spRenderDevice_PlayStation2::LoadShaderGroup(spShaderGroup& group)
{
    spShaderManager::LoadShaderGroup(group);
}
