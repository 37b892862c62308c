/*
 * A sweep walks a surface iterator at a fixed rate and releases a particle at each point it
 * visits, on its own stem and on that of its slave. The master drives everything: the slave only
 * supplies start velocities and a stem, and has no iterator. Master and slave point at each other,
 * and whichever loses its stem first clears both links. The master's Begin has to run before the
 * slave's, because it resets the slave count that Attach then fills.
 */
#include "game/particles/behaviours/OV_SurfaceBurnInBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"

#include <cmath>

// SurfaceBurnIn

void ovParticleEmitterBehaviour_SurfaceBurnIn::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // The iterator is given back one update after the end was reached, and no more points are
    // released.
    if (m_finished)
    {
        ovReleaseSurfaceIterator(m_iterator);
        return;
    }
    if (m_iterator == nullptr)
        return;
    // The total due so far minus those already released, so fractions carry over. At 333 a second
    // with steps of 1/60 s, the first update releases 5 and the second 6 (11.1 rounded down, less
    // 5).
    const int32_t due = static_cast<int32_t>(m_elapsed * m_rate) - m_releasedCount;
    // Rebuilt on each update of the sweep, before any point is read, so that the points follow a
    // moving node.
    m_iterator->BuildLocalToWorldTransform(false);
    if (due < 1)
        return;
    for (int32_t n = 0; n < due && !m_finished; ++n)
    {
        // Also covers a set with no points, which finishes here without releasing anything.
        if (m_iterator->IsEnd())
        {
            m_finished = true;
            break;
        }
        mlVector3D p;
        uint32_t user = 0;
        mlVector3D normal;
        m_iterator->GetDataInWorldSpace(p, user, normal);
        for (int32_t s = 0; s < m_slaveCount; ++s)
        {
            ovParticleEmitterBehaviour_SurfaceBurnInSlave* slave = m_slaves[s];
            float age = 0.0f;
            // The slave gets a copy of the word and an age of its own, so its changes do not reach
            // the master's particle.
            uint32_t slaveUser = user;
            const mlVector3D v = slave->InitialVelocityForParticle(p, slaveUser, normal, age);
            if (ovParticleEmitterStem* stem = slave->GetStem())
                stem->ReleaseParticle(p + v * (1.0f / 60.0f), v, static_cast<int32_t>(slaveUser), age);
        }
        float age = 0.0f;
        const mlVector3D v = InitialVelocityForParticle(p, user, normal, age);
        // Starts the particle 1/60 s along its path: a velocity of 2 puts it about 0.033 off the
        // surface.
        m_stem->ReleaseParticle(p + v * (1.0f / 60.0f), v, static_cast<int32_t>(user), age);
        ++m_releasedCount;
        // Running out partway through a step ends the sweep at once; the point just released still
        // counts.
        for (int32_t i = 0; i < m_pointStep; ++i)
            if (!m_iterator->Next())
            {
                m_finished = true;
                break;
            }
    }
}

void ovParticleEmitterBehaviour_SurfaceBurnIn::StemLost()
{
    ovReleaseSurfaceIterator(m_iterator);
    // A slave that now names another master keeps that link.
    for (int32_t s = 0; s < m_slaveCount; ++s)
        if (m_slaves[s]->m_master == this)
            m_slaves[s]->m_master = nullptr;
    m_slaveCount = 0;
}

mlVector3D ovParticleEmitterBehaviour_SurfaceBurnIn::InitialVelocityForParticle(const mlVector3D&, uint32_t&,
                                                                               const mlVector3D&, float&)
{
    return mlVector3DZero;
}

bool ovParticleEmitterBehaviour_SurfaceBurnIn::AddSlave(ovParticleEmitterBehaviour_SurfaceBurnInSlave* slave)
{
    if (m_slaveCount >= c_maxSlaves)
        return false;
    m_slaves[m_slaveCount++] = slave;
    return true;
}

void ovParticleEmitterBehaviour_SurfaceBurnIn::RemoveSlave(const ovParticleEmitterBehaviour_SurfaceBurnInSlave* slave)
{
    for (int32_t s = 0; s < m_slaveCount; ++s)
        if (m_slaves[s] == slave)
        {
            // Closes the gap so that the held slaves stay at the front of the array, which the
            // loops over m_slaveCount rely on.
            for (int32_t t = s + 1; t < m_slaveCount; ++t)
                m_slaves[t - 1] = m_slaves[t];
            --m_slaveCount;
            return;
        }
}

// SurfaceBurnInSlave

void ovParticleEmitterBehaviour_SurfaceBurnInSlave::StemLost()
{
    // The master must forget this slave, or its next update would go on asking it for velocities.
    if (m_master != nullptr)
        m_master->RemoveSlave(this);
    m_master = nullptr;
}

mlVector3D ovParticleEmitterBehaviour_SurfaceBurnInSlave::InitialVelocityForParticle(const mlVector3D&, uint32_t&,
                                                                                    const mlVector3D&, float&)
{
    return mlVector3DZero;
}

void ovParticleEmitterBehaviour_SurfaceBurnInSlave::Attach(ovParticleEmitterBehaviour_SurfaceBurnIn& master)
{
    // The link is made only when the master accepts, so a refused slave does not gain a master
    // that does not know it.
    if (master.AddSlave(this))
        m_master = &master;
}

// SurfaceLiquidBurnIn

ovParticleEmitterBehaviour_SurfaceLiquidBurnIn::ovParticleEmitterBehaviour_SurfaceLiquidBurnIn()
    : m_texture(ovEffectTexture("atom"))
{
    // The rate counts released points, so with a step of 2 the sweep passes 666 points of the set
    // a second: 1000 points take about 1.5 s.
    m_pointStep = 2;
    m_rate = 333.0f;
}

void ovParticleEmitterBehaviour_SurfaceLiquidBurnIn::Update()
{
    // Runs before the base update, so the fade begins on the update after the sweep finishes. It
    // begins at once when no iterator could be captured.
    if (m_iterator == nullptr || m_finished)
    {
        m_fadeTime += ovGame::GetStepTime();
        m_stem->SetColor(spColor(m_color.r, m_color.g, m_color.b, m_color.a * (1.0f - m_fadeTime / 0.15f)));
        // The particles do not age in this class's Tick, so they would not run out by themselves;
        // this reset clears them.
        if (m_fadeTime > 0.15f)
            ResetParticles();
    }
    ovParticleEmitterBehaviour_SurfaceBurnIn::Update();
}

mlVector3D ovParticleEmitterBehaviour_SurfaceLiquidBurnIn::InitialVelocityForParticle(const mlVector3D&, uint32_t&,
                                                                                     const mlVector3D& normal, float&)
{
    // With an empty Tick this does not move the particle over time; it only sets how far off the
    // surface the point starts.
    return normal * 2.0f;
}

void ovParticleEmitterBehaviour_SurfaceLiquidBurnIn::Begin(ovParticleEmitterStem& stem,
                                                          ovSurfaceParticleTestManager::SurfaceParticleObject object,
                                                          spSceneNode& node, int32_t)
{
    ovParticleEmitterBehaviour::Begin(stem);
    m_iterator = ovCaptureSurfaceIterator(object, &node);
    if (m_iterator != nullptr)
    {
        m_iterator->Begin();
        m_iterator->BuildLocalToWorldTransform(false);
    }
    // Timed release is off because the sweep hands over each particle itself.
    stem.EnableRelease(false);
    m_releasedCount = 0;
    m_elapsed = 0.0f;
    m_node = &node;
    m_finished = false;
    m_slaveCount = 0;
    stem.SetParticleLife(0.1f);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetRadius(0.05f);
    stem.SetRadiusDelta(0.0f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPosition(mlVector3DZero);
    m_color = spColor(1.0f, 0.7f, 0.45f, 1.0f);
    stem.SetColor(m_color);
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    stem.SetTexture(m_texture);
    stem.SetDisabled(false);
    m_fadeTime = 0.0f;
}

// SurfaceLiquidBurnIn2

ovParticleEmitterBehaviour_SurfaceLiquidBurnIn2::ovParticleEmitterBehaviour_SurfaceLiquidBurnIn2()
    : m_texture(ovEffectTexture("atom"))
{
}

void ovParticleEmitterBehaviour_SurfaceLiquidBurnIn2::Tick(float dt, int first, int last, float lifeRate,
                                                          ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAcceleration(mlVector3D(0.0f, 0.0f, -9.8f), dt, first, last, lifeRate, particles);
}

mlVector3D ovParticleEmitterBehaviour_SurfaceLiquidBurnIn2::InitialVelocityForParticle(const mlVector3D&, uint32_t&,
                                                                                      const mlVector3D& normal, float&)
{
    const float r1 = ovBehaviourDraw();
    const float r2 = ovBehaviourDraw();
    const float r3 = ovBehaviourDraw();
    // The spread is at most about 1.04 long, less than the 2.5 along a unit normal, so every
    // droplet leaves the surface outwards.
    return mlVector3D(-0.6f + 1.2f * r3, -0.6f + 1.2f * r2, -0.6f + 1.2f * r1) + normal * 2.5f;
}

void ovParticleEmitterBehaviour_SurfaceLiquidBurnIn2::Begin(ovParticleEmitterStem& stem,
                                                           ovParticleEmitterBehaviour_SurfaceLiquidBurnIn& master)
{
    ovParticleEmitterBehaviour::Begin(stem);
    // Attaching is what makes the sweep feed this stem; if the master already holds a slave, the
    // stem gets no droplets from it.
    Attach(master);
    stem.SetParticleLife(0.45f);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetRadius(0.04f);
    stem.SetRadiusDelta(-0.02f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPosition(mlVector3DZero);
    m_color = spColor(1.0f, 0.35f, 0.275f, 0.7f);
    stem.SetColor(m_color);
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetTexture(m_texture);
    stem.SetDisabled(false);
}
