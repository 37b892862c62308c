/*
 * Simulates a disc drive whose whole state sits in one global DriveState. sceCdRead only records a
 * command; polls made by sceCdSync count its latency down, and the poll that finds none left
 * copies the data and settles the error. Streaming runs beside this with its own sector cursor, in
 * the order sceCdStInit, sceCdStStart, sceCdStRead, and copies within the read call itself. The
 * cdDrive setters script the latency, refusals and failures that these calls consult.
 */
#include "platform/lib/CD_Drive.h"

#include "platform/host/CD_Disc.h"
#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"

namespace host
{
namespace
{

struct DriveState
{
    int typeOverride = -1;
    int mediaMode = 1;
    int inits = 0;

    // Behaviour of the fake.
    int latency = 0;
    // Above zero it counts down with each refusal, below zero it refuses without end, and zero
    // refuses nothing. failReads follows the same scheme.
    int refuse = 0;
    int failReads = 0;
    int failError = cdDrive::c_errorRead;
    bool failStreamInit = false;

    // The sector read in flight.
    bool busy = false;
    // Taken from latency when the command is accepted, so a later SetReadLatency does not change a
    // read already in flight.
    int pollsLeft = 0;
    uint32_t lsn = 0;
    uint32_t sectors = 0;
    void* buffer = nullptr;
    int error = cdDrive::c_errorNone;

    // Streaming.
    bool streamReady = false;
    bool streaming = false;
    uint32_t streamSector = 0;

    int commands = 0;
    // Grows with finished sector reads and with stream reads alike, whereas commands and
    // lastSector follow sceCdRead alone.
    uint32_t sectorsRead = 0;
    int refusals = 0;
    uint32_t lastSector = 0;
};

DriveState s_drive;

int DiskType()
{
    // An override of 0 makes the drive report no disc even when the settings have one.
    if (s_drive.typeOverride >= 0)
        return s_drive.typeOverride;
    return hostSettings::Current().hasDisc ? cdDrive::c_dvd : cdDrive::c_noDisc;
}

// Uses up one scripted failure and tells whether the current read must fail. With a count of 2,
// two reads fail and the third goes through; a negative count is never used up.
bool TakeFailure()
{
    if (s_drive.failReads == 0)
        return false;
    if (s_drive.failReads > 0)
        --s_drive.failReads;
    return true;
}

// The data is copied only when the command finishes, so a reader that looks early sees stale bytes.
void Finish()
{
    s_drive.busy = false;
    // The disc is checked first, so a read without a disc does not use up a scripted failure.
    if (DiskType() == cdDrive::c_noDisc)
        s_drive.error = cdDrive::c_errorNoDisc;
    else if (TakeFailure())
        s_drive.error = s_drive.failError;
    else if (!hostCdDisc::ReadSectors(s_drive.lsn, s_drive.sectors, s_drive.buffer))
        s_drive.error = cdDrive::c_errorRead;
    else
        s_drive.sectorsRead += s_drive.sectors;
}

// One poll of the command in flight: true while it is still busy.
bool Poll()
{
    if (!s_drive.busy)
        return false;
    if (s_drive.pollsLeft < 0)
        return true;
    // With a latency of 2, two polls answer busy and the third finishes the command; with 0 the
    // first poll finishes it.
    if (s_drive.pollsLeft > 0)
    {
        --s_drive.pollsLeft;
        return true;
    }
    Finish();
    return false;
}

} // namespace

} // namespace host

using namespace host;

void cdDrive::SetDiskType(int type)
{
    s_drive.typeOverride = type;
}

int cdDrive::MediaMode()
{
    return s_drive.mediaMode;
}

int cdDrive::InitCount()
{
    return s_drive.inits;
}

void cdDrive::SetReadLatency(int polls)
{
    s_drive.latency = polls;
}

void cdDrive::RefuseReads(int count)
{
    s_drive.refuse = count;
}

void cdDrive::FailReads(int count, int error)
{
    s_drive.failReads = count;
    s_drive.failError = error;
}

void cdDrive::FailStreamInit(bool fail)
{
    s_drive.failStreamInit = fail;
}

int cdDrive::ReadCommands()
{
    return s_drive.commands;
}

uint32_t cdDrive::SectorsRead()
{
    return s_drive.sectorsRead;
}

int cdDrive::Refusals()
{
    return s_drive.refusals;
}

uint32_t cdDrive::LastReadSector()
{
    return s_drive.lastSector;
}

bool cdDrive::Streaming()
{
    return s_drive.streaming;
}

void cdDrive::Reset()
{
    s_drive = DriveState{};
    hostCdDisc::Reset();
}

int sceCdInit(int)
{
    ++s_drive.inits;
    return 1;
}

int sceCdMmode(int media)
{
    s_drive.mediaMode = media;
    return 1;
}

int sceCdDiskReady(int)
{
    return host::DiskType() != cdDrive::c_noDisc ? 2 : 6;
}

int sceCdGetDiskType()
{
    return host::DiskType();
}

int sceCdSearchFile(sceCdlFILE* file, const char* name)
{
    if (file == nullptr || name == nullptr || host::DiskType() == cdDrive::c_noDisc)
        return 0;
    *file = sceCdlFILE{};
    return hostCdDisc::Search(name, file->lsn, file->size, file->name) == hostPathStatus::Found ? 1 : 0;
}

int sceCdRead(uint32_t lsn, uint32_t sectors, void* buffer, const sceCdRMode*)
{
    // busy is cleared by a poll, not by time, so even at zero latency sceCdSync must run between
    // two reads. Calls turned away here do not count as refusals.
    if (s_drive.busy || buffer == nullptr || sectors == 0)
        return 0;
    if (s_drive.refuse != 0)
    {
        if (s_drive.refuse > 0)
            --s_drive.refuse;
        ++s_drive.refusals;
        return 0;
    }
    s_drive.busy = true;
    s_drive.pollsLeft = s_drive.latency;
    s_drive.lsn = lsn;
    s_drive.sectors = sectors;
    s_drive.buffer = buffer;
    s_drive.error = cdDrive::c_errorNone;
    s_drive.lastSector = lsn;
    ++s_drive.commands;
    return 1;
}

int sceCdSync(int mode)
{
    if (mode != 0)
        return host::Poll() ? 1 : 0;
    // Giving up leaves the command in flight: further syncs go on counting the same latency, and
    // sceCdRead answers 0 until it has finished.
    for (int polls = 0; host::Poll(); ++polls)
    {
        if (polls >= cdDrive::c_blockingPolls)
            return 1;
        ee::IdleWait();
    }
    return 0;
}

int sceCdGetError()
{
    return s_drive.error;
}

int sceCdStInit(uint32_t bufferSectors, uint32_t banks, uint32_t iopBuffer)
{
    if (s_drive.failStreamInit || bufferSectors == 0 || banks == 0 || iopBuffer == 0)
        return 0;
    s_drive.streamReady = true;
    return 1;
}

int sceCdStStart(uint32_t lsn, const sceCdRMode*)
{
    if (!s_drive.streamReady || host::DiskType() == cdDrive::c_noDisc)
        return 0;
    s_drive.streaming = true;
    s_drive.streamSector = lsn;
    return 1;
}

int sceCdStRead(uint32_t sectors, uint32_t* buffer, uint32_t mode, uint32_t* error)
{
    uint32_t ignored = 0;
    if (error == nullptr)
        error = &ignored;
    *error = cdDrive::c_errorNone;
    if (!s_drive.streaming || buffer == nullptr)
    {
        *error = cdDrive::c_errorNotReady;
        return 0;
    }
    if (sectors == 0)
        return 0;
    // A blocking read waits out the drive's latency; a drive that never answers gives up.
    if (mode != 0)
    {
        // The latency is spent as waits here, and a negative one waits the full limit before the
        // abort error.
        int polls = s_drive.latency < 0 ? cdDrive::c_blockingPolls : s_drive.latency;
        for (int i = 0; i < polls; ++i)
            ee::IdleWait();
        if (s_drive.latency < 0)
        {
            *error = cdDrive::c_errorAbort;
            return 0;
        }
    }
    else if (s_drive.latency != 0)
    {
        return 0;
    }
    if (host::TakeFailure())
    {
        *error = static_cast<uint32_t>(s_drive.failError);
        return 0;
    }
    if (!hostCdDisc::ReadSectors(s_drive.streamSector, sectors, buffer))
    {
        *error = cdDrive::c_errorRead;
        return 0;
    }
    // The cursor moves only after a successful copy, so a retry after an error reads the same
    // sectors again.
    s_drive.streamSector += sectors;
    s_drive.sectorsRead += sectors;
    return static_cast<int>(sectors);
}

int sceCdStStop()
{
    bool was = s_drive.streaming;
    s_drive.streaming = false;
    // Stopping also drops the initialisation, so sceCdStInit must succeed again before the next
    // sceCdStStart.
    s_drive.streamReady = false;
    return was ? 1 : 0;
}
