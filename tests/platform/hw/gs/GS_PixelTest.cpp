#include "platform/hw/gs/GS_Pixel.h"

#include "tests/platform/hw/gs/GS_DrawFixture.h"

#include <cmath>
#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace
{

class gsPixelPipelineTest : public gsTest::DrawFixture
{
protected:
    // One pixel at (x, y) with the colour, drawn as a 1 x 1 sprite.
    void Dot(int x, int y, uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t z = 0)
    {
        Colour(r, g, b, a);
        Sprite(x, y, x + 1, y + 1, z);
    }

    void SetTexture(uint32_t psm, uint32_t tw, uint32_t th, uint32_t tfx, bool tcc = true, uint32_t cpsm = 0,
                    uint32_t csa = 0, uint32_t tbw = 1)
    {
        sceGsTex0 t = {};
        t.TBP0 = c_textureBlock;
        t.TBW = tbw;
        t.PSM = psm;
        t.TW = tw;
        t.TH = th;
        t.TCC = tcc ? 1 : 0;
        t.TFX = tfx;
        t.CBP = c_clutBlock;
        t.CPSM = cpsm;
        t.CSA = csa;
        t.CLD = 1;
        Reg(gs::TEX0_1, gsRegisterValue(t));
        m_primFlags = 0x10 | 0x100; // TME, FST
    }
    void Texel(uint32_t psm, uint32_t u, uint32_t v, uint32_t value, uint32_t tbw = 1)
    {
        m_memory->WritePixel(psm, u, v, c_textureBlock, tbw, value);
    }
    // Texels 0x0000, 0x00A0 (right), 0x4000 (below) and 0xC0A0 in red and green, clamped, decal.
    void TwoByTwoTexture()
    {
        Texel(gs::PSMCT32, 0, 0, 0x80000000u);
        Texel(gs::PSMCT32, 1, 0, 0x800000A0u);
        Texel(gs::PSMCT32, 0, 1, 0x80004000u);
        Texel(gs::PSMCT32, 1, 1, 0x8000C0A0u);
        SetTexture(gs::PSMCT32, 1, 1, 1);
        Reg(gs::CLAMP_1, 1 | 1 << 2);
    }
    // Samples one pixel at texel coordinates (u, v) in 1/16 texel.
    uint32_t Sample(uint32_t u16, uint32_t v16, uint32_t r = 128, uint32_t g = 128, uint32_t b = 128,
                    uint32_t a = 0x80)
    {
        FillFrame(0);
        Prim(gs::POINT | m_primFlags);
        Colour(r, g, b, a);
        Uv(u16, v16);
        Vertex(0, 0);
        return Pixel(0, 0);
    }
};

TEST_F(gsPixelPipelineTest, BlendEquationsOfTheRenderStates)
{
    // Cs (200, 100, 40), As 0x40 over Cd (60, 150, 250), Ad 0x20.
    struct Case
    {
        const char* name;
        uint64_t alpha;
        uint32_t expected; // RGB; alpha is As
    };
    const Case cases[] = {
        {"Cs x FIX", 0x80000000A8ull, 0x2864C8},
        {"classic alpha", 0x44, 0x917D82},                     // (Cs - Cd) As + Cd
        {"additive Cs x FIX + Cd", 0x4000000068ull, 0xFFC8A0}, // FIX 0x40
        {"Cd x As", 0x89, 0x7D4B1E},
        {"Cs x As + Cd", 0x48, 0xFFC8A0},
        {"Cd x As + Cs", 0x09, 0xA5AFE6},
        {"Cd - Cs", 0x8000000062ull, 0xD23200},
        {"inverse (Cd - Cs) As + Cs", 0x01, 0x917D82},
        {"Ad as the factor", 0x54, 0xC5895F}, // (Cs - Cd) Ad + Cd with Ad 0x20
    };
    m_primFlags = 0x40;
    for (const Case& c : cases)
    {
        SetPixel(0, 0, 0x20FA963C);
        Reg(gs::ALPHA_1, c.alpha);
        Dot(0, 0, 200, 100, 40, 0x40);
        EXPECT_EQ(Pixel(0, 0), 0x40000000u | c.expected) << c.name;
    }

    // Without colour clamping the sum wraps: 40 / 2 + 250 = 270 becomes 14.
    Reg(gs::COLCLAMP, 0);
    Reg(gs::ALPHA_1, 0x48);
    SetPixel(0, 0, 0x20FA963C);
    Dot(0, 0, 200, 100, 40, 0x40);
    EXPECT_EQ(Pixel(0, 0), 0x400EC8A0u);
}

TEST_F(gsPixelPipelineTest, PabeAndFbaWorkOnTheSourceAlpha)
{
    m_primFlags = 0x40;
    Reg(gs::ALPHA_1, 0x44);
    Reg(gs::PABE, 1);
    // Alpha bit 7 clear: written unblended; set: blended.
    SetPixel(0, 0, 0x00000000);
    Dot(0, 0, 200, 100, 40, 0x40);
    EXPECT_EQ(Pixel(0, 0), 0x402864C8u);
    SetPixel(0, 0, 0x00000000);
    Dot(0, 0, 200, 100, 40, 0x80);
    EXPECT_EQ(Pixel(0, 0), 0x802864C8u);
    SetPixel(0, 0, 0x00000000);
    Dot(0, 0, 200, 100, 40, 0xC0);
    EXPECT_EQ(Pixel(0, 0), 0xC03C96FFu); // 1.5 x Cs, clamped

    Reg(gs::PABE, 0);
    m_primFlags = 0;
    Reg(gs::FBA_1, 1);
    Dot(1, 0, 1, 2, 3, 0x10);
    EXPECT_EQ(Pixel(1, 0), 0x90030201u);
}

TEST_F(gsPixelPipelineTest, AlphaTestsCompareWithTheReference)
{
    const struct
    {
        uint32_t atst;
        bool passes[3]; // alpha 0x3F, 0x40, 0x41 against 0x40
    } cases[] = {
        {0, {false, false, false}}, {1, {true, true, true}},   {2, {true, false, false}},
        {3, {true, true, false}},   {4, {false, true, false}}, {5, {false, true, true}},
        {6, {false, false, true}},  {7, {true, false, true}},
    };
    for (const auto& c : cases)
    {
        FillFrame(0);
        Reg(gs::TEST_1, Test(c.atst, 0x40, 0, 1));
        for (int i = 0; i < 3; ++i)
        {
            Dot(i, 0, 9, 9, 9, 0x3F + i);
            EXPECT_EQ(Pixel(i, 0) != 0, c.passes[i]) << "ATST " << c.atst << " alpha " << 0x3F + i;
        }
    }
}

TEST_F(gsPixelPipelineTest, AlphaTestFailuresUpdateWhatAfailSays)
{
    SetDepth(gs::PSMZ32, false);
    const struct
    {
        uint32_t afail;
        uint32_t frame;
        uint32_t depth;
    } cases[] = {
        {0, 0x55555555, 7},   // keep
        {1, 0x40030201, 7},   // frame only
        {2, 0x55555555, 100}, // depth only
        {3, 0x55030201, 7},   // colour without alpha
    };
    for (const auto& c : cases)
    {
        SetPixel(0, 0, 0x55555555);
        SetDepthValue(0, 0, 7);
        Reg(gs::TEST_1, Test(0, 0, c.afail, 1)); // the test never passes
        Dot(0, 0, 1, 2, 3, 0x40, 100);
        EXPECT_EQ(Pixel(0, 0), c.frame) << "AFAIL " << c.afail;
        EXPECT_EQ(Depth(0, 0), c.depth) << "AFAIL " << c.afail;
    }
    // A failing pixel that keeps its frame still obeys the depth test.
    SetPixel(0, 0, 0x55555555);
    SetDepthValue(0, 0, 200);
    Reg(gs::TEST_1, Test(0, 0, 1, 2));
    Dot(0, 0, 1, 2, 3, 0x40, 100);
    EXPECT_EQ(Pixel(0, 0), 0x55555555u);
}

TEST_F(gsPixelPipelineTest, DepthTestsAndDepthMask)
{
    SetDepth(gs::PSMZ24, false);
    const struct
    {
        uint32_t ztst;
        bool passes[3]; // depth 99, 100, 101 against 100
    } cases[] = {
        {0, {false, false, false}},
        {1, {true, true, true}},
        {2, {false, true, true}},
        {3, {false, false, true}},
    };
    for (const auto& c : cases)
    {
        FillFrame(0);
        Reg(gs::TEST_1, Test(1, 0, 0, c.ztst));
        for (int i = 0; i < 3; ++i)
        {
            SetDepthValue(i, 0, 100);
            Dot(i, 0, 9, 9, 9, 0x80, 99 + i);
            EXPECT_EQ(Pixel(i, 0) != 0, c.passes[i]) << "ZTST " << c.ztst << " depth " << 99 + i;
            EXPECT_EQ(Depth(i, 0), c.passes[i] ? 99u + i : 100u) << "ZTST " << c.ztst;
        }
    }
    // ZMSK keeps the buffer while the test still applies.
    SetDepth(gs::PSMZ24, true);
    Reg(gs::TEST_1, Test(1, 0, 0, 2));
    FillFrame(0);
    SetDepthValue(0, 0, 100);
    Dot(0, 0, 9, 9, 9, 0x80, 150);
    Dot(1, 0, 9, 9, 9, 0x80, 50);
    EXPECT_EQ(Depth(0, 0), 100u);
    EXPECT_NE(Pixel(0, 0), 0u);
    // A 24-bit buffer keeps the top byte of its words.
    SetDepth(gs::PSMZ24, false);
    m_memory->WritePixel(gs::PSMZ32, 2, 0, c_zBlock, 1, 0xAB000000u);
    Dot(2, 0, 9, 9, 9, 0x80, 0x123456);
    EXPECT_EQ(m_memory->ReadPixel(gs::PSMZ32, 2, 0, c_zBlock, 1), 0xAB123456u);
}

TEST_F(gsPixelPipelineTest, DestinationAlphaTestReadsTheFrameAlphaBit)
{
    Reg(gs::TEST_1, Test(1, 0, 0, 1) | 1u << 14); // DATE, DATM 0: draw where the bit is clear
    SetPixel(0, 0, 0x80000000u);
    SetPixel(1, 0, 0x7F000000u);
    Dot(0, 0, 5, 5, 5, 0x80);
    Dot(1, 0, 5, 5, 5, 0x80);
    EXPECT_EQ(Pixel(0, 0), 0x80000000u);
    EXPECT_EQ(Pixel(1, 0), 0x80050505u);
    Reg(gs::TEST_1, Test(1, 0, 0, 1) | 1u << 14 | 1u << 15); // DATM 1
    SetPixel(1, 0, 0x7F000000u);
    Dot(0, 0, 6, 6, 6, 0x80);
    Dot(1, 0, 6, 6, 6, 0x80);
    EXPECT_EQ(Pixel(0, 0), 0x80060606u);
    EXPECT_EQ(Pixel(1, 0), 0x7F000000u);
}

TEST_F(gsPixelPipelineTest, DitherOnASixteenBitTarget)
{
    SetFrame(gs::PSMCT16);
    // Row 0 of the matrix: -4, -1, 0, 3; the other rows 0.
    Reg(gs::DIMX, 4 | 7 << 4 | 0 << 8 | 3 << 12);
    Reg(gs::DTHE, 1);
    Colour(104, 104, 104, 0x80);
    Sprite(0, 0, 8, 2);
    const uint32_t c12 = 12 | 12 << 5 | 12 << 10 | 0x8000;
    const uint32_t c13 = 13 | 13 << 5 | 13 << 10 | 0x8000;
    const uint32_t row0[8] = {c12, c12, c13, c13, c12, c12, c13, c13};
    for (int x = 0; x < 8; ++x)
    {
        EXPECT_EQ(Pixel(x, 0), row0[x]) << x;
        EXPECT_EQ(Pixel(x, 1), c13) << x;
    }
    // No dithering without DTHE, nor on a 32-bit target.
    Reg(gs::DTHE, 0);
    Sprite(0, 0, 8, 1);
    EXPECT_EQ(Pixel(0, 0), c13);
    SetFrame(gs::PSMCT32);
    Reg(gs::DTHE, 1);
    Sprite(0, 0, 1, 1);
    EXPECT_EQ(Pixel(0, 0), 0x80686868u);
}

TEST_F(gsPixelPipelineTest, FrameFormatsAndWriteMasks)
{
    // 16-bit pixels: five bits a channel from the top of each byte, alpha from bit 7.
    SetFrame(gs::PSMCT16S);
    Dot(0, 0, 255, 0, 8, 0x80);
    EXPECT_EQ(Pixel(0, 0), 0x841Fu);
    // FBMSK 0x3FFF on a 16-bit target writes only the upper byte of each pixel.
    SetFrame(gs::PSMCT16, 0x3FFF);
    SetPixel(1, 0, 0x0000);
    Dot(1, 0, 255, 255, 255, 0x80);
    EXPECT_EQ(Pixel(1, 0), 0xFF00u);
    // 32-bit FBMSK keeps the masked bits.
    SetFrame(gs::PSMCT32, 0xFF00FF00u);
    SetPixel(0, 0, 0x11223344u);
    Dot(0, 0, 0xAA, 0xBB, 0xCC, 0xDD);
    EXPECT_EQ(Pixel(0, 0), 0x11CC33AAu);
    // A 24-bit target never writes its top byte.
    SetFrame(gs::PSMCT32);
    SetPixel(0, 0, 0xAB000000u);
    SetFrame(gs::PSMCT24);
    Dot(0, 0, 1, 2, 3, 0x80);
    SetFrame(gs::PSMCT32);
    EXPECT_EQ(Pixel(0, 0), 0xAB030201u);
}

TEST_F(gsPixelPipelineTest, FogMixesTowardsTheFogColour)
{
    Reg(gs::FOGCOL, 0xFF0000);
    Prim(gs::SPRITE | 0x20);
    Colour(200, 100, 0, 0x80);
    VertexFog(0, 0, 0, 64);
    VertexFog(16, 16, 0, 64);
    EXPECT_EQ(Pixel(0, 0), 0x80BE1932u); // (64 C + 191 fog) / 256
}

TEST_F(gsPixelPipelineTest, TextureFunctions)
{
    Texel(gs::PSMCT32, 0, 0, 0x40C83264u); // texel (100, 50, 200), alpha 0x40
    const struct
    {
        uint32_t tfx;
        bool tcc;
        uint32_t expected;
    } cases[] = {
        {0, true, 0x30FF1964u}, {0, false, 0x60FF1964u}, // modulate: C x T / 128
        {1, true, 0x40C83264u}, {1, false, 0x60C83264u}, // decal
        {2, true, 0xA0FF79C4u}, {2, false, 0x60FF79C4u}, // highlight: + vertex alpha; alpha adds
        {3, true, 0x40FF79C4u}, {3, false, 0x60FF79C4u}, // highlight 2
    };
    for (const auto& c : cases)
    {
        SetTexture(gs::PSMCT32, 2, 2, c.tfx, c.tcc);
        EXPECT_EQ(Sample(0, 0, 128, 64, 255, 0x60), c.expected) << "TFX " << c.tfx << " TCC " << c.tcc;
    }
}

TEST_F(gsPixelPipelineTest, WrapAndClampModes)
{
    // A 4 x 4 texture whose texel holds its u; a 16-pixel sprite reads u 0 to 15.
    for (uint32_t v = 0; v < 4; ++v)
        for (uint32_t u = 0; u < 4; ++u)
            Texel(gs::PSMCT32, u, v, 0x80000000u | (u + 1));
    SetTexture(gs::PSMCT32, 2, 2, 1);
    const struct
    {
        uint64_t clamp;
        int expected[16];
    } cases[] = {
        {0, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}},                          // repeat
        {1, {0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},                          // clamp
        {2 | 1ull << 4 | 2ull << 14, {1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}}, // region clamp
        {3 | 1ull << 4 | 2ull << 14, {2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3}}, // region repeat
    };
    for (const auto& c : cases)
    {
        Reg(gs::CLAMP_1, c.clamp);
        Prim(gs::SPRITE | m_primFlags);
        Colour(128, 128, 128, 0x80);
        Uv(0, 0);
        Vertex(0, 0);
        Uv(16 * 16, 16);
        Vertex(16 * 16, 16);
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(static_cast<int>(Pixel(x, 0) & 0xFF), c.expected[x] + 1)
                << "CLAMP " << c.clamp << " x " << x;
    }
}

TEST_F(gsPixelPipelineTest, BilinearFilteringWeighsFourTexels)
{
    TwoByTwoTexture();
    Reg(gs::TEX1_1, 1u << 5 | 1u << 6);
    // At texel centres the texel itself; half way across, the average.
    EXPECT_EQ(Sample(8, 8) & 0xFFFF, 0x0000u);
    EXPECT_EQ(Sample(24, 8) & 0xFFFF, 0x00A0u);
    EXPECT_EQ(Sample(16, 8) & 0xFFFF, 0x0050u);
    EXPECT_EQ(Sample(16, 16) & 0xFFFF, 0x4050u);
    EXPECT_EQ(Sample(20, 8) & 0xFF, 0x78u); // three quarters of the way
    // MMAG 0 samples the nearest texel.
    Reg(gs::TEX1_1, 0);
    EXPECT_EQ(Sample(16, 8) & 0xFFFF, 0x00A0u);
}

TEST_F(gsPixelPipelineTest, TheFilterFollowsEachPrimitivesQWhileTheRegistersStay)
{
    TwoByTwoTexture();
    Reg(gs::TEX1_1, 1u << 6); // MMAG nearest, MMIN bilinear; level of detail -log2(Q)
    // Half way between texels 0 and 1 of row 0: Q 2 magnifies (nearest), Q 1/2 minifies (bilinear).
    const struct
    {
        float q;
        uint32_t expected;
    } cases[] = {{0.5f, 0x0050u}, {2.0f, 0x00A0u}, {0.5f, 0x0050u}};
    for (const auto& c : cases)
    {
        Prim(gs::POINT | 0x10);
        Colour(128, 128, 128, 0x80, c.q);
        St(0.5f * c.q, 0.25f * c.q);
        Vertex(0, 0);
        EXPECT_EQ(Pixel(0, 0) & 0xFFFF, c.expected) << "Q " << c.q;
    }
}

// The pipeline keeps its state while no register but the vertex ones is written: each other way the
// registers change reaches the next primitive. Nothing reads memory between the primitives, which would
// have the state looked at again anyway.
TEST_F(gsPixelPipelineTest, EachWayTheRegistersChangeReachesTheNextPrimitive)
{
    FillFrame(0x000000FFu);
    Texel(gs::PSMCT32, 0, 0, 0x80C83264u);
    const auto texelDot = [&](int x)
    {
        Prim(gs::POINT | m_primFlags);
        Colour(128, 128, 128, 0x80);
        Uv(0, 0);
        Vertex(x * 16, 16);
    };
    gsSynthesizerState unmasked;
    m_gs->SaveState(unmasked);
    SetFrame(gs::PSMCT32, 0xFF); // the frame's low byte kept
    Dot(0, 0, 10, 20, 30, 0x40);
    m_gs->RestoreState(unmasked);
    Dot(1, 0, 10, 20, 30, 0x40);
    // TEX2 sets TEX0's format: the texel as a TEX0 of that format gives it, the second time too (TEX2's
    // own value the same).
    const uint64_t tex2 = static_cast<uint64_t>(gs::PSMCT16) << 20;
    Reg(gs::TEX2_1, tex2);
    SetTexture(gs::PSMCT16, 1, 1, 1);
    texelDot(0);
    SetTexture(gs::PSMCT32, 1, 1, 1);
    texelDot(1);
    Reg(gs::TEX2_1, tex2);
    texelDot(2);

    EXPECT_EQ(Pixel(0, 0), 0x401E14FFu) << "written";
    EXPECT_EQ(Pixel(1, 0), 0x401E140Au) << "restored";
    EXPECT_EQ(Pixel(1, 1), 0x80C83264u);
    EXPECT_EQ(Pixel(2, 1), Pixel(0, 1)) << "TEX2";
    EXPECT_NE(Pixel(0, 1), 0x80C83264u);
}

TEST_F(gsPixelPipelineTest, TheFilterChangesWhereTheLevelOfDetailReachesZero)
{
    TwoByTwoTexture();
    // MMAG nearest, MMIN bilinear; level of detail -log2(Q) 2^L + K, magnified at 0 and below. Q on
    // either side of 2^(K / 2^L), the nearest floats to it, half way between texels 0 and 1 of row 0.
    constexpr uint64_t c_minifiedBilinear = 1u << 6;
    const auto tex1 = [](uint64_t l, uint64_t k) { return c_minifiedBilinear | l << 19 | (k & 0xFFF) << 32; };
    constexpr uint32_t c_nearest = 0x00A0u, c_bilinear = 0x0050u;
    const struct
    {
        uint64_t tex1;
        float q;
        uint32_t expected;
    } cases[] = {
        {tex1(0, 16), 2.0f, c_nearest}, // K 1: exactly 0 at Q 2
        {tex1(0, 16), std::nextafter(2.0f, 0.0f), c_bilinear},
        {tex1(0, 16), -2.0f, c_nearest},
        {tex1(1, 16), std::nextafter(1.41421354f, 2.0f), c_nearest}, // L 1, K 1: 0 at Q = sqrt(2)
        {tex1(1, 16), 1.41421354f, c_bilinear},
        {tex1(0, -16), 0.5f, c_nearest}, // K -1: 0 at Q 1/2
        {tex1(0, -16), std::nextafter(0.5f, 0.0f), c_bilinear},
        {tex1(0, 16), 1e30f, c_nearest},
        {tex1(0, 16), 1e-30f, c_bilinear},
    };
    const auto point = [&](float q)
    {
        Prim(gs::POINT | 0x10);
        Colour(128, 128, 128, 0x80, q);
        St(0.5f * q, 0.25f * q);
        Vertex(0, 0);
    };
    // Each Q as the state's first primitive and as one after it with the registers kept.
    for (const float before : {0.0f, 1.0f, 3.0f})
        for (const auto& c : cases)
        {
            Reg(gs::TEX1_1, c.tex1);
            if (before != 0.0f)
                point(before);
            point(c.q);
            EXPECT_EQ(Pixel(0, 0) & 0xFFFF, c.expected)
                << "TEX1 " << std::hex << c.tex1 << std::dec << " Q " << c.q << " after Q " << before;
        }
}

// A state kept from one primitive to the next takes each one's filter as a state decoded for it alone
// would, on either side of the level of detail's zero and at Q of 0, -0, a denormal and infinity.
TEST_F(gsPixelPipelineTest, AKeptStateTakesTheFilterOfEachQAsADecodedOneWould)
{
    TwoByTwoTexture();
    constexpr uint64_t c_textured = gs::POINT | 0x10; // TME, STQ
    const float qs[] = {4.0f, 3.0f, 2.0f, std::nextafter(2.0f, 0.0f), 1.5f, 0.0f, -0.0f, 1e-45f, -3.0f,
                        std::numeric_limits<float>::infinity(), 0.5f, 4.0f};
    for (const uint64_t tex1 : {uint64_t{1} << 6 | uint64_t{16} << 32, uint64_t{1} << 5 | uint64_t{2} << 6})
    {
        Reg(gs::TEX1_1, tex1);
        gsPixelPipeline kept;
        for (const float q : qs)
        {
            gsPixelPipeline decoded;
            ASSERT_TRUE(kept.Setup(*m_gs, c_textured, q));
            ASSERT_TRUE(decoded.Setup(*m_gs, c_textured, q));
            EXPECT_EQ(kept.State().texture.bilinear, decoded.State().texture.bilinear)
                << "TEX1 " << std::hex << tex1 << std::dec << " Q " << q;
        }
    }
}

TEST_F(gsPixelPipelineTest, PaletteLookups)
{
    // 8-bit indices into a 32-bit table stored with index bits 3 and 4 exchanged.
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t position = (i & ~0x18u) | ((i & 8) << 1) | ((i & 16) >> 1);
        m_memory->WritePixel(gs::PSMCT32, position & 15, position >> 4, c_clutBlock, 1,
                             0x80000000u | i * 0x010101u);
    }
    Texel(gs::PSMT8, 0, 0, 0x08, 2);
    Texel(gs::PSMT8, 1, 0, 0x13, 2);
    SetTexture(gs::PSMT8, 2, 2, 1, true, gs::PSMCT32, 0, 2);
    EXPECT_EQ(Sample(0, 0), 0x80080808u);
    EXPECT_EQ(Sample(16, 0), 0x80131313u);

    // 4-bit indices with a table offset (CSA 2: entries 32 to 47).
    for (uint32_t i = 0; i < 16; ++i)
        m_memory->WritePixel(gs::PSMCT32, i & 7, i >> 3, c_clutBlock, 1, 0x80000000u | (0xA0 + i));
    Texel(gs::PSMT4, 0, 0, 5, 2);
    SetTexture(gs::PSMT4, 2, 2, 1, true, gs::PSMCT32, 2, 2);
    EXPECT_EQ(Sample(0, 0), 0x800000A5u);

    // A 16-bit table: alpha bit 1 gives TA1, 0 gives TA0, and black without the bit AEM makes clear.
    Reg(gs::TEXA, 0x30 | 1u << 15 | 0x70ull << 32);
    m_memory->WritePixel(gs::PSMCT16, 0, 0, c_clutBlock, 1, 0x801F);
    m_memory->WritePixel(gs::PSMCT16, 1, 0, c_clutBlock, 1, 0x03E0);
    m_memory->WritePixel(gs::PSMCT16, 2, 0, c_clutBlock, 1, 0x0000);
    SetTexture(gs::PSMT4, 2, 2, 1, true, gs::PSMCT16, 0, 2);
    for (uint32_t i = 0; i < 3; ++i)
        Texel(gs::PSMT4, i, 0, i, 2);
    EXPECT_EQ(Sample(0, 0), 0x700000F8u);
    EXPECT_EQ(Sample(16, 0), 0x3000F800u);
    EXPECT_EQ(Sample(32, 0), 0x00000000u);

    // High-bits layouts take their index from the top of 32-bit words, leaving the rest alone.
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t position = (i & ~0x18u) | ((i & 8) << 1) | ((i & 16) >> 1);
        m_memory->WritePixel(gs::PSMCT32, position & 15, position >> 4, c_clutBlock, 1, 0x80000000u | i);
    }
    Texel(gs::PSMCT32, 0, 0, 0xA7123456u);
    SetTexture(gs::PSMT8H, 2, 2, 1);
    EXPECT_EQ(Sample(0, 0), 0x800000A7u);
    SetTexture(gs::PSMT4HL, 2, 2, 1, true, gs::PSMCT32, 0);
    EXPECT_EQ(Sample(0, 0), 0x80000007u);
    SetTexture(gs::PSMT4HH, 2, 2, 1, true, gs::PSMCT32, 0);
    EXPECT_EQ(Sample(0, 0), 0x8000000Au);
}

TEST_F(gsPixelPipelineTest, TexaGivesAlphaToSixteenAndTwentyFourBitTexels)
{
    Reg(gs::TEXA, 0x20 | 0x60ull << 32);
    Texel(gs::PSMCT16, 0, 0, 0x8000 | 0x1F);
    Texel(gs::PSMCT16, 1, 0, 0x7C00);
    Texel(gs::PSMCT16, 2, 0, 0x0000);
    SetTexture(gs::PSMCT16, 2, 2, 1);
    EXPECT_EQ(Sample(0, 0), 0x600000F8u);
    EXPECT_EQ(Sample(16, 0), 0x20F80000u);
    EXPECT_EQ(Sample(32, 0), 0x20000000u); // AEM off: black keeps TA0
    Reg(gs::TEXA, 0x20 | 1u << 15 | 0x60ull << 32);
    EXPECT_EQ(Sample(32, 0), 0x00000000u);

    Texel(gs::PSMCT32, 0, 0, 0x11000000u);
    Texel(gs::PSMCT32, 1, 0, 0x11010203u);
    SetTexture(gs::PSMCT24, 2, 2, 1);
    EXPECT_EQ(Sample(0, 0), 0x00000000u); // black with AEM
    EXPECT_EQ(Sample(16, 0), 0x20010203u);
}

TEST_F(gsPixelPipelineTest, TexelsOfEveryLayoutComeFromTheirAddresses)
{
    // Random memory; for each layout, base and width, nearest texels across a 1024 x 1024 texture read
    // what the layout's pixel holds (an index through an identity table, 16 bits widened, 24 bits
    // with TA0).
    std::mt19937 random(3);
    for (uint32_t i = 0; i < gsLocalMemory::c_words; ++i)
        m_memory->Words()[i] = static_cast<uint32_t>(random());
    FillFrame(0);
    Reg(gs::TEXA, 0x40 | 0x80ull << 32);
    const uint32_t layouts[] = {gs::PSMCT32, gs::PSMCT24, gs::PSMCT16, gs::PSMCT16S, gs::PSMZ32,
                                gs::PSMZ24,  gs::PSMZ16,  gs::PSMZ16S, gs::PSMT8,    gs::PSMT4,
                                gs::PSMT8H,  gs::PSMT4HL, gs::PSMT4HH};
    for (uint32_t psm : layouts)
    {
        sceGsTex0 t = {};
        t.TBP0 = 0x1000 + (random() & 0x7FF);
        t.TBW = 2 + (random() & 14);
        t.PSM = psm;
        t.TW = 10;
        t.TH = 10;
        t.TCC = 1;
        t.TFX = 1;
        t.CBP = 0x3000; // a random table
        t.CLD = 1;
        Reg(gs::TEX0_1, gsRegisterValue(t));
        m_gs->WriteRegister(gs::CLAMP_1, 0);
        m_primFlags = 0x10 | 0x100;
        for (int n = 0; n < 200; ++n)
        {
            uint32_t u = random() & 1023, v = random() & 1023;
            uint32_t raw = m_memory->ReadPixel(psm, u, v, t.TBP0, t.TBW);
            uint32_t expected;
            switch (psm)
            {
            case gs::PSMCT32:
            case gs::PSMZ32:
                expected = raw;
                break;
            case gs::PSMCT24:
            case gs::PSMZ24:
                expected = raw | 0x40000000u;
                break;
            case gs::PSMCT16:
            case gs::PSMCT16S:
            case gs::PSMZ16:
            case gs::PSMZ16S:
                expected = ((raw & 0x1F) << 3) | ((raw & 0x3E0) << 6) | ((raw & 0x7C00) << 9) |
                           ((raw & 0x8000) != 0 ? 0x80000000u : 0x40000000u);
                break;
            default:
                expected = m_gs->ClutEntry(raw);
                break;
            }
            ASSERT_EQ(Sample(u * 16, v * 16), expected)
                << "PSM 0x" << std::hex << psm << std::dec << " at " << u << "," << v;
        }
    }
}

TEST_F(gsPixelPipelineTest, UnknownFormatsAreReportedAndDrawNothing)
{
    sceGsFrame f = {};
    f.FBW = 1;
    f.PSM = 0x13; // an index format is no frame
    Reg(gs::FRAME_1, gsRegisterValue(f));
    Dot(0, 0, 1, 1, 1, 0x80);
    EXPECT_EQ(gsReportCount(), 1u);
    EXPECT_EQ(m_raster.Primitives(), 0u);
}

} // namespace
