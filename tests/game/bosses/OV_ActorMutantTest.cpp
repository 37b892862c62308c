// The Mutant's stage machine on its figure built in code: the hits on its head, the reveal's steps,
// the stage thresholds, stage two's and stage three's cycles with the spit setups they hand on,
// get-him with a spawner in a test-written level, the tank targets and the death event.

#include "tests/game/support/OV_MutantBed.h"
#include "tests/game/support/OV_PlacedLevel.h"

#include "game/creatures/OV_CreatureSpawner.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemyweapons/mutant/OV_MutantSpitProjectile.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "files/DK_Dictionary.h"
#include "shell/SH_Random.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mutantStageTest
{

using M = ovActorMutant;

// Adds two readers to the bed: one waits for the next attack, the other turns the spit setup now
// in force back into the named shockwaves it was made from.
class ovActorMutantTest : public ovTest::MutantBed
{
protected:
    // Steps until a mode starts (at most the seconds); the mode.
    M::Mode NextMode(M& body, float seconds)
    {
        // A mode that is already running is returned at once, so a caller waiting for the next one
        // clears the old one first. When the time runs out the result is null.
        StepUntil([&] { return body.GetMode() != nullptr; }, seconds);
        return body.GetMode();
    }
    // The projectile's setup is static, so this reads what the latest SetShockwaves call left. The
    // result keeps the setup's order, and comparing it with an expected vector therefore checks
    // order and number as well as directions.
    static std::vector<const ovMutantSpitShockwave*> Shockwaves()
    {
        std::vector<const ovMutantSpitShockwave*> out;
        for (int i = 0; i < ovMutantSpitProjectile::GetShockwaveCount(); ++i)
        {
            // Only x and y identify a shockwave, compared exactly. A direction that matches no
            // constant adds nothing, which leaves the result too short and fails the comparison.
            const mlVector3D d = ovMutantSpitProjectile::GetShockwave(i).m_direction;
            for (const ovMutantSpitShockwave* s :
                 {&ovMutantSpitShockwave::s_N, &ovMutantSpitShockwave::s_NE, &ovMutantSpitShockwave::s_E,
                  &ovMutantSpitShockwave::s_SE, &ovMutantSpitShockwave::s_S, &ovMutantSpitShockwave::s_SW,
                  &ovMutantSpitShockwave::s_W, &ovMutantSpitShockwave::s_NW})
                if (s->m_direction.x == d.x && s->m_direction.y == d.y)
                    out.push_back(s);
        }
        return out;
    }
};

TEST_F(ovActorMutantTest, InPlayItStartsTheRevealBeforeTheFrontIceWithFourSectionsBehind)
{
    M& body = InPlay();
    EXPECT_EQ(body.GetStage(), &M::RevealMode);
    EXPECT_EQ(body.GetMode(), nullptr);
    EXPECT_FLOAT_EQ(body.GetHealth(), 1500.0f);
    EXPECT_EQ(body.GetTargetPositionCount(), 3);
    // The front ice takes place 0 but is no section, hence the index -1. The sections start one
    // place later, so place 1 holds section 0 and place 4 holds section 3.
    EXPECT_EQ(body.GetPlace(0), body.GetFrontIce());
    EXPECT_EQ(body.GetPlaceIndex(0), -1);
    for (int place = 1; place < 5; ++place)
    {
        EXPECT_EQ(body.GetPlace(place), body.GetSection(place - 1));
        EXPECT_EQ(body.GetPlaceIndex(place), place - 1);
    }
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(body.GetChannelState(c), M::Channel_Idle);
    EXPECT_TRUE(body.GetClip(M::Clip_Reveal)->IsPlaying());
    EXPECT_NE(body.GetEyeRayWeapon(4), nullptr);
    EXPECT_NE(body.GetSpitWeapon(), nullptr);
    EXPECT_EQ(body.GetSpawner(), nullptr);
}

TEST_F(ovActorMutantTest, HeadHitsHurtByAThirdOutsideTheRevealAndDeathAndNeverBelowAHundredth)
{
    // A hit needs flag 0x8 and a stage that takes damage. In the second case 100 damage would take
    // about 33 from a health of 5, so the result stops at 0.01 instead of going negative.
    const struct
    {
        const char* name;
        M::Mode stage;
        float health;
        float damage;
        uint32_t flags;
        float after;
    } cases[] = {
        {"stage one", &M::StageOne, 1201.0f, 10.0f, 0x8, 1197.67f},
        {"past the health", &M::StageThree, 5.0f, 100.0f, 0x8, 0.01f},
        {"reveal", &M::RevealMode, 1201.0f, 10.0f, 0x8, 1201.0f},
        {"dead", &M::StageDead, 1201.0f, 10.0f, 0x8, 1201.0f},
        {"no player projectile", &M::StageOne, 1201.0f, 10.0f, 0x1, 1201.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        M& body = InStage(c.stage);
        body.SetHealth(c.health);
        Hit(0, c.damage, c.flags);
        // The tolerance is tight enough to tell the factor 0.333 from an exact third: 1201 - 3.33
        // is 1197.67, while a true third would give 1197.6667 and miss by more than 0.001.
        EXPECT_NEAR(body.GetHealth(), c.after, 0.001f);
    }
}

TEST_F(ovActorMutantTest, StageOneMovesOnBelowTwelveHundredAtItsFirstUpdateWithoutAMode)
{
    M& body = InStage(&M::StageOne);
    // One hit of 10 takes 3.33, which carries the health from just above the 1200 threshold to
    // 1197.67.
    body.SetHealth(1201.0f);
    Hit(0, 10.0f);
    body.SetMode(&M::ZappyMode);
    Step();
    // The zap runs to its end first.
    EXPECT_EQ(body.GetStage(), &M::StageOne);
    // Clearing the mode by hand stands for the end of the zap. The health has not changed since
    // the step before, so the running mode alone held the transition back.
    body.SetMode(nullptr);
    Step();
    EXPECT_EQ(body.GetStage(), &M::OneToTwoMode);
    EXPECT_TRUE(body.AreDoorsArmed());
    EXPECT_FLOAT_EQ(body.GetPlayerSpeed(), 20.0f);
    for (int chip = 0; chip < M::c_chipCount; ++chip)
        EXPECT_FALSE(body.GetChip(chip)->HasAttribute(0x2));
    // Seven seconds of transition, the doors disarmed from five on.
    StepUntil([&] { return body.GetStage() != &M::OneToTwoMode; }, 8.0f);
    // The wait above stops at any change of stage or after eight seconds, so the stage it reached
    // is checked here by name.
    EXPECT_EQ(body.GetStage(), &M::StageTwo);
    EXPECT_FALSE(body.AreDoorsArmed());
    EXPECT_FLOAT_EQ(body.GetPlayerSpeed(), 10.0f);
}

TEST_F(ovActorMutantTest, TheRevealStepsAtItsTimesAndFallsThroughInOneUpdate)
{
    // The times bracket each step: the counter goes to 1 between 2.13 and 2.14, to 2 between 3.63
    // and 3.64, and to 3 between 3.69 and 3.71. The rows must stay in rising order, because one
    // body runs them all and keeps its counter from row to row.
    const struct
    {
        float time;
        int counter;
        float speed;
        bool machine;
    } cases[] = {{2.13f, 0, 0.0f, false}, {2.14f, 1, 0.0f, false}, {3.63f, 1, 0.0f, false},
                 {3.64f, 2, 0.0f, true},  {3.69f, 2, 0.0f, true},  {3.71f, 3, 4.5f, true}};
    M& body = InPlay();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.time);
        // The clip is set to the exact time and the body updated directly, so the checks do not
        // depend on where whole steps would land.
        body.GetClip(M::Clip_Reveal)->SetTime(c.time);
        body.Update(c_step);
        EXPECT_EQ(body.GetStageCounter(), c.counter);
        EXPECT_FLOAT_EQ(body.GetPlayerSpeed(), c.speed);
        // A voice of zero means that no machine sound runs. It starts with the second step, while
        // the tunnel still stands, and the speed follows with the third.
        EXPECT_EQ(body.GetEngineVoice() != 0, c.machine);
        EXPECT_EQ(body.GetStage(), &M::RevealMode);
    }
    // One update from the start goes all the way.
    M& fresh = InPlay();
    // 3.8 lies past all three times, so a single update has to take the counter from 0 to 3. A
    // machine that took one step an update would stop at 1, and a long frame would delay the doors
    // and the speed.
    fresh.GetClip(M::Clip_Reveal)->SetTime(3.8f);
    fresh.Update(c_step);
    EXPECT_EQ(fresh.GetStageCounter(), 3);
    EXPECT_TRUE(fresh.GetFrontIce()->GetController(kswString("DOORS"))->IsPlaying());
    fresh.GetClip(M::Clip_Reveal)->SetTime(6.6f);
    fresh.Update(c_step);
    EXPECT_EQ(fresh.GetStage(), &M::StageOne);
    EXPECT_FLOAT_EQ(fresh.GetPlayerSpeed(), 10.0f);
    EXPECT_TRUE(fresh.AreEyesTracking());
}

TEST_F(ovActorMutantTest, StageTwoCyclesFullZapThreeSpitsGetHimAndAPauseWithTheirShockwaves)
{
    using S = ovMutantSpitShockwave;
    // Order counts in both lists, since Shockwaves() returns the setup in the order it was handed
    // on.
    const std::vector<const S*> diagonal = {&S::s_NW, &S::s_SW, &S::s_SE, &S::s_NE};
    const std::vector<const S*> straight = {&S::s_N, &S::s_S, &S::s_E, &S::s_W};
    const struct
    {
        M::Mode mode;
        const std::vector<const S*>* shockwaves;
    } cycle[] = {{&M::FullZappyMode, nullptr},
                 {&M::SpittyMode, &diagonal},
                 {&M::SpittyMode, &straight},
                 {&M::SpittyMode, &diagonal},
                 {&M::GetHimMode, &diagonal},
                 {&M::FullZappyMode, nullptr}};
    M& body = InStage(&M::StageTwo);
    // 1000 lies between the thresholds of 1200 and 600, so the cycle can run through without the
    // next transition cutting in.
    body.SetHealth(1000.0f);
    // The setup is static and may still hold shockwaves from an earlier test. Emptied here, a set
    // that matches below must have been handed on by this cycle.
    ovMutantSpitProjectile::SetShockwaves(nullptr, 0);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        // Only the last round follows get-him and so includes the pause: about sixty steps instead
        // of thirty.
        const float before = i == 5 ? 2.0f : 1.0f;
        int steps = 0;
        // The bound of 100 steps lies beyond the longest expected wait, so a mode that does not
        // come fails the checks below instead of looping forever.
        while (body.GetMode() == nullptr && steps < 100)
        {
            Step();
            ++steps;
        }
        EXPECT_EQ(body.GetMode(), cycle[i].mode);
        // One second between attacks; the pause adds a second.
        EXPECT_NEAR(steps * c_step, before, 2.0f * c_step);
        // The zaps have no list, as they hand on no shockwaves; what an earlier spit left is not
        // checked for them.
        if (cycle[i].shockwaves != nullptr)
        {
            EXPECT_EQ(Shockwaves(), *cycle[i].shockwaves);
        }
        // Ends the attack at once, so the next round's step count measures the wait between
        // attacks and not the attack's own length.
        body.SetMode(nullptr);
    }
    // Below six hundred the transition follows.
    body.SetMode(nullptr);
    body.SetHealth(599.0f);
    Step();
    EXPECT_EQ(body.GetStage(), &M::TwoToThreeMode);
}

TEST_F(ovActorMutantTest, StageThreeSpitsInTheFirstUpdateAfterTheDualZapAndDiesBelowOne)
{
    M& body = InStage(&M::StageThree);
    EXPECT_EQ(NextMode(body, 2.0f), &M::FullDualZappyMode);
    // The zap ran its timer below zero.
    EXPECT_LE(body.GetStageTimer(), 0.0f);
    // With the timer already run out, ending the zap leaves nothing to wait for, so a single step
    // must start the spit. That start hands on six shockwaves, against stage two's four, and sets
    // the timer again to 0.8.
    body.SetMode(nullptr);
    Step();
    EXPECT_EQ(body.GetMode(), &M::SpittyMode);
    EXPECT_EQ(ovMutantSpitProjectile::GetShockwaveCount(), 6);
    EXPECT_FLOAT_EQ(body.GetStageTimer(), 0.8f);
    body.SetMode(nullptr);
    // Half a point is below the death threshold of 1. Hits can bring this about in play, because
    // their floor of 0.01 lies below that threshold too.
    body.SetHealth(0.5f);
    Step();
    EXPECT_EQ(body.GetStage(), &M::StageDead);
}

TEST_F(ovActorMutantTest, ASpitFiresPastItsTimeAndEndsWithItsClip)
{
    M& body = InStage(&M::StageTwo);
    body.SetMode(&M::SpittyMode);
    Step();
    EXPECT_TRUE(body.GetClip(M::Clip_Spit)->IsPlaying());
    // Read after the mode's first step, so the shot must come later, once the clip has passed 1.14
    // seconds. The same base then shows at the end of the clip that no second shot followed.
    const int spits = Spit(body)->m_fired;
    EXPECT_TRUE(StepUntil([&] { return Spit(body)->m_fired == spits + 1; }, 2.0f));
    EXPECT_GT(body.GetClip(M::Clip_Spit)->GetTime(), 1.14f);
    EXPECT_TRUE(StepUntil([&] { return body.GetMode() == nullptr; }, 3.0f));
    EXPECT_EQ(Spit(body)->m_fired, spits + 1);
}

TEST_F(ovActorMutantTest, TankTargetsCountOnlyWhileTheirSectionsArePlaced)
{
    M& body = InPlay();
    // A marker value: after three refused calls x must still be 7, so a refusal leaves the
    // caller's vector as it was. Index 3 lies outside the three targets, while 1 and 2 are tanks
    // whose sections are not placed yet.
    mlVector3D target(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(body.GetTargetPosition(1, target));
    EXPECT_FALSE(body.GetTargetPosition(2, target));
    EXPECT_FALSE(body.GetTargetPosition(3, target));
    EXPECT_FLOAT_EQ(target.x, 7.0f);
    ASSERT_TRUE(body.GetTargetPosition(0, target));
    EXPECT_FLOAT_EQ(target.z, spSceneUtil::GetWorldSpacePosition(body.GetBox(0)).z);
    // The left tank's section placed: its box is a target, the right one's still not.
    body.SetPlayerSpeed(10.0f);
    // At speed 10 each call scrolls 5 units, six calls to a section of 30, so 2000 calls bring
    // some 333 new sections. A quarter of them carry tanks, which makes the left one all but
    // certain to come.
    for (int i = 0; i < 2000 && body.GetPlaceIndex(4) != M::c_leftTank; ++i)
        body.HandleTunnel(0.5f);
    ASSERT_EQ(body.GetPlaceIndex(4), M::c_leftTank);
    ASSERT_TRUE(body.GetTargetPosition(1, target));
    EXPECT_FLOAT_EQ(target.y, spSceneUtil::GetWorldSpacePosition(body.GetBox(1)).y);
    // The sections are drawn at random, so the right tank may have come into the tunnel during the
    // scrolling. The expected answer is worked out from the five places instead of being taken as
    // false.
    const bool rightPlaced = [&] {
        for (int place = 0; place < 5; ++place)
            if (body.GetPlaceIndex(place) == M::c_rightTank)
                return true;
        return false;
    }();
    EXPECT_EQ(body.GetTargetPosition(2, target), rightPlaced);
}

TEST_F(ovActorMutantTest, DeathWaitsForTheCrawlCycleThenRaisesTheEventOnceAfterDie)
{
    // Registered before the body is built, so the count covers the whole run of the test.
    ovEvent::WaitEvent("MutantDeathEvent", &m_events);
    M& body = InStage(&M::StageThree);
    body.SetHealth(0.5f);
    // The tunnel has to move here: the crawl must reach the end of its cycle before the die clip
    // starts, and the position check further down needs the scroll to carry the body.
    body.SetPlayerSpeed(10.0f);
    Step();
    ASSERT_EQ(body.GetStage(), &M::StageDead);
    // Hits no longer count.
    Hit(0, 100.0f);
    EXPECT_FLOAT_EQ(body.GetHealth(), 0.5f);
    EXPECT_TRUE(StepUntil([&] { return body.GetClip(M::Clip_Die)->IsPlaying(); }, 10.0f));
    EXPECT_FALSE(body.GetClip(M::Clip_Crawl)->IsPlaying());
    EXPECT_EQ(m_events.Count("MutantDeathEvent"), 0);
    // Carried with the tunnel while it dies.
    const float x = body.GetPosition().x;
    Step();
    EXPECT_GT(body.GetPosition().x, x);
    EXPECT_TRUE(StepUntil([&] { return m_events.Count("MutantDeathEvent") > 0; }, 5.0f));
    // Two more seconds in the dead stage, enough to show an event raised again in later updates.
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_EQ(m_events.Count("MutantDeathEvent"), 1);
    EXPECT_EQ(body.GetStage(), &M::StageDead);
}

// Get-him with a spawner of the test-written level.
class ovActorMutantGetHimTest : public ovActorMutantTest
{
protected:
    // Builds on the bed's own set-up, then writes a placed level and starts the creature system on
    // it. The files must exist before Startup, which is given the database's name without folder
    // or extension. Creature 1 is the spawner; 2, 3 and 4 are the creatures that the tests look up
    // and kill by these ids.
    void SetUp() override
    {
        ovActorMutantTest::SetUp();
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetSubLevel(13);
        ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(0));
        const std::vector<ovTest::PlacementType> types = ovTest::LogicPlacementTypes();
        Write("host/creature.tmd", ovTest::TypedDictionaryText(types));
        Write("host/creature_Demo.tdb",
              ovTest::TypedDatabaseText(types, {{1,
                                                 "CreatureSpawner",
                                                 "ovCreatureSpawner",
                                                 true,
                                                 {{"SpawnList", "\"sss\""},
                                                  {"CreaturesToSpawn", "3 2 3 4"},
                                                  {"ExplicitSpawningControl", "true"}}},
                                                {2, "TestCreature", "ovTestCreature", false, {}},
                                                {3, "TestCreature", "ovTestCreature", false, {}},
                                                {4, "TestCreature", "ovTestCreature", false, {}}}));
        ovCreatureSystem::Startup("creature_Demo");
        // 1 is the id of the spawner's row. The link is set here, before a test puts a body in
        // play, so that the body can find its spawner.
        m_data.SetInteger(ovInitialCreatureData::DataElementSpawnerLink, 1);
        m_creature.SetCreatureData(&m_data);
    }
    // The body goes first, as it holds a pointer to a spawner that belongs to the creature system.
    // The systems follow, then the global options return to their empty values, and the bed's own
    // tear-down comes last.
    void TearDown() override
    {
        m_body.reset();
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        dkDictionaryManager::Shutdown();
        ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
        ovActorMutantTest::TearDown();
    }

    ovTest::PlacedTestCreatureMachine m_testMachine;
    // Handed to the creature by address, so it has to live as long as the test. One test changes
    // the link after SetUp and counts on the creature seeing that change.
    ovInitialCreatureData m_data;
};

TEST_F(ovActorMutantGetHimTest, GetHimSendsTwoCreaturesApartWhileThereIsRoomAndComesBackOnceNoneLives)
{
    // With none alive, get-him sends two. With all three of the spawner's creatures already out
    // there is no room, so the count stays at three.
    const struct
    {
        int before;
        int after;
    } cases[] = {{0, 2}, {3, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.before);
        M& body = InStage(&M::StageTwo);
        ovCreatureSpawner* spawner = body.GetSpawner();
        ASSERT_NE(spawner, nullptr);
        for (int i = 0; i < c.before; ++i)
            spawner->ForceSpawn(0);
        // Set below 10 on purpose: the check after the first mode step shows that get-him lifts a
        // low health to at least 10.
        body.SetHealth(5.0f);
        body.SetPlayerSpeed(10.0f);
        body.SetSmoothedSpeed(10.0f);
        const int spits = Spit(body)->m_fired;
        body.SetMode(&M::GetHimMode);
        EXPECT_FLOAT_EQ(body.GetPlayerSpeed(), 18.0f);
        // Section 5 is put at place 3 as soon as the mode starts, and section 6 at place 4 for the
        // way back. Neither comes from the random draw that fills the tunnel otherwise.
        EXPECT_EQ(body.GetPlaceIndex(3), 5);
        ASSERT_TRUE(StepUntil([&] { return body.GetModeStep() >= 1; }, 20.0f));
        EXPECT_GE(body.GetHealth(), 10.0f);
        EXPECT_EQ(spawner->GetActiveCount(), c.after);
        if (c.before == 0)
        {
            // 0.3490658 radians are 20 degrees, the least distance between the two spawn angles.
            EXPECT_GE(std::fabs(body.GetSpawnAngle(1) - body.GetSpawnAngle(0)), 0.3490658f);
        }
        else
        {
            // Nobody was sent, so the first angle still holds -2 pi, its value for no spawn.
            EXPECT_FLOAT_EQ(body.GetSpawnAngle(0), -c_mlTwoPi);
        }
        // Hidden once the turn has played; waiting while a creature lives.
        ASSERT_TRUE(StepUntil([&] { return !body.GetClip(M::Clip_TurnR)->IsPlaying(); }, 10.0f));
        for (int i = 0; i < 30; ++i)
            Step();
        EXPECT_EQ(body.GetModeStep(), 1);
        EXPECT_FALSE(body.GetActor()->HasAttribute(0x2));
        // Which of the three were sent is left to the spawner, so each id is asked whether it
        // lives. In the first case only two do.
        for (int id = 2; id <= 4; ++id)
            if (ovCreatureSystem::FindCreature(id)->IsAlive())
                ovCreatureSystem::FindCreature(id)->SetStatus(ovCreatureBase::StatusDead, false);
        Step();
        EXPECT_EQ(body.GetModeStep(), 2);
        EXPECT_EQ(body.GetPlaceIndex(4), 6);
        EXPECT_TRUE(StepUntil([&] { return body.GetMode() == nullptr; }, 30.0f));
        EXPECT_TRUE(body.GetActor()->HasAttribute(0x2));
        EXPECT_FLOAT_EQ(body.GetPlayerSpeed(), 10.0f);
        // The base was taken before the mode began, so get-him as a whole fires exactly one spit.
        EXPECT_EQ(Spit(body)->m_fired - spits, 1);
        // The creatures of this case are dead now. A restart loads them afresh, so that the second
        // case can send out all three.
        ovCreatureSystem::Shutdown();
        ovCreatureSystem::Startup("creature_Demo");
    }
}

TEST_F(ovActorMutantGetHimTest, ALinkToSomethingThatIsNoSpawnerGivesNoSpawnerAndGetHimGoesOn)
{
    // Row 2 is a plain test creature, so the link finds something that is no spawner. With nobody
    // to send there is nobody to wait for, and the mode must pass step 1 without a kill.
    m_data.SetInteger(ovInitialCreatureData::DataElementSpawnerLink, 2);
    M& body = InStage(&M::StageTwo);
    EXPECT_EQ(body.GetSpawner(), nullptr);
    body.SetPlayerSpeed(10.0f);
    body.SetSmoothedSpeed(10.0f);
    body.SetMode(&M::GetHimMode);
    EXPECT_TRUE(StepUntil([&] { return body.GetModeStep() >= 2; }, 30.0f));
}

TEST_F(ovActorMutantGetHimTest, AFightRunsEveryStageInOrderAndEveryModeOfItsGraphToOneDeathEvent)
{
    ovEvent::WaitEvent("MutantDeathEvent", &m_events);
    // Fixes the drawn sections and eyes, so that each run plays the same fight.
    shRandom::GetInstance()->Seed(4242);
    M& body = InPlay();
    // Starts with the stage already entered, because the loop adds only changes and compares with
    // back(), which needs an element.
    std::vector<M::Mode> stages = {body.GetStage()};
    std::vector<M::Mode> modes;
    // Ten minutes at thirty steps a second. A head hit of 20 takes 6.66, so 1500 points need about
    // 226 hits, or some 113 seconds at two a second, which leaves ample time for the stretches
    // where hits do not count.
    for (int step = 0; step < 30 * 600 && m_events.Count("MutantDeathEvent") == 0; ++step)
    {
        // The player shoots the head twice a second and every tank it can see.
        if (step % 15 == 0)
            Hit(0, 20.0f);
        mlVector3D tank;
        // Target 0 is the head, so the tanks are targets 1 and 2 while their exploded flags are
        // numbered 0 and 1.
        for (int t = 1; t <= 2; ++t)
            if (body.GetTargetPosition(t, tank) && !body.IsTankExploded(t - 1))
                Hit(t, 1.0f);
        // And kills what get-him sends.
        if (body.GetMode() == &M::GetHimMode && body.GetModeStep() == 1)
            for (int id = 2; id <= 4; ++id)
                if (ovCreatureSystem::FindCreature(id)->IsAlive())
                    ovCreatureSystem::FindCreature(id)->SetStatus(ovCreatureBase::StatusDead, false);
        Step();
        if (body.GetStage() != stages.back())
            stages.push_back(body.GetStage());
        // Modes repeat through the cycles, so each is noted once and only its presence is checked
        // later. The stages are compared as an exact sequence.
        if (body.GetMode() != nullptr && std::find(modes.begin(), modes.end(), body.GetMode()) == modes.end())
            modes.push_back(body.GetMode());
    }
    EXPECT_EQ(stages, (std::vector<M::Mode>{&M::RevealMode, &M::StageOne, &M::OneToTwoMode, &M::StageTwo,
                                            &M::TwoToThreeMode, &M::StageThree, &M::StageDead}));
    for (M::Mode mode : {&M::ZappyMode, &M::FullZappyMode, &M::FullDualZappyMode, &M::SpittyMode, &M::GetHimMode})
        EXPECT_NE(std::find(modes.begin(), modes.end(), mode), modes.end());
    // Which tank comes along depends on the drawn sections, so either side's pain will do.
    EXPECT_TRUE(std::find(modes.begin(), modes.end(), &M::LeftPainMode) != modes.end() ||
                std::find(modes.begin(), modes.end(), &M::RightPainMode) != modes.end());
    EXPECT_EQ(m_events.Count("MutantDeathEvent"), 1);
}

} // namespace mutantStageTest
