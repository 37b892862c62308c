// The player's bolt: its parts, its flight effects and impact effects by projectile level through the
// graphics-event pools, the ring it asks for, its light, and the class-wide circle block.

#include "game/weapons/OV_QuinBoltProjectile.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_AgentBoltHomingEffects.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/materials/OV_RenderStateBlock.h"

#include "physics/PL_CollisionManager.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <memory>

namespace
{

using E = ovGraphicsEventsManager;

// Drives real bolts through Setup, Update, the impact calls and Cleanup, and reads the outcome
// from shared state: the event pools, the ring request count, the game's random sequence and the
// light sources. The pools hold a single behaviour per effect, so an effect that begins empties
// its pool, and Begun sees that as a null from GetBehaviour. A used pool stays empty until it is
// restarted, so the tests that loop over levels stop and start the pools in each pass.
class ovQuinBoltProjectileTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // A bolt has its collision node straight from construction, so the manager is up before a
        // test body builds one.
        plCollisionManager::Startup(16, 64, 16, 8);
        StartPools();
    }
    void TearDown() override
    {
        // The reverse order of SetUp. The bolts are locals of the test bodies and are already
        // destroyed by now.
        StopPools();
        plCollisionManager::Shutdown();
        BehaviourFixture::TearDown();
    }

    // One behaviour of every bolt effect.
    void StartPools()
    {
        ovDependancyManager::Startup();
        // The reservations are made between the two startups, so the counts are in place when the
        // event pools start. One each matters: with two, a begun effect would leave another idle
        // behaviour and Begun would still answer false.
        for (E::EventType id : {E::EventType_SmokePuff, E::EventType_QuinBoltDust, E::EventType_QuinBoltWorldImpact,
                                E::EventType_QuinBoltCreatureImpact, E::EventType_QuinBoltCreatureImpactTwo})
            ovDependancyManager::Instance()->ReserveEventEffects(id, 1);
        E::Startup();
    }
    void StopPools()
    {
        E::Shutdown();
        ovDependancyManager::Shutdown();
        // Last, once the behaviours that use the stems are gone, so that the next StartPools finds
        // them unused.
        m_stems->Reset();
    }

    // Whether the id's one behaviour was begun (none is idle any more).
    static bool Begun(E::EventType id) { return E::GetBehaviour(id) == nullptr; }

    // Place and normal are fixed and only the level varies. The normal points along -x, so sparks
    // thrown along it show a release velocity of x = -1 at a position of x = 4.
    static ovImpactEffectBase::ImpactEvent Event(int32_t level)
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = mlVector3D(4.0f, 0.0f, 1.0f);
        event.m_normal = mlVector3D(-1.0f, 0.0f, 0.0f);
        event.m_level = level;
        return event;
    }
};

} // namespace

TEST_F(ovQuinBoltProjectileTest, ABoltIsAStraightKiteWithConstantDamageAndCollisionOff)
{
    ovQuinBoltProjectile bolt;
    ASSERT_NE(bolt.GetLogic(), nullptr);
    ASSERT_NE(bolt.GetWeaponDamage(), nullptr);
    ASSERT_NE(bolt.GetCollisionNode(), nullptr);
    // Without a parent the node hangs in no collision scene: this is the "off" of a bolt that has
    // not been set up.
    EXPECT_EQ(bolt.GetCollisionNode()->GetParent(), nullptr);
    // The record of the visual builds an added-up block over "bolt_kite".
    std::unique_ptr<ovWeaponVisualStaticData> record(bolt.GetVisual()->GetStaticStruct());
    record->Construct();
    const auto* block = static_cast<ovQuinBoltStaticData*>(record.get())->m_stateBlock;
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetPixelBlendMode(), spPixelBlendMode_AddAlpha);
    EXPECT_FALSE(block->GetDepthWrite());
    EXPECT_EQ(TextureName(block->GetTexture()), "bolt_kite");
}

TEST_F(ovQuinBoltProjectileTest, FlightEffectsByLevel)
{
    // Level 2 has ring and dust, level 1 a shorter dust alone. Levels 0 and 4 have neither, so a
    // higher level does not simply add to a lower one. Life and frames are not read where dust is
    // false.
    const struct
    {
        int32_t level;
        int32_t rings;
        bool dust;
        float life;
        int32_t frames;
    } cases[] = {{2, 1, true, 0.5f, 6}, {1, 0, true, 0.3f, 3}, {0, 0, false, 0.0f, 0}, {4, 0, false, 0.0f, 0}};
    // A quarter turn about z takes +x to +y, so the bolt flies along +y and the dust is expected
    // to leave with y near 1.
    const mlQuaternion alongY(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        StopPools();
        StartPools();
        // Taken before the step, because GetBehaviour gives out idle behaviours only and answers
        // null once the dust has begun. Asking does not use the behaviour up: at levels 0 and 4 it
        // is still there afterwards.
        auto* dust = static_cast<ovParticleEmitterBehaviour_QuinBoltDust*>(E::GetBehaviour(E::EventType_QuinBoltDust));
        ASSERT_NE(dust, nullptr);
        ovQuinBoltProjectile bolt;
        bolt.SetProjectileLevel(c.level);
        bolt.Setup(nullptr, mlVector3D(1.0f, 2.0f, 3.0f), alongY);
        // The count runs on over all bolts, so only its growth during the step is compared. It is
        // read after Setup to leave that call out.
        const int32_t rings = ovGeometryCircleSparkle::GetRequestCount();
        // One draw of the game's sequence per step, whatever the level.
        shRandomGenerator next = Copy();
        // The copy was taken before the step and is advanced once by hand. Equal states then mean
        // that the step drew exactly once; a level that skipped its draw would shift every later
        // user of the sequence.
        next.Get();
        EXPECT_TRUE(bolt.Update(c_step));
        EXPECT_EQ(State(), next.GetState());
        EXPECT_EQ(ovGeometryCircleSparkle::GetRequestCount() - rings, c.rings);
        EXPECT_EQ(Begun(E::EventType_QuinBoltDust), c.dust);
        if (c.dust)
        {
            ASSERT_NE(dust->GetStem(), nullptr);
            EXPECT_EQ(dust->m_framesLeft, c.frames);
            // The stem keeps an age rate, the reciprocal of the life: a life of 0.5 s is a rate of
            // 2, and 1 / 2 gives 0.5 back.
            EXPECT_FLOAT_EQ(1.0f / dust->GetStem()->GetAgeRate(), c.life);
            EXPECT_NEAR(dust->GetStem()->GetReleaseVelocity().y, 1.0f, 1e-3f);
            // The flight is along y, so x keeps the 1 the bolt was set up with.
            EXPECT_NEAR(dust->GetStem()->GetPosition().x, 1.0f, 1e-5f);
        }
        bolt.Cleanup();
    }
}

TEST_F(ovQuinBoltProjectileTest, ImpactsByLevel)
{
    // Levels 0 to 2 have the puff and a splash growing from 1.5 to 5; levels 3 to 5 lose the puff
    // and share 0.75. The rows for -1 and 6 lie just outside the range on either side and must
    // begin nothing.
    const struct
    {
        int32_t level;
        bool sparks, puff;
        float scale; // 0: no creature splash
    } cases[] = {{0, true, true, 1.5f},   {1, true, true, 3.0f},    {2, true, true, 5.0f},    {3, true, false, 0.75f},
                 {4, true, false, 0.75f}, {5, true, false, 0.75f}, {-1, false, false, 0.0f}, {6, false, false, 0.0f}};
    // One bolt serves all rows and is never given a level: the impacts go by the level in the
    // event.
    ovQuinBoltProjectile bolt;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        StopPools();
        StartPools();
        // All three pointers are fetched while their behaviours are idle, since the pools no
        // longer return them after the impacts.
        auto* sparks = static_cast<ovParticleEmitterBehaviour_QuinBoltWorldImpact*>(
            E::GetBehaviour(E::EventType_QuinBoltWorldImpact));
        auto* splash =
            static_cast<ovParticleEmitterBehaviour_QuinBoltCreatureImpact*>(E::GetBehaviour(E::EventType_QuinBoltCreatureImpact));
        auto* splashTwo = static_cast<ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo*>(
            E::GetBehaviour(E::EventType_QuinBoltCreatureImpactTwo));
        bolt.WorldImpactOccur(Event(c.level));
        EXPECT_EQ(Begun(E::EventType_QuinBoltWorldImpact), c.sparks);
        // The fixture's stems do not fit the puff's request, so only its absence is seen here.
        if (!c.puff)
        {
            EXPECT_FALSE(Begun(E::EventType_SmokePuff));
        }
        if (c.sparks)
        {
            // Along the surface normal.
            EXPECT_FLOAT_EQ(sparks->GetStem()->GetReleaseVelocity().x, -1.0f);
            EXPECT_FLOAT_EQ(sparks->GetStem()->GetPosition().x, 4.0f);
        }
        // World and creature impacts begin different behaviours, so both can be checked in one
        // pass without a restart between them.
        bolt.CreatureImpactOccur(Event(c.level));
        EXPECT_EQ(Begun(E::EventType_QuinBoltCreatureImpact), c.scale > 0.0f);
        EXPECT_EQ(Begun(E::EventType_QuinBoltCreatureImpactTwo), c.scale > 0.0f);
        if (c.scale > 0.0f)
        {
            // Both splashes take the scale unchanged, so the comparison is exact: level 1 gives 3
            // in each.
            EXPECT_EQ(splash->m_spread, c.scale);
            EXPECT_EQ(splashTwo->m_spread, c.scale);
        }
        // The static function must agree with what the impact used, including the 0 that stands
        // for no splash outside the range.
        EXPECT_EQ(ovQuinBoltProjectile::CreatureImpactScale(c.level), c.scale);
    }
}

TEST_F(ovQuinBoltProjectileTest, WithoutPoolsOrStemsTheEffectsAreSkipped)
{
    ovQuinBoltProjectile bolt;
    StopPools();
    // Level 2 is the one that wants both ring and dust, so the step reaches both requests with no
    // pool behind them. The level 0 impacts below do the same for sparks, puff and splashes.
    bolt.SetProjectileLevel(2);
    bolt.Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
    EXPECT_TRUE(bolt.Update(c_step));
    bolt.WorldImpactOccur(Event(0));
    bolt.CreatureImpactOccur(Event(0));
    bolt.Cleanup();
    // TearDown stops the pools whatever the test did, so they have to be running again by then.
    StartPools();
}

TEST_F(ovQuinBoltProjectileTest, TheLightFollowsTheBoltAndEndsAtOnce)
{
    // Declared ahead of the bolt and therefore destroyed after it, so the control outlasts the
    // light the bolt holds.
    ovDynamicLightingControl control;
    ovInitialiseDynamicLighting_PhaseOne();
    ovMultiPointLightSourceBehaviour* creatures =
        ovMultiPointLightSourceBehaviour::GetInstance(ovDynamicLightingDomain_Creatures, 1);
    ASSERT_NE(creatures, nullptr);
    ovQuinBoltProjectile bolt;
    bolt.Setup(nullptr, mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity);
    // The identifier is -1 while the light has no source at this index; Setup claims one and
    // Cleanup gives it back.
    EXPECT_NE(bolt.GetLight().GetIdentifier(2), -1);
    control.Update();
    EXPECT_FLOAT_EQ(creatures->GetRadius(), 2.0f);
    EXPECT_FLOAT_EQ(creatures->GetColor().g, 0.075f);
    EXPECT_FLOAT_EQ(creatures->GetPosition().x, 1.0f);
    // Each step moves the light to where the bolt is, then the bolt on.
    bolt.Update(c_step);
    // Read between the two steps on purpose, because the light trails by one. The first step
    // leaves the light at 1 and the bolt at x; the second puts the light at x while the bolt has
    // already moved on.
    const float x = bolt.GetPosition().x;
    EXPECT_GT(x, 1.0f);
    bolt.Update(c_step);
    control.Update();
    EXPECT_FLOAT_EQ(creatures->GetPosition().x, x);
    bolt.Cleanup();
    EXPECT_EQ(bolt.GetLight().GetIdentifier(2), -1);
    control.Update();
    // One update after Cleanup is enough to leave the source idle, so there is no fading out.
    EXPECT_TRUE(creatures->IsIdle());
}

TEST_F(ovQuinBoltProjectileTest, TheCircleBlockIsBuiltByTheFirstBoltAndFreedByTheLast)
{
    // Holds only while no bolt is alive; those of the other tests are gone when their bodies end.
    EXPECT_EQ(ovQuinBoltProjectile::GetCircleStateBlock(), nullptr);
    auto first = std::make_unique<ovQuinBoltProjectile>();
    const ovGenericInterfaceReduced_RenderStateBlock* block = ovQuinBoltProjectile::GetCircleStateBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetTexture(), nullptr);
    EXPECT_EQ(block->GetPixelBlendMode(), spPixelBlendMode_AddAlpha);
    auto second = std::make_unique<ovQuinBoltProjectile>();
    // The same address shows that the second bolt shares the block instead of building its own.
    EXPECT_EQ(ovQuinBoltProjectile::GetCircleStateBlock(), block);
    // The first destroyed leaves the block to the bolt still alive.
    first.reset();
    EXPECT_EQ(ovQuinBoltProjectile::GetCircleStateBlock(), block);
    second.reset();
    EXPECT_EQ(ovQuinBoltProjectile::GetCircleStateBlock(), nullptr);
    // A bolt made after the last one has gone must build the block anew. Its address is not
    // compared with the old one, since freed memory may be handed out again.
    ovQuinBoltProjectile again;
    EXPECT_NE(ovQuinBoltProjectile::GetCircleStateBlock(), nullptr);
}
