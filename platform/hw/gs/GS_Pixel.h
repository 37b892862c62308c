#pragma once
// The pixel pipeline of the graphics synthesiser, in the hardware's order: texture look-up and texture
// function, fog, alpha test, destination alpha test, depth test, blending, dithering, colour clamp,
// FBA, and the masked writes of colour and depth. gsPixelPipeline decodes the registers of one drawing
// context for the primitive being drawn into a gsPixelState, whose inline stages the rasteriser calls
// per pixel, and keeps the address tables of the frame, depth and texture buffers.
//
// Conventions of the model:
//   colours are 0-255 per channel, alpha 0x80 = 1.0; texels come out as R | G << 8 | B << 16 | A << 24
//   texture coordinates reach Sample in 1/16 texel; texel i covers [i, i + 1), bilinear samples at
//     u - 0.5 with 4-bit weights
//   5-bit channels widen by shifting left 3; a 16-bit pixel's alpha bit reads as 0x80 and is written
//     from alpha bit 7
//   mip-mapping is not modelled: every primitive samples level 0 (TEX1 picks the filter, MMAG or MMIN
//     by the primitive's level of detail)

#include "platform/hw/gs/GS_LocalMemory.h"
#include "platform/hw/gs/GS_Registers.h"

#include <algorithm>
#include <cstdint>

// The per-pixel stages are forced inline into the rasteriser's loops: one call a pixel costs more than
// the stage.
#define GS_PIXEL_INLINE inline __attribute__((always_inline))

class gsSynthesizer;

// How texels are stored and turn into colour.
enum class gsTexelFormat : uint8_t
{
    Colour32,  // 32-bit words (PSMCT32, PSMZ32)
    Colour24,  // 32-bit words, alpha from TEXA (PSMCT24, PSMZ24)
    Colour16,  // 16-bit, alpha from TEXA (the four 16-bit layouts)
    IndexHigh, // an index in the top bits of 32-bit words (PSMT8H, PSMT4HL, PSMT4HH)
    Index8,    // 8-bit indices (PSMT8)
    Index4,    // 4-bit indices (PSMT4)
};

struct gsTextureState
{
    static constexpr int c_tableSize = 1024; // texel coordinates after wrapping stay below this

    const uint32_t* words = nullptr;
    const uint32_t* clut = nullptr;
    gsTexelFormat format = gsTexelFormat::Colour32;
    uint32_t highShift = 24; // IndexHigh: the index is (word >> highShift) & highMask
    uint32_t highMask = 0xFF;
    // Address parts by column and by row (c_tableSize entries each): blocks above the in-block bits,
    // which combine by XOR (the 8- and 4-bit columns swap word halves by row); the block parts add.
    const uint32_t* columns = nullptr;
    const uint32_t* rows = nullptr;
    uint32_t base = 0; // the buffer's base block in the layout's units, added to every row part
    int width = 1;     // texels
    int height = 1;
    uint32_t clutOffset = 0; // CSA x 16 for the 4-bit layouts
    bool clut16 = false;     // the table holds 16-bit colours
    bool bilinear = false;
    // Every CLAMP mode as min(max((c & and) | or, low), high): repeat (and = size - 1), clamp
    // (and = ~0, 0 to size - 1), region clamp (MIN to MAX), region repeat (and = MIN, or = MAX).
    struct Wrapping
    {
        int andMask = -1;
        int orMask = 0;
        int low = 0;
        int high = 0;
        bool clamps = false; // repeating never leaves the range
        GS_PIXEL_INLINE int operator()(int c) const
        {
            int w = (c & andMask) | orMask;
            return clamps ? std::min(std::max(w, low), high) : w;
        }
    };
    Wrapping wrapU;
    Wrapping wrapV;
    uint32_t ta0 = 0;
    uint32_t ta1 = 0;
    bool aem = false;
    // A copy of a 32-bit texture that repeats or clamps, its texels in rows linearRow words apart with a
    // column and a row more on either side (what the wrapping reaches there), so that the four texels of
    // a bilinear sample lie in two pairs and a nearest one needs no tables; it points at texel (0, 0).
    // Null when there is none.
    const uint32_t* linear = nullptr;
    int linearRow = 0;

    // A 16-bit colour widened, its alpha from TEXA.
    GS_PIXEL_INLINE uint32_t Expand16(uint32_t c) const
    {
        uint32_t rgb = ((c & 0x1F) << 3) | ((c & 0x3E0) << 6) | ((c & 0x7C00) << 9);
        uint32_t a = (c & 0x8000) != 0 ? ta1 : (!aem || (c & 0x7FFF) != 0 ? ta0 : 0);
        return rgb | a << 24;
    }
    GS_PIXEL_INLINE uint32_t Expand24(uint32_t c) const
    {
        c &= 0xFFFFFF;
        return c | (!aem || c != 0 ? ta0 : 0) << 24;
    }

    // Sets the wrapping of one axis from CLAMP's mode and region.
    static Wrapping MakeWrapping(uint32_t mode, int size, int minimum, int maximum)
    {
        switch (mode)
        {
        case 0:
            return {size - 1, 0, 0, size - 1, false};
        case 1:
            return {-1, 0, 0, size - 1, true};
        case 2:
            return {-1, 0, minimum, maximum, true};
        default:
            return {minimum, maximum, 0, c_tableSize - 1, false};
        }
    }

    // The colour of texel (u, v), already wrapped into the tables.
    template <gsTexelFormat c_format>
    GS_PIXEL_INLINE uint32_t Texel(int u, int v) const
    {
        return Fetch<c_format>(columns[u], rows[v] + base);
    }

    // The colour at a column part and a row part of the address, counted in the layout's units (words,
    // halves, bytes or nibbles).
    template <gsTexelFormat c_format>
    GS_PIXEL_INLINE uint32_t Fetch(uint32_t x, uint32_t y) const
    {
        return Decode<c_format>(Stored<c_format>(x, y));
    }

    // What local memory holds there: a word, a half, or an index (IndexHigh: already shifted out).
    template <gsTexelFormat c_format>
    GS_PIXEL_INLINE uint32_t Stored(uint32_t x, uint32_t y) const
    {
        constexpr uint32_t c_words = gsLocalMemory::c_words;
        if constexpr (c_format == gsTexelFormat::Colour32 || c_format == gsTexelFormat::Colour24)
            return words[(x + y) & (c_words - 1)];
        else if constexpr (c_format == gsTexelFormat::Colour16)
            return reinterpret_cast<const uint16_t*>(words)[(x + y) & (c_words * 2 - 1)];
        else if constexpr (c_format == gsTexelFormat::IndexHigh)
            return (words[(x + y) & (c_words - 1)] >> highShift) & highMask;
        else if constexpr (c_format == gsTexelFormat::Index8)
        {
            // Blocks of 256 bytes; the byte within its block combines by XOR.
            uint32_t address = (((x & ~255u) + (y & ~255u)) | ((x ^ y) & 255u)) & (c_words * 4 - 1);
            return reinterpret_cast<const uint8_t*>(words)[address];
        }
        else
        {
            uint32_t address = (((x & ~511u) + (y & ~511u)) | ((x ^ y) & 511u)) & (c_words * 8 - 1);
            uint32_t byte = reinterpret_cast<const uint8_t*>(words)[address >> 1];
            return (byte >> ((address & 1) * 4)) & 15;
        }
    }

    // The colour of a stored value.
    template <gsTexelFormat c_format>
    GS_PIXEL_INLINE uint32_t Decode(uint32_t stored) const
    {
        if constexpr (c_format == gsTexelFormat::Colour32)
            return stored;
        else if constexpr (c_format == gsTexelFormat::Colour24)
            return Expand24(stored);
        else if constexpr (c_format == gsTexelFormat::Colour16)
            return Expand16(stored);
        else
            return Lookup(stored);
    }

    GS_PIXEL_INLINE uint32_t Lookup(uint32_t index) const
    {
        uint32_t entry = clut[(clutOffset + index) & 511];
        return clut16 ? Expand16(entry & 0xFFFF) : entry;
    }

    // The filtered colour at (u, v) in 1/16 texel.
    template <gsTexelFormat c_format>
    GS_PIXEL_INLINE uint32_t Sample(int32_t u, int32_t v) const
    {
        return bilinear ? Sample<c_format, true>(u, v) : Sample<c_format, false>(u, v);
    }
    template <gsTexelFormat c_format, bool c_bilinear>
    GS_PIXEL_INLINE uint32_t Sample(int32_t u, int32_t v) const
    {
        if constexpr (!c_bilinear)
            return Texel<c_format>(wrapU(u >> 4), wrapV(v >> 4));
        u -= 8;
        v -= 8;
        int u0 = u >> 4;
        int v0 = v >> 4;
        uint32_t fu = static_cast<uint32_t>(u & 15);
        uint32_t fv = static_cast<uint32_t>(v & 15);
        uint32_t x0 = columns[wrapU(u0)];
        uint32_t x1 = columns[wrapU(u0 + 1)];
        uint32_t y0 = rows[wrapV(v0)] + base;
        uint32_t y1 = rows[wrapV(v0 + 1)] + base;
        return Filter(Fetch<c_format>(x0, y0), Fetch<c_format>(x1, y0), Fetch<c_format>(x0, y1),
                      Fetch<c_format>(x1, y1), fu, fv);
    }

    // Four texels weighted by the fractions (0-15) of the sample point past the first.
    static GS_PIXEL_INLINE uint32_t Filter(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11,
                                           uint32_t fu, uint32_t fv)
    {
        // Weights sum to 256, so two channels a word never carry into each other.
        uint32_t w00 = (16 - fu) * (16 - fv);
        uint32_t w10 = fu * (16 - fv);
        uint32_t w01 = (16 - fu) * fv;
        uint32_t w11 = fu * fv;
        uint32_t rb =
            (c00 & 0xFF00FF) * w00 + (c10 & 0xFF00FF) * w10 + (c01 & 0xFF00FF) * w01 + (c11 & 0xFF00FF) * w11;
        uint32_t ga = ((c00 >> 8) & 0xFF00FF) * w00 + ((c10 >> 8) & 0xFF00FF) * w10 +
                      ((c01 >> 8) & 0xFF00FF) * w01 + ((c11 >> 8) & 0xFF00FF) * w11;
        return ((rb >> 8) & 0xFF00FF) | (ga & 0xFF00FF00);
    }
};

// Addresses of a 32- or 16-bit buffer (frame or depth) as a column part plus a row part, for
// coordinates 0-2047; rebuilt only when the buffer changes.
struct gsBufferTables
{
    static constexpr int c_size = 2048;

    // Fills the tables for a layout (PSM), base block and width unless they hold them already. The
    // word or half-word address of pixel (x, y) is (columns[x] + rows[y]) & mask.
    void Build(uint32_t psm, uint32_t bp, uint32_t bw);

    // Past the last column, entries for the span loops' whole groups of four: addresses there are
    // read, never written.
    static constexpr int c_columnPadding = 16;
    uint32_t columns[c_size + c_columnPadding] = {};
    uint32_t rows[c_size] = {};
    uint32_t mask = 0;
    uint32_t psm = 0xFFFFFFFFu;
    uint32_t bp = 0;
    uint32_t bw = 0;
};

// Where a buffer lies: layout (PSM), base block and width in units of 64 pixels.
struct gsBinding
{
    uint32_t psm = 0;
    uint32_t bp = 0;
    uint32_t bw = 0;
};

// One primitive's pipeline state, decoded from the registers of its context. The rasteriser keeps a
// local copy while it draws, so that stores into local memory cannot make the compiler reload it.
struct gsPixelState
{
    // One pixel through the pipeline, from texture function on: colour and alpha 0-255, depth already
    // clamped to the primitive's range.
    template <gsTexelFormat c_format>
    void Texture(int& r, int& g, int& b, int& a, int32_t u, int32_t v) const;
    // The texture function on a sampled texel.
    void TextureFunction(int& r, int& g, int& b, int& a, uint32_t texel) const;
    void Fog(int& r, int& g, int& b, int f) const;
    void Output(uint32_t x, uint32_t y, int r, int g, int b, int a, uint32_t z) const;

    // What a pixel that fails the alpha test still writes (AFAIL): false when nothing; otherwise clears
    // writeFrame or writeZ, or adds the frame's alpha bits to keep.
    template <bool c_frame16>
    GS_PIXEL_INLINE bool AlphaFailWrites(bool& writeFrame, bool& writeZ, uint32_t& keep) const
    {
        switch (alphaFail)
        {
        case 0: // keep: nothing is written
            return false;
        case 1: // frame only
            writeZ = false;
            return true;
        case 2: // depth only
            writeFrame = false;
            return true;
        default: // colour without alpha
            writeZ = false;
            keep |= c_frame16 ? 0x8000u : 0xFF000000u;
            return true;
        }
    }

    // Writes a depth value in the buffer's format; 24-bit depth keeps the word's top byte.
    GS_PIXEL_INLINE void WriteDepth(uint32_t zAddress, uint32_t z) const
    {
        if (z16)
            halves[zAddress] = static_cast<uint16_t>(z);
        else if (z24)
            words[zAddress] = (words[zAddress] & 0xFF000000u) | z;
        else
            words[zAddress] = z;
    }

    // A frame pixel's channels as blending reads them: 16-bit channels widened, and alpha 0x80 for
    // a set 16-bit alpha bit or a 24-bit frame.
    template <bool c_frame16>
    GS_PIXEL_INLINE void FrameChannels(uint32_t old, int& r, int& g, int& b, int& a) const
    {
        if constexpr (c_frame16)
        {
            r = static_cast<int>((old & 0x1F) << 3);
            g = static_cast<int>((old >> 2) & 0xF8);
            b = static_cast<int>((old >> 7) & 0xF8);
            a = (old & 0x8000) != 0 ? 0x80 : 0;
        }
        else
        {
            r = static_cast<int>(old & 0xFF);
            g = static_cast<int>((old >> 8) & 0xFF);
            b = static_cast<int>((old >> 16) & 0xFF);
            a = frame24 ? 0x80 : static_cast<int>(old >> 24);
        }
    }

    GS_PIXEL_INLINE bool AlphaPasses(int a) const
    {
        switch (alphaTest)
        {
        case 0:
            return false;
        case 2:
            return a < alphaRef;
        case 3:
            return a <= alphaRef;
        case 4:
            return a == alphaRef;
        case 5:
            return a >= alphaRef;
        case 6:
            return a > alphaRef;
        case 7:
            return a != alphaRef;
        default:
            return true;
        }
    }

    // Primitive.
    int offsetX = 0; // XYOFFSET, 1/16 pixel
    int offsetY = 0;
    int scissorX0 = 0, scissorX1 = 0, scissorY0 = 0, scissorY1 = 0; // inclusive pixels
    bool gouraud = false;
    bool textured = false;
    bool fst = false; // texture coordinates from UV
    bool fog = false;
    int scanMask = 0;        // SCANMSK: 2 skips even rows, 3 odd rows
    int textureWidth16 = 16; // texture size in 1/16 texel, for S/Q and T/Q
    int textureHeight16 = 16;

    uint32_t* words = nullptr;
    uint16_t* halves = nullptr;

    // Frame: 32-bit words (frame16 false) or 16-bit, addressed by column and row parts.
    bool frame16 = false;
    bool frame24 = false;
    const uint32_t* frameColumns = nullptr;
    const uint32_t* frameRows = nullptr;
    uint32_t frameAddressMask = 0;
    uint32_t frameMask = 0; // FBMSK in the frame's own bits; set bits keep the old value
    gsBinding frameBinding;

    // Depth.
    bool zTest = false; // compare against the buffer (ZTST greater or equal, greater)
    bool zGreater = false;
    bool zWrite = false;
    bool z16 = false;
    bool z24 = false;
    uint32_t zMax = 0xFFFFFFFF;
    const uint32_t* depthColumns = nullptr;
    const uint32_t* depthRows = nullptr;
    uint32_t depthAddressMask = 0;
    gsBinding depthBinding;

    // Tests: ATST (1 = none), AREF, AFAIL, DATE/DATM.
    uint8_t alphaTest = 1;
    int alphaRef = 0;
    uint8_t alphaFail = 0;
    bool destinationTest = false;
    bool destinationMode = false;

    // Texture function; the texture's buffer and wrapping modes (CLAMP WMS, WMT).
    gsBinding textureBinding;
    uint32_t wrapModeU = 0;
    uint32_t wrapModeV = 0;
    uint8_t tfx = 0;
    bool tcc = false;

    // Fog colour.
    int fogR = 0, fogG = 0, fogB = 0;

    // Blending: ALPHA selectors A, B, D (0 Cs, 1 Cd, 2 zero) and C (0 As, 1 Ad, 2 FIX).
    bool blend = false;
    bool pabe = false;
    uint8_t blendA = 0, blendB = 0, blendC = 0, blendD = 0;
    int blendFix = 0;
    // The same as weights: A - B is blendSource Cs + blendDestination Cd; D adds Cs or Cd.
    int blendSource = 0, blendDestination = 0;
    bool blendAddSource = false, blendAddDestination = false;

    bool dither = false;
    int8_t ditherMatrix[4][4] = {};
    bool colourClamp = true;
    uint32_t fba = 0; // 0x80 when FBA sets alpha bit 7

    gsTextureState texture;
};

class gsPixelPipeline
{
public:
    // Decodes the registers of the context the attributes name (a sceGsPrim image); q (of the first
    // vertex) sets the level of detail. Returns false when the primitive cannot draw a pixel (ZTST
    // never; a frame, depth or texture format the model does not know, which is reported).
    bool Setup(gsSynthesizer& gs, uint64_t attributes, float q);

    const gsPixelState& State() const { return m_state; }
    // Changes whenever the state may have changed since the last Setup.
    uint64_t StateVersion() const { return m_version; }
    // Gives the texture a copy in rows to fetch its texels from (gsTextureState::linear), or none.
    void SetLinearTexture(const uint32_t* texels, int rowWords)
    {
        gsTextureState& t = m_state.texture;
        if (t.linear == texels && t.linearRow == rowWords)
            return;
        t.linear = texels;
        t.linearRow = rowWords;
        ++m_version;
    }

    static constexpr int c_contextRegisterCount = 10;
    static constexpr int c_sharedRegisterCount = 7;

    // Address tables in use by primitives still queued for drawing are not rebuilt: Setup waits on
    // the fence first. Tables touched since the last SetBatch count as in use.
    void SetFence(gsDrawingFence* fence) { m_fence = fence; }
    void SetBatch(uint64_t batch) { m_batch = batch; }

private:
    static constexpr int c_bufferSlots = 4;
    // A frame's textures come in more layouts and widths than four, and refilling tables a queued
    // primitive still uses waits for all drawing: the game's frames fit in sixteen.
    static constexpr int c_textureSlots = 16;

    struct TextureTables
    {
        uint32_t columns[gsTextureState::c_tableSize] = {};
        uint32_t rows[gsTextureState::c_tableSize] = {};
        uint32_t psm = 0xFFFFFFFFu;
        uint32_t bw = 0;
    };

    // What the state was decoded from.
    struct Key
    {
        bool valid = false;
        const gsSynthesizer* gs = nullptr;
        uint64_t attributes = 0;
        uint64_t batch = 0;
        const uint32_t* words = nullptr;
        uint64_t stateWrites = 0; // the synthesiser's StateWrites when the registers were last compared
        uint64_t registers[c_contextRegisterCount + c_sharedRegisterCount] = {};
    };

    bool Decode(gsSynthesizer& gs, uint64_t attributes, float q);
    // Whether the texture of a TEX1 value is filtered bilinearly at q (of the first vertex).
    bool Filter(uint64_t tex1Bits, bool fst, float q);
    // False when Filter gives the same answer at every q.
    static bool FilterFollowsQ(uint64_t tex1Bits, bool fst);
    // Filter's answer for the TEX1 value whose thresholds it worked out last, at a magnitude of Q away from
    // them, in bilinear; false (bilinear untouched) when the thresholds do not decide it.
    bool KnownFilter(uint64_t tex1Bits, double magnitude, bool& bilinear) const
    {
        if (!m_lodKnown || m_lodTex1 != tex1Bits)
            return false;
        if (magnitude >= m_lodAbove)
            bilinear = m_lodMagnified;
        else if (magnitude > 0.0 && magnitude <= m_lodBelow)
            bilinear = !m_lodMagnified;
        else
            return false;
        return true;
    }
    // The tables of a frame or depth buffer, and of a texture layout and width (its base is added per
    // fetch).
    const gsBufferTables& BufferTables(uint32_t psm, uint32_t bp, uint32_t bw);
    const TextureTables& TextureTablesFor(uint32_t psm, uint32_t bw);
    // A slot to refill: the least recently used, once no queued primitive uses it.
    int Evict(const uint64_t* lastUse, uint64_t* batches, int count);

    gsPixelState m_state;
    gsBufferTables m_buffers[c_bufferSlots];
    uint64_t m_bufferUse[c_bufferSlots] = {};
    uint64_t m_bufferBatch[c_bufferSlots] = {};
    TextureTables m_textures[c_textureSlots];
    uint64_t m_textureUse[c_textureSlots] = {};
    uint64_t m_textureBatch[c_textureSlots] = {};
    uint64_t m_useClock = 0;
    uint64_t m_batch = 1;
    gsDrawingFence* m_fence = nullptr;
    Key m_key;
    uint64_t m_version = 0;
    // Whether the decoded state's filter may change with the next primitive's Q (else Setup keeps it).
    bool m_filterFollowsQ = true;
    // The TEX1 value Filter last met whose filter follows Q, the magnitudes of Q from which its filter is
    // known, and its magnified filter (the minified one the other).
    bool m_lodKnown = false;
    bool m_lodMagnified = false;
    uint64_t m_lodTex1 = 0;
    double m_lodAbove = 0.0, m_lodBelow = 0.0;
};

template <gsTexelFormat c_format>
GS_PIXEL_INLINE void gsPixelState::Texture(int& r, int& g, int& b, int& a, int32_t u, int32_t v) const
{
    TextureFunction(r, g, b, a, texture.template Sample<c_format>(u, v));
}

GS_PIXEL_INLINE void gsPixelState::TextureFunction(int& r, int& g, int& b, int& a, uint32_t t) const
{
    int tr = static_cast<int>(t & 0xFF);
    int tg = static_cast<int>((t >> 8) & 0xFF);
    int tb = static_cast<int>((t >> 16) & 0xFF);
    int ta = static_cast<int>(t >> 24);
    switch (tfx)
    {
    case 0: // modulate
        r = std::min((r * tr) >> 7, 255);
        g = std::min((g * tg) >> 7, 255);
        b = std::min((b * tb) >> 7, 255);
        if (tcc)
            a = std::min((a * ta) >> 7, 255);
        break;
    case 1: // decal
        r = tr;
        g = tg;
        b = tb;
        if (tcc)
            a = ta;
        break;
    default: // highlight (2) and highlight 2 (3): the vertex alpha lightens the colour
        r = std::min(((r * tr) >> 7) + a, 255);
        g = std::min(((g * tg) >> 7) + a, 255);
        b = std::min(((b * tb) >> 7) + a, 255);
        if (tcc)
            a = tfx == 2 ? std::min(a + ta, 255) : ta;
        break;
    }
}

GS_PIXEL_INLINE void gsPixelState::Fog(int& r, int& g, int& b, int f) const
{
    r = (f * r + (255 - f) * fogR) >> 8;
    g = (f * g + (255 - f) * fogG) >> 8;
    b = (f * b + (255 - f) * fogB) >> 8;
}

GS_PIXEL_INLINE void gsPixelState::Output(uint32_t x, uint32_t y, int r, int g, int b, int a,
                                          uint32_t z) const
{
    bool writeFrame = true;
    bool writeZ = zWrite;
    uint32_t keep = frameMask;
    if (alphaTest != 1 && !AlphaPasses(a) &&
        !(frame16 ? AlphaFailWrites<true>(writeFrame, writeZ, keep)
                  : AlphaFailWrites<false>(writeFrame, writeZ, keep)))
        return;

    uint32_t frameAddress = (frameColumns[x] + frameRows[y]) & frameAddressMask;
    if (destinationTest)
    {
        bool bit = frame16 ? (halves[frameAddress] & 0x8000) != 0 : (words[frameAddress] & 0x80000000u) != 0;
        if (!frame24 && bit != destinationMode)
            return;
    }

    if (zTest || writeZ)
    {
        uint32_t zAddress = (depthColumns[x] + depthRows[y]) & depthAddressMask;
        if (zTest)
        {
            uint32_t stored = z16 ? halves[zAddress] : (z24 ? words[zAddress] & 0xFFFFFF : words[zAddress]);
            if (zGreater ? z <= stored : z < stored)
                return;
        }
        if (writeZ)
            WriteDepth(zAddress, z);
    }
    if (!writeFrame)
        return;

    uint32_t old = 0;
    bool needOld = blend || keep != 0;
    if (needOld)
        old = frame16 ? halves[frameAddress] : words[frameAddress];

    if (blend && (!pabe || (a & 0x80) != 0))
    {
        int dr, dg, db, da;
        if (frame16)
            FrameChannels<true>(old, dr, dg, db, da);
        else
            FrameChannels<false>(old, dr, dg, db, da);
        const int source[3][3] = {{r, dr, 0}, {g, dg, 0}, {b, db, 0}};
        const int factors[3] = {a, da, blendFix};
        int c = factors[blendC];
        r = (((source[0][blendA] - source[0][blendB]) * c) >> 7) + source[0][blendD];
        g = (((source[1][blendA] - source[1][blendB]) * c) >> 7) + source[1][blendD];
        b = (((source[2][blendA] - source[2][blendB]) * c) >> 7) + source[2][blendD];
    }
    if (dither)
    {
        int d = ditherMatrix[y & 3][x & 3];
        r += d;
        g += d;
        b += d;
    }
    // Only blending and dithering can leave 0-255.
    if (colourClamp && (blend || dither))
    {
        r = std::clamp(r, 0, 255);
        g = std::clamp(g, 0, 255);
        b = std::clamp(b, 0, 255);
    }
    else if (!colourClamp)
    {
        r &= 0xFF;
        g &= 0xFF;
        b &= 0xFF;
    }
    uint32_t alpha = static_cast<uint32_t>(a) | fba;

    if (frame16)
    {
        uint32_t value = static_cast<uint32_t>(r >> 3) | static_cast<uint32_t>(g >> 3) << 5 |
                         static_cast<uint32_t>(b >> 3) << 10 | (alpha & 0x80) << 8;
        halves[frameAddress] = static_cast<uint16_t>((value & ~keep) | (old & keep));
    }
    else
    {
        uint32_t value = static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
                         static_cast<uint32_t>(b) << 16 | alpha << 24;
        words[frameAddress] = (value & ~keep) | (old & keep);
    }
}
