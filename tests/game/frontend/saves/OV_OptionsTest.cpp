/*
 * Checks the static ovOptions store from three sides: the values it starts with and what a
 * shGameConfig changes at startup, the setters with the sound volumes they drive, and the exact
 * bytes that Serialise writes and accepts. The store outlives each test, so the fixture resets it
 * before and after.
 */
#include "game/frontend/saves/OV_Options.h"

#include "game/sound/OV_SoundNode.h"

#include "shell/SH_GameConfig.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace
{

// Startup takes no argument, yet the tests expect it to see the fields set on m_config, so that
// object must exist, with its fields set, before Startup is called.
class ovOptionsTest : public testing::Test
{
protected:
    void SetUp() override { ovOptions::ResetToInitialValues(); }
    void TearDown() override { ovOptions::ResetToInitialValues(); }

    shGameConfig m_config;
};

} // namespace

TEST_F(ovOptionsTest, StartsWithTheDefaultsAndTakesThreeSettingsAtStartup)
{
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionStereo));
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionVibration));
    EXPECT_FALSE(ovOptions::GetOptionBool(OptionInvulnerable));
    // Casting the index covers each integer option below ovOptionNameInt_Count, so one added there
    // with a non-zero default fails here.
    for (int i = 0; i < ovOptionNameInt_Count; ++i)
        EXPECT_EQ(ovOptions::GetOptionInt(static_cast<ovOptionNameInt>(i)), 0);
    EXPECT_FLOAT_EQ(ovOptions::GetOptionFloat(OptionSfxVolume), 0.7f);
    EXPECT_FLOAT_EQ(ovOptions::GetOptionFloat(OptionDialogueVolume), 0.9f);
    EXPECT_FLOAT_EQ(ovOptions::GetOptionFloat(OptionMusicVolume), 0.3f);

    ovOptions::Startup();
    EXPECT_TRUE(ovOptions::IsStarted());
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionStereo));
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionVibration));
    ovOptions::Shutdown();

    // The mono field has the opposite sense of its option: true must turn OptionStereo off. The
    // other two keep their sense. All three values differ from the defaults, so a setting that
    // Startup ignored would show.
    m_config.m_monoSounds = true;
    m_config.m_godMode = true;
    m_config.m_vibration = false;
    ovOptions::Startup();
    EXPECT_FALSE(ovOptions::GetOptionBool(OptionStereo));
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionInvulnerable));
    EXPECT_FALSE(ovOptions::GetOptionBool(OptionVibration));
    ovOptions::Shutdown();
    EXPECT_FALSE(ovOptions::IsStarted());
}

TEST_F(ovOptionsTest, SettersStoreAndDriveTheirSystems)
{
    ovOptions::SetOptionFloat(OptionSfxVolume, 0.4f);
    ovOptions::SetOptionFloat(OptionDialogueVolume, 0.2f);
    EXPECT_FLOAT_EQ(ovOptions::GetOptionFloat(OptionSfxVolume), 0.4f);
    EXPECT_FLOAT_EQ(ovSoundNode::GetMasterSfxVolume(), 0.4f);
    EXPECT_FLOAT_EQ(ovSoundNode::GetMasterDialogueVolume(), 0.2f);
    ovOptions::SetOptionInt(OptionDifficulty, 1);
    EXPECT_EQ(ovOptions::GetOptionInt(OptionDifficulty), 1);
    // Vibration is read where it is used: inverting it changes nothing else.
    ovOptions::InvertOptionBool(OptionVibration);
    EXPECT_FALSE(ovOptions::GetOptionBool(OptionVibration));
    EXPECT_FLOAT_EQ(ovSoundNode::GetMasterSfxVolume(), 0.4f);
    ovOptions::InvertOptionBool(OptionStereo);
    EXPECT_FALSE(ovOptions::GetOptionBool(OptionStereo));
    // TearDown resets the values without applying them, so the test calls ApplyAllOptions itself
    // after having changed the master volumes.
    ovOptions::ResetToInitialValues();
    ovOptions::ApplyAllOptions();
}

TEST_F(ovOptionsTest, TheOptionsBlockOfTheDefaultsAndItsReading)
{
    std::vector<uint8_t> bytes(200);
    {
        hrBinaryMemoryOutputStream stream(bytes.data(), static_cast<int>(bytes.size()));
        hrSerialiser serialiser(&stream);
        ASSERT_EQ(ovOptions::Serialise(serialiser), ovOptions::SerialiseResult_Ok);
        // Tell gives the length really written, out of the 200 bytes of room. Shrinking a vector
        // does not move its buffer, so the pointer held by the stream stays valid until the scope
        // ends.
        bytes.resize(static_cast<size_t>(serialiser.Tell()));
    }
    // "KELP", '~', "ORVCOptions", NUL, the name flag and the length: the version follows at 22.
    ASSERT_EQ(bytes.size(), 62u);
    // From offset 22: four version bytes, four flags at 26 to 29 with stereo first, twenty zero
    // bytes for the integers at 30 to 49, and three floats at 50 to 61. That makes 22 + 4 + 4 + 20
    // + 12 = 62.
    std::vector<uint8_t> expected = {5, 0, 0, 0, 1, 0, 0, 1};
    expected.resize(expected.size() + 20, 0);
    for (float value : {0.7f, 0.9f, 0.3f})
    {
        uint8_t raw[4];
        std::memcpy(raw, &value, 4);
        expected.insert(expected.end(), raw, raw + 4);
    }
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 22, bytes.end()), expected);

    // The bytes are taken by value, so each read works on its own copy; the effect to look for is
    // in ovOptions.
    const auto read = [](std::vector<uint8_t> data) {
        hrBinaryMemoryInputStream stream(data.data(), static_cast<int>(data.size()));
        hrSerialiser serialiser(&stream);
        return ovOptions::Serialise(serialiser);
    };
    std::vector<uint8_t> changed = bytes;
    changed[26] = 0; // stereo off
    changed[30] = 3; // first player's configuration
    std::vector<uint8_t> oldVersion = changed;
    oldVersion[22] = 4;
    EXPECT_EQ(read(oldVersion), ovOptions::SerialiseResult_VersionMismatch);
    // One byte short, 61 of 62. Stereo and the configuration lie well before the gap, yet both
    // keep their defaults below: a failed read must leave the options untouched, not half loaded.
    EXPECT_EQ(read(std::vector<uint8_t>(changed.begin(), changed.end() - 1)), ovOptions::SerialiseResult_Failed);
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionStereo));
    EXPECT_EQ(ovOptions::GetOptionInt(OptionControlConfigPlayer1), 0);
    EXPECT_EQ(read(changed), ovOptions::SerialiseResult_Ok);
    EXPECT_FALSE(ovOptions::GetOptionBool(OptionStereo));
    EXPECT_EQ(ovOptions::GetOptionInt(OptionControlConfigPlayer1), 3);
}
