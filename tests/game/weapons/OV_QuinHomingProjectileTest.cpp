// The homing missile: following a creature's target point while it lives, dropping it once dead, and
// its impacts through the graphics-event and sparkle pools.

#include "game/weapons/OV_QuinHomingProjectile.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_ParticleRingSparkle.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_AgentBoltHomingEffects.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "physics/PL_CollisionManager.h"

#include <cmath>

namespace
{

using E = ovGraphicsEventsManager;
using Sparkles = ovSparkleBase;

// Steers a missile at a creature with movable target points, compares it with a twin aimed at a
// fixed point, and checks the impacts by what they leave in the pools. The event pools and the
// sparkle pools hold one object per effect, but they are read differently: a begun event effect is
// missing from its pool, while a sparkle stays reachable and tells by IsActive whether it was
// used. Restarting the pools returns both to unused.
class ovQuinHomingProjectileTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        StartPools();
    }
    void TearDown() override
    {
        StopPools();
        plCollisionManager::Shutdown();
        BehaviourFixture::TearDown();
    }
    void StartPools()
    {
        ovDependancyManager::Startup();
        for (E::EventType id : {E::EventType_QuinHomingWorldImpact, E::EventType_QuinHomingCreatureImpact})
            ovDependancyManager::Instance()->ReserveEventEffects(id, 1);
        E::Startup();
        // The sparkle manager has to be running before anything can be preloaded. One sparkle of
        // each type is enough, since an impact asks for one.
        ASSERT_TRUE(ovSparkleManager::Startup());
        ovSparkleManager::GetInstance()->PreloadSparkle(Sparkles::SparkleType_GeometryCircleSparkle, 1);
        ovSparkleManager::GetInstance()->PreloadSparkle(Sparkles::SparkleType_ParticleRingSparkle, 1);
    }
    void StopPools()
    {
        // The reverse order of StartPools, with the stems reset once their users are gone.
        ovSparkleManager::Shutdown();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems->Reset();
    }
    // Looks up slot 0, the only one preloaded, and returns it whether active or not, so it can be
    // called after an impact.
    static Sparkles* Sparkle(Sparkles::SparkleType type) { return ovSparkleManager::GetInstance()->GetSparkle(type, 0); }
    // The normal is along +y, so sparks thrown along it have their speed in y alone.
    static ovImpactEffectBase::ImpactEvent Event(int32_t level)
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = mlVector3D(4.0f, 0.0f, 1.0f);
        event.m_normal = mlVector3D(0.0f, 1.0f, 0.0f);
        event.m_level = level;
        return event;
    }
    // The angle of the flight direction in the xy plane, in radians: 0 along +x, about 1.57 along
    // +y. It jumps from pi to -pi, so greater-than comparisons hold only while the missile stays
    // clear of -x.
    static float Heading(const ovProjectileBase& p)
    {
        const mlVector3D f = p.GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        return std::atan2(f.y, f.x);
    }
};

} // namespace

TEST_F(ovQuinHomingProjectileTest, AMissileFollowsItsTargetWhileItLivesAndFliesOnOnceItDies)
{
    ovQuinHomingProjectile missile;
    // At speed 10, the eleven steps of 0.05 s cover 5.5 units, far inside the range of 1000, so
    // the flight cannot end during the test.
    ovProjectileLogicHomingStaticData record;
    record.m_speed = 10.0f;
    record.m_range = 1000.0f;
    record.m_turnSpeed = 0.2f;
    missile.GetLogic()->SetStaticData(&record);
    ovTest::RecordingCreature creature(nullptr, "");
    creature.SetStatus(ovCreatureBase::StatusActive, false);
    // The missile starts at the origin facing +x, so a point on +y makes it turn and its heading
    // grow from 0.
    creature.SetTargetPoints({mlVector3D(0.0f, 20.0f, 0.0f)});
    missile.Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
    missile.SetTarget(&creature, 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(missile.Update(0.05f));
    EXPECT_GT(Heading(missile), 0.5f) << "turning towards +y";
    // The creature moves behind the missile: it turns after it.
    creature.SetTargetPoints({mlVector3D(-20.0f, -20.0f, 0.0f)});
    const float before = Heading(missile);
    ASSERT_TRUE(missile.Update(0.05f));
    EXPECT_GT(Heading(missile), before);
    // Dead, it is dropped; its last point stays the logic's, however the creature's points move.
    creature.SetStatus(ovCreatureBase::StatusDead, false);
    // A decoy: a missile still reading the dead creature's points would now turn towards (0, -20,
    // 0) and part from the twin.
    creature.SetTargetPoints({mlVector3D(0.0f, -20.0f, 0.0f)});
    // The death is noticed during a step, so one Update has to run before the target can be null.
    ASSERT_TRUE(missile.Update(0.05f));
    EXPECT_EQ(missile.GetTarget(), nullptr);
    // The twin takes over place, orientation and record after that step, but has no creature. It
    // is given (-20, -20, 0), the last point the creature had alive, directly in its logic; if the
    // missile kept the same point, both fly alike for the four steps.
    ovQuinHomingProjectile twin;
    twin.GetLogic()->SetStaticData(&record);
    twin.Setup(nullptr, missile.GetPosition(), missile.GetOrientation());
    twin.SetTarget(nullptr, 0);
    static_cast<ovProjectileLogicHoming*>(twin.GetLogic())->SetTarget(mlVector3D(-20.0f, -20.0f, 0.0f), true);
    for (int i = 0; i < 4; ++i)
    {
        missile.Update(0.05f);
        twin.Update(0.05f);
    }
    EXPECT_NEAR(Heading(missile), Heading(twin), 1e-5f);
}

TEST_F(ovQuinHomingProjectileTest, ACreatureHitIsTheSameAtEveryLevelAWallHitOnlyAtLevelsZeroAndOne)
{
    ovQuinHomingProjectile missile;
    // Fetched while idle; the pool answers null once the impact has begun it.
    auto* splash = static_cast<ovParticleEmitterBehaviour_QuinHomingCreatureImpact*>(
        E::GetBehaviour(E::EventType_QuinHomingCreatureImpact));
    shRandomGenerator next = Copy();
    // Level 4 is one at which a wall hit shows nothing, so a splash here shows that creature hits
    // do not share that limit.
    missile.CreatureImpactOccur(Event(4));
    // Three whole-degree draws turn the circle.
    next.Get();
    next.Get();
    next.Get();
    EXPECT_EQ(State(), next.GetState());
    EXPECT_EQ(E::GetBehaviour(E::EventType_QuinHomingCreatureImpact), nullptr);
    EXPECT_EQ(splash->m_spread, 2.0f);
    const auto* circle = static_cast<const ovGeometryCircleSparkle*>(Sparkle(Sparkles::SparkleType_GeometryCircleSparkle));
    ASSERT_TRUE(circle->IsActive());
    // The circle goes from scale 2 to 0.5 in 0.8 s. Its two colours differ only in the top byte,
    // 0x80 against 0, while the other three bytes stay the same.
    EXPECT_EQ(circle->m_firstScaleX, 2.0f);
    EXPECT_EQ(circle->m_secondScaleX, 0.5f);
    EXPECT_EQ(circle->m_duration, 0.8f);
    EXPECT_EQ(circle->m_firstColour, 0x8008C808u);
    EXPECT_EQ(circle->m_secondColour, 0x0008C808u);

    // Levels 0 and 1 are shown; 2 is the first that is not, and -1 checks the lower end.
    const struct
    {
        int32_t level;
        bool shown;
    } cases[] = {{0, true}, {1, true}, {2, false}, {5, false}, {-1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        // Without the restart, the ring and sparks of level 0 would still be in use and make the
        // later levels look shown.
        StopPools();
        StartPools();
        auto* sparks = static_cast<ovParticleEmitterBehaviour_QuinHomingWorldImpact*>(
            E::GetBehaviour(E::EventType_QuinHomingWorldImpact));
        missile.WorldImpactOccur(Event(c.level));
        const auto* ring = static_cast<const ovParticleRingSparkle*>(Sparkle(Sparkles::SparkleType_ParticleRingSparkle));
        EXPECT_EQ(ring->IsActive(), c.shown);
        EXPECT_EQ(E::GetBehaviour(E::EventType_QuinHomingWorldImpact) == nullptr, c.shown);
        // At the levels without an effect the ring was not set up and the sparks were not begun,
        // so there are no values to read.
        if (!c.shown)
            continue;
        EXPECT_EQ(ring->m_radius, 0.8f);
        EXPECT_EQ(ring->m_duration, 0.4f);
        EXPECT_EQ(ring->m_count, 30);
        EXPECT_EQ(ring->m_spriteSize, 0.4f);
        // The unit normal (0, 1, 0) times a speed of 5.
        EXPECT_FLOAT_EQ(sparks->GetStem()->GetReleaseVelocity().y, 5.0f);
    }
}
