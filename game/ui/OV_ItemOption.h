#pragma once
// The value shown at the right-hand end of a menu line: a toggle between named settings, or a slider
// showing a value from 0 to 1. The owning menu makes it while reading its own block, lends it its text
// control, places and colours it every frame and forwards its transitions, updates and drawing to it;
// the option takes no input itself (the front-end screen changes its value).

#include "ui/QK_Item.h"

#include "render/device/SP_RenderDevice.h"

#include "support/SP_Color.h"

#include <cstdint>

class ovUITextControl;
class spTexture;

class ovItemOption : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    const kswString& GetType() const override { return s_type; }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }

    // Magenta until the menu sets the colour.
    void ExecTransition_MoveIn() override;
    // The widest the option can draw itself, in pixels.
    virtual float GetMaxWidth() = 0;

    void SetPosBottomRightCorner(float x, float y)
    {
        m_cornerX = x;
        m_cornerY = y;
    }
    void SetColour(const spColor& colour) { m_colour = colour; }
    // The menu's text control; not owned.
    void SetTextControl(ovUITextControl* control) { m_textControl = control; }
    // The widest option of the owning menu.
    void SetMaxWidthAllMenuOptions(float width) { m_maxWidthAll = width; }

    float GetCornerX() const { return m_cornerX; }
    float GetCornerY() const { return m_cornerY; }
    const spColor& GetColour() const { return m_colour; }
    float GetMaxWidthAll() const { return m_maxWidthAll; }

protected:
    // The text control hangs a line's glyphs below its position, so the line drawn at the corner ends
    // a line's height below it; pictures sit on that bottom to share the line with its text.
    float LineBottom() const;

    float m_cornerX = -1.0f;
    float m_cornerY = -1.0f;
    ovUITextControl* m_textControl = nullptr;
    spColor m_colour = spColorWhite;
    float m_maxWidthAll = 0.0f;
};

// One of a few named settings between two arrows, centred in the menu's option column.
class ovItemOptionToggle : public ovItemOption
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    // More settings than this is damaged data.
    static constexpr uint32_t c_maxOptionCount = 255;

    ovItemOptionToggle() = default;
    ~ovItemOptionToggle() override;

    const kswString& GetType() const override { return s_type; }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : ovItemOption::AsClass(type);
    }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovItemOption::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovItemOption::serialiseCheck(s);
    }
    // The flags, the setting count and a key per setting. A count past c_maxOptionCount is damage:
    // fatal while damage is fatal, else no settings and a bad stream.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // On the first load: the arrow and the settings' texts.
    bool LoadResources() override;
    bool UnloadResources() override;
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    void Update(float) override {}
    void Render() override;
    // The widest setting, both arrows and 6 pixels.
    float GetMaxWidth() override;

    // Fatal at or past the setting count, naming the item and the index.
    void SetCurrentOption(uint32_t index);
    uint32_t GetCurrentOption() const { return m_currentOption; }
    uint32_t GetOptionCount() const { return m_optionCount; }

private:
    void DeleteTexts();

    uint32_t m_optionCount = 0;
    kswString* m_optionKeys = nullptr;
    kswString** m_optionTexts = nullptr;
    uint32_t m_currentOption = 0;
    spTexture* m_arrowTexture = nullptr;
};

// A white bar of a given size filled from its left end by the value.
class ovItemOptionSlider : public ovItemOption
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    ovItemOptionSlider();

    const kswString& GetType() const override { return s_type; }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : ovItemOption::AsClass(type);
    }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovItemOption::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovItemOption::serialiseCheck(s);
    }
    // The flags, the bar's width and height.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // On the first load: the spine, end and fill textures.
    bool LoadResources() override;
    bool UnloadResources() override;
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    void Update(float) override {}
    // The cross piece, two stretched spines, two end caps and the fill, in the textures' own colours.
    void Render() override;
    float GetMaxWidth() override { return m_width; }

    // Held to 0..1.
    void SetCurrentValue(float value);
    float GetCurrentValue() const { return m_value; }

private:
    void Rect(float ax, float au, float bx, float bu);

    spTexture* m_spineEndTexture = nullptr;
    spTexture* m_spineCrossTexture = nullptr;
    spTexture* m_sliderTexture = nullptr;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_value = 0.0f;
    spScreenVertex m_vertexA;
    spScreenVertex m_vertexB;
};

// One text out of a list of string-table keys, centred in the menu's option column. Nothing changes
// the shown text, so it is always the first of the list.
class ovItemOptionText : public ovItemOption
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    // More texts than this is damaged data.
    static constexpr uint32_t c_maxTextCount = 255;

    ovItemOptionText() = default;
    ~ovItemOptionText() override;

    const kswString& GetType() const override { return s_type; }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : ovItemOption::AsClass(type);
    }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovItemOption::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovItemOption::serialiseCheck(s);
    }
    // The flags, the text count and a line break, then a key and a line break per text. A count past
    // c_maxTextCount is damage: fatal while damage is fatal, else no texts and a bad stream.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    // The keys' texts from the default string table.
    bool LoadResources() override;
    bool UnloadResources() override;
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    void Update(float) override {}
    // The current text centred half the option width left of the anchor, at the anchor's y.
    void Render() override;
    // The widest text.
    float GetMaxWidth() override;

    uint32_t GetTextCount() const { return m_textCount; }
    int GetCurrentIndex() const { return m_currentIndex; }
    using qkItem::GetText;
    // Null while the resources are not loaded.
    const kswString* GetText(uint32_t index) const
    {
        return m_texts != nullptr && index < m_textCount ? m_texts[index] : nullptr;
    }

private:
    void DeleteTexts();

    uint32_t m_textCount = 0;
    kswString* m_keys = nullptr;
    kswString** m_texts = nullptr;
    int m_currentIndex = 0;
};
