// The sprite loops for sprites that copy their texture.

#include "platform/hw/gs/GS_RasterSpans.h"

namespace gsRaster
{
namespace
{

// The pixels of 8 rows of a 16-bit copy as runs of words: the texels are the low (or high) halves of n
// consecutive words, and each lands in the low or high half of the word at the same place in another run
// of n words (the 16-bit views of a 32-bit buffer, whose words hold pixels x and x + 8 of a block row).
// Checked against the address tables; rows that do not fit are copied pixel by pixel.
class HalfRun
{
public:
    static constexpr int c_rows = 8;

    struct Plan
    {
        bool valid = false;
        uint32_t source = 0, target = 0; // first words
        int sourceShift = 0, targetShift = 0;
    };

    // columns: the texels' and the frame's column parts of the sprite's pixels; rows: the texel row
    // parts of 8 rows, for reference.
    HalfRun(const uint32_t* texelColumns, const uint32_t* frameColumns, int width, const uint32_t* rows)
        : m_elements(static_cast<uint32_t>(width * c_rows))
    {
        if (width <= 0 || width * c_rows > gsBufferTables::c_size)
            return;
        m_columnOffset = frameColumns[0] - texelColumns[0];
        uint32_t low = ~0u, high = 0;
        for (int i = 0; i < width; ++i)
        {
            if (frameColumns[i] - texelColumns[i] != m_columnOffset)
                return;
            for (int j = 0; j < c_rows; ++j)
            {
                const uint32_t element = texelColumns[i] + rows[j] - rows[0];
                low = std::min(low, element);
                high = std::max(high, element);
            }
        }
        // Every other half-word of one run, each once.
        if (high - low != 2 * (m_elements - 1))
            return;
        uint64_t seen[gsBufferTables::c_size * c_rows / 64];
        std::fill_n(seen, (m_elements + 63) / 64, 0);
        for (int i = 0; i < width; ++i)
            for (int j = 0; j < c_rows; ++j)
            {
                const uint32_t offset = texelColumns[i] + rows[j] - rows[0] - low;
                if ((offset & 1) != 0 || (seen[offset >> 7] >> (offset >> 1 & 63) & 1) != 0)
                    return;
                seen[offset >> 7] |= 1ull << (offset >> 1 & 63);
            }
        for (int j = 0; j < c_rows; ++j)
            m_rowParts[j] = rows[j] - rows[0];
        m_low = low;
        m_valid = true;
    }

    uint32_t Words() const { return m_elements; }

    // The runs of the rows with these texel and frame row parts, in half-words (sourceMask, targetMask:
    // the address masks); not valid when the rows do not follow the pattern or the runs wrap or meet.
    Plan For(const uint32_t* sourceRows, const uint32_t* targetRows, uint32_t sourceMask,
             uint32_t targetMask) const
    {
        Plan plan;
        if (!m_valid)
            return plan;
        const uint32_t rowOffset = targetRows[0] - sourceRows[0];
        for (int j = 1; j < c_rows; ++j)
            if (sourceRows[j] - sourceRows[0] != m_rowParts[j] || targetRows[j] - sourceRows[j] != rowOffset)
                return plan;
        const uint64_t span = 2 * (m_elements - 1);
        const uint32_t source = m_low + sourceRows[0];
        const uint32_t target = source + m_columnOffset + rowOffset;
        if (source + span > sourceMask || target + span > targetMask)
            return plan;
        plan.source = source >> 1;
        plan.target = target >> 1;
        if (plan.source < plan.target + m_elements && plan.target < plan.source + m_elements)
            return plan;
        plan.sourceShift = (source & 1) * 16;
        plan.targetShift = (target & 1) * 16;
        plan.valid = true;
        return plan;
    }

private:
    uint32_t m_elements;
    bool m_valid = false;
    uint32_t m_columnOffset = 0;
    uint32_t m_low = 0;
    uint32_t m_rowParts[c_rows] = {};
};

// SpriteCopy16's pixels over runs of n words (HalfRun): each source half through the alpha bits into its
// target half; keepWord holds the target's bits that stay, the other half's among them.
GS_PIXEL_INLINE void CopyHalves(const uint32_t* __restrict source, uint32_t* __restrict target, uint32_t n,
                                int sourceShift, int targetShift, uint32_t keepWord, uint32_t bitBlack,
                                uint32_t bitClear, uint32_t bitSet)
{
    for (uint32_t k = 0; k < n; ++k)
    {
        const uint32_t c = (source[k] >> sourceShift) & 0xFFFF;
        const uint32_t colour = c & 0x7FFF;
        const uint32_t alpha = (c & 0x8000) != 0 ? bitSet : (colour != 0 ? bitClear : bitBlack);
        const uint32_t value = (colour | alpha) << targetShift;
        target[k] = (value & ~keepWord) | (target[k] & keepWord);
    }
}

// SpriteCopy of 16-bit texels into a 16-bit frame with decal, no blending and no dithering: a texel's
// colour bits come through unchanged (widened by 3 bits and narrowed again), its alpha bit from TEXA
// (or the vertex without TCC) with FBA.
uint64_t SpriteCopy16(const Command& command, const Band& band)
{
    constexpr int c_rowsAhead = 8;
    const SpriteSetup& sprite = command.sprite;
    const gsPixelState s = *command.state;
    const gsTextureState& t = s.texture;
    const uint32_t keep = s.frameMask;
    const uint16_t* const texels = reinterpret_cast<const uint16_t*>(t.words);
    uint16_t* const halves = s.halves;
    // Every row steps u alike: the texels' column parts once for the sprite.
    const int width = static_cast<int>(sprite.right - sprite.left);
    uint32_t texelColumns[gsBufferTables::c_size];
    int64_t u = sprite.in.u;
    for (int i = 0; i < width; ++i, u += sprite.in.du)
        texelColumns[i] = t.columns[t.wrapU(static_cast<int32_t>(u >> 16) >> 4)];
    // The alpha bit written for a texel with its alpha bit set, clear, or clear and black.
    const uint32_t vertexAlpha = static_cast<uint32_t>(Channel(sprite.in.a));
    auto bit = [&](uint32_t alpha) { return ((alpha | s.fba) & 0x80) << 8; };
    const uint32_t bitSet = bit(s.tcc ? t.ta1 : vertexAlpha);
    const uint32_t bitClear = bit(s.tcc ? t.ta0 : vertexAlpha);
    const uint32_t bitBlack = bit(s.tcc ? (t.aem ? 0 : t.ta0) : vertexAlpha);
    // By the texel's alpha bit and whether its colour bits are set: looked up, as the texels (often
    // depth) make a branch on them unpredictable.
    const uint32_t alphaBits[4] = {bitBlack, bitClear, bitSet, bitSet};
    const uint32_t* const frameColumns = s.frameColumns + sprite.left;
    constexpr uint32_t c_texelMask = gsLocalMemory::c_words * 2 - 1;
    const auto texelRowAt = [&](int64_t y)
    {
        const int32_t v = static_cast<int32_t>(
            Fixed(sprite.v0 + static_cast<double>(y * 16 - sprite.y0) * sprite.dvPerSubpixel) >> 16);
        return t.rows[t.wrapV(v >> 4)] + t.base;
    };
    // Rows of 8 as runs of words, where the layouts allow (the texels' rows as those of the first such rows).
    constexpr int c_group = HalfRun::c_rows;
    const int64_t firstRow = band.NextOwned(sprite.top);
    const int64_t groupRow = (firstRow + c_group - 1) & ~static_cast<int64_t>(c_group - 1);
    uint32_t sourceRows[c_group], targetRows[c_group];
    const bool groups =
        s.scanMask < 2 && groupRow + c_group <= sprite.bottom && groupRow + c_group <= gsBufferTables::c_size;
    if (groups)
        for (int j = 0; j < c_group; ++j)
            sourceRows[j] = texelRowAt(groupRow + j);
    const HalfRun run = groups ? HalfRun(texelColumns, frameColumns, width, sourceRows)
                               : HalfRun(nullptr, nullptr, 0, nullptr);
    const uint32_t keepLow = (keep & 0xFFFF) | 0xFFFF0000u, keepHigh = (keep & 0xFFFF) << 16 | 0xFFFF;
    uint64_t pixels = 0;
    for (int64_t y = firstRow; y < sprite.bottom;)
    {
        if (groups && (y & (c_group - 1)) == 0 && y + c_group <= sprite.bottom && band.Owns(y + c_group - 1))
        {
            for (int j = 0; j < c_group; ++j)
            {
                sourceRows[j] = texelRowAt(y + j);
                targetRows[j] = s.frameRows[y + j];
            }
            const HalfRun::Plan plan = run.For(sourceRows, targetRows, c_texelMask, s.frameAddressMask);
            if (plan.valid)
            {
                CopyHalves(t.words + plan.source, s.words + plan.target, run.Words(), plan.sourceShift,
                           plan.targetShift, plan.targetShift != 0 ? keepHigh : keepLow, bitBlack, bitClear,
                           bitSet);
                pixels += static_cast<uint64_t>(width * c_group);
                y = band.NextOwned(y + c_group);
                continue;
            }
        }
        if (!RowMasked(s.scanMask, y))
        {
            pixels += static_cast<uint64_t>(width);
            const uint32_t frameRow = s.frameRows[static_cast<uint32_t>(y)];
            const int32_t v = static_cast<int32_t>(
                Fixed(sprite.v0 + static_cast<double>(y * 16 - sprite.y0) * sprite.dvPerSubpixel) >> 16);
            const uint32_t texelRow = t.rows[t.wrapV(v >> 4)] + t.base;
            // Narrow sprites walk down the swizzled buffers faster than the caches guess: ask for the
            // lines of a few rows ahead (their texel row as if v stepped a texel a row).
            if (y + c_rowsAhead < sprite.bottom)
            {
                const uint32_t ahead = static_cast<uint32_t>(y + c_rowsAhead);
                __builtin_prefetch(texels +
                                   ((texelColumns[0] + t.rows[t.wrapV((v >> 4) + c_rowsAhead)] + t.base) &
                                    (gsLocalMemory::c_words * 2 - 1)));
                __builtin_prefetch(halves + ((frameColumns[0] + s.frameRows[ahead]) & s.frameAddressMask), 1);
            }
            for (int i = 0; i < width; ++i)
            {
                const uint32_t c = texels[(texelColumns[i] + texelRow) & (gsLocalMemory::c_words * 2 - 1)];
                const uint32_t value =
                    (c & 0x7FFF) | alphaBits[(c >> 15) << 1 | static_cast<uint32_t>((c & 0x7FFF) != 0)];
                const uint32_t frameAddress = (frameColumns[i] + frameRow) & s.frameAddressMask;
                halves[frameAddress] = static_cast<uint16_t>((value & ~keep) | (halves[frameAddress] & keep));
            }
        }
        y = band.NextOwned(y + 1);
    }
    return pixels;
}

// A sprite copying its texture, nearest texels, without depth, fog or tests: one pixel after another
// (the texture may be the frame's own memory), the row's address part fetched once.
template <gsTexelFormat c_format, bool c_frame16>
uint64_t SpriteCopy(const Command& command, const Band& band)
{
    const SpriteSetup& sprite = command.sprite;
    const gsPixelState s = *command.state;
    const gsTextureState& t = s.texture;
    const int r0 = Channel(sprite.in.r);
    const int g0 = Channel(sprite.in.g);
    const int b0 = Channel(sprite.in.b);
    const int a0 = Channel(sprite.in.a);
    const uint32_t keep = s.frameMask;
    const bool readOld = s.blend || keep != 0;
    if constexpr (c_format == gsTexelFormat::Colour16 && c_frame16)
    {
        if (s.tfx == 1 && !s.blend && !s.dither)
            return SpriteCopy16(command, band);
    }
    uint64_t pixels = 0;
    for (int64_t y = band.NextOwned(sprite.top); y < sprite.bottom;)
    {
        if (!RowMasked(s.scanMask, y))
        {
            pixels += static_cast<uint64_t>(sprite.right - sprite.left);
            const uint32_t row = static_cast<uint32_t>(y);
            const uint32_t frameRow = s.frameRows[row];
            const int8_t* ditherRow = s.ditherMatrix[row & 3];
            const int32_t v = static_cast<int32_t>(
                Fixed(sprite.v0 + static_cast<double>(y * 16 - sprite.y0) * sprite.dvPerSubpixel) >> 16);
            const uint32_t texelRow = t.rows[t.wrapV(v >> 4)] + t.base;
            int64_t u = sprite.in.u;
            for (int64_t column = sprite.left; column < sprite.right; ++column, u += sprite.in.du)
            {
                const uint32_t x = static_cast<uint32_t>(column);
                const int32_t texelU = static_cast<int32_t>(u >> 16);
                int r = r0, g = g0, b = b0, a = a0;
                s.TextureFunction(r, g, b, a,
                                  t.template Fetch<c_format>(t.columns[t.wrapU(texelU >> 4)], texelRow));
                const uint32_t frameAddress = (s.frameColumns[x] + frameRow) & s.frameAddressMask;
                WriteFramePixel<c_frame16>(s, frameAddress, r, g, b, a, keep, readOld, ditherRow[x & 3]);
            }
        }
        y = band.NextOwned(y + 1);
    }
    return pixels;
}

template <gsTexelFormat c_format>
DrawLoop CopyForFrame(bool frame16)
{
    return frame16 ? &SpriteCopy<c_format, true> : &SpriteCopy<c_format, false>;
}

} // namespace

DrawLoop SpriteCopyLoop(gsTexelFormat format, bool frame16)
{
    switch (format)
    {
    case gsTexelFormat::Colour32:
        return CopyForFrame<gsTexelFormat::Colour32>(frame16);
    case gsTexelFormat::Colour24:
        return CopyForFrame<gsTexelFormat::Colour24>(frame16);
    case gsTexelFormat::Colour16:
        return CopyForFrame<gsTexelFormat::Colour16>(frame16);
    case gsTexelFormat::IndexHigh:
        return CopyForFrame<gsTexelFormat::IndexHigh>(frame16);
    case gsTexelFormat::Index8:
        return CopyForFrame<gsTexelFormat::Index8>(frame16);
    default:
        return CopyForFrame<gsTexelFormat::Index4>(frame16);
    }
}

} // namespace gsRaster
