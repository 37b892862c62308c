/*
 * Checks a command that waits out a delay and then plays one sound at its owner's position through
 * the one-shot player. Start() arms it, Update() counts the time, and the command disarms itself
 * when the delay is over. Record() supplies the data with m_body as owner. The main delays and
 * steps are binary fractions such as 0.125, so their sums are exact.
 */
#include "game/sound/OV_PlaySoundDelayed.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingBody.h"

#include <gtest/gtest.h>

namespace
{

class ovPlaySoundDelayedTest : public ovSoundTest::LayerFixture
{
protected:
    ovPlaySoundDelayedStaticData* Record(float delay, ovSoundList::soundIDlist id)
    {
        auto* data = new ovPlaySoundDelayedStaticData;
        data->m_owner = &m_body;
        data->m_delay = delay;
        data->m_soundID = id;
        return data;
    }

    // Declared before m_body, so it is built first and outlives the body that points to it.
    ovTest::EventLog m_log;
    ovTest::RecordingBody m_body{&m_log};
};

TEST_F(ovPlaySoundDelayedTest, PlaysAtTheOwnersPositionOnceTheDelayRunsOut)
{
    ovPlaySoundDelayed command(Record(0.25f, ovSoundList::Pea_Fire));
    // Time that passes before Start() does not count, even when it is longer than the delay.
    command.Update(1.0f);
    EXPECT_EQ(Playing(), 0);
    command.Start();
    // Moved after Start(): the position is read when the sound plays, not when the command is
    // armed.
    m_body.m_position = mlVector3D(3.0f, 4.0f, 5.0f);
    command.Update(0.125f);
    EXPECT_TRUE(command.IsStarted());
    EXPECT_EQ(Playing(), 0);
    // 0.125 + 0.125 equals the delay of 0.25 exactly, and reaching it is enough.
    command.Update(0.125f);
    EXPECT_FALSE(command.IsStarted());
    ASSERT_NE(OneShotNode(1), nullptr);
    EXPECT_EQ(OneShotNode(1)->GetSoundID(), ovSoundList::Pea_Fire);
    EXPECT_EQ(OneShotNode(1)->GetPriority(), 5);
    EXPECT_EQ(OneShotNode(1)->GetPosition().y, 4.0f);
    command.Update(1.0f);
    EXPECT_EQ(Playing(), 1);
    EXPECT_FALSE(command.IsActive());
    EXPECT_FALSE(command.IsMoving());

    // Sound 0 is no sound.
    ovPlaySoundDelayed silent(Record(0.0f, ovSoundList::None));
    silent.Start();
    silent.Update(0.1f);
    EXPECT_FALSE(silent.IsStarted());
    EXPECT_EQ(Playing(), 1);
}

TEST_F(ovPlaySoundDelayedTest, ASecondStartBeforeTheSoundRestartsTheDelay)
{
    ovPlaySoundDelayed command(Record(0.5f, ovSoundList::Pea_Fire));
    command.Start();
    command.Update(0.375f);
    command.Start();
    // Without the restart 0.375 + 0.375 = 0.75 would be past the delay of 0.5. Counted from the
    // second Start() it is still 0.125 short.
    command.Update(0.375f);
    EXPECT_EQ(Playing(), 0);
    command.Update(0.125f);
    EXPECT_EQ(Playing(), 1);
    command.Update(1.0f);
    EXPECT_EQ(Playing(), 1);
}

TEST_F(ovPlaySoundDelayedTest, FatalWithoutRecordOrPlayer)
{
    EXPECT_DEATH((ovTest::FatalToStderr(), ovPlaySoundDelayed(nullptr)),
                 "ovPlaySoundDelayed: must have valid static data!");
    ovPlaySoundDelayed command(Record(0.5f, ovSoundList::Pea_Fire));
    command.Start();
    // Hides the player so that the moment of playing finds none. The first 0.25 passes without
    // needing it; the second completes the 0.5 and is fatal. The pointer is put back because the
    // fixture's teardown still follows.
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    ovOneShotSoundPlayer::s_instance = nullptr;
    command.Update(0.25f);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            command.Update(0.25f);
        },
        "ovOneShotSoundPlayer not instantiated!");
    ovOneShotSoundPlayer::s_instance = player;
}

} // namespace
