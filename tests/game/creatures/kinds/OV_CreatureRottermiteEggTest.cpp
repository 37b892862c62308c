// The Rottermite egg in a sub-level started through the creature system, with the one-shot player and
// a pool of scripted Rottermite bodies when the test asks for one: waking, trembling, the burst, the
// hatchling's release into its circling attack and the egg's answers as a target.

#include "game/creatures/kinds/OV_CreatureRottermiteEgg.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_PoolBody.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/creatures/kinds/OV_CreatureRottermite2.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace rottermiteEggTest
{

using Egg = ovCreatureRottermiteEgg;

// A quarter is exact in binary floating point, so repeated steps add no rounding error and the
// update counts below can be checked exactly.
constexpr float c_step = 0.25f;
constexpr uint32_t c_shownFlag = 0x2;

// The pool's Rottermite bodies: scripted, so the hatchling's circle can command them.
ovTest::EventLog s_bodyLog;
// Every body shares the one log, which has static storage and so outlives any body the pool still
// holds at teardown.
ovActorBase* MakeScriptedBody()
{
    return new ovTest::ScriptedBody(&s_bodyLog);
}

// Each test calls Begin once to build the level and the egg, then drives the egg by calling its
// Update directly, so time passes only in steps of c_step.
class ovCreatureRottermiteEggTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        ovMetaGameTransientData::SetSubLevel(7);
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
    }
    void TearDown() override
    {
        // The egg goes first: its collision node has an entity in play, so the node must be
        // released while the collision scene and manager are still up.
        m_egg.reset();
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        ovAnimationManager::Shutdown();
        // The context is global state that Begin changes for a pool, so it is put back here to
        // keep it from reaching the next test.
        ovTransientOptions::SetGameContext(ovGameContext_None);
        // The scene stops before the manager, the reverse of the order in SetUp.
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovTest::CommandNodeLevel::TearDown();
    }

    // The level, with a pool of Rottermite bodies when asked, the sounds, and an egg in play at
    // (10, 0, 0); the player at the point with the top speed.
    Egg& Begin(bool pool, const mlVector3D& player, float speed)
    {
        if (pool)
        {
            // The context, the character and both files are in place before StartLevel runs, so
            // that the level starts with its pool.
            ovTransientOptions::SetGameContext(ovGameContext_InGame);
            ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(0));
            // The actor name has to match the one given to m_makers, or the pool's body would not
            // come from MakeScriptedBody.
            Write("host/levels/demo/Creature.pol", "~PoolData\n{\n\t1\n\t\"ovActorRottermite\" 1\n}\n");
            Write("host/levels/demo/AnimManagerConfig.stxt", "Version:        \t2\n\n");
            ovAnimationManager::Startup(nullptr, false);
        }
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        StartSounds("Rottermite_Egg_Shake");
        // The top speed matters as much as the position: the egg divides by it to decide how long
        // it can wait before measuring the distance again.
        PlacePlayer(player).SetMaxVelocity(speed);
        dkObject& placement = Placement(70);
        placement.AddData("Position", mlVector3D(10.0f, 0.0f, 0.0f));
        m_egg = std::make_unique<Egg>(&placement);
        m_egg->Initialise(nullptr);
        return *m_egg;
    }
    bool Shown() const { return (m_egg->GetRootNode()->GetAttributes() & c_shownFlag) != 0; }
    // Hands the contact straight to the egg without running the physics. The other side's type 0x8
    // is what makes it a shot; a contact of type 0x2 leaves the egg as it was.
    void Shoot()
    {
        plxCollisionNode::ObjectCollisionData shot{};
        shot.m_otherType = 0x8;
        m_egg->HandleObjectCollision(&shot);
    }
    // Updates until the egg has hatched; how many it took (at most 100).
    int UpdatesUntilHatched()
    {
        int updates = 0;
        // The cap turns an egg that never hatches into a failed count of 100 instead of an endless
        // loop.
        while (!m_egg->HasHatched() && updates < 100)
        {
            m_egg->Update(c_step);
            ++updates;
        }
        return updates;
    }
    // Updates until the egg leaves its mode; how many it took (at most 100).
    int UpdatesIn(Egg::Mode mode)
    {
        int updates = 0;
        // The update that changes the mode is counted too, and the result is 0 if the egg is not
        // in the given mode at the start.
        while (m_egg->GetMode() == mode && updates < 100)
        {
            m_egg->Update(c_step);
            ++updates;
        }
        return updates;
    }

    // As a member it registers the maker before SetUp runs and keeps it registered until after
    // TearDown.
    ovTest::ScopedActorMakers m_makers = ovTest::ScopedActorMakers({"ovActorRottermite"}, &MakeScriptedBody);
    std::unique_ptr<Egg> m_egg;
};

TEST_F(ovCreatureRottermiteEggTest, InPlayItIsAShownTargetOneUnitBoxWithItsHatchlingWaiting)
{
    Egg& egg = Begin(false, mlVector3D(40.0f, 0.0f, 0.0f), 5.0f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(egg.GetStatus(), ovCreatureBase::StatusActive);
    EXPECT_TRUE(egg.ValidTarget());
    EXPECT_EQ(egg.GetCurrentHealth(), 1.0f);
    EXPECT_EQ(egg.GetTargetPositionCount(), 1);
    mlVector3D target;
    EXPECT_TRUE(egg.GetTargetPosition(0, target));
    EXPECT_NEAR(target.x, 10.0f, 1e-6f);
    EXPECT_NEAR(target.z, 0.4f, 1e-6f);
    ASSERT_NE(egg.GetCollisionNode(), nullptr);
    const plxCollisionNode* box = static_cast<plxCollisionNode*>(egg.GetCollisionNode());
    EXPECT_FALSE(box->IsDisabled());
    // The entity its box makes in play keeps still.
    ASSERT_NE(box->GetEntity(), nullptr);
    EXPECT_NE(box->GetEntity()->GetFlags() & plCollisionEntity::Flag_Stationary, 0);
    EXPECT_EQ(egg.GetRootNode()->GetLocalToParentTransformOrIdentity().GetTranslation().x, 10.0f);
    ASSERT_NE(egg.GetHatchling(), nullptr);
    // Without a pool the hatchling exists but has no body to take.
    EXPECT_EQ(egg.GetHatchling()->GetActor(), nullptr);
    EXPECT_EQ(egg.GetMode(), &Egg::Mode_Dormant);
}

TEST_F(ovCreatureRottermiteEggTest, TheDistanceIsNotMeasuredAgainBeforeThePlayerCouldBeWithinThreeUnits)
{
    // 10 away at 5 a second: (10 - 3) / 5 = 1.4 s before it measures again.
    Egg& egg = Begin(false, mlVector3D(20.0f, 0.0f, 0.0f), 5.0f);
    // The second update is the one that measures: the timer still holds the full 1.4 s after it,
    // with no step taken off.
    egg.Update(c_step);
    egg.Update(c_step);
    EXPECT_NEAR(egg.GetTimer(), 1.4f, 1e-5f);
    // The player at once beside the egg: noticed only when the timer has run out.
    PlacePlayer(mlVector3D(11.0f, 0.0f, 0.0f));
    // Six steps take the timer from 1.4 to -0.1, and the seventh update measures again and finds
    // the player 1 unit away.
    EXPECT_EQ(UpdatesUntilHatched(), 7);
    EXPECT_EQ(egg.GetMode(), &Egg::Mode_Exploding);
    EXPECT_NEAR(egg.GetTimer(), 1.5f, 1e-6f);
}

TEST_F(ovCreatureRottermiteEggTest, APlayerThatCannotMoveIsMeasuredAgainAtTheNextUpdate)
{
    Egg& egg = Begin(false, mlVector3D(20.0f, 0.0f, 0.0f), 0.0f);
    egg.Update(c_step);
    egg.Update(c_step);
    // With a top speed of 0 there is no travel time to work out, so the timer stays below zero and
    // the next update measures at once.
    EXPECT_LT(egg.GetTimer(), 0.0f);
    PlacePlayer(mlVector3D(11.0f, 0.0f, 0.0f));
    EXPECT_EQ(UpdatesUntilHatched(), 1);
}

TEST_F(ovCreatureRottermiteEggTest, ItTremblesForOneAndAHalfSecondsThenBurstsWithoutAFreeExplosion)
{
    Egg& egg = Begin(false, mlVector3D(12.0f, 0.0f, 0.0f), 5.0f);
    // Taken before the updates, so that OneShotsSince returns just the sounds the hatching starts.
    const uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
    egg.Update(c_step);
    egg.Update(c_step);
    ASSERT_EQ(egg.GetMode(), &Egg::Mode_Exploding);
    EXPECT_TRUE(egg.HasHatched());
    EXPECT_FALSE(egg.ValidTarget()) << "no target once hatched";
    EXPECT_EQ(OneShotsSince(mark), std::vector<int>({ovSoundList::Rottermite_Egg_Shake}));
    // 1.5 s of trembling: six quarter seconds, the burst at the seventh update.
    EXPECT_EQ(UpdatesIn(&Egg::Mode_Exploding), 7);
    EXPECT_EQ(egg.GetMode(), &Egg::Mode_PostExplode);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(static_cast<plxCollisionNode*>(egg.GetCollisionNode())->IsDisabled());
    EXPECT_NEAR(egg.GetTimer(), 0.7f, 1e-6f);
}

TEST_F(ovCreatureRottermiteEggTest, AShotOnADormantEggBurstsItAtTheNextUpdate)
{
    // The player is 30 units away, far outside the three-unit range, so only the shot can hatch
    // the egg.
    Egg& egg = Begin(false, mlVector3D(40.0f, 0.0f, 0.0f), 5.0f);
    Shoot();
    EXPECT_EQ(egg.GetMode(), &Egg::Mode_Exploding);
    // A timer already below zero skips the 1.5 s of trembling, so the burst comes with the very
    // next update.
    EXPECT_EQ(egg.GetTimer(), -1.0f);
    EXPECT_TRUE(egg.HasHatched());
    egg.Update(c_step);
    EXPECT_EQ(egg.GetMode(), &Egg::Mode_PostExplode);
    // Another contact is no shot.
    Egg::Mode before = egg.GetMode();
    plxCollisionNode::ObjectCollisionData bump{};
    bump.m_otherType = 0x2;
    egg.HandleObjectCollision(&bump);
    EXPECT_EQ(egg.GetMode(), before);
}

TEST_F(ovCreatureRottermiteEggTest, AShotWhileTheEggTremblesDoesNothingMore)
{
    Egg& egg = Begin(false, mlVector3D(11.0f, 0.0f, 0.0f), 5.0f);
    egg.Update(c_step);
    egg.Update(c_step);
    ASSERT_EQ(egg.GetMode(), &Egg::Mode_Exploding);
    // No update runs between here and the checks, so the timer must match exactly; a second
    // hatching by shot would have set it to -1.
    const float timer = egg.GetTimer();
    // The mark is taken after the first shake sound, so a repeat would be the only thing found.
    const uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
    Shoot();
    EXPECT_EQ(egg.GetTimer(), timer);
    EXPECT_EQ(egg.GetMode(), &Egg::Mode_Exploding);
    EXPECT_TRUE(OneShotsSince(mark).empty()) << "no second hatching";
}

TEST_F(ovCreatureRottermiteEggTest, AHatchlingWithoutABodySkipsTheDropAndTheCircle)
{
    Egg& egg = Begin(false, mlVector3D(40.0f, 0.0f, 0.0f), 5.0f);
    Shoot();
    EXPECT_EQ(UpdatesIn(&Egg::Mode_Exploding), 1);
    // The post-burst time of 0.7 s runs 0.45, 0.2, -0.05, so the third update ends it.
    EXPECT_EQ(UpdatesIn(&Egg::Mode_PostExplode), 3);
    EXPECT_EQ(egg.GetMode(), &Egg::Mode_Inactive);
    EXPECT_NE(egg.GetStatus(), ovCreatureBase::StatusActive) << "dead, and out of play";
    EXPECT_EQ(egg.GetDropController(), nullptr);
    EXPECT_EQ(egg.GetHatchling()->GetActor(), nullptr);
    // With no body to command, the hatchling must not be sent into the circle, and the egg goes
    // straight to its inactive mode.
    EXPECT_NE(egg.GetHatchling()->GetCurrentMode(), &egg.GetHatchling()->GetCircle());
}

TEST_F(ovCreatureRottermiteEggTest, AHatchlingWithABodyGoesIntoItsCircleWhenThePostBurstTimeEnds)
{
    Egg& egg = Begin(true, mlVector3D(40.0f, 0.0f, 0.0f), 5.0f);
    Shoot();
    ovCreatureRottermite2* hatchling = egg.GetHatchling();
    // The body is checked before any update, since without one the egg would skip the release and
    // the later checks would mean nothing.
    ASSERT_NE(hatchling->GetActor(), nullptr);
    EXPECT_EQ(UpdatesIn(&Egg::Mode_Exploding), 1);
    // The burst alone does not release the hatchling; the circle starts only when the post-burst
    // timer has run out three updates later.
    EXPECT_NE(hatchling->GetCurrentMode(), &hatchling->GetCircle());
    EXPECT_EQ(UpdatesIn(&Egg::Mode_PostExplode), 3);
    EXPECT_EQ(hatchling->GetCurrentMode(), &hatchling->GetCircle());
    EXPECT_EQ(hatchling->GetCircle().GetState(), ovAiModeRottermiteCircle::State_Approach) << "40 away: far";
}

} // namespace rottermiteEggTest
