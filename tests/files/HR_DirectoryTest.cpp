/*
 * Checks the path rules from the bottom up: the normal form made by Simplify(), Combine() against
 * a base, the stack of current directories, and last the device paths and archive names made from
 * them. Most tests are tables of input and expected result. The root, the directory stack and the
 * final-media flags are shared state that RecastFilename() depends on, so its test sets them for
 * each row and pops what it pushed.
 */
#include "HR_TestFolder.h"

#include "files/HR_Directory.h"

using hrTest::FatalToStderr;

namespace
{

class hrDirectoryTest : public hrTest::Folder
{
};

} // namespace

TEST_F(hrDirectoryTest, SimplifyNormalisesDirectoryPaths)
{
    // A result that isn't empty ends in a slash, even when the input names no folder at its end. A
    // leading ".." is kept in a relative path, as nothing is known above its start. The "./" is
    // dropped even behind a letter, which is why "A./B" becomes "AB/".
    const char* const cases[][2] = {
        {"", ""},
        {"\\A\\B\\", "/A/B/"},
        {"A//B", "A/B/"},
        {"A\\\\\\/B", "A/B/"},
        {"/A/B/../D", "/A/D/"},
        {"../A/", "../A/"},
        {"./A/./B", "A/B/"},
        {"././A", "A/"},
        {"A./B", "AB/"},
        {"A/B/../../C", "C/"},
        {"../../A/../", "../../"},
        {"/A/../B/..", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hrDirectory::Simplify(c[0]), c[1]) << c[0];
}

TEST_F(hrDirectoryTest, ParentAboveTheStartIsABadPath)
{
    // EXPECT_DEATH runs the statement in a child process and matches the text on its stderr, so
    // FatalToStderr() has to come first. In "A/../../B/" the first ".." cancels A and the second
    // has nothing left to cancel; "../A/" passes because it starts with the "..".
    EXPECT_DEATH((FatalToStderr(), hrDirectory::Simplify("/../")), "Bad path: /../");
    EXPECT_DEATH((FatalToStderr(), hrDirectory::Simplify("A/../../B/")), "Bad path: A/../../B/");
}

TEST_F(hrDirectoryTest, CombineResolvesAgainstTheBase)
{
    // A leading slash or a drive letter makes the name absolute and the base is ignored. An empty
    // name gives the base itself, with its slash added.
    EXPECT_EQ(hrDirectory::Combine("/X/", "a\\b"), "/X/a/b/");
    EXPECT_EQ(hrDirectory::Combine("/X/", "/Y"), "/Y/");
    EXPECT_EQ(hrDirectory::Combine("/X/", "C:\\Y"), "C:/Y/");
    EXPECT_EQ(hrDirectory::Combine("/X/Y/", "../Z"), "/X/Z/");
    EXPECT_EQ(hrDirectory::Combine("/X", ""), "/X/");
}

TEST_F(hrDirectoryTest, StackPushesAndPopsCurrentDirectories)
{
    // The stack starts with "/" as its bottom entry, so three pushes make a depth of 4 and the
    // fourth Pop() is fatal. Pop() returns the directory that is current afterwards, not the one
    // removed.
    EXPECT_EQ(hrDirectory::Get(), "/");
    EXPECT_EQ(hrDirectory::GetRoot(), "");
    EXPECT_TRUE(hrDirectory::SetRoot(""));
    EXPECT_EQ(hrDirectory::GetRoot(), "");

    hrDirectory::Push("a\\b");
    EXPECT_EQ(hrDirectory::Get(), "/a/b/");
    hrDirectory::Push("/Y");
    EXPECT_EQ(hrDirectory::Get(), "/Y/");
    hrDirectory::Push("../Z/");
    EXPECT_EQ(hrDirectory::Get(), "/Z/");
    EXPECT_EQ(hrDirectory::Depth(), 4);
    EXPECT_EQ(hrDirectory::Pop(), "/Y/");
    EXPECT_EQ(hrDirectory::Pop(), "/a/b/");
    EXPECT_EQ(hrDirectory::Pop(), "/");
    EXPECT_DEATH((FatalToStderr(), hrDirectory::Pop()), "hrDirectory::Pop\\(\\) no directory pushed");

    // Unlike a directory, the root is kept without a slash at its end.
    EXPECT_TRUE(hrDirectory::SetRoot("\\ORV2\\"));
    EXPECT_EQ(hrDirectory::GetRoot(), "/ORV2");
}

TEST_F(hrDirectoryTest, RecastFilenameBuildsDiscAndHostPaths)
{
    struct Case
    {
        bool finalMedia;
        const char* root;
        const char* current;
        const char* name;
        const char* mode;
        bool result;
        const char* path;
        bool sectorRead;
    };
    // The first row joins root, current folder and name, turns it into upper case with backslashes
    // and adds ";1". A leading slash in the name skips the current folder but not the root.
    // Writing goes to the host even on final media, an "s" in the mode turns sector reads off, and
    // a name that already has a device passes unchanged.
    const Case cases[] = {
        {true, "\\ORV2\\", "/LEVELS/", "Data/l1.zip", "rb", true, "cdrom0:\\ORV2\\LEVELS\\DATA\\L1.ZIP;1",
         true},
        {true, "\\ORV2\\", "/LEVELS/", "/Data/l1.zip", "r", true, "cdrom0:\\ORV2\\DATA\\L1.ZIP;1", true},
        {true, "", "/", "fmv/intro.pss", "rbs", true, "cdrom0:\\FMV\\INTRO.PSS;1", false},
        {true, "", "/", "save.bin", "wb", true, "host0:.\\SAVE.BIN", false},
        {false, "", "/", "data/l1.zip", "rb", true, "host0:.\\DATA\\L1.ZIP", false},
        {false, "", "/", "MY-FILE.BIN", "rb", true, "host0:.\\MY-FILE.BIN", false},
        {true, "", "/", "MY-FILE.BIN", "rb", false, nullptr, false},
        {true, "", "/", "A.B\\D.BIN", "rb", false, nullptr, false},
        {true, "", "/", "..\\SECRET.BIN", "rb", false, nullptr, false},
        {true, "", "/", "caf\xE9.bin", "rb", false, nullptr, false},
        {true, "", "/", "VERYLONGNAME.DATA", "rb", true, "cdrom0:\\VERYLONGNAME.DATA;1", true},
        {true, "", "/", "A.BIN", "", false, nullptr, false},
        {true, "", "/", "host0:foo.bin", "rb", true, "host0:foo.bin", false},
        {false, "", "/", "cdrom0:\\A.BIN;1", "rb", true, "cdrom0:\\A.BIN;1", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_kswUseFinalMedia = c.finalMedia;
        // Clears the root left by the row before, so each row starts from the same state.
        hrDirectory::SetRoot("");
        hrDirectory::SetRoot(c.root);
        hrDirectory::Push(c.current);
        kswString path;
        // Starts as the opposite of the expected value, so a call that leaves it unset is noticed.
        bool sectorRead = !c.sectorRead;
        EXPECT_EQ(RecastFilename(c.name, c.mode, path, sectorRead), c.result);
        if (c.result)
        {
            EXPECT_EQ(path, c.path);
            EXPECT_EQ(sectorRead, c.sectorRead);
        }
        hrDirectory::Pop();
    }

    // With the filename check on, a long stem or a four-letter extension is refused, though the
    // table above lets "VERYLONGNAME.DATA" through. "NAME_8CH.BIN", with eight and three
    // characters, still fits.
    g_kswUseFinalMedia = true;
    g_kswCheckFinalMediaFilenames = true;
    kswString path;
    bool sectorRead = false;
    EXPECT_FALSE(RecastFilename("VERYLONGNAME.BIN", "rb", path, sectorRead));
    EXPECT_FALSE(RecastFilename("NAME.DATA", "rb", path, sectorRead));
    EXPECT_TRUE(RecastFilename("NAME_8CH.BIN", "rb", path, sectorRead));
}

TEST_F(hrDirectoryTest, FixSlashesGivesTheZipDirectoryForm)
{
    // This form has no leading slash, unlike the directories above, and runs of slashes count as
    // one.
    const char* const cases[][2] = {
        {"", ""},
        {"data\\level1.BIN", "DATA/LEVEL1.BIN"},
        {"/data/level1.bin", "DATA/LEVEL1.BIN"},
        {"DATA//LEVEL1.BIN", "DATA/LEVEL1.BIN"},
        {"\\\\a\\\\b", "A/B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixSlashes(c[0]), c[1]) << c[0];
}
