/*
 * Checks that starting a language makes its string table the one default lookups read, and that
 * shutting it down takes the table away again. Each test writes table files into the fixture's
 * folder under host/strings, calls Startup, then looks a label up through the default table. The
 * tables come from small text and binary builders here, or from the game's disc data.
 */
#include "tests/game/support/OV_GameFolder.h"

#include "game/core/OV_Language.h"

#include "support/TS_StringTable.h"

#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>

using tessel::stringtable::GetDefaultStringTable;
using tessel::stringtable::StringTable_String;

namespace
{

class ovLanguageTest : public ovTest::GameFolder
{
protected:
    void TearDown() override
    {
        // A test may end with a language still started, as the binary table test does, so it is
        // shut down here before the base class's teardown.
        if (ovLanguage::HasBeenStarted())
            ovLanguage::Shutdown();
        ovTest::GameFolder::TearDown();
    }

    static std::string Table(const std::string& label, const std::string& text)
    {
        return "~StringTable\n{\n\t\"" + label + "\" \"" + text + "\" \"\"\n}\n";
    }

    static std::string Binary(const std::string& label, const std::string& text)
    {
        // Each string is preceded by its length; the closing zero is the length of an empty third
        // string, matching the empty third field of the text form.
        std::string entries = hrTest::Int32(static_cast<int32_t>(label.size())) + label +
                              hrTest::Int32(static_cast<int32_t>(text.size())) + text + hrTest::Int32(0);
        // The zero bytes are appended by count because a literal converted to std::string ends at
        // its first zero. The size written is 4 more than the entries: an 11-character label with
        // a 20-character text gives 43 bytes of entries, so 47.
        return std::string("KELP~StringTable") + std::string(2, '\0') +
               hrTest::Int32(static_cast<int32_t>(4 + entries.size())) + entries;
    }

    static kswString Lookup(const char* label) { return StringTable_String(label, GetDefaultStringTable()); }
};

} // namespace

TEST_F(ovLanguageTest, LooksUpTheLabelInEachLanguage)
{
    struct Case
    {
        ovLanguageName language;
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {ovLanguageName_None, "langname", "Language"},
        {ovLanguageName_EnglishUK, "eng_uk", "Loading"},
        {ovLanguageName_EnglishUSA, "eng_usa", "Loading..."},
        {ovLanguageName_French, "french", "Chargement"},
        {ovLanguageName_German, "german", "Laden"},
        {ovLanguageName_Italian, "italian", "Caricamento"},
        {ovLanguageName_Spanish, "spanish", "Cargando"},
    };
    // All the tables exist before the first Startup and share one label, so opening the wrong file
    // shows up as the wrong text.
    for (const Case& c : cases)
        Write(std::string("host/strings/") + c.file + ".stt", Table("STR_Loading", c.text));
    for (const Case& c : cases)
    {
        ovLanguage::Startup(c.language);
        EXPECT_TRUE(ovLanguage::HasBeenStarted());
        EXPECT_EQ(Lookup("STR_Loading"), kswString(c.text)) << c.file;
        EXPECT_EQ(Lookup("STR_NotThere"), kswString("STR_NotThere"));
        ovLanguage::Shutdown();
    }
    // After Shutdown the built-in empty table answers with the label.
    EXPECT_FALSE(ovLanguage::HasBeenStarted());
    EXPECT_EQ(Lookup("STR_Loading"), kswString("STR_Loading"));
}

TEST_F(ovLanguageTest, BinaryTableComesFirst)
{
    Write("host/strings/french.stb", Binary("STR_Loading", "Chargement (binaire)"));
    // A text table that would stop the program if it were read.
    Write("host/strings/french.stt", "~StringTable\n{\n\t\"STR_Loading\" \"texte\"");
    ovLanguage::Startup(ovLanguageName_French);
    EXPECT_EQ(Lookup("STR_Loading"), kswString("Chargement (binaire)"));
}

TEST_F(ovLanguageTest, MissingLanguageIsFatal)
{
    // The death test's statement runs in a child process, so this one never has a language
    // started. No table was written, so the open fails.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovLanguage::Startup(ovLanguageName_German);
        },
        "ovLanguage::Startup\\(\\) -- Unable to open language: /strings/german\n");
    // The expected message differs from the one above: the number itself is refused, not a missing
    // file.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovLanguage::Startup(static_cast<ovLanguageName>(6));
        },
        "ovLanguage::Startup\\(\\) -- Invalid language 6");
}

TEST_F(ovLanguageTest, DiscTablesHoldTheLoadingText)
{
    // The game's own data set: every language table has the label the loading screen shows.
    const char* const files[] = {"LANGNAME", "ENG_UK", "ENG_USA", "FRENCH", "GERMAN", "ITALIAN", "SPANISH"};
    for (const char* file : files)
    {
        std::ifstream in(std::string(ORV_SOURCE_DIR "/disc/ORV2/STRINGS/") + file + ".STT", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An unopened file also reads as empty; the assert ends the test before Startup meets a
        // missing or empty table.
        ASSERT_FALSE(text.empty()) << file;
        std::string name(file);
        // The cast to unsigned char matters because tolower is undefined for negative values other
        // than EOF.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Write("host/strings/" + name + ".stt", text);
    }
    for (int language = ovLanguageName_None; language <= ovLanguageName_Spanish; ++language)
    {
        ovLanguage::Startup(static_cast<ovLanguageName>(language));
        // A label that isn't found comes back as itself, so any other answer shows the table holds
        // it.
        EXPECT_NE(Lookup("STR_Loading"), kswString("STR_Loading")) << language;
        ovLanguage::Shutdown();
    }
}
