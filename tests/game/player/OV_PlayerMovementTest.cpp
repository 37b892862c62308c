// The player creature with its body from the agent's model, steered by a pad in port 0.

#include "game/player/OV_PlayerCreature.h"

#include "tests/game/support/OV_PlayerPadFixture.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/OV_InputManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Feeds a pad in port 0 to a real player creature one fixed step at a time and checks what its
// modes, body, inventory and sounds make of it. Step takes the forward and turn values of the
// stick, the buttons held and a number of steps; a forward value of -1 pushes the player ahead and
// +1 backs it up. Health, events, marks and teleports are set between steps, and the next step
// usually acts on them. Several tests change static state such as cheats, creature updates or
// pick-up counts, so they put back what later steps would trip over.
constexpr float c_moveStep = ovTest::c_padStep;

class ovPlayerMovementTest : public ovTest::PlayerPadFixture
{
};

// Health is kept in the transient data, not in the creature, so setting it to zero changes no mode
// by itself; the step that follows notices it and leaves the controllable mode, even with the
// stick pushed fully ahead.
TEST_F(ovPlayerMovementTest, NoHealthLeftEntersTheDeadMode)
{
    ovMetaGameTransientData::SetPlayerHealth(0, 0.0f);
    Step(-1.0f, 0.0f);
    EXPECT_EQ(m_player->GetModeNumber(), ovPlayerCreature::ModeNumber_Dead);
    EXPECT_EQ(m_player->GetPreviousModeNumber(), ovPlayerCreature::ModeNumber_Controllable);
    EXPECT_TRUE(m_body->IsDead());
    // The dead mode steers nothing.
    const mlVector3D at = m_player->GetPosition();
    Step(-1.0f, 0.0f, {}, 3);
    EXPECT_NEAR((m_player->GetPosition() - at).Magnitude(), 0.0f, 1e-6f);
    // Death also halts the creature system's updates. That switch is static and does not go away
    // with the player, so it is turned on again here.
    EXPECT_FALSE(ovCreatureSystem::AreUpdatesEnabled());
    ovCreatureSystem::EnableUpdates(true);
}

// The events act at once: mode, collision and weapon are checked straight after each trigger, with
// no step between. The previous mode is checked both ways, as the player goes from controllable to
// doing nothing and back.
TEST_F(ovPlayerMovementTest, ACutSceneStopsTheModesAndGivesTheWeaponBack)
{
    plxCollisionNode* collision = m_player->GetCollisionNodeOfBody();
    ASSERT_NE(collision, nullptr);
    EXPECT_FALSE(collision->IsDisabled());
    m_weapons.Start({ovWeaponSystem::WeaponType_QuinBolt, ovWeaponSystem::WeaponType_QuinAreaEffect});
    m_player->GetInventory().Initialise(m_player.get());
    ASSERT_TRUE(m_player->GetInventory().AdjustWeaponLevel(3, 3));
    // The weapon is selected at level 2 after the inventory was raised by 3, so the 2 read back at
    // the end shows that the selected level is the one restored.
    m_player->SetPlayerWeapon(3, 2);
    EXPECT_EQ(m_body->GetGun(), 1);

    ovEvent::TriggerEvent("CutSceneStartEvent", nullptr);
    EXPECT_EQ(m_player->GetModeNumber(), ovPlayerCreature::ModeNumber_DoNothing);
    EXPECT_EQ(m_player->GetPreviousModeNumber(), ovPlayerCreature::ModeNumber_Controllable);
    EXPECT_TRUE(collision->IsDisabled());
    // During the cut scene the inventory falls back to weapon type 0 and the body changes from gun
    // 1 to gun 4. Both have to change together, or the body would show a gun the inventory does
    // not have in use.
    EXPECT_EQ(m_player->GetInventory().GetCurrentWeaponTraits().m_type, 0);
    EXPECT_EQ(m_body->GetGun(), 4);
    // Nothing steers the player now.
    const mlVector3D at = m_player->GetPosition();
    Step(-1.0f, 0.0f);
    EXPECT_NEAR((m_player->GetPosition() - at).Magnitude(), 0.0f, 1e-6f);

    ovEvent::TriggerEvent("CutSceneOverRestartGame", nullptr);
    EXPECT_EQ(m_player->GetModeNumber(), ovPlayerCreature::ModeNumber_Controllable);
    EXPECT_EQ(m_player->GetPreviousModeNumber(), ovPlayerCreature::ModeNumber_DoNothing);
    EXPECT_FALSE(collision->IsDisabled());
    EXPECT_EQ(m_player->GetInventory().GetCurrentWeaponTraits().m_type, 3);
    EXPECT_EQ(m_player->GetInventory().GetCurrentWeaponTraits().m_level, 2);
    EXPECT_EQ(m_body->GetGun(), 1);
}

TEST_F(ovPlayerMovementTest, TheSticksDeadZoneDropsSmallPushesOnBothAxesOnly)
{
    // The sticks have a dead zone of their own; the D-pad's pressures reach the mode unchanged.
    m_config.m_enableDpadMovement = true;
    // A push is dropped when both axes are small: 0.1 back with 0.1 left reads as 0, 0. One large
    // axis saves the other, so 0.1 back with 0.5 right keeps its 0.1 as well as its 0.5.
    const struct
    {
        float back;
        float left;
        float right;
        float forwardSeen;
        float turnSeen;
    } cases[] = {
        {0.1f, 0.1f, 0.0f, 0.0f, 0.0f},
        {0.1f, 0.0f, 0.5f, 0.1f, 0.5f},
    };
    for (const auto& c : cases)
    {
        m_player->TeleportPlayer(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        // All three directions count as pressed in both rows, and the pressures alone tell them
        // apart. An unused direction gets a pressure of 0, which also clears the value left by the
        // row before.
        m_pressed[host::PadDown] = m_pressed[host::PadLeft] = m_pressed[host::PadRight] = true;
        Press(host::PadDown, c.back);
        Press(host::PadLeft, c.left);
        Press(host::PadRight, c.right);
        Step(0.0f, 0.0f);
        EXPECT_NEAR(m_player->GetLastStick().x, c.forwardSeen, 0.01f) << c.right;
        EXPECT_NEAR(m_player->GetLastStick().y, c.turnSeen, 0.01f) << c.right;
        if (c.turnSeen == 0.0f)
        {
            // Exact comparison is meant here: a dropped push must leave the facing untouched, not
            // merely turn it by a tiny amount.
            EXPECT_EQ(m_player->GetFacingAngle(), 0.0f);
            EXPECT_EQ(m_body->GetSpeed(), 0.0f);
        }
        else
        {
            // Angles grow from +X towards +Y, so a turn to the right is below zero.
            EXPECT_LT(m_player->GetFacingAngle(), 0.0f);
        }
    }
}

TEST_F(ovPlayerMovementTest, TheStrafeButtonPressedLastWins)
{
    // The rows form one sequence, with no reset between them, so their order matters. State 1 is
    // L1, 2 is R1 and 0 is neither. L1 joining a held R1 takes over, and letting it go returns to
    // R1. Both pressed in the same step have no later one, so the state stays 0 until R1 is let go
    // and L1 remains.
    const struct
    {
        std::initializer_list<host::PadButton> held;
        int32_t state;
    } steps[] = {
        {{host::PadR1}, 2},
        {{host::PadR1, host::PadL1}, 1},
        {{host::PadR1}, 2},
        {{}, 0},
        {{host::PadR1, host::PadL1}, 0},
        {{host::PadL1}, 1},
    };
    // States repeat in the table, so a failure is reported by its row number.
    int index = 0;
    for (const auto& s : steps)
    {
        Step(0.0f, 0.0f, s.held);
        EXPECT_EQ(m_player->GetStrafeState(), s.state) << index;
        EXPECT_EQ(m_player->IsLeftRightStrafing(), s.state != 0) << index;
        ++index;
    }
}

TEST_F(ovPlayerMovementTest, TheStickMagnitudeAndTheAimPickSkipOrRun)
{
    // The run-speed option scales the skip as well as the run, so both expected speeds carry the
    // same factor.
    const float run = m_body->GetPreferredRunSpeed() * m_player->GetPlayerOptions().GetRunSpeed();
    const float skip = m_body->GetPreferredSkipSpeed() * m_player->GetPlayerOptions().GetRunSpeed();
    // The length of the stick vector decides, not one axis: (-0.5, 0.9) is about 1.03 long and
    // runs, (-0.5, 0.7) is about 0.86 and skips, and 0.3 does not move at all. Aiming lowers a
    // full push to a skip when walking backwards, but not when going ahead.
    const struct
    {
        float forward;
        float turn;
        bool aiming;
        float speed;
        bool backwards;
    } cases[] = {
        {-0.5f, 0.9f, false, run, false},
        {-0.5f, 0.7f, false, skip, false},
        {1.0f, 0.0f, true, skip, true},
        {1.0f, 0.0f, false, run, true},
        {-1.0f, 0.0f, true, run, false},
        {-0.3f, 0.0f, false, 0.0f, false},
    };
    for (const auto& c : cases)
    {
        m_player->TeleportPlayer(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        // The charge has to start before the step, because the step picks the speed from whether
        // the body is aiming at that time.
        if (c.aiming)
            m_body->Charge();
        Step(c.forward, c.turn);
        EXPECT_NEAR(m_body->GetSpeed(), c.speed, 1e-4f) << c.forward << " " << c.turn << " " << c.aiming << " stick "
                                                        << m_player->GetLastStick().x << ", "
                                                        << m_player->GetLastStick().y;
        // Walking backwards moves against the movement yaw.
        const mlVector3D velocity = m_body->GetVelocity();
        // This is the dot product of the velocity with the unit vector of the movement yaw. At yaw
        // 0 a velocity of (-2, 0) gives -2, which is backwards.
        const float ahead = velocity.x * std::cos(m_player->GetMovementAngle()) +
                            velocity.y * std::sin(m_player->GetMovementAngle());
        // A player standing still has no direction to compare, so the row with speed 0 skips this
        // check.
        if (c.speed > 0.0f)
        {
            EXPECT_EQ(ahead < 0.0f, c.backwards) << c.forward;
        }
        // The aim's time runs out before the next case.
        Step(0.0f, 0.0f, {}, 15);
    }
}

// The same button is tried standing and running; speed is what turns a crouch into a dodge. The
// step without buttons in between releases Square, so that the later one is a fresh press.
TEST_F(ovPlayerMovementTest, CrouchingDodgesOnlyOnTheRun)
{
    // Standing: no dodge.
    Step(0.0f, 0.0f, {host::PadSquare});
    EXPECT_FALSE(m_body->IsDodging());
    EXPECT_LE(m_player->GetDodgeTimer(), 0.0f);
    Step(0.0f, 0.0f);

    // Running forward at full stick, then crouching: a roll along the velocity.
    m_player->TeleportPlayer(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternion(mlAxis_Z, 0.5f));
    Step(-1.0f, 0.0f, {}, 2);
    ASSERT_GT(m_body->GetSpeed(), 0.0f);
    // Taken before the button goes down, since the dodge's own step moves the body and may change
    // its velocity. The assertion above makes sure there is a velocity to divide by.
    const mlVector3D before = m_body->GetVelocity();
    Step(-1.0f, 0.0f, {host::PadSquare});
    EXPECT_TRUE(m_body->IsDodging());
    // The step that starts the dodge also counts it down, so one step is already gone from the
    // full time.
    EXPECT_NEAR(m_player->GetDodgeTimer(), ovPlayerCreature::c_dodgeTime - c_moveStep, 1e-5f);
    const mlVector3D along = m_body->GetLastUpdateData().m_dodgeDirection;
    EXPECT_NEAR(along.x, before.x / before.Magnitude(), 1e-4f);
    EXPECT_NEAR(along.y, before.y / before.Magnitude(), 1e-4f);
    EXPECT_EQ(m_body->GetLastUpdateData().m_movementState, ovPlayerAnimationControl::MovementState_DodgeForwards);

    // The roll ends with its timer: the stick moves the player again.
    Step(0.0f, 0.0f, {}, static_cast<int>(ovPlayerCreature::c_dodgeTime / c_moveStep) + 1);
    EXPECT_FALSE(m_body->IsDodging());
    // The baseline is taken after the roll has ended, so that its distance cannot pass for
    // movement by the stick.
    const mlVector3D stopped = m_body->GetPosition();
    Step(-1.0f, 0.0f, {}, 2);
    EXPECT_GT((m_body->GetPosition() - stopped).Magnitude(), 0.0f);
}

TEST_F(ovPlayerMovementTest, TheDodgeCountsOutsideTheMiddleOfTheRoll)
{
    // The timer runs down, so 0.9 is early in the roll and 0.3 late, and both count as dodging.
    // The middle at 0.5 does not, although the body is still rolling, and neither does a timer at
    // or below zero.
    const struct
    {
        float timer;
        bool dodging;
    } cases[] = {{0.9f, true}, {0.5f, false}, {0.3f, true}, {0.0f, false}, {-0.1f, false}};
    m_player->SetDodgeTimer(0.9f);
    // A running timer is not enough by itself: the body must be dodging too. No step runs in this
    // test, so once Dodge is called the timer is all that varies.
    EXPECT_FALSE(m_player->IsDodging());
    m_body->Dodge(mlVector3D(1.0f, 0.0f, 0.0f));
    for (const auto& c : cases)
    {
        m_player->SetDodgeTimer(c.timer);
        EXPECT_EQ(m_player->IsDodging(), c.dodging) << c.timer;
    }
}

TEST_F(ovPlayerMovementTest, OnALiftTheHeightFollowsTheLiftAndEnemiesAimAboveTheFeet)
{
    // The lift hangs under the world's root, as the level's nodes do.
    spSceneNode world;
    spSceneNode lift;
    lift.SetParent(&world);
    lift.SetPosition(mlVector3D(0.0f, 0.0f, 2.0f));
    mlTransform offset;
    offset.SetTranslation(mlVector3D(0.0f, 0.0f, 0.5f));
    m_player->TeleportPlayer(mlVector3D(1.0f, 2.0f, 0.0f), mlQuaternionIdentity);
    m_player->SetLiftNode(&lift, offset, true);
    // The height is the lift's plus the 0.5 of the offset: 2 gives 2.5 and 3.25 gives 3.75. The
    // lift is also moved to 7, 7, while the player stays at 1, 2, so following the whole position
    // would fail.
    for (float height : {2.0f, 3.25f})
    {
        lift.SetPosition(mlVector3D(7.0f, 7.0f, height));
        Step(0.0f, 0.0f);
        EXPECT_NEAR(m_player->GetPosition().z, height + 0.5f, 1e-5f);
        EXPECT_NEAR(m_player->GetPosition().x, 1.0f, 1e-5f);
        EXPECT_NEAR(m_player->GetPosition().y, 2.0f, 1e-5f);
        // Both indices give the same aim height, so the target point does not depend on which one
        // is asked for.
        for (int index : {0, 3})
        {
            mlVector3D aim;
            EXPECT_TRUE(m_player->GetTargetPosition(index, aim));
            EXPECT_NEAR(aim.z, height + 0.5f + ovPlayerCreature::c_aimHeight, 1e-5f);
        }
    }
    // Another node leaving changes nothing; the lift's own leaving does.
    spSceneNode other;
    m_player->SetLiftNode(&other, offset, false);
    lift.SetPosition(mlVector3D(7.0f, 7.0f, 4.0f));
    Step(0.0f, 0.0f);
    EXPECT_NEAR(m_player->GetPosition().z, 4.5f, 1e-5f);
    // The lift is a local node and the player outlives this test's body, so the player has to let
    // go of it before it is destroyed.
    m_player->SetLiftNode(&lift, offset, false);
    lift.SetParent(nullptr);
}

TEST_F(ovPlayerMovementTest, FadingOutTwiceStartsOneFade)
{
    ASSERT_GT(m_body->GetMeshSurfaceCount(), 0);
    // The spawn's snap to opaque ends at the first step.
    Step(0.0f, 0.0f);
    // The player is already opaque, so asking for opacity starts no fade.
    m_player->SetTransparency(false);
    EXPECT_FALSE(m_body->IsFadeActive());
    m_player->SetTransparency(true);
    Step(0.0f, 0.0f, {}, 5);
    // Five steps are 0.2 s, which must lie strictly between the two ends; otherwise the second
    // call below would not come in the middle of a fade.
    const float halfway = m_player->GetTransparencyValue();
    EXPECT_LT(halfway, 1.0f);
    EXPECT_GT(halfway, ovPlayerAnimationHandler::c_minimumOpacity);
    // The second call does not start the fade again: it ends on time.
    m_player->SetTransparency(true);
    Step(0.0f, 0.0f, {}, 8);
    // The fade has had 5 + 8 = 13 steps, or 0.52 s. Had the second call begun it again, just 8 of
    // them would count and the value would still be above the minimum.
    EXPECT_NEAR(m_player->GetTransparencyValue(), ovPlayerAnimationHandler::c_minimumOpacity, 1e-3f);
    EXPECT_TRUE(m_player->IsTransparent());
    m_player->SetTransparency(false);
    Step(0.0f, 0.0f, {}, 13);
    EXPECT_NEAR(m_player->GetTransparencyValue(), 1.0f, 1e-3f);
}

TEST_F(ovPlayerMovementTest, HitsMarkedForLossesTakeWeaponLevelsUnlessProtected)
{
    // Each row starts with a count of 10. Losing all at level 3 leaves 10 - 3 = 7, and losing one
    // level takes 1 from the count, but at level 0 there is nothing to lose and it stays 10. A
    // protection of -1 switches no cheat on, and a sound of -1 means that none is expected.
    const struct
    {
        bool all;
        int32_t level;
        ovCheat protection;
        int32_t levelAfter;
        int32_t countAfter;
        int sound;
    } cases[] = {
        // All pick-ups: six levels down, the count lowered by the level, the pop of them all.
        {true, 3, -1, 0, 7, ovSoundList::Pickup_Pop_All},
        // Level 1: nothing thrown, no sound, yet the count falls and the weapon resets.
        {true, 1, -1, 0, 9, -1},
        {false, 2, -1, 1, 9, ovSoundList::Pickup_Pop},
        {false, 0, -1, 0, 10, -1},
        // Type 1's own protection, and the one that keeps every level.
        {false, 2, 9, 2, 10, -1},
        {true, 3, 7, 3, 10, -1},
    };
    m_weapons.Start({ovWeaponSystem::WeaponType_QuinSpread}, 6);
    m_player->GetInventory().Initialise(m_player.get());
    m_player->GetInventory().AdjustWeaponLevel(1, 1);
    for (const auto& c : cases)
    {
        ovMetaGameTransientData::SetPickupCount(0, 10);
        // Taking 10 levels off brings the weapon to its floor whatever the row before left, so
        // adding the row's level then gives exactly that level.
        m_player->GetInventory().AdjustWeaponLevel(1, -10);
        m_player->GetInventory().AdjustWeaponLevel(1, c.level);
        m_player->SetPlayerWeapon(1, c.level);
        if (c.protection >= 0)
            ovTransientOptions::SetCheatEnabled(c.protection, true);
        if (c.all)
            m_player->SetLoseAllPickups(true);
        else
            m_player->SetLoseOneLevel(true);
        // Sounds take their ids from a rising counter, so ids from this mark up to its value after
        // the step belong to sounds started by the step. Older sounds still in the nodes are left
        // out that way.
        const uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
        Step(0.0f, 0.0f);
        EXPECT_EQ(m_player->GetInventory().GetCurrentWeaponTraits().m_level, c.levelAfter) << c.level;
        // The body keeps weapon traits of its own, and they must follow the inventory's when a
        // level is lost.
        EXPECT_EQ(m_body->GetWeaponTraits().m_level, c.levelAfter) << c.level;
        EXPECT_EQ(ovMetaGameTransientData::GetPickupCount(0), c.countAfter) << c.level;
        bool played = false;
        for (uint32_t id = mark; id < ovOneShotSoundPlayer::s_uniqueID; ++id)
            for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
                if (ovOneShotSoundPlayer::Node(i).GetUniqueID() == id &&
                    ovOneShotSoundPlayer::Node(i).GetSoundID() == c.sound)
                    played = true;
        EXPECT_EQ(played, c.sound >= 0) << c.level;
        // Applied or protected, the marks are gone; the flag that keeps every level keeps them.
        EXPECT_EQ(m_player->IsLosingAllPickups() || m_player->IsLosingOneLevel(), c.protection == 7) << c.level;
        // Cheats are static options and would protect the following rows too.
        if (c.protection >= 0)
            ovTransientOptions::SetCheatEnabled(c.protection, false);
        m_player->SetLoseAllPickups(false);
        m_player->SetLoseOneLevel(false);
    }
}

TEST_F(ovPlayerMovementTest, EachPlayerDestroysOnlyTheMicrophoneItMade)
{
    // Microphones are made while sound is switched on; the fixture's player (meta-game player 0) came
    // before, so its microphone is made here.
    m_config.m_enableCantor = true;
    ovSoundSystem3::CreateMicrophone(nullptr, 0);
    {
        // The second player takes meta-game player 1 and makes that microphone as it is built.
        // Leaving the scope destroys it, and microphone 0 must survive.
        ovPlayerCreature second(nullptr);
        EXPECT_EQ(second.GetRegistration().m_metaGamePlayer, 1);
        EXPECT_NE(ovSoundSystem3::GetMicrophone(1), nullptr);
    }
    EXPECT_EQ(ovSoundSystem3::GetMicrophone(1), nullptr);
    EXPECT_NE(ovSoundSystem3::GetMicrophone(0), nullptr);
    m_player.reset();
    // Cleared along with the player, so that nothing reaches a body through it afterwards.
    m_body = nullptr;
    EXPECT_EQ(ovSoundSystem3::GetMicrophone(0), nullptr);
    m_config.m_enableCantor = false;
}

} // namespace
