/*
 * Moves bytes between callers and a fixed memory block, with one cursor for reading and writing.
 * The three streams share Move and MoveTo; each SerialiseData compares the bytes moved with those
 * asked for and turns the stream bad when they fall short. A negative block size gives an empty
 * block.
 */
#include "files/HR_MemoryStream.h"

#include <cstring>

hrMemoryStream::hrMemoryStream(void* buffer, int size)
    : m_start(static_cast<uint8_t*>(buffer)), m_cursor(m_start), m_end(m_start + (size > 0 ? size : 0))
{
}

int hrMemoryStream::Move(void* data, int bytes, bool intoBlock)
{
    int left = static_cast<int>(m_end - m_cursor);
    int moved = bytes < left ? bytes : left;
    // Nothing left, or a count of zero or less, moves nothing.
    if (moved <= 0)
        return 0;
    if (intoBlock)
        std::memcpy(m_cursor, data, static_cast<size_t>(moved));
    else
        std::memcpy(data, m_cursor, static_cast<size_t>(moved));
    m_cursor += moved;
    return moved;
}

void hrMemoryStream::MoveTo(int position)
{
    int size = static_cast<int>(m_end - m_start);
    m_cursor = m_start + (position < 0 ? 0 : position > size ? size : position);
}

void hrBinaryMemoryInputStream::SerialiseData(void* data, int bytes)
{
    // What fits is still copied before the stream goes bad: 8 bytes asked with 5 left copies 5.
    if (Move(data, bytes, false) < bytes)
        SetGood(false);
}

hrStream& hrBinaryMemoryInputStream::Seek(int position)
{
    MoveTo(position);
    return *this;
}

void hrBinaryMemoryOutputStream::SerialiseData(void* data, int bytes)
{
    if (Move(data, bytes, true) < bytes)
        SetGood(false);
}

hrStream& hrBinaryMemoryOutputStream::Seek(int position)
{
    MoveTo(position);
    return *this;
}

void hrTextMemoryOutputStream::SerialiseData(void* data, int bytes)
{
    if (Move(data, bytes, true) < bytes)
        SetGood(false);
}

hrStream& hrTextMemoryOutputStream::Seek(int position)
{
    MoveTo(position);
    return *this;
}
