/*
 * Runs a boiler explosion as a timed sequence of particle effects. Begin fires everything
 * immediate: a flash, a streaky glow, a steam burst and a number of arms thrown outwards. Update
 * then moves the source along, releases small puffs at intervals within a time window, starts the
 * big steam once, and adds a last jet before it ends itself.
 */
#include "game/effects/OV_BoilerExplosion.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_BoilerExplosionStreakyGlowFlash.h"
#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_EmitterTranslation.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_BoilerExplosionBehaviours.h"
#include "game/particles/behaviours/OV_SteamJetBehaviours.h"

#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

namespace
{

using E = ovGraphicsEventsManager;

const mlVector3D c_boilerX(1.0f, 0.0f, 0.0f);
const mlVector3D c_boilerZ(0.0f, 0.0f, 1.0f);

mlVector3D BoilerNormalised(mlVector3D v)
{
    v.Normalise();
    return v;
}

} // namespace

ovBoilerExplosionSequence::ovBoilerExplosionSequence()
    : m_flash(ovEffectTexture("lensflare"), spColor(1.0f, 1.0f, 1.0f, 1.0f), spColor(1.0f, 1.0f, 1.0f, 0.0f),
              4.0f, 0.5f, 0.5f, ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 1.0f)
{
}

ovScheduledObject* ovBoilerExplosionSequence::CreationMethod()
{
    return new ovBoilerExplosionSequence;
}

void ovBoilerExplosionSequence::Begin(const mlVector3D& position, const mlVector3D& direction)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_direction = direction;
    m_elapsed = 0.0f;
    // Stands for a puff one second before the start, so the first is due once t + 1 exceeds the
    // interval and the window is open.
    m_lastSmallSteam = -1.0f;
    m_bigSteamStarted = false;

    // The flash and the glow are optional: when no sprite or glow object is free, the rest of the
    // sequence still plays.
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
        m_flash.Begin(*sprite, position, 1.0f);

    if (auto* glow = ovScheduledObjectArchive_FindFreeObject<ovBoilerExplosionStreakyGlowFlash>())
    {
        glow->ovSphereStreakyGlow::Begin(position);
        glow->SetStreakCount(50);
        glow->SetElapsed(0.0f);
        glow->SetLengths(4.0f, 5.0f);
        glow->SetWidth(0.3f);
        glow->SetColour(spColor(1.0f, 1.0f, 1.0f, 0.25f));
    }

    const mlVector3D burst = position + direction;
    (void)ovStartBehaviour<ovParticleEmitterBehaviour_BoilerSteamExplosion>(E::EventType_BoilerSteamExplosion,
                                                                            burst);
    for (int i = 0; i < c_armCount; ++i)
    {
        // With draws from 0 to 1, the azimuth covers the full circle, the elevation runs from
        // straight down to straight up, and the radius lies between 6 and 10.
        const float azimuth = c_mlTwoPi * ovBehaviourDraw();
        const float elevation = -0.5f * c_mlPi + c_mlPi * ovBehaviourDraw();
        const float radius = 6.0f + 4.0f * ovBehaviourDraw();
        // The added 3 leans the arms towards the blast direction. For a unit direction it cannot
        // cancel a radius of 6 or more, so the vector normalised below is never zero.
        const mlVector3D throwVector =
            direction * 3.0f +
            utSphericalCoordinatesToCartesian(azimuth, elevation, mlVector3D(0.0f, 0.0f, 0.0f), radius);
        const mlVector3D start = burst + BoilerNormalised(throwVector);
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_BoilerExplosionArm>(E::EventType_BoilerExplosionArm,
                                                                              start, throwVector);
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_BoilerExplosionRubbleArm>(
            E::EventType_BoilerExplosionRubbleArm, start, throwVector);
    }
}

void ovBoilerExplosionSequence::Update()
{
    m_elapsed += ovGame::GetStepTime();
    const float t = m_elapsed;
    m_position += g_ovMutantBossTunnelTranslation;

    if (t > c_smallSteamStart && t < c_smallSteamEnd && t - m_lastSmallSteam > c_smallSteamInterval)
    {
        // Each draw has its own statement to fix their order, which C++ leaves open for function
        // arguments.
        const float u = ovBehaviourDraw();
        const float v = ovBehaviourDraw();
        const float jx = -0.5f + ovBehaviourDraw();
        const float jy = -0.5f + ovBehaviourDraw();
        const float jz = -0.5f + ovBehaviourDraw();
        const mlVector3D j(jx, jy, jz);
        const mlVector3D at = m_position + c_boilerX * (-2.5f + 5.0f * u) + m_direction * (-0.5f + v);
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_BoilerExplosionSmallSteam>(
            E::EventType_BoilerExplosionSmallSteam, at,
            BoilerNormalised(m_direction + c_boilerZ * 1.25f + j));
        m_lastSmallSteam = t;
    }
    // The flag makes this happen once. The checks follow one another without else, so one long
    // step can start this steam and finish the sequence in the same update.
    if (t > c_smallSteamEnd && !m_bigSteamStarted)
    {
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_BoilerExplosionSteam>(
            E::EventType_BoilerExplosionSteam, m_position, m_direction);
        m_bigSteamStarted = true;
    }
    if (t > c_end)
    {
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_BoilerExplosionSteam>(
            E::EventType_BoilerExplosionSteam, m_position + c_boilerX * 3.0f, m_direction);
        End();
    }
}
