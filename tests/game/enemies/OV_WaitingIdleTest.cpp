// The waiting idle on the command test body (clips "TURN" 1 s, "RELAX" 0.5 s and the fidgets "FIDGETA",
// "FIDGETB", "FIDGETC" 0.4 s; the body at the origin facing +x) with a stand-in player: the turn timed
// to the angle and sped up behind, the relax at once when facing, the fidget draw, the two stops, the
// stillness at health 0 and the refused records.

#include "game/enemies/OV_WaitingIdle.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "shell/SH_Random.h"
#include "support/ML_Euler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace waitingIdleTest
{

using ovCommandTest::c_step;

// The record stores the addresses of these strings, not copies of the text, so they stand at
// namespace scope and outlive the records that point at them.
const kswString c_turn("TURN");
const kswString c_relax("RELAX");
const kswString c_fidgetA("FIDGETA");
const kswString c_fidgetB("FIDGETB");
const kswString c_fidgetC("FIDGETC");
constexpr float c_pi = 3.14159265f;

class ovWaitingIdleTest : public ovCommandTest::Fixture
{
protected:
    // The body has to exist before its address goes into the record, and the clip names in the
    // record must match those given to MakeBody. Tests that need another delay or fewer fidgets
    // change m_data afterwards, before they build their command.
    void SetUp() override
    {
        Fixture::SetUp();
        MakeBody({{"TURN", 1.0f}, {"RELAX", 0.5f}, {"FIDGETA", 0.4f}, {"FIDGETB", 0.4f}, {"FIDGETC", 0.4f}});
        m_data.m_turnAnimName = &c_turn;
        m_data.m_relaxAnimName = &c_relax;
        m_data.m_fidgetAnimNames[0] = &c_fidgetA;
        m_data.m_fidgetAnimNames[1] = &c_fidgetB;
        m_data.m_fidgetAnimNames[2] = &c_fidgetC;
        m_data.m_actor = m_body.get();
    }
    // Yaw in radians about z: 0 faces +x and a positive value turns towards +y, the same
    // convention as std::atan2(y, x) on the player's place.
    float Heading() const { return mlEulerAnglesFromQuaternion(m_actor->GetOrientation()).z; }
    // Steps until the command rests (or the time runs out); the seconds taken.
    float RunUntilResting(ovWaitingIdle& idle, float dt = c_step)
    {
        // The 20 s limit lets a command that does not come to rest fail the checks that follow
        // instead of hanging the run.
        float t = 0.0f;
        while (!idle.IsResting() && t < 20.0f)
        {
            Step(idle, dt);
            t += dt;
        }
        return t;
    }

    ovWaitingIdleStaticData m_data;
};

TEST_F(ovWaitingIdleTest, TheTurnIsTimedToTheAngleAndSpedUpBehindUpToTheUnscaledMaximum)
{
    // The expected factor is 1 times the speed scale at the side and climbs to 3 straight behind.
    // A player at (-10, 10) is at 135 degrees, half way from 90 to 180, so 1 + 0.5 * (3 - 1) = 2.
    // The first row lies at atan2(0.13, 10) = 0.0130 rad, just inside the limit.
    const struct
    {
        mlVector3D player;
        float speedScale;
        float turnSpeed;   // the factor
        bool turns;
        bool reverse;
    } cases[] = {
        // Within 0.0137078 rad: no turn.
        {mlVector3D(10.0f, 0.13f, 0.0f), 1.0f, 1.0f, false, false},
        // At the side: the base speed, backwards for the negative side.
        {mlVector3D(0.0f, 10.0f, 0.0f), 1.0f, 1.0f, true, false},
        {mlVector3D(0.0f, -10.0f, 0.0f), 2.0f, 2.0f, true, true},
        // Straight behind (a hair to the left): the record's maximum, whatever the speed scale.
        {mlVector3D(-10.0f, 0.001f, 0.0f), 2.0f, 3.0f, true, false},
        {mlVector3D(-10.0f, 0.001f, 0.0f), 0.5f, 3.0f, true, false},
        // Half way round from the side: half way to the maximum.
        {mlVector3D(-10.0f, 10.0f, 0.0f), 1.0f, 2.0f, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "player (" << c.player.x << ", " << c.player.y << ") scale " << c.speedScale);
        // The cases share one body, which the previous case left turned. Without this reset the
        // angle to the player would no longer be the atan2 computed below.
        m_actor->SetOrientation(mlQuaternionIdentity);
        m_body->m_speedScale = c.speedScale;
        ovCommandTest::Player player(c.player);
        const float angle = std::atan2(c.player.y, c.player.x);
        ovWaitingIdle idle(&m_data);
        ASSERT_TRUE(idle.Start());
        EXPECT_TRUE(idle.IsActive());
        EXPECT_FALSE(idle.IsMoving());
        EXPECT_NEAR(idle.GetTurnSpeed(), c.turnSpeed, 1e-3f);
        bkAnimationController* turn = Controller("TURN");
        EXPECT_EQ(turn->IsPlaying(), c.turns);
        // Facing already, the command skips the turn: the relax is playing from time 0 straight
        // after Start, with no step in between.
        if (!c.turns)
        {
            EXPECT_TRUE(idle.IsRelaxing());
            EXPECT_TRUE(Controller("RELAX")->IsPlaying());
            EXPECT_EQ(Controller("RELAX")->GetTime(), 0.0f);
            idle.SnapStop();
            continue;
        }
        EXPECT_TRUE(idle.IsTurning());
        EXPECT_EQ(turn->GetPlayReverse(), c.reverse);
        // A reversed clip begins at its end, so the 1 s turn starts at 1.0 for the negative side
        // and at 0.0 otherwise.
        EXPECT_EQ(turn->GetTime(), c.reverse ? 1.0f : 0.0f);
        // Factor 1 means a quarter turn per second. Straight behind, factor 3 gives 4.71 rad/s, so
        // the half turn takes 0.67 s and the 1 s clip has to play at 4.71 / 3.14 = 1.5 to end with
        // it.
        const float rate = c.turnSpeed * (c_pi / 2.0f);
        EXPECT_NEAR(idle.GetTurnRate(), rate, 2e-3f);
        // Played at rate / |a| of its length per second: as long as the body's turn.
        EXPECT_NEAR(turn->GetPlaybackSpeed(), idle.GetTurnRate() / std::fabs(angle), 1e-4f);
        // A step much finer than the usual one keeps the error of the timing small: the tolerance
        // below is three steps, 6 ms, against a shortest turn of 0.5 s.
        const float dt = 0.002f;
        float turning = 0.0f;
        while (idle.IsTurning() && turning < 10.0f)
        {
            Step(idle, dt);
            turning += dt;
        }
        EXPECT_NEAR(turning, std::fabs(angle) / rate, 3.0f * dt);
        // Magnitudes are compared because a heading close to half a turn can come out of the Euler
        // conversion as either +pi or -pi.
        EXPECT_NEAR(std::fabs(Heading()), std::fabs(angle), 0.02f);
        EXPECT_TRUE(idle.IsRelaxing());
        idle.SnapStop();
    }
}

TEST_F(ovWaitingIdleTest, TheRelaxTweensInThenHoldsItsEndAndFidgetsFollowQuietSpellsOfTheDelay)
{
    ovCommandTest::Player player(mlVector3D(10.0f, 0.0f, 0.0f));
    ovWaitingIdle idle(&m_data);
    idle.Start();
    bkAnimationController* relax = Controller("RELAX");
    // The weight is 0 right after Start and 1 once at rest, which is how the tween in shows
    // itself.
    EXPECT_EQ(relax->GetWeight(), 0.0f);
    EXPECT_EQ(relax->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
    EXPECT_EQ(relax->GetTweenType(), bkAnimationTweenType::eased);
    RunUntilResting(idle);
    EXPECT_EQ(relax->GetTime(), 0.5f);
    // At rest the clip is still playing but at speed 0, so the body keeps the last pose of the
    // relax. A later smooth stop has to give the speed back.
    EXPECT_EQ(relax->GetPlaybackSpeed(), 0.0f);
    EXPECT_EQ(relax->GetPriority(), 0.0f);
    EXPECT_TRUE(relax->IsPlaying());
    EXPECT_EQ(relax->GetWeight(), 1.0f);

    // The first fidget starts once more than 2 s of quiet have passed; the draw picks which.
    const uint32_t state = m_random->GetGenerator().GetState();
    // Repeats the generator's next step by hand, without drawing, to foretell the fidget. The low
    // 16 bits are scaled to 0..2: 30000 * 3 = 90000, and 90000 >> 16 is 1. It holds only if
    // nothing else draws between here and the fidget's start.
    const uint32_t drawn = (((state * 3141u + 13867u) & 0xFFFFu) * 3u) >> 16;
    float quiet = 0.0f;
    auto anyFidget = [this] {
        return Controller("FIDGETA")->IsPlaying() || Controller("FIDGETB")->IsPlaying() ||
               Controller("FIDGETC")->IsPlaying();
    };
    while (!anyFidget() && quiet < 5.0f)
    {
        Step(idle);
        quiet += c_step;
    }
    // The delay must be exceeded, not just reached, and the start shows in a later step, hence two
    // steps on top of the 2 s. The tolerance takes up the rounding of the summed steps.
    EXPECT_NEAR(quiet, 2.0f + 2.0f * c_step, 1.5f * c_step);
    const char* const names[] = {"FIDGETA", "FIDGETB", "FIDGETC"};
    EXPECT_TRUE(Controller(names[drawn])->IsPlaying());
    EXPECT_EQ(Controller(names[drawn])->GetWeight(), 1.0f);
}

TEST_F(ovWaitingIdleTest, OnlyTheFidgetsPresentArePlayedAndWithoutAnyTheBodyRests)
{
    ovCommandTest::Player player(mlVector3D(10.0f, 0.0f, 0.0f));
    // The short delay fits many fidgets into the run. With slots 1 and 2 empty, the draw may not
    // land on a missing clip and has to give the first one again and again.
    m_data.m_fidgetDelay = 0.1f;
    m_data.m_fidgetAnimNames[1] = nullptr;
    m_data.m_fidgetAnimNames[2] = nullptr;
    {
        ovWaitingIdle idle(&m_data);
        idle.Start();
        int starts = 0;
        bool wasPlaying = false;
        for (int i = 0; i < 900; ++i)
        {
            Step(idle);
            EXPECT_FALSE(Controller("FIDGETB")->IsPlaying());
            EXPECT_FALSE(Controller("FIDGETC")->IsPlaying());
            const bool playing = Controller("FIDGETA")->IsPlaying();
            // Counts the change from idle to playing, so a fidget that lasts several steps counts
            // once.
            starts += playing && !wasPlaying ? 1 : 0;
            wasPlaying = playing;
        }
        EXPECT_GT(starts, 20);
        idle.SnapStop();
    }
    // With no fidget left to draw, the command has to stay at rest with the relax held, even
    // though the delay runs out many times in 300 steps.
    m_data.m_fidgetAnimNames[0] = nullptr;
    ovWaitingIdle idle(&m_data);
    idle.Start();
    for (int i = 0; i < 300; ++i)
        Step(idle);
    EXPECT_TRUE(idle.IsResting());
    EXPECT_TRUE(Controller("RELAX")->IsPlaying());
}

TEST_F(ovWaitingIdleTest, ASmoothStopEndsATurnOrRelaxAtOnceAndFromRestPlaysTheRelaxBackwards)
{
    ovCommandTest::Player player(mlVector3D(0.0f, 10.0f, 0.0f));
    {
        ovWaitingIdle idle(&m_data);
        idle.Start();
        Step(idle);
        ASSERT_TRUE(idle.IsTurning());
        idle.SmoothStop();
        EXPECT_FALSE(idle.IsActive());
        EXPECT_FALSE(Controller("TURN")->IsPlaying());
    }
    player.MoveTo(mlVector3D(10.0f, 0.0f, 0.0f));
    // The step above has already turned the body a little, so it is set back to face the player's
    // new place. Otherwise this command could begin with a turn instead of the relax.
    m_actor->SetOrientation(mlQuaternionIdentity);
    {
        ovWaitingIdle idle(&m_data);
        idle.Start();
        Step(idle);
        ASSERT_TRUE(idle.IsRelaxing());
        idle.SmoothStop();
        EXPECT_FALSE(idle.IsActive());
        EXPECT_FALSE(Controller("RELAX")->IsPlaying());
        // The stopped clip is handed back at normal speed, so whoever plays it next does not
        // inherit a changed one.
        EXPECT_EQ(Controller("RELAX")->GetPlaybackSpeed(), 1.0f);
    }
    // Without a delay a fidget can start as soon as the body rests, so the two steps after resting
    // bring the stop into the fidgets and not just the held relax.
    m_data.m_fidgetDelay = 0.0f;
    ovWaitingIdle idle(&m_data);
    idle.Start();
    RunUntilResting(idle);
    Step(idle);
    Step(idle);
    idle.SmoothStop();
    ASSERT_TRUE(idle.IsStoppingSmoothly());
    bkAnimationController* relax = Controller("RELAX");
    EXPECT_TRUE(relax->GetPlayReverse());
    EXPECT_EQ(relax->GetPlaybackSpeed(), 1.0f);
    // The way out starts from the held end of the relax, 0.5 s, and runs back to 0 at speed 1.
    // That is why the command stays active for about 0.5 s more.
    EXPECT_EQ(relax->GetTime(), 0.5f);
    for (const char* name : {"FIDGETA", "FIDGETB", "FIDGETC"})
        EXPECT_EQ(Controller(name)->GetTweenType(), bkAnimationTweenType::eased) << name;
    float t = 0.0f;
    while (idle.IsActive() && t < 2.0f)
    {
        Step(idle);
        t += c_step;
    }
    EXPECT_NEAR(t, 0.5f, 1.5f * c_step);
    EXPECT_FALSE(relax->IsPlaying());
}

TEST_F(ovWaitingIdleTest, NothingAdvancesWhileTheHealthIsGone)
{
    ovCommandTest::Player player(mlVector3D(0.0f, 10.0f, 0.0f));
    ovWaitingIdle idle(&m_data);
    idle.Start();
    // Health is taken after Start, with the turn under way. At the base speed this quarter turn
    // would last about 1 s; here the heading has to stay at exactly 0, so not even one step may
    // have turned the body.
    m_body->m_health = 0.0f;
    for (int i = 0; i < 90; ++i)
        Step(idle);
    EXPECT_TRUE(idle.IsTurning());
    EXPECT_EQ(Heading(), 0.0f);
}

TEST_F(ovWaitingIdleTest, ARecordWithoutDataOrActorIsFatal)
{
    // The comma operator runs FatalToStderr before the constructor, so the message reaches the
    // stream that EXPECT_DEATH matches. The statement runs in a child process, which leaves this
    // one as it was.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovWaitingIdle{nullptr}), "ovWaitingIdle::ovWaitingIdle no static data");
    ovWaitingIdleStaticData bare;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovWaitingIdle{&bare}), "ovWaitingIdle::ovWaitingIdle no actorBase");
}

} // namespace waitingIdleTest
