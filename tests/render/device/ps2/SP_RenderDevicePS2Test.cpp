/*
 * Checks the device around the drawing: display modes, start and stop, the frame cycle, DMA
 * memory, the state cache, render schemes and the picture on the screen. Two display lists
 * alternate. A frame start closes and sends the list just built and opens the other, so several
 * tests look at a result one or two frame starts after the call that caused it. Services such as
 * the display environment are function pointers and are set before StartDevice. The fatal cases
 * run in death tests, where the child process starts its own device.
 */
#include "tests/render/device/ps2/SP_PS2TestDevice.h"

#include "render/device/SP_RenderScheme.h"
#include "render/device/ps2/SP_DisplayModePS2.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/device/ps2/SP_Shader.h"

#include "platform/hw/dma/DMA_Controller.h"
#include "platform/hw/gs/GS_Display.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/lib/GS_Library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace
{

using spTest::PS2DeviceFixture;

class spRenderDevice_PlayStation2Test : public PS2DeviceFixture
{
};

uint8_t* ListOfFrame()
{
    // Odd frames write drawList0 and even frames drawList1.
    return (FrameCount & 1) != 0 ? drawList0 : drawList1;
}

} // namespace

TEST(spRenderDevice_PlayStation2DisplayModeTest, NamedModesDecodeToTheirSizesSignalAndInterlace)
{
    struct Case
    {
        // The signal is 2 for NTSC and 3 for PAL, the numbers the PS2 graphics library uses.
        // nonInterlaced is 1 for the modes of 224, 240 and 256 lines.
        int mode, width, height, signal, nonInterlaced;
    };
    const Case cases[] = {
        {spPS2DisplayMode_512x448_NTSC, 512, 448, 2, 0}, {spPS2DisplayMode_512x448_PAL, 512, 448, 3, 0},
        {spPS2DisplayMode_512x480_NTSC, 512, 480, 2, 0}, {spPS2DisplayMode_512x480_PAL, 512, 480, 3, 0},
        {spPS2DisplayMode_512x512_NTSC, 512, 512, 2, 0}, {spPS2DisplayMode_512x512_PAL, 512, 512, 3, 0},
        {spPS2DisplayMode_640x448_NTSC, 640, 448, 2, 0}, {spPS2DisplayMode_640x448_PAL, 640, 448, 3, 0},
        {spPS2DisplayMode_640x480_NTSC, 640, 480, 2, 0}, {spPS2DisplayMode_640x480_PAL, 640, 480, 3, 0},
        {spPS2DisplayMode_640x512_NTSC, 640, 512, 2, 0}, {spPS2DisplayMode_640x512_PAL, 640, 512, 3, 0},
        {spPS2DisplayMode_640x224_NTSC, 640, 224, 2, 1}, {spPS2DisplayMode_640x224_PAL, 640, 224, 3, 1},
        {spPS2DisplayMode_640x240_NTSC, 640, 240, 2, 1}, {spPS2DisplayMode_640x240_PAL, 640, 240, 3, 1},
        {spPS2DisplayMode_640x256_NTSC, 640, 256, 2, 1}, {spPS2DisplayMode_640x256_PAL, 640, 256, 3, 1},
        {spPS2DisplayMode_512x224_NTSC, 512, 224, 2, 1}, {spPS2DisplayMode_512x224_PAL, 512, 224, 3, 1},
        {spPS2DisplayMode_512x240_NTSC, 512, 240, 2, 1}, {spPS2DisplayMode_512x240_PAL, 512, 240, 3, 1},
        {spPS2DisplayMode_512x256_NTSC, 512, 256, 2, 1}, {spPS2DisplayMode_512x256_PAL, 512, 256, 3, 1},
        {spPS2DisplayMode_256x512_NTSC, 256, 512, 2, 0}, {spPS2DisplayMode_256x320_NTSC, 256, 320, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        int width = 0, height = 0, signal = 0, nonInterlaced = 0;
        spRenderDevice_PlayStation2::DecodeDisplayMode(c.mode, width, height, signal, nonInterlaced);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(signal, c.signal);
        EXPECT_EQ(nonInterlaced, c.nonInterlaced);
        const spDisplayModeInfo info = spRenderDevice_PlayStation2::ConvertDisplayModeIndexToInfo(c.mode);
        EXPECT_EQ(info.m_width, c.width);
        EXPECT_EQ(info.m_height, c.height);
        EXPECT_EQ(info.m_colourDepth, 16);
        // The record stores the opposite of the decoded flag.
        EXPECT_EQ(info.m_interlaced, c.nonInterlaced == 0 ? 1 : 0);
        EXPECT_EQ(info.m_alwaysTrue, 1);
        EXPECT_FLOAT_EQ(info.m_refreshRate, c.signal == 3 ? 50.0f : 59.94f);
        // The aspect relates the width to a 640 wide picture corrected by signal: 512 in NTSC
        // gives 512 / (640 * 0.93) = 0.86, and 640 in PAL gives 1 / 1.099 = 0.91.
        EXPECT_FLOAT_EQ(info.m_pixelAspect, c.width / (640.0f * (c.signal == 3 ? 1.099f : 0.93f)));
    }
    // Indices that name no mode give an empty record, never a read past the tables.
    EXPECT_EQ(spRenderDevice_PlayStation2::ConvertDisplayModeIndexToInfo(7).m_width, 0);
    EXPECT_EQ(spRenderDevice_PlayStation2::ConvertDisplayModeIndexToInfo(15 << 3).m_height, 0);
    // 512 is the mode count, so it is the first index past the end.
    EXPECT_EQ(spRenderDevice_PlayStation2::ConvertDisplayModeIndexToInfo(512).m_width, 0);
}

TEST_F(spRenderDevice_PlayStation2Test, DisplayModeOperations)
{
    // This device is not started. The mode calls, the region and the memory status work without
    // start-up.
    spRenderDevice_PlayStation2 device;
    EXPECT_EQ(device.GetDisplayMode(), spPS2DisplayMode_Default);
    EXPECT_EQ(device.GetDisplayModeCount(), 512);

    // The executors' four modes.
    const int modes[4][3] = {{spPS2DisplayMode_640x448_NTSC, 640, 448},
                             {spPS2DisplayMode_512x448_NTSC, 512, 448},
                             {spPS2DisplayMode_640x448_PAL, 640, 448},
                             {spPS2DisplayMode_512x512_PAL, 512, 512}};
    for (const auto& m : modes)
    {
        device.SetDisplayMode(m[0]);
        EXPECT_EQ(device.GetDisplayMode(), m[0]);
        // The index -1 stands for the mode in force, not for an invalid index.
        EXPECT_EQ(device.GetDisplayModeInfo(-1).m_width, m[1]);
        EXPECT_EQ(device.GetDisplayModeInfo(-1).m_height, m[2]);
        EXPECT_FLOAT_EQ(g_ps2RefreshPeriod, 1.0f / g_ps2RefreshRate);
    }

    device.SetDisplayMode(spPS2DisplayMode_640x448_NTSC);
    // An explicit index describes that mode, here a PAL one, although an NTSC mode is in force.
    const spDisplayModeInfo pal = device.GetDisplayModeInfo(188);
    EXPECT_EQ(pal.m_width, 640);
    EXPECT_EQ(pal.m_height, 448);
    EXPECT_EQ(pal.m_interlaced, 1);
    EXPECT_FLOAT_EQ(pal.m_refreshRate, 50.0f);
    EXPECT_FLOAT_EQ(pal.m_pixelAspect, 640.0f / (640.0f * 1.099f));
    const spDisplayModeInfo progressive = device.GetDisplayModeInfo(260);
    EXPECT_EQ(progressive.m_height, 224);
    EXPECT_EQ(progressive.m_interlaced, 0);
    EXPECT_FLOAT_EQ(progressive.m_refreshRate, 59.94f);

    // While this is not -1 it replaces whatever mode is requested, so asking for 24 sets 60. It is
    // a global and is put back below.
    g_forceDisplayMode = 60;
    device.SetDisplayMode(24);
    EXPECT_EQ(device.GetDisplayMode(), 60);
    EXPECT_EQ(device.GetDisplayModeInfo(-1).m_width, 640);
    g_forceDisplayMode = -1;

    // No default region: null stands for it.
    device.SetTextureRegion(nullptr);
    EXPECT_EQ(device.GetTextureRegion(), nullptr);
    const spTextureMemoryStatus status = device.GetTextureMemoryStatus();
    // 1073741824 bytes is 1 GiB.
    EXPECT_EQ(status.m_entry[0][1], 1073741824u);
    EXPECT_EQ(status.m_entry[1][1], 1073741824u);
}

TEST_F(spRenderDevice_PlayStation2Test, StartsAndShutsDownTwice)
{
    // The second run needs what the first stop leaves behind. A handler ID that was not reset to
    // -1 would make the next start fatal.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        spRenderDevice_PlayStation2& device = StartDevice();
        EXPECT_TRUE(device.IsRunning());
        // The global holds a pointer to a base class, which may differ in address from the device
        // itself, hence the cast before the comparison.
        EXPECT_EQ(g_spPS2TextureNotify, static_cast<spTextureNative_Playstation2_Notify*>(&device));
        EXPECT_GE(g_VIF1HandlerID, 0);
        EXPECT_GE(g_VSyncHandlerID, 0);
        EXPECT_TRUE(host::IsInterruptEnabled(INTC_VIF1));
        EXPECT_TRUE(host::IsInterruptEnabled(INTC_VBLANK_S));
        // Start-up already counts up to 4, so the first frame after it is number 5.
        EXPECT_EQ(g_newFrameCount, 4u);
        EXPECT_EQ(g_ps2ScreenBackgroundColor, 0xFF3F3F3Fu);
        EXPECT_EQ(GetGSRegister(gs::DTHE), 1u);
        // 3 is the alpha test enabled with the comparison that always passes.
        EXPECT_EQ(device.GetAlphaTestBits(1), 3u);
        EXPECT_EQ(device.GetDepthTestBits(0), 0x50000u);
        // The picture is centred on 2048, the middle of the 4096 wide GS coordinate space, so half
        // of 640 and half of 448 are subtracted.
        EXPECT_EQ(g_ps2ScreenToDevice_OffsetX, 2048 - 320);
        EXPECT_EQ(g_ps2ScreenToDevice_OffsetY, 2048 - 224);
        // Primitive coordinates count sixteenths of a pixel: 32759 / 16 = 2047.4375, and the half
        // width of 320 pixels becomes 16 * 320 = 5120.
        EXPECT_FLOAT_EQ(g_renderPrimitiveOffsetX, 32759.0f - 16 * 320);
        // This offset is in whole pixels. Floats between 2^19 and 2^20 are 1/16 apart, so adding
        // 786432 rounds a coordinate to the GS subpixel grid.
        EXPECT_FLOAT_EQ(g_renderPrimitiveOffsetY_snap, 786432.0f + 2047.4375f - 224);
        StopDevice();
        EXPECT_EQ(g_spPS2TextureNotify, nullptr);
        EXPECT_EQ(g_VIF1HandlerID, -1);
        EXPECT_EQ(g_VSyncHandlerID, -1);
        EXPECT_FALSE(host::IsInterruptEnabled(INTC_VIF1));
        EXPECT_FALSE(host::IsInterruptEnabled(INTC_VBLANK_S));
        EXPECT_EQ(startVU1Task, nullptr);
        EXPECT_EQ(drawList0, nullptr);
    }
}

TEST_F(spRenderDevice_PlayStation2Test, ClearsGraphicsMemoryAtStartup)
{
    gsLocalMemory& memory = Hw().Memory();
    // Filled before the start with a byte that is not zero, so memory the start-up misses is found
    // below.
    std::memset(memory.Bytes(), 0xA5, 4 * 1024 * 1024);
    StartDevice();
    const uint8_t* bytes = memory.Bytes();
    // Counted instead of tested byte by byte, so a failure gives one number and not up to four
    // million messages.
    size_t nonZero = 0;
    for (size_t i = 0; i < 4 * 1024 * 1024; ++i)
        nonZero += bytes[i] != 0 ? 1 : 0;
    EXPECT_EQ(nonZero, 0u);
}

TEST_F(spRenderDevice_PlayStation2Test, PalFileSelectsThePalDefaultMode)
{
    // The file has to exist before StartDevice, because the default mode is chosen during
    // start-up.
    Write("host/PAL.TXT", "");
    spRenderDevice_PlayStation2& device = StartDevice();
    EXPECT_EQ(device.GetDisplayMode(), spPS2DisplayMode_640x448_PAL);
    EXPECT_FLOAT_EQ(g_ps2RefreshRate, 50.0f);
    EXPECT_EQ(g_ps2PreviousDisplaySignal, 3);
    StopDevice();

    // Without the file the next start goes back to NTSC, so the earlier choice does not stick to
    // the globals.
    std::filesystem::remove(m_top / "host/PAL.TXT");
    spRenderDevice_PlayStation2& ntsc = StartDevice();
    EXPECT_EQ(ntsc.GetDisplayMode(), spPS2DisplayMode_640x448_NTSC);
    EXPECT_EQ(g_ps2PreviousDisplaySignal, 2);
}

TEST_F(spRenderDevice_PlayStation2Test, EmptyFramesAreWalkedByTheDmaWalker)
{
    StartDevice();
    // The first list also holds the registers the end of start-up wrote.
    Frame();
    dmaWalker& walker = Hw().Dma().Vif1Walker();
    // The walker's count runs on, so each frame is measured as the difference from the value
    // before it.
    uint64_t tagsBefore = walker.Tags();
    const uint32_t refreshBefore = g_displayRefreshCount;
    uint64_t tagsOfFrame[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        // Start and length are read before Frame, which moves startVU1Task to the other buffer.
        const uint8_t* list = startVU1Task;
        const uint32_t bytes = static_cast<uint32_t>(spPS2_GetCurrentVU1Task() - list);
        Frame();
        // The list closed at this frame start ran to its end tag, in order.
        EXPECT_TRUE(g_VIF1Finished);
        EXPECT_EQ(walker.LastError(), dmaWalker::c_noError);
        EXPECT_FALSE(walker.Busy());
        uint32_t endTag;
        std::memcpy(&endTag, list + bytes, 4);
        // 0x70000000 is a DMA end tag without data. The frame start writes it at the position
        // where the list stood, which is why it is looked up at list + bytes.
        EXPECT_EQ(endTag, 0x70000000u);
        tagsOfFrame[i] = walker.Tags() - tagsBefore;
        tagsBefore = walker.Tags();
    }
    // Each empty list: the same packets of a frame start and the end tag.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(tagsOfFrame[i], tagsOfFrame[0]);
    EXPECT_GT(tagsOfFrame[0], 1u);
    EXPECT_EQ(ee::IoRead32(dmaController::c_D_STAT) & dmaController::c_statBusError, 0u);
    // One refresh at least per frame: the frame start waits for the vertical blank.
    EXPECT_GE(g_displayRefreshCount - refreshBefore, 4u);
}

TEST_F(spRenderDevice_PlayStation2Test, ListsAlternateAndThePipelineNumbersFollowTheFrames)
{
    StartDevice();
    uint8_t* previous = nullptr;
    // Start-up leaves the count at 4, so the loop begins at the number of the first frame.
    for (uint32_t n = 5; n < 12; ++n)
    {
        SCOPED_TRACE(n);
        m_device->BeginFrame();
        EXPECT_EQ(startVU1Task, ListOfFrame());
        // The previous list may still be read by the DMA while this one is written, so two frames
        // in a row must not share a buffer.
        EXPECT_NE(startVU1Task, previous);
        previous = startVU1Task;
        m_device->EndFrame();
        const spFramePipelineStatus status = m_device->GetFramePipelineStatus();
        EXPECT_EQ(status.m_unavailable, 0);
        // In frame 5 the stages read 4, 0, 3, 0, 2, 1: each later stage works on an older frame,
        // and the two zeros are stages with no frame.
        const uint32_t expected[6] = {n - 1, 0, n - 2, 0, n - 3, n - 4};
        for (int s = 0; s < 6; ++s)
            EXPECT_EQ(status.m_frameNumber[s], expected[s]) << "stage " << s;
        EXPECT_EQ(status.m_displayRefreshCount, g_displayRefreshCount.load());
        EXPECT_LE(status.m_displayFieldType, 1u);
    }
}

namespace
{

// A frame buffer the device only hands back to the services.
struct FakeFrameBuffer
{
    // The one value that differs between targets, so finding it in the BGCOLOR register tells
    // which target is being shown.
    uint64_t bgcolor;
};

void FakeDisplayEnvironment(spFrameBuffer* frameBuffer, spGSDisplayEnvironment& environment, float& x,
                            float& y)
{
    environment = spGSDisplayEnvironment{};
    environment.pmode = 0x8063; // EN1, EN2, MMOD, ALP 0x80
    // The pointer is really a FakeFrameBuffer, cast by the test. This holds as long as the device
    // passes it on without looking inside.
    environment.bgcolor = reinterpret_cast<FakeFrameBuffer*>(frameBuffer)->bgcolor;
    environment.display1 = (1ull << 23) | (10ull << 12) | 100; // MAGH 1, DY 10, DX 100
    environment.display2 = environment.display1;
    // Offsets in pixels, which the device adds to the display position in units that depend on the
    // magnification.
    x = 8.0f;
    y = 3.0f;
}

} // namespace

TEST_F(spRenderDevice_PlayStation2Test, APictureShowsTwoFrameStartsAfterItsEndFrame)
{
    spPS2DeviceServices services;
    services.getDisplayEnvironment = &FakeDisplayEnvironment;
    // Set before the start, so that the services are in place when the device sets up its display.
    spRenderDevice_PlayStation2::SetServices(services);
    StartDevice();

    FakeFrameBuffer target{0x123456};
    m_device->BeginFrame();
    m_device->SetDisplayTarget(reinterpret_cast<spFrameBuffer*>(&target));
    // DX moves by 8 x (MAGH + 1), DY by 3 x (MAGV + 1).
    EXPECT_EQ(m_device->GetFrameStage(1).m_displayEnvironment.display2 & 0x7FFFFF, (13ull << 12) | 116);
    m_device->EndFrame();

    m_device->BeginFrame();
    // One frame start after its EndFrame the target is not on the screen yet. The second one below
    // shows it.
    EXPECT_NE(host::GsPrivilegedRegister(gsPrivileged::c_BGCOLOR), 0x123456u);
    m_device->EndFrame();
    m_device->BeginFrame();
    EXPECT_EQ(host::GsPrivilegedRegister(gsPrivileged::c_BGCOLOR), 0x123456u);
    EXPECT_EQ(host::GsPrivilegedRegister(gsPrivileged::c_PMODE), 0x8063u);
    EXPECT_EQ(g_currentDisplayEnvironment.bgcolor, 0x123456u);
    // The blank environment keeps the timing and shows only the background colour.
    EXPECT_EQ(g_blankDisplayEnvironment.pmode, 0x63u | 0x80u);
    m_device->EndFrame();

    // Without a new target the next frame start blanks the screen with the last timing.
    m_device->BeginFrame();
    m_device->EndFrame();
    m_device->BeginFrame();
    EXPECT_EQ(host::GsPrivilegedRegister(gsPrivileged::c_PMODE), 0xE3u);
    m_device->EndFrame();
}

TEST_F(spRenderDevice_PlayStation2Test, AListOfExactlyTheBufferSizeIsAccepted)
{
    StartDevice();
    // Not sent: the words between are the fill pattern, not packets.
    spPerformanceManager::SetSwitch(spPerformanceSwitch_PushBufferExecute, false);
    const uint32_t size = static_cast<uint32_t>(currentVU1TaskEnd - startVU1Task);
    // 1536 * 1024 bytes, the 1536K of the overflow message.
    EXPECT_EQ(size, 1572864u);
    // Leaves just enough room for the end packet, so the closed list finishes on the last byte of
    // the buffer.
    spPS2_SetCurrentVU1Task(currentVU1TaskEnd - c_ps2DisplayListEndPacketBytes);
    Frame();
    EXPECT_EQ(spPS2_GetCurrentVU1Task() - startVU1Task > 0, true);
}

TEST_F(spRenderDevice_PlayStation2Test, OneByteOverTheBufferIsFatalWithItsSizes)
{
    // EXPECT_DEATH compares the text with the standard error output of the child, so the fatal
    // message has to go there. Both numbers read 1536K because a single byte too many is lost when
    // the size is given in K. In the second case a 48 byte register packet would itself fit, but
    // no room would be left for the end packet.
    hrTest::FatalToStderr();
    EXPECT_DEATH(
        {
            StartDevice();
            spPS2_SetCurrentVU1Task(currentVU1TaskEnd - c_ps2DisplayListEndPacketBytes + 1);
            m_device->BeginFrame();
        },
        "DMA list overflow: used 1536K maximum 1536K");
    // A writer finds out before it writes.
    EXPECT_DEATH(
        {
            StartDevice();
            spPS2_SetCurrentVU1Task(currentVU1TaskEnd - 48);
            SetGSRegister(gs::TEST_1, 1);
        },
        "DMA list overflow: used 1536K maximum 1536K");
}

TEST_F(spRenderDevice_PlayStation2Test, AHandlerAlreadyInstalledIsFatal)
{
    // Any ID other than -1 counts as installed, here 7. The 5 in the message is not that ID but
    // the number of the VIF1 interrupt.
    hrTest::FatalToStderr();
    EXPECT_DEATH(
        {
            g_VIF1HandlerID = 7;
            StartDevice();
        },
        "ERROR: Interrupt handler 5 already installed!");
}

TEST_F(spRenderDevice_PlayStation2Test, AListThatNeverFinishesEndsTheWaitWithAMessage)
{
    // With the interrupt off the finished mark is never set, so a later frame start waits for it
    // in vain. The time limit turns that hang into a message.
    hrTest::FatalToStderr();
    EXPECT_DEATH(
        {
            StartDevice();
            // A list the VIF1 handler never marks finished: the interrupt is switched off.
            DisableIntc(INTC_VIF1);
            Frame();
            Frame();
        },
        "the display list has not finished after two seconds");
}

TEST_F(spRenderDevice_PlayStation2Test, FreedDmaMemoryIsReleasedAtTheSecondFrameStart)
{
    spRenderDevice_PlayStation2& device = StartDevice();
    m_device->BeginFrame();
    // Freed blocks are queued by the list of the frame that frees them, 1 for odd frames and 0 for
    // even ones.
    const int list = (FrameCount & 1) != 0 ? 1 : 0;
    uint32_t* block = device.AllocDMAMemWords(64, spPS2_DMAMemAlign_Quadword);
    device.FreeDMAMem(block, spPS2_DMAMemAlign_Quadword);
    uint32_t* plain = device.AllocDMAMemWords(3, spPS2_DMAMemAlign_Plain);
    device.FreeDMAMem(plain, spPS2_DMAMemAlign_Plain);
    // Both kinds of block wait, the aligned one and the plain one, since the list being built may
    // still refer to them.
    EXPECT_EQ(device.GetPendingDMAMemoryCount(list), 2);
    m_device->EndFrame();
    m_device->BeginFrame();
    // This frame start belongs to the other list, so the queue is untouched. The next one returns
    // to the same list, which has been read by then, and empties it.
    EXPECT_EQ(device.GetPendingDMAMemoryCount(list), 2);
    m_device->EndFrame();
    m_device->BeginFrame();
    EXPECT_EQ(device.GetPendingDMAMemoryCount(list), 0);
    m_device->EndFrame();
    StopDevice();

    // Not running: released at once.
    spRenderDevice_PlayStation2 stopped;
    stopped.FreeDMAMem(stopped.AllocDMAMemWords(8, spPS2_DMAMemAlign_Plain), spPS2_DMAMemAlign_Plain);
    EXPECT_EQ(stopped.GetPendingDMAMemoryCount(0) + stopped.GetPendingDMAMemoryCount(1), 0);
}

// Declared here at global scope so the test can call the padding rule with chosen addresses
// instead of those the heap happens to return.
uint32_t spPS2Internal_DMAMemPadBytes(uintptr_t address);

TEST(spRenderDevice_PlayStation2DMAMemTest, QuadwordBlocksLie16BytesPastA128ByteBoundary)
{
    // 0x1000 is met by a pad of 16. 0x1004 would need 12, which is under the minimum, so the
    // smallest pad that passes is 12 + 128 = 140. 0x1010 already lies 16 past a boundary and still
    // needs 128.
    const uintptr_t raws[] = {0x1000, 0x1010, 0x1070, 0x1080, 0x10F0, 0x1004, 0x107F};
    for (uintptr_t raw : raws)
    {
        SCOPED_TRACE(raw);
        const uint32_t pad = spPS2Internal_DMAMemPadBytes(raw);
        EXPECT_EQ((raw + pad) % 128, 16u);
        // At least 16 bytes must lie in front of the block, because the word just before it is in
        // use, as the read of block[-1] below shows.
        EXPECT_GE(pad, 16u);
    }
    spRenderDevice_PlayStation2 device;
    // A request for 0 words still returns a block that has to be freed.
    for (int words : {0, 1, 4, 100, 4096})
    {
        uint32_t* block = device.AllocDMAMemWords(words, spPS2_DMAMemAlign_Quadword);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 128, 16u);
        // The smallest pad, 16 bytes, is four words. Code that writes in front of its block would
        // destroy this value.
        EXPECT_GE(block[-1], 4u);
        for (int i = 0; i < words; ++i)
            block[i] = 0xFFFFFFFFu; // the whole block is usable
        device.FreeDMAMem(block, spPS2_DMAMemAlign_Quadword);
    }
    // 2 is not one of the alignment types. An unknown type and a negative size both give null
    // instead of a block.
    EXPECT_EQ(device.AllocDMAMemWords(4, static_cast<spPS2_DMAMemAlignType>(2)), nullptr);
    EXPECT_EQ(device.AllocDMAMemWords(-1, spPS2_DMAMemAlign_Plain), nullptr);
}

TEST_F(spRenderDevice_PlayStation2Test, RenderStatesAreCachedAndResetEachFrame)
{
    spRenderDevice_PlayStation2& device = StartDevice();
    EXPECT_EQ(device.GetRenderState(spRenderState_FrontBufferFormat), 3);
    EXPECT_EQ(device.GetRenderState(spRenderState_DepthBufferFormat), 1);
    EXPECT_FLOAT_EQ(device.GetRenderValue(spRenderValue_SupersampleScaleX), 1.0f);
    device.SetRenderState(spRenderState_BackgroundColor, 0x00123456);
    EXPECT_EQ(g_ps2ScreenBackgroundColor, 0xFF123456u);

    // Per-stage states keep a value for each stage.
    device.SetRenderState(spRenderState_TextureStage, 1);
    device.SetRenderState(spRenderState_PixelBlendMode, 4);
    device.SetRenderState(spRenderState_TextureStage, 0);
    device.SetRenderState(spRenderState_PixelBlendMode, 2);
    EXPECT_EQ(device.GetRenderState(spRenderState_PixelBlendMode), 2);
    device.SetRenderState(spRenderState_TextureStage, 1);
    EXPECT_EQ(device.GetRenderState(spRenderState_PixelBlendMode), 4);
    device.SetRenderState(spRenderState_TextureStage, 0);

    Frame();
    // The frame start fills the cache with a value that no caller is expected to set, so the first
    // set of the frame differs from it and is sent.
    EXPECT_EQ(g_currentRenderStateArray[spRenderState_CullMode][0], static_cast<int32_t>(0xDEADBEEFu));
    // A few states get real start values instead of the marker. States 21 and 22 are references
    // the blend modes read before anyone has set them.
    EXPECT_EQ(g_currentRenderStateArray[17][1], 0);
    EXPECT_EQ(g_currentRenderStateArray[21][0], 0);
    EXPECT_EQ(g_currentRenderStateArray[22][1], 1);
    // The buffer formats survive the frame start.
    EXPECT_EQ(device.GetRenderState(spRenderState_FrontBufferFormat), 3);

    // The screen-space transform moves the primitive offsets.
    device.SetRenderValue(spRenderValue_ScreenScaleX, 2.0f);
    device.SetRenderValue(spRenderValue_ScreenScaleY, 1.0f);
    device.SetRenderValue(spRenderValue_ScreenOffsetX, 4.0f);
    device.SetRenderOption(spRenderOption_ScreenSpaceTransform, true);
    // The scale of 2 is multiplied by the 16 subpixels, and the offset of 4 is added to the usual
    // start: 4 + 32759 - 5120 = 27643.
    EXPECT_FLOAT_EQ(g_renderPrimitiveScaleX, 32.0f);
    EXPECT_FLOAT_EQ(g_renderPrimitiveOffsetX, 4.0f + 32759.0f - 16 * 320);
    device.SetRenderOption(spRenderOption_ScreenSpaceTransform, false);
    EXPECT_FLOAT_EQ(g_renderPrimitiveScaleX, 16.0f);
}

namespace
{

// A scheme that counts its frame brackets.
class CountingScheme : public spRenderScheme
{
public:
    explicit CountingScheme(int mode) : spRenderScheme(mode) {}
    void BeginFrame() override { ++m_begins; }
    void EndFrame() override { ++m_ends; }
    int m_begins = 0;
    int m_ends = 0;
};

// Kept so that the test can look at the scheme the device asked for. The test clears it once the
// device has stopped.
CountingScheme* g_madeScheme = nullptr;
int g_schemeArguments[4] = {};

spRenderScheme* MakeDefaultScheme(int width, int height, int colourBits, int depthBits)
{
    const int arguments[4] = {width, height, colourBits, depthBits};
    std::memcpy(g_schemeArguments, arguments, sizeof(arguments));
    // Takes the mode from the running device, so this service can only be called while a device
    // instance exists.
    g_madeScheme = new CountingScheme(spRenderDeviceBase::GetInstance()->GetDisplayMode());
    return g_madeScheme;
}

} // namespace

TEST_F(spRenderDevice_PlayStation2Test, TheDisplaySetUpMakesTheDefaultSchemeWhichBracketsEveryFrame)
{
    spPS2DeviceServices services;
    services.createDefaultRenderScheme = &MakeDefaultScheme;
    services.getDisplayEnvironment = &FakeDisplayEnvironment;
    spRenderDevice_PlayStation2::SetServices(services);
    spRenderDevice_PlayStation2& device = StartDevice();
    ASSERT_NE(g_madeScheme, nullptr);
    EXPECT_EQ(device.GetRenderScheme(), g_madeScheme);
    // The defaults: 16-bit front buffer, 24-bit depth, the mode's size.
    const int expected[4] = {640, 448, 16, 24};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g_schemeArguments[i], expected[i]);
    Frame();
    Frame();
    // Start-up itself counts no frame on the scheme, so two frames give exactly two begins and two
    // ends.
    EXPECT_EQ(g_madeScheme->m_begins, 2);
    EXPECT_EQ(g_madeScheme->m_ends, 2);

    // Another scheme during play drops the display environments of the frames in flight and takes
    // the scheme's mode.
    FakeFrameBuffer target{0x654321};
    device.BeginFrame();
    device.SetDisplayTarget(reinterpret_cast<spFrameBuffer*>(&target));
    device.EndFrame();
    device.BeginFrame();
    CountingScheme other(spPS2DisplayMode_512x448_NTSC);
    // The change falls inside an open frame. The new scheme therefore gets the EndFrame of a frame
    // whose BeginFrame went to the default scheme.
    device.SetRenderScheme(&other);
    EXPECT_EQ(device.GetDisplayMode(), spPS2DisplayMode_512x448_NTSC);
    // These stages hold the frames already on their way to the screen, whose display environments
    // were made for the old mode.
    for (int stage = 2; stage <= 4; ++stage)
        EXPECT_EQ(device.GetFrameStage(stage).m_hasDisplayEnvironment, 0) << stage;
    device.EndFrame();
    EXPECT_EQ(other.m_ends, 1);
    // Null brings back the default scheme. It also makes the device let go of a scheme that lives
    // on the stack of this test.
    device.SetRenderScheme(nullptr);
    EXPECT_EQ(device.GetRenderScheme(), g_madeScheme);
    StopDevice();
    g_madeScheme = nullptr;
}

namespace
{

// The platform's default display of a 640 x 448 16-bit buffer at block 0.
void DefaultDisplayEnvironment(spFrameBuffer*, spGSDisplayEnvironment& environment, float& x, float& y)
{
    sceGsDispEnv display;
    sceGsSetDefDispEnv(&display, gs::PSMCT16S, 640, 448, 0, 0);
    // Cleared first, because the library fills in just the registers copied below, and those for
    // the second read circuit.
    environment = spGSDisplayEnvironment{};
    environment.pmode = gsRegisterValue(display.pmode);
    environment.smode2 = gsRegisterValue(display.smode2);
    environment.dispfb2 = gsRegisterValue(display.dispfb);
    environment.display2 = gsRegisterValue(display.display);
    environment.bgcolor = gsRegisterValue(display.bgcolor);
    x = 0.0f;
    y = 0.0f;
}

} // namespace

TEST_F(spRenderDevice_PlayStation2Test, TheDisplayedPictureIsTheClearedVideoMemory)
{
    spPS2DeviceServices services;
    services.getDisplayEnvironment = &DefaultDisplayEnvironment;
    spRenderDevice_PlayStation2::SetServices(services);
    std::memset(Hw().Memory().Bytes(), 0x5A, 4 * 1024 * 1024);
    StartDevice();

    // Only the address matters. It tells the device that there is a target, and the service above
    // ignores it.
    int target = 0;
    m_device->BeginFrame();
    m_device->SetDisplayTarget(reinterpret_cast<spFrameBuffer*>(&target));
    m_device->EndFrame();
    Frame();
    // The second frame start after the target's EndFrame, the one that brings its display
    // environment to the registers. The picture must not be read earlier.
    m_device->BeginFrame();
    auto picture = std::make_unique<gsPicture>();
    ASSERT_TRUE(gsReadDisplayedPicture(*picture));
    EXPECT_EQ(picture->width, 640);
    EXPECT_GE(picture->height, 448);
    size_t notBlack = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x)
            notBlack += picture->At(x, y) != 0xFF000000u ? 1 : 0;
    // The memory was filled with 0x5A before the start, so an all-black picture shows both that
    // start-up cleared it and that the display reads from it.
    EXPECT_EQ(notBlack, 0u);
    m_device->EndFrame();
}

TEST_F(spRenderDevice_PlayStation2Test, TheLightStartsAtHalfBiasAndScaleInGrey)
{
    {
        // Built in a scope of its own, so it is destroyed before StartDevice makes the next
        // device. The primitive renderer exists from construction on, without a start.
        spRenderDevice_PlayStation2 constructed;
        EXPECT_NE(constructed.GetPrimitiveRenderer(), nullptr);
    }

    StartDevice();
    // The stored values stay 0 while the lighting context the shader gets holds the start values.
    EXPECT_EQ(m_device->GetRenderValue(spRenderValue_LightingBias), 0.0f);
    EXPECT_EQ(m_device->GetRenderValue(spRenderValue_LightingScale), 0.0f);
    m_device->BeginFrame();
    // The light shader comes before the transform and clip shader, as in the standard blocks, and
    // the null ends the chain.
    m_device->SetShader(0, g_defaultLightShader);
    m_device->SetShader(1, g_defaultTransformClipShader);
    m_device->SetShader(2, nullptr);
    // Writes the data of the chain into the open list without drawing anything. The two frames
    // below carry it to VU1 memory.
    spShaderManager::PrepareDraw(m_device->GetShaderBlock());
    m_device->EndFrame();
    Frame();
    Frame();
    const uint32_t context = static_cast<uint32_t>(g_defaultLightShader->m_contextAddress);
    vuUnit& vu = Hw().Vu1();
    EXPECT_EQ(vu.Float(context, 3), 0.5f); // bias
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(vu.Float(context + 1, channel), 64.0f) << channel; // grey light, 128 x 0.5
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2Test, TheFrameEndPutsTheViewportBackOnTheFirstDepthLayer)
{
    StartDevice();
    m_device->BeginFrame();
    spDeviceViewport viewport;
    // The viewport is read first and then changed in one member, so that setting it leaves the
    // rest as it was.
    m_device->GetViewport(viewport);
    viewport.depthLayer = 3;
    m_device->SetViewport(viewport);
    m_device->GetViewport(viewport);
    EXPECT_EQ(viewport.depthLayer, 3);
    m_device->EndFrame();
    m_device->GetViewport(viewport);
    // The reset belongs to EndFrame, so a layer chosen for one frame does not carry over into the
    // next.
    EXPECT_EQ(viewport.depthLayer, 0);
    StopDevice();
}
