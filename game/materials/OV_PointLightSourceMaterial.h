#pragma once
// Dynamic point lights as the point-light shaders see them: an environment of light layers that the
// dynamic lighting control fills each step, the per-surface layer queries that switch a layer's
// passes on and off, the context source through which the shaders find the current environment,
// and the point-light and attenuation-map VU1 shaders with their programs.

#include "render/device/ps2/SP_Shader.h"

#include "support/KSW_String.h"
#include "support/ML_Matrix.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spMeshSurface;
class vuUnit;

class ovPointLightSourceEnvironment
{
public:
    struct Layer
    {
        mlVector3D m_worldPosition;
        spColor m_colour; // each component 0 to 1.9921875 when filled by the lighting control
        float m_radius;
        bool m_enabled;
        mlVector3D m_cameraPosition; // computed on demand, once a frame
        bool m_cameraPositionValid;
    };

    // Every layer unused.
    explicit ovPointLightSourceEnvironment(int layerCount);
    ~ovPointLightSourceEnvironment();
    ovPointLightSourceEnvironment(const ovPointLightSourceEnvironment&) = delete;
    ovPointLightSourceEnvironment& operator=(const ovPointLightSourceEnvironment&) = delete;

    int GetLayerCount() const { return m_layerCount; }
    // No bounds check: callers keep the index below the count.
    Layer& GetLayer(int index) { return m_layers[index]; }
    const Layer& GetLayer(int index) const { return m_layers[index]; }
    // Marks every layer's camera position stale (after the layers were filled for the frame).
    void Update();

    // The layer's position in camera space, computed with the current rendering info the first time
    // in a frame (fatal without one) and kept until the next Update.
    static const mlVector3D& CameraPosition(Layer& layer);

    // Whether the layer of the current environment can reach the surface: enabled, and its sphere
    // and the surface's bounding sphere overlap (touching is not enough). False without a current
    // environment or for a layer the environment does not have.
    static bool QueryEffectedByLayer(spMeshSurface& surface, int layer);
    static bool QueryEffectedByLayerZero(spMeshSurface& surface) { return QueryEffectedByLayer(surface, 0); }
    static bool QueryEffectedByLayerOne(spMeshSurface& surface) { return QueryEffectedByLayer(surface, 1); }
    static bool QueryEffectedByLayerTwo(spMeshSurface& surface) { return QueryEffectedByLayer(surface, 2); }

private:
    Layer* m_layers;
    int32_t m_layerCount;
};

// Position zero, black, radius 0, disabled, camera position zero and stale.
ovPointLightSourceEnvironment::Layer ovPointLightSourceEnvironment_UnusedLayer();

// The current environment of one kind of shader environment (null until set).
template <typename T>
class ovShaderEnvironmentContextSource : public spShaderContextSource<T*>
{
public:
    explicit ovShaderEnvironmentContextSource(const char* typeName)
        : spShaderContextSource<T*>(typeName, &m_value)
    {
    }
    T* GetValue() const { return m_value; }
    void SetValue(T* value) { m_value = value; }

    static ovShaderEnvironmentContextSource s_instance;

private:
    T* m_value = nullptr;
};

template <>
ovShaderEnvironmentContextSource<ovPointLightSourceEnvironment>
    ovShaderEnvironmentContextSource<ovPointLightSourceEnvironment>::s_instance;

// Makes the environment current for the shaders and marks its source changed.
template <typename T>
void ovSetCurrentShaderEnvironment(T* environment)
{
    ovShaderEnvironmentContextSource<T>::s_instance.SetValue(environment);
    ovShaderEnvironmentContextSource<T>::s_instance.MarkChanged();
}

// The camera-to-model transform: the inverse of the device's current model-to-camera matrix.
mlMatrix3x4 ovCameraFrustumToModel();

// Layer 0 of the current environment added to the vertex colours: 3 quadwords, light position in
// model space with 1/r², colour × 128 with the old colour's factor in alpha, and the 255 limit.
class ovPointLightSourceMaterial : public spShader
{
public:
    static constexpr int32_t c_contextSize = 3;

    ovPointLightSourceMaterial();
    static kswString ShaderName() { return "ovPointLightSourceMaterial"; }
    void LoadContext() override;
    const char* GetClassName() const override { return "ovPointLightSourceMaterial"; }
};

// One layer's attenuation map: 2 quadwords, light position in model space with 1/r, colour × 128.
class ovAttenuationMapPassOne : public spShader
{
public:
    static constexpr int32_t c_contextSize = 2;

    explicit ovAttenuationMapPassOne(int layer);
    static kswString ShaderName(int layer) { return kswFormatString("ovAttenuationMapPassOne[%i]", layer); }
    void LoadContext() override;
    const char* GetClassName() const override { return "ovAttenuationMapPassOne"; }
    int GetLayer() const { return m_layer; }

private:
    int32_t m_layer;
};

class ovAttenuationMapSinglePass : public ovAttenuationMapPassOne
{
public:
    explicit ovAttenuationMapSinglePass(int layer) : ovAttenuationMapPassOne(layer) {}
    static kswString ShaderName(int layer)
    {
        return kswFormatString("ovAttenuationMapSinglePass[%i]", layer);
    }
    const char* GetClassName() const override { return "ovAttenuationMapSinglePass"; }
};

// A name only: no shader of this kind is ever made.
class ovAttenuationMapPassTwo
{
public:
    static kswString ShaderName(int layer) { return kswFormatString("ovAttenuationMapPassTwo[%i]", layer); }
};

// The VU1 programs over a batch (first vertex vi1, count vi10, context vi11; each vertex texture
// coordinates, colour, position). Point light: rgb = old × a + K × max(0, 1 - |L - P|² / r²), every
// channel limited to 255. Attenuation map: s, t = 0.5 + (L - P).xy × 0.5 / r, colour K × (1 - ((L -
// P).z × 0.5 / r)²), at least 0.
void ovShaderAssembly_PointLightSourceMaterial(vuUnit& vu, uint32_t entry);
void ovShaderAssembly_AttenuationMapSinglePass(vuUnit& vu, uint32_t entry);
