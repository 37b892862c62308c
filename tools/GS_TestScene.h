#pragma once
// The graphics model's test scene: GIF packets that set up a 320 x 224 picture shown through both read
// circuits as the render device shows its frames (interlaced field mode, circuit 2 one row lower,
// blended half and half), then draw coloured, textured, blended, depth-tested and fogged primitives of
// every kind. The gs_scene tool writes it as a PNG; the platform tests compare it with the golden
// image that was kept after a look.

#include "platform/hw/gif/GIF_Unit.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_Registers.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

namespace gsScene
{

// GIF packets as quadwords of 32-bit words.
class Packet
{
public:
    // A GIF tag: NLOOP, EOP, FLG (0 PACKED, 1 REGLIST, 2 IMAGE), register descriptors, optional PRIM.
    void Tag(uint32_t nloop, bool eop, uint32_t flg, uint32_t nreg, uint64_t regs, bool pre = false,
             uint32_t prim = 0)
    {
        uint64_t low = nloop | (eop ? 0x8000ull : 0) | (pre ? 1ull << 46 : 0) |
                       static_cast<uint64_t>(prim) << 47 | static_cast<uint64_t>(flg) << 58 |
                       static_cast<uint64_t>(nreg & 15) << 60;
        Quad(low, regs);
    }
    void Quad(uint64_t low, uint64_t high)
    {
        m_words.push_back(static_cast<uint32_t>(low));
        m_words.push_back(static_cast<uint32_t>(low >> 32));
        m_words.push_back(static_cast<uint32_t>(high));
        m_words.push_back(static_cast<uint32_t>(high >> 32));
    }
    // A run of A+D register writes in one PACKED tag.
    void Registers(std::initializer_list<std::pair<uint32_t, uint64_t>> writes)
    {
        Tag(static_cast<uint32_t>(writes.size()), true, 0, 1, 0xE);
        for (const auto& w : writes)
            Quad(w.second, w.first);
    }
    // Uploads a rectangle of pixels (transfer-format words) into local memory.
    void Upload(uint32_t dbp, uint32_t dbw, uint32_t psm, uint32_t w, uint32_t h,
                const std::vector<uint32_t>& data)
    {
        sceGsBitbltbuf buf = {};
        buf.DBP = dbp;
        buf.DBW = dbw;
        buf.DPSM = psm;
        sceGsTrxreg reg = {};
        reg.RRW = w;
        reg.RRH = h;
        Registers({{gs::BITBLTBUF, gsRegisterValue(buf)},
                   {gs::TRXPOS, 0},
                   {gs::TRXREG, gsRegisterValue(reg)},
                   {gs::TRXDIR, 0}});
        size_t quadwords = (data.size() + 3) / 4;
        Tag(static_cast<uint32_t>(quadwords), true, 2, 0, 0);
        for (size_t i = 0; i < quadwords * 4; ++i)
            m_words.push_back(i < data.size() ? data[i] : 0);
    }
    // Vertices in PACKED form: PRIM in the tag, then per vertex RGBAQ, ST or UV, XYZF2.
    struct Vertex
    {
        float x, y; // pixels of the picture
        uint32_t z;
        uint32_t rgba; // red in the low byte
        float s = 0, t = 0, q = 1;
        uint8_t fog = 255;
    };
    void Primitive(uint32_t prim, std::initializer_list<Vertex> vertices)
    {
        // Descriptors: ST (2) or UV (3) first, so that RGBAQ (1) takes its Q; then XYZF2 (4).
        bool uv = (prim & 0x100) != 0;
        Tag(static_cast<uint32_t>(vertices.size()), true, 0, 3, (uv ? 0x3u : 0x2u) | 0x1u << 4 | 0x4u << 8,
            true, prim);
        for (const Vertex& v : vertices)
        {
            if (uv)
                Quad(static_cast<uint64_t>(v.s * 16) | static_cast<uint64_t>(v.t * 16) << 32, 0);
            else
                Quad(Bits(v.s) | static_cast<uint64_t>(Bits(v.t)) << 32, Bits(v.q));
            Quad(static_cast<uint64_t>(v.rgba & 0xFF) | static_cast<uint64_t>((v.rgba >> 8) & 0xFF) << 32,
                 static_cast<uint64_t>((v.rgba >> 16) & 0xFF) | static_cast<uint64_t>(v.rgba >> 24) << 32);
            uint64_t x = static_cast<uint64_t>((2048.0f - 160.0f + v.x) * 16.0f);
            uint64_t y = static_cast<uint64_t>((2048.0f - 112.0f + v.y) * 16.0f);
            Quad(x | y << 32, static_cast<uint64_t>(v.z & 0xFFFFFF) << 4 | static_cast<uint64_t>(v.fog)
                                                                               << 36);
        }
    }

    const std::vector<uint32_t>& Words() const { return m_words; }

private:
    static uint32_t Bits(float f) { return __builtin_bit_cast(uint32_t, f); }
    std::vector<uint32_t> m_words;
};

constexpr uint32_t c_width = 320;
constexpr uint32_t c_height = 224;
constexpr uint32_t c_frameBlock = 0;       // frame at page 0, 5 x 7 pages
constexpr uint32_t c_depthBlock = 35 * 32; // 24-bit depth at page 35
constexpr uint32_t c_checkerBlock = 70 * 32;
constexpr uint32_t c_ringBlock = 72 * 32;
constexpr uint32_t c_ringClutBlock = 74 * 32;
constexpr uint32_t c_leafBlock = 75 * 32;
constexpr uint32_t c_leafClutBlock = 76 * 32;

inline uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | g << 8 | b << 16 | a << 24;
}

// PRIM values: type | IIP 8 | TME 0x10 | FGE 0x20 | ABE 0x40 | FST 0x100 | CTXT 0x200.
constexpr uint32_t c_iip = 0x8, c_tme = 0x10, c_fge = 0x20, c_abe = 0x40, c_fst = 0x100;

inline uint64_t Alpha(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fix = 0)
{
    return a | b << 2 | c << 4 | d << 6 | static_cast<uint64_t>(fix) << 32;
}

// TEST: alpha test (ATE, ATST, AREF, AFAIL), depth test (ZTE 1, ZTST).
inline uint64_t Test(uint32_t atst, uint32_t aref, uint32_t afail, uint32_t ztst, bool ate = true)
{
    return (ate ? 1u : 0u) | atst << 1 | aref << 4 | afail << 12 | 1u << 16 | ztst << 17;
}

inline uint64_t Tex0(uint32_t tbp, uint32_t tbw, uint32_t psm, uint32_t tw, uint32_t th, uint32_t tfx,
                     uint32_t cbp = 0, uint32_t cpsm = 0, uint32_t cld = 0, uint32_t csa = 0)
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
    t.CPSM = cpsm;
    t.CLD = cld;
    t.CSA = csa;
    return gsRegisterValue(t);
}

// Builds the whole scene.
inline Packet Build()
{
    Packet p;
    // Drawing environment: 32-bit frame, 24-bit depth, picture centred at 2048.
    sceGsFrame frame = {};
    frame.FBP = c_frameBlock / 32;
    frame.FBW = c_width / 64;
    frame.PSM = gs::PSMCT32;
    sceGsZbuf zbuf = {};
    zbuf.ZBP = c_depthBlock / 32;
    zbuf.PSM = gs::PSMZ24 & 15;
    sceGsXyoffset offset = {};
    offset.OFX = (2048 - c_width / 2) * 16;
    offset.OFY = (2048 - c_height / 2) * 16;
    sceGsScissor scissor = {};
    scissor.SCAX1 = c_width - 1;
    scissor.SCAY1 = c_height - 1;
    p.Registers({{gs::FRAME_1, gsRegisterValue(frame)},
                 {gs::ZBUF_1, gsRegisterValue(zbuf)},
                 {gs::XYOFFSET_1, gsRegisterValue(offset)},
                 {gs::SCISSOR_1, gsRegisterValue(scissor)},
                 {gs::PRMODECONT, 1},
                 {gs::COLCLAMP, 1},
                 {gs::DTHE, 0},
                 {gs::TEST_1, Test(1, 0, 0, 1)},
                 {gs::TEXA, 0x80ull << 32}});

    // Textures: a 64 x 64 checkerboard with a soft rim (32-bit), rings (8-bit, 32-bit table) and a
    // leaf with transparent surroundings (4-bit, 16-bit table).
    std::vector<uint32_t> checker(64 * 64);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            checker[y * 64 + x] =
                ((x / 8 + y / 8) & 1) != 0 ? Rgba(240, 220, 160, 0x80) : Rgba(60, 90, 150, 0x80);
    p.Upload(c_checkerBlock, 1, gs::PSMCT32, 64, 64, checker);

    std::vector<uint32_t> rings(64 * 64 / 4);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
        {
            int dx = static_cast<int>(x) - 32;
            int dy = static_cast<int>(y) - 32;
            uint32_t index = static_cast<uint32_t>(dx * dx + dy * dy) / 24 & 255;
            uint32_t i = y * 64 + x;
            rings[i / 4] |= index << (i % 4 * 8);
        }
    p.Upload(c_ringBlock, 2, gs::PSMT8, 64, 64, rings);
    std::vector<uint32_t> ringClut(256);
    for (uint32_t i = 0; i < 256; ++i)
    {
        // Stored with bits 3 and 4 of the index exchanged, as the table load reads it.
        uint32_t position = (i & ~0x18u) | ((i & 8) << 1) | ((i & 16) >> 1);
        ringClut[position] =
            (i & 1) != 0 ? Rgba(250, 120 + i % 100, 40, 0x80) : Rgba(30, 40 + i / 2, 120, 0x80);
    }
    p.Upload(c_ringClutBlock, 1, gs::PSMCT32, 16, 16, ringClut);

    std::vector<uint32_t> leaf(32 * 32 / 8);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
        {
            int dx = static_cast<int>(x) - 16;
            int dy = static_cast<int>(y) - 16;
            uint32_t index = 0;
            if (dx * dx / 2 + dy * dy < 200)
                index = 1 + static_cast<uint32_t>(std::abs(dx) + std::abs(dy)) / 4 % 15;
            uint32_t i = y * 32 + x;
            leaf[i / 8] |= index << (i % 8 * 4);
        }
    p.Upload(c_leafBlock, 2, gs::PSMT4, 32, 32, leaf);
    // 16 entries of 16 bits, two a word: entry 0 transparent (alpha bit 0, TA0 0), the rest greens.
    std::vector<uint32_t> leafClut(8);
    for (uint32_t i = 0; i < 16; ++i)
    {
        uint32_t c = i == 0 ? 0 : (0x8000u | (4 + i) << 0 | (16 + i) << 5 | (4 + i / 2) << 10);
        leafClut[i / 2] |= c << (i % 2 * 16);
    }
    p.Upload(c_leafClutBlock, 1, gs::PSMCT16, 8, 2, leafClut);

    // Background: a Gouraud gradient over two triangles, depth 0.
    p.Primitive(gs::TRIANGLE_STRIP | c_iip, {{0, 0, 0, Rgba(20, 30, 90, 0x80)},
                                             {320, 0, 0, Rgba(40, 20, 70, 0x80)},
                                             {0, 224, 0, Rgba(0, 0, 10, 0x80)},
                                             {320, 224, 0, Rgba(10, 0, 20, 0x80)}});
    p.Registers({{gs::TEST_1, Test(1, 0, 0, 2)}}); // depth greater or equal from here on

    // A checkered floor in perspective: STQ with Q growing towards the viewer, bilinear, repeating.
    p.Registers({{gs::TEX0_1, Tex0(c_checkerBlock, 1, gs::PSMCT32, 6, 6, 0)},
                 {gs::TEX1_1, 1u << 5 | 1u << 6},
                 {gs::CLAMP_1, 0}});
    const float farQ = 0.25f, nearQ = 1.0f;
    p.Primitive(gs::TRIANGLE_STRIP | c_tme,
                {{100, 120, 1000, Rgba(128, 128, 128, 0x80), 0, 0, farQ},
                 {220, 120, 1000, Rgba(128, 128, 128, 0x80), 4 * farQ, 0, farQ},
                 {0, 224, 5000, Rgba(128, 128, 128, 0x80), 0, 4 * nearQ, nearQ},
                 {320, 224, 5000, Rgba(128, 128, 128, 0x80), 4 * nearQ, 4 * nearQ, nearQ}});

    // Two Gouraud triangles passing through each other: depth decides, pixel by pixel.
    p.Primitive(gs::TRIANGLE | c_iip, {{30, 20, 9000, Rgba(255, 40, 40, 0x80)},
                                       {150, 60, 1000, Rgba(255, 200, 40, 0x80)},
                                       {40, 110, 9000, Rgba(200, 0, 80, 0x80)}});
    p.Primitive(gs::TRIANGLE | c_iip, {{20, 60, 2000, Rgba(40, 255, 80, 0x80)},
                                       {140, 20, 8000, Rgba(40, 160, 255, 0x80)},
                                       {150, 100, 8000, Rgba(0, 120, 60, 0x80)}});

    // The rings on a sprite: 8-bit texture, 32-bit table, decal, region clamp trimming the edge.
    p.Registers({{gs::TEX0_1, Tex0(c_ringBlock, 2, gs::PSMT8, 6, 6, 1, c_ringClutBlock, gs::PSMCT32, 1)},
                 {gs::TEX1_1, 0},
                 {gs::CLAMP_1, 2 | 2 << 2 | 4ull << 4 | 59ull << 14 | 4ull << 24 | 59ull << 34}});
    p.Primitive(gs::SPRITE | c_tme | c_fst, {{180, 10, 20000, Rgba(128, 128, 128, 0x80), 0, 0},
                                             {244, 74, 20000, Rgba(128, 128, 128, 0x80), 64, 64}});

    // Leaves: 4-bit texture, 16-bit table, modulated, alpha test dropping the transparent entry; the
    // second is repeated twice across a larger sprite.
    p.Registers({{gs::TEX0_1, Tex0(c_leafBlock, 2, gs::PSMT4, 5, 5, 0, c_leafClutBlock, gs::PSMCT16, 1)},
                 {gs::CLAMP_1, 0},
                 {gs::TEST_1, Test(6, 0, 0, 2)}});
    p.Primitive(gs::SPRITE | c_tme | c_fst, {{256, 16, 20000, Rgba(128, 128, 128, 0x80), 0, 0},
                                             {288, 48, 20000, Rgba(128, 128, 128, 0x80), 32, 32}});
    p.Primitive(gs::SPRITE | c_tme | c_fst, {{250, 60, 20000, Rgba(255, 180, 110, 0x80), 0, 0},
                                             {314, 124, 20000, Rgba(255, 180, 110, 0x80), 64, 64}});
    p.Registers({{gs::TEST_1, Test(1, 0, 0, 2)}});

    // Blending: classic alpha, additive (Cs x FIX + Cd) and subtractive (Cd - Cs x FIX) squares.
    p.Registers({{gs::ALPHA_1, Alpha(0, 1, 0, 1)}});
    p.Primitive(gs::SPRITE | c_abe,
                {{160, 80, 30000, Rgba(255, 255, 255, 0x40)}, {230, 150, 30000, Rgba(255, 255, 255, 0x40)}});
    p.Registers({{gs::ALPHA_1, Alpha(0, 2, 2, 1, 0x60)}});
    p.Primitive(gs::TRIANGLE_FAN | c_iip | c_abe, {{110, 165, 30000, Rgba(255, 120, 0, 0x80)},
                                                   {80, 140, 30000, Rgba(0, 0, 0, 0x80)},
                                                   {140, 140, 30000, Rgba(0, 0, 0, 0x80)},
                                                   {140, 190, 30000, Rgba(0, 0, 0, 0x80)},
                                                   {80, 190, 30000, Rgba(0, 0, 0, 0x80)},
                                                   {80, 140, 30000, Rgba(0, 0, 0, 0x80)}});
    p.Registers({{gs::ALPHA_1, Alpha(2, 0, 2, 1, 0x80)}});
    p.Primitive(gs::SPRITE | c_abe,
                {{20, 130, 30000, Rgba(0, 120, 120, 0x80)}, {60, 200, 30000, Rgba(0, 120, 120, 0x80)}});

    // Fog: a triangle fading into the fog colour across its width.
    p.Registers({{gs::FOGCOL, Rgba(120, 140, 160, 0)}});
    p.Primitive(gs::TRIANGLE | c_iip | c_fge, {{240, 140, 30000, Rgba(255, 60, 200, 0x80), 0, 0, 1, 255},
                                               {310, 150, 30000, Rgba(255, 60, 200, 0x80), 0, 0, 1, 0},
                                               {260, 215, 30000, Rgba(255, 60, 200, 0x80), 0, 0, 1, 128}});

    // A line strip star, then a row of points.
    p.Primitive(gs::LINE_STRIP | c_iip, {{200, 160, 40000, Rgba(255, 255, 0, 0x80)},
                                         {215, 215, 40000, Rgba(0, 255, 255, 0x80)},
                                         {170, 180, 40000, Rgba(255, 0, 255, 0x80)},
                                         {230, 180, 40000, Rgba(255, 255, 0, 0x80)},
                                         {185, 215, 40000, Rgba(0, 255, 255, 0x80)},
                                         {200, 160, 40000, Rgba(255, 0, 255, 0x80)}});
    for (int i = 0; i < 32; ++i)
        p.Primitive(gs::POINT,
                    {{4.0f + 10.0f * static_cast<float>(i), 218, 40000,
                      Rgba(255, static_cast<uint32_t>(i * 8), 255 - static_cast<uint32_t>(i * 8), 0x80)}});
    return p;
}

// Sends the scene through the GIF's path 3 and sets the display as the render device does: both read
// circuits, interlaced field mode, circuit 2 one row lower, blended half and half.
inline void Render(gsHardware& hw)
{
    Packet scene = Build();
    hw.Gif().Process(gifUnit::c_path3, scene.Words().data(), scene.Words().size() / 4);

    sceGsPmode pmode = {};
    pmode.EN1 = 1;
    pmode.EN2 = 1;
    pmode.CRTMD = 1;
    pmode.MMOD = 1;
    pmode.ALP = 0x80;
    sceGsSmode2 smode2 = {};
    smode2.INT = 1;
    sceGsDispfb fb = {};
    fb.FBP = c_frameBlock / 32;
    fb.FBW = c_width / 64;
    fb.PSM = gs::PSMCT32;
    sceGsDisplay display = {};
    display.DX = 636;
    display.DY = 50;
    display.MAGH = 7;
    display.DW = c_width * 8 - 1;
    display.DH = c_height - 1;
    hw.Privileged().Write(gsPrivileged::c_PMODE, gsRegisterValue(pmode), 8);
    hw.Privileged().Write(gsPrivileged::c_SMODE2, gsRegisterValue(smode2), 8);
    hw.Privileged().Write(gsPrivileged::c_DISPFB1, gsRegisterValue(fb), 8);
    hw.Privileged().Write(gsPrivileged::c_DISPLAY1, gsRegisterValue(display), 8);
    fb.DBY = 1;
    display.DH = c_height - 2;
    hw.Privileged().Write(gsPrivileged::c_DISPFB2, gsRegisterValue(fb), 8);
    hw.Privileged().Write(gsPrivileged::c_DISPLAY2, gsRegisterValue(display), 8);
    hw.Privileged().Write(gsPrivileged::c_BGCOLOR, 0, 8);
}

} // namespace gsScene
