#pragma once
// The memory-card library over host folders. Port N's card (slot 0) is the folder cardN/ under
// ORV_CARD_DIR; card paths name folders and files under it. An optional cardN/.card holds the card's
// state as "key value" lines: present, formatted (0 or 1), type (2), capacity (KB, 8000) and serial (a
// change is a swap); a missing folder is a present, formatted, empty card.
//
// One request at a time: a call starts it and returns 0 (or refuses it, non-zero); sceMcSync hands back
// its result, in mode 1 only once its set number of busy polls has passed (none by default). The work is
// done when the request ends. A file opened for writing is written to a staging file beside it, which
// the close flushes and renames over the file: a failure or a pulled card before the close leaves the
// old file whole.
//
// A write that fails leaves its file as it was: the close drops the staging file.
//
// Used space: files in 1 KB clusters plus 1 KB a folder. Refused paths (no such entry): "." or ".." or
// empty parts, backslashes, parts over 31 bytes or starting with '.', a wildcard ('*', '?') anywhere
// but in the last part of sceMcGetDir's path.

#include <cstdint>

// Library results; -10 and below is no card.
enum : int
{
    c_mcOk = 0,
    c_mcNewCard = -1,
    c_mcUnformatted = -2,
    c_mcFull = -3,
    c_mcNoEntry = -4,
    c_mcDenied = -5,
    c_mcNotEmpty = -6,
    c_mcTooManyFiles = -7,
    c_mcNoCard = -10,
};

// sceMcOpen flags.
enum : int
{
    c_mcOpenRead = 0x1,
    c_mcOpenWrite = 0x2,
    c_mcOpenCreate = 0x200,
};

// sceMcSync modes.
enum : int
{
    c_mcSyncWait = 0,
    c_mcSyncPoll = 1,
};

// Entry attributes of sceMcGetDir.
enum : uint32_t
{
    c_mcAttrFile = 0x10,
    c_mcAttrDirectory = 0x20,
};

// The request kinds sceMcSync reports.
enum : int
{
    c_mcFuncNone = 0,
    c_mcFuncGetInfo,
    c_mcFuncGetDir,
    c_mcFuncMkdir,
    c_mcFuncOpen,
    c_mcFuncRead,
    c_mcFuncWrite,
    c_mcFuncClose,
    c_mcFuncDelete,
    c_mcFuncFormat,
};

// One directory entry of sceMcGetDir: 64 bytes.
struct sceMcTblGetDir
{
    uint8_t created[8];
    uint8_t modified[8];
    uint32_t fileSizeByte; // byte 16
    uint32_t attrFile;     // byte 20
    uint32_t reserved[2];
    char entryName[32]; // byte 32, NUL-terminated
};
static_assert(sizeof(sceMcTblGetDir) == 64);

// Starts the library: drops staging files a crash left and writes one line per port to the debug
// output ("host: memory card port 1: DIR/card0, formatted, 8000 KB free"; the ports are named 1 and 2
// as on the console's front). 0.
int sceMcInit();
int sceMcEnd();
// Fills the words that are given: the card type, the free clusters (0 when unformatted) and the format
// flag. Result 0 the same card as at the port's previous call, -1 a new formatted card, -2 a new
// unformatted card, -10 no card.
int sceMcGetInfo(int port, int slot, int* type, int* free, int* format);
// Entries of the path's folder whose names match its last part (wildcards '*' and '?'), in name order,
// at most maxEntries. Result: the count, or -4 when the folder is missing.
int sceMcGetDir(int port, int slot, const char* name, unsigned mode, int maxEntries, sceMcTblGetDir* table);
int sceMcMkdir(int port, int slot, const char* name);
// Result: a descriptor, or -4 (missing), -7 (too many open files).
int sceMcOpen(int port, int slot, const char* name, int mode);
int sceMcClose(int fd);
// Result: the count moved.
int sceMcRead(int fd, void* buffer, int size);
int sceMcWrite(int fd, const void* buffer, int size);
int sceMcDelete(int port, int slot, const char* name);
// Empties the card and marks it formatted.
int sceMcFormat(int port, int slot);
// Mode 0 ends the request at once; mode 1 returns 0 while it runs. 1 with its kind and result once it
// has ended; -1 when no request was made.
int sceMcSync(int mode, int* command, int* result);

namespace host
{

// The state a .card file holds.
struct McCardState
{
    bool present = true;
    bool formatted = true;
    int type = 2;
    uint32_t capacityKB = 8000;
    uint64_t serial = 0;
};

// Reads the text of a .card file over the defaults; unknown keys and bad values are left out.
McCardState McParseCardFile(const char* text, int length);

// Polls each later request reports busy before it ends (tests).
void McSetBusyPolls(int polls);
// The next request ends with this result and does nothing (tests: -5, -7 ...).
void McInjectResult(int result);
// Pulls the port's card when its request count reaches the number (ORV_CARD_PULL, tests); 0: never.
void McPullAtRequest(int port, uint32_t request);
// The requests of the port since sceMcInit.
uint32_t McRequestCount(int port);
// Pulls or puts back the port's card at once.
void McPullCard(int port);
void McInsertCard(int port);
// Whether a close flushes its file to the disk (benchmarks switch it off).
void McSetFlushes(bool flushes);
// Ends any request and closes every file (tests).
void McReset();

} // namespace host
