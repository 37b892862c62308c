/*
 * Serves one archive entry from a block of memory. Open finds the entry, takes its decompressed
 * block from the archive and points m_state at it; from then on the calls work between data,
 * cursor and end, with the cursor kept inside that range. A null data means nothing is open, and
 * each reading or positioning call tests for it first. Text mode folds CR LF while handing bytes
 * out, so the block and the positions stay those of the stored entry.
 */
#include "files/HR_FileRepZip.h"

#include "files/HR_Directory.h"
#include "files/HR_ZipArchive.h"

#include <cstring>

namespace
{

constexpr uint8_t c_cr = 13;
constexpr uint8_t c_lf = 10;

} // namespace

hrFileRepZip::~hrFileRepZip()
{
    Close();
}

bool hrFileRepZip::Open(const kswString& name, const kswString& mode)
{
    // An entry still held is released first, so a failed open leaves nothing open and not the old
    // entry.
    Close();
    m_state.lastError = hrFileError_None;
    bool binary = false;
    if (mode.size() == 1 && mode[0] == 'r')
        binary = false;
    else if (mode.size() == 2 && mode[0] != 'r')
        return false;
    else if (mode.size() == 2 && (mode[1] == 't' || mode[1] == 'b'))
        binary = mode[1] == 'b';
    else
    {
        m_state.lastError = hrFileError_ModeNotSupported;
        return false;
    }

    hrZipFileDirectory& directory = *hrZipFileDirectory::GetInstance();
    int offset = 0;
    hrZipArchive* archive = nullptr;
    // Behind the current directory first: the data archive's entries, which win. An archive a loader
    // opens inside a folder lists its entries by their own names, so those are looked up as given too.
    if (directory.AddPath())
        archive = directory.GetArchive(FixSlashes(hrDirectory::Get() + name).c_str(), offset);
    if (archive == nullptr)
        archive = directory.GetArchive(FixSlashes(name).c_str(), offset);
    if (archive == nullptr)
    {
        m_state.lastError = hrFileError_NotInArchive;
        return false;
    }
    int size = 0;
    uint8_t* data = archive->Open(offset, size);
    if (data == nullptr)
    {
        m_state.lastError = hrFileError_BadArchive;
        return false;
    }
    // The block now belongs to this object: Close frees it with delete[], and the destructor goes
    // through Close.
    m_state.data = data;
    m_state.cursor = data;
    m_state.end = data + size;
    m_state.binary = binary;
    return true;
}

bool hrFileRepZip::Close()
{
    if (m_state.data == nullptr)
        return false;
    delete[] m_state.data;
    m_state.data = nullptr;
    m_state.cursor = nullptr;
    m_state.end = nullptr;
    return true;
}

int hrFileRepZip::Read(void* buffer, int size, int count)
{
    // The size test also keeps the division at the end from dividing by zero.
    if (m_state.data == nullptr || size <= 0 || count <= 0)
        return 0;
    size_t total = static_cast<size_t>(size) * static_cast<size_t>(count);
    size_t left = static_cast<size_t>(m_state.end - m_state.cursor);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t stored = 0;
    if (m_state.binary)
    {
        stored = total < left ? total : left;
        std::memcpy(out, m_state.cursor, stored);
        m_state.cursor += stored;
    }
    else
    {
        // The total counts bytes stored, not bytes taken: 'A' CR LF 'B' stores three bytes and
        // moves the cursor by four.
        while (stored < total && m_state.cursor < m_state.end)
        {
            uint8_t c = *m_state.cursor++;
            if (c == c_cr && m_state.cursor < m_state.end && *m_state.cursor == c_lf)
                c = *m_state.cursor++;
            out[stored++] = c;
        }
    }
    // A last element that is only partly filled is copied and passed over but not counted: 10
    // bytes left, read as 3 elements of 4, return 2 with the cursor at the end.
    return static_cast<int>(stored / static_cast<size_t>(size));
}

int hrFileRepZip::Getc()
{
    if (m_state.data == nullptr || m_state.cursor >= m_state.end)
        return -1;
    uint8_t c = *m_state.cursor++;
    if (!m_state.binary && c == c_cr && m_state.cursor < m_state.end && *m_state.cursor == c_lf)
        c = *m_state.cursor++;
    // The byte is sign-extended, so 0xE9 comes back as -23.
    return static_cast<int8_t>(c);
}

int hrFileRepZip::Getwc()
{
    // A single byte left over is not taken. The two bytes are joined low byte first, and no CR LF
    // folding is done in either mode.
    if (m_state.data == nullptr || m_state.end - m_state.cursor < 2)
        return -1;
    uint16_t value = static_cast<uint16_t>(m_state.cursor[0] | (m_state.cursor[1] << 8));
    m_state.cursor += 2;
    return static_cast<int16_t>(value);
}

kswString hrFileRepZip::Gets()
{
    kswString line;
    if (m_state.data == nullptr)
        return line;
    const uint8_t* start = m_state.cursor;
    // CR, LF and CR LF each end a line in both modes, and the break is left out of the result. A
    // blank line and the end of the data both give an empty string; Eof tells them apart.
    while (m_state.cursor < m_state.end && *m_state.cursor != c_cr && *m_state.cursor != c_lf)
        ++m_state.cursor;
    line.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(m_state.cursor - start));
    if (m_state.cursor < m_state.end)
    {
        bool cr = *m_state.cursor++ == c_cr;
        if (cr && m_state.cursor < m_state.end && *m_state.cursor == c_lf)
            ++m_state.cursor;
    }
    return line;
}

bool hrFileRepZip::Seek(int offset, hrSeekType type)
{
    if (m_state.data == nullptr)
        return false;
    int64_t size = m_state.end - m_state.data;
    int64_t target = 0;
    switch (type)
    {
    case hrSeekType_Start:
        target = offset;
        break;
    case hrSeekType_End:
        // The offset counts back from the end: 10 in an entry of 100 bytes gives position 90.
        target = size - offset;
        break;
    case hrSeekType_Current:
        target = (m_state.cursor - m_state.data) + static_cast<int64_t>(offset);
        break;
    default:
        return false;
    }
    // A target outside the entry is clamped and still succeeds. The sums are made in 64 bits, so a
    // large offset cannot wrap before it gets here.
    target = target < 0 ? 0 : target > size ? size : target;
    m_state.cursor = m_state.data + target;
    return true;
}

int hrFileRepZip::Tell() const
{
    // Counts stored bytes, including each CR that text reads have folded away.
    return m_state.data != nullptr ? static_cast<int>(m_state.cursor - m_state.data) : 0;
}

int hrFileRepZip::Size() const
{
    return m_state.data != nullptr ? static_cast<int>(m_state.end - m_state.data) : 0;
}

bool hrFileRepZip::Eof() const
{
    // True as soon as the last byte is taken, without a read having to fail first.
    return m_state.data == nullptr || m_state.cursor >= m_state.end;
}

int hrFileRepZip::LastError() const
{
    return m_state.lastError;
}

int hrFileRepZip::Write(const void*, int, int)
{
    return 0;
}

int hrFileRepZip::Putc(int)
{
    return -1;
}

int hrFileRepZip::Putwc(int)
{
    return -1;
}
