// The sprite, line and point loops.

#include "platform/hw/gs/GS_RasterSpansWide.h"

namespace gsRaster
{
namespace
{

template <int c_texture, bool c_frame16, bool c_wide>
GS_PIXEL_INLINE uint64_t SpriteRowsBody(const Command& command, const Band& band,
                                        const WideConstants<c_frame16>* wideConstants)
{
    const SpriteSetup& sprite = command.sprite;
    const gsPixelState state = *command.state;
    Interpolants in = sprite.in;
    const StagedConstants<c_frame16> constants(state);
    const int64_t uStart = in.u;
    uint64_t pixels = 0;
    for (int64_t y = band.NextOwned(sprite.top); y < sprite.bottom;)
    {
        if (!RowMasked(state.scanMask, y))
        {
            in.u = uStart;
            in.v = Fixed(sprite.v0 + static_cast<double>(y * 16 - sprite.y0) * sprite.dvPerSubpixel);
            Span<c_texture, c_frame16, c_wide>(command, state, constants, wideConstants, in, sprite.left,
                                               sprite.right, static_cast<uint32_t>(y));
            pixels += static_cast<uint64_t>(sprite.right - sprite.left);
        }
        y = band.NextOwned(y + 1);
    }
    return pixels;
}

template <int c_texture, bool c_frame16>
uint64_t SpriteRows(const Command& command, const Band& band)
{
    return SpriteRowsBody<c_texture, c_frame16, false>(command, band, nullptr);
}

template <int c_texture, bool c_frame16>
GS_WIDE_TARGET uint64_t SpriteRowsWide(const Command& command, const Band& band)
{
#if GS_SPANS_WIDE
    const WideConstants<c_frame16> wideConstants(*command.state, StagedConstants<c_frame16>(*command.state),
                                                 command.sprite.in);
    return SpriteRowsBody<c_texture, c_frame16, true>(command, band, &wideConstants);
#else
    return SpriteRowsBody<c_texture, c_frame16, true>(command, band, nullptr);
#endif
}

// The blocks of 8 rows (the height of every frame and depth block) that a sprite covers across its
// whole width in one buffer: each holds its pixels in one run of memory, in the same order in every
// block. Checked against the buffer's address tables, so any layout that breaks the pattern is drawn
// pixel by pixel.
class BlockRun
{
public:
    static constexpr int c_rows = 8;

    // width: a block's pixels across (16 for 16-bit buffers, 8 for 32-bit).
    BlockRun(const uint32_t* columns, const uint32_t* rows, uint32_t mask, int width, int64_t left,
             int64_t right, int64_t firstRow)
        : m_rows(rows), m_mask(mask), m_elements(static_cast<uint32_t>(width * c_rows))
    {
        m_first = (left + width - 1) & ~static_cast<int64_t>(width - 1);
        m_end = right & ~static_cast<int64_t>(width - 1);
        if (m_first >= m_end)
            return;
        for (int64_t x = m_first; x < m_end; x += width)
        {
            m_columns[m_blocks++] = columns[x];
            for (int i = 0; i < width; ++i)
                if (columns[x + i] - columns[x] != columns[m_first + i] - columns[m_first])
                    return;
        }
        const int64_t row = (firstRow + c_rows - 1) & ~static_cast<int64_t>(c_rows - 1);
        if (row + c_rows > gsBufferTables::c_size)
            return;
        uint64_t seen[4] = {};
        for (int j = 0; j < c_rows; ++j)
        {
            m_rowParts[j] = rows[row + j] - rows[row];
            for (int i = 0; i < width; ++i)
            {
                const uint32_t element = columns[m_first + i] - columns[m_first] + m_rowParts[j];
                if (element >= m_elements || (seen[element >> 6] >> (element & 63) & 1) != 0)
                    return;
                seen[element >> 6] |= 1ull << (element & 63);
                m_element[j][i] = static_cast<uint8_t>(element);
            }
        }
        m_valid = true;
    }

    int Width() const { return static_cast<int>(m_elements) / c_rows; }
    int64_t First() const { return m_first; }
    int64_t End() const { return m_end; }
    int Blocks() const { return m_blocks; }
    uint32_t Elements() const { return m_elements; }
    uint8_t Element(int j, int i) const { return m_element[j][i]; }

    // True when the rows from y (a multiple of 8) are laid out as the pattern.
    bool Covers(int64_t y) const
    {
        if (!m_valid || y + c_rows > gsBufferTables::c_size)
            return false;
        for (int j = 1; j < c_rows; ++j)
            if (m_rows[y + j] - m_rows[y] != m_rowParts[j])
                return false;
        return true;
    }
    // The first element of block k in the rows from y, or ~0u when the block is not aligned in memory.
    uint32_t Base(int k, int64_t y) const
    {
        const uint32_t base = (m_columns[k] + m_rows[y]) & m_mask;
        return (base & (m_elements - 1)) == 0 && base + m_elements - 1 <= m_mask ? base : ~0u;
    }

private:
    const uint32_t* m_rows;
    uint32_t m_mask;
    uint32_t m_elements;
    int64_t m_first = 0, m_end = 0;
    int m_blocks = 0;
    bool m_valid = false;
    uint32_t m_columns[gsBufferTables::c_size / 8] = {};
    uint32_t m_rowParts[c_rows] = {};
    uint8_t m_element[c_rows][16] = {};
};

// A block's values in the order of its elements, 16 or 32 bits.
struct BlockImage
{
    uint32_t words[64] = {};
    uint16_t halves[128] = {};

    void Set(uint32_t element, uint32_t value)
    {
        if (element < 64)
            words[element] = value;
        halves[element] = static_cast<uint16_t>(value);
    }
};

// One block's run of elements: the image's bits, but for those in keep, which stay.
template <typename T>
GS_PIXEL_INLINE void WriteBlock(T* __restrict at, const T* __restrict image, uint32_t n, T keep)
{
    for (uint32_t e = 0; e < n; ++e)
        at[e] = static_cast<T>((image[e] & ~keep) | (at[e] & keep));
}

// An untextured sprite without blending or tests on the buffers: one colour a dither column, written
// in the pipeline's order (depth, then frame). With depth and frame apart, the rows of whole blocks are
// written a block at a time.
template <bool c_frame16>
uint64_t SpriteFill(const Command& command, const Band& band)
{
    const SpriteSetup& sprite = command.sprite;
    const gsPixelState s = *command.state;
    const uint32_t z = Depth(sprite.in);
    int r = Channel(sprite.in.r);
    int g = Channel(sprite.in.g);
    int b = Channel(sprite.in.b);
    const int a = Channel(sprite.in.a);
    if (s.fog)
        s.Fog(r, g, b, Channel(sprite.in.f));
    bool writeFrame = true;
    bool writeZ = s.zWrite;
    uint32_t keep = s.frameMask;
    if (s.alphaTest != 1 && !s.AlphaPasses(a) &&
        !s.template AlphaFailWrites<c_frame16>(writeFrame, writeZ, keep))
        writeFrame = writeZ = false;
    uint32_t* const words = s.words;
    uint16_t* const halves = s.halves;
    uint32_t values[4][4];
    for (int row = 0; row < 4; ++row)
        for (int d = 0; d < 4; ++d)
            values[row][d] = FramePixel<c_frame16>(s, r, g, b, a, 0, s.ditherMatrix[row][d]);

    // Writes pixels [x0, x1) of row y, each pixel's depth then frame: depth and frame may share memory.
    const auto writeRow = [&](int64_t y, int64_t x0, int64_t x1, bool depth, bool frame)
    {
        if (!depth && !frame)
            return;
        const uint32_t row = static_cast<uint32_t>(y);
        const uint32_t frameRow = s.frameRows[row];
        const uint32_t depthRow = depth ? s.depthRows[row] : 0;
        const uint32_t* rowValues = values[row & 3];
        // Addresses four at a time (the column tables have room past the last), then the writes.
        uint32_t depthAddress[c_stagedRun], frameAddress[c_stagedRun];
        for (int64_t column = x0; column < x1; column += c_stagedRun)
        {
            const uint32_t x = static_cast<uint32_t>(column);
            const int n = static_cast<int>(std::min<int64_t>(c_stagedRun, x1 - column));
            if (depth)
                AddressRun(s.depthColumns, x, depthRow, s.depthAddressMask, n, depthAddress);
            if (frame)
                AddressRun(s.frameColumns, x, frameRow, s.frameAddressMask, n, frameAddress);
            for (int k = 0; k < n; ++k)
            {
                if (depth)
                    s.WriteDepth(depthAddress[k], z);
                if (frame)
                {
                    const uint32_t value = rowValues[(x + k) & 3];
                    const uint32_t at = frameAddress[k];
                    if constexpr (c_frame16)
                        halves[at] =
                            static_cast<uint16_t>(keep == 0 ? value : (value & ~keep) | (halves[at] & keep));
                    else
                        words[at] = keep == 0 ? value : (value & ~keep) | (words[at] & keep);
                }
            }
        }
    };
    // Asks for the 64-byte lines of one buffer's row of the sprite.
    const auto prefetchRow = [&](const uint32_t* columns, uint32_t rowBase, uint32_t mask, bool sixteen)
    {
        for (int64_t column = sprite.left & ~7; column < sprite.right; column += sixteen ? 16 : 8)
        {
            const uint32_t at = (columns[column] + rowBase) & mask;
            __builtin_prefetch(sixteen ? static_cast<const void*>(halves + at) : words + at, 1);
        }
    };

    // Whole blocks: only with depth and frame apart, every row drawn and the band holding whole blocks.
    const int64_t firstRow = band.NextOwned(sprite.top);
    const bool blockRows = command.staged && s.scanMask < 2 && sprite.bottom - sprite.top >= BlockRun::c_rows;
    const BlockRun depthBlocks = blockRows && writeZ
                                     ? BlockRun(s.depthColumns, s.depthRows, s.depthAddressMask,
                                                s.z16 ? 16 : 8, sprite.left, sprite.right, firstRow)
                                     : BlockRun(nullptr, nullptr, 0, 8, 0, 0, 0);
    const BlockRun frameBlocks = blockRows && writeFrame
                                     ? BlockRun(s.frameColumns, s.frameRows, s.frameAddressMask,
                                                c_frame16 ? 16 : 8, sprite.left, sprite.right, firstRow)
                                     : BlockRun(nullptr, nullptr, 0, 8, 0, 0, 0);
    // Each buffer's values in a block's order, and the bits it keeps.
    BlockImage depthImage, frameImage;
    if (depthBlocks.Blocks() > 0)
        for (uint32_t e = 0; e < depthBlocks.Elements(); ++e)
            depthImage.Set(e, z);
    if (frameBlocks.Blocks() > 0)
        for (int j = 0; j < BlockRun::c_rows; ++j)
            for (int i = 0; i < frameBlocks.Width(); ++i)
                frameImage.Set(frameBlocks.Element(j, i), values[j & 3][i & 3]);
    const uint32_t depthKeep = s.z24 ? 0xFF000000u : 0;

    // Writes the rows from y through one buffer's blocks, and the pixels left and right of them.
    const auto writeBlocks = [&](int64_t y, const BlockRun& blocks, bool depth)
    {
        const bool sixteen = depth ? s.z16 : c_frame16;
        const BlockImage& image = depth ? depthImage : frameImage;
        const uint32_t bits = depth ? depthKeep : keep;
        const uint32_t n = blocks.Elements();
        for (int k = 0; k < blocks.Blocks(); ++k)
        {
            const uint32_t base = blocks.Base(k, y);
            if (base == ~0u)
            {
                const int64_t x0 = blocks.First() + k * blocks.Width();
                for (int j = 0; j < BlockRun::c_rows; ++j)
                    writeRow(y + j, x0, x0 + blocks.Width(), depth, !depth);
            }
            else if (sixteen)
                WriteBlock(halves + base, image.halves, n, static_cast<uint16_t>(bits));
            else
                WriteBlock(words + base, image.words, n, bits);
        }
        for (int j = 0; j < BlockRun::c_rows; ++j)
        {
            writeRow(y + j, sprite.left, blocks.First(), depth, !depth);
            writeRow(y + j, blocks.End(), sprite.right, depth, !depth);
        }
    };

    uint64_t pixels = 0;
    for (int64_t y = firstRow; y < sprite.bottom;)
    {
        const bool groupRow = (y & (BlockRun::c_rows - 1)) == 0 && y + BlockRun::c_rows <= sprite.bottom &&
                              band.Owns(y + BlockRun::c_rows - 1);
        const bool depthWhole = groupRow && depthBlocks.Blocks() > 0 && depthBlocks.Covers(y);
        const bool frameWhole = groupRow && frameBlocks.Blocks() > 0 && frameBlocks.Covers(y);
        if (depthWhole || frameWhole)
        {
            pixels += static_cast<uint64_t>((sprite.right - sprite.left) * BlockRun::c_rows);
            // Depth, then frame: through their blocks, or pixel by pixel where a buffer's rows break them.
            const auto writeBuffer = [&](bool depth, bool whole)
            {
                if (whole)
                    writeBlocks(y, depth ? depthBlocks : frameBlocks, depth);
                else
                    for (int j = 0; j < BlockRun::c_rows; ++j)
                        writeRow(y + j, sprite.left, sprite.right, depth, !depth);
            };
            if (writeZ)
                writeBuffer(true, depthWhole);
            if (writeFrame)
                writeBuffer(false, frameWhole);
            y = band.NextOwned(y + BlockRun::c_rows);
            continue;
        }
        if (!RowMasked(s.scanMask, y))
        {
            pixels += static_cast<uint64_t>(sprite.right - sprite.left);
            // The lines of the next pair of rows: the swizzled buffers go down in an order the
            // processor's own prefetching does not guess (a 64-byte column holds two rows of eight
            // 32-bit or sixteen 16-bit pixels).
            if ((y & 1) == 0 && y + 2 < sprite.bottom && band.Owns(y + 2))
            {
                const uint32_t ahead = static_cast<uint32_t>(y + 2);
                if (writeZ)
                    prefetchRow(s.depthColumns, s.depthRows[ahead], s.depthAddressMask, s.z16);
                if (writeFrame)
                    prefetchRow(s.frameColumns, s.frameRows[ahead], s.frameAddressMask, c_frame16);
            }
            writeRow(y, sprite.left, sprite.right, writeZ, writeFrame);
        }
        y = band.NextOwned(y + 1);
    }
    return pixels;
}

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

template <int c_texture>
uint64_t LinePixels(const Command& command, const Band& band)
{
    const gsPixelState state = *command.state;
    const LineSetup& line = command.line;
    Interpolants in = line.in;
    uint64_t pixels = 0;
    // The minor coordinate at major pixel m is (n0 L + (16m - m0)(n1 - n0)) / L subpixels, rounded to the
    // nearest pixel, halves down: ceil((n - 8) / 16).
    const int64_t absLength = line.length * line.direction;
    for (int64_t m = line.first; m != line.end; m += line.direction)
    {
        int64_t numerator =
            (line.n0 * line.length + (16 * m - line.m0) * (line.n1 - line.n0)) * line.direction -
            8 * absLength;
        int64_t n = CeilDiv(numerator, 16 * absLength);
        int64_t x = line.xMajor ? m : n;
        int64_t y = line.xMajor ? n : m;
        if (x >= state.scissorX0 && x <= state.scissorX1 && y >= state.scissorY0 && y <= state.scissorY1 &&
            !RowMasked(state.scanMask, y) && band.Owns(y))
        {
            Shade<c_texture>(state, command.texelAt, in, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            ++pixels;
        }
        Step<c_texture>(in);
    }
    return pixels;
}

template <int c_texture>
uint64_t PointPixel(const Command& command, const Band& band)
{
    const PointSetup& point = command.point;
    if (!band.Owns(point.y))
        return 0;
    const gsPixelState state = *command.state;
    Shade<c_texture>(state, command.texelAt, point.in, point.x, point.y);
    return 1;
}

template <gsTexelFormat c_format>
DrawLoop CopyForFrame(bool frame16)
{
    return frame16 ? &SpriteCopy<c_format, true> : &SpriteCopy<c_format, false>;
}

} // namespace

DrawLoop SpriteLoop(int texture, bool frame16)
{
    if (GS_SPANS_WIDE && WideSpans())
    {
        if (texture == c_noTexture)
            return frame16 ? &SpriteRowsWide<c_noTexture, true> : &SpriteRowsWide<c_noTexture, false>;
        return frame16 ? &SpriteRowsWide<c_uv, true> : &SpriteRowsWide<c_uv, false>;
    }
    if (texture == c_noTexture)
        return frame16 ? &SpriteRows<c_noTexture, true> : &SpriteRows<c_noTexture, false>;
    return frame16 ? &SpriteRows<c_uv, true> : &SpriteRows<c_uv, false>;
}

DrawLoop SpriteFillLoop(bool frame16)
{
    return frame16 ? &SpriteFill<true> : &SpriteFill<false>;
}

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

DrawLoop LineLoop(int texture)
{
    return texture == c_stq ? &LinePixels<c_stq>
                            : (texture == c_uv ? &LinePixels<c_uv> : &LinePixels<c_noTexture>);
}

DrawLoop PointLoop(int texture)
{
    return texture == c_stq ? &PointPixel<c_stq>
                            : (texture == c_uv ? &PointPixel<c_uv> : &PointPixel<c_noTexture>);
}

} // namespace gsRaster
