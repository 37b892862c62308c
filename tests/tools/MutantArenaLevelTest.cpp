// The Mutant arena's data on the disc is what the level tools make of its sources in tools/levels/mutant/:
// the floor's chunk and collision scene, the Mutant's and its scenery's figures as actors, the tunnel's
// sections, arch and scenery as plain models, and its aim set as text.

#include "tools/BK_GltfModel.h"
#include "tools/PL_CollisionSceneBuilder.h"
#include "tools/SP_SceneChunkWriter.h"
#include "tools/UT_ObjMesh.h"

#include "tests/tools/TL_FigureFixture.h"
#include "tests/tools/TL_LevelFiles.h"

#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSource.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/HR_ZipArchive.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace mutantArenaLevelTest
{

namespace fs = std::filesystem;

const fs::path c_sources = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "levels" / "mutant");
const fs::path c_disc = fs::absolute(fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2");
const fs::path c_level = c_disc / "LEVELS" / "MUTANT";

using tlTest::Contents;

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class MutantArenaLevelTest : public tlTest::FigureFixture
{
protected:
    // Writes the level's figures into a folder; false without python3.
    bool Figures(const fs::path& folder)
    {
        if (std::system("python3 -c '' 2>/dev/null") != 0)
            return false;
        const std::string command = "python3 '" + (c_sources / ".." / "demo" / "characters" / "make-characters").string() +
                                    "' '" + folder.string() + "' '" + (c_sources / "figures.py").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return true;
    }
};

TEST_F(MutantArenaLevelTest, TheToolsRemakeTheDiscFilesFromTheFiguresAndTheFloor)
{
    const fs::path figures = m_top / "figures";
    if (!Figures(figures))
        GTEST_SKIP() << "no python3";
    kswString error;
    Write("host/mutant00.stxt", Contents(c_sources / "mutant00.stxt"));
    const std::string floor = (c_sources / "floor.obj").string();
    std::string scene;
    ASSERT_TRUE(spSceneChunkWriter::Write("mutant00.stxt", {{"L0", floor.c_str(), "tunnelbed", ""}}, scene, error))
        << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"mutant00.sbin", scene}}) == Contents(c_level / "MUTANT00.ZIP"));
    utObjMesh mesh;
    ASSERT_TRUE(mesh.ReadFile(floor.c_str(), error)) << error.c_str();
    std::string collision;
    ASSERT_TRUE(plCollisionSceneBuilder::Write(mesh, collision, error)) << error.c_str();
    EXPECT_TRUE(collision == Contents(c_level / "MUTANT.COLLISIONSCENE"));

    // Actors in the animation folder, plain models in its tunnel folder.
    const struct
    {
        const char* source;
        const char* name;
        bool plain;
    } models[] = {{"Mutant", "Mutant", false},     {"Frontice", "Frontice", false},   {"maindoor", "maindoor", false},
                  {"horizdoor", "horizdoor", false}, {"sidedoor", "sidedoor", false}, {"Tracer", "Tracer", false},
                  {"Tunnel_1", "Tunnel_1", true},   {"Tunnel_10", "Tunnel_10", true}, {"Tunnel_11", "Tunnel_11", true},
                  {"Arch", "Arch", true},           {"tunnel_frontice", "frontice", true},
                  {"tunnel_maindoor", "maindoor", true}, {"tunnel_horizdoor", "horizdoor", true},
                  {"tunnel_sidedoor", "sidedoor", true}};
    for (const auto& m : models)
    {
        SCOPED_TRACE(m.name);
        std::string zip;
        // The Mutant's figure has no detail level (level.build), the others one.
        const int detailLevels = std::string(m.name) == "Mutant" ? 0 : 1;
        ASSERT_TRUE(bkGltfModel::Convert(Contents(figures / (std::string(m.source) + ".gltf")), figures.string(), m.name,
                                         zip, error, m.plain, std::string(), detailLevels))
            << error.c_str();
        const fs::path folder = m.plain ? c_disc / "ANIMATION" / "TUNNEL" : c_disc / "ANIMATION";
        EXPECT_TRUE(zip == Contents(folder / (Upper(m.name) + ".ZIP")));
    }

    EXPECT_TRUE(Contents(c_sources / "MutantIK.stxt") == Contents(c_disc / "ANIMATION" / "MUTANTIK.STXT"));
    EXPECT_TRUE(Contents(c_sources / "creature_demo.tdb") == Contents(c_level / "CREATURE_DEMO.TDB"));
    EXPECT_TRUE(Contents(c_sources / ".." / "demo" / "creature.tmd") == Contents(c_level / "CREATURE.TMD"));
    EXPECT_TRUE(Contents(c_sources / "creature.pol") == Contents(c_level / "CREATURE.POL"));
    EXPECT_TRUE(Contents(c_sources / "animmanagerconfig.stxt") == Contents(c_level / "ANIMMANAGERCONFIG.STXT"));
    EXPECT_TRUE(Contents(c_sources / "leveldetails.stxt") == Contents(c_level / "LEVELDETAILS.STXT"));
    EXPECT_TRUE(Contents(c_sources / "soundlvl.txt") == Contents(c_level / "DEMOSOUNDLVL.TXT"));
    EXPECT_TRUE(Contents(c_sources / "soundinf.tdb") == Contents(c_level / "SOUNDINF.TDB"));
    EXPECT_TRUE(Contents(c_level / ".." / "DEMO" / "SOUNDINF.TMD") == Contents(c_level / "SOUNDINF.TMD"));
    // Every sound the Mutant plays is in the sound list, naming its tone.
    const std::string list = Contents(c_disc / "SOUNDLST.TXT");
    for (const char* sound : {"~Nuclear_Machine\n", "~Door_Slam\n", "~Mutant_Thump\n", "~Spit_Fall\n", "~Mutant_Laser\n",
                              "~Mutant_Laser_Attack\n"})
        EXPECT_NE(list.find(sound), std::string::npos) << sound;
}

// Textures are shared by name across every model: the level's own may take no name of a figure's or a
// tunnel model's texture, or the one loaded first would draw for both (the bed in the Mutant's cells).
TEST_F(MutantArenaLevelTest, TheLevelsTexturesTakeNoFiguresName)
{
    EXPECT_EQ(tlTest::LevelTexturesApartFromFigures(c_level,
                                                    {c_disc / "ANIMATION", c_disc / "ANIMATION" / "TUNNEL"}),
              1);
}

// What the Mutant looks up on the disc: each tank section's box as a collision node, a section without
// a tank without one, and the aim set's five eye aims.
TEST_F(MutantArenaLevelTest, TheTankSectionsHoldTheirBoxesAndTheAimSetAimsTheFiveEyes)
{
    const struct
    {
        const char* name;
        const char* box;
    } sections[] = {{"Tunnel_10", "CollGeo_LeftTank"}, {"Tunnel_11", "CollGeo_RightTank"}, {"Tunnel_1", nullptr}};
    for (const auto& s : sections)
    {
        SCOPED_TRACE(s.name);
        Write("host/" + std::string(s.name) + ".zip", Contents(c_disc / "ANIMATION" / "TUNNEL" / (Upper(s.name) + ".ZIP")));
        std::unique_ptr<spSceneNode> root;
        {
            const hrZipArchive archive(kswString(s.name) + ".zip", "");
            root.reset(spSceneManager::LoadSceneNode(s.name, spSceneFileFormat_Binary));
        }
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->FindNode((std::string("AnimProto_") + s.name).c_str()), nullptr);
        for (const char* box : {"CollGeo_LeftTank", "CollGeo_RightTank"})
        {
            spSceneNode* node = root->FindNode(box);
            if (s.box == nullptr || std::string(box) != s.box)
            {
                EXPECT_EQ(node, nullptr) << box;
                continue;
            }
            ASSERT_NE(node, nullptr) << box;
            EXPECT_TRUE(node->GetTypeInformation() == plxCollisionNode::GetStaticTypeInformation()) << box;
        }
    }

    Write("host/MutantIK.stxt", Contents(c_disc / "ANIMATION" / "MUTANTIK.STXT"));
    std::unique_ptr<spSceneNode> ik(spSceneManager::LoadSceneNode("MutantIK", spSceneFileFormat_Text));
    ASSERT_NE(ik, nullptr);
    bkAnimationSourceSet* set = bkAnimationManager::FindSourceSet("MutantIK");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetAnimationSourceCount(), 5);
    const char letters[] = "ABCDE";
    for (int i = 0; i < 5; ++i)
    {
        bkAnimationSource* aim = set->GetAnimationSource(i);
        EXPECT_STREQ(aim->GetSourceType().c_str(), "bkAnimationAimAtNode");
        EXPECT_EQ(aim->GetName(), kswString("aimEye") + letters[i]);
        EXPECT_EQ(aim->GetAnimatedNodeName(0), kswString("EYEBALL") + letters[i]);
        EXPECT_EQ(aim->GetAnimatedNodeName(1), kswString("NULL"));
    }
}

} // namespace mutantArenaLevelTest
