// The text block over a recording device of 640 x 448 with the font "bankgothic": every printable
// character 10 pixels wide and lines 10 pixels high at scale 1, on a 100 x 100 texture.
#include "ui/OV_UITextBlockControl.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/extras/fonts/SP_FontTestFiles.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "support/TS_StringTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{

class BlockFontTexture : public spTexture
{
public:
    BlockFontTexture() : spTexture("blockfont", "blockfont") {}
    int GetWidth() const override { return 100; }
    int GetHeight() const override { return 100; }
};

class BlockFontArchive : public spTextureArchiveSimple
{
public:
    spTexture* GetTexture(const char* name) override
    {
        return std::string(name) == "blockfont" ? &m_texture : nullptr;
    }

private:
    BlockFontTexture m_texture;
};

std::string BlockFontFile()
{
    spxFont font;
    font.SetLoadTextures(false);
    for (int c = 32; c < 127; ++c)
    {
        const spxFontGlyph glyph = spTest::Glyph(0.0f, 0.0f, 0.1f, 0.1f);
        font.AddGlyph(&glyph, static_cast<uint16_t>(c));
    }
    font.SetTextureName("blockfont");
    return spTest::FontBytes(font);
}

// A line drawn: its text (one character per glyph), left edge and the top of its glyphs (y down).
struct DrawnLine
{
    size_t glyphs;
    float left;
    float top;
};

class ovUITextBlockControlTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        SerialiserFolder::SetUp();
        m_device.Startup();
        spImmediate::SetDevice(&m_device);
        Write("host/FONTS/BANKGOTHIC.SBN", BlockFontFile());
        spxFontManager::Startup("/fonts", true);
        tessel::stringtable::SetDefaultStringTable(&m_strings);
        m_device.Take();
    }
    void TearDown() override
    {
        m_block.Shutdown();
        tessel::stringtable::SetDefaultStringTable(nullptr);
        spxFontManager::Shutdown();
        spImmediate::SetDevice(nullptr);
        m_device.Shutdown();
        SerialiserFolder::TearDown();
    }

    // Reads the block: the text of the key "T", the rectangle, centred, scale 1, white, no delay.
    void Make(const char* text, float x0, float y0, float x1, float y1, float interval, bool loop = false,
              bool centred = false, float delay = 0.0f, float scale = 1.0f)
    {
        m_strings.Clear();
        m_strings.Insert("T", text);
        char data[512];
        std::snprintf(data, sizeof(data),
                      "~TextBlock\n{\n\t\"T\"\n\t%g\t%g\t%g\t%g\n\t%s\n\t%g\n\t4294967295\n\t%g\t%g\n\t%s\n}\n", x0,
                      y0, x1, y1, centred ? "true" : "false", scale, delay, interval, loop ? "true" : "false");
        ASSERT_TRUE(ReadText(data, [&](hrSerialiser& s) { m_block.Serialise(s); }));
        m_block.Startup();
        m_device.Take();
    }

    std::vector<std::string> LineTexts() const
    {
        std::vector<std::string> texts;
        for (const ovUITextBlockControlLineData* line : m_block.GetLines())
            texts.emplace_back(line->text);
        return texts;
    }

    // The lines drawn, by their glyphs' tops.
    std::vector<DrawnLine> Draw()
    {
        m_device.Take();
        m_block.Render();
        std::vector<DrawnLine> lines;
        for (const std::string& entry : m_device.Take())
        {
            if (entry.rfind("RenderPrimitive", 0) != 0)
                continue;
            size_t at = entry.find('(');
            while (at != std::string::npos)
            {
                float x = 0.0f, y = 0.0f, z = 0.0f;
                unsigned colour = 0;
                std::sscanf(entry.c_str() + at, "(%f %f %f %x)", &x, &y, &z, &colour);
                if (lines.empty() || lines.back().top != y)
                    lines.push_back({0, x, y});
                ++lines.back().glyphs;
                at = entry.find('(', at + 1);
                at = at == std::string::npos ? at : entry.find('(', at + 1);
            }
        }
        return lines;
    }

    spTest::TestRenderDevice m_device;
    BlockFontArchive m_archive;
    tessel::stringtable::StringTable m_strings;
    ovUITextBlockControl m_block;
};

TEST_F(ovUITextBlockControlTest, WrappingBreaksAtSpacesAndHyphensAndKeepsLongWordsWhole)
{
    Make("", 0.0f, 0.0f, 50.0f, 100.0f, -1.0f);
    struct Case
    {
        const char* text;
        std::vector<std::pair<std::string, float>> lines;
    };
    const Case cases[] = {
        // The space at the break is dropped.
        {"aa bb cc", {{"aa bb", 50.0f}, {"cc", 20.0f}}},
        // The first part fits with its hyphen (and one more); the hyphen stays at the line's end.
        {"abc-defgh", {{"abc-", 40.0f}, {"defgh", 50.0f}}},
        // A word wider than the block stays whole on a line of its own.
        {"ab abcdefghij cd", {{"ab", 20.0f}, {"abcdefghij", 100.0f}, {"cd", 20.0f}}},
        {"a\n\nb", {{"a", 10.0f}, {"", 0.0f}, {"b", 10.0f}}},
        {"a\n", {{"a", 10.0f}}},
        // A tab breaks like a space; other spaces before the break stay.
        {"a  b\tcccc", {{"a  b", 40.0f}, {"cccc", 40.0f}}},
        {"", {}},
    };
    ovUITextBlockControlLineList lines;
    for (const Case& c : cases)
    {
        ovUITextBlockControl::CreateWrappedLineListFromString(m_block.GetTextControl(), 50.0f, c.text, lines);
        std::vector<std::pair<std::string, float>> got;
        for (const ovUITextBlockControlLineData* line : lines)
            got.emplace_back(line->text, line->width);
        EXPECT_EQ(got, c.lines) << c.text;
    }
    ovUITextBlockControl::ClearTextLineList(lines);
    EXPECT_TRUE(lines.empty());
}

TEST_F(ovUITextBlockControlTest, ANegativeOrZeroIntervalShowsEveryLineWithoutCursor)
{
    for (float interval : {-1.0f, 0.0f})
    {
        Make("aa bb cc", 100.0f, 50.0f, 150.0f, 200.0f, interval);
        EXPECT_EQ(m_block.GetVisibleLines(), 2u) << interval;
        m_block.Update(1.0f);
        const auto lines = Draw();
        ASSERT_EQ(lines.size(), 2u) << interval;
        EXPECT_EQ(lines[0].glyphs, 5u);
        EXPECT_EQ(lines[1].glyphs, 2u);
        // Lines from the block's top down, one line height apart (each hangs below its pen, which
        // stands one line height below the top).
        EXPECT_FLOAT_EQ(lines[0].top, 60.0f);
        EXPECT_FLOAT_EQ(lines[1].top, 70.0f);
        EXPECT_FLOAT_EQ(lines[0].left, 100.0f);
        m_block.Shutdown();
    }
}

TEST_F(ovUITextBlockControlTest, TheCursorFollowsTheTypingLineByLine)
{
    Make("abc de", 0.0f, 0.0f, 40.0f, 100.0f, 0.1f);
    ASSERT_EQ(LineTexts(), (std::vector<std::string>{"abc", "de"}));
    struct Step
    {
        float dt;
        uint32_t visible;
        uint32_t typed;
        std::vector<size_t> glyphs; // per drawn line, the cursor counted
    };
    const Step steps[] = {
        {0.0f, 1, 0, {1}},      // the cursor alone
        {0.15f, 1, 1, {2}},     // "a_"
        {0.1f, 1, 2, {3}},      // "ab_"
        {0.1f, 1, 3, {3}},      // "abc", the cursor gone
        {0.1f, 2, 1, {3, 2}},   // "d_" on the second line
        {0.1f, 2, 2, {3, 2}},   // "de"
        {1.0f, 2, 2, {3, 2}},   // typing stops at the end of the text
    };
    for (const Step& step : steps)
    {
        m_block.Update(step.dt);
        EXPECT_EQ(m_block.GetVisibleLines(), step.visible) << step.dt;
        EXPECT_EQ(m_block.GetTypedChars(), step.typed) << step.dt;
        std::vector<size_t> glyphs;
        for (const DrawnLine& line : Draw())
            glyphs.push_back(line.glyphs);
        EXPECT_EQ(glyphs, step.glyphs) << step.typed;
    }
    // Reset starts the typing again.
    m_block.Reset();
    EXPECT_EQ(m_block.GetVisibleLines(), 1u);
    EXPECT_EQ(m_block.GetTypedChars(), 0u);
}

TEST_F(ovUITextBlockControlTest, TheStartDelayHoldsEverythingBack)
{
    Make("ab", 0.0f, 0.0f, 100.0f, 100.0f, 0.1f, false, false, 0.5f);
    m_block.Update(0.4f);
    EXPECT_TRUE(Draw().empty());
    // The frame that reaches the delay types with its whole step.
    m_block.Update(0.15f);
    EXPECT_EQ(m_block.GetTypedChars(), 1u);
    EXPECT_EQ(Draw().size(), 1u);
}

TEST_F(ovUITextBlockControlTest, ALoopingBlockScrollsAndStartsTheTextAgain)
{
    // Three one-word lines, two fit (height 10: 1 + 10 / 10).
    Make("a b c", 0.0f, 0.0f, 10.0f, 10.0f, 0.1f, true);
    ASSERT_EQ(m_block.GetLines().size(), 3u);
    EXPECT_EQ(m_block.GetMaxLines(), 2u);
    const std::pair<uint32_t, uint32_t> firstAndVisible[] = {{0, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (const auto& [first, visible] : firstAndVisible)
    {
        m_block.Update(0.1001f);
        EXPECT_EQ(m_block.GetFirstLine(), first);
        EXPECT_EQ(m_block.GetVisibleLines(), visible);
    }
    // After "c" the text starts again with "a" under it.
    const auto lines = Draw();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].top, 10.0f);
    EXPECT_FLOAT_EQ(lines[1].top, 20.0f);
    m_block.Update(0.1001f);
    EXPECT_EQ(m_block.GetFirstLine(), 0u);
}

TEST_F(ovUITextBlockControlTest, EmptyTextsLongLinesAndFlatBlocksAreSafe)
{
    // An empty text updates and draws nothing.
    Make("", 0.0f, 0.0f, 100.0f, 100.0f, 0.1f);
    m_block.Update(1.0f);
    EXPECT_TRUE(Draw().empty());
    EXPECT_FLOAT_EQ(m_block.GetHeightInPixels(), 0.0f);
    m_block.Shutdown();

    // A typed word far past 100 characters: the buffer holds it with its cursor.
    const std::string word(300, 'x');
    Make(word.c_str(), 0.0f, 0.0f, 50.0f, 0.0f, 0.125f);
    m_block.Update(25.0f);
    auto lines = Draw();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].glyphs, 200u);
    m_block.Update(100.0f);
    EXPECT_EQ(Draw()[0].glyphs, 300u);
    m_block.Shutdown();

    // At scale 0 the line height is 0 and one line fits; so it does in a block upside down.
    Make("a b", 0.0f, 0.0f, 100.0f, 100.0f, 0.1f, true, false, 0.0f, 0.0f);
    EXPECT_EQ(m_block.GetMaxLines(), 1u);
    m_block.Update(1.0f);
    m_block.Shutdown();
    Make("a b", 0.0f, 100.0f, 10.0f, 0.0f, 0.1f, true);
    EXPECT_EQ(m_block.GetMaxLines(), 1u);
    m_block.Update(1.0f);
    EXPECT_EQ(m_block.GetVisibleLines(), 1u);
}

TEST_F(ovUITextBlockControlTest, ATinyIntervalTypesTheWholeTextInOneUpdate)
{
    Make("abc de", 0.0f, 0.0f, 40.0f, 100.0f, 1.0e-30f);
    m_block.Update(1.0f);
    EXPECT_EQ(m_block.GetVisibleLines(), 2u);
    EXPECT_EQ(m_block.GetTypedChars(), 2u);
}

TEST_F(ovUITextBlockControlTest, ShutdownGivesTheFontBack)
{
    Make("a", 0.0f, 0.0f, 100.0f, 100.0f, 0.1f);
    m_block.Startup();
    EXPECT_EQ(spxFontManager::GetRegistry().size(), 1u);
    m_block.Shutdown();
    EXPECT_TRUE(spxFontManager::GetRegistry().empty());
}

TEST_F(ovUITextBlockControlTest, CentredLinesStandOnTheBlocksMiddle)
{
    Make("aa bbbb", 100.0f, 0.0f, 160.0f, 100.0f, -1.0f, false, true);
    const auto lines = Draw();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].left, 120.0f);
    EXPECT_FLOAT_EQ(lines[1].left, 110.0f);
    // Setting the rectangle does not wrap again.
    m_block.SetBlockCoordinates(mlVector2D(0.0f, 20.0f), mlVector2D(400.0f, 40.0f));
    EXPECT_EQ(m_block.GetLines().size(), 2u);
    EXPECT_FLOAT_EQ(Draw()[0].top, 30.0f);
}

TEST_F(ovUITextBlockControlTest, TheBlockWritesWhatItReads)
{
    Make("a", 1.0f, 2.0f, 3.0f, 4.0f, 0.25f, true, true, 0.5f);
    const std::string bytes = hrTest::WriteBinaryBytes([&](hrSerialiser& s) { m_block.Serialise(s); });
    ovUITextBlockControl copy;
    ASSERT_TRUE(hrTest::ReadBinaryBytes(bytes, [&](hrSerialiser& s) { copy.Serialise(s); }));
    mlVector2D topLeft, bottomRight;
    copy.GetBlockCoordinates(topLeft, bottomRight);
    EXPECT_EQ((std::vector<float>{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}),
              (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(copy.GetTextKey(), kswString("T"));
    EXPECT_EQ(hrTest::WriteBinaryBytes([&](hrSerialiser& s) { copy.Serialise(s); }), bytes);
}

} // namespace
