/*
 * Lays out a burning wire in a single call to Begin, after which nothing here changes it. Points
 * are spread evenly from start to end and lit in one loop, and a second loop joins neighbours with
 * flames. The loops can't be merged, because a flame starts from its own point and the next one,
 * which must already be placed.
 */
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_FogLayer.h"
#include "game/materials/OV_StationaryPointLightSource.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/behaviours/OV_FlameJetBehaviours.h"

#include "shell/SH_Random.h"

int ovFireWire::PointCount(float length)
{
    // Truncated, so 20 units give 7 points. Lengths under about 13.3 units fall to the minimum of
    // 4, and from about 26.7 units the maximum of 10 holds.
    const int n = static_cast<int>(15.0f * (length / 40.0f));
    if (n < 5)
        return c_minPoints;
    return n > c_maxPoints ? c_maxPoints : n;
}

void ovFireWire::Begin(const mlVector3D& start, const mlVector3D& end)
{
    ovScheduledObject::Begin();
    const float length = (end - start).Magnitude();
    const int n = PointCount(length);
    m_start = start;
    m_end = end;
    m_pointCount = n;
    // Half of the length divided by the point count: 40 units with 10 points give 2.
    m_spacing = length / (2.0f * static_cast<float>(n));

    ovStationaryPointLightSourceSet* lights = nullptr;
    if (const ovDynamicLightingControl* control = ovDynamicLightingControl::s_instance)
        lights = control->GetStaticPointLightSourceSet(ovDynamicLightingDomain_Creatures);
    for (int i = 0; i < n; ++i)
    {
        Particle& point = m_points[i];
        point = Particle();
        // PointCount returns at least 4, so the divisor is never zero; the first point lands on
        // start and the last on end.
        point.m_position = mlInterpolate(static_cast<float>(i) / static_cast<float>(n - 1), start, end);
        point.m_previousPosition = point.m_position;
        if (lights != nullptr)
            lights->AddSubSource(point.m_position, spColor(0.5f, 0.2f, 0.125f, 0.25f), c_lightRadius,
                                 c_flickerPattern);
    }

    shRandom* random = shRandom::GetInstance();
    for (int i = 0; i + 1 < n; ++i)
    {
        // Sizes run from 0.5 to 0.75 and speeds from 0.25 to 1; without a random source each flame
        // gets the lowest.
        const float size = 0.5f + 0.25f * (random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f);
        const float speed = 0.25f + 0.75f * (random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f);
        auto* flame = static_cast<ovParticleEmitterBehaviour_FlameJetHuggerOld*>(
            ovGraphicsEventsManager::GetBehaviour(ovGraphicsEventsManager::EventType_FlameJetHuggerOld));
        if (flame == nullptr || ovParticleGroupArchive::s_instance == nullptr)
            continue;
        ovParticleEmitterStem* stem = ovParticleGroupArchive::s_instance->FindStem(flame->Request());
        if (stem == nullptr)
            continue;
        flame->Begin(*stem, m_points[i], m_points[i + 1], size, c_flameWidth, speed);
        m_points[i].m_flame = flame;
    }
}
