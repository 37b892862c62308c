/*
 * Decodes byte images already in memory into sounds, tone lists, album tunes and unpacked zip
 * entries, and reads whole host files into memory. DecodeSound picks the decoder by the first four
 * bytes, and ReadToneLibrary runs it on the image behind each index entry, so a tone passes the
 * same checks as a standalone sound. No state is kept between calls: a function works from its
 * pointer, its length and its output argument. Offsets and sizes found in the data are compared
 * with the bytes left before they are followed. The returned bool decides whether the output may
 * be used.
 */
#include "platform/lib/IOP_SoundData.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <zlib.h>

namespace
{

// Builds the value byte by byte, so p may have any alignment and the host's byte order does not
// matter: 50 4B 03 04 gives 0x04034B50.
uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// VAG headers store their numbers high byte first, unlike the WAV, zip and tone library fields.
uint32_t Be32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// The ADPCM prediction filters, in 64ths.
constexpr int c_vagFilters[5][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};

constexpr uint32_t c_vagHeaderBytes = 48;
constexpr uint8_t c_vagEnd = 1;
constexpr uint8_t c_vagRepeat = 2;
constexpr uint8_t c_vagLoopStart = 4;

// The carriage return counts as a blank so that album lines ending in CR LF do not carry it into
// the file name.
bool IsBlank(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

namespace iopSoundData
{

bool DecodeVag(const uint8_t* data, uint32_t bytes, iopSound& out)
{
    if (bytes < c_vagHeaderBytes || std::memcmp(data, "VAGp", 4) != 0)
        return false;
    uint32_t dataBytes = Be32(data + 12);
    uint32_t rate = Be32(data + 16);
    if (rate == 0 || rate > 192000)
        return false;
    // The size field counts the frames after the header; trust the file's real length when shorter.
    uint32_t available = bytes - c_vagHeaderBytes;
    if (dataBytes > available)
        dataBytes = available;
    // A partial frame at the end is dropped: 40 data bytes give 2 frames.
    uint32_t frames = dataBytes / 16;
    // The product is taken in 64 bits because a large frame count would wrap in 32; once it
    // passes, the 32-bit product in the reserve below fits.
    if (static_cast<uint64_t>(frames) * 28 > c_maxSamples)
        return false;
    out = iopSound{};
    out.sampleRate = rate;
    out.samples.reserve(frames * 28);
    // The last two output samples feed the predictor and carry over from frame to frame, so frames
    // have to be decoded in order from the first.
    int history1 = 0;
    int history2 = 0;
    const uint8_t* frame = data + c_vagHeaderBytes;
    for (uint32_t f = 0; f < frames; ++f, frame += 16)
    {
        uint8_t flags = frame[1];
        // A frame marked end, repeat and loop start together is the silent tail after the sound.
        if (flags == (c_vagEnd | c_vagRepeat | c_vagLoopStart))
            break;
        // Byte 0 packs both settings: 0x24 means shift 4 with filter 2.
        int shift = frame[0] & 0x0F;
        int filter = frame[0] >> 4;
        // The table has five rows, so filter numbers 5 to 15 fall back to row 0 instead of
        // indexing past it.
        if (filter > 4)
            filter = 0;
        if (shift > 12)
            shift = 9;
        // Taken before this frame's samples are appended, so it names the frame's first sample: a
        // mark on the third frame gives 56. A later mark replaces an earlier one.
        if ((flags & c_vagLoopStart) != 0)
            out.loopStart = static_cast<uint32_t>(out.samples.size());
        for (int i = 0; i < 28; ++i)
        {
            // Bytes 2 to 15 hold 28 samples, the low nibble of a byte before the high one.
            int nibble = (frame[2 + i / 2] >> ((i & 1) * 4)) & 0x0F;
            // The nibble goes to the top of a 16-bit word to gain its sign, then is scaled down:
            // 0xF with shift 4 becomes -4096 >> 4 = -256.
            int sample = static_cast<int16_t>(static_cast<uint16_t>(nibble << 12)) >> shift;
            // Adding 32 rounds the 64ths to the nearest whole: filter 1 with history 100 and 0
            // adds 6032 >> 6 = 94.
            sample += (history1 * c_vagFilters[filter][0] + history2 * c_vagFilters[filter][1] + 32) >> 6;
            if (sample > 32767)
                sample = 32767;
            if (sample < -32768)
                sample = -32768;
            history2 = history1;
            history1 = sample;
            out.samples.push_back(static_cast<int16_t>(sample));
        }
        // Tested after decoding, so the end frame's own samples are kept. The sound loops only
        // when the repeat bit stands beside the end bit.
        if ((flags & c_vagEnd) != 0)
        {
            out.loops = (flags & c_vagRepeat) != 0;
            break;
        }
    }
    if (out.loopStart >= out.samples.size())
        out.loopStart = 0;
    return !out.samples.empty();
}

// Walks the chunks and decodes the first "data" chunk, which must follow a valid "fmt " chunk;
// other chunks are stepped over.
bool DecodeWav(const uint8_t* data, uint32_t bytes, iopSound& out)
{
    if (bytes < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    uint32_t channels = 0;
    uint32_t rate = 0;
    uint32_t bits = 0;
    bool haveFormat = false;
    uint32_t pos = 12;
    while (bytes - pos >= 8)
    {
        const uint8_t* chunk = data + pos;
        uint32_t size = Le32(chunk + 4);
        uint32_t body = pos + 8;
        // Compared with the bytes left, since body + size could wrap for a huge size.
        if (size > bytes - body)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            // The fields read below reach 16 bytes into the chunk, and format 1 is plain PCM.
            if (size < 16 || Le16(chunk + 8) != 1)
                return false;
            channels = Le16(chunk + 10);
            rate = Le32(chunk + 12);
            bits = Le16(chunk + 22);
            if ((channels != 1 && channels != 2) || bits != 16 || rate == 0 || rate > 192000)
                return false;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return false;
            // The format check left channels at 1 or 2, so this cannot divide by zero. 10 bytes of
            // stereo give 2 whole samples.
            uint32_t count = size / (2 * channels);
            if (count > c_maxSamples)
                return false;
            out = iopSound{};
            out.sampleRate = rate;
            out.samples.resize(count);
            const uint8_t* p = data + body;
            for (uint32_t i = 0; i < count; ++i)
            {
                int value = static_cast<int16_t>(Le16(p));
                if (channels == 2)
                    value = (value + static_cast<int16_t>(Le16(p + 2))) / 2;
                out.samples[i] = static_cast<int16_t>(value);
                p += 2 * channels;
            }
            return count > 0;
        }
        // Chunks are padded to an even size.
        pos = body + size + (size & 1);
        // An odd last chunk without its pad byte ends up here, one past the end; going on would
        // wrap the subtraction in the loop condition.
        if (pos > bytes)
            return false;
    }
    return false;
}

bool DecodeSound(const uint8_t* data, uint32_t bytes, iopSound& out)
{
    if (bytes >= 4 && std::memcmp(data, "VAGp", 4) == 0)
        return DecodeVag(data, bytes, out);
    return DecodeWav(data, bytes, out);
}

bool ReadToneLibrary(const uint8_t* data, uint32_t bytes, iopVector<iopTone>& tones, uint32_t& skipped)
{
    tones.clear();
    skipped = 0;
    if (bytes < 8 || std::memcmp(data, "CTL1", 4) != 0)
        return false;
    uint32_t count = Le32(data + 4);
    // The count limit is tested first, which keeps the product at 45,056 or less.
    if (count > c_maxTones || count * 44 > bytes - 8)
        return false;
    tones.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = data + 8 + 44 * i;
        uint32_t offset = Le32(entry + 32);
        uint32_t size = Le32(entry + 36);
        uint32_t flags = Le32(entry + 40);
        iopTone tone;
        std::memcpy(tone.name, entry, 31);
        tone.name[31] = '\0';
        if (tone.name[0] == '\0' || offset > bytes || size > bytes - offset ||
            !DecodeSound(data + offset, size, tone.sound))
        {
            ++skipped;
            continue;
        }
        // The library flag also resets a loop start that the image marked without asking for a
        // loop, so such a tone loops as a whole.
        if ((flags & 1) != 0 && !tone.sound.loops)
        {
            tone.sound.loops = true;
            tone.sound.loopStart = 0;
        }
        tones.push_back(std::move(tone));
    }
    return true;
}

bool ReadAlbum(const uint8_t* data, uint32_t bytes, iopVector<iopAlbumTune>& tunes)
{
    tunes.clear();
    uint32_t pos = 0;
    while (pos < bytes && tunes.size() < c_maxTunes)
    {
        uint32_t end = pos;
        while (end < bytes && data[end] != '\n')
            ++end;
        uint32_t i = pos;
        // Moved on before the skips below, so that each continue reaches the next line.
        pos = end + 1;
        while (i < end && IsBlank(data[i]))
            ++i;
        if (i == end || data[i] == '#' || data[i] == ';')
            continue;
        iopAlbumTune tune;
        uint32_t n = 0;
        while (i < end && !IsBlank(data[i]) && n + 1 < sizeof(tune.name))
            tune.name[n++] = static_cast<char>(data[i++]);
        // Drops the rest of a name longer than 31 characters, so the file field still starts at
        // the next word.
        while (i < end && !IsBlank(data[i]))
            ++i;
        while (i < end && IsBlank(data[i]))
            ++i;
        n = 0;
        while (i < end && !IsBlank(data[i]) && n + 1 < sizeof(tune.file))
            tune.file[n++] = static_cast<char>(data[i++]);
        if (n == 0)
            continue;
        tunes.push_back(tune);
    }
    return !tunes.empty();
}

bool ReadZipEntry(const uint8_t* archive, uint32_t bytes, const char* name, iopVector<uint8_t>& out,
                  uint32_t maxBytes)
{
    out.clear();
    // The end record: the last 22 bytes unless a comment follows it.
    constexpr uint32_t c_endBytes = 22;
    if (bytes < c_endBytes)
        return false;
    // Searches backwards from the last possible position; a zip comment is at most 65,535 bytes,
    // which bounds the search.
    uint32_t end = bytes - c_endBytes;
    uint32_t lowest = bytes > c_endBytes + 0xFFFF ? bytes - c_endBytes - 0xFFFF : 0;
    while (Le32(archive + end) != 0x06054B50)
    {
        if (end == lowest)
            return false;
        --end;
    }
    uint32_t entries = Le16(archive + end + 10);
    uint32_t central = Le32(archive + end + 16);
    size_t nameLength = std::strlen(name);
    for (uint32_t e = 0; e < entries; ++e)
    {
        if (central > bytes || bytes - central < 46 || Le32(archive + central) != 0x02014B50)
            return false;
        const uint8_t* header = archive + central;
        uint32_t method = Le16(header + 10);
        uint32_t crc = Le32(header + 16);
        uint32_t packed = Le32(header + 20);
        uint32_t size = Le32(header + 24);
        uint32_t length = Le16(header + 28);
        uint32_t extra = Le16(header + 30) + Le16(header + 32);
        uint32_t local = Le32(header + 42);
        if (bytes - central - 46 < length)
            return false;
        const char* entryName = reinterpret_cast<const char*>(header + 46);
        // Stepped past the name, extra field and comment before the comparison, so a mismatch can
        // simply continue.
        central += 46 + length + extra;
        bool same = length == nameLength;
        for (uint32_t i = 0; same && i < length; ++i)
        {
            char a = entryName[i] == '\\' ? '/' : entryName[i];
            char b = name[i] == '\\' ? '/' : name[i];
            same = std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }
        if (!same)
            continue;
        if (size > maxBytes || local > bytes || bytes - local < 30 || Le32(archive + local) != 0x04034B50)
            return false;
        // The local header has its own name and extra lengths, which may differ from the central
        // ones, so the data position must come from here.
        uint32_t data = local + 30 + Le16(archive + local + 26) + Le16(archive + local + 28);
        if (data > bytes || bytes - data < packed)
            return false;
        out.resize(size);
        if (method == 0)
        {
            if (packed != size)
                return false;
            if (size > 0)
                std::memcpy(out.data(), archive + data, size);
        }
        else if (method == 8)
        {
            z_stream stream{};
            // Negative window bits select raw deflate data, since zip entries carry no zlib
            // header.
            if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
                return false;
            stream.next_in = const_cast<Bytef*>(archive + data);
            stream.avail_in = packed;
            stream.next_out = out.data();
            stream.avail_out = size;
            // The output buffer is exactly the stated size, so one call must finish the stream and
            // fill it; a longer or shorter result fails.
            int result = inflate(&stream, Z_FINISH);
            bool whole = result == Z_STREAM_END && stream.total_out == size;
            inflateEnd(&stream);
            if (!whole)
                return false;
        }
        else
            return false;
        if (crc32(0, out.data(), size) != crc)
        {
            out.clear();
            return false;
        }
        return true;
    }
    return false;
}

bool ReadFile(const char* hostPath, iopVector<uint8_t>& out, uint32_t maxBytes)
{
    out.clear();
    std::FILE* file = std::fopen(hostPath, "rb");
    if (file == nullptr)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    ok = size >= 0 && static_cast<unsigned long>(size) <= maxBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok)
    {
        out.resize(static_cast<size_t>(size));
        // An empty file succeeds with an empty vector and skips the read.
        ok = size == 0 || std::fread(out.data(), 1, out.size(), file) == out.size();
    }
    std::fclose(file);
    if (!ok)
        out.clear();
    return ok;
}

} // namespace iopSoundData
