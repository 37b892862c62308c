/*
 * Checks the scene file format by comparing bytes and fields in both directions, for binary and
 * for text. Expected files are built by hand from the block helpers, so a mistake shared by the
 * writer and the reader still shows. Trees are read along two paths that must agree: in one piece
 * from a serialiser, and through a stream connection that works on a file in updates. The fixture
 * starts the node factory and registers an extra class whose fields exercise the field functions.
 * Later tests cover older and newer versions, unknown classes, damaged files and the stripping of
 * names.
 */
#include "SP_SceneFileBytes.h"
#include "SP_SceneTestFixture.h"

#include "tests/files/HR_SerialiserFixture.h"

#include "render/device/SP_NameRegistry.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_SceneStreamConnection.h"

#include "support/KSW_Time.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"
#include "support/SP_Color.h"

#include <cstring>
#include <string>

namespace
{

using hrTest::Int32;
using hrTest::Raw;
using spTest::Block;
using spTest::c_infinite;
using spTest::Float;
using spTest::Record;
using spTest::Volume;

// A node class with fields of every field function, written before the base record so that the
// stream connection can read it.
class FieldNode : public spSceneNode
{
    // The factory's entry and its class-name lookup both go by this type information, not by the
    // registered name.
    SP_DECLARE_TYPE(FieldNode)

public:
    // The same calls write and read, so their order is the file's layout. Binary records carry
    // values without field names: a field is found by its position alone, and moving a line
    // changes the format.
    void SerialiseData(hrSerialiser& s) override
    {
        spSerialise(s, m_colour, "colour");
        spSerialiseColorPacked(s, m_packed, "packed");
        spSerialise(s, m_direction, "direction");
        spSerialise(s, m_spin, "spin");
        spSerialise(s, m_count, "count");
        spSerialise(s, m_range, "range");
        spSerialise(s, m_enabled, "enabled");
        spSceneNode::SerialiseData(s);
    }
    // The destination must already be a FieldNode, since the cast is unchecked. A field added to
    // SerialiseData has to be copied here as well, or a clone writes other bytes than its source.
    void CloneData(spSceneNode* destination) const override
    {
        spSceneNode::CloneData(destination);
        auto* copy = static_cast<FieldNode*>(destination);
        copy->m_colour = m_colour;
        copy->m_packed = m_packed;
        copy->m_direction = m_direction;
        copy->m_spin = m_spin;
        copy->m_count = m_count;
        copy->m_range = m_range;
        copy->m_enabled = m_enabled;
    }

    // Each field is given a value other than its default on one of LevelTree's nodes, so a field
    // lost on the way shows up in the round trip.
    spColor m_colour = spColorWhite;
    uint32_t m_packed = 0xFF808080u;
    mlVector3D m_direction = mlVector3D(0, 0, -1);
    mlQuaternion m_spin = mlQuaternionIdentity;
    int m_count = 0;
    float m_range = 1.0f;
    bool m_enabled = false;
};

class spSceneFileTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        // The name in files is "Field", while the type calls itself "FieldNode"; the tests rely on
        // the two being different.
        spSceneNodeFactory::RegisterClass("Field", FieldNode::GetStaticTypeInformation(),
                                          &spSceneNodeMakerTemplate<FieldNode>::CreateInstance);
    }
    void TearDown() override
    {
        spSceneNodeFactory::Shutdown();
        // These settings are shared by the whole process and some tests change them, so they are
        // put back here even when a test stops early.
        spSceneManager::SetDefaultOptimisations(0);
        spSceneNodeSerialisationState::fatalErrorOnUnknownNodeTypes = false;
        hrTest::SerialiserFolder::TearDown();
    }

    static std::string WriteTree(spSceneNode& root)
    {
        return WriteBinary([&](hrSerialiser& s) { root.Serialise(s); }, 1 << 16);
    }

    // Reads one tree from the bytes in one piece; null when the stream failed.
    static spSceneNode* ReadTree(const std::string& bytes)
    {
        // The lambda stores the root before the stream's result is known. A root may therefore
        // exist although the read failed, and it is deleted below. On success the caller owns the
        // tree.
        spSceneNode* root = nullptr;
        bool good =
            ReadBinary(bytes, [&](hrSerialiser& s) { root = spInternal_CreateSceneNodeFromSerialiser(s); });
        if (!good)
        {
            delete root;
            return nullptr;
        }
        return root;
    }

    // Reads the file through a stream connection; the root or null, and the status.
    spSceneNode* Connect(const std::string& baseName, spSceneFileFormat format, spSceneStreamStatus expected)
    {
        // The connection takes a base name and adds the extension that belongs to the format, so
        // "level" in binary is host/level.sbin.
        spSceneStreamConnection connection(baseName.c_str(), format);
        // One Update with the default budgets is expected to get through the whole file.
        connection.Update();
        EXPECT_TRUE(connection.IsFinished());
        EXPECT_EQ(connection.GetStatus(), expected);
        // The tree does not go with the connection, which ends here; the caller has to delete it.
        return connection.GetSceneNode();
    }
};

// The two plain nodes of the format's worked example: "root" with the child "lamp" at (0, 2, 0).
spSceneNode* WorkedExampleTree()
{
    spSceneNode* root = spTest::MakeNode("root");
    spSceneNode* lamp = spTest::MakeNode("lamp", root);
    lamp->SetPosition(mlVector3D(0, 2, 0));
    return root;
}

std::string WorkedExampleBytes()
{
    // Flags 6 leave the lowest bit clear, and the three position floats follow. The root's flags
    // of 7 store no transform at all. A radius of -1 is an empty volume. The lamp's block goes
    // inside the root's contents, so the root's length covers it.
    std::string lamp =
        Block("SceneNode", "lamp", Record(3, 6, Float(0) + Float(2) + Float(0), 0, -1.0f, c_infinite));
    return "KELP" + Block("SceneNode", "root", Record(3, 7, "", 0, -1.0f, c_infinite, lamp));
}

TEST_F(spSceneFileTest, WorkedExampleByteForByteInBinary)
{
    spSceneNode* tree = WorkedExampleTree();
    EXPECT_EQ(WriteTree(*tree), WorkedExampleBytes());
    delete tree;

    spSceneNode* read = ReadTree(WorkedExampleBytes());
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetName(), "root");
    // An identity transform is not kept as a matrix: the root has none after loading.
    EXPECT_EQ(read->GetLocalToParentTransform(), nullptr);
    ASSERT_EQ(read->GetChildCount(), 1);
    spSceneNode* lamp = read->GetFirstChild();
    EXPECT_STREQ(lamp->GetName(), "lamp");
    EXPECT_EQ(lamp->GetPosition().y, 2.0f);
    EXPECT_EQ(lamp->GetDepth(), 1);
    // The file holds attributes 0. The bits of 0xF2 are those a freshly made node has, and loading
    // leaves them in place.
    EXPECT_EQ(lamp->GetAttributes(), 0xF2u);
    EXPECT_EQ(lamp->GetBoundingVolume().GetType(), spBoundingVolumeType_Zero);
    EXPECT_EQ(lamp->GetBoundingVolumeTree().GetType(), spBoundingVolumeType_Infinite);
    delete read;
}

TEST_F(spSceneFileTest, OnlyTheFileAttributeBitsTravel)
{
    spSceneNode node;
    node.SetAttributes(0xFFFFFFFFu);
    std::string bytes = WriteTree(node);
    // With all 32 bits set on the node, just the bits of 0xFFFF0800 are written.
    EXPECT_EQ(bytes, "KELP" + Block("SceneNode", "", Record(3, 7, "", 0xFFFF0800u, -1.0f, c_infinite)));

    // The reader applies the same mask: a file with all bits set still yields only 0xFFFF0800 on
    // top of the defaults 0xF2. The visible bit is in neither, so a file cannot switch it on.
    std::string all = "KELP" + Block("SceneNode", "", Record(3, 7, "", 0xFFFFFFFFu, -1.0f, c_infinite));
    spSceneNode* read = ReadTree(all);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetAttributes(), 0xFFFF0800u | 0xF2u);
    EXPECT_FALSE(read->HasAttribute(spSceneNodeAttribute_Visible));
    delete read;
}

TEST_F(spSceneFileTest, OlderRecordVersionsLackAttributesAndTreeVolume)
{
    struct Case
    {
        int version;
        uint32_t attributes;
        spBoundingVolumeType tree;
    };
    // All three records are built from the same arguments, but the helper leaves out what a
    // version lacks. Version 1 has neither attributes nor tree volume, and the tree volume stays
    // infinite. Version 2 adds the tree volume, and version 3 the attributes: 0x10000 | 0xF2 =
    // 0x100F2.
    for (Case c : {Case{1, 0xF2u, spBoundingVolumeType_Infinite}, Case{2, 0xF2u, spBoundingVolumeType_Sphere},
                   Case{3, 0x100F2u, spBoundingVolumeType_Sphere}})
    {
        std::string bytes = "KELP" + Block("SceneNode", "n", Record(c.version, 7, "", 0x10000u, 4.0f, 9.0f));
        spSceneNode* read = ReadTree(bytes);
        ASSERT_NE(read, nullptr) << c.version;
        EXPECT_EQ(read->GetAttributes(), c.attributes) << c.version;
        EXPECT_EQ(read->GetBoundingVolume().GetSphereRadius(), 4.0f);
        EXPECT_EQ(read->GetBoundingVolumeTree().GetType(), c.tree) << c.version;
        delete read;
    }
}

TEST_F(spSceneFileTest, NewerRecordVersionIsFatal)
{
    // Version 4 is one above the newest the code knows.
    std::string bytes = "KELP" + Block("SceneNode", "n", Record(4, 7, "", 0, -1.0f, c_infinite));
    EXPECT_DEATH((hrTest::FatalToStderr(), ReadTree(bytes)),
                 "Data version \\(00000004\\) is more recent than code version \\(00000003\\)");
    // Reported as damage when damage is not fatal.
    kswSetDamageIsFatal(false);
    EXPECT_EQ(ReadTree(bytes), nullptr);
}

TEST_F(spSceneFileTest, VersionCompatibilities)
{
    // The stream holds a version number and nothing else, so each call below reads the same 4.
    std::string four = "KELP" + Int32(4);
    int read = 0;
    EXPECT_TRUE(ReadBinary(four, [&](hrSerialiser& s)
                           { read = spSerialiseVersion(s, 5, spVersionCompatibility_AtMost); }));
    // The result is the version found in the file, 4, not the 5 asked for; callers can branch on
    // it to read older records.
    EXPECT_EQ(read, 4);
    EXPECT_TRUE(
        ReadBinary(four, [&](hrSerialiser& s) { spSerialiseVersion(s, 4, spVersionCompatibility_Exact); }));
    EXPECT_DEATH(
        (hrTest::FatalToStderr(),
         ReadBinary(four, [](hrSerialiser& s) { spSerialiseVersion(s, 5, spVersionCompatibility_Exact); })),
        "Data version \\(00000004\\) does not match code version \\(00000005\\)");
    // The versions are equal, 4 and 4, which passes under Exact; with the value 2 the read still
    // ends in an error.
    EXPECT_DEATH((hrTest::FatalToStderr(),
                  ReadBinary(four, [](hrSerialiser& s)
                             { spSerialiseVersion(s, 4, static_cast<spVersionCompatibility>(2)); })),
                 "is more recent than");
}

TEST_F(spSceneFileTest, BoundingVolumeBlocks)
{
    struct Case
    {
        std::string block;
        spBoundingVolumeType type;
        float radius;
    };
    // A radius beyond the infinite one, such as 3.5e37, is brought down to it. A negative one
    // becomes -1 and an empty volume, while exactly 0 remains a sphere.
    const Case cases[] = {
        {Volume(c_infinite), spBoundingVolumeType_Infinite, c_infinite},
        {Volume(3.5e37f), spBoundingVolumeType_Infinite, c_infinite},
        {Volume(-0.5f, 1, true, 4.0f), spBoundingVolumeType_Zero, -1.0f},
        {Volume(0.0f, 1, true, 4.0f), spBoundingVolumeType_Sphere, 0.0f},
        // No volume, or another version: unchanged.
        {Volume(1.0f, 1, false), spBoundingVolumeType_Sphere, 7.0f},
        {Volume(1.0f, 0), spBoundingVolumeType_Sphere, 7.0f},
    };
    for (const Case& c : cases)
    {
        // Starts as a sphere of radius 7, a value none of the blocks hold, so an untouched volume
        // can be told from one that was read.
        spBoundingVolume volume(mlVector3D(1, 1, 1), 7.0f);
        EXPECT_TRUE(
            ReadBinary("KELP" + c.block, [&](hrSerialiser& s) { spSerialiseBoundingVolume(s, volume); }));
        EXPECT_EQ(volume.GetType(), c.type);
        EXPECT_EQ(volume.GetSphereRadius(), c.radius);
    }
}

TEST_F(spSceneFileTest, UnregisteredClassBecomesAPlaceholderInAConnectionAndIsLeftOutOtherwise)
{
    // root: a, Mystery (with a child), b.
    std::string plain = Record(3, 7, "", 0, -1.0f, c_infinite);
    // The unknown block has a child inside it, so skipping has to follow the length of the outer
    // block rather than stop at the first inner one.
    std::string mystery =
        Block("Mystery", "m", Record(3, 7, "", 0, -1.0f, c_infinite, Block("SceneNode", "deep", plain)));
    std::string file =
        "KELP" + Block("SceneNode", "root",
                       Record(3, 7, "", 0, -1.0f, c_infinite,
                              Block("SceneNode", "a", plain) + mystery + Block("SceneNode", "b", plain)));
    Write("host/mystery.sbin", file);

    spSceneNode* root = Connect("mystery", spSceneFileFormat_Binary, spSceneStreamStatus_Finished);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetChildCount(), 3);
    EXPECT_STREQ(root->GetChild(0)->GetName(), "a");
    EXPECT_STREQ(root->GetChild(1)->GetName(), "Mystery [unsupported]");
    // The child inside the unknown block is not built; the placeholder marks the place and nothing
    // more.
    EXPECT_EQ(root->GetChild(1)->GetChildCount(), 0);
    // Finding "b" whole shows that reading went on exactly at the end of the skipped block.
    EXPECT_STREQ(root->GetChild(2)->GetName(), "b");
    EXPECT_EQ(spSceneNodeSerialisationState::classNameForLastUnsupportedNode, "Mystery");
    delete root;

    root = ReadTree(file);
    ASSERT_NE(root, nullptr);
    // Read in one piece, the unknown node leaves no placeholder, so "b" moves up from index 2 to
    // 1.
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_STREQ(root->GetChild(1)->GetName(), "b");
    delete root;

    // The setting is static and stays on until TearDown turns it off.
    spSceneNodeSerialisationState::fatalErrorOnUnknownNodeTypes = true;
    EXPECT_DEATH((hrTest::FatalToStderr(), ReadTree(file)),
                 "unknown scene node class: \"Mystery\" -- fatal error.");
}

TEST_F(spSceneFileTest, EmptyClassNameIsFatal)
{
    // An empty class name ends the load even without the setting that makes unknown classes fatal.
    std::string file = "KELP" + Block("", "x", Record(3, 7, "", 0, -1.0f, c_infinite));
    EXPECT_DEATH((hrTest::FatalToStderr(), ReadTree(file)), "illegal scene node class \\(empty string\\)");
}

TEST_F(spSceneFileTest, FactoryNamesAreCaseSensitive)
{
    EXPECT_EQ(spSceneNodeFactory::CreateInstance("scenenode"), nullptr);
    spSceneNode* node = spSceneNodeFactory::CreateInstance("SceneNode");
    ASSERT_NE(node, nullptr);
    delete node;
    EXPECT_EQ(spSceneNodeFactory::FindTypeClassName(FieldNode::GetStaticTypeInformation()), "Field");
    // A derived class that is not registered itself has no name.
    struct Derived : FieldNode
    {
        // With type information of its own, Derived no longer matches the entry of its base; the
        // lookup does not climb to "Field".
        SP_DECLARE_TYPE(Derived)
    };
    EXPECT_EQ(spSceneNodeFactory::FindTypeClassName(Derived::GetStaticTypeInformation()), "");
    // The later registration of a name wins.
    spSceneNodeFactory::RegisterClass("Field", FieldNode::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spSceneNode>::CreateInstance);
    node = spSceneNodeFactory::CreateInstance("Field");
    // The name "Field" now makes a plain node, as the second registration replaced the maker.
    EXPECT_EQ(spInternal_GetSceneNodeTypeString(node), "spSceneNode");
    delete node;
    spSceneNodeFactory::Shutdown();
    EXPECT_EQ(spSceneNodeFactory::CreateInstance("SceneNode"), nullptr);
    // Started again because TearDown shuts the factory down and expects to find it running.
    spSceneNodeFactory::Startup();
}

// A tree standing for a level part: a camera, a light and a mesh under a root, each with its own
// transform, volumes and fields.
spSceneNode* LevelTree()
{
    // The order of the children matters to the name-stripping test, which takes the camera, light
    // and mesh as 0, 1 and 2. The caller deletes the tree.
    spSceneNode* root = spTest::MakeNode("level");
    root->SetBoundingVolumeTree(spBoundingVolume(mlVector3D(0, 0, 5), 120.0f));
    FieldNode* camera = new FieldNode;
    camera->SetName("camera");
    camera->SetParent(root);
    camera->SetPosition(mlVector3D(0, -10, 2));
    camera->SetOrientation(mlQuaternion(mlAxis_Z, 0.5f));
    camera->m_range = 10000.0f;
    camera->m_count = 90;
    FieldNode* light = new FieldNode;
    light->SetName("light");
    light->SetParent(root);
    light->m_colour = spColor(1.0f, 0.5f, 0.25f, 1.0f);
    light->m_packed = 0x80FF4020u;
    light->m_direction = mlVector3D(0.0f, 0.6f, -0.8f);
    light->m_enabled = true;
    // 0x10000 and the keep-name bit are among those written to a file, so both survive the round
    // trip; the default bits are not written but come back with the new node.
    light->SetAttributes(spSceneNodeAttribute_Default | spSceneNodeAttribute_KeepName | 0x10000u);
    FieldNode* mesh = new FieldNode;
    mesh->SetName("mesh");
    mesh->SetParent(root);
    mesh->SetScale(2.5f);
    mesh->m_spin = mlQuaternion(mlAxis_X, 1.0f);
    mesh->SetBoundingVolume(spBoundingVolume(mlVector3D(1, 2, 3), 4.0f));
    // Slightly larger than the node's own volume of 4, so that swapping the two blocks would
    // change the result.
    mesh->SetBoundingVolumeTree(spBoundingVolume(mlVector3D(1, 2, 3), 4.5f));
    spTest::MakeNode("socket", mesh)->SetPosition(mlVector3D(0, 0, 1));
    return root;
}

TEST_F(spSceneFileTest, TreeToBinaryToTreeRoundTrips)
{
    spSceneNode* tree = LevelTree();
    std::string bytes = WriteTree(*tree);
    delete tree;
    Write("host/level.sbin", bytes);

    spSceneNode* whole = ReadTree(bytes);
    ASSERT_NE(whole, nullptr);
    // Writing the tree again and comparing bytes covers every stored field of every node in one
    // check. It cannot notice a field that is missing from both writing and reading, which is why
    // some fields are also compared directly below.
    EXPECT_EQ(WriteTree(*whole), bytes);
    spSceneNode* streamed = Connect("level", spSceneFileFormat_Binary, spSceneStreamStatus_Finished);
    ASSERT_NE(streamed, nullptr);
    EXPECT_EQ(WriteTree(*streamed), bytes);

    auto* light = static_cast<FieldNode*>(streamed->FindNode("light"));
    ASSERT_NE(light, nullptr);
    // Confirms that the factory made a FieldNode out of the name "Field", and so that the cast
    // above holds.
    EXPECT_EQ(spInternal_GetSceneNodeTypeString(light), "FieldNode");
    EXPECT_EQ(light->m_packed, 0x80FF4020u);
    EXPECT_EQ(light->m_colour.g, 0.5f);
    EXPECT_TRUE(light->m_enabled);
    // The socket hangs under the mesh, which hangs under the root: depth 2.
    EXPECT_EQ(streamed->FindNode("socket")->GetDepth(), 2);
    // Clones write the same bytes.
    spSceneNode* copy = streamed->CloneTree();
    EXPECT_EQ(WriteTree(*copy), bytes);
    delete copy;
    delete streamed;
    delete whole;
}

// The worked example as text, written by hand.
const char* const c_workedExampleText = "// two plain nodes\n"
                                        "~SceneNode \"root\"\n"
                                        "{\n"
                                        "\tVersion\t3\n"
                                        "\tposition        ( 0 0 0 )\n"
                                        "\trotation        ( 0 0 0 1 )\n"
                                        "\tscale           1\n"
                                        "\tattributes      0\n"
                                        "\t~BoundingVolume\n"
                                        "\t{\n"
                                        "\t\tVersion\t1\n"
                                        "\t\tHasBoundingVolume\ttrue\n"
                                        "\t\tType\t1\n"
                                        "\t\tSphere Centre\t( 0 0 0 )\n"
                                        "\t\t\n"
                                        "\t\tSphere Radius\t-1\n"
                                        "\t}\n"
                                        "\t~BoundingVolume\n"
                                        "\t{\n"
                                        "\t\tVersion\t1\n"
                                        "\t\tHasBoundingVolume\ttrue\n"
                                        "\t\tType\t1\n"
                                        "\t\tSphere Centre\t( 0 0 0 )\n"
                                        "\t\t\n"
                                        "\t\tSphere Radius\t3.4028235e37\n"
                                        "\t}\n"
                                        "\t\n"
                                        "\t~SceneNode \"lamp\"\n"
                                        "\t{\n"
                                        "\t\tVersion\t3\n"
                                        "\t\tposition        ( 0 2 0 )\n"
                                        "\t\trotation        ( 0 0 0 1 )\n"
                                        "\t\tscale           1\n"
                                        "\t\tattributes      0\n"
                                        "\t\t~BoundingVolume\n"
                                        "\t\t{\n"
                                        "\t\t\tVersion\t1\n"
                                        "\t\t\tHasBoundingVolume\ttrue\n"
                                        "\t\t\tType\t1\n"
                                        "\t\t\tSphere Centre\t( 0 0 0 )\n"
                                        "\t\t\t\n"
                                        "\t\t\tSphere Radius\t-1\n"
                                        "\t\t}\n"
                                        "\t\t~BoundingVolume\n"
                                        "\t\t{\n"
                                        "\t\t\tVersion\t1\n"
                                        "\t\t\tHasBoundingVolume\ttrue\n"
                                        "\t\t\tType\t1\n"
                                        "\t\t\tSphere Centre\t( 0 0 0 )\n"
                                        "\t\t\t\n"
                                        "\t\t\tSphere Radius\t3.4028235e37\n"
                                        "\t\t}\n"
                                        "\t}\n"
                                        "}\n";

TEST_F(spSceneFileTest, HandWrittenTextReadsIntoTheSameTree)
{
    Write("host/example.stxt", c_workedExampleText);
    spSceneNode* streamed = Connect("example", spSceneFileFormat_Text, spSceneStreamStatus_Finished);
    ASSERT_NE(streamed, nullptr);
    // The text is compared by writing the loaded tree as binary, so spacing and the comment line
    // play no part. The written radius 3.4028235e37 has to come out as the infinite radius for the
    // bytes to match.
    EXPECT_EQ(WriteTree(*streamed), WorkedExampleBytes());
    delete streamed;

    spSceneNode* whole = nullptr;
    EXPECT_TRUE(ReadText(c_workedExampleText,
                         [&](hrSerialiser& s) { whole = spInternal_CreateSceneNodeFromSerialiser(s); }));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(WriteTree(*whole), WorkedExampleBytes());
    delete whole;
}

TEST_F(spSceneFileTest, ConnectionCountersAndMissingFile)
{
    Write("host/example.sbin", WorkedExampleBytes());
    {
        spSceneStreamConnection connection("example", spSceneFileFormat_Binary);
        // The scene's stream profiler times the work: idle after opening, a closed period after each Update.
        EXPECT_EQ(spSceneStreamPerformance::s_profiler.GetCurrentTask(), 3);
        EXPECT_EQ(connection.GetStatus(), spSceneStreamStatus_Reading);
        // Opening the connection already reads the root, so one node is counted before the first
        // Update.
        ASSERT_NE(connection.GetSceneNode(), nullptr);
        EXPECT_EQ(connection.GetCounter(spSceneStreamConnection::Counter_Nodes), 1);
        EXPECT_EQ(connection.GetCounter(spSceneStreamConnection::Counter_FileSize),
                  static_cast<int>(WorkedExampleBytes().size()));
        // One node per Update.
        connection.SetBudgets(3.4028235e37f, 0x40000000, 1);
        connection.Update();
        EXPECT_EQ(spSceneStreamPerformance::s_profiler.GetCurrentTask(), -1);
        // The budget of one lets this Update add the lamp and no more: 1 + 1 = 2.
        EXPECT_EQ(connection.GetCounter(spSceneStreamConnection::Counter_Nodes), 2);
        // Reaching the last node does not have to mean the file is finished, so updates go on
        // until the connection says so.
        while (!connection.IsFinished())
            connection.Update();
        // Once finished, the bytes read equal the file's size, so nothing was left over at the
        // end.
        EXPECT_EQ(connection.GetCounter(spSceneStreamConnection::Counter_Bytes),
                  static_cast<int>(WorkedExampleBytes().size()));
        EXPECT_EQ(connection.GetCounter(3), 0);
        delete connection.GetSceneNode();
    }
    EXPECT_EQ(Connect("absent", spSceneFileFormat_Binary, spSceneStreamStatus_NotOpened), nullptr);
    // The file example.sbin exists, but this format has an empty extension, as checked below, so
    // the connection does not open it.
    EXPECT_EQ(Connect("example", spSceneFileFormat_Ninja, spSceneStreamStatus_NotOpened), nullptr);
    EXPECT_EQ(spInternal_GetSpindleExtensionForFileFormat(spSceneFileFormat_Text), ".stxt");
    EXPECT_EQ(spInternal_GetSpindleExtensionForFileFormat(spSceneFileFormat_Ninja), "");
}

TEST_F(spSceneFileTest, DamagedFilesFailTheLoad)
{
    // Turned off so that a damaged file makes the load return; otherwise the first cut would end
    // the process.
    kswSetDamageIsFatal(false);
    std::string bytes = WorkedExampleBytes();
    // Every truncation fails the load, through the connection and in one piece.
    for (size_t cut = 4; cut < bytes.size(); cut += 7)
    {
        Write("host/cut.sbin", bytes.substr(0, cut));
        // A failed connection hands out no part of a tree, even when the root was complete before
        // the cut.
        EXPECT_EQ(Connect("cut", spSceneFileFormat_Binary, spSceneStreamStatus_Failed), nullptr) << cut;
        EXPECT_EQ(ReadTree(bytes.substr(0, cut)), nullptr) << cut;
    }
    // Nesting deeper than the bound fails instead of recursing on.
    std::string plain = Record(3, 7, "", 0, -1.0f, c_infinite);
    std::string deep = Block("SceneNode", "leaf", plain);
    // Built from the inside out. With the leaf this nests c_spMaxSceneNodeDepth + 6 nodes, each
    // one's child following its plain record just as in a real file.
    for (int i = 0; i < c_spMaxSceneNodeDepth + 5; ++i)
        deep = Block("SceneNode", "n", plain + deep);
    Write("host/deep.sbin", "KELP" + deep);
    EXPECT_EQ(Connect("deep", spSceneFileFormat_Binary, spSceneStreamStatus_Failed), nullptr);
    EXPECT_EQ(ReadTree("KELP" + deep), nullptr);
}

TEST_F(spSceneFileTest, NameStrippingKeepsRegisteredAndMarkedNames)
{
    spSceneNode* tree = LevelTree();
    // Written before stripping is switched on, so the bytes hold all the names and any loss
    // happens while reading.
    std::string bytes = WriteTree(*tree);
    delete tree;
    spNameRegistry::RegisterName(spNameRegistry::Category_SceneNode, "mesh");
    spSceneManager::SetDefaultOptimisations(spSceneManager::c_optionStripNames);
    spSceneNode* read = ReadTree(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetName(), "");
    EXPECT_STREQ(read->GetChild(0)->GetName(), "");
    EXPECT_STREQ(read->GetChild(1)->GetName(), "light"); // keeps its name by attribute
    EXPECT_STREQ(read->GetChild(2)->GetName(), "mesh");  // registered
    delete read;
    // TearDown does not touch the registry, so the name "mesh" is cleared here to keep it out of
    // later tests.
    spNameRegistry::Shutdown();
}

} // namespace
