/*
 * Pins down how the one-shot player shares its fixed pool of nodes: which sound gives way when the
 * pool is full, when a node becomes free again, and how volume, mute and listener position reach
 * the voices. The layer fixture has already started the player, so the tests play sounds at once
 * and find their nodes by unique id through OneShotNode(). Ids count up from 1. A PlayVoice()
 * result of 0 means the sound was refused, and passing 0 to StopVoice() or IsVoicePlaying() is
 * fatal. A lower priority number is more important.
 */
#include "tests/game/sound/OV_SoundLayerFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class ovOneShotSoundPlayerTest : public ovSoundTest::LayerFixture
{
protected:
    // Fills every node: the first `count` at priority first, the rest at priority rest.
    static std::vector<uint32_t> Fill(int count, int first, int rest)
    {
        // On a fresh pool the sound at index i lands on node i, and the tests rely on this to tell
        // which sound was replaced.
        std::vector<uint32_t> ids;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            ids.push_back(OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(1.0f, 0.0f, 0.0f),
                                              i < count ? first : rest));
        return ids;
    }
};

} // namespace

TEST_F(ovOneShotSoundPlayerTest, AFullPoolGivesWayToTheLeastImportantOldestSound)
{
    // Both priorities are equal, so the split at 48 has no effect here; the last id being 48 also
    // fixes the size of the pool.
    std::vector<uint32_t> ids = Fill(48, 5, 5);
    EXPECT_EQ(ids.front(), 1u);
    EXPECT_EQ(ids.back(), 48u);
    // Less important than every sound: refused, nothing stops.
    EXPECT_EQ(OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(), 6), 0u);
    EXPECT_EQ(Playing(), 48);
    EXPECT_TRUE(OneShot().IsVoicePlaying(1));
    // As important: takes over the oldest.
    uint32_t equal = OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(), 5);
    // The refused sound used up no id: 48 is followed by 49.
    EXPECT_EQ(equal, 49u);
    EXPECT_FALSE(OneShot().IsVoicePlaying(1));
    EXPECT_EQ(OneShotNode(equal), &ovOneShotSoundPlayer::Node(0));
    // More important: the oldest remaining.
    uint32_t more = OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(), 4);
    // Node 0 now carries sound 49, the youngest, so the oldest is id 2 on node 1.
    EXPECT_EQ(OneShotNode(more), &ovOneShotSoundPlayer::Node(1));
    EXPECT_EQ(OneShotNode(more)->GetPriority(), 4);
    // The ids of taken-over sounds name nothing: stopping them stops nothing.
    OneShot().StopVoice(1);
    OneShot().StopVoice(2);
    // SetVoiceVolume() returns the id it changed, or 0 when no node carries it.
    EXPECT_EQ(OneShot().SetVoiceVolume(2, 0.1f), 0u);
    EXPECT_EQ(Playing(), 48);
    EXPECT_TRUE(OneShot().IsVoicePlaying(equal));
}

TEST_F(ovOneShotSoundPlayerTest, TheLeastImportantGoesFirstWhateverItsAge)
{
    // One priority-5 sound (the oldest), then 47 at priority 6.
    std::vector<uint32_t> ids = Fill(1, 5, 6);
    // Priority is compared before age: ids[0] is the oldest but has priority 5, so the oldest of
    // the priority-6 sounds, ids[1], gives way.
    uint32_t id = OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(), 5);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(OneShot().IsVoicePlaying(ids[0]));
    EXPECT_FALSE(OneShot().IsVoicePlaying(ids[1]));
    EXPECT_EQ(OneShotNode(id), &ovOneShotSoundPlayer::Node(1));
}

TEST_F(ovOneShotSoundPlayerTest, DialogueAndInterfaceSoundsAlwaysStartAtTheListener)
{
    Fill(48, 0, 0);
    Listen(mlVector3D(5.0f, 6.0f, 7.0f));
    // A request at 9 against a pool full of priority 0 would normally be refused. Dialogue is
    // raised to 0, which makes it equal, so it takes the oldest node. The given position is
    // dropped for the listener's.
    uint32_t line = OneShot().PlayVoice(ovSoundList::Quin_Die, mlVector3D(100.0f, 0.0f, 0.0f), 9);
    ASSERT_NE(line, 0u);
    const ovSoundNode* node = OneShotNode(line);
    EXPECT_EQ(node->GetPriority(), 0);
    EXPECT_EQ(node->GetPosition().x, 5.0f);
    uint32_t click =
        OneShot().PlayVoiceBox(ovSoundList::UI_Select, mlTransform(), mlVector3D(1.0f, 1.0f, 1.0f), 9);
    ASSERT_NE(click, 0u);
    EXPECT_EQ(OneShotNode(click)->GetPosition().y, 6.0f);
    // UI_Select keeps the list's default volume of 1, and sitting at the listener it loses nothing
    // to distance.
    EXPECT_EQ(Voice(*OneShotNode(click)).GetLoudness(), 1.0f);
    // They follow the listener.
    Listen(mlVector3D(-1.0f, -2.0f, -3.0f));
    OneShot().Update(0.0f);
    EXPECT_EQ(node->GetPosition().z, -3.0f);
    EXPECT_EQ(Voice(*node).GetPosition().z, -3.0f);
    EXPECT_EQ(OneShotNode(click)->GetPosition().x, -1.0f);
    // Other sounds stay.
    EXPECT_EQ(ovOneShotSoundPlayer::Node(5).GetPosition().x, 1.0f);
}

TEST_F(ovOneShotSoundPlayerTest, ANodeIsFreedOnceTheDriverStopsListingItsVoice)
{
    uint32_t id = OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(2.0f, 0.0f, 0.0f), 5);
    // Pea_Fire is listed with volume 0.5, and the fixture sets the master volumes to 1.
    const ovSoundNode& node = *OneShotNode(id);
    // Heard through the zones (none here): the sound's own volume.
    EXPECT_EQ(node.GetListenerVolume(), 0.5f);
    EXPECT_EQ(Voice(node).GetLoudness(), 0.5f);
    // Three loops take the node through states 2, 3 and 4. It must count as playing in 2 and 3;
    // state 4 is left open. The fourth loop, below, brings it back to 0.
    for (int state = 2; state <= 4; ++state)
    {
        Loop();
        EXPECT_EQ(node.GetState(), state);
        EXPECT_TRUE(OneShot().IsVoicePlaying(id) || state == 4);
    }
    // The host driver never lists a voice whose tone is not loaded.
    Loop();
    EXPECT_EQ(node.GetState(), 0);
    EXPECT_FALSE(OneShot().IsVoicePlaying(id));
    // Stopped within its first frames: playing until the stop.
    uint32_t quick = OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(), 5);
    Loop();
    EXPECT_TRUE(OneShot().IsVoicePlaying(quick));
    OneShot().StopVoice(quick);
    EXPECT_FALSE(OneShot().IsVoicePlaying(quick));
}

TEST_F(ovOneShotSoundPlayerTest, MuteSilencesOnlyTheSoundsPlayingNow)
{
    uint32_t id = OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(), 5);
    // Mute is applied to the nodes in use at the moment of the call, so a sound started afterwards
    // keeps its 0.5.
    OneShot().MuteAllSounds(true);
    EXPECT_EQ(Voice(*OneShotNode(id)).GetLoudness(), 0.0f);
    uint32_t later = OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(), 5);
    EXPECT_EQ(Voice(*OneShotNode(later)).GetLoudness(), 0.5f);
    OneShot().MuteAllSounds(false);
    EXPECT_EQ(Voice(*OneShotNode(id)).GetLoudness(), 0.5f);
    // The new volume replaces the sound's own: the result is 0.25, not 0.5 * 0.25 = 0.125.
    EXPECT_EQ(OneShot().SetVoiceVolume(id, 0.25f), id);
    EXPECT_EQ(Voice(*OneShotNode(id)).GetLoudness(), 0.25f);
}

TEST_F(ovOneShotSoundPlayerTest, MisuseIsFatal)
{
    // FlameThrower is in the fixture's list, so the call fails because the sound loops and not
    // because it is unknown.
    EXPECT_DEATH((hrTest::FatalToStderr(), OneShot().PlayVoice(ovSoundList::FlameThrower, mlVector3D(), 5)),
                 "Cannot play looping sound with ovOneShotSoundPlayer!");
    EXPECT_DEATH((hrTest::FatalToStderr(), OneShot().StopVoice(0)),
                 "ovOneShotSoundPlayer::StopVoice\\(\\) Invalid unique ID!");
    EXPECT_DEATH((hrTest::FatalToStderr(), OneShot().IsVoicePlaying(0)),
                 "ovOneShotSoundPlayer::IsVoicePlaying\\(\\) Invalid unique ID!");
    EXPECT_DEATH((hrTest::FatalToStderr(), ovOneShotSoundPlayer::Startup()),
                 "ovOneShotSoundPlayer already instantiated!");
}
