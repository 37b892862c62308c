/*
 * Supplies the moving parts of a fire ball: streaks circling a centre, a spinning sprite at that
 * centre, and a scene node that passes a scene's calls to such an object. The first two are
 * started with Begin and then run on the game's step time. The node keeps no state beyond a
 * reference to its object and asks on every call whether that object is active.
 */
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "support/UT_Geometry.h"

// Spherical particles.

ovDezevFireyProjectileSphericalParticles::ovDezevFireyProjectileSphericalParticles()
    : ovSphericalTrailParticles(c_particles),
      m_ownBlock(ovZazadiEffectBlock("jarrafireprojectilestreak", spPixelBlendMode_Alpha, true))
{
    // The base class gets a plain pointer, while ownership stays with m_ownBlock.
    SetStateBlock(m_ownBlock.get());
}

ovDezevFireyProjectileSphericalParticles::~ovDezevFireyProjectileSphericalParticles() = default;

void ovDezevFireyProjectileSphericalParticles::Begin(const mlVector3D& position)
{
    // The base goes first, so that the colour, trail and particle values below have the last word.
    ovSphericalTrailParticles::Begin(position);
    m_colour = spColor(1.0f, 1.0f, 1.0f, 0.5f);
    const float t = ovGame::GetStepTime();
    m_trailSampleCount = c_samples;
    // Sample k looks 3.75 * k steps back along the path. With a step of 1/60 s the offsets are 0,
    // -0.0625, -0.125, -0.1875 and -0.25. They are fixed here, so a later change of step length
    // does not alter them.
    for (int32_t k = 0; k < c_samples; ++k)
        m_trailOffsets[k] = -3.75f * static_cast<float>(k) * t;
    m_width = 0.035f;
    m_style = Style_Ribbon;
    for (int32_t i = 0; i < m_particleCount; ++i)
    {
        Particle& particle = m_particles[i];
        particle.m_azimuth = c_mlTwoPi * ovZazadiRandomUnit();
        particle.m_polarAngle = c_mlTwoPi * ovZazadiRandomUnit();
        particle.m_azimuthRate = 0.5f * c_mlPi + 0.25f * c_mlPi * ovZazadiRandomUnit();
        particle.m_polarRate = 0.5f * c_mlPi + 0.25f * c_mlPi * ovZazadiRandomUnit();
        particle.m_radius = 0.75f;
        particle.m_radiusRate = 0.0f;
        particle.m_active = 1;
        // Each rate gets its own draw for its sign, so a streak may run forwards in one angle and
        // backwards in the other.
        if (ovZazadiRandomUnit() < 0.5f)
            particle.m_azimuthRate = -particle.m_azimuthRate;
        if (ovZazadiRandomUnit() < 0.5f)
            particle.m_polarRate = -particle.m_polarRate;
        particle.m_startTime = m_elapsedTime;
    }
}

// Centre.

ovDezevFireyProjectileCentre::ovDezevFireyProjectileCentre()
    : m_block(ovZazadiEffectBlock("jarrafireprojectilecentre", spPixelBlendMode_Alpha, true))
{
}

ovDezevFireyProjectileCentre::~ovDezevFireyProjectileCentre() = default;

void ovDezevFireyProjectileCentre::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_elapsed = 0.0f;
}

void ovDezevFireyProjectileCentre::Update()
{
    m_elapsed += ovGame::GetStepTime();
}

float ovDezevFireyProjectileCentre::Angle() const
{
    // This is -pi times the elapsed time: a quarter turn back after 0.5 s and a full turn every 2
    // s. Normalising keeps the angle handed to the sprite bounded however long the centre lives.
    return utLargeAngleNormalise(c_mlTwoPi * (-0.5f * m_elapsed));
}

void ovDezevFireyProjectileCentre::Render()
{
    ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(m_block.get(), 1.0f, 0.0f);
    stream.AddRotated(m_position, c_size, Angle(), 0xFFFFFFFFu);
}

// Kick node.

ovKickScheduledObject::ovKickScheduledObject(ovScheduledObject& object) : m_object(object)
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovKickScheduledObject::~ovKickScheduledObject() = default;

void ovKickScheduledObject::Update()
{
    // Checked on each call, since the object can end while its node still hangs in the scene. The
    // base node's Update is not called from here.
    if (m_object.IsActive())
        m_object.Update();
}

void ovKickScheduledObject::Render()
{
    if (m_object.IsActive())
        m_object.Render();
}
