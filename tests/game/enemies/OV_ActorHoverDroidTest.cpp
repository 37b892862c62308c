// The HoverDroid's body and creature on a test model (the pivot "Fulcrum" carrying the shield, the
// muzzle "FIRE", the lights "Lights_geo"; the clips "HOVER", "SHOOT" and "WAIT"), with the sound system
// started and its laser on a recording weapon manager: the records, the shots from "ClipSize", what
// the shield blocks and what it lets through, the lights' rhythm, the speed scale, the shoot-at-player
// mode that lowers the shield only once it is up, and the end of its life.

#include "game/enemies/OV_ActorHoverDroid.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_ScriptedAiCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackLooping.h"
#include "game/actors/commands/OV_DeathCreatures.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveFlying.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/kinds/OV_RuvazuvaShield.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/enemies/OV_CreatureHoverDroid.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hoverDroidTest
{

using W = ovWeaponSystem;
// The step given to ovGame and to Step. The counts below follow from it: 6 steps make 0.2 s and 75
// make 2.5 s.
constexpr float c_step = 1.0f / 30.0f;

// Also the base of the creature's fixture below, which reuses its model, weapons and Step but
// builds the body itself.
class ovActorHoverDroidTest : public ovSoundTest::LayerFixture
{
protected:
    // Entries for the droid's sounds. The tests look for the hover loop by its ID and count the
    // one-shot sound of a blocked hit.
    void BeforeStart() override
    {
        WriteText({{"HoverDroid_Hover", {"hover"}},
                   {"HoverDroid_Gun", {"gun"}},
                   {"HoverDroid_Shield", {"shield"}},
                   {"HoverDroid_ShieldImpact", {"ping"}},
                   {"HoverDroid_Turn", {"turn"}},
                   {"HoverDroid_Wait", {"wait"}}});
    }
    // The managers come up first, then the laser's recording manager and the model. The body is
    // left to InPlay or to the derived fixture.
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_weapons.Start({W::WeaponType_HoverDroidLaser}, 3, 100, 2);
        // The muzzle and the lights hang from the pivot, so their offsets add to its height of
        // 1.5: the muzzle is at (0.5, 0, 1.5) and the lights are at z = 1.8. The names must match
        // those the body looks up.
        m_model = std::make_unique<ovTest::EnemyTestModel>(
            "HoverDroid",
            std::initializer_list<ovTest::EnemyTestModel::Node>{
                {"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.5f)},
                {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, 0.0f)},
                {"Lights_geo", "Fulcrum", mlVector3D(0.0f, 0.0f, 0.3f)}},
            std::initializer_list<ovTest::EnemyTestModel::Clip>{{"HOVER", 1.0f}, {"SHOOT", 1.0f}, {"WAIT", 1.0f}});
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    // The body is released before the model and the weapons it uses, and these before the
    // managers. The saved step time is put back for later tests.
    void TearDown() override
    {
        m_body.reset();
        m_model.reset();
        m_weapons.Stop();
        ovGame::SetStepTime(m_savedStep);
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }

    // Builds the body once and then reuses it, so earlier references stay good. The teleport
    // follows Initialise on each call, so that the body can be shot at.
    ovActorHoverDroid& InPlay()
    {
        if (!m_body)
            m_body = std::make_unique<ovActorHoverDroid>();
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        m_body->TeleportIn(static_cast<ovTeleportInType>(0));
        return *m_body;
    }
    // The clips, the body and its shield, as the game's step does.
    void Step(float dt = c_step)
    {
        ovTest::EnemyTestModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
        // The shield takes no time argument, so a dt passed to Step reaches the clips and the body
        // but not the shield.
        m_body->GetShield()->Update();
    }
    // Advances the shield alone, so a test can bring it to a chosen state while the body, its
    // commands and its hurt flag stand still.
    void StepShield(int steps)
    {
        for (int i = 0; i < steps; ++i)
            m_body->GetShield()->Update();
    }
    // Gives the body's controller for a clip of the test model; the name has to be one of the
    // three set up there.
    bkAnimationController* Clip(const char* name) const { return m_body->GetActor()->GetController(kswString(name)); }
    // A player shot of the points.
    void Shoot(float points)
    {
        // Damage and contact live on the stack, which is enough because the collision is handled
        // within the call below.
        ovTest::FixedDamage damage(points, nullptr);
        plxCollisionNode::ObjectCollisionData contact{m_body->GetCollisionNode(), mlVector3D(0.0f, 0.0f, 1.0f),
                                                      mlVector3D(1.0f, 0.0f, 0.0f), &damage, 0x8, nullptr};
        m_body->DoHandleObjectCollision(&contact);
    }
    // Finds the slot in use whose node has this handle and tells whether it plays the given sound.
    // A handle that no slot holds gives false, and so does one that now belongs to another sound.
    static bool LoopPlays(uint32_t handle, ovSoundList::soundIDlist id)
    {
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            // The node is tested for null before its ID is read, so a slot in use without a node
            // is passed over.
            if (slot.inUse && slot.node != nullptr && slot.node->GetUniqueID() == handle)
                return slot.node->GetSoundID() == id;
        }
        return false;
    }
    static ovTest::RecordingWeaponManager& Laser() { return *ovTest::RecordingWeapons::Manager(W::WeaponType_HoverDroidLaser); }

    float m_savedStep = 0.0f;
    ovTest::RecordingWeapons m_weapons;
    std::unique_ptr<ovTest::EnemyTestModel> m_model;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorHoverDroid"};
    std::unique_ptr<ovActorHoverDroid> m_body;
};

TEST_F(ovActorHoverDroidTest, ItsCommandsAndShieldAreBuiltAndItComesInHoveringWithTheShieldDown)
{
    // This body is built but not put in play, so what is checked on it comes from the constructor
    // alone. The body from InPlay further down is another object.
    ovActorHoverDroid body;
    const std::vector<ovCommandBase*> order = {body.GetAttack(), body.GetMove(), body.GetIdle(), body.GetTurn(),
                                               body.GetDeath()};
    // Compared by address, so the order of the body's own commands is what counts.
    EXPECT_EQ(body.GetCommands(), order);
    EXPECT_EQ(body.GetWeapon()->GetStaticData()->m_weaponType, W::WeaponType_HoverDroidLaser);
    EXPECT_EQ(*body.GetWeapon()->GetStaticData()->m_muzzleName, kswString("FIRE"));
    EXPECT_EQ(body.GetWeapon()->GetStaticData()->m_facingLimit, -1.0f);
    EXPECT_STREQ(body.GetBodyRecord()->m_collisionTypeName, "AlienEntity");
    EXPECT_EQ(body.GetBodyRecord()->m_nonAlertPoseController, nullptr);
    EXPECT_EQ(body.GetBodyRecord()->m_teleportSurfaceObject, 13);
    const ovAttackHoverDroidStaticData& attack = *body.GetAttackRecord();
    EXPECT_EQ(attack.m_fadeTime, 0.5f);
    EXPECT_EQ(attack.m_releaseTime, 0.63f);
    EXPECT_EQ(attack.m_shotSound, ovSoundList::HoverDroid_Gun);
    EXPECT_EQ(attack.m_weapon, body.GetWeapon());

    const ovRuvazuvaShield::ShieldTraits& traits = body.GetShield()->GetTraits();
    EXPECT_EQ(traits.m_radius, 1.0f);
    EXPECT_EQ(traits.m_segments, 30.0f);
    EXPECT_EQ(traits.m_rings, 6.0f);
    EXPECT_EQ(traits.m_arcDegrees, 80.0f);
    EXPECT_EQ(traits.m_rimWidth, 0.15f);
    EXPECT_EQ(traits.m_activateTime, 0.2f);
    EXPECT_EQ(traits.m_deactivateTime, 0.3f);
    EXPECT_EQ(traits.m_soundId, ovSoundList::HoverDroid_Shield);
    EXPECT_EQ(traits.m_colour, 0xFF8080FFu);
    // The shield reports its hits to the body through this object; the shield test calls it
    // directly to mark the body hurt.
    EXPECT_EQ(traits.m_ownerCallback, &body.GetShieldOwner());
    // The shield hangs from the pivot and not from the body's root, so it moves with the pivot.
    EXPECT_EQ(body.GetShield()->GetParent(), body.GetActor()->FindNode("Fulcrum"));
    ASSERT_NE(body.GetLightsFlash(), nullptr);
    // The flash node sits above the lights' geometry and holds it as its first child, which is how
    // it can colour it.
    EXPECT_EQ(body.GetLightsFlash()->GetFirstChild(), body.GetActor()->FindNode("Lights_geo"));

    ovActorHoverDroid& droid = InPlay();
    bkAnimationController* hover = Clip("HOVER");
    EXPECT_TRUE(hover->IsPlaying());
    EXPECT_EQ(hover->GetPlaybackType(), bkAnimationPlaybackType::loop);
    // With no creature mode driving it, the hover clip plays at the body's plain speed scale.
    EXPECT_EQ(hover->GetPlaybackSpeed(), droid.GetGlobalSpeedScale());
    EXPECT_EQ(hover->GetWeight(), 3.0f);
    EXPECT_TRUE(LoopPlays(droid.GetHoverVoice(), ovSoundList::HoverDroid_Hover));
    EXPECT_FALSE(droid.IsSpecificActive(0));
    EXPECT_TRUE(droid.ValidTarget());
    EXPECT_FALSE(droid.IsDead());
    // The body comes in with the slow rhythm, the one that goes with green lights.
    EXPECT_EQ(droid.GetFlashInterval(), 2.5f);
    mlVector3D aim;
    ASSERT_TRUE(droid.GetTargetPosition(0, aim));
    EXPECT_EQ(aim.z, 2.0f);
}

TEST_F(ovActorHoverDroidTest, TheShieldBlocksShotsWhileGrowingOrUpAndLetsThemThroughWhileShrinkingOrOff)
{
    ovActorHoverDroid& body = InPlay();
    // Enough health for the whole table: three of its six shots get through, so the body ends at
    // 70 and no death gets in the way.
    body.SetHealth(100.0f);
    struct Case
    {
        const char* state;
        bool blocks;
    };
    // Fires one 10-point shot and checks all its effects together. A blocked shot leaves the
    // health alone and plays one sound; a shot that lands takes 10 and plays none. The shield must
    // also count as active in just the states that block.
    auto shootAndCheck = [&](const Case& c) {
        SCOPED_TRACE(c.state);
        const float health = body.GetHealth();
        // The counter grows with each one-shot sound, so the difference across the shot tells how
        // many it played.
        const uint32_t sounds = ovOneShotSoundPlayer::s_uniqueID;
        Shoot(10.0f);
        EXPECT_EQ(body.GetHealth(), c.blocks ? health : health - 10.0f);
        EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID - sounds, c.blocks ? 1u : 0u);
        EXPECT_EQ(body.IsSpecificActive(0), c.blocks);
        // A shielded drone is no target.
        EXPECT_EQ(body.ValidTarget(), !c.blocks);
    };
    shootAndCheck({"off", false});
    body.StartSpecific(0);
    // Two steps are about 0.07 s of the 0.2 s the shield needs, so it is still growing.
    StepShield(2);
    ASSERT_EQ(body.GetShield()->GetShieldState(), ovRuvazuvaShield::ShieldState_Activating);
    shootAndCheck({"growing", true});
    // Lowering a growing shield does nothing.
    body.StopSpecific(0);
    shootAndCheck({"growing after a stop", true});
    // Ten more steps add 0.33 s, well past the 0.2 s of growth. That the shield gets to the active
    // state also shows that the stop above was ignored.
    StepShield(10);
    ASSERT_EQ(body.GetShield()->GetShieldState(), ovRuvazuvaShield::ShieldState_Active);
    shootAndCheck({"up", true});
    body.StopSpecific(0);
    ASSERT_EQ(body.GetShield()->GetShieldState(), ovRuvazuvaShield::ShieldState_Deactivating);
    // The shield stops blocking as soon as it starts to shrink, not when it is gone.
    shootAndCheck({"shrinking", false});
    // Twelve steps are 0.4 s, more than the 0.3 s the shield takes to shrink.
    StepShield(12);
    ASSERT_EQ(body.GetShield()->GetShieldState(), ovRuvazuvaShield::ShieldState_Inactive);
    shootAndCheck({"off again", false});

    // The shield's callback marks the body hurt.
    body.Update(c_step);
    // The update just before has cleared the mark left by the shots above, so the mark checked
    // below can come from the callback alone.
    ASSERT_FALSE(body.WasHurtLastFrame());
    body.GetShield()->GetTraits().m_ownerCallback->ShieldHit(nullptr);
    EXPECT_TRUE(body.WasHurtLastFrame());
}

TEST_F(ovActorHoverDroidTest, EachAttackFiresTheClipSizeInShotsWithRedLightsAndMovesTurnThemGreen)
{
    // 0 stands for a creature without a clip size, which gives one shot; 3 gives three.
    for (const int clipSize : {0, 3})
    {
        SCOPED_TRACE(clipSize);
        ovInitialCreatureData data;
        if (clipSize != 0)
            data.SetInteger(ovInitialCreatureData::DataElementClipSize, clipSize);
        m_creature.SetCreatureData(&data);
        ovActorHoverDroid& body = InPlay();
        EXPECT_EQ(body.GetAttackRecord()->m_shotCount, clipSize != 0 ? clipSize : 1);
        // Shots are summed over both laser weapons, whichever of them was lent, and counted from
        // here because the manager keeps its totals from one pass to the next.
        const int before = Laser().Weapon(0)->m_fired + Laser().Weapon(1)->m_fired;
        body.GetTargetControl(0)->SetInterest(mlVector3D(8.0f, 0.0f, 1.0f));
        ASSERT_TRUE(body.IsAttackReady(0));
        body.StartAttack(0);
        EXPECT_TRUE(body.IsAttackActive(0));
        EXPECT_EQ(body.GetFlashInterval(), 0.75f);
        // Taken as a copy, so the red can be checked on its own whatever the partition shows
        // later.
        const spColor red = body.GetLightsFlash()->GetPartition(0).m_flashColor;
        EXPECT_EQ(red.r, 1.0f);
        EXPECT_EQ(red.g, 0.1f);
        EXPECT_EQ(red.a, 0.5f);
        // The cap of 400 steps, about 13 s, leaves room for three shots and still ends if the
        // attack does not.
        for (int i = 0; i < 400 && body.IsAttackActive(0); ++i)
            Step();
        EXPECT_FALSE(body.IsAttackActive(0));
        EXPECT_EQ(Laser().Weapon(0)->m_fired + Laser().Weapon(1)->m_fired - before, clipSize != 0 ? clipSize : 1);

        // A move turns them green again; no attack is ready beside it.
        body.StartMove(mlVector3D(0.0f, 6.0f, 0.0f));
        EXPECT_TRUE(body.IsMoveActive());
        EXPECT_FALSE(body.IsAttackReady(0));
        EXPECT_EQ(body.GetFlashInterval(), 2.5f);
        // Green shows in the g part, which goes from 0.1 under attack back to 1.
        EXPECT_EQ(body.GetLightsFlash()->GetPartition(0).m_flashColor.g, 1.0f);
        // Only the move may run beside an idle.
        EXPECT_TRUE(body.IsIdleReady());
        body.StopAllCommands();
        // The hover loop is stopped along with the commands, although it is not one of the five.
        EXPECT_FALSE(Clip("HOVER")->IsPlaying());
        body.Uninitialise();
        // The data ends with this pass, so the creature must drop its address first.
        m_creature.SetCreatureData(nullptr);
    }
}

TEST_F(ovActorHoverDroidTest, TheLightsFlashGreenEveryTwoAndAHalfSecondsAndRedEveryThreeQuarters)
{
    ovActorHoverDroid& body = InPlay();
    struct Case
    {
        // Here the specific number picks the lights: 2 for the slow green rhythm, 1 for the fast
        // red one.
        int specific;
        float interval;
    } const cases[] = {{2, 2.5f}, {1, 0.75f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.specific);
        body.StartSpecific(c.specific);
        // Past the running timer first.
        for (int i = 0; i < 90; ++i)
            Step();
        // Step numbers at which the flash count changed. The count is read once per step, so a
        // flash is placed to within one step.
        std::vector<int> flashes;
        int count = body.GetFlashCount();
        // 300 steps are 10 s, room for about four flashes at 2.5 s and about thirteen at 0.75 s.
        for (int i = 1; i <= 300; ++i)
        {
            Step();
            if (body.GetFlashCount() != count)
                flashes.push_back(i);
            count = body.GetFlashCount();
        }
        // Without two flashes there is no interval, and the loop below would pass having checked
        // nothing.
        ASSERT_GE(flashes.size(), 2u);
        // An interval of 0.75 s is 22.5 steps, so gaps of 22 and 23 are both right; the tolerance
        // of 1.5 steps, 0.05 s, allows for that.
        for (size_t k = 1; k < flashes.size(); ++k)
            EXPECT_NEAR(static_cast<float>(flashes[k] - flashes[k - 1]) * c_step, c.interval, 1.5f * c_step);
    }
}

TEST_F(ovActorHoverDroidTest, OutOfHealthTheDeathRunsAndTheBodyLeavesPlayWithItsHumAndShield)
{
    ovActorHoverDroid& body = InPlay();
    // Kept aside because the body sets its own handle to 0 when it leaves play, and the loop has
    // to be looked up by the old one.
    const uint32_t hum = body.GetHoverVoice();
    body.SetHealth(5.0f);
    Shoot(10.0f);
    EXPECT_TRUE(body.GetDeath()->IsActive());
    // Runs until the death has taken the body out of play, for at most 300 steps or 10 s.
    for (int i = 0; i < 300 && body.IsInitialised(); ++i)
        Step();
    EXPECT_TRUE(body.IsDead());
    EXPECT_FALSE(body.IsInitialised());
    EXPECT_FALSE(LoopPlays(hum, ovSoundList::HoverDroid_Hover));
    EXPECT_EQ(body.GetHoverVoice(), 0u);

    // A body taken out of play with its shield up keeps neither the sphere nor the hum.
    InPlay().StartSpecific(0);
    // No step follows, so the shield has to go off at once here and not through its 0.3 s of
    // shrinking.
    body.Uninitialise();
    EXPECT_EQ(body.GetShield()->GetShieldState(), ovRuvazuvaShield::ShieldState_Inactive);
    EXPECT_TRUE(body.GetShield()->GetCollisionNode()->IsDisabled());
}

TEST_F(ovActorHoverDroidTest, TheActorFactoryMakesItByName)
{
    // Makers are looked up by name, so the kinds must be registered before the factory is asked.
    ovRegisterActorKinds();
    EXPECT_TRUE(ovActorFactory::HasMaker(kswString("ovActorHoverDroid")));
    // The returned pointer is owned by the test, and the unique_ptr deletes it.
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorHoverDroid")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_HoverDroid"));
}

// The shoot-at-player mode of the HoverDroid creature driving the body, with a player ahead.
class ovCreatureHoverDroidTest : public ovActorHoverDroidTest
{
protected:
    // The base brings up the managers and the model first, then come the events, the creature and
    // its body. The body is not put in play here: that is done by the creature's Initialise in
    // each test.
    void SetUp() override
    {
        ovActorHoverDroidTest::SetUp();
        ovEvent::Startup();
        m_droid = std::make_unique<ovCreatureHoverDroid>(nullptr);
        m_body = std::make_unique<ovActorHoverDroid>();
        // The player stands 8 units ahead on x, which gives the mode someone to turn to and shoot
        // at.
        m_player = std::make_unique<ovCommandTest::Player>(mlVector3D(8.0f, 0.0f, 0.0f));
    }
    // The body is taken out of play while its creature still exists, then the creature goes, then
    // the events. The base releases the body object itself.
    void TearDown() override
    {
        m_player.reset();
        // A test may end with the body out of play already, so it is asked first.
        if (m_body && m_body->IsInitialised())
            m_body->Uninitialise();
        m_droid.reset();
        ovEvent::Shutdown();
        ovActorHoverDroidTest::TearDown();
    }
    // The creature's current mode, then the body.
    void Run(float dt = c_step)
    {
        // There may be no current mode. The mode runs ahead of the body, so a command it starts
        // gets its first update in the same step.
        if (ovAiMode* mode = m_droid->GetCurrentMode())
            mode->Update(dt);
        Step(dt);
    }

    std::unique_ptr<ovCreatureHoverDroid> m_droid;
    std::unique_ptr<ovCommandTest::Player> m_player;
    // Declared before the caller mode, which is given its address when it is constructed.
    ovTest::EventLog m_log;
    // The mode returns to it; it stays put.
    ovTest::RecordingMode m_caller{&m_log, "caller"};
};

TEST_F(ovCreatureHoverDroidTest, ItBorrowsItsBodyByNameOwnsTenModesAndRaisesTheShieldAtTheStart)
{
    EXPECT_EQ(m_droid->GetActorName(), kswString("ovActorHoverDroid"));
    EXPECT_EQ(m_droid->GetModeCount(), 10);
    EXPECT_EQ(m_droid->GetModeShootAtPlayer(), &m_droid->GetShootAtPlayer());
    EXPECT_EQ(m_droid->GetModeActionOption(0), m_droid->GetModeShootAtPlayer());
    EXPECT_EQ(m_droid->GetShootAtPlayer().GetState(), ovAiModeHoverDroidShootAtPlayer::c_notRunning);
    // -1 means that no attack has been chosen; the mode sets 0 once it goes for the attack.
    EXPECT_EQ(m_droid->GetShootAtPlayer().GetAttackNumber(), -1);
    m_droid->Initialise(m_body.get());
    // Initialise alone raises the shield; no mode has run and no step has been taken.
    EXPECT_TRUE(m_body->IsSpecificActive(0));
    EXPECT_EQ(m_body->GetShield()->GetShieldState(), ovRuvazuvaShield::ShieldState_Activating);
}

TEST_F(ovCreatureHoverDroidTest, TheModeLowersTheShieldOnlyOnceItIsUpThenFiresAndRaisesItAgain)
{
    // The second pass runs at half speed and on the same creature and body, so it also checks that
    // both can be used again.
    for (const float scale : {1.0f, 0.5f})
    {
        SCOPED_TRACE(scale);
        // False in the first pass, when nothing is in play. In the second the body leaves play
        // before the creature is reset.
        if (m_body->IsInitialised())
        {
            // Back in play from the pool.
            m_body->Uninitialise();
            m_droid->Reset();
        }
        m_droid->Initialise(m_body.get());
        m_body->TeleportIn(static_cast<ovTeleportInType>(0));
        // Set after the creature's Initialise, so that the mode below runs at the scale of this
        // pass.
        m_body->SetGlobalSpeedScale(scale);
        // With the creature in charge the hover clip runs at half the scale: 0.5 in the first
        // pass, 0.25 in the second.
        EXPECT_FLOAT_EQ(Clip("HOVER")->GetPlaybackSpeed(), 0.5f * scale);
        ovAiModeHoverDroidShootAtPlayer& mode = m_droid->GetShootAtPlayer();
        m_caller.SetOwner(m_droid.get());
        // Makes the mode current and leaves it the caller to go back to, which is checked at the
        // end of the pass.
        mode.Call(&m_caller);
        Run();
        EXPECT_EQ(mode.GetState(), 1);
        EXPECT_TRUE(m_body->IsTurnOnSpotActive());
        EXPECT_TRUE(m_body->GetTurn()->IsTracking());
        // The shield grows for 0.2 s: the mode stays in state 1 meanwhile.
        int held = 0;
        // Ends when the mode hands over to a wait or leaves state 1, or else after 60 steps.
        while (m_droid->GetCurrentMode() == &mode && mode.GetState() == 1 && held < 60)
        {
            Run();
            ++held;
        }
        // Growing for 0.2 s takes six steps and the Run above was the first, so at least five more
        // must pass in state 1.
        EXPECT_GE(held, 5);
        EXPECT_EQ(m_body->GetShield()->GetShieldState(), ovRuvazuvaShield::ShieldState_Deactivating);
        EXPECT_EQ(mode.GetAttackNumber(), 0);
        // The mode notes where to go on after the wait, as the wait is a mode of its own that
        // becomes current in between.
        EXPECT_EQ(mode.GetNextState(), 2);
        // The wait before the attack lasts 0.25 s over the scale.
        int waited = 0;
        while (m_droid->GetCurrentMode() != &mode && waited < 120)
        {
            Run();
            ++waited;
        }
        // At scale 1 the wait is 0.25 s or 7.5 steps, at scale 0.5 it is 0.5 s or 15 steps. The
        // tolerance of 1.5 steps takes up the rounding.
        EXPECT_NEAR(static_cast<float>(waited) * c_step, 0.25f / scale, 1.5f * c_step);
        // In the update in which it becomes current again, the mode goes through state 2 and
        // starts the attack.
        EXPECT_EQ(mode.GetState(), 3);
        EXPECT_TRUE(m_body->IsAttackActive(0));
        EXPECT_EQ(m_body->GetFlashInterval(), 0.75f);
        // The attack, a wait of 0.1 s, the shield up, a wait of 1 s, then back to the caller.
        int rest = 0;
        // The mode and the wait mode take turns here, so the loop has to follow both; it ends when
        // another mode becomes current.
        while (m_droid->GetCurrentMode() == &mode || m_droid->GetCurrentMode() == m_droid->GetModeWait())
        {
            // Gives up after 600 steps, or 20 s; the check of the caller below then fails.
            if (++rest > 600)
                break;
            Run();
        }
        EXPECT_EQ(m_droid->GetCurrentMode(), &m_caller);
        EXPECT_TRUE(m_body->IsSpecificActive(0));
        EXPECT_FALSE(m_body->IsTurnOnSpotActive());
        EXPECT_EQ(mode.GetState(), ovAiModeHoverDroidShootAtPlayer::c_notRunning);
    }
}

TEST_F(ovCreatureHoverDroidTest, AnUpdateBeforeTheCallIsFatal)
{
    m_droid->Initialise(m_body.get());
    // The statement runs in a child process, so the switch of fatal messages to stderr does not
    // touch the other tests. The extra parentheses keep the comma inside one macro argument, and
    // the brackets of the message are escaped because the pattern is a regular expression.
    EXPECT_DEATH((ovTest::FatalToStderr(), m_droid->GetShootAtPlayer().Update(c_step)),
                 "\\[ovAiModeHoverDroidShootAtPlayer::Update\\] - Entered an unknown state.");
}

} // namespace hoverDroidTest
