/*
 * Fonts are loaded by name through the static spxFontManager, and its registry is inspected to see
 * which names are shared, counted and removed. SetUp() starts the manager for binary files in a
 * temporary folder, WriteFont() puts small font files there, and Registered() looks up a key
 * exactly as stored. Since the manager's state is static, each test ends with Shutdown().
 */
#include "tests/render/extras/fonts/SP_FontTestFiles.h"

#include "render/extras/fonts/SP_Font.h"
#include "render/extras/fonts/SP_FontManager.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

namespace
{

class spxFontManagerTest : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        spxFontManager::Startup("/fonts", true);
        // This static flag outlives a test and one test below switches it on, so it is reset here.
        // It concerns names passed as kswString; plain C strings are folded to lower case even
        // while it is false.
        spxFontManager::s_convertFontsToLowercase = false;
    }
    void TearDown() override
    {
        spxFontManager::Shutdown();
        hrTest::Folder::TearDown();
    }

    // A font file of one glyph under the host's font folder.
    void WriteFont(const std::string& file, float width)
    {
        spxFont font;
        font.SetTextureName("glyphs");
        const spxFontGlyph glyph = spTest::Glyph(0.0f, 0.0f, width, 0.5f);
        font.AddGlyph(&glyph, 'A');
        // Files are written in capitals, whatever case the font is later asked for in:
        // "UT_DEBUG.SBN" serves LoadFont("UT_debug").
        Write("host/FONTS/" + file, spTest::FontBytes(font));
    }

    static const spxFont* Registered(const char* key)
    {
        const auto& registry = spxFontManager::GetRegistry();
        // Searching with find() leaves the registry unchanged, so asking for an absent name cannot
        // add an entry and upset a later size check.
        const auto found = registry.find(key);
        return found != registry.end() ? found->second : nullptr;
    }
};

} // namespace

TEST_F(spxFontManagerTest, LoadsSharesAndDeletesByCount)
{
    WriteFont("UT_DEBUG.SBN", 0.25f);
    spxFont* first = spxFontManager::LoadFont("UT_debug");
    spxFont* second = spxFontManager::LoadFont("UT_debug");
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->GetReferenceCount(), 2);
    EXPECT_EQ(Registered("ut_debug"), first);
    EXPECT_FLOAT_EQ(first->GetMaxWidth(), 0.25f);
    EXPECT_NE(first->GetGlyph('A'), nullptr);

    spxFontManager::UnloadFont("UT_debug");
    EXPECT_EQ(Registered("ut_debug"), first);
    EXPECT_EQ(first->GetReferenceCount(), 1);
    // The different spelling folds to the same key, so this takes the count from 1 to 0 and
    // deletes the font. The pointer first must not be used after this.
    spxFontManager::UnloadFont("ut_DEBUG");
    EXPECT_TRUE(spxFontManager::GetRegistry().empty());
}

TEST_F(spxFontManagerTest, AMissingFileGivesAnEmptyFontThatIsSharedWithoutRetrying)
{
    spxFont* missing = spxFontManager::LoadFont("absent");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetTexture(), nullptr);
    EXPECT_EQ(missing->GetGlyph('A'), nullptr);
    // The file appearing later changes nothing: the name is registered.
    WriteFont("ABSENT.SBN", 0.5f);
    EXPECT_EQ(spxFontManager::LoadFont("absent"), missing);
    EXPECT_EQ(missing->GetGlyph('A'), nullptr);
    EXPECT_EQ(missing->GetReferenceCount(), 2);
}

TEST_F(spxFontManagerTest, TextFontsAreReadFromTheirOwnExtensionOnly)
{
    WriteFont("BINARY.SBN", 0.5f);
    // Starting again with false switches the manager from .SBN to .STX files, so the binary file
    // just written is no longer found and an empty font comes back.
    spxFontManager::Startup("/fonts", false);
    EXPECT_EQ(spxFontManager::LoadFont("binary")->GetGlyph('A'), nullptr);
    Write("host/FONTS/TEXT.STX",
          "~FontSet\n{\n\tVersion = 1.000000\n\t~Textures\n\t{\n\t}\n\t~GlyphSet\n\t{\n"
          "\t\t66 0.0 0.0 0.5 0.5 0.0 0.0 0\n\t}\n}\n");
    EXPECT_NE(spxFontManager::LoadFont("text")->GetGlyph('B'), nullptr);
}

TEST_F(spxFontManagerTest, ShutdownDeletesEveryFontWhateverItsCount)
{
    WriteFont("A.SBN", 0.5f);
    for (int i = 0; i < 3; ++i)
        spxFontManager::LoadFont("a");
    spxFontManager::LoadFont("b");
    // A name kept in capitals (string form, no folding) goes too.
    spxFontManager::LoadFont(kswString("Capital"));
    // The three loads of "a" share one entry; "b" has no file but is registered all the same, and
    // "Capital" is the third.
    EXPECT_EQ(spxFontManager::GetRegistry().size(), 3u);
    spxFontManager::Shutdown();
    EXPECT_TRUE(spxFontManager::GetRegistry().empty());
}

TEST_F(spxFontManagerTest, FontsAreReleasedByTheCaseRuleTheyWereLoadedBy)
{
    for (bool fold : {false, true})
    {
        SCOPED_TRACE(fold);
        // The flag must keep its value between load and unload. Otherwise UnloadFont() would
        // search under the other spelling, and a name that is not registered is fatal.
        spxFontManager::s_convertFontsToLowercase = fold;
        const kswString name = "MixedCase";
        spxFont* font = spxFontManager::LoadFont(name);
        EXPECT_EQ(Registered(fold ? "mixedcase" : "MixedCase"), font);
        spxFontManager::UnloadFont(name);
        EXPECT_TRUE(spxFontManager::GetRegistry().empty());
    }
}

TEST_F(spxFontManagerTest, UnloadingAFontNeverLoadedIsFatal)
{
    // The statement runs in a child process, so sending fatal messages to stderr there does not
    // affect the other tests. The parentheses are escaped because the text is a regular
    // expression.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            spxFontManager::UnloadFont("never");
        },
        "Font not found on ReleaseFont\\(\\)");
}

TEST_F(spxFontManagerTest, TheDiscCarriesTheDebugFont)
{
    hrTest::UseRepositoryDisc();
    spxFont* font = spxFontManager::LoadFont("UT_debug");
    for (int c = ' '; c <= '~'; ++c)
        EXPECT_NE(font->GetGlyph(static_cast<uint16_t>(c)), nullptr) << c;
    EXPECT_EQ(font->GetTextureName(), "/fonts/UT_debug");
    EXPECT_EQ(font->GetSymbols().at("space"), ' ');
}
