#pragma once
// The sound library's remote interface on the host (the I/O processor modules "libsd.irx" and
// "sdrdrv.irx"): master and input volumes, voice transfers into sound memory and the looping block
// transfer into core 0's sound-data input. The block transfer plays its IOP buffer as 16-bit
// little-endian stereo in alternating 512-byte blocks (left, then right), through the sound driver's
// mix (iopSoundDriver::SetInput): one field of frames at each vertical blank while it runs.
// Every command goes into a trace that tests read.

#include "platform/lib/IOP_SoundDriver.h"

#include <cstdint>

// Remote commands (the first argument of sceSdRemote is always 1).
enum : int
{
    rSdInit = 0x8000,
    rSdSetParam = 0x8010,
    rSdVoiceTrans = 0x80D0,
    rSdBlockTrans = 0x80E0,
    rSdBlockTransStatus = 0x8100,
};

// Parameter codes of rSdSetParam: the core number goes into bit 0.
enum : uint32_t
{
    SD_P_MVOLL = 0x0980,
    SD_P_MVOLR = 0x0A80,
    SD_P_AVOLL = 0x0F80,
    SD_P_AVOLR = 0x1080,
};

// Block-transfer modes.
enum : uint32_t
{
    SD_TRANS_MODE_STOP = 2,
    SD_TRANS_MODE_WRITE_FROM_LOOP = 19,
};

// Starts the remote interface; returns 0.
int sceSdRemoteInit();
// Runs one remote command with its arguments as the table in IOP_SoundRemote.cpp gives them; returns
// the command's result (the stop position or the transfer status for the block transfer, else 0), -1
// for an unknown command or an address outside the IOP heap.
int sceSdRemote(int arg, int command, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0,
                uint32_t a4 = 0);

class iopSoundRemote final : public iopSoundInput
{
public:
    static constexpr int c_maxTrace = 256;
    static constexpr uint32_t c_soundMemoryBytes = 2u << 20;
    static constexpr uint32_t c_blockBytes = 512; // one channel's block; a stereo unit is two

    struct TraceEntry
    {
        int command;
        uint32_t arguments[5];
        int result;
    };

    static iopSoundRemote* GetInstance();

    int Command(int command, const uint32_t (&arguments)[5]);

    void MixInto(float* left, float* right, uint32_t frames) override;

    // State for tests.
    bool IsPlaying() const { return m_playing; }
    uint32_t Position() const { return m_position; } // byte offset of the next frame in the buffer
    uint64_t PlayedFrames() const { return m_playedFrames; }
    uint16_t MasterVolume(int core, int side) const { return m_master[core & 1][side & 1]; }
    uint16_t InputVolume(int side) const { return m_input[side & 1]; }
    const uint8_t* SoundMemory() const { return m_soundMemory; }
    int TraceCount() const { return m_traceCount; }
    const TraceEntry& Trace(int index) const { return m_trace[index]; }

    // Stops the transfer and forgets everything.
    void Reset();

private:
    iopSoundRemote() = default;

    void Start(uint32_t buffer, uint32_t bytes, uint32_t start);
    uint32_t Stop();
    static int VerticalBlank(int cause);

    uint16_t m_master[2][2] = {};
    uint16_t m_input[2] = {};
    bool m_playing = false;
    uint32_t m_buffer = 0; // IOP address
    uint32_t m_bytes = 0;  // whole stereo units
    uint32_t m_position = 0;
    uint64_t m_playedFrames = 0;
    int m_handler = -1;
    uint8_t m_soundMemory[c_soundMemoryBytes] = {};
    TraceEntry m_trace[c_maxTrace] = {};
    int m_traceCount = 0;

    static iopSoundRemote* s_instance;
};
