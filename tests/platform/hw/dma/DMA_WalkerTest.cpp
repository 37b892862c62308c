/*
 * Drives the VIF1 DMA channel with hand-built source chains and checks what comes out at the far
 * end: primitives drawn, VU1 micro and data memory, program runs, interrupts and error reports. A
 * test fills list buffers with tags and their VIF and GIF words, hands the start address to Kick
 * and asserts straight after it, because the walk has ended or stalled by the time Kick returns.
 * Well-formed chains must clear the channel's start bit and, where reports are checked, leave
 * none. Programs and interrupt handlers are plain functions, so they pass their findings back
 * through file-level variables that a test resets before its kick.
 */
#include "tests/platform/hw/gs/GS_TestHelpers.h"

#include "platform/hw/vif/VIF_Unit.h"
#include "platform/hw/vu/VU_Unit.h"
#include "platform/lib/GS_Library.h"

#include <cstring>
#include <functional>

namespace
{

using gsTest::ListBuffer;

// Draw order stands in for walk order: AddPoint gives a packet an id as its x coordinate, and
// Points reads the ids back in the order the hook recorded them. Chcr and Stat read the registers
// through the I/O map, as a program would.
class dmaWalkerTest : public gsTest::HardwareFixture
{
protected:
    // A cnt tag whose DIRECT draws one point with x = id (the recording hook keeps the order).
    static void AddPoint(ListBuffer& list, uint16_t id)
    {
        // The DIRECT count of 3 covers the GIF tag and the two A+D quadwords below. It must change
        // with them, or the VIF would take the following words for codes.
        size_t tag = list.Tag(1, 0, 0, 0, 0x50000003);
        list.AddGifTag(2, true, 0, 1, 0xE);
        list.AddAD(gs::PRIM, gs::POINT);
        list.AddAD(gs::XYZ2, id);
        // Close fills in the quadword count that Tag was given as 0, so it has to come after the
        // last quadword of the packet.
        list.Close(tag);
    }

    std::vector<uint16_t> Points() const
    {
        std::vector<uint16_t> ids;
        for (const gsPrimitive& p : m_hook.m_primitives)
            ids.push_back(p.vertices[0].x);
        return ids;
    }

    static uint32_t Chcr() { return ee::IoRead32(dmaController::c_D1_CHCR); }
    static uint32_t Stat() { return ee::IoRead32(dmaController::c_D_STAT); }
};

// What a registered program leaves behind for the test to read: how often it ran and the entry it
// was last given.
struct ProgramLog
{
    int runs = 0;
    uint32_t lastEntry = 0;
};
ProgramLog s_bigProgram;

void BigProgram(vuUnit&, uint32_t entry)
{
    ++s_bigProgram.runs;
    s_bigProgram.lastEntry = entry;
}

// Loads data memory 0 to 3 into vf1 to vf4, like the context loader of the transform.
void ContextLoader(vuUnit& vu, uint32_t)
{
    for (int i = 0; i < 4; ++i)
        vu.Regs().vf[1 + i] = vu.Load(static_cast<uint32_t>(i));
}

TEST_F(dmaWalkerTest, MicrocodeUploadedInChunksOf127QuadwordsGivesTheExactMicroMemory)
{
    // In quadwords, two instructions each. Chunks of 127 split it into 127, 127 and 25, so the MPG
    // counts are 254, 254 and 50; the count field has 8 bits, which a larger chunk of 128 would
    // overflow.
    const uint32_t size = 279;
    uint32_t image = vuUnit::RegisterProgram("BigProgram", &BigProgram, size);
    ASSERT_NE(image, 0u);
    const uint32_t start = 36; // instruction address of quadword 18
    ListBuffer list;
    uint32_t mpgCounts[3] = {};
    int packets = 0;
    for (uint32_t done = 0; done < size; done += 127, ++packets)
    {
        uint32_t chunk = size - done < 127 ? size - done : 127;
        mpgCounts[packets] = 2 * chunk;
        // Each ref tag points into the registered image itself, 16 bytes per quadword done, while
        // the MPG target advances two instructions per quadword: 36, 290, then 544.
        list.Tag(3, chunk, image + done * 16, 0x10000000,
                 0x4A000000 | (2 * chunk) << 16 | (start + 2 * done));
    }
    list.Tag(1, 0, 0, 0x14000000 | start, 0x10000000); // MSCAL to the uploaded program
    list.Tag(7, 0, 0);
    // Cleared before the kick, so that the count of 1 below can only come from this MSCAL.
    s_bigProgram = ProgramLog{};
    Kick(list.Address());

    EXPECT_EQ(packets, 3);
    EXPECT_EQ(mpgCounts[0], 254u);
    EXPECT_EQ(mpgCounts[2], 50u);
    // The start is scaled by two 32-bit words per instruction, and the comparison covers all 279
    // quadwords, so a gap or overlap at a chunk boundary shows up.
    EXPECT_EQ(0, std::memcmp(Hw().Vu1().Micro() + start * 2, ee::Pointer(image), size * 16));
    EXPECT_EQ(s_bigProgram.runs, 1);
    // The program sees its entry relative to the start of its image: MSCAL names 36, where the
    // image was placed, and the entry is 0.
    EXPECT_EQ(s_bigProgram.lastEntry, 0u);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    EXPECT_EQ(Chcr() & dmaWalker::c_chcrStr, 0u);
    EXPECT_EQ(Stat() & 2, 2u);

    // A call two instructions off the image's start finds no signature: reported, nothing runs.
    ListBuffer wrong;
    wrong.Tag(7, 0, 0, 0x14000000 | (start + 2), 0);
    Kick(wrong.Address());
    EXPECT_EQ(s_bigProgram.runs, 1);
    EXPECT_NE(std::strstr(gsLastReport(), "finds no program"), nullptr);
}

TEST_F(dmaWalkerTest, ContextPacketsLandAtTheirDataMemoryQuadwords)
{
    // Two quadwords hold four instructions, hence the ref of 2 and the MPG count of 4 in the
    // upload.
    uint32_t loader = vuUnit::RegisterProgram("ContextLoader", &ContextLoader, 2);
    ListBuffer upload;
    // Place the loader at instruction address 0.
    upload.Tag(3, 2, loader, 0x10000000, 0x4A000000 | 4u << 16);
    upload.Tag(7, 0, 0);
    Kick(upload.Address());

    ListBuffer list;
    // A clip context of 4 quadwords to address 17: cnt, cycle 4/4, ITOP 0, UNPACK V4-32.
    size_t tag = list.Tag(1, 0, 0, 0x01000404, 0x04000000);
    // The UNPACK sits in the last word of its quadword so that the data after it starts on a
    // quadword boundary. With the four data quadwords the tag's count becomes 5.
    list.Add({0, 0, 0, 0x6C040000u | 17});
    for (int i = 0; i < 16; ++i)
        list.AddFloat(100.0f + i);
    list.Close(tag);
    EXPECT_EQ(list.Words()[tag] & 0xFFFF, 5u);
    // The 12-byte clip flags to address 21: one quadword, QWC 2.
    tag = list.Tag(1, 0, 0, 0x01000404, 0x04000000);
    list.Add({0, 0, 0, 0x6C010000u | 21});
    list.Add({1, 0, 0, 0});
    list.Close(tag);
    EXPECT_EQ(list.Words()[tag] & 0xFFFF, 2u);
    // The model-to-screen matrix to 0-3 followed by MSCAL to the loader and a wait.
    tag = list.Tag(1, 6, 0, 0x01000404, 0x04000000);
    list.Add({0, 0, 0, 0x6C040000});
    for (int i = 0; i < 16; ++i)
        list.AddFloat(static_cast<float>(i));
    list.Add({0x14000000, 0x10000000, 0, 0});
    list.Tag(7, 0, 0);
    Kick(list.Address());

    vuUnit& vu = Hw().Vu1();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(vu.Float(17 + i / 4, i % 4), 100.0f + i);
    EXPECT_EQ(vu.Word(21, 0), 1u);
    // Quadword 2, lane 1 is element 2 * 4 + 1 = 9 of the matrix. The vf4.w check below, element
    // 15, shows that the loader ran after the unpack had landed.
    EXPECT_EQ(vu.Float(2, 1), 9.0f);
    EXPECT_EQ(vu.Regs().vf[4].w, 15.0f);
    EXPECT_EQ(vu.Word(16, 0), 0u); // neighbours untouched
    EXPECT_EQ(vu.Word(22, 0), 0u);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(dmaWalkerTest, CallAndRetRunAStateBlockInPlace)
{
    ListBuffer block;
    AddPoint(block, 2);
    block.Tag(6, 0, 0);
    ListBuffer list;
    AddPoint(list, 1);
    list.Tag(5, 0, block.Address());
    AddPoint(list, 3);
    list.Tag(7, 0, 0);
    Kick(list.Address());
    EXPECT_EQ(Points(), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

// Inner's ret must resume outer, and outer's ret the list: the point after each call, 4 and then
// 5, proves that the two return addresses come back in last-in, first-out order.
TEST_F(dmaWalkerTest, CallsNestTwoDeep)
{
    ListBuffer inner;
    AddPoint(inner, 3);
    inner.Tag(6, 0, 0);
    ListBuffer outer;
    AddPoint(outer, 2);
    outer.Tag(5, 0, inner.Address());
    AddPoint(outer, 4);
    outer.Tag(6, 0, 0);
    ListBuffer list;
    AddPoint(list, 1);
    list.Tag(5, 0, outer.Address());
    AddPoint(list, 5);
    list.Tag(7, 0, 0);
    Kick(list.Address());
    EXPECT_EQ(Points(), (std::vector<uint16_t>{1, 2, 3, 4, 5}));
    // A ret with nothing pushed ends the transfer like end.
    m_hook.m_primitives.clear();
    Kick(inner.Address());
    EXPECT_EQ(Points(), (std::vector<uint16_t>{3}));
    EXPECT_EQ(Chcr() & dmaWalker::c_chcrStr, 0u);
}

int s_vif1Calls = 0;
uint32_t s_tagSeen = 0;
bool s_cancelStall = true;

// Runs while the VIF is stalled on the interrupt bit. It saves the first word of the tag that
// D1_TADR points at, then cancels the stall through FBRST unless the test wants the channel held.
int Vif1Handler(int, void*, void*)
{
    ++s_vif1Calls;
    uint32_t tadr = ee::IoRead32(dmaController::c_D1_TADR);
    if (const uint8_t* p = dmaMemory::Resolve(tadr, 4))
        std::memcpy(&s_tagSeen, p, 4);
    if (s_cancelStall)
        ee::IoWrite32(vifUnit::c_VIF1_FBRST, 8);
    return 0;
}

TEST_F(dmaWalkerTest, TheEndPacketRaisesTheVif1InterruptOnTheEndTag)
{
    s_vif1Calls = 0;
    s_tagSeen = 0;
    s_cancelStall = true;
    int id = AddIntcHandler2(INTC_VIF1, &Vif1Handler, -1, nullptr);
    ASSERT_GT(id, 0);
    EnableIntc(INTC_VIF1);
    ListBuffer list;
    AddPoint(list, 1);
    list.Add({0x70000000, 0, 0x93000000, 0}); // end; FLUSHA with the interrupt bit, NOP
    Kick(list.Address());
    EXPECT_EQ(s_vif1Calls, 1);
    // The top four bits hold the tag id, with the tag's own interrupt bit clear, so 7 means that
    // TADR still pointed at the end tag when the handler ran.
    EXPECT_EQ(s_tagSeen >> 28, 7u);
    EXPECT_EQ(Chcr() & dmaWalker::c_chcrStr, 0u);
    EXPECT_EQ(Stat() & 2, 2u);
    EXPECT_EQ(ee::IoRead32(vifUnit::c_VIF1_STAT) & vifUnit::c_statInt, 0u);
    EXPECT_EQ(sceGsSyncPath(0, 0), 0);
}

TEST_F(dmaWalkerTest, AnUncancelledStallKeepsTheChannelBusyUntilFbrst)
{
    s_vif1Calls = 0;
    s_cancelStall = false;
    AddIntcHandler2(INTC_VIF1, &Vif1Handler, -1, nullptr);
    EnableIntc(INTC_VIF1);
    ListBuffer list;
    list.Tag(1, 0, 0, 0x80000000, 0); // NOP with the interrupt bit
    AddPoint(list, 1);
    list.Tag(7, 0, 0);
    Kick(list.Address());
    EXPECT_EQ(s_vif1Calls, 1);
    // The stalled code comes before the point's packet, so nothing may be drawn until the stall is
    // cancelled.
    EXPECT_TRUE(m_hook.m_primitives.empty());
    EXPECT_NE(Chcr() & dmaWalker::c_chcrStr, 0u);
    EXPECT_NE(sceGsSyncPath(1, 0), 0);
    EXPECT_NE(ee::IoRead32(vifUnit::c_VIF1_STAT) & vifUnit::c_statInt, 0u);
    // This write resumes the walk and finishes it before returning, which is why the point and the
    // cleared start bit can be checked at once.
    ee::IoWrite32(vifUnit::c_VIF1_FBRST, 8);
    EXPECT_EQ(Points(), (std::vector<uint16_t>{1}));
    EXPECT_EQ(Chcr() & dmaWalker::c_chcrStr, 0u);
    s_cancelStall = true;
}

TEST_F(dmaWalkerTest, ListsInTheScratchpadAreFollowed)
{
    uint32_t* pad = reinterpret_cast<uint32_t*>(ee::ScratchPad() + 1024);
    // The same layout as AddPoint, written out by hand: a cnt tag with 3 quadwords, then the end
    // tag at word 16. Bit 31 of the DMA address selects the scratchpad.
    const uint32_t words[] = {0x10000003, 0,         0,          0x50000003, 0x8002, 0x10000000, 0xE,
                              0,          gs::POINT, 0,          gs::PRIM,   0,      9,          0,
                              gs::XYZ2,   0,         0x70000000, 0,          0,      0};
    std::memcpy(pad, words, sizeof(words));
    uint32_t address = ee::DmaAddress(pad);
    EXPECT_EQ(address, 0x80000000u | 1024);
    Kick(address);
    EXPECT_EQ(Points(), (std::vector<uint16_t>{9}));
}

// One broken chain and the error it must raise. The start and the reported address are separate
// because the fault may lie beyond the first tag.
struct MalformedCase
{
    const char* name;
    dmaWalker::Error error;
    // Builds the lists; returns the list start and the tag address the report must name.
    std::function<void(ListBuffer& list, ListBuffer& other, uint32_t& start, uint32_t& at)> build;
};

TEST_F(dmaWalkerTest, MalformedChainsAreReportedAtTheirTagAndStop)
{
    const MalformedCase cases[] = {
        {"unaligned tag", dmaWalker::c_tagAlignment,
         [](ListBuffer& l, ListBuffer&, uint32_t& start, uint32_t& at)
         {
             l.Tag(7, 0, 0);
             start = at = l.Address() + 8;
         }},
        {"tag outside memory", dmaWalker::c_tagAddress,
         [](ListBuffer& l, ListBuffer&, uint32_t& start, uint32_t& at)
         {
             size_t t = l.Tag(5, 0, 0x00100000); // call into low memory
             start = l.Address();
             // The call tag itself is valid; the fault appears when the walker fetches the next
             // tag at the target, so that target is the address reported.
             at = 0x00100000;
             (void)t;
         }},
        {"ref outside memory", dmaWalker::c_dataAddress,
         [](ListBuffer& l, ListBuffer&, uint32_t& start, uint32_t& at)
         {
             size_t t = l.Tag(3, 4, 0x7FFFFFF0);
             start = l.Address();
             at = l.Address(t);
         }},
        {"ref past the scratchpad", dmaWalker::c_dataAddress,
         [](ListBuffer& l, ListBuffer&, uint32_t& start, uint32_t& at)
         {
             // The scratchpad is 16 KiB, so one quadword at 0x3FF0 would still fit; the second
             // runs past the end.
             size_t t = l.Tag(3, 2, 0x80003FF0);
             start = l.Address();
             at = l.Address(t);
         }},
        {"unaligned ref", dmaWalker::c_dataAlignment,
         [](ListBuffer& l, ListBuffer& o, uint32_t& start, uint32_t& at)
         {
             size_t t = l.Tag(3, 1, o.Address() + 4);
             start = l.Address();
             at = l.Address(t);
         }},
        {"next tag", dmaWalker::c_tagId,
         [](ListBuffer& l, ListBuffer& o, uint32_t& start, uint32_t& at)
         {
             // The empty cnt tag moves the bad tag away from the start, so a report that merely
             // named the list's start would fail.
             l.Tag(1, 0, 0);
             size_t t = l.Tag(2, 0, o.Address());
             start = l.Address();
             at = l.Address(t);
         }},
        {"refe tag", dmaWalker::c_tagId,
         [](ListBuffer& l, ListBuffer& o, uint32_t& start, uint32_t& at)
         {
             size_t t = l.Tag(0, 1, o.Address());
             start = l.Address();
             at = l.Address(t);
         }},
        {"third nested call", dmaWalker::c_callDepth,
         [](ListBuffer& l, ListBuffer& o, uint32_t& start, uint32_t& at)
         {
             // The list calls itself: the third call tag finds two addresses pushed.
             l.Tag(5, 0, l.Address());
             start = at = l.Address();
             (void)o;
         }},
        {"endless chain", dmaWalker::c_tagLimit,
         [](ListBuffer& l, ListBuffer&, uint32_t& start, uint32_t& at)
         {
             for (int i = 0; i < 12; ++i)
                 l.Tag(1, 0, 0);
             start = l.Address();
             // With the limit of 10, tags 0 to 9 are walked and tag 10 is reported; the index
             // counts words, four per tag. Twelve tags keep the walk inside the list until then.
             at = l.Address(10 * 4);
         }},
    };
    for (const MalformedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        gsClearReports();
        ListBuffer list, other;
        uint32_t start = 0, at = 0;
        c.build(list, other, start, at);
        Hw().Dma().Vif1Walker().SetTagLimit(10);
        // Status bits in D_STAT are cleared by writing 1, so the bus error left by the previous
        // case cannot satisfy the check below.
        ee::IoWrite32(dmaController::c_D_STAT, dmaController::c_statBusError);
        Kick(start);
        dmaWalker& walker = Hw().Dma().Vif1Walker();
        EXPECT_EQ(walker.LastError(), c.error);
        EXPECT_EQ(walker.ErrorAddress(), at);
        EXPECT_EQ(gsReportCount(), 1u);
        char address[16];
        std::snprintf(address, sizeof(address), "0x%08X", at);
        EXPECT_NE(std::strstr(gsLastReport(), address), nullptr) << gsLastReport();
        EXPECT_EQ(Chcr() & dmaWalker::c_chcrStr, 0u);
        EXPECT_NE(Stat() & dmaController::c_statBusError, 0u);
        // An error must leave the walker idle, since the next case kicks the same channel again.
        EXPECT_FALSE(walker.Busy());
    }
}

} // namespace
