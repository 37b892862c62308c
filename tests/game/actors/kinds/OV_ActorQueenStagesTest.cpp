// The Queen's fight on her figure built in code, stepped at 30 Hz: the attack order of each stage,
// her tentacle attacks, her turns, the summoning, the slip into the death cinema and the swipes that
// bend the railing.

#include "tests/game/support/OV_QueenBed.h"

#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationProcedural.h"
#include "render/scene/SP_SceneUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

namespace queenFightTest
{

using Q = ovActorQueen;
using T = ovActorQueenTentacle;

// Adds two readings to the bed: a short name for the running attack, so that an order of attacks
// can be compared as a list of strings, and the number of shots the tentacles have fired so far.
class ovActorQueenStagesTest : public ovTest::QueenBed
{
protected:
    // What the mode now running is.
    static std::string Label(const Q& body)
    {
        const Q::Mode mode = body.GetMode();
        // One mode serves three labels. The style is asked first, so an attack all at once reads
        // "all" whatever the reverse flag says; only one after another tells "seq" from "seqR".
        if (mode == &Q::FireTentaclesMode)
            return body.GetTentacleStyle() == Q::TentacleStyle_AllAtOnce ? "all"
                   : body.IsReverseOrder()                               ? "seqR"
                                                                         : "seq";
        const std::pair<Q::Mode, const char*> names[] = {
            {&Q::RoarMode, "roar"},         {&Q::FlameMode, "flame"},      {&Q::LeftSwipeMode, "lswipe"},
            {&Q::RightSwipeMode, "rswipe"}, {&Q::TurnCWMode, "cw"},        {&Q::TurnCCWMode, "ccw"},
            {&Q::LowTurnCWMode, "lowcw"},   {&Q::LowTurnCCWMode, "lowccw"}};
        for (const auto& [m, name] : names)
            if (m == mode)
                return name;
        // No mode gives an empty string. A mode missing from the table gives "?", which shows up
        // as a mismatch in the compared order instead of passing unnoticed.
        return mode == nullptr ? "" : "?";
    }
    int TentacleShots() const
    {
        int shots = 0;
        for (int i = 0; i < Q::c_tentacleCount; ++i)
            shots += static_cast<ovTest::RecordingWeapon*>(m_body->GetTentacle(i)->GetWeapon())->m_fired;
        return shots;
    }
};

// Samples the fight once a step and turns it into three lists: what started, when it started and
// when it ended. Starts and ends are then paired to measure the waits.
TEST_F(ovActorQueenStagesTest, EachStageAttacksInItsOrderWaitingItsTimerOnlyBetweenAttacks)
{
    const struct
    {
        const char* name;
        Q::Mode stage;
        float health;
        float player;
        std::vector<std::string> order;
        // The first attack is checked against a range because stage three's may come anywhere from
        // 1 to 2 s; for the other two stages both ends are the same.
        float firstFrom;
        float firstTo;
        std::vector<float> waits; // from the end of one attack to the start of the next
    } cases[] = {
        {"one",
         &Q::StageOne,
         450.0f,
         0.0f,
         {"seq", "all", "roar", "seq", "all", "summon"},
         3.0f,
         3.0f,
         {2.5f, 2.5f, 1.5f, 2.5f, 2.5f}},
        {"two",
         &Q::StageTwo,
         200.0f,
         -10.0f,
         {"roar", "seqR", "all", "lswipe", "seqR", "summon"},
         0.0f,
         0.0f,
         {2.0f, 2.5f, 2.5f, 2.0f, 2.5f}},
        {"three",
         &Q::StageThree,
         100.0f,
         0.0f,
         {"flame", "seq", "flame", "seqR", "flame"},
         1.0f,
         2.0f,
         {2.0f, 4.0f, 2.0f, 4.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Q& body = InPlay();
        PlayerAt(c.player);
        body.SetHealth(c.health);
        // InPlay already leaves her in stage one, so only the other stages are set by hand.
        if (c.stage != &Q::StageOne)
            body.SetStage(c.stage);
        std::vector<std::string> order;
        std::vector<float> starts;
        std::vector<float> ends;
        bool running = false;
        // The cap of 2000 steps, about 67 s at 30 Hz, makes a fight that gets stuck fail the
        // comparison below instead of running for ever.
        for (int step = 1; step <= 2000 && order.size() < c.order.size(); ++step)
        {
            Step();
            const float now = static_cast<float>(step) * c_step;
            // The summoning is a stage and not a mode, so Label cannot name it. It is looked for
            // first and closes the case.
            if (body.GetStage() == &Q::StageGetHim)
            {
                order.push_back("summon");
                starts.push_back(now);
                break;
            }
            // Only changes are recorded: a start is a step with a mode after one without, and an
            // end is the opposite. Two modes with no idle step between them would count as one
            // attack.
            if (!running && body.GetMode() != nullptr)
            {
                order.push_back(Label(body));
                starts.push_back(now);
            }
            else if (running && body.GetMode() == nullptr)
                ends.push_back(now);
            running = body.GetMode() != nullptr;
        }
        EXPECT_EQ(order, c.order);
        // Guards starts[0] below, which must not be read when nothing happened at all.
        ASSERT_FALSE(starts.empty());
        // The first attack picks in the update its timer runs out.
        EXPECT_GE(starts[0], c.firstFrom - 1e-4f);
        EXPECT_LE(starts[0], c.firstTo + 2.0f * c_step + 1e-4f);
        // Attack i's end is paired with the start of attack i + 1: in stage one the first pair is
        // the end of "seq" and the start of "all", 2.5 s apart. The extra bounds keep a fight that
        // stopped early from reading past the lists, and the step and a half of slack covers times
        // sampled once a step.
        for (size_t i = 0; i < c.waits.size() && i < ends.size() && i + 1 < starts.size(); ++i)
            EXPECT_NEAR(starts[i + 1] - ends[i], c.waits[i], 1.5f * c_step) << i;
        EXPECT_FALSE(body.IsDead());
    }
}

TEST_F(ovActorQueenStagesTest, StageOnesTentacleAttacksFlingEveryTentacleAndStageThreesFlameFiresOnce)
{
    Q& body = InPlay();
    for (int step = 0; step < 2000 && body.GetStage() == &Q::StageOne; ++step)
        Step();
    // Two attacks one after another and two all at once.
    EXPECT_EQ(TentacleShots(), 12);

    InPlay();
    m_body->SetHealth(100.0f);
    m_body->SetStage(&Q::StageThree);
    while (m_body->GetMode() != &Q::FlameMode)
        Step();
    // The breath is heard as soon as the mode runs, while the shot itself comes later in it:
    // nothing has been fired yet here, and exactly one shot has been by the time the mode ends.
    EXPECT_EQ(Voices(ovSoundList::Queen_FlameBreath), 6);
    EXPECT_EQ(Howl(*m_body)->m_fired, 0);
    while (m_body->GetMode() == &Q::FlameMode)
        Step();
    EXPECT_EQ(Howl(*m_body)->m_fired, 1);
    EXPECT_FALSE(m_body->IsFlamePending());
}

TEST_F(ovActorQueenStagesTest, TentacleAttacksFlingEachIdleTentacleOnceInTheirOrder)
{
    const struct
    {
        const char* name;
        int style;
        bool reverse;
        // In the case with tentacle 1 dead, the attack all at once falls back to flings a second
        // apart. The dead tentacle still takes its turn, so the order stays 0, 1, 2.
        int dead;     // a tentacle that is dead, or -1
        int flinging; // a tentacle still flinging, or -1
        std::vector<int> order;
        float apart; // seconds between flings
    } cases[] = {
        {"one after another", Q::TentacleStyle_OneAfterAnother, false, -1, -1, {0, 1, 2}, 1.0f},
        {"reversed", Q::TentacleStyle_OneAfterAnother, true, -1, -1, {2, 1, 0}, 1.0f},
        {"all at once", Q::TentacleStyle_AllAtOnce, false, -1, -1, {0, 1, 2}, 0.0f},
        {"all at once with one dead", Q::TentacleStyle_AllAtOnce, false, 1, -1, {0, 1, 2}, 1.0f},
        {"one still flinging", Q::TentacleStyle_OneAfterAnother, false, -1, 0, {1, 2}, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Q& body = InPlay();
        // Stage one runs the mode; its own next attack is far off.
        body.SetAttackTimer(100.0f);
        if (c.dead >= 0)
            body.GetTentacle(c.dead)->SetHealth(0.0f);
        if (c.flinging >= 0)
        {
            // Half a second into the clip, so the tentacle is in the middle of its own fling when
            // the attack begins.
            body.GetTentacle(c.flinging)->SetMode(&T::FlingMode);
            body.GetTentacle(c.flinging)->GetClip(T::Clip_Fling)->SetTime(0.5f);
        }
        // Filled before the attack starts, so a tentacle that is already flinging does not count
        // as newly started. That is why its case expects 1, 2 and not 0, 1, 2.
        bool flinging[3] = {};
        for (int i = 0; i < 3; ++i)
            flinging[i] = body.GetTentacle(i)->GetMode() == &T::FlingMode;
        body.SetTentacleStyle(c.style);
        body.SetReverseOrder(c.reverse);
        body.SetMode(&Q::FireTentaclesMode);
        std::vector<int> order;
        std::vector<int> steps;
        // 150 steps are 5 s, enough for three flings a second apart and for the mode to clear
        // itself, as checked at the end.
        for (int step = 1; step <= 150; ++step)
        {
            Step();
            if (step == 1 && c.flinging >= 0)
            {
                // Passed over, and counted.
                EXPECT_EQ(body.GetCountFired(), 1);
                // The clip has moved on from 0.5 s, so the attack did not restart the fling.
                EXPECT_GT(body.GetTentacle(c.flinging)->GetClip(T::Clip_Fling)->GetTime(), 0.5f);
            }
            for (int i = 0; i < 3; ++i)
            {
                const bool now = body.GetTentacle(i)->GetMode() == &T::FlingMode;
                // A fling counts in the step it begins, not in the steps it goes on for.
                if (now && !flinging[i])
                {
                    order.push_back(i);
                    steps.push_back(step);
                }
                flinging[i] = now;
            }
        }
        EXPECT_EQ(order, c.order);
        for (size_t i = 1; i < steps.size(); ++i)
            EXPECT_NEAR(static_cast<float>(steps[i] - steps[i - 1]) * c_step, c.apart, 1.5f * c_step);
        EXPECT_EQ(body.GetMode(), nullptr);
    }
}

// She turns by a fixed eighth of a circle and not by the player's angle: 30 degrees is enough to
// start the turn, and it ends at 45.
TEST_F(ovActorQueenStagesTest, APlayerThirtyDegreesCounterClockwiseTurnsHerFortyFiveDegreesOverTheRotation)
{
    Q& body = InPlay();
    PlayerAt(30.0f);
    Step();
    ASSERT_EQ(body.GetMode(), &Q::TurnCCWMode);
    // Starts at one because the step that began the turn is part of its length.
    int steps = 1;
    float yaw = body.GetYaw();
    while (body.GetMode() == &Q::TurnCCWMode && steps < 200)
    {
        Step();
        ++steps;
        // The yaw only grows on the way.
        EXPECT_GE(body.GetYaw(), yaw - 1e-6f);
        yaw = body.GetYaw();
    }
    EXPECT_NEAR(static_cast<float>(steps) * c_step, ovTest::QueenModel::c_rotateLength, 2.0f * c_step);
    // Compared without a loose tolerance: the turn has to end on 45 degrees itself, not near it.
    EXPECT_FLOAT_EQ(body.GetYaw(), 0.25f * c_mlPi);
    EXPECT_FALSE(body.GetClip(Q::Clip_CCWRotate)->IsPlaying());
    // The body turns through "GOD"; the stage's wait has not run while she turned.
    Step();
    const mlQuaternion god = body.GetProcedural(Q::Procedural_God)->GetRotation();
    const mlQuaternion want(mlAxis_Z, 0.25f * c_mlPi);
    EXPECT_NEAR(god.z, want.z, 1e-5f);
    EXPECT_NEAR(god.w, want.w, 1e-5f);
    // She now faces 45 degrees with the player at 30, and the 15 left over start no new turn.
    EXPECT_EQ(body.GetMode(), nullptr);
    // Stage one's first wait is 3 s and just the one step after the turn has come off it, which
    // leaves about 2.967 s.
    EXPECT_NEAR(body.GetAttackTimer(), 3.0f - c_step, 1e-5f);
}

TEST_F(ovActorQueenStagesTest, WithoutASpawnerTheSummoningHowlsLowersHerAndGoesBackToStageOne)
{
    Q& body = InPlay();
    ASSERT_EQ(body.GetSpawner(), nullptr);
    body.SetStage(&Q::StageGetHim);
    Step();
    EXPECT_TRUE(body.GetClip(Q::Clip_Roar)->IsPlaying());
    EXPECT_EQ(Voices(ovSoundList::Queen_Howl), 6);
    EXPECT_EQ(body.GetAttackStep(), 1);
    // Holds each attack step once, as it is first seen; the first Step above has already brought
    // her to step 1.
    std::vector<int> stepsSeen = {1};
    int updates = 1;
    while (body.GetStage() == &Q::StageGetHim && updates < 1000)
    {
        Step();
        ++updates;
        // The stage is asked again because the update that leaves the summoning may change the
        // step too, and that value belongs to stage one.
        if (body.GetStage() == &Q::StageGetHim && body.GetAttackStep() != stepsSeen.back())
            stepsSeen.push_back(body.GetAttackStep());
        if (body.GetAttackStep() == 2)
        {
            EXPECT_TRUE(body.GetClip(Q::Clip_Lower)->IsPlaying());
        }
    }
    EXPECT_EQ(stepsSeen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(body.GetStage(), &Q::StageOne);
    // The roar's end (1.4 of 2.0 at 0.6), the lowering and the roar change, each of 1.0 at 0.6.
    EXPECT_NEAR(static_cast<float>(updates) * c_step, (1.4f + 1.0f + 1.0f) / 0.6f, 4.0f * c_step);
    // She comes back to stage one with the twist clip at its middle.
    EXPECT_FLOAT_EQ(body.GetClip(Q::Clip_Twist)->GetTime(), 0.5f * body.GetClip(Q::Clip_Twist)->GetLength());
}

TEST_F(ovActorQueenStagesTest, AfterTheSlipTheDeathCinemaIsAskedForHalfASecondLaterAndEveryUpdateAfter)
{
    Q& body = InPlay();
    ovEvent::WaitEvent("StartQueenDeathCinema", &m_events);
    // So little health makes stage three give way in its very first update.
    body.SetHealth(0.05f);
    body.SetStage(&Q::StageThree);
    Step();
    // Despite its name ThreeToFourMode is held as a stage here, so it is read with GetStage.
    ASSERT_EQ(body.GetStage(), &Q::ThreeToFourMode);
    int updates = 0;
    while (body.GetStage() == &Q::ThreeToFourMode && updates < 200)
    {
        Step();
        ++updates;
    }
    ASSERT_EQ(body.GetStage(), &Q::StageFour);
    EXPECT_NEAR(static_cast<float>(updates) * c_step, ovTest::QueenModel::c_clipLength / 0.6f, 2.0f * c_step);
    // Reaching stage four sends nothing by itself; the half second counted below comes first.
    EXPECT_EQ(m_events.Count("StartQueenDeathCinema"), 0);
    int quiet = 0;
    while (m_events.Count("StartQueenDeathCinema") == 0 && quiet < 100)
    {
        Step();
        ++quiet;
    }
    EXPECT_NEAR(static_cast<float>(quiet) * c_step, 0.5f, 1.5f * c_step);
    // Starts at two because the loop above stopped on the first event. One more has to follow in
    // each step, up to five.
    for (int i = 2; i <= 5; ++i)
    {
        Step();
        EXPECT_EQ(m_events.Count("StartQueenDeathCinema"), i);
    }
    // The cut-scene takes over.
    body.StartCutScene();
    // The count stays at five: once the cut-scene has begun, an update no longer asks for it.
    Step();
    EXPECT_EQ(m_events.Count("StartQueenDeathCinema"), 5);
}

TEST_F(ovActorQueenStagesTest, ASwipeBendsTheRailingAtItsFistEveryUpdateAndReachesWithItsArm)
{
    for (const bool left : {true, false})
    {
        SCOPED_TRACE(left);
        Q& body = InPlay();
        // The listener is still waiting from the round before. It is taken off and its records are
        // emptied, so that the right swipe's events are counted from zero.
        ovEvent::UnwaitEvent(&m_events);
        m_events.m_names.clear();
        m_events.m_texts.clear();
        ovEvent::WaitEvent("Incidental", &m_events);
        body.SetAttackTimer(100.0f);
        // Howls are counted as a difference, since those of the first swipe may still be among the
        // voices.
        const int howls = Voices(ovSoundList::Queen_Howl);
        body.SetMode(left ? &Q::LeftSwipeMode : &Q::RightSwipeMode);
        // No step has run yet, so setting the mode is enough to start the howl.
        EXPECT_EQ(Voices(ovSoundList::Queen_Howl) - howls, 6);
        const Q::Box fist = left ? Q::Box_LFist : Q::Box_RFist;
        bkAnimationController* swipe = body.GetClip(left ? Q::Clip_LSwipe : Q::Clip_RSwipe);
        bkAnimationIKController* arm = left ? body.GetLeftArm() : body.GetRightArm();
        int updates = 0;
        while (body.GetMode() != nullptr && updates < 200)
        {
            Step();
            ++updates;
            // One event for each update, no more and no fewer. It is an ASSERT because the text is
            // read from the back of the list below.
            ASSERT_EQ(static_cast<int>(m_events.m_texts.size()), updates);
            const mlVector3D at = spSceneUtil::GetWorldSpacePosition(body.GetBox(fist));
            char want[128];
            // The whole text is compared, so the fist's place has to agree to six decimals. It is
            // read after the update, which means the event must carry the fist's place of that
            // same update.
            std::snprintf(want, sizeof(want), "DistortQueenRailing %f %f %f 3.000000",
                          static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z));
            EXPECT_EQ(m_events.m_texts.back(), want);
            // Over the first 0.5 s of the clip the arm's weight rises evenly from 0 to 1: at 0.25
            // s it is 0.5. This is the clip's own time, not the seconds stepped.
            if (swipe->GetTime() < 0.5f)
            {
                EXPECT_NEAR(arm->GetIKData().m_overrideWeight, swipe->GetTime() / 0.5f, 1e-5f);
            }
        }
        // It ends 0.4 s before the swipe does.
        EXPECT_NEAR(static_cast<float>(updates) * c_step, (ovTest::QueenModel::c_swipeLength - 0.4f) / 0.6f,
                    2.0f * c_step);
        // With the mode over, a further step must send nothing.
        Step();
        EXPECT_EQ(static_cast<int>(m_events.m_texts.size()), updates);
    }
}

} // namespace queenFightTest
