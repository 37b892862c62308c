#pragma once
// Per-vertex surface shaders on VU1: a constant material colour, a texture-coordinate transform and
// the alpha fog that fades vertices with their depth.

#include "render/device/ps2/SP_Shader.h"

#include <cstdint>

class vuUnit;

// Alpha fog distances and kind; zero at start, which leaves the fog off.
extern float g_alphaShaderFogNear;
extern float g_alphaShaderFogFar;
extern int32_t g_fogTypeLinear;

class spShader_ConstantMaterial : public spShader
{
public:
    static constexpr int32_t c_contextSize = 1;
    spShader_ConstantMaterial();
    void LoadContext() override;
    const char* GetClassName() const override { return "spShader_ConstantMaterial"; }
};

class spShader_TextureTransform : public spShader
{
public:
    static constexpr int32_t c_contextSize = 3;
    spShader_TextureTransform();
    void LoadContext() override;
    const char* GetClassName() const override { return "spShader_TextureTransform"; }
};

class spShader_AlphaFog : public spShader
{
public:
    static constexpr int32_t c_contextSize = 2;
    spShader_AlphaFog();
    // Linear fog fades from 1 at near to 0 at far; exponential fog reaches 1/128 at far. Distances
    // that give no fog (far not beyond near when linear, far not above 0 otherwise) leave every
    // alpha as it is.
    static void SetFog(float nearDistance, float farDistance, bool linear);
    void LoadContext() override;
    const char* GetClassName() const override { return "spShader_AlphaFog"; }
};

void spShaderAssembly_ConstantMaterial(vuUnit& vu, uint32_t entry);
void spShaderAssembly_TextureTransform(vuUnit& vu, uint32_t entry);
void spShaderAssembly_AlphaFog(vuUnit& vu, uint32_t entry);
