/*
 * Walks two tables in step, the local list of programs, factories and standard names and the
 * microcode library table from its fourth row on, and registers each pair. The entry point
 * returned for the program leads to its id in the micro manager, and the new shader object carries
 * that id so that the jump table can load its microcode.
 */
#include "render/device/ps2/SP_ShaderLibrary.h"

#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_Shader_Deform.h"
#include "render/device/ps2/SP_Shader_InstanceGroup.h"
#include "render/device/ps2/SP_Shader_Lighting.h"
#include "render/device/ps2/SP_Shader_Material.h"
#include "render/device/ps2/SP_Shader_Sprite.h"

#include "platform/hw/vu/VU_Unit.h"

namespace
{

struct LibraryShader
{
    vuMicroprogram program;
    spShader* (*create)();
    const char* shaderName;
};

template <typename T>
spShader* Create()
{
    // Gives each class a plain function whose address fits in the constant table; the object is
    // built only at registration.
    return new T;
}

// Rows 3 to 12 of the program table.
const LibraryShader c_libraryShaders[] = {
    {&spShaderAssembly_InstanceGroup, &Create<spShader_InstanceGroup>, "ShaderInstanceGroup"},
    {&spShaderAssembly_LightDiffuse, &Create<spShader_Light>, "DefaultLighting"},
    {&spShaderAssembly_LightQuadric, &Create<spShader_LightQuadric>, "DiffuseLightingQuadric"},
    {&spShaderAssembly_TransformSprite, &Create<spShader_TransformSprite>, "ShaderTransformSprite"},
    {&spShaderAssembly_ParticlePhysics, &Create<spShader_ParticlePhysics>, "ShaderParticlePhysics"},
    {&spShaderAssembly_ConstantMaterial, &Create<spShader_ConstantMaterial>, "ShaderConstantMaterial"},
    {&spShaderAssembly_MeshEnvelope, &Create<spShader_MeshEnvelope>, "ShaderMeshEnvelope"},
    {&spShaderAssembly_MeshVertexTween, &Create<spShader_MeshVertexTween>, "ShaderMeshVertexTween"},
    {&spShaderAssembly_TextureTransform, &Create<spShader_TextureTransform>, "TextureTransform"},
    {&spShaderAssembly_AlphaFog, &Create<spShader_AlphaFog>, "ShaderAlphaFog"},
};

constexpr int c_firstRow = 3;
// Checks only that the lengths agree. The order must match as well, because rows are paired by
// position: a new program goes to the same place in both tables.
static_assert(c_firstRow + sizeof(c_libraryShaders) / sizeof(c_libraryShaders[0]) ==
              sizeof(g_microcodeLibraryPrograms) / sizeof(g_microcodeLibraryPrograms[0]));

} // namespace

void spPS2Internal_RegisterLibraryShaders()
{
    int row = c_firstRow;
    for (const LibraryShader& s : c_libraryShaders)
    {
        const spMicrocodeLibraryProgram& program = g_microcodeLibraryPrograms[row++];
        const uint32_t entry =
            vuUnit::RegisterProgram(program.m_name, s.program, static_cast<uint32_t>(program.m_size));
        // A known entry point keeps its id; only when the lookup gives -1 is a new id taken and
        // the program registered under it.
        int32_t id = vu1MicroManager->GetIDForEntryPoint(entry);
        if (id == -1)
        {
            id = vu1MicroManager->GetUniqueID();
            vu1MicroManager->Register(entry, program.m_size, id, 0, program.m_name);
        }
        // No pointer is kept here; from now on the shader is reached through the registry.
        spxMicrocodeShaderManager::RegisterShaderInstance(s.shaderName, s.create(), id);
    }
}
