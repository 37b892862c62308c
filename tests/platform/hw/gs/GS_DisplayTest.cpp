/*
 * Checks how display registers and local memory become a picture, and how finished frames are
 * captured and observed. Most tests write PMODE and the two circuits' registers, call Read, and
 * compare the picture with pixels whose colour tells their own coordinates. The capture tests go
 * through the shared gsHardware instead, because gsDisplayFrame takes just a frame number. They
 * also swap the process-wide host settings, which must be put back before the test ends.
 */
#include "platform/hw/gs/GS_Display.h"

#include "platform/host/HOST_Image.h"
#include "platform/host/HOST_Settings.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/hw/gs/GS_LocalMemory.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_Registers.h"
#include "platform/hw/gs/GS_Report.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

class gsDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gsClearReports();
        gsSetReportsQuiet(true);
        gsResetCapture();
        // A 64 x 32 frame at page 0 whose pixel (x, y) is red x, green y, blue 7, alpha 0x80.
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x)
                m_memory->WritePixel(gs::PSMCT32, x, y, 0, 1, x | y << 8 | 7u << 16 | 0x80000000u);
    }
    void TearDown() override
    {
        gsSetReportsQuiet(false);
        gsResetCapture();
    }

    void Write(uint32_t address, uint64_t value) { m_privileged->Write(address, value, 8); }
    // With mmod set, ALP is the weight of circuit 1 over the lower layer; with it clear, circuit
    // 1's pixel alpha is used. slbg makes the background colour the lower layer in place of
    // circuit 2.
    void Pmode(bool en1, bool en2, uint32_t alp, bool mmod = true, bool slbg = false)
    {
        sceGsPmode p = {};
        p.EN1 = en1 ? 1 : 0;
        p.EN2 = en2 ? 1 : 0;
        p.CRTMD = 1;
        p.MMOD = mmod ? 1 : 0;
        p.SLBG = slbg ? 1 : 0;
        p.ALP = alp;
        Write(gsPrivileged::c_PMODE, gsRegisterValue(p));
    }
    // Takes raw register values, so sizes and magnifications are one less than what they mean: dw
    // 255 with magh 3 is 256 clocks at 4 a pixel, or 64 pixels. fbp counts pages of 32 blocks, and
    // the buffer width is fixed at 64 pixels. Any circuit number but 1 writes circuit 2.
    void Circuit(int circuit, uint32_t psm, uint32_t dbx, uint32_t dby, uint32_t dx, uint32_t dy,
                 uint32_t magh, uint32_t magv, uint32_t dw, uint32_t dh, uint32_t fbp = 0)
    {
        sceGsDispfb fb = {};
        fb.FBP = fbp;
        fb.FBW = 1;
        fb.PSM = psm;
        fb.DBX = dbx;
        fb.DBY = dby;
        sceGsDisplay d = {};
        d.DX = dx;
        d.DY = dy;
        d.MAGH = magh;
        d.MAGV = magv;
        d.DW = dw;
        d.DH = dh;
        Write(circuit == 1 ? gsPrivileged::c_DISPFB1 : gsPrivileged::c_DISPFB2, gsRegisterValue(fb));
        Write(circuit == 1 ? gsPrivileged::c_DISPLAY1 : gsPrivileged::c_DISPLAY2, gsRegisterValue(d));
    }
    // The expected picture pixel for frame pixel (x, y). Alpha is 0xFF, not the 0x80 held in
    // memory, because the picture comes out opaque.
    static uint32_t Frame(uint32_t x, uint32_t y) { return x | y << 8 | 7u << 16 | 0xFF000000u; }
    bool Read() { return gsReadDisplay(*m_memory, *m_privileged, *m_picture); }

    std::unique_ptr<gsLocalMemory> m_memory = std::make_unique<gsLocalMemory>();
    std::unique_ptr<gsPrivileged> m_privileged = std::make_unique<gsPrivileged>();
    std::unique_ptr<gsPicture> m_picture = std::make_unique<gsPicture>();
};

TEST_F(gsDisplayTest, OneCircuitShowsItsFrameFromTheBufferOffset)
{
    Pmode(false, true, 0);
    Circuit(2, gs::PSMCT32, 8, 4, 636, 50, 0, 0, 31, 15);
    ASSERT_TRUE(Read());
    // The picture begins at the circuit's own corner, so DX 636 and DY 50 add no border. Only DBX
    // and DBY shift the contents: picture pixel (5, 3) is frame pixel (13, 7).
    EXPECT_EQ(m_picture->width, 32);
    EXPECT_EQ(m_picture->height, 16);
    for (int y = 0; y < 16; y += 3)
        for (int x = 0; x < 32; x += 5)
            EXPECT_EQ(m_picture->At(x, y), Frame(x + 8, y + 4)) << x << "," << y;

    // Nothing enabled: nothing shown.
    Pmode(false, false, 0);
    EXPECT_FALSE(Read());
    // The width goes back to 0 as well, so the earlier picture is not left to be shown again.
    EXPECT_EQ(m_picture->width, 0);
}

TEST_F(gsDisplayTest, MagnificationAndInterlacedFrameModeRepeatPixels)
{
    Pmode(false, true, 0);
    // MAGH 3: four video clocks a pixel; 256 clocks are 64 pixels. MAGV 1: each row twice.
    Circuit(2, gs::PSMCT32, 0, 0, 636, 50, 3, 1, 255, 63);
    ASSERT_TRUE(Read());
    EXPECT_EQ(m_picture->width, 64);
    EXPECT_EQ(m_picture->height, 64);
    EXPECT_EQ(m_picture->At(5, 20), Frame(5, 10));
    EXPECT_EQ(m_picture->At(5, 21), Frame(5, 10));

    // Interlaced frame mode: each field reads every row, so a row shows on two lines.
    sceGsSmode2 smode2 = {};
    smode2.INT = 1;
    smode2.FFMD = 1;
    Write(gsPrivileged::c_SMODE2, gsRegisterValue(smode2));
    Circuit(2, gs::PSMCT32, 0, 0, 636, 50, 3, 0, 255, 63);
    ASSERT_TRUE(Read());
    EXPECT_EQ(m_picture->height, 64);
    EXPECT_EQ(m_picture->At(9, 30), Frame(9, 15));
    EXPECT_EQ(m_picture->At(9, 31), Frame(9, 15));
    // Field mode: the two fields together show every row once.
    smode2.FFMD = 0;
    Write(gsPrivileged::c_SMODE2, gsRegisterValue(smode2));
    ASSERT_TRUE(Read());
    EXPECT_EQ(m_picture->At(9, 31), Frame(9, 31));
}

TEST_F(gsDisplayTest, TwoCircuitsMergeAsTheRenderDeviceSetsThem)
{
    // Circuit 2 one row lower and one line shorter, blended half and half: each line mixes rows y and y + 1;
    // the last line, where circuit 2 shows nothing, mixes with the background.
    Pmode(true, true, 0x80);
    // Full green with no red or blue, so a blend with the background raises green and lowers red.
    Write(gsPrivileged::c_BGCOLOR, 0x00FF00);
    Circuit(1, gs::PSMCT32, 0, 0, 636, 50, 0, 0, 63, 31);
    Circuit(2, gs::PSMCT32, 0, 1, 636, 50, 0, 0, 63, 30);
    ASSERT_TRUE(Read());
    EXPECT_EQ(m_picture->height, 32);
    // Circuit 1 weighs 128 of 255 and the lower layer the other 127; adding 127 rounds to nearest.
    // On the last line red is mix(10, 0) = 1407 / 255 = 5 and green is mix(31, 255) = 36480 / 255
    // = 143.
    auto mix = [](uint32_t a, uint32_t b) { return (a * 128 + b * 127 + 127) / 255; };
    for (uint32_t y = 0; y < 31; y += 6)
    {
        uint32_t p = m_picture->At(10, static_cast<int>(y));
        EXPECT_EQ(p & 0xFF, 10u);
        EXPECT_EQ((p >> 8) & 0xFF, mix(y, y + 1)) << y;
        EXPECT_EQ(p >> 24, 0xFFu);
    }
    uint32_t last = m_picture->At(10, 31);
    EXPECT_EQ(last & 0xFF, mix(10, 0));
    EXPECT_EQ((last >> 8) & 0xFF, mix(31, 0xFF));

    // SLBG 1 blends circuit 1 over the background colour whatever circuit 2 shows.
    Pmode(true, true, 0x80, true, true);
    ASSERT_TRUE(Read());
    // Circuit 2 is still enabled here but takes no part: green is mix(4, 255) = 129, not a blend
    // with row 5.
    EXPECT_EQ((m_picture->At(10, 4) >> 8) & 0xFF, mix(4, 0xFF));
    // MMOD 0 takes circuit 1's pixel alpha (0x80 = 1.0): circuit 1 alone shows.
    Pmode(true, true, 0, false);
    ASSERT_TRUE(Read());
    EXPECT_EQ(m_picture->At(10, 4), Frame(10, 4));
    // ALP 0 shows only the lower layer: the render device's blank screen shows the background.
    Pmode(true, false, 0, true, true);
    ASSERT_TRUE(Read());
    EXPECT_EQ(m_picture->At(10, 4), 0xFF00FF00u);
}

TEST_F(gsDisplayTest, CircuitsAtDifferentPlacesAndSixteenBitPixels)
{
    // A 16-bit frame at page 8.
    m_memory->WritePixel(gs::PSMCT16, 0, 0, 256, 1, 0x801F);
    m_memory->WritePixel(gs::PSMCT16, 1, 0, 256, 1, 0x7C00);
    // ALP 0xFF lets circuit 1 hide circuit 2 wherever both show.
    Pmode(true, true, 0xFF);
    Circuit(1, gs::PSMCT16, 0, 0, 104, 10, 3, 0, 7, 0, 8); // two pixels, four clocks each
    Circuit(2, gs::PSMCT32, 0, 0, 100, 10, 3, 0, 15, 1);   // four pixels from clock 100
    ASSERT_TRUE(Read());
    // The picture spans both circuits, from clock 100 to 115 at 4 clocks a pixel. Circuit 1 starts
    // at clock 104, so it covers columns 1 and 2, and having one line it leaves row 1 to circuit
    // 2. Five-bit colours are shifted up by 3: 31 becomes 0xF8.
    EXPECT_EQ(m_picture->width, 4);
    EXPECT_EQ(m_picture->height, 2);
    EXPECT_EQ(m_picture->At(0, 0), Frame(0, 0));
    EXPECT_EQ(m_picture->At(1, 0), 0xFF0000F8u);
    EXPECT_EQ(m_picture->At(2, 0), 0xFFF80000u);
    EXPECT_EQ(m_picture->At(3, 0), Frame(3, 0));
    EXPECT_EQ(m_picture->At(1, 1), Frame(1, 1));
}

TEST_F(gsDisplayTest, CaptureWritesEveryNthFrameAndObserversSeeEachOne)
{
    // The suite runs at once with one and with eight drawing threads: each process has its own folder.
    const std::string root =
        std::string(::testing::TempDir()) + "gsDisplayTest-capture-" + std::to_string(::getpid());
    std::string folder = root + "/sub";
    // The folder must not exist beforehand, so finding the PNGs later shows that the capture made
    // it.
    std::filesystem::remove_all(folder);
    hostSettings saved = hostSettings::Current();
    hostSettings settings = saved;
    settings.hasCapture = true;
    std::strncpy(settings.captureDir, folder.c_str(), sizeof(settings.captureDir) - 1);
    settings.captureEvery = 2;
    hostSettings::Set(settings);

    gsHardware::Reset();
    gsHardware& hw = *gsHardware::GetInstance();
    // Red is 30 times x, so pixel 7 holds 210, the 0xD2 looked for in the PNG.
    for (uint32_t x = 0; x < 8; ++x)
        hw.Memory().WritePixel(gs::PSMCT32, x, 0, 0, 1, 0x80000000u | x * 30);
    sceGsPmode p = {};
    p.EN2 = 1;
    hw.Privileged().Write(gsPrivileged::c_PMODE, gsRegisterValue(p), 8);
    sceGsDispfb fb = {};
    fb.FBW = 1;
    hw.Privileged().Write(gsPrivileged::c_DISPFB2, gsRegisterValue(fb), 8);
    hw.Privileged().Write(gsPrivileged::c_DISPLAY2, 7ull << 32, 8); // DW 7, DH 0

    std::vector<uint64_t> seen;
    // The lambda captures nothing and reaches the list through the user pointer. The observer must
    // therefore be taken off before seen goes out of scope.
    gsSetFrameObserver(
        [](const gsPicture& picture, uint64_t frame, void* user)
        {
            EXPECT_EQ(picture.width, 8);
            static_cast<std::vector<uint64_t>*>(user)->push_back(frame);
        },
        &seen);
    // The count runs on across tests, so only the difference is checked: with captureEvery 2,
    // frames 2 and 4 are written.
    uint64_t before = gsCapturedFrames();
    for (uint64_t frame = 1; frame <= 4; ++frame)
        gsDisplayFrame(frame);
    gsSetFrameObserver(nullptr, nullptr);
    // Restored before the checks, because a failing ASSERT returns early and would leave capture
    // on for later tests.
    hostSettings::Set(saved);

    EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(gsCapturedFrames() - before, 2u);
    EXPECT_FALSE(std::filesystem::exists(folder + "/frame000001.png"));
    std::vector<uint32_t> pixels(64);
    int width = 0, height = 0;
    ASSERT_TRUE(
        host::ReadPng((folder + "/frame000004.png").c_str(), pixels.data(), pixels.size(), width, height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(pixels[7], 0xFF0000D2u);
    EXPECT_TRUE(std::filesystem::exists(folder + "/frame000002.png"));
    std::filesystem::remove_all(root);
}

TEST_F(gsDisplayTest, CaptureIntoAnUnwritableFolderIsReportedOnce)
{
    hostSettings saved = hostSettings::Current();
    hostSettings settings = saved;
    settings.hasCapture = true;
    // /proc takes no new folders, whatever rights the test runs with.
    std::strncpy(settings.captureDir, "/proc/no-such-folder", sizeof(settings.captureDir) - 1);
    settings.captureEvery = 1;
    hostSettings::Set(settings);
    gsHardware::Reset();
    sceGsPmode p = {};
    // A circuit must be on, or there would be no picture to capture and so no failure to report.
    p.EN2 = 1;
    gsHardware::GetInstance()->Privileged().Write(gsPrivileged::c_PMODE, gsRegisterValue(p), 8);
    uint64_t before = gsCapturedFrames();
    gsDisplayFrame(1);
    gsDisplayFrame(2);
    hostSettings::Set(saved);
    EXPECT_EQ(gsCapturedFrames(), before);
    // Both frames fail to be written, yet only one report is made.
    EXPECT_EQ(gsReportCount(), 1u);
    EXPECT_NE(std::strstr(gsLastReport(), "frame capture"), nullptr);
}

} // namespace
