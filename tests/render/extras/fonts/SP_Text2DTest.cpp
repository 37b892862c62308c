#include "tests/render/extras/fonts/SP_FontTestFiles.h"

#include "render/extras/fonts/SP_Font.h"
#include "render/extras/fonts/SP_Text2D.h"
#include "render/extras/textures/SP_Texture.h"

#include "render/device/SP_Immediate.h"

#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// A texture of 100 x 100 pixels, so a glyph's pixel size is its texture extent times 100.
class SizedTexture : public spTexture
{
public:
    SizedTexture() : spTexture("sized", "sized") {}
    int GetWidth() const override { return 100; }
    int GetHeight() const override { return 100; }
};

struct Rect
{
    float x0, y0, x1, y1;
};

std::vector<Rect> g_glyphs;

void Record(float x0, float y0, float x1, float y1, float, float, float, float)
{
    g_glyphs.push_back({x0, y0, x1, y1});
}

// Glyphs 8 pixels high: letters 6 wide ('i' 2, 'm' 10), space 4; no glyph below 32.
class spxText2DTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_device.Startup();
        // Pixels of the 640 x 448 display, y upward: a unit is a pixel.
        spImmediate::SetDevice(&m_device);
        m_text.SetContext(spxText2DContext());
        m_font.SetTexture(&m_texture);
        for (int c = 'a'; c <= 'z'; ++c)
            Add(static_cast<char>(c), c == 'i' ? 0.02f : c == 'm' ? 0.1f : 0.06f);
        Add(' ', 0.04f);
        m_text.SetGlyphRenderCallback(&Record);
        g_glyphs.clear();
    }
    void TearDown() override
    {
        spImmediate::SetDevice(nullptr);
        m_device.Shutdown();
    }

    void Add(char c, float width)
    {
        const spxFontGlyph glyph = spTest::Glyph(0.0f, 0.1f, width, 0.18f);
        m_font.AddGlyph(&glyph, static_cast<unsigned char>(c));
    }

    // A wrapped style of the alignment in an area from x of the width.
    void Wrapped(int alignment, float x, float width)
    {
        spxText2DStyle style;
        style.SetType(spxText2DStyle::TextStyleType_Wrapped);
        style.SetAlignment(alignment);
        m_text.SetStyle(style);
        spxText2DContext context;
        context.Init(x, 0.0f, width, 448.0f);
        m_text.SetContext(context);
    }

    static std::vector<float> Lefts()
    {
        std::vector<float> lefts;
        for (const Rect& r : g_glyphs)
            lefts.push_back(r.x0);
        return lefts;
    }

    spTest::TestRenderDevice m_device;
    SizedTexture m_texture;
    spxFont m_font;
    spxText2D m_text{&m_font};
};

} // namespace

TEST_F(spxText2DTest, ASingleLineRunsOnFromThePenAndIgnoresLineFeeds)
{
    m_text.RenderImmediate("\x01\x02"
                           "am i\nz",
                           mlVector2D(10.0f, 100.0f), 0.0f);
    EXPECT_EQ(Lefts(), (std::vector<float>{10, 16, 26, 30, 32}));
    // y grows upward: the glyph hangs below the pen.
    EXPECT_FLOAT_EQ(g_glyphs[0].y0, 100.0f);
    EXPECT_FLOAT_EQ(g_glyphs[0].y1, 92.0f);
    EXPECT_FLOAT_EQ(g_glyphs[4].x1, 38.0f);

    mlVector2D size(-1.0f, -1.0f);
    EXPECT_FLOAT_EQ(m_text.GetLength("\x01"
                                     "am",
                                     &size),
                    16.0f);
    EXPECT_FLOAT_EQ(size.x, 16.0f);
    EXPECT_FLOAT_EQ(size.y, 12.0f);
    EXPECT_FLOAT_EQ(spxText2D::s_textureScale.x, 100.0f);
}

TEST_F(spxText2DTest, TextWithoutGlyphsDrawsAndMeasuresNothing)
{
    for (const char* text : {"", "\x01\x02\x03", "ABC"})
    {
        SCOPED_TRACE(text);
        m_device.Take();
        m_text.RenderImmediate(text, mlVector2D(0.0f, 0.0f), 0.0f);
        mlVector2D size(-1.0f, -1.0f);
        EXPECT_EQ(m_text.GetLength(text, &size), 0.0f);
        EXPECT_EQ(size.x, -1.0f);
        EXPECT_TRUE(g_glyphs.empty());
        EXPECT_TRUE(m_device.Take().empty());
    }
}

TEST_F(spxText2DTest, ScaleOffsetAndMinimumWidthShapeEachGlyph)
{
    const spxFontGlyph raised = spTest::Glyph(0.0f, 0.1f, 0.06f, 0.18f, 1.0f, 2.0f);
    m_font.AddGlyph(&raised, 'r');
    spxText2DStyle style;
    style.m_minimumWidth = 10.0f;
    m_text.SetStyle(style);
    m_text.RenderImmediate("ara", mlVector2D(0.0f, 50.0f), 2.0f);
    ASSERT_EQ(g_glyphs.size(), 3u);
    // 12 wide at scale 2, padded to 20 after the glyph; the offset moves one glyph only.
    EXPECT_FLOAT_EQ(g_glyphs[0].x1, 12.0f);
    EXPECT_FLOAT_EQ(g_glyphs[0].y1, 34.0f);
    EXPECT_FLOAT_EQ(g_glyphs[1].x0, 16.0f + 2.0f);
    EXPECT_FLOAT_EQ(g_glyphs[1].y0, 54.0f);
    EXPECT_FLOAT_EQ(g_glyphs[2].x0, 18.0f + 12.0f + 4.0f);
    EXPECT_FLOAT_EQ(g_glyphs[2].y0, 50.0f);
    EXPECT_EQ(m_text.GetStyle().GetSizeScale(), 2.0f);
}

TEST_F(spxText2DTest, WrappedLinesStepDownAndReportTheWidestLine)
{
    Wrapped(1, 0.0f, 30.0f);
    mlVector2D size;
    // "abc", "de", "fghij" ('i' is 2 wide).
    EXPECT_FLOAT_EQ(m_text.GetLength("abc de fghij", &size), 26.0f);
    EXPECT_FLOAT_EQ(size.x, 26.0f);
    EXPECT_FLOAT_EQ(size.y, 36.0f);

    m_text.RenderImmediate("abc de fghij", mlVector2D(0.0f, 200.0f), 0.0f);
    ASSERT_EQ(g_glyphs.size(), 10u);
    EXPECT_FLOAT_EQ(g_glyphs[3].x0, 0.0f);
    EXPECT_FLOAT_EQ(g_glyphs[3].y0, 188.0f);
    EXPECT_FLOAT_EQ(g_glyphs[5].y0, 176.0f);
    // The pen stays where the last glyph left it; measuring puts it back.
    const mlVector2D pen = m_text.GetContext().m_position;
    EXPECT_FLOAT_EQ(pen.x, 26.0f);
    m_text.GetLength("abc de");
    EXPECT_EQ(m_text.GetContext().m_position.x, pen.x);
    EXPECT_EQ(m_text.GetContext().m_position.y, pen.y);
}

TEST_F(spxText2DTest, AlignmentPlacesEachWrappedLine)
{
    struct Case
    {
        int alignment;
        float left;
        std::vector<float> lefts;
    };
    // "abc" is 18 long in an area 60 wide; with no alignment the spaces are drawn.
    const Case cases[] = {
        {0, 10.0f, {10, 14, 20, 26, 32}},
        {1, 10.0f, {10, 16, 22}},
        {2, 10.0f, {52, 58, 64}},
        {3, 10.0f, {31, 37, 43}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.alignment);
        g_glyphs.clear();
        Wrapped(c.alignment, c.left, 60.0f);
        m_text.RenderImmediate(" abc ", mlVector2D(c.left, 100.0f), 0.0f);
        EXPECT_EQ(Lefts(), c.lefts);
    }
    // Single-line text is never aligned.
    g_glyphs.clear();
    Wrapped(2, 10.0f, 60.0f);
    spxText2DStyle style = m_text.GetStyle();
    style.SetType(spxText2DStyle::TextStyleType_SingleLine);
    m_text.SetStyle(style);
    m_text.RenderImmediate("abc", mlVector2D(10.0f, 100.0f), 0.0f);
    EXPECT_EQ(Lefts(), (std::vector<float>{10, 16, 22}));
}

TEST_F(spxText2DTest, JustifiedLinesSpreadToTheRightEdgeUnlessShort)
{
    for (float left : {0.0f, 20.0f})
    {
        SCOPED_TRACE(left);
        g_glyphs.clear();
        Wrapped(4, left, 50.0f);
        m_text.RenderImmediate("abc def ghi", mlVector2D(left, 100.0f), 0.0f);
        // Line one: 36 of glyphs > 0.6667 x 50, so its one gap is 14; the last line keeps its space.
        ASSERT_EQ(g_glyphs.size(), 9u);
        EXPECT_FLOAT_EQ(g_glyphs[3].x0, left + 32.0f);
        EXPECT_FLOAT_EQ(g_glyphs[5].x1, left + 50.0f);
        EXPECT_FLOAT_EQ(g_glyphs[6].x0, left);
    }
    g_glyphs.clear();
    m_text.RenderImmediate("ab c", mlVector2D(0.0f, 100.0f), 0.0f);
    EXPECT_EQ(Lefts(), (std::vector<float>{0, 6, 12, 16}));
}

TEST_F(spxText2DTest, LayoutAlwaysMovesOnWhenNothingFits)
{
    // A first word wider than the area stays on its line; so does everything without a space glyph.
    Wrapped(1, 0.0f, 10.0f);
    mlVector2D size;
    m_text.GetLength("abcde   fg", &size);
    EXPECT_FLOAT_EQ(size.x, 30.0f);
    EXPECT_FLOAT_EQ(size.y, 24.0f);

    spxFont noSpace;
    noSpace.SetTexture(&m_texture);
    const spxFontGlyph glyph = spTest::Glyph(0.0f, 0.0f, 0.06f, 0.08f);
    noSpace.AddGlyph(&glyph, 'a');
    spxText2D text(&noSpace);
    text.SetStyle(m_text.GetStyle());
    text.SetContext(m_text.GetContext());
    text.GetLength("aaa a a", &size);
    EXPECT_FLOAT_EQ(size.y, 36.0f);

    // Words longer than the line buffer are laid out in pieces.
    const std::string word(700, 'a');
    Wrapped(1, 0.0f, 10000.0f);
    EXPECT_FLOAT_EQ(m_text.GetLength(word.c_str()), 6.0f * 299.0f);
}

TEST_F(spxText2DTest, TheBuiltInPathDrawsScreenRectanglesInTheTextColour)
{
    EXPECT_EQ(m_text.GetGlyphRenderCallback(), &Record);
    m_text.SetGlyphRenderCallback(&spxText2D::DefaultGlyphRenderCallback);
    EXPECT_EQ(m_text.GetGlyphRenderCallback(), nullptr);
    spxText2DStyle style;
    style.SetColor(spColor(1.0f, 0.5f, 0.25f, 1.0f));
    m_text.SetStyle(style);
    m_device.Take();
    m_text.RenderImmediate("ai", mlVector2D(10.0f, 400.0f), 0.0f);
    const std::vector<std::string> log = m_device.Take();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(std::find(log.begin(), log.end(), "SetRenderState 4 2"), log.end());
    // Screen y = 448 - y; both corners carry the colour.
    EXPECT_EQ(log.back(), "RenderPrimitive 7 4 (10 48 0 ffff7f3f) (16 56 0 ffff7f3f) (16 48 0 ffff7f3f) "
                          "(18 56 0 ffff7f3f)");
    EXPECT_EQ(g_textColorTest, 0xFFFF7F3Fu);
}

TEST_F(spxText2DTest, LongTextsAreDrawnInBatchesOfSixHundredGlyphs)
{
    m_text.SetGlyphRenderCallback(nullptr);
    const std::string text(700, 'a');
    m_device.Take();
    m_text.RenderImmediate(text.c_str(), mlVector2D(0.0f, 100.0f), 0.0f);
    int batches = 0;
    for (const std::string& line : m_device.Take())
    {
        if (line.rfind("RenderPrimitive 7 ", 0) == 0)
        {
            EXPECT_EQ(line.substr(0, 23),
                      ++batches == 1 ? "RenderPrimitive 7 1200 " : "RenderPrimitive 7 200 (");
        }
    }
    EXPECT_EQ(batches, 2);

    // Formatting is bounded by the 300-character buffer and returns the formatter's count.
    g_glyphs.clear();
    m_text.SetGlyphRenderCallback(&Record);
    EXPECT_EQ(m_text.PrintfImmediate(mlVector2D(0.0f, 100.0f), 0.0f, "%s", text.c_str()), 700);
    EXPECT_EQ(g_glyphs.size(), 299u);
}

TEST_F(spxText2DTest, UnitsBecomePixelsThroughTheLastTexture)
{
    m_text.GetLength("a");
    mlVector2D out;
    m_text.UnitToPixel(out, mlVector2D(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(out.x, 50.0f);
    EXPECT_FLOAT_EQ(out.y, 25.0f);
}
