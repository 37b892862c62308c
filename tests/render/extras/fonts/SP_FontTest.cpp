#include "tests/render/extras/fonts/SP_FontTestFiles.h"

#include "render/extras/fonts/SP_Font.h"

#include "tests/render/extras/SP_TextureTestFiles.h"

#include "files/HR_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{

// A text input stream over a copy of the text.
class TextStream : public hrTextInputStream
{
public:
    explicit TextStream(std::string text) : m_text(std::move(text)) {}
    void SerialiseData(void* data, int bytes) override
    {
        // A read that does not fit copies nothing, leaves the position alone and marks the stream
        // as bad. With 10 characters and the position at 8, a request for 4 fails because 12 > 10.
        if (m_at + static_cast<size_t>(bytes) > m_text.size())
        {
            SetGood(false);
            return;
        }
        std::memcpy(data, m_text.data() + m_at, static_cast<size_t>(bytes));
        m_at += static_cast<size_t>(bytes);
    }
    hrStream& Seek(int position) override
    {
        // Positions count from the start of the text. One beyond the end makes Eof() true and the
        // next read fail.
        m_at = static_cast<size_t>(position);
        return *this;
    }
    int Tell() const override { return static_cast<int>(m_at); }
    int Size() const override { return static_cast<int>(m_text.size()); }
    bool Eof() const override { return m_at >= m_text.size(); }

private:
    std::string m_text;
    size_t m_at = 0;
};

std::unique_ptr<spxFont> ReadBinary(const std::string& bytes)
{
    auto font = std::make_unique<spxFont>();
    // Only the texture's name is wanted, so loading is turned off and the tests need neither
    // texture files nor a device.
    font->SetLoadTextures(false);
    spTest::MemoryStream stream(bytes);
    hrSerialiser serialiser(&stream);
    font->Serialise(serialiser);
    EXPECT_TRUE(serialiser.Good());
    return font;
}

std::unique_ptr<spxFont> ReadText(const std::string& text)
{
    auto font = std::make_unique<spxFont>();
    font->SetLoadTextures(false);
    TextStream stream(text);
    hrSerialiser serialiser(&stream);
    font->Serialise(serialiser);
    EXPECT_TRUE(serialiser.Good());
    return font;
}

// A version 1.0 text font: two texture entries, glyphs 0 and 65, no symbol set.
const char* const c_versionOneText = "~FontSet\n"
                                     "{\n"
                                     "\tVersion = 1.000000\n"
                                     "\t~Textures\n"
                                     "\t{\n"
                                     "\t\t0 \"first\"\n"
                                     "\t\t0 \"second\"\n"
                                     "\t}\n"
                                     "\t~GlyphSet\n"
                                     "\t{\n"
                                     "\t\t0 0.000000 0.000000 0.250000 0.500000 0.000000 0.000000 7\n"
                                     "\t\t65 0.500000 0.500000 0.750000 1.000000 1.000000 -2.000000 9\n"
                                     "\t}\n"
                                     "}\n";

} // namespace

TEST(spxFontTest, GlyphZeroStandsInForEveryMissingCodeOnlyWhenDefined)
{
    // Both rounds write the same 'A'; only the presence of glyph 0 changes, so any difference in
    // the lookups comes from it.
    for (bool withZero : {true, false})
    {
        SCOPED_TRACE(withZero);
        spxFont source;
        source.SetTextureName("letters");
        const spxFontGlyph zero = spTest::Glyph(0.0f, 0.0f, 0.25f, 0.5f, 0.0f, 0.0f, 7);
        const spxFontGlyph a = spTest::Glyph(0.5f, 0.5f, 0.75f, 1.0f, 1.0f, -2.0f, 9);
        if (withZero)
            source.AddGlyph(&zero, 0);
        source.AddGlyph(&a, 'A');
        const auto font = ReadBinary(spTest::FontBytes(source));
        const spxFontGlyph* readA = font->GetGlyph('A');
        ASSERT_NE(readA, nullptr);
        EXPECT_EQ(readA->m_textureMax.x, 0.75f);
        EXPECT_EQ(readA->m_offset.y, -2.0f);
        EXPECT_EQ(readA->m_tag, 9);
        int valid = 0;
        for (uint16_t code = 0; code < 256; ++code)
            valid += font->GetGlyph(code) != nullptr ? 1 : 0;
        EXPECT_EQ(valid, withZero ? 256 : 1);
        const spxFontGlyph* b = font->GetGlyph('B');
        if (withZero)
        {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->m_textureMax.y, 0.5f);
            EXPECT_EQ(b->m_tag, 7);
        }
        else
        {
            EXPECT_EQ(b, nullptr);
        }
        EXPECT_EQ(font->GetTextureName(), "letters");
    }
}

TEST(spxFontTest, AVersionOneTextFileReadsAndIsWrittenAgainWithItsSymbolSet)
{
    const auto font = ReadText(c_versionOneText);
    // The last of two texture entries wins.
    EXPECT_EQ(font->GetTextureName(), "second");
    const spxFontGlyph* a = font->GetGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->m_textureMin.x, 0.5f);
    EXPECT_FLOAT_EQ(a->m_offset.x, 1.0f);
    EXPECT_FLOAT_EQ(a->m_offset.y, -2.0f);
    EXPECT_EQ(a->m_tag, 9);
    ASSERT_NE(font->GetGlyph('z'), nullptr);
    // The text defines no 'z', so the lookup falls back to glyph 0, recognised by its tag of 7.
    EXPECT_EQ(font->GetGlyph('z')->m_tag, 7);
    EXPECT_TRUE(font->GetSymbols().empty());

    // Written with version 2.0: the symbol set comes back.
    font->AddSymbol("alpha", 'A');
    // Adding a name a second time does not replace the first code, which is why "alpha" still
    // means 'A' after the font has been written and read again.
    font->AddSymbol("alpha", 'B');
    const auto again = ReadBinary(spTest::FontBytes(*font));
    EXPECT_EQ(again->GetTextureName(), "second");
    ASSERT_EQ(again->GetSymbols().size(), 1u);
    EXPECT_EQ(again->GetSymbols().at("alpha"), 'A');
    EXPECT_EQ(again->GetGlyph('A')->m_tag, 9);
}

TEST(spxFontTest, MaximaAreTheLargestAbsoluteExtents)
{
    spxFont font;
    // Both glyphs have a minimum larger than the maximum on one axis, so a signed extent would be
    // negative. The width of this one is |0.1 - 0.5| = 0.4, and the height of the next is |0.3 -
    // 0.9| = 0.6.
    const spxFontGlyph wide = spTest::Glyph(0.5f, 0.0f, 0.1f, 0.2f);
    const spxFontGlyph tall = spTest::Glyph(0.0f, 0.9f, 0.1f, 0.3f);
    font.AddGlyph(&wide, 'w');
    font.AddGlyph(&tall, 't');
    EXPECT_FLOAT_EQ(font.GetMaxWidth(), 0.4f);
    EXPECT_FLOAT_EQ(font.GetMaxHeight(), 0.6f);
}

TEST(spxFontTest, CodesPastTheTableAreLeftOut)
{
    spxFont font;
    const spxFontGlyph huge = spTest::Glyph(0.0f, 0.0f, 1.0f, 1.0f);
    // The table holds codes 0 to 255, so 256 is the first one outside it. Cut to 8 bits it would
    // become 0, and the lookup of glyph 0 below shows that this does not happen. A rejected glyph
    // must not count towards the maxima either.
    font.AddGlyph(&huge, 256);
    font.AddGlyph(&huge, 0xFFFF);
    EXPECT_EQ(font.GetGlyph(256), nullptr);
    EXPECT_EQ(font.GetGlyph(0), nullptr);
    EXPECT_EQ(font.GetMaxWidth(), 0.0f);

    std::string text = c_versionOneText;
    // Five characters are replaced: two tabs, "65" and the space. Moving that glyph to code 300
    // puts it outside the table, so 'A' is now undefined and gets glyph 0 with tag 7, while the
    // rest of the text still reads without error.
    text.replace(text.find("\t\t65 "), 5, "\t\t300 ");
    const auto read = ReadText(text);
    EXPECT_EQ(read->GetGlyph('A')->m_tag, 7);
}

TEST(spxFontTest, FileNamesLoseEverythingFromTheirFirstDot)
{
    // The cut is at the first dot and not the last, so "font.tex.bmp" gives "font" and not
    // "font.tex". A name that begins with a dot becomes empty.
    EXPECT_EQ(GetFilenameWithoutExtension("font.tex.bmp"), "font");
    EXPECT_EQ(GetFilenameWithoutExtension("/fonts/UT_debug"), "/fonts/UT_debug");
    EXPECT_EQ(GetFilenameWithoutExtension(".bmp"), "");
}
