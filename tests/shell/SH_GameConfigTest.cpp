/*
 * Checks how shGameConfig turns the lines of its ini pages into settings. A typical test writes
 * pages into the host folder, calls Startup, which reads them and applies the Common section of
 * the first page, then compares members and calls Shutdown. Tables of keys, member pointers and
 * defaults let one loop cover a whole kind of setting, and Differences compares two settings
 * through the same tables. Selecting a page or section is separate from CommitToSection, which
 * rebuilds the settings from the selection. The object is also the global instance, and Startup
 * and Shutdown must be paired before it is destroyed.
 */
#include "shell/SH_GameConfig.h"

#include "tests/files/HR_TestFolder.h"

#include <cstring>
#include <string>

namespace
{

// Startup is the call that reads the pages, so a test has to write them before it. Writing a page
// again under the same name replaces its text for the next Startup, which the table of cases below
// relies on.
class shGameConfigTest : public hrTest::Folder
{
protected:
    // Writes the page into the host folder (the development host is read unless final media).
    void WritePage(const char* name, const std::string& text) { Write(std::string("host/") + name, text); }
};

// Ties the text of a key to the member it must set. The pointer to member is applied with
// object.*member, so one table serves a plain shGameConfigSetting as well as a shGameConfig, which
// is passed as one.
struct BoolKey
{
    const char* key;
    bool shGameConfigSetting::*member;
    // The test parses the opposite of this value, so a wrong default fails twice: in the direct
    // comparison and in the check of the parsed result.
    bool byDefault;
};

// The integer counterpart of BoolKey. No default in its table may be 77, the value the test
// parses, or the change would not show up in Differences.
struct IntKey
{
    const char* key;
    int32_t shGameConfigSetting::*member;
    int32_t byDefault;
};

struct StringKey
{
    const char* key;
    const char* shGameConfigSetting::*member;
    // Null means that the setting starts without any text, so comparisons go through Text instead
    // of reading the pointer directly.
    const char* byDefault;
};

// Builds the key text and the member pointer from one identifier, so the two cannot drift apart.
// BOOL_KEY(m_godMode, false) becomes the text "m_godMode", the pointer
// &shGameConfigSetting::m_godMode and the default false.
#define BOOL_KEY(name, value)                                                                                \
    {                                                                                                        \
#name, &shGameConfigSetting::name, value                                                             \
    }
// A new boolean setting needs a line here: the test of the defaults and Differences see only what
// the tables list, so a change to an unlisted member would go unnoticed by both.
const BoolKey c_boolKeys[] = {
    BOOL_KEY(m_skipFMV, false),
    BOOL_KEY(m_skipTitleScreen, false),
    BOOL_KEY(m_skipOpeningCinematic, true),
    BOOL_KEY(m_skipUI, false),
    BOOL_KEY(m_skipMissionBriefings, false),
    BOOL_KEY(m_skipGame, false),
    BOOL_KEY(m_skipPostGame, false),
    BOOL_KEY(m_disableFog, false),
    BOOL_KEY(m_loadCollisionSceneView, false),
    BOOL_KEY(m_statProfiler, false),
    BOOL_KEY(m_logMemoryUsage, false),
    BOOL_KEY(m_enableSoftImageAxis, false),
    BOOL_KEY(m_enableAnimPreview, false),
    BOOL_KEY(m_showSafeArea, false),
    BOOL_KEY(m_showSoundZones, false),
    BOOL_KEY(m_playMusic, true),
    BOOL_KEY(m_playSounds, true),
    BOOL_KEY(m_disableCameraClipping, false),
    BOOL_KEY(m_incidentals, true),
    BOOL_KEY(m_enableStaticSceneNodeTree, true),
    BOOL_KEY(m_disablePS2VSync, false),
    BOOL_KEY(m_monoSounds, false),
    BOOL_KEY(m_showBuildNumber, false),
    BOOL_KEY(m_inputSymbolMapsTextToBinary, false),
    BOOL_KEY(m_inputSymbolMapsBinaryToText, false),
    BOOL_KEY(m_UIDataTextToBinary, false),
    BOOL_KEY(m_UIDataBinaryToText, false),
    BOOL_KEY(m_enableActorLOD, true),
    BOOL_KEY(m_allPlayerWeapons, false),
    BOOL_KEY(m_playCutScenes, false),
    BOOL_KEY(m_godMode, false),
    BOOL_KEY(m_preciseVertexColor, true),
    BOOL_KEY(m_vibration, true),
    BOOL_KEY(m_removeAlienCreaturesFromGame, false),
    BOOL_KEY(m_disableBTFNonNativeTexFormats, true),
    BOOL_KEY(m_unlockLevels, false),
    BOOL_KEY(m_enableCantor, true),
    BOOL_KEY(m_disable512RenderSurface, false),
    BOOL_KEY(m_enablePSDTextureLoading, false),
    BOOL_KEY(m_enableBMPTextureLoading, false),
    BOOL_KEY(m_enablePVRTextureLoading, false),
    BOOL_KEY(m_enableQATestAids, false),
    BOOL_KEY(m_renderNonSceneCollision, false),
    BOOL_KEY(m_multiplayer, false),
    BOOL_KEY(m_dontDropPickups, false),
    BOOL_KEY(m_enableDpadMovement, true),
    BOOL_KEY(m_spTimingTextRender, false),
    BOOL_KEY(m_spTimingGraphRender, false),
    BOOL_KEY(m_playerLocksOn, false),
};
#undef BOOL_KEY

#define INT_KEY(name, value)                                                                                 \
    {                                                                                                        \
#name, &shGameConfigSetting::name, value                                                             \
    }
// The entries with -1 are settings whose default lies outside the values counted from zero, so
// zero remains a value that a page can set explicitly.
const IntKey c_intKeys[] = {
    INT_KEY(m_defaultPS2Controller, 0),
    INT_KEY(m_animationConfigLoadBehaviour, 0),
    INT_KEY(m_exitAfterSimulationFrame, -1),
    INT_KEY(m_resultsFinishReason, -1),
    INT_KEY(m_exitAfterPlayCycles, -1),
    INT_KEY(m_level, -1),
    INT_KEY(m_subLevel, -1),
    INT_KEY(m_numLives, 2),
    INT_KEY(m_syncMethod, 0),
};
#undef INT_KEY

#define STRING_KEY(name, value)                                                                              \
    {                                                                                                        \
#name, &shGameConfigSetting::name, value                                                             \
    }
// The two paths and names with text must match the defaults letter for letter, as they are
// compared by content and with case.
const StringKey c_stringKeys[] = {
    STRING_KEY(m_traceMaskORV, nullptr), STRING_KEY(m_traceMaskKSW, nullptr),
    STRING_KEY(m_defaultScene, nullptr), STRING_KEY(m_sceneDirectory, "levels/default"),
    STRING_KEY(m_ajentName, "Quin"),     STRING_KEY(m_languageName, "English"),
};
#undef STRING_KEY

// Makes a null string comparable: building a std::string from a null pointer is not allowed, so
// null is replaced by a marker. A setting that really held the text "(none)" would count as equal
// to null.
std::string Text(const char* value)
{
    return value != nullptr ? value : "(none)";
}

// The keys whose values differ between the two settings.
std::string Differences(const shGameConfigSetting& a, const shGameConfigSetting& b)
{
    // Each key is followed by one blank and the order is booleans, integers, strings. One changed
    // member therefore gives exactly "m_numLives ", with the blank, and equal settings give an
    // empty string.
    std::string keys;
    for (const BoolKey& k : c_boolKeys)
    {
        if (a.*k.member != b.*k.member)
            keys += std::string(k.key) + " ";
    }
    for (const IntKey& k : c_intKeys)
    {
        if (a.*k.member != b.*k.member)
            keys += std::string(k.key) + " ";
    }
    for (const StringKey& k : c_stringKeys)
    {
        // Compares the characters, not the pointers, so two settings that hold equal text at
        // different addresses do not count as different.
        if (Text(a.*k.member) != Text(b.*k.member))
            keys += std::string(k.key) + " ";
    }
    return keys;
}

} // namespace

TEST_F(shGameConfigTest, EveryKeyHasItsDefaultAndSetsOnlyItsOwnMember)
{
    // Stays untouched for the whole test and is the reference for every comparison below.
    const shGameConfigSetting defaults;
    EXPECT_EQ(defaults.GetName(), "");
    EXPECT_EQ(shGameConfigSetting("Level").GetName(), "Level");
    for (const BoolKey& k : c_boolKeys)
    {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(defaults.*k.member, k.byDefault);
        // A new object for each key keeps earlier assignments out of the result, so Differences
        // can name one key at most if parsing touches only its own member.
        shGameConfigSetting setting;
        // The value is chosen against the default to make the change visible: m_playMusic, true by
        // default, is parsed from "0", and m_godMode, false by default, from "1".
        EXPECT_TRUE(setting.ParseAllMembers(k.key, k.byDefault ? "0" : "1"));
        EXPECT_EQ(setting.*k.member, !k.byDefault);
        EXPECT_EQ(Differences(setting, defaults), std::string(k.key) + " ");
    }
    for (const IntKey& k : c_intKeys)
    {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(defaults.*k.member, k.byDefault);
        shGameConfigSetting setting;
        EXPECT_TRUE(setting.ParseAllMembers(k.key, "77"));
        EXPECT_EQ(setting.*k.member, 77);
        EXPECT_EQ(Differences(setting, defaults), std::string(k.key) + " ");
    }
    for (const StringKey& k : c_stringKeys)
    {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(Text(defaults.*k.member), Text(k.byDefault));
        shGameConfigSetting setting;
        // Kept in a variable because the check below compares addresses. Since the member refers
        // to the caller's text, that text has to outlive the setting's use of it.
        const char* value = "some text";
        EXPECT_TRUE(setting.ParseAllMembers(k.key, value));
        EXPECT_EQ(setting.*k.member, value); // the text itself, not a copy
        EXPECT_EQ(Differences(setting, defaults), std::string(k.key) + " ");
    }
    shGameConfigSetting setting;
    // An unknown key is refused with false and changes nothing. Keys are compared with case, so
    // M_NUMLIVES is as unknown as m_nothing.
    EXPECT_FALSE(setting.ParseAllMembers("m_nothing", "1"));
    EXPECT_FALSE(setting.ParseAllMembers("M_NUMLIVES", "1"));
    EXPECT_EQ(Differences(setting, defaults), "");
}

TEST_F(shGameConfigTest, StartupAppliesCommonOfTheFirstPageOnly)
{
    // One page text and the settings it must lead to. The checks are lambdas without captures,
    // which convert to the plain function pointer held here.
    struct Case
    {
        const char* name;
        // Null selects the long text built at run time after the table. An empty string is
        // different: it writes a file with no characters.
        const char* text;
        void (*check)(const shGameConfig& config);
    };
    const Case cases[] = {
        {"comment lines", "[Common]\n# m_numLives 7\nm_syncMethod 3\n",
         [](const shGameConfig& c)
         {
             // The line starting with # must not be applied, so the 7 is ignored and the default
             // of 2 stays, while the next line still counts.
             EXPECT_EQ(c.m_numLives, 2);
             EXPECT_EQ(c.m_syncMethod, 3);
         }},
        {"other sections are not applied",
         "[Level]\nm_numLives 7\n[Common]\nm_syncMethod 1\n[Art]\nm_godMode 1\n",
         [](const shGameConfig& c)
         {
             EXPECT_EQ(c.m_numLives, 2);
             EXPECT_EQ(c.m_syncMethod, 1);
             EXPECT_FALSE(c.m_godMode);
             EXPECT_EQ(c.GetName(), "Level"); // named after the page's first section
         }},
        {"section names ignore case, remarks and the last bracket",
         "[COMMON] remark\nm_numLives 4\n[common\nm_syncMethod 2\n[Com]mon]\nm_godMode 1\n",
         [](const shGameConfig& c)
         {
             // The name runs to the last closing bracket, and a missing one is accepted. "[COMMON]
             // remark" and "[common" both match Common, but "[Com]mon]" is named "Com]mon", so the
             // m_godMode line below it is not applied.
             EXPECT_EQ(c.m_numLives, 4);
             EXPECT_EQ(c.m_syncMethod, 2);
             EXPECT_FALSE(c.m_godMode);
         }},
        {"white space", "[Common]\n  \t m_numLives \t  5\nm_syncMethod\t\t4\n\n\t\n",
         [](const shGameConfig& c)
         {
             // Blanks and tabs may stand before the key and in any number between key and value.
             // Lines holding only white space are passed over.
             EXPECT_EQ(c.m_numLives, 5);
             EXPECT_EQ(c.m_syncMethod, 4);
         }},
        {"keys keep their case and have no equals sign", "[Common]\nM_NUMLIVES 5\nm_godMode=1\n",
         [](const shGameConfig& c)
         {
             // A key ends at white space, so "m_godMode=1" is read as one unknown key without a
             // value and m_godMode stays false.
             EXPECT_EQ(c.m_numLives, 2);
             EXPECT_FALSE(c.m_godMode);
         }},
        {"missing last line feed", "[Common]\nm_numLives 9",
         [](const shGameConfig& c) { EXPECT_EQ(c.m_numLives, 9); }},
        {"integer values",
         "[Common]\nm_numLives 0x10\nm_syncMethod 010\nm_defaultPS2Controller -1\n"
         "m_exitAfterSimulationFrame many\n",
         [](const shGameConfig& c)
         {
             // The prefix picks the base: 0x10 is hexadecimal and gives 16, 010 is octal and gives
             // 8. The word "many" is no number, so that setting keeps its default of -1.
             EXPECT_EQ(c.m_numLives, 16);
             EXPECT_EQ(c.m_syncMethod, 8);
             EXPECT_EQ(c.m_defaultPS2Controller, -1);
             EXPECT_EQ(c.m_exitAfterSimulationFrame, -1);
         }},
        {"integer values are whole numbers of 32 bits or left as they were",
         "[Common]\nm_numLives 5x\nm_exitAfterSimulationFrame 99999999999999999999\nm_syncMethod 2147483648\n"
         "m_defaultPS2Controller 1e20\nm_godMode 1 2\nm_vibration 0 \t\n",
         [](const shGameConfig& c)
         {
             // The whole value has to be a number, so "5x" is refused rather than read as 5.
             // 2147483648 is one more than an int32_t can hold and is refused too, not wrapped or
             // clamped.
             EXPECT_EQ(c.m_numLives, 2);
             EXPECT_EQ(c.m_exitAfterSimulationFrame, -1);
             EXPECT_EQ(c.m_syncMethod, shGameConfigSetting(nullptr).m_syncMethod);
             EXPECT_EQ(c.m_defaultPS2Controller, shGameConfigSetting(nullptr).m_defaultPS2Controller);
             // "1 2" is refused because text follows the number, but white space alone may follow
             // it: "0 \t" still switches m_vibration off from its default of true.
             EXPECT_FALSE(c.m_godMode);
             EXPECT_FALSE(c.m_vibration);
         }},
        {"boolean values",
         "[Common]\nm_godMode 2\nm_vibration -1\nm_playMusic 0\nm_skipUI yes\nm_skipGame 1\n",
         [](const shGameConfig& c)
         {
             // Booleans are read as numbers and only values above zero mean true: 2 gives true,
             // while -1 turns m_vibration off. The word "yes" is no number and leaves m_skipUI at
             // its default.
             EXPECT_TRUE(c.m_godMode);
             EXPECT_FALSE(c.m_vibration);
             EXPECT_FALSE(c.m_playMusic);
             EXPECT_FALSE(c.m_skipUI);
             EXPECT_TRUE(c.m_skipGame);
         }},
        {"string values keep trailing blanks; text mode drops carriage returns",
         "[Common]\nm_ajentName Wyck  \nm_languageName  French\r\nm_traceMaskORV UI, AI\n",
         [](const shGameConfig& c)
         {
             // A string value is the rest of the line after the separating white space. Inner
             // blanks and commas belong to it, as in "UI, AI", and so do the two blanks after
             // Wyck.
             EXPECT_STREQ(c.m_ajentName, "Wyck  ");
             EXPECT_STREQ(c.m_languageName, "French");
             EXPECT_STREQ(c.m_traceMaskORV, "UI, AI");
         }},
        {"two Common sections, the later line winning",
         "[Common]\nm_numLives 3\nm_syncMethod 1\n[Other]\nm_numLives 8\n[Common]\nm_numLives 4\n",
         [](const shGameConfig& c)
         {
             // Every Common section of the page is applied in file order. The second one replaces
             // 3 by 4 but does not reset m_syncMethod, and the 8 under Other never reaches the
             // settings.
             EXPECT_EQ(c.m_numLives, 4);
             EXPECT_EQ(c.m_syncMethod, 1);
         }},
        {"lines before the first section", "m_numLives 7\n[Common]\nm_syncMethod 1\n",
         [](const shGameConfig& c)
         {
             // A line above the first header belongs to no section, so the 7 is dropped.
             EXPECT_EQ(c.m_numLives, 2);
             EXPECT_EQ(c.m_syncMethod, 1);
         }},
        {"indented comments and headers are setting lines",
         "[Common]\n  # comment\n  [Other]\nm_numLives 6\n",
         [](const shGameConfig& c) { EXPECT_EQ(c.m_numLives, 6); }},
        {"keys without values and blank lines", "[Common]\nm_numLives\nm_ajentName\n   \nm_syncMethod 2\n",
         [](const shGameConfig& c)
         {
             // A key alone on its line does not clear the setting. The number and the string both
             // keep their defaults, and reading goes on with the next line.
             EXPECT_EQ(c.m_numLives, 2);
             EXPECT_STREQ(c.m_ajentName, "Quin");
             EXPECT_EQ(c.m_syncMethod, 2);
         }},
        {"over-long lines are skipped", nullptr,
         [](const shGameConfig& c)
         {
             // Only the long line itself is dropped. The line after it is read from its proper
             // start, which the value 5 shows.
             EXPECT_STREQ(c.m_ajentName, "Quin");
             EXPECT_EQ(c.m_numLives, 5);
         }},
        {"an empty file", "", [](const shGameConfig& c) { EXPECT_EQ(c.m_numLives, 2); }},
    };
    // The second line has 612 characters: 12 for the key with its blank and 600 for the value.
    const std::string longLine = "[Common]\nm_ajentName " + std::string(600, 'x') + "\nm_numLives 5\n";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WritePage("orv.ini", c.text != nullptr ? c.text : longLine);
        // Created before Startup so that it is in place for the reports made while the page is
        // read.
        hrTest::DebugCapture capture;
        shGameConfig config;
        config.Startup();
        // The check has to come before Shutdown, which returns the string settings to their
        // defaults. Shutdown in turn has to come before the end of the loop body, where the
        // destructor stops the program if the pair is incomplete.
        c.check(config);
        config.Shutdown();
    }
}

TEST_F(shGameConfigTest, UnknownKeysAndOverLongLinesAreReported)
{
    // Three faults in one page, each of which must be reported without hiding the next. The long
    // line counts 532 characters, 12 for the key with its blank and 520 for the value, and the
    // report gives that length without the line feed.
    WritePage("orv.ini", "[Common]\nm_godmode 1\nm_ajentName " + std::string(520, 'x') + "\nm_numLives\n");
    hrTest::DebugCapture capture;
    shGameConfig config;
    config.Startup();
    config.Shutdown();
    EXPECT_NE(capture.text.find("orv.ini: unknown key m_godmode"), std::string::npos) << capture.text;
    EXPECT_NE(capture.text.find("orv.ini: line of 532 characters skipped"), std::string::npos)
        << capture.text;
    EXPECT_NE(capture.text.find("orv.ini: key m_numLives has no value"), std::string::npos) << capture.text;
}

TEST_F(shGameConfigTest, PagesAreReadInOrderAndOnlyWhenPresent)
{
    // Written in the opposite order to the one expected, so the page order cannot come from the
    // order of writing.
    WritePage("orvVideo.ini", "[Common]\nm_numLives 9\n[PAL]\n");
    WritePage("orv.ini", "[Common]\nm_numLives 3\n");
    shGameConfig config;
    // Before Startup there is no active page, shown by -1, and asking for a page or its name gives
    // null. After Startup the index is 0, even when no page was found.
    EXPECT_EQ(config.GetActivePageIndex(), -1);
    EXPECT_EQ(config.GetPage(0), nullptr);
    EXPECT_EQ(config.GetPageName(0), nullptr);
    config.Startup();
    ASSERT_EQ(config.GetPageCount(), 2);
    EXPECT_STREQ(config.GetPageName(0), "orv.ini");
    EXPECT_STREQ(config.GetPageName(1), "orvVideo.ini");
    EXPECT_EQ(config.GetPageName(2), nullptr);
    EXPECT_EQ(config.GetActivePageIndex(), 0);
    // Only the first page is applied at Startup: the 9 of orvVideo.ini is not used.
    EXPECT_EQ(config.m_numLives, 3);

    config.NextPage();
    EXPECT_EQ(config.GetActivePageIndex(), 1);
    // Stepping wraps at both ends: with two pages, next from 1 leads to 0 and previous from 0
    // leads to 1.
    config.NextPage();
    EXPECT_EQ(config.GetActivePageIndex(), 0);
    config.PrevPage();
    EXPECT_EQ(config.GetActivePageIndex(), 1);
    config.Shutdown();
}

TEST_F(shGameConfigTest, WithoutPagesEverySettingKeepsItsDefault)
{
    shGameConfig config;
    config.Startup();
    EXPECT_EQ(config.GetPageCount(), 0);
    EXPECT_EQ(config.GetActivePageIndex(), 0);
    // With no pages the wrap has nothing to count through, so stepping either way must leave the
    // index at 0. Committing is allowed as well and leaves the defaults.
    config.PrevPage();
    EXPECT_EQ(config.GetActivePageIndex(), 0);
    config.NextPage();
    EXPECT_EQ(config.GetActivePageIndex(), 0);
    config.CommitToSection();
    EXPECT_EQ(Differences(config, shGameConfigSetting()), "");
    // The active page name is an empty string here, not null, unlike GetPageName, which gives null
    // for an index out of range.
    EXPECT_STREQ(config.GetActivePageName(), "");
    config.Shutdown();
}

TEST_F(shGameConfigTest, SectionsOfAPage)
{
    // The last line has no line feed on purpose, so the end of the last section is the end of the
    // text itself.
    const std::string text =
        "# top\n[Common]\nm_numLives 3\n[Fast] quick\nm_syncMethod 2\n[Slow]\nm_syncMethod 4";
    WritePage("orv.ini", text);
    shGameConfig config;
    config.Startup();
    shGameConfigPage& page = *config.GetPage(0);
    EXPECT_EQ(page.GetSize(), static_cast<int32_t>(text.size()));
    ASSERT_EQ(page.GetNumberOfSections(), 3);
    EXPECT_STREQ(page.GetSectionName(0), "Common");
    // The name is only what stands inside the brackets, while the section's text below still
    // begins with the full header line including the remark.
    EXPECT_STREQ(page.GetSectionName(1), "Fast");
    EXPECT_STREQ(page.GetSectionName(2), "Slow");
    EXPECT_EQ(page.GetSectionName(3), nullptr);
    EXPECT_EQ(page.GetSectionName(-1), nullptr);

    // The configuration menu prints the lines between the two positions.
    EXPECT_EQ(page.GetActiveSectionIndex(), 0);
    page.NextSection();
    // Reads as a single line because the line feeds in the buffer have been replaced by zero
    // characters.
    EXPECT_STREQ(page.GetActiveSectionStartBuffer(), "[Fast] quick");
    // The length of 28 is needed because the text contains zeros at which a plain literal would
    // end: 12 characters, a zero, 14 characters and a zero. The end position is thus the start of
    // the next header, one past the last zero.
    EXPECT_EQ(std::string(page.GetActiveSectionStartBuffer(), page.GetActiveSectionEndBuffer()),
              std::string("[Fast] quick\0m_syncMethod 2\0", 28));
    page.NextSection();
    EXPECT_EQ(page.GetActiveSectionEndBuffer(), page.GetBuffer() + page.GetSize());
    // The buffer holds a terminating zero just past its size, so the last line can be read as a
    // string like the others.
    EXPECT_EQ(*page.GetActiveSectionEndBuffer(), '\0');
    page.NextSection();
    EXPECT_EQ(page.GetActiveSectionIndex(), 0);
    page.PrevSection();
    EXPECT_EQ(page.GetActiveSectionIndex(), 2);
    config.Shutdown();
}

TEST_F(shGameConfigTest, CommitRebuildsFromDefaultsCommonAndTheSection)
{
    WritePage("orv.ini",
              "[Common]\nm_numLives 3\n[Fast]\nm_syncMethod 2\nm_numLives 5\n[Slow]\nm_godMode 1\n");
    WritePage("orvLevel.ini", "[Common]\nm_ajentName Wyck\n[Docks]\nm_sceneDirectory levels/docks/piera/\n");
    shGameConfig config;
    config.Startup();
    shGameConfigPage& first = *config.GetPage(0);

    // Selecting a section changes only the page's own index; the settings follow with the commit.
    // The values then build up in layers: m_numLives is 2 by default, 3 from Common and 5 from
    // Fast.
    first.NextSection();
    config.CommitToSection();
    EXPECT_EQ(config.m_numLives, 5);
    EXPECT_EQ(config.m_syncMethod, 2);
    EXPECT_EQ(config.GetName(), "Fast");
    EXPECT_STREQ(config.GetActivePageName(), "orv.ini");
    EXPECT_STREQ(config.GetActiveSectionName(), "Fast");

    // Each commit starts again from the defaults.
    first.NextSection();
    config.CommitToSection();
    EXPECT_EQ(config.m_numLives, 3);
    // The 2 that Fast had set is gone because Slow does not mention m_syncMethod, and m_numLives
    // falls back to the 3 of Common.
    EXPECT_EQ(config.m_syncMethod, 0);
    EXPECT_TRUE(config.m_godMode);

    // Committing Common applies it twice with the same result.
    first.NextSection();
    config.CommitToSection();
    EXPECT_EQ(Differences(config, shGameConfigSetting()), "m_numLives ");

    // Another page brings its own Common, not the first page's.
    config.NextPage();
    // Each page keeps its own active section. This one still stands at its first, so one step
    // reaches Docks.
    config.GetPage(1)->NextSection();
    config.CommitToSection();
    EXPECT_EQ(config.m_numLives, 2);
    EXPECT_STREQ(config.m_ajentName, "Wyck");
    EXPECT_STREQ(config.m_sceneDirectory, "levels/docks/piera/");
    EXPECT_STREQ(config.GetActivePageName(), "orvLevel.ini");
    EXPECT_STREQ(config.GetActiveSectionName(), "Docks");

    // The string settings point into the page texts: they return to their defaults with them.
    config.Shutdown();
    EXPECT_STREQ(config.m_ajentName, "Quin");
    EXPECT_STREQ(config.m_sceneDirectory, "levels/default");
}

TEST_F(shGameConfigTest, SingletonFollowsTheObject)
{
    {
        // The inner scope ends the object's life before the last check: construction registers the
        // instance and destruction has to clear it again.
        shGameConfig config;
        EXPECT_EQ(shGameConfig::s_instance, &config);
        EXPECT_EQ(&shConfiguration(), &config);
    }
    EXPECT_EQ(shGameConfig::s_instance, nullptr);
}

TEST_F(shGameConfigTest, PairingFaultsAreFatal)
{
    // EXPECT_DEATH runs the block in a child process and matches what it writes to stderr, so
    // FatalToStderr comes first inside each block. The pattern is a regular expression, hence the
    // escaped parentheses.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            shGameConfig config;
            config.Startup();
            config.Startup();
        },
        "shGameConfig::Startup\\(\\) -- Startup/Shutdown mismatched");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            shGameConfig config;
            config.Shutdown();
        },
        "shGameConfig::Shutdown\\(\\) -- Startup/Shutdown mismatched");
    // Nothing in the block calls the failing function by name: the destructor runs at the closing
    // brace and finds Shutdown missing.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            shGameConfig config;
            config.Startup();
        },
        "shGameConfig::~shGameConfig\\(\\) -- Startup/Shutdown mismatched");
    // No object is alive in this block, so the accessor has nothing to return and stops the
    // program.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            shConfiguration();
        },
        "shConfiguration\\(\\) -- No shGameConfig exists");
}
