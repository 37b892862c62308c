/*
 * Runs the strip generator on small inputs with known outputs and on larger meshes whose triangles
 * are compared before and after. Generate calls the generator and copies its result into a vector.
 * For the larger meshes, ListTriangles and StripTriangles turn both sides into counts of
 * normalised triangles, so the comparison does not depend on strip order or starting corner.
 * Further checks cover the strip length limit, the sort by length, the version number and the
 * fatal error on an unknown type.
 */
#include "tests/files/HR_SerialiserFixture.h"

#include "render/scene/SP_GenTriStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace
{

struct Strips
{
    std::vector<int> entries;
    spFaceSet::PrimitiveType type;
};

Strips Generate(const std::vector<uint16_t>& input, spFaceSet::PrimitiveType type, bool keepWinding,
                bool allowDegenerates, const int32_t* map = nullptr)
{
    int count = static_cast<int>(input.size());
    // Type and count are passed by address and carry the result back: the type becomes a strip and
    // the count the number of packed entries. The returned array belongs to the caller.
    uint16_t* out = GenTriStrip_Optimise(&type, &count, input.data(), keepWinding, allowDegenerates, map);
    Strips result{std::vector<int>(out, out + count), type};
    delete[] out;
    return result;
}

using Triangle = std::array<int, 3>;

// Smallest corner first, cyclic order kept; with winding ignored, the corners sorted.
Triangle Normalised(int a, int b, int c, bool keepWinding)
{
    // With winding kept, 2 1 3 becomes 1 3 2 and stays distinct from 1 2 3; with winding ignored
    // both become 1 2 3.
    Triangle t{a, b, c};
    if (!keepWinding)
        std::sort(t.begin(), t.end());
    else
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

std::map<Triangle, int> ListTriangles(const std::vector<uint16_t>& list, bool keepWinding)
{
    // Counts rather than a plain set, so a triangle that is lost or doubled among duplicates shows
    // up.
    std::map<Triangle, int> set;
    for (size_t j = 0; j + 2 < list.size(); j += 3)
        ++set[Normalised(list[j], list[j + 1], list[j + 2], keepWinding)];
    return set;
}

// The real triangles of packed strips (strip triangle j reads (j+1, j, j+2) for odd j).
std::map<Triangle, int> StripTriangles(const std::vector<int>& strips, bool keepWinding)
{
    std::map<Triangle, int> set;
    for (size_t at = 0; at < strips.size();)
    {
        int length = strips[at++];
        for (int j = 0; j + 2 < length; ++j)
        {
            int a = strips[at + j], b = strips[at + j + 1], c = strips[at + j + 2];
            // Strip 0 1 2 3 gives 0 1 2 and then 2 1 3, so both have the same winding.
            if ((j & 1) != 0)
                std::swap(a, b);
            // Triangles with a repeated corner cover no area and merely join pieces of a strip.
            if (a != b && b != c && a != c)
                ++set[Normalised(a, b, c, keepWinding)];
        }
        at += static_cast<size_t>(length);
    }
    return set;
}

// A band of quads w by h, every quad split along one diagonal or the other.
std::vector<uint16_t> Grid(int w, int h, bool alternate)
{
    std::vector<uint16_t> list;
    auto at = [w](int x, int y) { return static_cast<uint16_t>(y * (w + 1) + x); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint16_t a = at(x, y), b = at(x + 1, y), c = at(x, y + 1), d = at(x + 1, y + 1);
            // Both splits run round the quad in the same direction, so kept winding holds across
            // neighbours.
            if (alternate && ((x + y) & 1) != 0)
                list.insert(list.end(), {a, b, d, a, d, c});
            else
                list.insert(list.end(), {a, b, c, c, b, d});
        }
    return list;
}

TEST(spGenTriStripTest, OutputsOfSmallInputs)
{
    using T = spFaceSet::PrimitiveType;
    struct Case
    {
        const char* name;
        std::vector<uint16_t> input;
        T type;
        bool keepWinding;
        bool allowDegenerates;
        std::vector<int> expected;
    };
    // Triangles join under kept winding when they run through the shared edge in opposite
    // directions: 0 1 2 and 2 1 3 do, while 0 1 2 and 1 2 3 both go from 1 to 2. The second of
    // that pair then comes out as 2 3 1, the same triangle from another corner.
    const Case cases[] = {
        {"shared edge, winding kept",
         {0, 1, 2, 2, 1, 3},
         spFaceSet::TriangleList,
         true,
         true,
         {4, 0, 1, 2, 3}},
        {"no shared edge, each its own strip rotated to the last entry",
         {0, 1, 2, 1, 2, 3},
         spFaceSet::TriangleList,
         true,
         false,
         {3, 0, 1, 2, 3, 2, 3, 1}},
        {"same direction joins when winding is ignored",
         {0, 1, 2, 1, 2, 3},
         spFaceSet::TriangleList,
         false,
         false,
         {4, 0, 1, 2, 3}},
        {"degenerate strip triangles dropped",
         {5, 0, 1, 1, 2, 3},
         spFaceSet::TriangleStrip,
         true,
         false,
         {3, 1, 2, 3}},
        {"disjoint triangles",
         {4, 5, 6, 0, 1, 2},
         spFaceSet::TriangleList,
         false,
         false,
         {3, 0, 1, 2, 3, 4, 5, 6}},
        {"nothing left", {0, 0, 1, 2, 2, 2}, spFaceSet::TriangleList, true, true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Strips out = Generate(c.input, c.type, c.keepWinding, c.allowDegenerates);
        EXPECT_EQ(out.type, spFaceSet::TriangleStrip);
        EXPECT_EQ(out.entries, c.expected);
    }
}

TEST(spGenTriStripTest, AVertexMapDropsTrianglesFoldedByIt)
{
    // Vertices 1 and 3 lie at one place: the second triangle collapses.
    const int32_t map[] = {0, 1, 2, 1, 4};
    // Triangle 1 3 4 maps to 1 1 4 and is dropped, while 0 1 2 maps to itself.
    Strips out = Generate({0, 1, 2, 1, 3, 4}, spFaceSet::TriangleList, true, false, map);
    EXPECT_EQ(out.entries, (std::vector<int>{3, 0, 1, 2}));
}

TEST(spGenTriStripTest, StripsHoldTheInputTrianglesWithinTheBatchLimit)
{
    std::mt19937 random(39);
    std::vector<std::vector<uint16_t>> meshes = {Grid(12, 1, false), Grid(80, 1, false), Grid(9, 7, true),
                                                 Grid(20, 20, false)};
    // A soup of small fans around random centres.
    std::vector<uint16_t> soup;
    for (int k = 0; k < 150; ++k)
    {
        uint16_t centre = static_cast<uint16_t>(random() % 60);
        uint16_t a = static_cast<uint16_t>(random() % 60), b = static_cast<uint16_t>(random() % 60);
        soup.insert(soup.end(), {centre, a, b});
    }
    meshes.push_back(soup);

    for (size_t m = 0; m < meshes.size(); ++m)
        for (int flags = 0; flags < 4; ++flags)
        {
            bool keepWinding = (flags & 1) != 0;
            bool allowDegenerates = (flags & 2) != 0;
            SCOPED_TRACE(::testing::Message() << "mesh " << m << " keep winding " << keepWinding
                                              << " degenerates " << allowDegenerates);
            Strips out = Generate(meshes[m], spFaceSet::TriangleList, keepWinding, allowDegenerates);
            std::map<Triangle, int> expected = ListTriangles(meshes[m], keepWinding);
            std::map<Triangle, int> degenerate;
            // StripTriangles leaves out degenerate triangles, so they have to go from the expected
            // side too. The soup can hold them, as two of its random corners may coincide.
            for (auto it = expected.begin(); it != expected.end();)
                it = ((*it).first[0] == (*it).first[1] || (*it).first[1] == (*it).first[2] ||
                      (*it).first[0] == (*it).first[2])
                         ? expected.erase(it)
                         : std::next(it);
            EXPECT_EQ(StripTriangles(out.entries, keepWinding), expected);

            size_t sum = 0;
            int previous = 1 << 30;
            // Hops from one length entry to the next. If a length ran past the end of the array,
            // the sum would exceed the size and the last check would fail.
            for (size_t at = 0; at < out.entries.size(); at += static_cast<size_t>(out.entries[at]) + 1)
            {
                EXPECT_LE(out.entries[at], 110);
                EXPECT_GE(out.entries[at], 3);
                EXPECT_LE(out.entries[at], previous) << "longest strips first";
                previous = out.entries[at];
                sum += static_cast<size_t>(out.entries[at]) + 1;
            }
            EXPECT_EQ(sum, out.entries.size());
        }
}

TEST(spGenTriStripTest, ALongBandBreaksAt110Entries)
{
    // 300 triangles in one band: strips of 110 entries, the band continuing in further strips.
    Strips out = Generate(Grid(150, 1, false), spFaceSet::TriangleList, true, false);
    ASSERT_FALSE(out.entries.empty());
    // 110 entries hold 108 triangles, and the strip with its length takes 111 places, so a larger
    // array means at least one more strip.
    EXPECT_EQ(out.entries[0], 110);
    EXPECT_GT(out.entries.size(), 111u);
}

TEST(spGenTriStripTest, VersionIs21)
{
    EXPECT_EQ(GenTriStripVersion(), 21);
    EXPECT_EQ(GenTriStripVersion(), 21);
}

TEST(spGenTriStripDeathTest, AnUnknownPrimitiveTypeIsFatal)
{
    hrTest::FatalToStderr();
    uint16_t entries[] = {0, 1, 2};
    auto type = static_cast<spFaceSet::PrimitiveType>(7);
    int count = 3;
    // The message is matched as a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(GenTriStrip_Optimise(&type, &count, entries, true, true, nullptr),
                 "GenTriStrip_Optimise\\(\\) -- unknown primitive type");
}

} // namespace
