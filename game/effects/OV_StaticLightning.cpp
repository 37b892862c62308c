/*
 * Runs a timed emitter that hands bolts to ovBuildLightning while a kinematic point flies away
 * from the origin. Begin stores the settings and launches the point; each Update ages and moves
 * it, then ends, waits or throws one bolt. The raise version only supplies fixed settings.
 */
#include "game/effects/OV_StaticLightning.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_LightningStreamSegment.h"

#include "shell/SH_Random.h"

ovScheduledObject* ovGenericStaticLightning::CreationMethod()
{
    return new ovGenericStaticLightning;
}

void ovGenericStaticLightning::Begin(const mlVector3D& origin, const mlVector3D& velocity, float interval,
                                     float boltWidth, float duration)
{
    ovScheduledObject::Begin();
    m_flyingPoint.Initialise();
    m_flyingPoint.SetPosition(origin);
    m_flyingPoint.SetVelocity(velocity);
    m_interval = interval;
    m_boltWidth = boltWidth;
    m_duration = duration;
    m_origin = origin;
    m_age = 0.0f;
    m_nextBoltTime = interval;
}

float ovGenericStaticLightning::CurrentBoltWidth() const
{
    // Grows linearly with age: a bolt width of 1.5 halfway through the duration gives 1.125.
    return (0.5f + 0.5f * m_age / m_duration) * m_boltWidth;
}

void ovGenericStaticLightning::Update()
{
    const float dt = ovGame::GetStepTime();
    m_age += dt;
    m_flyingPoint.Tick(dt);
    if (m_age > m_duration)
    {
        End();
        return;
    }
    if (!(m_age > m_nextBoltTime))
        return;
    // Counted from the present age, so a long step causes no burst of overdue bolts. With an
    // interval of 0.05 and steps of 0.02, bolts come at 0.06 and 0.12.
    m_nextBoltTime = m_age + m_interval;
    shRandom* random = shRandom::GetInstance();
    // Jitter moves only the bolt's start, within a cube round the origin; its end is exactly the
    // flying point.
    const float j = m_originJitter;
    const float z = random->GetFloat(-j, j);
    const float y = random->GetFloat(-j, j);
    const float x = random->GetFloat(-j, j);
    const mlVector3D start = m_origin + mlVector3D(x, y, z);
    const mlVector3D end = m_flyingPoint.GetPosition();
    const float seed = 100.0f * random->GetFloat(0.0f, 1.0f);
    ovBuildLightning(start, end, end, seed, 10, CurrentBoltWidth(), 1.0f, false, 0.9f);
}

ovScheduledObject* ovStaticLightningRaise::CreationMethod()
{
    return new ovStaticLightningRaise;
}

void ovStaticLightningRaise::Begin(const mlVector3D& origin)
{
    ovGenericStaticLightning::Begin(origin, mlVector3D(0.0f, 0.0f, c_riseSpeed), c_interval, 1.5f, 1.0f);
}
