/*
 * Starts and stops the shared managers that a bolt needs and gives tests the means to fire one and
 * look at its impact. SetUp brings the managers up in order of dependence and TearDown takes them
 * down the other way round, so bolts made in a test body are gone before the managers are. A test
 * calls Launch to fly a bolt or passes the event from At straight to an impact method, then reads
 * the result through Sparkles and clears it with Park.
 */
#pragma once
// The ground of the creature guns' bolt tests: the sound layer (the derived test names its sounds),
// steps of 1/30 s, collision, one smoke-puff behaviour over stems of 50, twelve impact sparkles, and a
// straight flight record of speed 30.

#include "tests/game/sound/OV_SoundLayerFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/weapons/OV_ImpactEffectBase.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "physics/PL_CollisionManager.h"
#include "render/extras/effects/SP_EffectManager.h"

#include <memory>
#include <vector>

namespace ovTest
{

// The static helpers are public because free function templates in the tests call them from
// outside the class.
class EnemyBoltFixture : public ovSoundTest::LayerFixture
{
public:
    static constexpr float c_step = 1.0f / 30.0f;
    // Enough for one burst of nine but not for two, so bursts checked one after another need Park
    // in between. The loops below and the preload use this same number, which keeps their indices
    // within the pool.
    static constexpr uint32_t c_sparklePool = 12;

    // The impact sparkles lent now.
    static std::vector<const ovQuinZidoderImpactSparkle*> Sparkles()
    {
        std::vector<const ovQuinZidoderImpactSparkle*> lent;
        for (uint32_t i = 0; i < c_sparklePool; ++i)
        {
            const auto* sparkle = static_cast<const ovQuinZidoderImpactSparkle*>(
                ovSparkleManager::GetInstance()->GetSparkle(ovSparkleBase::SparkleType_QuinZidoderImpactSparkle, i));
            if (sparkle->IsActive())
                lent.push_back(sparkle);
        }
        return lent;
    }
    static void Park()
    {
        for (uint32_t i = 0; i < c_sparklePool; ++i)
            ovSparkleManager::GetInstance()->GetSparkle(ovSparkleBase::SparkleType_QuinZidoderImpactSparkle, i)->SetActive(false);
    }
    static ovImpactEffectBase::ImpactEvent At(const mlVector3D& position)
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = position;
        event.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        event.m_direction = mlVector3D(1.0f, 0.0f, 0.0f);
        return event;
    }

protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        ovGame::SetStepTime(c_step);
        spxEffectManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        static const ovEmitterStemDistribution c_stems[] = {{50, 2, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager::Startup();
        // One puff only, so a second world hit while it is busy finds none; a test depends on
        // that.
        ovDependancyManager::Instance()->ReserveEventEffects(ovGraphicsEventsManager::EventType_SmokePuff, 1);
        ovGraphicsEventsManager::Startup();
        // If this fails, SetUp ends here and gtest skips the test body but still runs TearDown.
        ASSERT_TRUE(ovSparkleManager::Startup());
        ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_QuinZidoderImpactSparkle,
                                                        c_sparklePool);
        // At 30 a second and 1/30 s a step, a bolt moves 1 unit per update.
        m_record.m_speed = 30.0f;
        m_record.m_acceleration = 0.0f;
    }
    void TearDown() override
    {
        ovSparkleManager::Shutdown();
        ovGraphicsEventsManager::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems.reset();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }
    // Flying on the record from the place along x.
    template <typename Bolt>
    void Launch(Bolt& bolt, const mlVector3D& from)
    {
        // The record goes in before Setup, which starts the flight on it.
        bolt.GetLogic()->SetStaticData(&m_record);
        bolt.Setup(nullptr, from, mlQuaternionIdentity);
    }

    std::unique_ptr<ovParticleGroupArchive> m_stems;
    ovProjectileLogicStraightStaticData m_record;
};

} // namespace ovTest
