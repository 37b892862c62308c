/*
 * Checks what the command base classes promise, using small commands made for the purpose.
 * PlayOnceCommand keeps its state as a pointer to a member function: Start points it at the wait
 * for the clip's end, Update calls through it, and SnapStop sets it back to idle, whether called
 * from outside or by the wait itself. The clip moves only with the actor's UpdateAnimation, so a
 * test advances the actor first and then updates the command. The turn and death commands have
 * empty bodies and show what their bases store.
 */
#include "game/actors/commands/OV_CommandBase.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_RecordingBody.h"

#include <gtest/gtest.h>

namespace
{

// A leaf command as the families build them: one controller, its state a mode function.
class PlayOnceCommand : public ovStandupBase
{
public:
    // The controller is looked up by name, so the "stand" source has to be registered with the
    // actor before the command is built.
    explicit PlayOnceCommand(bkAnimationActor* actor)
        : ovStandupBase(actor), m_controller(actor->GetController(kswString("stand")))
    {
    }

    bool Start(float speed) override
    {
        if (IsActive())
            return false;
        // The clip holds at its end, where a later Update can still find it finished.
        m_controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        m_controller->SetPlaybackSpeed(speed);
        m_controller->SetTime(0.0f);
        m_controller->SetPlaying(true);
        m_mode = &PlayOnceCommand::WaitForEndOfAnimation;
        return true;
    }
    void Stop() override {}
    void Update(float elapsed) override { (this->*m_mode)(elapsed); }
    void SnapStop() override
    {
        m_controller->SetPlaying(false);
        m_mode = &PlayOnceCommand::NullMode;
    }
    // Any mode other than NullMode counts as active, so a mode added later needs no change here.
    bool IsActive() override { return m_mode != &PlayOnceCommand::NullMode; }
    bool IsMoving() override { return IsActive(); }

    bkAnimationController* m_controller;

private:
    void NullMode(float) {}
    void WaitForEndOfAnimation(float)
    {
        if (m_controller->IsFinished())
            SnapStop();
    }

    // Starting in NullMode lets Update be called before any Start.
    void (PlayOnceCommand::*m_mode)(float) = &PlayOnceCommand::NullMode;
};

class TurnCommand : public ovOrientBase
{
public:
    using ovOrientBase::ovOrientBase;
    bool Start(float) override { return true; }
    void Stop() override {}
    void Update(float) override {}
    void SnapStop() override {}
    bool IsActive() override { return false; }
    bool IsMoving() override { return false; }
    void DoMotionUpdate(float) override {}
    bool DoWeStillHaveMoreToMove() override { return false; }
};

class ovCommandBaseTest : public bkTest::ActorFixture
{
protected:
    void SetUp() override
    {
        bkTest::ActorFixture::SetUp();
        m_actor->RegisterAnimation(&m_source);
    }
    void TearDown() override
    {
        // The actor goes while the source registered with it still lives; the null leaves the base
        // no stale pointer.
        delete m_actor;
        m_actor = nullptr;
        bkTest::ActorFixture::TearDown();
    }

    bkTest::TestSource m_source{1.0f, "stand"};
};

TEST_F(ovCommandBaseTest, NeverStartedCommandIsIdle)
{
    PlayOnceCommand command(m_actor);
    ASSERT_NE(command.m_controller, nullptr);
    EXPECT_FALSE(command.IsActive());
    EXPECT_FALSE(command.IsMoving());
    command.Update(0.5f);
    command.SnapStop();
    EXPECT_FALSE(command.IsActive());
    EXPECT_FALSE(command.m_controller->IsPlaying());
}

// Start refuses a running command and leaves its animation where it is; it ends by itself.
TEST_F(ovCommandBaseTest, StartOnAnActiveCommandChangesNothing)
{
    PlayOnceCommand command(m_actor);
    ASSERT_TRUE(command.Start(2.0f));
    m_actor->UpdateAnimation(0.25f);
    // 0.25 s at speed 2 is 0.5 s of the clip.
    EXPECT_EQ(command.m_controller->GetTime(), 0.5f);
    EXPECT_FALSE(command.Start(1.0f));
    EXPECT_EQ(command.m_controller->GetTime(), 0.5f);
    // The refused start asked for speed 1, and the running clip keeps its 2.
    EXPECT_EQ(command.m_controller->GetPlaybackSpeed(), 2.0f);
    command.Update(0.25f);
    EXPECT_TRUE(command.IsActive());
    // This adds another 1.0 s to the 0.5 s played, which passes the end of the one-second clip.
    // The command notices only in the Update that follows.
    m_actor->UpdateAnimation(0.5f);
    command.Update(0.5f);
    EXPECT_FALSE(command.IsActive());
    EXPECT_FALSE(command.m_controller->IsPlaying());
}

TEST_F(ovCommandBaseTest, FamilyBasesKeepWhatTheFamilyNeeds)
{
    class Death : public ovDeathBase
    {
    public:
        bool Start() override { return true; }
        void Stop() override {}
        void Update(float) override {}
        void SnapStop() override {}
        bool IsActive() override { return false; }
        bool IsMoving() override { return false; }
    } death;
    // Without anything set, a death has a reaction direction along z and one damage point.
    EXPECT_EQ(death.GetNormalisedReactionDirection().z, 1.0f);
    EXPECT_EQ(death.GetNormalisedReactionDirection().x, 0.0f);
    EXPECT_EQ(death.GetDamagePoints(), 1.0f);

    // The turn's interest is seen from the actor's node; callers aim it through the control.
    ovTest::EventLog log;
    ovTest::RecordingBody body(&log);
    body.m_node = m_actor;
    TurnCommand turn(&body);
    EXPECT_EQ(turn.GetActorBase(), &body);
    EXPECT_EQ(turn.GetInterest()->GetOriginNode(), m_actor);
    EXPECT_FALSE(turn.IsTracking());
    // The interest set through the control is the one that GetInterest returns, not a separate
    // copy.
    turn.GetOrientationControl()->SetInterest(mlVector3D(0.0f, 9.0f, 0.0f));
    EXPECT_EQ(turn.GetInterest()->GetInterestPositionAbsolute()->y, 9.0f);
}

} // namespace
