/*
 * Checks that making a texture current writes the right GS registers into the PS2 display list and
 * keeps the shadow copy in g_ps2GSRegisterArray in step. The first tests take the write position
 * before a call and decode what was appended after it. The last one goes the whole way: it loads a
 * texture through a video memory region, runs the list through DMA channel 1, draws a sprite and
 * compares the frame buffer with the texels. The shadow must be cleared and a list opened before a
 * packet is built.
 */
#include "render/extras/textures/SP_TextureChange.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/extras/textures/SP_TextureRegion.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2GSRegister.h"

#include "platform/hw/gs/GS_Hardware.h"
#include "platform/lib/EE_Kernel.h"

#include "tests/platform/hw/gs/GS_TestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

// An open display list and a cleared register shadow.
class spTextureChangeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The shadow is global, so register values from an earlier test would otherwise leak into
        // the packets built here.
        std::memset(g_ps2GSRegisterArray, 0, sizeof(g_ps2GSRegisterArray));
        spPS2Internal_OpenDisplayList(reinterpret_cast<uint8_t*>(m_list.Words()), c_listBytes);
    }
    void TearDown() override { spPS2Internal_CloseDisplayList(); }

    // The A+D entries written since the mark: (value, address) per quadword after the two tags.
    struct Packet
    {
        uint64_t dmaTag[2];
        uint64_t gifTag[2];
        std::vector<std::pair<uint64_t, uint64_t>> entries;
    };
    // Decodes from the mark up to the current write position, so it has to be called before
    // anything else is appended. Words 0 and 1 are the DMA tag, 2 and 3 the GIF tag, and each
    // entry takes two words from word 4 on.
    static Packet Read(const uint8_t* from)
    {
        Packet packet;
        const auto* words = reinterpret_cast<const uint64_t*>(from);
        const auto* end = reinterpret_cast<const uint64_t*>(spPS2_GetCurrentVU1Task());
        std::memcpy(packet.dmaTag, words, 16);
        std::memcpy(packet.gifTag, words + 2, 16);
        for (const uint64_t* entry = words + 4; entry < end; entry += 2)
            packet.entries.push_back({entry[0], entry[1]});
        return packet;
    }

    static constexpr uint32_t c_listBytes = 64 * 1024;
    gsTest::ListBuffer m_list{c_listBytes / 16};
};

} // namespace

TEST_F(spTextureChangeTest, RegisterSequenceOnBothContexts)
{
    spRoundRobinTextureRegion* region = nullptr;
    spVideoMemoryPartition root(nullptr);
    spVideoMemoryPartition* saved = g_videoMemoryUserPartition;
    // The region is built while the global points to the local root, and the saved pointer goes
    // back right after. The region is deleted at the end of the test, before root leaves scope.
    g_videoMemoryUserPartition = &root;
    region = new spRoundRobinTextureRegion({0x10000, 0x80000});
    g_videoMemoryUserPartition = saved;

    spTextureNative_Playstation2 indexed(64, 32, 8);
    // Loading comes first because it gives the texture the video memory addresses that TEX0 must
    // carry. The mark is taken later, so upload data does not count as part of the packet.
    region->LoadTexture(&indexed);
    spTextureChange change;
    change.SetTextureBlend(1, 1);
    g_ps2GSRegisterArray[9] = 0x5;      // CLAMP of context 2
    g_ps2GSRegisterArray[0x15] = 0x3FF; // TEX1 of context 2: only MMAG and MMIN pass

    for (int context = 0; context < 2; ++context)
    {
        SCOPED_TRACE(context);
        const uint8_t* mark = spPS2_GetCurrentVU1Task();
        change.UseTexture(&indexed, context);
        EXPECT_EQ(spPS2_GetCurrentVU1Task() - mark, spTextureChange::c_packetBytes);
        Packet packet = Read(mark);
        // A cnt tag with 7 quadwords: the GIF tag and six register entries.
        EXPECT_EQ(packet.dmaTag[0], 0x10000007u);
        // The upper half of the tag holds two VIF codes: FLUSHA in the low word, then DIRECT for
        // the same 7 quadwords.
        EXPECT_EQ(packet.dmaTag[1], (0x50000007ull << 32) | 0x13000000u);
        // NLOOP 6, the end-of-packet bit and one register per loop; the descriptor 0xE checked
        // next is A+D.
        EXPECT_EQ(packet.gifTag[0], 6 | 1ull << 15 | 1ull << 60);
        EXPECT_EQ(packet.gifTag[1], 0xEu);
        ASSERT_EQ(packet.entries.size(), 6u);
        // The registers of the two contexts have adjacent addresses, so the context index is
        // simply added.
        EXPECT_EQ(packet.entries[1].second, 0x14u + context);
        EXPECT_EQ(packet.entries[2].second, 6u + context);
        EXPECT_EQ(packet.entries[3].second, 8u + context);
        EXPECT_EQ(packet.entries[4], std::make_pair(uint64_t{0}, uint64_t{0x34u + context}));
        EXPECT_EQ(packet.entries[5], std::make_pair(uint64_t{0}, uint64_t{0x36u + context}));

        sceGsTex0 tex0;
        spPS2ConvertRegister_IntegerToStruct(tex0, packet.entries[2].first);
        EXPECT_EQ(tex0.TBP0, static_cast<uint64_t>(indexed.MipMapGSMemAddr(0)));
        // The buffer width counts 64 texels, but a page of 8-bit texels is 128 wide, so a 64-texel
        // picture still needs 2.
        EXPECT_EQ(tex0.TBW, 2u);
        EXPECT_EQ(tex0.PSM, 19u);
        // Sizes are powers of two: 6 stands for 64 and 5 for 32.
        EXPECT_EQ(tex0.TW, 6u);
        EXPECT_EQ(tex0.TH, 5u);
        EXPECT_EQ(tex0.TFX, context == 0 ? 0u : 1u);
        EXPECT_EQ(tex0.TCC, 1u);
        EXPECT_EQ(tex0.CBP, static_cast<uint64_t>(indexed.PaletteGSMemAddr(0)));
        // Palette addresses count 256-byte blocks, so the region's start at 0x10000 becomes 0x100.
        EXPECT_EQ(tex0.CBP, 0x100u);
        EXPECT_EQ(tex0.CLD, 1u);
        EXPECT_EQ(packet.entries[3].first, context == 0 ? 0u : 5u);
        // Of 0x3FF only bit 5 (MMAG) and bits 6 to 8 (MMIN) remain: 0x20 + 0x1C0 = 0x1E0.
        EXPECT_EQ(packet.entries[1].first, context == 0 ? 0u : 0x1E0u);
        EXPECT_EQ(GetGSRegister(6 + context), packet.entries[2].first);
        EXPECT_EQ(GetGSRegister(0x14 + context), packet.entries[1].first);
    }
    delete region;
}

TEST_F(spTextureChangeTest, TexaIsWrittenOnlyWhenTheAlphaExpansionChanges)
{
    spTextureNative_Playstation2 first16(16, 16, 16);
    spTextureNative_Playstation2 a24(16, 16, 24);
    spTextureNative_Playstation2 b24(16, 16, 24);
    spTextureNative_Playstation2 second16(16, 16, 16);
    spTextureNative_Playstation2 full(16, 16, 32);
    spTextureNative_Playstation2 indexed(16, 16, 4);
    struct Step
    {
        spTextureNative_Playstation2* texture;
        int texa; // -1: none, else TA0
    };
    // The order matters because TEXA persists from step to step. The 24-bit texture sets TA0 to
    // 0x80, the 32-bit and indexed ones leave it alone, and so the next 16-bit texture has to put
    // 0 back. The first step needs no write, as 0 is already in place.
    const Step steps[] = {{&first16, -1}, {&a24, 0x80},   {&b24, -1},     {&full, -1},
                          {&indexed, -1}, {&second16, 0}, {&second16, -1}};
    spTextureChange change;
    for (const Step& step : steps)
    {
        const uint8_t* mark = spPS2_GetCurrentVU1Task();
        change.UseTexture(step.texture, 0);
        ptrdiff_t bytes = spPS2_GetCurrentVU1Task() - mark;
        Packet packet = Read(mark);
        if (step.texa < 0)
        {
            EXPECT_EQ(bytes, spTextureChange::c_packetBytes);
            EXPECT_EQ(packet.dmaTag[0] & 0xFFFF, 7u);
            continue;
        }
        ASSERT_EQ(bytes, spTextureChange::c_packetBytes + spTextureChange::c_texaBytes);
        // One more entry raises the DMA count from 7 to 8 and the GIF loop count from 6 to 7.
        EXPECT_EQ(packet.dmaTag[0] & 0xFFFF, 8u);
        EXPECT_EQ(packet.gifTag[0] & 0x7FFF, 7u);
        ASSERT_EQ(packet.entries.size(), 7u);
        sceGsTexa texa;
        spPS2ConvertRegister_IntegerToStruct(texa, packet.entries[6].first);
        EXPECT_EQ(packet.entries[6].second, 0x3Bu);
        EXPECT_EQ(texa.TA0, static_cast<uint64_t>(step.texa));
        EXPECT_EQ(texa.TA1, 0x80u);
        EXPECT_EQ(GetGSRegister(0x3B), packet.entries[6].first);
    }
}

TEST_F(spTextureChangeTest, ShadowFieldChanges)
{
    spTextureChange change;
    // Bilinear counts as on for a new object, although the TEX1 shadow is still 0.
    EXPECT_TRUE(change.GetBilinear(0));
    const uint8_t* mark = spPS2_GetCurrentVU1Task();
    change.SetTextureBlend(0, 0);
    EXPECT_EQ(spPS2_GetCurrentVU1Task(), mark);
    change.SetTextureBlend(6, 1);
    sceGsTex0 tex0;
    // Register 7 is TEX0 of the second context. Blend 6 becomes TFX 2 there, while register 6 of
    // the first context stays 0.
    GetGSRegisterIntoStruct(tex0, 7);
    EXPECT_EQ(tex0.TFX, 2u);
    EXPECT_EQ(GetGSRegister(6), 0u);

    g_ps2GSRegisterArray[0x14] = 0x401; // LCM and MTBA stay
    change.SetBilinear(true, 0);
    // Filtering sets MMAG to 1 and MMIN to 2: 0x401 + 0x20 + 0x80 = 0x4A1. Switching it off clears
    // just those fields again.
    EXPECT_EQ(GetGSRegister(0x14), 0x401u | 1u << 5 | 2u << 6);
    change.SetBilinear(false, 0);
    EXPECT_EQ(GetGSRegister(0x14), 0x401u);
    EXPECT_FALSE(change.GetBilinear(0));

    // Without a texture the palette base is 0; a context change sends TEX0 again.
    g_ps2GSRegisterArray[6] = uint64_t{0x3FFF} << 37 | 5;
    change.SetCLUT(1, 0);
    // The 14 bits of CBP from bit 37 are cleared, and the 5 in the texture base survives.
    EXPECT_EQ(GetGSRegister(6), 5u);
    mark = spPS2_GetCurrentVU1Task();
    change.ContextChange(0);
    EXPECT_GT(spPS2_GetCurrentVU1Task(), mark);
    EXPECT_EQ(GetGSRegister(6), 5u);
}

// A texture loaded through a region and made current is drawn with its texels.
TEST_F(spTextureChangeTest, DrawnTextureShowsItsTexels)
{
    spVideoMemoryPartition root(nullptr);
    spVideoMemoryPartition* saved = g_videoMemoryUserPartition;
    g_videoMemoryUserPartition = &root;
    auto* region = new spRoundRobinTextureRegion({0x20000, 0x80000});
    g_videoMemoryUserPartition = saved;

    for (int depth : {32, 8})
    {
        SCOPED_TRACE(depth);
        // Each depth starts again at the head of the buffer, so the list holds only its own upload
        // and packet.
        spPS2Internal_CloseDisplayList();
        spPS2Internal_OpenDisplayList(reinterpret_cast<uint8_t*>(m_list.Words()), c_listBytes);
        region->Flush();
        spTextureNative_Playstation2 texture(64, 32, depth);
        const spPS2ConverterData& data = texture.GetConverterData();
        // Palettes take the first m_paletteCount places in m_imageData, so this index is the
        // picture itself.
        spTextureNative_Playstation2_ImageData* image = data.m_imageData[data.m_paletteCount];
        // The loops below write texels in plain row order, which is only right if the data is sent
        // in the format it is drawn in.
        ASSERT_EQ(image->m_transferFormat, image->m_renderFormat);
        std::vector<uint32_t> expected(64 * 32);
        if (depth == 32)
        {
            // The product wraps at 32 bits and the shift clears the top byte, leaving room for
            // alpha 0x80: i = 1 gives 0x809E3779.
            for (int i = 0; i < 64 * 32; ++i)
                image->m_data[i] = expected[i] = 0x80000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        }
        else
        {
            // Indices 0 to 7 lie where the look-up table keeps them.
            uint32_t* palette = texture.PaletteImageData(0);
            auto* texels = reinterpret_cast<uint8_t*>(image->m_data);
            // The largest product, 0x112233 * 8 = 0x891198, fits in 24 bits and does not disturb
            // the alpha.
            for (int i = 0; i < 8; ++i)
                palette[i] = 0x80000000u | static_cast<uint32_t>(0x112233 * (i + 1));
            for (int i = 0; i < 64 * 32; ++i)
            {
                // The pattern shifts by one index per row: texel 0 gets 0 and texel 64, the start
                // of row 1, gets 1. A wrong row offset therefore shows.
                texels[i] = static_cast<uint8_t>((i * 7 + i / 64) % 8);
                expected[i] = palette[texels[i]];
            }
        }
        spTextureChange change;
        // Decal passes the texel through unchanged, so the vertex colour, which is not set here,
        // has no influence.
        change.SetTextureBlend(1, 0); // decal
        uint8_t* start = spPS2_GetCurrentVU1Task();
        region->LoadTexture(&texture);
        change.UseTexture(&texture, 0);
        // An end tag with no data stops the chain after the upload and the register packet.
        uint32_t end[4] = {0x70000000u, 0, 0, 0};
        spPS2_AppendDisplayList(end, sizeof(end));

        host::ResetInterrupts();
        gsClearReports();
        gsSetReportsQuiet(true);
        ee::IoWrite32(dmaController::c_D_STAT, 2);
        ee::IoWrite32(dmaController::c_D1_QWC, 0);
        ee::IoWrite32(dmaController::c_D1_TADR, ee::DmaAddress(start));
        // Starts the transfer, so the tag address has to be set before it. 0x145 means from
        // memory, chain mode, with tags sent along, and start; without the tags the VIF codes in
        // them would not arrive.
        ee::IoWrite32(dmaController::c_D1_CHCR, 0x145);
        EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();

        // A 64 x 32 sprite into a frame buffer at page 0.
        gsSynthesizer& gs = gsHardware::GetInstance()->Synthesizer();
        sceGsFrame frame = {};
        frame.FBW = 1;
        gs.WriteRegister(gs::FRAME_1, gsRegisterValue(frame));
        gs.WriteRegister(gs::XYOFFSET_1, 0);
        gs.WriteRegister(gs::SCISSOR_1, 63ull << 16 | 31ull << 48);
        gs.WriteRegister(gs::PRMODECONT, 1);
        // The depth test is on but always passes.
        gs.WriteRegister(gs::TEST_1, 1u << 16 | 1u << 17);
        // Masks depth writes; the depth buffer also starts at 0 and would overwrite the frame.
        gs.WriteRegister(gs::ZBUF_1, 1ull << 32);
        // Texturing with UV coordinates on the first context, the one UseTexture filled with index
        // 0.
        gs.WriteRegister(gs::PRIM, gs::SPRITE | 0x10 | 0x100);
        gs.WriteRegister(gs::UV, 0);
        gs.WriteRegister(gs::XYZ2, 0);
        // Coordinates have four fraction bits, so 64 becomes 1024 and 32 becomes 512. UV and
        // position match, giving one texel per pixel.
        gs.WriteRegister(gs::UV, 64 * 16 | (32ull * 16) << 16);
        gs.WriteRegister(gs::XYZ2, 64 * 16 | (32ull * 16) << 16);
        gsSetReportsQuiet(false);

        int wrong = 0;
        gsLocalMemory& memory = gsHardware::GetInstance()->Memory();
        // Every wrong pixel is counted, but only the first three are printed.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                if (memory.ReadPixel(gs::PSMCT32, x, y, 0, 1) != expected[y * 64 + x] && ++wrong <= 3)
                    ADD_FAILURE() << x << ", " << y << ": " << std::hex
                                  << memory.ReadPixel(gs::PSMCT32, x, y, 0, 1) << " not "
                                  << expected[y * 64 + x];
        EXPECT_EQ(wrong, 0);
        host::ResetInterrupts();
    }
    delete region;
}
