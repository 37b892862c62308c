#pragma once
// The device's command queue: a 16,128-byte buffer and a fast binary writer over it. Nothing
// writes commands into it yet; the device resets it at every frame start.

#include "support/KSW_Memory.h"

#include <cstdint>

class ctIopModule;

// Writes typed values at a cursor between begin and end; writes that do not fit are refused.
class ctFastBinaryMemoryOutputStream
{
public:
    ctFastBinaryMemoryOutputStream(uint8_t* begin, uint8_t* end) : m_begin(begin), m_end(end), m_cursor(begin)
    {
    }

    // Puts the cursor at begin + offset (clamped to the buffer).
    void Seek(uint32_t offset);
    uint32_t Tell() const { return static_cast<uint32_t>(m_cursor - m_begin); }

    // Each copies the value at the cursor and advances; false when it does not fit.
    bool Write(int32_t value);
    bool Write(float value);
    bool Write(bool value);
    bool WriteText(const char* text, uint32_t bytes);

    // Only writes.
    bool DoInput() const { return false; }

private:
    bool Copy(const void* data, uint32_t bytes);

    uint8_t* m_begin;
    uint8_t* m_end;
    uint8_t* m_cursor;
};

class ctSIFCommandQueue
{
public:
    static constexpr uint32_t c_bytes = 16128;

    explicit ctSIFCommandQueue(ctIopModule& module);
    ~ctSIFCommandQueue();
    ctSIFCommandQueue(const ctSIFCommandQueue&) = delete;
    ctSIFCommandQueue& operator=(const ctSIFCommandQueue&) = delete;

    // Seeks the writer back to the start.
    void Reset() { m_stream.Seek(0); }

    ctFastBinaryMemoryOutputStream& GetStream() { return m_stream; }
    ctIopModule& GetModule() const { return m_module; }

    static ctSIFCommandQueue* s_instance;

private:
    ctIopModule& m_module;
    kswMemoryAlignedBlock m_block;
    ctFastBinaryMemoryOutputStream m_stream;
};
