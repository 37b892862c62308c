// The command sound helper over the game's real sound players.

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"

#include "game/actors/commands/OV_CommandSound.h"

#include <gtest/gtest.h>

namespace ovCommandSoundTests
{

class ovCommandSoundTest : public ovSoundTest::LayerFixture
{
};

// Id 0 stands for no voice: the silent sound returns it, and asking about it or stopping it is
// allowed, so a caller can pass on a result without checking it.
TEST_F(ovCommandSoundTest, OneShotsPlayAtPriorityFiveAndSoundZeroIsSilent)
{
    EXPECT_EQ(ovCommandSound::PlayOneShot(ovSoundList::None, mlVector3DZero), 0u);
    EXPECT_EQ(Playing(), 0);
    const uint32_t id = ovCommandSound::PlayOneShot(ovSoundList::Pea_Fire, mlVector3D(1.0f, 2.0f, 3.0f));
    ASSERT_NE(id, 0u);
    const ovSoundNode* node = OneShotNode(id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetSoundID(), ovSoundList::Pea_Fire);
    EXPECT_EQ(node->GetPriority(), 5);
    EXPECT_EQ(node->GetPosition().y, 2.0f);
    EXPECT_TRUE(ovCommandSound::IsOneShotPlaying(id));
    EXPECT_FALSE(ovCommandSound::IsOneShotPlaying(0));
    ovCommandSound::StopOneShot(0);
    ovCommandSound::StopOneShot(id);
    EXPECT_FALSE(ovCommandSound::IsOneShotPlaying(id));
}

TEST_F(ovCommandSoundTest, ALoopingSoundWithAllSlotsTakenIsSkipped)
{
    EXPECT_EQ(ovCommandSound::PlayLooping(ovSoundList::None, mlVector3DZero), 0u);
    uint32_t first = 0;
    // Takes each slot in turn and keeps the first id, which belongs to slot 0 as the position
    // check below shows.
    for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
    {
        const uint32_t id = ovCommandSound::PlayLooping(ovSoundList::HoverDroid_Hover, mlVector3DZero);
        ASSERT_NE(id, 0u);
        if (i == 0)
            first = id;
    }
    EXPECT_FALSE(ovLoopingSoundPlayer::HasFreeSlot());
    // With no slot left the call returns 0 and takes no slot from a running loop.
    EXPECT_EQ(ovCommandSound::PlayLooping(ovSoundList::HoverDroid_Hover, mlVector3DZero), 0u);
    ovCommandSound::SetLoopingPosition(first, mlVector3D(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(ovLoopingSoundPlayer::Slot(0).node->GetPosition().x, 4.0f);
    ovCommandSound::StopLooping(first);
    ovCommandSound::StopLooping(0);
    // Stopping one loop frees its slot at once, so the next sound gets a voice again.
    EXPECT_TRUE(ovLoopingSoundPlayer::HasFreeSlot());
    EXPECT_NE(ovCommandSound::PlayLooping(ovSoundList::HoverDroid_Hover, mlVector3DZero), 0u);
}

// A plain TEST without the fixture, so neither sound player exists here. Each call with a real
// sound or id has to stop with the message of the player it needs.
TEST(ovCommandSoundDeathTest, ASoundWithoutItsPlayerIsFatal)
{
    EXPECT_DEATH((ovTest::FatalToStderr(), ovCommandSound::PlayOneShot(ovSoundList::Quin_Die, mlVector3DZero)),
                 "ovOneShotSoundPlayer not instantiated!");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovCommandSound::IsOneShotPlaying(1)),
                 "ovOneShotSoundPlayer not instantiated!");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovCommandSound::PlayLooping(ovSoundList::Quin_Die, mlVector3DZero)),
                 "ovLoopingSoundPlayer not instantiated!!");
    // Sound zero needs no player, nor does stopping no voice (a pooled body freed after the sound
    // system's shutdown).
    EXPECT_EQ(ovCommandSound::PlayOneShot(ovSoundList::None, mlVector3DZero), 0u);
    // Sound zero returns before the player is looked for; otherwise these calls would be fatal
    // too.
    EXPECT_EQ(ovCommandSound::PlayLooping(ovSoundList::None, mlVector3DZero), 0u);
    ovCommandSound::StopLooping(0);
}

} // namespace ovCommandSoundTests
