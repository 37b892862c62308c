// library: orv_render_extras
// Decoding a 256 x 256 texture in each file format the load chain reads, against a plain copy of
// the decoded pixels (memory) and a plain read of the same file (PowerVR, which loads by name).
// Bytes processed are the file's bytes. Converting a decoded 256 x 256 picture into GS layouts at
// 4, 8 and 32 bits, pre-arranged and plain, counts texels against the same pixel copy.

#include "render/extras/images/SP_AlphaBitmapFileFormat.h"
#include "render/extras/images/SP_PhotoshopFileFormat.h"
#include "render/extras/textures/SP_BellwetherTextureFormat.h"
#include "render/extras/textures/SP_PVRLoader.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "files/HR_File.h"

#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

#include "tests/render/extras/SP_TextureTestFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace spTest;

namespace
{

// Makes texture files from one synthetic picture and times a decoder for each format on them. The
// generators pass their pixels to test helpers that wrap them as files; Run feeds the stream-based
// decoders from memory, while the PowerVR benchmarks load by name from the directory that Folder
// fills and sets as the host folder. The GS benchmark decodes its picture once, before timing, and
// then converts it again in each iteration.
constexpr int c_side = 256;
constexpr int c_texels = c_side * c_side;

// A picture with smooth areas and noise, so PackBits finds both runs and literals.
uint8_t Sample(int x, int y, int channel)
{
    uint32_t noise = static_cast<uint32_t>(x * 2654435761u ^ y * 40503u ^ channel * 97u);
    // Squares of 16 x 16 texels alternate between a flat channel * 60 and bits 13 to 20 of the
    // hash. At (0, 0) channel 2 gives 120; at (16, 0) the sum is 1, so the texel is noise. The
    // result depends on the arguments alone, so a file can be rebuilt identically.
    return static_cast<uint8_t>(((x / 16 + y / 16) % 2 == 0) ? channel * 60 : (noise >> 13));
}

std::string BtfFile(uint32_t code)
{
    std::string texels;
    if (code == 9)
        texels.append(1024, '\x40');
    if (code == 10)
        texels.append(64, '\x40');
    for (int y = 0; y < c_side; ++y)
        for (int x = 0; x < c_side; ++x)
        {
            if (code == 2)
                for (int c = 0; c < 4; ++c)
                    texels += static_cast<char>(Sample(x, y, c));
            else if (code == 12)
                for (int c = 0; c < 3; ++c)
                    texels += static_cast<char>(Sample(x, y, c));
            else if (code == 10)
                texels += static_cast<char>((x & 1) == 0 ? Sample(x, y, 0) : 0); // two texels a byte
            else
                texels += static_cast<char>(Sample(x, y, 0));
        }
    return Btf(code, 1, c_side, c_side, texels);
}

std::string PsdFile(bool packBits)
{
    Psd psd;
    psd.width = c_side;
    psd.height = c_side;
    psd.packBits = packBits;
    for (int c = 0; c < 4; ++c)
    {
        // Each channel is a whole plane, not interleaved as in BtfFile, so a flat square gives
        // PackBits 16 equal bytes in a row.
        std::string plane;
        for (int y = 0; y < c_side; ++y)
            for (int x = 0; x < c_side; ++x)
                plane += static_cast<char>(Sample(x, y, c));
        psd.planes.push_back(plane);
    }
    return MakePsd(psd);
}

std::string BmpFile(int bits)
{
    std::vector<uint32_t> palette(bits == 8 ? 256 : 16, 0x7F808080);
    std::string pixels;
    for (int y = 0; y < c_side; ++y)
        for (int x = 0; x < c_side; x += 8 / bits)
            pixels += static_cast<char>(Sample(x, y, 0));
    return MakeBmp(c_side, c_side, bits, palette, pixels);
}

std::string PvrFile(bool quantised)
{
    if (quantised)
    {
        // A codebook of 256 entries, 8 bytes each for a 2 x 2 block of 16-bit texels, then one
        // index byte a block: 2,048 + 16,384 bytes, against 131,072 for the twiddled texels.
        std::string data;
        for (int i = 0; i < 256 * 8; ++i)
            data += static_cast<char>(i * 7);
        for (int i = 0; i < c_texels / 4; ++i)
            data += static_cast<char>(Sample(i % 128, i / 128, 1));
        return PvrChunk(1, 0x03, c_side, c_side, data);
    }
    std::vector<uint16_t> picture;
    for (int y = 0; y < c_side; ++y)
        for (int x = 0; x < c_side; ++x)
            picture.push_back(static_cast<uint16_t>(Sample(x, y, 0) << 8 | Sample(x, y, 1)));
    return PvrChunk(1, 0x01, c_side, c_side, TwiddleTexels(picture, c_side, c_side));
}

// The PowerVR files in a temporary host folder, written once for the whole run.
class Folder
{
public:
    Folder()
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/orv-bench-tex-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        m_folder = pattern;
        std::ofstream(m_folder + "/twiddled.pvr", std::ios::binary) << PvrFile(false);
        std::ofstream(m_folder + "/quantised.pvr", std::ios::binary) << PvrFile(true);
        // Starts from the current settings so that only the host directory changes and the others
        // keep their values.
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s", m_folder.c_str());
        hostSettings::Set(settings);
        g_kswUseFinalMedia = false;
    }
    ~Folder() { std::filesystem::remove_all(m_folder); }

private:
    std::string m_folder;
};

// Created on the first call and destroyed at program exit, which deletes the directory. The
// PowerVR benchmarks call it for that side effect and ignore the result; they must do so before
// opening a file.
Folder& TheFolder()
{
    static Folder s_folder;
    return s_folder;
}

// Times decode on file bytes that the caller has already built, so generating them is not
// measured. A false result marks the run as an error.
template <typename Decode>
void Run(benchmark::State& state, const std::string& file, Decode decode)
{
    for (auto _ : state)
    {
        // Decoding consumes the stream, so each iteration needs a new one; constructing it is part
        // of the measured time.
        MemoryStream stream(file);
        if (!decode(stream))
            state.SkipWithError("decode failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

void BM_CopyPixels(benchmark::State& state)
{
    std::vector<uint32_t> from(c_texels, 0x80808080);
    std::vector<uint32_t> to(c_texels);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), c_texels * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c_texels * 4));
}
BENCHMARK(BM_CopyPixels);

void BM_DecodeBtf(benchmark::State& state)
{
    Run(state, BtfFile(static_cast<uint32_t>(state.range(0))),
        [](hrBinaryInputStream& stream)
        {
            spxBellwetherTextureFormat reader(stream);
            return reader.Read() && reader.GetImageData() != nullptr;
        });
}
// Codes 2 (32-bit), 12 (24-bit) and 9 (8-bit palettised).
BENCHMARK(BM_DecodeBtf)->Arg(2)->Arg(12)->Arg(9);

void BM_DecodePsd(benchmark::State& state)
{
    Run(state, PsdFile(state.range(0) != 0),
        [](hrBinaryInputStream& stream) { return spxPhotoshopFileFormat(stream).IsValid(); });
}
// Raw (0) and PackBits (1) RGBA.
BENCHMARK(BM_DecodePsd)->Arg(0)->Arg(1);

void BM_DecodeBmp(benchmark::State& state)
{
    Run(state, BmpFile(static_cast<int>(state.range(0))),
        [](hrBinaryInputStream& stream)
        {
            spxAlphaBitmapFileFormat reader(stream);
            return reader.GetImageData() != nullptr;
        });
}
BENCHMARK(BM_DecodeBmp)->Arg(8)->Arg(4);

void BM_ReadPvrFile(benchmark::State& state)
{
    TheFolder();
    const char* name = state.range(0) != 0 ? "quantised.pvr" : "twiddled.pvr";
    // One megabyte is more than either file needs, so a single Read can take the whole file.
    std::vector<char> buffer(1 << 20);
    int64_t bytes = 0;
    for (auto _ : state)
    {
        hrFile file(name, "rb");
        bytes += file.Read(buffer.data(), 1, static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadPvrFile)->Arg(0)->Arg(1);

void BM_DecodePvr(benchmark::State& state)
{
    TheFolder();
    const char* name = state.range(0) != 0 ? "quantised.pvr" : "twiddled.pvr";
    // Rebuilds the file in memory just for its length, which equals the size on disk because
    // PvrFile has no varying input.
    int64_t size = static_cast<int64_t>(PvrFile(state.range(0) != 0).size());
    for (auto _ : state)
    {
        spPVRLoader loader(name);
        if (!loader.LoadFile())
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * size);
}
// Twiddled (0) and vector-quantised (1).
BENCHMARK(BM_DecodePvr)->Arg(0)->Arg(1);

void BM_ConvertToGS(benchmark::State& state)
{
    int depth = static_cast<int>(state.range(0));
    bool plain = state.range(1) != 0;
    // Picks the BTF code to suit the depth: 32 takes code 2, 8 takes 9 and 4 takes 10.
    MemoryStream stream(BtfFile(depth == 32 ? 2 : depth == 8 ? 9 : 10));
    spxBellwetherTextureFormat reader(stream);
    if (!reader.Read())
        state.SkipWithError("decode failed");
    spTextureNative_Playstation2 texture("bench", "");
    // This is a global, so it is set back to false after the loop; otherwise a plain run would
    // affect later benchmarks.
    g_disableTextureUploadOptimisation = plain;
    for (auto _ : state)
    {
        texture.ConvertImageFile(reader, depth);
        benchmark::DoNotOptimize(texture.GetConverterData().m_imageData[0]->m_data);
        // Inside the timed loop, so the figure covers converting and unloading together.
        texture.Unload();
    }
    g_disableTextureUploadOptimisation = false;
    state.SetItemsProcessed(state.iterations() * c_texels);
    // Counts four bytes a texel at every depth, 262,144 an iteration as in BM_CopyPixels, so the
    // two byte rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c_texels * 4));
}
// Depth, then 0 pre-arranged (4 and 8 bits) or 1 plain.
BENCHMARK(BM_ConvertToGS)->Args({4, 0})->Args({4, 1})->Args({8, 0})->Args({8, 1})->Args({32, 1});

} // namespace
