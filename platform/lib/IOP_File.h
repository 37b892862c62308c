#pragma once
// File I/O of the I/O processor: "host0:" files of the development host (the folder ORV_HOST_DIR)
// and, read-only, "cdrom0:" files of the disc. Errors are negative results. No heap memory.

#include <cstdint>

// Open flags.
enum : int
{
    SCE_RDONLY = 0x0001,
    SCE_WRONLY = 0x0002,
    SCE_RDWR = 0x0003,
    SCE_APPEND = 0x0100,
    SCE_CREAT = 0x0200,
    SCE_TRUNC = 0x0400,
};

// Seek origins.
enum : int
{
    SCE_SEEK_SET = 0,
    SCE_SEEK_CUR = 1,
    SCE_SEEK_END = 2,
};

// Opens a device file; returns a descriptor (>= 0) or a negative error. A refused path (see
// host::ResolvePath) is printed to the debug output and gives a negative error.
int sceOpen(const char* name, int flags);

// Returns the bytes read (0 at the end) or a negative error.
int sceRead(int fd, void* buffer, int bytes);

// Returns the bytes written or a negative error.
int sceWrite(int fd, const void* buffer, int bytes);

// Returns the new position or a negative error (also for a position beyond 2 GiB).
int sceLseek(int fd, int offset, int whence);

// Returns 0 or a negative error.
int sceClose(int fd);

// Request 1 writes the status of the descriptor's last asynchronous operation (0 = done) to *arg.
// Returns 0 or a negative error.
int sceIoctl(int fd, int request, void* arg);

class iopFile
{
public:
    static constexpr int c_maxOpen = 32;

    // The next count sceRead calls fail with a negative error (-1 = every one).
    static void FailReads(int count);
    // Descriptors open now.
    static int OpenCount();
    // Closes every descriptor and restores the default behaviour.
    static void Reset();
};
