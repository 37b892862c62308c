/*
 * Reads one open file by a route chosen at open: sector reads from the disc into a ring buffer,
 * the drive library's streaming, or descriptor reads from the host. On the sector route PreRead
 * fetches ahead of the reader, SectorRead waits for bytes to arrive and Take copies them out,
 * dropping carriage returns in text mode. The files share a single drive, so s_discOwner names the
 * one whose read is running and PollDisc hands it the result. A disc search, a new read or the
 * release of the ring has to wait until the drive is idle.
 */
#include "files/HR_FileRepDisk.h"

#include "files/HR_Directory.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

#include "platform/host/HOST_Clock.h"
#include "platform/lib/CD_Drive.h"
#include "platform/lib/EE_Kernel.h"
#include "platform/lib/IOP_File.h"
#include "platform/lib/IOP_Sif.h"

#include <climits>
#include <cstring>

namespace
{

constexpr uint8_t c_cr = 13;
constexpr uint8_t c_lf = 10;
constexpr int c_keepBytes = 2 * hrFileRepDisk::c_sectorBytes;
constexpr unsigned c_streamBufferBytes = hrFileRepDisk::c_streamSectors * hrFileRepDisk::c_sectorBytes + 16;
// Retry count 255, nominal speed slowing down on errors, 2,048-byte sectors.
const sceCdRMode c_readMode = {255, 1, 0, 0};
const sceCdRMode c_streamMode = {0, 0, 0, 0};
// A drive that has not answered for this long never will (the 32-bit cycle counter wraps after
// about 14.5 seconds, so the bound stays below that).
constexpr uint32_t c_discAnswerCycles = 10 * static_cast<uint32_t>(ee::c_cpuCyclesPerSecond);

// Wraps an index into the ring by masking, which needs c_ringBytes to be a power of two. The
// difference of two indexes may be negative: Ring(-1) gives c_ringBytes - 1, the right distance
// across the wrap.
int Ring(int index)
{
    return index & (hrFileRepDisk::c_ringBytes - 1);
}

class DiscDeadline
{
public:
    bool Passed() const { return ee::GetCop0Count() - m_start > c_discAnswerCycles; }

private:
    uint32_t m_start = ee::GetCop0Count();
};

} // namespace

// Set by IssueRead and cleared by PollDisc when the read ends. Close waits for the drive on a
// sector file, so this never points at a destroyed one.
hrFileRepDisk* hrFileRepDisk::s_discOwner = nullptr;

hrFileRepDisk::~hrFileRepDisk()
{
    Close();
}

// Returns true while the drive is busy. Once it is idle, the error goes to the file that started
// the read, whichever file is polling, before another read can replace it.
bool hrFileRepDisk::PollDisc()
{
    if (sceCdSync(1) != 0)
        return true;
    if (s_discOwner != nullptr)
    {
        s_discOwner->m_readDone = true;
        s_discOwner->m_readError = sceCdGetError();
        s_discOwner = nullptr;
    }
    return false;
}

void hrFileRepDisk::WaitForDisc(const char* operation) const
{
    DiscDeadline deadline;
    while (PollDisc())
    {
        if (deadline.Passed())
            KSW_FATAL("hrFileRepDisk::%s() -- disc not answering (%s)", operation, m_devicePath.c_str());
        ee::IdleWait();
    }
}

bool hrFileRepDisk::Open(const kswString& name, const kswString& mode)
{
    Close();
    bool sectorRead = false;
    if (!RecastFilename(name, mode, m_devicePath, sectorRead))
        return false;
    // The write half is not reachable through hrFile, so only reads are supported.
    if (mode[0] != 'r')
        return false;
    if (mode.size() >= 2 && mode[1] != 't' && mode[1] != 'b')
        return false;
    bool binary = mode.size() >= 2 && mode[1] == 'b';
    bool stream = mode.size() >= 3 && mode[2] == 's';
    // Off final media the stream would be looked up on the disc but read from nowhere.
    if (stream && !g_kswUseFinalMedia)
        return false;

    if (sectorRead || stream)
    {
        WaitForDisc("Open");
        size_t colon = m_devicePath.find(':');
        const char* discPath = m_devicePath.c_str() + (colon == kswString::npos ? 0 : colon + 1);
        sceCdlFILE file;
        if (sceCdSearchFile(&file, discPath) == 0 || file.size > static_cast<uint32_t>(INT_MAX))
            return false;
        m_file.sector = file.lsn;
        m_file.size = file.size;
        std::memcpy(m_file.name, file.name, sizeof(m_file.name));
        std::memcpy(m_file.date, file.date, sizeof(m_file.date));
        m_size = static_cast<int>(file.size);
    }
    else
    {
        int fd = sceOpen(m_devicePath.c_str(), SCE_RDONLY);
        if (fd < 0)
            return false;
        int size = sceLseek(fd, 0, SCE_SEEK_END);
        if (size < 0 || sceLseek(fd, 0, SCE_SEEK_SET) != 0)
        {
            // m_open is not set yet, so Close would do nothing and the descriptor has to be closed
            // here.
            sceClose(fd);
            return false;
        }
        m_fd = fd;
        m_size = size;
    }

    if (stream)
    {
        m_iopStreamBuffer = sceSifAllocIopHeap(c_streamBufferBytes);
        if (m_iopStreamBuffer == nullptr)
            KSW_FATAL("Unable to allocate memory from Sif heap\n");
        WaitForDisc("Open");
        // Rounds up to 16 bytes, 0x1004 becoming 0x1010. The unrounded pointer is kept, since that
        // is the one to free.
        uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_iopStreamBuffer));
        if (sceCdStInit(c_streamSectors, c_streamBanks, (address + 15) & ~15u) == 0 ||
            sceCdStStart(m_file.sector, &c_streamMode) == 0)
        {
            sceCdStStop();
            sceSifFreeIopHeap(m_iopStreamBuffer);
            m_iopStreamBuffer = nullptr;
            return false;
        }
        m_streaming = true;
    }

    m_open = true;
    m_readMode = true;
    m_binary = binary;
    m_sectorRead = sectorRead;
    m_position = 0;
    m_ring = static_cast<uint8_t*>(m_ringBlock.Allocate(c_ringBytes, 128));
    m_fillEnd = m_readIndex = m_keepIndex = m_pendingEnd = m_nextSector = 0;
    m_inFlight = false;
    m_failures = 0;
    m_readFailed = false;
    if (m_sectorRead)
        PreRead();
    return true;
}

bool hrFileRepDisk::Close()
{
    if (!m_open)
        return false;
    if (m_streaming)
    {
        sceCdStStop();
        sceSifFreeIopHeap(m_iopStreamBuffer);
        m_iopStreamBuffer = nullptr;
    }
    else if (m_sectorRead)
    {
        // The drive still writes into the ring until its read has finished.
        WaitForDisc("Close");
        m_inFlight = false;
    }
    else
    {
        sceClose(m_fd);
    }
    m_noWait = false;
    FlushCache(0);
    m_streaming = false;
    m_fd = 0;
    m_open = false;
    m_size = 0;
    m_position = 0;
    m_ring = nullptr;
    m_ringBlock.Deallocate();
    return true;
}

// Waits until the drive is free and accepts the read, then makes this file its owner. The sectors
// must fit between m_fillEnd and the end of the ring, as one read does not wrap. m_fillEnd stays
// put, so a repeat after an error lands in the same place.
void hrFileRepDisk::IssueRead(uint32_t sector, int count)
{
    DiscDeadline deadline;
    // A finished read is credited to its file before the next one takes the drive.
    while (PollDisc() ||
           sceCdRead(sector, static_cast<uint32_t>(count), m_ring + m_fillEnd, &c_readMode) == 0)
    {
        if (deadline.Passed())
            KSW_FATAL("hrFileRepDisk::PreRead() -- disc refuses to read (%s)", m_devicePath.c_str());
        ee::IdleWait();
    }
    s_discOwner = this;
    m_inFlight = true;
    m_readDone = false;
    m_pendingSector = sector;
    m_pendingCount = count;
}

// Takes in a finished read and starts the next without waiting for its data. While the drive is
// busy it does nothing, so it has to be called again. Bytes count as arrived once m_fillEnd moves
// up to m_pendingEnd.
void hrFileRepDisk::PreRead()
{
    if (PollDisc())
        return;
    if (m_inFlight)
    {
        m_inFlight = false;
        if (int error = m_readError; error != 0)
        {
            if (++m_failures > c_readRetries)
            {
                // The sectors never arrived: the ring ends where the data does.
                m_readFailed = true;
                m_pendingEnd = m_fillEnd;
                kswTraceOutput("hrFileRepDisk: disc error 0x%02X reading sector %u of %s\n", error,
                               m_pendingSector, m_devicePath.c_str());
                return;
            }
            IssueRead(m_pendingSector, m_pendingCount);
            return;
        }
        m_failures = 0;
    }
    m_fillEnd = m_pendingEnd;
    if (m_readFailed)
        return;

    // One sector stays behind the read index for short backward seeks.
    int behind = Ring(m_readIndex - m_keepIndex);
    // With 2,048-byte sectors and 5,000 bytes behind, the keep index moves on by 4,096 - 2,048 =
    // 2,048 and 2,952 bytes stay. Moving by whole sectors keeps it on a sector boundary.
    if (behind >= c_keepBytes)
        m_keepIndex = Ring(m_keepIndex + (behind & ~(c_sectorBytes - 1)) - c_sectorBytes);

    // The fill end must not reach the keep index from behind, as equal indexes mean an empty ring,
    // so one sector stays unused. Otherwise the space runs to the end of the ring: with eight
    // sectors, keep at 0 and fill end at 6, one is free; with keep at 2, two are, and the fill end
    // returns to 0.
    int free = 0;
    if (m_fillEnd < m_keepIndex)
        free = (m_keepIndex - m_fillEnd) / c_sectorBytes - 1;
    else
        free = (c_ringBytes - m_fillEnd) / c_sectorBytes - (m_keepIndex == 0 ? 1 : 0);
    int64_t fileSectors = (static_cast<int64_t>(m_size) + c_sectorBytes - 1) / c_sectorBytes;
    int64_t left = fileSectors - m_nextSector;
    int count = left < free ? static_cast<int>(left) : free;
    if (count <= 0)
        return;
    // The first read after an open or a far seek is short, so that its data comes soon.
    if (m_fillEnd == 0 && m_keepIndex == 0 && count >= 3)
        count = 2;
    IssueRead(m_file.sector + static_cast<uint32_t>(m_nextSector), count);
    m_nextSector += count;
    m_pendingEnd = Ring(m_fillEnd + count * c_sectorBytes);
}

// Copies up to wanted bytes from the read index and returns the number stored. The caller limits
// available to the unbroken bytes before the ring's end. In text mode more may be taken than
// stored: of the four bytes a, CR, LF, b three are stored, while read index and position move by
// four.
int hrFileRepDisk::Take(uint8_t* out, int wanted, int available)
{
    const uint8_t* in = m_ring + m_readIndex;
    int taken = 0;
    int stored = 0;
    if (m_binary)
    {
        taken = stored = wanted < available ? wanted : available;
        std::memcpy(out, in, static_cast<size_t>(stored));
    }
    else
    {
        // Runs between carriage returns are copied whole.
        while (taken < available && stored < wanted)
        {
            int run = available - taken < wanted - stored ? available - taken : wanted - stored;
            const void* cr = std::memchr(in + taken, c_cr, static_cast<size_t>(run));
            int plain =
                cr != nullptr ? static_cast<int>(static_cast<const uint8_t*>(cr) - (in + taken)) : run;
            std::memcpy(out + stored, in + taken, static_cast<size_t>(plain));
            stored += plain;
            taken += plain + (cr != nullptr ? 1 : 0);
        }
    }
    // The host's ring is refilled from its start, the disc's wraps.
    m_readIndex = m_sectorRead ? Ring(m_readIndex + taken) : m_readIndex + taken;
    m_position += taken;
    return stored;
}

int hrFileRepDisk::SectorRead(uint8_t* out, int total)
{
    PreRead();
    int stored = 0;
    DiscDeadline deadline;
    while (stored < total)
    {
        // Bytes that have arrived from the read index on, up to the end of the ring; none while the
        // read index lies beyond the data (after a far seek, before its read has arrived).
        int valid = Ring(m_fillEnd - m_keepIndex);
        int at = Ring(m_readIndex - m_keepIndex);
        int available = at <= valid ? valid - at : 0;
        if (available > c_ringBytes - m_readIndex)
            available = c_ringBytes - m_readIndex;
        // The last sector is read whole but may be only partly file: 5,000 bytes need three
        // sectors, 6,144 bytes, whose last 1,144 must not be handed out.
        if (available > m_size - m_position)
            available = m_size - m_position;
        if (available <= 0)
        {
            if (m_position >= m_size || m_readFailed)
                return stored;
            if (deadline.Passed())
                KSW_FATAL("hrFileRepDisk::Read() -- disc not answering (%s)", m_devicePath.c_str());
            ee::IdleWait();
            PreRead();
            continue;
        }
        stored += Take(out + stored, total - stored, available);
        // Restarted after every delivery, so the limit bounds a stall and not the length of a
        // large read.
        deadline = DiscDeadline();
    }
    PreRead();
    return stored;
}

// Refills only an emptied buffer and from index 0, so m_fillEnd is also the number of bytes the
// last sceRead gave. Seek relies on that to move inside the buffer.
int hrFileRepDisk::HostRead(uint8_t* out, int total)
{
    int stored = 0;
    while (stored < total)
    {
        int available = m_fillEnd - m_readIndex;
        if (available > 0)
        {
            stored += Take(out + stored, total - stored, available);
            continue;
        }
        // A failing host read ends the read rather than being asked again forever.
        int got = sceRead(m_fd, m_ring, c_ringBytes);
        if (got <= 0)
            return stored;
        m_fillEnd = got;
        m_readIndex = 0;
    }
    return stored;
}

int hrFileRepDisk::Read(void* buffer, int size, int count)
{
    if (!m_open || size <= 0 || count <= 0 || static_cast<int64_t>(size) * count > INT_MAX)
        return 0;
    int total = size * count;
    if (m_streaming)
    {
        uint32_t error = 0;
        int sectors = sceCdStRead(static_cast<uint32_t>(total / c_sectorBytes),
                                  static_cast<uint32_t*>(buffer), 1, &error);
        if (error != 0)
            return static_cast<int>(error);
        return sectors * c_sectorBytes;
    }
    uint8_t* out = static_cast<uint8_t*>(buffer);
    int stored = m_sectorRead ? SectorRead(out, total) : HostRead(out, total);
    return stored == total ? count : stored / size;
}

bool hrFileRepDisk::ReadReq(void* buffer, int size, int count)
{
    if (!m_noWait)
        KSW_FATAL("File not opened in NOWAIT state\n");
    return sceRead(m_fd, buffer, size * count) >= 0;
}

bool hrFileRepDisk::ReadReqComplete()
{
    if (!m_noWait)
        KSW_FATAL("File not opened in NOWAIT state\n");
    int status = 0;
    sceIoctl(m_fd, 1, &status);
    return status == 0;
}

int hrFileRepDisk::Getc()
{
    uint8_t c = 0;
    if (!m_open || Read(&c, 1, 1) != 1)
        return -1;
    return static_cast<int8_t>(c);
}

int hrFileRepDisk::Getwc()
{
    return -1;
}

// Ends at a line feed or a zero byte; carriage returns are dropped even in binary mode. An empty
// line and the end of the file both return an empty string, so loops should test Eof.
kswString hrFileRepDisk::Gets()
{
    kswString line;
    uint8_t c = 0;
    while (m_open && Read(&c, 1, 1) == 1)
    {
        if (c == c_cr)
            continue;
        if (c == 0 || c == c_lf)
            break;
        line += static_cast<char>(c);
    }
    return line;
}

bool hrFileRepDisk::Seek(int offset, hrSeekType type)
{
    if (!m_open || m_streaming)
        return false;
    int64_t target = 0;
    switch (type)
    {
    case hrSeekType_Start:
        target = offset;
        break;
    case hrSeekType_End:
        target = static_cast<int64_t>(m_size) + offset;
        break;
    case hrSeekType_Current:
        target = static_cast<int64_t>(m_position) + offset;
        break;
    default:
        return false;
    }
    // Summed in 64 bits, then clamped: in a file of 1,000 bytes, -100 from the end gives 900 and
    // +100 gives 1,000.
    target = target < 0 ? 0 : target > m_size ? m_size : target;
    int delta = static_cast<int>(target - m_position);

    if (m_sectorRead)
    {
        m_position = static_cast<int>(target);
        int valid = Ring(m_fillEnd - m_keepIndex);
        int at = Ring(m_readIndex - m_keepIndex);
        int ahead = at <= valid ? valid - at : 0;
        if ((delta <= 0 && at >= -delta) || (delta > 0 && ahead >= delta))
        {
            m_readIndex = Ring(m_readIndex + delta);
            return true;
        }
        // Too far: the ring starts again at the target's sector, once the read in flight is over.
        WaitForDisc("Seek");
        m_inFlight = false;
        m_failures = 0;
        m_readFailed = false;
        m_fillEnd = m_keepIndex = m_pendingEnd = 0;
        // Target 5,000 restarts the ring at sector 2 with the read index at 904, its offset there.
        // Until that sector arrives the index lies past the data, which SectorRead treats as
        // nothing available.
        m_readIndex = static_cast<int>(target % c_sectorBytes);
        m_nextSector = static_cast<int>(target / c_sectorBytes);
        PreRead();
        WaitForDisc("Seek");
        return true;
    }

    if ((delta <= 0 && -delta <= m_readIndex) || (delta > 0 && delta < m_fillEnd - m_readIndex))
    {
        m_readIndex += delta;
        m_position = static_cast<int>(target);
        return true;
    }
    // The device stands at the end of the buffered bytes, not at m_position, so the seek is
    // absolute and the buffer is dropped first.
    m_fillEnd = m_readIndex = 0;
    int position = sceLseek(m_fd, static_cast<int>(target), SCE_SEEK_SET);
    if (position < 0)
        return false;
    m_position = position;
    return true;
}

int hrFileRepDisk::Tell() const
{
    // Counts raw bytes, including the carriage returns dropped in text mode, so the value can go
    // back to Seek.
    return m_position;
}

int hrFileRepDisk::Size() const
{
    return m_open ? m_size : 0;
}

bool hrFileRepDisk::Eof() const
{
    // True as soon as the last byte is consumed. After a failed disc read the position stays short
    // of the size, so a reading loop must also stop on a short Read.
    return !m_open || m_position >= m_size;
}

int hrFileRepDisk::Write(const void*, int, int)
{
    return 0;
}

int hrFileRepDisk::Putc(int)
{
    return -1;
}

int hrFileRepDisk::Putwc(int)
{
    return -1;
}
