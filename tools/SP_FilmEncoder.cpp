/*
 * Builds an MPEG-2 elementary stream in memory, bit by bit. Add writes the sequence headers before
 * the first picture, a group header before each intra picture, then the picture headers and one
 * slice per macroblock row. All fields pass through Put, which gathers bits into bytes, while
 * StartCode fills up the current byte first. Add compares a picture with the one kept from the
 * call before, so pictures must come in display order, with Finish last. The free functions at the
 * end draw the pictures and share no state with the encoder.
 */
#include "tools/SP_FilmEncoder.h"

#include <cstddef>

namespace
{

// dct_dc_size VLCs (code, length) for sizes 0 to 11, luma and chroma.
constexpr uint16_t c_lumaSize[12][2] = {{0x4, 3},  {0x0, 2},  {0x1, 2},   {0x5, 3},   {0x6, 3},   {0xE, 4},
                                        {0x1E, 5}, {0x3E, 6}, {0x7E, 7}, {0xFE, 8}, {0x1FE, 9}, {0x1FF, 9}};
constexpr uint16_t c_chromaSize[12][2] = {{0x0, 2},  {0x1, 2},   {0x2, 2},   {0x6, 3},    {0xE, 4},     {0x1E, 5},
                                          {0x3E, 6}, {0x7E, 7}, {0xFE, 8}, {0x1FE, 9}, {0x3FE, 10}, {0x3FF, 10}};

// Background colours (Y, Cb, Cr), studio range.
constexpr spFilmColour c_colours[] = {
    {81, 90, 240},   // red
    {145, 54, 34},   // green
    {41, 240, 110},  // blue
    {210, 16, 146},  // yellow
    {170, 166, 16},  // cyan
    {106, 202, 222}, // magenta
};

} // namespace

// The group length is a divisor in Add, so values below 1 become 1, which makes every picture
// intra.
spFilmEncoder::spFilmEncoder(int width, int height, int frameRateCode, int gop)
    : m_width(width), m_height(height), m_frameRateCode(frameRateCode), m_gop(gop < 1 ? 1 : gop)
{
}

// Bits go out highest first, so Put(5, 3) writes 1, 0, 1; bits of the value above the given count
// are ignored. Between calls m_bits holds at most seven bits that have not yet reached m_out.
void spFilmEncoder::Put(uint32_t value, int bits)
{
    for (int i = bits - 1; i >= 0; --i)
    {
        m_bits = m_bits << 1 | ((value >> i) & 1);
        if (++m_bitCount == 8)
        {
            m_out.push_back(static_cast<uint8_t>(m_bits));
            m_bits = 0;
            m_bitCount = 0;
        }
    }
}

void spFilmEncoder::Align()
{
    while (m_bitCount != 0)
        Put(0, 1);
}

void spFilmEncoder::StartCode(uint8_t code)
{
    // The start code goes straight into m_out, so waiting bits must be flushed first or they would
    // land behind it.
    Align();
    m_out.insert(m_out.end(), {0x00, 0x00, 0x01, code});
}

// The predictors belong to the caller and are updated in place, so the next macroblock is coded
// against this one. In a flat macroblock the second to fourth luma blocks always have difference
// 0.
void spFilmEncoder::IntraMacroblock(const spFilmColour& colour, int (&predictors)[3])
{
    // Four luma blocks, then blue and red chroma: the DC difference, then end of block ("10").
    const int values[6] = {colour.y, colour.y, colour.y, colour.y, colour.cb, colour.cr};
    for (int block = 0; block < 6; ++block)
    {
        const int component = block < 4 ? 0 : block - 3;
        const int diff = values[block] - predictors[component];
        predictors[component] = values[block];
        // The size is the number of bits in the magnitude: 0 gives 0, 5 gives 3, 47 gives 6.
        // Differences of 8-bit values need 8 at most, which stays within the tables.
        int size = 0;
        for (int magnitude = diff < 0 ? -diff : diff; magnitude != 0; magnitude >>= 1)
            ++size;
        const uint16_t* code = component == 0 ? c_lumaSize[size] : c_chromaSize[size];
        Put(code[0], code[1]);
        if (size > 0)
            Put(static_cast<uint32_t>(diff > 0 ? diff : diff + (1 << size) - 1), size);
        Put(0x2, 2);
    }
}

bool spFilmEncoder::Add(const spFilmPicture& picture)
{
    const int mbw = m_width / 16, mbh = m_height / 16;
    // Checked before any bit is written, so a refused picture leaves the stream and the picture
    // count as they were.
    if (static_cast<int>(picture.macroblocks.size()) != mbw * mbh)
        return false;
    // Picture 0 is always intra, so m_previous is filled before a P picture reads it.
    const bool intraPicture = m_pictures % m_gop == 0;
    if (m_pictures == 0)
    {
        StartCode(0xB3);
        Put(static_cast<uint32_t>(m_width), 12);
        Put(static_cast<uint32_t>(m_height), 12);
        Put(2, 4);                          // 4:3
        Put(static_cast<uint32_t>(m_frameRateCode), 4);
        // The unit is 400 bits per second: 5000 x 400 = 2,000,000.
        Put(5000, 18);                      // 2 Mbit/s
        Put(1, 1);
        Put(112, 10);                       // buffer size
        Put(0, 3);                          // not constrained, default matrices
        StartCode(0xB5);
        Put(1, 4);                          // sequence extension
        Put(0x48, 8);                       // main profile, main level
        Put(1, 1);                          // progressive sequence
        Put(1, 2);                          // 4:2:0
        Put(0, 4);
        Put(0, 12);
        Put(1, 1);
        Put(0, 8);
        Put(1, 1);                          // low delay: no B pictures
        Put(0, 7);
    }
    if (intraPicture)
    {
        StartCode(0xB8);
        // The time code counts 25 pictures to the second: picture 1530 gives 61 seconds, written
        // as 1 minute, 1 second and picture 5.
        const int seconds = m_pictures / 25;
        Put(0, 1);
        Put(0, 5);
        Put(static_cast<uint32_t>(seconds / 60), 6);
        Put(1, 1);
        Put(static_cast<uint32_t>(seconds % 60), 6);
        Put(static_cast<uint32_t>(m_pictures % 25), 6);
        Put(1, 1);                          // closed
        Put(0, 1);
    }
    StartCode(0x00);
    // The picture's number restarts at 0 with each group header.
    Put(static_cast<uint32_t>(m_pictures % m_gop), 10);
    Put(intraPicture ? 1 : 2, 3);
    Put(0xFFFF, 16);
    if (!intraPicture)
    {
        // These are the older MPEG-1 vector fields, present only in P pictures; MPEG-2 fixes them
        // at 0 and 7 and takes the real f codes from the extension below.
        Put(0, 1);
        Put(7, 3);
    }
    Put(0, 1);
    StartCode(0xB5);
    Put(8, 4);                              // picture coding extension
    Put(intraPicture ? 0xFFFF : 0x11FF, 16); // f codes
    Put(0, 2);                              // DC precision 8 bits
    Put(3, 2);                              // frame picture
    Put(0, 1);                              // top field first
    Put(1, 1);                              // frame prediction and DCT
    Put(0, 5);
    Put(0, 1);                              // repeat first field
    Put(1, 1);                              // chroma 4:2:0 type
    Put(1, 1);                              // progressive frame
    Put(0, 1);

    for (int row = 0; row < mbh; ++row)
    {
        StartCode(static_cast<uint8_t>(row + 1));
        Put(8, 5);                          // quantiser scale code
        Put(0, 1);
        // Each slice starts from the middle value 128, as the decoder does at 8-bit DC precision.
        int predictors[3] = {128, 128, 128};
        for (int column = 0; column < mbw; ++column)
        {
            const int index = row * mbw + column;
            const spFilmColour& colour = picture.macroblocks[static_cast<size_t>(index)];
            Put(1, 1);                      // address increment 1
            const spFilmColour* before =
                intraPicture ? nullptr : &m_previous.macroblocks[static_cast<size_t>(index)];
            if (before != nullptr && before->y == colour.y && before->cb == colour.cb && before->cr == colour.cr)
            {
                // Forward prediction, zero vector, no coefficients; the DC predictors restart.
                Put(1, 3);
                // One bit each for the horizontal and vertical vector difference, both zero.
                Put(1, 1);
                Put(1, 1);
                // The decoder resets its predictors after such a macroblock too; without this line
                // the next intra macroblock would decode to a shifted colour.
                predictors[0] = predictors[1] = predictors[2] = 128;
                continue;
            }
            Put(intraPicture ? 1 : 3, intraPicture ? 1 : 5);
            IntraMacroblock(colour, predictors);
        }
    }
    Align();
    // The source picture can stand for the decoded one because flat 8-bit colours are coded
    // exactly, by their DC values alone.
    m_previous = picture;
    ++m_pictures;
    return true;
}

// The end code is added to the stored stream itself and a copy is returned, so call this once,
// after the last Add.
std::vector<uint8_t> spFilmEncoder::Finish()
{
    StartCode(0xB7);
    return m_out;
}

spFilmColour spFilmBackground(int picture, int colourEvery)
{
    const int count = static_cast<int>(sizeof(c_colours) / sizeof(c_colours[0]));
    // With colourEvery 25, pictures 0 to 24 are red, 25 to 49 green, and 150 is red again. The
    // lower limit of 1 prevents a division by zero.
    return c_colours[(picture / (colourEvery < 1 ? 1 : colourEvery)) % count];
}

spFilmColour spFilmSquareColour()
{
    return spFilmColour{235, 128, 128}; // white
}

void spFilmSquarePosition(int width, int height, int picture, int squareBlocks, int& column, int& row)
{
    const int mbw = width / 16, mbh = height / 16;
    // The number of columns where the square fits whole: 320 pixels are 20 macroblocks, so a
    // square of 4 has 17 places, and picture 17 is back at column 0. A square wider than the
    // picture stays at column 0.
    const int span = mbw - squareBlocks + 1;
    column = span > 0 ? picture % span : 0;
    row = (mbh - squareBlocks) / 2;
    if (row < 0)
        row = 0;
}

spFilmPicture spFilmDrawPicture(int width, int height, int picture, int colourEvery, int squareBlocks)
{
    const int mbw = width / 16, mbh = height / 16;
    spFilmPicture out;
    out.macroblocks.assign(static_cast<size_t>(mbw * mbh), spFilmBackground(picture, colourEvery));
    int column = 0, row = 0;
    spFilmSquarePosition(width, height, picture, squareBlocks, column, row);
    // The square is painted over the background, and the picture's bounds cut off one that is too
    // large.
    for (int y = row; y < row + squareBlocks && y < mbh; ++y)
        for (int x = column; x < column + squareBlocks && x < mbw; ++x)
            out.macroblocks[static_cast<size_t>(y * mbw + x)] = spFilmSquareColour();
    return out;
}
