// Turning on the spot: the body turns about Z towards the orientation control's target at the rate,
// never past it, and the looping turning sound follows how fast it turns.

#include "game/actors/commands/OV_OrientNoAnim.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"

#include "game/sound/OV_LoopingSoundPlayer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class ovOrientNoAnimTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"idle", 1.0f}});
        m_record.m_actor = m_body.get();
    }

    // The body's heading.
    float Yaw() const { return mlEulerAnglesFromQuaternion(m_actor->GetOrientation()).z; }
    // A target at the heading, seen from the body.
    void AimAt(ovOrientNoAnim& turn, float heading) const
    {
        turn.GetOrientationControl()->SetInterest(mlVector3D(10.0f * std::cos(heading), 10.0f * std::sin(heading), 0.0f));
    }

    // The node of the looping sound that plays under the id; null when none does.
    static const ovSoundNode* SoundNode(uint32_t id)
    {
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            if (slot.inUse && slot.node != nullptr && slot.node->GetUniqueID() == id)
                return slot.node;
        }
        return nullptr;
    }

    ovOrientNoAnimStaticData m_record{nullptr, c_mlPi, ovSoundList::None};
};

TEST_F(ovOrientNoAnimTest, ATargetWithinAThousandthOfARadianIsReachedWithoutTurning)
{
    ovOrientNoAnim turn(&m_record);
    EXPECT_FALSE(turn.IsActive());
    AimAt(turn, 0.0005f);
    EXPECT_TRUE(turn.Start(1.0f));
    EXPECT_TRUE(turn.IsActive());
    Step(turn);
    EXPECT_FALSE(turn.IsActive());
    EXPECT_EQ(Yaw(), 0.0f);

    // Tracking keeps it active while it faces a still target.
    turn.SetTracking(true);
    turn.Start(1.0f);
    for (int i = 0; i < 5; ++i)
        Step(turn);
    EXPECT_TRUE(turn.IsActive());
    EXPECT_FALSE(turn.IsMoving());
    turn.Stop();
    EXPECT_FALSE(turn.IsActive());
}

TEST_F(ovOrientNoAnimTest, TheBodyTurnsAtTheRateAndTheLastStepIsCut)
{
    struct Case
    {
        const char* what;
        float target;
        float speedScale;
        int steps;  // until it stops
        float sign; // of every step
    } const cases[] = {
        {"half a turn at pi a second", 3.1f, 1.0f, 30, 1.0f},
        {"clockwise", -1.0f, 1.0f, 10, -1.0f},
        {"twice as fast", -1.0f, 2.0f, 5, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_actor->SetOrientation(mlQuaternionIdentity);
        ovOrientNoAnim turn(&m_record);
        AimAt(turn, c.target);
        turn.Start(c.speedScale);
        float previous = Yaw();
        int steps = 0;
        while (turn.IsActive() && steps < 100)
        {
            Step(turn);
            const float yaw = Yaw();
            EXPECT_LE(std::fabs(yaw - previous), c.speedScale * c_mlPi * ovCommandTest::c_step + 1e-4f);
            if (turn.IsActive())
            {
                EXPECT_GE((yaw - previous) * c.sign, 0.0f);
            }
            previous = yaw;
            ++steps;
        }
        // The step that finds the target reached turns no more.
        EXPECT_NEAR(steps, c.steps + 1, 1);
        EXPECT_NEAR(Yaw(), c.target, 2e-3f);
    }
}

TEST_F(ovOrientNoAnimTest, TheTurningSoundGrowsWithTheTurnAndStopsWithTheCommand)
{
    m_record.m_turningSound = ovSoundList::HoverDroid_Hover;
    m_record.m_turnRate = c_mlPi; // pi / 30 a step at 1/30 s
    ovOrientNoAnim turn(&m_record);
    AimAt(turn, 3.0f);
    turn.Start(1.0f);
    const uint32_t sound = turn.GetTurningSound();
    ASSERT_NE(sound, 0u);
    for (int i = 0; i < 8; ++i)
        Step(turn);
    // Smoothed towards pi / 30 a step: full volume, pitch 1.4.
    EXPECT_NEAR(turn.GetSmoothedStep(), c_mlPi / 30.0f, 1e-3f);
    EXPECT_EQ(ovOrientNoAnim::VolumeOfStep(turn.GetSmoothedStep()), 1.0f);
    const ovSoundNode* node = SoundNode(sound);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetEmitterVolume(), 1.0f);
    EXPECT_NEAR(ovOrientNoAnim::VolumeOfStep(c_mlPi / 140.0f), 0.5f, 1e-6f);

    // A second start stops the first sound; Stop stops the second.
    turn.Start(1.0f);
    EXPECT_EQ(SoundNode(sound), nullptr);
    const uint32_t again = turn.GetTurningSound();
    EXPECT_NE(again, sound);
    turn.Stop();
    EXPECT_EQ(turn.GetTurningSound(), 0u);
    EXPECT_EQ(SoundNode(again), nullptr);
}

} // namespace
