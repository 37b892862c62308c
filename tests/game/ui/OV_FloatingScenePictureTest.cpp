// Floating scenes and briefing cards drawn by the console device into the graphics model at 640 x 448
// and checked at pixels: a cube in a floating scene over a blue backdrop, shown only inside the
// scene's rectangle; and an image card at half its alpha over black. With ORV_WRITE_GOLDEN set (a
// folder), each picture is written there for a person to see.
#include "tests/game/support/OV_ConsoleMeshPictureFixture.h"

#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/ui/OV_ItemFlashCardsElements.h"
#include "game/ui/OV_UI3DFloatingScene.h"

#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/scene/SP_Scene.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Holds one opaque white texture by the name "/pics/white".
class WhiteArchive : public spTextureArchiveSimple
{
public:
    WhiteArchive() : m_white(32, 32, 32)
    {
        uint32_t* texels = m_white.GetConverterData().m_imageData[0]->m_data;
        for (int i = 0; i < 32 * 32; ++i)
            texels[i] = 0x80FFFFFFu;
    }
    spTexture* GetTexture(const char* name) override
    {
        return std::string(name) == "/pics/white" ? &m_white : nullptr;
    }

private:
    spTextureNative_Playstation2 m_white;
};

class ovFloatingScenePictureTest : public ovTest::ConsoleMeshPictureFixture
{
protected:
    void SetUp() override
    {
        ConsoleMeshPictureFixture::SetUp();
        m_device->FlushTextureMemory();
        ovUIExecutorHelper::Startup();
    }
    void TearDown() override
    {
        ovUIExecutorHelper::Shutdown();
        ConsoleMeshPictureFixture::TearDown();
    }
};

TEST_F(ovFloatingScenePictureTest, AFloatingScenesCubeShowsInsideItsRectangleAndTheFrameElsewhereStays)
{
    // The backdrop: a blue cube round the main camera's view.
    ovTest::ConsoleCube("backdrop", 30.0f, spColor(0.0f, 0.0f, 1.0f, 1.0f))->SetParent(m_scene);
    ovUI3DFloatingScene floating(spDeviceRect(200.0f, 100.0f, 440.0f, 348.0f), mlVector3D(-10.0f, 0.0f, 0.0f),
                                 0.0f, 60.0f, true);
    // Its near face six units from the camera is wider than the view: only the rectangle stops it.
    ovTest::ConsoleCube("cube", 4.0f, spColor(1.0f, 0.0f, 0.0f, 1.0f))->SetParent(floating.GetScene());

    const auto hidden = Draw([] { ovUIExecutorHelper::RenderFloatingScenes(); });
    EXPECT_EQ(ovTest::PixelBlue(hidden->At(320, 224)), 0xFFu);
    EXPECT_EQ(ovTest::PixelRed(hidden->At(320, 224)), 0u);

    floating.SetVisible(true);
    const auto picture = Draw([] { ovUIExecutorHelper::RenderFloatingScenes(); });
    // The cube fills the rectangle to its edges.
    for (const auto& [x, y] : {std::pair{320, 224}, std::pair{202, 102}, std::pair{438, 346}})
    {
        EXPECT_EQ(ovTest::PixelRed(picture->At(x, y)), 0xFFu) << x << "," << y;
        EXPECT_EQ(ovTest::PixelBlue(picture->At(x, y)), 0u) << x << "," << y;
    }
    // Outside the rectangle the backdrop is untouched.
    for (const auto& [x, y] : {std::pair{197, 224}, std::pair{443, 224}, std::pair{320, 97}, std::pair{320, 351}})
    {
        EXPECT_EQ(ovTest::PixelBlue(picture->At(x, y)), 0xFFu) << x << "," << y;
        EXPECT_EQ(ovTest::PixelRed(picture->At(x, y)), 0u) << x << "," << y;
    }
}

TEST_F(ovFloatingScenePictureTest, AnImageCardHalfwayThroughItsFadeInDrawsAtHalfAlpha)
{
    WhiteArchive archive;
    Write("host/card.txt", "~Image\n{\n\"/pics/\"\t\"white\"\n100\t100\t300\t200\t100\t100\t300\t200\n"
                           "0\t0.2\t0.6\t0.2\n0\t0\t1\t1\t0\t0\t1\t1\n}\n");
    ovItemFlashCardsImage card;
    {
        hrTextFileInputStream stream("card.txt");
        hrSerialiser ser(&stream);
        card.Serialise(ser);
        ASSERT_TRUE(ser.Good());
    }
    card.LoadData();
    const auto picture = Draw([&card] { card.Render(0.1f); });
    for (const auto& [x, y] : {std::pair{200, 150}, std::pair{110, 190}})
    {
        const uint32_t pixel = picture->At(x, y);
        EXPECT_NEAR(static_cast<int>(ovTest::PixelRed(pixel)), 0x80, 3) << std::hex << pixel;
        EXPECT_NEAR(static_cast<int>(ovTest::PixelGreen(pixel)), 0x80, 3) << std::hex << pixel;
        EXPECT_NEAR(static_cast<int>(ovTest::PixelBlue(pixel)), 0x80, 3) << std::hex << pixel;
    }
    EXPECT_EQ(picture->At(90, 150) & 0xFFFFFFu, 0u);
    EXPECT_EQ(picture->At(200, 210) & 0xFFFFFFu, 0u);
}

} // namespace
