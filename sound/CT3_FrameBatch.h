#pragma once
// The per-frame batch of tagged records the device sends to the driver as command 21 (layout in
// CT3_Protocol.h). Every record is checked for room before it is written, keeping four bytes for
// the end tag: a record that does not fit is dropped whole and the frame warns once.

#include "sound/CT3_Protocol.h"

#include "support/KSW_Memory.h"

#include <cstdint>

class ctFrameBatch
{
public:
    // Allocates the 16,128-byte buffer at 64-byte alignment, the write position at its start.
    ctFrameBatch();
    ctFrameBatch(const ctFrameBatch&) = delete;
    ctFrameBatch& operator=(const ctFrameBatch&) = delete;

    // Bytes a text field takes: the length byte, at most 250 characters, padding to 4.
    static uint32_t TextFieldBytes(const char* text);

    // Starts a record of the tag followed by fieldBytes bytes of fields. False, and the fields that
    // follow are ignored up to the next record, when it does not fit.
    bool BeginRecord(uint32_t tag, uint32_t fieldBytes);

    // A record without fields (21, 1). The end tag always fits.
    void EnqueueTag(uint32_t tag);
    void EnqueueVoiceHandle(int32_t handle);
    void EnqueueFloat(float value);
    void EnqueueInt(int32_t value);
    // Length byte, the first 250 characters at most, padding bytes left as they stand.
    void EnqueueString(const char* text);
    // The whole record 18.
    void EnqueueVoiceUpdate(int32_t handle, float volume, float pitch, float pan, int32_t priority, float wet,
                            float dry);

    uint8_t* Begin() const { return m_begin; }
    uint32_t BytesWritten() const { return static_cast<uint32_t>(m_write - m_begin); }
    // Bytes written rounded up to a multiple of 64: the size of the transfer.
    uint32_t TransferBytes() const { return (BytesWritten() + 63) & ~63u; }
    // Records dropped since the last Reset.
    uint32_t DroppedRecords() const { return m_dropped; }

    // Back to the start after a send.
    void Reset();

private:
    void Write(const void* data, uint32_t bytes);

    kswMemoryAlignedBlock m_block;
    uint8_t* m_begin;
    uint8_t* m_end;
    uint8_t* m_write;
    uint32_t m_recordEnd = 0; // offset the open record may write up to
    bool m_dropping = false;
    uint32_t m_dropped = 0;
};
