/*
 * Checks PlayStation 2 render surfaces through the values they prepare for the graphics hardware:
 * memory size, drawing environment, display environment and texture view. Surfaces come from the
 * running device and go back to it through DeleteRenderSurface before the device stops. Most
 * checks read the prepared register images directly; those on environment switching and texture
 * targets read the registers after the change. The final test expects unsupported requests to end
 * the process with a given message.
 */
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "render/device/ps2/SP_DisplayModePS2.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include <gtest/gtest.h>

namespace
{

class spRenderSurface_PlayStation2Test : public spTest::PS2DrawingFixture
{
protected:
    // The cast is unchecked, so T must be the class the device makes for the given type. The
    // caller has to hand the surface back with DeleteRenderSurface.
    template <typename T>
    T* Create(int width, int height, int bits, spRenderSurfaceType type)
    {
        return static_cast<T*>(m_device->CreateRenderSurface(width, height, bits, type, nullptr));
    }
};

sceGsZbuf Zbuf(const sceGsZbuf& image)
{
    return image;
}

} // namespace

TEST_F(spRenderSurface_PlayStation2Test, PageCountsFollowTheSizeAndDepth)
{
    StartDevice();
    struct Case
    {
        int bits;
        spRenderSurfaceType type;
        int pages;
    };
    // A page is 8192 bytes. 640 x 448 pixels at 4 bytes are 1146880 bytes, or 140 pages, and at 2
    // bytes 70 pages. A 24-bit depth buffer also needs 140, because each value occupies 4 bytes; 3
    // bytes would give 105.
    const Case cases[] = {{32, spRenderSurfaceType_FrameBuffer, 140},
                          {16, spRenderSurfaceType_FrameBuffer, 70},
                          {24, spRenderSurfaceType_DepthBuffer, 140},
                          {16, spRenderSurfaceType_Texture, 70}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bits);
        spRenderSurface* surface = m_device->CreateRenderSurface(640, 448, c.bits, c.type, nullptr);
        EXPECT_EQ(surface->GetMemoryRange().Size(), c.pages * 8192);
        // Surfaces must start on a page boundary, since the frame and depth registers hold their
        // address as a page number and would lose any remainder.
        EXPECT_EQ(surface->GetMemoryRange().m_start % 8192, 0);
        EXPECT_EQ(surface->GetType(), c.type);
        m_device->DeleteRenderSurface(surface);
    }
    StopDevice();
}

TEST_F(spRenderSurface_PlayStation2Test, ADepthBufferOnItsOwnTakesTheDepthFormats)
{
    StartDevice();
    auto* depth = Create<spDepthBuffer_PlayStation2>(640, 448, 24, spRenderSurfaceType_DepthBuffer);
    spGSSurfaceInfo info;
    // With no frame buffer given, the colour format is taken from the depth buffer, so both
    // formats come out the same.
    UpdateSurfaceInfo(info, nullptr, depth);
    EXPECT_EQ(info.psm, 0x31);
    EXPECT_EQ(info.zpsm, 0x31);
    EXPECT_EQ(info.bytesPerPixel, 4);
    EXPECT_EQ(info.depthBytesPerPixel, 4);
    // The largest 24-bit value, 2 to the power of 24 minus 1.
    EXPECT_EQ(info.maxDepth, 16777215.0f);
    EXPECT_EQ(info.hasDepth, 1);
    EXPECT_EQ(depth->GetName(), "DepthBuffer");
    EXPECT_STREQ(depth->GetTypeName(), "DepthBuffer");
    // Drawing into the depth buffer as colour never writes depth (its own environment would point at
    // page 0 otherwise).
    const spGSRenderEnvironment& environment = depth->GetRenderEnvironment();
    EXPECT_EQ(environment.draw1.zbuf1.ZMSK, 1u);
    EXPECT_EQ(environment.draw2.zbuf2.ZMSK, 1u);
    EXPECT_EQ(environment.draw1.frame1.FBP, static_cast<uint64_t>(depth->GetMemoryRange().m_start / 8192));
    EXPECT_EQ(environment.draw1.frame1.PSM, 0x31u);
    m_device->DeleteRenderSurface(depth);
    StopDevice();
}

TEST_F(spRenderSurface_PlayStation2Test, AttachingADepthBufferTurnsDepthOn)
{
    StartDevice();
    auto* frame = Create<spFrameBuffer_PlayStation2>(320, 224, 32, spRenderSurfaceType_FrameBuffer);
    auto* depth = Create<spDepthBuffer_PlayStation2>(320, 224, 24, spRenderSurfaceType_DepthBuffer);
    // A reference into the frame buffer, not a copy: the checks after SetDepthBuffer see the
    // changed environment through it.
    const spGSRenderEnvironment& environment = frame->GetRenderEnvironment();
    for (const sceGsZbuf& zbuf : {environment.draw1.zbuf1, environment.draw2.zbuf2})
        EXPECT_EQ(zbuf.ZMSK, 1u);
    // Without a depth buffer the depth test stays enabled but is set to pass every pixel (ZTST 1),
    // while the mask above blocks depth writes.
    for (const sceGsTest& test : {environment.draw1.test1, environment.draw2.test2})
    {
        EXPECT_EQ(test.ZTE, 1u);
        EXPECT_EQ(test.ZTST, 1u);
    }
    // The GIF tag of the packet: NLOOP 16, EOP, A+D.
    EXPECT_EQ(environment.giftag.NLOOP, 16u);
    EXPECT_EQ(environment.giftag.EOP, 1u);
    EXPECT_EQ(environment.giftag.NREG, 1u);
    EXPECT_EQ(environment.giftag.REGS, 0xEu);
    // FBW counts units of 64 pixels, so 320 / 64 gives 5. The scissor corners are inclusive, hence
    // 319 and 223 for a 320 x 224 surface.
    EXPECT_EQ(environment.draw1.frame1.FBW, 5u);
    EXPECT_EQ(environment.draw1.scissor1.SCAX1, 319u);
    EXPECT_EQ(environment.draw1.scissor1.SCAY1, 223u);
    // The offset is in sixteenths of a pixel, so 8 is half a pixel. The value goes through a
    // signed integer first because converting a negative float straight to an unsigned type is
    // undefined; the second cast keeps the 16 bits that the field holds.
    EXPECT_EQ(environment.draw1.xyoffset1.OFX, static_cast<uint64_t>(static_cast<uint16_t>(
                                                   static_cast<int32_t>(8.0f + g_renderPrimitiveOffsetX))));

    frame->SetDepthBuffer(depth);
    EXPECT_EQ(frame->GetDepthBuffer(), depth);
    for (const sceGsZbuf& zbuf : {environment.draw1.zbuf1, environment.draw2.zbuf2})
    {
        EXPECT_EQ(zbuf.ZMSK, 0u);
        EXPECT_EQ(zbuf.ZBP, static_cast<uint64_t>(depth->GetMemoryRange().m_start / 8192));
        // The register keeps only the low four bits of the depth format: 0x31 becomes 1.
        EXPECT_EQ(zbuf.PSM, 1u);
    }
    for (const sceGsTest& test : {environment.draw1.test1, environment.draw2.test2})
    {
        EXPECT_EQ(test.ZTE, 1u);
        // With depth attached, a pixel passes when its depth is greater than or equal to the
        // stored one.
        EXPECT_EQ(test.ZTST, 2u);
    }
    // Detaching masks depth writes again, and it happens before the depth buffer is deleted so
    // that the frame buffer does not keep pointing at it.
    frame->SetDepthBuffer(nullptr);
    EXPECT_EQ(Zbuf(environment.draw1.zbuf1).ZMSK, 1u);
    m_device->DeleteRenderSurface(depth);
    m_device->DeleteRenderSurface(frame);
    StopDevice();
}

TEST_F(spRenderSurface_PlayStation2Test, TheSavedEnvironmentIsRestoredAsOftenAsAsked)
{
    StartDevice();
    m_device->BeginFrame();
    spGSRenderEnvironment first{};
    first.draw1.frame1.FBP = 3;
    spGSRenderEnvironment second{};
    second.draw1.frame1.FBP = 7;
    // Setting an environment remembers the one in force before it, and null returns to that one
    // without using it up. There is a single saved level, not a stack: page 7 goes back to 3, and
    // a second null leaves 3 in place.
    SetHardwareRenderEnvironment(&first);
    SetHardwareRenderEnvironment(&second);
    // The mask keeps the low nine bits of the register, where the frame buffer's page number is.
    EXPECT_EQ(GetGSRegister(gs::FRAME_1) & 0x1FF, 7u);
    SetHardwareRenderEnvironment(nullptr);
    EXPECT_EQ(GetGSRegister(gs::FRAME_1) & 0x1FF, 3u);
    SetHardwareRenderEnvironment(nullptr);
    EXPECT_EQ(GetGSRegister(gs::FRAME_1) & 0x1FF, 3u);
    EXPECT_EQ(GetGSRegister(gs::PRMODE), 0x48u);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderSurface_PlayStation2Test, TheDisplayEnvironmentShowsTheBufferInTheMode)
{
    StartDevice();
    // 640 x 448 interlaced: both read circuits, the second one line lower.
    auto* frame = Create<spFrameBuffer_PlayStation2>(512, 448, 16, spRenderSurfaceType_FrameBuffer);
    const spGSDisplayEnvironment& display = frame->GetHardwareDisplayEnvironment();
    const auto display2 = gsRegisterImage<sceGsDisplay>(display.display2);
    const auto display1 = gsRegisterImage<sceGsDisplay>(display.display1);
    const auto dispfb2 = gsRegisterImage<sceGsDispfb>(display.dispfb2);
    const auto pmode = gsRegisterImage<sceGsPmode>(display.pmode);
    // DW is the width in video clocks minus one, with each pixel widened MAGH + 1 times. The
    // factor is read from the register image, so a MAGH of 4 would require 2559.
    EXPECT_EQ(display2.DW, 512 * (display2.MAGH + 1) - 1);
    EXPECT_EQ(display1.DW, display2.DW);
    EXPECT_EQ(display2.DH, 446u);
    EXPECT_EQ(display1.DH, 447u);
    EXPECT_EQ(dispfb2.DBY, 1u);
    EXPECT_EQ(dispfb2.FBW, 8u);
    EXPECT_EQ(dispfb2.FBP, static_cast<uint64_t>(frame->GetMemoryRange().m_start / 8192));
    EXPECT_EQ(pmode.EN1, 1u);
    EXPECT_EQ(pmode.EN2, 1u);
    EXPECT_EQ(pmode.ALP, 0x80u);
    EXPECT_EQ(gsRegisterImage<sceGsSmode2>(display.smode2).FFMD, 0u);
    // A 16-bit frame buffer is read as PSMCT16S through its texture view.
    auto* view = static_cast<spTextureNative_Playstation2*>(frame->GetTexture());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetConverterData().m_format, gs::PSMCT16S);
    // Texture addresses count blocks of 256 bytes, whereas the display register above counts pages
    // of 8192, so the same start gives a number 32 times as large here.
    EXPECT_EQ(view->MipMapGSMemAddr(0), frame->GetMemoryRange().m_start / 256);
    EXPECT_EQ(view->MipMapGSMemWidth(0), 8);
    EXPECT_TRUE(view->HasOption(spTexture::Option_RenderTarget));
    float su = 0.0f;
    float sv = 0.0f;
    frame->GetPixelTextureScale(su, sv);
    EXPECT_EQ(su, 1.0f / 1024.0f);
    m_device->DeleteRenderSurface(frame);

    // Not interlaced: one read circuit in frame mode, every buffer line twice.
    m_device->SetDisplayMode(spPS2DisplayMode_640x224_NTSC);
    frame = Create<spFrameBuffer_PlayStation2>(640, 224, 32, spRenderSurfaceType_FrameBuffer);
    const spGSDisplayEnvironment& single = frame->GetHardwareDisplayEnvironment();
    EXPECT_EQ(gsRegisterImage<sceGsPmode>(single.pmode).EN1, 0u);
    EXPECT_EQ(gsRegisterImage<sceGsPmode>(single.pmode).EN2, 1u);
    EXPECT_EQ(gsRegisterImage<sceGsSmode2>(single.smode2).FFMD, 1u);
    // 224 buffer lines shown twice fill 448 display lines, and the register holds one less.
    EXPECT_EQ(gsRegisterImage<sceGsDisplay>(single.display2).DH, 447u);
    m_device->DeleteRenderSurface(frame);
    StopDevice();
}

TEST_F(spRenderSurface_PlayStation2Test, ATextureSurfaceRendersInsideTheFrameAndGivesTheTargetBack)
{
    StartDevice();
    m_device->BeginFrame();
    // Remembered so the test can tell that the texture's EndFrame returns to this very surface.
    spRenderSurface* frame = m_device->GetRenderTarget();
    ASSERT_NE(frame, nullptr);
    auto* texture = Create<spTextureRenderSurface_PlayStation2>(128, 64, 32, spRenderSurfaceType_Texture);
    EXPECT_EQ(texture->GetName(), "TextureRenderSurface");
    EXPECT_EQ(texture->GetDeviceViewport().clearColour, 0xFF0000FFu);
    float su = 0.0f;
    float sv = 0.0f;
    texture->GetPixelTextureScale(su, sv);
    EXPECT_EQ(su, 1.0f / 128.0f);
    EXPECT_EQ(sv, 1.0f / 64.0f);
    // A texture's frame is nested inside the device's frame. It switches the device's target, the
    // hardware frame register and the viewport to the texture until its EndFrame.
    texture->BeginFrame();
    EXPECT_TRUE(texture->IsRendering());
    EXPECT_EQ(m_device->GetRenderTarget(), texture);
    EXPECT_EQ(GetGSRegister(gs::FRAME_1) & 0x1FF, static_cast<uint64_t>(texture->GetSurfaceInfo().fbp));
    spDeviceViewport viewport;
    m_device->GetViewport(viewport);
    EXPECT_EQ(viewport.width, 128);
    EXPECT_EQ(viewport.height, 64);
    texture->EndFrame();
    EXPECT_EQ(m_device->GetRenderTarget(), frame);
    EXPECT_EQ(GetGSRegister(gs::FRAME_1) & 0x1FF,
              static_cast<uint64_t>(static_cast<spFrameBuffer_PlayStation2*>(frame)->GetSurfaceInfo().fbp));
    // Deleted only after its EndFrame, when the device's target is the frame buffer again.
    m_device->DeleteRenderSurface(texture);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderSurface_PlayStation2Test, UnsupportedDepthsAndTypesAreFatal)
{
    // Needed before the death tests, because EXPECT_DEATH matches its pattern against what the
    // dying process writes to stderr.
    hrTest::FatalToStderr();
    StartDevice();
    // EXPECT_DEATH runs its statement in a child process, so the fatal error ends only the child
    // and the device here can still be stopped normally.
    EXPECT_DEATH(m_device->CreateRenderSurface(64, 64, 8, spRenderSurfaceType_FrameBuffer, nullptr),
                 "Illegal frame buffer depth: 8 bits per pixel");
    // The frame buffer has a legal depth; the 8-bit depth buffer attached to it is what must be
    // refused. Nothing is deleted, since the child process ends inside the block.
    EXPECT_DEATH(
        {
            auto* frame = Create<spFrameBuffer_PlayStation2>(64, 64, 32, spRenderSurfaceType_FrameBuffer);
            spDepthBuffer shallow(64, 64, 8);
            frame->SetDepthBuffer(&shallow);
        },
        "Illegal z buffer depth: 8 bits per pixel");
    EXPECT_DEATH(m_device->CreateRenderSurface(64, 64, 32, static_cast<spRenderSurfaceType>(3), nullptr),
                 "Unsupported render surface type 3");
    EXPECT_DEATH(m_device->GetClipPlane(0), "spRenderDevice_PlayStation2::GetClipPlane not supported yet");
    StopDevice();
}
