// The scene viewer drawn by the console device into the graphics model at 640 x 448 and checked at
// pixels: its model, a red block with a green one beside it, shows inside the viewer's rectangle only,
// and the right stick, read through pad 0, turns it between two frames. With ORV_WRITE_GOLDEN set (a
// folder), each picture is written there for a person to see.
#include "tests/game/support/OV_ConsoleMeshPictureFixture.h"
#include "tests/game/support/OV_PluggedPad.h"
#include "tests/game/support/OV_TestClips.h"

#include "tests/animation/BK_AnimationTestHelpers.h"

#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/ui/OV_Item3DSceneViewer.h"

#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace viewerPictureTest
{

class ovItem3DSceneViewerPictureTest : public ovTest::ConsoleMeshPictureFixture
{
protected:
    void SetUp() override
    {
        ConsoleMeshPictureFixture::SetUp();
        m_device->FlushTextureMemory();
        ovUIExecutorHelper::Startup();
        bkAnimationManager::Startup();
        // The model: a red block on the root, a green one on the hip a unit to its side.
        m_prototype = bkTest::MakePrototype("AnimProto_Blocks");
        ovTest::ConsoleCube("red", 0.8f, spColor(1.0f, 0.0f, 0.0f, 1.0f))->SetParent(m_prototype->GetChild(0));
        ovTest::ConsoleCube("green", 0.5f, spColor(0.0f, 1.0f, 0.0f, 1.0f))
            ->SetParent(m_prototype->FindNode("hip"));
        bkAnimationManager::AddPrototype(m_prototype);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Blocks");
        m_set->AddAnimationSource(new ovTest::TestClip("Idle", 2.0f));
        bkAnimationManager::AddSourceSet(m_set);
        // Pad 0 through the disc's input map.
        std::ifstream map(std::string(ORV_SOURCE_DIR "/disc/ORV2/INPUTMAP/PS2.TSM"), std::ios::binary);
        std::stringstream bytes;
        bytes << map.rdbuf();
        Write("host/inputmap/ps2.tsm", bytes.str());
        m_pad = std::make_unique<ovTest::PluggedPad>(1.0f / 50.0f);
    }
    void TearDown() override
    {
        m_viewer.reset();
        m_pad.reset();
        delete m_set;
        bkAnimationManager::RemovePrototype(m_prototype);
        delete m_prototype;
        bkAnimationManager::Shutdown();
        ovUIExecutorHelper::Shutdown();
        ConsoleMeshPictureFixture::TearDown();
    }

    // The viewer over the rectangle (200, 100) to (440, 348), its camera 6 back and 1 up, moved in.
    void MoveIn()
    {
        Write("host/viewer.txt", "\"active visible \"\n200\t100\t440\t348\n-6\t0\t1\n10\t45\n"
                                 "\"AnimProto_Blocks\"\t\"AnimSourceSet_Blocks\"\n~LoopAnims\n{\n\t\"Idle\"\n}\n"
                                 "~TranslucentNodes\n{\n}\n");
        m_viewer = std::make_unique<ovItem3DSceneViewer>();
        hrTextFileInputStream stream("viewer.txt");
        hrSerialiser ser(&stream);
        m_viewer->serialiseData(ser);
        ASSERT_TRUE(ser.Good());
        m_viewer->SetTransition(qkTransition_MoveIn);
        m_viewer->SetTransition(qkTransition_Active);
        m_viewer->AllowUserCameraControl(true);
        ASSERT_NE(m_viewer->GetActor(), nullptr);
    }
    // Reads the pad and updates the viewer for as many steps.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_pad->Read();
            m_viewer->Update(1.0f / 50.0f);
        }
    }
    std::unique_ptr<gsPicture> Picture()
    {
        return Draw([this] { m_viewer->Render(); });
    }

    // The lit pixels of a colour (0 red, 1 green) in the picture: how many, their mean x, and how many
    // lie outside the viewer's rectangle.
    struct Shown
    {
        int count = 0;
        double x = 0.0;
        int outside = 0;
    };
    static Shown Of(const gsPicture& picture, int channel)
    {
        Shown shown;
        for (int y = 0; y < 448; ++y)
            for (int x = 0; x < 640; ++x)
            {
                const uint32_t p = picture.At(x, y);
                const uint32_t mine = channel == 0 ? ovTest::PixelRed(p) : ovTest::PixelGreen(p);
                const uint32_t other = channel == 0 ? ovTest::PixelGreen(p) : ovTest::PixelRed(p);
                if (mine < 0x40 || other > mine / 2)
                    continue;
                ++shown.count;
                shown.x += x;
                shown.outside += x < 200 || x >= 440 || y < 100 || y >= 348 ? 1 : 0;
            }
        if (shown.count > 0)
            shown.x /= shown.count;
        return shown;
    }

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
    std::unique_ptr<ovTest::PluggedPad> m_pad;
    std::unique_ptr<ovItem3DSceneViewer> m_viewer;
};

TEST_F(ovItem3DSceneViewerPictureTest, TheModelShowsInsideTheRectangleAndTheStickTurnsItBetweenFrames)
{
    MoveIn();
    Steps(2);
    const auto still = Picture();
    const Shown red = Of(*still, 0);
    const Shown green = Of(*still, 1);
    EXPECT_GT(red.count, 500);
    EXPECT_GT(green.count, 100);
    EXPECT_EQ(red.outside + green.outside, 0);
    // Resting, the stick turns nothing.
    Steps(10);
    EXPECT_NEAR(Of(*Picture(), 1).x, green.x, 0.5);

    // Fully right for ten updates: some 50 degrees about the model.
    padPorts::SetStick(0, host::PadRX, 255);
    Steps(10);
    padPorts::SetStick(0, host::PadRX, 128);
    const auto turned = Picture();
    const Shown redTurned = Of(*turned, 0);
    const Shown greenTurned = Of(*turned, 1);
    EXPECT_EQ(redTurned.outside + greenTurned.outside, 0);
    EXPECT_GT(redTurned.count, 500);
    // The block beside the middle one swings across the view; the middle one stays near the middle.
    EXPECT_GT(std::abs(greenTurned.x - green.x), 20.0) << green.x << " then " << greenTurned.x;
    EXPECT_LT(std::abs(redTurned.x - red.x), std::abs(greenTurned.x - green.x));
    // Five degrees an update, the first read of the stick perhaps an update late.
    EXPECT_NEAR(m_viewer->GetCameraRotation(), 9.5f * 0.0872665f, 0.05f);
}

} // namespace viewerPictureTest
