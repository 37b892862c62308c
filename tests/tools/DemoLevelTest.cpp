// The demo level's data on the disc is what the level tools make of its sources.

#include "tools/PL_CollisionSceneBuilder.h"
#include "tools/SP_BtfWriter.h"
#include "tools/SP_SceneChunkWriter.h"
#include "tools/UT_ObjMesh.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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
}

// The script in a copy of the checkout's level folders: its sources, and level files of known bytes.
class DemoLevelScriptTest : public hrTest::Folder
{
protected:
    // Runs the copied script on the sources given (name to bytes; the others copied); its status.
    int Run(const std::map<std::string, std::string>& sources)
    {
        const fs::path root = m_top / "tree";
        fs::create_directories(root / "tools" / "levels" / "demo");
        fs::create_directories(Level());
        fs::copy_file(fs::path(ORV_SOURCE_DIR) / "tools" / "make-demo-level",
                      root / "tools" / "make-demo-level", fs::copy_options::overwrite_existing);
        for (const char* name : {"demo00.stxt", "demo.obj", "demo.png"})
        {
            std::ofstream file(root / "tools" / "levels" / "demo" / name, std::ios::binary);
            const auto own = sources.find(name);
            file << (own != sources.end() ? own->second : Contents(c_sources / name));
        }
        const std::string command = "ORV_TOOLS_BUILT=1 sh '" + (root / "tools" / "make-demo-level").string() +
                                    "' '" + fs::absolute(ORV_BUILD_DIR).string() + "' 2>/dev/null";
        return std::system(command.c_str());
    }

    fs::path Level() const { return m_top / "tree" / "disc" / "ORV2" / "LEVELS" / "DEMO"; }

    // Every file of the level folder (hidden ones included) with its bytes.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Level()))
            files[fs::relative(entry.path(), Level()).string()] =
                entry.is_regular_file() ? Contents(entry.path()) : "(folder)";
        return files;
    }
};

TEST_F(DemoLevelScriptTest, ARefusedSourceLeavesTheLevelAsItWas)
{
    const std::map<std::string, std::string> old = {{"DEMO00.ZIP", "old chunks"},
                                                    {"DEMO.COLLISIONSCENE", "old collision"},
                                                    {"DEMO.BTF", "old texture"},
                                                    {"LEVELDETAILS.STXT", "kept"}};
    const struct
    {
        const char* what;
        std::map<std::string, std::string> sources;
    } cases[] = {
        {"a mesh the collision builder refuses", {{"demo.obj", "v 0 0 0\nv 5000 0 0\nv 0 1 0\nf 1 2 3\n"}}},
        {"a mesh nothing reads", {{"demo.obj", "f 1 2 3\n"}}},
        {"a picture that is not a PNG", {{"demo.png", "not a picture"}}},
        {"a scene file that does not read", {{"demo00.stxt", "{"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_top / "tree");
        fs::create_directories(Level());
        for (const auto& [name, bytes] : old)
            std::ofstream(Level() / name, std::ios::binary) << bytes;
        EXPECT_NE(Run(c.sources), 0);
        EXPECT_EQ(Files(), old);
    }

    // With every source good, all three files are replaced and nothing else is left.
    fs::remove_all(m_top / "tree");
    fs::create_directories(Level());
    for (const auto& [name, bytes] : old)
        std::ofstream(Level() / name, std::ios::binary) << bytes;
    ASSERT_EQ(Run({}), 0);
    std::map<std::string, std::string> made = old;
    for (const char* name : {"DEMO00.ZIP", "DEMO.COLLISIONSCENE", "DEMO.BTF"})
        made[name] = Contents(c_level / name);
    EXPECT_TRUE(Files() == made);
}

} // namespace
