// The reactor core arena's data on the disc is what the level tools make of its sources in
// tools/levels/zivuvod/: the decks written by its generator, the chunk and collision scene made from them,
// the two textures and the Zivuvod brothers' figures.

#include "tools/BK_GltfModel.h"
#include "tools/PL_CollisionSceneBuilder.h"
#include "tools/SP_BtfWriter.h"
#include "tools/SP_SceneChunkWriter.h"
#include "tools/UT_ObjMesh.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/tools/TL_LevelFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zivuvodArenaLevelTest
{

namespace fs = std::filesystem;

// Absolute paths, so they still hold if the working folder changes after start-up.
const fs::path c_sources = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "levels" / "zivuvod");
const fs::path c_disc = fs::absolute(fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2");
const fs::path c_level = c_disc / "LEVELS" / "ZIVUVOD";

using tlTest::Contents;

class ZivuvodArenaLevelTest : public hrTest::Folder
{
protected:
    // Runs a python script of the level's with its arguments; false without python3.
    bool Python(const fs::path& script, const std::string& arguments)
    {
        // An empty program is run first, so a missing python3 is told apart from a script that
        // fails. A non-zero status here makes the caller skip its test.
        if (std::system("python3 -c '' 2>/dev/null") != 0)
            return false;
        const std::string command = "python3 '" + script.string() + "' " + arguments;
        // A script that fails marks the test as failed, but true is still returned, so the caller
        // goes on to compare instead of skipping. The arguments come already quoted by the caller.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return true;
    }
};

// The order follows the data: the generator writes the decks, the chunk and the collision scene
// are built from them, and the results are compared byte for byte with the disc. A change to a
// source or tool that alters the output fails here until the disc file is remade.
TEST_F(ZivuvodArenaLevelTest, TheToolsRemakeTheDiscFilesFromTheGeneratedDecks)
{
    const fs::path decks = m_top / "decks";
    if (!Python(c_sources / "make-decks", "'" + decks.string() + "'"))
        GTEST_SKIP() << "no python3";
    kswString error;
    Write("host/zivuvod00.stxt", Contents(c_sources / "zivuvod00.stxt"));
    // The writer is given c_str() pointers into these strings, so they have to outlive the call.
    const std::string upper = (decks / "upper.obj").string();
    const std::string pit = (decks / "pit.obj").string();
    std::string scene;
    ASSERT_TRUE(spSceneChunkWriter::Write("zivuvod00.stxt",
                                          {{"L0", upper.c_str(), "zivuvod", ""}, {"L0", pit.c_str(), "zivuvodpit", "pit"}},
                                          scene, error))
        << error.c_str();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the binary contents.
    EXPECT_TRUE(spSceneChunkWriter::Zip({{"zivuvod00.sbin", scene}}) == Contents(c_level / "ZIVUVOD00.ZIP"));

    // The collision scene holds both decks and the core: the lower deck's ring, the upper deck's seven
    // segments with their wall, and the column.
    utObjMesh mesh;
    ASSERT_TRUE(mesh.ReadFile((decks / "decks.obj").string().c_str(), error)) << error.c_str();
    std::string collision;
    ASSERT_TRUE(plCollisionSceneBuilder::Write(mesh, collision, error)) << error.c_str();
    EXPECT_TRUE(collision == Contents(c_level / "ZIVUVOD.COLLISIONSCENE"));
    float lowest = 1e9f;
    float highest = -1e9f;
    for (const mlVector3D& v : mesh.GetPositions())
    {
        lowest = std::min(lowest, v.z);
        highest = std::max(highest, v.z);
        // Distance from the vertical axis through x 0, y -8: a vertex at (0, -1.5) has radius 6.5,
        // the inner bound, and one at (28, -8) has 28, the outer one. The 1e-3 leaves room for
        // rounding.
        const float radius = std::hypot(v.x, v.y + 8.0f);
        EXPECT_GE(radius, 6.5f - 1e-3f);
        EXPECT_LE(radius, 28.0f + 1e-3f);
    }
    EXPECT_FLOAT_EQ(lowest, -9.1f);
    EXPECT_GT(highest, 6.1f);

    for (const char* name : {"zivuvod", "zivuvodpit"})
    {
        std::string texture;
        ASSERT_TRUE(spBtfWriter::WriteFromPng((c_sources / (std::string(name) + ".png")).string().c_str(), texture,
                                              error))
            << error.c_str();
        // zivuvodpit.png is checked against ZIVUVODPIT.BTF. The cast to unsigned char is needed
        // because toupper is undefined for negative values other than EOF.
        std::string upperName = name;
        for (char& c : upperName)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(texture == Contents(c_level / (upperName + ".BTF"))) << name;
    }

    // The text files, copied as they are; the creature dictionary is the demo's.
    EXPECT_TRUE(Contents(c_sources / "creature_demo.tdb") == Contents(c_level / "CREATURE_DEMO.TDB"));
    EXPECT_TRUE(Contents(c_sources / ".." / "demo" / "creature.tmd") == Contents(c_level / "CREATURE.TMD"));
    EXPECT_TRUE(Contents(c_sources / "creature.pol") == Contents(c_level / "CREATURE.POL"));
    EXPECT_TRUE(Contents(c_sources / "animmanagerconfig.stxt") == Contents(c_level / "ANIMMANAGERCONFIG.STXT"));
    EXPECT_TRUE(Contents(c_sources / "leveldetails.stxt") == Contents(c_level / "LEVELDETAILS.STXT"));
    EXPECT_TRUE(Contents(c_sources / "soundlvl.txt") == Contents(c_level / "DEMOSOUNDLVL.TXT"));
    EXPECT_TRUE(Contents(c_sources / "soundinf.tdb") == Contents(c_level / "SOUNDINF.TDB"));
    // Both sides lie on the disc: this file has to equal the demo level's.
    EXPECT_TRUE(Contents(c_level / ".." / "DEMO" / "SOUNDINF.TMD") == Contents(c_level / "SOUNDINF.TMD"));
    EXPECT_TRUE(Contents(c_sources / "CutSceneLevel.txt") == Contents(c_level / "CUTSCENELEVEL.TXT"));
    EXPECT_TRUE(Contents(c_sources / "zivuvod.cs") == Contents(c_level / "ZIVUVOD.CS"));

    uintmax_t bytes = 0;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(c_level))
    {
        bytes += entry.file_size();
        ++files;
    }
    // Fourteen is the number of files compared above: the archive, the collision scene, two
    // textures and ten more. A file added to the folder changes the count and fails the test.
    EXPECT_EQ(files, 14);
    // 2u << 20 is 2097152 bytes, so the folder has to stay under 2 MiB.
    EXPECT_LT(bytes, 2u << 20);
}

// The brothers' figures come from the level's description through the figure writer, with the nodes
// their bodies look up and every clip of their commands.
TEST_F(ZivuvodArenaLevelTest, TheFigureWriterRemakesBothBrothersWithTheirNodesAndClips)
{
    const fs::path figures = m_top / "figures";
    if (!Python(c_sources / ".." / "demo" / "characters" / "make-characters",
                "'" + figures.string() + "' '" + (c_sources / "figures.py").string() + "'"))
        GTEST_SKIP() << "no python3";
    for (const char* figure : {"ZivuvodShort", "ZivuvodTall"})
    {
        SCOPED_TRACE(figure);
        const std::string gltf = Contents(figures / (std::string(figure) + ".gltf"));
        // The quotes belong to the search, so "RUN" has to be a whole JSON string and is not found
        // inside a longer name.
        for (const char* name :
             {"\"FIRE\"", "\"CollGeo_Body\"", "\"Fulcrum\"", "\"RUN\"", "\"TURN90LR\"", "\"SKIDSTOP\"", "\"SHOOTA\"",
              "\"SHOOTB\"", "\"SHOOTLOOPA\"", "\"SHOOTLOOPB\"", "\"SHOOTLOOPC\"", "\"DIE\"", "\"POPUP\"",
              "\"LSIDELEAP\"", "\"RSIDELEAP\"", "\"TUMBLEL\"", "\"TUMBLER\"", "\"SURPRISE\"", "\"BATTLEWAIT\"",
              "\"PATROLWAIT\"", "\"PATROLNEUTRAL\"", "\"BATTLETOPATROL\""})
            EXPECT_NE(gltf.find(name), std::string::npos) << name;
        std::string zip;
        kswString error;
        // ASSERT leaves the whole test, so if the first brother fails to convert, the second is
        // not checked.
        ASSERT_TRUE(bkGltfModel::Convert(gltf, figures.string(), figure, zip, error)) << error.c_str();
        // The disc files carry the name in capitals and the picture in small letters: ZivuvodShort
        // leads to ZIVUVODSHORT.ZIP, zivuvodshort.png and ZIVUVODSHORT.BTF.
        std::string upper = figure;
        std::string lower = figure;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(zip == Contents(c_disc / "ANIMATION" / (upper + ".ZIP")));
        std::string texture;
        ASSERT_TRUE(spBtfWriter::WriteFromPng((figures / (lower + ".png")).string().c_str(), texture, error))
            << error.c_str();
        EXPECT_TRUE(texture == Contents(c_disc / "ANIMATION" / (upper + ".BTF")));
    }
}

} // namespace zivuvodArenaLevelTest
