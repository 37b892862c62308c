#pragma once
// A string-table text inside a rectangle of the screen: word-wrapped to the rectangle's width, shown
// whole or typed out character by character with a "_" cursor, line after line, optionally scrolling
// and starting again. Items embed it and forward their data, resources, update and drawing to it. Its
// static wrapping function is the user interface's word-wrapping rule.

#include "ui/OV_UITextControl.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <vector>

class hrSerialiser;
class spxFont;

// One wrapped line and its width in pixels as measured by the control that wrapped it.
struct ovUITextBlockControlLineData
{
    kswString text;
    float width = 0.0f;
};

using ovUITextBlockControlLineList = std::vector<ovUITextBlockControlLineData*>;

class ovUITextBlockControl
{
public:
    ovUITextBlockControl() = default;
    ~ovUITextBlockControl();
    ovUITextBlockControl(const ovUITextBlockControl&) = delete;
    ovUITextBlockControl& operator=(const ovUITextBlockControl&) = delete;

    // One block "TextBlock": the key, the rectangle, centred, scale, packed colour, start delay and
    // character interval, loop.
    void Serialise(hrSerialiser& ser);
    // Loads "bankgothic", starts the text control at the block's scale, wraps the key's text and
    // resets the typing.
    void Startup();
    // Frees the lines and the typing buffer, shuts the text control down and releases the font.
    void Shutdown();
    // Typing starts again: the first line, nothing typed; a block that does not type shows every line.
    void Reset();
    // Wraps the key's text in place of the current one and resets the typing; the block's key stays.
    void SetTextFromKey(const kswString& key);
    // The start delay, then one character per interval; nothing for an empty text.
    void Update(float dt);
    void Render();

    // Lines × line height.
    float GetHeightInPixels() const;
    // Setting the rectangle does not wrap again.
    void SetBlockCoordinates(const mlVector2D& topLeft, const mlVector2D& bottomRight);
    void GetBlockCoordinates(mlVector2D& topLeft, mlVector2D& bottomRight) const;

    // Wraps the text to the width with the control's current font, height and scale into lines (the
    // list's old lines deleted). Breaks at hyphens, spaces and tabs; a hyphen at a break stays at the
    // line's end, a space or tab there is dropped; a word wider than the width stays whole; every new
    // line ends a line, but a final one adds no empty line.
    static void CreateWrappedLineListFromString(ovUITextControl& control, float width, const kswString& text,
                                                ovUITextBlockControlLineList& lines);
    static void ClearTextLineList(ovUITextBlockControlLineList& lines);

    bool HasBeenStarted() const { return m_hasBeenStarted; }
    const ovUITextBlockControlLineList& GetLines() const { return m_lines; }
    uint32_t GetFirstLine() const { return m_firstLine; }
    uint32_t GetVisibleLines() const { return m_visibleLines; }
    uint32_t GetMaxLines() const { return m_maxLines; }
    uint32_t GetTypedChars() const { return m_typedChars; }
    const kswString& GetTextKey() const { return m_textKey; }
    bool IsTyping() const { return m_charInterval > 0.0f; }
    ovUITextControl& GetTextControl() { return m_textControl; }

private:
    void WrapText(const kswString& key);
    // The typing buffer holds the longest line, its cursor and the terminating zero.
    void SizeLineBuffer();
    const ovUITextBlockControlLineData& Line(uint32_t index) const { return *m_lines[index % m_lines.size()]; }

    mlVector2D m_topLeft{0.0f, 0.0f};
    mlVector2D m_bottomRight{0.0f, 0.0f};
    bool m_centred = false;
    float m_scale = 0.0f;
    kswString m_textKey;
    uint32_t m_colour = 0;
    float m_startDelay = 0.0f;
    float m_charInterval = 0.0f;
    bool m_loop = false;
    bool m_hasBeenStarted = false;
    spxFont* m_font = nullptr;
    ovUITextControl m_textControl;
    spColor m_renderColour{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_firstLine = 0;
    uint32_t m_visibleLines = 0;
    uint32_t m_maxLines = 0;
    uint32_t m_typedChars = 0;
    std::vector<char> m_lineBuffer;
    // Of all lines together.
    uint32_t m_characterCount = 0;
    float m_delayTimer = 0.0f;
    float m_typeTimer = 0.0f;
    ovUITextBlockControlLineList m_lines;
};
