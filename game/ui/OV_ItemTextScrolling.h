#pragma once
// A text file rolled up the screen, one centred line after another in one of three styles, at one
// display height per given number of seconds. The item moves itself out when its last line has left
// the top, or on back.
//
// The file: lines separated by carriage return and line feed, each starting with its style digit '0',
// '1' or '2', the rest of the line its text; a final line end adds no line.

#include "ui/OV_UITextControl.h"
#include "ui/QK_Item.h"

#include "render/device/SP_RenderDevice.h"

#include "support/SP_Color.h"

#include <cstdint>
#include <vector>

class spxFont;

struct ovItemTextScrollingStyle
{
    spColor m_colour;
    float m_scale;
    // Pixels; 0 until move-in.
    float m_lineHeight;
};

struct ovItemTextScrollingLine
{
    uint32_t m_style = 0;
    kswString m_text;
};

class ovItemTextScrolling : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    static constexpr uint32_t c_styleCount = 3;

    ovItemTextScrolling();
    ~ovItemTextScrolling() override = default;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // The flags, the file name and the screen time.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    // On the first load: "bankgothic" and the file's lines. A file that cannot be read or is empty, a
    // style digit outside 0 to 2 or a screen time not above 0 is fatal naming the item and the file while
    // damage is fatal; otherwise the item holds no lines and moves out at its first update.
    bool LoadResources() override;
    bool UnloadResources() override;
    // While active: scrolls and drops the lines that left the top; moves out after the last.
    void Update(float dt) override;
    // While active: the lines from the top one down to the screen's bottom.
    void Render() override;
    // Back plays UI_Cancel and moves out; nothing answers.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    // Starts the roll again with the first line just below the screen.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }

    // The file's bytes as lines; false for damage (see LoadResources), with the reason in why.
    static bool ParseLines(const char* data, size_t size, std::vector<ovItemTextScrollingLine>& lines,
                           const char*& why);

    const std::vector<ovItemTextScrollingLine>& GetLines() const { return m_lines; }
    const ovItemTextScrollingStyle& GetStyle(uint32_t index) const { return m_styles[index]; }
    uint32_t GetFirstLine() const { return m_firstLine; }
    float GetScrollY() const { return m_scrollY; }
    const kswString& GetFileName() const { return m_fileName; }
    float GetScreenTime() const { return m_screenTime; }

private:
    void ReadFile();

    kswString m_fileName;
    float m_screenTime = 0.0f;
    spDisplayModeInfo m_displayMode;
    spxFont* m_font = nullptr;
    ovUITextControl m_textControl;
    std::vector<ovItemTextScrollingLine> m_lines;
    uint32_t m_firstLine = 0;
    float m_scrollY = 0.0f;
    ovItemTextScrollingStyle m_styles[c_styleCount];
    // Damage seen on loading: the item moves out.
    bool m_broken = false;
};
