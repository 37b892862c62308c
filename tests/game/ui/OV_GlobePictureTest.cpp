// The pre-game globe drawn by the console device into the graphics model at 640 x 448 and checked at
// pixels: a "star" below a camera swapper drawn through the star camera, turned against the main
// camera's turn and unmoved by its position; and a globe text panel's frame and typed body line. With
// ORV_WRITE_GOLDEN set (a folder), each picture is written there for a person to see.
#include "tests/game/support/OV_ConsoleMeshPictureFixture.h"
#include "tests/game/support/OV_GlobeBackdrop.h"

#include "game/ui/OV_UI3DManager.h"
#include "game/ui/OV_UIGlobeText.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/scene/SP_Scene.h"

#include "platform/host/HOST_Clock.h"
#include "platform/hw/ee/EE_Io.h"
#include "shell/SH_Random.h"
#include "support/ML_Quaternion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace
{

// Every name gives an opaque white texture: the globe's 8 x 4 (the corner 4 x 6) and the font's 512 x 64.
class WhiteGlobeArchive : public spTextureArchiveSimple
{
public:
    ~WhiteGlobeArchive() override
    {
        for (auto& entry : m_textures)
            delete entry.second;
    }
    spTexture* GetTexture(const char* name) override
    {
        spTexture*& texture = m_textures[name];
        if (texture == nullptr)
        {
            const std::string text = name;
            const int width = text == ovTest::c_menuFontTexture ? 512 : text.find("45bracket") != std::string::npos ? 4 : 8;
            const int height = text == ovTest::c_menuFontTexture ? 64 : text.find("45bracket") != std::string::npos ? 6 : 4;
            auto* white = new spTextureNative_Playstation2(width, height, 32);
            uint32_t* texels = white->GetConverterData().m_imageData[0]->m_data;
            std::fill(texels, texels + width * height, 0x80FFFFFFu);
            texture = white;
        }
        return texture;
    }

private:
    std::map<std::string, spTexture*> m_textures;
};

class ovGlobePictureTest : public ovTest::ConsoleMeshPictureFixture
{
protected:
    void TearDown() override
    {
        delete g_cameraStars;
        g_cameraStars = nullptr;
        ConsoleMeshPictureFixture::TearDown();
    }
    static bool Red(uint32_t pixel) { return ovTest::PixelRed(pixel) > 0xC0u && ovTest::PixelBlue(pixel) < 0x40u; }
};

TEST_F(ovGlobePictureTest, AStarDrawsThroughTheStarCameraTurnedAgainstTheMainCameraWhereverItStands)
{
    m_device->FlushTextureMemory();
    g_cameraStars = new spCamera;
    g_cameraStars->SetFieldOfView(m_camera->GetFieldOfView());
    auto* swapper = new spSceneNodeCameraSwapper;
    swapper->SetParent(m_scene);
    swapper->SetCullBehaviour(new ovInverseCameraOrientationBehaviour(swapper), spSceneNodeBehaviourUsage_Owned);
    spMeshSurface* star = ovTest::ConsoleCube("star", 2.0f, spColor(1.0f, 0.0f, 0.0f, 1.0f));
    star->SetPosition(mlVector3D(20.0f, 0.0f, 0.0f));
    star->SetParent(swapper);

    // Straight ahead at first.
    m_camera->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    auto ahead = Draw([] {});
    EXPECT_TRUE(Red(ahead->At(320, 224))) << std::hex << ahead->At(320, 224);

    // Turned 20 degrees to the left, the star shows where the turned camera would see it from the star
    // camera's place, also after the main camera has moved far off.
    m_camera->SetOrientation(mlQuaternion(mlAxis_Z, 0.35f));
    mlVector2D expected;
    ASSERT_TRUE(m_display->TransformPointToScreen(mlVector3D(20.0f, 0.0f, 0.0f), expected));
    EXPECT_GT(expected.x, 400.0f);
    m_camera->SetPosition(mlVector3D(-10.0f, -6.0f, 1.0f));
    mlVector2D walked;
    ASSERT_TRUE(m_display->TransformPointToScreen(mlVector3D(20.0f, 0.0f, 0.0f), walked));
    auto turned = Draw([] {});
    EXPECT_TRUE(Red(turned->At(static_cast<int>(expected.x), static_cast<int>(expected.y))))
        << std::hex << turned->At(static_cast<int>(expected.x), static_cast<int>(expected.y));
    EXPECT_FALSE(Red(turned->At(320, 224)));
    // Not drawn a second time through the main camera.
    if (walked.x > 0.0f && walked.x < 640.0f && std::abs(walked.x - expected.x) > 40.0f)
    {
        EXPECT_FALSE(Red(turned->At(static_cast<int>(walked.x), static_cast<int>(walked.y))));
    }
    EXPECT_EQ(m_camera->GetParent(), m_scene);
    EXPECT_EQ(m_display->GetCamera(), m_camera);
    EXPECT_EQ(g_cameraStars->GetParent(), nullptr);
}

TEST_F(ovGlobePictureTest, APanelShowsItsFrameAndTheTypedLineWithItsCursor)
{
    m_device->FlushTextureMemory();
    shRandom random;
    WhiteGlobeArchive archive;
    Write("host/FONTS/BANKGOTHIC.SBN", ovTest::MenuFontBytes());
    Write("host/userinterface/globedata/globedata.tgd", ovTest::GlobeDataText());
    spxFontManager::Startup("/fonts", true);
    spImmediate::SetDevice(m_device);
    {
        ovUIGlobeText text("/userinterface/globedata/globedata", false, false);
        text.Show(ovUIGlobeTextLocation_A);
        text.Update(0.2f);
        const ovUIGlobeTextBlock& panel = text.GetLocation(0).m_blocks[0];
        for (int step = 0; step < 2 && panel.m_typedChars < 2; ++step)
        {
            hostClock::Advance(ee::c_cpuCyclesPerSecond / 50);
            text.Update(0.02f);
        }
        ASSERT_EQ(panel.m_typedChars, 2u);
        auto picture = Draw([&text] { text.Render(); });
        // The frame 100 to 300 wide: its top edge 4 pixels above y 400 and its bottom edge 4 below y 380,
        // in the 0.15 grey added to black (448 - y from the top).
        for (const auto& [x, y] : {std::pair{110, 46}, std::pair{290, 46}, std::pair{200, 70}})
        {
            EXPECT_NEAR(static_cast<int>(ovTest::PixelGreen(picture->At(x, y))), 38, 3) << x << "," << y;
        }
        EXPECT_EQ(picture->At(200, 30) & 0xFFFFFFu, 0u);
        EXPECT_EQ(picture->At(310, 60) & 0xFFFFFFu, 0u);
        // The text control hangs a text below its place (y upwards): the heading "ab" below y 420 - h and
        // the line "ab_" below the frame's top, 400 - h, from x 100 (glyphs 3.6, 7.1 and 3.6 wide).
        const int h = static_cast<int>(16.0f * 0.225f / 0.63f);
        EXPECT_NE(picture->At(102, 448 - 420 + h + 2) & 0xFFFFFFu, 0u);
        EXPECT_EQ(picture->At(102, 448 - 420 + h - 2) & 0xFFFFFFu, 0u);
        const int row = 448 - 400 + h + 2;
        EXPECT_NE(picture->At(101, row) & 0xFFFFFFu, 0u);
        EXPECT_NE(picture->At(107, row) & 0xFFFFFFu, 0u);
        EXPECT_NE(picture->At(112, row) & 0xFFFFFFu, 0u);
        EXPECT_EQ(picture->At(120, row) & 0xFFFFFFu, 0u);
    }
    spImmediate::SetDevice(nullptr);
    spxFontManager::Shutdown();
}

} // namespace
