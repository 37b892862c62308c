// The front end's content on the disc is what tools/make-frontend makes of tools/frontend/: the tool runs
// on a copy of its sources with the tools of this build, and every file it writes is the disc's.

#include "tests/files/HR_TestFolder.h"
#include "tests/tools/TL_LevelFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;

using tlTest::Contents;

class FrontEndDiscTest : public hrTest::Folder
{
};

TEST_F(FrontEndDiscTest, TheToolRemakesTheFlowsPicturesAndGlobe)
{
    if (std::system("python3 -c '' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3";
    const fs::path source = fs::absolute(ORV_SOURCE_DIR);
    const fs::path tree = m_top / "tree";
    fs::create_directories(tree / "tools" / "levels" / "demo" / "characters");
    fs::copy_file(source / "tools" / "make-frontend", tree / "tools" / "make-frontend");
    fs::copy(source / "tools" / "frontend", tree / "tools" / "frontend", fs::copy_options::recursive);
    fs::copy_file(source / "tools" / "levels" / "demo" / "characters" / "make-characters",
                  tree / "tools" / "levels" / "demo" / "characters" / "make-characters");
    // The string tables the tool writes the classified extras' strings into, as the disc holds them.
    fs::create_directories(tree / "disc" / "ORV2");
    fs::copy(source / "disc" / "ORV2" / "STRINGS", tree / "disc" / "ORV2" / "STRINGS");
    const std::string command = "ORV_NO_BUILD=1 sh '" + (tree / "tools" / "make-frontend").string() + "' '" +
                                fs::absolute(ORV_BUILD_DIR).string() + "' >'" +
                                (m_top / "output.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << Contents(m_top / "output.txt");

    const fs::path made = tree / "disc" / "ORV2" / "USERINTERFACE";
    const fs::path disc = source / "disc" / "ORV2" / "USERINTERFACE";
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(made))
    {
        if (!entry.is_regular_file())
            continue;
        const fs::path name = fs::relative(entry.path(), made);
        EXPECT_TRUE(Contents(entry.path()) == Contents(disc / name)) << name;
        ++files;
    }
    // Five flows, the menus' arrow, four fills and highlight, the status bar's rule and emblem, two title pictures,
    // the edge; the globe's figure, its texture and configuration, the star sphere and its stars, the
    // panels' data and their eight pictures; the menus' four figures with their textures, the credits, the
    // mission and docks maps' halves and the two markers; the docks' briefing with its configuration and logo;
    // the making-of's five pictures and the stand-in alien with its texture; the training's fifteen weapon
    // icons, its weapon model and skin, the high-score table's two agent icons and the slider's three parts.
    EXPECT_EQ(files, 5 + 1 + 5 + 2 + 2 + 1 + 3 + 2 + 1 + 8 + 4 * 2 + 1 + 6 + 4 + 5 + 2 + 15 + 2 + 2 + 3);
    // Every language's strings, the classified extras' among them, as on the disc: written over again, the
    // tool leaves them as they were.
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "disc" / "ORV2" / "STRINGS"))
        EXPECT_TRUE(Contents(entry.path()) == Contents(tree / "disc" / "ORV2" / "STRINGS" / entry.path().filename()))
            << entry.path().filename();
    EXPECT_NE(Contents(tree / "disc" / "ORV2" / "STRINGS" / "ENG_UK.STT").find("\t\"STR_SkragProfile\" "),
              std::string::npos);
    // The card's icon beside the user interface.
    EXPECT_TRUE(Contents(tree / "disc" / "ORV2" / "MEMORYCARD" / "SLIME1.ICO") ==
                Contents(source / "disc" / "ORV2" / "MEMORYCARD" / "SLIME1.ICO"));
    for (const char* globe : {"UIDATA/PREGAME/DEMO/WORLD.ZIP", "COMMON/UISPACESPHERE.ZIP",
                              "GLOBEDATA/GLOBEDATA.TGD", "GLOBEDATA/COMET.BTF"})
        EXPECT_TRUE(fs::exists(made / globe)) << globe;
}

} // namespace
