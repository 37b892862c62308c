/*
 * Keeps a table of C++ functions that stand in for VU1 microprograms and runs them when micro
 * memory holds their image. Registering a function writes a tagged image to main memory; once that
 * image is in micro memory, a start, continue or call at its address reads the tag back to a table
 * index and runs the function. The table is shared by all units, while registers, memories and the
 * resume point belong to each unit.
 */
#include "platform/hw/vu/VU_Unit.h"

#include "platform/host/EE_Memory.h"
#include "platform/hw/gif/GIF_Unit.h"
#include "platform/hw/gs/GS_Report.h"

#include <cstring>

namespace
{

struct ProgramEntry
{
    // The pointer is kept, not the text, so the string must outlive the table.
    const char* name;
    vuMicroprogram program;
    uint32_t quadwords;
    uint32_t image;
    uint32_t check;
};

ProgramEntry s_programs[vuUnit::c_maxPrograms];
int s_programCount = 0;

// Hashes the name's bytes, then mixes in the index, so one name at two indexes gives two different
// check words.
uint32_t CheckWord(int index, const char* name)
{
    uint32_t hash = 2166136261u;
    for (const char* c = name; *c != '\0'; ++c)
        hash = (hash ^ static_cast<uint8_t>(*c)) * 16777619u;
    return hash ^ (static_cast<uint32_t>(index) * 0x9E3779B9u);
}

} // namespace

uint32_t vuUnit::RegisterProgram(const char* name, vuMicroprogram program, uint32_t quadwords)
{
    // The function pointer is the key. Looking here first lets a repeated registration succeed
    // even when the table is full.
    for (int i = 0; i < s_programCount; ++i)
    {
        if (s_programs[i].program != program)
            continue;
        if (s_programs[i].quadwords != quadwords)
            gsReport("VU1: program \"%s\" registered again with %u quadwords (kept %u)", name, quadwords,
                     s_programs[i].quadwords);
        return s_programs[i].image;
    }
    // An image needs at least one quadword, since its first four words are the tag.
    if (s_programCount == c_maxPrograms || quadwords == 0 || program == nullptr)
    {
        gsReport("VU1: cannot register program \"%s\" (%u quadwords)", name, quadwords);
        return 0;
    }
    auto* image = static_cast<uint32_t*>(ee::Malloc(static_cast<size_t>(quadwords) * 16));
    if (image == nullptr)
    {
        gsReport("VU1: no main memory for the image of \"%s\"", name);
        return 0;
    }
    // The slot is taken only after the allocation succeeded, so a failure leaves the table
    // unchanged.
    int index = s_programCount++;
    ProgramEntry& entry = s_programs[index];
    entry.name = name;
    entry.program = program;
    entry.quadwords = quadwords;
    entry.image = ee::Address(image);
    entry.check = CheckWord(index, name);
    image[0] = c_signature;
    image[1] = static_cast<uint32_t>(index);
    image[2] = quadwords;
    image[3] = entry.check;
    // Filler varies with program and position: word 5 of index 2 is 0xA5020005. A one-quadword
    // image has none.
    for (uint32_t word = 4; word < quadwords * 4; ++word)
        image[word] = 0xA5000000u ^ (static_cast<uint32_t>(index) << 16) ^ word;
    return entry.image;
}

int vuUnit::ProgramIndex(const uint32_t* q)
{
    // The index is checked against the count before it is used to read the table.
    if (q[0] != c_signature || q[1] >= static_cast<uint32_t>(s_programCount))
        return -1;
    const ProgramEntry& entry = s_programs[q[1]];
    return q[2] == entry.quadwords && q[3] == entry.check ? static_cast<int>(q[1]) : -1;
}

const char* vuUnit::ProgramName(int index)
{
    return index >= 0 && index < s_programCount ? s_programs[index].name : "";
}

int vuUnit::ProgramCount()
{
    return s_programCount;
}

vuUnit::vuUnit(gifUnit* gif) : m_gif(gif)
{
    Reset();
}

void vuUnit::Reset()
{
    std::memset(m_data, 0, sizeof(m_data));
    std::memset(m_micro, 0, sizeof(m_micro));
    ResetRegisters();
    m_runs = 0;
}

void vuUnit::ResetRegisters()
{
    m_registers = Registers{};
    // VF0 is the constant (0, 0, 0, 1).
    m_registers.vf[0].w = 1.0f;
    m_itop = 0;
    m_top = 0;
    // -1 means there is nothing for MSCNT to continue.
    m_resumeProgram = -1;
    m_resumeAddress = 0;
    m_resumeEntry = 0;
    m_topProgram = -1;
    m_topAddress = 0;
}

// Each value of which has its own cached result; a failed lookup leaves it as it was.
int vuUnit::FindProgram(uint32_t instructionAddress, int which)
{
    Found& found = m_found[which];
    if (Unchanged(instructionAddress, found))
        return found.index;
    // An instruction is two words, so only an even address begins a quadword, where a tag can be.
    // Address 6 gives word 12, quadword 3.
    if ((instructionAddress & 1) != 0)
        return -1;
    const uint32_t* q = m_micro + (instructionAddress & (c_microInstructions - 1)) * 2;
    const int index = ProgramIndex(q);
    if (index >= 0)
    {
        std::memcpy(found.signature, q, sizeof(found.signature));
        found.index = index;
        found.program = s_programs[index].program;
    }
    return index;
}

void vuUnit::Start(uint32_t instructionAddress)
{
    int index = FindProgram(instructionAddress, 0);
    if (index < 0)
    {
        gsReport("VU1: MSCAL to instruction address %u finds no program", instructionAddress);
        return;
    }
    Run(s_programs[index].program, index, instructionAddress, 0);
}

void vuUnit::ContinueFound()
{
    if (m_resumeProgram < 0)
    {
        gsReport("VU1: MSCNT with no stopped program to continue");
        return;
    }
    // Micro memory may have been reloaded since the stop, so the tag must still name the same
    // program.
    if (FindProgram(m_resumeAddress, 0) != m_resumeProgram)
    {
        gsReport("VU1: MSCNT finds the image of \"%s\" at instruction address %u overwritten",
                 s_programs[m_resumeProgram].name, m_resumeAddress);
        // Dropping the resume point makes the next MSCNT report that no program is stopped.
        m_resumeProgram = -1;
        return;
    }
    Run(s_programs[m_resumeProgram].program, m_resumeProgram, m_resumeAddress, m_resumeEntry);
}

// Runs the callee directly from entry 0 rather than through Run, and looks it up in slot 1 so that
// the slot used by Start and ContinueFound keeps its result.
bool vuUnit::CallFound(uint32_t instructionAddress)
{
    int index = FindProgram(instructionAddress, 1);
    if (index < 0)
    {
        gsReport("VU1: call to instruction address %u finds no program", instructionAddress);
        return false;
    }
    s_programs[index].program(*this, 0);
    return true;
}
