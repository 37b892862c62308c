// library: orv_animation orv_render_extras orv_render_scene orv_render_device orv_files orv_support
// Arbitrary bytes as an animation sound source's sample file. Loading must end with the samples
// wholly inside the loaded bytes (or none), never a read outside the data or a heap block left
// behind; a clone shares the bytes and outlives its source.

#include "fuzz/FUZZ_Harness.h"

#include "animation/BK_AnimationSoundSource.h"

#include <cstdint>
#include <cstring>

// Every sample byte a clone reaches, summed so the reads stay.
volatile uint32_t g_sampleSum = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::HostFolder::Make("sound-sample");
    fuzz::HostFolder::Write("fuzz.wav", data, size);
    // Everything made once on first use (string pools, file repositories) exists from here on.
    static bool s_ready = []
    {
        bkxAnimationSoundSource warmUp;
        warmUp.SetFileName("fuzz.wav");
        warmUp.loadSound();
        return true;
    }();
    (void)s_ready;
    fuzz::HeapCheck check;
    bkxAnimationSoundSource* source = new bkxAnimationSoundSource;
    source->SetFileName("fuzz.wav");
    if (!source->loadSound() || source->GetBufferSize() != static_cast<int>(size))
        __builtin_trap();
    const uint8_t* bytes = source->GetFileData();
    const uint8_t* samples = source->GetSampleData();
    if (samples != nullptr)
    {
        const int64_t offset = samples - bytes;
        if (offset < 8 || offset % 4 != 0 ||
            offset + 2 * source->GetSampleCount() > source->GetBufferSize() ||
            std::memcmp(samples - 8, "data", 4) != 0)
            __builtin_trap();
    }
    else if (source->GetSampleCount() != 0)
    {
        __builtin_trap();
    }
    bkAnimationSource* copy = source->Clone();
    delete source;
    const bkxAnimationSoundSource* clone = static_cast<const bkxAnimationSoundSource*>(copy);
    uint32_t sum = 0;
    for (int64_t i = 0; i < 2 * clone->GetSampleCount(); ++i)
        sum += clone->GetSampleData()[i];
    delete copy;
    g_sampleSum = g_sampleSum + sum;
    return 0;
}
