/*
 * Checks vertex sets from creation to release: their binary and text forms, the clean-up of values
 * on reading, and the utilities that snap, merge, transform and validate them. Most tests make a
 * set, fill it through iterators that a lock hands out, and unlock it before passing it on.
 * Serialising uses one function for both directions, with a lambda handing it the fixture's
 * serialiser. Several tests read back bytes that they have just written, and some of these search
 * or patch the bytes to pin down the layout. A set is given back with Release, not delete.
 */
#include "SP_MeshTestFixture.h"

#include "render/device/SP_Validation.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using spTest::MeshFixture;

class spVertexSetTest : public MeshFixture
{
protected:
    // Takes the address of the local pointer because the same call stores a set through it when
    // the serialiser is reading.
    static std::string Write(spVertexSet* set)
    {
        return WriteBinary([&](hrSerialiser& s) { spVertexSetSerialise(&set, s); });
    }
};

// Collects validation reports.
class Reports : public spValidationErrorHandler
{
public:
    // Installs itself for as long as the object lives, and the destructor puts the earlier handler
    // back. The message list is declared before m_previous, so it is already constructed when this
    // initialiser makes the handler reachable.
    Reports() : m_previous(spValidationManager::SetErrorHandler(this)) {}
    ~Reports() override { spValidationManager::SetErrorHandler(m_previous); }
    void HandleSceneError(const kswString& message) override { m_messages.emplace_back(message.c_str()); }

    std::vector<std::string> m_messages;
    spValidationErrorHandler* m_previous;
};

// Snapping rounds value / step to a whole number and multiplies back. 12.3456 / 0.005 is 2469.12,
// so 2469 steps give 12.345; -7.0026 / 0.005 is -1400.52, so -1401 steps give -7.005. The 1e30 row
// needs far more steps than an integer type holds and must come back unchanged.
TEST(SnapTest, RoundsToStepsWithHalvesAwayFromZero)
{
    struct Case
    {
        float value;
        float step;
        float expected;
    };
    const Case cases[] = {
        {0.0025f, 0.005f, 0.005f}, {-0.0025f, 0.005f, -0.005f}, {0.0024f, 0.005f, 0.0f},
        {-0.0024f, 0.005f, 0.0f},  {1.0f, 0.005f, 1.0f},        {0.5000004f, 0.000001f, 0.5f},
        {0.0f, 0.000001f, 0.0f},   {12.3456f, 0.005f, 12.345f}, {-7.0026f, 0.005f, -7.005f},
        {1e30f, 0.005f, 1e30f},
    };
    // The tolerance grows with the expected value, and the added 1e-7 keeps it above zero for the
    // rows that expect 0.
    for (const Case& c : cases)
        EXPECT_NEAR(Snap(c.value, c.step), c.expected, std::fabs(c.expected) * 1e-6f + 1e-7f)
            << c.value << " step " << c.step;
}

TEST_F(spVertexSetTest, QuantisationSnapsEveryArray)
{
    spVertexSet* set = NewSet(1, spVertexSet::Position | spVertexSet::Normal | spVertexSet::Color |
                                     spVertexSet::TextureCoords | spVertexSet::TextureStages(2));
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        group.m_position[0] = mlVector3D(0.0025f, -0.0025f, 0.0024f);
        // A value that differs from the usual 1, to show that snapping leaves the fourth component
        // of a position alone.
        group.m_position[0].w = 7.0f;
        // 0.6024 / 0.005 is 120.48, so this y becomes 120 steps, or 0.6.
        group.m_normal[0] = mlVector3D(0.0f, 0.6024f, 0.8f);
        // Colours and texture coordinates use the finer step of 0.000001, so 0.1234567 becomes
        // 0.123457 instead of snapping to 0.125 as a position would.
        group.m_color[0] = spColor(0.5000004f, 0.25f, 1.0f, 0.1234567f);
        (&group.m_textureCoords[0])[0] = mlVector2D(0.1234564f, 2.0f);
        (&group.m_textureCoords[0])[1] = mlVector2D(-0.0000006f, 0.5f);
        set->Unlock();
    }
    // The write lock has been released by now; the group below takes a new lock to see the snapped
    // values.
    spVertexSetUtility::QuantiseVertexSet(*set);
    spVertexIteratorGroup group(*set, spVertexSet::Read);
    EXPECT_FLOAT_EQ(group.m_position[0].x, 0.005f);
    EXPECT_FLOAT_EQ(group.m_position[0].y, -0.005f);
    EXPECT_EQ(group.m_position[0].z, 0.0f);
    EXPECT_EQ(group.m_position[0].w, 7.0f);
    EXPECT_FLOAT_EQ(group.m_normal[0].y, 0.6f);
    EXPECT_FLOAT_EQ(group.m_color[0].r, 0.5f);
    EXPECT_FLOAT_EQ(group.m_color[0].a, 0.123457f);
    EXPECT_FLOAT_EQ((&group.m_textureCoords[0])[0].x, 0.123456f);
    // Stage 1 of vertex 0: -0.0000006 is 0.6 of a step below zero and rounds away to a full step.
    EXPECT_FLOAT_EQ((&group.m_textureCoords[0])[1].x, -0.000001f);
    set->Unlock();
    set->Release();
}

// Intensity is named between Position and Normal although its bit, 0x4000, is the highest of the
// three, and the arrays follow in that same order. The number 16389 is 0x4005, the three flags
// together.
TEST_F(spVertexSetTest, TextShowsTheFlagNamesInFileOrder)
{
    const char* text = "~VertexSet\n"
                       "{\n"
                       "\tVertexCount     1\n"
                       "\tattributes      16389\n"
                       "\t(\"Position\" \"Intensity\" \"Normal\")\n"
                       "\tVersion\t1\n"
                       "\t\n"
                       "\t~PositionArray\n"
                       "\t{\n"
                       "\t\t1.0024 2 3\n"
                       "\t}\n"
                       "\t~IntensityArray\n"
                       "\t{\n"
                       "\t\t0.5\n"
                       "\t}\n"
                       "\t~NormalArray\n"
                       "\t{\n"
                       "\t\t0 0 2\n"
                       "\t}\n"
                       "}\n";
    spVertexSet* set = nullptr;
    ASSERT_TRUE(ReadText(text, [&](hrSerialiser& s) { spVertexSetSerialise(&set, s); }));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetAttributes(), 0x4005u);
    spVertexIteratorGroup group(*set, spVertexSet::Read);
    // The text says 1.0024, which is 200.48 steps of 0.005, so reading snaps it to 200 steps, or
    // 1.
    EXPECT_FLOAT_EQ(group.m_position[0].x, 1.0f);
    EXPECT_FLOAT_EQ(group.m_position[0].z, 3.0f);
    // The text holds a normal of length 2, which reading scales to length 1.
    EXPECT_EQ(group.m_normal[0].z, 1.0f);
    set->Unlock();
    spVertexIterator<float> intensity;
    set->LockIntensity(spVertexSet::Read, 0, 0, intensity);
    EXPECT_EQ(intensity[0], 0.5f);
    set->Unlock();
    set->Release();
}

TEST_F(spVertexSetTest, NormalsAreNormalisedAsTheyAreRead)
{
    // Binary: (0, 0, 2) becomes (0, 0, 1), (1e-19, 0, 0) becomes zero; written normals stay as they are.
    spVertexSet* set = NewSet(3, spVertexSet::Normal);
    {
        spVertexIterator<mlVector3D> normals;
        set->LockNormal(spVertexSet::Write, 0, 2, normals);
        normals[0] = mlVector3D(0.0f, 0.0f, 2.0f);
        // Its square is about 1e-38, below the smallest normal float, so there is no usable length
        // to divide by and the normal reads back as zero.
        normals[1] = mlVector3D(1e-19f, 0.0f, 0.0f);
        normals[2] = mlVector3D(0.0f, 0.0f, 0.0f);
        set->Unlock();
    }
    std::string bytes = Write(set);
    // The little-endian bytes of 2.0f, proof that writing did not normalise. The length is passed
    // because the string starts with zero bytes and would otherwise be taken as empty.
    EXPECT_NE(bytes.find(std::string("\0\0\0\x40", 4)), std::string::npos);
    set->Release();

    spVertexSet* read = nullptr;
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { spVertexSetSerialise(&read, s); }));
    ASSERT_NE(read, nullptr);
    spVertexIterator<mlVector3D> normals;
    read->LockNormal(spVertexSet::Read, 0, 2, normals);
    EXPECT_EQ(normals[0].z, 1.0f);
    EXPECT_EQ(normals[1].x, 0.0f);
    EXPECT_EQ(normals[2].z, 0.0f);
    read->Unlock();
    read->Release();

    // Text: zero stays zero.
    const char* text =
        "~VertexSet\n{\n\tVertexCount     1\n\tattributes      4\n\t(\"Normal\")\n\tVersion\t1\n\t\n"
        "\t~NormalArray\n\t{\n\t\t0 0 0\n\t}\n}\n";
    ASSERT_TRUE(ReadText(text, [&](hrSerialiser& s) { spVertexSetSerialise(&read, s); }));
    ASSERT_NE(read, nullptr);
    read->LockNormal(spVertexSet::Read, 0, 0, normals);
    EXPECT_EQ(normals[0].x, 0.0f);
    EXPECT_EQ(normals[0].z, 0.0f);
    read->Unlock();
    read->Release();
}

TEST_F(spVertexSetTest, TwoStageTextureCoordinatesTravelVertexByVertex)
{
    spVertexSet* set = NewSet(2, spVertexSet::TextureCoords | spVertexSet::TextureStages(2));
    {
        spVertexIterator<mlVector2D> coords;
        set->LockTextureCoords(spVertexSet::Write, 0, 1, coords);
        // The u value 10 * v + stage is different for each pair, giving 0, 1, 10 and 11, so a swap
        // of vertex and stage would show.
        for (int v = 0; v < 2; ++v)
            for (int stage = 0; stage < 2; ++stage)
                (&coords[v])[stage] = mlVector2D(static_cast<float>(10 * v + stage), 0.5f);
        set->Unlock();
    }
    std::string bytes = Write(set);
    set->Release();
    // Stage 0 then stage 1 of vertex 0, then of vertex 1.
    std::string expected;
    for (float u : {0.0f, 1.0f, 10.0f, 11.0f})
    {
        float pair[2] = {u, 0.5f};
        expected.append(reinterpret_cast<const char*>(pair), sizeof(pair));
    }
    // The four pairs must stand next to each other in this order; an array stored stage by stage
    // would hold 0, 10, 1, 11 and not match.
    EXPECT_NE(bytes.find(expected), std::string::npos);

    spVertexSet* read = nullptr;
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { spVertexSetSerialise(&read, s); }));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTextureStageCount(), 2);
    spVertexIterator<mlVector2D> coords;
    read->LockTextureCoords(spVertexSet::Read, 0, 1, coords);
    // The iterator steps over whole vertices, so the stage is reached by plain pointer indexing
    // from the vertex's first pair.
    EXPECT_EQ((&coords[1])[1].x, 11.0f);
    EXPECT_EQ((&coords[1])[0].x, 10.0f);
    read->Unlock();
    read->Release();
}

// The switch acts on reading: both sets are written before it is turned on, so the flag found
// afterwards cannot have come from the bytes.
TEST_F(spVertexSetTest, DirectNormalsSwitchAddsTheFlagToSetsWithNormals)
{
    spVertexSet* withNormals = NewSet(1, spVertexSet::Position | spVertexSet::Normal);
    spVertexSet* without = NewSet(1, spVertexSet::Position);
    std::string a = Write(withNormals);
    std::string b = Write(without);
    withNormals->Release();
    without->Release();
    g_spVertexSetUseDirectNormals = true;
    // Loops over pointers so that the comparison with &a below tells which of the two sets is
    // being read.
    for (const std::string* bytes : {&a, &b})
    {
        spVertexSet* read = nullptr;
        ASSERT_TRUE(ReadBinary(*bytes, [&](hrSerialiser& s) { spVertexSetSerialise(&read, s); }));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->HasAttribute(spVertexSet::DirectNormals), bytes == &a);
        read->Release();
    }
}

TEST_F(spVertexSetTest, AnotherBlockGivesNoSetAndConsumesNothing)
{
    std::string bytes = WriteBinary(
        [](hrSerialiser& s)
        {
            s.BeginBlock("Other");
            s.EndBlock();
        });
    // Any non-null pointer will do and it is not dereferenced: the test needs to see the call
    // overwrite it with null.
    spVertexSet* read = reinterpret_cast<spVertexSet*>(&bytes);
    // The two start values differ, so the comparison at the end fails if the lambda does not run.
    int before = -1;
    int after = -2;
    // The read as a whole still succeeds: finding another block is not an error, which lets a
    // caller try something else at the same position.
    ASSERT_TRUE(ReadBinary(bytes,
                           [&](hrSerialiser& s)
                           {
                               before = s.Tell();
                               spVertexSetSerialise(&read, s);
                               after = s.Tell();
                           }));
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(before, after);
}

TEST_F(spVertexSetTest, ReadFailsWithoutADeviceSetOrWithACountTheDataCannotHold)
{
    spVertexSet* set = NewSet(4, spVertexSet::Position | spVertexSet::Color);
    std::string bytes = Write(set);
    set->Release();

    // Without a maker the device cannot supply a set, so even undamaged bytes fail to read.
    m_device->SetVertexSetMaker(nullptr, nullptr);
    spVertexSet* read = nullptr;
    // Lets damaged data be reported through the return value; otherwise it would end the test
    // process.
    kswSetDamageIsFatal(false);
    EXPECT_FALSE(ReadBinary(bytes, [&](hrSerialiser& s) { spVertexSetSerialise(&read, s); }));
    EXPECT_EQ(read, nullptr);
    // The maker is put back so that the failures below come from the patched bytes and not from a
    // missing set.
    spTest::UseMemoryVertexSets(*m_device);

    // The count patched to more vertices than the bytes hold, and to a negative count.
    size_t at = bytes.find("VertexSet") + 10 + 1 + 4;
    // The bytes were written for 4 vertices, so 100000 asks for more than they hold. -1 is patched
    // in as 0xFFFFFFFF and must be refused before it is used as a size.
    for (int32_t count : {100000, -1})
    {
        // A new copy for each count, so that each read sees a single change.
        std::string damaged = bytes;
        hrTest::Put32(damaged, at, static_cast<uint32_t>(count));
        EXPECT_FALSE(ReadBinary(damaged, [&](hrSerialiser& s) { spVertexSetSerialise(&read, s); }));
        EXPECT_EQ(read, nullptr);
    }
    // A version above 1 fails the read and leaves no set behind.
    std::string newer = bytes;
    // The version stands eight bytes after the count; the count itself is left as written here.
    hrTest::Put32(newer, at + 8, 2u);
    EXPECT_FALSE(ReadBinary(newer, [&](hrSerialiser& s) { spVertexSetSerialise(&read, s); }));
    EXPECT_EQ(read, nullptr);
}

// Vertices 0 and 1 of the result come from a and vertex 2 from b. The result has the attributes of
// both, so each array that a lacks needs filler for its two vertices.
TEST_F(spVertexSetTest, MergeGivesTheFirstSetsVerticesWhiteWhenItHasNoColours)
{
    spVertexSet* a = NewSet(2, spVertexSet::Position);
    spVertexSet* b = NewSet(1, spVertexSet::Position | spVertexSet::Color | spVertexSet::Normal);
    {
        spVertexIteratorGroup ga(*a, spVertexSet::Write);
        ga.m_position[0] = mlVector3D(1, 2, 3);
        ga.m_position[1] = mlVector3D(4, 5, 6);
        a->Unlock();
        spVertexIteratorGroup gb(*b, spVertexSet::Write);
        gb.m_position[0] = mlVector3D(7, 8, 9);
        gb.m_color[0] = spColor(0.25f, 0.5f, 0.75f, 0.5f);
        gb.m_normal[0] = mlVector3D(0, 1, 0);
        b->Unlock();
    }
    spVertexSet* merged = spVertexSetUtility::MergeVertexSets(*a, *b);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetVertexCount(), 3);
    EXPECT_EQ(merged->GetAttributes(), a->GetAttributes() | b->GetAttributes());
    // The merge has to lock the result to fill it and must let go again before handing it over.
    EXPECT_FALSE(merged->IsLocked());
    spVertexIteratorGroup g(*merged, spVertexSet::Read);
    EXPECT_EQ(g.m_position[1].y, 5.0f);
    EXPECT_EQ(g.m_position[2].z, 9.0f);
    // Vertices 0 and 1 had no colour in a and get 1 in the checked channels, while vertex 2 keeps
    // b's 0.5 in green.
    EXPECT_EQ(g.m_color[0].r, 1.0f);
    EXPECT_EQ(g.m_color[1].a, 1.0f);
    EXPECT_EQ(g.m_color[2].g, 0.5f);
    EXPECT_EQ(g.m_normal[0].y, 0.0f);
    EXPECT_EQ(g.m_normal[2].y, 1.0f);
    merged->Unlock();
    for (spVertexSet* set : {a, b, merged})
        set->Release();
}

TEST_F(spVertexSetTest, TransformTurnsNormalsAndLeavesZeroNormalsZero)
{
    spVertexSet* set = NewSet(2, spVertexSet::Position | spVertexSet::Normal);
    // Gives the position of vertex 1 a value, as the block below leaves it unwritten and Transform
    // goes over the whole set.
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup g(*set, spVertexSet::Write);
        g.m_position[0] = mlVector3D(1, 0, 0);
        g.m_normal[0] = mlVector3D(1, 0, 0);
        g.m_normal[1] = mlVector3D(0, 0, 0);
        set->Unlock();
    }
    // A quarter turn about z and then a shift of 5 along z: position (1, 0, 0) becomes (0, 1, 5),
    // while the normal turns to (0, 1, 0) and takes no shift.
    mlTransform turn(mlQuaternion(mlAxis_Z, 1.5707963f), mlVector3D(0, 0, 5), 1.0f);
    set->Transform(turn);
    spVertexIteratorGroup g(*set, spVertexSet::Read);
    EXPECT_NEAR(g.m_normal[0].y, 1.0f, 1e-3f);
    EXPECT_NEAR(g.m_normal[0].x, 0.0f, 1e-3f);
    // Normalising a zero vector by dividing by its length would give NaN, which equals nothing and
    // would fail this check.
    EXPECT_EQ(g.m_normal[1].x, 0.0f);
    EXPECT_EQ(g.m_normal[1].y, 0.0f);
    EXPECT_NEAR(g.m_position[0].y, 1.0f, 1e-3f);
    EXPECT_NEAR(g.m_position[0].z, 5.0f, 1e-6f);
    set->Unlock();
    set->Release();
}

TEST_F(spVertexSetTest, DefaultsCopiesTolerancesAndValidation)
{
    spVertexSet* set = NewSet(2, spVertexSet::Position | spVertexSet::Normal | spVertexSet::Color |
                                     spVertexSet::Intensity | spVertexSet::TextureCoords);
    set->InitialiseDefaultAttributes();
    {
        spVertexAttributeArrayGroup copy(*set);
        EXPECT_EQ(copy.m_count, 2);
        // The defaults are a normal along +z, white, and texture coordinates of zero.
        EXPECT_EQ(copy.m_normals[1].z, 1.0f);
        EXPECT_EQ(copy.m_colors[1].b, 1.0f);
        EXPECT_EQ(copy.m_textureCoords[1].x, 0.0f);
    }
    {
        // Ends with its block, so the previous handler is back before the rest of the test runs.
        Reports reports;
        set->Validate();
        // Default values must pass, which ties the defaults to the validator: a zero or unscaled
        // default normal would show up here.
        EXPECT_TRUE(reports.m_messages.empty());
        spVertexIterator<mlVector3D> normals;
        set->LockNormal(spVertexSet::Write, 0, 1, normals);
        normals[1] = mlVector3D(0, 0, 2);
        // Called with the write lock still open; the IsLocked check below shows that Validate
        // leaves the set unlocked, so no Unlock call follows.
        set->Validate();
        ASSERT_EQ(reports.m_messages.size(), 1u);
        EXPECT_NE(reports.m_messages[0].find("vertex 1"), std::string::npos);
        // The magnitude is reported squared: length 2 prints as 4.
        EXPECT_NE(
            reports.m_messages[0].find("invalid vertex normal (non-normalised)\n(  0.000000,  0.000000,  "
                                       "2.000000) magnitude squared=  4.000000\n"),
            std::string::npos);
        EXPECT_FALSE(set->IsLocked());
    }
    set->Release();

    spVertexTolerances tolerances;
    EXPECT_EQ(tolerances.m_color, 0.004f);
    EXPECT_EQ(tolerances.m_boneWeight, 0.01f);
    tolerances.SetAllToMaximum();
    EXPECT_EQ(tolerances.m_position, 1e18f);
    uint32_t bits = 0;
    // Copies the bits with memcpy, because reading a float through a uint32_t pointer would break
    // the aliasing rules.
    std::memcpy(&bits, &tolerances.m_boneWeight, sizeof(bits));
    EXPECT_EQ(bits, 0x7DCCCCCCu);
}

TEST_F(spVertexSetTest, ReleaseOfASetHeldByCreatorAndOneHolderDeletesIt)
{
    // The counter is static and shared by all memory sets, so the test compares with its starting
    // value instead of with zero.
    int live = spTest::MemoryVertexSet::s_live;
    spVertexSet* set = NewSet(1, spVertexSet::Position);
    set->AddReference();
    EXPECT_EQ(spTest::MemoryVertexSet::s_live, live + 1);
    // Two references are counted here, the creator's and the added one, yet a single Release
    // deletes the set. The pointer must not be used after this call.
    set->Release();
    EXPECT_EQ(spTest::MemoryVertexSet::s_live, live);
}

} // namespace
