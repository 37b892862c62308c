#pragma once
// The pieces of the Dezev fire ball that the fire-ball texture hangs in its own scene: the spherical
// streak particles, the glowing centre and the streaky corona, each a scheduled object, and the scene
// node that hands a scene's update and render on to a scheduled object. The streaks' and centre's
// drawing is not built yet: Begin keeps what they were started with and makes them active.

#include "game/enemyweapons/OV_StreakyCarona.h"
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
