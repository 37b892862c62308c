/*
 * Draws a strip made of a bracket at each end, a logo, a dividing line and one line of text. The
 * data gives the two corners of the text field, and the move-in loads the resources and works out
 * the positions of text, logo and left bracket from that field. Render adds one sideways shift to
 * those resting positions while the screen moves in or out, so they stay unchanged. Text can be
 * set at any time, but it is measured and centred only while the bar is not inactive.
 */
#include "game/ui/OV_ItemStatusBar.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"
#include "ui/OV_UITextEffect.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/fonts/SP_FontManager.h"

#include "files/HR_Serialiser.h"

#include <cstring>

const kswString ovItemStatusBar::s_type = "OVItemStatusBar";

namespace
{

constexpr const char* c_statusFont = "bankgothic";
constexpr const char* c_statusBracketTexture = "/userinterface/menus/brack_sml";
constexpr const char* c_statusFillTexture = "/userinterface/menus/brack_sml_fill_blu";
constexpr const char* c_statusLogoTexture = "/userinterface/statusbar/orv_logo";
constexpr const char* c_statusLineTexture = "/userinterface/statusbar/but_line_sml_vline";

spScreenVertex StatusVertex(float x, float y, uint32_t colour, float u, float v)
{
    spScreenVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.colour = colour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

} // namespace

// The effect lives as long as the item, so Update, StartExposing and the move-in use it without a
// null test.
ovItemStatusBar::ovItemStatusBar() : m_textEffect(new ovUITextEffectMotionBlur(0.5f)) {}

ovItemStatusBar::~ovItemStatusBar()
{
    delete m_textEffect;
}

hrSerialiser& ovItemStatusBar::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    ser.Serialise(m_x0).Serialise(m_y0).Serialise(m_x1).Serialise(m_y1).TextNewLine();
    return ser;
}

bool ovItemStatusBar::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
    {
        m_font = spxFontManager::LoadFont(c_statusFont);
        m_bracketTexture = ovUIItem::Texture(*this, c_statusBracketTexture, true);
        m_fillTexture = ovUIItem::Texture(*this, c_statusFillTexture, false);
        m_logoTexture = ovUIItem::Texture(*this, c_statusLogoTexture, true);
        m_lineTexture = ovUIItem::Texture(*this, c_statusLineTexture, true);
    }
    return first;
}

bool ovItemStatusBar::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        m_bracketTexture = nullptr;
        m_fillTexture = nullptr;
        m_logoTexture = nullptr;
        m_lineTexture = nullptr;
        // The font is given back by the name it was loaded under, and only if the load returned
        // one; the textures are merely forgotten.
        if (m_font != nullptr)
            spxFontManager::UnloadFont(c_statusFont);
        m_font = nullptr;
    }
    return last;
}

// Centres the text in the field. The text control must already have its font and scale, since both
// sizes come from it. In a field from 100 to 500, a text 120 wide starts at 300 - 60 = 240.
void ovItemStatusBar::PlaceText()
{
    const float w = m_textControl.GetWidthInPixels(m_text);
    const float h = m_textControl.GetHeightInPixels();
    m_textX = m_x0 + (m_x1 - m_x0) / 2.0f - w / 2.0f;
    m_textY = m_y1 + (m_y0 - m_y1) / 2.0f - h / 2.0f;
}

void ovItemStatusBar::ExecTransition_MoveIn()
{
    LoadResources();
    if (spRenderDeviceBase* device = ovUIItem::Device(*this))
        m_textControl.Startup(*device, m_font);
    // The scale has to be set before PlaceText, which measures with it.
    m_textControl.SetScale(0.63f);
    PlaceText();
    const float lw = ovUIItem::Width(m_logoTexture);
    const float lh = ovUIItem::Height(m_logoTexture);
    const float mid = m_y0 + (m_y1 - m_y0) / 2.0f;
    // The layout runs leftwards from the field: a gap of 15, the logo, a gap of 7, the bracket.
    // With m_x0 at 300, a logo 100 wide spans 185 to 285 and a bracket 40 wide spans 138 to 178.
    m_logoX0 = m_x0 - lw - 15.0f;
    m_logoY0 = mid + lh / 2.0f;
    m_logoX1 = m_x0 - 15.0f;
    m_logoY1 = mid - lh / 2.0f;
    const float bw = ovUIItem::Width(m_bracketTexture);
    m_bracketX0 = m_logoX0 - bw - 7.0f;
    m_bracketY0 = m_y0;
    m_bracketX1 = m_logoX0 - 7.0f;
    m_bracketY1 = m_y1;
    // An effect still running from an earlier showing must not carry over into this one.
    m_textEffect->StopEffect();
}

void ovItemStatusBar::ExecTransition_Inactive()
{
    UnloadResources();
    m_textControl.Shutdown();
}

void ovItemStatusBar::Update(float dt)
{
    m_textEffect->Update(dt);
}

void ovItemStatusBar::SetText(const char* text)
{
    if (text == nullptr)
    {
        m_text[0] = '\0';
        m_textX = 0.0f;
        m_textY = 0.0f;
        return;
    }
    // strncpy writes no terminator when the source fills the count, so the last byte is set by
    // hand. A text of 60 characters keeps its first 49.
    std::strncpy(m_text, text, c_textSize - 1);
    m_text[c_textSize - 1] = '\0';
    // While inactive the text control is not started and cannot measure; the next move-in places
    // the stored text instead.
    if (GetTransition() != qkTransition_Inactive)
        PlaceText();
}

void ovItemStatusBar::StartExposing()
{
    m_textEffect->StartEffect(true);
}

void ovItemStatusBar::GetLogoRect(float rect[4]) const
{
    rect[0] = m_logoX0;
    rect[1] = m_logoY0;
    rect[2] = m_logoX1;
    rect[3] = m_logoY1;
}

void ovItemStatusBar::GetBracketRect(float rect[4]) const
{
    rect[0] = m_bracketX0;
    rect[1] = m_bracketY0;
    rect[2] = m_bracketX1;
    rect[3] = m_bracketY1;
}

void ovItemStatusBar::Render()
{
    const float bw = ovUIItem::Width(m_bracketTexture);
    const float lw2 = ovUIItem::Width(m_lineTexture) / 2.0f;
    spColor pale = g_colourPaleBlue;
    pale.a = 0.5f;
    const uint32_t packedPale = ovUISystem::PackColour(pale);
    constexpr uint32_t c_packedWhite = 0x7FFFFFFFu;

    ovUIItem::SetRenderState(spRenderState_TextureBlendMode, 2);
    ovUIItem::SetRenderState(spRenderState_PixelBlendMode, 2);
    ovUIItem::SetRenderState(spRenderState_DitherMatrixType, 1);

    // The shift added to every x below; it stays 0 unless the screen is moving in or out.
    float d = 0.0f;
    const qkTransition transition = GetTransition();
    if (transition == qkTransition_MoveIn || transition == qkTransition_MoveOut)
    {
        spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
        const float width = device != nullptr ? static_cast<float>(device->GetDisplayModeInfo(-1).m_width) : 0.0f;
        // The strip travels 1.75 display widths. On a 1280 display the shift is 2240 at fraction 0
        // and 0 at fraction 1; without a device the width is 0 and the strip does not move.
        d = width * 1.75f * (1.0f - ovUIItem::Fraction(*this));
        // Going forwards, the strip enters from the right and leaves to the left; going backwards
        // flips both.
        if (transition == qkTransition_MoveOut)
            d = -d;
        if (!ovUIItem::Forwards())
            d = -d;
    }

    // Fill: both brackets' rectangles and one column stretched between them.
    spImmediate::SetTexture(m_fillTexture);
    spImmediate::RenderRect(StatusVertex(m_bracketX0 + d, m_bracketY0, c_packedWhite, 0.0f, 0.0f),
                            StatusVertex(m_bracketX1 + d, m_bracketY1, c_packedWhite, 1.0f, 1.0f));
    // The left corner is given the larger x, which mirrors the image, so one bracket texture
    // serves both ends.
    spImmediate::RenderRect(StatusVertex(m_x1 + bw + d, m_bracketY0, c_packedWhite, 0.0f, 0.0f),
                            StatusVertex(m_x1 + d, m_bracketY1, c_packedWhite, 1.0f, 1.0f));
    spImmediate::RenderRect(StatusVertex(m_bracketX1 + d, m_bracketY0, c_packedWhite, 0.75f, 0.0f),
                            StatusVertex(m_x1 + d, m_bracketY1, c_packedWhite, 0.75f, 1.0f));

    // The outlines go over the fill in the same two rectangles, the right one mirrored again.
    spImmediate::SetTexture(m_bracketTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    spImmediate::RenderRect(StatusVertex(m_bracketX0 + d, m_bracketY0, packedPale, 0.0f, 0.0f),
                            StatusVertex(m_bracketX1 + d, m_bracketY1, packedPale, 1.0f, 1.0f));
    spImmediate::RenderRect(StatusVertex(m_x1 + bw + d, m_bracketY0, packedPale, 0.0f, 0.0f),
                            StatusVertex(m_x1 + d, m_bracketY1, packedPale, 1.0f, 1.0f));

    spImmediate::SetTexture(m_lineTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    // Both long spans hold u at 1, stretching the texture's edge column, and leave a gap around
    // m_x0 that the third call fills with the whole image. With a line texture 8 wide and m_x0 at
    // 300, the spans stop at 296 and resume at 304.
    ovUISystem::RenderImageWithColour(m_bracketX1 + d, m_bracketY0, m_x0 - lw2 + d, m_bracketY1, pale, 1.0f, 0.0f,
                                      1.0f, 1.0f);
    ovUISystem::RenderImageWithColour(m_x0 + lw2 + d, m_bracketY0, m_x1 + d, m_bracketY1, pale, 1.0f, 0.0f, 1.0f,
                                      1.0f);
    ovUISystem::RenderImageWithColour(m_x0 - lw2 + d, m_bracketY0, m_x0 + lw2 + d, m_bracketY1, pale, 0.0f, 0.0f,
                                      1.0f, 1.0f);

    spImmediate::SetTexture(m_logoTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    // The logo turns red while any cheat is enabled.
    if (ovTransientOptions::AnyCheatEnabled())
        ovUISystem::RenderImageWithColour(m_logoX0 + d, m_logoY0, m_logoX1 + d, m_logoY1, g_colourRed, 0.0f, 0.0f,
                                          1.0f, 1.0f);
    else
        spImmediate::RenderImage(m_logoX0 + d, m_logoY0, m_logoX1 + d, m_logoY1, 0.0f, 0.0f, 1.0f, 1.0f);

    m_textControl.UseTextEffect(m_textEffect);
    // The text is drawn 5 to the right of its placed position, which GetTextPosition does not
    // include.
    m_textControl.Render(m_text, mlVector2D(m_textX + 5.0f + d, m_textY), g_colourWhite);
    // The effect is attached for this one draw and taken off again afterwards.
    m_textControl.UseTextEffect(nullptr);

    ovUIItem::SetRenderState(spRenderState_DitherMatrixType, ovRenderStateDefault::DitherMatrixType);
}
