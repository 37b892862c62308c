#include "render/extras/textures/SP_PVRLoader.h"

#include "render/extras/images/SP_ImageFileFormat.h"

#include "files/HR_File.h"

#include <cstring>
#include <vector>

// PowerVR texture file, little-endian: chunks of code 4, size 4 (data bytes that follow), data.
//
//   "GBIX"  4-byte global index
//   "PVRT"  offset 0: pixel type (0 ARGB1555, 1 RGB565, 2 ARGB4444, 5 RGB555; 2 bytes a texel)
//           offset 1: data layout
//             0x01, 0x0D twiddled     0x02 twiddled, mip-maps     0x09, 0x0B plain rows
//             0x03 vector-quantised   0x04 vector-quantised, mip-maps
//             0x10 quantised with a small codebook, 0x11 the same with mip-maps
//           offset 2: 2 spare bytes; offset 4: width 2; offset 6: height 2; offset 8: texel data
//   Quantised data starts with the codebook (8 bytes an entry: a 2 x 2 block top-left,
//   bottom-left, top-right, bottom-right), then one index byte per block. Mip-maps are stored from
//   the smallest level up; the full-size level comes last.

uint64_t spPVRLoader::sm_nTwiddleTable[c_twiddleTableSize];
bool spPVRLoader::s_twiddleTableBuilt = false;

namespace
{

constexpr int c_headerBytes = 8;
constexpr int c_codebookEntryBytes = 8;
// No legal texture chunk is larger: 1024 x 1024 texels with all their mip-maps.
constexpr int c_maxTexelBytes = 4 << 20;

uint32_t Little32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
}

uint16_t Little16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

int Log2(uint32_t value)
{
    int log = 0;
    while (value > 1)
    {
        value >>= 1;
        ++log;
    }
    return log;
}

struct LayoutInfo
{
    int code;
    bool twiddled;
    bool quantised;
    bool smallCodebook;
    bool mipMaps;
};

constexpr LayoutInfo c_layouts[] = {
    {0x01, true, false, false, false}, {0x02, true, false, false, true},   {0x03, true, true, false, false},
    {0x04, true, true, false, true},   {0x09, false, false, false, false}, {0x0B, false, false, false, false},
    {0x0D, true, false, false, false}, {0x10, true, true, true, false},    {0x11, true, true, true, true},
};

int CodebookEntries(const LayoutInfo& layout, int width)
{
    if (!layout.smallCodebook)
        return 256;
    if (layout.mipMaps)
        return width == 16 ? 16 : width == 32 ? 64 : 256;
    return width == 16 ? 16 : width == 32 ? 32 : width == 64 ? 128 : 256;
}

} // namespace

spPVRLoader::spPVRLoader(const kswString& fileName) : m_fileName(fileName) {}

spPVRLoader::~spPVRLoader()
{
    FreeBuffers();
}

void spPVRLoader::FreeBuffers()
{
    for (uint16_t*& buffer : m_pixelBuffers)
    {
        delete[] buffer;
        buffer = nullptr;
    }
    m_mipLevelCount = 0;
}

uint64_t spPVRLoader::GetTwiddleValue(uint32_t v)
{
    uint64_t spread = 0;
    for (int bit = 0; bit < 32; ++bit)
        spread |= static_cast<uint64_t>((v >> bit) & 1) << (2 * bit);
    return spread;
}

void spPVRLoader::BuildTwiddleTable()
{
    if (s_twiddleTableBuilt)
        return;
    for (uint32_t v = 0; v < c_twiddleTableSize; ++v)
        sm_nTwiddleTable[v] = GetTwiddleValue(v);
    s_twiddleTableBuilt = true;
}

uint32_t spPVRLoader::TwiddledIndex(uint32_t x, uint32_t y, uint32_t m)
{
    // Square tiles of side m are twiddled; tiles follow one another along the longer side.
    BuildTwiddleTable();
    uint32_t low = m - 1;
    uint32_t tx = x & low;
    uint32_t ty = y & low;
    uint64_t twiddledY = ty < c_twiddleTableSize ? sm_nTwiddleTable[ty] : GetTwiddleValue(ty);
    uint64_t twiddledX = tx < c_twiddleTableSize ? sm_nTwiddleTable[tx] : GetTwiddleValue(tx);
    return static_cast<uint32_t>(twiddledY | twiddledX << 1 |
                                 static_cast<uint64_t>((x | y) & ~low) << Log2(m));
}

bool spPVRLoader::LoadFile()
{
    BuildTwiddleTable();
    hrFile file;
    if (!file.Open(m_fileName, "rb"))
        return false;
    bool decoded = false;
    for (;;)
    {
        uint8_t chunk[8];
        if (file.Read(chunk, 8, 1) != 1)
            break;
        uint32_t size = Little32(chunk + 4);
        int dataStart = file.Tell();
        int64_t left = static_cast<int64_t>(file.Size()) - dataStart;
        if (std::memcmp(chunk, "PVRT", 4) == 0)
        {
            uint8_t header[c_headerBytes];
            if (size < c_headerBytes || size > left || file.Read(header, c_headerBytes, 1) != 1)
                return false;
            m_header = Little32(header);
            m_width = Little16(header + 4);
            m_height = Little16(header + 6);
            int type = Type();
            if (type != PixelType_ARGB1555 && type != PixelType_RGB565 && type != PixelType_ARGB4444 &&
                type != PixelType_RGB555)
                return false;
            if (m_width == 0 || m_height == 0 || m_width > c_spxMaxImageSize || m_height > c_spxMaxImageSize)
                return false;
            // Only what the layout can use is read; Interpret checks that enough is there.
            int texelBytes = static_cast<int>(size) - c_headerBytes;
            if (texelBytes > c_maxTexelBytes)
                texelBytes = c_maxTexelBytes;
            std::vector<uint8_t> data(static_cast<size_t>(texelBytes));
            if (file.Read(data.data(), 1, texelBytes) != texelBytes || !Interpret(data.data(), texelBytes))
                return false;
            decoded = true;
        }
        else if (std::memcmp(chunk, "GBIX", 4) == 0)
        {
            uint8_t index[4];
            if (size < 4 || file.Read(index, 4, 1) != 1)
                return false;
            m_globalIndex = Little32(index);
        }
        int64_t next = static_cast<int64_t>(dataStart) + size;
        if (!file.Seek(next > file.Size() ? file.Size() : static_cast<int>(next), hrSeekType_Start))
            break;
    }
    if (!decoded)
        FreeBuffers();
    return decoded;
}

bool spPVRLoader::Interpret(const uint8_t* data, int size)
{
    BuildTwiddleTable();
    FreeBuffers();
    const LayoutInfo* layout = nullptr;
    for (const LayoutInfo& candidate : c_layouts)
        if (candidate.code == Layout())
            layout = &candidate;
    int width = m_width;
    int height = m_height;
    if (layout == nullptr || width <= 0 || height <= 0 || width > c_spxMaxImageSize ||
        height > c_spxMaxImageSize)
        return false;
    // Twiddling interleaves the bits of square power-of-two tiles; quantised blocks are 2 x 2.
    if (layout->twiddled && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
        return false;
    if (layout->quantised && (width < 2 || height < 2))
        return false;

    int64_t offset = 0;
    const uint8_t* codebook = nullptr;
    int codebookEntries = 0;
    if (layout->quantised)
    {
        codebookEntries = CodebookEntries(*layout, width);
        codebook = data;
        offset = static_cast<int64_t>(codebookEntries) * c_codebookEntryBytes;
        if (offset > size)
            return false;
    }

    int levels = 0;
    if (layout->mipMaps && layout->quantised)
    {
        // Levels below full size down to the first with a side of 2, smallest first, after one
        // index byte for the 1 x 1 level.
        int w = width / 2;
        int h = height / 2;
        while (w >= 2 && h >= 2)
        {
            ++levels;
            if (w == 2 || h == 2)
                break;
            w /= 2;
            h /= 2;
        }
        if (levels + 1 > c_maxLevels)
            return false;
        offset += 1;
        for (int i = 0; i < levels; ++i)
        {
            int64_t indexBytes = static_cast<int64_t>(w) * h / 4;
            if (offset + indexBytes > size)
                return false;
            uint16_t*& buffer = m_pixelBuffers[levels - i];
            buffer = new uint16_t[static_cast<size_t>(w) * h];
            if (!WriteVQMipMap(data + offset, w, h, buffer, codebook, codebookEntries))
                return false;
            offset += indexBytes;
            w *= 2;
            h *= 2;
        }
    }
    else if (layout->mipMaps)
    {
        // The smaller levels are passed over, down to and including the first with a side of 1.
        int64_t texels = 0;
        int w = width / 2;
        int h = height / 2;
        while (w >= 1 && h >= 1)
        {
            texels += static_cast<int64_t>(w) * h;
            if (w == 1 || h == 1)
                break;
            w /= 2;
            h /= 2;
        }
        offset += texels * 2 + (layout->twiddled ? 2 : 0);
    }
    m_mipLevelCount = levels + 1;

    size_t texels = static_cast<size_t>(width) * height;
    int64_t needed = layout->quantised ? static_cast<int64_t>(texels / 4) : static_cast<int64_t>(texels) * 2;
    if (offset > size || needed > size - offset)
        return false;
    uint16_t* full = m_pixelBuffers[0] = new uint16_t[texels];
    const uint8_t* source = data + offset;
    if (layout->quantised)
        return WriteVQMipMap(source, width, height, full, codebook, codebookEntries);
    if (layout->twiddled)
    {
        uint32_t side = static_cast<uint32_t>(width < height ? width : height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                full[static_cast<size_t>(y) * width + x] =
                    Little16(source + 2 * static_cast<size_t>(TwiddledIndex(x, y, side)));
        return true;
    }
    for (size_t i = 0; i < texels; ++i)
        full[i] = Little16(source + 2 * i);
    return true;
}

bool spPVRLoader::WriteVQMipMap(const uint8_t* indices, int w, int h, uint16_t* output,
                                const uint8_t* codebook, int codebookEntries) const
{
    uint32_t side = static_cast<uint32_t>(w / 2 < h / 2 ? w / 2 : h / 2);
    for (int y = 0; y < h; y += 2)
    {
        for (int x = 0; x < w; x += 2)
        {
            uint8_t index = indices[TwiddledIndex(x / 2, y / 2, side)];
            if (index >= codebookEntries)
                return false;
            const uint8_t* entry = codebook + c_codebookEntryBytes * index;
            output[static_cast<size_t>(y) * w + x] = Little16(entry);
            output[static_cast<size_t>(y + 1) * w + x] = Little16(entry + 2);
            output[static_cast<size_t>(y) * w + x + 1] = Little16(entry + 4);
            output[static_cast<size_t>(y + 1) * w + x + 1] = Little16(entry + 6);
        }
    }
    return true;
}
