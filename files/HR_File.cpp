/*
 * Opens a name by asking the zip archives first and the disc or host second, then passes each
 * later call to the repository that accepted it. Bytes delivered by reads go through CountBytes,
 * which keeps a running total and calls the progress callback at fixed steps; total and marks are
 * globals shared by all files. Open also notes the file's name for fatal reports, and closing the
 * file marks that note closed if the file was the last to set it.
 */
#include "files/HR_File.h"

#include "files/HR_Directory.h"

#include "files/HR_FileRepDisk.h"
#include "files/HR_FileRepZip.h"

#include "support/KSW_DataFileNote.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <climits>
#include <cstdint>

int bytesread = 0;
hrByteCountCallback g_byteCountCallback = nullptr;
int bytespercallback = 1;
int bytesfornextcallback = 1;

namespace
{

// Repository order: the archives first, then the disc or host.
constexpr bool zip_first = true;
constexpr int file_sources = 2;

hrFileRep* NewRep(int source)
{
    bool zip = (source == 0) == zip_first;
    if (zip)
        return new hrFileRepZip;
    return new hrFileRepDisk;
}

// The count wraps rather than overflowing; the callback is due again once it passes the next mark.
void CountBytes(int64_t bytes)
{
    bytesread = static_cast<int>(static_cast<uint32_t>(bytesread) + static_cast<uint32_t>(bytes));
    if (g_byteCountCallback == nullptr || bytesread < bytesfornextcallback)
        return;
    // Skips every mark already passed, so one large read makes one call: with a step of 100, a
    // mark of 100 and a count of 250, steps is 2 and the next mark 300.
    int64_t steps = (static_cast<int64_t>(bytesread) - bytesfornextcallback) / bytespercallback + 1;
    int64_t next = bytesfornextcallback + steps * bytespercallback;
    bytesfornextcallback = next > INT_MAX ? INT_MAX : static_cast<int>(next);
    g_byteCountCallback(bytesread);
}

// The file whose name the fatal report's data file note holds.
const hrFile* s_notedFile = nullptr;

// The pointer is only compared, never followed, so it may outlast its file. A file opened later
// takes the note over, and closing an earlier one then leaves it alone.
void NoteClosed(const hrFile* file)
{
    if (file == s_notedFile && kswNotedDataFile()[0] != '\0')
        kswNoteDataFile(kswNotedDataFile(), "closed");
}

} // namespace

void hrByteCountSetCallback(hrByteCountCallback callback, int bytesPerCallback)
{
    g_byteCountCallback = callback;
    // CountBytes divides by the step, so it is kept at 1 or more.
    bytespercallback = bytesPerCallback < 1 ? 1 : bytesPerCallback;
    // The first mark counts from the present total, not from 0: at 500 bytes with a step of 100 it
    // is 600.
    int64_t next = static_cast<int64_t>(bytesread) + bytespercallback;
    bytesfornextcallback = next > INT_MAX ? INT_MAX : static_cast<int>(next);
}

void hrByteCountReset()
{
    bytesread = 0;
    bytesfornextcallback = bytespercallback;
}

void hrBytesCountReduce(int bytes)
{
    // The next mark stays where it is, so the bytes taken off must be counted again before the
    // callback falls due.
    bytesread = static_cast<int>(static_cast<uint32_t>(bytesread) - static_cast<uint32_t>(bytes));
}

void hrBytesCountAdd(int bytes)
{
    CountBytes(bytes);
}

void hrBytesCountAddEachCalling(int bytes)
{
    // At once unless the callback falls due on the way (or the count wraps).
    int64_t last = static_cast<int64_t>(bytesread) + bytes;
    if (last <= INT_MAX && last < bytesfornextcallback)
    {
        CountBytes(bytes);
        return;
    }
    // One at a time the callback sees the exact mark: from 98 with a mark of 100, adding 5 reports
    // 100, where a single step would report 103.
    for (int i = 0; i < bytes; ++i)
        CountBytes(1);
}

bool hrFileRep::ReadReq(void*, int, int)
{
    KSW_FATAL("Not implemented");
}

hrFile::hrFile(const kswString& name, const kswString& mode)
{
    Open(name, mode);
}

hrFile::~hrFile()
{
    if (m_rep != nullptr)
        NoteClosed(this);
    delete m_rep;
}

bool hrFile::Open(const kswString& name, const kswString& mode)
{
    kswPerformanceManagerWarning("hrFile::Open(%s) shouldn't be called realtime\n", name.c_str());
    if (m_rep != nullptr)
    {
        m_rep->Close();
        m_lastError = m_rep->LastError();
        delete m_rep;
        m_rep = nullptr;
    }
    m_name = name;
    if (mode.empty() || mode[0] != 'r')
    {
        m_lastError = hrFileError_ModeNotSupported;
        return false;
    }
    // A fatal error while or after reading names the file.
    const kswString path = hrDirectory::FilePath(name);
    s_notedFile = this;
    for (int source = 0; source < file_sources; ++source)
    {
        hrFileRep* rep = NewRep(source);
        if (rep->Open(name, mode))
        {
            m_rep = rep;
            m_lastError = hrFileError_None;
            kswNoteDataFile(path.c_str(), "open");
            return true;
        }
        m_lastError = rep->LastError();
        // The error is copied out before the repository that reports it goes; after two refusals
        // the second one's remains.
        delete rep;
    }
    kswNoteDataFile(path.c_str(), "not found");
    return false;
}

bool hrFile::Close()
{
    m_name.clear();
    if (m_rep == nullptr)
        return true;
    NoteClosed(this);
    bool closed = m_rep->Close();
    m_lastError = m_rep->LastError();
    delete m_rep;
    m_rep = nullptr;
    return closed;
}

int hrFile::Read(void* buffer, int size, int count)
{
    if (m_rep == nullptr)
        return 0;
    if (size <= 0)
        return count;
    if (count < 0 || static_cast<int64_t>(size) * count > INT_MAX)
        return 0;
    int read = m_rep->Read(buffer, size, count);
    // Whole elements alone are counted: with 10 bytes left and a size of 4, two elements make 8
    // counted bytes.
    if (read > 0)
        CountBytes(static_cast<int64_t>(read) * size);
    return read;
}

int hrFile::ReadAhead(void* buffer, int bytes)
{
    if (m_rep == nullptr || bytes <= 0)
        return 0;
    return m_rep->Read(buffer, 1, bytes);
}

bool hrFile::ReadReq(void* buffer, int size, int count)
{
    if (m_rep == nullptr)
        return false;
    if (size < 0 || count < 0 || static_cast<int64_t>(size) * count > INT_MAX)
        return false;
    bool accepted = m_rep->ReadReq(buffer, size, count);
    if (accepted)
        CountBytes(static_cast<int64_t>(size) * count);
    return accepted;
}

bool hrFile::ReadReqComplete()
{
    return m_rep == nullptr || m_rep->ReadReqComplete();
}

int hrFile::Getc()
{
    if (m_rep == nullptr)
        return 0;
    CountBytes(1);
    return m_rep->Getc();
}

int hrFile::Getwc()
{
    if (m_rep == nullptr)
        return 0;
    CountBytes(2);
    return m_rep->Getwc();
}

kswString hrFile::Gets()
{
    if (m_rep == nullptr)
        return kswString();
    kswString line = m_rep->Gets();
    // The count leaves out the line terminator, which the returned line no longer holds.
    CountBytes(static_cast<int64_t>(line.size()));
    return line;
}

bool hrFile::Seek(int offset, hrSeekType type)
{
    return m_rep != nullptr && m_rep->Seek(offset, type);
}

int hrFile::Tell() const
{
    return m_rep != nullptr ? m_rep->Tell() : 0;
}

int hrFile::Size() const
{
    return m_rep != nullptr ? m_rep->Size() : 0;
}

bool hrFile::Eof() const
{
    return m_rep == nullptr || m_rep->Eof();
}

int hrFile::LastError() const
{
    return m_lastError;
}

void hrFile::Swap(hrFile& other)
{
    // Only the pointers change hands, so each open file keeps its read position and whatever its
    // repository has buffered.
    hrFileRep* rep = m_rep;
    m_rep = other.m_rep;
    other.m_rep = rep;
    int error = m_lastError;
    m_lastError = other.m_lastError;
    other.m_lastError = error;
    m_name.swap(other.m_name);
}

int hrFile::Printf(const char*, ...)
{
    return 0;
}
