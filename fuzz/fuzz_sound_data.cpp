// library: orv_platform
// Arbitrary bytes as the sound driver's data files: a tone library (with its WAV and VAG tones),
// a sound file, an album and a sample archive's entry, chosen by the first byte. No reader may
// crash or read outside the bytes it was given.

#include "platform/lib/IOP_SoundData.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    uint32_t count = static_cast<uint32_t>(bytes.size());
    switch (data[0] % 4)
    {
    case 0:
    {
        iopVector<iopTone> tones;
        uint32_t skipped = 0;
        iopSoundData::ReadToneLibrary(bytes.data(), count, tones, skipped);
        for (const iopTone& tone : tones)
            if (tone.sound.samples.empty() || tone.sound.loopStart >= tone.sound.samples.size())
                __builtin_trap();
        break;
    }
    case 1:
    {
        iopSound sound;
        if (iopSoundData::DecodeSound(bytes.data(), count, sound) &&
            (sound.sampleRate == 0 || sound.loopStart >= sound.samples.size()))
            __builtin_trap();
        break;
    }
    case 2:
    {
        iopVector<iopAlbumTune> tunes;
        iopSoundData::ReadAlbum(bytes.data(), count, tunes);
        break;
    }
    default:
    {
        iopVector<uint8_t> entry;
        iopSoundData::ReadZipEntry(bytes.data(), count, "bank.ctl", entry, 1u << 20);
        break;
    }
    }
    return 0;
}
