/*
 * Checks how microprograms are placed in VU1 micro memory, uploaded through the display list and
 * started. The manager keeps a linked list of regions, free or taken, and a table of slots by id.
 * Registering takes the best-fitting free region and appends upload packets, and flushing frees a
 * region and joins it to free neighbours. Nothing reaches micro memory until the list is sent, so
 * most tests look at the regions or the packets, and the last two send the list and look at the
 * unit itself. Region starts count 8-byte instructions, while region sizes count 16-byte
 * quadwords.
 */
#include "tests/render/device/ps2/SP_VU1TestFixture.h"

#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_MicrocodePrograms.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_Shader.h"

#include "platform/hw/vu/VU_Unit.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using spTest::VU1Fixture;

// Adds made-up program addresses, the library's registration order and a decoder for upload
// packets to the VU1 fixture.
class spMicroManagerTest : public VU1Fixture
{
protected:
    // A main-memory stand-in for a program's code, at an address of its own.
    static uint32_t FakeEntry(int i) { return 0x100000u + static_cast<uint32_t>(i) * 0x10000u; }

    // Registers the library's program table on the manager the way InitMicrocodeManager does.
    static void RegisterLibraryTable(spMicroManager& manager)
    {
        // The first three programs have fixed ids; the others take ids from 78 downwards in table
        // order. Placement follows the same order, so changing the table moves the start
        // addresses. A failed assertion here leaves this helper but does not stop the test that
        // called it.
        const int32_t fixed[3] = {7, 3, 1};
        for (int i = 0; i < 13; ++i)
        {
            const spMicrocodeLibraryProgram& p = g_microcodeLibraryPrograms[i];
            const int32_t id = i < 3 ? fixed[i] : manager.GetUniqueID();
            ASSERT_EQ(manager.Register(FakeEntry(i), p.m_size, id, 0, p.m_name), 1) << p.m_name;
        }
    }

    // The upload packets in the list: (QWC, source, MPG word) per chunk.
    struct Chunk
    {
        uint32_t qwc, source, mpg;
    };
    std::vector<Chunk> Chunks() const
    {
        std::vector<Chunk> chunks;
        // An upload packet is four words. The low half of the first is the quadword count, the
        // second is the source address and the fourth says where the code goes. The constant parts
        // are checked on the way, so any other packet in the list makes the test fail.
        for (size_t w = 0; w + 4 <= ListWordCount(); w += 4)
        {
            const uint32_t* q = ListWords() + w;
            EXPECT_EQ(q[0] & 0xFFFF0000u, 0x30000000u);
            EXPECT_EQ(q[2], 0x10000000u);
            chunks.push_back({q[0] & 0xFFFF, q[1], q[3]});
        }
        return chunks;
    }
};

TEST_F(spMicroManagerTest, TheLibraryProgramsArePlacedInOrderLeavingOneFreeRegion)
{
    spMicroManager manager;
    RegisterLibraryTable(manager);
    struct Expected
    {
        int32_t id, start;
    };
    // Starts in instruction units: twice the quadwords before each program.
    const Expected expected[] = {{7, 0},    {3, 36},   {1, 594},  {78, 598}, {77, 672},  {76, 720}, {75, 772},
                                 {74, 832}, {73, 882}, {72, 894}, {71, 998}, {70, 1022}, {69, 1068}};
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.id);
        const auto* block = manager.GetBlock(e.id);
        ASSERT_NE(block, nullptr);
        ASSERT_NE(block->m_region, nullptr);
        EXPECT_EQ(block->m_region->m_start, e.start);
    }
    // Walks to the end of the list: 13 programs and the free tail make 14 regions. The programs
    // take 558 of the 1024 quadwords, which leaves 466.
    const auto* last = manager.GetFirstRegion();
    int regions = 0;
    for (const auto* r = last; r != nullptr; r = r->m_next)
    {
        ++regions;
        last = r;
    }
    EXPECT_EQ(regions, 14);
    EXPECT_EQ(last->m_block, nullptr);
    EXPECT_EQ(last->m_start, 2 * 558);
    EXPECT_EQ(last->m_size, 466);
    // Ten of the thirteen programs drew ids 78 to 69, so the next one is 68.
    EXPECT_EQ(manager.GetUniqueID(), 68);
}

TEST_F(spMicroManagerTest, LongProgramsUploadInChunksOf127Quadwords)
{
    spMicroManager manager;
    ASSERT_EQ(manager.Register(FakeEntry(0), 18, 7, 0, "first"), 1);
    // Opening the list again drops the first program's packet, so just the chunks of the long
    // program are counted.
    spPS2Internal_OpenDisplayList(m_list, c_listBytes);
    ASSERT_EQ(manager.Register(FakeEntry(1), 279, 3, 0, "long"), 1);
    const std::vector<Chunk> chunks = Chunks();
    ASSERT_EQ(chunks.size(), 3u);
    // 279 quadwords split into 127 + 127 + 25. The instruction count in the upload word has eight
    // bits: 127 quadwords are 254 instructions, while 128 would be 256 and no longer fit.
    const uint32_t sizes[3] = {127, 127, 25};
    uint32_t source = FakeEntry(1), destination = 36;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(chunks[i].qwc, sizes[i]);
        EXPECT_EQ(chunks[i].source, source);
        EXPECT_EQ(chunks[i].mpg, 0x4A000000u | (2 * sizes[i]) << 16 | destination);
        // The source advances in bytes and the destination in instructions, so a full chunk adds
        // 2032 to one and 254 to the other: the destinations are 36, 290 and 544.
        source += sizes[i] * 16;
        destination += sizes[i] * 2;
    }
    EXPECT_EQ(chunks[0].mpg >> 16 & 0xFF, 254u);
    EXPECT_EQ(chunks[2].mpg >> 16 & 0xFF, 50u);
}

TEST_F(spMicroManagerTest, BestFitFillsAnExactHoleAndLeavesNoEmptyRegion)
{
    spMicroManager manager;
    ASSERT_EQ(manager.Register(FakeEntry(0), 100, 10, 0, "a"), 1);
    ASSERT_EQ(manager.Register(FakeEntry(1), 50, 11, 0, "b"), 1);
    ASSERT_EQ(manager.Register(FakeEntry(2), 200, 12, 0, "c"), 1);
    ASSERT_EQ(manager.Register(FakeEntry(3), 30, 13, 0, "d"), 1);
    // Freeing b leaves a hole of 50 quadwords beside the tail of 644: a 50-quadword program takes the
    // hole.
    EXPECT_EQ(manager.Flush(11), 1);
    // The slot is already empty, so a second flush reports 0 and changes nothing.
    EXPECT_EQ(manager.Flush(11), 0);
    ASSERT_EQ(manager.Register(FakeEntry(4), 50, 14, 0, "e"), 1);
    // The hole starts behind the first 100 quadwords, at instruction 200. An exact fit must not
    // split off a region of size 0, so there are still five: four programs and the tail.
    EXPECT_EQ(manager.GetBlock(14)->m_region->m_start, 200);
    int regions = 0;
    for (const auto* r = manager.GetFirstRegion(); r != nullptr; r = r->m_next)
    {
        ++regions;
        EXPECT_GT(r->m_size, 0);
    }
    EXPECT_EQ(regions, 5);
    // The last free region exactly: 1024 - 380 quadwords.
    ASSERT_EQ(manager.Register(FakeEntry(5), 644, 15, 0, "f"), 1);
    regions = 0;
    for (const auto* r = manager.GetFirstRegion(); r != nullptr; r = r->m_next)
    {
        ++regions;
        EXPECT_NE(r->m_block, nullptr);
    }
    EXPECT_EQ(regions, 5);
}

TEST_F(spMicroManagerTest, FlushMergesAdjacentFreeRegions)
{
    spMicroManager manager;
    ASSERT_EQ(manager.Register(FakeEntry(0), 100, 10, 0, "a"), 1);
    ASSERT_EQ(manager.Register(FakeEntry(1), 50, 11, 0, "b"), 1);
    ASSERT_EQ(manager.Register(FakeEntry(2), 200, 12, 0, "c"), 1);
    // The second flush joins its region to the free one before it, giving 100 + 50 = 150 quadwords
    // from address 0.
    EXPECT_EQ(manager.Flush(10), 1);
    EXPECT_EQ(manager.Flush(11), 1);
    const auto* first = manager.GetFirstRegion();
    EXPECT_EQ(first->m_block, nullptr);
    EXPECT_EQ(first->m_start, 0);
    EXPECT_EQ(first->m_size, 150);
    EXPECT_EQ(first->m_next->m_block, manager.GetBlock(12));
    // This region has free memory on both sides, 150 quadwords before it and 674 behind it. Both
    // joins are needed to get back a single region of 1024.
    EXPECT_EQ(manager.Flush(12), 1);
    EXPECT_EQ(manager.GetFirstRegion()->m_size, 1024);
    EXPECT_EQ(manager.GetFirstRegion()->m_next, nullptr);
    EXPECT_EQ(manager.Flush(40), 0); // never registered
}

TEST_F(spMicroManagerTest, SlotsAndEntryPoints)
{
    spMicroManager manager;
    EXPECT_EQ(manager.GetIDForEntryPoint(FakeEntry(0)), -1);
    ASSERT_EQ(manager.Register(FakeEntry(0), 10, 40, 0, "x"), 1);
    // The same code may be loaded in two slots. Looking it up by entry point gives a single id,
    // here 20 and not 40.
    ASSERT_EQ(manager.Register(FakeEntry(0), 10, 20, 0, "x again"), 1);
    EXPECT_EQ(manager.GetIDForEntryPoint(FakeEntry(0)), 20);
    // A taken slot: 0, nothing uploaded.
    spPS2Internal_OpenDisplayList(m_list, c_listBytes);
    // A taken slot is refused before anything is changed: no packet is written and the new entry
    // point stays unknown.
    EXPECT_EQ(manager.Register(FakeEntry(1), 10, 40, 0, "taken"), 0);
    EXPECT_EQ(ListWordCount(), 0u);
    EXPECT_EQ(manager.GetIDForEntryPoint(FakeEntry(1)), -1);
}

TEST_F(spMicroManagerTest, UniqueIDsStopAtZeroAndOutOfRangeIDsAreFatal)
{
    hrTest::FatalToStderr();
    spMicroManager manager;
    int32_t last = 0;
    // There are 79 slots, 0 to 78, and the ids count down from 78, so the last of these calls
    // returns 0. Further calls repeat 0 rather than going negative.
    for (int i = 0; i < 79; ++i)
        last = manager.GetUniqueID();
    EXPECT_EQ(last, 0);
    EXPECT_EQ(manager.GetUniqueID(), 0);
    // Slot 0 is an ordinary slot: it can be filled once, and the repeated id then fails like any
    // taken slot. Ids outside the table end the program instead of returning 0.
    EXPECT_EQ(manager.Register(FakeEntry(0), 4, manager.GetUniqueID(), 0, "zero"), 1);
    EXPECT_EQ(manager.Register(FakeEntry(1), 4, manager.GetUniqueID(), 0, "zero again"), 0);
    EXPECT_DEATH(manager.Register(FakeEntry(2), 4, -1, 0, "negative"),
                 "slot id -1 of \"negative\" outside 0 to 78");
    EXPECT_DEATH(manager.Register(FakeEntry(2), 4, 79, 0, "high"), "slot id 79");
}

TEST_F(spMicroManagerTest, TooMuchMicrocodeIsFatal)
{
    hrTest::FatalToStderr();
    spMicroManager manager;
    ASSERT_EQ(manager.Register(FakeEntry(0), 1000, 10, 0, "big"), 1);
    // 1000 quadwords leave 24 free, so 25 is the smallest size that cannot fit.
    EXPECT_DEATH(manager.Register(FakeEntry(1), 25, 11, 0, "too much"),
                 "spMicroManager: Too much microcode to use fast microcode manager");
}

TEST_F(spMicroManagerTest, InitialisationUploadsTheProgramsIntoMicroMemory)
{
    InitMicrocodeManager();
    // Loading by id returns the start address in instructions, the same numbers as in the
    // placement test. The context-load call is the start code 0x14000000 with address 594 in its
    // low bits.
    EXPECT_EQ(LoadMicrocode(7), 0);
    EXPECT_EQ(LoadMicrocode(3), 36);
    EXPECT_EQ(LoadMicrocode(1), 594);
    EXPECT_EQ(rendererMicrocode, 0u);
    EXPECT_EQ(contextLoadMicrocodeCall(), 0x14000000u | 594u);
    EXPECT_EQ(g_clipStatus, 0);

    spShader* clip = spxMicrocodeShaderManager::FindShaderByStandardName("DefaultTransformClip");
    ASSERT_NE(clip, nullptr);
    EXPECT_STREQ(clip->GetName().c_str(), "spShader_TransformClip(03)");
    EXPECT_EQ(clip->GetID(), 3);
    EXPECT_EQ(clip->m_contextSize, 0);
    EXPECT_EQ(clip->m_fixedContextAddress, 13);
    // The order of the sources is part of what is checked: model to camera, camera to device, then
    // clip status.
    ASSERT_EQ(clip->GetContextSources().size(), 3u);
    EXPECT_EQ(clip->GetContextSources()[0], &g_transformStateSource_modelToCamera);
    EXPECT_EQ(clip->GetContextSources()[1], &g_transformStateSource_cameraToDevice);
    EXPECT_EQ(clip->GetContextSources()[2], &g_transformStateSource_clipStatus);
    EXPECT_EQ(spxMicrocodeShaderManager::FindShaderByStandardName("defaulttransformclip"), nullptr);

    // The uploads have only been queued up to this point; micro memory can be compared after they
    // are sent.
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    // Each image lies at its start address with its signature; the words behind it are its own.
    const struct
    {
        const char* name;
        int32_t id;
        uint32_t address, quadwords;
    } images[] = {{"spShaderAssembly_ShaderManager", 7, 0, 18},
                  {"spShaderAssembly_TransformClip_PCT", 3, 36, 279},
                  {"spShaderAssembly_TransformClip_PCT_LoadContext", 1, 594, 2},
                  {"spShaderAssembly_InstanceGroup", 78, 598, 37},
                  {"spShaderAssembly_LightDiffuse", 77, 672, 24},
                  {"spShaderAssembly_LightQuadric", 76, 720, 26},
                  {"spShaderAssembly_TransformSprite", 75, 772, 30},
                  {"spShaderAssembly_ParticlePhysics", 74, 832, 25},
                  {"spShaderAssembly_ConstantMaterial", 73, 882, 6},
                  {"spShaderAssembly_MeshEnvelope", 72, 894, 52},
                  {"spShaderAssembly_MeshVertexTween", 71, 998, 12},
                  {"spShaderAssembly_TextureTransform", 70, 1022, 23},
                  {"spShaderAssembly_AlphaFog", 69, 1068, 24}};
    for (const auto& image : images)
    {
        SCOPED_TRACE(image.name);
        // An instruction is two 32-bit words, so the address is doubled. The third word of an
        // image holds its length in quadwords, and the whole image must match the code in main
        // memory byte for byte.
        const uint32_t* words = Vu().Micro() + image.address * 2;
        const int index = vuUnit::ProgramIndex(words);
        ASSERT_GE(index, 0);
        EXPECT_STREQ(vuUnit::ProgramName(index), image.name);
        EXPECT_EQ(words[2], image.quadwords);
        const uint32_t* code = ee::Pointer<const uint32_t>(vu1MicroManager->GetBlock(image.id)->m_entry);
        EXPECT_EQ(std::memcmp(words, code, image.quadwords * 16), 0);
    }
    EXPECT_EQ(Vu().Micro()[2 * 1116], 0u); // nothing behind the last program
    // The library takes 558 quadwords and leaves one free region of 466.
    const spMicroManager::spMicrocodeRegion* region = vu1MicroManager->GetFirstRegion();
    while (region->m_next != nullptr)
        region = region->m_next;
    EXPECT_EQ(region->m_start, 1116);
    EXPECT_EQ(region->m_size, 466);
    EXPECT_EQ(region->m_block, nullptr);
}

TEST_F(spMicroManagerTest, CallsOfAddressesWithoutProgramsAreReported)
{
    InitMicrocodeManager();
    // Sends the uploads first, so that the reports counted below come from the bad calls alone.
    Send();
    // MSCNT before any MSCAL, MSCAL into the middle of a program, and the transform program started on
    // its own.
    const uint32_t codes[4] = {0x10000000u, 0, 0x17000000u, 0x14000000u | 40};
    spPS2_AppendDisplayList(codes, sizeof(codes));
    Send();
    EXPECT_EQ(gsReportCount(), 2u);
    gsClearReports();
    // Address 36 is the proper start of a program, but that program has to be entered through the
    // dispatcher at address 0, so a direct call is still reported.
    const uint32_t direct[4] = {0x10000000u, 0, 0x14000000u | 36, 0};
    spPS2_AppendDisplayList(direct, sizeof(direct));
    Send();
    EXPECT_EQ(gsReportCount(), 1u);
    EXPECT_NE(std::strstr(gsLastReport(), "outside the dispatcher"), nullptr) << gsLastReport();
}

} // namespace
