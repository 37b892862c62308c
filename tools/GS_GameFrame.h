#pragma once
// A frame shaped like the game's, as register writes for the graphics synthesiser: a 640 x 448 16-bit
// frame with dithering over a 24-bit depth buffer, cleared by one sprite; about 800,000 pixels of
// perspective triangle strips with 8-bit textures through 32-bit palettes, bilinear, modulated by
// Gouraud colour, alpha-tested and alpha-blended, depth tested and written; then the two full-screen
// passes of the scene fog: the depth's second byte moved up in 8-pixel strips through a 16-bit view
// of the depth buffer, and the fog sprite reading that byte through an 8-bit palette. The benchmarks
// time it and the tests draw it with different thread counts.

#include "platform/hw/gs/GS_LocalMemory.h"
#include "platform/hw/gs/GS_Registers.h"
#include "platform/hw/gs/GS_Synthesizer.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace gsGameFrame
{

constexpr uint32_t c_width = 640;
constexpr uint32_t c_height = 448;
constexpr uint32_t c_framePage = 0;     // 16-bit frame: 10 x 7 pages
constexpr uint32_t c_depthPage = 70;    // 24-bit depth: 10 x 14 pages
constexpr uint32_t c_texturePage = 210; // 128 x 128 8-bit textures, two pages each
constexpr uint32_t c_clutPage = 240;    // one palette a page
constexpr uint32_t c_fogClutPage = 250;
constexpr int c_textures = 8;
constexpr int c_offset = 2048 - 320; // XYOFFSET in pixels, both axes centre at 2048
constexpr int c_offsetY = 2048 - 224;

// PRIM bits.
constexpr uint32_t c_iip = 0x8, c_tme = 0x10, c_abe = 0x40, c_fst = 0x100;

using Writes = std::vector<std::pair<uint32_t, uint64_t>>;

inline uint64_t FloatBits(float f)
{
    return __builtin_bit_cast(uint32_t, f);
}

inline uint64_t Xyz(double x, double y, uint32_t z)
{
    uint64_t sx = static_cast<uint64_t>(std::lround((x + c_offset) * 16.0)) & 0xFFFF;
    uint64_t sy = static_cast<uint64_t>(std::lround((y + c_offsetY) * 16.0)) & 0xFFFF;
    return sx | sy << 16 | static_cast<uint64_t>(z) << 32;
}

inline uint64_t Tex0(uint32_t tbp, uint32_t tbw, uint32_t psm, uint32_t tw, uint32_t th, uint32_t tfx,
                     uint32_t cbp, uint32_t cld)
{
    sceGsTex0 t = {};
    t.TBP0 = tbp;
    t.TBW = tbw;
    t.PSM = psm;
    t.TW = tw;
    t.TH = th;
    t.TCC = 1;
    t.TFX = tfx;
    t.CBP = cbp;
    t.CPSM = gs::PSMCT32;
    t.CLD = cld;
    return gsRegisterValue(t);
}

inline uint64_t Scissor(uint64_t x0, uint64_t x1, uint64_t y0, uint64_t y1)
{
    return x0 | x1 << 16 | y0 << 32 | y1 << 48;
}

inline uint64_t FrameRegister(uint32_t page, uint32_t psm, uint32_t fbmsk = 0)
{
    sceGsFrame f = {};
    f.FBP = page;
    f.FBW = c_width / 64;
    f.PSM = psm;
    f.FBMSK = fbmsk;
    return gsRegisterValue(f);
}

inline uint64_t DepthRegister(bool masked)
{
    sceGsZbuf z = {};
    z.ZBP = c_depthPage;
    z.PSM = gs::PSMZ24 & 15;
    z.ZMSK = masked ? 1 : 0;
    return gsRegisterValue(z);
}

// TEST: ATE, ATST, AREF, AFAIL keep, ZTE 1 with ZTST.
inline uint64_t Test(bool ate, uint32_t atst, uint32_t aref, uint32_t ztst)
{
    return (ate ? 1u : 0u) | atst << 1 | aref << 4 | 1u << 16 | ztst << 17;
}

// Textures and palettes, written straight into local memory once.
inline void LoadTextures(gsLocalMemory& memory)
{
    for (int i = 0; i < c_textures; ++i)
    {
        const uint32_t tbp = (c_texturePage + 2 * i) * 32;
        for (uint32_t y = 0; y < 128; ++y)
            for (uint32_t x = 0; x < 128; ++x)
            {
                uint32_t value =
                    ((x / 16 + y / 16 + i) & 1) != 0 ? (x * 3 + y) & 255 : (x ^ y) * (i + 1) & 255;
                memory.WritePixel(gs::PSMT8, x, y, tbp, 2, value);
            }
        // Palette: stored with bits 3 and 4 of the index exchanged; a few entries nearly transparent.
        for (uint32_t e = 0; e < 256; ++e)
        {
            uint32_t position = (e & ~0x18u) | ((e & 8) << 1) | ((e & 16) >> 1);
            uint32_t alpha = e % 11 == 0 ? 0x08 : 0x60 + e % 0x21;
            uint32_t colour = ((e * 7 + i * 40) & 255) | ((e * 3 + 60) & 255) << 8 |
                              ((255 - e + i * 9) & 255) << 16 | alpha << 24;
            memory.WritePixel(gs::PSMCT32, position % 16, position / 16, (c_clutPage + i) * 32, 1, colour);
        }
    }
    // The fog table: entry i belongs to depth 256 i; its alpha is the part of the scene that remains.
    for (uint32_t e = 0; e < 256; ++e)
    {
        uint32_t position = (e & ~0x18u) | ((e & 8) << 1) | ((e & 16) >> 1);
        uint32_t keep = std::min<uint32_t>(128, e / 2 + 8);
        memory.WritePixel(gs::PSMCT32, position % 16, position / 16, c_fogClutPage * 32, 1,
                          0x90 | 0x98 << 8 | 0xA8 << 16 | keep << 24);
    }
}

// The registers every pass starts from.
inline void Environment(Writes& w)
{
    sceGsXyoffset offset = {};
    offset.OFX = c_offset * 16;
    offset.OFY = c_offsetY * 16;
    w.push_back({gs::FRAME_1, FrameRegister(c_framePage, gs::PSMCT16)});
    w.push_back({gs::ZBUF_1, DepthRegister(false)});
    w.push_back({gs::XYOFFSET_1, gsRegisterValue(offset)});
    w.push_back({gs::SCISSOR_1, Scissor(0, c_width - 1, 0, c_height - 1)});
    w.push_back({gs::PRMODECONT, 1});
    w.push_back({gs::COLCLAMP, 1});
    w.push_back({gs::DTHE, 1});
    w.push_back({gs::DIMX, 0x1537260437152604ull & 0x7777777777777777ull});
    w.push_back({gs::TEXA, 0x80ull << 32});
    w.push_back({gs::PABE, 0});
    w.push_back({gs::FBA_1, 0});
}

// The clear: one sprite writing colour and depth 0 everywhere.
inline void Clear(Writes& w)
{
    Environment(w);
    w.push_back({gs::TEST_1, Test(false, 0, 0, 1)});
    w.push_back({gs::PRIM, gs::SPRITE});
    w.push_back({gs::RGBAQ, 0x3F80000000302010ull});
    w.push_back({gs::XYZ2, Xyz(0, 0, 0)});
    w.push_back({gs::XYZ2, Xyz(c_width, c_height, 0)});
}

// Objects: perspective grids of triangle strips, the texture changing every few objects.
inline void Triangles(Writes& w)
{
    Environment(w);
    w.push_back({gs::TEST_1, Test(true, 5, 0x10, 2)}); // alpha >= 0x10, depth greater or equal
    w.push_back({gs::ALPHA_1, 0x44});                  // (Cs - Cd) As + Cd
    w.push_back({gs::TEX1_1, 1u << 5 | 1u << 6});      // bilinear
    w.push_back({gs::CLAMP_1, 0});
    std::mt19937 random(19);
    auto uniform = [&](double low, double high)
    { return low + (high - low) * std::uniform_real_distribution<double>(0.0, 1.0)(random); };
    constexpr int c_objects = 26;
    constexpr int c_columns = 8, c_rows = 6;
    const double focal = 500.0;
    for (int object = 0; object < c_objects; ++object)
    {
        if (object % 4 == 0)
        {
            uint32_t texture = static_cast<uint32_t>(object / 4 % c_textures);
            w.push_back({gs::TEX0_1, Tex0((c_texturePage + 2 * texture) * 32, 2, gs::PSMT8, 7, 7, 0,
                                          (c_clutPage + texture) * 32, 1)});
        }
        // A plane in camera space, tilted away from the viewer.
        double cx = uniform(-3.2, 3.2), cy = uniform(-2.2, 2.2), cz = uniform(4.0, 9.0);
        double width = uniform(2.2, 3.6), height = uniform(1.6, 2.6), tilt = uniform(0.3, 1.0);
        uint32_t tint = static_cast<uint32_t>(random());
        uint32_t alpha = object % 5 == 0 ? 0x50 : 0x80;
        double repeat = uniform(1.0, 3.0);
        for (int row = 0; row < c_rows; ++row)
        {
            w.push_back({gs::PRIM, gs::TRIANGLE_STRIP | c_iip | c_tme | c_abe});
            for (int column = 0; column <= c_columns; ++column)
                for (int k = 0; k < 2; ++k)
                {
                    double fu = static_cast<double>(column) / c_columns;
                    double fv = static_cast<double>(row + k) / c_rows;
                    double x = cx + (fu - 0.5) * width;
                    double y = cy + (fv - 0.5) * height;
                    double z = cz + (fv - 0.5) * height * tilt * 2.0;
                    double q = 1.0 / z;
                    double sx = c_width / 2.0 + focal * x * q;
                    double sy = c_height / 2.0 + focal * y * q;
                    uint32_t depth = static_cast<uint32_t>(0xFFFFFF * (0.5 / z));
                    uint32_t shade =
                        0x60 + static_cast<uint32_t>((column * 13 + row * 29 + (tint & 31)) & 63);
                    uint64_t rgba = (shade * ((tint & 3) + 2) / 4) | static_cast<uint64_t>(shade) << 8 |
                                    static_cast<uint64_t>(shade * ((tint >> 2 & 3) + 2) / 4) << 16 |
                                    static_cast<uint64_t>(alpha) << 24;
                    w.push_back({gs::ST, FloatBits(static_cast<float>(fu * repeat * q)) |
                                             FloatBits(static_cast<float>(fv * repeat * q)) << 32});
                    w.push_back({gs::RGBAQ, rgba | FloatBits(static_cast<float>(q)) << 32});
                    w.push_back({gs::XYZ2, Xyz(sx, sy, depth)});
                }
        }
    }
}

// The depth's bits 8-15 moved to the top byte of each 32-bit depth word, in 8-pixel strips: the depth
// seen as 16-bit pixels (twice the rows), each strip copying its left half over its right half's upper
// byte.
inline void DepthToAlpha(Writes& w)
{
    Environment(w);
    w.push_back({gs::DTHE, 0});
    w.push_back({gs::SCISSOR_1, Scissor(0, c_width - 1, 0, 2 * c_height - 1)});
    w.push_back({gs::TEST_1, 0x30000});
    w.push_back({gs::ZBUF_1, DepthRegister(true)});
    w.push_back({gs::FRAME_1, FrameRegister(c_depthPage, gs::PSMCT16, 0x3FFF)});
    w.push_back({gs::TEX0_1, Tex0(c_depthPage * 32, c_width / 64, gs::PSMZ16, 10, 10, 1, 0, 0)});
    w.push_back({gs::TEX1_1, 0});
    w.push_back({gs::TEXA, 0x80ull << 32});
    for (uint32_t x = 0; x < c_width; x += 16)
    {
        w.push_back({gs::PRIM, gs::SPRITE | c_tme | c_fst});
        w.push_back({gs::RGBAQ, 0x3F800000FFFFFFFFull});
        w.push_back({gs::UV, (x * 16) | 0ull << 16});
        w.push_back({gs::XYZ2, Xyz(x + 8, 0, 0)});
        w.push_back({gs::UV, ((x + 8) * 16) | static_cast<uint64_t>(2 * c_height * 16) << 16});
        w.push_back({gs::XYZ2, Xyz(x + 16, 2 * c_height, 0)});
    }
}

// The fog sprite: the depth's top byte through the fog palette, blended (Cd - Cs) As + Cs, only where the
// stored depth is at most 0xFFFF.
inline void Fog(Writes& w)
{
    Environment(w);
    w.push_back({gs::ZBUF_1, DepthRegister(true)});
    w.push_back({gs::TEST_1, Test(false, 0, 0, 2)});
    w.push_back(
        {gs::TEX0_1, Tex0(c_depthPage * 32, c_width / 64, gs::PSMT8H, 10, 10, 1, c_fogClutPage * 32, 1)});
    w.push_back({gs::TEX1_1, 0});
    w.push_back({gs::ALPHA_1, 1});
    w.push_back({gs::PRIM, gs::SPRITE | c_tme | c_fst | c_abe});
    w.push_back({gs::RGBAQ, 0x3F800000FFFFFFFFull});
    w.push_back({gs::UV, 0});
    w.push_back({gs::XYZ2, Xyz(0, 0, 0xFFFF)});
    w.push_back({gs::UV, (c_width * 16) | static_cast<uint64_t>(c_height * 16) << 16});
    w.push_back({gs::XYZ2, Xyz(c_width, c_height, 0xFFFF)});
}

// The whole frame.
inline Writes Frame()
{
    Writes w;
    Clear(w);
    Triangles(w);
    DepthToAlpha(w);
    Fog(w);
    return w;
}

inline void Play(gsSynthesizer& gs, const Writes& writes)
{
    for (const auto& [address, value] : writes)
        gs.WriteRegister(address, value);
}

} // namespace gsGameFrame
