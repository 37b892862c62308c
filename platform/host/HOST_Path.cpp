/*
 * Turns a console device path into a real host path and opens it without leaving the folder that
 * stands for the device. A name passes through SplitDevice first, then ResolvePath takes the rest
 * and yields a path with links resolved, which OpenResolved expects together with the same folder.
 * ResolvePath judges the text before it touches the file system, then walks the components, and
 * tests containment last, on the realpath result. Refusals share one static text buffer, so the
 * latest replaces the one before.
 */
#include "platform/host/HOST_Path.h"

#include "platform/host/HOST_Debug.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host
{
namespace
{

constexpr size_t c_refusalBytes = 512;
constexpr size_t c_componentBytes = 256;
constexpr int c_maxComponents = 128;

char s_refusal[c_refusalBytes] = {};

// Expects a NUL-terminated path and shows at most its first 159 characters. Returns Refused so
// that callers can report and leave in one statement.
hostPathStatus Refuse(const char* path, const char* reason)
{
    // Control characters in the echo of the path would garble the debug output.
    char shown[160];
    size_t n = 0;
    for (; path[n] != '\0' && n + 1 < sizeof(shown); ++n)
    {
        unsigned char c = static_cast<unsigned char>(path[n]);
        shown[n] = c < 0x20 || c >= 0x7F ? '?' : static_cast<char>(c);
    }
    shown[n] = '\0';
    std::snprintf(s_refusal, sizeof(s_refusal), "HOST: path refused (%s): \"%s\"\n", reason, shown);
    DebugWrite(s_refusal);
    return hostPathStatus::Refused;
}

// Joins with exactly one slash even when path is the root "/". On false the path may hold a
// truncated name, so callers give up at once instead of using it.
bool Append(char* path, size_t bytes, const char* component)
{
    size_t length = std::strlen(path);
    bool slash = length > 0 && path[length - 1] == '/';
    int written = std::snprintf(path + length, bytes - length, "%s%s", slash ? "" : "/", component);
    return written >= 0 && static_cast<size_t>(written) < bytes - length;
}

// True when the real path lies in the real folder (or is the folder).
bool IsInside(const char* base, const char* real)
{
    size_t n = std::strlen(base);
    if (n == 1 && base[0] == '/')
        return true;
    // The character after the prefix decides: with base "/disc", "/disc/a" passes but "/disc2/a"
    // fails, although both begin with the same five characters.
    return std::strncmp(base, real, n) == 0 && (real[n] == '\0' || real[n] == '/');
}

// Finds the entry of the folder whose name equals the component ignoring case; the smallest in
// byte order wins so that the choice does not depend on the order of the directory.
bool FindNoCase(const char* folder, const char* component, char* found)
{
    DIR* dir = opendir(folder);
    if (dir == nullptr)
        return false;
    bool any = false;
    while (dirent* entry = readdir(dir))
    {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (strcasecmp(name, component) != 0)
            continue;
        // With both "Data" and "DATA" present, "DATA" wins, since 'A' (0x41) sorts before 'a'
        // (0x61).
        if (!any || std::strcmp(name, found) < 0)
        {
            std::snprintf(found, c_componentBytes, "%s", name);
            any = true;
        }
    }
    closedir(dir);
    return any;
}

} // namespace

hostDevice SplitDevice(const char* name, const char** rest)
{
    *rest = name;
    const char* colon = std::strchr(name, ':');
    if (colon == nullptr)
        return hostDevice::None;
    // A colon behind anything but letters and digits is no device prefix, so "\DATA\a:b" gives
    // None with rest still at the start of the name. ResolvePath then refuses that colon.
    for (const char* p = name; p < colon; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)))
            return hostDevice::None;
    size_t n = static_cast<size_t>(colon - name);
    *rest = colon + 1;
    // Device names match in lower case only: "CDROM0:" gives Unknown, with rest already behind the
    // colon.
    if ((n == 6 && std::strncmp(name, "cdrom0", 6) == 0) || (n == 5 && std::strncmp(name, "cdrom", 5) == 0))
        return hostDevice::Disc;
    if ((n == 5 && std::strncmp(name, "host0", 5) == 0) || (n == 4 && std::strncmp(name, "host", 4) == 0))
        return hostDevice::Host;
    return hostDevice::Unknown;
}

hostPathStatus ResolvePath(const char* folder, const char* path, bool absoluteAllowed, bool create, char* out,
                           size_t outBytes)
{
    // Failure leaves an empty string, not stale content, in out.
    if (outBytes > 0)
        out[0] = '\0';
    for (const char* p = path; *p != '\0'; ++p)
    {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c >= 0x7F)
            return Refuse(path, "control or non-7-bit character");
        if (c == ':')
            return Refuse(path, "device name inside the path");
    }
    char work[c_hostPathBytes];
    if (std::strlen(path) >= sizeof(work))
        return Refuse(path, "too long");
    std::strcpy(work, path);

    // The ISO 9660 version suffix ";1" names no part of the host file.
    if (char* semicolon = std::strrchr(work, ';'); semicolon != nullptr && semicolon[1] != '\0')
    {
        bool digits = true;
        for (const char* p = semicolon + 1; *p != '\0'; ++p)
            digits = digits && std::isdigit(static_cast<unsigned char>(*p));
        if (digits)
            *semicolon = '\0';
    }
    // Where absolute paths are allowed, the leading separators are skipped below, so "/a" still
    // resolves under the folder.
    if (!absoluteAllowed && (work[0] == '/' || work[0] == '\\'))
        return Refuse(path, "absolute host path");

    // Components, with ".." refused before anything touches the file system.
    const char* components[c_maxComponents];
    int count = 0;
    // Cuts work in place and keeps pointers into it: "DATA\.\L1.ZIP" becomes "DATA" and "L1.ZIP".
    // Runs of separators count as one, and a path without components names the folder itself.
    for (char* p = work; *p != '\0';)
    {
        while (*p == '/' || *p == '\\')
            *p++ = '\0';
        if (*p == '\0')
            break;
        char* start = p;
        while (*p != '\0' && *p != '/' && *p != '\\')
            ++p;
        if (*p != '\0')
            *p++ = '\0';
        if (std::strcmp(start, ".") == 0)
            continue;
        if (std::strcmp(start, "..") == 0)
            return Refuse(path, "names ..");
        if (std::strlen(start) >= c_componentBytes || count == c_maxComponents)
            return hostPathStatus::NotFound;
        components[count++] = start;
    }

    // The folder is made real first because IsInside compares it with another realpath result; a
    // link in the folder's own path would otherwise make every file seem outside.
    char base[PATH_MAX];
    if (folder == nullptr || folder[0] == '\0' || realpath(folder, base) == nullptr)
        return hostPathStatus::NotFound;

    char current[PATH_MAX];
    std::snprintf(current, sizeof(current), "%s", base);
    bool missingLast = false;
    for (int i = 0; i < count; ++i)
    {
        size_t length = std::strlen(current);
        struct stat info;
        if (!Append(current, sizeof(current), components[i]))
            return hostPathStatus::NotFound;
        // lstat accepts a link as an entry without following it, even a dangling one. Where the
        // link leads is settled by realpath after the loop, so a dangling link ends as NotFound
        // even with create set.
        if (lstat(current, &info) == 0)
            continue;
        // Cuts the failed name off again, leaving the parent folder for the search and, when the
        // file is to be made, for the containment test.
        current[length] = '\0';
        char found[c_componentBytes];
        if (FindNoCase(current, components[i], found))
        {
            if (!Append(current, sizeof(current), found))
                return hostPathStatus::NotFound;
            continue;
        }
        if (!create || i + 1 != count)
            return hostPathStatus::NotFound;
        missingLast = true;
    }

    char real[PATH_MAX];
    if (missingLast)
    {
        // The file is to be made: its folder (current, as the loop left it) must be real and inside.
        if (realpath(current, real) == nullptr)
            return hostPathStatus::NotFound;
        if (!IsInside(base, real))
            return Refuse(path, "outside the folder");
        if (!Append(real, sizeof(real), components[count - 1]))
            return hostPathStatus::NotFound;
    }
    else
    {
        if (realpath(current, real) == nullptr)
            return hostPathStatus::NotFound;
        if (!IsInside(base, real))
            return Refuse(path, "outside the folder");
    }
    // The terminating NUL needs room too: a path of 10 characters needs outBytes of at least 11.
    if (std::strlen(real) >= outBytes)
        return hostPathStatus::NotFound;
    std::strcpy(out, real);
    return hostPathStatus::Found;
}

int OpenResolved(const char* folder, const char* resolved, int flags, unsigned mode)
{
    char base[PATH_MAX];
    if (folder == nullptr || folder[0] == '\0' || realpath(folder, base) == nullptr)
        return -1;
    size_t length = std::strlen(base);
    if (length == 1)
        length = 0; // the root folder: every path continues with its own '/'
    // The folder itself is turned down as well as paths beside it, since a name must follow the
    // slash. For the root, length 0 makes "/a" pass with its first slash at index 0.
    if (std::strncmp(resolved, base, length) != 0 || resolved[length] != '/' || resolved[length + 1] == '\0')
    {
        errno = EACCES;
        return -1;
    }
    int at = open(base, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (at < 0)
        return -1;
    const char* component = resolved + length + 1;
    // Steps down one folder per slash, each opened relative to the descriptor before it, which is
    // then closed; one descriptor is held between steps. For "a/b/f" it opens a, then b, and
    // leaves "f" for the final open.
    for (;;)
    {
        const char* slash = std::strchr(component, '/');
        if (slash == nullptr)
            break;
        char name[c_componentBytes];
        const size_t n = static_cast<size_t>(slash - component);
        if (n == 0 || n >= sizeof(name))
        {
            close(at);
            errno = n == 0 ? EACCES : ENAMETOOLONG;
            return -1;
        }
        std::memcpy(name, component, n);
        name[n] = '\0';
        const int next = openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Saved before close, which may overwrite errno.
        const int error = errno;
        close(at);
        if (next < 0)
        {
            errno = error;
            return -1;
        }
        at = next;
        component = slash + 1;
    }
    // The caller's flags and mode apply to this last component alone; O_NOFOLLOW is added so that
    // a link put in the file's place fails too.
    const int fd = openat(at, component, flags | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    const int error = errno;
    close(at);
    errno = error;
    return fd;
}

// The pointer is to the shared buffer, so its text changes with the next refusal. NotFound results
// leave it alone, so it may belong to an earlier call.
const char* LastPathRefusal()
{
    return s_refusal;
}

} // namespace host
