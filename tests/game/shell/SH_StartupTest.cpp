// What the program's platform start-up makes of the libraries: level files holding a BSP world read
// into the render extras' tree.

#include "game/shell/SH_Startup.h"

#include "render/device/ps2/SP_PS2DebugOverlays.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_PlatformStartupSwitches.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

class shStartupTest : public hrTest::Folder
{
protected:
    void TearDown() override
    {
        // TearDown also runs when a failed ASSERT has left a test body early, so the factory is
        // shut down here and not at the end of the test that started it.
        spSceneNodeFactory::Shutdown();
        hrTest::Folder::TearDown();
    }

private:
    ovTest::PlatformStartupSwitches m_switches;
};

TEST_F(shStartupTest, ALevelFileHoldingABspWorldReadsIntoTheTree)
{
    shPlatformPreStartup();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    std::ifstream file(std::string(ORV_SOURCE_DIR "/tests/data/gbsp_floor.stxt"), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    // A file that could not be opened also yields an empty string, so this stops the test before
    // an empty level is written.
    ASSERT_FALSE(bytes.str().empty());
    Write("host/floor.stxt", bytes.str());

    spSceneNode* node = spSceneManager::LoadSceneNode("floor", spSceneFileFormat_Text);
    ASSERT_NE(node, nullptr);
    // The type must match before the static_cast below, so a mismatch ends the test here.
    ASSERT_TRUE(node->GetTypeInformation() == spxGBSPTree::GetStaticTypeInformation());
    EXPECT_EQ(spSceneNodeFactory::FindTypeClassName(node->GetTypeInformation()), "GBSPTree");
    auto* tree = static_cast<spxGBSPTree*>(node);
    EXPECT_STREQ(tree->GetName(), "floor");
    EXPECT_EQ(tree->GetLeafCount(), 1);
    // The loaded node belongs to the caller.
    delete node;
}

TEST_F(shStartupTest, TheFrameRateIndicatorStartsOff)
{
    // Turned on first, so that finding it off proves the start-up wrote it.
    g_showFrameRateIndicator = true;
    shPlatformPreStartup();
    EXPECT_FALSE(g_showFrameRateIndicator);
    g_showFrameRateIndicator = true;
}

} // namespace
