#pragma once
// The ground of the Kelortian bomb's and glow's tests: the enemy bolts' ground with the streak fountain
// (graphics event 65, several behaviours over stems of 100), one blast-wave sparkle and a varied noise
// table.

#include "tests/game/enemyweapons/OV_EnemyBoltFixture.h"

#include "game/effects/OV_BlastWaveSparkle.h"
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"

#include "support/UT_Noise.h"

#include <memory>

namespace ovTest
{

class KelortianFixture : public EnemyBoltFixture
{
public:
    static constexpr int32_t c_fountains = 2;

    // Whether the step begins a fountain; the one begun is ended again.
    template <typename Step>
    static bool Spurts(Step step)
    {
        ovParticleEmitterBehaviour* next =
            ovGraphicsEventsManager::GetBehaviour(ovGraphicsEventsManager::EventType_KelortianBombBallistic);
        step();
        const bool begun = next != nullptr && next->CheckActive();
        if (begun)
            next->End();
        return begun;
    }

protected:
    void SetUp() override
    {
        EnemyBoltFixture::SetUp();
        ovGraphicsEventsManager::Shutdown();
        static const ovEmitterStemDistribution c_stems[] = {{100, c_fountains, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager::Instance()->ReserveEventEffects(ovGraphicsEventsManager::EventType_KelortianBombBallistic,
                                                             c_fountains);
        ovGraphicsEventsManager::Startup();
        ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_BlastWaveSparkle, 1);
        if (!utNoise::IsInitialised())
        {
            // A varied table, so that the flicker differs from point to point.
            utNoise::Startup([] {
                static uint32_t s_state = 1u;
                s_state = (s_state * 75u + 74u) % 65537u;
                return s_state & 0xFFFFu;
            });
            m_noise = true;
        }
    }
    void TearDown() override
    {
        if (m_noise)
            utNoise::Shutdown();
        EnemyBoltFixture::TearDown();
    }

    bool m_noise = false;
};

} // namespace ovTest
