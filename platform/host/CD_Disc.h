#pragma once
// The disc image behind the drive: files of the folder ORV_DISC_DIR get sectors of 2,048 bytes in
// the order they are first searched, and sectors are read back from those files. No heap memory.

#include "platform/host/HOST_Path.h"

#include <cstdint>

class hostCdDisc
{
public:
    static constexpr uint32_t c_sectorBytes = 2048;
    // Sector of the first file searched; the ones below stand for the volume descriptors.
    static constexpr uint32_t c_firstFileSector = 1024;
    static constexpr int c_maxFiles = 1024;

    // Finds a disc path ("\DATA\L1.ZIP;1", with or without "cdrom0:") and gives the file its sectors on
    // the first search. name receives the last component (at most 15 characters). Found, NotFound
    // (also without a disc, for a folder or for a file of 4 GiB or more) or Refused.
    static hostPathStatus Search(const char* path, uint32_t& sector, uint32_t& size, char (&name)[16]);

    // Reads whole sectors into the buffer; the tail of a file's last sector and sectors of no file read
    // as zeros. False when a file can no longer be read.
    static bool ReadSectors(uint32_t sector, uint32_t count, void* buffer);

    // Number of files that have sectors.
    static int Files();

    // Forgets every file (the next search starts again at c_firstFileSector).
    static void Reset();
};
