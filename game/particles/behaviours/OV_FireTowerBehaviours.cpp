/*
 * Provides three fire effects that share a pattern: Begin or the constructor sets the look, and an
 * elapsed time shapes or ends the run. The glow moves its particles by a random table instead of
 * their velocity, the tower recomputes its particle radius from elapsed time at each update, and
 * the tornado passes its particles to a spiral function. The last two lean on their base classes
 * for the rest, so the fields they set are inherited ones.
 */
#include "game/particles/behaviours/OV_FireTowerBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "shell/SH_Random.h"

#include "support/ML_Scalar.h"

namespace
{

constexpr float c_glowDuration = 1.7f;
constexpr float c_glowDrift = 0.05f;
constexpr float c_towerRadius = 0.05f;

} // namespace

// FireyCylinderGlow

ovParticleEmitterBehaviour_FireyCylinderGlow::ovParticleEmitterBehaviour_FireyCylinderGlow()
    : m_texture(ovEffectTexture("mutantspitboomerang"))
{
}

// Only the release ends here. Particles already out live on for up to 0.75 s, so the glow is gone
// about 2.45 s after Begin.
void ovParticleEmitterBehaviour_FireyCylinderGlow::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > c_glowDuration)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_FireyCylinderGlow::Tick(float dt, int first, int last, float lifeRate,
                                                        ParticleBase* particles)
{
    const shRandom* random = shRandom::GetInstance();
    const float age = lifeRate * dt;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        if (random != nullptr)
        {
            // The table is indexed by slot, so a slot drifts the same way in every emitter.
            const mlVector3D& v = random->GetVector(i & (shRandom::c_tableSize - 1));
            // The drift is a distance per step, not scaled by dt: at 60 steps a second a component
            // of 1 moves the particle 3 units a second. Height is left alone, which keeps the glow
            // level.
            p.m_position.x += c_glowDrift * v.x;
            p.m_position.y += c_glowDrift * v.z;
        }
        p.m_age += age;
    }
}

void ovParticleEmitterBehaviour_FireyCylinderGlow::Begin(ovParticleEmitterStem& stem,
                                                         const mlVector3D& position)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.EnableRelease(true);
    stem.SetDisabled(false);
    stem.SetParticleLife(0.75f);
    stem.SetRadius(0.6f);
    stem.SetRadiusDelta(0.0f);
    // 133 a second for 0.75 s is just under 100 particles, the size Request asks for.
    stem.SetReleaseRate(133.0f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.1f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetTexture(m_texture);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 1.0f));
    // The small lift keeps the flat glow out of the plane of the ground, where the two would
    // flicker against each other.
    stem.SetPosition(position + mlVector3D(0.0f, 0.0f, 0.01f));
    stem.SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(1, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    // An instance can be started again, and a leftover time would stop the release at once.
    m_elapsed = 0.0f;
}

// FireTower

ovParticleEmitterBehaviour_FireTower::ovParticleEmitterBehaviour_FireTower()
{
    m_texture = ovEffectTexture("mutantorbparticle");
    m_duration = 1.5f;
    m_boxMin = mlVector3D(-0.4f, -0.4f, 0.0f);
    m_boxMax = mlVector3D(0.4f, 0.4f, 0.0f);
    m_speedMin = 0.0f;
    m_speedMax = 0.0f;
}

void ovParticleEmitterBehaviour_FireTower::Update()
{
    ovParticleEmitterBehaviour_Simple::Update();
    // The clamp holds the radius at zero once the duration is over, and a duration of zero counts
    // as finished instead of being divided by. Halfway, at 0.75 s of 1.5, f is 0.5 and the radius
    // 0.05 * 0.75 = 0.0375.
    const float f = mlClamp(m_duration > 0.0f ? m_elapsed / m_duration : 1.0f, 0.0f, 1.0f);
    const float radius = c_towerRadius * (1.0f - f * f);
    if (m_stem != nullptr)
    {
        m_stem->SetRadius(radius);
        m_stem->SetRadiusDelta(-radius);
    }
}

// FireTowerTornado

ovParticleEmitterBehaviour_FireTowerTornado::ovParticleEmitterBehaviour_FireTowerTornado()
{
    m_texture = ovEffectTexture("mutantswordsparks");
}

void ovParticleEmitterBehaviour_FireTowerTornado::Tick(float dt, int first, int last, float lifeRate,
                                                       ParticleBase* particles)
{
    // The turn is 3 pi / 2 radians a second, so a step of 1/60 s passes about 0.0785.
    ovParticleTickFunction_SpiralZ(m_swirlRadius, 4.712389f * dt, dt, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_FireTowerTornado::Begin(ovParticleEmitterStem& stem,
                                                        const mlVector3D& position, float swirlRadius)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetPosition(position);
    stem.SetTexture(m_texture);
    stem.SetDisabled(false);
    stem.EnableRelease(true);
    m_elapsed = 0.0f;
    m_swirlRadius = swirlRadius;
    m_releaseCounter = 0;
    // Between the ends as the previous run left them.
    DrawColumns();
    // The ends stay in the instance after the run, and the next Begin draws its first columns from
    // them.
    m_columnStart = position;
    m_columnEnd = position;
    m_regroupAfter = 40;
    m_duration = 2.0f;
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 0.5f, 0.1f, 0.35f));
    stem.SetParticleLife(0.71f);
    // 350 a second for 0.71 s keeps about 249 particles alive, just inside the 250 requested. A
    // regroup after 40 releases comes roughly every 0.11 s.
    stem.SetReleaseRate(350.0f);
    stem.SetRadius(0.2f);
    stem.SetRadiusDelta(-0.2f);
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    stem.SetParameter(0, mlVector4D(6.2831855f, 0.0f, 0.0f, 0.0f));
    stem.Backdate(0.05f);
}
