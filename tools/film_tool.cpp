// library: orv_tools_film
// The film tool: draws and encodes a film's pictures, turns a sound into the film's sound stream and
// muxes both into a PSS film.
//
//   film_tool video WIDTH HEIGHT PICTURES COLOUR_EVERY SQUARE GOP OUT.m2v
//   film_tool sound IN.raw OUT.snd          (IN: 16-bit little-endian stereo at 48 kHz, interleaved)
//   film_tool mux VIDEO.m2v SOUND.snd|- SECONDS OUT.PSS

#include "game/cutscene/movie/SP_PssDemuxer.h"
#include "tools/SP_FilmEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// Appends the file's bytes to out, which the callers pass in empty; false when the file does not
// open.
bool ReadAll(const char* path, std::vector<uint8_t>& out)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    std::fclose(file);
    return true;
}

bool WriteAll(const char* path, const std::vector<uint8_t>& data)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // fclose comes first in the test so that the file is closed even after a short write. Its
    // result counts because buffered bytes may reach the disc only then.
    return std::fclose(file) == 0 && ok;
}

int Usage()
{
    std::fprintf(stderr, "usage: film_tool video WIDTH HEIGHT PICTURES COLOUR_EVERY SQUARE GOP OUT.m2v\n"
                         "       film_tool sound IN.raw OUT.snd\n"
                         "       film_tool mux VIDEO.m2v SOUND.snd|- SECONDS OUT.PSS\n");
    return 2;
}

} // namespace

// The first word and the exact argument count together choose the mode; anything else falls
// through to the usage text and exit code 2.
int main(int argc, char** argv)
{
    if (argc == 9 && std::strcmp(argv[1], "video") == 0)
    {
        const int width = std::atoi(argv[2]), height = std::atoi(argv[3]), pictures = std::atoi(argv[4]);
        const int colourEvery = std::atoi(argv[5]), square = std::atoi(argv[6]), gop = std::atoi(argv[7]);
        // Both sides must be multiples of 16: a height of 1080 is refused (1080 = 67 * 16 + 8) and
        // 1088 is taken. atoi gives 0 for text that is not a number, which the lower bounds catch.
        if (width < 16 || height < 16 || width % 16 != 0 || height % 16 != 0 || width > 4080 || height > 2800 ||
            pictures < 1)
            return Usage();
        spFilmEncoder encoder(width, height, 3, gop);
        // Pictures are drawn and added one at a time in film order, numbered from 0; Finish is
        // called once, after the last.
        for (int i = 0; i < pictures; ++i)
            encoder.Add(spFilmDrawPicture(width, height, i, colourEvery, square));
        if (!WriteAll(argv[8], encoder.Finish()))
        {
            std::fprintf(stderr, "film_tool: cannot write %s\n", argv[8]);
            return 1;
        }
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "sound") == 0)
    {
        std::vector<uint8_t> raw;
        if (!ReadAll(argv[2], raw))
        {
            std::fprintf(stderr, "film_tool: cannot read %s\n", argv[2]);
            return 1;
        }
        // An odd last byte is dropped: 7 bytes make 3 samples.
        std::vector<int16_t> samples(raw.size() / 2);
        // Low byte first, whatever the host's byte order: 0x34 0x12 becomes 0x1234, and 0xFF 0xFF
        // becomes -1.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
        // Left and right samples alternate, so half the sample count is the number of stereo
        // pairs: 96000 samples are 48000 pairs, one second at 48 kHz.
        if (!WriteAll(argv[3], pssMakeSoundStream(samples.data(), samples.size() / 2)))
        {
            std::fprintf(stderr, "film_tool: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "mux") == 0)
    {
        std::vector<uint8_t> video, sound;
        // The comparison with "-" comes first, so no file of that name is opened and sound stays
        // empty for a film without sound.
        if (!ReadAll(argv[2], video) || (std::strcmp(argv[3], "-") != 0 && !ReadAll(argv[3], sound)))
        {
            std::fprintf(stderr, "film_tool: cannot read the streams\n");
            return 1;
        }
        const double seconds = std::atof(argv[4]);
        if (!WriteAll(argv[5], pssMuxer::MakeFilm(video.data(), video.size(), sound.data(), sound.size(), seconds)))
        {
            std::fprintf(stderr, "film_tool: cannot write %s\n", argv[5]);
            return 1;
        }
        return 0;
    }
    return Usage();
}
