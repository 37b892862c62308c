/*
 * Checks that a stream of synthesiser and privileged-register traffic captured to a file replays
 * to the same result. In the recorder tests a live model is driven by hand while vertical blanks
 * start, divide and end the capture; the file is then read back, opened, started on a fresh model
 * and played frame by frame. The fixture tests do the same from stored recordings, comparing bytes
 * across thread counts and lane widths, looking at picture colours, or damaging the data. The
 * order Open, Start, then PlayFrame from frame 0 upwards matters throughout, since Start loads the
 * memory and registers that the frames build on.
 */
#include "platform/hw/gs/GS_Recording.h"

#include "platform/hw/gs/GS_Display.h"
#include "platform/hw/gs/GS_LocalMemory.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_Raster.h"
#include "platform/hw/gs/GS_Registers.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/gs/GS_Synthesizer.h"
#include "tests/platform/hw/gs/GS_TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// A model of its own: local memory, the synthesiser drawing through a rasteriser, privileged registers.
struct Model
{
    explicit Model(int threads)
    {
        raster.SetThreadCount(threads);
        // The hook points at a member of this same object, so a Model has to stay at the address
        // where it was built.
        gs.SetDrawHook(&raster);
    }
    // Takes a copy of the whole local memory, so the result outlives the model it came from.
    std::vector<uint8_t> Bytes() const
    {
        const uint8_t* bytes = memory->Bytes();
        return std::vector<uint8_t>(bytes, bytes + gsLocalMemory::c_bytes);
    }

    // Member order matters: gs is built from *memory and privileged from &gs, so memory comes
    // first and gs before privileged.
    std::unique_ptr<gsLocalMemory> memory = std::make_unique<gsLocalMemory>();
    gsSynthesizer gs{*memory, nullptr};
    gsPrivileged privileged{&gs};
    gsRasterizer raster;
};

// A file of its own under /tmp for a recording, removed at the end of the test.
struct TempFile
{
    TempFile()
    {
        // mkstemp rewrites the six X characters in place and creates the file. The descriptor is
        // closed at once because the recorder and ReadFile work by path. On failure the path
        // becomes the empty string, which Made() reports as false.
        const int fd = mkstemp(path);
        if (fd >= 0)
            close(fd);
        else
            path[0] = '\0';
    }
    ~TempFile()
    {
        if (Made())
            unlink(path);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would unlink the
    // file under the other.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    bool Made() const { return path[0] != '\0'; }
    // Has to be a writable array, not a pointer to a literal, because mkstemp changes it. The
    // template is 21 characters and its terminator, within the 32.
    char path[32] = "/tmp/orv-gsrec-XXXXXX";
};

// A file that can't be opened gives an empty vector and no error, so callers find out from Open
// failing or from a check for empty.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string MenuPath()
{
    // ORV_SOURCE_DIR must be a macro that expands to a string literal, as it is joined to the rest
    // of the path at compile time.
    return std::string(ORV_SOURCE_DIR "/tests/data/gs_menu.gsrec");
}

// Packs a window position as the XYZ registers take it: 12.4 fixed point, x in bits 0 to 15, y in
// 16 to 31, z from 32. Xyz(40, 0, 5) gives x = 2088 * 16 = 0x8280 and y = 2048 * 16 = 0x8000, so
// 0x0000000580008280. Beyond 2047 a coordinate would spill into the next field.
uint64_t Xyz(int x, int y, uint32_t z = 0)
{
    return static_cast<uint64_t>((2048 + x) * 16) | static_cast<uint64_t>((2048 + y) * 16) << 16 |
           static_cast<uint64_t>(z) << 32;
}

// A 64 x 64 32-bit frame at block 0 with depth at page 8, the window offset at 2048.
void SetUpDrawing(gsSynthesizer& gs)
{
    gs.WriteRegister(gs::FRAME_1, 1ull << 16); // FBW 1, PSMCT32
    gs.WriteRegister(gs::ZBUF_1, 8);           // page 8, PSMZ32
    // Cancels the 2048 that Xyz adds, so Xyz(0, 0) lands on the frame's first pixel.
    gs.WriteRegister(gs::XYOFFSET_1, (2048ull * 16) | (2048ull * 16) << 32);
    // The bounds are inclusive: x and y from 0 to 63, the whole frame.
    gs.WriteRegister(gs::SCISSOR_1, 63ull << 16 | 63ull << 48);
    gs.WriteRegister(gs::TEST_1, 1ull << 16 | 1ull << 17); // depth test on, always
    // Takes the primitive's attributes, such as texturing and fog, from PRIM instead of PRMODE;
    // the tests set them through PRIM.
    gs.WriteRegister(gs::PRMODECONT, 1);
}

TEST(gsRecorderTest, AReplayedRecordingDrawsTheSameMemoryAndWritesTheSamePrivilegedRegisters)
{
    // Starts the count at zero so that the check at the end of the test covers the source and the
    // replays alone.
    gsClearReports();
    gsSetReportsQuiet(true);
    const TempFile temp;
    ASSERT_TRUE(temp.Made());
    const char* path = temp.path;

    // Draws the reference picture on one thread; the replays further down are compared with its
    // memory.
    Model source(1);
    // Memory and registers from before the recording, which it must carry.
    for (uint32_t i = 0; i < 4096; ++i)
        source.memory->Words()[i * 97] = i * 0x01010101u;
    SetUpDrawing(source.gs);
    // The low half is the colour, the high half Q as float bits: 0x3F800000 is 1.0.
    source.gs.WriteRegister(gs::RGBAQ, 0x80402010u | static_cast<uint64_t>(0x3F800000u) << 32);
    source.gs.WriteRegister(gs::PRIM, gs::TRIANGLE_STRIP);
    source.gs.WriteRegister(gs::XYZ2, Xyz(0, 0, 5));
    source.gs.WriteRegister(gs::XYZ2, Xyz(40, 0, 5)); // two vertices left waiting for the strip

    gsRecorder recorder;
    // Arming writes no frame yet. The recorder waits for the blank numbered 5 and then takes 2
    // frames; from here on it is driven by the model's own traffic and blanks, which is why blank
    // 4 leaves it idle.
    recorder.Arm(path, 5, 2, source.gs, source.privileged);
    source.privileged.VerticalBlank(4);
    EXPECT_FALSE(recorder.Recording());
    source.privileged.VerticalBlank(5);
    ASSERT_TRUE(recorder.Recording());

    // Frame 1: the strip goes on; an image of 8 x 8 texels; a privileged write.
    source.gs.WriteRegister(gs::XYZ2, Xyz(0, 30, 7));
    // The destination is block 2048, which is page 64, clear of the frame at page 0 and the depth
    // at page 8.
    source.gs.WriteRegister(gs::BITBLTBUF, static_cast<uint64_t>(64 * 32) << 32 | 1ull << 48);
    source.gs.WriteRegister(gs::TRXPOS, 0);
    source.gs.WriteRegister(gs::TRXREG, 8 | 8ull << 32);
    // Writing the direction is what starts the transfer, so the buffer, position and size have to
    // be set before it. 0 is host to local memory.
    source.gs.WriteRegister(gs::TRXDIR, 0);
    // 8 * 8 texels of 4 bytes are 256 bytes. As 7 is odd, i * 7 + 3 gives 256 different byte
    // values, so a texel put in the wrong place shows.
    std::vector<uint8_t> texels(8 * 8 * 4);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint8_t>(i * 7 + 3);
    source.gs.WriteImage(texels.data(), texels.size());
    source.privileged.Write(gsPrivileged::c_DISPFB1, 0x1234, 8);
    source.privileged.VerticalBlank(6);
    source.privileged.VerticalBlank(7); // nothing since: no frame
    // Blank 6 ended the first frame; blank 7 had no traffic to end and so does not use up the
    // second of the two frames.
    EXPECT_EQ(recorder.FramesWritten(), 1u);

    // Frame 2: a textured sprite with PACKED Q, and a read-back of the image.
    source.gs.WriteRegister(gs::TEX0_1,
                            static_cast<uint64_t>(64 * 32) | 1ull << 14 | 3ull << 26 | 3ull << 30);
    // Q goes in through a call of its own and not a register write, so the recording needs another
    // kind of record for it.
    source.gs.SetPackedQ(1.0f);
    source.gs.WriteRegister(gs::PRIM, gs::SPRITE | 1 << 4 | 1 << 8); // textured, UV
    source.gs.WriteRegister(gs::UV, 0);
    source.gs.WriteRegister(gs::XYZ2, Xyz(10, 20, 9));
    // UV has 4 fraction bits: 128 is 8 texels, so the 8 x 8 image uploaded in frame 1 is stretched
    // over 40 x 40 pixels.
    source.gs.WriteRegister(gs::UV, 128 | 128 << 16);
    source.gs.WriteRegister(gs::XYZ2, Xyz(50, 60, 9));
    // Now the image's block is the source. TRXPOS and TRXREG still hold the upload's position and
    // 8 x 8 size, so they are not written again.
    source.gs.WriteRegister(gs::BITBLTBUF, static_cast<uint64_t>(64 * 32) | 1ull << 16);
    source.gs.WriteRegister(gs::TRXDIR, 1);
    // 64 of the image's 256 bytes, its first two rows: the read-back is left part done when the
    // frame ends.
    uint8_t back[64];
    EXPECT_EQ(source.gs.ReadImage(back, sizeof(back)), sizeof(back));
    source.privileged.VerticalBlank(8);
    // The second frame was the last one asked for, so the recorder stops by itself and the file
    // can be read without Close.
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(recorder.FramesWritten(), 2u);
    // Not recorded: after the last frame.
    source.privileged.Write(gsPrivileged::c_DISPFB1, 0x99, 8);

    const std::vector<uint8_t> file = ReadFile(path);
    auto recording = std::make_unique<gsRecording>();
    ASSERT_TRUE(recording->Open(file.data(), file.size())) << recording->Error();
    ASSERT_EQ(recording->Frames(), 2);

    for (int threads : {1, 8})
    {
        Model replay(threads);
        replay.memory->Words()[3] = 0xDEADBEEF; // anything there goes
        // Start brings back the two vertices that waited in the strip, so the first XYZ2 of frame
        // 0 completes a triangle as it did in the source.
        ASSERT_TRUE(recording->Start(*replay.memory, replay.gs));
        recording->PlayFrame(0, replay.gs, &replay.privileged);
        EXPECT_EQ(replay.privileged.Register(gsPrivileged::c_DISPFB1), 0x1234u);
        recording->PlayFrame(1, replay.gs, &replay.privileged);
        // The whole of local memory is compared, so the frame, the depth, the uploaded image and
        // the words set before recording all count.
        EXPECT_TRUE(replay.Bytes() == source.Bytes()) << threads << " threads";
    }
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    gsSetReportsQuiet(false);
}

// A run that ends before the frames asked for: closing keeps each frame written whole, though the last
// record outgrew the recorder's buffer.
TEST(gsRecorderTest, ClosingARecordingBeforeItsLastFrameKeepsTheFramesWritten)
{
    const TempFile temp;
    ASSERT_TRUE(temp.Made());
    const char* path = temp.path;
    Model source(1);
    SetUpDrawing(source.gs);
    gsRecorder recorder;
    // Asks for far more frames than the test gives, so it is Close that ends the recording.
    recorder.Arm(path, 0, 100, source.gs, source.privileged);
    source.privileged.VerticalBlank(0);
    ASSERT_TRUE(recorder.Recording());
    // Gives the frame some traffic, since a blank with nothing before it does not count as a
    // frame.
    source.privileged.Write(gsPrivileged::c_DISPFB1, 0x1234, 8);
    source.privileged.VerticalBlank(1);
    ASSERT_EQ(recorder.FramesWritten(), 1u);
    // An image of 256 x 256 texels, larger than the recorder's buffer, in the frame not ended.
    source.gs.WriteRegister(gs::BITBLTBUF, static_cast<uint64_t>(64 * 32) << 32 | 4ull << 48);
    source.gs.WriteRegister(gs::TRXPOS, 0);
    source.gs.WriteRegister(gs::TRXREG, 256 | 256ull << 32);
    source.gs.WriteRegister(gs::TRXDIR, 0);
    // 256 * 256 * 4 is 262144 bytes, sent in a single WriteImage call.
    const std::vector<uint8_t> texels(256 * 256 * 4, 0x5A);
    source.gs.WriteImage(texels.data(), texels.size());
    recorder.Close();
    EXPECT_FALSE(recorder.Recording());
    // Blank 2 is past the armed number 0, so a recorder still armed could start again here.
    source.privileged.VerticalBlank(2);
    EXPECT_FALSE(recorder.Recording()) << "closed for good";

    const std::vector<uint8_t> file = ReadFile(path);
    auto recording = std::make_unique<gsRecording>();
    ASSERT_TRUE(recording->Open(file.data(), file.size())) << recording->Error();
    // The upload had no blank after it, so it belongs to no frame: 1, not 2.
    EXPECT_EQ(recording->Frames(), 1);
    Model replay(1);
    ASSERT_TRUE(recording->Start(*replay.memory, replay.gs));
    recording->PlayFrame(0, replay.gs, &replay.privileged);
    EXPECT_EQ(replay.privileged.Register(gsPrivileged::c_DISPFB1), 0x1234u);
}

// q, s and t are compared by their bits, so a NaN equals itself and 0.0 differs from -0.0, which
// == would judge the other way round.
bool SameVertex(const gsVertex& a, const gsVertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.fog == b.fog && a.r == b.r && a.g == b.g &&
           a.b == b.b && a.a == b.a && std::memcmp(&a.q, &b.q, 4) == 0 && std::memcmp(&a.s, &b.s, 4) == 0 &&
           std::memcmp(&a.t, &b.t, 4) == 0 && a.u == b.u && a.v == b.v;
}

// PACKED vertices replayed a group of Q, ST, RGBAQ and XYZ at a time draw and leave what their records
// written one by one do: each XYZ register, groups broken by other records, a group cut by the frame's end,
// and a replay recorded again replaying as the first.
TEST(gsRecorderTest, ReplayedPackedVerticesDrawAndLeaveWhatTheirRecordsWrittenInTurnDo)
{
    const TempFile temp;
    ASSERT_TRUE(temp.Made());
    const char* path = temp.path;
    Model source(1);
    // Collects the primitives in place of rasterising them, so the test compares what is drawn and
    // in which order, not pixels.
    gsTest::RecordingHook drawn;
    source.gs.SetDrawHook(&drawn);
    SetUpDrawing(source.gs);
    gsRecorder recorder;
    recorder.Arm(path, 0, 2, source.gs, source.privileged);
    source.privileged.VerticalBlank(0);
    ASSERT_TRUE(recorder.Recording());

    // The registers ending in 2 draw when a primitive is complete; those ending in 3 queue the
    // vertex without drawing.
    const uint32_t xyzs[] = {gs::XYZF2, gs::XYZ2, gs::XYZF3, gs::XYZ3};
    const auto vertex = [&](int i, uint32_t xyz)
    {
        // Each call sends Q, ST, RGBAQ and XYZ in the order that forms one group, with values that
        // depend on i, so a mix-up between neighbouring vertices shows.
        source.gs.SetPackedQ(0.5f + static_cast<float>(i));
        source.gs.WriteRegister(gs::ST, (0x3F000000u + i) | static_cast<uint64_t>(0x3E800000u + 3 * i) << 32);
        source.gs.WriteRegister(gs::RGBAQ, (0x10203040u + i) | static_cast<uint64_t>(0x3F800000u + i) << 32);
        // The top byte is fog for the XYZF registers and the top of z for the XYZ ones. For i = 1
        // it is 37, so XYZ2 sees z = 0x25000065 while XYZF2 sees z = 0x65 and fog 0x25.
        source.gs.WriteRegister(xyz, Xyz(i % 50, (i * 7) % 60, 100 + i) |
                                         static_cast<uint64_t>(i * 37 & 0xFF) << 56);
    };
    source.gs.WriteRegister(gs::PRIM, gs::TRIANGLE_STRIP | 1 << 3 | 1 << 4); // Gouraud, textured
    // Mostly alternates XYZF2 and XYZ2, while each fourth vertex steps through the whole table: 3
    // takes XYZF2, 7 XYZ2, 11 XYZF3, 15 XYZ3, 19 XYZF2, 23 XYZ2. So 11 and 15 are the strip's
    // vertices that do not draw.
    for (int i = 0; i < 24; ++i)
        vertex(i, xyzs[i % 4 == 3 ? i / 4 % 4 : i % 2]);
    source.gs.WriteRegister(gs::PRIM, gs::TRIANGLE_FAN | 1 << 5); // fogged
    for (int i = 24; i < 36; ++i)
        vertex(i, xyzs[i % 4]);
    // Groups broken after Q, after ST and after RGBAQ.
    source.gs.SetPackedQ(2.0f);
    // A second Q stands where ST would follow, and then UV breaks the group that this Q began.
    source.gs.SetPackedQ(3.0f);
    source.gs.WriteRegister(gs::UV, 0x1234);
    vertex(40, gs::XYZ2);
    source.gs.SetPackedQ(4.0f);
    source.gs.WriteRegister(gs::ST, 0x3F800000u);
    // PRIM comes after Q and ST and also empties the vertex queue, so vertices 41, 42 and 43 make
    // one whole triangle.
    source.gs.WriteRegister(gs::PRIM, gs::TRIANGLE);
    vertex(41, gs::XYZ2);
    source.gs.SetPackedQ(5.0f);
    source.gs.WriteRegister(gs::ST, 0x3F000000u);
    source.gs.WriteRegister(gs::RGBAQ, 0x11223344u);
    source.gs.WriteRegister(gs::FOG, 0x55ull << 56);
    vertex(42, gs::XYZF2);
    vertex(43, gs::XYZ2);
    // A group the frame's end cuts: its XYZ comes in the next frame.
    source.gs.SetPackedQ(6.0f);
    source.gs.WriteRegister(gs::ST, 0x3F400000u);
    source.gs.WriteRegister(gs::RGBAQ, 0x01020304u);
    source.privileged.VerticalBlank(1);
    // Has no Q, ST or RGBAQ in its own frame: it must pick up the values left by the end of the
    // frame before. With vertex 44 it leaves two vertices queued for the state check.
    source.gs.WriteRegister(gs::XYZ2, Xyz(5, 6, 7));
    vertex(44, gs::XYZF2);
    source.privileged.VerticalBlank(2);
    ASSERT_EQ(recorder.FramesWritten(), 2u);
    // Keeps the comparison from passing on next to nothing. The strip alone gives 20 primitives,
    // its 24 vertices less the first two and the undrawn 11 and 15, so some from after it are
    // needed too.
    ASSERT_GT(drawn.m_primitives.size(), 20u);
    gsSynthesizerState expected;
    source.gs.SaveState(expected);

    // Read before the second recorder is armed, because that one writes to the same path.
    const std::vector<uint8_t> file = ReadFile(path);
    auto recording = std::make_unique<gsRecording>();
    ASSERT_TRUE(recording->Open(file.data(), file.size())) << recording->Error();
    ASSERT_EQ(recording->Frames(), 2);
    Model replay(1);
    gsTest::RecordingHook replayed;
    replay.gs.SetDrawHook(&replayed);
    ASSERT_TRUE(recording->Start(*replay.memory, replay.gs));
    // Recorded again as it is replayed.
    gsRecorder again;
    // Armed after Start, so that the new recording begins from the restored memory and registers
    // and not from those of an empty model.
    again.Arm(path, 0, 2, replay.gs, replay.privileged);
    replay.privileged.VerticalBlank(0);
    ASSERT_TRUE(again.Recording());
    recording->PlayFrame(0, replay.gs, &replay.privileged);
    // The test raises the blanks around the replay itself: 0 starts the new recording, 1 and 2 end
    // its frames.
    replay.privileged.VerticalBlank(1);
    recording->PlayFrame(1, replay.gs, &replay.privileged);
    replay.privileged.VerticalBlank(2);
    const std::vector<uint8_t> recordedAgain = ReadFile(path);

    // And replayed without a recorder.
    Model plain(1);
    gsTest::RecordingHook plainDrawn;
    plain.gs.SetDrawHook(&plainDrawn);
    ASSERT_TRUE(recording->Start(*plain.memory, plain.gs));
    recording->PlayFrame(0, plain.gs, &plain.privileged);
    recording->PlayFrame(1, plain.gs, &plain.privileged);
    // And what was recorded again replayed.
    auto second = std::make_unique<gsRecording>();
    ASSERT_TRUE(second->Open(recordedAgain.data(), recordedAgain.size())) << second->Error();
    ASSERT_EQ(second->Frames(), 2);
    Model third(1);
    gsTest::RecordingHook thirdDrawn;
    third.gs.SetDrawHook(&thirdDrawn);
    ASSERT_TRUE(second->Start(*third.memory, third.gs));
    second->PlayFrame(0, third.gs, &third.privileged);
    second->PlayFrame(1, third.gs, &third.privileged);
    for (const std::vector<gsPrimitive>* primitives :
         {&replayed.m_primitives, &plainDrawn.m_primitives, &thirdDrawn.m_primitives})
    {
        // Fatal on purpose: the loop indexes both lists by i, and a shorter one would be read past
        // its end. The vertex count below is fatal for the same reason.
        ASSERT_EQ(primitives->size(), drawn.m_primitives.size());
        for (size_t i = 0; i < primitives->size(); ++i)
        {
            const gsPrimitive& a = (*primitives)[i];
            const gsPrimitive& b = drawn.m_primitives[i];
            EXPECT_EQ(a.kind, b.kind) << i;
            EXPECT_EQ(a.attributes, b.attributes) << i;
            ASSERT_EQ(a.vertexCount, b.vertexCount) << i;
            for (int v = 0; v < a.vertexCount; ++v)
                EXPECT_TRUE(SameVertex(a.vertices[v], b.vertices[v])) << i << " vertex " << v;
        }
    }
    // The same primitives are not enough: traffic that comes after a replay depends on the
    // registers, the pending Q and the queue, so those must match as well.
    for (const gsSynthesizer* gs : {&replay.gs, &plain.gs, &third.gs})
    {
        gsSynthesizerState state;
        gs->SaveState(state);
        EXPECT_EQ(std::memcmp(state.registers, expected.registers, sizeof(state.registers)), 0);
        EXPECT_EQ(std::memcmp(&state.packedQ, &expected.packedQ, 4), 0);
        EXPECT_EQ(state.rgbaq, expected.rgbaq);
        EXPECT_EQ(state.st, expected.st);
        EXPECT_EQ(state.uv, expected.uv);
        EXPECT_EQ(state.fog, expected.fog);
        EXPECT_EQ(state.queued, expected.queued);
        // Compares all three slots of the queue, whatever the number of vertices waiting.
        for (int v = 0; v < 3; ++v)
            EXPECT_TRUE(SameVertex(state.queue[v], expected.queue[v])) << v;
    }
}

class gsRecordingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_menu = ReadFile(MenuPath());
        // A fatal failure in SetUp keeps the test's body from running, so the bodies can index
        // m_menu without checking it.
        ASSERT_FALSE(m_menu.empty()) << MenuPath();
    }
    // A held lane width lasts beyond the object that set it. Releasing it here also covers a test
    // that left early on a failed ASSERT.
    void TearDown() override { gsTest::LaneWidth::Release(); }

    std::vector<uint8_t> m_menu;
    // One object serves several Open calls within a test, so each Open has to replace what the one
    // before left.
    std::unique_ptr<gsRecording> m_recording = std::make_unique<gsRecording>();
};

// The configuration menu's frames, a frame of the demo level (bilinear 32-bit texels), the busiest
// frame of the demo fight (blended effects over the arena), a pre-game frame (the globe and the agents)
// and the globe behind the main menu.
TEST_F(gsRecordingTest, RecordedFramesGiveTheSameBytesOnOneFourAndEightThreadsInEveryWidthOfLanes)
{
    for (const char* name :
         {"gs_menu.gsrec", "gs_ingame.gsrec", "gs_fight.gsrec", "gs_pregame.gsrec", "gs_globemenu.gsrec"})
    {
        const std::vector<uint8_t> bytes = ReadFile(std::string(ORV_SOURCE_DIR "/tests/data/") + name);
        ASSERT_TRUE(m_recording->Open(bytes.data(), bytes.size())) << name << ": " << m_recording->Error();
        ASSERT_GE(m_recording->Frames(), 1) << name;
        // Begins empty for each file: the run with the first lane width on one thread fills it,
        // and the file's other runs are compared with that.
        std::vector<uint8_t> first;
        for (const gsTest::LaneWidth& lanes : gsTest::c_laneWidths)
            for (int threads : {1, 4, 8})
            {
                lanes.Hold();
                Model model(threads);
                // The recording is opened once per file and started again for each run, on a new
                // Model, so no memory or registers carry over between runs.
                ASSERT_TRUE(m_recording->Start(*model.memory, model.gs)) << name;
                for (int frame = 0; frame < m_recording->Frames(); ++frame)
                    m_recording->PlayFrame(frame, model.gs, &model.privileged);
                // A still scene draws the bytes the frame before it left: the pixels drawn are counted.
                EXPECT_GT(model.raster.Pixels(), 100000u) << name;
                if (first.empty())
                    first = model.Bytes();
                else
                    EXPECT_TRUE(model.Bytes() == first)
                        << name << ", " << threads << " threads, " << lanes.name;
            }
    }
}

// The pre-game's agents screen as the FrontEnd run drew it (ORV_GS_RECORD=gs_pregame.gsrec:2260:1 under
// tools/frontend/frontend.pad): Wyck's red jacket left of the middle and Quin's blue one right of it, in
// their lit colours, over the globe, drawn on four threads.
TEST_F(gsRecordingTest, ThePreGameFrameShowsBothAgentsOnTheirPlatformOverTheGlobe)
{
    const std::vector<uint8_t> bytes = ReadFile(ORV_SOURCE_DIR "/tests/data/gs_pregame.gsrec");
    ASSERT_TRUE(m_recording->Open(bytes.data(), bytes.size())) << m_recording->Error();
    Model model(4);
    ASSERT_TRUE(m_recording->Start(*model.memory, model.gs));
    for (int frame = 0; frame < m_recording->Frames(); ++frame)
        m_recording->PlayFrame(frame, model.gs, &model.privileged);
    auto picture = std::make_unique<gsPicture>();
    // Builds the picture from local memory and the privileged registers, so the replay must have
    // restored the display registers as well as the pixels.
    ASSERT_TRUE(gsReadDisplay(*model.memory, model.privileged, *picture));
    // The counting below limits y by the picture's height but not x, so it relies on this width;
    // its columns reach 519.
    ASSERT_EQ(picture->width, 640);
    // Counts the pixels in rows 80 to 359 and columns x0 to x1 - 1 whose channels are each within
    // 10 of the given colour. Red is the low byte: 0x202490 is (144, 36, 32) and counts towards
    // (148, 36, 32).
    auto count = [&](int r, int g, int b, int x0, int x1)
    {
        int found = 0;
        for (int y = 80; y < 360 && y < picture->height; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const uint32_t pixel = picture->At(x, y);
                found += std::abs(static_cast<int>(pixel & 0xFFu) - r) <= 10 &&
                                 std::abs(static_cast<int>(pixel >> 8 & 0xFFu) - g) <= 10 &&
                                 std::abs(static_cast<int>(pixel >> 16 & 0xFFu) - b) <= 10
                             ? 1
                             : 0;
            }
        return found;
    };
    EXPECT_GT(count(148, 36, 32, 120, 320), 1000);
    // The two column ranges do not overlap, so agents drawn in each other's place would fail both
    // counts.
    EXPECT_GT(count(36, 56, 104, 320, 520), 1000);
    // The globe's blue behind them.
    EXPECT_GT(model.raster.Pixels(), 200000u);
}

TEST_F(gsRecordingTest, DamagedRecordingsAreRefused)
{
    // 8 bytes of magic, 4 of version and 1 for the record's kind; the image's 4-byte compressed
    // size comes next.
    const size_t memoryAt = 13; // after "ORVGSREC", the version and 'M'
    uint32_t memoryBytes = 0;
    std::memcpy(&memoryBytes, m_menu.data() + memoryAt, 4);
    const size_t stateAt = memoryAt + 4 + memoryBytes;
    // 1055 bytes past the state record's start: its kind, 128 registers of 8 bytes, then 30 bytes
    // of other state.
    const size_t queuedAt = stateAt + 1 + 128 * 8 + 4 + 24 + 2;
    struct Case
    {
        const char* what;
        // A plain function pointer takes lambdas that capture nothing, so the two offsets are
        // passed as arguments even to cases that ignore them.
        void (*damage)(std::vector<uint8_t>& bytes, size_t stateAt, size_t queuedAt);
    };
    // The size field is bytes 13 to 16, low byte first, so 0x7F in byte 16 claims at least
    // 0x7F000000 bytes. A queued count of 3 is refused, as a third vertex would have completed the
    // primitive.
    const Case cases[] = {
        {"short", [](std::vector<uint8_t>& b, size_t, size_t) { b.resize(10); }},
        {"magic", [](std::vector<uint8_t>& b, size_t, size_t) { b[0] = 'X'; }},
        {"version", [](std::vector<uint8_t>& b, size_t, size_t) { b[8] = 2; }},
        {"memory size", [](std::vector<uint8_t>& b, size_t, size_t) { b[16] = 0x7F; }},
        {"no state", [](std::vector<uint8_t>& b, size_t stateAt, size_t) { b[stateAt] = 'R'; }},
        {"state cut", [](std::vector<uint8_t>& b, size_t stateAt, size_t) { b.resize(stateAt + 100); }},
        {"queued", [](std::vector<uint8_t>& b, size_t, size_t queuedAt) { b[queuedAt] = 3; }},
        {"unknown kind", [](std::vector<uint8_t>& b, size_t, size_t) { b.push_back('X'); }},
        {"record cut",
         [](std::vector<uint8_t>& b, size_t, size_t) {
             // A whole register record is 10 bytes, the kind, the register number and 8 of value;
             // this one stops after 4.
             b.insert(b.end(), {'R', 1, 2, 3});
         }},
        {"image too large",
         [](std::vector<uint8_t>& b, size_t, size_t) {
             // The size reads as 0x02000000, 32 MiB.
             b.insert(b.end(), {'I', 0, 0, 0, 2, 0});
         }},
        {"image cut",
         [](std::vector<uint8_t>& b, size_t, size_t) {
             // Claims 9 bytes of image and brings 1.
             b.insert(b.end(), {'I', 9, 0, 0, 0, 1});
         }},
        {"read-back too large",
         [](std::vector<uint8_t>& b, size_t, size_t) {
             // The size reads as 0x01000001, one byte over 16 MiB.
             b.insert(b.end(), {'O', 1, 0, 0, 1});
         }},
        {"privileged address",
         [](std::vector<uint8_t>& b, size_t, size_t) {
             // A record of full length, with a 4-byte address and an 8-byte value, so it is the
             // address 0x10000000 that gets it refused.
             b.insert(b.end(), {'P', 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0});
         }},
    };
    for (const Case& c : cases)
    {
        // Starts from an intact copy, so the damage does not add up and the offsets worked out
        // above stay right.
        std::vector<uint8_t> bytes = m_menu;
        c.damage(bytes, stateAt, queuedAt);
        EXPECT_FALSE(m_recording->Open(bytes.data(), bytes.size())) << c.what;
        // A refused Open must also drop whatever was open before, leaving no frames to play.
        EXPECT_EQ(m_recording->Frames(), 0) << c.what;
        EXPECT_STRNE(m_recording->Error(), "") << c.what;
    }

    // Whole records after the last frame belong to none.
    ASSERT_TRUE(m_recording->Open(m_menu.data(), m_menu.size()));
    const int frames = m_recording->Frames();
    std::vector<uint8_t> tail = m_menu;
    // A register record and a Q record of 1.0, both complete, with no end of frame after them:
    // accepted, but the frame count stays the same.
    tail.insert(tail.end(), {'R', 0, 1, 0, 0, 0, 0, 0, 0, 0, 'Q', 0, 0, 0x80, 0x3F});
    ASSERT_TRUE(m_recording->Open(tail.data(), tail.size())) << m_recording->Error();
    EXPECT_EQ(m_recording->Frames(), frames);

    // A memory image that does not inflate to the whole memory: refused, the memory cleared.
    std::vector<uint8_t> broken = m_menu;
    // Flips bits in the middle of the compressed image and leaves its length alone. Open therefore
    // still succeeds, and the damage comes out when Start inflates the image.
    broken[memoryAt + 4 + memoryBytes / 2] ^= 0x5A;
    broken[memoryAt + 4 + memoryBytes / 2 + 1] ^= 0xA5;
    ASSERT_TRUE(m_recording->Open(broken.data(), broken.size()));
    Model model(1);
    // Set to a value other than zero so that the check for 0 below shows Start cleared it.
    model.memory->Words()[0] = 1;
    EXPECT_FALSE(m_recording->Start(*model.memory, model.gs));
    EXPECT_EQ(model.memory->Words()[0], 0u);
}

} // namespace
