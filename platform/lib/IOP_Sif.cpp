/*
 * Models the I/O processor with one state record, s_iop, and a block of host memory behind its
 * heap addresses. The set-up methods of iopProcessor store refusals, delays and failures there;
 * the sceSif calls consume them and record what the program did. A reboot drops the loaded modules
 * and heap blocks but keeps the configured behaviour, whereas Reset clears both. Heap blocks are
 * only entries in a table, and data reaches their memory through iopMemory, which sceSifSetDma
 * uses for its copies.
 */
#include "platform/lib/IOP_Sif.h"

#include "platform/host/HOST_Settings.h"
#include "platform/lib/IOP_SoundDriver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace host
{
namespace
{

constexpr int c_maxKnown = 24;
constexpr int c_maxFailPaths = 8;
constexpr int c_maxIopBlocks = 64;

const char* const c_standardModules[] = {
    "SIO2MAN.IRX", "PADMAN.IRX",  "MCMAN.IRX",   "MCSERV.IRX",  "LIBSD.IRX",
    "SDRDRV.IRX",  "MODMIDI.IRX", "MODHSYN.IRX", "CANTOR3.IRX",
};

// The sound driver's module: loading it starts the host driver's server.
constexpr const char* c_soundDriverModule = "CANTOR3.IRX";

// syncDelay is the setting and syncPollsLeft the countdown that each accepted reboot starts from
// it. A blockAddress of 0 marks a free table entry, which works because the heap starts above 0.
struct IopState
{
    int rebootRefusals = 0;
    int syncDelay = 0;
    int syncPollsLeft = 0;
    bool rebooting = false;
    int reboots = 0;
    char rebootImage[iopProcessor::c_pathBytes] = {};
    int failNext = 0;
    char failPaths[c_maxFailPaths][iopProcessor::c_pathBytes] = {};
    int failPathCount = 0;
    char known[c_maxKnown][32] = {};
    int knownCount = 0;
    char attempts[iopProcessor::c_maxRecords][iopProcessor::c_pathBytes] = {};
    int attemptCount = 0;
    char loaded[iopProcessor::c_maxRecords][32] = {};
    int loadedCount = 0;
    uint32_t blockAddress[c_maxIopBlocks] = {};
    uint32_t blockBytes[c_maxIopBlocks] = {};
    uint32_t heapUsed = 0;
};

// The IOP heap's addresses and the memory behind them.
constexpr uint32_t c_heapBase = 0x00100000;
// Neither a reboot nor Reset clears these bytes, so a new block can hold old data.
alignas(64) uint8_t s_iopMemory[iopProcessor::c_heapBytes];

IopState s_iop;

void Copy(char* out, size_t size, const char* in)
{
    std::snprintf(out, size, "%s", in);
}

// An empty part matches any text, so FailModulePath with an empty string makes every load fail.
bool ContainsNoCase(const char* text, const char* part)
{
    size_t n = std::strlen(part);
    for (const char* p = text; *p != '\0'; ++p)
        if (strncasecmp(p, part, n) == 0)
            return true;
    return n == 0;
}

// File name of a module path: after the last separator or device colon, without ";1".
void ModuleName(const char* path, char* out, size_t size)
{
    // The name is cut at the semicolon and upper-cased: cdrom0:/MODULES/sio2man.irx;1 gives
    // SIO2MAN.IRX. Names longer than the buffer are cut short.
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\' || *p == ':')
            name = p + 1;
    size_t i = 0;
    for (; name[i] != '\0' && name[i] != ';' && i + 1 < size; ++i)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    out[i] = '\0';
}

// Expects a name already upper-cased by ModuleName, since the standard list is compared exactly.
// Added names are stored as given and therefore compared without regard to case.
bool IsKnown(const char* name)
{
    for (const char* standard : c_standardModules)
        if (std::strcmp(standard, name) == 0)
            return true;
    for (int i = 0; i < s_iop.knownCount; ++i)
        if (strcasecmp(s_iop.known[i], name) == 0)
            return true;
    return false;
}

} // namespace

} // namespace host

using namespace host;

void iopProcessor::SetRebootRefusals(int count)
{
    s_iop.rebootRefusals = count;
}

void iopProcessor::SetSyncDelay(int polls)
{
    s_iop.syncDelay = polls;
}

void iopProcessor::FailModulePath(const char* text)
{
    if (text == nullptr)
    {
        s_iop.failPathCount = 0;
        return;
    }
    // Texts beyond the eighth are dropped silently.
    if (s_iop.failPathCount < c_maxFailPaths)
        Copy(s_iop.failPaths[s_iop.failPathCount++], c_pathBytes, text);
}

void iopProcessor::FailNextLoads(int count)
{
    s_iop.failNext = count;
}

void iopProcessor::AddKnownModule(const char* name)
{
    if (s_iop.knownCount < c_maxKnown)
        Copy(s_iop.known[s_iop.knownCount++], sizeof(s_iop.known[0]), name);
}

int iopProcessor::LoadAttempts()
{
    return s_iop.attemptCount;
}

const char* iopProcessor::LoadAttempt(int index)
{
    return index >= 0 && index < s_iop.attemptCount ? s_iop.attempts[index] : "";
}

int iopProcessor::LoadedModules()
{
    return s_iop.loadedCount;
}

const char* iopProcessor::LoadedModule(int index)
{
    return index >= 0 && index < s_iop.loadedCount ? s_iop.loaded[index] : "";
}

int iopProcessor::Reboots()
{
    return s_iop.reboots;
}

const char* iopProcessor::RebootImage()
{
    return s_iop.rebootImage;
}

uint32_t iopProcessor::HeapUsed()
{
    return s_iop.heapUsed;
}

void iopProcessor::Reset()
{
    s_iop = IopState{};
}

void sceSifInitRpc(unsigned int) {}

int sceSifRebootIop(const char* image)
{
    // A refused request uses up one refusal and changes nothing else, so modules and heap blocks
    // survive it.
    if (s_iop.rebootRefusals > 0)
    {
        --s_iop.rebootRefusals;
        return 0;
    }
    host::Copy(s_iop.rebootImage, sizeof(s_iop.rebootImage), image != nullptr ? image : "");
    ++s_iop.reboots;
    s_iop.rebooting = true;
    s_iop.syncPollsLeft = s_iop.syncDelay;
    // A reboot forgets the modules loaded before it.
    s_iop.loadedCount = 0;
    s_iop.heapUsed = 0;
    std::fill(std::begin(s_iop.blockAddress), std::end(s_iop.blockAddress), 0u);
    std::fill(std::begin(s_iop.blockBytes), std::end(s_iop.blockBytes), 0u);
    return 1;
}

int sceSifSyncIop()
{
    // Reports finished when no reboot is pending. With a delay of 2, the first two polls return 0
    // and the third returns 1; a negative count is never reduced, so the reboot stays unfinished.
    if (!s_iop.rebooting)
        return 1;
    if (s_iop.syncPollsLeft < 0)
        return 0;
    if (s_iop.syncPollsLeft > 0)
    {
        --s_iop.syncPollsLeft;
        return 0;
    }
    s_iop.rebooting = false;
    return 1;
}

int sceSifLoadModule(const char* path, int, const char*)
{
    if (path == nullptr)
        return -1;
    // Recorded before any check, so the attempts include loads that fail. Once the record is full,
    // later attempts are not kept.
    if (s_iop.attemptCount < iopProcessor::c_maxRecords)
        host::Copy(s_iop.attempts[s_iop.attemptCount++], iopProcessor::c_pathBytes, path);
    // Counted failures come first and are used up even by a path that would have failed anyway.
    if (s_iop.failNext > 0)
    {
        --s_iop.failNext;
        return -1;
    }
    for (int i = 0; i < s_iop.failPathCount; ++i)
        if (host::ContainsNoCase(path, s_iop.failPaths[i]))
            return -1;
    // The disc device answers only with a disc in the drive.
    if (strncasecmp(path, "cdrom0:", 7) == 0 && !hostSettings::Current().hasDisc)
        return -1;
    char name[32];
    host::ModuleName(path, name, sizeof(name));
    if (!host::IsKnown(name))
        return -1;
    if (s_iop.loadedCount < iopProcessor::c_maxRecords)
        host::Copy(s_iop.loaded[s_iop.loadedCount++], sizeof(s_iop.loaded[0]), name);
    // The exact comparison relies on ModuleName having upper-cased the name.
    if (std::strcmp(name, host::c_soundDriverModule) == 0)
        iopSoundDriver::Start();
    // The id is the number of modules recorded, so the first load after a reboot returns 1. It
    // stops rising when the record is full.
    return s_iop.loadedCount;
}

int sceSifInitIopHeap()
{
    return 0;
}

void* sceSifAllocIopHeap(unsigned int bytes)
{
    // Sizes are rounded up to 256 bytes: 1 becomes 256 and 257 becomes 512. A request of 0 stays
    // 0, and one within 255 of the 32-bit limit wraps to 0; both are rejected next.
    bytes = (bytes + 255) & ~255u;
    if (bytes == 0 || bytes > iopProcessor::c_heapBytes - s_iop.heapUsed)
        return nullptr;
    // The lowest gap of the heap's range that holds the block, so that addresses stay inside the
    // range the IOP memory backs however often blocks come and go.
    uint32_t at = host::c_heapBase;
    // Each overlap moves the candidate to the end of the block in the way. The table is not sorted
    // by address, so passes repeat until one finds no overlap. With a free gap of 256 bytes at
    // 0x100000 and a block from 0x100100 to 0x100300, a 512-byte request moves to 0x100300.
    for (bool moved = true; moved;)
    {
        moved = false;
        for (int i = 0; i < host::c_maxIopBlocks; ++i)
            if (s_iop.blockAddress[i] != 0 && s_iop.blockAddress[i] < at + bytes &&
                at < s_iop.blockAddress[i] + s_iop.blockBytes[i])
            {
                at = s_iop.blockAddress[i] + s_iop.blockBytes[i];
                moved = true;
            }
    }
    // The budget test above counts free bytes in total; this one catches a heap whose free bytes
    // are too scattered to hold the block.
    if (at + bytes > host::c_heapBase + iopProcessor::c_heapBytes)
        return nullptr;
    for (int i = 0; i < host::c_maxIopBlocks; ++i)
    {
        if (s_iop.blockAddress[i] != 0)
            continue;
        s_iop.blockAddress[i] = at;
        s_iop.blockBytes[i] = bytes;
        s_iop.heapUsed += bytes;
        return reinterpret_cast<void*>(static_cast<uintptr_t>(at));
    }
    // All 64 table entries are taken, even though the bytes would have fitted.
    return nullptr;
}

int sceSifFreeIopHeap(void* address)
{
    uint32_t value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
    for (int i = 0; i < host::c_maxIopBlocks; ++i)
    {
        // Only the exact start address of a block frees it; null, an address inside a block or a
        // second free gives -1.
        if (value != 0 && s_iop.blockAddress[i] == value)
        {
            s_iop.heapUsed -= s_iop.blockBytes[i];
            s_iop.blockAddress[i] = 0;
            s_iop.blockBytes[i] = 0;
            return 0;
        }
    }
    return -1;
}

int sceFsReset()
{
    return 0;
}

uint8_t* iopMemory(uint32_t address, uint32_t bytes)
{
    // The size is tested first so that the subtraction from c_heapBytes cannot wrap. Only the heap
    // range is checked, not whether a block is allocated there.
    if (address < host::c_heapBase || bytes > iopProcessor::c_heapBytes ||
        address - host::c_heapBase > iopProcessor::c_heapBytes - bytes)
        return nullptr;
    return host::s_iopMemory + (address - host::c_heapBase);
}

int sceSifSetDma(const sceSifDmaData* transfers, int count)
{
    // The copy is done at once; each transfer's id is its sequence number, > 0.
    static int s_nextId = 0;
    for (int i = 0; i < count; ++i)
    {
        const sceSifDmaData& t = transfers[i];
        uint8_t* destination = iopMemory(t.addr, t.size);
        // Transfers listed before the failing one have already been copied when 0 is returned.
        if (destination == nullptr || t.data == nullptr)
            return 0;
        std::memcpy(destination, t.data, t.size);
    }
    // Ids run from 1 to 0x7FFF and then start again at 1, so 0 stays free to mean failure.
    s_nextId = s_nextId % 0x7FFF + 1;
    return s_nextId;
}

int sceSifDmaStat(int)
{
    return -1;
}
