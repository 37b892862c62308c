// The test arena's data on the disc is what the level tools make of its sources in tools/levels/arena/, and
// the stage's (tools/levels/stage/) the arena's under the stage's names with its own cut-scenes, the zones'
// (tools/levels/zones/) the arena's with their own placements and trigger kinds, the nest's (tools/levels/nest/)
// the arena's as the first office with its eggs, the reprise's (tools/levels/reprise/) the stage's with its
// cut-scene scripts in their stored forms.

#include "tools/BK_GltfModel.h"
#include "tools/OV_CutSceneStore.h"
#include "tools/PL_CollisionSceneBuilder.h"
#include "tools/SP_BtfWriter.h"
#include "tools/SP_SceneChunkWriter.h"
#include "tools/UT_ObjMesh.h"

#include "game/cutscene/script/OV_CutSceneScript.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/tools/TL_LevelFiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace arenaLevelTest
{

namespace fs = std::filesystem;

const fs::path c_sources = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "levels" / "arena");
const fs::path c_disc = fs::absolute(fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2");
const fs::path c_level = c_disc / "LEVELS" / "ARENA";

using tlTest::Contents;

class ArenaLevelTest : public hrTest::Folder
{
};


TEST_F(ArenaLevelTest, TheToolsRemakeTheDiscFiles)
{
    kswString error;
    Write("host/arena00.stxt", Contents(c_sources / "arena00.stxt"));
    const std::string floor = (c_sources / "floor.obj").string();
    const std::string wall = (c_sources / "wall.obj").string();
    std::string scene;
    ASSERT_TRUE(spSceneChunkWriter::Write("arena00.stxt",
                                          {{"L0", floor.c_str(), "arena", ""}, {"L0", wall.c_str(), "arena", "wall"}},
                                          scene, error))
        << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"arena00.sbin", scene}}) == Contents(c_level / "ARENA00.ZIP"));
    utObjMesh mesh;
    ASSERT_TRUE(mesh.ReadFile((c_sources / "arena.obj").string().c_str(), error)) << error.c_str();
    std::string collision;
    ASSERT_TRUE(plCollisionSceneBuilder::Write(mesh, collision, error)) << error.c_str();
    EXPECT_TRUE(collision == Contents(c_level / "ARENA.COLLISIONSCENE"));
    std::string texture;
    ASSERT_TRUE(spBtfWriter::WriteFromPng((c_sources / "arena.png").string().c_str(), texture, error))
        << error.c_str();
    EXPECT_TRUE(texture == Contents(c_level / "ARENA.BTF"));

    // The text files, copied as they are; the creature dictionary is the demo's.
    EXPECT_TRUE(Contents(c_sources / "creature_demo.tdb") == Contents(c_level / "CREATURE_DEMO.TDB"));
    EXPECT_TRUE(Contents(c_sources / ".." / "demo" / "creature.tmd") == Contents(c_level / "CREATURE.TMD"));
    EXPECT_TRUE(Contents(c_sources / "creature.pol") == Contents(c_level / "CREATURE.POL"));
    EXPECT_TRUE(Contents(c_sources / "animmanagerconfig.stxt") == Contents(c_level / "ANIMMANAGERCONFIG.STXT"));
    EXPECT_TRUE(Contents(c_sources / "leveldetails.stxt") == Contents(c_level / "LEVELDETAILS.STXT"));
    EXPECT_TRUE(Contents(c_sources / "soundinf.tdb") == Contents(c_level / "SOUNDINF.TDB"));
    EXPECT_TRUE(Contents(c_level / ".." / "DEMO" / "SOUNDINF.TMD") == Contents(c_level / "SOUNDINF.TMD"));
    EXPECT_TRUE(Contents(c_level / ".." / "DEMO" / "DEMOSOUNDLVL.TXT") == Contents(c_level / "DEMOSOUNDLVL.TXT"));

    // Every file of the arena is one of these, and the arena stays small.
    uintmax_t bytes = 0;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(c_level))
    {
        bytes += entry.file_size();
        ++files;
    }
    EXPECT_EQ(files, 11);
    EXPECT_LT(bytes, 2u << 20);
}

// The stage is the arena's floor, wall, texture and text files, its chunk's root named for the stage, and its
// cut-scene list and scripts as they are.
TEST_F(ArenaLevelTest, TheStageIsTheArenaUnderItsOwnNamesWithItsCutScenes)
{
    const fs::path stage = c_disc / "LEVELS" / "STAGE";
    const fs::path sources = c_sources / ".." / "stage";
    std::string text = Contents(c_sources / "arena00.stxt");
    const size_t root = text.find("\"arena00\"");
    ASSERT_NE(root, std::string::npos);
    text.replace(root, 9, "\"stage00\"");
    Write("host/stage00.stxt", text);
    const std::string floor = (c_sources / "floor.obj").string();
    const std::string wall = (c_sources / "wall.obj").string();
    std::string scene;
    kswString error;
    ASSERT_TRUE(spSceneChunkWriter::Write("stage00.stxt",
                                          {{"L0", floor.c_str(), "arena", ""}, {"L0", wall.c_str(), "arena", "wall"}},
                                          scene, error))
        << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"stage00.sbin", scene}}) == Contents(stage / "STAGE00.ZIP"));
    EXPECT_FALSE(Contents(stage / "STAGE00.ZIP") == Contents(c_level / "ARENA00.ZIP"));
    EXPECT_TRUE(Contents(c_level / "ARENA.COLLISIONSCENE") == Contents(stage / "STAGE.COLLISIONSCENE"));
    for (const char* same : {"ARENA.BTF", "CREATURE_DEMO.TDB", "CREATURE.TMD", "CREATURE.POL", "ANIMMANAGERCONFIG.STXT",
                             "LEVELDETAILS.STXT", "SOUNDINF.TDB", "SOUNDINF.TMD", "DEMOSOUNDLVL.TXT"})
        EXPECT_TRUE(Contents(c_level / same) == Contents(stage / same)) << same;
    for (const auto& [source, made] : {std::pair<const char*, const char*>{"CutSceneLevel.txt", "CUTSCENELEVEL.TXT"},
                                       {"stage.cs", "STAGE.CS"},
                                       {"quin.cs", "QUIN.CS"}})
        EXPECT_TRUE(Contents(sources / source) == Contents(stage / made)) << source;
    int files = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(stage))
        ++files;
    EXPECT_EQ(files, 14);
}

// The zones are the arena's floor, wall, texture, pool and figures under their own chunk's name, with their own
// placements over the demo's creature dictionary and the two kinds of trigger sphere it lacks.
TEST_F(ArenaLevelTest, TheZonesAreTheArenaWithTheirTriggerSpheres)
{
    const fs::path zones = c_disc / "LEVELS" / "ZONES";
    const fs::path sources = c_sources / ".." / "zones";
    std::string text = Contents(c_sources / "arena00.stxt");
    const size_t root = text.find("\"arena00\"");
    ASSERT_NE(root, std::string::npos);
    text.replace(root, 9, "\"zones00\"");
    Write("host/zones00.stxt", text);
    const std::string floor = (c_sources / "floor.obj").string();
    const std::string wall = (c_sources / "wall.obj").string();
    std::string scene;
    kswString error;
    ASSERT_TRUE(spSceneChunkWriter::Write("zones00.stxt",
                                          {{"L0", floor.c_str(), "arena", ""}, {"L0", wall.c_str(), "arena", "wall"}},
                                          scene, error))
        << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"zones00.sbin", scene}}) == Contents(zones / "ZONES00.ZIP"));
    EXPECT_TRUE(Contents(c_level / "ARENA.COLLISIONSCENE") == Contents(zones / "ZONES.COLLISIONSCENE"));
    for (const char* same : {"ARENA.BTF", "CREATURE.POL", "ANIMMANAGERCONFIG.STXT", "LEVELDETAILS.STXT",
                             "SOUNDINF.TDB", "SOUNDINF.TMD", "DEMOSOUNDLVL.TXT"})
        EXPECT_TRUE(Contents(c_level / same) == Contents(zones / same)) << same;
    EXPECT_TRUE(Contents(sources / "creature_demo.tdb") == Contents(zones / "CREATURE_DEMO.TDB"));
    // The demo's dictionary, its closing brace after the added kinds.
    std::string dictionary = Contents(c_sources / ".." / "demo" / "creature.tmd");
    ASSERT_GE(dictionary.size(), 2u);
    dictionary.replace(dictionary.size() - 2, 2, Contents(sources / "triggers.tmd") + "}\n");
    EXPECT_TRUE(dictionary == Contents(zones / "CREATURE.TMD"));
    for (const char* kind : {"~TriggerCreatureCamera", "~TriggerCreaturePersistantOnEntry"})
        EXPECT_NE(Contents(zones / "CREATURE.TMD").find(kind), std::string::npos) << kind;
    int files = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(zones))
        ++files;
    EXPECT_EQ(files, 11);
}

// The nest is the arena's floor, wall, texture and detail levels as the first office ("LEVELS/GLOBAL/OFFICEA/",
// the chunk under the office's name), with its own placements and pool over the demo's creature dictionary, the
// gallery's tones and no figures of its own.
TEST_F(ArenaLevelTest, TheNestIsTheArenaAsTheFirstOfficeWithItsEggs)
{
    const fs::path nest = c_disc / "LEVELS" / "GLOBAL" / "OFFICEA";
    const fs::path sources = c_sources / ".." / "nest";
    std::string text = Contents(c_sources / "arena00.stxt");
    const size_t root = text.find("\"arena00\"");
    ASSERT_NE(root, std::string::npos);
    text.replace(root, 9, "\"officea00\"");
    Write("host/officea00.stxt", text);
    const std::string floor = (c_sources / "floor.obj").string();
    const std::string wall = (c_sources / "wall.obj").string();
    std::string scene;
    kswString error;
    ASSERT_TRUE(spSceneChunkWriter::Write("officea00.stxt",
                                          {{"L0", floor.c_str(), "arena", ""}, {"L0", wall.c_str(), "arena", "wall"}},
                                          scene, error))
        << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"officea00.sbin", scene}}) == Contents(nest / "OFFICEA00.ZIP"));
    EXPECT_TRUE(Contents(c_level / "ARENA.COLLISIONSCENE") == Contents(nest / "OFFICEA.COLLISIONSCENE"));
    for (const char* same : {"ARENA.BTF", "LEVELDETAILS.STXT", "SOUNDINF.TDB", "SOUNDINF.TMD"})
        EXPECT_TRUE(Contents(c_level / same) == Contents(nest / same)) << same;
    EXPECT_TRUE(Contents(c_sources / ".." / "gallery" / "soundlvl.txt") == Contents(nest / "DEMOSOUNDLVL.TXT"));
    EXPECT_TRUE(Contents(c_sources / ".." / "demo" / "creature.tmd") == Contents(nest / "CREATURE.TMD"));
    for (const char* own : {"creature_demo.tdb", "creature.pol", "animmanagerconfig.stxt"})
    {
        std::string upper = own;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(Contents(sources / own) == Contents(nest / upper)) << own;
    }
    const std::string placements = Contents(nest / "CREATURE_DEMO.TDB");
    size_t eggs = 0;
    for (size_t at = placements.find("\"ovCreatureRottermiteEgg\""); at != std::string::npos;
         at = placements.find("\"ovCreatureRottermiteEgg\"", at + 1))
        ++eggs;
    EXPECT_EQ(eggs, 2u);
    EXPECT_NE(Contents(nest / "CREATURE.POL").find("\"ovActorRottermite\" 2"), std::string::npos);
    EXPECT_NE(Contents(nest / "ANIMMANAGERCONFIG.STXT").find("\"Rottermite.zip\""), std::string::npos);
    int files = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(nest))
        ++files;
    EXPECT_EQ(files, 11);
}

// The reprise is the stage under its own chunk's name with its two scripts stored as the script tool writes
// them from the stage's sources, the opening one as text, Quin's in binary, and its own script in binary.
// Each stored form reads back into the script the source gives and writes the same bytes again.
TEST_F(ArenaLevelTest, TheRepriseIsTheStageWithItsScriptsInTheirStoredForms)
{
    const fs::path reprise = c_disc / "LEVELS" / "REPRISE";
    const fs::path stage = c_disc / "LEVELS" / "STAGE";
    const fs::path sources = c_sources / ".." / "reprise";
    std::string text = Contents(c_sources / "arena00.stxt");
    const size_t root = text.find("\"arena00\"");
    ASSERT_NE(root, std::string::npos);
    text.replace(root, 9, "\"reprise00\"");
    Write("host/reprise00.stxt", text);
    const std::string floor = (c_sources / "floor.obj").string();
    const std::string wall = (c_sources / "wall.obj").string();
    std::string scene;
    kswString error;
    ASSERT_TRUE(spSceneChunkWriter::Write("reprise00.stxt",
                                          {{"L0", floor.c_str(), "arena", ""}, {"L0", wall.c_str(), "arena", "wall"}},
                                          scene, error))
        << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"reprise00.sbin", scene}}) == Contents(reprise / "REPRISE00.ZIP"));
    EXPECT_TRUE(Contents(stage / "STAGE.COLLISIONSCENE") == Contents(reprise / "REPRISE.COLLISIONSCENE"));
    for (const char* same : {"ARENA.BTF", "CREATURE_DEMO.TDB", "CREATURE.TMD", "CREATURE.POL", "ANIMMANAGERCONFIG.STXT",
                             "LEVELDETAILS.STXT", "SOUNDINF.TDB", "SOUNDINF.TMD", "DEMOSOUNDLVL.TXT"})
        EXPECT_TRUE(Contents(stage / same) == Contents(reprise / same)) << same;
    EXPECT_TRUE(Contents(sources / "CutSceneLevel.txt") == Contents(reprise / "CUTSCENELEVEL.TXT"));

    const struct
    {
        const char* source;
        const char* made;
        bool binary;
        int actors, events, keyframes, curves, synchronisers, threads;
    } scripts[] = {{"../stage/stage.cs", "STAGE.CST", false, 3, 2, 1, 1, 1, 4},
                   {"../stage/quin.cs", "QUIN.CSB", true, 1, 0, 0, 0, 0, 1},
                   {"reprise.cs", "REPRISE.CSB", true, 0, 0, 0, 0, 0, 1}};
    for (const auto& s : scripts)
    {
        SCOPED_TRACE(s.source);
        const std::string stored = Contents(reprise / s.made);
        EXPECT_TRUE(ovCutSceneStore::Store(Contents(sources / s.source), s.binary, error) == stored) << error.c_str();
        EXPECT_EQ(stored.compare(0, 4, "KELP") == 0, s.binary);
        Write(std::string("host/") + s.made, stored);
        ovCutSceneScript script;
        script.Serialise(s.made, !s.binary);
        EXPECT_EQ(script.GetNumActors(), s.actors);
        EXPECT_EQ(script.GetNumEvents(), s.events);
        EXPECT_EQ(script.GetNumKeyframes(), s.keyframes);
        EXPECT_EQ(script.GetNumCurves(), s.curves);
        EXPECT_EQ(script.GetNumSynchronisers(), s.synchronisers);
        EXPECT_EQ(script.GetNumThreads(), s.threads);
        EXPECT_TRUE(ovCutSceneStore::Write(script, s.binary) == stored);
    }
    // A source that does not compile makes nothing.
    EXPECT_TRUE(ovCutSceneStore::Store("thread Broken\n{\nmove nobody nowhere\n}\n", false, error).empty());
    EXPECT_NE(error.find("does not compile: "), kswString::npos) << error.c_str();
    int files = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(reprise))
        ++files;
    EXPECT_EQ(files, 15);
}

// The arena's figure comes from its description through the level's figure writer, with the nodes and
// the clip the description names.
TEST_F(ArenaLevelTest, TheFigureWriterRemakesTheArenasFigureFromItsDescription)
{
    if (std::system("python3 -c '' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3";
    const fs::path figures = m_top / "figures";
    const std::string command = "python3 '" +
                                (c_sources / ".." / "demo" / "characters" / "make-characters").string() + "' '" +
                                figures.string() + "' '" + (c_sources / "figures.py").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string gltf = Contents(figures / "ZuvizDefeat.gltf");
    for (const char* name : {"\"Wreck\"", "\"Hull\"", "\"ZuvizHull_geo\"", "\"ZuvizHead_geo\"", "\"IDLE\""})
        EXPECT_NE(gltf.find(name), std::string::npos) << name;
    std::string zip;
    kswString error;
    ASSERT_TRUE(bkGltfModel::Convert(gltf, figures.string(), "ZuvizDefeat", zip, error)) << error.c_str();
    EXPECT_TRUE(zip == Contents(c_disc / "ANIMATION" / "ZUVIZDEFEAT.ZIP"));
    std::string texture;
    ASSERT_TRUE(spBtfWriter::WriteFromPng((figures / "zuvizdefeat.png").string().c_str(), texture, error))
        << error.c_str();
    EXPECT_TRUE(texture == Contents(c_disc / "ANIMATION" / "ZUVIZDEFEAT.BTF"));

    // A description that describes nothing is refused, naming itself.
    Write("empty.py", "# nothing\n");
    const std::string refused = "python3 '" + (c_sources / ".." / "demo" / "characters" / "make-characters").string() +
                                "' '" + figures.string() + "' '" + (m_top / "empty.py").string() + "' 2>'" +
                                (m_top / "refused.txt").string() + "'";
    EXPECT_NE(std::system(refused.c_str()), 0);
    EXPECT_NE(Contents(m_top / "refused.txt").find("empty.py sets no FIGURES"), std::string::npos);
}

} // namespace arenaLevelTest
