// The demo level's data on the disc is what the level tools make of its sources.

#include "tools/BK_GltfModel.h"
#include "tools/CT3_ToneLibraryWriter.h"
#include "tools/PL_CollisionSceneBuilder.h"
#include "tools/SP_BtfWriter.h"
#include "tools/SP_SceneChunkWriter.h"
#include "tools/UT_ObjMesh.h"

#include "tests/files/HR_TestFolder.h"

#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

const fs::path c_sources = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "levels" / "demo");
const fs::path c_disc = fs::absolute(fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2");
const fs::path c_level = c_disc / "LEVELS" / "DEMO";

std::string Contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class DemoLevelTest : public hrTest::Folder
{
};

TEST_F(DemoLevelTest, TheToolsRemakeTheDiscFiles)
{
    kswString error;
    Write("host/demo00.stxt", Contents(c_sources / "demo00.stxt"));
    const std::string obj = (c_sources / "demo.obj").string();
    std::string scene;
    ASSERT_TRUE(spSceneChunkWriter::Write("demo00.stxt", {{"L0", obj.c_str(), "demo"}}, scene, error))
        << error.c_str();
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"demo00.sbin", scene}}) == Contents(c_level / "DEMO00.ZIP"));

    utObjMesh mesh;
    ASSERT_TRUE(mesh.ReadFile(obj.c_str(), error)) << error.c_str();
    std::string collision;
    ASSERT_TRUE(plCollisionSceneBuilder::Write(mesh, collision, error)) << error.c_str();
    EXPECT_TRUE(collision == Contents(c_level / "DEMO.COLLISIONSCENE"));

    std::string texture;
    ASSERT_TRUE(spBtfWriter::WriteFromPng((c_sources / "demo.png").string().c_str(), texture, error))
        << error.c_str();
    EXPECT_TRUE(texture == Contents(c_level / "DEMO.BTF"));

    EXPECT_TRUE(Contents(c_sources / "creature_demo.tdb") == Contents(c_level / "CREATURE_DEMO.TDB"));
    EXPECT_TRUE(Contents(c_sources / "creature.tmd") == Contents(c_level / "CREATURE.TMD"));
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
    ASSERT_TRUE(bkGltfModel::Convert(Contents(sources / "Quin.gltf"), sources.string(), "Quin", zip, error))
        << error.c_str();
    EXPECT_TRUE(zip == Contents(c_disc / "ANIMATION" / "QUIN.ZIP"));
    std::string texture;
    ASSERT_TRUE(spBtfWriter::WriteFromPng((sources / "quin.png").string().c_str(), texture, error)) << error.c_str();
    EXPECT_TRUE(texture == Contents(c_disc / "ANIMATION" / "QUIN.BTF"));

    // The inverse-kinematics set the game looks up reads as a source set of that name.
    const std::string agent = Contents(c_sources / "characters" / "AgentIK.stxt");
    EXPECT_TRUE(agent == Contents(c_disc / "ANIMATION" / "AGENTIK.STXT"));
    Write("host/AgentIK.stxt", agent);
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    bkAnimationManager::Startup();
    {
        std::unique_ptr<spSceneNode> root(spSceneManager::LoadSceneNode("AgentIK", spSceneFileFormat_Text));
        ASSERT_NE(root, nullptr);
        EXPECT_NE(bkAnimationManager::FindSourceSet("AgentIK"), nullptr);
    }
    bkAnimationManager::Shutdown();
    spSceneNodeFactory::Shutdown();
}

TEST_F(DemoLevelTest, TheSoundToolsRemakeTheDiscSounds)
{
    // The library holds every tone the sound list names, and packs back to the same bytes.
    const std::string library = Contents(c_disc / "SOUND" / "ENGLISH" / "DEMO");
    ASSERT_GE(library.size(), 8u);
    ASSERT_EQ(library.compare(0, 4, "CTL1"), 0);
    auto word = [&](size_t at) {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<uint8_t>(library[at + static_cast<size_t>(i)]);
        return value;
    };
    std::vector<ctToneLibraryWriter::Tone> tones;
    for (uint32_t i = 0; i < word(4); ++i)
    {
        const size_t entry = 8 + 44 * i;
        ctToneLibraryWriter::Tone tone;
        tone.m_name = library.substr(entry, 32).c_str();
        tone.m_image = library.substr(word(entry + 32), word(entry + 36));
        tone.m_loops = (word(entry + 40) & 1) != 0;
        tones.push_back(tone);
    }
    std::string packed;
    kswString error;
    ASSERT_TRUE(ctToneLibraryWriter::Pack(tones, packed, error)) << error.c_str();
    EXPECT_TRUE(packed == library);
    const std::string list = Contents(c_disc / "SOUNDLST.TXT");
    for (const char* tone : {"footstep", "shot", "impact", "pickup", "hurt", "ambient"})
    {
        EXPECT_NE(list.find(std::string("\"") + tone + "\""), std::string::npos) << tone;
        bool found = false;
        for (const ctToneLibraryWriter::Tone& t : tones)
            found = found || t.m_name == tone;
        EXPECT_TRUE(found) << tone;
    }

    // The script, run with sox, makes the same files.
    if (std::system("sox --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no sox";
    const fs::path disc = m_top / "made";
    const std::string command = "ORV_NO_BUILD=1 " + (fs::absolute(ORV_SOURCE_DIR) / "tools" / "make-demo-sounds").string() +
                                " " + fs::absolute(ORV_BUILD_DIR).string() + " " + disc.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(Contents(disc / "SOUND" / "ENGLISH" / "DEMO") == library);
    for (const char* tune : {"SILENT.WAV", "ACTION.WAV", "COOL.WAV"})
        EXPECT_TRUE(Contents(disc / "LEVELS" / "DEMO" / tune) == Contents(c_level / tune)) << tune;
}

} // namespace
