// The Zazadi arena's data on the disc is what the level tools make of its sources in tools/levels/zazadi/:
// the round floor's chunk and collision scene, the level's text files and the figures the Zazadi looks up
// by the model files' names.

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

#include <filesystem>
#include <memory>
#include <string>

namespace zazadiArenaLevelTest
{

namespace fs = std::filesystem;

const fs::path c_sources = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "levels" / "zazadi");
const fs::path c_disc = fs::absolute(fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2");
const fs::path c_level = c_disc / "LEVELS" / "ZAZADI";

using tlTest::Contents;

class ZazadiArenaLevelTest : public tlTest::FigureFixture
{
};

TEST_F(ZazadiArenaLevelTest, TheToolsRemakeTheFloorAndTheLevelFilesAreItsSources)
{
    kswString error;
    Write("host/zazadi00.stxt", Contents(c_sources / "zazadi00.stxt"));
    const std::string floor = (c_sources / "floor.obj").string();
    std::string scene;
    ASSERT_TRUE(
        spSceneChunkWriter::Write("zazadi00.stxt", {{"L0", floor.c_str(), "zazadifloor", ""}}, scene, error))
        << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"zazadi00.sbin", scene}}) == Contents(c_level / "ZAZADI00.ZIP"));
    utObjMesh mesh;
    ASSERT_TRUE(mesh.ReadFile(floor.c_str(), error)) << error.c_str();
    std::string collision;
    ASSERT_TRUE(plCollisionSceneBuilder::Write(mesh, collision, error)) << error.c_str();
    EXPECT_TRUE(collision == Contents(c_level / "ZAZADI.COLLISIONSCENE"));

    const struct
    {
        const char* source;
        fs::path disc;
    } copies[] = {{"creature_demo.tdb", c_level / "CREATURE_DEMO.TDB"},
                  {"../demo/creature.tmd", c_level / "CREATURE.TMD"},
                  {"creature.pol", c_level / "CREATURE.POL"},
                  {"animmanagerconfig.stxt", c_level / "ANIMMANAGERCONFIG.STXT"},
                  {"leveldetails.stxt", c_level / "LEVELDETAILS.STXT"},
                  {"soundlvl.txt", c_level / "DEMOSOUNDLVL.TXT"},
                  {"soundinf.tdb", c_level / "SOUNDINF.TDB"},
                  {"LilZazadiMelee.txt", c_disc / "WEAPONS" / "LILZAZADIMELEE" / "LILZAZADIMELEE.TXT"}};
    for (const auto& c : copies)
        EXPECT_TRUE(Contents(c_sources / c.source) == Contents(c.disc)) << c.source;
    // The tones the Zazadi and its bolt play are in the sound list, each naming its tone.
    const std::string list = Contents(c_disc / "SOUNDLST.TXT");
    for (const char* sound : {"~Vuzado_Weapon_Attack\n", "~Vuzado_Weapon_Sustain\n", "~Vuzado_Glow\n"})
        EXPECT_NE(list.find(sound), std::string::npos) << sound;
}

// Each model file's scene carries the file's name, so that the bodies find it: the Zazadi with its chest
// and body box, the wall segment, the main battery, the battery's explosion, the little Zazadi and the
// batteries' charge-up with the node its bolts start at, as an actor and as the plain model of FXMDL.
TEST_F(ZazadiArenaLevelTest, EachModelFilesSceneIsNamedAfterTheFile)
{
    const struct
    {
        const char* file;
        const char* scene;
        const char* node;
        const char* box;
        const char* folder = "ANIMATION";
    } models[] = {{"ZAZADI", "zazadi", "Chest", "CollGeo_Body"},
                  {"WALLSEGMENT", "wallsegment", nullptr, nullptr},
                  {"MAINBATT", "mainbatt", nullptr, nullptr},
                  {"BATTEXPLODE", "battexplode", nullptr, nullptr},
                  {"LZ", "lz", nullptr, nullptr},
                  {"CHARGE", "charge", "ShootStart", nullptr},
                  {"ZCHARGE", "zcharge", "ShootStart", nullptr, "FXMDL"}};
    for (const auto& m : models)
    {
        SCOPED_TRACE(m.scene);
        const std::string zip = std::string(m.scene) + "_model.zip";
        Write("host/" + zip, Contents(c_disc / m.folder / (std::string(m.file) + ".ZIP")));
        std::unique_ptr<spSceneNode> root;
        {
            const hrZipArchive archive(kswString(zip.c_str()), "");
            root.reset(spSceneManager::LoadSceneNode(m.scene, spSceneFileFormat_Binary));
        }
        ASSERT_NE(root, nullptr);
        if (m.node != nullptr)
        {
            EXPECT_NE(root->FindNode(m.node), nullptr) << m.node;
        }
        if (m.box == nullptr)
            continue;
        spSceneNode* box = root->FindNode(m.box);
        ASSERT_NE(box, nullptr) << m.box;
        EXPECT_TRUE(box->GetTypeInformation() == plxCollisionNode::GetStaticTypeInformation()) << m.box;
    }
}

// Textures are shared by name across every model: the floor's may take no name of a figure's texture, or
// the one loaded first would draw for both (the floor in the Zazadi's colours, or the Zazadi in the floor's).
TEST_F(ZazadiArenaLevelTest, TheLevelsTexturesTakeNoFiguresName)
{
    EXPECT_EQ(tlTest::LevelTexturesApartFromFigures(c_level, {c_disc / "ANIMATION"}), 1);
}

} // namespace zazadiArenaLevelTest
