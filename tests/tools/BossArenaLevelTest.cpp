// The Mech's and the Queen's arenas, the sector arena and the ambush arena on the disc are what the level
// tools make of their sources in tools/levels/mech/, queen/, sector/ and ambush/: each floor's chunk and
// collision scene, the level's text files, the weapons' prototypes, and the figures holding the nodes and
// boxes the bodies (and the portal) look up.

#include "tools/PL_CollisionSceneBuilder.h"
#include "tools/SP_SceneChunkWriter.h"
#include "tools/UT_ObjMesh.h"

#include "tests/tools/TL_FigureFixture.h"
#include "tests/tools/TL_LevelFiles.h"

#include "animation/BK_AnimationManager.h"
#include "files/HR_ZipArchive.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bossArenaLevelTest
{

namespace fs = std::filesystem;

// Made absolute while the program starts, so a later change of the working directory cannot move
// them.
const fs::path c_sources = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools");
const fs::path c_disc = fs::absolute(fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2");

using tlTest::Contents;

// One row of the table below. The loop derives the file names from it, so an arena whose files
// follow the same pattern needs only a row.
struct Arena
{
    // The source folder and the stem of the files: "mech" gives mech00.stxt among the sources and,
    // in capitals, MECH00.ZIP and MECH.COLLISIONSCENE on the disc.
    const char* name;
    fs::path level;
    const char* texture;
    // Files the disc holds byte for byte, under the same name in capitals.
    std::vector<const char*> copies;
    // Written as the prototype file is spelled, since both the lower-case source folder and the
    // disc's capitals are derived from it. Empty where the table checks no weapon for the arena.
    std::vector<const char*> weapons;
};

// The ambush row leaves out creature_demo.tdb and creature.pol, because a script generates those
// two and the generator's own test compares them.
const Arena c_arenas[] = {
    {"mech",
     c_disc / "LEVELS" / "DOCKS" / "MECH",
     "mechfloor",
     {"creature_demo.tdb", "creature.tmd", "creature.pol", "animmanagerconfig.stxt", "leveldetails.stxt", "soundinf.tdb"},
     {"MechAutoBlaster", "MechSuperCannon"}},
    {"queen",
     c_disc / "LEVELS" / "GLOBAL" / "QUEEN",
     "queenfloor",
     {"creature_demo.tdb", "creature.tmd", "creature.pol", "animmanagerconfig.stxt", "leveldetails.stxt", "soundinf.tdb",
      "queen.cs"},
     {"QueenTentacle", "QueenHowl"}},
    {"sector",
     c_disc / "LEVELS" / "SECTOR",
     "sector",
     {"creature_demo.tdb", "creature.tmd", "creature.pol", "animmanagerconfig.stxt", "leveldetails.stxt", "soundinf.tdb"},
     {}},
    {"ambush",
     c_disc / "LEVELS" / "AMBUSH",
     "ambush",
     {"creature.tmd", "animmanagerconfig.stxt", "leveldetails.stxt", "soundinf.tdb"},
     {}},
};

class BossArenaLevelTest : public tlTest::FigureFixture
{
};

std::string Upper(std::string text)
{
    // The cast to unsigned char comes first because toupper is undefined for negative values,
    // which a plain char above 127 can be.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Everything is remade in memory and compared whole, so a change to a source or to a tool's output
// fails here until the disc file is made again.
TEST_F(BossArenaLevelTest, TheToolsRemakeEachFloorAndTheLevelFilesAreItsSourcesBigHeap)
{
    for (const Arena& a : c_arenas)
    {
        SCOPED_TRACE(a.name);
        const fs::path sources = c_sources / "levels" / a.name;
        const std::string chunk = std::string(a.name) + "00.stxt";
        kswString error;
        // The writer is given only the bare chunk name, so the text has to stand in the test's
        // host folder before the call.
        Write("host/" + chunk, Contents(sources / chunk));
        const std::string floor = (sources / "floor.obj").string();
        std::string scene;
        ASSERT_TRUE(spSceneChunkWriter::Write(chunk.c_str(), {{"L0", floor.c_str(), a.texture, ""}}, scene, error))
            << error.c_str();
        // The entry inside the archive keeps its lower-case name while the archive is in capitals.
        // Comparing inside EXPECT_TRUE keeps the binary bytes out of a failure's message, where
        // EXPECT_EQ would print them.
        EXPECT_TRUE(spSceneChunkWriter::Zip({{std::string(a.name) + "00.sbin", scene}}) ==
                    Contents(a.level / (Upper(a.name) + "00.ZIP")));
        utObjMesh mesh;
        ASSERT_TRUE(mesh.ReadFile(floor.c_str(), error)) << error.c_str();
        std::string collision;
        ASSERT_TRUE(plCollisionSceneBuilder::Write(mesh, collision, error)) << error.c_str();
        EXPECT_TRUE(collision == Contents(a.level / (Upper(a.name) + ".COLLISIONSCENE")));
        for (const char* copy : a.copies)
            EXPECT_TRUE(Contents(sources / copy) == Contents(a.level / Upper(copy))) << copy;
        // Not among the copies, because capitals alone would give SOUNDLVL.TXT and the disc's name
        // has DEMO before it.
        EXPECT_TRUE(Contents(sources / "soundlvl.txt") == Contents(a.level / "DEMOSOUNDLVL.TXT"));
        for (const char* weapon : a.weapons)
        {
            // "QueenHowl" is read from weapons/queenhowl/QueenHowl.txt and compared with
            // WEAPONS/QUEENHOWL/QUEENHOWL.TXT.
            std::string folder = weapon;
            for (char& c : folder)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(Contents(c_sources / "weapons" / folder / (std::string(weapon) + ".txt")) ==
                        Contents(c_disc / "WEAPONS" / Upper(weapon) / (Upper(weapon) + ".TXT")))
                << weapon;
        }
    }
}

// The ambush arena's placements and pool are what its generator writes.
TEST_F(BossArenaLevelTest, TheAmbushPlacementsAreWhatItsGeneratorWrites)
{
    // Running an empty program shows whether an interpreter is there. Without one the test is
    // skipped, as the files to compare cannot be made.
    if (std::system("python3 -c '' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3";
    const fs::path out = m_top / "ambush";
    fs::create_directories(out);
    const std::string command =
        "python3 '" + (c_sources / "levels" / "ambush" / "make-ambush").string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path level = c_disc / "LEVELS" / "AMBUSH";
    EXPECT_TRUE(Contents(out / "creature_demo.tdb") == Contents(level / "CREATURE_DEMO.TDB"));
    EXPECT_TRUE(Contents(out / "creature.pol") == Contents(level / "CREATURE.POL"));
}

// Each figure's scene holds the nodes and boxes its body looks up by name.
TEST_F(BossArenaLevelTest, EachFigureHoldsTheNodesAndBoxesItsBodyLooksUp)
{
    const struct
    {
        const char* figure;
        std::vector<const char*> nodes;
        std::vector<const char*> boxes;
    } figures[] = {
        {"Mech",
         {"LowerFULCRUM", "Body_geo", "ROTCXN", "LUpperArm", "RUpperArm", "LUpperArm_geo", "LUpperArm_Broken_geo",
          "RUpperArm_geo", "RUpperArm_Broken_geo", "LForeArm_geo", "RForeArm_geo", "LFIRE_A", "RFIRE_A",
          "LLauncher_geo", "RLauncher_geo", "LPod_A", "RPod_A", "LForeLeg_UVC", "RForeLeg_UVC", "LHindLeg_UVC",
          "RHindLeg_UVC", "LForeAnkle", "RForeAnkle", "LHindAnkle", "RHindAnkle"},
         {"CollGeo_Body", "CollGeo_Legs", "CollGeo_LArm", "CollGeo_RArm", "CollGeo_LLauncher", "CollGeo_RLauncher"}},
        {"Queen",
         {"GOD", "Neck", "Head", "Head_geo", "FIRE", "TOPLHand", "TOPRHand", "TOPLWRISTMAGNET", "TOPRWRISTMAGNET",
          "TOPLELBOWMAGNET", "TOPRELBOWMAGNET", "TENTACLEA_LOCK", "TENTACLEB_LOCK", "TENTACLEC_LOCK"},
         {"CollGeo_Head", "CollGeo_LJaw", "CollGeo_RJaw", "CollGeo_Mouth", "CollGeo_Stomach", "CollGeo_LFist",
          "CollGeo_RFist", "CollGeo_LWrist", "CollGeo_RWrist"}},
        {"Tentacle", {"FIRE"}, {"CollGeo_Body"}},
        {"Helicopter", {"main_rotor", "rear_rotor"}, {}},
        {"portal",
         {"portalbase", "cyl1", "cyl3", "cyl4", "cyl5", "cyl6", "grid2", "grid3", "polyflare", "EffectGroup_portal"},
         {}},
    };
    for (const auto& f : figures)
    {
        SCOPED_TRACE(f.figure);
        const std::string zip = std::string(f.figure) + "_model.zip";
        // The disc's MECH.ZIP is put in the host folder as Mech_model.zip, the name it is opened
        // by below.
        Write("host/" + zip, Contents(c_disc / "ANIMATION" / (Upper(f.figure) + ".ZIP")));
        std::unique_ptr<spSceneNode> root;
        {
            // The load is given only the figure's name, so the archive has to be open around it.
            // The inner block closes it again before the tree is searched.
            const hrZipArchive archive(kswString(zip.c_str()), "");
            root.reset(spSceneManager::LoadSceneNode(f.figure, spSceneFileFormat_Binary));
        }
        ASSERT_NE(root, nullptr);
        // A missing node is only noted, so that one run lists them all; a missing box ends the
        // test, because the box is used on the next line.
        for (const char* node : f.nodes)
            EXPECT_NE(root->FindNode(node), nullptr) << node;
        for (const char* name : f.boxes)
        {
            spSceneNode* box = root->FindNode(name);
            ASSERT_NE(box, nullptr) << name;
            // Finding the name is not enough: an ordinary node called "CollGeo_Body" would fail
            // here.
            EXPECT_TRUE(box->GetTypeInformation() == plxCollisionNode::GetStaticTypeInformation()) << name;
        }
    }
}

} // namespace bossArenaLevelTest
