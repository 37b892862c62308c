/*
 * Gives host files ranges of sector numbers on demand and turns sector reads back into file reads.
 * Search resolves a path and appends an entry to one static table; ReadSectors looks sectors up
 * there, so a file's data can be read only after a search has placed it. Entries keep their index
 * and range until Reset, and one descriptor stays open between reads.
 */
#include "platform/host/CD_Disc.h"

#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host
{
namespace
{

constexpr size_t c_filePathBytes = 512;

struct DiscFile
{
    char path[c_filePathBytes];
    uint32_t sector;
    uint32_t sectors;
    uint32_t size;
};

struct DiscState
{
    DiscFile files[hostCdDisc::c_maxFiles];
    int count = 0;
    // Only grows between resets, which keeps the table in the ascending order FileOf relies on.
    uint32_t nextSector = hostCdDisc::c_firstFileSector;
    int openFile = -1; // the file whose descriptor is kept between reads
    int fd = -1;
};

DiscState s_disc;

void CloseCached()
{
    if (s_disc.fd >= 0)
        close(s_disc.fd);
    s_disc.fd = -1;
    s_disc.openFile = -1;
}

// Files are in ascending sector order, so a binary search finds the one holding the sector.
int FileOf(uint32_t sector)
{
    int low = 0;
    int high = s_disc.count - 1;
    while (low <= high)
    {
        int middle = (low + high) / 2;
        const DiscFile& file = s_disc.files[middle];
        if (sector < file.sector)
            high = middle - 1;
        else if (sector >= file.sector + file.sectors)
            low = middle + 1;
        else
            return middle;
    }
    // Also reached for an empty file's sector, as its recorded range has zero length.
    return -1;
}

} // namespace

} // namespace host

using namespace host;

hostPathStatus hostCdDisc::Search(const char* path, uint32_t& sector, uint32_t& size, char (&name)[16])
{
    sector = 0;
    size = 0;
    name[0] = '\0';
    const hostSettings& settings = hostSettings::Current();
    if (!settings.hasDisc || path == nullptr)
        return hostPathStatus::NotFound;
    const char* rest = path;
    hostDevice device = SplitDevice(path, &rest);
    if (device != hostDevice::None && device != hostDevice::Disc)
        return hostPathStatus::NotFound;

    char real[c_hostPathBytes];
    hostPathStatus status = ResolvePath(settings.discDir, rest, true, false, real, sizeof(real));
    if (status != hostPathStatus::Found)
        return status;
    struct stat info;
    if (stat(real, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<uint64_t>(info.st_size) > UINT32_MAX)
        return hostPathStatus::NotFound;

    const char* slash = std::strrchr(real, '/');
    // The directory record holds 15 characters of the name.
    const char* last = slash != nullptr ? slash + 1 : real;
    size_t n = 0;
    for (; last[n] != '\0' && n + 1 < sizeof(name); ++n)
        name[n] = last[n];
    name[n] = '\0';
    // Compares resolved paths, so spellings that resolve alike share one entry; the size returned
    // is the one recorded at the first search.
    for (int i = 0; i < s_disc.count; ++i)
    {
        if (std::strcmp(s_disc.files[i].path, real) == 0)
        {
            sector = s_disc.files[i].sector;
            size = s_disc.files[i].size;
            return hostPathStatus::Found;
        }
    }
    // Rounds up: 2,048 bytes give 1 sector, 2,049 give 2. The sum is 64-bit because a size near 4
    // GiB would wrap in 32 bits.
    uint32_t bytes = static_cast<uint32_t>(info.st_size);
    uint32_t sectors =
        static_cast<uint32_t>((static_cast<uint64_t>(bytes) + c_sectorBytes - 1) / c_sectorBytes);
    // An empty file still takes one sector so that every file has a sector of its own.
    uint32_t taken = sectors > 0 ? sectors : 1;
    // Checked before the table changes: the strcpy below needs the length limit, and subtracting
    // taken avoids a wrapping sum.
    if (std::strlen(real) >= c_filePathBytes || s_disc.count == c_maxFiles ||
        s_disc.nextSector > UINT32_MAX - taken)
    {
        DebugWrite("HOST: disc file table full\n");
        return hostPathStatus::NotFound;
    }
    DiscFile& file = s_disc.files[s_disc.count++];
    std::strcpy(file.path, real);
    file.sector = s_disc.nextSector;
    file.sectors = sectors;
    file.size = bytes;
    s_disc.nextSector += taken;
    sector = file.sector;
    size = file.size;
    return hostPathStatus::Found;
}

bool hostCdDisc::ReadSectors(uint32_t sector, uint32_t count, void* buffer)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    while (count > 0)
    {
        int index = FileOf(sector);
        if (index < 0)
        {
            // Advances by a single sector, since the next one may belong to a file.
            std::memset(out, 0, c_sectorBytes);
            out += c_sectorBytes;
            ++sector;
            --count;
            continue;
        }
        const DiscFile& file = s_disc.files[index];
        if (s_disc.openFile != index)
        {
            // Leaves openFile at -1, so after a failed open the next read tries again.
            CloseCached();
            // The path was checked when searched: nothing on the way may have become a link since.
            s_disc.fd = OpenResolved(hostSettings::Current().discDir, file.path, O_RDONLY, 0);
            if (s_disc.fd < 0)
                return false;
            s_disc.openFile = index;
        }
        // Sectors left in this file: with 3 sectors from 1024, a read of 5 at 1025 takes 2 here
        // and looks up the other 3 afterwards.
        uint32_t run = file.sector + file.sectors - sector;
        if (run > count)
            run = count;
        size_t bytes = static_cast<size_t>(run) * c_sectorBytes;
        off_t offset = static_cast<off_t>(sector - file.sector) * c_sectorBytes;
        size_t done = 0;
        while (done < bytes)
        {
            // May return fewer bytes than asked, hence the loop; zero means the end of the file.
            ssize_t n = pread(s_disc.fd, out + done, bytes - done, offset + static_cast<off_t>(done));
            if (n < 0)
                return false;
            if (n == 0)
                break;
            done += static_cast<size_t>(n);
        }
        // For a 2,049-byte file read whole, clears the last 2,047 of 4,096 bytes.
        std::memset(out + done, 0, bytes - done);
        out += bytes;
        sector += run;
        count -= run;
    }
    return true;
}

int hostCdDisc::Files()
{
    return s_disc.count;
}

void hostCdDisc::Reset()
{
    // Needed because indices are reused: a kept descriptor would serve the old file's data for a
    // new entry with the same index.
    CloseCached();
    s_disc.count = 0;
    s_disc.nextSector = c_firstFileSector;
}
