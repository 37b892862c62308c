#pragma once
// Test support of the meta-game: a configuration at its defaults (tests change its settings
// directly), started transient data and the program-start persistent data, all put back afterwards.

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"

#include "shell/SH_GameConfig.h"

#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

namespace ovTest
{

// In a death test: the fatal report goes to stderr, where the matcher looks.
inline void FatalToStderr()
{
    hostSettings settings = hostSettings::Current();
    settings.trace = hostTraceTarget::Stderr;
    hostSettings::Set(settings);
}

class MetaGame : public testing::Test
{
protected:
    void SetUp() override
    {
        ovMetaGamePersistentData::ResetToInitialValues();
        ovTransientOptions::SetGameContext(ovGameContext_None);
        for (ovCheat cheat = 0; cheat < c_ovCheatCount; ++cheat)
            ovTransientOptions::SetCheatEnabled(cheat, false);
        ovMetaGameTransientData::Startup();
    }

    void TearDown() override
    {
        if (ovMetaGameTransientData::IsStarted())
            ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovMetaGameTransientData::SetMode(-1);
        ovMetaGameTransientData::SetFiringTraitCountQuery(nullptr);
        ovMetaGameTransientData::SetMultiplierLoader(nullptr);
        ovTransientOptions::SetGameContext(ovGameContext_None);
        for (ovCheat cheat = 0; cheat < c_ovCheatCount; ++cheat)
            ovTransientOptions::SetCheatEnabled(cheat, false);
        ovMetaGamePersistentData::ResetToInitialValues();
    }

    shGameConfig m_config;
};

} // namespace ovTest
