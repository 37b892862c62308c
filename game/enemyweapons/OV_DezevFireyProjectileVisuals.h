#pragma once
// The pieces of the Dezev fire ball that the fire-ball texture hangs in its own scene: the spherical
// streak particles, the glowing centre and the streaky corona, each a scheduled object, and the scene
// node that hands a scene's update and render on to a scheduled object. Their drawing is not built
// yet: Begin keeps what they were started with and makes them active.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/scene/SP_SceneNode.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovDezevFireyProjectileSphericalParticles : public ovScheduledObject
{
public:
    ovDezevFireyProjectileSphericalParticles() = default;
    void Begin(const mlVector3D& position);

    const mlVector3D& GetPosition() const { return m_position; }

private:
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
};

class ovDezevFireyProjectileCentre : public ovScheduledObject
{
public:
    ovDezevFireyProjectileCentre() = default;
    void Begin(const mlVector3D& position);

    const mlVector3D& GetPosition() const { return m_position; }

private:
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
};

class ovGenericStreakyCarona : public ovScheduledObject
{
public:
    ovGenericStreakyCarona() = default;
    // One idle corona; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Over the duration the colour runs from start to end and the size likewise; a seed is drawn from
    // the game's sequence.
    void Begin(const mlVector3D& position, const spColor& startColor, const spColor& endColor, float duration,
               float startSize, float endSize, float streakA, float streakB, const mlVector3D& offset,
               float last);
    // Ages by the step; ends once past the duration (its drawing is not built yet).
    void Update() override;

    const mlVector3D& GetPosition() const { return m_position; }
    const spColor& GetStartColor() const { return m_startColor; }
    const spColor& GetEndColor() const { return m_endColor; }
    float GetDuration() const { return m_duration; }
    float GetStartSize() const { return m_startSize; }
    float GetEndSize() const { return m_endSize; }
    float GetLast() const { return m_last; }
    float GetAge() const { return m_age; }

private:
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    spColor m_startColor = spColorWhite;
    spColor m_endColor = spColorWhite;
    float m_duration = 0.0f;
    float m_startSize = 0.0f;
    float m_endSize = 0.0f;
    float m_streakA = 0.0f;
    float m_streakB = 0.0f;
    mlVector3D m_offset{0.0f, 0.0f, 0.0f};
    float m_last = 0.0f;
    uint32_t m_seed = 0;
    float m_age = 0.0f;
};

// A scene node standing for a scheduled object: the scene's update and render reach it.
class ovKickScheduledObject : public spSceneNode
{
    SP_DECLARE_TYPE(ovKickScheduledObject)

public:
    explicit ovKickScheduledObject(ovScheduledObject& object);

    void Update() override;
    void Render() override;

    ovScheduledObject& GetObject() const { return m_object; }

private:
    ovScheduledObject& m_object;
};
