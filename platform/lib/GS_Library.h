#pragma once
// The graphics library calls of the program: GS reset and synchronisation, image transfers between
// main and local memory, and the default drawing, display and texture environments.
//
// Defaults chosen here (the program overrides what it needs; dithering is never implied):
//   sceGsSetDefDrawEnv/2 (psm, w, h, ztest, zpsm), as eight A+D pairs:
//     FRAME     FBP 0, FBW = ceil(w / 64), PSM = psm, FBMSK 0
//     ZBUF      ZBP 0, PSM = zpsm & 15, ZMSK = 1 when ztest is 0 (no depth buffer), else 0
//     XYOFFSET  OFX = (2048 - w / 2) x 16, OFY = (2048 - h / 2) x 16 (the picture centred at 2048)
//     SCISSOR   0 to w - 1, 0 to h - 1
//     PRMODECONT AC 1 (attributes from PRIM)      COLCLAMP CLAMP 1
//     DTHE      1 for the 16-bit colour modes (PSMCT16, PSMCT16S), 0 otherwise
//     TEST      ATE 0, ATST 1 (always), AREF 0x80, AFAIL 0, DATE 0, ZTE 1,
//               ZTST = ztest (1 always, 2 greater or equal, 3 greater); ztest 0 gives ZTST 1
//   sceGsSetDefDispEnv (psm, w, h, dx, dy), the picture on read circuit 2:
//     PMODE     EN1 0, EN2 1, CRTMD 1, MMOD 1, AMOD 0, SLBG 0, ALP 0xFF
//     SMODE2    INT and FFMD as the last sceGsResetGraph set them, DPMS 0
//     DISPFB    FBP 0, FBW = ceil(w / 64), PSM = psm, DBX 0, DBY 0
//     DISPLAY   MAGH = ceil(2560 / w) - 1, MAGV 0, DW = w x (MAGH + 1) - 1,
//               DH = 2h - 1 in interlaced frame mode, else h - 1,
//               DX = 636 (NTSC) or 656 (PAL) + dx x (MAGH + 1),
//               DY = 50 (NTSC) or 72 (PAL) when interlaced, half that otherwise, + dy
//     BGCOLOR   0
//   sceGsSetDefTexEnv/2 (flush, tbp0, tbw, psm, w, h, tfx, cbp, cpsm, cld, filter): a GIF tag (NLOOP 3,
//     EOP, A+D) and TEX1 (MMAG = MMIN = 1 when filter is set, else 0; the rest 0), TEX0 (the arguments,
//     TCC 1, CSM 0, CSA 0), CLAMP (repeat in both directions). flush is accepted and unused.

#include "platform/hw/gs/GS_Registers.h"

#include <cstdint>

// Video signals of sceGsResetGraph.
constexpr int SCE_GS_NOINTERLACE = 0;
constexpr int SCE_GS_INTERLACE = 1;
constexpr int SCE_GS_NTSC = 2;
constexpr int SCE_GS_PAL = 3;
constexpr int SCE_GS_FIELD = 0;
constexpr int SCE_GS_FRAME = 1;

struct alignas(16) sceGsDrawEnv1
{
    sceGsFrame frame1;
    uint64_t frame1addr;
    sceGsZbuf zbuf1;
    uint64_t zbuf1addr;
    sceGsXyoffset xyoffset1;
    uint64_t xyoffset1addr;
    sceGsScissor scissor1;
    uint64_t scissor1addr;
    sceGsPrmodecont prmodecont;
    uint64_t prmodecontaddr;
    sceGsColclamp colclamp;
    uint64_t colclampaddr;
    sceGsDthe dthe;
    uint64_t dtheaddr;
    sceGsTest test1;
    uint64_t test1addr;
};

struct alignas(16) sceGsDrawEnv2
{
    sceGsFrame frame2;
    uint64_t frame2addr;
    sceGsZbuf zbuf2;
    uint64_t zbuf2addr;
    sceGsXyoffset xyoffset2;
    uint64_t xyoffset2addr;
    sceGsScissor scissor2;
    uint64_t scissor2addr;
    sceGsPrmodecont prmodecont;
    uint64_t prmodecontaddr;
    sceGsColclamp colclamp;
    uint64_t colclampaddr;
    sceGsDthe dthe;
    uint64_t dtheaddr;
    sceGsTest test2;
    uint64_t test2addr;
};

struct sceGsDispEnv
{
    sceGsPmode pmode;
    sceGsSmode2 smode2;
    sceGsDispfb dispfb;
    sceGsDisplay display;
    sceGsBgcolor bgcolor;
};

struct alignas(16) sceGsTexEnv
{
    sceGifTag giftag;
    sceGsTex1 tex1;
    uint64_t tex1addr;
    sceGsTex0 tex0;
    uint64_t tex0addr;
    sceGsClamp clamp;
    uint64_t clampaddr;
};

// Transfer descriptions: a GIF tag (NLOOP 4, A+D) with BITBLTBUF, TRXPOS, TRXREG and TRXDIR.
struct alignas(16) sceGsLoadImage
{
    sceGifTag giftag0;
    sceGsBitbltbuf bitbltbuf;
    uint64_t bitbltbufaddr;
    sceGsTrxpos trxpos;
    uint64_t trxposaddr;
    sceGsTrxreg trxreg;
    uint64_t trxregaddr;
    sceGsTrxdir trxdir;
    uint64_t trxdiraddr;
};

struct alignas(16) sceGsStoreImage
{
    sceGifTag giftag0;
    sceGsBitbltbuf bitbltbuf;
    uint64_t bitbltbufaddr;
    sceGsTrxpos trxpos;
    uint64_t trxposaddr;
    sceGsTrxreg trxreg;
    uint64_t trxregaddr;
    sceGsTrxdir trxdir;
    uint64_t trxdiraddr;
};

static_assert(sizeof(sceGsDrawEnv1) == 128 && sizeof(sceGsDrawEnv2) == 128, "environment layouts");
static_assert(sizeof(sceGsDispEnv) == 40 && sizeof(sceGsTexEnv) == 64, "environment layouts");

// Resets the GS. mode 0: the whole GS, display mode (interlace, signal 2 NTSC / 3 PAL, field or frame
// mode) and the vertical-blank rate; mode 1: the drawing side only. Returns 0.
int sceGsResetGraph(int mode, int interlace, int signal, int fieldMode);

// Resets VIF1 and the GIF paths (packets in progress are dropped).
void sceGsResetPath();

// Waits for the next vertical blank and returns the field then displayed (1 odd, 0 even). A wait
// that sees no vertical blank for two seconds is a fatal host error.
int sceGsSyncV(int mode);

// Path check. Transfers finish at once in this model, so only a stalled DMA channel counts as busy:
// mode 0 returns 0 when idle, -1 when busy; mode 1 returns non-zero when busy.
int sceGsSyncPath(int mode, unsigned short timeout);

// Fills the default environments (see above); return the number of A+D quadwords (8) or of quadwords
// of the block (4).
int sceGsSetDefDrawEnv(sceGsDrawEnv1* draw, int psm, int width, int height, int ztest, int zpsm);
int sceGsSetDefDrawEnv2(sceGsDrawEnv2* draw, int psm, int width, int height, int ztest, int zpsm);
void sceGsSetDefDispEnv(sceGsDispEnv* display, int psm, int width, int height, int dx, int dy);
int sceGsSetDefTexEnv(sceGsTexEnv* texture, int flush, int tbp0, int tbw, int psm, int w, int h, int tfx,
                      int cbp, int cpsm, int cld, int filter);
int sceGsSetDefTexEnv2(sceGsTexEnv* texture, int flush, int tbp0, int tbw, int psm, int w, int h, int tfx,
                       int cbp, int cpsm, int cld, int filter);

// Writes a display environment to PMODE, SMODE2, DISPFB2, DISPLAY2 and BGCOLOR.
void sceGsPutDispEnv(const sceGsDispEnv* display);

// Describes a host-to-local transfer of a w x h rectangle at (x, y) of the buffer (block address,
// width in 64-pixel units, pixel mode). Returns 0.
int sceGsSetDefLoadImage(sceGsLoadImage* load, int dbp, int dbw, int dpsm, int x, int y, int w, int h);
// Sends it with the pixels at source (main memory, 16-byte aligned, whole quadwords). Returns 0, or
// -1 (reported) when the source is not in main memory or the mode is unknown.
int sceGsExecLoadImage(const sceGsLoadImage* load, const u_long128* source);

// Describes a local-to-host transfer. Returns 0.
int sceGsSetDefStoreImage(sceGsStoreImage* store, int sbp, int sbw, int spsm, int x, int y, int w, int h);
// Reads the pixels into destination (main memory, whole quadwords: the last one is padded with 0).
// Returns 0, or -1 (reported) when the destination is not in main memory or the mode is unknown.
int sceGsExecStoreImage(const sceGsStoreImage* store, u_long128* destination);
