// The Zivuvod brothers' fight on test models: the fat brother's body and the cut-scene bindings
// "ShootAt" and "Fight", the short brother's speed, zone switching, choice of position and death, and
// the tall brother's sleep, attacks in place, attack styles, choice of position and death.

#include "tests/game/bosses/OV_ZivuvodFightBed.h"
#include "tests/game/cutscene/OV_CutSceneCommandFixture.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/bosses/zivuvod/OV_ZivuvodLogicZone.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"

#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <vector>

namespace zivuvodBrothersTest
{

using Base = ovCreatureZivuvodBase;

// These tests drive the three brothers through a shared fight bed, which owns the creatures, their
// bodies, the player and an event counter. A test makes the brothers it needs, places the player,
// then either steps the whole fight or calls a single choice routine directly. It judges the
// result by the creature's current mode, the shots fired per weapon type and the events counted by
// name. Creatures share a static team record, so one brother's death or cut-scene command can act
// on another. Random choices are drawn many times over, and the waiting loops carry a step limit
// so that a stuck fight fails instead of hanging.
bool Saw(const std::vector<Base::Mode>& modes, Base::Mode mode)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// Gives each test a fat brother in play and an unnamed interface holding his body's commands. Text
// commands run against that interface directly, while the script test has to ask the manager for a
// named one.
class ovActorZivuvodFatTest : public ovTest::ZivuvodFightBed
{
protected:
    void SetUp() override
    {
        ZivuvodFightBed::SetUp();
        MakeFat();
        m_commands = std::make_unique<ovCutSceneInterface>();
        m_fatBody->PrepareInterface(m_commands.get());
    }
    void TearDown() override
    {
        // The interface was prepared by the fat body, so it goes before the bed destroys that
        // body. The manager is shut down as well, so that a named interface requested by one test
        // does not carry over into the next.
        m_commands.reset();
        ovCutSceneInterfaceManager::Shutdown();
        ZivuvodFightBed::TearDown();
    }
    // Reads the point held by target control 0, the one a ShootAt command moves. The pointer is
    // not tested for null, so the control must already have an interest position.
    mlVector3D Aim() { return *m_fatBody->GetTargetControl(0)->GetInterestPositionAbsolute(); }

    std::unique_ptr<ovCutSceneInterface> m_commands;
};

TEST_F(ovActorZivuvodFatTest, TheFatBodysRecordsHoldItsLaserAndTwoAttacks)
{
    const ovActorSimpleStaticData& body = *m_fatBody->GetBodyRecord();
    EXPECT_STREQ(body.m_prototypeName, "AnimProto_ZivuvodFat");
    EXPECT_STREQ(body.m_sourceSetName, "AnimSourceSet_ZivuvodFat");
    EXPECT_STREQ(body.m_collisionNodeName, "CollGeo_Body");
    EXPECT_EQ(*body.m_nonAlertPoseController, kswString("PATROLNEUTRAL"));
    EXPECT_EQ(static_cast<int>(body.m_teleportSurfaceObject), 23);
    EXPECT_EQ(static_cast<int>(body.m_teleportGibSet), 9);
    EXPECT_EQ(m_fatBody->GetWeaponRecord()->m_weaponType, ovWeaponSystem::WeaponType_BlueRiduriLaser);
    EXPECT_EQ(*m_fatBody->GetWeaponRecord()->m_muzzleName, kswString("FIRE"));
    struct Case
    {
        // The two records share every value checked here except the clip and the weight time:
        // attack 0 plays SHOOTA with 0, attack 1 plays SHOOTC with 0.2.
        const char* anim;
        float weightOut;
    } const cases[] = {{"SHOOTA", 0.0f}, {"SHOOTC", 0.2f}};
    for (int n = 0; n < 2; ++n)
    {
        const ovAttackSimpleGunStaticData& a = *m_fatBody->GetAttackRecord(n);
        EXPECT_EQ(*a.m_animationName, kswString(cases[n].anim));
        EXPECT_EQ(a.m_shotCount, 1);
        EXPECT_EQ(a.m_releaseTime, 0.01f);
        EXPECT_EQ(a.m_weapon, m_fatBody->GetWeapon());
        EXPECT_EQ(a.m_weightTime, cases[n].weightOut);
        EXPECT_EQ(a.m_chargeTime, 0.0f);
    }
    EXPECT_TRUE(m_fatBody->IsAlert());
    EXPECT_FALSE(m_fatBody->IsDead());
    // One target point, 0.6 above the body, whatever the index.
    mlVector3D point;
    m_fatBody->GetNode()->SetPosition(mlVector3D(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(m_fatBody->GetTargetPositionCount(), 1);
    for (int i : {0, 5})
    {
        // The point starts without a value, so a failed query has to stop the test before the
        // coordinates are read. Indexes 0 and 5 must give the same point although the count is 1.
        ASSERT_TRUE(m_fatBody->GetTargetPosition(i, point));
        EXPECT_FLOAT_EQ(point.z, m_fatBody->GetPosition().z + 0.6f);
        EXPECT_FLOAT_EQ(point.x, m_fatBody->GetPosition().x);
    }
    EXPECT_FALSE(m_fat->AppearsOnRadar());
    EXPECT_EQ(m_fat->GetActorName(), kswString("ovActorZivuvodFat"));
}

TEST_F(ovActorZivuvodFatTest, ShootAtAimsAndStartsOnlyAttacksZeroAndOne)
{
    ASSERT_EQ(m_commands->GetCount(), 1);
    EXPECT_EQ(m_commands->GetEntry(0)->GetName(), kswString("ShootAt"));
    EXPECT_TRUE(m_commands->GetPausable(0));
    EXPECT_EQ(m_commands->GetEntry(0)->GetFunctionPointer()->GetSignature(),
              (ovFunctionSignature{c_ovTypeInt, c_ovTypeVector3D}));
    struct Case
    {
        const char* line;
        // How many bound commands the line is expected to run. It is 1 for Int(2) too: the call is
        // made and the aim moves, but neither attack starts.
        int called;
        bool attack0, attack1;
        mlVector3D aim;
    } const cases[] = {
        {"ShootAt Int(0) Vector3D(1,2,3)", 1, true, false, mlVector3D(1.0f, 2.0f, 3.0f)},
        {"ShootAt Int(1) Vector3D(4,5,6)", 1, false, true, mlVector3D(4.0f, 5.0f, 6.0f)},
        {"ShootAt Int(2) Vector3D(7,8,9)", 1, false, false, mlVector3D(7.0f, 8.0f, 9.0f)},
        // Another signature calls nothing: the aim stays where the setup left it.
        {"ShootAt Float(0) Vector3D(7,8,9)", 0, false, false, mlVector3D(-5.0f, -5.0f, -5.0f)},
        {"ShootAt Int(0)", 0, false, false, mlVector3D(-5.0f, -5.0f, -5.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // A fresh body for each case, because an attack started by the line before would still be
        // active and spoil the two checks. The interface is rebuilt with it, since the old one was
        // prepared by the body just replaced.
        MakeFat();
        m_commands = std::make_unique<ovCutSceneInterface>();
        m_fatBody->PrepareInterface(m_commands.get());
        // A marker that none of the lines aims at, so an aim still at -5 proves that the command
        // did not run.
        m_fatBody->GetTargetControl(0)->SetInterest(mlVector3D(-5.0f, -5.0f, -5.0f));
        EXPECT_EQ(ovTest::RunCommand(*m_commands, c.line), c.called);
        EXPECT_EQ(m_fatBody->GetAttack(0)->IsActive(), c.attack0);
        EXPECT_EQ(m_fatBody->GetAttack(1)->IsActive(), c.attack1);
        EXPECT_FLOAT_EQ(Aim().x, c.aim.x);
        EXPECT_FLOAT_EQ(Aim().z, c.aim.z);
    }
    // Numbers other than 0 ask attack 1.
    EXPECT_FALSE(m_fatBody->IsAttackActive(7));
    // The last case called nothing, so both attacks were idle before this line. Now attack 1 alone
    // runs: index 7 reports it as active, and index 0 still reports attack 0 as idle.
    ovTest::RunCommand(*m_commands, "ShootAt Int(1) Vector3D(4,5,6)");
    EXPECT_TRUE(m_fatBody->IsAttackActive(7));
    EXPECT_FALSE(m_fatBody->IsAttackActive(0));
}

TEST_F(ovActorZivuvodFatTest, AScriptsShootAtLineReachesTheFatBrotherAndHisLaserFires)
{
    // The name has to match the word after "command" in the script line below, as that is how the
    // statement finds its interface.
    ovCutSceneInterface* named = ovCutSceneInterfaceManager::RequestInterface("ZivuvodFat");
    ASSERT_NE(named, nullptr);
    m_fat->PrepareInterface(named);
    m_fatBody->PrepareInterface(named);
    ovCutSceneScript script;
    auto shoot = ovTest::LoadStatement(script, "command ZivuvodFat ShootAt Int(0) Vector3D(0,0,-9)");
    ASSERT_NE(shoot, nullptr);
    // A zero time step is enough: the command runs on the statement's first update, before any
    // clip has advanced.
    shoot->Update(0.0f);
    EXPECT_TRUE(m_fatBody->GetAttack(0)->IsActive());
    EXPECT_FLOAT_EQ(Aim().z, -9.0f);
    // The request the laser fires took the target as its aim point, not the aim before it.
    ASSERT_TRUE(m_fatBody->GetWeapon()->IsReadyToFire());
    EXPECT_FLOAT_EQ(m_fatBody->GetWeapon()->GetAimPoint().x, 0.0f);
    EXPECT_FLOAT_EQ(m_fatBody->GetWeapon()->GetAimPoint().z, -9.0f);
    // Taken after the command but before any step, so only shots released while the attack plays
    // out count. The 30 steps must cover the whole attack, because it is expected to be over
    // afterwards.
    const int before = Fired(ovWeaponSystem::WeaponType_BlueRiduriLaser);
    for (int i = 0; i < 30; ++i)
        StepFight();
    EXPECT_GT(Fired(ovWeaponSystem::WeaponType_BlueRiduriLaser), before);
    EXPECT_FALSE(m_fatBody->GetAttack(0)->IsActive());
}

class ovCreatureZivuvodBrothersTest : public ovTest::ZivuvodFightBed
{
};

TEST_F(ovCreatureZivuvodBrothersTest, TheTeamRecordIsMadeByTheFirstBrotherAndGoesWithTheLast)
{
    // The record is static and outlives a single test, so this also requires that earlier tests
    // destroyed all their brothers.
    ASSERT_EQ(ovCreatureZivuvodBrothers::s_team, nullptr);
    // The fat brother first: the record is his.
    MakeFat();
    ASSERT_NE(ovCreatureZivuvodBrothers::s_team, nullptr);
    EXPECT_EQ(ovCreatureZivuvodBrothers::Get(ovCreatureZivuvodBrothers::Slot_Creator), m_fat.get());
    MakeShort();
    MakeTall();
    EXPECT_EQ(ovCreatureZivuvodBrothers::Get(ovCreatureZivuvodBrothers::Slot_Short), m_short.get());
    EXPECT_EQ(ovCreatureZivuvodBrothers::Get(ovCreatureZivuvodBrothers::Slot_Tall), m_tall.get());
    EXPECT_EQ(ovCreatureZivuvodBrothers::Get(ovCreatureZivuvodBrothers::Slot_Fat), m_fat.get());
    // The creator is released last, and the record must survive the other two leaving. Only the
    // creatures are reset here; their bodies stay with the bed until it is torn down.
    m_short.reset();
    m_tall.reset();
    EXPECT_NE(ovCreatureZivuvodBrothers::s_team, nullptr);
    m_fat.reset();
    EXPECT_EQ(ovCreatureZivuvodBrothers::s_team, nullptr);
}

TEST_F(ovCreatureZivuvodBrothersTest, FightStartsTheShortBrotherAndPutsTheTallOneOnTheLowerDeck)
{
    MakeShort();
    ovCutSceneInterface commands;
    m_short->PrepareInterface(&commands);
    ASSERT_EQ(commands.GetCount(), 1);
    EXPECT_EQ(commands.GetEntry(0)->GetName(), kswString("Fight"));
    EXPECT_TRUE(commands.GetPausable(0));
    EXPECT_EQ(commands.GetEntry(0)->GetFunctionPointer()->GetSignature().GetNumArgs(), 0);
    // Modes are pointers to member functions, so the current state is checked by comparing
    // addresses.
    EXPECT_EQ(m_short->GetMode(), &Base::Mode_Null);
    // No tall brother yet: "Fight" still starts the short one.
    EXPECT_EQ(ovTest::RunCommand(commands, "Fight Int(1)"), 0);
    // An extra argument does not fit the empty signature, so nothing was called and the brother
    // has not left the null mode.
    EXPECT_EQ(m_short->GetMode(), &Base::Mode_Null);
    EXPECT_EQ(ovTest::RunCommand(commands, "Fight"), 1);
    EXPECT_EQ(m_short->GetMode(), &Base::Mode_EndAttack);
    MakeTall();
    // The command may be given again during the fight. This time the tall brother exists, and his
    // body is put at a fixed place at once, without a step.
    EXPECT_EQ(ovTest::RunCommand(commands, "Fight"), 1);
    const mlVector3D tall = m_tallBody->GetNode()->GetPosition();
    EXPECT_FLOAT_EQ(tall.x, -6.3f);
    EXPECT_FLOAT_EQ(tall.y, -14.3f);
    EXPECT_FLOAT_EQ(tall.z, -9.18f);
}

TEST_F(ovCreatureZivuvodBrothersTest, TheSpeedScaleRisesFromOneAtFullHealthToOnePointThreeAtNone)
{
    EXPECT_FLOAT_EQ(Base::SpeedScale(1.0f), 1.0f);
    // The scale is linear in lost health, 1 + 0.3 * (1 - ratio): half health gives 1 + 0.15 =
    // 1.15, and the quarter health used below gives 1.225.
    EXPECT_FLOAT_EQ(Base::SpeedScale(0.5f), 1.15f);
    EXPECT_FLOAT_EQ(Base::SpeedScale(0.0f), 1.0f + 0.29999995f);
    MakeShort();
    StepFight();
    EXPECT_FLOAT_EQ(m_shortBody->GetGlobalSpeedScale(), 1.0f);
    // Health is set on the body, while the ratio is read from the creature. The step between them
    // lets the creature hand the new scale to the body.
    m_shortBody->SetHealth(m_short->GetInitialHealth() * 0.25f);
    StepFight();
    EXPECT_FLOAT_EQ(m_short->GetHealthRatio(), 0.25f);
    EXPECT_FLOAT_EQ(m_shortBody->GetGlobalSpeedScale(), Base::SpeedScale(0.25f));
}

TEST_F(ovCreatureZivuvodBrothersTest, ZonesSwitchOnlyAtFiveSecondMarksByEachBrothersShare)
{
    MakeShort();
    MakeTall();
    const auto enabled = [](const ovCreatureZivuvodBase& brother) {
        int on = 0;
        for (const ovZivuvodLogicZone* zone : brother.GetZones())
            on += zone->m_enabled ? 1 : 0;
        return on;
    };
    int shortOn = 0;
    int tallOn = 0;
    for (int mark = 0; mark < 40; ++mark)
    {
        const int shortBefore = enabled(*m_short);
        const int tallBefore = enabled(*m_tall);
        // The state of each zone is kept, not just the number enabled, because one zone going on
        // while another goes off would leave the count unchanged.
        std::vector<bool> states;
        for (const ovZivuvodLogicZone* zone : m_short->GetZones())
            states.push_back(zone->m_enabled);
        // Up to the mark the zones stay as they are (the tall brother asleep too).
        for (int i = 0; i < 5; ++i)
            StepFight(1.0f);
        for (size_t i = 0; i < states.size(); ++i)
            EXPECT_EQ(m_short->GetZones()[i]->m_enabled, states[i]);
        EXPECT_EQ(enabled(*m_short), shortBefore);
        EXPECT_EQ(enabled(*m_tall), tallBefore);
        // Five steps of 1.0 bring the timer to exactly 5, which does not switch yet; this small
        // step takes it past. The timer then restarts at 0 instead of keeping the extra 0.01, so
        // every round begins from the same point.
        StepFight(0.01f);
        EXPECT_FLOAT_EQ(m_short->GetZoneTimer(), 0.0f);
        shortOn += enabled(*m_short);
        tallOn += enabled(*m_tall);
        m_shortBody->SetHealth(m_short->GetInitialHealth());
    }
    // With 13 zones over 40 marks there are 520 samples, so about 416 should be on, give or take
    // 41. The tall brother has 8 zones, giving 320 samples with about 160 on, give or take 32. The
    // bed seeds the random generator, so the draws repeat from run to run.
    EXPECT_NEAR(shortOn / (40.0 * 13.0), 0.8, 0.08);
    EXPECT_NEAR(tallOn / (40.0 * 8.0), 0.5, 0.1);
}

TEST_F(ovCreatureZivuvodBrothersTest, TheShortBrothersNextPositionIsNeverHisThePlayersOrFourAway)
{
    MakeShort();
    for (int p = 0; p <= 8; ++p)
    {
        for (int cur = 0; cur < 7; ++cur)
        {
            SCOPED_TRACE(testing::Message() << "player " << p << ", brother " << cur);
            // Segment 8 is reached from a point at 7.8 along the ring, which must count as 8. The
            // assertion below confirms the placement before any choice is judged by it.
            if (p == 8)
                PlayerAtPoint(ovReactorCore::RingPoint(7.8f, 18.0f, 6.1f));
            else
                PlayerAt(p);
            ASSERT_EQ(ovReactorCore::PlayerSegment(), p);
            m_short->SetCorePosition({cur, 0});
            for (int draw = 0; draw < 20; ++draw)
            {
                // The -1 values show whether the call wrote anything: when it returns false the
                // segment must be left alone.
                ovCorePositionData next{-1, -1};
                if (!m_short->ChooseNextPosition(next))
                {
                    EXPECT_EQ(next.m_segment, -1);
                    continue;
                }
                EXPECT_NE(next.m_segment, cur);
                EXPECT_NE(next.m_segment, p);
                // Together these limits leave few choices. With the brother at 2 and the player at
                // 5 only 3 and 4 remain: 5 is the player's own segment and 6 is four away from the
                // brother. With the player at 8 only 6 is close enough.
                EXPECT_LT(std::abs(next.m_segment - cur), 4);
                EXPECT_LT(std::abs(next.m_segment - p), 3);
                EXPECT_GE(next.m_segment, 0);
                EXPECT_LE(next.m_segment, 6);
                EXPECT_TRUE(next.m_ring == 0 || next.m_ring == 1);
            }
        }
    }
    // None valid: the brother attacks in place.
    PlayerAt(0);
    // From 6 he can reach 3 to 5, but within two segments of a player at 0 there are only 1 and 2,
    // so no segment meets both limits.
    m_short->SetCorePosition({6, 0});
    ovCorePositionData next;
    EXPECT_FALSE(m_short->ChooseNextPosition(next));
    // Starting the fight puts him in the end-of-attack mode, where the next move is chosen. With
    // no position to run to, a single step must lead straight to a new attack.
    m_short->EndCutSceneStartFight();
    StepFight();
    EXPECT_EQ(m_short->GetMode(), &Base::Mode_StartAttack);
}

TEST_F(ovCreatureZivuvodBrothersTest, TheShortBrothersFightRunsAttacksAndDiesWakingTheTallOneInOneStep)
{
    MakeShort();
    MakeTall();
    MakeFat();
    PlayerAt(5);
    m_short->EndCutSceneStartFight();
    // He runs, turns and attacks.
    std::vector<Base::Mode> seen;
    const int firedBefore = Fired(ovWeaponSystem::WeaponType_ZivuvodShortGun);
    // Ends at the first shot, or after 600 steps if none comes. The mode is noted once per step,
    // after the update, so a mode entered and left within one step does not show up in the list.
    for (int i = 0; i < 600 && Fired(ovWeaponSystem::WeaponType_ZivuvodShortGun) == firedBefore; ++i)
    {
        StepFight();
        seen.push_back(m_short->GetMode());
    }
    EXPECT_GT(Fired(ovWeaponSystem::WeaponType_ZivuvodShortGun), firedBefore);
    // Either mode is accepted, because zone logic can take the place of the plain run or attack.
    EXPECT_TRUE(Saw(seen, &Base::Mode_EndRun) || Saw(seen, &Base::Mode_ApplyZoneLogic));
    EXPECT_TRUE(Saw(seen, &Base::Mode_DoAttack) || Saw(seen, &Base::Mode_ApplyZoneLogic));
    // The tall brother slept through it.
    EXPECT_FALSE(m_tall->IsTriggered());
    EXPECT_FALSE(m_tall->ValidTarget());
    EXPECT_FALSE(m_tallBody->IsMoveActive());
    EXPECT_FALSE(m_tallBody->AnyAttackActive());

    Kill(*m_shortBody);
    int steps = 0;
    // The creature lets go of its actor when the death is over. Until then he must stay in the
    // dying status and the lift event must not have been raised, so the count is checked before
    // each step.
    while (m_short->GetActor() != nullptr && steps < 300)
    {
        ++steps;
        EXPECT_EQ(m_events.Count("CoreDownLiftEvent"), 0);
        StepFight();
        if (m_short->GetActor() != nullptr)
        {
            EXPECT_EQ(m_short->GetStatus(), ovCreatureBase::StatusDying);
        }
    }
    ASSERT_LT(steps, 300);
    // The step his body died: out of play, the event once, the tall brother awake.
    EXPECT_FALSE(m_short->IsAlive());
    // The event and the waking of the tall brother are checked without another step, so both must
    // happen in the same update that released the body.
    EXPECT_EQ(m_events.Count("CoreDownLiftEvent"), 1);
    EXPECT_TRUE(m_tall->IsTriggered());
    EXPECT_TRUE(m_tall->ValidTarget());
    EXPECT_NE(m_tall->GetMode(), &Base::Mode_Null);
    StepFight();
    EXPECT_EQ(m_events.Count("CoreDownLiftEvent"), 1);
}

TEST_F(ovCreatureZivuvodBrothersTest, ABrotherWithAnotherBodyRunsNoMode)
{
    // Built by hand because MakeShort would pair him with his own kind of body. Given a tall body,
    // he finds no actor of the kind his modes work on.
    m_short = std::make_unique<ovCreatureZivuvodShort>(nullptr);
    auto other = std::make_unique<ovActorZivuvodTall>();
    m_short->Initialise(other.get());
    EXPECT_EQ(m_short->GetZivuvodActor(), nullptr);
    m_short->EndCutSceneStartFight();
    for (int i = 0; i < 10; ++i)
        m_short->Update(c_bedStep);
    // Starting the fight still sets the mode, but ten updates must leave it there, since no mode
    // runs without a fitting body.
    EXPECT_EQ(m_short->GetMode(), &Base::Mode_EndAttack);
    EXPECT_FALSE(other->IsMoveActive());
    // The body is a local that ends with this test, while the creature belongs to the bed, so he
    // has to go first.
    m_short.reset();
}

// Starts each test with the tall brother alone and asleep. A test that needs him to act by himself
// must trigger him first.
class ovCreatureZivuvodTallTest : public ovTest::ZivuvodFightBed
{
protected:
    void SetUp() override
    {
        ZivuvodFightBed::SetUp();
        MakeTall();
    }
};

TEST_F(ovCreatureZivuvodTallTest, AsleepHeNeitherMovesNorAttacks)
{
    PlayerAt(5, false);
    for (int i = 0; i < 200; ++i)
        StepFight();
    EXPECT_FALSE(m_tallBody->IsMoveActive());
    EXPECT_FALSE(m_tallBody->AnyAttackActive());
    // The tall brother's shots are counted under the short gun's weapon type. He is the only
    // brother here, so the count is his alone.
    EXPECT_EQ(Fired(ovWeaponSystem::WeaponType_ZivuvodShortGun), 0);
    EXPECT_EQ(m_tall->GetActorName(), kswString("ovActorZivuvodTall"));
    m_tall->Trigger();
    int steps = 0;
    while (!m_tallBody->IsMoveActive() && steps < 100)
    {
        StepFight();
        ++steps;
    }
    EXPECT_TRUE(m_tallBody->IsMoveActive());
}

TEST_F(ovCreatureZivuvodTallTest, HeAttacksInPlaceWhileThePlayerStandsAboveInHisSegment)
{
    // Segment 2 of the upper deck, above him.
    PlayerAt(2, true);
    m_tall->Trigger();
    const int before = Fired(ovWeaponSystem::WeaponType_ZivuvodShortGun);
    std::vector<Base::Mode> seen;
    for (int i = 0; i < 400; ++i)
    {
        StepFight();
        // Gathered so that the end can show he never passed through the run mode, even between two
        // attacks.
        seen.push_back(m_tall->GetMode());
        EXPECT_FALSE(m_tallBody->IsMoveActive());
        EXPECT_EQ(m_tall->GetCorePosition().m_segment, 2);
    }
    EXPECT_GT(Fired(ovWeaponSystem::WeaponType_ZivuvodShortGun), before);
    EXPECT_FALSE(Saw(seen, &Base::Mode_EndRun));
}

TEST_F(ovCreatureZivuvodTallTest, StyleOneOnlyWithThePlayerWithinOneSegment)
{
    m_tall->Trigger();
    for (int p = 0; p < 8; ++p)
    {
        for (int cur : {0, 2, 7})
        {
            SCOPED_TRACE(testing::Message() << "player " << p << ", brother " << cur);
            PlayerAt(p, false);
            m_tall->SetCorePosition({cur, 0});
            const int d = std::abs(p - cur);
            // The lower deck is a closed ring of 8, so the distance is measured both ways round.
            // Player 0 and brother 7 are 7 apart one way but 8 - 7 = 1 the other, which is near;
            // player 4 and brother 2 are 2 and 6 apart, which is not.
            const bool near = d < 2 || 8 - d < 2;
            bool styleOne = false;
            for (int draw = 0; draw < 30; ++draw)
            {
                // The attack mode is set up and called directly, without stepping the fight, so
                // each of the 30 draws picks a style afresh. Style 1 must turn up at least once
                // when near and not at all when far.
                m_tall->SetMode(&Base::Mode_DoAttack);
                m_tallBody->StartTurnOnSpot(false);
                m_tall->Mode_DoAttack(c_bedStep);
                styleOne |= m_tall->GetAttackStyle() == 1;
            }
            EXPECT_EQ(styleOne, near);
            m_tallBody->StopTurnOnSpot();
        }
    }
}

TEST_F(ovCreatureZivuvodTallTest, HisNextPositionAvoidsThePlayerAndHisPath)
{
    for (int p = 0; p < 8; ++p)
    {
        for (int cur = 0; cur < 8; ++cur)
        {
            SCOPED_TRACE(testing::Message() << "player " << p << ", brother " << cur);
            PlayerAt(p, false);
            m_tall->SetCorePosition({cur, 0});
            for (int draw = 0; draw < 20; ++draw)
            {
                ovCorePositionData next{-1, 0};
                if (!m_tall->ChooseNextPosition(next))
                    continue;
                EXPECT_NE(next.m_segment, cur);
                EXPECT_NE(next.m_segment, p);
                // The player's neighbours are barred as well, counted round the ring: for a player
                // at 0 these are segments 1 and 7.
                EXPECT_NE(next.m_segment, (p + 1) % 8);
                EXPECT_NE(next.m_segment, (p + 7) % 8);
                EXPECT_FALSE(ovCreatureZivuvodTall::PathPasses(cur, next.m_segment, ovReactorCore::PlayerSegmentReal()));
            }
        }
        // Far out on the upper deck: the player's own segment.
        PlayerAt(p, true);
        ovCorePositionData next;
        // The inner loop left the brother at segment 7, so for player 7 the answer is the segment
        // he already stands on. The rule against staying put applies only to the choice on the
        // lower deck.
        ASSERT_TRUE(m_tall->ChooseNextPosition(next));
        EXPECT_EQ(next.m_segment, p);
    }
    // The path test: the short way unless 5 or more apart.
    EXPECT_TRUE(ovCreatureZivuvodTall::PathPasses(1, 4, 2.5f));
    // From 1 to 4 he goes through 2 and 3, so 2.5 lies on the way, while 4.0 is the end of the
    // path and does not count as passed.
    EXPECT_FALSE(ovCreatureZivuvodTall::PathPasses(1, 4, 4.0f));
    // 1 and 7 are 6 apart, so he goes round through 0: the path passes 0.5 but not 3.
    EXPECT_TRUE(ovCreatureZivuvodTall::PathPasses(1, 7, 0.5f));
    EXPECT_FALSE(ovCreatureZivuvodTall::PathPasses(1, 7, 3.0f));
}

TEST_F(ovCreatureZivuvodTallTest, HisDeathRaisesStartMutationEventOnce)
{
    PlayerAt(5, false);
    m_tall->Trigger();
    StepFight();
    Kill(*m_tallBody);
    for (int i = 0; i < 300 && m_tall->GetActor() != nullptr; ++i)
        StepFight();
    EXPECT_EQ(m_tall->GetActor(), nullptr);
    EXPECT_EQ(m_events.Count("StartMutationEvent"), 1);
    // Further steps after the body is gone, to show that the finished death does not raise the
    // event again.
    for (int i = 0; i < 10; ++i)
        StepFight();
    EXPECT_EQ(m_events.Count("StartMutationEvent"), 1);
    // The lift event belongs to the short brother's death, so this one must not raise it.
    EXPECT_EQ(m_events.Count("CoreDownLiftEvent"), 0);
}

} // namespace zivuvodBrothersTest
