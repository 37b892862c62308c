#pragma once
// Vector unit 1: 16 KiB of data memory (1,024 quadwords), 16 KiB of micro memory (2,048 64-bit
// instructions), the vector and integer registers, and the microprograms.
//
// The microprograms are C++ functions. Each registers a microcode image in main memory of the size
// its program has on the console; the first quadword of the image holds a signature naming the
// function. The image travels like real microcode (DMA "ref" tags, VIF MPG into micro memory), and
// MSCAL/MSCNT find the function by reading the signature at the called micro-memory address, so a
// wrong placement or upload shows up as a missing program.
//
// Image signature (first quadword):
//   word 0  0x50315556 ("VU1P")
//   word 1  registry index
//   word 2  image size in quadwords
//   word 3  check word derived from the index and the name
// The rest of the image is a fixed pattern of the registry index, so misplaced chunks are visible.

#include "platform/hw/gif/GIF_Unit.h"
#include "platform/hw/vu/VU_Math.h"

#include <cstdint>

class vuUnit;

// A microprogram. entry is the instruction offset in its image at which it (re)starts: 0 for MSCAL,
// the offset given to vuUnit::Stop for MSCNT. It returns where the program ends (E bit) or returns
// to its caller (JR).
using vuMicroprogram = void (*)(vuUnit& vu, uint32_t entry);

class vuUnit
{
public:
    static constexpr uint32_t c_dataQuadwords = 1024;
    static constexpr uint32_t c_microInstructions = 2048;
    static constexpr uint32_t c_signature = 0x50315556;
    static constexpr int c_maxPrograms = 64;

    // Registers a microprogram and returns the main-memory address of its image (16-byte aligned,
    // quadwords x 16 bytes). The same function registered again returns its first image. Returns 0
    // (reported) when the registry is full, the size is 0 or main memory is exhausted.
    static uint32_t RegisterProgram(const char* name, vuMicroprogram program, uint32_t quadwords);
    // Registry look-ups: the index named by a signature quadword, or -1 when it is not one.
    static int ProgramIndex(const uint32_t* quadword);
    static const char* ProgramName(int index);
    static int ProgramCount();

    explicit vuUnit(gifUnit* gif);

    struct Registers
    {
        vuVector vf[32]; // vf[0] reads (0, 0, 0, 1); programs leave it alone
        int32_t vi[16];  // 16-bit values; vi[0] is 0
        vuVector acc;
        float q, p, i;
    };
    Registers& Regs() { return m_registers; }

    // Data memory; quadword addresses wrap modulo 1,024.
    uint32_t* Data() { return m_data; }
    const uint32_t* Data() const { return m_data; }
    uint32_t& Word(uint32_t quadword, int field)
    {
        return m_data[(quadword & (c_dataQuadwords - 1)) * 4 + field];
    }
    float Float(uint32_t quadword, int field) const
    {
        return __builtin_bit_cast(float, m_data[(quadword & (c_dataQuadwords - 1)) * 4 + field]);
    }
    void SetFloat(uint32_t quadword, int field, float v)
    {
        m_data[(quadword & (c_dataQuadwords - 1)) * 4 + field] = __builtin_bit_cast(uint32_t, v);
    }
    vuVector Load(uint32_t quadword) const
    {
        const uint32_t* q = m_data + (quadword & (c_dataQuadwords - 1)) * 4;
        return {__builtin_bit_cast(float, q[0]), __builtin_bit_cast(float, q[1]), __builtin_bit_cast(float, q[2]),
                __builtin_bit_cast(float, q[3])};
    }
    void Store(uint32_t quadword, const vuVector& v)
    {
        uint32_t* q = m_data + (quadword & (c_dataQuadwords - 1)) * 4;
        q[0] = __builtin_bit_cast(uint32_t, v.x);
        q[1] = __builtin_bit_cast(uint32_t, v.y);
        q[2] = __builtin_bit_cast(uint32_t, v.z);
        q[3] = __builtin_bit_cast(uint32_t, v.w);
    }

    // Micro memory as 32-bit words (two per instruction).
    uint32_t* Micro() { return m_micro; }
    const uint32_t* Micro() const { return m_micro; }

    // ITOP and TOP as the running program reads them (XITOP, XTOP); VIF1 sets them at MSCAL and MSCNT.
    uint32_t Itop() const { return m_itop; }
    uint32_t Top() const { return m_top; }
    void SetItop(uint32_t value) { m_itop = value & 0x3FF; }
    void SetTop(uint32_t value) { m_top = value & 0x3FF; }

    // MSCAL: runs the program whose image starts at the instruction address. A missing signature is
    // reported and nothing runs.
    void Start(uint32_t instructionAddress);
    // MSCNT: resumes the program that last stopped, at its resume offset. Nothing to resume is reported.
    void Continue()
    {
        if (m_resumeProgram < 0 || m_found[0].index != m_resumeProgram ||
            !Unchanged(m_resumeAddress, m_found[0]))
        {
            ContinueFound();
            return;
        }
        Run(m_found[0].program, m_resumeProgram, m_resumeAddress, m_resumeEntry);
    }
    // From a running program: calls the program at the instruction address (JALR); false when none.
    bool CallProgram(uint32_t instructionAddress)
    {
        if (m_found[1].program == nullptr || !Unchanged(instructionAddress, m_found[1]))
            return CallFound(instructionAddress);
        m_found[1].program(*this, 0);
        return true;
    }
    // From a running program: the program ends here and MSCNT resumes it at entry.
    void Stop(uint32_t entry)
    {
        if (m_topProgram < 0)
            return;
        m_resumeProgram = m_topProgram;
        m_resumeAddress = m_topAddress;
        m_resumeEntry = entry;
    }
    // From a running program: sends the GIF packet at the data-memory quadword to path 1.
    void XgKick(uint32_t quadword)
    {
        if (m_gif != nullptr)
            m_gif->Kick(m_data, quadword);
    }

    // Microprograms started (MSCAL and MSCNT) since the last reset.
    uint64_t Runs() const { return m_runs; }

    // Memories and registers to zero, nothing to resume.
    void Reset();
    // The unit's reset (sceDevVu1Reset): registers to zero, nothing to resume; memories stay.
    void ResetRegisters();

private:
    // The image each kind of call last found: its signature quadword, index and program (none yet: -1 and
    // null). The same four words name the same program again (the registry only grows), so a call to an
    // unchanged image skips the look-up.
    struct Found
    {
        alignas(16) uint32_t signature[4];
        int index;
        vuMicroprogram program;
    };
    // The registry index of the image at the instruction address, or -1. which: the kind of call (0 MSCAL
    // and MSCNT, 1 a program's), whose last image found is kept.
    int FindProgram(uint32_t instructionAddress, int which);
    // True when the instruction address holds the image found last.
    bool Unchanged(uint32_t instructionAddress, const Found& found) const
    {
        // Images begin on quadwords: an odd instruction address holds no signature.
        if ((instructionAddress & 1) != 0)
            return false;
        const uint32_t* q = m_micro + (instructionAddress & (c_microInstructions - 1)) * 2;
#if defined(__SSE2__)
        const __m128i same =
            _mm_cmpeq_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(q)),
                            _mm_load_si128(reinterpret_cast<const __m128i*>(found.signature)));
        return _mm_movemask_epi8(same) == 0xFFFF;
#else
        return q[0] == found.signature[0] && q[1] == found.signature[1] && q[2] == found.signature[2] &&
               q[3] == found.signature[3];
#endif
    }
    // CallProgram and Continue by a look-up of the image.
    bool CallFound(uint32_t instructionAddress);
    void ContinueFound();
    // Runs the program of the registry index from the image at the instruction address, as MSCAL or MSCNT.
    void Run(vuMicroprogram program, int index, uint32_t instructionAddress, uint32_t entry)
    {
        m_resumeProgram = -1;
        m_topProgram = index;
        m_topAddress = instructionAddress;
        ++m_runs;
        program(*this, entry);
        m_topProgram = -1;
    }

    gifUnit* m_gif;
    alignas(16) uint32_t m_data[c_dataQuadwords * 4];
    alignas(16) uint32_t m_micro[c_microInstructions * 2];
    Registers m_registers;
    uint32_t m_itop = 0;
    uint32_t m_top = 0;
    int m_resumeProgram = -1;
    uint32_t m_resumeAddress = 0; // instruction address of the stopped program's image
    uint32_t m_resumeEntry = 0;
    int m_topProgram = -1; // program started by MSCAL/MSCNT, while it runs
    uint32_t m_topAddress = 0;
    uint64_t m_runs = 0;
    Found m_found[2] = {{{}, -1, nullptr}, {{}, -1, nullptr}};
};
