#pragma once
// Recordings of what reaches the graphics synthesiser (ORV_GS_RECORD): the state to start from, then
// the register writes, image data, image read-backs and privileged register writes, frame by frame.
// gsRecorder writes them as the program runs; gsRecording reads one back and feeds it to a model.
//
// The format, little-endian throughout:
//   "ORVGSREC" (8 bytes), version (u32, 1), then records, each a kind byte and its fields:
//   'M'  local memory: size n (u32), then n bytes of a zlib stream that inflates to the 4 MiB
//   'S'  synthesiser state: 128 registers (u64 each, by address); packed Q (f32); RGBAQ, ST, UV (u64);
//        fog, primitive type, vertices waiting for their primitive (u8 each, at most 2); three vertices
//        (x, y: u16; z: u32; fog, r, g, b, a: u8; q, s, t: f32; u, v: u16); CBP0, CBP1 (u32); the
//        look-up table (512 x u32)
//   'R'  register write: address (u8), value (u64)
//   'Q'  PACKED Q: q (f32)
//   'I'  image data: size n (u32, at most 16 MiB), n bytes
//   'O'  image read-back: size (u32, at most 16 MiB)
//   'P'  privileged register write: address (u32, 0x12000000-0x12001FFF), value (u64)
//   'F'  end of a frame
// 'M' and 'S' come first, once each, in that order; the frames follow. Records after the last 'F'
// (a run that ended early) belong to no frame.

#include "platform/hw/gs/GS_Synthesizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

class gsLocalMemory;
class gsPrivileged;

namespace gsRecordFormat
{
inline constexpr char c_magic[8] = {'O', 'R', 'V', 'G', 'S', 'R', 'E', 'C'};
inline constexpr uint32_t c_version = 1;
inline constexpr uint32_t c_imageMost = 16u << 20;
inline constexpr size_t c_stateBytes = 128 * 8 + 4 + 3 * 8 + 3 + 3 * 29 + 2 * 4 + 512 * 4;
} // namespace gsRecordFormat

// Writes a recording. Holds a buffer of its own; the file is opened when recording starts and closed
// when the last frame ends, each frame flushed as it ends.
class gsRecorder
{
public:
    gsRecorder() = default;
    ~gsRecorder();
    gsRecorder(const gsRecorder&) = delete;
    gsRecorder& operator=(const gsRecorder&) = delete;

    // Records into path from the first vertical blank numbered from or later at which no transfer is
    // under way, for frames frames (a frame ends at a vertical blank after anything was recorded).
    void Arm(const char* path, uint64_t from, uint32_t frames, gsSynthesizer& gs, gsPrivileged& privileged);
    bool Recording() const { return m_file != nullptr; }
    // Ends a recording under way where it is, as the program ends before its last frame: the frames
    // written stay whole and what came after the last one is kept whole, belonging to none.
    void Close();
    uint32_t FramesWritten() const { return m_framesWritten; }

    void Register(uint32_t address, uint64_t value);
    void PackedQ(float q);
    void Image(const uint8_t* data, size_t bytes);
    void ImageRead(size_t bytes);
    void Privileged(uint32_t address, uint64_t value);
    void VerticalBlank(uint64_t number);

private:
    void Begin();
    void End();
    void Put(const void* data, size_t bytes);
    void PutByte(uint8_t value) { Put(&value, 1); }
    void Put32(uint32_t value);
    void Put64(uint64_t value);
    void Flush();
    bool PutMemory();
    void PutState();

    static constexpr size_t c_bufferBytes = 64 * 1024;
    char m_path[1024] = {};
    bool m_armed = false;
    uint64_t m_from = 0;
    uint32_t m_frames = 0;
    uint32_t m_framesWritten = 0;
    bool m_frameOpen = false; // anything recorded since the last frame ended
    gsSynthesizer* m_gs = nullptr;
    gsPrivileged* m_privileged = nullptr;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
    size_t m_used = 0;
    unsigned char m_buffer[c_bufferBytes] = {};
};

// A recording held in memory, checked whole when opened. The bytes are not copied: they must outlive
// it.
class gsRecording
{
public:
    static constexpr int c_maxFrames = 4096;

    // False, with the reason in Error(), when the bytes are not a whole recording.
    bool Open(const uint8_t* data, size_t size);
    const char* Error() const { return m_error; }
    int Frames() const { return m_frames; }

    // Local memory and the synthesiser as the recording starts; false when the memory image does not
    // inflate to exactly the local memory (the memory is then cleared).
    bool Start(gsLocalMemory& memory, gsSynthesizer& gs) const;
    // Feeds frame `frame` (from 0) to the synthesiser; privileged writes go to privileged when given.
    void PlayFrame(int frame, gsSynthesizer& gs, gsPrivileged* privileged) const;

private:
    bool Fail(const char* error);

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_memoryAt = 0, m_memoryBytes = 0;
    gsSynthesizerState m_state;
    int m_frames = 0;
    size_t m_frameStart[c_maxFrames + 1] = {}; // frame k is [m_frameStart[k], m_frameStart[k + 1])
    const char* m_error = "";
};
