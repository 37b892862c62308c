#include "game/materials/OV_PointLightSourceMaterial.h"

template <>
ovShaderEnvironmentContextSource<ovPointLightSourceEnvironment>
    ovShaderEnvironmentContextSource<ovPointLightSourceEnvironment>::s_instance(
        "ovPointLightSourceEnvironment *");

ovPointLightSourceEnvironment::Layer ovPointLightSourceEnvironment_UnusedLayer()
{
    ovPointLightSourceEnvironment::Layer layer;
    layer.m_worldPosition = mlVector3DZero;
    layer.m_colour = spColorBlack;
    layer.m_radius = 0.0f;
    layer.m_enabled = false;
    layer.m_cameraPosition = mlVector3DZero;
    layer.m_cameraPositionValid = false;
    return layer;
}

ovPointLightSourceEnvironment::ovPointLightSourceEnvironment(int layerCount)
    : m_layers(new Layer[layerCount > 0 ? layerCount : 0]), m_layerCount(layerCount > 0 ? layerCount : 0)
{
    for (int i = 0; i < m_layerCount; ++i)
        m_layers[i] = ovPointLightSourceEnvironment_UnusedLayer();
}

ovPointLightSourceEnvironment::~ovPointLightSourceEnvironment()
{
    delete[] m_layers;
}

void ovPointLightSourceEnvironment::Update()
{
    for (int i = 0; i < m_layerCount; ++i)
        m_layers[i].m_cameraPositionValid = false;
}
