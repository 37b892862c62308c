#pragma once
// Test support of the host sound driver: sound files built in memory, a freshly reset driver and
// helpers that send it commands and frame batches.

#include "platform/lib/IOP_SifRpc.h"
#include "platform/lib/IOP_SoundDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

namespace iopTest
{

inline void Put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i));
}

inline void Put16(std::string& out, uint16_t value)
{
    out += static_cast<char>(value);
    out += static_cast<char>(value >> 8);
}

inline void PutBe32(std::string& out, uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        out += static_cast<char>(value >> (8 * i));
}

inline std::vector<int16_t> Sine(double frequency, uint32_t rate, uint32_t count, double amplitude)
{
    std::vector<int16_t> samples(count);
    for (uint32_t i = 0; i < count; ++i)
        samples[i] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * frequency * i / rate)));
    return samples;
}

// A RIFF WAV of 16-bit PCM; with two channels the samples are interleaved.
inline std::string Wav(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels = 1,
                       uint16_t bits = 16)
{
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(36 + 2 * samples.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, bits);
    out += "data";
    Put32(out, static_cast<uint32_t>(2 * samples.size()));
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

struct VagFrame
{
    uint8_t shiftFilter;
    uint8_t flags;
    uint8_t nibbles[28];
};

inline std::string Vag(const std::vector<VagFrame>& frames, uint32_t rate)
{
    std::string out = "VAGp";
    PutBe32(out, 0x20);
    PutBe32(out, 0);
    PutBe32(out, static_cast<uint32_t>(16 * frames.size()));
    PutBe32(out, rate);
    out.resize(48, '\0');
    for (const VagFrame& frame : frames)
    {
        out += static_cast<char>(frame.shiftFilter);
        out += static_cast<char>(frame.flags);
        for (int i = 0; i < 14; ++i)
            out += static_cast<char>((frame.nibbles[2 * i] & 0xF) | (frame.nibbles[2 * i + 1] & 0xF) << 4);
    }
    return out;
}

struct ToneEntry
{
    std::string name;
    std::string image;
    uint32_t flags = 0;
};

inline std::string ToneLibrary(const std::vector<ToneEntry>& tones)
{
    std::string out = "CTL1";
    Put32(out, static_cast<uint32_t>(tones.size()));
    uint32_t offset = static_cast<uint32_t>(8 + 44 * tones.size());
    for (const ToneEntry& tone : tones)
    {
        std::string name = tone.name;
        name.resize(32, '\0');
        out += name;
        Put32(out, offset);
        Put32(out, static_cast<uint32_t>(tone.image.size()));
        Put32(out, tone.flags);
        offset += static_cast<uint32_t>(tone.image.size());
    }
    for (const ToneEntry& tone : tones)
        out += tone.image;
    return out;
}

// A zip archive of stored entries.
inline std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string zip;
    std::string central;
    for (const auto& [name, data] : entries)
    {
        uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        uint32_t offset = static_cast<uint32_t>(zip.size());
        Put32(zip, 0x04034B50);
        Put16(zip, 20);
        Put16(zip, 0);
        Put16(zip, 0);
        Put32(zip, 0);
        Put32(zip, crc);
        Put32(zip, static_cast<uint32_t>(data.size()));
        Put32(zip, static_cast<uint32_t>(data.size()));
        Put16(zip, static_cast<uint16_t>(name.size()));
        Put16(zip, 0);
        zip += name + data;
        Put32(central, 0x02014B50);
        Put16(central, 20);
        Put16(central, 20);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0);
        Put32(central, crc);
        Put32(central, static_cast<uint32_t>(data.size()));
        Put32(central, static_cast<uint32_t>(data.size()));
        Put16(central, static_cast<uint16_t>(name.size()));
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0);
        Put32(central, offset);
        central += name;
    }
    uint32_t start = static_cast<uint32_t>(zip.size());
    zip += central;
    Put32(zip, 0x06054B50);
    Put32(zip, 0);
    Put16(zip, static_cast<uint16_t>(entries.size()));
    Put16(zip, static_cast<uint16_t>(entries.size()));
    Put32(zip, static_cast<uint32_t>(central.size()));
    Put32(zip, start);
    Put16(zip, 0);
    return zip;
}

// Words of a frame batch or a send block.
struct Block
{
    alignas(64) uint8_t bytes[16128] = {};
    uint32_t size = 0;

    Block& Word(uint32_t value)
    {
        std::memcpy(bytes + size, &value, 4);
        size += 4;
        return *this;
    }
    Block& Float(float value)
    {
        std::memcpy(bytes + size, &value, 4);
        size += 4;
        return *this;
    }
    // A NUL-terminated text at the byte offset, the block at least that long.
    Block& Text(uint32_t offset, const char* text)
    {
        std::strcpy(reinterpret_cast<char*>(bytes + offset), text);
        size = std::max<uint32_t>(size, offset + static_cast<uint32_t>(std::strlen(text)) + 1);
        return *this;
    }
    Block& Size(uint32_t bytes_)
    {
        size = bytes_;
        return *this;
    }
    // Record 18.
    Block& Parameters(int32_t handle, float volume, float pitch, float pan, int32_t priority,
                      float wet = 0.0f, float dry = 1.0f)
    {
        return Word(18)
            .Word(static_cast<uint32_t>(handle))
            .Float(volume)
            .Float(pitch)
            .Float(pan)
            .Word(static_cast<uint32_t>(priority))
            .Float(wet)
            .Float(dry);
    }
};

class Driver : public testing::Test
{
protected:
    void SetUp() override
    {
        iopSifRpc::Reset();
        Sound().Reset();
        Sound().SetFrameRate(60, 1);
    }
    void TearDown() override
    {
        Sound().Reset();
        iopSifRpc::Reset();
    }

    static iopSoundDriver& Sound() { return *iopSoundDriver::GetInstance(); }

    static uint32_t Call(uint32_t function, const Block& send = Block{}, uint32_t replyWord = 0)
    {
        alignas(64) uint32_t reply[16] = {};
        Sound().Call(function, send.size > 0 ? send.bytes : nullptr, send.size, reply, sizeof(reply));
        return reply[replyWord];
    }

    static void Batch(const Block& batch) { Sound().ReceiveBatch(batch.bytes, batch.size); }

    static void Voice(int32_t handle) { Call(64, Block().Word(static_cast<uint32_t>(handle))); }

    static void SetTone(int32_t handle, const char* tone)
    {
        Call(67,
             Block().Word(static_cast<uint32_t>(handle)).Word(4).Word(0).Word(0).Text(16, tone).Size(192));
    }

    // A library made from the image, loaded at once; returns its handle.
    static int32_t Library(const std::string& image)
    {
        int32_t handle = static_cast<int32_t>(Call(80));
        EXPECT_TRUE(Sound().LoadLibraryFromMemory(handle, reinterpret_cast<const uint8_t*>(image.data()),
                                                  static_cast<uint32_t>(image.size())));
        return handle;
    }

    // Plays the voice with the parameters in one batch.
    static void Play(int32_t handle, float volume, float pitch, float pan, int32_t priority = 100)
    {
        Batch(Block()
                  .Word(16)
                  .Word(static_cast<uint32_t>(handle))
                  .Word(21)
                  .Parameters(handle, volume, pitch, pan, priority)
                  .Word(1));
    }

    static void EmptyBatch() { Batch(Block().Word(21).Word(1)); }

    // Handles listed on channels in the status block.
    static std::vector<uint32_t> Channels()
    {
        std::vector<uint32_t> out;
        const uint32_t* status = Sound().Status();
        for (uint32_t c = 0; c < status[10]; ++c)
            if (status[11 + c] != 0xFFFFFFFF)
                out.push_back(status[11 + c]);
        return out;
    }
};

} // namespace iopTest
