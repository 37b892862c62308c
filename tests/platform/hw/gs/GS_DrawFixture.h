/*
 * Turns short helper calls into register writes and reads the drawn result back from local memory.
 * A test picks formats and modes, writes colour and texture coordinates, then kicks vertices; the
 * kick that completes a primitive draws it, so its attributes must be written first. SetFrame and
 * SetDepth remember their formats, and the pixel and depth accessors use the latest ones.
 */
#pragma once
// A synthesiser with the rasteriser over its own local memory, drawn through register writes: a 64 x 64
// frame at block 0 (FBW 1), depth at page 32, textures from page 64, XYOFFSET (1024, 1024) and vertices
// given relative to it (so a vertex at 16 x (x, y) is pixel (x, y), negative ones included), scissor
// over the frame, depth test off and colour clamping on.

#include "platform/hw/gs/GS_Raster.h"
#include "platform/hw/gs/GS_Registers.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/gs/GS_Synthesizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace gsTest
{

class DrawFixture : public ::testing::Test
{
protected:
    // A page is 32 blocks, so these are pages 32, 64 and 96. A 64 x 64 frame of 32-bit pixels
    // takes two pages, which leaves the areas well apart.
    static constexpr uint32_t c_zBlock = 32 * 32;
    static constexpr uint32_t c_textureBlock = 64 * 32;
    static constexpr uint32_t c_clutBlock = 96 * 32;
    static constexpr int c_size = 64;
    // 1024 pixels in sixteenths, or 16384. In a 16-bit coordinate this leaves room for vertices
    // from -1024 to just under 3072 pixels.
    static constexpr int c_offset = 1024 * 16;

    void SetUp() override
    {
        gsClearReports();
        gsSetReportsQuiet(true);
        m_gs->SetDrawHook(&m_raster);
        SetFrame(gs::PSMCT32);
        // Depth writes start masked; a test that needs them calls SetDepth again with masked
        // false.
        SetDepth(gs::PSMZ32, true);
        Reg(gs::XYOFFSET_1, c_offset | static_cast<uint64_t>(c_offset) << 32);
        Reg(gs::SCISSOR_1, Scissor(0, c_size - 1, 0, c_size - 1));
        Reg(gs::TEST_1, Test(1, 0, 0, 1, false));
        Reg(gs::COLCLAMP, 1);
        // Takes drawing attributes from PRIM rather than PRMODE, without which m_primFlags would
        // have no effect.
        Reg(gs::PRMODECONT, 1);
    }
    void TearDown() override { gsSetReportsQuiet(false); }

    void Reg(uint32_t address, uint64_t value) { m_gs->WriteRegister(address, value); }

    // The context is 0 or 1, as the two FRAME registers are neighbours. Both contexts draw at
    // block 0, and a call for either changes the format Pixel reads with.
    void SetFrame(uint32_t psm, uint32_t fbmsk = 0, int context = 0)
    {
        m_framePsm = psm;
        sceGsFrame f = {};
        f.FBW = 1;
        f.PSM = psm;
        f.FBMSK = fbmsk;
        Reg(gs::FRAME_1 + context, gsRegisterValue(f));
    }
    void SetDepth(uint32_t psm, bool masked, int context = 0)
    {
        m_depthPsm = psm;
        sceGsZbuf z = {};
        z.ZBP = c_zBlock / 32;
        // The register holds just the low four bits of the format, while m_depthPsm keeps the full
        // code that ReadPixel needs.
        z.PSM = psm & 15;
        z.ZMSK = masked ? 1 : 0;
        Reg(gs::ZBUF_1 + context, gsRegisterValue(z));
    }
    static uint64_t Scissor(uint64_t x0, uint64_t x1, uint64_t y0, uint64_t y1)
    {
        // Bounds are inclusive, hence c_size - 1 for the whole frame.
        return x0 | x1 << 16 | y0 << 32 | y1 << 48;
    }
    // TEST: ATE, ATST, AREF, AFAIL, then ZTE 1 with ZTST.
    static uint64_t Test(uint32_t atst, uint32_t aref, uint32_t afail, uint32_t ztst, bool ate = true)
    {
        // Test(1, 0, 0, 1, false) gives 0x30002: alpha test off and ZTST 1, which lets every depth
        // pass.
        return (ate ? 1u : 0u) | atst << 1 | aref << 4 | afail << 12 | 1u << 16 | ztst << 17;
    }
    // Selectors for (A - B) * C + D, two bits each. Alpha(0, 1, 0, 1) is 0x44, source over
    // destination by source alpha; fix counts when C is 2.
    static uint64_t Alpha(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fix = 0)
    {
        return a | b << 2 | c << 4 | d << 6 | static_cast<uint64_t>(fix) << 32;
    }

    void Prim(uint32_t prim) { Reg(gs::PRIM, prim); }
    // Also sets Q, so a call without q puts it back to 1 for the St coordinates that follow.
    void Colour(uint32_t r, uint32_t g, uint32_t b, uint32_t a, float q = 1.0f)
    {
        Reg(gs::RGBAQ, r | g << 8 | b << 16 | static_cast<uint64_t>(a) << 24 |
                           static_cast<uint64_t>(__builtin_bit_cast(uint32_t, q)) << 32);
    }
    void St(float s, float t)
    {
        Reg(gs::ST, __builtin_bit_cast(uint32_t, s) | static_cast<uint64_t>(__builtin_bit_cast(uint32_t, t))
                                                          << 32);
    }
    void Uv(uint32_t u16, uint32_t v16) { Reg(gs::UV, u16 | static_cast<uint64_t>(v16) << 16); }
    // A drawing kick at (x, y) in 1/16 pixel.
    void Vertex(int x, int y, uint32_t z = 0)
    {
        // The 16-bit casts keep a coordinate from spilling into the next field. An x of -16
        // becomes 16368, which XYOFFSET turns back into pixel -1.
        Reg(gs::XYZ2, static_cast<uint16_t>(x + c_offset) |
                          static_cast<uint64_t>(static_cast<uint16_t>(y + c_offset)) << 16 |
                          static_cast<uint64_t>(z) << 32);
    }
    void VertexFog(int x, int y, uint32_t z, uint32_t fog)
    {
        // Z is cut to 24 bits because the fog value takes the top byte.
        Reg(gs::XYZF2, static_cast<uint16_t>(x + c_offset) |
                           static_cast<uint64_t>(static_cast<uint16_t>(y + c_offset)) << 16 |
                           static_cast<uint64_t>(z & 0xFFFFFF) << 32 | static_cast<uint64_t>(fog) << 56);
    }
    // A sprite over whole pixels [x0, x1) x [y0, y1).
    void Sprite(int x0, int y0, int x1, int y1, uint32_t z = 0)
    {
        // Writing PRIM restarts the vertex queue, so the two corners below pair with each other
        // and not with a leftover vertex.
        Prim(gs::SPRITE | m_primFlags);
        Vertex(x0 * 16, y0 * 16, z);
        Vertex(x1 * 16, y1 * 16, z);
    }

    uint32_t Pixel(int x, int y) const
    {
        return m_memory->ReadPixel(m_framePsm, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0, 1);
    }
    void SetPixel(int x, int y, uint32_t value)
    {
        m_memory->WritePixel(m_framePsm, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0, 1, value);
    }
    void FillFrame(uint32_t value)
    {
        for (int y = 0; y < c_size; ++y)
            for (int x = 0; x < c_size; ++x)
                SetPixel(x, y, value);
    }
    uint32_t Depth(int x, int y) const
    {
        return m_memory->ReadPixel(m_depthPsm, static_cast<uint32_t>(x), static_cast<uint32_t>(y), c_zBlock,
                                   1);
    }
    void SetDepthValue(int x, int y, uint32_t value)
    {
        m_memory->WritePixel(m_depthPsm, static_cast<uint32_t>(x), static_cast<uint32_t>(y), c_zBlock, 1,
                             value);
    }
    // Counts pixels that are not zero, so the frame must start cleared and the drawn value must
    // not be 0.
    int Covered() const
    {
        int n = 0;
        for (int y = 0; y < c_size; ++y)
            for (int x = 0; x < c_size; ++x)
                n += Pixel(x, y) != 0 ? 1 : 0;
        return n;
    }
    void ClearMemory() { m_memory->Clear(); }

    std::unique_ptr<gsLocalMemory> m_memory = std::make_unique<gsLocalMemory>();
    std::unique_ptr<gsSynthesizer> m_gs = std::make_unique<gsSynthesizer>(*m_memory, nullptr);
    gsRasterizer m_raster;
    uint32_t m_framePsm = gs::PSMCT32;
    uint32_t m_depthPsm = gs::PSMZ32;
    uint32_t m_primFlags = 0;
};

} // namespace gsTest
