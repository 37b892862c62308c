// Vertex format changes on memory vertex sets of the recording device, and the legacy mesh classes
// read from scene data written by the test.
#include "game/particles/OV_MeshSupport.h"

#include "game/particles/OV_SceneNodeUtil.h"

#include "tests/render/scene/SP_MeshTestFixture.h"

#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_SceneSerialise.h"

#include "files/HR_Serialiser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{

// Builds meshes of three vertices with known values, changes their vertex format or writes and
// reads them back, and compares the result with those values. Filled makes a vertex set and MeshOf
// wraps it in a mesh, whose new set is locked and read after ovSetVertexFormat. For the legacy
// classes, CloneData copies a plain mesh into an old-style object, WriteTree turns that into bytes
// and ReadTree makes nodes of them. OldMaterialsMesh puts material data ahead of the mesh, with
// counts that may contradict it. The last test reads stored scene files instead.
constexpr uint32_t c_positions = spVertexSet::Position;
constexpr uint32_t c_normals = spVertexSet::Normal;
constexpr uint32_t c_colours = spVertexSet::Color;
constexpr uint32_t c_coords = spVertexSet::TextureCoords;
constexpr uint32_t c_intensity = spVertexSet::Intensity;
constexpr uint32_t c_twoStages = spVertexSet::TextureStages(2);

// Writes "MultipleMaterialsMesh" data as older files hold it: the two counts, as many colour blocks as
// asked, each of as many colours as asked, then the mesh.
class OldMaterialsMesh : public ovTolvinMultipleMaterialMeshDummy
{
public:
    // The first two numbers are what the data claims, the last two what it holds. Keeping them
    // apart lets a test write data that contradicts itself, such as 4 elements with 3 blocks.
    OldMaterialsMesh(int perElement, int elements, int blocks, int coloursPerBlock)
        : m_perElement(perElement), m_elements(elements), m_blocks(blocks), m_coloursPerBlock(coloursPerBlock)
    {
    }
    // Type information isn't overridden, so the data is written under the legacy class's type and
    // read back by that class's own SerialiseData, not by this one.
    void SerialiseData(hrSerialiser& s) override
    {
        spSerialise(s, m_perElement, "materialsPerElementCount");
        spSerialise(s, m_elements, "elementCount");
        for (int i = 0; i < m_blocks; ++i)
        {
            // The fixed part of the name is 16 characters; with up to 11 for an int and the
            // terminator that makes 28 of the 32.
            char name[32];
            std::snprintf(name, sizeof(name), "ElementMaterials%d", i);
            s.BeginBlock(name);
            for (int c = 0; c < m_coloursPerBlock; ++c)
            {
                spColor colour(0.25f * static_cast<float>(c), 0.5f, 1.0f, 1.0f);
                spSerialise(s, colour, nullptr);
            }
            s.EndBlock(hrSerialiser::c_defaultComment);
        }
        // Goes straight to the mesh's data: the direct base's version deals with the two counts
        // itself, and they are already written above.
        spMeshSurface::SerialiseData(s);
    }

private:
    int m_perElement;
    int m_elements;
    int m_blocks;
    int m_coloursPerBlock;
};

class ovMeshSupportTest : public spTest::MeshFixture
{
protected:
    void SetUp() override
    {
        MeshFixture::SetUp();
        ovRegisterLegacyMeshClasses();
    }

    // Three vertices in the format: positions (i, 2i, 3i), normals (0, 0, 1), colours (i / 4, ...),
    // intensity i / 2, texture stage s of vertex i (i, s + 10).
    static spVertexSet* Filled(uint32_t format)
    {
        spVertexSet* set = NewSet(3, format);
        spVertexIterator<mlVector3D> positions;
        spVertexIterator<mlVector3D> normals;
        spVertexIterator<spColor> colours;
        spVertexIterator<float> intensities;
        spVertexIterator<mlVector2D> coords;
        // The ranges include both ends, so 0 to 2 covers the three vertices. An attribute the
        // format lacks leaves its iterator invalid, which is why the loop asks IsValid before each
        // write.
        set->LockPosition(spVertexSet::Write, 0, 2, positions);
        set->LockNormal(spVertexSet::Write, 0, 2, normals);
        set->LockColor(spVertexSet::Write, 0, 2, colours);
        set->LockIntensity(spVertexSet::Write, 0, 2, intensities);
        set->LockTextureCoords(spVertexSet::Write, 0, 2, coords);
        for (int i = 0; i < 3; ++i)
        {
            const float f = static_cast<float>(i);
            if (positions.IsValid())
                positions[i].Set(f, 2 * f, 3 * f);
            if (normals.IsValid())
                normals[i].Set(0, 0, 1);
            if (colours.IsValid())
                colours[i] = spColor(f / 4, 0.5f, 1.0f, 1.0f);
            if (intensities.IsValid())
                intensities[i] = f / 2;
            // The iterator steps by vertex. A vertex's stages lie next to each other in memory, so
            // they are reached by indexing from the address of its first one: vertex 2 gets (2,
            // 10) and, with two stages, (2, 11).
            if (coords.IsValid())
                for (int stage = 0; stage < set->GetTextureStageCount(); ++stage)
                    (&coords[i])[stage] = mlVector2D(f, static_cast<float>(stage + 10));
        }
        set->Unlock();
        return set;
    }

    static spMeshSurface* MeshOf(spVertexSet* set)
    {
        const uint16_t triangle[] = {0, 1, 2};
        // The creation's reference stays beside the mesh's, as for a set read from a file.
        return new spMeshSurface(set, new spFaceSet(spFaceSet::TriangleList, triangle, 3));
    }
};

} // namespace

TEST_F(ovMeshSupportTest, NewFormatKeepsWhatBothFormatsHold)
{
    struct Change
    {
        const char* what;
        uint32_t from;
        uint32_t to;
    };
    const Change c_changes[] = {
        {"dropping normals", c_positions | c_normals | c_coords, c_positions | c_coords},
        {"one stage to two", c_positions | c_coords, c_positions | c_coords | c_twoStages},
        {"two stages to one", c_positions | c_coords | c_twoStages, c_positions | c_coords},
        {"colours and intensity kept", c_positions | c_colours | c_intensity, c_positions | c_colours | c_intensity | c_normals},
        {"adding colours", c_positions, c_positions | c_colours},
    };
    for (const Change& change : c_changes)
    {
        std::unique_ptr<spMeshSurface> mesh(MeshOf(Filled(change.from)));
        // The old set is still held by its creation's reference after the mesh lets go of it, so
        // the new set can't be given the same address and comparing the pointers stays meaningful.
        const spVertexSet* before = mesh->GetVertexSet();
        // The return value holds the bits that differ, whether gained or lost: dropping normals
        // gives c_normals, and so does adding them.
        EXPECT_EQ(ovSetVertexFormat(*mesh, change.to), change.from ^ change.to) << change.what;
        spVertexSet* set = mesh->GetVertexSet();
        ASSERT_NE(set, before) << change.what;
        EXPECT_EQ(set->GetAttributes(), change.to) << change.what;
        ASSERT_EQ(set->GetVertexCount(), 3) << change.what;
        spVertexIterator<mlVector3D> positions;
        spVertexIterator<mlVector3D> normals;
        spVertexIterator<spColor> colours;
        spVertexIterator<float> intensities;
        spVertexIterator<mlVector2D> coords;
        set->LockPosition(spVertexSet::Read, 0, 2, positions);
        set->LockNormal(spVertexSet::Read, 0, 2, normals);
        set->LockColor(spVertexSet::Read, 0, 2, colours);
        set->LockIntensity(spVertexSet::Read, 0, 2, intensities);
        set->LockTextureCoords(spVertexSet::Read, 0, 2, coords);
        for (int i = 0; i < 3; ++i)
        {
            const float f = static_cast<float>(i);
            EXPECT_EQ(positions[i].z, 3 * f) << change.what;
            if (normals.IsValid())
            {
                EXPECT_EQ(normals[i].z, (change.from & c_normals) != 0 ? 1.0f : 0.0f) << change.what;
            }
            if (colours.IsValid())
            {
                // A kept colour still has i / 4 in red, 0.5 for vertex 2; a colour the old set
                // didn't have reads as 0.
                EXPECT_EQ(colours[i].r, (change.from & c_colours) != 0 ? f / 4 : 0.0f) << change.what;
            }
            if (intensities.IsValid())
            {
                EXPECT_EQ(intensities[i], f / 2) << change.what;
            }
            if (coords.IsValid())
            {
                EXPECT_EQ(coords[i].x, f) << change.what;
                // 10 is the mark of stage 0, so going from two stages to one must keep the first
                // stage and not the second, whose mark is 11.
                EXPECT_EQ(coords[i].y, 10.0f) << change.what;
                // A stage only the new set has keeps its starting value.
                if (set->GetTextureStageCount() == 2)
                {
                    EXPECT_EQ((&coords[i])[1].y, 0.0f) << change.what;
                }
            }
        }
        set->Unlock();
    }
}

TEST_F(ovMeshSupportTest, SameFormatChangesNothingAndNoVertexSetIsFatal)
{
    std::unique_ptr<spMeshSurface> mesh(MeshOf(Filled(c_positions | c_normals)));
    const spVertexSet* before = mesh->GetVertexSet();
    EXPECT_EQ(ovSetVertexFormat(*mesh, c_positions | c_normals), 0u);
    EXPECT_EQ(mesh->GetVertexSet(), before);

    // A default-made mesh has no vertex set, which ends the process. The message has to reach
    // stderr for EXPECT_DEATH to match it.
    spMeshSurface empty;
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovSetVertexFormat(empty, c_positions);
        },
        "ovSetVertexFormat\\(\\) -- Vertex set has been deleted");
}

TEST_F(ovMeshSupportTest, LegacyClassesReadAsMeshSurfaces)
{
    // The plain mesh, and the same mesh under the old names, with 2 x 3 material colours ahead.
    std::unique_ptr<spMeshSurface> plain(MeshOf(Filled(c_positions | c_coords)));
    std::unique_ptr<ovTolvinMeshDummy> tolvin(new ovTolvinMeshDummy);
    plain->CloneData(tolvin.get());
    std::unique_ptr<OldMaterialsMesh> old(new OldMaterialsMesh(2, 3, 3, 2));
    plain->CloneData(old.get());
    const std::string plainBytes = WriteTree(*plain);

    for (spSceneNode* source : {static_cast<spSceneNode*>(tolvin.get()), static_cast<spSceneNode*>(old.get())})
    {
        // Starts as the wrong answer, so a read that doesn't set it fails.
        bool good = false;
        std::unique_ptr<spSceneNode> read(ReadTree(WriteTree(*source), &good));
        ASSERT_TRUE(good);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->GetTypeInformation() == source->GetTypeInformation());
        spMeshSurface* mesh = ovSceneNodeUtil::CastToMeshSurface(*read);
        ASSERT_NE(mesh, nullptr);
        // Read back as a plain mesh, it writes the plain mesh's bytes.
        std::unique_ptr<spMeshSurface> again(new spMeshSurface);
        // Cloning into a plain mesh leaves the legacy type behind, so the bytes can be compared.
        // For the old materials mesh they match only if its colour blocks were read past exactly
        // and left no trace in the mesh.
        mesh->CloneData(again.get());
        EXPECT_EQ(WriteTree(*again), plainBytes);
    }
}

TEST_F(ovMeshSupportTest, DamagedMaterialCountsFailTheRead)
{
    std::unique_ptr<spMeshSurface> plain(MeshOf(Filled(c_positions)));
    struct Counts
    {
        const char* what;
        int perElement;
        int elements;
        int blocks;
        int coloursPerBlock;
        bool good;
    };
    // Zero colours per element needs no blocks, whatever the element count. Negative counts are
    // refused, and so are counts with too little data behind them: 4 elements over 3 blocks, 3
    // colours over a block of 2, or 2147483647 of either.
    const Counts c_counts[] = {
        {"as counted", 1, 2, 2, 1, true},
        {"no colours, no blocks", 0, 5, 0, 0, true},
        {"negative colour count", -1, 2, 0, 0, false},
        {"negative element count", 2, -3, 0, 0, false},
        {"a block missing", 2, 4, 3, 2, false},
        {"a huge element count", 1, 0x7FFFFFFF, 1, 1, false},
        {"too few colours", 3, 1, 1, 2, false},
        {"a huge colour count", 0x7FFFFFFF, 1, 1, 2, false},
    };
    // Damage now comes back through the flag instead of ending the process. This is set back after
    // the loop, since the death check below needs damage to be fatal.
    kswSetDamageIsFatal(false);
    for (const Counts& c : c_counts)
    {
        OldMaterialsMesh old(c.perElement, c.elements, c.blocks, c.coloursPerBlock);
        plain->CloneData(&old);
        // Preset to the opposite of the expected result, so the check fails if ReadTree leaves the
        // flag alone.
        bool good = !c.good;
        std::unique_ptr<spSceneNode> read(ReadTree(WriteTree(old), &good));
        EXPECT_EQ(good, c.good) << c.what;
    }
    kswSetDamageIsFatal(true);

    OldMaterialsMesh negative(-1, 2, 0, 0);
    plain->CloneData(&negative);
    // Written outside the death statement, so that only the read can end the process there. The
    // message lists colours per element first, then elements.
    const std::string bytes = WriteTree(negative);
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            delete ReadTree(bytes);
        },
        "ovTolvinMultipleMaterialMeshDummy::SerialiseData\\(\\) -- bad material counts \\(-1, 2\\)");
}

TEST_F(ovMeshSupportTest, SceneFileSeedsReadInBothForms)
{
    struct Seed
    {
        const char* file;
        const spTypeInformation& type;
    };
    const Seed c_seeds[] = {{"legacy_tolvin.stxt", ovTolvinMeshDummy::GetStaticTypeInformation()},
                            {"legacy_tolvin.sbin", ovTolvinMeshDummy::GetStaticTypeInformation()},
                            {"legacy_materials.stxt", ovTolvinMultipleMaterialMeshDummy::GetStaticTypeInformation()},
                            {"legacy_materials.sbin", ovTolvinMultipleMaterialMeshDummy::GetStaticTypeInformation()}};
    for (const Seed& seed : c_seeds)
    {
        std::string path = ORV_SOURCE_DIR "/tests/data/fuzz/scene_file/";
        path += seed.file;
        std::ifstream file(path, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        spSceneNode* root = nullptr;
        // The result leaves the callback through root, captured by reference; node takes ownership
        // right after the read, so a later failed assert doesn't leak the tree.
        const auto read = [&](hrSerialiser& s) { root = spInternal_CreateSceneNodeFromSerialiser(s); };
        const bool text = std::string(seed.file).find(".stxt") != std::string::npos;
        EXPECT_TRUE(text ? ReadText(bytes.str(), read) : ReadBinary(bytes.str(), read)) << seed.file;
        std::unique_ptr<spSceneNode> node(root);
        ASSERT_NE(node, nullptr) << seed.file;
        EXPECT_TRUE(node->GetTypeInformation() == seed.type) << seed.file;
        const spMeshSurface* mesh = ovSceneNodeUtil::CastToMeshSurface(*node);
        ASSERT_NE(mesh, nullptr) << seed.file;
        EXPECT_EQ(mesh->GetElementCount(), 2) << seed.file;
        ASSERT_NE(mesh->GetVertexSet(), nullptr) << seed.file;
        EXPECT_EQ(mesh->GetVertexSet()->GetVertexCount(), 4) << seed.file;
        // The conditional keeps a null pointer out of std::string: without a child the name is
        // empty and the comparison fails. The child also shows that the tree was read beyond the
        // mesh itself.
        EXPECT_EQ(std::string(node->GetFirstChild() != nullptr ? node->GetFirstChild()->GetName() : ""), "lid")
            << seed.file;
    }
}
