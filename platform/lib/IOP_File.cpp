/*
 * Serves device files from host files through a table of descriptors. sceOpen picks the folder for
 * the device, resolves the path inside it, opens the host file and stores its descriptor in a free
 * slot of s_files. The other calls turn the program's descriptor back into the host one through
 * HostFd, and sceClose empties the slot. Failures come back as negated errno values, so callers
 * only test the sign.
 */
#include "platform/lib/IOP_File.h"

#include "platform/host/HOST_Path.h"
#include "platform/host/HOST_Settings.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host
{
namespace
{

struct FileState
{
    // A negative entry marks a free slot.
    int fds[iopFile::c_maxOpen];
    int failReads = 0;

    // Zero is a valid host descriptor, so a zero-filled table would look like 32 open files.
    FileState()
    {
        for (int& fd : fds)
            fd = -1;
    }
};

FileState s_files;

// Descriptors handed out are 1 to c_maxOpen, so that 0 never names an open file.
int HostFd(int fd)
{
    // Descriptor 1 maps to fds[0] and 32 to fds[31]. A closed slot also yields -1, so callers need
    // one test for both cases.
    if (fd < 1 || fd > iopFile::c_maxOpen)
        return -1;
    return s_files.fds[fd - 1];
}

int Error()
{
    // The -EIO fallback keeps a failure negative even when errno is 0, which would otherwise read
    // as success.
    return errno != 0 ? -errno : -EIO;
}

} // namespace

} // namespace host

using namespace host;

void iopFile::FailReads(int count)
{
    s_files.failReads = count;
}

int iopFile::OpenCount()
{
    int count = 0;
    for (int fd : s_files.fds)
        count += fd >= 0 ? 1 : 0;
    return count;
}

void iopFile::Reset()
{
    for (int& fd : s_files.fds)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    s_files.failReads = 0;
}

int sceOpen(const char* name, int flags)
{
    if (name == nullptr)
        return -EINVAL;
    // The two low bits hold the access mode, so flags without either of them are rejected.
    int access = flags & SCE_RDWR;
    if (access == 0)
        return -EINVAL;
    const hostSettings& settings = hostSettings::Current();
    const char* rest = name;
    const char* folder = nullptr;
    bool absoluteAllowed = false;
    switch (host::SplitDevice(name, &rest))
    {
    case hostDevice::Host:
        folder = settings.hostDir;
        break;
    case hostDevice::Disc:
        if (!settings.hasDisc)
            return -ENODEV;
        if (access != SCE_RDONLY || (flags & (SCE_CREAT | SCE_TRUNC | SCE_APPEND)) != 0)
            return -EROFS;
        folder = settings.discDir;
        absoluteAllowed = true; // the disc's paths start at its root
        break;
    default:
        return -ENODEV;
    }

    // The slot is found before the file is opened, so a full table cannot create or truncate a
    // file.
    int slot = -1;
    for (int i = 0; i < iopFile::c_maxOpen && slot < 0; ++i)
        if (s_files.fds[i] < 0)
            slot = i;
    if (slot < 0)
        return -EMFILE;

    char path[host::c_hostPathBytes];
    bool create = (flags & SCE_CREAT) != 0;
    switch (host::ResolvePath(folder, rest, absoluteAllowed, create, path, sizeof(path)))
    {
    case hostPathStatus::Found:
        break;
    case hostPathStatus::NotFound:
        return -ENOENT;
    case hostPathStatus::Refused:
        return -EACCES;
    }

    // The SCE flag values are translated one by one: 0x0602 becomes O_WRONLY, O_CREAT and O_TRUNC.
    int hostFlags = access == SCE_RDONLY ? O_RDONLY : access == SCE_WRONLY ? O_WRONLY : O_RDWR;
    hostFlags |= (flags & SCE_CREAT) != 0 ? O_CREAT : 0;
    hostFlags |= (flags & SCE_TRUNC) != 0 ? O_TRUNC : 0;
    hostFlags |= (flags & SCE_APPEND) != 0 ? O_APPEND : 0;
    // The resolved path was checked: nothing on the way may have become a link since.
    int fd = host::OpenResolved(folder, path, hostFlags, 0644);
    if (fd < 0)
        return host::Error();
    struct stat info;
    // A directory can be opened for reading on the host, so the type is checked here; whatever is
    // not a regular file gives -EISDIR.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        return -EISDIR;
    }
    s_files.fds[slot] = fd;
    return slot + 1;
}

int sceRead(int fd, void* buffer, int bytes)
{
    int hostFd = host::HostFd(fd);
    if (hostFd < 0)
        return -EBADF;
    if (bytes < 0 || (buffer == nullptr && bytes > 0))
        return -EINVAL;
    // Tested after the arguments, so an invalid call does not use up a requested failure. A
    // negative count is not decremented and lasts until FailReads or Reset changes it.
    if (s_files.failReads != 0)
    {
        if (s_files.failReads > 0)
            --s_files.failReads;
        return -EIO;
    }
    int done = 0;
    while (done < bytes)
    {
        ssize_t n = read(hostFd, static_cast<char*>(buffer) + done, static_cast<size_t>(bytes - done));
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            // Bytes already transferred take precedence over the error; a lasting error shows up
            // on the next call.
            return done > 0 ? done : host::Error();
        }
        if (n == 0)
            break;
        done += static_cast<int>(n);
    }
    return done;
}

int sceWrite(int fd, const void* buffer, int bytes)
{
    int hostFd = host::HostFd(fd);
    if (hostFd < 0)
        return -EBADF;
    if (bytes < 0 || (buffer == nullptr && bytes > 0))
        return -EINVAL;
    int done = 0;
    while (done < bytes)
    {
        ssize_t n = write(hostFd, static_cast<const char*>(buffer) + done, static_cast<size_t>(bytes - done));
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return done > 0 ? done : host::Error();
        }
        done += static_cast<int>(n);
    }
    return done;
}

int sceLseek(int fd, int offset, int whence)
{
    int hostFd = host::HostFd(fd);
    if (hostFd < 0)
        return -EBADF;
    int origin = whence == SCE_SEEK_SET   ? SEEK_SET
                 : whence == SCE_SEEK_CUR ? SEEK_CUR
                 : whence == SCE_SEEK_END ? SEEK_END
                                          : -1;
    if (origin < 0)
        return -EINVAL;
    // Remembered so that a seek past INT_MAX can be undone; the result would not fit the int
    // returned.
    off_t before = lseek(hostFd, 0, SEEK_CUR);
    off_t position = lseek(hostFd, offset, origin);
    if (position < 0)
        return host::Error();
    if (position > INT_MAX)
    {
        lseek(hostFd, before, SEEK_SET);
        return -EOVERFLOW;
    }
    return static_cast<int>(position);
}

int sceClose(int fd)
{
    int hostFd = host::HostFd(fd);
    if (hostFd < 0)
        return -EBADF;
    // The slot is emptied whatever close returns, so a second sceClose gives -EBADF and cannot
    // close a host descriptor that has been reused since.
    s_files.fds[fd - 1] = -1;
    return close(hostFd) == 0 ? 0 : host::Error();
}

int sceIoctl(int fd, int request, void* arg)
{
    if (host::HostFd(fd) < 0)
        return -EBADF;
    if (request != 1 || arg == nullptr)
        return -EINVAL;
    // Every operation of this server finishes before its call returns.
    *static_cast<int*>(arg) = 0;
    return 0;
}
