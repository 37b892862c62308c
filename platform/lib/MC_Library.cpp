/*
 * Emulates two memory-card ports on host folders, one folder a port, with the card's condition in
 * a small text file inside it. The sceMc calls that name an operation only fill the single request
 * s_request; sceMcSync does the work through End and Perform and hands back the result, so a new
 * request is refused until then. Written data goes to a hidden staging file that replaces the
 * target at the close, which leaves the old file whole if a write fails or the card is pulled. The
 * Mc functions shape this for tests with busy polls, forced results and card pulls.
 */
#include "platform/lib/MC_Library.h"

#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace host
{
namespace
{

constexpr int c_portCount = 2;
constexpr int c_maxOpenFiles = 3;
constexpr int c_maxNameBytes = 31;
constexpr int c_pathBytes = 1024;
constexpr uint32_t c_clusterBytes = 1024;
constexpr const char* c_stateFileName = ".card";
constexpr const char* c_stagingSuffix = ".staging";

// What the host remembers of a port beyond the card's folder. The seen fields hold what the last
// sceMcGetInfo found, so that the next one can tell a changed card.
struct McPort
{
    bool pulled = false;
    uint32_t insertions = 0; // a pull and reinsertion is another card
    bool seen = false;       // a card was present at the last sceMcGetInfo
    uint64_t seenSerial = 0;
    uint32_t seenInsertions = 0;
    uint32_t requests = 0;
    // Value of requests at which the card is pulled; 0 for no planned pull.
    uint32_t pullAt = 0;
};

// An open file. Its index in s_files is the descriptor the caller gets. When writing, hostFd
// belongs to the staging file and the target stays untouched until the close.
struct McFile
{
    bool open = false;
    bool writing = false;
    bool failed = false; // a write failed: the close drops the staging file
    int port = 0;
    int hostFd = -1;
    std::string target;  // host path
    std::string staging; // host path of the staging file (writing)
};

// The parameters and state of one request. The path is copied in, but the buffer, table and result
// pointers belong to the caller and are used only inside sceMcSync, so they must stay valid until
// it returns 1.
struct McRequest
{
    bool pending = false;
    bool ended = false;
    int function = c_mcFuncNone;
    int port = 0;
    int busyPolls = 0;
    int result = 0;
    int injected = 0;
    bool hasInjected = false;
    // Parameters.
    char path[c_pathBytes] = {};
    // False when the name has 1024 bytes or more. The request still starts and then ends with
    // c_mcNoEntry.
    bool pathFits = true;
    int mode = 0;
    int fd = -1;
    int size = 0;
    void* buffer = nullptr;
    const void* source = nullptr;
    int* type = nullptr;
    int* free = nullptr;
    int* format = nullptr;
    int maxEntries = 0;
    sceMcTblGetDir* table = nullptr;
};

McPort s_ports[c_portCount];
McFile s_files[c_maxOpenFiles];
McRequest s_request;
// Copied into each request as it begins, so a change does not affect one already pending. The
// injected result below serves one request only.
int s_busyPolls = 0;
bool s_hasInjected = false;
int s_injected = 0;
bool s_flushes = true;

bool ValidPort(int port, int slot)
{
    return port >= 0 && port < c_portCount && slot == 0;
}

std::string CardFolder(int port)
{
    return std::string(hostSettings::Current().cardDir) + "/card" + std::to_string(port);
}

McCardState ReadCardState(int port)
{
    McCardState state;
    // Read at every request: the path is built without the heap.
    char path[sizeof(hostSettings::Current().cardDir) + 32];
    const int length =
        std::snprintf(path, sizeof(path), "%s/card%d/%s", hostSettings::Current().cardDir, port, c_stateFileName);
    // A path that was cut short is treated like a missing file: the state keeps the defaults of
    // McCardState.
    FILE* file = length > 0 && length < static_cast<int>(sizeof(path)) ? std::fopen(path, "rb") : nullptr;
    if (file != nullptr)
    {
        char text[1024];
        const size_t read = std::fread(text, 1, sizeof(text), file);
        std::fclose(file);
        state = McParseCardFile(text, static_cast<int>(read));
    }
    // A pull exists only in memory and overrides the file, so the folder keeps its contents for
    // the reinsertion.
    if (s_ports[port].pulled)
        state.present = false;
    return state;
}

// Writes the keys that McParseCardFile reads; the two must change together. The folder is created
// first, since a card may have none yet.
void WriteCardState(int port, const McCardState& state)
{
    std::error_code error;
    fs::create_directories(CardFolder(port), error);
    const std::string path = CardFolder(port) + "/" + c_stateFileName;
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fprintf(file, "present %d\nformatted %d\ntype %d\ncapacity %u\nserial %llu\n", state.present ? 1 : 0,
                     state.formatted ? 1 : 0, state.type, state.capacityKB,
                     static_cast<unsigned long long>(state.serial));
        std::fclose(file);
    }
}

// Names with a leading dot are the host's own: the state file and the staging files. HostPath
// refuses them, so card paths cannot reach them.
bool Hidden(const fs::path& name)
{
    return name.filename().string().starts_with(".");
}

// Rounds up: 1 and 1024 bytes take one cluster, 1025 take two, an empty file none. A cluster is 1
// KB, so the counts compare directly with capacityKB.
uint32_t Clusters(uint64_t bytes)
{
    return static_cast<uint32_t>((bytes + c_clusterBytes - 1) / c_clusterBytes);
}

// Files in clusters and a cluster a folder, the hidden files left out.
uint32_t UsedClusters(const fs::path& folder)
{
    // A missing folder counts as 0, and an error during the walk ends it with the sum so far. A
    // folder with one file of 1500 bytes counts 3: one for itself, two for the file.
    uint32_t used = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (Hidden(it->path()))
            continue;
        std::error_code kind;
        if (it->is_directory(kind))
            used += 1 + UsedClusters(it->path());
        else
            used += Clusters(it->file_size(kind));
    }
    return used;
}

uint32_t FreeClusters(int port, const McCardState& state)
{
    const uint32_t used = UsedClusters(CardFolder(port));
    // The host folder can hold more than the card's capacity; without the test the unsigned
    // difference would wrap to a huge free space.
    return used >= state.capacityKB ? 0 : state.capacityKB - used;
}

// The host path of a card path; false when it is refused.
bool HostPath(int port, const char* cardPath, bool wildcardLast, std::string& out)
{
    // The leading slash is optional, but a bare "/" or an empty name is refused.
    const char* p = cardPath;
    if (*p == '/')
        ++p;
    if (*p == '\0')
        return false;
    out = CardFolder(port);
    for (;;)
    {
        const char* slash = std::strchr(p, '/');
        const size_t length = slash != nullptr ? static_cast<size_t>(slash - p) : std::strlen(p);
        const std::string part(p, length);
        // Each part is checked by itself. Refusing a leading dot keeps ".." from leaving the card
        // folder, and the empty part refuses doubled and trailing slashes.
        if (part.empty() || part.size() > static_cast<size_t>(c_maxNameBytes) || part[0] == '.' ||
            part.find('\\') != std::string::npos)
            return false;
        const bool last = slash == nullptr;
        if ((!last || !wildcardLast) && part.find_first_of("*?") != std::string::npos)
            return false;
        out += "/" + part;
        if (last)
            return true;
        p = slash + 1;
    }
}

bool Matches(const char* pattern, const char* name)
{
    if (*pattern == '\0')
        return *name == '\0';
    // The star first stands for nothing, then takes one more character at a time. For "A*C" and
    // "ABC", "C" against "BC" fails, the star takes B, and "C" matches "C".
    if (*pattern == '*')
        return Matches(pattern + 1, name) || (*name != '\0' && Matches(pattern, name + 1));
    if (*name == '\0')
        return false;
    return (*pattern == '?' || *pattern == *name) && Matches(pattern + 1, name + 1);
}

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool Exists(const std::string& path)
{
    std::error_code error;
    // Looks at the link itself, so a link with a missing target still counts as an existing name.
    return fs::exists(fs::symlink_status(path, error));
}

// Frees a slot and discards whatever was not committed. DoClose clears hostFd and staging once
// they are dealt with, so that this neither closes twice nor unlinks a file already renamed.
void DropFile(McFile& file)
{
    if (file.hostFd >= 0)
        close(file.hostFd);
    if (file.writing && !file.staging.empty())
        unlink(file.staging.c_str());
    file = McFile();
}

// Drops the open files of the port, as a removed card would: unfinished writes are lost, closed
// files stay in the folder.
void Pull(int port)
{
    s_ports[port].pulled = true;
    for (McFile& file : s_files)
    {
        if (file.open && file.port == port)
            DropFile(file);
    }
}

// A card request that reaches the card: counted, and the card pulled when its number comes.
void CountRequest(int port)
{
    McPort& state = s_ports[port];
    ++state.requests;
    // Tested after the count, so with pullAt 3 two requests reach the card and the third already
    // finds none.
    if (state.pullAt != 0 && state.requests == state.pullAt)
        Pull(port);
}

int DoGetInfo(McRequest& r)
{
    const McCardState state = ReadCardState(r.port);
    McPort& port = s_ports[r.port];
    if (!state.present)
    {
        port.seen = false;
        if (r.type != nullptr)
            *r.type = 0;
        if (r.free != nullptr)
            *r.free = 0;
        if (r.format != nullptr)
            *r.format = 0;
        return c_mcNoCard;
    }
    if (r.type != nullptr)
        *r.type = state.type;
    if (r.free != nullptr)
        *r.free = state.formatted ? static_cast<int>(FreeClusters(r.port, state)) : 0;
    if (r.format != nullptr)
        *r.format = state.formatted ? 1 : 0;
    // A card is the same only if one was present last time with the same serial and no reinsertion
    // since. A change is reported once: the next call gives c_mcOk even for an unformatted card,
    // and only the format value still tells.
    const bool same = port.seen && port.seenSerial == state.serial && port.seenInsertions == port.insertions;
    port.seen = true;
    port.seenSerial = state.serial;
    port.seenInsertions = port.insertions;
    if (same)
        return c_mcOk;
    return state.formatted ? c_mcNewCard : c_mcUnformatted;
}

// The card's condition for a request on its files: 0 when it can be used.
int Usable(int port)
{
    const McCardState state = ReadCardState(port);
    if (!state.present)
        return c_mcNoCard;
    if (!state.formatted)
        return c_mcUnformatted;
    return c_mcOk;
}

int DoGetDir(McRequest& r)
{
    std::string path;
    if (!r.pathFits || !HostPath(r.port, r.path, true, path))
        return c_mcNoEntry;
    const fs::path full(path);
    const std::string folder = full.parent_path().string();
    const std::string pattern = full.filename().string();
    if (!IsDirectory(folder))
        return c_mcNoEntry;
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (!Hidden(name) && Matches(pattern.c_str(), name.c_str()))
            names.push_back(name);
    }
    // The host lists a folder in no fixed order; sorting makes the listing, and the choice of
    // entries when the table is too small, repeatable.
    std::sort(names.begin(), names.end());
    int count = 0;
    for (const std::string& name : names)
    {
        // Names beyond maxEntries are left out without an error, and the result is the number of
        // entries filled.
        if (count >= r.maxEntries)
            break;
        sceMcTblGetDir& entry = r.table[count++];
        std::memset(&entry, 0, sizeof(entry));
        const std::string entryPath = folder + "/" + name;
        std::error_code kind;
        if (fs::is_directory(entryPath, kind))
        {
            entry.attrFile = c_mcAttrDirectory;
        }
        else
        {
            entry.attrFile = c_mcAttrFile;
            entry.fileSizeByte = static_cast<uint32_t>(fs::file_size(entryPath, kind));
        }
        std::snprintf(entry.entryName, sizeof(entry.entryName), "%s", name.c_str());
    }
    return count;
}

int DoMkdir(McRequest& r)
{
    std::string path;
    if (!r.pathFits || !HostPath(r.port, r.path, false, path))
        return c_mcNoEntry;
    // The card's own folder may not exist yet.
    const fs::path parent = fs::path(path).parent_path();
    // The parent has to exist, except for the card's own folder, which create_directories makes
    // along with the new one.
    if (Exists(path) || (parent != fs::path(CardFolder(r.port)) && !IsDirectory(parent.string())))
        return c_mcNoEntry;
    const McCardState state = ReadCardState(r.port);
    // A folder costs one cluster, as UsedClusters counts it.
    if (FreeClusters(r.port, state) < 1)
        return c_mcFull;
    std::error_code error;
    fs::create_directories(path, error);
    return error ? c_mcDenied : c_mcOk;
}

int FreeSlot()
{
    for (int i = 0; i < c_maxOpenFiles; ++i)
    {
        if (!s_files[i].open)
            return i;
    }
    return -1;
}

// The file is prepared in a local and moved into its slot only at the end, so a refused open
// leaves the slot free.
int DoOpen(McRequest& r)
{
    std::string path;
    if (!r.pathFits || !HostPath(r.port, r.path, false, path))
        return c_mcNoEntry;
    const int slot = FreeSlot();
    if (slot < 0)
        return c_mcTooManyFiles;
    McFile file;
    file.port = r.port;
    file.target = path;
    if (IsDirectory(path))
        return c_mcNoEntry;
    if ((r.mode & c_mcOpenWrite) == 0)
    {
        file.hostFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file.hostFd < 0)
            return c_mcNoEntry;
    }
    else
    {
        const fs::path full(path);
        const std::string folder = full.parent_path().string();
        if (!IsDirectory(folder))
        {
            // Only the card's own folder is created on demand; a missing folder below it is an
            // error.
            if (full.parent_path() != fs::path(CardFolder(r.port)))
                return c_mcNoEntry;
            std::error_code error;
            fs::create_directories(folder, error);
        }
        if ((r.mode & c_mcOpenCreate) == 0 && !Exists(path))
            return c_mcNoEntry;
        file.writing = true;
        // "SAVE/DATA" is staged as "SAVE/.DATA.staging". Being in the same folder keeps the rename
        // on one file system, and the dot keeps it out of listings and cluster counts.
        file.staging = folder + "/." + full.filename().string() + c_stagingSuffix;
        // The staging file starts empty, so opening an existing file for writing replaces all of
        // its contents at the close, even if nothing is written.
        file.hostFd = open(file.staging.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file.hostFd < 0)
            return c_mcDenied;
    }
    file.open = true;
    s_files[slot] = std::move(file);
    return slot;
}

bool ValidFd(int fd)
{
    return fd >= 0 && fd < c_maxOpenFiles && s_files[fd].open;
}

int DoRead(McRequest& r)
{
    McFile& file = s_files[r.fd];
    // A negative size reads nothing. At the end of the file the result is 0.
    const ssize_t count = read(file.hostFd, r.buffer, static_cast<size_t>(std::max(r.size, 0)));
    return count < 0 ? c_mcDenied : static_cast<int>(count);
}

int DoWrite(McRequest& r)
{
    McFile& file = s_files[r.fd];
    if (r.size < 0)
        return c_mcDenied;
    // The staging file replaces the old one at the close: the old one's clusters come free.
    const McCardState state = ReadCardState(file.port);
    const off_t position = lseek(file.hostFd, 0, SEEK_CUR);
    std::error_code error;
    const uint32_t old = Exists(file.target) ? Clusters(fs::file_size(file.target, error)) : 0;
    const uint32_t used = UsedClusters(CardFolder(file.port));
    const uint64_t staged = static_cast<uint64_t>(std::max<off_t>(position, 0)) + static_cast<uint64_t>(r.size);
    // The used count holds the old target but not the hidden staging file. With 7990 of 8000
    // clusters used and an old file of 100, a staged size of 110 gives exactly 8000 and fits; 111
    // gives c_mcFull. The min keeps the unsigned difference from wrapping.
    if (used - std::min(old, used) + Clusters(staged) > state.capacityKB)
    {
        file.failed = true;
        return c_mcFull;
    }
    const ssize_t count = write(file.hostFd, r.source, static_cast<size_t>(r.size));
    // A short write returns its count but still spoils the file, so a truncated file never
    // replaces the target.
    if (count != r.size)
        file.failed = true;
    return count < 0 ? c_mcDenied : static_cast<int>(count);
}

int DoClose(McRequest& r)
{
    McFile& file = s_files[r.fd];
    int result = c_mcOk;
    // After a failed write the close just drops the staging file and gives c_mcOk; the write
    // itself has already returned the error or the short count.
    if (file.writing && !file.failed)
    {
        // The data is flushed before the rename, so that after a power loss the target's name does
        // not lead to contents that never reached the disk.
        if (s_flushes && fsync(file.hostFd) != 0)
            result = c_mcDenied;
        close(file.hostFd);
        file.hostFd = -1;
        if (result == c_mcOk && rename(file.staging.c_str(), file.target.c_str()) != 0)
            result = c_mcDenied;
        if (result == c_mcOk)
        {
            // The staging name is gone after the rename. On a failure it stays set, and DropFile
            // removes the staging file while the old target survives.
            file.staging.clear();
            if (s_flushes)
            {
                // The rename is an entry in the folder, so the folder needs a flush of its own.
                // Its outcome does not change the result, as the new file is already in place.
                const int folder = open(fs::path(file.target).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (folder >= 0)
                {
                    fsync(folder);
                    close(folder);
                }
            }
        }
    }
    DropFile(file);
    return result;
}

int DoDelete(McRequest& r)
{
    std::string path;
    if (!r.pathFits || !HostPath(r.port, r.path, false, path))
        return c_mcNoEntry;
    if (!Exists(path))
        return c_mcNoEntry;
    std::error_code error;
    if (IsDirectory(path))
    {
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        {
            // A folder counts as empty when only hidden files are left; remove_all then takes
            // those along with it.
            if (!Hidden(it->path()))
                return c_mcNotEmpty;
        }
        fs::remove_all(path, error);
    }
    else
    {
        fs::remove(path, error);
    }
    return error ? c_mcDenied : c_mcOk;
}

int DoFormat(McRequest& r)
{
    McCardState state = ReadCardState(r.port);
    if (!state.present)
        return c_mcNoCard;
    std::error_code error;
    for (fs::directory_iterator it(CardFolder(r.port), error), end; !error && it != end; it.increment(error))
    {
        // The state file has to outlive the format, or the card would lose its serial, type and
        // capacity.
        if (it->path().filename() != c_stateFileName)
        {
            std::error_code removeError;
            fs::remove_all(it->path(), removeError);
        }
    }
    // The serial is kept, so a format does not make sceMcGetInfo report another card.
    if (!state.formatted)
    {
        state.formatted = true;
        WriteCardState(r.port, state);
    }
    return c_mcOk;
}

// Does the request's work and gives its result.
int Perform(McRequest& r)
{
    // A forced result replaces the work entirely: no file is touched and the card's state is not
    // read.
    if (r.hasInjected)
        return r.injected;
    // These two come before the check of the card because they deal with a missing or unformatted
    // card themselves.
    switch (r.function)
    {
    case c_mcFuncGetInfo:
        return DoGetInfo(r);
    case c_mcFuncFormat:
        return DoFormat(r);
    default:
        break;
    }
    if (r.function == c_mcFuncRead || r.function == c_mcFuncWrite || r.function == c_mcFuncClose)
    {
        // Pull has already dropped the files of its card, so a descriptor that was good before a
        // pull arrives here as invalid.
        if (!ValidFd(r.fd))
            return s_ports[r.port].pulled ? c_mcNoCard : c_mcNoEntry;
    }
    if (const int usable = Usable(r.port); usable != c_mcOk)
    {
        // The state file can take the card away without Pull, which leaves files open. The close
        // still has to free the slot, though it reports the card's condition.
        if (ValidFd(r.fd) && r.function == c_mcFuncClose)
            DropFile(s_files[r.fd]);
        return usable;
    }
    switch (r.function)
    {
    case c_mcFuncGetDir:
        return DoGetDir(r);
    case c_mcFuncMkdir:
        return DoMkdir(r);
    case c_mcFuncOpen:
        return DoOpen(r);
    case c_mcFuncRead:
        return DoRead(r);
    case c_mcFuncWrite:
        return DoWrite(r);
    case c_mcFuncClose:
        return DoClose(r);
    case c_mcFuncDelete:
        return DoDelete(r);
    default:
        return c_mcDenied;
    }
}

// Starts a request; non-zero when one is still pending.
McRequest* Begin(int function, int port)
{
    // Null tells the caller that another request is pending; the sceMc functions turn it into -1.
    if (s_request.pending)
        return nullptr;
    // Clears every parameter of the previous request, so callers must set theirs after this call.
    s_request = McRequest();
    s_request.pending = true;
    s_request.function = function;
    s_request.port = port;
    s_request.busyPolls = s_busyPolls;
    s_request.hasInjected = s_hasInjected;
    s_request.injected = s_injected;
    s_hasInjected = false;
    return &s_request;
}

int BeginPath(int function, int port, int slot, const char* name)
{
    if (!ValidPort(port, slot) || name == nullptr)
        return -1;
    McRequest* r = Begin(function, port);
    if (r == nullptr)
        return -1;
    r->pathFits = std::strlen(name) < sizeof(r->path);
    if (r->pathFits)
        std::snprintf(r->path, sizeof(r->path), "%s", name);
    return 0;
}

int BeginFd(int function, int fd)
{
    // A bad descriptor is not refused here. The request starts on port 0 and the error comes out
    // of sceMcSync.
    const int port = ValidFd(fd) ? s_files[fd].port : 0;
    McRequest* r = Begin(function, port);
    if (r == nullptr)
        return -1;
    r->fd = fd;
    return 0;
}

void End(McRequest& r)
{
    const bool onFile = r.function == c_mcFuncRead || r.function == c_mcFuncWrite || r.function == c_mcFuncClose;
    // Forced results and bad descriptors never reach the card and are not counted. The count comes
    // before Perform so that a pull due now strikes this very request.
    if (!r.hasInjected && (!onFile || ValidFd(r.fd)))
        CountRequest(r.port);
    r.result = Perform(r);
    r.ended = true;
}

void TraceCard(int port)
{
    const McCardState state = ReadCardState(port);
    char line[c_pathBytes + 128];
    if (!state.present)
        std::snprintf(line, sizeof(line), "host: memory card port %d: %s, no card\n", port + 1, CardFolder(port).c_str());
    else if (!state.formatted)
        std::snprintf(line, sizeof(line), "host: memory card port %d: %s, unformatted\n", port + 1,
                      CardFolder(port).c_str());
    else
        std::snprintf(line, sizeof(line), "host: memory card port %d: %s, formatted, %u KB free\n", port + 1,
                      CardFolder(port).c_str(), FreeClusters(port, state));
    DebugWrite(line);
}

// Staging files a crash left behind.
void DropStaging(const fs::path& folder)
{
    // Stale files are collected first and removed after the walk, so the folder does not change
    // under its iterator. This must run with no file open for writing, whose staging file it would
    // delete; sceMcInit calls it right after McReset.
    std::error_code error;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (it->is_directory(kind) && !Hidden(name))
            DropStaging(it->path());
        else if (name.starts_with(".") && name.ends_with(c_stagingSuffix))
            stale.push_back(it->path());
    }
    for (const fs::path& path : stale)
        fs::remove(path, error);
}

} // namespace

// Reads "key value" lines from text that needs no terminator. Unknown keys and values out of range
// leave the field as it was, and a repeated key takes its last good value.
McCardState McParseCardFile(const char* text, int length)
{
    McCardState state;
    int i = 0;
    while (i < length)
    {
        int end = i;
        while (end < length && text[end] != '\n')
            ++end;
        std::string line(text + i, static_cast<size_t>(end - i));
        i = end + 1;
        char key[32] = {};
        unsigned long long value = 0;
        char rest = 0;
        // Exactly two conversions are wanted: "capacity 8192" gives 2, while "capacity 8192 x"
        // gives 3 and is skipped.
        if (std::sscanf(line.c_str(), " %31[a-z] %llu %c", key, &value, &rest) != 2)
            continue;
        if (std::strcmp(key, "present") == 0 && value <= 1)
            state.present = value == 1;
        else if (std::strcmp(key, "formatted") == 0 && value <= 1)
            state.formatted = value == 1;
        else if (std::strcmp(key, "type") == 0 && value <= 255)
            state.type = static_cast<int>(value);
        else if (std::strcmp(key, "capacity") == 0 && value <= 1u << 20)
            state.capacityKB = static_cast<uint32_t>(value);
        else if (std::strcmp(key, "serial") == 0)
            state.serial = value;
    }
    return state;
}

void McSetBusyPolls(int polls)
{
    s_busyPolls = std::max(polls, 0);
}

void McInjectResult(int result)
{
    s_hasInjected = true;
    s_injected = result;
}

// The number is compared with the count since McReset, starting at 1. A number already passed has
// no effect, and 0 cancels the plan.
void McPullAtRequest(int port, uint32_t request)
{
    if (port >= 0 && port < c_portCount)
        s_ports[port].pullAt = request;
}

uint32_t McRequestCount(int port)
{
    return port >= 0 && port < c_portCount ? s_ports[port].requests : 0;
}

void McPullCard(int port)
{
    if (port >= 0 && port < c_portCount)
        Pull(port);
}

void McInsertCard(int port)
{
    // Only a pulled card can be inserted. The new insertion count makes the next sceMcGetInfo
    // report a new card although the serial is unchanged.
    if (port >= 0 && port < c_portCount && s_ports[port].pulled)
    {
        s_ports[port].pulled = false;
        ++s_ports[port].insertions;
    }
}

void McSetFlushes(bool flushes)
{
    s_flushes = flushes;
}

// Open files are dropped without being committed. The flush setting is not part of the reset and
// stays as McSetFlushes left it.
void McReset()
{
    for (McFile& file : s_files)
    {
        if (file.open)
            DropFile(file);
    }
    s_request = McRequest();
    for (McPort& port : s_ports)
        port = McPort();
    s_busyPolls = 0;
    s_hasInjected = false;
}

} // namespace host

using namespace host;

int sceMcInit()
{
    McReset();
    const hostSettings& settings = hostSettings::Current();
    // Has to follow McReset, which clears the planned pull. A negative port means none is set.
    if (settings.cardPullPort >= 0)
        McPullAtRequest(settings.cardPullPort, settings.cardPullRequest);
    for (int port = 0; port < c_portCount; ++port)
    {
        DropStaging(CardFolder(port));
        TraceCard(port);
    }
    return 0;
}

// Ends the open files and the pending request, but keeps the pulls, request counts and test
// settings, which only McReset clears.
int sceMcEnd()
{
    for (McFile& file : s_files)
    {
        if (file.open)
            DropFile(file);
    }
    s_request = McRequest();
    return 0;
}

int sceMcGetInfo(int port, int slot, int* type, int* free, int* format)
{
    if (!ValidPort(port, slot))
        return -1;
    McRequest* r = Begin(c_mcFuncGetInfo, port);
    if (r == nullptr)
        return -1;
    r->type = type;
    r->free = free;
    r->format = format;
    return 0;
}

int sceMcGetDir(int port, int slot, const char* name, unsigned, int maxEntries, sceMcTblGetDir* table)
{
    // The arguments are tested before BeginPath, so a refused call leaves no request pending. The
    // unnamed argument is ignored.
    if (table == nullptr || maxEntries < 0 || BeginPath(c_mcFuncGetDir, port, slot, name) != 0)
        return -1;
    s_request.maxEntries = maxEntries;
    s_request.table = table;
    return 0;
}

int sceMcMkdir(int port, int slot, const char* name)
{
    return BeginPath(c_mcFuncMkdir, port, slot, name);
}

int sceMcOpen(int port, int slot, const char* name, int mode)
{
    if (BeginPath(c_mcFuncOpen, port, slot, name) != 0)
        return -1;
    s_request.mode = mode;
    return 0;
}

int sceMcClose(int fd)
{
    return BeginFd(c_mcFuncClose, fd);
}

int sceMcRead(int fd, void* buffer, int size)
{
    // A null buffer passes only when there is nothing to transfer. The read fills the buffer
    // during sceMcSync, not here.
    if (buffer == nullptr && size > 0)
        return -1;
    if (BeginFd(c_mcFuncRead, fd) != 0)
        return -1;
    s_request.buffer = buffer;
    s_request.size = size;
    return 0;
}

int sceMcWrite(int fd, const void* buffer, int size)
{
    if (buffer == nullptr && size > 0)
        return -1;
    if (BeginFd(c_mcFuncWrite, fd) != 0)
        return -1;
    s_request.source = buffer;
    s_request.size = size;
    return 0;
}

int sceMcDelete(int port, int slot, const char* name)
{
    return BeginPath(c_mcFuncDelete, port, slot, name);
}

int sceMcFormat(int port, int slot)
{
    if (!ValidPort(port, slot))
        return -1;
    return Begin(c_mcFuncFormat, port) != nullptr ? 0 : -1;
}

int sceMcSync(int mode, int* command, int* result)
{
    McRequest& r = s_request;
    if (!r.pending)
        return -1;
    // Returns -1 with nothing pending, 0 while busy and 1 when done. With two busy polls, polling
    // gives 0, 0, 1; any other mode skips the wait and does the work at once.
    if (mode == c_mcSyncPoll && r.busyPolls > 0)
    {
        --r.busyPolls;
        return 0;
    }
    End(r);
    r.pending = false;
    if (command != nullptr)
        *command = r.function;
    if (result != nullptr)
        *result = r.result;
    return 1;
}
