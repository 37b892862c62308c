/*
 * Compares the recording device's log with expected call lists to pin down two things: the state
 * ovPrimitiveRenderer sets on construction and gives back on destruction, and the palettes and
 * passes of ovDrawPrimitiveMultiply2X. Both fixture names stand for one class. Take() hands over
 * the calls logged since the last Take(), so each expectation covers one step, and a Take() whose
 * result is dropped clears away set-up calls. The expected strings hold enum values as plain
 * numbers, so renumbering an enum breaks them.
 */
#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RenderStateBlock.h"

#include "render/extras/textures/SP_TextureNative_Playstation2.h"

namespace
{

using ovPrimitiveRendererTest = ovTest::PrimitiveFixture;
using ovDrawPrimitiveMultiply2XTest = ovTest::PrimitiveFixture;

// The log with every drawing call cut to its name.
std::vector<std::string> Calls(std::vector<std::string> log)
{
    // "RenderPrimitive" fills indices 0 to 14 and its space is at 15, so the search from 16 finds
    // the space after the type number: "RenderPrimitive 4 3" becomes "RenderPrimitive 4". With no
    // further space, find gives npos and the line stays whole.
    for (std::string& line : log)
        if (line.rfind("RenderPrimitive", 0) == 0)
            line = line.substr(0, line.find(' ', 16));
    return log;
}

} // namespace

TEST_F(ovPrimitiveRendererTest, StateBlockModeIsSwitchedOffOnlyWhenItWasOn)
{
    ovGenericInterfaceReduced_RenderStateBlock block;
    const std::vector<std::string> apply = {"SetTexture 0 null", "SetRenderState 8 0", "SetRenderOption 6 1",
                                            "SetRenderOption 7 1", "SetRenderState 4 2"};
    {
        // The constructor applies the block at once. State-block mode is off here, so the
        // destructor has nothing to give back and the next Take() is empty.
        const ovPrimitiveRenderer renderer(&block);
        EXPECT_EQ(Take(), apply);
    }
    EXPECT_TRUE(Take().empty());

    m_device->SetRenderState(spRenderState_StateBlockMode, 1);
    Take();
    {
        const spPrimitiveVertex v[3] = {};
        const ovPrimitiveRenderer renderer(&block);
        // With the mode on, it is switched off and the texture cleared before the block is
        // applied, so "SetTexture 0 null" comes twice.
        std::vector<std::string> expected = {"SetRenderState 24 0", "SetTexture 0 null"};
        expected.insert(expected.end(), apply.begin(), apply.end());
        EXPECT_EQ(Take(), expected);
        renderer(spRenderPrimitive_TriangleStrip, v, 3);
        EXPECT_EQ(Calls(Take()), (std::vector<std::string>{"RenderPrimitive 4"}));
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetRenderState 24 1"}));

    // Without a block only the mode changes.
    {
        const ovPrimitiveRenderer renderer;
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetRenderState 24 0", "SetRenderState 24 1"}));
}

TEST_F(ovDrawPrimitiveMultiply2XTest,
       ThePalettesCarryAddPlusSourceTimesMultiplyAndThreePassesDrawOneChannelEach)
{
    spTextureNative_Playstation2 texture(16, 16, 8);
    texture.SetPaletteCount(3);
    ASSERT_GE(texture.ImageDataCount(), 3);
    uint32_t source[256] = {};
    source[5] = 100;                      // red 100
    // Source entries have red in the low byte, while the multiply and add arguments have red in
    // bits 16 to 23.
    source[6] = 10 | 0x40 << 8 | 7 << 16; // red 10, green 64, blue 7
    spPrimitiveVertex v[4];
    for (spPrimitiveVertex& vertex : v)
        vertex.colour = 0xFFFFFFFFu;
    // Add red 200, green 16; multiply red 255, green 128, blue 255.
    ovDrawPrimitiveMultiply2X(spRenderPrimitive_TriangleStrip, v, 4, 0x00FF80FFu, 0x00C81000u, &texture,
                              source, false);
    // Each palette holds its result in the alpha byte alone, with the colour bits 0. The sum
    // saturates: 200 + 100 = 300 becomes 255.
    EXPECT_EQ(texture.PaletteImageData(0)[5], 255u << 24); // min(255, 200 + 100)
    EXPECT_EQ(texture.PaletteImageData(0)[6], 210u << 24); // 200 + 10
    EXPECT_EQ(texture.PaletteImageData(1)[6], 48u << 24);  // 16 + 64 × 128 / 255
    EXPECT_EQ(texture.PaletteImageData(2)[6], 7u << 24);   // 0 + 7 × 255 / 255
    EXPECT_EQ(texture.PaletteImageData(1)[0], 16u << 24);
    for (const spPrimitiveVertex& vertex : v)
        EXPECT_EQ(vertex.colour, 0u);
    // The masks are 65280 (0xFF00) for green, 255 for blue and 16711680 (0xFF0000) for red, each
    // set after its palette is selected. At the end -1 opens all channels again.
    EXPECT_EQ(Calls(Take()),
              (std::vector<std::string>{
                  "SetRenderOption 4 0", "SetTexture 0 texture", "SetRenderState 8 8", "SetRenderState 7 1",
                  "SetRenderState 4 1", "SetCLUTGreenInAlpha", "SetRenderState 15 65280", "RenderPrimitive 4",
                  "SetCLUTBlueInAlpha", "SetRenderState 15 255", "RenderPrimitive 4", "SetCLUTRedInAlpha",
                  "SetRenderState 15 16711680", "RenderPrimitive 4", "SetRenderState 4 2",
                  "SetRenderState 15 -1", "SetRenderOption 4 1", "SetRenderState 11 0"}));

    // One pass: all channels at once.
    ovDrawPrimitiveMultiply2X(spRenderPrimitive_TriangleStrip, v, 4, 0, 0, &texture, source, true);
    // The first five calls are the same set-up as above and are skipped. No mask is set before the
    // single draw.
    const std::vector<std::string> single = Calls(Take());
    EXPECT_EQ(
        std::vector<std::string>(single.begin() + 5, single.end()),
        (std::vector<std::string>{"SetCLUTGreenInAlpha", "RenderPrimitive 4", "SetRenderState 4 2",
                                  "SetRenderState 15 -1", "SetRenderOption 4 1", "SetRenderState 11 0"}));
}

TEST_F(ovDrawPrimitiveMultiply2XTest, WithoutThreePalettesNoPaletteIsTouchedButThePassesAreDrawn)
{
    spTextureNative_Playstation2 direct(16, 16, 32);
    const uint32_t source[256] = {};
    // Two vertices: only those two are cleared.
    spPrimitiveVertex v[2];
    v[0].colour = v[1].colour = 0xFFFFFFFFu;
    // A 32-bit texture has no palettes to fill and a null one has no image data at all; both must
    // still give three line-strip draws.
    for (spTextureNative_Playstation2* texture :
         {&direct, static_cast<spTextureNative_Playstation2*>(nullptr)})
    {
        ovDrawPrimitiveMultiply2X(spRenderPrimitive_LineStrip, v, 2, 0xFFFFFFFFu, 0, texture, source, false);
        EXPECT_EQ(v[0].colour, 0u);
        EXPECT_EQ(v[1].colour, 0u);
        int draws = 0;
        for (const std::string& line : Calls(Take()))
        {
            EXPECT_EQ(line.find("CLUT"), std::string::npos) << line;
            draws += line == "RenderPrimitive 2" ? 1 : 0;
        }
        EXPECT_EQ(draws, 3);
    }
}
