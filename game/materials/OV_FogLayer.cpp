#include "game/materials/OV_FogLayer.h"

void ovFogLayer::Begin(const spBoundingBox& box, const std::vector<spLightSoftImage*>& lights,
                       const spSurfaceProperties& surface)
{
    m_box = box;
    m_lights = lights;
    m_surface = surface;
    ovScheduledObject::Begin();
}

void ovFireWire::Begin(const mlVector3D& start, const mlVector3D& end)
{
    m_start = start;
    m_end = end;
    ovScheduledObject::Begin();
}
