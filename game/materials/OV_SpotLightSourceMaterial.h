#pragma once
// The VU1 shader that adds one projected spot light to a mesh: a projective texture from one layer
// of the current spot-light environment, with the light's position, direction, range and colour in
// the mesh's model space. Nothing in the game makes a spot-light environment current yet, so the
// shader then uploads nothing.

#include "game/materials/OV_ProjectiveTextureMaterial.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class vuUnit;

class ovSpotLightSourceEnvironment
{
public:
    struct Layer
    {
        mlVector3D m_worldPosition;
        mlVector3D m_worldDirection;
        spColor m_colour;
        float m_range; // world units
        bool m_cameraDataValid;
        mlVector3D m_cameraPosition; // computed on demand
        mlVector3D m_cameraDirection;
        ovProjector m_projector;
    };

    // Layers black, range 0, camera data stale.
    explicit ovSpotLightSourceEnvironment(int layerCount);
    ~ovSpotLightSourceEnvironment();
    ovSpotLightSourceEnvironment(const ovSpotLightSourceEnvironment&) = delete;
    ovSpotLightSourceEnvironment& operator=(const ovSpotLightSourceEnvironment&) = delete;

    int GetLayerCount() const { return m_layerCount; }
    Layer& GetLayer(int index) { return m_layers[index]; }
    // Marks every layer's camera data stale.
    void Update();

private:
    Layer* m_layers;
    int32_t m_layerCount;
};

template <>
ovShaderEnvironmentContextSource<ovSpotLightSourceEnvironment>
    ovShaderEnvironmentContextSource<ovSpotLightSourceEnvironment>::s_instance;

// 8 quadwords: the projector matrix, 1/range, the direction in model space with 0, the position in
// model space with 1, the colour × 128.
class ovSpotLightSourceMaterial : public ovProjectiveTextureMaterial
{
public:
    static constexpr int32_t c_contextSize = 8;

    explicit ovSpotLightSourceMaterial(int layer);
    static kswString ShaderName(int layer) { return kswFormatString("ovSpotLightSourceMaterial[%i]", layer); }
    // Nothing without a current environment or for a layer it does not have.
    void LoadContext() override;
    const char* GetClassName() const override { return "ovSpotLightSourceMaterial"; }

private:
    int32_t m_layer;
};

// Texture coordinates (P, 1) × the projector matrix; colour = the light's × (f, f, f, 1) with
// f = clamp(1 - (P - L)·D / range, 0, 1): full behind the light, none from the range on.
void ovShaderAssembly_ProjectiveSpotlightMaterial(vuUnit& vu, uint32_t entry);
