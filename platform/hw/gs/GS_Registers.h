#pragma once
// Register map of the graphics synthesiser: general register addresses (the A+D address space),
// pixel storage modes, and the register images as 64-bit bit-field structures in the hardware's
// layout (little-endian, first field in the lowest bits), so a structure converts to its register
// value bit for bit.

#include <cstdint>

// The console's 128-bit quadword type.
using u_long128 = unsigned __int128;

namespace gs
{

// General registers, by their A+D address.
enum Register : uint8_t
{
    PRIM = 0x00,
    RGBAQ = 0x01,
    ST = 0x02,
    UV = 0x03,
    XYZF2 = 0x04,
    XYZ2 = 0x05,
    TEX0_1 = 0x06,
    TEX0_2 = 0x07,
    CLAMP_1 = 0x08,
    CLAMP_2 = 0x09,
    FOG = 0x0A,
    XYZF3 = 0x0C,
    XYZ3 = 0x0D,
    TEX1_1 = 0x14,
    TEX1_2 = 0x15,
    TEX2_1 = 0x16,
    TEX2_2 = 0x17,
    XYOFFSET_1 = 0x18,
    XYOFFSET_2 = 0x19,
    PRMODECONT = 0x1A,
    PRMODE = 0x1B,
    TEXCLUT = 0x1C,
    SCANMSK = 0x22,
    MIPTBP1_1 = 0x34,
    MIPTBP1_2 = 0x35,
    MIPTBP2_1 = 0x36,
    MIPTBP2_2 = 0x37,
    TEXA = 0x3B,
    FOGCOL = 0x3D,
    TEXFLUSH = 0x3F,
    SCISSOR_1 = 0x40,
    SCISSOR_2 = 0x41,
    ALPHA_1 = 0x42,
    ALPHA_2 = 0x43,
    DIMX = 0x44,
    DTHE = 0x45,
    COLCLAMP = 0x46,
    TEST_1 = 0x47,
    TEST_2 = 0x48,
    PABE = 0x49,
    FBA_1 = 0x4A,
    FBA_2 = 0x4B,
    FRAME_1 = 0x4C,
    FRAME_2 = 0x4D,
    ZBUF_1 = 0x4E,
    ZBUF_2 = 0x4F,
    BITBLTBUF = 0x50,
    TRXPOS = 0x51,
    TRXREG = 0x52,
    TRXDIR = 0x53,
    HWREG = 0x54,
    SIGNAL = 0x60,
    FINISH = 0x61,
    LABEL = 0x62,
    NOP = 0x7F,
};

// Pixel storage modes.
enum Psm : uint8_t
{
    PSMCT32 = 0x00,
    PSMCT24 = 0x01,
    PSMCT16 = 0x02,
    PSMCT16S = 0x0A,
    PSMT8 = 0x13,
    PSMT4 = 0x14,
    PSMT8H = 0x1B,
    PSMT4HL = 0x24,
    PSMT4HH = 0x2C,
    PSMZ32 = 0x30,
    PSMZ24 = 0x31,
    PSMZ16 = 0x32,
    PSMZ16S = 0x3A,
};

// Primitive types of PRIM.
enum PrimitiveType : uint8_t
{
    POINT = 0,
    LINE = 1,
    LINE_STRIP = 2,
    TRIANGLE = 3,
    TRIANGLE_STRIP = 4,
    TRIANGLE_FAN = 5,
    SPRITE = 6,
};

// Bits a pixel of the mode occupies in a transfer stream (24 for the packed 24-bit modes); 0 for
// a mode the model does not know.
constexpr int TransferBits(uint32_t psm)
{
    switch (psm)
    {
    case PSMCT32:
    case PSMZ32:
        return 32;
    case PSMCT24:
    case PSMZ24:
        return 24;
    case PSMCT16:
    case PSMCT16S:
    case PSMZ16:
    case PSMZ16S:
        return 16;
    case PSMT8:
    case PSMT8H:
        return 8;
    case PSMT4:
    case PSMT4HL:
    case PSMT4HH:
        return 4;
    default:
        return 0;
    }
}

} // namespace gs

// Register images. Reserved bits are named pad*.
struct sceGsPrim
{
    uint64_t PRIM : 3, IIP : 1, TME : 1, FGE : 1, ABE : 1, AA1 : 1, FST : 1, CTXT : 1, FIX : 1, pad11 : 53;
};
struct sceGsPrmode
{
    uint64_t pad0 : 3, IIP : 1, TME : 1, FGE : 1, ABE : 1, AA1 : 1, FST : 1, CTXT : 1, FIX : 1, pad11 : 53;
};
struct sceGsPrmodecont
{
    uint64_t AC : 1, pad1 : 63;
};
struct sceGsRgbaq
{
    uint32_t R : 8, G : 8, B : 8, A : 8;
    float Q;
};
struct sceGsSt
{
    float S;
    float T;
};
struct sceGsUv
{
    uint64_t U : 14, pad14 : 2, V : 14, pad30 : 34;
};
struct sceGsXyzf
{
    uint64_t X : 16, Y : 16, Z : 24, F : 8;
};
struct sceGsXyz
{
    uint64_t X : 16, Y : 16, Z : 32;
};
struct sceGsFog
{
    uint64_t pad0 : 56, F : 8;
};
struct sceGsTex0
{
    uint64_t TBP0 : 14, TBW : 6, PSM : 6, TW : 4, TH : 4, TCC : 1, TFX : 2, CBP : 14, CPSM : 4, CSM : 1,
        CSA : 5, CLD : 3;
};
struct sceGsTex1
{
    uint64_t LCM : 1, pad1 : 1, MXL : 3, MMAG : 1, MMIN : 3, MTBA : 1, pad10 : 9, L : 2, pad21 : 11, K : 12,
        pad44 : 20;
};
struct sceGsTex2
{
    uint64_t pad0 : 20, PSM : 6, pad26 : 11, CBP : 14, CPSM : 4, CSM : 1, CSA : 5, CLD : 3;
};
struct sceGsClamp
{
    uint64_t WMS : 2, WMT : 2, MINU : 10, MAXU : 10, MINV : 10, MAXV : 10, pad44 : 20;
};
struct sceGsTexclut
{
    uint64_t CBW : 6, COU : 6, COV : 10, pad22 : 42;
};
struct sceGsTexa
{
    uint64_t TA0 : 8, pad8 : 7, AEM : 1, pad16 : 16, TA1 : 8, pad40 : 24;
};
struct sceGsXyoffset
{
    uint64_t OFX : 16, pad16 : 16, OFY : 16, pad48 : 16;
};
struct sceGsScissor
{
    uint64_t SCAX0 : 11, pad11 : 5, SCAX1 : 11, pad27 : 5, SCAY0 : 11, pad43 : 5, SCAY1 : 11, pad59 : 5;
};
struct sceGsAlpha
{
    uint64_t A : 2, B : 2, C : 2, D : 2, pad8 : 24, FIX : 8, pad40 : 24;
};
struct sceGsDthe
{
    uint64_t DTHE : 1, pad1 : 63;
};
struct sceGsColclamp
{
    uint64_t CLAMP : 1, pad1 : 63;
};
struct sceGsTest
{
    uint64_t ATE : 1, ATST : 3, AREF : 8, AFAIL : 2, DATE : 1, DATM : 1, ZTE : 1, ZTST : 2, pad19 : 45;
};
struct sceGsPabe
{
    uint64_t PABE : 1, pad1 : 63;
};
struct sceGsFba
{
    uint64_t FBA : 1, pad1 : 63;
};
struct sceGsFrame
{
    uint64_t FBP : 9, pad9 : 7, FBW : 6, pad22 : 2, PSM : 6, pad30 : 2, FBMSK : 32;
};
struct sceGsZbuf
{
    uint64_t ZBP : 9, pad9 : 15, PSM : 4, pad28 : 4, ZMSK : 1, pad33 : 31;
};
struct sceGsBitbltbuf
{
    uint64_t SBP : 14, pad14 : 2, SBW : 6, pad22 : 2, SPSM : 6, pad30 : 2, DBP : 14, pad46 : 2, DBW : 6,
        pad54 : 2, DPSM : 6, pad62 : 2;
};
struct sceGsTrxpos
{
    uint64_t SSAX : 11, pad11 : 5, SSAY : 11, pad27 : 5, DSAX : 11, pad43 : 5, DSAY : 11, DIR : 2, pad61 : 3;
};
struct sceGsTrxreg
{
    uint64_t RRW : 12, pad12 : 20, RRH : 12, pad44 : 20;
};
struct sceGsTrxdir
{
    uint64_t XDIR : 2, pad2 : 62;
};

// Privileged registers.
struct sceGsPmode
{
    uint64_t EN1 : 1, EN2 : 1, CRTMD : 3, MMOD : 1, AMOD : 1, SLBG : 1, ALP : 8, pad16 : 48;
};
struct sceGsSmode2
{
    uint64_t INT : 1, FFMD : 1, DPMS : 2, pad4 : 60;
};
struct sceGsDispfb
{
    uint64_t FBP : 9, FBW : 6, PSM : 5, pad20 : 12, DBX : 11, DBY : 11, pad54 : 10;
};
struct sceGsDisplay
{
    uint64_t DX : 12, DY : 11, MAGH : 4, MAGV : 2, pad29 : 3, DW : 12, DH : 11, pad55 : 9;
};
struct sceGsBgcolor
{
    uint64_t R : 8, G : 8, B : 8, pad24 : 40;
};
struct sceGsCsr
{
    uint64_t SIGNAL : 1, FINISH : 1, HSINT : 1, VSINT : 1, EDWINT : 1, pad5 : 3, FLUSH : 1, RESET : 1,
        pad10 : 2, NFIELD : 1, FIELD : 1, FIFO : 2, REV : 8, ID : 8, pad32 : 32;
};

// GIF tag: NLOOP, EOP, PRE, PRIM, FLG (0 PACKED, 1 REGLIST, 2 IMAGE), NREG (0 means 16) and 16 register
// descriptors of 4 bits in REGS.
struct alignas(16) sceGifTag
{
    uint64_t NLOOP : 15, EOP : 1, pad16 : 30, PRE : 1, PRIM : 11, FLG : 2, NREG : 4;
    uint64_t REGS;
};

static_assert(sizeof(sceGsFrame) == 8 && sizeof(sceGsTex0) == 8 && sizeof(sceGsDisplay) == 8,
              "register images");
static_assert(sizeof(sceGsRgbaq) == 8 && sizeof(sceGifTag) == 16, "register images");

// Packing helpers: the 64-bit value of a register image, and back.
template <typename T>
inline uint64_t gsRegisterValue(const T& image)
{
    static_assert(sizeof(T) == 8, "a register image is 64 bits");
    return __builtin_bit_cast(uint64_t, image);
}

template <typename T>
inline T gsRegisterImage(uint64_t value)
{
    static_assert(sizeof(T) == 8, "a register image is 64 bits");
    return __builtin_bit_cast(T, value);
}

// The PACKED formats of the GIF's vertex descriptors: a quadword's four words to the register's value.
// RGBAQ takes the Q of the last PACKED ST (its bits); XYZF2 and XYZF3 share a format, as do XYZ2 and XYZ3,
// ADC (bit 111) picking the non-drawing one.
inline uint64_t gsPackedRgbaq(const uint32_t* q, uint32_t qBits)
{
    return (q[0] & 0xFF) | (q[1] & 0xFF) << 8 | (q[2] & 0xFF) << 16 |
           static_cast<uint64_t>(q[3] & 0xFF) << 24 | static_cast<uint64_t>(qBits) << 32;
}

inline uint64_t gsPackedXyzf(const uint32_t* q)
{
    return (q[0] & 0xFFFF) | (q[1] & 0xFFFF) << 16 | static_cast<uint64_t>((q[2] >> 4) & 0xFFFFFF) << 32 |
           static_cast<uint64_t>((q[3] >> 4) & 0xFF) << 56;
}

inline uint64_t gsPackedXyz(const uint32_t* q)
{
    return (q[0] & 0xFFFF) | (q[1] & 0xFFFF) << 16 | static_cast<uint64_t>(q[2]) << 32;
}

inline bool gsPackedAdc(const uint32_t* q)
{
    return (q[3] & 0x8000) != 0;
}
