/*
 * Turns scene texts and OBJ meshes into binary scene chunks, then reads the bytes back through the
 * scene node factory and inspects the nodes. The writer has to leave the global factory shut down,
 * on success and on refusal, so a test starts it and registers the node types itself before it
 * reads. Texts are named relative to the host folder, while meshes are given by full path. The
 * last test packs byte strings into a zip and opens them by name through the archive class.
 */
#include "tools/SP_SceneChunkWriter.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/render/SP_TestVertexSet.h"

#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SurfaceProperties.h"

#include "files/HR_FileStream.h"
#include "files/HR_ZipArchive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{

// A plain node's record at the indent: transform, attributes and the two bounding volumes (none).
std::string Record(const std::string& tabs)
{
    std::string text = tabs + "Version\t3\n" + tabs + "position        ( 0 0 0 )\n" + tabs +
                       "rotation        ( 0 0 0 1 )\n" + tabs + "scale           1\n" + tabs +
                       "attributes      0\n";
    // The volume of type 1 comes before that of type 0. The indent is a parameter because the same
    // record is used one level deep for the chunk and two levels deep for its children.
    for (const char* type : {"1", "0"})
        text += tabs + "~BoundingVolume\n" + tabs + "{\n" + tabs + "\tVersion\t1\n" + tabs +
                "\tHasBoundingVolume\ttrue\n" + tabs + "\tType\t" + type + "\n" + tabs +
                "\tSphere Centre\t( 0 0 0 )\n" + tabs + "\tSphere Radius\t-1\n" + tabs + "}\n";
    return text;
}

// A chunk as the exporter gives it: the exporter's information and detail level 0.
const std::string c_chunkText =
    "~SceneNode \"chunk00\"\n{\n" + Record("\t") +
    "\t~InformationNode \"ExporterInfo\"\n\t{\n\t\tVersion\t2\n"
    "\t\t~IntegerDictionary\n\t\t{\n\t\t}\n\t\t~StringDictionary\n\t\t{\n\t\t}\n"
    "\t\t~BooleanDictionary\n\t\t{\n\t\t\t\"CoordinateSystemIsNative\" true\n\t\t}\n" +
    Record("\t\t") + "\t}\n\t~SceneNode \"L0\"\n\t{\n" + Record("\t\t") + "\t}\n}\n";

class spSceneChunkWriterTest : public hrTest::SerialiserFolder
{
protected:
    void TearDown() override
    {
        // Tests that read a chunk back leave the factory running, even when an ASSERT ends them
        // early. Those that only write never start it, hence the check.
        if (spSceneNodeFactory::IsRunning())
            spSceneNodeFactory::Shutdown();
        hrTest::SerialiserFolder::TearDown();
    }

    std::string ObjPath(const char* name, const std::string& text)
    {
        Write(name, text);
        return (m_top / name).string();
    }
};

TEST_F(spSceneChunkWriterTest, TheChunkReadsBackWithItsTexturedMesh)
{
    Write("host/chunk00.stxt", c_chunkText);
    // One face of four corners, each with its own texture coordinate, which has to come out as two
    // triangles over four shared vertices.
    const std::string quad = ObjPath("quad.obj", "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\n"
                                                 "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                                 "f 1/1 2/2 3/3 4/4\n");
    std::string bytes;
    kswString error;
    ASSERT_TRUE(spSceneChunkWriter::Write("chunk00.stxt", {{"L0", quad.c_str(), "floor", ""}}, bytes, error))
        << error.c_str();
    // The writer's factory went again.
    EXPECT_FALSE(spSceneNodeFactory::IsRunning());

    spSceneNodeFactory::Startup();
    // The reader creates nodes by class, so the types are registered after Startup and before the
    // first read.
    RegisterSceneNodeTypes();
    spTest::TestRenderDevice device;
    spTest::UseMemoryVertexSets(device);
    spTextureArchiveSimple textures;
    // This test provides no picture for "floor"; only the name of the texture is checked further
    // down.
    g_hackLoadTextures = false;
    spSceneNode* root = nullptr;
    ASSERT_TRUE(
        ReadBinary(bytes, [&](hrSerialiser& s) { root = spInternal_CreateSceneNodeFromSerialiser(s); }));
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName(), "chunk00");
    auto* info = static_cast<spInformationNode*>(root->FindNode("ExporterInfo"));
    ASSERT_NE(info, nullptr);
    // The static_cast checks nothing, so the type is compared before the node's own members are
    // used.
    EXPECT_TRUE(info->GetTypeInformation() == spInformationNode::GetStaticTypeInformation());
    EXPECT_TRUE(info->GetBoolean("CoordinateSystemIsNative"));
    spSceneNode* level = root->FindNode("L0");
    ASSERT_NE(level, nullptr);
    // The chunk text gives L0 no children, so its first child has to be the mesh that was added.
    auto* mesh = static_cast<spMeshSurface*>(level->GetFirstChild());
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->GetTypeInformation() == spMeshSurface::GetStaticTypeInformation());

    // Four vertices, two triangles, white, the texture named and the picture's corners.
    spVertexSet& set = *mesh->GetVertexSet();
    ASSERT_EQ(set.GetVertexCount(), 4);
    {
        // The inner block ends the life of the iterator group before the set is unlocked.
        spVertexIteratorGroup group(set, spVertexSet::Read);
        for (int i = 0; i < 4; ++i)
        {
            // The corners run (0,0), (2,0), (2,2), (0,2), in the order of the OBJ. Texture
            // coordinates are half the position, so vertex 2 has (1,1), and v is expected as
            // given, not flipped.
            const float x = i == 1 || i == 2 ? 2.0f : 0.0f;
            const float y = i >= 2 ? 2.0f : 0.0f;
            EXPECT_EQ(group.m_position[i].x, x) << i;
            EXPECT_EQ(group.m_position[i].y, y) << i;
            EXPECT_EQ(group.m_textureCoords[i].x, x / 2.0f) << i;
            EXPECT_EQ(group.m_textureCoords[i].y, y / 2.0f) << i;
            EXPECT_EQ(group.m_color[i].r, 1.0f) << i;
        }
    }
    set.Unlock();
    ASSERT_EQ(mesh->GetElementCount(), 1);
    const spMeshElement& element = mesh->GetElement(0);
    const spTexture* texture = element.GetSurfaceProperties()->GetTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), "floor");
    EXPECT_EQ(element.GetFaceSet()->GetIndexCount(), 6);
    // The nodes go while the texture archive and the device, both locals of this test, still
    // exist.
    delete root;
    g_hackLoadTextures = true;
}

// A level's BSP world is a scene text too: its tree comes through with its leaf and its surface's texture.
TEST_F(spSceneChunkWriterTest, ABspWorldTextWritesItsTree)
{
    std::stringstream text;
    // The temporary stream lives until the end of the statement, long enough for its buffer to be
    // copied. An unreadable source leaves the text empty.
    text << std::ifstream(std::string(ORV_SOURCE_DIR) + "/tests/data/gbsp_floor.stxt").rdbuf();
    Write("host/world.stxt", text.str());
    std::string bytes;
    kswString error;
    // With no meshes listed, all of the output comes from the text.
    ASSERT_TRUE(spSceneChunkWriter::Write("world.stxt", {}, bytes, error)) << error.c_str();

    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    // The tree class has a registration of its own, apart from the general node types.
    spxRegisterGBSPTree();
    spTextureArchiveSimple textures;
    spSceneNode* root = nullptr;
    ASSERT_TRUE(
        ReadBinary(bytes, [&](hrSerialiser& s) { root = spInternal_CreateSceneNodeFromSerialiser(s); }));
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->GetTypeInformation() == spxGBSPTree::GetStaticTypeInformation());
    const auto* tree = static_cast<const spxGBSPTree*>(root);
    // The whole tree is one leaf, so the root index is that leaf's index: the same -1 fetches it
    // below.
    EXPECT_EQ(tree->GetRootIndex(), -1);
    EXPECT_EQ(tree->GetLeafCount(), 1);
    ASSERT_EQ(tree->ElementCount(), 1);
    const spxGBSPLeaf* leaf = tree->GetConstLeaf(-1);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->m_vertexCount, 4);
    EXPECT_EQ(leaf->m_vertices[3].x, 10.0f);
    delete root;
}

TEST_F(spSceneChunkWriterTest, MissingPartsAreRefusedWithAMessage)
{
    Write("host/chunk00.stxt", c_chunkText);
    Write("host/bad.stxt", "~NoSuchNode \"x\"\n{\n}\n");
    const std::string quad = ObjPath("quad.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const std::string bad = ObjPath("bad.obj", "v 0 0 0\nf 1 1 1 x\n");
    // A fault in the text or its nodes is reported under the name of the text, a fault in a mesh
    // under the full path of the OBJ.
    const struct
    {
        const char* text;
        std::vector<spSceneChunkWriter::Mesh> meshes;
        std::string message;
    } cases[] = {
        {"missing.stxt", {}, "missing.stxt: cannot be read"},
        {"bad.stxt", {}, "bad.stxt: does not start with a node of a known class"},
        {"chunk00.stxt", {{"L1", quad.c_str(), "t", ""}}, "chunk00.stxt: no node \"L1\""},
        {"chunk00.stxt", {{"L0", bad.c_str(), "t", ""}}, bad + ": OBJ line 2: a corner names no position"},
    };
    for (const auto& c : cases)
    {
        std::string bytes = "untouched";
        kswString error;
        EXPECT_FALSE(spSceneChunkWriter::Write(c.text, c.meshes, bytes, error));
        EXPECT_EQ(std::string(error.c_str()), c.message);
        EXPECT_EQ(bytes, "untouched");
        // A refusal has to shut the factory down too, so that the next turn finds it stopped.
        EXPECT_FALSE(spSceneNodeFactory::IsRunning());
    }
}

TEST_F(spSceneChunkWriterTest, ZipEntriesOpenThroughTheArchive)
{
    // 70000 bytes is more than a 16-bit size can hold (65535).
    const std::string big = hrTest::Pattern(70000, 3);
    // The entries cover a plain name, a name with a folder and an entry without bytes. The last is
    // packed but not read back.
    Write("host/chunk.zip", spSceneChunkWriter::Zip({{"a.sbin", "first"}, {"dir/b.bin", big}, {"c", ""}}));
    // None of the entries exists as a file of its own, so the streams below can open them only
    // while this archive object is alive.
    hrZipArchive archive("chunk.zip", "");
    for (const auto& [name, bytes] :
         {std::pair<std::string, std::string>{"a.sbin", "first"}, {"dir/b.bin", big}})
    {
        hrBinaryFileInputStream stream(name.c_str());
        ASSERT_TRUE(stream.Good()) << name;
        std::string read(bytes.size(), '\0');
        stream.SerialiseData(read.data(), static_cast<int>(read.size()));
        EXPECT_TRUE(stream.Good());
        EXPECT_EQ(read, bytes) << name;
    }
}

} // namespace
