#include "files/HR_FileStream.h"

#include "files/HR_Directory.h"

#include "support/KSW_Fatal.h"

#include <cstdio>

#include <cstring>

hrFileStream::~hrFileStream()
{
    delete[] m_positions;
}

void hrFileStream::Close()
{
    Drop();
    m_file.Close();
}

void hrFileStream::Drop()
{
    m_bufferBytes = 0;
    m_bufferStart = 0;
    m_linear = true;
    m_stream->m_bufferNext = m_stream->m_bufferEnd = nullptr;
}

bool hrFileStream::OpenFile(const kswString& name, const char* mode)
{
    Drop();
    if (name.empty())
    {
        m_stream->SetGood(false);
        return false;
    }
    m_stream->SetGood(true);
    if (!m_file.Open(name, mode))
    {
        m_stream->SetGood(false);
        return false;
    }
    return true;
}

// Reads the next buffer-full. A text file that drops bytes (carriage returns) is read again one byte
// at a time, so that every byte's position is known.
bool hrFileStream::Fill()
{
    Drop();
    int start = m_file.Tell();
    int got = m_file.ReadAhead(m_buffer, c_bufferBytes);
    if (got <= 0)
        return false;
    if (m_file.Tell() - start != got)
    {
        if (!m_file.Seek(start, hrSeekType_Start))
            return false;
        if (m_positions == nullptr)
            m_positions = new int[c_bufferBytes];
        got = 0;
        while (got < c_bufferBytes && m_file.ReadAhead(m_buffer + got, 1) == 1)
            m_positions[got++] = m_file.Tell();
        m_linear = false;
    }
    m_bufferBytes = got;
    m_bufferStart = start;
    m_stream->m_bufferNext = m_buffer;
    m_stream->m_bufferEnd = m_buffer + got;
    return got > 0;
}

bool hrFileStream::ReadBuffered(void* data, int bytes)
{
    if (!m_file.IsOpen())
        return false;
    if (bytes <= 0)
        return true;
    char* out = static_cast<char*>(data);
    int stored = 0;
    while (stored < bytes)
    {
        int available = static_cast<int>(m_stream->m_bufferEnd - m_stream->m_bufferNext);
        if (available == 0)
        {
            // Large reads go straight to the caller once the buffer is used up.
            if (bytes - stored >= c_bufferBytes)
            {
                Drop();
                int got = m_file.ReadAhead(out + stored, bytes - stored);
                stored += got > 0 ? got : 0;
                break;
            }
            if (!Fill())
                break;
            continue;
        }
        int take = available < bytes - stored ? available : bytes - stored;
        std::memcpy(out + stored, m_stream->m_bufferNext, static_cast<size_t>(take));
        m_stream->m_bufferNext += take;
        stored += take;
    }
    // A short read counts nothing, as a file read of one element does.
    if (stored < bytes)
        return false;
    hrBytesCountAdd(bytes);
    return true;
}

int hrFileStream::TellBuffered() const
{
    if (m_bufferBytes == 0)
        return m_file.Tell();
    int taken = static_cast<int>(m_stream->m_bufferNext - m_buffer);
    if (m_linear)
        return m_bufferStart + taken;
    return taken == 0 ? m_bufferStart : m_positions[taken - 1];
}

bool hrFileStream::SeekBuffered(int position)
{
    // Inside the buffer only the read point moves; the file stays at the buffer's end.
    if (m_bufferBytes > 0 && m_file.IsOpen())
    {
        if (m_linear && position >= m_bufferStart && position <= m_bufferStart + m_bufferBytes)
        {
            m_stream->m_bufferNext = m_buffer + (position - m_bufferStart);
            return true;
        }
        if (!m_linear)
        {
            for (int taken = static_cast<int>(m_stream->m_bufferNext - m_buffer); taken >= 0; --taken)
            {
                if ((taken == 0 ? m_bufferStart : m_positions[taken - 1]) == position)
                {
                    m_stream->m_bufferNext = m_buffer + taken;
                    return true;
                }
            }
        }
    }
    Drop();
    return m_file.Seek(position, hrSeekType_Start);
}

bool hrFileStream::EofBuffered() const
{
    if (m_stream->m_bufferNext != m_stream->m_bufferEnd)
        return false;
    // Reading ahead may have passed bytes the file drops (a last "\r"): the end is then decided by
    // the read point.
    int at = TellBuffered();
    return at == m_file.Tell() ? m_file.Eof() : at >= m_file.Size();
}

bool hrBinaryFileInputStream::Open(const kswString& name)
{
    return OpenFile(name, "rb");
}

void hrBinaryFileInputStream::SerialiseData(void* data, int bytes)
{
    if (!ReadBuffered(data, bytes))
        SetGood(false);
}

hrStream& hrBinaryFileInputStream::Seek(int position)
{
    if (!SeekBuffered(position))
        SetGood(false);
    return *this;
}

namespace
{

// The number (from 1) of the first line longer than the limit, or 0 when every line fits; the file is
// read from its start and left there.
int FirstLongLine(hrFile& file, int limit)
{
    char piece[16384];
    int line = 1;
    int length = 0;
    int got = 0;
    while ((got = file.ReadAhead(piece, static_cast<int>(sizeof(piece)))) > 0)
    {
        const char* at = piece;
        const char* end = piece + got;
        while (at != end)
        {
            const void* found = std::memchr(at, '\n', static_cast<size_t>(end - at));
            const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
            length += static_cast<int>(stop - at);
            if (length > limit)
            {
                file.Seek(0, hrSeekType_Start);
                return line;
            }
            if (found == nullptr)
                break;
            ++line;
            length = 0;
            at = stop + 1;
        }
    }
    file.Seek(0, hrSeekType_Start);
    return 0;
}

} // namespace

bool hrTextFileInputStream::Open(const kswString& name)
{
    if (!OpenFile(name, "r"))
        return false;
    // A file with a line beyond the limit is not text this engine wrote: refused whole, and said.
    const int line = m_file.Size() > c_maxLineBytes ? FirstLongLine(m_file, c_maxLineBytes) : 0;
    if (line == 0)
        return true;
    char fault[96];
    std::snprintf(fault, sizeof(fault), "has a line longer than %d bytes (line %d)", c_maxLineBytes, line);
    kswReportFileFallback("text file", "file", hrDirectory::FilePath(name).c_str(), fault, "not read");
    Close();
    SetGood(false);
    return false;
}

void hrTextFileInputStream::SerialiseData(void* data, int bytes)
{
    if (!ReadBuffered(data, bytes))
        SetGood(false);
}

hrStream& hrTextFileInputStream::Seek(int position)
{
    if (!SeekBuffered(position))
        SetGood(false);
    return *this;
}
