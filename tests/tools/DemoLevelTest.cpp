// The demo level's data on the disc is what the level tools make of its sources.

#include "tools/BK_GltfModel.h"
#include "tools/CT3_ToneLibraryWriter.h"
#include "tools/OV_IncidentalConverter.h"
#include "tools/PL_CollisionSceneBuilder.h"
#include "tools/SP_BtfWriter.h"
#include "tools/SP_SceneChunkWriter.h"
#include "tools/UT_ObjMesh.h"
#include "tools/SP_FilmEncoder.h"

#include "game/cutscene/movie/SP_PssDemuxer.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/tools/TL_LevelFiles.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/SP_TestVertexSet.h"

#include "animation/BK_AnimationManager.h"
#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "animation/BK_AnimationSource.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/HR_ZipArchive.h"
#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Absolute from the program's start, so file reads and shell commands get the same files whatever
// directory they run in.
const fs::path c_sources = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "levels" / "demo");
const fs::path c_disc = fs::absolute(fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2");
const fs::path c_level = c_disc / "LEVELS" / "DEMO";

using tlTest::Contents;

// The base gives each test a folder of its own, m_top, and Write(), whose names are relative to
// it. What is written under host/ is then opened by the tools without that prefix.
class DemoLevelTest : public hrTest::Folder
{
};

// The files are remade in memory and compared byte for byte, and the disc folder is only read. A
// change to a source or to a tool's output therefore fails here until the disc file is made again.
TEST_F(DemoLevelTest, TheToolsRemakeTheDiscFiles)
{
    kswString error;
    // The scene writer is given the bare name "demo00.stxt", so its text has to be in the host
    // folder first.
    Write("host/demo00.stxt", Contents(c_sources / "demo00.stxt"));
    const std::string obj = (c_sources / "demo.obj").string();
    // The floor in the level's texture, the wall as a surface of its own in "REFLwall".
    const std::string floor = (c_sources / "floor.obj").string();
    const std::string wall = (c_sources / "wall.obj").string();
    std::string scene;
    // Each row gives the node that takes the mesh, the mesh file, the texture and the surface's
    // own name, which is left empty for the floor.
    ASSERT_TRUE(spSceneChunkWriter::Write("demo00.stxt",
                                          {{"L0", floor.c_str(), "demo", ""}, {"L0", wall.c_str(), "REFLwall", "wall"}},
                                          scene, error))
        << error.c_str();
    // Whole archives are compared, so the zip step may put in nothing that differs from run to
    // run, such as the time of day.
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"demo00.sbin", scene}}) == Contents(c_level / "DEMO00.ZIP"));
    utObjMesh mesh;
    // Collision is built from demo.obj, while what is drawn comes from floor.obj and wall.obj. A
    // change to the level's shape has to be made on both sides, or the player would collide with
    // something other than what is seen.
    ASSERT_TRUE(mesh.ReadFile(obj.c_str(), error)) << error.c_str();
    std::string collision;
    ASSERT_TRUE(plCollisionSceneBuilder::Write(mesh, collision, error)) << error.c_str();
    EXPECT_TRUE(collision == Contents(c_level / "DEMO.COLLISIONSCENE"));

    std::string texture;
    ASSERT_TRUE(spBtfWriter::WriteFromPng((c_sources / "demo.png").string().c_str(), texture, error))
        << error.c_str();
    EXPECT_TRUE(texture == Contents(c_level / "DEMO.BTF"));
    // The same string takes the second picture. The comparison relies on the writer replacing the
    // old content and not adding to it.
    ASSERT_TRUE(spBtfWriter::WriteFromPng((c_sources / "REFLwall.png").string().c_str(), texture, error))
        << error.c_str();
    EXPECT_TRUE(texture == Contents(c_level / "REFLWALL.BTF"));

    // From here on the files are text that no tool converts: only the name changes, to capitals.
    // The incidentals' dictionary is the one of these level files kept in a subfolder of the
    // sources.
    EXPECT_TRUE(Contents(c_sources / "creature_demo.tdb") == Contents(c_level / "CREATURE_DEMO.TDB"));
    EXPECT_TRUE(Contents(c_sources / "creature.tmd") == Contents(c_level / "CREATURE.TMD"));
    EXPECT_TRUE(Contents(c_sources / "incidentals" / "incidental.tmd") == Contents(c_level / "INCIDENTAL.TMD"));
    EXPECT_TRUE(Contents(c_sources / "environment.tdb") == Contents(c_level / "ENVIRONMENT.TDB"));
    EXPECT_TRUE(Contents(c_sources / "environment.tmd") == Contents(c_level / "ENVIRONMENT.TMD"));
    EXPECT_TRUE(Contents(c_sources / "CutSceneLevel.txt") == Contents(c_level / "CUTSCENELEVEL.TXT"));
    EXPECT_TRUE(Contents(c_sources / "demo.cs") == Contents(c_level / "DEMO.CS"));
    // The creature material databases and their dictionary, text as well.
    const fs::path material = c_sources / "material";
    EXPECT_TRUE(Contents(material / "creaturematerialtype.tdb") == Contents(c_disc / "MATERIAL" / "CREATUREMATERIALTYPE.TDB"));
    EXPECT_TRUE(Contents(material / "creaturematerialassignment.tdb") ==
                Contents(c_disc / "MATERIAL" / "CREATUREMATERIALASSIGNMENT.TDB"));
    EXPECT_TRUE(Contents(material / "creaturematerial.tmd") == Contents(c_disc / "MATERIAL" / "CREATUREMATERIAL.TMD"));
}

// The incidentals: a crate and a barrel with their pieces and a car with its wheels and parts (in its
// paint and its tyres' grey), described by their parameter records; a door whose model and texture come
// from its glTF source, a trigger's pad, a stack of planks with its planks and a bridge of named planks
// with its rubble; and the objects the level chunk places.
TEST_F(DemoLevelTest, TheIncidentalToolsRemakeTheLevelsScenery)
{
    // The figures are generated by a Python script, so without an interpreter there is nothing to
    // convert and the test is skipped. An empty program is enough to find out.
    if (std::system("python3 -c '' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3";
    // The script's output goes into the test's own folder, and the models and pictures are read
    // back from there, so the checkout gains no files.
    const fs::path sources = m_top / "characters";
    const std::string command =
        "python3 " + (c_sources / "characters" / "make-characters").string() + " " + sources.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    kswString error;
    std::string door;
    // The folder is passed beside the text because a glTF can name its buffer by a relative URI,
    // which has a meaning only together with a folder.
    ASSERT_TRUE(bkGltfModel::Convert(Contents(sources / "door.gltf"), sources.string(), "door", door, error))
        << error.c_str();
    // ConvertLevel() below is told of this archive by the name "door.zip".
    Write("host/door.zip", door);
    // The textures beside each other: the level's and the door's.
    std::string texture;
    // The converter gets m_top/textures as its texture folder, so every texture that is to be
    // packed with the prototypes must be there before it runs.
    ASSERT_TRUE(spBtfWriter::WriteFromPng((sources / "door.png").string().c_str(), texture, error)) << error.c_str();
    Write("textures/DOOR.BTF", texture);
    Write("textures/DEMO.BTF", Contents(c_level / "DEMO.BTF"));
    // The car's paint and its tyres' grey.
    for (const char* name : {"carpaint", "tyre"})
    {
        // "carpaint" is read from carpaint.png and stored as textures/CARPAINT.BTF, the form in
        // which the packed archive is searched below.
        ASSERT_TRUE(spBtfWriter::WriteFromPng((c_sources / "incidentals" / (std::string(name) + ".png")).string().c_str(),
                                              texture, error))
            << error.c_str();
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Write(("textures/" + upper + ".BTF").c_str(), texture);
    }

    // These four keep their subfolder below host/, since the database, the prototypes and the
    // level are opened as "incidentals/...".
    for (const char* name : {"prototypes.stxt", "level.stxt", "parameters.tdb", "incidental.tmd"})
        Write((std::string("host/incidentals/") + name).c_str(), Contents(c_sources / "incidentals" / name));
    // The node's prefix tells the two meshes of an object apart: "D_Crate" takes the whole
    // crate.obj and "D1_Crate" the broken crate_pieces.obj.
    std::vector<spSceneChunkWriter::Mesh> pieces;
    for (const char* name : {"Crate", "Barrel"})
    {
        std::string lower = name;
        // Moves one capital into the lower-case range, 'C' to 'c', so "Crate" gives "crate". It
        // holds only for names that begin with a letter from A to Z.
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        pieces.push_back({(std::string("D_") + name).c_str(),
                          (c_sources / "incidentals" / (lower + ".obj")).string().c_str(), "demo", ""});
        pieces.push_back({(std::string("D1_") + name).c_str(),
                          (c_sources / "incidentals" / (lower + "_pieces.obj")).string().c_str(), "demo", ""});
    }
    // The four wheels share one mesh file and differ only in their node. The pairs decay to const
    // char*, which lets names of different lengths stand in one list. rfind with position 0 can
    // match only at the start, so it asks whether the node begins with "Wheel_" and picks the tyre
    // texture for those four.
    for (const auto& [node, obj] : {std::pair{"Car_Shell", "car_body.obj"}, std::pair{"Car_Cabin", "car_cabin.obj"},
                                    std::pair{"Car_Bonnet", "car_bonnet.obj"}, std::pair{"Wheel_FR", "car_wheel.obj"},
                                    std::pair{"Wheel_FL", "car_wheel.obj"}, std::pair{"Wheel_RR", "car_wheel.obj"},
                                    std::pair{"Wheel_RL", "car_wheel.obj"}})
        pieces.push_back({node, (c_sources / "incidentals" / obj).string().c_str(),
                          std::string(node).rfind("Wheel_", 0) == 0 ? "tyre" : "carpaint", ""});
    pieces.push_back({"D_trigger", (c_sources / "incidentals" / "trigger.obj").string().c_str(), "demo", ""});
    pieces.push_back({"D_planks", (c_sources / "incidentals" / "planks.obj").string().c_str(), "demo", ""});
    // All four meshes, plank_1.obj to plank_4.obj, go to the one node "D1_planks", so the broken
    // stack is a single node made of several meshes.
    for (int plank = 1; plank <= 4; ++plank)
        pieces.push_back({"D1_planks",
                          (c_sources / "incidentals" / ("plank_" + std::to_string(plank) + ".obj")).string().c_str(),
                          "demo", ""});
    // The bridge's planks and its rubble are mesh surfaces of its prototype named by the bridge's pieces.
    for (int plank = 1; plank <= 5; ++plank)
        pieces.push_back({"D_bridge",
                          (c_sources / "incidentals" / ("bridge_bit_" + std::to_string(plank) + ".obj")).string().c_str(),
                          "demo", ("Bit_0" + std::to_string(plank)).c_str()});
    pieces.push_back({"D_bridge", (c_sources / "incidentals" / "bridge_pile.obj").string().c_str(), "demo", "BridgePile"});
    ovIncidentalConverter::LevelFiles incidentals;
    {
        // Set here, so the result does not depend on what an earlier test left in this global.
        g_kswUseFinalMedia = false;
        // The dictionaries start before the animation manager and shut down after it. The
        // parameter database is opened only when both are running.
        dkDictionaryManager::Startup();
        bkAnimationManager::Startup();
        dkDatabase parameters;
        ASSERT_TRUE(parameters.Open("incidentals/parameters.tdb", true, true));
        // The door has no row in pieces: the last argument ties "D_door" to its converted archive
        // instead. The database goes in as a pointer to a local object, which outlives the call.
        ASSERT_TRUE(ovIncidentalConverter::ConvertLevel("incidentals/prototypes.stxt", pieces, "incidentals/level.stxt",
                                                        {}, &parameters, "incidental.tmd", incidentals, error,
                                                        (m_top / "textures").string().c_str(),
                                                        {{"D_door", "door.zip"}}))
            << error.c_str();
        bkAnimationManager::Shutdown();
        dkDictionaryManager::Shutdown();
    }
    // The three results belong together, the prototypes, the database that places them and their
    // textures, so a changed source can show in more than one of them.
    EXPECT_TRUE(incidentals.m_prototypes == Contents(c_level / "INCIDENTALPROTOTYPES.BIN"));
    EXPECT_TRUE(incidentals.m_database == Contents(c_level / "INCIDENTALSCENE.TDB"));
    EXPECT_TRUE(incidentals.m_textures == Contents(c_level / "INCIDENTALPROTOTYPETEXTURES.ZIP"));
    // A zip archive stores its entry names uncompressed, so a plain search of the bytes finds
    // them. If the archive differs from the disc's, these lines tell whether a texture was left
    // out altogether.
    EXPECT_NE(incidentals.m_textures.find("DEMO.BTF"), std::string::npos);
    EXPECT_NE(incidentals.m_textures.find("DOOR.BTF"), std::string::npos);
    EXPECT_NE(incidentals.m_textures.find("CARPAINT.BTF"), std::string::npos);
    // The door, the trigger, the planks and the bridge are streamlined objects of their classes.
    for (const char* type : {"\"door\"", "\"trigger\"", "\"dBarrier\"", "\"destructobridge\""})
        EXPECT_NE(incidentals.m_database.find(type), std::string::npos) << type;
}

// The effects model: placements, and the fog box's mesh in the effects folder's soft smoke. In a heap of
// its own size: the writer's 16 MiB buffer does not fit beside a mesh in the tests' small heap.
TEST_F(DemoLevelTest, TheToolsRemakeTheEffectsModelBigHeap)
{
    kswString error;
    // The text, the node that takes the mesh and the archive's entry all keep the spelling
    // "demo_FX"; only the archive on the disc is in capitals.
    Write("host/demo_FX.stxt", Contents(c_sources / "demo_FX.stxt"));
    const std::string fog = (c_sources / "fog.obj").string();
    std::string effects;
    ASSERT_TRUE(spSceneChunkWriter::Write("demo_FX.stxt",
                                          {{"demo_FX", fog.c_str(), "/FXTxtr/smoothsmoke", "FX_SurfaceFog_0"}},
                                          effects, error))
        << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"demo_FX.sbin", effects}}) == Contents(c_level / "DEMO_FX.ZIP"));
}

// The player bolt's prototype file is copied as it is; its muzzle flare model holds the mesh surfaces
// "flare", "tail" and "halo" under its root.
TEST_F(DemoLevelTest, TheWeaponToolsRemakeTheBoltsFiles)
{
    // c_sources points into tools/levels/demo, so the weapons' folder has to be built from the
    // source root.
    const fs::path bolt = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "weapons" / "quinbolt");
    const fs::path disc = c_disc / "WEAPONS" / "QUINBOLT";
    EXPECT_TRUE(Contents(bolt / "QuinBolt.txt") == Contents(disc / "QUINBOLT.TXT"));
    // So are the spread's and the Zidoder's.
    const fs::path weapons = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "weapons");
    EXPECT_TRUE(Contents(weapons / "quinspread" / "QuinSpread.txt") ==
                Contents(c_disc / "WEAPONS" / "QUINSPREAD" / "QUINSPREAD.TXT"));
    EXPECT_TRUE(Contents(weapons / "quinzidoder" / "QuinZidoder.txt") ==
                Contents(c_disc / "WEAPONS" / "QUINZIDODER" / "QUINZIDODER.TXT"));
    Write("host/flare_bolt.stxt", Contents(bolt / "flare_bolt.stxt"));
    std::vector<spSceneChunkWriter::Mesh> meshes;
    // The part's name serves twice, as the file, "tail" giving tail.obj, and as the surface's
    // name, which is looked up again after loading.
    for (const char* part : {"flare", "tail", "halo"})
        meshes.push_back({"flare_bolt", (bolt / (std::string(part) + ".obj")).string().c_str(), "flare_bolt", part});
    std::string scene;
    kswString error;
    ASSERT_TRUE(spSceneChunkWriter::Write("flare_bolt.stxt", meshes, scene, error)) << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"flare_bolt.sbin", scene}}) == Contents(disc / "FLARE_BOLT.ZIP"));

    // The scene just made is also read back. It is stored as a loose .sbin, so no archive has to
    // be open for the load.
    Write("host/flare_bolt.sbin", scene);
    // Loading creates nodes through the factory, so it is started and given its types first. It is
    // shut down only after the inner block has destroyed the tree.
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    {
        // The meshes' vertex sets come from a device.
        spTest::TestRenderDevice device;
        spTest::UseMemoryVertexSets(device);
        // Declared after the device, so it is destroyed before it: the meshes' vertex sets came
        // from that device and must not outlive it.
        std::unique_ptr<spSceneNode> root(spSceneManager::LoadSceneNode("flare_bolt", spSceneFileFormat_Binary));
        ASSERT_NE(root, nullptr);
        for (const char* part : {"flare", "tail", "halo"})
        {
            spSceneNode* node = root->FindNode(part);
            ASSERT_NE(node, nullptr) << part;
            // The name alone would also fit a plain node, so the type is compared as well.
            EXPECT_TRUE(node->GetTypeInformation() == spMeshSurface::GetStaticTypeInformation()) << part;
        }
    }
    spSceneNodeFactory::Shutdown();
}

// The grenade's, the smart bomb's and the Zoror blast's prototype files are copied as they are; the
// splash model holds the material-coloured mesh surface "ball" under its root "AreaEffect_Ball".
TEST_F(DemoLevelTest, TheWeaponToolsRemakeTheGrenadeAndSmartBombFiles)
{
    const fs::path weapons = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "weapons");
    // Both paths are relative to a weapons folder and differ only in case, the source's on the
    // left and the disc's in capitals on the right.
    const struct
    {
        const char* source;
        const char* disc;
    } copies[] = {{"quinareaeffect/QuinAreaEffect.txt", "QUINAREAEFFECT/QUINAREAEFFECT.TXT"},
                  {"quinsmartbomb/QuinSmartBomb.txt", "QUINSMARTBOMB/QUINSMARTBOMB.TXT"},
                  {"otassiexplosion/OtassiExplosion.txt", "OTASSIEXPLOSION/OTASSIEXPLOSION.TXT"}};
    for (const auto& copy : copies)
        EXPECT_TRUE(Contents(weapons / copy.source) == Contents(c_disc / "WEAPONS" / copy.disc)) << copy.source;
    const fs::path splash = weapons / "quinareaeffect";
    Write("host/AreaEffect_Ball.stxt", Contents(splash / "AreaEffect_Ball.stxt"));
    // The trailing true asks for a mesh without vertex colours, which takes its colour from the
    // material. The explosion model's test reads such meshes back and checks that the colours are
    // absent.
    const std::vector<spSceneChunkWriter::Mesh> meshes = {
        {"AreaEffect_Ball", (splash / "ball.obj").string().c_str(), "area_eff_ball", "ball", true}};
    std::string scene;
    kswString error;
    ASSERT_TRUE(spSceneChunkWriter::Write("AreaEffect_Ball.stxt", meshes, scene, error)) << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"AreaEffect_Ball.sbin", scene}}) ==
                Contents(c_disc / "WEAPONS" / "QUINAREAEFFECT" / "AREAEFFECT_BALL.ZIP"));
}

// The Dezev's green and carona weapons' prototype files are copied as they are.
TEST_F(DemoLevelTest, TheWeaponToolsRemakeTheDezevProjectileFiles)
{
    const fs::path weapons = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "weapons");
    EXPECT_TRUE(Contents(weapons / "dezevgreenprojectile" / "DezevGreenProjectile.txt") ==
                Contents(c_disc / "WEAPONS" / "DEZEVGREENPROJECTILE" / "DEZEVGREENPROJECTILE.TXT"));
    EXPECT_TRUE(Contents(weapons / "dezevcaronaprojectile" / "DezevCaronaProjectile.txt") ==
                Contents(c_disc / "WEAPONS" / "DEZEVCARONAPROJECTILE" / "DEZEVCARONAPROJECTILE.TXT"));
}

// The regular enemies' bolt guns' prototype files are copied as they are; the Zudured's harpoon model
// holds the mesh surface "spike" under its root "harpoon".
TEST_F(DemoLevelTest, TheWeaponToolsRemakeTheEnemyBoltFiles)
{
    const fs::path weapons = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "weapons");
    for (const char* weapon : {"BlueRiduriLaser", "HoverDroidLaser", "PlantGuyGun", "DogPoopGun", "CreamCornGun",
                               "BrainoidGun", "EnthoranGun", "ZuduredGun"})
    {
        // Two spellings are derived from one name: "PlantGuyGun" is read from
        // plantguygun/PlantGuyGun.txt and compared with PLANTGUYGUN/PLANTGUYGUN.TXT.
        std::string folder(weapon);
        std::string upper(weapon);
        for (char& c : folder)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(Contents(weapons / folder / (std::string(weapon) + ".txt")) ==
                    Contents(c_disc / "WEAPONS" / upper / (upper + ".TXT")))
            << weapon;
    }
    // The loop has already compared this gun's prototype text; what follows is its model.
    const fs::path gun = weapons / "zuduredgun";
    Write("host/harpoon.stxt", Contents(gun / "harpoon.stxt"));
    const std::vector<spSceneChunkWriter::Mesh> meshes = {
        {"harpoon", (gun / "harpoon.obj").string().c_str(), "harpoon", "spike"}};
    std::string scene;
    kswString error;
    ASSERT_TRUE(spSceneChunkWriter::Write("harpoon.stxt", meshes, scene, error)) << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"harpoon.sbin", scene}}) ==
                Contents(c_disc / "WEAPONS" / "ZUDUREDGUN" / "HARPOON.ZIP"));
}

TEST_F(DemoLevelTest, TheSceneToolRemakesTheBallExplosionModel)
{
    const fs::path sources = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "sparkle");
    Write("host/ballexp.stxt", Contents(sources / "ballexp.stxt"));
    // Surface and file names differ here, so both are listed: sphere.obj becomes the surface
    // "exp_sphere".
    const struct
    {
        const char* surface;
        const char* obj;
        const char* texture;
    } parts[] = {{"exp_sphere", "sphere", "particle"},
                 {"exp_blastwave", "blastwave", "particle"},
                 {"exp_sparks1", "sparks1", "spark"},
                 {"exp_sparks2", "sparks2", "spark"},
                 {"lightbeams", "lightbeams", "particle"}};
    std::vector<spSceneChunkWriter::Mesh> meshes;
    // Every part hangs under the root "ballexp", and the closing true leaves out the vertex
    // colours, which the second half of the test checks.
    for (const auto& part : parts)
        meshes.push_back({"ballexp", (sources / (std::string(part.obj) + ".obj")).string().c_str(), part.texture,
                          part.surface, true});
    std::string scene;
    kswString error;
    ASSERT_TRUE(spSceneChunkWriter::Write("ballexp.stxt", meshes, scene, error)) << error.c_str();
    // The archive on the disc is BALLEXPL, with an L at the end, while the entry inside it and the
    // name used for loading are "ballexp".
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"ballexp.sbin", scene}}) == Contents(c_disc / "SPARKLE" / "BALLEXPL.ZIP"));

    // The parts read back as meshes without vertex colours, beside the flare group and its sprite.
    Write("host/ballexp.sbin", scene);
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    // The scene holds an effect group besides its meshes, so the effect types have to be
    // registered too before it is loaded.
    spxRegisterEffectTypes();
    {
        spTest::TestRenderDevice device;
        spTest::UseMemoryVertexSets(device);
        std::unique_ptr<spSceneNode> root(spSceneManager::LoadSceneNode("ballexp", spSceneFileFormat_Binary));
        ASSERT_NE(root, nullptr);
        for (const auto& part : parts)
        {
            spSceneNode* node = root->FindNode(part.surface);
            ASSERT_NE(node, nullptr) << part.surface;
            // An assertion and not an expectation, because the static_cast below checks nothing
            // and would misread a node of another type.
            ASSERT_TRUE(node->GetTypeInformation() == spMeshSurface::GetStaticTypeInformation()) << part.surface;
            const spVertexSet* set = static_cast<spMeshSurface*>(node)->GetVertexSet();
            ASSERT_NE(set, nullptr);
            // The attributes are a set of bits. Only the colour bit has to be clear; the others
            // may be anything.
            EXPECT_EQ(set->GetAttributes() & spVertexSet::Color, 0u) << part.surface;
        }
        spSceneNode* flare = root->FindNode("EffectGroup_Flare");
        ASSERT_NE(flare, nullptr);
        ASSERT_TRUE(flare->GetTypeInformation() == spxEffectGroup::GetStaticTypeInformation());
        // The group's type has been asserted above, so the cast holds. One effect is expected: the
        // flare's sprite.
        EXPECT_EQ(static_cast<spxEffectGroup*>(flare)->GetEffectCount(), 1);
    }
    spSceneNodeFactory::Shutdown();
}

TEST_F(DemoLevelTest, TheSceneToolRemakesTheLaserBarrierModel)
{
    const fs::path sources = c_sources / "fxmdl";
    Write("host/shieldemitter.stxt", Contents(sources / "shieldemitter.stxt"));
    std::vector<spSceneChunkWriter::Mesh> meshes;
    // Both parts take the texture "particle", and the closing false leaves the material colouring
    // off, unlike the explosion's parts.
    for (const char* part : {"laserfield", "emitter"})
        meshes.push_back({"shieldemitter", (sources / (std::string(part) + ".obj")).string().c_str(), "particle", part,
                          false});
    std::string scene;
    kswString error;
    ASSERT_TRUE(spSceneChunkWriter::Write("shieldemitter.stxt", meshes, scene, error)) << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"shieldemitter.sbin", scene}}) ==
                Contents(c_disc / "FXMDL" / "SHIELDEMITTER.ZIP"));

    // The two parts read back as meshes under the root: the segment a unit long, the post 1.4 high.
    Write("host/shieldemitter.sbin", scene);
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    {
        spTest::TestRenderDevice device;
        spTest::UseMemoryVertexSets(device);
        std::unique_ptr<spSceneNode> root(spSceneManager::LoadSceneNode("shieldemitter", spSceneFileFormat_Binary));
        ASSERT_NE(root, nullptr);
        for (const char* part : {"laserfield", "emitter"})
        {
            spSceneNode* node = root->FindNode(part);
            ASSERT_NE(node, nullptr) << part;
            ASSERT_TRUE(node->GetTypeInformation() == spMeshSurface::GetStaticTypeInformation()) << part;
            // FindNode() tells only that the part is somewhere in the tree. Comparing the parent
            // shows that it hangs directly under the root.
            EXPECT_EQ(node->GetParent(), root.get()) << part;
        }
    }
    spSceneNodeFactory::Shutdown();
}

TEST_F(DemoLevelTest, TheCharacterToolsRemakeThePlayersFigure)
{
    if (std::system("python3 -c '' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3";
    const fs::path sources = m_top / "characters";
    const std::string command =
        "python3 " + (c_sources / "characters" / "make-characters").string() + " " + sources.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string zip;
    kswString error;
    // The model's name "Quin" is passed on its own, since the converter is given the text of the
    // glTF and not its file name.
    ASSERT_TRUE(bkGltfModel::Convert(Contents(sources / "Quin.gltf"), sources.string(), "Quin", zip, error))
        << error.c_str();
    EXPECT_TRUE(zip == Contents(c_disc / "ANIMATION" / "QUIN.ZIP"));
    std::string texture;
    ASSERT_TRUE(spBtfWriter::WriteFromPng((sources / "quin.png").string().c_str(), texture, error))
        << error.c_str();
    EXPECT_TRUE(texture == Contents(c_disc / "ANIMATION" / "QUIN.BTF"));

    // The inverse-kinematics set the game looks up reads as a source set of that name.
    const std::string agent = Contents(c_sources / "characters" / "AgentIK.stxt");
    // This scene is not converted at all: the disc holds the text itself, which is why it is
    // loaded as text below.
    EXPECT_TRUE(agent == Contents(c_disc / "ANIMATION" / "AGENTIK.STXT"));
    Write("host/AgentIK.stxt", agent);
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    // The manager has to run before the load, because the set is afterwards looked up in it by
    // name and not in the loaded tree.
    bkAnimationManager::Startup();
    {
        std::unique_ptr<spSceneNode> root(spSceneManager::LoadSceneNode("AgentIK", spSceneFileFormat_Text));
        ASSERT_NE(root, nullptr);
        // Asked while root is still alive, so the check does not depend on whether the set
        // outlasts the tree it was loaded with.
        EXPECT_NE(bkAnimationManager::FindSourceSet("AgentIK"), nullptr);
    }
    // Shut down in the reverse of the starting order, after the inner block has released the tree.
    bkAnimationManager::Shutdown();
    spSceneNodeFactory::Shutdown();
}

// The demo's Zudured: its figure and texture from the character script, its harpoon gun's prototype
// copied as it is; the figure carries the nodes its body looks up and a clip of every name its
// commands ask for.
TEST_F(DemoLevelTest, TheCharacterToolsRemakeTheZuduredAndItsGun)
{
    if (std::system("python3 -c '' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3";
    const fs::path sources = m_top / "characters";
    const std::string command =
        "python3 " + (c_sources / "characters" / "make-characters").string() + " " + sources.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string zip;
    kswString error;
    ASSERT_TRUE(bkGltfModel::Convert(Contents(sources / "Zudured.gltf"), sources.string(), "Zudured", zip, error))
        << error.c_str();
    EXPECT_TRUE(zip == Contents(c_disc / "ANIMATION" / "ZUDURED.ZIP"));
    std::string texture;
    ASSERT_TRUE(spBtfWriter::WriteFromPng((sources / "zudured.png").string().c_str(), texture, error))
        << error.c_str();
    EXPECT_TRUE(texture == Contents(c_disc / "ANIMATION" / "ZUDURED.BTF"));
    const fs::path gun = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "weapons" / "zuduredgun");
    EXPECT_TRUE(Contents(gun / "ZuduredGun.txt") == Contents(c_disc / "WEAPONS" / "ZUDUREDGUN" / "ZUDUREDGUN.TXT"));

    // The archive just made is loaded, not the disc's copy, so what follows tests the converter's
    // own result.
    Write("host/ZUDURED.ZIP", zip);
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    bkAnimationManager::Startup();
    {
        // The meshes' vertex sets come from a device.
        spTest::TestRenderDevice device;
        spTest::UseMemoryVertexSets(device);
        std::unique_ptr<spSceneNode> model;
        {
            // Open only around the load, which is given just the figure's name. The node and clip
            // checks then run on the tree with the archive closed.
            const hrZipArchive archive("ZUDURED.ZIP", "");
            model.reset(spSceneManager::LoadSceneNode("Zudured", spSceneFileFormat_Binary));
        }
        ASSERT_NE(model, nullptr);
        for (const char* node : {"CollGeo_Body", "Fulcrum", "FIRE", "ZuduredWeapon"})
            EXPECT_NE(model->FindNode(node), nullptr) << node;
        // The set is called after the figure, "AnimSourceSet_" followed by the model's name, and
        // is found through the manager.
        const bkAnimationSourceSet* clips = bkAnimationManager::FindSourceSet("AnimSourceSet_Zudured");
        ASSERT_NE(clips, nullptr);
        // Collects the clips by name so that they can be checked in any order. Empty places in the
        // set are passed over, and clips of the same name would share one entry.
        std::map<std::string, float> lengths;
        for (int i = 0; i < clips->GetAnimationSourceCount(); ++i)
            if (bkAnimationSource* source = clips->GetAnimationSource(i))
                lengths[source->GetName().c_str()] = source->GetLength();
        for (const char* clip : {"SHOOT", "MACHINEGUN", "DIE", "RUN", "PATROL", "WAIT", "PATROLNEUTRAL", "AMBUSH",
                                 "LSIDESTEP", "RSIDESTEP", "SURPRISE", "RELOAD"})
        {
            // The presence of the clip is asserted first because indexing the map with a missing
            // name would insert it with length 0, and the next line would then report a clip too
            // short instead of one missing.
            ASSERT_EQ(lengths.count(clip), 1u) << clip;
            EXPECT_GT(lengths[clip], 0.0f) << clip;
        }
    }
    bkAnimationManager::Shutdown();
    spSceneNodeFactory::Shutdown();
}

TEST_F(DemoLevelTest, TheToolsRemakeThePickupModels)
{
    if (std::system("python3 -c '' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3";
    const fs::path sources = m_top / "characters";
    const std::string command =
        "python3 " + (c_sources / "characters" / "make-characters").string() + " " + sources.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string still = Contents(c_sources / "pickup.stxt");
    // The still models share one text with a placeholder for the name. Its position is found once
    // and stays good, because every pickup starts from a new copy of the text.
    const size_t at = still.find("@NAME@");
    ASSERT_NE(at, std::string::npos);
    for (const char* name : {"Orvpickup", "SBpickup", "FHpickup", "HHpickup", "PickupRings", "PickupSprites"})
    {
        // Three spellings are needed: "Orvpickup" reads Orvpickup.gltf and orvpickup.png, and the
        // disc has ORVPICKUP.ZIP and ORVPICKUP.BTF.
        std::string upper = name;
        std::string lower = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        kswString error;
        std::string zip;
        ASSERT_TRUE(bkGltfModel::Convert(Contents(sources / (std::string(name) + ".gltf")), sources.string(),
                                         name, zip, error))
            << error.c_str();
        EXPECT_TRUE(zip == Contents(c_disc / "ANIMATION" / (upper + ".ZIP"))) << name;
        std::string texture;
        ASSERT_TRUE(spBtfWriter::WriteFromPng((sources / (lower + ".png")).string().c_str(), texture, error))
            << error.c_str();
        EXPECT_TRUE(texture == Contents(c_disc / "ANIMATION" / (upper + ".BTF"))) << name;

        // The sprites' still model is an effect group of sprites, from its own text.
        const bool sprites = std::string(name) == "PickupSprites";
        std::string text = sprites ? Contents(c_sources / "pickupsprites.stxt") : still;
        // The 6 is the length of "@NAME@", so exactly the placeholder is replaced, by a name of
        // whatever length. The sprites' own text is left alone, as the position was not found in
        // it.
        if (!sprites)
            text.replace(at, 6, name);
        Write("host/" + std::string(name) + ".stxt", text);
        std::string scene;
        // No meshes are passed: the still model consists of what its text describes.
        ASSERT_TRUE(spSceneChunkWriter::Write((std::string(name) + ".stxt").c_str(), {}, scene, error))
            << error.c_str();
        // A pickup has two archives of the same name, the animated figure in ANIMATION and this
        // still model in PICKUPS.
        EXPECT_TRUE(spSceneChunkWriter::Zip({{std::string(name) + ".sbin", scene}}) ==
                    Contents(c_disc / "PICKUPS" / (upper + ".ZIP")))
            << name;
        // Only the sprites are loaded back, so the managers are started and shut down inside this
        // one turn of the loop.
        if (!sprites)
            continue;
        // Both sprite models hold an effect group of two sprites.
        Write("host/PickupSprites.sbin", scene);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxRegisterEffectTypes();
        bkAnimationManager::Startup();
        {
            // Both models load under the name "PickupSprites". The still one is loaded from the
            // loose .sbin before the animated one's archive is written, and the animated one while
            // that archive is open.
            std::unique_ptr<spSceneNode> model(spSceneManager::LoadSceneNode("PickupSprites", spSceneFileFormat_Binary));
            Write("host/PICKUPSPRITES.ZIP", zip);
            std::unique_ptr<spSceneNode> animated;
            {
                const hrZipArchive archive("PICKUPSPRITES.ZIP", "");
                animated.reset(spSceneManager::LoadSceneNode("PickupSprites", spSceneFileFormat_Binary));
            }
            // The two trees go through the same checks, so a difference between the still and the
            // animated sprites would show here.
            for (spSceneNode* tree : {model.get(), animated.get()})
            {
                ASSERT_NE(tree, nullptr);
                // The cast checks nothing by itself, so the type is asserted before the group is
                // asked for its effects.
                auto* group = static_cast<spxEffectGroup*>(tree->FindNode("PickupSprites_glow"));
                ASSERT_NE(group, nullptr);
                ASSERT_TRUE(group->GetTypeInformation() == spxEffectGroup::GetStaticTypeInformation());
                ASSERT_EQ(group->GetEffectCount(), 2);
                // Two is the count just asserted, so both indices exist. EXPECT_STREQ compares the
                // characters, where EXPECT_EQ on C strings would compare the pointers.
                for (int i = 0; i < 2; ++i)
                    EXPECT_STREQ(group->GetEffect(i)->GetEffectType(), "Sprite");
            }
        }
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
    }
}

// The HUD's lock-on marker: the animated model and its clips from the character script, listed in the demo's
// animation configuration (its text copied from the sources), and the still model whose presence turns
// the markers on, from its scene text.
TEST_F(DemoLevelTest, TheToolsRemakeTheLockOnMarkerThatTheConfigurationNames)
{
    if (std::system("python3 -c '' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3";
    const fs::path sources = m_top / "characters";
    const std::string command =
        "python3 " + (c_sources / "characters" / "make-characters").string() + " " + sources.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    kswString error;
    // The two models are converted alike, but only one texture, targetb.png, is compared after the
    // loop.
    for (const char* name : {"TargetB", "target2"})
    {
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string zip;
        ASSERT_TRUE(bkGltfModel::Convert(Contents(sources / (std::string(name) + ".gltf")), sources.string(), name,
                                         zip, error))
            << error.c_str();
        EXPECT_TRUE(zip == Contents(c_disc / "ANIMATION" / (upper + ".ZIP"))) << name;
    }
    std::string texture;
    ASSERT_TRUE(spBtfWriter::WriteFromPng((sources / "targetb.png").string().c_str(), texture, error)) << error.c_str();
    EXPECT_TRUE(texture == Contents(c_disc / "ANIMATION" / "TARGETB.BTF"));

    const std::string configuration = Contents(c_level / "ANIMMANAGERCONFIG.STXT");
    EXPECT_TRUE(configuration == Contents(c_sources / "animmanagerconfig.stxt"));
    // The whole line is searched for, with its tab, quotes and line end, so a longer file name
    // that merely contains this one does not count. The spelling is the configuration's own, not
    // the disc's capitals.
    for (const char* listed : {"\t\"TargetB.zip\"\n", "\t\"target2.zip\"\n"})
        EXPECT_NE(configuration.find(listed), std::string::npos) << listed;

    // Two levels up from tools/levels/demo is tools, so this reads tools/hud/targetblue.stxt.
    Write("host/targetblue.stxt", Contents(c_sources / ".." / ".." / "hud" / "targetblue.stxt"));
    std::string scene;
    ASSERT_TRUE(spSceneChunkWriter::Write("targetblue.stxt", {}, scene, error)) << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"targetblue.sbin", scene}}) ==
                Contents(c_disc / "HUD_BITS" / "TARGETBLUE.ZIP"));
}

TEST_F(DemoLevelTest, TheSoundToolsRemakeTheDiscSounds)
{
    // The library holds every tone the sound list names, and packs back to the same bytes.
    const std::string library = Contents(c_disc / "SOUND" / "ENGLISH" / "DEMO");
    // The header is four letters and a 32-bit count, 8 bytes together. A shorter library would
    // make the reads below run past its end.
    ASSERT_GE(library.size(), 8u);
    ASSERT_EQ(library.compare(0, 4, "CTL1"), 0);
    // Reads a 32-bit number stored with its lowest byte first, starting from the highest byte: 2C
    // 01 00 00 gives 0x012C, which is 300. The cast to uint8_t keeps a byte above 127 from being
    // extended with its sign and spoiling the upper bits.
    auto word = [&](size_t at)
    {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<uint8_t>(library[at + static_cast<size_t>(i)]);
        return value;
    };
    std::vector<ctToneLibraryWriter::Tone> tones;
    for (uint32_t i = 0; i < word(4); ++i)
    {
        // The entries follow the header, 44 bytes each, so the second starts at 52. An entry holds
        // 32 bytes of name, then the image's offset, its size and the flags.
        const size_t entry = 8 + 44 * i;
        ctToneLibraryWriter::Tone tone;
        // Going through c_str() cuts the name at its first zero byte. Without it the string would
        // keep the padding up to 32 bytes and equal none of the names compared below.
        tone.m_name = library.substr(entry, 32).c_str();
        // The offset counts from the start of the library, not from the entry or from the end of
        // the table.
        tone.m_image = library.substr(word(entry + 32), word(entry + 36));
        // Only the lowest flag bit is carried over, so any other bit set in the library would be
        // lost in packing and show as a difference.
        tone.m_loops = (word(entry + 40) & 1) != 0;
        tones.push_back(tone);
    }
    std::string packed;
    kswString error;
    ASSERT_TRUE(ctToneLibraryWriter::Pack(tones, packed, error)) << error.c_str();
    // Unpacking and packing must cancel out, which also fixes the order of the tones and the
    // layout of their images.
    EXPECT_TRUE(packed == library);
    const std::string list = Contents(c_disc / "SOUNDLST.TXT");
    for (const char* tone : {"footstep", "shot", "impact", "pickup", "hurt", "ambient"})
    {
        // The quotes are part of the search, so "shot" is not found inside a longer tone name.
        EXPECT_NE(list.find(std::string("\"") + tone + "\""), std::string::npos) << tone;
        bool found = false;
        for (const ctToneLibraryWriter::Tone& t : tones)
            found = found || t.m_name == tone;
        EXPECT_TRUE(found) << tone;
    }

    // The script, run with sox, makes the same files.
    if (std::system("sox --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no sox";
    // The script is given this folder in place of the disc. The checks above need no sox and so
    // have already run when the test is skipped for want of it.
    const fs::path disc = m_top / "made";
    const std::string command = "ORV_NO_BUILD=1 " +
                                (fs::absolute(ORV_SOURCE_DIR) / "tools" / "make-demo-sounds").string() + " " +
                                fs::absolute(ORV_BUILD_DIR).string() + " " + disc.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Compared with the disc's own library, so the script and sox have to give the same samples on
    // every run.
    EXPECT_TRUE(Contents(disc / "SOUND" / "ENGLISH" / "DEMO") == library);
    for (const char* tune : {"SILENT.WAV", "ACTION.WAV", "COOL.WAV"})
        EXPECT_TRUE(Contents(disc / "LEVELS" / "DEMO" / tune) == Contents(c_level / tune)) << tune;
}

// A tool failing on the last tune leaves every sound of the disc as it was, nothing beside them.
TEST_F(DemoLevelTest, AFailingSoundToolLeavesTheDiscSoundsAsTheyWere)
{
    if (std::system("sox --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no sox";
    const fs::path disc = m_top / "made";
    // The four files the script replaces, by their path below the disc folder, with bytes no tool
    // would make, so an overwritten file cannot pass for an untouched one.
    const std::map<std::string, std::string> old = {{"SOUND/ENGLISH/DEMO", "old library"},
                                                    {"LEVELS/DEMO/SILENT.WAV", "old rest"},
                                                    {"LEVELS/DEMO/ACTION.WAV", "old figure"},
                                                    {"LEVELS/DEMO/COOL.WAV", "old slow figure"}};
    for (const auto& [name, bytes] : old)
    {
        // An ofstream creates no folders, so the parents have to exist before the file is opened.
        fs::create_directories((disc / name).parent_path());
        std::ofstream(disc / name, std::ios::binary) << bytes;
    }
    std::string real;
    if (FILE* which = popen("command -v sox", "r"))
    {
        char line[512] = {};
        if (std::fgets(line, sizeof(line), which) != nullptr)
            real = line;
        pclose(which);
    }
    // The shell ends its answer with a line break, which would otherwise land inside the quoted
    // path of the script below.
    while (!real.empty() && (real.back() == '\n' || real.back() == '\r'))
        real.pop_back();
    ASSERT_FALSE(real.empty());
    const fs::path shims = m_top / "shims";
    fs::create_directories(shims);
    // Fails for a command line that mentions COOL.WAV and passes all others on unchanged. The
    // earlier sounds are therefore really made, and the failure comes when there is already
    // finished work to throw away.
    const std::string sox =
        "#!/bin/sh\ncase \"$*\" in *COOL.WAV*) exit 1;; esac\nexec '" + real + "' \"$@\"\n";
    std::ofstream(shims / "sox") << sox;
    // The shell passes over a file on the PATH that may not be executed, and would then run the
    // real sox and fail nothing.
    fs::permissions(shims / "sox", fs::perms::owner_all);
    const std::string command = "PATH='" + shims.string() + "':\"$PATH\" ORV_NO_BUILD=1 '" +
                                (fs::absolute(ORV_SOURCE_DIR) / "tools" / "make-demo-sounds").string() +
                                "' '" + fs::absolute(ORV_BUILD_DIR).string() + "' '" + disc.string() +
                                "' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    // Gathers every file left below the disc folder under the same relative names as in old. A
    // forgotten temporary file is then an extra entry and a deleted sound a missing one, and
    // either makes the maps differ.
    std::map<std::string, std::string> now;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(disc))
        if (entry.is_regular_file())
            now[fs::relative(entry.path(), disc).string()] = Contents(entry.path());
    EXPECT_EQ(now, old);
}

// The level tool in a copy of the checkout's level folders: its sources, and level files of known bytes.
class DemoLevelScriptTest : public hrTest::Folder
{
protected:
    // A source given these bytes is left out of the copy.
    static constexpr const char* c_missing = "(missing)";

    // Runs the copied tool on the demo's sources given (name to bytes; the others copied); its status, with
    // what it printed in Output().
    int Run(const std::map<std::string, std::string>& sources)
    {
        // The copy has the checkout's layout, with tools/ and disc/ under one root, so the copied
        // script works on the copy's level folder, where Level() looks.
        const fs::path root = m_top / "tree";
        fs::create_directories(root / "tools" / "levels" / "demo");
        fs::create_directories(Level());
        fs::copy_file(fs::path(ORV_SOURCE_DIR) / "tools" / "make-level", root / "tools" / "make-level",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(c_sources / "level.build", root / "tools" / "levels" / "demo" / "level.build",
                      fs::copy_options::overwrite_existing);
        // The sources of the steps before the figures: a refused one stops the tool at its own step.
        for (const char* name : {"demo00.stxt", "demo_FX.stxt", "fog.obj", "demo.obj", "floor.obj", "wall.obj",
                                 "demo.png", "REFLwall.png"})
        {
            // There are three cases: a source given as c_missing is not written, one given other
            // bytes gets those, and one not given is copied from the checkout.
            const auto own = sources.find(name);
            if (own != sources.end() && own->second == c_missing)
                continue;
            std::ofstream file(root / "tools" / "levels" / "demo" / name, std::ios::binary);
            file << (own != sources.end() ? own->second : Contents(c_sources / name));
        }
        // The output goes to a file outside the tree, so Files() does not count it as something
        // the tool left. Standard error is joined to it, since complaints are usually printed
        // there.
        const std::string command = "ORV_NO_BUILD=1 sh '" + (root / "tools" / "make-level").string() + "' demo '" +
                                    fs::absolute(ORV_BUILD_DIR).string() + "' >'" + (m_top / "output.txt").string() +
                                    "' 2>&1";
        // This is the raw status from the system, not the exit code itself, so it is good only for
        // telling zero from not zero.
        return std::system(command.c_str());
    }

    std::string Output() const { return Contents(m_top / "output.txt"); }

    fs::path Level() const { return m_top / "tree" / "disc" / "ORV2" / "LEVELS" / "DEMO"; }

    // Every file of the level folder (hidden ones included) with its bytes.
    std::map<std::string, std::string> Files() const
    {
        // Folders are entered too, with a fixed text as their content, so that even an empty
        // working folder left behind shows in a comparison.
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Level()))
            files[fs::relative(entry.path(), Level()).string()] =
                entry.is_regular_file() ? Contents(entry.path()) : "(folder)";
        return files;
    }
};

TEST_F(DemoLevelScriptTest, ARefusedSourceLeavesTheLevelAsItWasAndIsNamed)
{
    // None of these bytes would come out of the tools, so a file that was rewritten cannot look
    // untouched.
    const std::map<std::string, std::string> old = {{"DEMO00.ZIP", "old chunks"},
                                                    {"DEMO.COLLISIONSCENE", "old collision"},
                                                    {"DEMO.BTF", "old texture"},
                                                    {"LEVELDETAILS.STXT", "kept"}};
    // Each case spoils one source and leaves the others as in the checkout, so the refusal can
    // only be due to that one. The last field is the file name the tool's output has to mention.
    const struct
    {
        const char* what;
        std::map<std::string, std::string> sources;
        const char* named;
    } cases[] = {
        {"a mesh the collision builder refuses", {{"demo.obj", "v 0 0 0\nv 5000 0 0\nv 0 1 0\nf 1 2 3\n"}}, "demo.obj"},
        {"a mesh nothing reads", {{"demo.obj", "f 1 2 3\n"}}, "demo.obj"},
        {"a picture that is not a PNG", {{"demo.png", "not a picture"}}, "demo.png"},
        {"a missing texture", {{"REFLwall.png", c_missing}}, "REFLwall.png"},
        {"a scene file that does not read", {{"demo00.stxt", "{"}}, "demo00.stxt"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts every case from an empty tree. Otherwise the case with the missing texture would
        // still find the picture the case before it had copied.
        fs::remove_all(m_top / "tree");
        // The old files must be in place before Run(), which creates this folder as well but
        // leaves an existing one alone.
        fs::create_directories(Level());
        for (const auto& [name, bytes] : old)
            std::ofstream(Level() / name, std::ios::binary) << bytes;
        EXPECT_NE(Run(c.sources), 0);
        EXPECT_EQ(Files(), old);
        // The tool's whole output is added to the message, as it may name another file or tell why
        // the run stopped early.
        EXPECT_NE(Output().find(c.named), std::string::npos) << Output();
    }
}

// A level the tool has no description of, or a name that could leave the levels' folder, is refused
// before anything is made.
TEST_F(DemoLevelScriptTest, ALevelWithoutADescriptionIsRefused)
{
    // Unlike the tests above, this one runs the checkout's own script, so it relies on the names
    // being refused before anything is written.
    const fs::path tool = fs::path(ORV_SOURCE_DIR) / "tools" / "make-level";
    // An unknown level, a path leading out of the folder, a known level in the wrong case, and no
    // name at all.
    for (const char* name : {"nowhere", "../demo", "Demo", ""})
    {
        SCOPED_TRACE(name);
        // The quotes keep the empty name as an argument of its own. Without them the build folder
        // would move up into its place and be taken for the level.
        const std::string command = "ORV_NO_BUILD=1 sh '" + tool.string() + "' '" + name + "' '" +
                                    fs::absolute(ORV_BUILD_DIR).string() + "' >/dev/null 2>&1";
        EXPECT_NE(std::system(command.c_str()), 0);
    }
    EXPECT_FALSE(fs::exists(c_disc / "LEVELS" / "NOWHERE"));
}

} // namespace

// The demo's Vovudedo: its figure and texture from the character script, the level's pool and animation
// configuration naming it once; the figure carries the nodes its body looks up and a clip of every
// name its commands ask for, the run long enough for its two footsteps.
TEST_F(DemoLevelTest, TheCharacterToolsRemakeTheVovudedoThatThePoolAndConfigurationName)
{
    if (std::system("python3 -c '' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3";
    const fs::path sources = m_top / "characters";
    const std::string command =
        "python3 " + (c_sources / "characters" / "make-characters").string() + " " + sources.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string zip;
    kswString error;
    ASSERT_TRUE(bkGltfModel::Convert(Contents(sources / "Vovudedo.gltf"), sources.string(), "Vovudedo", zip, error))
        << error.c_str();
    EXPECT_TRUE(zip == Contents(c_disc / "ANIMATION" / "VOVUDEDO.ZIP"));
    std::string texture;
    ASSERT_TRUE(spBtfWriter::WriteFromPng((sources / "vovudedo.png").string().c_str(), texture, error))
        << error.c_str();
    EXPECT_TRUE(texture == Contents(c_disc / "ANIMATION" / "VOVUDEDO.BTF"));
    const std::string pool = Contents(c_disc / "LEVELS" / "DEMO" / "CREATURE.POL");
    // The line end belongs to the search, so a count such as 10 does not pass for 1.
    const std::string entry = "\"ovActorVovudedo\" 1\n";
    const size_t listed = pool.find(entry);
    ASSERT_NE(listed, std::string::npos) << pool;
    // Searches on from behind the entry, where the class must not be named again.
    EXPECT_EQ(pool.find("ovActorVovudedo", listed + entry.size()), std::string::npos) << pool;
    // The configuration is searched for the quoted archive name in its own spelling, while the
    // disc's file is VOVUDEDO.ZIP.
    EXPECT_NE(Contents(c_disc / "LEVELS" / "DEMO" / "ANIMMANAGERCONFIG.STXT").find("\"Vovudedo.zip\""),
              std::string::npos);

    Write("host/VOVUDEDO.ZIP", zip);
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    bkAnimationManager::Startup();
    {
        spTest::TestRenderDevice device;
        spTest::UseMemoryVertexSets(device);
        // The device is declared before the model, so the model and its vertex sets are gone by
        // the time the device is destroyed.
        std::unique_ptr<spSceneNode> model;
        {
            const hrZipArchive archive("VOVUDEDO.ZIP", "");
            model.reset(spSceneManager::LoadSceneNode("Vovudedo", spSceneFileFormat_Binary));
        }
        ASSERT_NE(model, nullptr);
        for (const char* node : {"CollGeo_Body", "Fulcrum"})
            EXPECT_NE(model->FindNode(node), nullptr) << node;
        const bkAnimationSourceSet* clips = bkAnimationManager::FindSourceSet("AnimSourceSet_Vovudedo");
        ASSERT_NE(clips, nullptr);
        std::map<std::string, float> lengths;
        // As the sets may have empty places, each source is tested before its name and length are
        // read.
        for (int i = 0; i < clips->GetAnimationSourceCount(); ++i)
            if (bkAnimationSource* source = clips->GetAnimationSource(i))
                lengths[source->GetName().c_str()] = source->GetLength();
        for (const char* clip : {"RUN", "HIT", "ANGER", "SMOKE", "DRINK"})
        {
            ASSERT_EQ(lengths.count(clip), 1u) << clip;
            EXPECT_GT(lengths[clip], 0.0f) << clip;
        }
        // RUN has just been asserted to be in the map, so this reads its real length and inserts
        // nothing.
        EXPECT_GE(lengths["RUN"], 0.65f);
    }
    bkAnimationManager::Shutdown();
    spSceneNodeFactory::Shutdown();
}

// Two links are checked: the muxer joins the committed picture and sound streams into the disc's
// film, and the encoder makes that same picture stream from drawn pictures. Together they tie the
// film to the drawing code, and a failure tells which link broke.
TEST_F(DemoLevelTest, TheMuxerRemakesTheDiscsFilmFromTheCommittedStreams)
{
    const std::string video = Contents(fs::path(ORV_SOURCE_DIR) / "tools" / "films" / "demo.m2v");
    const std::string sound = Contents(fs::path(ORV_SOURCE_DIR) / "tools" / "films" / "demo.snd");
    const std::vector<uint8_t> film =
        pssMuxer::MakeFilm(reinterpret_cast<const uint8_t*>(video.data()), video.size(),
                           reinterpret_cast<const uint8_t*>(sound.data()), sound.size(), 2.0);
    const std::string disc = Contents(c_disc / "FMV" / "PAL" / "BELLWETH.PSS");
    // The bytes are copied into a string only so that they can be compared with the file's
    // content.
    EXPECT_TRUE(std::string(film.begin(), film.end()) == disc);
    // Keeps the film below 524288 bytes, so a longer or finer film fails here even when the disc's
    // copy matches.
    EXPECT_LT(disc.size(), 512u * 1024u);
    // The film tool's encoder makes the committed pictures.
    spFilmEncoder encoder(640, 528, 3, 25);
    // The pictures are drawn from their index and go in by rising index, 0 to 49. The order
    // matters, as the stream is compared whole, and Finish() comes after the last one.
    for (int i = 0; i < 50; ++i)
        encoder.Add(spFilmDrawPicture(640, 528, i, 25, 4));
    const std::vector<uint8_t> encoded = encoder.Finish();
    EXPECT_TRUE(std::string(encoded.begin(), encoded.end()) == video);
}
