#pragma once
// Vertex lighting on VU1, run in front of the transform-and-clip shader: the directional light
// ("DefaultLighting") and the quadric lighting response ("DiffuseLightingQuadric"). Both turn the
// normal in slot 1 of each vertex into a colour; negative intensities give black.

#include "render/device/ps2/SP_Shader.h"

#include "support/ML_Matrix.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class vuUnit;

// The directional light the device sets.
struct spPS2Internal_LightState
{
    mlVector3D m_direction;      // camera space
    mlVector3D m_modelDirection; // written by LoadContext: into model space, normalised
    spColor m_colour;
    float m_constant = 0.0f;         // added to every dot product
    float m_directionalScale = 1.0f; // multiplies the direction
    spColor m_ambient;               // the ambient light the device was given
};

extern spPS2Internal_LightState g_lightState;
extern spColor g_materialDiffuse;
extern spShaderContextSource<spPS2Internal_LightState> g_materialStateSource_lightState;
extern spShaderContextSource<spColor> g_materialStateSource_materialDiffuse;

// Per colour channel, a quadratic function of the unit normal (x, y, z):
// c0 + c1 x + c2 y + c3 z + c4 x² + c5 y² + c6 z² + c7 xy + c8 xz + c9 yz.
class spLightingResponseQuadric
{
public:
    static constexpr int c_coefficients = 10;

    spLightingResponseQuadric() = default;
    spLightingResponseQuadric(const spLightingResponseQuadric& other) = default;
    spLightingResponseQuadric& operator=(const spLightingResponseQuadric& other) = default;

    spLightingResponseQuadric operator+(const spLightingResponseQuadric& other) const;
    spLightingResponseQuadric& operator+=(const spLightingResponseQuadric& other);

    // Re-expresses the four channels in the rotated frame: the result at n × R is the value at n.
    void Rotate(const mlMatrix3x3& rotation);
    // One channel: 0 alpha, 1 red, 2 green, 3 blue.
    void RotateColorComponent(const mlMatrix3x3& rotation, int component);

    // The value of one channel at the normal (reference for tests and the CPU side).
    float Evaluate(int component, const mlVector3D& normal) const;

    spColor m_c[c_coefficients] = {};
};

// result = a + t × (b - a), float by float.
void spInterpolate(spLightingResponseQuadric& result, const spLightingResponseQuadric& a,
                   const spLightingResponseQuadric& b, float t);

extern spLightingResponseQuadric g_lightingResponseQuadric;
extern spLightingResponseQuadric g_spLightQuadricContext;
extern spShaderContextSource<spLightingResponseQuadric> g_shaderLightQuadricSource;
extern spShaderContextSource<spLightingResponseQuadric> g_spLightQuadricShaderSource;

class spShader_Light : public spShader
{
public:
    static constexpr int32_t c_contextSize = 3;

    spShader_Light();
    // Only the material colour changed: one quadword; otherwise the direction is brought into model
    // space and all three quadwords go.
    void LoadContext() override;
    const char* GetClassName() const override { return "spShader_Light"; }
};

class spShader_LightQuadric : public spShader
{
public:
    static constexpr int32_t c_contextSize = 10;

    spShader_LightQuadric();
    // The response for the following draws.
    static void SetResponse(const spLightingResponseQuadric& response);
    // The response rotated from world into model directions, times 128 and the material colour.
    void LoadContext() override;
    const char* GetClassName() const override { return "spShader_LightQuadric"; }
};

// Directional light over normals transposed by groups of four.
void spShaderAssembly_LightDiffuse(vuUnit& vu, uint32_t entry);
// Quadric response over one untransposed normal per vertex; channels limited to 0 to 255.
void spShaderAssembly_LightQuadric(vuUnit& vu, uint32_t entry);
