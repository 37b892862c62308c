#pragma once
// The pieces of the Dezev fire ball that the fire-ball texture hangs in its own scene: the spherical
// streak particles and the glowing centre (with the streaky corona), each a scheduled object, and the
// scene node that hands a scene's update and render on to a scheduled object.

#include "game/effects/OV_SphericalTrailParticles.h"
#include "game/enemyweapons/OV_StreakyCarona.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/scene/SP_SceneNode.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;

// 32 streaks orbiting the centre at 0.75 on screen-space ribbons of five samples.
class ovDezevFireyProjectileSphericalParticles : public ovSphericalTrailParticles
{
public:
    static constexpr int32_t c_particles = 32;
    static constexpr int32_t c_samples = 5;

    // Its block on "jarrafireprojectilestreak", alpha blended.
    ovDezevFireyProjectileSphericalParticles();
    ~ovDezevFireyProjectileSphericalParticles() override;

    // Every particle on a random path, each angular speed pi/2 to 3pi/4 a second, either way round.
    void Begin(const mlVector3D& position);

    const mlVector3D& GetPosition() const { return m_centre; }
    float GetTrailWidth() const { return m_width; }
    int32_t GetStyle() const { return m_style; }
    int32_t GetTrailSampleCount() const { return m_trailSampleCount; }
    const spColor& GetColour() const { return m_colour; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownBlock;
};

// A glowing disc turning half a turn a second clockwise.
class ovDezevFireyProjectileCentre : public ovScheduledObject
{
public:
    static constexpr float c_size = 0.375f;

    // Its block on "jarrafireprojectilecentre", alpha blended.
    ovDezevFireyProjectileCentre();
    ~ovDezevFireyProjectileCentre() override;

    void Begin(const mlVector3D& position);
    // The time by the game's step; never ends by itself.
    void Update() override;
    // One camera-facing sprite turned by the time. Fatal without a current rendering info.
    void Render() override;

    // The sprite's turn now, radians.
    float Angle() const;
    const mlVector3D& GetPosition() const { return m_position; }
    float GetElapsed() const { return m_elapsed; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_elapsed = 0.0f;
};

// A scene node standing for a scheduled object: the scene's update and render reach it while it is
// active; its culling is the node's own. The object is not owned and must outlive the node.
class ovKickScheduledObject : public spSceneNode
{
    SP_DECLARE_TYPE(ovKickScheduledObject)

public:
    // Visible, so that the cull hands it to rendering.
    explicit ovKickScheduledObject(ovScheduledObject& object);
    // The node only; the object is left alone.
    ~ovKickScheduledObject() override;

    void Update() override;
    void Render() override;

    ovScheduledObject& GetObject() const { return m_object; }

private:
    ovScheduledObject& m_object;
};
