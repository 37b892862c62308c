/*
 * Packs tagged records back to back into a fixed buffer. BeginRecord checks the room for a whole
 * record and fixes where it ends; the Enqueue functions then fill it up to that point. A record
 * that does not fit is left out whole, and its field writes do nothing until another record
 * begins.
 */
#include "sound/CT3_FrameBatch.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <cstring>

namespace
{
constexpr uint32_t c_endTagBytes = 4;
}

ctFrameBatch::ctFrameBatch()
{
    m_begin = static_cast<uint8_t*>(m_block.Allocate(c_ctBatchBytes, 64));
    m_end = m_begin + c_ctBatchBytes;
    m_write = m_begin;
}

uint32_t ctFrameBatch::TextFieldBytes(const char* text)
{
    size_t length = std::strlen(text);
    if (length > c_ctMaxTextLength)
        length = c_ctMaxTextLength;
    // One length byte plus the text, rounded up to a multiple of four: 3 characters take 4 bytes,
    // 4 characters take 8.
    return (static_cast<uint32_t>(length) + 1 + 3) & ~3u;
}

bool ctFrameBatch::BeginRecord(uint32_t tag, uint32_t fieldBytes)
{
    // Other records leave four bytes free so that the end tag still fits. With 12 bytes left, 4
    // field bytes are accepted (4 + 4 + 4) and 8 are refused.
    uint32_t reserve = tag == ctBatchTag_End ? 0 : c_endTagBytes;
    uint32_t room = static_cast<uint32_t>(m_end - m_write);
    if (4 + fieldBytes + reserve > room)
    {
        // Only the first drop since the last Reset is traced; later ones are just counted.
        if (m_dropped == 0)
            kswPlatformOutputDebugString(kswInternal::FormatDebugString(
                "ctFrameBatch: batch full, record %u of %u bytes dropped\n", tag, 4 + fieldBytes));
        ++m_dropped;
        m_dropping = true;
        return false;
    }
    m_dropping = false;
    m_recordEnd = BytesWritten() + 4 + fieldBytes;
    std::memcpy(m_write, &tag, 4);
    m_write += 4;
    return true;
}

void ctFrameBatch::EnqueueTag(uint32_t tag)
{
    BeginRecord(tag, 0);
}

void ctFrameBatch::Write(const void* data, uint32_t bytes)
{
    // Fields past the size their record declared are a caller's fault: never past the buffer.
    if (m_dropping || BytesWritten() + bytes > m_recordEnd)
        return;
    std::memcpy(m_write, data, bytes);
    m_write += bytes;
}

void ctFrameBatch::EnqueueVoiceHandle(int32_t handle)
{
    Write(&handle, 4);
}

void ctFrameBatch::EnqueueFloat(float value)
{
    Write(&value, 4);
}

void ctFrameBatch::EnqueueInt(int32_t value)
{
    Write(&value, 4);
}

void ctFrameBatch::EnqueueString(const char* text)
{
    size_t length = std::strlen(text);
    if (length > c_ctMaxTextLength)
        length = c_ctMaxTextLength;
    uint32_t bytes = TextFieldBytes(text);
    if (m_dropping || BytesWritten() + bytes > m_recordEnd)
        return;
    m_write[0] = static_cast<uint8_t>(length);
    std::memcpy(m_write + 1, text, length);
    m_write += bytes;
}

void ctFrameBatch::EnqueueVoiceUpdate(int32_t handle, float volume, float pitch, float pan, int32_t priority,
                                      float wet, float dry)
{
    // Seven fields of four bytes. A field added below needs a larger size here, or Write discards
    // it.
    if (!BeginRecord(ctBatchTag_VoiceParameters, 28))
        return;
    EnqueueVoiceHandle(handle);
    EnqueueFloat(volume);
    EnqueueFloat(pitch);
    EnqueueFloat(pan);
    EnqueueInt(priority);
    EnqueueFloat(wet);
    EnqueueFloat(dry);
}

void ctFrameBatch::Reset()
{
    m_write = m_begin;
    // With the end at zero, a field written before the first BeginRecord is ignored.
    m_recordEnd = 0;
    m_dropping = false;
    m_dropped = 0;
}
