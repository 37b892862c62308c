#pragma once
// Ambient effects placed by a level's effects model, both floating scheduled objects: a layer of
// surface fog over a box, lit by the model's soft lights, and a burning wire between two points.
// Their drawing is not built yet: Begin keeps what they were started with and makes them active.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/scene/SP_SurfaceProperties.h"
#include "support/SP_BoundingBox.h"

#include <vector>

class spLightSoftImage;

class ovFogLayer : public ovScheduledObject
{
public:
    ovFogLayer() = default;
    void Begin(const spBoundingBox& box, const std::vector<spLightSoftImage*>& lights,
               const spSurfaceProperties& surface);

    const spBoundingBox& GetBox() const { return m_box; }
    const std::vector<spLightSoftImage*>& GetLights() const { return m_lights; }

private:
    spBoundingBox m_box{};
    std::vector<spLightSoftImage*> m_lights;
    spSurfaceProperties m_surface;
};

class ovParticleEmitterBehaviour_FlameJetHuggerOld;

class ovFireWire : public ovScheduledObject
{
public:
    // One point of the wire; the flame from it to the next reads its position and two vectors.
    struct Particle
    {
        mlVector3D m_position{0.0f, 0.0f, 0.0f};
        mlVector3D m_velocity{0.0f, 0.0f, 10.0f};
        mlVector3D m_drift{0.0f, 0.0f, 0.0f};
        mlVector3D m_previousPosition{0.0f, 0.0f, 0.0f};
        ovParticleEmitterBehaviour_FlameJetHuggerOld* m_flame = nullptr;
    };

    ovFireWire() = default;
    void Begin(const mlVector3D& start, const mlVector3D& end);

    const mlVector3D& GetStart() const { return m_start; }
    const mlVector3D& GetEnd() const { return m_end; }

private:
    mlVector3D m_start;
    mlVector3D m_end;
};
