// library: orv_platform
// The host sound driver's mixer: 48 voices for one second of audio, against the plain sum of 48
// ready-made buffers (no resampling, pan or effect). The counter realtime_x is how many seconds of
// audio one second of mixing makes.

#include "platform/lib/IOP_SoundDriver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Builds a one-sound library in memory, loads it into the driver's single instance and starts the
// voices with one command batch, all before timing begins. The timed loop then sends a batch with
// no voice commands once a frame, so it measures mixing and not start-up. Set-up order matters:
// the load needs the handle an earlier call fills in, and the start batch names voices set up
// before it. The second benchmark adds plain buffers with fixed gains as the yardstick.
constexpr int c_voices = 48;
constexpr uint32_t c_toneRate = 44100;

void Put(std::string& out, uint32_t value, int bytes)
{
    // Least significant byte first, whatever the host's byte order: Put(out, 44100, 4) appends 44
    // AC 00 00.
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// A library holding one looping second of a 440 Hz tone at 44.1 kHz, named "a".
std::string ToneLibrary()
{
    std::string wav = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 more header bytes plus 88,200 of
    // samples.
    Put(wav, 36 + 2 * c_toneRate, 4);
    wav += "WAVEfmt ";
    Put(wav, 16, 4);
    Put(wav, 1, 2);
    Put(wav, 1, 2);
    Put(wav, c_toneRate, 4);
    Put(wav, 2 * c_toneRate, 4);
    Put(wav, 2, 2);
    Put(wav, 16, 2);
    wav += "data";
    Put(wav, 2 * c_toneRate, 4);
    // Exactly 440 cycles fit into the 44,100 samples, so the loop joins without a step. The casts
    // hand Put a negative sample as its 16-bit two's complement pattern.
    for (uint32_t i = 0; i < c_toneRate; ++i)
        Put(wav,
            static_cast<uint16_t>(
                static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / c_toneRate))),
            2);
    std::string library = "CTL1";
    Put(library, 1, 4);
    std::string name = "a";
    name.resize(32, '\0');
    library += name;
    // Offset of the WAV from the library's start: 8 bytes of tag and count, then one 44-byte entry
    // (the 32-byte name and three words).
    Put(library, 8 + 44, 4);
    Put(library, static_cast<uint32_t>(wav.size()), 4);
    Put(library, 1, 4);
    return library + wav;
}

struct Words
{
    // The start batch fills 482 words, 1,928 bytes: 2 and then 8 words for each voice, plus two
    // single words.
    alignas(64) uint8_t bytes[16128] = {};
    uint32_t size = 0;
    void Word(uint32_t value)
    {
        std::memcpy(bytes + size, &value, 4);
        size += 4;
    }
    // Keeps the float's bit pattern; Word would convert the value to an integer, turning 0.5f into
    // 0.
    void Float(float value)
    {
        std::memcpy(bytes + size, &value, 4);
        size += 4;
    }
};

void BM_MixFortyEightVoicesOneSecond(benchmark::State& state)
{
    iopSoundDriver& driver = *iopSoundDriver::GetInstance();
    driver.Reset();
    driver.SetTracing(false);
    driver.SetFrameRate(60, 1);
    std::string library = ToneLibrary();
    uint32_t handle = 0;
    driver.Call(80, nullptr, 0, &handle, 4);
    driver.LoadLibraryFromMemory(static_cast<int32_t>(handle),
                                 reinterpret_cast<const uint8_t*>(library.data()),
                                 static_cast<uint32_t>(library.size()));
    Words start;
    for (uint32_t v = 1; v <= c_voices; ++v)
    {
        alignas(64) uint8_t block[192] = {};
        std::memcpy(block, &v, 4);
        driver.Call(64, block, 64, nullptr, 0);
        block[4] = 4;
        block[16] = 'a';
        driver.Call(67, block, 192, nullptr, 0);
        start.Word(16);
        start.Word(v);
    }
    start.Word(21);
    for (uint32_t v = 1; v <= c_voices; ++v)
    {
        start.Word(18);
        start.Word(v);
        start.Float(0.02f);
        start.Float(0.5f + 0.03f * static_cast<float>(v));
        start.Float(-1.0f + 2.0f * static_cast<float>(v) / c_voices);
        start.Word(100 + v);
        start.Float(0.3f);
        start.Float(0.7f);
    }
    start.Word(1);
    driver.ReceiveBatch(start.bytes, start.size);
    Words empty;
    empty.Word(21);
    empty.Word(1);
    // Sixty batches at the 60 frames a second set above make one iteration one second of audio, as
    // realtime_x assumes.
    for (auto _ : state)
        for (int frame = 0; frame < 60; ++frame)
            driver.ReceiveBatch(empty.bytes, empty.size);
    // Mixing fewer voices would take less work and flatter the result, so the run counts only if
    // 48 are still reported.
    if (driver.Status()[1] != c_voices)
        state.SkipWithError("voices stopped");
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    driver.Reset();
}
BENCHMARK(BM_MixFortyEightVoicesOneSecond)->Unit(benchmark::kMillisecond);

void BM_SumFortyEightBuffersOneSecond(benchmark::State& state)
{
    std::vector<int16_t> buffers(static_cast<size_t>(c_voices) * 48000);
    for (size_t i = 0; i < buffers.size(); ++i)
        buffers[i] = static_cast<int16_t>(i * 7919);
    std::vector<float> left(48000);
    std::vector<float> right(48000);
    for (auto _ : state)
    {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        for (int v = 0; v < c_voices; ++v)
        {
            const int16_t* in = &buffers[static_cast<size_t>(v) * 48000];
            for (int i = 0; i < 48000; ++i)
            {
                left[i] += in[i] * 0.01f;
                right[i] += in[i] * 0.02f;
            }
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SumFortyEightBuffersOneSecond)->Unit(benchmark::kMillisecond);

} // namespace
