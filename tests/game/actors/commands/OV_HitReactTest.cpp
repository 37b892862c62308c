// The hit reactions on the command test body: clips "HIT" (0.5 s), "HIT1" (0.3 s) and "HIT2" (0.4 s);
// the Vovudedo's body records the turns it is asked for and turns for as long as the test says.

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/actors/commands/OV_HitReact.h"

#include <gtest/gtest.h>

namespace hitReactTest
{

namespace
{

using ovCommandTest::c_step;

const kswString c_hit("HIT");
const kswString c_hit1("HIT1");
const kswString c_hit2("HIT2");
// Matches none of the clips given to MakeBody, so looking up its controller fails.
const kswString c_missing("NONE");

// Turns on the spot while the test says so, facing what its turn control was given.
class TurningBody : public ovCommandTest::Body
{
public:
    // The wrapper is given the address of m_interest, which is declared before m_control and so
    // already exists at this point. What the reaction writes through the wrapper can then be read
    // from m_interest.
    explicit TurningBody(bkAnimationActor* actor) : Body(actor), m_control(&m_interest) {}

    ovActorInterestPointInfo2Wrapper* GetTurnOnSpotControl() override { return &m_control; }
    // Only counts and remembers the request. The turn lasts until a test clears m_turning, which
    // lets the test choose the step in which it ends.
    void StartTurnOnSpot(bool) override
    {
        ++m_turns;
        m_turning = true;
    }
    bool IsTurnOnSpotActive() override { return m_turning; }

    ovActorInterestPointInfo2 m_interest;
    ovActorInterestPointInfo2Wrapper m_control;
    int m_turns = 0;
    bool m_turning = false;
};

// Offers two bodies on one actor: the plain one for simple reactions and the turning one for the
// Vovudedo. Both drive the same controllers, so Controller gives the right clip in either case.
class ovHitReactTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        MakeBody({{"HIT", 0.5f}, {"HIT1", 0.3f}, {"HIT2", 0.4f}});
        // Comes after MakeBody because it is built on the actor; TearDown removes it before the
        // base class cleans up, for the same reason.
        m_turning = std::make_unique<TurningBody>(m_actor);
    }
    void TearDown() override
    {
        m_turning.reset();
        Fixture::TearDown();
    }

    // The clip may be null and the sound None, which leaves that part out of the reaction.
    ovHitReactSimpleAnimStaticData Simple(const kswString* clip, ovSoundList::soundIDlist sound)
    {
        ovHitReactSimpleAnimStaticData data;
        data.m_actor = m_body.get();
        data.m_animationName = clip;
        data.m_sound = sound;
        data.m_playbackSpeed = 1.0f;
        return data;
    }
    ovHitReactVovudedoAnimStaticData Vovudedo()
    {
        ovHitReactVovudedoAnimStaticData data;
        // The turning body and not m_body, so that requested turns are counted and can be held
        // open.
        data.m_actor = m_turning.get();
        data.m_firstAnimationName = &c_hit1;
        data.m_secondAnimationName = &c_hit2;
        data.m_sound = ovSoundList::Pea_Fire;
        data.m_playbackSpeed = 1.0f;
        return data;
    }

    std::unique_ptr<TurningBody> m_turning;
};

} // namespace

TEST_F(ovHitReactTest, AReactionWithNeitherClipNorSoundStartsAndIsNeverActive)
{
    const ovHitReactSimpleAnimStaticData data = Simple(nullptr, ovSoundList::None);
    ovHitReactSimpleAnim react(&data);
    const uint32_t before = OneShotsStarted();
    // With nothing to play, the start succeeds but leaves nothing running, so the second start is
    // not refused as it would be on an active reaction.
    EXPECT_TRUE(react.Start());
    EXPECT_FALSE(react.IsActive());
    EXPECT_TRUE(react.Start());
    EXPECT_EQ(OneShotsStarted(), before);
}

TEST_F(ovHitReactTest, AReactionLastsWhileItsClipOrItsPainSoundPlays)
{
    const ovHitReactSimpleAnimStaticData data = Simple(&c_hit, ovSoundList::Pea_Fire);
    ovHitReactSimpleAnim react(&data);
    const uint32_t before = OneShotsStarted();
    ASSERT_TRUE(react.Start());
    EXPECT_TRUE(Controller("HIT")->IsPlaying());
    EXPECT_EQ(OneShotsStarted(), before + 1);
    // Kept in a local because SnapStop sets the reaction's own handle back to zero, and the last
    // check still needs to ask about this voice.
    const uint32_t voice = react.GetVoice();
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(OneShotNode(voice)->GetSoundID(), ovSoundList::Pea_Fire);
    EXPECT_EQ(OneShotNode(voice)->GetPriority(), 5);

    // While active a second start changes nothing: no second sound, no rewind.
    Step(react, 0.2f);
    EXPECT_FALSE(react.Start());
    EXPECT_EQ(OneShotsStarted(), before + 1);
    EXPECT_FLOAT_EQ(Controller("HIT")->GetTime(), 0.2f);

    // The clip ends (once: rewound and stopped); the sound still plays.
    for (int i = 0; i < 5; ++i)
        Step(react, 0.1f);
    // 0.2 s plus five steps of 0.1 s is 0.7 s, past the clip's 0.5 s, so from here only the sound
    // keeps the reaction active.
    EXPECT_FALSE(Controller("HIT")->IsPlaying());
    EXPECT_TRUE(react.IsActive());
    // Must silence the voice as well as end the reaction, as the checks below show.
    react.SnapStop();
    EXPECT_FALSE(react.IsActive());
    EXPECT_EQ(react.GetVoice(), 0u);
    EXPECT_FALSE(OneShot().IsVoicePlaying(voice));
}

TEST_F(ovHitReactTest, AVovudedoHitGivenATargetMidReactionTurnsAfterTheFirstClip)
{
    const ovHitReactVovudedoAnimStaticData data = Vovudedo();
    ovHitReactVovudedoAnim react(&data);
    ASSERT_TRUE(react.Start());
    // Without a target, a start during a running reaction is refused; with one, below, it is
    // accepted and adds a turn.
    EXPECT_FALSE(react.Start());
    Step(react, 0.1f);
    // A second hit with a target: still true, now with a turn.
    EXPECT_TRUE(react.Start(mlVector3D(5.0f, 6.0f, 0.0f)));
    EXPECT_TRUE(react.IsTurnWanted());
    // The first clip is allowed to finish before any turn is requested.
    while (Controller("HIT1")->IsPlaying())
        Step(react, 0.1f);
    // One more step, so that the reaction has certainly seen the end of the clip and asked for the
    // turn.
    Step(react, 0.1f);
    EXPECT_EQ(m_turning->m_turns, 1);
    EXPECT_TRUE(react.IsWaitingForTurn());
    EXPECT_EQ(m_turning->m_interest.GetInterestType(), ovActorInterestPointInfo2::InterestType_WorldPosition);
    // The second clip must wait as long as the body reports that it is turning.
    EXPECT_FALSE(Controller("HIT2")->IsPlaying());

    // The test ends the turn by hand, and the next step starts the second clip.
    m_turning->m_turning = false;
    Step(react, 0.1f);
    EXPECT_TRUE(Controller("HIT2")->IsPlaying());
    // Six steps make 0.6 s, enough for the second clip's 0.4 s.
    for (int i = 0; i < 6; ++i)
        Step(react, 0.1f);
    EXPECT_FALSE(react.IsActive());
}

TEST_F(ovHitReactTest, WithoutATargetTheSecondClipFollowsAtOnce)
{
    const ovHitReactVovudedoAnimStaticData data = Vovudedo();
    ovHitReactVovudedoAnim react(&data);
    ASSERT_TRUE(react.Start());
    while (Controller("HIT1")->IsPlaying())
        Step(react, 0.1f);
    Step(react, 0.1f);
    // No target was given, so no turn is requested and the second clip does not wait.
    EXPECT_EQ(m_turning->m_turns, 0);
    EXPECT_TRUE(Controller("HIT2")->IsPlaying());
    // SnapStop rewinds both.
    react.SnapStop();
    EXPECT_FALSE(react.IsActive());
    EXPECT_FALSE(Controller("HIT2")->IsPlaying());
    // The second clip had been started, so a zero time together with being stopped shows the
    // rewind.
    EXPECT_EQ(Controller("HIT2")->GetTime(), 0.0f);
}

TEST_F(ovHitReactTest, StopLeavesTheClipsRunningButEndsTheReactionAtOnce)
{
    const ovHitReactVovudedoAnimStaticData data = Vovudedo();
    ovHitReactVovudedoAnim react(&data);
    ASSERT_TRUE(react.Start());
    Step(react, 0.1f);
    // Unlike SnapStop, this only ends the reaction's hold on the clip. The clip keeps playing from
    // 0.1 s and reaches 0.2 s with the next step.
    react.Stop();
    EXPECT_FALSE(react.IsActive());
    EXPECT_TRUE(Controller("HIT1")->IsPlaying());
    Step(react, 0.1f);
    EXPECT_FLOAT_EQ(Controller("HIT1")->GetTime(), 0.2f);
}

TEST_F(ovHitReactTest, MissingRecordsOwnersAndClipsAreFatal)
{
    // The owner is valid and only the clip name is wrong, so the controller lookup is the check
    // that fails.
    const ovHitReactSimpleAnimStaticData missing = Simple(&c_missing, ovSoundList::None);
    ovHitReactSimpleAnimStaticData ownerless = Simple(&c_hit, ovSoundList::None);
    ownerless.m_actor = nullptr;
    // The patterns end with a line break, so the message must end right there with nothing added
    // to it.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovHitReactSimpleAnim(nullptr)), "ovHitReactSimpleAnim::ovHitReactSimpleAnim no static data\n");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovHitReactSimpleAnim{&ownerless}), "ovHitReactSimpleAnim::ovHitReactSimpleAnim no actorBase\n");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovHitReactSimpleAnim{&missing}),
                 "ovHitReactSimpleAnim::ovHitReactSimpleAnim could not find a controller\n");

    ovHitReactVovudedoAnimStaticData second = Vovudedo();
    // The first clip is still valid, which shows that the second is checked on its own at
    // construction.
    second.m_secondAnimationName = &c_missing;
    ovHitReactVovudedoAnimStaticData noOwner = Vovudedo();
    noOwner.m_actor = nullptr;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovHitReactVovudedoAnim(nullptr)), "ovHitReactVovudedoAnim::ovHitReactVovudedoAnim no static data\n");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovHitReactVovudedoAnim{&noOwner}), "ovHitReactVovudedoAnim::ovHitReactVovudedoAnim no actorBase\n");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovHitReactVovudedoAnim{&second}),
                 "ovHitReactVovudedoAnim::ovHitReactVovudedoAnim could not find a controller\n");
}

} // namespace hitReactTest
