// The sprite loop for untextured sprites without buffer tests: one colour, blended or not.

#include "platform/hw/gs/GS_RasterSpans.h"

#include <cstring>

namespace gsRaster
{
namespace
{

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

// One block's run of elements (256 bytes: 64 words or 128 halves): the image's bits, but for those in
// keep, which stay. The run's length is fixed so that the loop is built in vector lanes.
template <typename T>
GS_PIXEL_INLINE void WriteBlock(T* __restrict at, const T* __restrict image, T keep)
{
    constexpr uint32_t c_elements = 256 / sizeof(T);
    if (keep == 0)
    {
        std::memcpy(at, image, 256);
        return;
    }
    for (uint32_t e = 0; e < c_elements; ++e)
        at[e] = static_cast<T>((image[e] & ~keep) | (at[e] & keep));
}

#if defined(__SSE2__)
// One block's run of elements blended over what they hold, four at a time: dithers, each element's dither
// value; the bits in keep stay. lanes: the primitive's blend, its dither set per group.
template <typename T, bool c_frame16>
void BlendBlock(T* __restrict at, FrameLanes<c_frame16> lanes, const int32_t* dithers, __m128i r, __m128i g,
                __m128i b, __m128i a, uint32_t keep)
{
    constexpr uint32_t c_elements = 256 / sizeof(T);
    const __m128i kept = _mm_set1_epi32(static_cast<int>(keep));
    const auto group = [&](uint32_t e, __m128i old)
    {
        lanes.dither = _mm_load_si128(reinterpret_cast<const __m128i*>(dithers + e));
        const __m128i value = lanes.Group(r, g, b, a, old);
        return _mm_or_si128(_mm_andnot_si128(kept, value), _mm_and_si128(old, kept));
    };
    for (uint32_t e = 0; e < c_elements; e += 8)
    {
        __m128i* const to = reinterpret_cast<__m128i*>(at + e);
        if constexpr (sizeof(T) == 2)
        {
            const __m128i old = _mm_loadu_si128(to), zero = _mm_setzero_si128();
            // Eight halves from two groups of words, each sign-extended so that the pack keeps its bits.
            const auto half = [](__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); };
            const __m128i low = half(group(e, _mm_unpacklo_epi16(old, zero)));
            const __m128i high = half(group(e + 4, _mm_unpackhi_epi16(old, zero)));
            _mm_storeu_si128(to, _mm_packs_epi32(low, high));
        }
        else
        {
            _mm_storeu_si128(to, group(e, _mm_loadu_si128(to)));
            _mm_storeu_si128(to + 1, group(e + 4, _mm_loadu_si128(to + 1)));
        }
    }
}
#endif

// An untextured sprite without tests on the buffers: one colour a dither column, written in the
// pipeline's order (depth, then frame); c_reads when its blending reads the frame, each pixel blended over
// what it holds. With depth and frame apart, the rows of whole blocks are written a block at a time.
template <bool c_frame16, bool c_reads>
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
    // The frame's value a dither row and column, where blending does not read the frame.
    uint32_t values[4][4] = {};
    if constexpr (!c_reads)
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
                if (frame && c_reads)
                    WriteFramePixel<c_frame16>(s, frameAddress[k], r, g, b, a, keep, true,
                                               s.ditherMatrix[row & 3][(x + k) & 3]);
                else if (frame)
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
    // Each buffer's values in a block's order, and the bits it keeps; blended, the frame's dither values
    // instead.
    BlockImage depthImage, frameImage;
    alignas(16) int32_t frameDithers[128] = {};
    if (depthBlocks.Blocks() > 0)
        for (uint32_t e = 0; e < depthBlocks.Elements(); ++e)
            depthImage.Set(e, z);
    if (frameBlocks.Blocks() > 0)
        for (int j = 0; j < BlockRun::c_rows; ++j)
            for (int i = 0; i < frameBlocks.Width(); ++i)
            {
                if constexpr (c_reads)
                    frameDithers[frameBlocks.Element(j, i)] = s.ditherMatrix[j & 3][i & 3];
                else
                    frameImage.Set(frameBlocks.Element(j, i), values[j & 3][i & 3]);
            }
    const uint32_t depthKeep = s.z24 ? 0xFF000000u : 0;
#if defined(__SSE2__)
    const FrameLanes<c_frame16> frameLanes(s, s.ditherMatrix[0], 0);
    const __m128i red = _mm_set1_epi32(r), green = _mm_set1_epi32(g), blue = _mm_set1_epi32(b);
    const __m128i alpha = _mm_set1_epi32(a);
#endif
    // The block of the frame from element base blended over what it holds.
    const auto blendBlock = [&](uint32_t base)
    {
#if defined(__SSE2__)
        if constexpr (c_frame16)
            BlendBlock<uint16_t, true>(halves + base, frameLanes, frameDithers, red, green, blue, alpha,
                                       keep);
        else
            BlendBlock<uint32_t, false>(words + base, frameLanes, frameDithers, red, green, blue, alpha,
                                        keep);
#else
        for (uint32_t e = 0; e < frameBlocks.Elements(); ++e)
            WriteFramePixel<c_frame16>(s, base + e, r, g, b, a, keep, true, frameDithers[e]);
#endif
    };

    // Writes the rows from y through one buffer's blocks, and the pixels left and right of them.
    const auto writeBlocks = [&](int64_t y, const BlockRun& blocks, bool depth)
    {
        const bool sixteen = depth ? s.z16 : c_frame16;
        const BlockImage& image = depth ? depthImage : frameImage;
        const uint32_t bits = depth ? depthKeep : keep;
        for (int k = 0; k < blocks.Blocks(); ++k)
        {
            const uint32_t base = blocks.Base(k, y);
            if (base == ~0u)
            {
                const int64_t x0 = blocks.First() + k * blocks.Width();
                for (int j = 0; j < BlockRun::c_rows; ++j)
                    writeRow(y + j, x0, x0 + blocks.Width(), depth, !depth);
            }
            else if (c_reads && !depth)
                blendBlock(base);
            else if (sixteen)
                WriteBlock(halves + base, image.halves, static_cast<uint16_t>(bits));
            else
                WriteBlock(words + base, image.words, bits);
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

} // namespace

DrawLoop SpriteFillLoop(bool frame16, bool reads)
{
    if (reads)
        return frame16 ? &SpriteFill<true, true> : &SpriteFill<false, true>;
    return frame16 ? &SpriteFill<true, false> : &SpriteFill<false, false>;
}

} // namespace gsRaster
