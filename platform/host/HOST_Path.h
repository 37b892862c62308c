#pragma once
// Device paths of the console ("cdrom0:\DATA\L1.ZIP;1", "host0:.\DATA\L1.ZIP") resolved to files
// under the folders that stand for the devices. Nothing a data file names can leave its folder.
// Uses no heap memory.

#include <cstddef>

enum class hostDevice
{
    None,    // no "name:" prefix
    Disc,    // "cdrom0:" or "cdrom:"
    Host,    // "host0:" or "host:"
    Unknown, // any other device
};

enum class hostPathStatus
{
    Found,
    NotFound,
    Refused,
};

namespace host
{

constexpr size_t c_hostPathBytes = 4096;

// Splits off the device prefix; rest points behind the colon (or at the name when there is none).
hostDevice SplitDevice(const char* name, const char** rest);

// Resolves a path of a device (without its device prefix) under the folder. Both slash kinds are
// separators, a ";1" version suffix is dropped, and each component matches exactly or else
// case-insensitively (the smallest name in byte order when several match). With create set, a
// missing last component is allowed and given as written (its folder must exist).
// Refused: "..", a colon (a device inside the path), control or non-7-bit characters, an absolute
// path when absoluteAllowed is false, or a result outside the folder (symbolic links included);
// the reason is printed to the debug output and kept for LastPathRefusal.
// out receives the host path (at most outBytes with its NUL).
hostPathStatus ResolvePath(const char* folder, const char* path, bool absoluteAllowed, bool create, char* out,
                           size_t outBytes);

// Opens a path ResolvePath gave for the folder without following a link anywhere below the folder:
// each folder on the way is opened by itself, so one changed into a link since the path was
// resolved fails the open (ELOOP or ENOTDIR) instead of leading out. -1 with errno set on failure,
// EACCES when the path does not lie in the folder.
int OpenResolved(const char* folder, const char* resolved, int flags, unsigned mode);

// Text of the last refusal ("" when none yet).
const char* LastPathRefusal();

} // namespace host
