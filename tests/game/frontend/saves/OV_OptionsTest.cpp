#include "game/frontend/saves/OV_Options.h"

#include "shell/SH_GameConfig.h"

#include <gtest/gtest.h>

namespace
{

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
