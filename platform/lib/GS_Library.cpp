/*
 * Fills GS register structures and packets in the caller's memory, and carries out resets, display
 * set-up and image transfers directly on the gsHardware model. sceGsResetGraph in mode 0 records
 * the display mode in s_mode, which sceGsSetDefDispEnv reads later, so the reset goes first. The
 * draw, texture and display set-up calls only build data: sceGsPutDispEnv writes a display
 * environment to the registers, while draw and texture environments are left for the caller to
 * send. Image transfers are described by a SetDef call and run by the matching Exec call before it
 * returns.
 */
#include "platform/lib/GS_Library.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Debug.h"
#include "platform/hw/dma/DMA_Walker.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/hw/gs/GS_Report.h"

#include <cstring>
#include <initializer_list>
#include <unistd.h>

namespace
{

struct DisplayMode
{
    int interlace = SCE_GS_INTERLACE;
    int signal = SCE_GS_NTSC;
    int fieldMode = SCE_GS_FIELD;
};

DisplayMode s_mode;

constexpr uint32_t c_imageChunk = 0x7FFF; // largest NLOOP of one IMAGE tag

// Builds the low half of a GIF tag: NLOOP in bits 0 to 14, EOP in bit 15, FLG from bit 58, NREG
// from bit 60. For example, (4, true, 0, 1) gives 0x1000000000008004. An nloop above 0x7FFF would
// spill into EOP, so callers split larger data.
uint64_t TagValue(uint32_t nloop, bool eop, uint32_t flg, uint32_t nreg)
{
    return nloop | (eop ? 0x8000ull : 0) | (static_cast<uint64_t>(flg) << 58) |
           (static_cast<uint64_t>(nreg) << 60);
}

void SetAdTag(sceGifTag& tag, uint32_t nloop, bool eop)
{
    // Packed mode with the single register descriptor 0xE (A+D): each loop is one quadword holding
    // a register value and its address, so nloop is the number of registers written.
    uint64_t words[2] = {TagValue(nloop, eop, 0, 1), 0xE};
    std::memcpy(&tag, words, 16);
}

[[noreturn]] void HostFatal(const char* text)
{
    static const char c_prefix[] = "HOST ERROR: ";
    host::DebugFlush();
    (void)!write(2, c_prefix, sizeof(c_prefix) - 1);
    (void)!write(2, text, std::strlen(text));
    (void)!write(2, "\n", 1);
    host::ExitProgram(4);
}

// Writes T as eight 16-byte pairs of register value and address, so T must have exactly this
// layout and at least 128 bytes. The context, 0 or 1, is added to the context-1 register
// addresses. Both buffer base pointers stay 0; a caller with its buffers elsewhere sets them
// afterwards.
template <typename T>
void FillDrawEnv(T& draw, int psm, int width, int height, int ztest, int zpsm, int context)
{
    std::memset(&draw, 0, sizeof(draw));
    uint64_t* pairs = reinterpret_cast<uint64_t*>(&draw);
    sceGsFrame frame = {};
    // FBW counts units of 64 pixels, rounded up: 640 gives 10, 641 gives 11.
    frame.FBW = static_cast<uint64_t>((width + 63) / 64);
    frame.PSM = static_cast<uint64_t>(psm);
    sceGsZbuf zbuf = {};
    // The register field holds only the low four bits of the depth format, so 0x31 is stored as 1.
    zbuf.PSM = static_cast<uint64_t>(zpsm & 15);
    zbuf.ZMSK = ztest == 0 ? 1 : 0;
    sceGsXyoffset offset = {};
    // Puts the frame's centre at 2048, 2048 of the primitive space, in 12.4 fixed point: width 640
    // gives (2048 - 320) * 16 = 27648. Geometry can then reach past each edge without leaving the
    // coordinate range.
    offset.OFX = static_cast<uint64_t>((2048 - width / 2) * 16);
    offset.OFY = static_cast<uint64_t>((2048 - height / 2) * 16);
    sceGsScissor scissor = {};
    // Scissor bounds are inclusive, hence the - 1.
    scissor.SCAX1 = static_cast<uint64_t>(width - 1);
    scissor.SCAY1 = static_cast<uint64_t>(height - 1);
    sceGsPrmodecont prmodecont = {};
    prmodecont.AC = 1;
    sceGsColclamp colclamp = {};
    colclamp.CLAMP = 1;
    sceGsDthe dthe = {};
    dthe.DTHE = psm == gs::PSMCT16 || psm == gs::PSMCT16S ? 1 : 0;
    sceGsTest test = {};
    test.ATST = 1;
    test.AREF = 0x80;
    test.ZTE = 1;
    // A ztest of 0 means no depth use: the test stays on but always passes, and ZMSK above blocks
    // depth writes. Other values keep their low two bits, so 2 selects greater-or-equal and 3
    // greater.
    test.ZTST = static_cast<uint64_t>(ztest == 0 ? 1 : ztest & 3);
    const uint64_t values[8] = {gsRegisterValue(frame),      gsRegisterValue(zbuf),
                                gsRegisterValue(offset),     gsRegisterValue(scissor),
                                gsRegisterValue(prmodecont), gsRegisterValue(colclamp),
                                gsRegisterValue(dthe),       gsRegisterValue(test)};
    const uint64_t addresses[8] = {static_cast<uint64_t>(gs::FRAME_1 + context),
                                   static_cast<uint64_t>(gs::ZBUF_1 + context),
                                   static_cast<uint64_t>(gs::XYOFFSET_1 + context),
                                   static_cast<uint64_t>(gs::SCISSOR_1 + context),
                                   gs::PRMODECONT,
                                   gs::COLCLAMP,
                                   gs::DTHE,
                                   static_cast<uint64_t>(gs::TEST_1 + context)};
    for (int i = 0; i < 8; ++i)
    {
        pairs[i * 2] = values[i];
        pairs[i * 2 + 1] = addresses[i];
    }
}

// Fills a tag and three register pairs, TEX1, TEX0 and CLAMP, and returns that size in quadwords,
// 4. w and h go straight into TW and TH, which are powers of two: 8 means 256 texels. CLAMP keeps
// the value 0, which repeats the texture in both directions.
int FillTexEnv(sceGsTexEnv* texture, int tbp0, int tbw, int psm, int w, int h, int tfx, int cbp, int cpsm,
               int cld, int filter, int context)
{
    std::memset(texture, 0, sizeof(*texture));
    SetAdTag(texture->giftag, 3, true);
    texture->tex1.MMAG = filter != 0 ? 1 : 0;
    texture->tex1.MMIN = filter != 0 ? 1 : 0;
    texture->tex1addr = gs::TEX1_1 + context;
    texture->tex0.TBP0 = static_cast<uint64_t>(tbp0);
    texture->tex0.TBW = static_cast<uint64_t>(tbw);
    texture->tex0.PSM = static_cast<uint64_t>(psm);
    texture->tex0.TW = static_cast<uint64_t>(w);
    texture->tex0.TH = static_cast<uint64_t>(h);
    texture->tex0.TCC = 1;
    texture->tex0.TFX = static_cast<uint64_t>(tfx);
    texture->tex0.CBP = static_cast<uint64_t>(cbp);
    texture->tex0.CPSM = static_cast<uint64_t>(cpsm);
    texture->tex0.CLD = static_cast<uint64_t>(cld);
    texture->tex0addr = gs::TEX0_1 + context;
    texture->clampaddr = gs::CLAMP_1 + context;
    return 4;
}

// Builds the five-quadword packet that the Exec calls send: a tag and four register pairs. The
// buffer and position go into the source fields for a store and the destination fields for a load;
// the other side stays 0.
template <typename T>
void FillTransfer(T& t, int bp, int bw, int psm, int x, int y, int w, int h, bool toHost)
{
    std::memset(&t, 0, sizeof(t));
    // A load's packet goes on with its IMAGE data; a store's ends here.
    SetAdTag(t.giftag0, 4, toHost);
    if (toHost)
    {
        t.bitbltbuf.SBP = static_cast<uint64_t>(bp);
        t.bitbltbuf.SBW = static_cast<uint64_t>(bw);
        t.bitbltbuf.SPSM = static_cast<uint64_t>(psm);
        t.trxpos.SSAX = static_cast<uint64_t>(x);
        t.trxpos.SSAY = static_cast<uint64_t>(y);
    }
    else
    {
        t.bitbltbuf.DBP = static_cast<uint64_t>(bp);
        t.bitbltbuf.DBW = static_cast<uint64_t>(bw);
        t.bitbltbuf.DPSM = static_cast<uint64_t>(psm);
        t.trxpos.DSAX = static_cast<uint64_t>(x);
        t.trxpos.DSAY = static_cast<uint64_t>(y);
    }
    t.bitbltbufaddr = gs::BITBLTBUF;
    t.trxposaddr = gs::TRXPOS;
    t.trxreg.RRW = static_cast<uint64_t>(w);
    t.trxreg.RRH = static_cast<uint64_t>(h);
    t.trxregaddr = gs::TRXREG;
    // Writing TRXDIR starts the transfer, so the GS must have received the other three registers
    // by then.
    t.trxdir.XDIR = toHost ? 1 : 0;
    t.trxdiraddr = gs::TRXDIR;
}

uint64_t TransferQuadwords(uint32_t psm, uint32_t w, uint32_t h)
{
    // Multiplies in 64 bits and rounds up to whole quadwords: 10 x 10 pixels of 24 bits are 2400
    // bits, so 19 quadwords. An unknown format has 0 bits and gives 0, which callers tell apart by
    // checking TransferBits.
    uint64_t bits = static_cast<uint64_t>(w) * h * gs::TransferBits(psm);
    return (bits + 127) / 128;
}

} // namespace

int sceGsResetGraph(int mode, int interlace, int signal, int fieldMode)
{
    gsHardware::Install();
    gsHardware& hw = *gsHardware::GetInstance();
    hw.Synthesizer().Reset();
    hw.Gif().Reset();
    // A non-zero mode stops here and leaves the recorded display mode, the display registers and
    // the blank rate as they were.
    if (mode != 0)
        return 0;
    s_mode.interlace = interlace;
    s_mode.signal = signal;
    s_mode.fieldMode = fieldMode;
    gsPrivileged& p = hw.Privileged();
    p.Write(gsPrivileged::c_CSR, gsPrivileged::c_csrReset | 0x1F, 8);
    // With PMODE zero both read circuits are off, so no picture is shown until sceGsPutDispEnv
    // enables one.
    for (uint32_t address : {gsPrivileged::c_PMODE, gsPrivileged::c_DISPFB1, gsPrivileged::c_DISPLAY1,
                             gsPrivileged::c_DISPFB2, gsPrivileged::c_DISPLAY2, gsPrivileged::c_BGCOLOR})
        p.Write(address, 0, 8);
    sceGsSmode2 smode2 = {};
    smode2.INT = interlace != 0 ? 1 : 0;
    smode2.FFMD = fieldMode != 0 ? 1 : 0;
    p.Write(gsPrivileged::c_SMODE2, gsRegisterValue(smode2), 8);
    if (signal == SCE_GS_PAL)
        hostClock::SetVBlankRate(50, 1);
    else
        hostClock::SetVBlankRate(60000, 1001);
    hw.VerticalBlank().Rebase();
    return 0;
}

void sceGsResetPath()
{
    gsHardware& hw = *gsHardware::GetInstance();
    hw.Vif1().Reset();
    hw.Gif().Reset();
}

int sceGsSyncV(int)
{
    gsHardware::Install();
    gsHardware& hw = *gsHardware::GetInstance();
    // Waits for the count to change from its value on entry, so a blank that came before the call
    // does not satisfy it.
    uint64_t start = hw.VerticalBlank().Count();
    uint64_t since = hostClock::Cycles();
    while (hw.VerticalBlank().Count() == start)
    {
        ee::IdleWait();
        // A blank is due every 20 ms or less, so two seconds without one means the blank source
        // has stopped; ending with a message replaces an endless wait.
        if (hostClock::Cycles() - since > 2 * ee::c_cpuCyclesPerSecond)
            HostFatal("sceGsSyncV() -- no vertical blank within two seconds");
    }
    return static_cast<int>(hw.Privileged().Field());
}

int sceGsSyncPath(int mode, unsigned short)
{
    gsHardware& hw = *gsHardware::GetInstance();
    // Samples the two DMA channels once and does not wait in either mode. Busy is reported as 1
    // for a non-zero mode and as -1 for mode 0.
    bool busy = hw.Dma().Vif1Busy() || hw.Dma().GifBusy();
    if (mode != 0)
        return busy ? 1 : 0;
    return busy ? -1 : 0;
}

int sceGsSetDefDrawEnv(sceGsDrawEnv1* draw, int psm, int width, int height, int ztest, int zpsm)
{
    FillDrawEnv(*draw, psm, width, height, ztest, zpsm, 0);
    // The number of register pairs written, which is the NLOOP of an A+D tag placed before them.
    return 8;
}

int sceGsSetDefDrawEnv2(sceGsDrawEnv2* draw, int psm, int width, int height, int ztest, int zpsm)
{
    FillDrawEnv(*draw, psm, width, height, ztest, zpsm, 1);
    return 8;
}

void sceGsSetDefDispEnv(sceGsDispEnv* display, int psm, int width, int height, int dx, int dy)
{
    std::memset(display, 0, sizeof(*display));
    // Only read circuit 2 is used, matching the DISPFB2 and DISPLAY2 writes in sceGsPutDispEnv.
    // MMOD selects the fixed ALP value for blending.
    display->pmode.EN2 = 1;
    display->pmode.CRTMD = 1;
    display->pmode.MMOD = 1;
    display->pmode.ALP = 0xFF;
    display->smode2.INT = s_mode.interlace != 0 ? 1 : 0;
    display->smode2.FFMD = s_mode.fieldMode != 0 ? 1 : 0;
    display->dispfb.FBW = static_cast<uint64_t>((width + 63) / 64);
    display->dispfb.PSM = static_cast<uint64_t>(psm);
    int w = width > 0 ? width : 1;
    // Horizontal magnification less one, rounded up to cover 2560 clock units: width 640 gives 3
    // and width 512 gives 4. The field has four bits, hence the limit of 15; w is at least 1 to
    // keep the division valid.
    int magh = (2560 + w - 1) / w - 1;
    if (magh > 15)
        magh = 15;
    bool pal = s_mode.signal == SCE_GS_PAL;
    int dyBase = pal ? 72 : 50;
    // The base line is counted in interlaced lines, so a non-interlaced picture starts at half of
    // it: 25 for NTSC, 36 for PAL.
    if (s_mode.interlace == 0)
        dyBase /= 2;
    display->display.MAGH = static_cast<uint64_t>(magh);
    // dx is in frame pixels and is scaled to clock units: at width 640, dx = 10 moves the picture
    // by 40 units. dy below is added unscaled, as display lines.
    display->display.DX = static_cast<uint64_t>((pal ? 656 : 636) + dx * (magh + 1));
    display->display.DY = static_cast<uint64_t>(dyBase + dy);
    display->display.DW = static_cast<uint64_t>(w * (magh + 1) - 1);
    // With interlace and FFMD both on, each field shows every buffer line, so the display area is
    // twice the buffer height: 224 lines give DH = 447.
    bool frameMode = s_mode.interlace != 0 && s_mode.fieldMode != 0;
    display->display.DH = static_cast<uint64_t>(frameMode ? 2 * height - 1 : height - 1);
}

int sceGsSetDefTexEnv(sceGsTexEnv* texture, int, int tbp0, int tbw, int psm, int w, int h, int tfx, int cbp,
                      int cpsm, int cld, int filter)
{
    return FillTexEnv(texture, tbp0, tbw, psm, w, h, tfx, cbp, cpsm, cld, filter, 0);
}

int sceGsSetDefTexEnv2(sceGsTexEnv* texture, int, int tbp0, int tbw, int psm, int w, int h, int tfx, int cbp,
                       int cpsm, int cld, int filter)
{
    return FillTexEnv(texture, tbp0, tbw, psm, w, h, tfx, cbp, cpsm, cld, filter, 1);
}

void sceGsPutDispEnv(const sceGsDispEnv* display)
{
    gsHardware::Install();
    gsPrivileged& p = gsHardware::GetInstance()->Privileged();
    // Takes effect at once, without waiting for a blank; a caller that wants the change between
    // pictures calls sceGsSyncV first.
    p.Write(gsPrivileged::c_PMODE, gsRegisterValue(display->pmode), 8);
    p.Write(gsPrivileged::c_SMODE2, gsRegisterValue(display->smode2), 8);
    p.Write(gsPrivileged::c_DISPFB2, gsRegisterValue(display->dispfb), 8);
    p.Write(gsPrivileged::c_DISPLAY2, gsRegisterValue(display->display), 8);
    p.Write(gsPrivileged::c_BGCOLOR, gsRegisterValue(display->bgcolor), 8);
}

int sceGsSetDefLoadImage(sceGsLoadImage* load, int dbp, int dbw, int dpsm, int x, int y, int w, int h)
{
    FillTransfer(*load, dbp, dbw, dpsm, x, y, w, h, false);
    return 0;
}

int sceGsSetDefStoreImage(sceGsStoreImage* store, int sbp, int sbw, int spsm, int x, int y, int w, int h)
{
    FillTransfer(*store, sbp, sbw, spsm, x, y, w, h, true);
    return 0;
}

int sceGsExecLoadImage(const sceGsLoadImage* load, const u_long128* source)
{
    uint32_t psm = static_cast<uint32_t>(load->bitbltbuf.DPSM);
    // The size comes from the packet itself, so it follows any change made to the structure after
    // it was filled. All checks come before the first GIF write, so a rejected call leaves the
    // hardware untouched.
    uint64_t quadwords = TransferQuadwords(psm, static_cast<uint32_t>(load->trxreg.RRW),
                                           static_cast<uint32_t>(load->trxreg.RRH));
    if (gs::TransferBits(psm) == 0)
    {
        gsReport("sceGsExecLoadImage: unknown pixel mode 0x%02X", psm);
        return -1;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(source);
    if (!dmaMemory::Contains(source, quadwords * 16) || (reinterpret_cast<uintptr_t>(source) & 15) != 0)
    {
        gsReport("sceGsExecLoadImage: source %p is not %llu quadwords of main memory",
                 static_cast<const void*>(source), static_cast<unsigned long long>(quadwords));
        return -1;
    }
    gifUnit& gif = gsHardware::GetInstance()->Gif();
    gif.Process(gifUnit::c_path3, reinterpret_cast<const uint32_t*>(load), 5);
    // Splits the data at the NLOOP limit, each piece behind its own IMAGE tag: 512 x 512 pixels of
    // 32 bits are 65536 quadwords, sent as 32767, 32767 and 2. Only the last tag has EOP, because
    // the pieces and the register packet form one GIF packet.
    while (quadwords > 0)
    {
        uint32_t n = quadwords > c_imageChunk ? c_imageChunk : static_cast<uint32_t>(quadwords);
        quadwords -= n;
        alignas(16) uint64_t tag[2] = {TagValue(n, quadwords == 0, 2, 0), 0};
        gif.Process(gifUnit::c_path3, reinterpret_cast<const uint32_t*>(tag), 1);
        gif.Process(gifUnit::c_path3, reinterpret_cast<const uint32_t*>(data), n);
        data += static_cast<size_t>(n) * 16;
    }
    return 0;
}

int sceGsExecStoreImage(const sceGsStoreImage* store, u_long128* destination)
{
    uint32_t psm = static_cast<uint32_t>(store->bitbltbuf.SPSM);
    uint64_t quadwords = TransferQuadwords(psm, static_cast<uint32_t>(store->trxreg.RRW),
                                           static_cast<uint32_t>(store->trxreg.RRH));
    if (gs::TransferBits(psm) == 0)
    {
        gsReport("sceGsExecStoreImage: unknown pixel mode 0x%02X", psm);
        return -1;
    }
    if (!dmaMemory::Contains(destination, quadwords * 16) ||
        (reinterpret_cast<uintptr_t>(destination) & 15) != 0)
    {
        gsReport("sceGsExecStoreImage: destination %p is not %llu quadwords of main memory",
                 static_cast<void*>(destination), static_cast<unsigned long long>(quadwords));
        return -1;
    }
    gsHardware& hw = *gsHardware::GetInstance();
    // These registers start the transfer towards the host, so they must be processed before
    // ReadImage fetches the pixels.
    hw.Gif().Process(gifUnit::c_path3, reinterpret_cast<const uint32_t*>(store), 5);
    auto* out = reinterpret_cast<uint8_t*>(destination);
    size_t bytes = static_cast<size_t>(quadwords) * 16;
    size_t produced = hw.Synthesizer().ReadImage(out, bytes);
    // Clears whatever ReadImage did not fill, including the padding of the last quadword, so no
    // old bytes remain in the destination. This relies on produced being no larger than bytes.
    std::memset(out + produced, 0, bytes - produced);
    return 0;
}
