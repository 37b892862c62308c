// The player's grenade: when it goes off (near the height map, on contact, at the end of its flight),
// the splash's sphere, sound, life and visual time, and the extras of each level (blast wave, sparks
// of graphics event 77 at 1,500 a second).

#include "game/weapons/OV_QuinGrenadeProjectile.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_FlatGround.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/enemyweapons/OV_RigidBodyProjectileLogics.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"
#include "game/weapons/OV_QuinGrenadeVisuals.h"
#include "game/weapons/OV_WeaponDamage.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectManager.h"

#include <memory>
#include <optional>

namespace
{

using E = ovGraphicsEventsManager;
using State = ovAreaEffectProjectileBase::AreaEffectState;

// Throws grenades with a known splash, then steps them, hands them collisions or triggers them
// directly, and reads the result from the grenade's state, its splash sphere and running counters.
// A test calls StartWorld first and Throw second, because the grenade's collision nodes need a
// running collision world. After the grenade has gone off, the same Update runs the splash and
// returns false once that is over. The step is a thirtieth of a second.
constexpr float c_step = 1.0f / 30.0f;

// Owns the world, the record and the grenade, so that Throw can replace a grenade in mid-test and
// TearDown can clear up whatever a test left. The collision world exists in one of two forms,
// m_ground or the plain one marked by m_bare, and the two are never up together.
class ovQuinGrenadeProjectileTest : public ovSoundTest::LayerFixture
{
protected:
    // Gives the sound layer an entry for the explosion before it starts, which the contact test
    // relies on when it counts one sound played.
    void BeforeStart() override { WriteText({{"AreaEffect_Explode", {"boom"}}}); }
    void SetUp() override
    {
        LayerFixture::SetUp();
        spxEffectManager::Startup();
        // Static, so the table outlives the archive made from it.
        static const ovEmitterStemDistribution c_stems[] = {
            {100, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager::Startup();
        // A single behaviour of the sparks, reserved before the event pools start.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_QuinAreaEffectBallistic, 1);
        E::Startup();
    }
    void TearDown() override
    {
        m_record.reset();
        // The grenade goes before the collision world its nodes belong to.
        m_grenade.reset();
        m_ground.reset();
        // The plain world was started by hand and is shut down by hand, scene before manager. The
        // ground scene cleans up after itself when m_ground is reset.
        if (m_bare)
        {
            plCollisionScene::Shutdown();
            plCollisionManager::Shutdown();
        }
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems.reset();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }

    // The collision scene, with flat ground at 0 or without any height map.
    void StartWorld(bool ground)
    {
        if (ground)
        {
            // The ground scene brings its own collision world, so the startups below must not run
            // as well, and m_bare stays false.
            m_ground.emplace();
            return;
        }
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        m_bare = true;
    }

    // A grenade of the level with a splash of radius 2 lasting 1 s, thrown from the place.
    ovQuinGrenadeProjectile& Throw(int32_t level, const mlVector3D& from, const mlVector3D& velocity)
    {
        // The assignment destroys the previous grenade while the record it was built from is still
        // alive; only the next line replaces that record.
        m_grenade = std::make_unique<ovQuinGrenadeProjectile>();
        m_record.reset(static_cast<ovAreaEffectProjectileStaticData*>(m_grenade->GetStaticDataStruct()));
        auto* logic = static_cast<ovQuinGrenadeAreaEffectLogicStaticData*>(m_record->m_areaEffect->m_logic);
        // Radius and time are changed before ConstructFromStaticData, so that the grenade is built
        // with them. The tests' expected 2.0 and 1.0 come from here.
        logic->m_damageRadius = 2.0f;
        logic->m_maxActiveTime = 1.0f;
        m_grenade->ConstructFromStaticData(m_record.get());
        // The level is set before Setup, and the velocity follows after it.
        m_grenade->SetProjectileLevel(level);
        m_grenade->Setup(nullptr, from, mlQuaternionIdentity);
        m_grenade->SetInitialData(velocity, mlQuaternionIdentity);
        return *m_grenade;
    }
    // Valid only after Throw, as there is no grenade before it. The cast relies on this grenade
    // always carrying its own kind of splash.
    ovQuinGrenadeAreaEffect& Splash() const
    {
        return *static_cast<ovQuinGrenadeAreaEffect*>(m_grenade->GetAreaEffect());
    }

    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::optional<ovTest::GroundScene> m_ground;
    bool m_bare = false;
    std::unique_ptr<ovQuinGrenadeProjectile> m_grenade;
    std::unique_ptr<ovAreaEffectProjectileStaticData> m_record;
};

} // namespace

TEST_F(ovQuinGrenadeProjectileTest, ItGoesOffNearTheGroundOrWhereItsFlightEnds)
{
    const struct
    {
        bool ground;
        float endAbove; // the grenade goes off below this height
        float endAfter; // ... or not before this time
    } cases[] = {{true, 0.3f, 0.0f}, {false, -1e9f, 5.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ground);
        StartWorld(c.ground);
        ovQuinGrenadeProjectile& grenade =
            Throw(0, mlVector3D(0.0f, 0.0f, 2.0f), mlVector3D(10.0f, 0.0f, 0.0f));
        float t = 0.0f;
        mlVector3D last = grenade.GetPosition();
        // The limit of 10 s turns a grenade that never goes off into a failed state check below
        // instead of an endless loop.
        while (grenade.GetAreaEffectState() == State::AreaEffectState_InFlight && t < 10.0f)
        {
            // Keeps the place before each step. When the loop ends, this is the last place at
            // which the grenade was still in flight.
            last = grenade.GetPosition();
            ASSERT_TRUE(grenade.Update(c_step));
            t += c_step;
        }
        ASSERT_EQ(grenade.GetAreaEffectState(), State::AreaEffectState_GoneOff);
        // It went off where it was, in the first step that took it low enough or past its flight.
        EXPECT_EQ(Splash().GetPosition().x, grenade.GetPosition().x);
        // Together with the check on the last place this pins down the very step: over ground, the
        // place before is at 0.3 or higher and the splash is below it. Without ground the grenade
        // just falls, and is under -100 by the time its 5 s are over.
        EXPECT_LT(Splash().GetPosition().z, c.ground ? 0.3f : -100.0f);
        EXPECT_GE(last.z, c.ground ? 0.3f : -1e9f);
        EXPECT_GE(t, c.endAfter);
        // Having gone off, the grenade itself is out of the collision scene and can touch nothing
        // more; from here on the splash has its own node.
        EXPECT_TRUE(grenade.GetCollisionNode()->IsDisabled());
        EXPECT_EQ(grenade.GetCollisionNode()->GetParent(), nullptr);
        // The grenade, then its record, then the ground, so that the next row starts its plain
        // world with no other one running.
        m_grenade.reset();
        m_record.reset();
        if (c.ground)
            m_ground.reset();
    }
}

TEST_F(ovQuinGrenadeProjectileTest, AWallBouncesItAndAnObjectSetsItOffWhereItTouches)
{
    // No height map, so only a contact can set this grenade off.
    StartWorld(false);
    ovQuinGrenadeProjectile& grenade = Throw(0, mlVector3D(0.0f, 0.0f, 5.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    ovProjectileCollisionHandler* handler = grenade.GetCollisionHandler();
    plxCollisionNode::WorldCollisionData wall{grenade.GetCollisionNode(), mlVector3D(1.0f, 0.0f, 5.0f),
                                              mlVector3D(-1.0f, 0.0f, 0.0f), 0, nullptr};
    // The handler is called directly and no collision pass runs. A wall reaches it through two
    // calls, the hit and the normalisation, and neither may end the flight.
    handler->HandleWorldCollision_Internal(&wall);
    handler->HandleCollisionNormalisation_Internal(grenade.GetCollisionNode(), mlVector3D(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(grenade.GetAreaEffectState(), State::AreaEffectState_InFlight);
    // The flying grenade carries no damage; the splash sphere carries the grenade's.
    EXPECT_EQ(grenade.GetCollisionNode()->GetUserData(), nullptr);
    // Each one-shot sound takes the next number, so a growth of one means exactly one explosion
    // sound.
    const uint32_t sounds = ovOneShotSoundPlayer::s_uniqueID;
    // The touch is at (3, 4, 5) while the grenade is still at (0, 0, 5), so x = 3 and y = 4 below
    // can only come from the point of contact.
    plxCollisionNode::ObjectCollisionData touch{grenade.GetCollisionNode(),
                                                mlVector3D(3.0f, 4.0f, 5.0f),
                                                mlVector3D(0.0f, 0.0f, 1.0f),
                                                nullptr,
                                                4,
                                                nullptr};
    handler->HandleObjectCollision_Internal(&touch);
    ASSERT_EQ(grenade.GetAreaEffectState(), State::AreaEffectState_GoneOff);
    EXPECT_EQ(Splash().GetPosition().y, 4.0f);
    plxCollisionNode* sphere = Splash().GetSplashNode();
    EXPECT_FALSE(sphere->IsDisabled());
    // The sphere's scale is the damage radius set in Throw.
    EXPECT_EQ(sphere->GetScale(), 2.0f);
    EXPECT_EQ(sphere->GetPosition().x, 3.0f);
    EXPECT_EQ(sphere->GetUserData(), grenade.GetWeaponDamage());
    EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID, sounds + 1);
}

TEST_F(ovQuinGrenadeProjectileTest, TheSplashLastsItsMaximumTimeAtAFixedRadius)
{
    StartWorld(false);
    ovQuinGrenadeProjectile& grenade = Throw(0, mlVector3D(0.0f, 0.0f, 5.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    // Triggered directly, which leaves the flight out and starts the splash's time at 0.
    grenade.TriggerAreaEffect(mlVector3D(0.0f, 0.0f, 5.0f));
    const ovQuinGrenadeAreaEffectVisual& visual = *Splash().GetSplashVisual();
    EXPECT_EQ(visual.GetTimeScalar(), 0.0f);
    // Elapsed 0.25, 0.5, 0.75 and 1.0 (the maximum) run; 1.25 ends it.
    for (const float t : {0.25f, 0.5f, 0.75f, 1.0f})
    {
        // Quarters add up exactly in binary, so the times can be compared with equality. The
        // splash ends past its maximum, not at it: at 1.0 Update still returns true, at 1.25 it
        // returns false. With a maximum of 1 s, the elapsed time and the time scalar are the same
        // number.
        ASSERT_TRUE(grenade.Update(0.25f)) << t;
        EXPECT_EQ(visual.GetTimeScalar(), t);
        EXPECT_EQ(visual.GetRadius(), 2.0f);
        EXPECT_EQ(Splash().GetSplashNode()->GetScale(), 2.0f);
    }
    EXPECT_FALSE(grenade.Update(0.25f));
    EXPECT_TRUE(Splash().GetSplashNode()->IsDisabled());
    EXPECT_EQ(Splash().GetSplashNode()->GetParent(), nullptr);
    // Something touching the splash shows a wave there.
    const int32_t waves = ovGeometryCircleSparkle::GetRequestCount();
    // The splash is over and its node disabled by now. The handler is called straight on, so the
    // wave it asks for does not depend on the node still being in the scene.
    plxCollisionNode::ObjectCollisionData touch{Splash().GetSplashNode(),
                                                mlVector3D(1.0f, 0.0f, 5.0f),
                                                mlVector3D(0.0f, 0.0f, 1.0f),
                                                nullptr,
                                                4,
                                                nullptr};
    Splash().GetSplashNode()->GetCollisionHandler()->HandleObjectCollision(&touch);
    EXPECT_EQ(ovGeometryCircleSparkle::GetRequestCount(), waves + 1);
}

TEST_F(ovQuinGrenadeProjectileTest, HigherLevelsAddTheBlastWaveAndTheSparks)
{
    StartWorld(false);
    // The wave comes in at level 2 and the sparks at level 4, and both stay on above. Rows 1 and 3
    // pin the last level before each change.
    const struct
    {
        int32_t level;
        int32_t waves;
        bool sparks;
    } cases[] = {{0, 0, false}, {1, 0, false}, {2, 1, false}, {3, 1, false}, {4, 1, true}, {5, 1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        // Fetched while idle. The pools are not restarted in this loop, so each pass needs the one
        // behaviour back in its pool.
        auto* sparks = static_cast<ovParticleEmitterBehaviour_QuinAreaEffectBallistic*>(
            E::GetBehaviour(E::EventType_QuinAreaEffectBallistic));
        ASSERT_NE(sparks, nullptr);
        ovQuinGrenadeProjectile& grenade =
            Throw(c.level, mlVector3D(0.0f, 0.0f, 5.0f), mlVector3D(0.0f, 0.0f, 0.0f));
        // A running total, so only the growth caused by the trigger counts.
        const int32_t waves = ovGeometryCircleSparkle::GetRequestCount();
        grenade.TriggerAreaEffect(mlVector3D(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(ovGeometryCircleSparkle::GetRequestCount() - waves, c.waves);
        EXPECT_EQ(sparks->CheckActive(), c.sparks);
        if (c.sparks)
        {
            ovParticleEmitterStem& stem = *sparks->GetStem();
            // The stem keeps the time between two particles, about 0.00067 s; its reciprocal is
            // the rate. The tolerance is a thousandth of 1,500.
            EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), 1500.0f, 1.5f);
            // The trigger point has y = 2 and the grenade y = 0, so the sparks start at the point
            // and not at the grenade.
            EXPECT_EQ(stem.GetPosition().y, 2.0f);
            // Puts the behaviour back, without which level 5 would find the pool empty after level
            // 4.
            sparks->End();
        }
    }
}
