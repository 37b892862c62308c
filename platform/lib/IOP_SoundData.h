#pragma once
// The sound driver's data files: tones (WAV PCM16 or "VAGp" 4-bit ADPCM), tone libraries and
// music albums. Every reader checks each size against the bytes it was given and reports a bad
// file by its result; nothing here stops the program.
//
// Tone library ("CTL1"), little-endian:
//   offset  bytes   field
//   0       4       "CTL1"
//   4       4       tone count n (at most 1,024)
//   8       n x 44  index entries:
//                     0   32  tone name, NUL-padded (at most 31 characters)
//                     32  4   offset of the tone's file image from the library's start
//                     36  4   byte size of the image
//                     40  4   flags: bit 0 = the tone loops (from its start; a VAG loop mark wins)
//   ...             tone images: each a whole WAV or VAG file
//
// Sample archive: a zip file beside the root folder's files; tone libraries are its entries.
//
// Album (text): one tune a line, "NAME FILE" separated by blanks; FILE is a WAV or VAG stream file
// beside the album. Blank lines and lines starting with '#' or ';' are skipped.

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

// The driver's memory is the I/O processor's, not the game's heap: its containers use malloc.
template <typename T>
struct iopAllocator
{
    using value_type = T;
    iopAllocator() = default;
    template <typename U>
    iopAllocator(const iopAllocator<U>&)
    {
    }
    T* allocate(size_t count)
    {
        void* block = std::malloc(count * sizeof(T));
        if (block == nullptr)
            std::abort();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { std::free(block); }
    template <typename U>
    bool operator==(const iopAllocator<U>&) const
    {
        return true;
    }
};

template <typename T>
using iopVector = std::vector<T, iopAllocator<T>>;

// A decoded sound: 16-bit mono samples at its own rate.
struct iopSound
{
    iopVector<int16_t> samples;
    uint32_t sampleRate = 0;
    bool loops = false;
    uint32_t loopStart = 0;
};

struct iopTone
{
    char name[32] = {};
    iopSound sound;
};

struct iopAlbumTune
{
    char name[32] = {};
    char file[96] = {};
};

namespace iopSoundData
{

constexpr uint32_t c_maxTones = 1024;
constexpr uint32_t c_maxTunes = 64;
constexpr uint32_t c_maxSamples = 48000 * 600; // ten minutes at 48 kHz

// Decodes a WAV (RIFF, PCM 16-bit, mono or stereo mixed down) or VAG file image. False for
// anything else, a truncated file or a sound longer than c_maxSamples.
bool DecodeSound(const uint8_t* data, uint32_t bytes, iopSound& out);

// Decodes "VAGp" 16-byte ADPCM frames with the public filter table.
bool DecodeVag(const uint8_t* data, uint32_t bytes, iopSound& out);
bool DecodeWav(const uint8_t* data, uint32_t bytes, iopSound& out);

// Reads a tone library image. A bad index fails the whole library; a tone whose image does not
// decode is skipped (counted in skipped).
bool ReadToneLibrary(const uint8_t* data, uint32_t bytes, iopVector<iopTone>& tones, uint32_t& skipped);

// Reads an album's tunes; false when no line names a tune.
bool ReadAlbum(const uint8_t* data, uint32_t bytes, iopVector<iopAlbumTune>& tunes);

// Reads the named entry (stored or deflated; names compared without regard to case or slash kind)
// of a zip archive image; false when the archive is damaged, the entry is missing or larger than
// maxBytes, or its checksum is wrong.
bool ReadZipEntry(const uint8_t* archive, uint32_t bytes, const char* name, iopVector<uint8_t>& out,
                  uint32_t maxBytes);

// Reads a whole file into the vector; false when it cannot be opened or exceeds maxBytes.
bool ReadFile(const char* hostPath, iopVector<uint8_t>& out, uint32_t maxBytes);

} // namespace iopSoundData
