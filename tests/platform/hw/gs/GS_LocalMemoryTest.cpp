#include "platform/hw/gs/GS_LocalMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{

class gsLocalMemoryTest : public ::testing::Test
{
protected:
    void Upload(uint32_t psm, uint32_t bp, uint32_t bw, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                const std::vector<uint8_t>& stream)
    {
        gsTransfer t;
        t.Begin(psm, bp, bw, x, y, w, h);
        EXPECT_EQ(t.Write(*m_memory, stream.data(), stream.size()), stream.size());
        EXPECT_FALSE(t.Active());
    }

    std::vector<uint8_t> Download(uint32_t psm, uint32_t bp, uint32_t bw, uint32_t x, uint32_t y, uint32_t w,
                                  uint32_t h)
    {
        std::vector<uint8_t> stream((static_cast<size_t>(w) * h * gs::TransferBits(psm) + 7) / 8);
        gsTransfer t;
        t.Begin(psm, bp, bw, x, y, w, h);
        EXPECT_EQ(t.Read(*m_memory, stream.data(), stream.size()), stream.size());
        EXPECT_FALSE(t.Active());
        return stream;
    }

    static std::vector<uint8_t> Random(size_t bytes, uint32_t seed)
    {
        std::mt19937 random(seed);
        std::vector<uint8_t> v(bytes);
        for (uint8_t& b : v)
            b = static_cast<uint8_t>(random());
        return v;
    }

    std::unique_ptr<gsLocalMemory> m_memory = std::make_unique<gsLocalMemory>();
};

struct FormatCase
{
    uint32_t psm;
    uint32_t pageWidth;
    uint32_t pageHeight;
};

const FormatCase c_formats[] = {
    {gs::PSMCT32, 64, 32}, {gs::PSMCT24, 64, 32}, {gs::PSMCT16, 64, 64}, {gs::PSMCT16S, 64, 64},
    {gs::PSMT8, 128, 64},  {gs::PSMT4, 128, 128}, {gs::PSMT8H, 64, 32},  {gs::PSMT4HL, 64, 32},
    {gs::PSMT4HH, 64, 32}, {gs::PSMZ32, 64, 32},  {gs::PSMZ24, 64, 32},  {gs::PSMZ16, 64, 64},
    {gs::PSMZ16S, 64, 64},
};

TEST_F(gsLocalMemoryTest, EveryFormatSurvivesARoundTrip)
{
    for (const FormatCase& f : c_formats)
    {
        SCOPED_TRACE(testing::Message() << "psm 0x" << std::hex << f.psm);
        m_memory->Clear();
        // An odd rectangle spanning several pages, at an odd position, in a buffer wider than it.
        const uint32_t w = 150, h = 90, x = 7, y = 5, bp = 0x340, bw = 4;
        std::vector<uint8_t> image = Random((w * h * gs::TransferBits(f.psm) + 7) / 8, f.psm);
        Upload(f.psm, bp, bw, x, y, w, h, image);
        EXPECT_EQ(Download(f.psm, bp, bw, x, y, w, h), image);
    }
}

TEST_F(gsLocalMemoryTest, APageOfEveryFormatFillsItsEightKilobytesExactly)
{
    for (const FormatCase& f : c_formats)
    {
        SCOPED_TRACE(testing::Message() << "psm 0x" << std::hex << f.psm);
        const uint32_t bp = 64, bw = 2 * f.pageWidth / 64; // a buffer two pages wide; the second page row
        std::set<uint32_t> units;
        for (uint32_t y = f.pageHeight; y < 2 * f.pageHeight; ++y)
        {
            for (uint32_t x = 0; x < f.pageWidth; ++x)
            {
                // Units of the format's own addresses: nibbles, bytes, half-words or words.
                switch (f.psm)
                {
                case gs::PSMT4:
                    units.insert(gsLocalMemory::Address4(x, y, bp, bw));
                    break;
                case gs::PSMT8:
                    units.insert(gsLocalMemory::Address8(x, y, bp, bw));
                    break;
                case gs::PSMCT16:
                    units.insert(gsLocalMemory::Address16(x, y, bp, bw));
                    break;
                case gs::PSMCT16S:
                    units.insert(gsLocalMemory::Address16S(x, y, bp, bw));
                    break;
                case gs::PSMZ16:
                    units.insert(gsLocalMemory::Address16Z(x, y, bp, bw));
                    break;
                case gs::PSMZ16S:
                    units.insert(gsLocalMemory::Address16SZ(x, y, bp, bw));
                    break;
                case gs::PSMZ32:
                case gs::PSMZ24:
                    units.insert(gsLocalMemory::Address32Z(x, y, bp, bw));
                    break;
                default:
                    units.insert(gsLocalMemory::Address32(x, y, bp, bw));
                    break;
                }
            }
        }
        // Page 2 of the buffer (second row, first column): units per page = 8 KiB in the format's unit.
        uint32_t perPage = f.pageWidth * f.pageHeight;
        ASSERT_EQ(units.size(), perPage);
        uint32_t unitsPerBlock = perPage / 32;
        uint32_t first = (bp + 2 * 32) * unitsPerBlock;
        EXPECT_EQ(*units.begin(), first);
        EXPECT_EQ(*units.rbegin(), first + perPage - 1);
    }
}

TEST_F(gsLocalMemoryTest, HighBitsFormatsShareWordsWithTwentyFourBitColour)
{
    const uint32_t w = 70, h = 40, bp = 0x200, bw = 2;
    std::vector<uint8_t> colour = Random(w * h * 3, 1);
    std::vector<uint8_t> low = Random(w * h / 2, 2);
    std::vector<uint8_t> high = Random(w * h / 2, 3);
    Upload(gs::PSMCT24, bp, bw, 0, 0, w, h, colour);
    Upload(gs::PSMT4HL, bp, bw, 0, 0, w, h, low);
    Upload(gs::PSMT4HH, bp, bw, 0, 0, w, h, high);
    EXPECT_EQ(Download(gs::PSMCT24, bp, bw, 0, 0, w, h), colour);
    EXPECT_EQ(Download(gs::PSMT4HL, bp, bw, 0, 0, w, h), low);
    EXPECT_EQ(Download(gs::PSMT4HH, bp, bw, 0, 0, w, h), high);
    // PSMT8H sees both nibbles as one byte.
    uint32_t word = m_memory->Words()[gsLocalMemory::Address32(0, 0, bp, bw)];
    EXPECT_EQ(m_memory->ReadPixel(gs::PSMT8H, 0, 0, bp, bw), word >> 24);
    EXPECT_EQ(word >> 24, static_cast<uint32_t>((low[0] & 15) | (high[0] & 15) << 4));
}

// Byte offsets inside a tile of the pre-arranged 8- and 4-bit layouts: the 8-bit image uploaded as a
// 32-bit image of half the width and height, the 4-bit image as a 16-bit one.
const uint8_t c_twiddle8[8][16] = {
    {0, 4, 8, 12, 16, 20, 24, 28, 2, 6, 10, 14, 18, 22, 26, 30},
    {32, 36, 40, 44, 48, 52, 56, 60, 34, 38, 42, 46, 50, 54, 58, 62},
    {17, 21, 25, 29, 1, 5, 9, 13, 19, 23, 27, 31, 3, 7, 11, 15},
    {49, 53, 57, 61, 33, 37, 41, 45, 51, 55, 59, 63, 35, 39, 43, 47},
    {16, 20, 24, 28, 0, 4, 8, 12, 18, 22, 26, 30, 2, 6, 10, 14},
    {48, 52, 56, 60, 32, 36, 40, 44, 50, 54, 58, 62, 34, 38, 42, 46},
    {1, 5, 9, 13, 17, 21, 25, 29, 3, 7, 11, 15, 19, 23, 27, 31},
    {33, 37, 41, 45, 49, 53, 57, 61, 35, 39, 43, 47, 51, 55, 59, 63},
};
const uint8_t c_twiddle4Row0[32] = {0,  2,  4,  6,  8,  10, 12, 14, 1,  3,  5,  7,  9,  11, 13, 15,
                                    16, 18, 20, 22, 24, 26, 28, 30, 17, 19, 21, 23, 25, 27, 29, 31};
const uint8_t c_twiddle4Row2[32] = {8,  10, 12, 14, 0,  2,  4,  6,  9,  11, 13, 15, 1,  3,  5,  7,
                                    24, 26, 28, 30, 16, 18, 20, 22, 25, 27, 29, 31, 17, 19, 21, 23};

uint32_t Twiddle4(uint32_t y, uint32_t x)
{
    static const int c_rows[8] = {0, 1, 2, 3, 2, 3, 0, 1};
    int row = c_rows[y & 7];
    const uint8_t* base = (row & 2) != 0 ? c_twiddle4Row2 : c_twiddle4Row0;
    return base[x & 31] + ((row & 1) != 0 ? 32 : 0);
}

std::vector<uint8_t> Arrange8(const std::vector<uint8_t>& image, uint32_t w, uint32_t h)
{
    std::vector<uint8_t> out(image.size());
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            out[2 * (x & ~15u) + c_twiddle8[y & 7][x & 15] + (2 * w - 32) * (y & 1) + w * (y & ~3u)] =
                image[y * w + x];
    return out;
}

std::vector<uint8_t> Arrange4(const std::vector<uint8_t>& indices, uint32_t w, uint32_t h)
{
    std::vector<uint8_t> out(w * h / 2);
    for (uint32_t y = 0; y < h; ++y)
    {
        for (uint32_t x = 0; x < w; ++x)
        {
            uint32_t byte =
                (x & ~31u) + Twiddle4(y, x) + (y & 1) * ((w >> 5) - 1) * 32 + (y >> 2) * 2 * (w & ~31u);
            uint8_t index = indices[y * w + x] & 15;
            out[byte] |= (y & 2) != 0 ? static_cast<uint8_t>(index << 4) : index;
        }
    }
    return out;
}

std::vector<uint8_t> Pack4(const std::vector<uint8_t>& indices)
{
    std::vector<uint8_t> out(indices.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>((indices[2 * i] & 15) | (indices[2 * i + 1] & 15) << 4);
    return out;
}

struct SizeCase
{
    uint32_t w, h;
};

TEST_F(gsLocalMemoryTest, EightBitImagesMatchTheirThirtyTwoBitArrangement)
{
    for (SizeCase s : {SizeCase{32, 8}, SizeCase{128, 64}, SizeCase{256, 128}})
    {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        std::vector<uint8_t> image = Random(s.w * s.h, s.w);
        std::vector<uint8_t> arranged = Arrange8(image, s.w, s.h);
        uint32_t bw8 = 2 * ((s.w + 127) / 128);
        uint32_t bw32 = (s.w / 2 + 63) / 64;
        // Arranged upload as 32-bit, read back as 8-bit.
        m_memory->Clear();
        Upload(gs::PSMCT32, 0x1000, bw32, 0, 0, s.w / 2, s.h / 2, arranged);
        EXPECT_EQ(Download(gs::PSMT8, 0x1000, bw8, 0, 0, s.w, s.h), image);
        // And the other way round.
        m_memory->Clear();
        Upload(gs::PSMT8, 0x1000, bw8, 0, 0, s.w, s.h, image);
        EXPECT_EQ(Download(gs::PSMCT32, 0x1000, bw32, 0, 0, s.w / 2, s.h / 2), arranged);
    }
}

TEST_F(gsLocalMemoryTest, FourBitImagesMatchTheirSixteenBitArrangement)
{
    for (SizeCase s : {SizeCase{64, 32}, SizeCase{128, 128}, SizeCase{256, 64}})
    {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        std::vector<uint8_t> indices = Random(s.w * s.h, s.h);
        std::vector<uint8_t> arranged = Arrange4(indices, s.w, s.h);
        std::vector<uint8_t> plain = Pack4(indices);
        uint32_t bw4 = 2 * ((s.w + 127) / 128);
        uint32_t bw16 = (s.w / 2 + 63) / 64;
        m_memory->Clear();
        Upload(gs::PSMCT16, 0x800, bw16, 0, 0, s.w / 2, s.h / 2, arranged);
        EXPECT_EQ(Download(gs::PSMT4, 0x800, bw4, 0, 0, s.w, s.h), plain);
        m_memory->Clear();
        Upload(gs::PSMT4, 0x800, bw4, 0, 0, s.w, s.h, plain);
        EXPECT_EQ(Download(gs::PSMCT16, 0x800, bw16, 0, 0, s.w / 2, s.h / 2), arranged);
    }
}

TEST_F(gsLocalMemoryTest, SixteenBitImagesLandInThirtyTwoBitAreasByPageAndBlock)
{
    for (SizeCase s : {SizeCase{64, 64}, SizeCase{128, 128}})
    {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        std::vector<uint8_t> image = Random(s.w * s.h * 2, 7);
        uint32_t pagesAcross = (s.w + 63) / 64;
        Upload(gs::PSMCT16, 0, pagesAcross, 0, 0, s.w, s.h, image);
        // The area holding the same bytes is w x h / 2 pixels of 32 bits.
        uint32_t areaWidth = s.w, areaHeight = s.h / 2, a = (areaWidth + 63) / 64;
        std::vector<uint8_t> area = Download(gs::PSMCT32, 0, a, 0, 0, areaWidth, areaHeight);
        for (uint32_t y = 0; y < s.h; ++y)
        {
            for (uint32_t x = 0; x < s.w; ++x)
            {
                uint32_t k = x / 64 + (y / 64) * pagesAcross;
                uint32_t n = gsLayout::c_block16[(y % 64) / 8][(x % 64) / 16];
                uint32_t p = 0;
                while (gsLayout::c_block32[p / 8][p % 8] != n)
                    ++p;
                uint32_t c = x % 16, r = y % 8;
                uint32_t x2 = 64 * (k % a) + 8 * (p % 8) + (c % 8);
                uint32_t y2 = 32 * (k / a) + 8 * (p / 8) + r;
                size_t at = (static_cast<size_t>(y2) * areaWidth + x2) * 4 + (c < 8 ? 0 : 2);
                size_t from = (static_cast<size_t>(y) * s.w + x) * 2;
                ASSERT_EQ(area[at] | area[at + 1] << 8, image[from] | image[from + 1] << 8) << x << "," << y;
            }
        }
    }
}

TEST_F(gsLocalMemoryTest, DepthBuffersReadAsColourHaveTheirBlocksExchanged)
{
    // A 32- or 24-bit depth pixel (x, y) of a page is the colour pixel (x ^ 32, y ^ 16) of the same page.
    for (uint32_t zpsm : {static_cast<uint32_t>(gs::PSMZ32), static_cast<uint32_t>(gs::PSMZ24)})
    {
        const uint32_t w = 128, h = 64, bp = 0x2000, bw = 2;
        std::vector<uint8_t> depth = Random(w * h * gs::TransferBits(zpsm) / 8, zpsm);
        Upload(zpsm, bp, bw, 0, 0, w, h, depth);
        for (uint32_t y = 0; y < h; ++y)
        {
            for (uint32_t x = 0; x < w; ++x)
            {
                uint32_t z = m_memory->ReadPixel(zpsm, x, y, bp, bw);
                uint32_t c = m_memory->ReadPixel(gs::PSMCT32, x ^ 32, y ^ 16, bp, bw) & 0xFFFFFF;
                ASSERT_EQ(c, z & 0xFFFFFF) << x << "," << y;
            }
        }
    }
}

TEST_F(gsLocalMemoryTest, AddressesWrapAtTheEndOfMemory)
{
    // The last page, one page wide, continues at block 0 for the next page row.
    uint32_t bp = gsLocalMemory::c_blocks - 32;
    EXPECT_EQ(gsLocalMemory::Address32(0, 32, bp, 1), 0u);
    m_memory->WritePixel(gs::PSMCT32, 0, 32, bp, 1, 0x12345678);
    EXPECT_EQ(m_memory->Words()[0], 0x12345678u);
}

// A row read whole gives each pixel as it reads alone: from a column inside a block's row, across blocks
// and pages, wrapping at column 2048, in a buffer that wraps at the end of memory.
TEST_F(gsLocalMemoryTest, ARowReadsAsItsPixelsDo)
{
    const std::vector<uint8_t> bytes = Random(gsLocalMemory::c_bytes, 11);
    std::memcpy(m_memory->Bytes(), bytes.data(), bytes.size());
    struct Row
    {
        uint32_t x, y, count, bp, bw;
    };
    const Row rows[] = {{0, 0, 640, 0, 10},       {5, 13, 37, 0x120, 4},   {2040, 71, 24, 0x340, 32},
                        {17, 3, 1, 0x10, 1},     {9, 200, 130, 0x3F00, 2}, {1, 1, 0, 0, 1}};
    for (const FormatCase& f : c_formats)
        for (const Row& r : rows)
        {
            SCOPED_TRACE(testing::Message() << "psm 0x" << std::hex << f.psm << std::dec << " at " << r.x << ", "
                                            << r.y << " for " << r.count);
            std::vector<uint32_t> row(r.count + 1, 0xDEADBEEF);
            m_memory->ReadRowDirect(f.psm, r.x, r.y, r.count, r.bp, r.bw, row.data());
            for (uint32_t i = 0; i < r.count; ++i)
                ASSERT_EQ(row[i], m_memory->ReadPixelDirect(f.psm, (r.x + i) & 2047, r.y, r.bp, r.bw)) << i;
            EXPECT_EQ(row[r.count], 0xDEADBEEFu);
        }
}

TEST_F(gsLocalMemoryTest, ARectangleWithinOnePageOrInTheLastReachesOnlyItsOwnBlocks)
{
    constexpr uint32_t c_last = gsLocalMemory::c_blocks - 1;
    struct Case
    {
        uint32_t psm, bp;
        int64_t x1, y1;
        bool inside;
        uint32_t begin, end;
        int64_t x0 = 0, y0 = 0;
    };
    const Case cases[] = {
        {gs::PSMCT32, c_last, 7, 7, true, c_last, c_last + 1}, // a block of each layout in the last one
        {gs::PSMZ32, c_last, 7, 7, false, 0, gsLocalMemory::c_blocks}, // depth starts at block 24
        {gs::PSMZ32, c_last - 24, 7, 7, true, c_last, c_last + 1},
        {gs::PSMCT16, c_last, 15, 7, true, c_last, c_last + 1},
        {gs::PSMT8, c_last, 15, 15, true, c_last, c_last + 1},
        {gs::PSMT4, c_last, 31, 15, true, c_last, c_last + 1},
        {gs::PSMCT32, c_last - 1, 15, 7, true, c_last - 1, c_last + 1},      // blocks 0 and 1 of the page
        {gs::PSMCT32, c_last - 1, 7, 15, false, 0, gsLocalMemory::c_blocks}, // block 2: past the end
        {gs::PSMCT32, c_last - 31, 63, 31, true, c_last - 31, c_last + 1},   // the last page whole
        {gs::PSMCT32, c_last - 31, 64, 0, false, 0, gsLocalMemory::c_blocks},
        // Within one page: from the lowest block reached to the highest (blocks of a 32-bit page: 0 1 4 5
        // across the top, 2 3 6 7 below, then 8 9 12 13 and 10 11 14 15).
        {gs::PSMCT32, 4, 15, 15, true, 4, 8},         // a 16 x 16 texture four blocks into a page
        {gs::PSMCT32, 0, 23, 15, true, 3, 7, 8, 8},   // blocks 3 and 6
        {gs::PSMCT32, 0, 31, 23, true, 6, 14, 16, 8}, // blocks 6, 7, 12 and 13
        {gs::PSMCT32, 0, 64, 7, true, 0, 64, 56, 0},  // over two pages: both whole
        {gs::PSMCT32, 0, 7, 7, false, 0, gsLocalMemory::c_blocks, -1, 0}, // left of the buffer: all
        {gs::PSMCT32, 0, 7, 7, false, 0, gsLocalMemory::c_blocks, 8, 0},  // inside out: all
    };
    for (const Case& c : cases)
    {
        uint32_t begin = 1, end = 1;
        EXPECT_EQ(gsLocalMemory::RectangleBlocks(c.psm, c.bp, 1, c.x0, c.y0, c.x1, c.y1, begin, end),
                  c.inside)
            << c.psm << " " << c.bp << " " << c.x1 << " " << c.y1;
        EXPECT_EQ(begin, c.begin) << c.psm << " " << c.bp << " " << c.x0 << " " << c.y0;
        EXPECT_EQ(end, c.end) << c.psm << " " << c.bp << " " << c.x0 << " " << c.y0;
    }
}

// Small rectangles at random places, within one block or just over its sides, in every layout: within a
// page the blocks from the lowest its pixels lie in to the highest, else its pages whole; a block past the
// end of memory gives all of it.
TEST_F(gsLocalMemoryTest, ASmallRectangleReachesTheBlocksOfItsPixels)
{
    std::mt19937 random(41);
    for (const FormatCase& f : c_formats)
    {
        // Addresses in the layout's units: nibbles, bytes, half-words or words (the high-bits modes').
        const int unitShift =
            f.psm == gs::PSMT4 ? 9 : (f.psm == gs::PSMT8 ? 8 : (gs::TransferBits(f.psm) == 16 ? 7 : 6));
        const bool indexed = f.psm == gs::PSMT8 || f.psm == gs::PSMT4;
        for (int round = 0; round < 400; ++round)
        {
            const uint32_t bw = indexed ? 2 * (1 + random() % 8) : 1 + random() % 16;
            // Near the end of memory now and then.
            const uint32_t bp = round % 8 == 0 ? gsLocalMemory::c_blocks - 1 - random() % 64 : random() % 4096;
            const int64_t x0 = random() % 512, y0 = random() % 256;
            // Up to a block across and down, sometimes a pixel over.
            const int64_t x1 = x0 + random() % (round % 2 == 0 ? 4 : 34);
            const int64_t y1 = y0 + random() % (round % 2 == 0 ? 4 : 18);
            uint32_t lowest = ~0u, highest = 0;
            bool wraps = false;
            for (int64_t y = y0; y <= y1; ++y)
                for (int64_t x = x0; x <= x1; ++x)
                {
                    const auto block = [&](uint32_t base)
                    {
                        return gsLocalMemory::Address(f.psm, static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                                      base, bw) >>
                               unitShift;
                    };
                    const uint32_t b = block(bp);
                    wraps = wraps || b != block(0) + bp;
                    lowest = std::min(lowest, b);
                    highest = std::max(highest, b);
                }
            const bool onePage = x0 / f.pageWidth == x1 / f.pageWidth && y0 / f.pageHeight == y1 / f.pageHeight;
            uint32_t begin = 1, end = 1;
            const bool inside = gsLocalMemory::RectangleBlocks(f.psm, bp, bw, x0, y0, x1, y1, begin, end);
            const std::string where = std::to_string(f.psm) + " bp " + std::to_string(bp) + " bw " +
                                      std::to_string(bw) + " (" + std::to_string(x0) + ", " +
                                      std::to_string(y0) + ")-(" + std::to_string(x1) + ", " +
                                      std::to_string(y1) + ")";
            if (wraps)
            {
                EXPECT_FALSE(inside) << where;
                EXPECT_EQ(begin, 0u) << where;
                EXPECT_EQ(end, gsLocalMemory::c_blocks) << where;
            }
            else if (onePage)
            {
                EXPECT_TRUE(inside) << where;
                EXPECT_EQ(begin, lowest) << where;
                EXPECT_EQ(end, highest + 1) << where;
            }
            else if (inside)
            {
                // Whole pages (the last may stop at the end of memory).
                EXPECT_EQ((begin - bp) % 32, 0u) << where;
                EXPECT_LE(begin, lowest) << where;
                EXPECT_GT(end, highest) << where;
                EXPECT_TRUE((end - bp) % 32 == 0 || end == gsLocalMemory::c_blocks) << where;
            }
        }
    }
}

TEST_F(gsLocalMemoryTest, TransfersMayArriveInPiecesThatSplitPixels)
{
    const uint32_t w = 11, h = 3;
    for (uint32_t psm : {static_cast<uint32_t>(gs::PSMCT24), static_cast<uint32_t>(gs::PSMT4)})
    {
        std::vector<uint8_t> image = Random((w * h * gs::TransferBits(psm) + 7) / 8, 5);
        gsTransfer t;
        t.Begin(psm, 0, 1, 3, 1, w, h);
        size_t at = 0;
        while (at < image.size())
        {
            size_t piece = std::min<size_t>(7, image.size() - at);
            ASSERT_EQ(t.Write(*m_memory, image.data() + at, piece), piece);
            at += piece;
        }
        EXPECT_FALSE(t.Active());
        std::vector<uint8_t> back(image.size());
        t.Begin(psm, 0, 1, 3, 1, w, h);
        at = 0;
        while (at < back.size())
            at += t.Read(*m_memory, back.data() + at, std::min<size_t>(5, back.size() - at));
        EXPECT_EQ(back, image);
    }
}

} // namespace

// 32-bit transfers write eight pixels of a block row, or two rows of a rectangle whole blocks across, at a
// time where they can: every pixel lands where the pixel-by-pixel addresses put it, from any column and
// row, in any piece sizes, across the wrap at column 2048, and nothing outside the rectangle changes.
TEST_F(gsLocalMemoryTest, ThirtyTwoBitTransfersPutEachPixelAtItsOwnAddress)
{
    struct Case
    {
        uint32_t psm, x, y, width, height;
        size_t piece;
    };
    const Case cases[] = {
        {gs::PSMCT32, 0, 0, 8, 2, 32},
        {gs::PSMCT32, 3, 1, 21, 5, 7},
        {gs::PSMCT32, 8, 6, 40, 9, 30},
        {gs::PSMCT32, 2036, 0, 24, 3, 100},
        {gs::PSMZ32, 5, 2, 64, 4, 1000},
        {gs::PSMZ32, 16, 0, 8, 1, 3},
        // Whole blocks across: row pairs from an even row, whole (a row left over at the end, an odd first
        // row, pieces that end inside a pair or a row, the wrap at 2048 within a pair's blocks).
        {gs::PSMCT32, 8, 2, 64, 9, 100000},
        {gs::PSMCT32, 0, 1, 16, 6, 64},
        {gs::PSMZ32, 32, 4, 24, 8, 200},
        {gs::PSMCT32, 2032, 6, 32, 5, 4096},
        {gs::PSMZ32, 0, 0, 128, 16, 300},
    };
    const uint32_t bw = 2; // 128 pixels across, so that the wrap at 2048 folds onto the rows' own pages
    for (const Case& c : cases)
    {
        m_memory->Clear();
        const std::vector<uint8_t> image = Random(c.width * c.height * 4, c.x + c.piece);
        gsTransfer t;
        t.Begin(c.psm, 64, bw, c.x, c.y, c.width, c.height);
        for (size_t at = 0; at < image.size();)
        {
            const size_t piece = std::min(c.piece, image.size() - at);
            ASSERT_EQ(t.Write(*m_memory, image.data() + at, piece), piece);
            at += piece;
        }
        EXPECT_FALSE(t.Active());
        size_t written = 0;
        for (uint32_t j = 0; j < c.height; ++j)
            for (uint32_t i = 0; i < c.width; ++i)
            {
                uint32_t expected = 0;
                std::memcpy(&expected, image.data() + 4 * (j * c.width + i), 4);
                EXPECT_EQ(m_memory->ReadPixel(c.psm, (c.x + i) & 2047, c.y + j, 64, bw), expected)
                    << c.psm << " at " << c.x << ": pixel " << i << ", " << j;
            }
        for (uint32_t k = 0; k < gsLocalMemory::c_words; ++k)
            written += m_memory->Words()[k] != 0 ? 1 : 0;
        EXPECT_LE(written, static_cast<size_t>(c.width * c.height)) << c.psm << " at " << c.x;
    }
}
