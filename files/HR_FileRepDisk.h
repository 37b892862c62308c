#pragma once
// The repository of a disc or host file. Disc files are read in sectors through a 32 KiB ring that
// reads ahead without blocking; streamed files (movies, mode "rbs" on final media) go through the
// drive's stream buffer; host files through the host file server.

#include "files/HR_File.h"

#include "support/KSW_Memory.h"

#include <cstdint>

class hrFileRepDisk : public hrFileRep
{
public:
    static constexpr int c_sectorBytes = 2048;
    static constexpr int c_ringBytes = 32768;
    static constexpr int c_streamSectors = 80;
    static constexpr int c_streamBanks = 5;
    // A sector read failed by the drive is asked for again this often before the read gives up.
    static constexpr int c_readRetries = 4;

    hrFileRepDisk() = default;
    ~hrFileRepDisk() override;
    hrFileRepDisk(const hrFileRepDisk&) = delete;
    hrFileRepDisk& operator=(const hrFileRepDisk&) = delete;

    // Modes 'r' then 't' or 'b', and 's' third to stream (final media only). The name goes through
    // RecastFilename. False when the file is not found, the path is refused, the mode is not
    // supported or the stream cannot start. Fatal when the IOP heap has no room for a stream buffer
    // or the disc does not answer.
    bool Open(const kswString& name, const kswString& mode) override;
    // Waits for the read in flight and releases the ring or stream; false when nothing was open.
    bool Close() override;
    // Whole elements read; text mode drops every CR. A streamed read gives the bytes of the whole
    // sectors read (the position does not move), or the drive's error code. A sector the drive fails
    // to read c_readRetries + 1 times ends the read short; a disc that does not answer is fatal.
    int Read(void* buffer, int size, int count) override;
    // Need the no-wait state, which no open mode sets: fatal otherwise.
    bool ReadReq(void* buffer, int size, int count) override;
    bool ReadReqComplete() override;
    int Getc() override;
    int Getwc() override;
    kswString Gets() override;
    bool Seek(int offset, hrSeekType type) override;
    int Tell() const override;
    int Size() const override;
    bool Eof() const override;

    // The write half is not reachable through hrFile: Write returns 0, Putc and Putwc -1.
    virtual int Write(const void* buffer, int size, int count);
    virtual int Putc(int c);
    virtual int Putwc(int c);

private:
    // The disc's directory record of the file.
    struct DiscFile
    {
        uint32_t sector = 0;
        uint32_t size = 0;
        char name[16] = {};
        uint8_t date[8] = {};
    };

    static bool PollDisc();
    void PreRead();
    void IssueRead(uint32_t sector, int count);
    void WaitForDisc(const char* operation) const;
    int HostRead(uint8_t* out, int total);
    int SectorRead(uint8_t* out, int total);
    int Take(uint8_t* out, int wanted, int available);

    int m_fd = 0;
    bool m_open = false;
    bool m_readMode = false;
    bool m_binary = false;
    bool m_sectorRead = false;
    bool m_noWait = false;
    DiscFile m_file;
    void* m_iopStreamBuffer = nullptr;
    bool m_streaming = false;
    int m_size = 0;
    int m_position = 0;

    // Byte indexes into the ring.
    int m_fillEnd = 0;    // end of the data that has arrived
    int m_readIndex = 0;  // next byte to hand out
    int m_keepIndex = 0;  // start of the data kept behind the read index
    int m_pendingEnd = 0; // end of the read in flight
    int m_nextSector = 0; // next file-relative sector to ask for

    // The read in flight, asked for again when the drive reports an error. Files share the drive:
    // whichever polls first when a read finishes records its error for the file that asked.
    bool m_inFlight = false;
    bool m_readDone = false;
    int m_readError = 0;
    uint32_t m_pendingSector = 0;
    int m_pendingCount = 0;
    int m_failures = 0;
    bool m_readFailed = false;

    uint8_t* m_ring = nullptr;
    kswMemoryAlignedBlock m_ringBlock;
    kswString m_devicePath;

    static hrFileRepDisk* s_discOwner; // the file whose sector read is in flight
};
