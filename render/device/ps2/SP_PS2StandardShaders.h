#pragma once
// The console device's standard VU1 shaders and shader blocks, made at start-up from the shaders the
// microcode manager registered. A shader that is not registered stays null and is left out of the
// default group and of the blocks built from it.

#include <cstdint>

class spRenderDevice_PlayStation2;
class spShader;
class spShaderGroup;

extern spShader* g_defaultTransformClipShader;
extern spShader* g_defaultLightShader;
extern spShader* g_instanceGroupShader;
extern spShader* g_diffuseLightingQuadric;
extern spShader* g_transformSpriteShader;
extern spShader* g_particlePhysicsShader;
extern spShader* g_defaultMeshEnvelopeShader;
extern spShader* g_defaultMeshVertexTweenShader;
extern spShader* g_defaultConstantMaterialShader;
extern spShader* g_textureTransformShader;
extern spShader* g_defaultAlphaFogShader;
extern spShaderGroup* g_defaultShaderGroup;

extern uint32_t g_shadersForPCT;
extern uint32_t g_shadersForRenderPrimitiveSprite;
extern uint32_t g_shadersForLitPCT;
extern uint32_t g_shadersForConstantMaterialPCT;
extern uint32_t g_shadersForMeshEnvelopePNT;
extern uint32_t g_shadersForMeshVertexTweenPNT;

// Start-up: the microcode manager and its programs (uploaded through the open display list), the
// standard shaders, the default group (loaded) and the standard blocks.
void spPS2Internal_InitialiseShaderManagement(spRenderDevice_PlayStation2& device);
// Shutdown: drops the default group, the standard shaders' references and the microcode manager.
void spPS2Internal_ShutdownShaderManagement(spRenderDevice_PlayStation2& device);
