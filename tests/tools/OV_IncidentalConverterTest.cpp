// The incidental converter: a prototype chunk with its meshes becomes a prototype set file that the
// game reads back with its prototypes, alternatives and boxes; a chunk without a standin is refused; a
// level chunk's standins become the level's object database, which the game gathers with the used
// prototypes at their places and LODs, and a standin naming no prototype refuses the level; an
// animated prototype takes a model archive's scene and its objects play the clips.

#include "tools/OV_IncidentalConverter.h"

#include "tools/BK_GltfModel.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/render/SP_TestVertexSet.h"
#include "tests/tools/BK_TestGltfModel.h"

#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_File.h"
#include "files/HR_Serialiser.h"
#include "files/HR_ZipArchive.h"
#include "files/UT_DataAccess.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

// A node as the exporter writes it, indented by its depth, with its children.
std::string Node(const char* name, int depth, const std::string& children = {}, const char* position = "0 0 0")
{
    // Indents this node's own lines only. Children are inserted as they come, so the caller must
    // build them with a depth one greater.
    const std::string t(static_cast<size_t>(depth), '\t');
    const auto volume = [&t](const char* type)
    {
        return t + "\t~BoundingVolume\n" + t + "\t{\n" + t + "\t\tVersion\t1\n" + t + "\t\tHasBoundingVolume\ttrue\n" + t +
               "\t\tType\t" + type + "\n" + t + "\t\tSphere Centre\t( 0 0 0 )\n" + t + "\t\tSphere Radius\t-1\n" + t +
               "\t}\n";
    };
    // The children go in before the closing brace, which is what nests them. Their positions are
    // therefore relative to this node.
    return t + "~SceneNode \"" + name + "\"\n" + t + "{\n" + t + "\tVersion\t3\n" + t + "\tposition        ( " + position + " )\n" + t +
           "\trotation        ( 0 0 0 1 )\n" + t + "\tscale           1\n" + t + "\tattributes      0\n" + volume("1") +
           volume("0") + children + t + "}\n";
}

// A root holding the named nodes.
std::string Chunk(std::initializer_list<const char*> names)
{
    std::string children;
    for (const char* name : names)
        children += Node(name, 1);
    // The root's own name is no standin name; a root that is one gets the whole chunk refused.
    return Node("root", 0, children);
}

// The level database's dictionary, as the game's level folder holds it.
const char* const c_dictionary = "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~IncidentalObject\n\t{\n"
                                 "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                                 "\t\tQuaternion \"False\" \"Rotation\" 1 0 0 0 \"\"\n"
                                 "\t\tFloat \"False\" \"Scale\" 1 \"\"\n"
                                 "\t\tString \"False\" \"Prototype\" \"\" \"\"\n"
                                 "\t\tString \"False\" \"Culler\" \"\" \"\"\n"
                                 "\t\tString \"False\" \"Updater\" \"\" \"\"\n"
                                 "\t\tString \"False\" \"Collision\" \"\" \"\"\n"
                                 "\t\tString \"False\" \"Combustion\" \"\" \"\"\n"
                                 "\t\tString \"False\" \"MessageHandler\" \"\" \"\"\n"
                                 "\t\tInteger \"False\" \"LodIndex\" 0 \"\"\n"
                                 "\t\tString \"False\" \"StreamlinedClass\" \"\" \"\"\n"
                                 "\t\tString \"False\" \"PrototypeIdentifier\" \"\" \"\"\n"
                                 "\t\tInteger \"False\" \"Priority\" 0 \"\"\n\t}\n}\n";

// Not a cube: two triangles over four corners, spanning (-1, -2, 0) to (1, 2, 3). The uneven
// extents let the bounding box checks tell the axes and the two ends apart.
const char* const c_cube = "v -1 -2 0\nv 1 -2 0\nv 1 2 0\nv -1 2 3\nf 1 2 3\nf 1 3 4\n";

class ovIncidentalConverterTest : public hrTest::Folder
{
protected:
    // A failed ASSERT leaves a test at once and may leave the factory running for the next one, so
    // it is stopped here. The check covers tests that never started it or have already stopped it
    // themselves.
    void TearDown() override
    {
        if (spSceneNodeFactory::IsRunning())
            spSceneNodeFactory::Shutdown();
        hrTest::Folder::TearDown();
    }

    // Reads a prototype file into a scene with placeholder logics.
    static bool Read(const std::string& bytes, ovIncidentalScene& scene)
    {
        // The stream takes a non-const pointer, hence the cast; the bytes are only read.
        hrBinaryMemoryInputStream stream(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()));
        hrSerialiser s(&stream);
        return scene.SerialisePrototypeSet(s, false);
    }
};

} // namespace

TEST_F(ovIncidentalConverterTest, AChunkOfStandinsBecomesPrototypesTheGameReadsBack)
{
    // The digit after the D picks an alternative slot counted from one: D1 fills slot 0 and D3
    // slot 2. The number at the end of "D_Barrel_2" is dropped from the prototype's name, which
    // becomes "Barrel".
    Write("host/props.stxt", Chunk({"D_Crate", "D1_Crate", "D3_Crate", "D_Barrel_2", "Lamp", "D0_Lamp"}));
    Write("cube.obj", c_cube);
    const std::string cube = (m_top / "cube.obj").string();
    dkDatabase parameters;
    auto* crate = new dkObject;
    crate->SetTypeName("IncidentalParameters");
    // Spelled in capitals on purpose: the parameters must still find the prototype "Crate", as the
    // mass of 4 and the two logics read back below show.
    utWrite(*crate, "Name", kswString("CRATE"));
    utWrite(*crate, "Culler", kswString("Normal"));
    utWrite(*crate, "Collision", kswString("DemolishWoodBox"));
    crate->AddData("Mass", 4.0f);
    parameters.AddObject(crate);

    std::string bytes;
    kswString error;
    // Meshes are matched to nodes by the full node name, number included. "D1_Crate" and
    // "D3_Crate" get none here and still have to fill their slots.
    ASSERT_TRUE(ovIncidentalConverter::ConvertPrototypes(
        "props.stxt", {{"D_Crate", cube.c_str(), "wood", ""}, {"D_Barrel_2", cube.c_str(), "metal", ""}}, &parameters, bytes,
        error))
        << error.c_str();

    // Reading creates scene nodes, so the factory and the node types must be up before the set is
    // read. The conversion above ran without the test starting either.
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    spTest::TestRenderDevice device;
    spTest::UseMemoryVertexSets(device);
    spTextureArchiveSimple textures;
    // A global switch, turned off before reading because the meshes name textures, "wood" and
    // "metal", that this test never writes.
    g_hackLoadTextures = false;
    ovIncidentalScene scene(true);
    ASSERT_TRUE(Read(bytes, scene));
    // "D0_Lamp" is no alternative slot and "Lamp" no standin: two prototypes.
    ASSERT_EQ(scene.PrototypeCount(), 2);
    // Prototypes keep the order of their standins in the chunk, so the crate is 0 and the barrel
    // 1.
    const ovIncidentalPrototype& crateRead = *scene.Prototype(0);
    EXPECT_STREQ(crateRead.GetName(), "Crate");
    ASSERT_NE(crateRead.m_scene, nullptr);
    EXPECT_NE(crateRead.m_scene->GetFirstChild(), nullptr);
    // Slots 0 and 2 taken: three slots, the middle one written empty.
    EXPECT_EQ(crateRead.m_alternativeSceneCount, 3);
    EXPECT_NE(crateRead.m_alternativeScenes[0], nullptr);
    EXPECT_NE(crateRead.m_alternativeScenes[2], nullptr);
    // The box comes from the corners of the mesh. These are small whole numbers that a float holds
    // exactly, so plain equality is enough.
    EXPECT_EQ(crateRead.m_boundingBox.m_min.x, -1.0f);
    EXPECT_EQ(crateRead.m_boundingBox.m_min.y, -2.0f);
    EXPECT_EQ(crateRead.m_boundingBox.m_max.z, 3.0f);
    // The template follows the parameters, the barrel's the "Default" logics.
    EXPECT_EQ(crateRead.m_template.m_body.GetMass(), 4.0f);
    EXPECT_STREQ(scene.LogicSet().CullLogic(crateRead.m_template.m_cullerIndex)->GetName().c_str(), "Normal");
    EXPECT_STREQ(
        scene.LogicSet().CollisionLogic(crateRead.m_template.m_reactorIndex[ovIncidentalEvent_Collision])->GetName().c_str(),
        "DemolishWoodBox");
    // No parameters object bears the barrel's name, so its mass of 1 and its logic are the
    // defaults.
    const ovIncidentalPrototype& barrel = *scene.Prototype(1);
    EXPECT_STREQ(barrel.GetName(), "Barrel");
    EXPECT_EQ(barrel.m_alternativeSceneCount, 0);
    // Written as "Default", read back by a scene with placeholders as the placeholder of that name.
    EXPECT_STREQ(scene.LogicSet().CullLogic(barrel.m_template.m_cullerIndex)->GetName().c_str(), "Default");
    EXPECT_EQ(barrel.m_template.m_body.GetMass(), 1.0f);
}

TEST_F(ovIncidentalConverterTest, AChunkWithoutAStandinOrThatDoesNotReadIsRefused)
{
    // Near misses of a standin's name: no D prefix, a letter where the slot's digit belongs, no
    // underscore, and nothing after the D.
    Write("host/empty.stxt", Chunk({"Lamp", "Dx_Chair", "DChair", "D"}));
    Write("host/broken.stxt", "{");
    // The three ways to fail: a chunk that reads but holds no standin, one that does not parse,
    // and a file that was never written.
    for (const char* name : {"empty.stxt", "broken.stxt", "missing.stxt"})
    {
        // Declared anew for each name, so an error left by the previous chunk cannot pass for this
        // one's.
        std::string bytes;
        kswString error;
        EXPECT_FALSE(ovIncidentalConverter::ConvertPrototypes(name, {}, nullptr, bytes, error)) << name;
        EXPECT_STRNE(error.c_str(), "") << name;
        EXPECT_TRUE(bytes.empty()) << name;
    }
}

TEST_F(ovIncidentalConverterTest, ALevelsStandinsBecomeADatabaseTheGameGathersWithTheUsedPrototypes)
{
    Write("host/props.stxt", Chunk({"D_Crate", "D1_Crate", "D_Barrel", "D_Unused"}));
    // The barrel sits at (1, 0, 0) under "L2" at (0, 4, 0), so the game must find it at (1, 4, 0).
    // The parent's name also gives it LOD 2, while the crates directly under the root get LOD 0.
    Write("host/level.stxt",
          Node("level", 0,
               Node("D_Crate_1", 1, {}, "9 -3 0") +
                   Node("L2", 1, Node("D_Barrel_5", 2, {}, "1 0 0"), "0 4 0") + Node("D_Crate_2", 1, {}, "9 3 0")));
    Write("host/incidental.tmd", c_dictionary);
    Write("cube.obj", c_cube);
    const std::string cube = (m_top / "cube.obj").string();
    dkDatabase parameters;
    auto* crate = new dkObject;
    crate->SetTypeName("IncidentalParameters");
    utWrite(*crate, "Name", kswString("Crate"));
    utWrite(*crate, "Culler", kswString("Normal"));
    utWrite(*crate, "Collision", kswString("DemolishWoodBox"));
    // The priority belongs to the prototype's parameters but has to arrive at each object placed
    // from it: both crates read back 1, the barrel 0.
    auto* priority = new dkLongData;
    priority->SetLabel("Priority");
    priority->SetDataLong(1);
    crate->AddField(priority);
    parameters.AddObject(crate);

    ovIncidentalConverter::LevelFiles files;
    kswString error;
    ASSERT_TRUE(ovIncidentalConverter::ConvertLevel(
        "props.stxt",
        {{"D_Crate", cube.c_str(), "wood", ""}, {"D1_Crate", cube.c_str(), "wood", ""}, {"D_Barrel", cube.c_str(), "metal", ""}},
        "level.stxt", {}, &parameters, "incidental.tmd", files, error))
        << error.c_str();
    // The database refers to its dictionary by file name, so incidental.tmd must lie in the host
    // folder when the database is opened below.
    EXPECT_NE(files.m_database.find("\"incidental.tmd\""), std::string::npos);

    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    spTest::TestRenderDevice device;
    spTest::UseMemoryVertexSets(device);
    spTextureArchiveSimple textures;
    g_hackLoadTextures = false;
    // Has to run before the database is opened, since its objects are described by the dictionary.
    // The block that follows destroys scene and database before the manager is shut down.
    dkDictionaryManager::Startup();
    {
        ovIncidentalScene scene(true);
        ASSERT_TRUE(Read(files.m_prototypes, scene));
        // Only the used prototypes, the crate with its alternative.
        ASSERT_EQ(scene.PrototypeCount(), 2);
        EXPECT_STREQ(scene.Prototype(0)->GetName(), "Crate");
        // Here the only alternative is D1, so one slot is enough; with D1 and D3 it would take
        // three.
        EXPECT_EQ(scene.Prototype(0)->m_alternativeSceneCount, 1);
        EXPECT_STREQ(scene.Prototype(1)->GetName(), "Barrel");

        Write("host/scene.tdb", files.m_database);
        dkDatabase database;
        ASSERT_TRUE(database.Open("scene.tdb", false, true)) << files.m_database;
        // Comes after the prototype set has been read, because the objects name their prototypes
        // and are resolved to an index into that set.
        scene.Gather(database);
        ASSERT_EQ(scene.ObjectCount(), 3);
        struct Case
        {
            const char* prototype;
            mlVector3D at;
            int lod;
            int priority;
            const char* culler;
        };
        // In the order in which the level's tree is walked, children before the next sibling: the
        // barrel inside "L2" comes between the two crates.
        const Case cases[] = {
            {"Crate", mlVector3D(9, -3, 0), 0, 1, "Normal"},
            {"Barrel", mlVector3D(1, 4, 0), 2, 0, "Default"},
            {"Crate", mlVector3D(9, 3, 0), 0, 1, "Normal"},
        };
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            const ovIncidentalObject& object = *scene.Object(i);
            // The index is checked first, since the lines below follow the pointer it leads to.
            ASSERT_NE(scene.Prototype(object.m_prototypeIndex), nullptr);
            EXPECT_STREQ(scene.Prototype(object.m_prototypeIndex)->GetName(), cases[i].prototype);
            EXPECT_FLOAT_EQ(object.m_transform.GetTranslation().x, cases[i].at.x);
            EXPECT_FLOAT_EQ(object.m_transform.GetTranslation().y, cases[i].at.y);
            EXPECT_EQ(object.m_lodIndex, cases[i].lod);
            EXPECT_EQ(object.m_priority, cases[i].priority);
            ASSERT_NE(scene.LogicSet().CullLogic(object.m_cullerIndex), nullptr);
            EXPECT_STREQ(scene.LogicSet().CullLogic(object.m_cullerIndex)->GetName().c_str(), cases[i].culler);
        }
        // The identifier carries the number at the end of the standin's name, here the 5 of
        // "D_Barrel_5".
        EXPECT_STREQ(scene.Object(1)->m_prototypeIdentifier.c_str(), "IncidentalInfo_5");
        // The objects go while the scene with its prototypes and logics is still alive.
        scene.DestroyAllObjects();
    }
    dkDictionaryManager::Shutdown();
}

// The used prototypes' textures, and only theirs, go into the zip under their names in upper case,
// read whichever way the folder spells them; the game opens them through the zip as it does the disc.
TEST_F(ovIncidentalConverterTest, TheUsedPrototypesTexturesGoIntoTheLevelsZip)
{
    Write("host/props.stxt", Chunk({"D_Crate", "D1_Crate", "D_Barrel", "D_Unused"}));
    Write("host/level.stxt", Chunk({"D_Crate_1", "D_Barrel_2"}));
    Write("cube.obj", c_cube);
    Write("btf/wood.btf", "wood texels");
    // The mesh below asks for "splinters" in lower case, so the converter has to find this file
    // whatever its case.
    Write("btf/SPLINTERS.BTF", "splinter texels");
    Write("btf/metal.btf", "metal texels");
    Write("btf/paint.btf", "never named by a used prototype");
    const std::string cube = (m_top / "cube.obj").string();
    const std::string folder = (m_top / "btf").string();
    // "D_Unused" has a mesh and a texture that exists, but the level never places it. Its "paint"
    // must stay out of the zip for that reason alone.
    const std::vector<spSceneChunkWriter::Mesh> meshes = {{"D_Crate", cube.c_str(), "wood", ""},
                                                          {"D1_Crate", cube.c_str(), "splinters", ""},
                                                          {"D_Barrel", cube.c_str(), "metal", ""},
                                                          {"D_Unused", cube.c_str(), "paint", ""}};
    ovIncidentalConverter::LevelFiles files;
    kswString error;
    // No incidental.tmd is written in this test: the conversion takes the dictionary's name and
    // succeeds without the file.
    ASSERT_TRUE(ovIncidentalConverter::ConvertLevel("props.stxt", meshes, "level.stxt", {}, nullptr,
                                                    "incidental.tmd", files, error, folder.c_str()))
        << error.c_str();
    Write("host/textures.zip", files.m_textures);
    {
        hrZipArchive archive("textures.zip", "");
        ASSERT_TRUE(archive.IsArchiveOpen());
        const struct
        {
            // Spelled neither like the sources nor like the upper case names in the zip, so
            // opening them shows that the lookup ignores case.
            const char* name;
            const char* bytes;
        } entries[] = {{"wood.btf", "wood texels"}, {"SPLINTERS.btf", "splinter texels"}, {"Metal.BTF", "metal texels"}};
        for (const auto& entry : entries)
        {
            // The loose textures lie in btf, beside the host folder and not in it, so a file that
            // opens here under its bare name comes out of the archive.
            hrFile file(entry.name, "rb");
            ASSERT_TRUE(file.IsOpen()) << entry.name;
            std::string bytes(static_cast<size_t>(file.Size()), '\0');
            ASSERT_EQ(file.Read(bytes.data(), 1, static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
            EXPECT_EQ(bytes, entry.bytes) << entry.name;
        }
        int count = 0;
        // The callback is a plain function without captures, so the counter travels through the
        // context pointer. Three entries mean that "paint" was left out.
        hrZipFileDirectory::GetInstance()->Walk([](const char*, hrZipArchive*, int, void* context)
                                                { ++*static_cast<int*>(context); },
                                                &count);
        EXPECT_EQ(count, 3);
    }

    // Without the texture folder no zip; a named texture missing from the folder refuses the level.
    ovIncidentalConverter::LevelFiles plain;
    ASSERT_TRUE(ovIncidentalConverter::ConvertLevel("props.stxt", meshes, "level.stxt", {}, nullptr,
                                                    "incidental.tmd", plain, error));
    EXPECT_TRUE(plain.m_textures.empty());
    // Removed only now, as the conversions above need it. The same call that succeeded before must
    // then fail and name the texture.
    std::filesystem::remove(m_top / "btf" / "metal.btf");
    ovIncidentalConverter::LevelFiles refused;
    EXPECT_FALSE(ovIncidentalConverter::ConvertLevel("props.stxt", meshes, "level.stxt", {}, nullptr,
                                                     "incidental.tmd", refused, error, folder.c_str()));
    EXPECT_NE(std::string(error.c_str()).find("metal"), std::string::npos) << error.c_str();
}

// A prototype chunk whose root is itself a standin is refused by name, both ways in; its tree is freed
// once (the chunk's).
TEST_F(ovIncidentalConverterTest, APrototypeChunkWhoseRootIsAStandinIsRefusedByName)
{
    // Built with Node instead of Chunk, so that the standin is the root itself and no plain root
    // stands above it.
    Write("host/props.stxt", Node("D_Crate", 0, Node("D1_Crate", 1)));
    Write("host/level.stxt", Chunk({"D_Crate_1"}));
    std::string bytes;
    kswString error;
    EXPECT_FALSE(ovIncidentalConverter::ConvertPrototypes("props.stxt", {}, nullptr, bytes, error));
    EXPECT_NE(std::string(error.c_str()).find("props.stxt: the root node \"D_Crate\" is a standin"),
              std::string::npos)
        << error.c_str();
    EXPECT_TRUE(bytes.empty());
    ovIncidentalConverter::LevelFiles files;
    // The string still holds the first call's message, which would satisfy the next search even if
    // ConvertLevel reported nothing.
    error.clear();
    EXPECT_FALSE(ovIncidentalConverter::ConvertLevel("props.stxt", {}, "level.stxt", {}, nullptr,
                                                     "incidental.tmd", files, error));
    EXPECT_NE(std::string(error.c_str()).find("props.stxt: the root node"), std::string::npos)
        << error.c_str();
    EXPECT_TRUE(files.m_database.empty());
}

TEST_F(ovIncidentalConverterTest, ALevelWhoseStandinNamesNoPrototypeIsRefused)
{
    Write("host/props.stxt", Chunk({"D_Crate"}));
    // "D_Crate_1" is fine on its own: one standin without a prototype is enough to refuse the
    // whole level, and nothing of the database is written.
    Write("host/level.stxt", Chunk({"D_Crate_1", "D_Ghost_2"}));
    Write("host/empty.stxt", Chunk({"Lamp"}));
    for (const char* level : {"level.stxt", "empty.stxt", "missing.stxt"})
    {
        ovIncidentalConverter::LevelFiles files;
        kswString error;
        EXPECT_FALSE(ovIncidentalConverter::ConvertLevel("props.stxt", {}, level, {}, nullptr, "incidental.tmd", files,
                                                         error))
            << level;
        EXPECT_TRUE(files.m_database.empty()) << level;
        EXPECT_STRNE(error.c_str(), "") << level;
    }
    // The loop only asks for some message. This repeats the first case to check that the message
    // names the prototype that is missing.
    ovIncidentalConverter::LevelFiles files;
    kswString error;
    ASSERT_FALSE(
        ovIncidentalConverter::ConvertLevel("props.stxt", {}, "level.stxt", {}, nullptr, "incidental.tmd", files, error));
    EXPECT_NE(std::string(error.c_str()).find("Ghost"), std::string::npos) << error.c_str();
}

TEST_F(ovIncidentalConverterTest, AnAnimatedPrototypeTakesAModelArchivesSceneAndItsObjectsPlayItsClips)
{
    // The animation manager is started before the model is converted and outlives the scene, the
    // actor and the node factory, which is shut down just before it at the end.
    bkAnimationManager::Startup();
    // A lid at (0, 0, 1) whose clip "open" lifts it to (0, 0, 2) in 1 s.
    bkTest::TestGltfModel model;
    const auto n = [](int i) { return std::to_string(i); };
    // Each call adds data to the model and returns the index by which the JSON below refers to it.
    // The number after the values counts elements, not floats: nine floats make three VEC3.
    const int position = model.Floats({-1, 0, 0, 1, 0, 0, 0, 1, 0}, 3, "VEC3");
    const int indices = model.Shorts({0, 1, 2}, 3, "SCALAR");
    const int times = model.Floats({0, 1}, 2, "SCALAR");
    const int values = model.Floats({0, 0, 1, 0, 0, 2}, 2, "VEC3");
    const std::string body =
        "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"name\":\"lid\",\"translation\":[0,0,1],\"mesh\":0}],"
        "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" +
        n(position) + "},\"indices\":" + n(indices) +
        "}]}],\"animations\":[{\"name\":\"open\",\"samplers\":[{\"input\":" + n(times) + ",\"output\":" + n(values) +
        "}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,\"path\":\"translation\"}}]}]";
    // Written after the last values were added and before the conversion, which reads the model's
    // binary data from this folder.
    Write("host/model.bin", model.m_bin);
    std::string zip;
    kswString error;
    ASSERT_TRUE(bkGltfModel::Convert(model.Text(body), (m_top / "host").string(), "Hatch", zip, error)) << error.c_str();
    Write("host/Hatch.zip", zip);
    // "D_Crate" is not placed in the level, so only the hatch may come out as a prototype.
    Write("host/props.stxt", Chunk({"D_Hatch", "D_Crate"}));
    Write("host/level.stxt", Node("level", 0, Node("D_Hatch_1", 1, {}, "4 0 0")));

    // A node or an archive that is not there refuses the level, naming it.
    const struct
    {
        ovIncidentalConverter::Model model;
        // What the error must name. The first model pairs an existing archive with a node the
        // chunk lacks, the second an existing node with an archive that is not there.
        const char* named;
    } refusals[] = {{{"D_Lid", "Hatch.zip"}, "D_Lid"}, {{"D_Hatch", "Gone.zip"}, "Gone.zip"}};
    for (const auto& refusal : refusals)
    {
        ovIncidentalConverter::LevelFiles files;
        EXPECT_FALSE(ovIncidentalConverter::ConvertLevel("props.stxt", {}, "level.stxt", {}, nullptr, "incidental.tmd",
                                                         files, error, nullptr, {refusal.model}));
        EXPECT_NE(std::string(error.c_str()).find(refusal.named), std::string::npos) << error.c_str();
        EXPECT_TRUE(files.m_prototypes.empty());
    }

    ovIncidentalConverter::LevelFiles files;
    ASSERT_TRUE(ovIncidentalConverter::ConvertLevel("props.stxt", {}, "level.stxt", {}, nullptr, "incidental.tmd", files,
                                                    error, nullptr, {{"D_Hatch", "Hatch.zip"}}))
        << error.c_str();

    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    spTest::TestRenderDevice device;
    spTest::UseMemoryVertexSets(device);
    spTextureArchiveSimple textures;
    g_hackLoadTextures = false;
    {
        ovIncidentalScene scene(true);
        ASSERT_TRUE(Read(files.m_prototypes, scene));
        ASSERT_EQ(scene.PrototypeCount(), 1);
        const ovIncidentalPrototype& hatch = *scene.Prototype(0);
        EXPECT_STREQ(hatch.GetName(), "Hatch");
        ASSERT_NE(hatch.m_scene, nullptr);
        // The node bears the name given to the model's conversion, which shows that the archive's
        // scene took the place of the empty standin.
        EXPECT_NE(hatch.m_scene->FindNode("AnimProto_Hatch"), nullptr);

        // The object's actor plays the clip: half way the lid stands at 1.5.
        ovIncidentalObject& object = *scene.CreateObject(true);
        // Set before the actor is created, which is built from the prototype the index points to.
        object.m_prototypeIndex = 0;
        ovIncidentalUtil::CreateAnimationActor(object, scene, -1);
        bkAnimationActor* actor = object.m_animationActor;
        ASSERT_NE(actor, nullptr);
        bkAnimationController* open = actor->GetController("open");
        ASSERT_NE(open, nullptr);
        open->SetPlaying(true);
        // The clip is placed at 0.5 s and its speed set to zero, so the update below applies
        // exactly that moment. The lid then stands at 1 + 0.5 * (2 - 1) = 1.5.
        open->SetTime(0.5f);
        open->SetPlaybackSpeed(0.0f);
        actor->m_alwaysApply = true;
        actor->UpdateAnimation(0.0f);
        ASSERT_NE(actor->GetNodeData("lid"), nullptr);
        mlTransform lid;
        // Built relative to the actor, so the object's own place in the level does not enter the
        // result.
        spSceneUtil::BuildTransform(lid, actor->GetNodeData("lid")->m_node, actor);
        EXPECT_NEAR(lid.GetTranslation().z, 1.5f, 1.0e-4f);
        scene.DestroyAllObjects();
    }
    // Stopped here and not left to TearDown, so that the factory goes before the animation
    // manager; TearDown then finds it no longer running.
    spSceneNodeFactory::Shutdown();
    bkAnimationManager::Shutdown();
}
