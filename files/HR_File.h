#pragma once
// The one way the game reads a file by name: an entry of an open zip archive first, then the disc
// or the development host. A file owns the repository that serves the file it has open. Every byte
// handed to a reader is counted for the loading bar's progress callback.

#include "support/KSW_String.h"

// Any int may arrive from a caller; those not named here are refused.
enum hrSeekType : int
{
    hrSeekType_Start = 0,
    hrSeekType_End = 1,
    hrSeekType_Current = 2,
};

// Error codes of LastError.
enum hrFileError
{
    hrFileError_None = 0,
    hrFileError_ModeNotSupported = 6,
    hrFileError_NotInArchive = 8,
    hrFileError_BadArchive = 10,
    hrFileError_BackupSizeDiffers = 11,
};

// A source of one open file's bytes.
class hrFileRep
{
public:
    virtual ~hrFileRep() = default;
    // Opens the name with the mode ("r", "rt", "rb", "rbs"); false when it cannot.
    virtual bool Open(const kswString& name, const kswString& mode) = 0;
    // Closes; false when nothing was open.
    virtual bool Close() = 0;
    // Reads up to count elements of size bytes; returns the whole elements read.
    virtual int Read(void* buffer, int size, int count) = 0;
    // Asynchronous read request; fatal ("Not implemented") unless a repository supports it.
    virtual bool ReadReq(void* buffer, int size, int count);
    // True once the asynchronous request has finished.
    virtual bool ReadReqComplete() { return true; }
    // The next byte as a signed value, or -1 at the end.
    virtual int Getc() = 0;
    // The next two bytes as a signed 16-bit little-endian value, or -1.
    virtual int Getwc() = 0;
    // The next line without its terminator (empty at the end).
    virtual kswString Gets() = 0;
    // Moves the position (clamped to the file); false when closed or for an unknown type.
    virtual bool Seek(int offset, hrSeekType type) = 0;
    virtual int Tell() const = 0;
    virtual int Size() const = 0;
    virtual bool Eof() const = 0;
    virtual int LastError() const { return hrFileError_None; }
};

class hrFile : public hrFileRep
{
public:
    // A closed file.
    hrFile() = default;
    // Constructs and opens the name (test IsOpen or Size afterwards).
    hrFile(const kswString& name, const kswString& mode);
    ~hrFile() override;
    hrFile(const hrFile&) = delete;
    hrFile& operator=(const hrFile&) = delete;

    // Opens for reading (mode "r", "rt", "rb" or "rbs"): from an open zip archive when the name is in
    // one, otherwise from the disc or the host. False with LastError 6 for a mode not starting with
    // 'r', or with the last repository's error when no repository has the file.
    bool Open(const kswString& name, const kswString& mode) override;
    // Closes; true also when nothing was open. The name is cleared.
    bool Close() override;
    // Whole elements read (0 when closed). A size of 0 or less reads nothing and returns count; a
    // negative count or a size x count beyond 2 GiB reads nothing and returns 0.
    int Read(void* buffer, int size, int count) override;
    bool ReadReq(void* buffer, int size, int count) override;
    bool ReadReqComplete() override;
    int Getc() override;
    int Getwc() override;
    kswString Gets() override;
    bool Seek(int offset, hrSeekType type) override;
    int Tell() const override;
    int Size() const override;
    bool Eof() const override;
    int LastError() const override;

    // Exchanges repository, error and name with the other file.
    virtual void Swap(hrFile& other);
    // Writing is not supported: does nothing and returns 0.
    virtual int Printf(const char* format, ...);

    // Reads up to bytes raw bytes (0 when closed) without counting them: a reader that keeps them
    // counts each with hrBytesCountAdd as it hands it on.
    int ReadAhead(void* buffer, int bytes);

    bool IsOpen() const { return m_rep != nullptr; }
    const kswString& Name() const { return m_name; }

private:
    hrFileRep* m_rep = nullptr;
    int m_lastError = hrFileError_None;
    kswString m_name;
};

// Progress callback: called with the byte count each time a further bytesPerCallback bytes have
// been read (null switches it off).
using hrByteCountCallback = void (*)(int bytesRead);
void hrByteCountSetCallback(hrByteCountCallback callback, int bytesPerCallback);
void hrByteCountReset();
// Takes bytes off the count (the zip archive's compressed reads are not counted).
void hrBytesCountReduce(int bytes);
// Counts bytes handed to a reader, as a read does (the callback is called when due).
void hrBytesCountAdd(int bytes);

extern int bytesread;
extern hrByteCountCallback g_byteCountCallback;
extern int bytespercallback;
extern int bytesfornextcallback;

// hrBytesCountAddEach with a callback set.
void hrBytesCountAddEachCalling(int bytes);

// Counts bytes as that many one-byte reads do: the callback sees the same counts. Readers that take
// bytes from a buffer of their own count with this, without a call while no callback is set.
inline void hrBytesCountAddEach(int bytes)
{
    if (g_byteCountCallback != nullptr)
        hrBytesCountAddEachCalling(bytes);
    else
        bytesread = static_cast<int>(static_cast<unsigned int>(bytesread) + static_cast<unsigned int>(bytes));
}

// Counts bytes as one read of that many does (hrBytesCountAdd), without a call while no callback is set.
inline void hrBytesCountAddOnce(int bytes)
{
    if (g_byteCountCallback != nullptr)
        hrBytesCountAdd(bytes);
    else
        bytesread = static_cast<int>(static_cast<unsigned int>(bytesread) + static_cast<unsigned int>(bytes));
}
