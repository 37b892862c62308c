#pragma once
// VU1 material shaders that give shiny surfaces a moving highlight or a reflection: specular mapping
// projects a highlight texture from one fixed world light direction, spherical reflection reflects a
// spherical environment texture. The lit forms also write the material colour; the NoL forms leave
// the vertex colour as it was.

#include "render/device/ps2/SP_Shader.h"

#include "support/KSW_String.h"
#include "support/ML_Matrix.h"
#include "support/ML_Vector.h"

#include <cstdint>

class vuUnit;

// The fixed light direction of the specular materials, (0, -1, -1) normalised, in the model space of
// the mesh being drawn (needs the current rendering info).
mlVector3D ovSpecularLightDirectionInModelSpace();

// 6 quadwords: texture-coordinate matrix, camera position in model space with 1, material colour × 128.
class ovSpecularMappingMaterial : public spShader
{
public:
    static constexpr int32_t c_contextSize = 6;

    ovSpecularMappingMaterial();
    static kswString ShaderName() { return "ovSpecularMappingMaterial"; }
    void LoadContext() override;
    const char* GetClassName() const override { return "ovSpecularMappingMaterial"; }
};

// 5 quadwords: the matrix and the camera position.
class ovSpecularMappingNoLMaterial : public spShader
{
public:
    static constexpr int32_t c_contextSize = 5;

    ovSpecularMappingNoLMaterial();
    static kswString ShaderName() { return "ovSpecularMappingNoLMaterial"; }
    void LoadContext() override;
    const char* GetClassName() const override { return "ovSpecularMappingNoLMaterial"; }
};

// 5 quadwords: camera position with 1; the model-space light vector × the light's second scalar with
// the first; material colour × light colour × 128; (0.5, 0.5, 0.5, -0.5); (1, 1, 1, 0.5).
class ovSphericalReflectionMaterial : public spShader
{
public:
    static constexpr int32_t c_contextSize = 5;

    ovSphericalReflectionMaterial();
    static kswString ShaderName() { return "ovSphericalReflectionMaterial"; }
    void LoadContext() override;
    const char* GetClassName() const override { return "ovSphericalReflectionMaterial"; }
};

// The same context on a program that leaves the colour.
class ovSphericalReflectionNoLMaterial : public ovSphericalReflectionMaterial
{
public:
    static kswString ShaderName() { return "ovSphericalReflectionNoLMaterial"; }
    const char* GetClassName() const override { return "ovSphericalReflectionNoLMaterial"; }
};

// A name only: no shader object exists for it.
class ovWagonWheelReflectionMaterial
{
public:
    static kswString ShaderName() { return "ovWagonWheelReflectionMaterial"; }
};

// The programs. With E the camera position, P the vertex position and N its normal (in the colour
// quadword): R = normalise(2 (N·V) N - V), V = E - P. Spherical: s, t = 0.5 + 0.5 R.xy / |R + z|;
// texture generation: (s, t, q) = (R, 1) × the matrix. The lit forms set the colour to the context's.
void ovShaderAssembly_SphericalReflectionMaterial(vuUnit& vu, uint32_t entry);
void ovShaderAssembly_SphericalReflectionNoLMaterial(vuUnit& vu, uint32_t entry);
void ovShaderAssembly_ReflectionTexGenMaterial(vuUnit& vu, uint32_t entry);
void ovShaderAssembly_ReflectionTexGenNoLMaterial(vuUnit& vu, uint32_t entry);
