#pragma once
// Dynamic point lights as the point-light shaders see them: an environment of light layers that the
// dynamic lighting control fills each step, the context source through which the shaders find the
// current environment, and the names under which the point-light shaders are registered.

#include "render/device/ps2/SP_Shader.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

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

class ovPointLightSourceMaterial
{
public:
    static kswString ShaderName() { return "ovPointLightSourceMaterial"; }
};

class ovAttenuationMapPassOne
{
public:
    static kswString ShaderName(int layer) { return kswFormatString("ovAttenuationMapPassOne[%i]", layer); }
};

class ovAttenuationMapSinglePass
{
public:
    static kswString ShaderName(int layer)
    {
        return kswFormatString("ovAttenuationMapSinglePass[%i]", layer);
    }
};

class ovAttenuationMapPassTwo
{
public:
    static kswString ShaderName(int layer) { return kswFormatString("ovAttenuationMapPassTwo[%i]", layer); }
};
