#pragma once
// The one drawer of a line of user-interface text: single-line text over the whole display, each
// glyph added to the frame buffer, with an optional text effect. It keeps no text; owners start it
// with a font when they move in and draw at once when they render. Without a font (not started, or
// a font that did not load) it draws nothing and measures 0.

#include "render/extras/fonts/SP_Font.h"
#include "render/extras/fonts/SP_Text2D.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class ovUITextEffect;
class spRenderDeviceBase;
class spxFont;

class ovUITextControl
{
public:
    ovUITextControl();
    ~ovUITextControl() = default;
    ovUITextControl(const ovUITextControl&) = delete;
    ovUITextControl& operator=(const ovUITextControl&) = delete;

    // The font is not owned.
    void Startup(spRenderDeviceBase& device, spxFont* font);
    void Shutdown();
    bool HasBeenStarted() const { return m_hasBeenStarted; }

    void SetScale(float scale);
    float GetWidthInPixels(const char* text);
    float GetHeightInPixels() const { return m_style.m_height; }
    // Null detaches; the effect is not owned.
    void UseTextEffect(ovUITextEffect* effect);
    void Render(const char* text, const mlVector2D& position, const spColor& colour);

    static void SimpleGlyphRenderCallBack(float x0, float y0, float x1, float y1, float u0, float v0,
                                          float u1, float v1);

private:
    // Scale × glyph height × the texture's height in pixels.
    void UpdateHeight();
    bool HasFont() const { return m_font != nullptr && m_font->GetTexture() != nullptr; }

    bool m_hasBeenStarted = false;
    spxFont* m_font = nullptr;
    spxText2D m_text{nullptr};
    spxText2DStyle m_style;
    spxText2DContext m_context;
    ovUITextEffect* m_textEffect = nullptr;
};
