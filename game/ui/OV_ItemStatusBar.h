#pragma once
// The help line of a front-end screen: a bracketed, translucent blue strip with the game's logo at
// its left end and one line of text, sliding in and out sideways with the screen; a new text is
// exposed with a closing motion blur. Menus find it by its instance name "StatusBar".

#include "ui/OV_UITextControl.h"
#include "ui/QK_Item.h"

class ovUITextEffectMotionBlur;
class spTexture;
class spxFont;

class ovItemStatusBar : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    // The text keeps at most this many characters, terminated.
    static constexpr int c_textSize = 50;

    ovItemStatusBar();
    ~ovItemStatusBar() override;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }
    // The flags and the text field's two corners.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // On the first load: the font and the four textures.
    bool LoadResources() override;
    bool UnloadResources() override;
    // Places the text, logo and bracket for the field and stops the effect.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    // Advances the effect.
    void Update(float dt) override;
    void Render() override;
    // Keeps at most 49 characters and, when not inactive, places them; null empties the bar and puts the
    // text at (0, 0).
    void SetText(const char* text) override;
    void SetText(const kswString& text) override { SetText(text.c_str()); }
    // The blurred copies close in on the text over half a second.
    void StartExposing();

    const char* GetTextShown() const { return m_text; }
    mlVector2D GetTextPosition() const { return {m_textX, m_textY}; }
    // Left, top, right, bottom of the logo and of the left bracket at rest.
    void GetLogoRect(float rect[4]) const;
    void GetBracketRect(float rect[4]) const;
    const ovUITextEffectMotionBlur& GetTextEffect() const { return *m_textEffect; }

private:
    void PlaceText();

    float m_x0 = 0.0f;
    float m_y0 = 0.0f;
    float m_x1 = 0.0f;
    float m_y1 = 0.0f;
    char m_text[c_textSize] = {};
    spTexture* m_bracketTexture = nullptr;
    spTexture* m_fillTexture = nullptr;
    spTexture* m_logoTexture = nullptr;
    spTexture* m_lineTexture = nullptr;
    ovUITextControl m_textControl;
    float m_textX = 0.0f;
    float m_textY = 0.0f;
    float m_logoX0 = 0.0f;
    float m_logoY0 = 0.0f;
    float m_logoX1 = 0.0f;
    float m_logoY1 = 0.0f;
    float m_bracketX0 = 0.0f;
    float m_bracketY0 = 0.0f;
    float m_bracketX1 = 0.0f;
    float m_bracketY1 = 0.0f;
    ovUITextEffectMotionBlur* m_textEffect;
    spxFont* m_font = nullptr;
};
