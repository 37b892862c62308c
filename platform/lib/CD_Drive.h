#pragma once
// The disc drive over the folder ORV_DISC_DIR: initialisation, media mode and disc type, file
// look-up, sector reads (one command at a time, finished by polling) and streaming.

#include <cstdint>

// A file as the disc's directory describes it.
struct sceCdlFILE
{
    uint32_t lsn;    // first sector
    uint32_t size;   // bytes
    char name[16];   // last path component
    uint8_t date[8]; // recording date (zero here)
};

// Read mode of a sector read: retries, spindle control, sector layout (0 = 2,048-byte sectors).
struct sceCdRMode
{
    uint8_t trycount;
    uint8_t spindlctrl;
    uint8_t datapattern;
    uint8_t pad;
};

// Initialises the drive; returns 1.
int sceCdInit(int mode);

// Media mode: 1 CD, 2 DVD. Returns 1.
int sceCdMmode(int media);

// Non-blocking readiness: 2 when a disc is ready, 6 when not.
int sceCdDiskReady(int mode);

// Disc type: 0x14 for a console DVD, 0 for no disc.
int sceCdGetDiskType();

// Looks up "\PATH\NAME.EXT;1" on the disc; returns 1 and fills the record, or 0 when not found
// (also for a refused path, printed to the debug output).
int sceCdSearchFile(sceCdlFILE* file, const char* name);

// Starts reading sectors into the buffer; returns 1 when the command is accepted, 0 when the drive
// is busy or refuses it. The data arrives when a poll of sceCdSync finds the command finished.
int sceCdRead(uint32_t lsn, uint32_t sectors, void* buffer, const sceCdRMode* mode);

// mode 1: returns 1 while a command is in flight, 0 once it has finished (finishing it).
// mode 0: waits until the command has finished and returns 0; gives up with 1 when the drive has
// not answered within cdDrive::c_blockingPolls polls.
int sceCdSync(int mode);

// Error of the last finished command: 0 none, otherwise a drive error (cdDrive::c_error...).
int sceCdGetError();

// Streaming: init with the buffer's size in sectors, its banks and its IOP address (1 on success);
// start at a sector; read whole sectors into the caller's buffer (mode 1 blocks) with the error in
// *error, returning the sectors read; stop. Each returns 0 on failure.
int sceCdStInit(uint32_t bufferSectors, uint32_t banks, uint32_t iopBuffer);
int sceCdStStart(uint32_t lsn, const sceCdRMode* mode);
int sceCdStRead(uint32_t sectors, uint32_t* buffer, uint32_t mode, uint32_t* error);
int sceCdStStop();

class cdDrive
{
public:
    static constexpr int c_noDisc = 0x00;
    static constexpr int c_dvd = 0x14;

    static constexpr int c_errorNone = 0x00;
    static constexpr int c_errorAbort = 0x01; // gave up waiting
    static constexpr int c_errorNoDisc = 0x12;
    static constexpr int c_errorNotReady = 0x13; // e.g. a stream read without a stream
    static constexpr int c_errorRead = 0x30;
    static constexpr int c_errorTrayOpen = 0x31;

    // Polls after which a blocking wait on a drive that never answers gives up.
    static constexpr int c_blockingPolls = 1200;

    // Overrides the disc type the drive reports (-1 = from the settings: a folder means a DVD).
    static void SetDiskType(int type);
    static int MediaMode();
    static int InitCount();

    // Polls of sceCdSync(1) that still report busy after each read (-1 = the drive never answers).
    static void SetReadLatency(int polls);
    // The next count read commands are refused (-1 = every one).
    static void RefuseReads(int count);
    // The next count reads (sector or stream; -1 = every one) finish with the error and deliver no data.
    static void FailReads(int count, int error = c_errorRead);
    // sceCdStInit fails while set.
    static void FailStreamInit(bool fail);

    // Sector-read commands accepted, sectors delivered by them, commands refused.
    static int ReadCommands();
    static uint32_t SectorsRead();
    static int Refusals();
    // Sector of the last accepted read command.
    static uint32_t LastReadSector();
    static bool Streaming();

    // Back to power-on state with the default behaviour; the disc forgets its sector assignments.
    static void Reset();
};
