#pragma once
// A console geometry set of one square: a strip over four corners given row by row (two corners of
// one edge, then the two of the opposite edge), each with its colour.

#include "render/device/ps2/SP_PS2GeometrySet.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <vector>

namespace spTest
{

// The set draws the corners the vectors hold; they must hold four each.
inline spPS2GeometrySet* MakeSquareStrip(const std::vector<mlVector3D>& positions,
                                         const std::vector<spColor>& colours)
{
    static const uint16_t c_strip[5] = {4, 0, 2, 1, 3};
    spPS2GeometrySource source;
    source.m_attributes = 0x9;
    source.m_positions = positions.data();
    source.m_colours = colours.data();
    source.m_indices = c_strip;
    source.m_indexCount = 5;
    source.m_faceVertexCount = 4;
    return new spPS2GeometrySet(source);
}

} // namespace spTest
