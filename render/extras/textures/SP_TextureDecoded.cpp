/*
 * Finds a texture's image by trying one file format after another and keeps the result as 32-bit
 * pixel words, plus indices and a palette for indexed pictures. Load runs the chain, and the first
 * loader to succeed ends it. The BTF, PSD and BMP loaders set the options from their reader and
 * copy the picture through TakeImage, while PVR texels are expanded directly. The pixel words of
 * an indexed texture are derived from its indices and palette, so a palette change has to rebuild
 * them.
 */
#include "render/extras/textures/SP_TextureDecoded.h"

#include "render/extras/images/SP_AlphaBitmapFileFormat.h"
#include "render/extras/images/SP_PhotoshopFileFormat.h"
#include "render/extras/textures/SP_BellwetherTextureFormat.h"
#include "render/extras/textures/SP_PVRLoader.h"
#include "render/extras/textures/SP_TextureFormats.h"

#include "files/HR_FileStream.h"

#include <strings.h>

bool g_enableBTFTextureLoading = true;
bool g_enablePSDTextureLoading = true;
bool g_enableBMPTextureLoading = true;
bool g_enablePVRTextureLoading = true;
const char* const g_spindleDetailTextureDirectory = "detail/";

namespace
{

// GS pixel formats the image is described by.
constexpr int c_gsFormat32 = 0;
constexpr int c_gsFormat24 = 1;
constexpr int c_gsFormat16 = 2;

bool EndsWithNoCase(const kswString& text, const char* ending)
{
    size_t length = std::char_traits<char>::length(ending);
    // The length test comes first, so the pointer never starts before the text.
    return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, ending) == 0;
}

// A 16-bit texel of the file's pixel type as a pixel word.
uint32_t ExpandTexel(int type, uint32_t texel)
{
    // Five- and six-bit channels are only shifted up, so full red in RGB565, 0xF800, becomes
    // 0xFFF80000 with 248 rather than 255. Four-bit channels times 17 do reach 255. RGB555 ignores
    // its top bit and is always opaque.
    switch (type)
    {
    case spPVRLoader::PixelType_ARGB1555:
    case spPVRLoader::PixelType_RGB555:
    {
        uint32_t alpha = type == spPVRLoader::PixelType_RGB555 || (texel & 0x8000) != 0 ? 0xFF : 0;
        return alpha << 24 | ((texel >> 10) & 31) * 8 << 16 | ((texel >> 5) & 31) * 8 << 8 | (texel & 31) * 8;
    }
    case spPVRLoader::PixelType_RGB565:
        return 0xFF000000 | ((texel >> 11) & 31) * 8 << 16 | ((texel >> 5) & 63) * 4 << 8 | (texel & 31) * 8;
    default: // ARGB 4444
        return ((texel >> 12) & 15) * 17 << 24 | ((texel >> 8) & 15) * 17 << 16 |
               ((texel >> 4) & 15) * 17 << 8 | (texel & 15) * 17;
    }
}

} // namespace

spTextureDecoded::spTextureDecoded(const char* name, const char* fileName) : spTexture(name, fileName)
{
    // During construction this calls this class's own Load, even if a further class derives from
    // it and overrides Load.
    if (GetLoadingMode() == 1)
        Load();
    else
        AddToDeferredList(this);
}

spTextureDecoded::~spTextureDecoded()
{
    Unload();
}

int spTextureDecoded::GetMemorySize() const
{
    // A 64 x 64 texture with 8-bit indices holds 16384 bytes of pixels, 4096 of indices and 1024
    // of palette, 21504 in all.
    return static_cast<int>(m_pixels.size() * 4 + m_indices.size() + m_palette.size() * 4);
}

void spTextureDecoded::Load()
{
    if (m_loaded || m_fileName.empty())
        return;
    // Matched anywhere in the file name, ignoring case. A detail texture is looked for only as a
    // PSD, since the other three steps test m_detail. It must be set before LoadPhotoshop, which
    // reads it.
    m_detail = kswStringContainsNoCase(m_fileName, g_spindleDetailTextureDirectory);
    bool loaded = false;
    // Extensions are appended, not exchanged: "wall.tga" is tried as "wall.tga.btf", then
    // "wall.tga.psd", then "wall.tga.bmp".
    if (g_enableBTFTextureLoading && !m_detail)
        loaded = LoadPublisher(m_fileName + ".btf");
    if (!loaded && g_enablePSDTextureLoading)
        loaded = LoadPhotoshop(m_fileName + ".psd");
    if (!loaded && g_enableBMPTextureLoading && !m_detail)
        loaded = LoadBitmap(m_fileName + ".bmp");
    if (!loaded && g_enablePVRTextureLoading && !m_detail)
    {
        // A name that already ends in a picture extension is taken as it is.
        if (EndsWithNoCase(m_fileName, ".tga") || EndsWithNoCase(m_fileName, ".bmp"))
            return;
        LoadPowerVR(EndsWithNoCase(m_fileName, ".pvr") ? m_fileName : m_fileName + ".pvr", loaded);
    }
}

void spTextureDecoded::Unload()
{
    m_pixels = {};
    m_indices = {};
    m_palette = {};
    m_width = 0;
    m_height = 0;
    m_source = Source_None;
    // Lets a later Load run the chain again, and makes GetWidth and GetHeight report 0.
    m_loaded = false;
}

bool spTextureDecoded::LoadPublisher(const kswString& fileName)
{
    hrBinaryFileInputStream stream(fileName);
    // A file that can't be opened just returns false, which moves the chain on to the next format.
    if (!stream.Good())
        return false;
    spxBellwetherTextureFormat reader(stream);
    if (!reader.Read())
        return false;
    SetOption(Option_AlphaStated, true);
    SetOption(Option_Indexed, reader.IsIndexed());
    SetOption(Option_Opaque, reader.IsOpaque());
    SetOption(Option_AlphaThreshold, reader.IsAlphaThreshold());
    m_depth = reader.GetDepth();
    SetPixelFormat(c_gsFormat32);
    TakeImage(reader, m_depth);
    m_source = Source_BTF;
    return true;
}

bool spTextureDecoded::LoadPhotoshop(const kswString& fileName)
{
    hrBinaryFileInputStream stream(fileName);
    if (!stream.Good())
        return false;
    spxPhotoshopFileFormat reader(stream);
    if (!reader.IsValid())
        return false;
    int entries = reader.GetPaletteEntryCount();
    int depth = 32;
    if (entries > 0)
    {
        SetOption(Option_Indexed, true);
        // The depth is the smallest that holds the palette: 16 entries give 4 bits, 17 already
        // give 8.
        depth = entries <= 16 ? 4 : 8;
    }
    SetOption(Option_AlphaStated, true);
    if (reader.IsOpaque())
        SetOption(Option_Opaque, true);
    if (reader.IsAlphaThreshold())
        SetOption(Option_AlphaThreshold, true);
    // Has to follow the reader's options, because it takes back an Opaque set just above.
    if (m_detail)
    {
        SetOption(Option_Opaque, false);
        SetOption(Option_Detail | Option_DetailSecond, true);
    }
    TakeImage(reader, depth);
    // A picture without a palette is described as 24-bit, so it reports no alpha bits although its
    // pixel words have an alpha byte.
    SetPixelFormat(entries > 0 ? c_gsFormat32 : c_gsFormat24);
    m_depth = depth;
    m_source = Source_PSD;
    return true;
}

bool spTextureDecoded::LoadBitmap(const kswString& fileName)
{
    hrBinaryFileInputStream stream(fileName);
    if (!stream.Good())
        return false;
    spxAlphaBitmapFileFormat reader(stream);
    int entries = reader.GetPaletteEntryCount();
    // Only full 16- or 256-entry palettes are accepted; any other bitmap counts as not loaded.
    if (!reader.IsValid() || (entries != 16 && entries != 256))
        return false;
    int depth = entries == 16 ? 4 : 8;
    SetOption(Option_AlphaStated, true);
    if (reader.IsOpaque())
        SetOption(Option_Opaque, true);
    if (reader.IsAlphaThreshold())
        SetOption(Option_AlphaThreshold, true);
    SetOption(Option_Indexed, true);
    TakeImage(reader, depth);
    SetPixelFormat(c_gsFormat32);
    m_depth = depth;
    m_source = Source_BMP;
    return true;
}

bool spTextureDecoded::LoadPowerVR(const kswString& fileName, bool& loaded)
{
    spPVRLoader loader(fileName);
    loaded = loader.LoadFile();
    if (!loaded)
        return false;
    // Only the full-size level is kept, as the GS conversion keeps it.
    m_width = loader.Width();
    m_height = loader.Height();
    const uint16_t* texels = loader.PixelBufferList()[0];
    m_pixels.resize(static_cast<size_t>(m_width) * m_height);
    for (size_t i = 0; i < m_pixels.size(); ++i)
        m_pixels[i] = ExpandTexel(loader.Type(), texels[i]);
    // ARGB 4444 is described as 32-bit because the 16-bit format has a single alpha bit and could
    // not express its 16 alpha levels.
    SetPixelFormat(loader.Type() == spPVRLoader::PixelType_ARGB4444 ? c_gsFormat32 : c_gsFormat16);
    m_source = Source_PVR;
    m_loaded = true;
    return true;
}

// Callers check the reader first and pass 4 or 8 for a picture to be read through its palette. Any
// other depth, or a missing palette, takes the direct path and leaves the index and palette arrays
// empty.
void spTextureDecoded::TakeImage(spxImageFileFormat& reader, int depth)
{
    m_width = reader.GetWidth();
    m_height = reader.GetHeight();
    size_t texels = static_cast<size_t>(m_width) * m_height;
    m_pixels.resize(texels);
    m_indices.clear();
    m_palette.clear();
    const uint32_t* palette = reader.GetPaletteEntryArray();
    int entries = reader.GetPaletteEntryCount();
    if (depth <= 8 && palette != nullptr && entries > 0)
    {
        // The conversion marks every palettised picture indexed.
        SetOption(Option_Indexed, true);
        // The table always has 16 or 256 entries here, and a shorter file palette leaves zeros at
        // the end. Masking indices with size - 1 keeps the lookups below in range: at 16 entries,
        // index 0x13 becomes 3.
        m_palette.assign(static_cast<size_t>(1) << depth, 0);
        for (int i = 0; i < entries && i < static_cast<int>(m_palette.size()); ++i)
            m_palette[i] = palette[i];
        m_indices.resize(texels);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                m_indices[static_cast<size_t>(y) * m_width + x] =
                    static_cast<uint8_t>(reader.GetPixelIndexed(x, y) & (m_palette.size() - 1));
        for (size_t i = 0; i < texels; ++i)
            m_pixels[i] = m_palette[m_indices[i]];
    }
    else
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                m_pixels[static_cast<size_t>(y) * m_width + x] = reader.GetPixel(x, y);
    }
    m_loaded = true;
}

void spTextureDecoded::SetPaletteEntryArray(const uint32_t* entries)
{
    int count = GetPaletteEntryCount();
    // Without a palette there are no indices to rebuild from, so the call does nothing.
    if (m_palette.empty() || count == 0)
        return;
    for (int i = 0; i < count && i < static_cast<int>(m_palette.size()); ++i)
        m_palette[i] = entries[i];
    // The colours are baked into the pixel words, so each one is looked up again.
    for (size_t i = 0; i < m_pixels.size(); ++i)
        m_pixels[i] = m_palette[m_indices[i]];
}

void spTextureDecoded::GetPaletteEntryArray(uint32_t* entries) const
{
    if (m_palette.empty())
    {
        spTexture::GetPaletteEntryArray(entries);
        return;
    }
    int count = GetPaletteEntryCount();
    for (int i = 0; i < count && i < static_cast<int>(m_palette.size()); ++i)
        entries[i] = m_palette[i];
}

void spTextureDecoded::SetPixelFormat(int gsFormat)
{
    // The numbers after the first read as pairs with it, shift then width, from the lowest bits
    // up: the 16-bit format has 5 bits at 0, 5 and 10 and one at 15. This describes the GS format
    // only; m_pixels stays 32-bit.
    spPixelFormat& f = m_pixelFormat;
    if (gsFormat == c_gsFormat16)
        f = {0, 5, 5, 5, 10, 5, 15, 1};
    else if (gsFormat == c_gsFormat24)
        f = {0, 8, 8, 8, 16, 8, 0, 0};
    else
        f = {0, 8, 8, 8, 16, 8, 24, 8};
}
