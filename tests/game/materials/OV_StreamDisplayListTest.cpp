// The streams through the console device: the words they leave in the display list and the pixels
// the graphics model draws from them.
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "tests/render/device/ps2/SP_VU1DeviceFixture.h"

#include <cstring>

namespace
{

constexpr float c_depth = 10.0f;

// Camera-space x and y at depth 10 for pixel (px, py) of the 320 × 224 picture.
float X(float px)
{
    return (px - 160.0f) * c_depth / 320.0f;
}
float Y(float py)
{
    return (112.0f - py) * c_depth / 224.0f;
}

using ovStreamDisplayListTest = spTest::VU1DeviceFixture;

} // namespace

TEST_F(ovStreamDisplayListTest, TwentyFiveSpritesMakeABatchOf24AndOneOf1WithTheirUnpackCodes)
{
    // The first set selects the sprite shaders; an empty stream then writes nothing.
    {
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream;
    }
    size_t before = ListWordCount();
    {
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream;
    }
    EXPECT_EQ(ListWordCount(), before);

    before = ListWordCount();
    {
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream;
        for (int i = 0; i < 25; ++i)
            stream.AddNativeColor({static_cast<float>(i), 0.0f, 10.0f}, 1.0f, 0x7F102040u);
    }
    const std::vector<size_t> starts = PacketStarts(before);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(ListWords()[starts[0]], 0x04000000u | 177);
    EXPECT_EQ(ListWords()[starts[1]], 0x04000000u | 451);
    EXPECT_EQ(ListWords()[starts[0] + 2], 24u | 0x8000u);
    EXPECT_EQ(ListWords()[starts[1] + 2], 1u | 0x8000u);
    for (size_t batch = 0; batch < 2; ++batch)
    {
        const size_t groups = batch == 0 ? 3 : 1;
        const uint32_t first = (batch == 0 ? 177u : 451u) + 1;
        for (size_t g = 0; g < groups; ++g)
        {
            const size_t at = starts[batch] + 3 + g * 43;
            const uint32_t base = first + static_cast<uint32_t>(g) * 24;
            EXPECT_EQ(ListWords()[at], 0x68080000u + base + 2) << batch << g;
            EXPECT_EQ(ListWords()[at + 25], 0x6E084000u + base + 1) << batch << g;
            EXPECT_EQ(ListWords()[at + 26], 0x7F102040u) << "the native colour unchanged";
            EXPECT_EQ(ListWords()[at + 34], 0x70080000u + base) << batch << g;
        }
    }
    // The one sprite of the second batch: its position and size.
    float value = 0.0f;
    std::memcpy(&value, &ListWords()[starts[1] + 4], 4);
    EXPECT_EQ(value, 24.0f);
    std::memcpy(&value, &ListWords()[starts[1] + 3 + 35], 4);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(ovStreamDisplayListTest, AQuadStreamDrawsEachQuadAsAStripAtItsPixels)
{
    {
        ovPrimitiveDevicePS2_QuadStream stream(nullptr, true);
        // Green, 80 × 60 pixels around (100, 80); red, 40 × 40 around (240, 150).
        stream.AddNativeColor({X(100), Y(80), c_depth}, {X(140) - X(100), 0, 0}, {0, Y(110) - Y(80), 0},
                              ovPrimitiveDevicePS2_QuadStream::s_defaultUVArray, ovNativeColour(0xFF00FF00u));
        stream.AddNativeColor({X(240), Y(150), c_depth}, {X(260) - X(240), 0, 0}, {0, Y(170) - Y(150), 0},
                              ovPrimitiveDevicePS2_QuadStream::s_defaultUVArray, ovNativeColour(0xFFFF0000u));
    }
    Send();
    WritePicture("quad_stream");
    EXPECT_EQ(Pixel(100, 80), 0x007E00u);
    EXPECT_EQ(Pixel(62, 52), 0x007E00u);
    EXPECT_EQ(Pixel(138, 108), 0x007E00u);
    EXPECT_EQ(Pixel(57, 80), 0u);
    EXPECT_EQ(Pixel(143, 80), 0u);
    EXPECT_EQ(Pixel(240, 150), 0x00007Eu);
    EXPECT_EQ(Pixel(240, 127), 0u);
    EXPECT_EQ(Pixel(263, 150), 0u);
}
