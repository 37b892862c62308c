// library: orv_platform
// Arbitrary bytes as a frame batch for the host sound driver, which holds four voices and a tone
// library: decoding, mixing and the fatal-error path must never crash or read outside the batch.

#include "platform/lib/IOP_SoundDriver.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A library of one looping 64-sample WAV tone named "t".
std::vector<uint8_t> Library()
{
    std::vector<uint8_t> wav;
    for (char c : std::string("RIFF"))
        wav.push_back(static_cast<uint8_t>(c));
    Put32(wav, 36 + 128);
    for (char c : std::string("WAVEfmt "))
        wav.push_back(static_cast<uint8_t>(c));
    Put32(wav, 16);
    Put32(wav, 1 | 1 << 16);
    Put32(wav, 22050);
    Put32(wav, 44100);
    Put32(wav, 2 | 16 << 16);
    for (char c : std::string("data"))
        wav.push_back(static_cast<uint8_t>(c));
    Put32(wav, 128);
    for (int i = 0; i < 64; ++i)
    {
        wav.push_back(0);
        wav.push_back(static_cast<uint8_t>(i * 4));
    }
    std::vector<uint8_t> library;
    for (char c : std::string("CTL1"))
        library.push_back(static_cast<uint8_t>(c));
    Put32(library, 1);
    std::vector<uint8_t> name(32, 0);
    name[0] = 't';
    library.insert(library.end(), name.begin(), name.end());
    Put32(library, 8 + 44);
    Put32(library, static_cast<uint32_t>(wav.size()));
    Put32(library, 1);
    library.insert(library.end(), wav.begin(), wav.end());
    return library;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<uint8_t> s_library = Library();
    iopSoundDriver& driver = *iopSoundDriver::GetInstance();
    driver.Reset();
    uint32_t handle = 0;
    driver.Call(80, nullptr, 0, &handle, 4);
    driver.LoadLibraryFromMemory(static_cast<int32_t>(handle), s_library.data(),
                                 static_cast<uint32_t>(s_library.size()));
    for (uint32_t voice = 1; voice <= 4; ++voice)
    {
        uint8_t block[192] = {};
        std::memcpy(block, &voice, 4);
        driver.Call(64, block, 64, nullptr, 0);
        block[4] = 4;
        block[16] = 't';
        driver.Call(67, block, 192, nullptr, 0);
    }
    // The batch in a buffer of its own size, so that any read past it is caught.
    std::vector<uint8_t> batch(data, data + size);
    driver.ReceiveBatch(batch.data(), static_cast<uint32_t>(batch.size()));
    driver.ReceiveBatch(batch.data(), static_cast<uint32_t>(batch.size()));
    return 0;
}
