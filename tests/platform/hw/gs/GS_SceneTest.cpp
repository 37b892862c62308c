// The test scene against its golden image. After a change that moves pixels on purpose, write a new one
// with "gs_scene tests/data/gs_scene.png", look at it, and keep it only if it looks right.
#include "platform/host/HOST_Image.h"
#include "platform/hw/gs/GS_Display.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/hw/gs/GS_Report.h"
#include "tools/GS_TestScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

TEST(gsSceneTest, TheTestSceneMatchesItsGoldenImage)
{
    gsClearReports();
    gsHardware::Reset();
    gsScene::Render(*gsHardware::GetInstance());
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    auto picture = std::make_unique<gsPicture>();
    ASSERT_TRUE(gsReadDisplayedPicture(*picture));

    std::string path = std::string(ORV_SOURCE_DIR "/tests/data/gs_scene.png");
    std::vector<uint32_t> golden(gsScene::c_width * gsScene::c_height);
    int width = 0, height = 0;
    ASSERT_TRUE(host::ReadPng(path.c_str(), golden.data(), golden.size(), width, height)) << path;
    ASSERT_EQ(width, picture->width);
    ASSERT_EQ(height, picture->height);
    // Rounding may move a channel by one; anything more is a different picture.
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint32_t a = picture->At(x, y);
            uint32_t b = golden[static_cast<size_t>(y) * width + x];
            for (int shift = 0; shift < 32; shift += 8)
            {
                int d =
                    std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                ASSERT_LE(d, 1) << "pixel " << x << "," << y;
                differing += d != 0 ? 1 : 0;
            }
        }
    EXPECT_LE(differing, width * height / 100);
}

} // namespace
