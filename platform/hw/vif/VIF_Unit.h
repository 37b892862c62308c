#pragma once
// VIF1: decodes the VIF code stream that DMA channel 1 delivers and drives VU1 and the GIF.
//
// VIF code (32 bits): bits 0-15 IMMEDIATE, 16-23 NUM, 24-30 CMD, 31 the interrupt bit.
//   0x00 NOP        0x01 STCYCL (CL = imm bits 0-7, WL = bits 8-15)   0x04 ITOP (imm bits 0-9)
//   0x05 STMOD      0x06 MSKPATH3   0x07 MARK   0x10 FLUSHE   0x11 FLUSH   0x13 FLUSHA
//   0x14 MSCAL      0x15 MSCALF     0x17 MSCNT  (instruction address in imm)
//   0x20 STMASK (1 word follows)   0x30 STROW, 0x31 STCOL (4 words follow)
//   0x4A MPG (NUM instructions, 0 = 256, to imm; data on a 64-bit boundary)
//   0x50 DIRECT, 0x51 DIRECTHL (imm quadwords, 0 = 65,536, to GIF path 2; data on a quadword boundary)
//   0x60-0x7F UNPACK: CMD bit 4 mask, bits 2-3 VN, bits 0-1 VL; imm bits 0-9 address, 14 unsigned,
//             15 add TOPS; NUM quadwords written (0 = 256)
// Transfers with the hardware that feeds and waits on VU1 and the GIF run to completion at once, so
// the flushes only matter for their interrupt bit. A code with the interrupt bit stalls VIF1 after it
// has run and raises the VIF1 interrupt; FBRST.STC cancels the stall. An undefined code is reported
// and stalls VIF1 with ER1.

#include <cstddef>
#include <cstdint>

class gifUnit;
class vuUnit;

class vifUnit
{
public:
    // VIF1 registers.
    static constexpr uint32_t c_VIF1_STAT = 0x10003C00;
    static constexpr uint32_t c_VIF1_FBRST = 0x10003C10;
    static constexpr uint32_t c_VIF1_ERR = 0x10003C20;
    static constexpr uint32_t c_VIF1_MARK = 0x10003C30;
    static constexpr uint32_t c_VIF1_CYCLE = 0x10003C40;
    static constexpr uint32_t c_VIF1_MODE = 0x10003C50;
    static constexpr uint32_t c_VIF1_NUM = 0x10003C60;
    static constexpr uint32_t c_VIF1_MASK = 0x10003C70;
    static constexpr uint32_t c_VIF1_CODE = 0x10003C80;
    static constexpr uint32_t c_VIF1_ITOPS = 0x10003C90;
    static constexpr uint32_t c_VIF1_BASE = 0x10003CA0;
    static constexpr uint32_t c_VIF1_OFST = 0x10003CB0;
    static constexpr uint32_t c_VIF1_TOPS = 0x10003CC0;
    static constexpr uint32_t c_VIF1_ITOP = 0x10003CD0;
    static constexpr uint32_t c_VIF1_TOP = 0x10003CE0;
    static constexpr uint32_t c_VIF1_R0 = 0x10003D00;
    static constexpr uint32_t c_VIF1_C0 = 0x10003D40;
    // VIF0's first register, and its error register (the program masks its tag-mismatch errors at
    // start-up).
    static constexpr uint32_t c_VIF0_STAT = 0x10003800;
    static constexpr uint32_t c_VIF0_ERR = 0x10003820;

    // STAT bits.
    static constexpr uint32_t c_statVfs = 1u << 9;  // stalled by a forced break
    static constexpr uint32_t c_statVis = 1u << 10; // stalled by the interrupt bit
    static constexpr uint32_t c_statInt = 1u << 11;
    static constexpr uint32_t c_statEr1 = 1u << 13; // undefined code
    // FBRST bits.
    static constexpr uint32_t c_fbrstReset = 1u << 0;
    static constexpr uint32_t c_fbrstCancelStall = 1u << 3;
    // ERR bit: mask the interrupt bit.
    static constexpr uint32_t c_errMaskInterrupt = 1u << 0;

    vifUnit(vuUnit& vu, gifUnit& gif);

    // Decodes words of the stream. alignment is the position (0-3) of words[0] within its quadword.
    // Returns the words consumed: fewer than count when VIF1 stalls; the rest is fed again after the
    // stall is cancelled.
    size_t Process(const uint32_t* words, size_t count, uint32_t alignment);

    bool Stalled() const { return (m_stat & (c_statVis | c_statVfs | c_statEr1)) != 0; }
    // FBRST.STC: clears the stall and the interrupt and error flags.
    void CancelStall();

    // Register view for the I/O bus (address of a VIF1 register).
    uint32_t ReadRegister(uint32_t address) const;
    void WriteRegister(uint32_t address, uint32_t value);

    uint32_t Cycle() const { return m_cl | (m_wl << 8); }
    uint32_t Mask() const { return m_mask; }
    uint32_t Row(int i) const { return m_row[i]; }
    uint32_t Itops() const { return m_itops; }

    // Codes decoded since the last reset (tests, benchmarks).
    uint64_t Codes() const { return m_codes; }

    // FBRST.RST: registers and decoder to their reset state (CL = WL = 1).
    void Reset();

private:
    enum Phase : uint8_t
    {
        c_idle,
        c_stmask,
        c_strow,
        c_stcol,
        c_mpg,
        c_direct,
        c_unpack,
    };

    void Begin(uint32_t code, uint32_t position);
    // A code taken: CODE and NUM show it, and it counts.
    void Count(uint32_t code)
    {
        m_code = code;
        ++m_codes;
        m_num = (code >> 16) & 0xFF;
    }
    void SetRunStep();
    void Finish();
    void Fail(const char* what);
    void UnpackData(const uint32_t* words, size_t count);
    void DirectData(const uint32_t* words, size_t count);
    // Elements of an UNPACK from its element index, to data memory from its address.
    template <int c_vn, int c_vl>
    void UnpackElements(const uint8_t* source, uint32_t elements, uint32_t index, uint32_t address,
                        bool isUnsigned, bool masked);
    void UnpackOne(const uint8_t* source);
    // An UNPACK's first quadword: its immediate's address, from TOP with FLG.
    [[gnu::always_inline]] inline uint32_t UnpackAddress(uint32_t immediate) const;
    // UnpackElements of the format (VN << 2 | VL).
    void UnpackFormat(uint32_t format, const uint8_t* source, uint32_t elements, uint32_t index,
                      uint32_t address, bool isUnsigned, bool masked);
    // An UNPACK code at words[0] with all its data among the count words: decoded and run, returning the
    // words used; 0 (nothing done) when its data is not all here or Begin would report it.
    [[gnu::always_inline]] inline size_t UnpackWhole(const uint32_t* words, size_t count);
    // UnpackWhole of an unmasked format whose elements are written to data memory a step (m_runStep, 0
    // for none) apart, but for Count, left to the caller; 0 when it takes another way.
    template <int c_vn, int c_vl>
    [[gnu::always_inline]] inline size_t UnpackRun(uint32_t* memory, uint32_t step, const uint32_t* words,
                                                   size_t count);
    // From words[i]: the ITOPs, MSCNTs and UNPACKs that UnpackRun takes, run in turn. Returns the index of
    // the first code left for Process, or of the code after an MSCNT that left VIF1 stalled.
    [[gnu::always_inline]] inline size_t RunCodes(const uint32_t* words, size_t i, size_t count);

    vuUnit& m_vu;
    gifUnit& m_gif;

    // Registers.
    uint32_t m_stat = 0;
    uint32_t m_err = 0;
    uint32_t m_mark = 0;
    uint32_t m_cl = 1;
    uint32_t m_wl = 1;
    uint32_t m_mode = 0;
    // The quadwords between an unmasked UNPACK's elements when each is written where the last one's
    // step leaves it (no addition, every quadword written or one of each CL); 0 otherwise. Kept by
    // SetRunStep as STCYCL and STMOD change the cycle and the mode.
    uint32_t m_runStep = 1;
    uint32_t m_mask = 0;
    uint32_t m_code = 0;
    uint32_t m_itops = 0;
    uint32_t m_num = 0;
    uint32_t m_row[4] = {};
    uint32_t m_col[4] = {};

    // Decoder state of the code being executed.
    Phase m_phase = c_idle;
    uint32_t m_remaining = 0; // data words still expected
    uint32_t m_dataIndex = 0; // words of data received
    uint32_t m_directCarry[4] = {};
    uint32_t m_directCarryWords = 0;
    uint32_t m_mpgAddress = 0; // micro-memory word of the next MPG word

    // UNPACK state.
    uint32_t m_upAddress = 0;
    uint32_t m_upElements = 0;
    uint32_t m_upIndex = 0;
    uint32_t m_upElementBytes = 0;
    uint32_t m_upFormat = 0; // VN << 2 | VL
    bool m_upMasked = false;
    bool m_upUnsigned = false;
    uint8_t m_upCarry[16] = {};
    uint32_t m_upCarryBytes = 0;

    uint64_t m_codes = 0;
};
