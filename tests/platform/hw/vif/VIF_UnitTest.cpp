/*
 * Feeds hand-assembled VIF1 code streams to a vifUnit and checks the VU data memory, the VIF
 * registers, the stalls and the GIF packets that result. The stream passes from the VIF into the
 * VU's memory or, for DIRECT, through the GIF to the synthesizer. Codes such as STCYCL, STMASK,
 * STROW and STMOD set state that later UNPACKs use, so their order in a stream matters. Several
 * streams are fed both whole and word by word, since the unit has to keep a half-finished code
 * between calls.
 */
#include "platform/hw/vif/VIF_Unit.h"

#include "platform/host/EE_Memory.h"
#include "platform/hw/gif/GIF_Unit.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/gs/GS_Synthesizer.h"
#include "platform/hw/vu/VU_Unit.h"
#include "platform/lib/EE_Kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

class vifUnitTest : public ::testing::Test
{
protected:
    // Some tests call this again midway to refill data memory. It leaves the VIF's own registers
    // alone, so those tests also call Reset on the unit.
    void SetUp() override
    {
        gsClearReports();
        gsSetReportsQuiet(true);
        host::ResetInterrupts();
        // A sentinel in every field shows what an unpack left alone.
        for (uint32_t i = 0; i < vuUnit::c_dataQuadwords * 4; ++i)
            m_vu->Data()[i] = 0xDEAD0000u | i;
    }
    void TearDown() override
    {
        gsSetReportsQuiet(false);
        host::ResetInterrupts();
    }

    // Returns how many words the unit took, which is fewer than given when it stalls. The
    // alignment is the position of the first word within its quadword, 0 to 3.
    size_t Feed(const std::vector<uint32_t>& words, uint32_t alignment = 0)
    {
        return m_vif->Process(words.data(), words.size(), alignment);
    }
    static uint32_t F(float f) { return __builtin_bit_cast(uint32_t, f); }
    uint32_t W(uint32_t quadword, int field) { return m_vu->Word(quadword, field); }
    // Recomputes the fill value from the word index: quadword 40, field 2 is word 162, so
    // 0xDEAD00A2.
    static uint32_t Sentinel(uint32_t quadword, int field) { return 0xDEAD0000u | (quadword * 4 + field); }

    // Each unit is built from references or pointers to the ones above it, so this declaration
    // order must be kept.
    std::unique_ptr<gsLocalMemory> m_memory = std::make_unique<gsLocalMemory>();
    std::unique_ptr<gsSynthesizer> m_gs = std::make_unique<gsSynthesizer>(*m_memory, nullptr);
    std::unique_ptr<gifUnit> m_gif = std::make_unique<gifUnit>(*m_gs);
    std::unique_ptr<vuUnit> m_vu = std::make_unique<vuUnit>(m_gif.get());
    std::unique_ptr<vifUnit> m_vif = std::make_unique<vifUnit>(*m_vu, *m_gif);
};

TEST_F(vifUnitTest, MaskedTextureCoordinatesFillQWithTheRowInCycledSlots)
{
    // Cycle 3/1: one quadword written, two skipped; the mask takes z from the row register (1.0).
    const uint32_t base = 177;
    // The mask has two bits per field: 0 data, 1 row, 2 column, 3 protected. Each byte 0x10
    // therefore sets z to row. 0x74 is V2-32 with masking on, and its three elements go to
    // quadwords 178, 181 and 184.
    Feed({0x01000103, 0x30000000, F(1.0f), F(1.0f), F(1.0f), F(1.0f), 0x20000000, 0x10101010,
          0x74030000u | (base + 1), F(0.5f), F(0.25f), F(1.5f), F(1.25f), F(2.5f), F(2.25f)});
    for (uint32_t v = 0; v < 3; ++v)
    {
        uint32_t q = base + 1 + 3 * v;
        EXPECT_EQ(W(q, 0), F(0.5f + v));
        EXPECT_EQ(W(q, 1), F(0.25f + v));
        EXPECT_EQ(W(q, 2), F(1.0f));
        EXPECT_EQ(W(q, 3), 0u); // the field V2 lacks
        EXPECT_EQ(W(q + 1, 0), Sentinel(q + 1, 0));
        EXPECT_EQ(W(q + 2, 3), Sentinel(q + 2, 3));
    }
    // Quadword 187 is where a fourth element would have gone.
    EXPECT_EQ(W(base + 10, 0), Sentinel(base + 10, 0));
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(vifUnitTest, MaskFieldsTakeRowColumnOrKeepMemory)
{
    // Rows of the mask by write cycle: cycle 0 x from row, y from column, z protected, w data.
    uint32_t mask = (1u << 0) | (2u << 2) | (3u << 4) | (0u << 6);
    Feed({0x01000101, 0x30000000, 11, 12, 13, 14, 0x31000000, 21, 22, 23, 24, 0x20000000, mask,
          0x7C010000u | 40, 1, 2, 3, 4});
    EXPECT_EQ(W(40, 0), 11u);
    // The row register is chosen by field but the column register by write cycle. In cycle 0 even
    // y takes the first column value, 21, not 22.
    EXPECT_EQ(W(40, 1), 21u);
    EXPECT_EQ(W(40, 2), Sentinel(40, 2));
    // A masked field still uses up its data word: the 3 meant for z is dropped and w gets the 4.
    EXPECT_EQ(W(40, 3), 4u);
}

TEST_F(vifUnitTest, SkippingWritesFollowTheCycleAndItsMaskRowWholeOrInPieces)
{
    // Cycle 3/2: two quadwords written, one skipped. Mask row 0: x data, y row, z column 0, w protected;
    // row 1: x column 1, y and z data, w row. Then the same cycle unmasked, V3-32 (w written 0).
    const uint32_t mask = 0xE4u | 0x42u << 8;
    // NUM counts written quadwords, not skipped ones. The four elements at 20 go to 20, 21, 23 and
    // 24, and the three of the second UNPACK to 40, 41 and 43.
    std::vector<uint32_t> words = {0x01000203, 0x30000000, 11, 12, 13,         14,   0x31000000,
                                   21,         22,         23, 24, 0x20000000, mask, 0x7C040000u | 20};
    for (uint32_t e = 0; e < 4; ++e)
        for (uint32_t f = 1; f <= 4; ++f)
            words.push_back(100 * e + f);
    words.push_back(0x68030000u | 40);
    for (uint32_t i = 0; i < 9; ++i)
        words.push_back(500 + i);
    for (const bool inPieces : {false, true})
    {
        SCOPED_TRACE(inPieces ? "one word at a time" : "whole");
        // Restores the sentinels, so the second pass cannot succeed on values left by the first.
        SetUp();
        if (inPieces)
        {
            // Passing i & 3 tells the unit where each word would lie in a quadword, as if the
            // stream had arrived in one block.
            for (size_t i = 0; i < words.size(); ++i)
                ASSERT_EQ(m_vif->Process(&words[i], 1, static_cast<uint32_t>(i & 3)), 1u);
        }
        else
        {
            ASSERT_EQ(Feed(words), words.size());
        }
        for (uint32_t e : {0u, 2u})
        {
            const uint32_t q = e == 0 ? 20 : 23;
            EXPECT_EQ(W(q, 0), 100 * e + 1);
            EXPECT_EQ(W(q, 1), 12u);
            EXPECT_EQ(W(q, 2), 21u);
            EXPECT_EQ(W(q, 3), Sentinel(q, 3));
        }
        for (uint32_t e : {1u, 3u})
        {
            const uint32_t q = e == 1 ? 21 : 24;
            EXPECT_EQ(W(q, 0), 22u);
            EXPECT_EQ(W(q, 1), 100 * e + 2);
            EXPECT_EQ(W(q, 2), 100 * e + 3);
            EXPECT_EQ(W(q, 3), 14u);
        }
        for (uint32_t q : {22u, 25u, 42u})
            EXPECT_EQ(W(q, 0), Sentinel(q, 0));
        for (uint32_t e = 0; e < 3; ++e)
        {
            const uint32_t q = e == 2 ? 43 : 40 + e;
            EXPECT_EQ(W(q, 0), 500 + 3 * e);
            EXPECT_EQ(W(q, 2), 502 + 3 * e);
            EXPECT_EQ(W(q, 3), 0u);
        }
        EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
        // Clears the cycle, mask, row and column settings, so the second pass has to load them
        // from the stream itself.
        m_vif->Reset();
    }
}

TEST_F(vifUnitTest, OffsetAndDifferenceModesAddTheRow)
{
    Feed({0x30000000, 10, 20, 30, 40, 0x05000001, 0x6C010000u | 50, 1, 2, 3, 4});
    EXPECT_EQ(W(50, 0), 11u);
    EXPECT_EQ(W(50, 3), 44u);
    // Offset mode left the row at 10. Difference mode writes each sum back to the row: 10 + 1 =
    // 11, then 11 + 2 = 13, so the row ends at the last value written.
    Feed({0x05000002, 0x6C020000u | 60, 1, 1, 1, 1, 2, 2, 2, 2});
    EXPECT_EQ(W(60, 0), 11u);
    EXPECT_EQ(W(61, 0), 13u);
    EXPECT_EQ(m_vif->Row(0), 13u);
}

TEST_F(vifUnitTest, FormatsWidenAsTheHardwareDoes)
{
    // V4-5 colours, V4-8 signed and unsigned, S-32 broadcast, V3-32 with w written 0.
    uint16_t c5 = static_cast<uint16_t>(31 | 16 << 5 | 1 << 10 | 1 << 15);
    // Five-bit colours are shifted left by three and the alpha bit becomes 128: 31 gives 248, 16
    // gives 128, 1 gives 8. Bit 0x4000 in the V4-8 code selects unsigned, so the byte 0x80 stays
    // 0x80 there and becomes 0xFFFFFF80 without it.
    Feed({0x6F020000u | 100, static_cast<uint32_t>(c5) | 0x7FFFu << 16, 0x6E014000u | 102, 0x80FF7F01,
          0x6E010000u | 103, 0x80FF7F01, 0x60010000u | 104, 0x12345678, 0x68010000u | 105, 5, 6, 7});
    EXPECT_EQ(W(100, 0), 248u);
    EXPECT_EQ(W(100, 1), 128u);
    EXPECT_EQ(W(100, 2), 8u);
    EXPECT_EQ(W(100, 3), 128u);
    EXPECT_EQ(W(101, 3), 0u);
    EXPECT_EQ(W(101, 0), 248u);
    EXPECT_EQ(W(102, 0), 1u);
    EXPECT_EQ(W(102, 1), 0x7Fu);
    EXPECT_EQ(W(102, 2), 0xFFu);
    EXPECT_EQ(W(102, 3), 0x80u);
    EXPECT_EQ(W(103, 2), 0xFFFFFFFFu);
    EXPECT_EQ(W(103, 3), 0xFFFFFF80u);
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(W(104, f), 0x12345678u);
    EXPECT_EQ(W(105, 2), 7u);
    EXPECT_EQ(W(105, 3), 0u);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(vifUnitTest, NumZeroMeans256AndAddressesWrap)
{
    // The NUM byte is zero. Data memory has 1024 quadwords, so value 23 lands at 1023, value 24
    // wraps to 0 and value 255 ends at 231, leaving 232 untouched.
    std::vector<uint32_t> words = {0x60000000u | 1000};
    for (uint32_t i = 0; i < 256; ++i)
        words.push_back(i);
    Feed(words);
    EXPECT_EQ(W(1000, 0), 0u);
    EXPECT_EQ(W(1023, 1), 23u);
    EXPECT_EQ(W(0, 2), 24u);
    EXPECT_EQ(W(231, 3), 255u);
    EXPECT_EQ(W(232, 0), Sentinel(232, 0));
}

TEST_F(vifUnitTest, DataMayArriveInPiecesThatSplitElements)
{
    // V3-32 of four vertices and V4-5 of three, fed one word at a time at odd alignments.
    std::vector<uint32_t> words = {0x68040000u | 10};
    for (uint32_t i = 0; i < 12; ++i)
        words.push_back(100 + i);
    words.push_back(0x6F030000u | 20);
    words.push_back(0x00010000 | 0x001F); // two colours
    words.push_back(0x00000400);          // the third, then padding
    words.push_back(0);                   // NOP
    for (size_t i = 0; i < words.size(); ++i)
        ASSERT_EQ(m_vif->Process(&words[i], 1, static_cast<uint32_t>(i & 3)), 1u);
    // The fourth vertex's third word is number 3 * 3 + 2 = 11 of the data, hence 111.
    EXPECT_EQ(W(13, 2), 111u);
    EXPECT_EQ(W(20, 0), 248u);
    EXPECT_EQ(W(21, 3), 0u);
    EXPECT_EQ(W(21, 0), 8u);
    EXPECT_EQ(W(22, 2), 8u);
    // Counts the two UNPACKs and the NOP. A data word mistaken for a code would raise it.
    EXPECT_EQ(m_vif->Codes(), 3u);
}

TEST_F(vifUnitTest, EveryFormatWritesTheSameWholeAsInPieces)
{
    // Each UNPACK format, unmasked and masked, with every quadword written or with skipping, with the
    // addition modes, and a code that follows: fed whole (its data all there) and one word at a time, data
    // memory ends the same and no code is left half done.
    const uint32_t formats[] = {0x0, 0x1, 0x2, 0x4, 0x5, 0x6, 0x8, 0x9, 0xA, 0xC, 0xD, 0xE, 0xF};
    // The cycle field holds CL in its low byte and WL above it: 0x0204 writes two quadwords out of
    // four.
    struct Setting
    {
        const char* name;
        uint32_t cycle;
        uint32_t mask;
        uint32_t mode;
        bool masked;
    };
    const Setting settings[] = {
        {"filling every quadword", 0x0101, 0, 0, false},
        {"skipping", 0x0103, 0, 0, false},
        {"skipping two of four written", 0x0204, 0, 0, false},
        {"masked", 0x0203, 0xE4u | 0x42u << 8 | 0x1Bu << 16, 0, true},
        {"offset mode", 0x0103, 0, 1, false},
        {"difference mode, masked", 0x0101, 0x1Bu, 2, true},
    };
    // Formats 3, 7 and 0xB are left out because the VIF defines no such UNPACK. V4-5, 0xF, is the
    // one valid format with both low bits set.
    for (const uint32_t format : formats)
    {
        for (const Setting& setting : settings)
        {
            for (const bool isUnsigned : {true, false})
            {
                SCOPED_TRACE(testing::Message() << "format " << format << ", " << setting.name
                                                << (isUnsigned ? ", unsigned" : ", signed"));
                const uint32_t elements = 7;
                // The upper two format bits give the component count less one, the lower two the
                // component size. Format 9 has 3 components of 4 >> 1 = 2 bytes, 6 in all; V4-5
                // packs four components into 2 bytes and needs its own case.
                const uint32_t elementBytes = format == 0xF ? 2 : ((format >> 2) + 1) * (4u >> (format & 3));
                std::vector<uint32_t> words = {0x01000000u | setting.cycle,
                                               0x30000000,
                                               11,
                                               12,
                                               13,
                                               14,
                                               0x31000000,
                                               21,
                                               22,
                                               23,
                                               24,
                                               0x20000000,
                                               setting.mask,
                                               0x05000000u | setting.mode,
                                               (0x60u | (setting.masked ? 0x10u : 0u) | format) << 24 |
                                                   elements << 16 | (isUnsigned ? 0x4000u : 0u) | 300};
                // Rounds up to whole words because UNPACK data is padded to a word: 7 elements of
                // 6 bytes are 42 bytes, so 11 words.
                for (uint32_t i = 0; i < (elements * elementBytes + 3) / 4; ++i)
                    words.push_back(0x9E3779B9u * (i + 1) ^ (i << 7));
                // This code is recognised just when the UNPACK took exactly its own data, so a
                // wrong length shows up in the Itops and Codes checks.
                words.push_back(0x04000055); // ITOP
                SetUp();
                m_vif->Reset();
                ASSERT_EQ(Feed(words), words.size());
                std::vector<uint32_t> whole(m_vu->Data(), m_vu->Data() + vuUnit::c_dataQuadwords * 4);
                // Difference mode changes the row register, so it must match between the runs as
                // well as the memory.
                const uint32_t row = m_vif->Row(0);
                SetUp();
                m_vif->Reset();
                for (size_t i = 0; i < words.size(); ++i)
                    ASSERT_EQ(m_vif->Process(&words[i], 1, static_cast<uint32_t>(i & 3)), 1u);
                EXPECT_EQ(std::vector<uint32_t>(m_vu->Data(), m_vu->Data() + vuUnit::c_dataQuadwords * 4),
                          whole);
                EXPECT_EQ(m_vif->Row(0), row);
                // Guards against two runs that agree because neither wrote anything. The mask 0x1B
                // protects x and leaves its sentinel in place, so masked settings are just checked
                // for a nonzero word.
                EXPECT_NE(whole[300 * 4], Sentinel(300, 0) & (setting.masked ? 0u : ~0u));
                EXPECT_EQ(m_vif->Itops(), 0x55u);
                EXPECT_EQ(m_vif->Codes(), 7u);
                EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
            }
        }
    }
}

TEST_F(vifUnitTest, StrowStmaskAndCycleReadBackThroughRegisters)
{
    Feed({0x01000403, 0x04000123, 0x20000000, 0xAAAA5555, 0x30000000, 1, 2, 3, 4});
    EXPECT_EQ(m_vif->ReadRegister(vifUnit::c_VIF1_CYCLE), 0x0403u);
    EXPECT_EQ(m_vif->ReadRegister(vifUnit::c_VIF1_ITOPS), 0x123u);
    EXPECT_EQ(m_vif->ReadRegister(vifUnit::c_VIF1_MASK), 0xAAAA5555u);
    // The row registers lie 0x10 apart, so this is the fourth.
    EXPECT_EQ(m_vif->ReadRegister(vifUnit::c_VIF1_R0 + 0x30), 4u);
}

struct BadCode
{
    const char* name;
    std::vector<uint32_t> words;
    uint32_t alignment;
    // Words taken before the stall, the offending code included. The filling write has 2, since
    // its STCYCL is valid and the UNPACK after it is refused.
    size_t consumed;
    const char* report;
};

TEST_F(vifUnitTest, UndefinedAndMisplacedCodesAreReportedAndStall)
{
    // DIRECT and MPG are judged by where their data starts: a code at word 0 puts it at word 1,
    // which is neither a quadword nor a 64-bit boundary. The filling write comes from 0x0201,
    // where WL 2 exceeds CL 1.
    const BadCode cases[] = {
        {"undefined code", {0x08000000, 0}, 0, 1, "undefined VIF code"},
        {"undefined unpack format", {0x63010000, 0}, 0, 1, "undefined UNPACK format"},
        {"unaligned DIRECT", {0x50000001, 0, 0, 0, 0}, 0, 1, "quadword boundary"},
        {"unaligned MPG", {0x4A010000, 0, 0}, 0, 1, "64-bit boundary"},
        {"filling write", {0x01000201, 0x6C010000, 0, 0, 0, 0}, 0, 2, "filling write"},
        {"double buffering", {0x03000010, 0}, 0, 1, "BASE/OFFSET"},
    };
    for (const BadCode& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case ends with state the next must not inherit, such as the cycle set by the
        // filling write.
        m_vif->Reset();
        gsClearReports();
        EXPECT_EQ(Feed(c.words, c.alignment), c.consumed);
        EXPECT_TRUE(m_vif->Stalled());
        EXPECT_NE(m_vif->ReadRegister(vifUnit::c_VIF1_STAT) & vifUnit::c_statEr1, 0u);
        EXPECT_NE(std::strstr(gsLastReport(), c.report), nullptr) << gsLastReport();
        m_vif->WriteRegister(vifUnit::c_VIF1_FBRST, vifUnit::c_fbrstCancelStall);
        EXPECT_FALSE(m_vif->Stalled());
    }
}

TEST_F(vifUnitTest, TheInterruptBitStallsAfterItsCodeUnlessMasked)
{
    EnableIntc(INTC_VIF1);
    // Bit 31 on a NOP requests the interrupt. The NOP itself is taken, and the ITOP behind it
    // stays unread until the stall is cancelled and the caller feeds it again.
    EXPECT_EQ(Feed({0x80000000, 0x04000007}), 1u);
    EXPECT_TRUE(m_vif->Stalled());
    EXPECT_NE(m_vif->ReadRegister(vifUnit::c_VIF1_STAT) & vifUnit::c_statInt, 0u);
    m_vif->CancelStall();
    EXPECT_EQ(Feed({0x04000007}), 1u);
    EXPECT_EQ(m_vif->Itops(), 7u);
    m_vif->WriteRegister(vifUnit::c_VIF1_ERR, vifUnit::c_errMaskInterrupt);
    // With the interrupt masked in ERR the same code passes without a stall, so both words are
    // taken.
    EXPECT_EQ(Feed({0x80000000, 0}), 2u);
    EXPECT_FALSE(m_vif->Stalled());
}

// What the program an MSCNT resumes sees of VIF1; on its second run it forces a break.
struct SeenByProgram
{
    uint32_t code;
    uint32_t num;
    uint64_t codes;
};
// The VU program is a plain function that receives just the VU, so the test lends it the VIF
// through this pointer and clears it afterwards.
vifUnit* s_programVif = nullptr;
std::vector<SeenByProgram> s_seen;

// Runs first from MSCAL at entry 0, where it records nothing. Stop(1) sets the address at which an
// MSCNT resumes, so a nonzero entry marks the resumed runs.
void ReadsVif(vuUnit& vu, uint32_t entry)
{
    if (entry != 0)
    {
        s_seen.push_back({s_programVif->ReadRegister(vifUnit::c_VIF1_CODE),
                          s_programVif->ReadRegister(vifUnit::c_VIF1_NUM), s_programVif->Codes()});
        constexpr uint32_t c_forceBreak = 1u << 1; // FBRST.FBK
        // The break is raised while the VIF is still handling the MSCNT, so the unit must notice a
        // stall that began inside the program it started.
        if (s_seen.size() == 2)
            s_programVif->WriteRegister(vifUnit::c_VIF1_FBRST, c_forceBreak);
    }
    vu.Stop(1);
}

TEST_F(vifUnitTest, AnMscntsProgramSeesTheCodesBeforeItAndMayStallTheRest)
{
    const uint32_t image = vuUnit::RegisterProgram("ReadsVif", &ReadsVif, 4);
    ASSERT_NE(image, 0u);
    // Places the registered program's image straight into micro memory, doing the work of an MPG
    // upload.
    std::memcpy(m_vu->Micro(), ee::Pointer(image), 4 * 16);
    s_programVif = m_vif.get();
    s_seen.clear();
    // MSCAL; ITOP, S-32 to 20, V3-32 to 21 and 22, MSCNT; ITOP, V4-5 to 30-32, MSCNT; then an ITOP the
    // break leaves undone.
    const std::vector<uint32_t> words = {0x14000000, 0x04000010, 0x60010014, 7, 0x68020015, 1,
                                         2,          3,          4,          5, 6,          0x17000000,
                                         0x04000011, 0x6F03001E, 0x00010001, 1, 0x17000000, 0x04000012};
    // The break stops the stream right after the second MSCNT, so just the final ITOP is left.
    EXPECT_EQ(Feed(words), words.size() - 1);
    ASSERT_EQ(s_seen.size(), 2u);
    EXPECT_EQ(s_seen[0].code, 0x17000000u);
    // The MSCNT's own NUM field is zero; a 2 here would be left over from the V3-32 before it.
    EXPECT_EQ(s_seen[0].num, 0u);
    // MSCAL, ITOP, two UNPACKs and the MSCNT itself make 5; ITOP, UNPACK and MSCNT bring the
    // second run to 8.
    EXPECT_EQ(s_seen[0].codes, 5u);
    EXPECT_EQ(s_seen[1].codes, 8u);
    EXPECT_TRUE(m_vif->Stalled());
    EXPECT_EQ(m_vif->Itops(), 0x11u);
    // The MSCNT has handed the VIF's ITOP value on to the VU.
    EXPECT_EQ(m_vu->Itop(), 0x11u);
    EXPECT_EQ(W(31, 0), 8u);
    // Cancelled, the rest runs, and CODE and NUM show the last code taken.
    m_vif->CancelStall();
    EXPECT_EQ(Feed({0x04000012, 0x68010028, 9, 10, 11}), 5u);
    EXPECT_EQ(m_vif->Itops(), 0x12u);
    EXPECT_EQ(m_vif->ReadRegister(vifUnit::c_VIF1_CODE), 0x68010028u);
    // NUM shows the count from the last code, even though its data has all been taken.
    EXPECT_EQ(m_vif->ReadRegister(vifUnit::c_VIF1_NUM), 1u);
    EXPECT_EQ(m_vif->Codes(), 10u);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    s_programVif = nullptr;
}

TEST_F(vifUnitTest, DirectFeedsGifPathTwoAcrossPieces)
{
    // A GIF tag (NLOOP 1, EOP, A+D) and one register write, delivered as two DIRECTs of one quadword.
    Feed({0, 0, 0, 0x50000001, 0x8001, 0x10000000, 0xE, 0}, 0);
    // The tag announces one register write that has not arrived, so path 2 must stay open between
    // the two DIRECTs.
    EXPECT_TRUE(m_gif->PacketOpen(gifUnit::c_path2));
    // Three NOPs put the DIRECT at word 3, so its data starts on a quadword boundary. The quadword
    // carries the value first and the register address in its third word.
    Feed({0, 0, 0, 0x50000001, 0x1234, 0, gs::FRAME_1, 0}, 0);
    EXPECT_FALSE(m_gif->PacketOpen(gifUnit::c_path2));
    EXPECT_EQ(m_gs->Register(gs::FRAME_1), 0x1234u);
}

} // namespace
