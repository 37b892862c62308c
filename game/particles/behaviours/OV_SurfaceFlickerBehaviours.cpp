/*
 * Particles shown on or around a body over a set time. The flicker behaviours hold a captured
 * iterator across updates, and FlickerRelease turns elapsed time into a number of particles due,
 * placing each at a random point of the set. The iterator is borrowed: it goes back once the
 * duration has passed, or through StemLost. The collecting behaviour uses no iterator; its Tick
 * works out each position directly from the elapsed time that Update counts.
 */
#include "game/particles/behaviours/OV_SurfaceFlickerBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"

#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

// SurfaceRandomFlicker

void ovParticleEmitterBehaviour_SurfaceRandomFlicker::Update()
{
    FlickerRelease();
}

void ovParticleEmitterBehaviour_SurfaceRandomFlicker::StemLost()
{
    // Covers a stem lost in mid-flicker, when FlickerRelease will not get to hand the iterator
    // back; after a normal finish the pointer is already null.
    ovReleaseSurfaceIterator(m_iterator);
}

void ovParticleEmitterBehaviour_SurfaceRandomFlicker::FlickerRelease()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > m_duration)
        m_finished = true;
    if (m_finished)
    {
        ovReleaseSurfaceIterator(m_iterator);
        return;
    }
    // Counting from the total rather than per step keeps fractions from being lost. At a rate of
    // 100 and 1/60 s steps, the first step owes 1 and the second int(3.33) - 1 = 2.
    const int32_t due = static_cast<int32_t>(m_elapsed * m_rate) - m_releasedCount;
    // Time has been counted by now, so a flicker that never got an iterator still finishes on
    // schedule.
    if (m_iterator == nullptr || due < 1)
        return;
    const mlVector3D velocity = m_stem->GetReleaseVelocity();
    for (int32_t n = 0; n < due; ++n)
    {
        // An iterator at its end has no point to give, so the flicker finishes early. The iterator
        // is kept here; a later FlickerRelease or StemLost returns it.
        if (m_iterator->IsEnd())
        {
            m_finished = true;
            return;
        }
        mlVector3D position;
        uint32_t user = 0;
        mlVector3D normal;
        m_iterator->GetDataInWorldSpaceOfRandomParticle(position, user, normal);
        // The transform is for a flicker without a node; with one, the position is used as read.
        if (m_node == nullptr && m_transform != nullptr)
            position = m_transform->TransformPoint(position);
        m_stem->ReleaseParticle(position, velocity, static_cast<int32_t>(user), 0.0f);
        ++m_releasedCount;
        // Going back to the start lets the flicker release more particles than the set has points.
        if (!m_iterator->Next())
            m_iterator->Begin();
    }
}

// TurnToGloopPhaseTwo

ovParticleEmitterBehaviour_TurnToGloopPhaseTwo::ovParticleEmitterBehaviour_TurnToGloopPhaseTwo()
    : m_texture(ovEffectTexture("dottyparticle"))
{
}

void ovParticleEmitterBehaviour_TurnToGloopPhaseTwo::Update()
{
    // A duration of 0 counts as complete, which avoids dividing by it. Squaring f makes the alpha
    // rise slowly at first: halfway it is 0.08 + 0.25 x 0.07 = 0.0975.
    const float f = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
    ovSetStemAlpha(*m_stem, m_startAlpha + f * f * (m_endAlpha - m_startAlpha));
    if (!m_finished)
    {
        // Rebuilt ahead of the release so that new particles start where the body is now.
        if (m_iterator != nullptr && m_elapsed < m_duration)
            m_iterator->BuildLocalToWorldTransform(false);
        FlickerRelease();
    }
    // Tested after FlickerRelease, so release goes off in the same step that ends the flicker.
    if (m_finished)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_TurnToGloopPhaseTwo::Begin(ovParticleEmitterStem& stem,
                                                          ovSurfaceParticleTestManager::SurfaceParticleObject object,
                                                          spSceneNode& node, const spColor& colour)
{
    ovParticleEmitterBehaviour::Begin(stem);
    m_iterator = ovCaptureSurfaceIterator(object, &node);
    if (m_iterator != nullptr)
    {
        m_iterator->Begin();
        m_iterator->BuildLocalToWorldTransform(false);
    }
    stem.SetReleaseRate(1e-8f);
    stem.EnableRelease(false);
    m_releasedCount = 0;
    m_elapsed = 0.0f;
    m_node = &node;
    m_transform = nullptr;
    m_finished = false;
    m_duration = 1.0f;
    stem.SetParticleLife(1.0f);
    // FlickerRelease reads this back as the launch velocity, so it is what makes the gloop rise.
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.5f));
    stem.SetRadius(0.2f);
    stem.SetRadiusDelta(0.5f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPosition(mlVector3DZero);
    stem.SetColor(spColor(colour.r, colour.g, colour.b, m_startAlpha));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetTexture(m_texture);
    stem.SetDisabled(false);
    m_rate = 100.0f;
    // Ends three steps short of 1.8 s: 1.7 s at 30 steps a second.
    m_duration = 1.8f - 3.0f * ovGame::GetStepTime();
}

// RandomTeleportFlicker

ovParticleEmitterBehaviour_RandomTeleportFlicker::ovParticleEmitterBehaviour_RandomTeleportFlicker()
    : m_texture(ovEffectTexture("smallglow"))
{
}

void ovParticleEmitterBehaviour_RandomTeleportFlicker::Update()
{
    // Tick is empty and never ages the glows, so they have to be cleared here. The test precedes
    // FlickerRelease, so they go on the update after the one that finished.
    if (m_finished)
        ResetParticles();
    FlickerRelease();
}

// SurfaceParticleCollect

void ovParticleEmitterBehaviour_SurfaceParticleCollect::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > m_duration)
    {
        End();
        return;
    }
    // The test above keeps f at or below 1. Halfway the radius is 0.175 and the alpha 19 / 255.
    const float f = m_elapsed / m_duration;
    m_stem->SetRadius(0.3f - 0.25f * f);
    // Packed RGBA (142, 253, 236, 4) towards (142, 253, 236, 64): only the alpha moves.
    const float alpha = (4.0f + (64.0f - 4.0f) * f * f) / 255.0f;
    m_stem->SetColor(spColor(142.0f / 255.0f, 253.0f / 255.0f, 236.0f / 255.0f, alpha));
}

void ovParticleEmitterBehaviour_SurfaceParticleCollect::Tick(float, int first, int last, float, ParticleBase* particles)
{
    // A duration of 0 or less places the particles at once.
    const float t = m_duration > 0.0f ? mlClampT(m_elapsed / m_duration, 0.0f, 1.0f) : 1.0f;
    static const float c_turns[4] = {8.0f * c_mlPi, 4.0f * c_mlPi, 3.5f * c_mlPi, 2.0f * c_mlPi};
    // The swirl shrinks from 3 to 0 while the offset grows from half to full, so at t = 1 each
    // particle rests at m_target plus its offset. Halfway k1 is 2.25 and k2 about 0.53.
    const float k1 = 3.0f * (1.0f - t * t);
    const float k2 = 0.5f * (1.0f + t * t * t * t);
    for (int g = 0; g < 4; ++g)
    {
        float s = 0.0f;
        float c = 1.0f;
        mlSinCosFast(mlAngleNormalise(c_turns[g] * (1.0f - t)), s, c);
        // A particle's group is its distance from first, modulo 4. The groups unwind through 4, 2,
        // 1.75 and 1 turns.
        for (int i = first + g; i <= last; i += 4)
        {
            ParticleBase& p = particles[i];
            const mlVector3D o(p.m_velocity);
            // Velocity and age are stored data here, not motion, so this loop must leave both
            // unchanged. The position is rebuilt from them on each tick and gathers no error.
            const mlVector3D d = o * (1000.0f * p.m_age);
            const mlVector3D r(k1 * (c * d.x + s * d.y), k1 * (-s * d.x + c * d.y), 0.0f);
            p.m_position = mlVector3DPacked(m_target + o * k2 + r);
        }
    }
}
