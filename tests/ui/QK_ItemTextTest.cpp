// The library's text and image items over a recording device of 640 x 448, with the font "t" (letters
// 'a' to 'z' 6 pixels wide, 8 high on a 100 x 100 texture) and an archive that holds only the textures
// "t" and "pic".
#include "ui/QK_ItemText.h"
#include "ui/QK_ItemImage.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/extras/fonts/SP_FontTestFiles.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Immediate.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Object.h"
#include "files/HR_MemoryStream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The fixed size of 100 makes the glyph fractions come out as round pixel counts: 0.08 of the
// height is the 8 that the style test expects.
class ItemTestTexture : public spTexture
{
public:
    explicit ItemTestTexture(const char* name) : spTexture(name, name) {}
    int GetWidth() const override { return 100; }
    int GetHeight() const override { return 100; }
};

// The two textures are members, so the pointers handed out last as long as the archive. Any other
// name gives null, which is how the image test gets an item without a texture.
class TwoTextures : public spTextureArchiveSimple
{
public:
    spTexture* GetTexture(const char* name) override
    {
        // The copy into a string makes the comparisons below compare characters and not addresses.
        // The name must not be null.
        const std::string wanted = name;
        return wanted == "t" ? &m_font : wanted == "pic" ? &m_picture : nullptr;
    }

private:
    ItemTestTexture m_font{"t"};
    ItemTestTexture m_picture{"pic"};
};

std::string ItemTextFontFile()
{
    spxFont font;
    font.SetLoadTextures(false);
    // Counting from 'a' to 'z' relies on the letters having consecutive codes, as they do in
    // ASCII. Each letter gets the same glyph rectangle.
    for (int c = 'a'; c <= 'z'; ++c)
    {
        const spxFontGlyph glyph = spTest::Glyph(0.0f, 0.0f, 0.06f, 0.08f);
        font.AddGlyph(&glyph, static_cast<uint16_t>(c));
    }
    font.SetTextureName("t");
    return spTest::FontBytes(font);
}

class qkItemTextTest : public hrTest::SerialiserFolder
{
protected:
    // The order matters: the device is made current before the archive and the font manager exist,
    // and the font file is written before the manager starts on its folder. The Take at the end
    // drops what the start-up logged, so that a test sees its own drawing calls.
    void SetUp() override
    {
        SerialiserFolder::SetUp();
        m_device.Startup();
        spImmediate::SetDevice(&m_device);
        m_archive = std::make_unique<TwoTextures>();
        Write("host/FONTS/T.SBN", ItemTextFontFile());
        spxFontManager::Startup("/fonts", true);
        m_device.Take();
    }
    // Undoes SetUp in reverse, so the font manager goes while the archive and the device are still
    // there.
    void TearDown() override
    {
        spxFontManager::Shutdown();
        m_archive.reset();
        spImmediate::SetDevice(nullptr);
        m_device.Shutdown();
        SerialiserFolder::TearDown();
    }

    // A text item block of the alignment word, its corner stored at (10, 40).
    static std::string TextBlock(const char* align)
    {
        // After the corner come the width and height, the alignment word, the size 2, the colour,
        // the label and the font. The colour is packed as a decimal number: 4278255360 is
        // 0xFF00FF00. The word is put between the quotes as it stands, so it must not hold a quote
        // itself.
        return std::string("~ItemText\n{\n\tVersion = 1:2\n\t\"visible \"\n\t10\t40\t100\t20\n\t\"") + align +
               "\"\t2\t4278255360\n\t\"L\"\t\"t\"\n}\n";
    }

    spTest::TestRenderDevice m_device;
    std::unique_ptr<TwoTextures> m_archive;
};

// A text item takes no time to move in: the one call loads the font and leaves the item Active.
// Going Inactive lets go of the font again.
TEST_F(qkItemTextTest, MovingInLoadsTheFontAndPassesOnToActive)
{
    qkItemText text;
    text.SetFontFile("t");
    text.SetText("abc");
    text.SetTransition(qkTransition_MoveIn);
    EXPECT_EQ(text.GetTransition(), qkTransition_Active);
    ASSERT_NE(text.GetFont(), nullptr);
    // The style height is the tallest glyph in pixels.
    EXPECT_FLOAT_EQ(text.GetStyle().m_height, 8.0f);
    text.SetTransition(qkTransition_Inactive);
    EXPECT_EQ(text.GetFont(), nullptr);
}

// The words pin down the search: it minds the case, so "Right" falls back to 0 like "left"; a part
// of a word is enough, so "outright" gives 2; and "cent" wins over "right" where a word holds
// both, so "rightcentre" gives 1.
TEST_F(qkItemTextTest, AlignmentWordsAreReadBySubstring)
{
    const struct
    {
        const char* word;
        int32_t horizontal;
    } cases[] = {{"Right", 0}, {"cent", 1}, {"outright", 2}, {"left", 0}, {"rightcentre", 1}};
    for (const auto& c : cases)
    {
        // A new item for each word keeps the alignment of one case from passing for the result of
        // the next.
        qkItemText text;
        EXPECT_TRUE(ReadText(TextBlock(c.word), [&](hrSerialiser& s) { text.Serialise(s); })) << c.word;
        EXPECT_EQ(text.GetAlignment().horizontal, c.horizontal) << c.word;
    }
}

// The item's own alignment and the style's are two values, and Render_SetupAlignment carries the
// first over to the second. Right and centre are written to the style, while left leaves the style
// as it was, so the result depends on the calls before.
TEST_F(qkItemTextTest, RightThenLeftStaysRight)
{
    qkItemText text;
    text.GetAlignment().horizontal = qkItemText::qkTextAlign::Horizontal_Right;
    text.Render_SetupAlignment();
    EXPECT_EQ(text.GetStyle().m_alignment, spxText2DStyle::TextStyleAlign_Right);
    text.GetAlignment().horizontal = qkItemText::qkTextAlign::Horizontal_Left;
    text.Render_SetupAlignment();
    EXPECT_EQ(text.GetStyle().m_alignment, spxText2DStyle::TextStyleAlign_Right);
    text.GetAlignment().horizontal = qkItemText::qkTextAlign::Horizontal_Centre;
    text.Render_SetupAlignment();
    EXPECT_EQ(text.GetStyle().m_alignment, spxText2DStyle::TextStyleAlign_Centre);
}

// Stored data count y from the top of the display and the item counts it from the bottom, so a
// stored 40 becomes 448 - 40 = 408 in memory. Writing turns it over again, which is why a round
// trip must give the same number and the same bytes.
TEST_F(qkItemTextTest, YIsTurnedOverByTheDisplayHeightAndRoundTrips)
{
    qkItemText text;
    ASSERT_TRUE(ReadText(TextBlock("centre"), [&](hrSerialiser& s) { text.Serialise(s); }));
    EXPECT_FLOAT_EQ(text.GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(text.GetPosition().y, 448.0f - 40.0f);
    EXPECT_FLOAT_EQ(text.GetSize(), 2.0f);
    EXPECT_EQ(spConvertColorToPacked(text.GetColour()), 0xFF00FF00u);
    EXPECT_EQ(*text.GetTextLabel(), kswString("L"));
    EXPECT_EQ(text.GetFontFile(), kswString("t"));

    // Text: written back as it was read.
    char buffer[1024] = {};
    // The zeroed buffer ends the text for the search for "centre" further down, which reads it as
    // a C string.
    hrTextMemoryOutputStream out(buffer, sizeof(buffer));
    {
        // The serialiser is destroyed at the end of this block, before the stream is asked for its
        // length.
        hrSerialiser s(&out);
        text.Serialise(s);
    }
    qkItemText again;
    // Tell gives the length written, so the zeros after the text are not parsed.
    ASSERT_TRUE(ReadText(std::string(buffer, static_cast<size_t>(out.Tell())),
                         [&](hrSerialiser& s) { again.Serialise(s); }));
    EXPECT_FLOAT_EQ(again.GetPosition().y, 408.0f);
    EXPECT_EQ(again.GetAlignment().horizontal, 1);
    EXPECT_NE(std::string(buffer).find("\"centre\""), std::string::npos);

    // Binary: the same bytes after a round trip, y stored from the top.
    const std::string bytes = WriteBinary([&](hrSerialiser& s) { text.Serialise(s); });
    // These four bytes are the float 40.0 (0x42200000) in little-endian order, so the file holds
    // 40 and not 408. The length 4 must be given, since a C string would end at the first zero
    // byte.
    EXPECT_NE(bytes.find(std::string("\x00\x00\x20\x42", 4)), std::string::npos);
    qkItemText fromBinary;
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { fromBinary.Serialise(s); }));
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { fromBinary.Serialise(s); }), bytes);
    EXPECT_FLOAT_EQ(fromBinary.GetPosition().y, 408.0f);
}

// Flipping the top bit adds or removes 0x80000000: 0x7F102030 becomes 0xFF102030, and -1, which is
// 0xFFFFFFFF, becomes 0x7FFFFFFF. The y value goes through the same turn from 40 to 408 as in the
// text form.
TEST_F(qkItemTextTest, DataDictionaryColourHasItsTopBitFlipped)
{
    const struct
    {
        int value;
        uint32_t packed;
    } cases[] = {{0x7F102030, 0xFF102030u}, {-1, 0x7FFFFFFFu}, {0, 0x80000000u}};
    for (const auto& c : cases)
    {
        dkObject object;
        auto* colour = new dkLongData;
        colour->SetLabel("m_Color");
        colour->SetDataLong(c.value);
        object.AddField(colour);
        object.AddData("m_Y", 40.0f);
        object.AddData("m_TextAlign.horizontal", 0);
        qkItemText text;
        text.SetDkObject(&object);
        text.MarrowToQuokka();
        EXPECT_EQ(spConvertColorToPacked(text.GetColour()), c.packed) << c.value;
        EXPECT_FLOAT_EQ(text.GetPosition().y, 408.0f);
        // Enumeration 0 is centre there.
        EXPECT_EQ(text.GetAlignment().horizontal, 1);
    }
}

using qkItemImageTest = qkItemTextTest;

// The suite name is an alias of the text item's fixture, so the images get the same device and
// archive. Neither phase needs an Update: each ends within the call that starts it.
TEST_F(qkItemImageTest, AnImageMovesInToActiveAndOutToInactiveAtOnce)
{
    qkItemImage image;
    image.SetTextureFile("pic");
    image.SetTransition(qkTransition_MoveIn);
    EXPECT_EQ(image.GetTransition(), qkTransition_Active);
    EXPECT_EQ(image.GetTexture(), m_archive->GetTexture("pic"));
    image.SetTransition(qkTransition_MoveOut);
    EXPECT_EQ(image.GetTransition(), qkTransition_Inactive);
}

TEST_F(qkItemImageTest, DrawsTheWholeTextureInWhiteAndNothingWithoutOne)
{
    qkItemImage image;
    image.SetRect(10.0f, 20.0f, 110.0f, 70.0f);
    image.SetTextureFile("pic");
    image.Render();
    const std::vector<std::string> log = m_device.Take();
    ASSERT_FALSE(log.empty());
    // Only the last call is compared, as setting up the drawing may log others first. The y values
    // arrive as 70 before 20, and the texture coordinates 0 1 1 0 cover the whole texture.
    EXPECT_EQ(log.back(), "RenderRect 10 70 110 20 ffffffff 0 1 1 0");

    // The archive has no such name, so the item must drop "pic" and not go on drawing it.
    image.SetTextureFile("nope");
    image.Render();
    // Searching backwards from position 0 can match only at the start of the line, so a result
    // other than 0 means that the line is no RenderRect call.
    for (const std::string& line : m_device.Take())
        EXPECT_NE(line.rfind("RenderRect", 0), 0u) << line;
}

} // namespace
