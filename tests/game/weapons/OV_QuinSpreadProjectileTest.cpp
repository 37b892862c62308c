// The spread projectile: its parts and head record, and its impacts by projectile level through the
// graphics-event pools, the sparkle pools and the scheduled-object archive.

#include "game/weapons/OV_QuinSpreadProjectile.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_LaserImpactFlash.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_AgentSpreadBeamZidoderEffects.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "physics/PL_CollisionManager.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <memory>

namespace
{

using E = ovGraphicsEventsManager;
using Sparkles = ovSparkleBase;

// Runs spread projectiles against the real effect pools, with one entry of each effect kind, so a
// test can hold a pointer to that entry and read what an impact wrote into it. SetUp brings up the
// collision manager and then the pools, before a test body constructs a projectile; TearDown
// undoes this in reverse. One test reads the parts and head record of a fresh projectile. The
// other sends the same event through the creature and the world impact for a range of levels,
// restarting the pools between levels so that each level finds unused effects.
class ovQuinSpreadProjectileTest : public ovTest::BehaviourFixture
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

    // One behaviour of each spread impact, one circle, one impact sparkle and one flash.
    void StartPools()
    {
        // The reservations are made between the two startups: the dependency manager must exist to
        // take them, and they are in place before the events manager starts.
        ovDependancyManager::Startup();
        for (E::EventType id : {E::EventType_QuinSpreadWorldImpact, E::EventType_QuinSpreadCreatureImpact})
            ovDependancyManager::Instance()->ReserveEventEffects(id, 1);
        E::Startup();
        // A fatal assertion compiles only in a function returning void, so this helper has to stay
        // void.
        ASSERT_TRUE(ovSparkleManager::Startup());
        ovSparkleManager::GetInstance()->PreloadSparkle(Sparkles::SparkleType_GeometryCircleSparkle, 1);
        ovSparkleManager::GetInstance()->PreloadSparkle(Sparkles::SparkleType_QuinZidoderImpactSparkle, 1);
        const ovScheduledObjectDistribution table[] = {
            {&ovLaserImpactFlash::CreationMethod, "ovLaserImpactFlash", 1, nullptr}};
        m_effects = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    // Takes the pools down in the exact reverse of StartPools and resets the fixture's stems last,
    // so that StartPools can be called again within the same test.
    void StopPools()
    {
        m_effects.reset();
        ovSparkleManager::Shutdown();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems->Reset();
    }

    // Only the level differs between events. The normal points up z and the direction along x, so
    // a velocity along the normal shows in z alone.
    static ovImpactEffectBase::ImpactEvent Event(int32_t level)
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = mlVector3D(4.0f, 0.0f, 1.0f);
        event.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        event.m_direction = mlVector3D(1.0f, 0.0f, 0.0f);
        event.m_level = level;
        return event;
    }
    // Index 0 is the one preloaded entry of the type, whether or not it has been activated.
    static Sparkles* Sparkle(Sparkles::SparkleType type) { return ovSparkleManager::GetInstance()->GetSparkle(type, 0); }

    std::unique_ptr<ovScheduledObjectArchive> m_effects;
};

} // namespace

TEST_F(ovQuinSpreadProjectileTest, AStraightSpunHeadWithConstantDamageAndCollisionOff)
{
    ovQuinSpreadProjectile spread;
    ASSERT_NE(spread.GetLogic(), nullptr);
    ASSERT_NE(spread.GetWeaponDamage(), nullptr);
    ASSERT_NE(spread.GetCollisionNode(), nullptr);
    EXPECT_EQ(spread.GetCollisionNode()->GetParent(), nullptr);
    // The caller owns the struct it gets here, hence the unique_ptr to the base type; the cast
    // below only gives a view of the same object.
    std::unique_ptr<ovWeaponVisualStaticData> record(spread.GetVisual()->GetStaticStruct());
    const auto* data = static_cast<ovQuinSpreadStaticData*>(record.get());
    ASSERT_NE(data->m_stateBlock, nullptr);
    EXPECT_EQ(data->m_stateBlock->GetPixelBlendMode(), spPixelBlendMode_AddAlpha);
    EXPECT_NE(TextureName(data->m_stateBlock->GetTexture()).find("spread_head"), std::string::npos);
    EXPECT_NE(TextureName(ovQuinSpreadProjectile::GetCreatureImpactStateBlock()->GetTexture()).find("q_spread_impact"),
              std::string::npos);
    EXPECT_EQ(ovQuinSpreadProjectile::GetWorldImpactStateBlock()->GetTexture(), nullptr);
    // The collision sphere is the record's radius about the head.
    mlVector3D offset(1.0f, 1.0f, 1.0f);
    // Offset and radius start at values other than the expected ones, so the checks fail if the
    // call leaves them unwritten.
    float radius = 0.0f;
    spread.GetVisual()->CalculateCollisionSphereAndOffset(offset, radius);
    EXPECT_EQ(radius, 0.25f);
    EXPECT_EQ(offset.x, 0.0f);
    // Changing the record alone is not what is tested: it is handed to the visual first, and the
    // radius then follows it from 0.25 to 0.4.
    static_cast<ovQuinSpreadStaticData*>(record.get())->m_traits.m_radius = 0.4f;
    spread.GetVisual()->SetStaticData(record.get());
    spread.GetVisual()->CalculateCollisionSphereAndOffset(offset, radius);
    EXPECT_EQ(radius, 0.4f);
}

TEST_F(ovQuinSpreadProjectileTest, ImpactsAreSmallAtLevelsZeroAndOneLargeUpToFiveAndNoneOutside)
{
    // The levels sit on both sides of each border: 1 and 2 between small and large, 5 and 6 at the
    // top, -1 and 0 at the bottom. All expected values are zero where no impact may happen.
    const struct
    {
        int32_t level;
        float scale; // 0: no impact at all
        float first, second;
        float durationBase, durationRange, sizeBase, sizeRange;
        float flash;
    } cases[] = {
        {0, 5.0f, 0.5f, 0.7f, 0.17f, 0.03f, 0.3f, 0.3f, 0.4f}, {1, 5.0f, 0.5f, 0.7f, 0.17f, 0.03f, 0.3f, 0.3f, 0.4f},
        {2, 7.0f, 0.7f, 0.9f, 0.2f, 0.04f, 0.6f, 0.3f, 0.6f},  {3, 7.0f, 0.7f, 0.9f, 0.2f, 0.04f, 0.6f, 0.3f, 0.6f},
        {5, 7.0f, 0.7f, 0.9f, 0.2f, 0.04f, 0.6f, 0.3f, 0.6f},  {-1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {6, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    ovQuinSpreadProjectile spread;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        // SetUp has already started the pools, so even the first case has to stop them before
        // starting fresh ones.
        StopPools();
        StartPools();
        // Both behaviours are fetched before the impacts, while they are still free; the checks
        // further down read them through these pointers.
        auto* splash = static_cast<ovParticleEmitterBehaviour_QuinSpreadCreatureImpact*>(
            E::GetBehaviour(E::EventType_QuinSpreadCreatureImpact));
        auto* sparks = static_cast<ovParticleEmitterBehaviour_QuinSpreadWorldImpact*>(
            E::GetBehaviour(E::EventType_QuinSpreadWorldImpact));
        // Works on a copy of the random generator, taken after the pools start and before the
        // impacts, to foretell their draws. The first draw decides the sparkle's size and the
        // second its duration, so the order of these two lines matters.
        shRandomGenerator next = Copy();
        const float rPrime = R(next);
        const float r = R(next);
        spread.CreatureImpactOccur(Event(c.level));
        spread.WorldImpactOccur(Event(c.level));
        const auto* circle = static_cast<const ovGeometryCircleSparkle*>(Sparkle(Sparkles::SparkleType_GeometryCircleSparkle));
        const auto* impact =
            static_cast<const ovQuinZidoderImpactSparkle*>(Sparkle(Sparkles::SparkleType_QuinZidoderImpactSparkle));
        // The archive's flash is found even while inactive, which is why it must be non-null for
        // levels without an impact too.
        const auto* flash = ovScheduledObjectArchive_FindFirstObject<ovLaserImpactFlash>();
        ASSERT_NE(flash, nullptr);
        if (c.scale == 0.0f)
        {
            EXPECT_NE(E::GetBehaviour(E::EventType_QuinSpreadCreatureImpact), nullptr);
            EXPECT_NE(E::GetBehaviour(E::EventType_QuinSpreadWorldImpact), nullptr);
            EXPECT_FALSE(circle->IsActive());
            EXPECT_FALSE(impact->IsActive());
            EXPECT_FALSE(flash->IsActive());
            continue;
        }
        EXPECT_EQ(splash->m_spread, c.scale);
        ASSERT_TRUE(circle->IsActive());
        EXPECT_EQ(circle->m_firstScaleX, c.first);
        EXPECT_EQ(circle->m_secondScaleX, c.second);
        EXPECT_EQ(circle->m_duration, 0.3f);
        // The two colours differ only in the top byte, 0x40 against 0xFF.
        EXPECT_EQ(circle->m_firstColour, 0x40C80808u);
        EXPECT_EQ(circle->m_secondColour, 0xFFC80808u);
        ASSERT_TRUE(impact->IsActive());
        // At level 0, a draw of r = 0.5 would give 0.17 + 0.03 * 0.5 = 0.185; an rPrime of 0.5
        // would give a size of 0.3 + 0.3 * 0.5 = 0.45.
        EXPECT_FLOAT_EQ(impact->m_duration, c.durationBase + c.durationRange * r);
        EXPECT_FLOAT_EQ(impact->m_size, c.sizeBase + c.sizeRange * rPrime);
        EXPECT_EQ(impact->m_spin, 0.0f);
        ASSERT_TRUE(flash->IsActive());
        EXPECT_FLOAT_EQ(flash->CurrentSize(), c.flash);
        EXPECT_FLOAT_EQ(flash->GetDuration(), 0.8333333f);
        // The world sparks leave along the normal at the scale's speed, and spread by it.
        EXPECT_FLOAT_EQ(sparks->GetStem()->GetReleaseVelocity().z, c.scale == 5.0f ? 3.0f : 5.0f);
        // The world sparks do not use the creature splash's number: where the splash spreads by 5
        // they spread by 3, and where it spreads by 7 they spread by 5.
        EXPECT_EQ(sparks->m_spread, c.scale == 5.0f ? 3.0f : 5.0f);
    }
}
