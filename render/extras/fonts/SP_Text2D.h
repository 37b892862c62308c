#pragma once
// Two-dimensional text in a bitmap font: single lines or word-wrapped paragraphs laid out in a text
// area with an alignment and a size scale. Every glyph goes to a glyph callback or, by default, as
// one rectangle of two vertices into a shared vertex array drawn with one immediate primitive.
// Measuring lays the text out without drawing. Main thread only: all drawers share the line and
// word buffers, the vertex array and the texture statics.

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spTexture;
class spxFont;
struct spxFontGlyph;
struct spPrimitiveVertex;

class spxText2DStyle
{
public:
    enum TextStyleType : int32_t
    {
        TextStyleType_SingleLine = 0,
        TextStyleType_Wrapped = 1,
    };
    // Applied to wrapped lines only.
    enum TextStyleAlign : int32_t
    {
        TextStyleAlign_None = 0,
        TextStyleAlign_Left = 1,
        TextStyleAlign_Right = 2,
        TextStyleAlign_Centre = 3,
        TextStyleAlign_Justified = 4,
    };

    spxText2DStyle() = default;
    virtual ~spxText2DStyle() = default;

    void SetColor(const spColor& color) { m_color = color; }
    void SetHeight(float height) { m_height = height; }
    void SetSizeScale(float scale) { m_sizeScale = scale; }
    float GetSizeScale() const { return m_sizeScale; }
    void SetAlignment(TextStyleAlign alignment) { m_alignment = alignment; }
    void SetAlignment(int alignment) { m_alignment = static_cast<TextStyleAlign>(alignment); }
    void SetType(TextStyleType type) { m_type = type; }
    void SetType(int type) { m_type = static_cast<TextStyleType>(type); }

    spColor m_color = spColorWhite;
    // A glyph is as many pixels wide and high as its image covers in the texture, times this.
    float m_sizeScale = 1.0f;
    // The least scaled glyph width; a narrower glyph is padded on both sides.
    float m_minimumWidth = 0.0f;
    // The step between wrapped lines and the height of one line.
    float m_height = 12.0f;
    TextStyleType m_type = TextStyleType_SingleLine;
    TextStyleAlign m_alignment = TextStyleAlign_None;
};

// The text area in units of the immediate-mode mapping, and the pen.
class spxText2DContext
{
public:
    // The rectangle 0, 0, 640, 480.
    spxText2DContext();
    virtual ~spxText2DContext() = default;
    // The pixel rectangle, through the immediate-mode scale (pixels per unit).
    void Init(float x, float y, float w, float h);

    mlVector2D m_position{0.0f, 0.0f};
    float m_left = 0.0f;
    float m_right = 0.0f;
    float m_bottom = 0.0f;
    float m_top = 0.0f;
    mlVector2D m_scale{1.0f, 1.0f};
    mlVector2D m_inverseScale{1.0f, 1.0f};
    float m_areaWidth = 0.0f;
    float m_areaHeight = 0.0f;
};

// Left, top, right and bottom of a glyph in units, then its texture corners (min u, v, max u, v).
using spxGlyphRenderCallback = void (*)(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                                        float v1);

class spxText2D
{
public:
    static constexpr int c_bufferCharacters = 300;
    static constexpr int c_maxGlyphs = 600;
    static constexpr int c_vertexCount = 2 * c_maxGlyphs;

    explicit spxText2D(spxFont* font);
    virtual ~spxText2D() = default;

    void SetFont(spxFont* font) { m_font = font; }
    spxFont* GetFont() const { return m_font; }
    void SetStyle(const spxText2DStyle& style) { m_style = style; }
    const spxText2DStyle& GetStyle() const { return m_style; }
    void SetContext(const spxText2DContext& context) { m_context = context; }
    const spxText2DContext& GetContext() const { return m_context; }
    // Null for the built-in path (also when given DefaultGlyphRenderCallback).
    void SetGlyphRenderCallback(spxGlyphRenderCallback callback);
    spxGlyphRenderCallback GetGlyphRenderCallback() const { return m_glyphRenderCallback; }

    // Appends one textured rectangle of two vertices in the current text colour; a full array
    // (600 glyphs) takes no more.
    static void DefaultGlyphRenderCallback(float x0, float y0, float x1, float y1, float u0, float v0,
                                           float u1, float v1);

    // Draws the text now at the position (units); a size other than 0 replaces the size scale.
    void RenderImmediate(const char* text, const mlVector2D& position, float size);
    // Formats into a bounded buffer and draws it; returns what the formatter returned.
    int PrintfImmediate(const mlVector2D& position, float size, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // The text's length in units and, when size is given, its width and height. 0 when no
    // character has a glyph (size untouched). The pen is left where it was.
    float GetLength(const char* text, mlVector2D* size = nullptr);
    // Units to pixels through the texture size of the last drawn or measured font.
    void UnitToPixel(mlVector2D& out, const mlVector2D& in) const;

    // Shared state, read by glyph callbacks and tests.
    static const spTexture* s_currentTexture;
    static mlVector2D s_textureScale;

private:
    // Skips characters without a glyph and takes the font's texture; null when none is left.
    const char* Begin(const char* text);
    void RenderGlyph(const spxFontGlyph& glyph);
    void PrintTextLine(const char* line, float gap);
    float PrintTextLineWrapped(const char* text, mlVector2D& size);
    const char* MakeTextLine(const char* text, float& gap);
    void FinishLine(float& gap);
    void RemoveExtraSpaces(float& gap);
    float MeasureLine(const char* text);

    float m_spaceWidth = 0.0f;
    bool m_isRendering = true;
    spxFont* m_font;
    spxGlyphRenderCallback m_glyphRenderCallback = nullptr;
    spxText2DStyle m_style;
    spxText2DContext m_context;
};

// The style colour packed as alpha << 24 | red << 16 | green << 8 | blue.
extern uint32_t g_textColorTest;
