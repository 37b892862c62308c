// The demo level's data on the disc is what the level tools make of its sources.

#include "tools/PL_CollisionSceneBuilder.h"
#include "tools/SP_BtfWriter.h"
#include "tools/SP_SceneChunkWriter.h"
#include "tools/UT_ObjMesh.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

const fs::path c_sources = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "levels" / "demo");
const fs::path c_level = fs::absolute(fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2" / "LEVELS" / "DEMO");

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

} // namespace
