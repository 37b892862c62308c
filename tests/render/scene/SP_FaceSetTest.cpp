/*
 * Exercises a face set: its counters and statistics, conversion between lists and strips, index
 * changes, copying and serialisation. Strip data is packed, a strip being its length followed by
 * that many vertex numbers, while a list is plain vertex numbers taken in threes. Many tests build
 * a strip set with Strips and compare its raw array through Entries, so lengths show up in the
 * expected values. The serialisation tests write a set to bytes, then read it back whole or
 * damaged.
 */
#include "tests/files/HR_SerialiserFixture.h"

#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_GenTriStrip.h"

#include "support/KSW_Fatal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<int> Entries(const spFaceSet& set)
{
    return std::vector<int>(set.GetIndexArray(), set.GetIndexArray() + set.GetIndexCount());
}

// The vector dies on return, so this relies on the set having copied the entries.
spFaceSet Strips(std::vector<uint16_t> entries)
{
    return spFaceSet(spFaceSet::TriangleStrip, entries.data(), static_cast<int>(entries.size()));
}

class spFaceSetTest : public hrTest::SerialiserFolder
{
};

TEST_F(spFaceSetTest, StripGroupsAndCounters)
{
    // Two strips, 0 1 2 3 and 2 3 4. The second group starts at index 5, where its length stands,
    // and the 7 referenced vertices are 4 + 3 entries, with 2 and 3 counted twice.
    spFaceSet set = Strips({4, 0, 1, 2, 3, 3, 2, 3, 4});
    EXPECT_EQ(set.GetFaceGroupCount(), 2);
    EXPECT_EQ(set.GetFaceGroup(1).m_start, 5);
    EXPECT_EQ(set.GetFaceGroup(0).m_start, 0);
    EXPECT_EQ(set.GetReferencedVertexCount(), 7);
    EXPECT_EQ(set.GetFirstVertex(), 0);
    EXPECT_EQ(set.GetLastVertex(), 4);

    spFaceSet empty(spFaceSet::TriangleStrip);
    EXPECT_EQ(empty.GetFirstVertex(), 0x7FFFFFFF);
    EXPECT_EQ(empty.GetLastVertex(), 0);
    EXPECT_EQ(empty.GetFaceGroupCount(), 0);

    uint16_t list[] = {5, 6, 7, 1, 2, 3, 9};
    // Seven entries make two whole triangles, yet the left-over 9 still counts as referenced and
    // sets the last vertex.
    spFaceSet triangles(spFaceSet::TriangleList, list, 7);
    EXPECT_EQ(triangles.GetFaceGroupCount(), 2);
    EXPECT_EQ(triangles.GetFaceGroup(1).m_start, 3);
    EXPECT_EQ(triangles.GetReferencedVertexCount(), 7);
    EXPECT_EQ(triangles.GetFirstVertex(), 1);
    EXPECT_EQ(triangles.GetLastVertex(), 9);
}

TEST_F(spFaceSetTest, StripStatistics)
{
    struct Case
    {
        std::vector<uint16_t> entries;
        spFaceSet::PrimitiveType type;
        // In order: triangles not counted as degenerate, vertex entries, groups, the generator's
        // version, and a value that is the first plus 2 in all these cases.
        int expected[5];
    };
    const Case cases[] = {
        // Three triangles (0 1 1), (1 1 2), (1 2 3): two degenerate.
        {{5, 0, 1, 1, 2, 3}, spFaceSet::TriangleStrip, {1, 5, 1, 21, 3}},
        {{4, 0, 1, 2, 3, 3, 2, 3, 4}, spFaceSet::TriangleStrip, {3, 7, 2, 21, 5}},
        // A third entry equal to the first is degenerate too.
        {{3, 7, 8, 7}, spFaceSet::TriangleStrip, {0, 3, 1, 21, 2}},
        // List triangles are never degenerate; a partial triangle is left out.
        {{0, 0, 1, 2, 3, 4, 5}, spFaceSet::TriangleList, {2, 6, 2, 21, 4}},
        {{}, spFaceSet::TriangleList, {0, 0, 0, 21, 2}},
    };
    for (const Case& c : cases)
    {
        spFaceSet set(c.type, c.entries.data(), static_cast<int>(c.entries.size()));
        int out[5] = {-1, -1, -1, -1, -1};
        set.GenerateStats(&out[0], &out[1], &out[2], &out[3], &out[4]);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(out[i], c.expected[i]) << "output " << i << " of case " << (&c - cases);
    }
    EXPECT_EQ(GenTriStripVersion(), 21);
}

TEST_F(spFaceSetTest, AddConvertsBetweenListsAndStrips)
{
    uint16_t list[] = {0, 1, 2, 2, 1, 3};
    spFaceSet strips(spFaceSet::TriangleStrip);
    // The two triangles share an edge but are not joined: each becomes a strip of length 3.
    strips.Add(spFaceSet::TriangleList, list, 6);
    EXPECT_EQ(Entries(strips), (std::vector<int>{3, 0, 1, 2, 3, 2, 1, 3}));
    EXPECT_EQ(strips.GetReferencedVertexCount(), 6);

    uint16_t strip[] = {4, 0, 1, 2, 3};
    spFaceSet triangles(spFaceSet::TriangleList);
    triangles.Add(spFaceSet::TriangleStrip, strip, 5);
    // The second triangle of a strip is read with its first two corners swapped, so 1 2 3 comes
    // out as 2 1 3 and keeps its winding.
    EXPECT_EQ(Entries(triangles), (std::vector<int>{0, 1, 2, 2, 1, 3}));

    uint16_t more[] = {7, 8, 9};
    // Strip entries added to a strip set are taken as one strip and get their length put in front:
    // 7 8 9 is stored as 3 7 8 9.
    strips.Add(spFaceSet::TriangleStrip, more, 3);
    EXPECT_EQ(Entries(strips), (std::vector<int>{3, 0, 1, 2, 3, 2, 1, 3, 3, 7, 8, 9}));
    EXPECT_EQ(strips.GetLastVertex(), 9);
    triangles.Add(spFaceSet::TriangleList, more, 3);
    EXPECT_EQ(triangles.GetIndexCount(), 9);
}

TEST_F(spFaceSetTest, TranslateAndRemapLeaveStripLengthsAlone)
{
    spFaceSet strip = Strips({3, 0, 1, 2});
    strip.TranslateIndexArray(10);
    EXPECT_EQ(Entries(strip), (std::vector<int>{3, 10, 11, 12}));
    // Translation leaves the counters as they were.
    EXPECT_EQ(strip.GetLastVertex(), 2);

    uint16_t list[] = {0, 1, 2};
    spFaceSet triangles(spFaceSet::TriangleList, list, 3);
    triangles.TranslateIndexArray(10);
    EXPECT_EQ(Entries(triangles), (std::vector<int>{10, 11, 12}));

    // Indexed by the current vertex numbers, 10 to 12 after the translation. 0x10005 ends up as 5
    // because entries are 16 bits wide.
    int32_t map[13] = {};
    map[10] = 0x10005;
    map[11] = 4;
    map[12] = 3;
    strip.RemapIndexArray(map);
    EXPECT_EQ(Entries(strip), (std::vector<int>{3, 5, 4, 3}));
    EXPECT_EQ(strip.GetFirstVertex(), 3);
    EXPECT_EQ(strip.GetLastVertex(), 5);
}

TEST_F(spFaceSetTest, CopiesOwnTheirArrays)
{
    spFaceSet* original = new spFaceSet(Strips({3, 4, 5, 6}));
    spFaceSet copy(*original);
    delete original;
    EXPECT_EQ(Entries(copy), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(copy.GetFirstVertex(), 4);
}

TEST_F(spFaceSetTest, SerialisedFormInBinaryAndText)
{
    spFaceSet strips = Strips({4, 0, 1, 2, 3, 3, 2, 3, 65535});
    std::string bytes = WriteBinary([&](hrSerialiser& s) { strips.Serialise(s); });
    std::string run;
    for (int entry : Entries(strips))
        run += hrTest::Raw({entry & 0xFF, entry >> 8});
    EXPECT_NE(bytes.find(hrTest::Int32(9) + hrTest::Int32(1)), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - run.size()), run);

    // Starts as a list so that the strip type seen below must come from the data.
    spFaceSet read(spFaceSet::TriangleList);
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { read.Serialise(s); }));
    EXPECT_EQ(Entries(read), Entries(strips));
    EXPECT_EQ(read.GetPrimitiveType(), spFaceSet::TriangleStrip);
    EXPECT_EQ(read.GetLastVertex(), 65535);

    const char* text = "~MeshFaceSet\n"
                       "{\n"
                       "\tVersion\t1\n"
                       "\tindexCount      6\n"
                       "\tprimitiveType   0\n"
                       "\t~IndexArray\n"
                       "\t{\n"
                       "\t\t0 1 2 2 1 3\n"
                       "\t}\n"
                       "}\n";
    ASSERT_TRUE(ReadText(text, [&](hrSerialiser& s) { read.Serialise(s); }));
    EXPECT_EQ(Entries(read), (std::vector<int>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(read.GetPrimitiveType(), spFaceSet::TriangleList);
    EXPECT_EQ(read.GetReferencedVertexCount(), 6);
}

TEST_F(spFaceSetTest, DamagedSetsFailTheReadAndLeaveTheSetEmpty)
{
    spFaceSet strips = Strips({3, 0, 1, 2});
    std::string bytes = WriteBinary([&](hrSerialiser& s) { strips.Serialise(s); });
    // Locates the count field, 4 entries followed by type 1. The version lies 4 bytes before it
    // and the type 4 bytes after; the array of 16-bit entries takes the last 8 bytes.
    size_t count = bytes.find(hrTest::Int32(4) + hrTest::Int32(1));
    ASSERT_NE(count, std::string::npos);
    kswSetDamageIsFatal(false);
    struct Case
    {
        size_t at;
        uint32_t value;
    };
    const Case cases[] = {
        {count, 0xFFFFFFFFu},   // negative count
        {count, 1000000u},      // more entries than the data holds
        {count + 4, 2u},        // unknown primitive type
        {bytes.size() - 8, 7u}, // a strip running past the array's end
        {count - 4, 2u},        // a newer version
    };
    for (const Case& c : cases)
    {
        std::string damaged = bytes;
        // The strip length is one 16-bit entry, so its low byte alone is changed from 3 to 7.
        // Writing 32 bits would overwrite the first vertex as well.
        if (c.at == bytes.size() - 8)
            damaged[c.at] = static_cast<char>(c.value);
        else
            hrTest::Put32(damaged, c.at, c.value);
        // Filled beforehand, so the empty set below is the work of the failed read.
        spFaceSet read = Strips({3, 9, 9, 9});
        EXPECT_FALSE(ReadBinary(damaged, [&](hrSerialiser& s) { read.Serialise(s); })) << c.at;
        EXPECT_EQ(read.GetIndexCount(), 0);
        EXPECT_EQ(read.GetIndexArray(), nullptr);
        EXPECT_EQ(read.GetReferencedVertexCount(), 0);
    }
}

using spFaceSetDeathTest = spFaceSetTest;

TEST_F(spFaceSetDeathTest, UnknownPrimitivesAndOptimiseAreFatal)
{
    hrTest::FatalToStderr();
    spFaceSet unknown(static_cast<spFaceSet::PrimitiveType>(5));
    uint16_t list[] = {0, 1, 2};
    EXPECT_DEATH(unknown.GetFaceGroupCount(), "GetFaceGroupCount: Unknown Primitive");
    EXPECT_DEATH(unknown.Add(spFaceSet::TriangleList, list, 3), "spFaceSet::Add: Unknown Primitive");
    EXPECT_DEATH(unknown.Optimise(true, false, nullptr), "not available in retail builds");
    int out[5];
    // Here an unknown type is not fatal; the two outputs checked match those of an empty list.
    unknown.GenerateStats(&out[0], &out[1], &out[2], &out[3], &out[4]);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[4], 2);
}

} // namespace
