#pragma once
// Test support of the game services that read files: the file library's temporary disc and host
// folder, a configuration at its defaults and the meta-game state put back afterwards.

#include "tests/game/support/OV_MaterialDatabases.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "tests/files/HR_TestFolder.h"

namespace ovTest
{

class GameFolder : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        // The animation manager's start-up reads them.
        WriteEmptyMaterialDatabases(m_top / "host");
        ovTransientOptions::SetGameContext(ovGameContext_None);
        ovMetaGameTransientData::Startup();
    }

    void TearDown() override
    {
        if (ovMetaGameTransientData::IsStarted())
            ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
        hrTest::Folder::TearDown();
    }

    shGameConfig m_config;
};

} // namespace ovTest
