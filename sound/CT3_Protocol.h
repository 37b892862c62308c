#pragma once
// The driver protocol as the main side sends it: command numbers, frame-batch tags, the status
// block's words and the fixed send blocks. Every word is 32-bit little-endian.

#include <cstdint>
#include <cstring>

enum ctIopCommand : int
{
    ctIopCommand_Version = 1,
    ctIopCommand_Startup = 16,
    ctIopCommand_Shutdown = 17,
    ctIopCommand_FrameBatch = 21,
    ctIopCommand_SetTraceAndRoot = 22,
    ctIopCommand_StatusBlock = 23,
    ctIopCommand_QueryIopMemory = 24,
    ctIopCommand_QuerySpuMemory = 25,
    ctIopCommand_SilenceVoices = 33,
    ctIopCommand_SetMono = 34,
    ctIopCommand_CreateVoice = 64,
    ctIopCommand_DeleteVoice = 65,
    ctIopCommand_SetVoiceTone = 67,
    ctIopCommand_CreateToneLibrary = 80,
    ctIopCommand_DeleteToneLibrary = 81,
    ctIopCommand_LoadToneLibrary = 82,
    ctIopCommand_SetEffectParameter = 128,
    ctIopCommand_SelectEffect = 129,
    ctIopCommand_CreateMusicStream = 144,
    ctIopCommand_DeleteMusicStream = 145,
    ctIopCommand_MusicStreamControl = 146,
    ctIopCommand_OpenMusicStream = 147,
    ctIopCommand_FragmentationReport = 256,
    ctIopCommand_FileProxyString = 513,
    ctIopCommand_Count = 514,
};

// Record tags of the frame batch.
//   tag  fields after the tag
//   1    none (end of batch)
//   16   handle (play)          17  handle (stop)          20  handle (rewind)
//   18   handle, volume f32, pitch f32, pan f32, priority i32, wet f32, dry f32
//   19   handle, text (set tone)
//   21   none (playing-state records end, parameter records follow)
//   32   level f32 (effect return level)
//   48   handle, loudness f32 (music stream)
// A text is a length byte n (at most 250), n bytes, then padding to a multiple of 4.
enum ctBatchTag : uint32_t
{
    ctBatchTag_End = 1,
    ctBatchTag_PlayVoice = 16,
    ctBatchTag_StopVoice = 17,
    ctBatchTag_VoiceParameters = 18,
    ctBatchTag_SetTone = 19,
    ctBatchTag_RewindVoice = 20,
    ctBatchTag_Section = 21,
    ctBatchTag_EffectReturnLevel = 32,
    ctBatchTag_MusicStreamLoudness = 48,
};

// Status block words.
//   0-8     driver statistics
//   9       tone-library loads still pending
//   10      n channel words follow, or 0xFFFFFFFF for no channel list this time
//   11..    per hardware channel: voice handle, 0xFFFFFFFF free, 0x10000 reserved
enum : uint32_t
{
    ctStatusWord_PendingLoads = 9,
    ctStatusWord_ChannelCount = 10,
    ctStatusWord_FirstChannel = 11,
    ctStatusNoChannelList = 0xFFFFFFFF,
    ctChannelFree = 0xFFFFFFFF,
    ctChannelReserved = 0x10000,
};

constexpr uint32_t c_ctServerId = 0x514E95;
constexpr uint32_t c_ctRequiredDriverVersion = 0x31110053;
constexpr uint32_t c_ctBatchBytes = 16128;
constexpr uint32_t c_ctFatalTextBytes = 512;
constexpr uint32_t c_ctMaxTextLength = 250;

// A send or reply block: a fixed static buffer at 64-byte alignment.
template <uint32_t Bytes>
struct alignas(64) ctSendBlock
{
    static_assert(Bytes % 64 == 0, "blocks are whole 64-byte lines");
    static constexpr uint32_t c_bytes = Bytes;

    uint8_t bytes[Bytes];

    void SetWord(uint32_t index, uint32_t value) { std::memcpy(bytes + 4 * index, &value, 4); }
    void SetFloat(uint32_t index, float value) { std::memcpy(bytes + 4 * index, &value, 4); }
    uint32_t GetWord(uint32_t index) const
    {
        uint32_t value;
        std::memcpy(&value, bytes + 4 * index, 4);
        return value;
    }
    // Copies the text NUL-terminated from the byte offset into room bytes (to the block's end by
    // default); a longer text is cut so that its terminator still fits.
    void SetText(uint32_t offset, const char* text, uint32_t room = Bytes)
    {
        if (room > Bytes - offset)
            room = Bytes - offset;
        --room;
        size_t length = std::strlen(text);
        if (length > room)
            length = room;
        std::memcpy(bytes + offset, text, length);
        bytes[offset + length] = 0;
    }
};
