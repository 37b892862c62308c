#pragma once
// Streams over a memory block the caller owns (memory-card save data, text written for a file): reads
// and writes stop at its end, and the stream goes bad when a transfer did not fit.

#include "files/HR_Stream.h"

#include <cstdint>

// The memory half of a memory stream.
class hrMemoryStream
{
protected:
    hrMemoryStream(void* buffer, int size);
    ~hrMemoryStream() = default;

    // Copies at most the bytes left (into the block when writing) and advances; returns the bytes moved.
    int Move(void* data, int bytes, bool intoBlock);
    void MoveTo(int position);

    uint8_t* m_start;
    uint8_t* m_cursor;
    uint8_t* m_end;
};

class hrBinaryMemoryInputStream : public hrBinaryInputStream, public hrMemoryStream
{
public:
    hrBinaryMemoryInputStream(void* buffer, int size) : hrMemoryStream(buffer, size) {}

    void SerialiseData(void* data, int bytes) override;
    // Clamped to the block.
    hrStream& Seek(int position) override;
    int Tell() const override { return static_cast<int>(m_cursor - m_start); }
    bool Eof() const override { return m_cursor >= m_end; }
    kswString FileName() const override { return "***MEMORY STREAM***"; }
};

class hrBinaryMemoryOutputStream : public hrBinaryOutputStream, public hrMemoryStream
{
public:
    hrBinaryMemoryOutputStream(void* buffer, int size) : hrMemoryStream(buffer, size) {}

    void SerialiseData(void* data, int bytes) override;
    hrStream& Seek(int position) override;
    int Tell() const override { return static_cast<int>(m_cursor - m_start); }
    bool Eof() const override { return m_cursor >= m_end; }
    kswString FileName() const override { return "***MEMORY STREAM***"; }
};

class hrTextMemoryOutputStream : public hrTextOutputStream, public hrMemoryStream
{
public:
    hrTextMemoryOutputStream(void* buffer, int size) : hrMemoryStream(buffer, size) {}

    void SerialiseData(void* data, int bytes) override;
    hrStream& Seek(int position) override;
    int Tell() const override { return static_cast<int>(m_cursor - m_start); }
    bool Eof() const override { return m_cursor >= m_end; }
    kswString FileName() const override { return "***MEMORY STREAM***"; }
};
