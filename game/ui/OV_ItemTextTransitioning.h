#pragma once
// Text items of the game's menus: a string-table text wrapped into a box and drawn line by line, left,
// centred or right, sliding a display width sideways while its screen moves (screens may replace the
// text); the same with a blinking "_" after its last line; and an item holding a text block that types
// its text out.

#include "ui/OV_UITextBlockControl.h"
#include "ui/OV_UITextControl.h"
#include "ui/QK_Item.h"

#include "support/KSW_Time.h"
#include "support/SP_Color.h"

#include <cstdint>

class spxFont;

struct ovItemTextTransitioningBox
{
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

class ovItemTextTransitioning : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    enum Justification : int32_t
    {
        Justification_Left = 0,
        Justification_Centre = 1,
        Justification_Right = 2,
    };

    ovItemTextTransitioning() = default;
    ~ovItemTextTransitioning() override;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // The flags, the box's corners (y counted down from the display's top in the data), the
    // justification word, scale, packed colour, text key and font name. A word holding none of "left",
    // "centre", "right" is fatal while damage is fatal, else left; writing another justification is fatal.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    // The font by name on the first load; released on the last unload.
    bool LoadResources() override;
    bool UnloadResources() override;
    // Wraps a pending text.
    void Update(float dt) override;
    void Render() override;
    // Takes the slide width, starts the text control and wraps the pending or the key's text.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }

    // Wrapped at once while the screen is active or moving out; otherwise kept for the next update
    // (no lines until then).
    virtual void SetTextString(const kswString& text);
    virtual void SetTextStringUsingKey(const kswString& key);

    const ovUITextBlockControlLineList& GetLines() const { return m_lines; }
    const ovItemTextTransitioningBox& GetBox() const { return m_box; }
    int32_t GetJustification() const { return m_justification; }
    void SetJustification(int32_t justification) { m_justification = justification; }
    ovUITextControl& GetTextControl() { return m_textControl; }

protected:
    // Every line at its justified place plus the slide; with the cursor, "_" after the last line (or
    // alone at the box's justified start when there are none).
    void RenderAllText(bool cursor);

private:
    void Wrap(const kswString& text);

    ovItemTextTransitioningBox m_box;
    int32_t m_justification = -1;
    float m_scale = 0.0f;
    spColor m_colour{0.0f, 0.0f, 0.0f, 0.0f};
    kswString m_textKey;
    kswString m_fontName;
    ovUITextBlockControlLineList m_lines;
    spxFont* m_font = nullptr;
    ovUITextControl m_textControl;
    float m_slideWidth = 0.0f;
    bool m_textChanged = false;
    kswString m_pendingText;
};

class ovItemTextTransitioningWithCursor : public ovItemTextTransitioning
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovItemTextTransitioning::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovItemTextTransitioning::serialiseCheck(s);
    }
    // Half-second blink cycles from the move-in: the cursor hidden for the first quarter second.
    void ExecTransition_MoveIn() override;
    void Update(float dt) override;
    void Render() override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : ovItemTextTransitioning::AsClass(type);
    }

private:
    kswTimeMark m_blinkMark;
};

class ovItemTextBlockTyping : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // The flags, then the text block's own block.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    // The text block starts on the first load and shuts down on the last unload.
    bool LoadResources() override;
    bool UnloadResources() override;
    // Both only while active.
    void Update(float dt) override;
    void Render() override;
    // Typing starts again.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }

    void SetTextFromKey(const kswString& key) { m_textBlock.SetTextFromKey(key); }
    void Reset() { m_textBlock.Reset(); }
    ovUITextBlockControl& GetTextBlock() { return m_textBlock; }

private:
    ovUITextBlockControl m_textBlock;
};
