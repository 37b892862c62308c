// What the program's platform start-up makes of the libraries: level files holding a BSP world read
// into the render extras' tree.

#include "game/shell/SH_Startup.h"

#include "render/device/ps2/SP_PS2DebugOverlays.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/scene/SP_CameraSpaceFrustum.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

class shStartupTest : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        m_vertexSetMaker = spPS2GetVertexSetMaker();
        m_geometryReader = spPS2GetGeometrySourceReader();
        m_fogMaker = spSceneFogDevice::GetMaker();
    }
    // The start-up's switches and hooks outlive the test: later drawing would cull, clamp and fog by them.
    void TearDown() override
    {
        spSceneNodeFactory::Shutdown();
        spRenderDevice_PlayStation2::SetServices(spPS2DeviceServices{});
        spPS2SetVertexSetMaker(m_vertexSetMaker);
        spPS2SetGeometrySourceReader(m_geometryReader);
        spSceneFogDevice::SetMaker(m_fogMaker);
        g_showFrameRateIndicator = m_frameRateIndicator;
        g_useLargeConsoleFont = m_largeConsoleFont;
        g_enableTextureClamp = m_textureClamp;
        g_currentScreenspaceCullingRatio = m_cullingRatio;
        hrTest::Folder::TearDown();
    }

private:
    bool m_frameRateIndicator = g_showFrameRateIndicator;
    bool m_largeConsoleFont = g_useLargeConsoleFont;
    bool m_textureClamp = g_enableTextureClamp;
    float m_cullingRatio = g_currentScreenspaceCullingRatio;
    spPS2VertexSetMaker m_vertexSetMaker;
    spPS2GeometrySourceReader m_geometryReader = nullptr;
    spSceneFogDevice::Maker m_fogMaker = nullptr;
};

TEST_F(shStartupTest, ALevelFileHoldingABspWorldReadsIntoTheTree)
{
    shPlatformPreStartup();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    std::ifstream file(std::string(ORV_SOURCE_DIR "/tests/data/gbsp_floor.stxt"), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    Write("host/floor.stxt", bytes.str());

    spSceneNode* node = spSceneManager::LoadSceneNode("floor", spSceneFileFormat_Text);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->GetTypeInformation() == spxGBSPTree::GetStaticTypeInformation());
    EXPECT_EQ(spSceneNodeFactory::FindTypeClassName(node->GetTypeInformation()), "GBSPTree");
    auto* tree = static_cast<spxGBSPTree*>(node);
    EXPECT_STREQ(tree->GetName(), "floor");
    EXPECT_EQ(tree->GetLeafCount(), 1);
    delete node;
}

TEST_F(shStartupTest, TheFrameRateIndicatorStartsOff)
{
    g_showFrameRateIndicator = true;
    shPlatformPreStartup();
    EXPECT_FALSE(g_showFrameRateIndicator);
    g_showFrameRateIndicator = true;
}

} // namespace
