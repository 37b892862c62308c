#pragma once
// A small MPEG-2 video encoder for the project's own films: main profile, 4:2:0, progressive frame
// pictures of flat 16 x 16 macroblocks (each macroblock one colour, as the film tool draws them).
// Intra macroblocks carry only their blocks' DC values; in P pictures a macroblock equal to the one
// before is coded as a zero motion vector without coefficients, any other as intra.

#include <cstdint>
#include <vector>

struct spFilmColour
{
    uint8_t y, cb, cr;
};

// One picture: a colour per macroblock, row by row.
struct spFilmPicture
{
    std::vector<spFilmColour> macroblocks;
};

class spFilmEncoder
{
public:
    // width and height multiples of 16 up to 4,080; frameRateCode of the sequence header (3 = 25 Hz);
    // an I picture every gop pictures.
    spFilmEncoder(int width, int height, int frameRateCode, int gop);

    // Appends one picture; false when its macroblock count is wrong.
    bool Add(const spFilmPicture& picture);
    // The elementary stream with the sequence end code.
    std::vector<uint8_t> Finish();

private:
    void Put(uint32_t value, int bits);
    void Align();
    void StartCode(uint8_t code);
    void IntraMacroblock(const spFilmColour& colour, int (&predictors)[3]);

    int m_width, m_height, m_frameRateCode, m_gop;
    int m_pictures = 0;
    std::vector<uint8_t> m_out;
    uint32_t m_bits = 0;
    int m_bitCount = 0;
    spFilmPicture m_previous;
};

// Draws the pictures of a film: flat colours changing every colourEvery pictures (from a fixed list)
// and a square of squareBlocks x squareBlocks macroblocks moving one macroblock right per picture
// along the middle row, wrapping.
spFilmPicture spFilmDrawPicture(int width, int height, int picture, int colourEvery, int squareBlocks);
// The background colour of a picture and the square's colour and top-left macroblock.
spFilmColour spFilmBackground(int picture, int colourEvery);
spFilmColour spFilmSquareColour();
void spFilmSquarePosition(int width, int height, int picture, int squareBlocks, int& column, int& row);
