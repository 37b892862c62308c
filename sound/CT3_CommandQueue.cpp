/*
 * Copies typed values back to back into one fixed buffer; a value that does not fit is refused
 * whole and leaves the cursor where it was.
 */
#include "sound/CT3_CommandQueue.h"

#include <cstring>

ctSIFCommandQueue* ctSIFCommandQueue::s_instance = nullptr;

void ctFastBinaryMemoryOutputStream::Seek(uint32_t offset)
{
    uint32_t size = static_cast<uint32_t>(m_end - m_begin);
    m_cursor = m_begin + (offset < size ? offset : size);
}

bool ctFastBinaryMemoryOutputStream::Copy(const void* data, uint32_t bytes)
{
    if (bytes > static_cast<uint32_t>(m_end - m_cursor))
        return false;
    std::memcpy(m_cursor, data, bytes);
    m_cursor += bytes;
    return true;
}

bool ctFastBinaryMemoryOutputStream::Write(int32_t value)
{
    return Copy(&value, 4);
}

bool ctFastBinaryMemoryOutputStream::Write(float value)
{
    return Copy(&value, 4);
}

bool ctFastBinaryMemoryOutputStream::Write(bool value)
{
    // Takes one byte, so later values may start off a four-byte boundary; copying with memcpy
    // allows that.
    uint8_t byte = value ? 1 : 0;
    return Copy(&byte, 1);
}

bool ctFastBinaryMemoryOutputStream::WriteText(const char* text, uint32_t bytes)
{
    return Copy(text, bytes);
}

ctSIFCommandQueue::ctSIFCommandQueue(ctIopModule& module) : m_module(module), m_stream(nullptr, nullptr)
{
    uint8_t* begin = static_cast<uint8_t*>(m_block.Allocate(c_bytes, 64));
    // The member starts on null pointers because the block is only allocated in this body.
    m_stream = ctFastBinaryMemoryOutputStream(begin, begin + c_bytes);
    s_instance = this;
}

ctSIFCommandQueue::~ctSIFCommandQueue()
{
    // A queue created later keeps its registration when an older one is destroyed.
    if (s_instance == this)
        s_instance = nullptr;
}
