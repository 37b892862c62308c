#pragma once
// The menu library's text item: one line of text in a font, size and colour, aligned in a box, its
// text taken from the string table by label. Game items derive from it; qkItem is a virtual base so
// that they can combine it with other item bases over one item part.

#include "ui/QK_Item.h"

#include "render/extras/fonts/SP_Text2D.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spxFont;

class qkItemText : public virtual qkItem
{
public:
    static constexpr int c_version = 2;
    static const kswString s_type;

    struct qkTextAlign
    {
        enum Horizontal : int32_t
        {
            Horizontal_Left = 0,
            Horizontal_Centre = 1,
            Horizontal_Right = 2,
        };
        enum Vertical : int32_t
        {
            Vertical_Top = 0,
            Vertical_Middle = 1,
            Vertical_Bottom = 2,
        };
        int32_t horizontal = Horizontal_Left;
        int32_t vertical = Vertical_Top;
    };

    qkItemText();
    // Deletes the renderer and lets the font go when it is held.
    ~qkItemText() override;

    void SetText(const char* text) override;
    void SetText(const kswString& text) override;
    // Stores the label and takes its text from the default string table.
    void SetTextLabel(const kswString& label) override;
    kswString* GetTextLabel() override { return &m_textLabel; }
    kswString* GetText() override { return &m_text; }
    // The font on the first load; a font that cannot be had is fatal ("qkItemText::loadFont - Failed
    // to LoadFont '%s'\n") while damage is fatal, else the text draws nothing.
    bool LoadResources() override;
    bool UnloadResources() override;
    // A text moving out becomes Inactive once its screen's fraction is exactly 0.
    void Update(float dt) override;
    // The focused or disabled prefix, then the text at the render position.
    void Render() override;
    // Colour, size and font into the renderer, the style height from the font's tallest glyph, then
    // the alignment.
    virtual void Render_Setup();
    // The render position from the box and the alignments; right and centre set the style's alignment,
    // left leaves it as it was.
    virtual void Render_SetupAlignment();
    // "+ " and "- " right-aligned against the text's left end.
    void Render_AsFocused() override;
    void Render_AsDisabled() override;
    // Loads and passes on to Active at once.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    // Box "m_X", "m_Y" (turned over by the display height), "m_Width", "m_Height"; alignment
    // "m_TextAlign.horizontal" (0 centre, 1 left, else right); "m_Size"; "m_Color" (an integer whose top
    // bit is flipped to give the packed colour); "m_TextLabel"; "m_FontFile".
    void MarrowToQuokka() override;
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // The flags, the box's corner (y stored downwards from the display's top while a device exists)
    // and size, the horizontal alignment as a word ("left", "centre", "right"; read by substring:
    // "cent", else "right", else left), the size, the packed colour, the label and the font file.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }

    mlVector2D GetPosition() const { return {m_x, m_y}; }
    void SetPosition(float x, float y)
    {
        m_x = x;
        m_y = y;
    }
    void SetBox(float width, float height)
    {
        m_width = width;
        m_height = height;
    }
    const mlVector2D& GetRenderPosition() const { return m_renderPosition; }
    qkTextAlign& GetAlignment() { return m_align; }
    float GetSize() const { return m_size; }
    const spColor& GetColour() const { return m_colour; }
    void SetColour(const spColor& colour) { m_colour = colour; }
    const kswString& GetFontFile() const { return m_fontFile; }
    void SetFontFile(const kswString& name) { m_fontFile = name; }
    spxFont* GetFont() const { return m_font; }
    const spxText2DStyle& GetStyle() const { return m_style; }
    spxText2D& GetRenderer() { return *m_renderer; }

protected:
    void loadFont();
    void unloadFont();
    // The display height while a device exists, else none (0 and false).
    static bool DisplayHeight(float& height);

    float m_x = 0.0f;
    float m_y = 0.0f;
    mlVector2D m_renderPosition{0.0f, 0.0f};
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_size = 1.0f;
    qkTextAlign m_align;
    kswString m_textLabel;
    kswString m_fontFile;
    kswString m_text;
    spxText2D* m_renderer;
    spColor m_colour = spColorWhite;
    spxFont* m_font = nullptr;
    spxText2DStyle m_style;
};
