#pragma once
// The text panels beside the pre-game globe: for the location shown, up to five framed panels, each
// with a heading wiped in from the left and a body that types itself out line after line for ever;
// around them fixed ornaments (a flickering crosshair, text-line strips, a bracketed graph line and
// a five-bar equaliser). The panels come from the globe data file. Everything is drawn additively in
// display pixels with y growing upwards.
//
// Globe data file (serialiser stream, binary "<name>.bgd" or text "<name>.tgd"), for each of the four
// locations in order:
//   block "GlobeLocation" named "LocationA" .. "LocationD"
//     block count: unsigned 32-bit
//     per panel, block "GlobeText": heading y (float), heading (string), line end,
//                                   left, top, right, bottom (4 floats), body (string)
//     block "GlobeCrossHair": x, y (2 floats)
//     block "GlobeEqualiser": x, y (2 floats)

#include "ui/OV_UITextControl.h"

#include "support/KSW_String.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <vector>

class hrSerialiser;
class kswTimeMark;
class spTexture;
class spxFont;

enum ovUIGlobeTextLocation : int32_t
{
    ovUIGlobeTextLocation_A = 0,
    ovUIGlobeTextLocation_B = 1,
    ovUIGlobeTextLocation_C = 2,
    ovUIGlobeTextLocation_D = 3,
    ovUIGlobeTextLocation_Count = 4,
};

extern const char* const c_ovUIGlobeText_FontName;
extern const char* const c_ovUIGlobeText_TextureBodyBracket;
extern const char* const c_ovUIGlobeText_TextureBodyLine;
extern const char* const c_ovUIGlobeText_TextureReversedText;
extern const char* const c_ovUIGlobeText_TextureCrossHair[3];
extern const char* const c_ovUIGlobeText_TextureEqualiser;
extern const char* const c_ovUIGlobeText_LocationBlockName[ovUIGlobeTextLocation_Count];
// Seconds each panel of a location waits before it opens; negative: none.
extern const float c_ovUIGlobeText_TextBlockDelayTime[ovUIGlobeTextLocation_Count][5];
extern const mlVector2D c_ovUIGlobeText_PosGraphLine[2];
extern const mlVector2D c_ovUIGlobeText_PosReversedTextCrossHair[6];
extern const mlVector2D c_ovUIGlobeText_PosReversedTextEqualiser[6];
extern const mlVector2D c_ovUIGlobeText_PosEqualiserBar[5];
extern const uint32_t c_ovUIGlobeText_VertColourThirtyFive;
extern const uint32_t c_ovUIGlobeText_VertColourFifteen;
extern const spColor g_ovUIGlobeText_HeadingColour;
extern const spColor g_ovUIGlobeText_BodyColour;

// One panel. The first seven fields come from the globe data file.
class ovUIGlobeTextBlock
{
public:
    float m_headingY = 0.0f;
    kswString m_heading;
    float m_left = 0.0f;
    float m_top = 0.0f;
    float m_right = 0.0f;
    float m_bottom = 0.0f;
    kswString m_body;
    std::vector<kswString> m_lines;
    // Pixels; -1 before measuring.
    float m_widestLine = -1.0f;
    uint32_t m_lineCount = 0;
    float m_delay = 0.0f;
    bool m_opening = false;
    // 0 closed to 1 open.
    float m_open = 0.0f;
    uint32_t m_firstLine = 0;
    uint32_t m_visibleLines = 1;
    uint32_t m_maxLines = 1;
    uint32_t m_typedChars = 0;

    // The file's part of the panel, either way.
    void Serialise(hrSerialiser& ser);
};

struct ovUIGlobeTextLocationRecord
{
    std::vector<ovUIGlobeTextBlock> m_blocks;
    float m_crossHairX = 0.0f;
    float m_crossHairY = 0.0f;
    // Kept with the location; the equaliser is drawn at fixed places.
    float m_equaliserX = 0.0f;
    float m_equaliserY = 0.0f;
};

class ovUIGlobeText
{
public:
    static constexpr float c_textScale = 0.225f;
    static constexpr float c_openSeconds = 0.175f;
    static constexpr float c_typeSeconds = 0.01f;
    static constexpr float c_equaliserSeconds = 0.05f;
    static constexpr uint32_t c_equaliserTop = 4;
    static constexpr uint32_t c_lineBufferMinimum = 100;
    static constexpr int c_delaysPerLocation = 5;

    // Creates the instance (see the constructor). Fatal when already started.
    static void Startup(const kswString& fileName, bool noResources, bool binaryOnly);
    // Deletes the instance; nothing when not started.
    static void Shutdown();
    // Fatal "ovUIGlobeText::GetInstance() -- No instance exists" without an instance.
    static ovUIGlobeText* GetInstance();
    static bool IsStarted() { return s_instance != nullptr; }

    // No location shown; reads the file (fatal when neither form opens; damage as Serialise); splits
    // the bodies into lines. Unless without resources: the font, the text control at scale 0.225, the
    // seven textures, every panel measured, the equaliser zeroed and the timers made.
    ovUIGlobeText(const kswString& fileName, bool noResources, bool binaryOnly);
    ~ovUIGlobeText();
    ovUIGlobeText(const ovUIGlobeText&) = delete;
    ovUIGlobeText& operator=(const ovUIGlobeText&) = delete;

    // Makes the location current and closes its panels to wait out their delays (a panel past the
    // fifth waits 0); restarts the typing and crosshair timers. A value outside 0 to 3 is fatal.
    void Show(ovUIGlobeTextLocation location);
    // Opens, types and scrolls the current location's panels; steps the equaliser and the crosshair.
    void Update(float dt);
    // Draws the current location's panels and the ornaments.
    void Render();

    // Reads or writes the four locations. A count at or above 2^31 or past the panels present, or a
    // stream gone bad inside a location, is damage: fatal naming the file while damage is fatal, else
    // that location holds no panels.
    static void Serialise(hrSerialiser& ser, ovUIGlobeTextLocationRecord (&locations)[ovUIGlobeTextLocation_Count],
                          const char* fileName);
    // Splits at every new line (10) into one line more than there are new lines.
    static uint32_t BreakStringIntoLines(const kswString& text, std::vector<kswString>& lines);

    int32_t GetCurrentLocation() const { return m_currentLocation; }
    const ovUIGlobeTextLocationRecord& GetLocation(int index) const { return m_locations[index]; }
    ovUIGlobeTextLocationRecord& GetLocation(int index) { return m_locations[index]; }
    uint32_t GetEqualiserLevel(int bar) const { return m_equaliserLevel[bar]; }
    uint32_t GetCrossHairImage() const { return m_crossHairImage; }
    uint32_t GetLineBufferSize() const { return m_lineBufferSize; }
    ovUITextControl& GetTextControl() { return m_textControl; }

private:
    void LoadText(const kswString& fileName, bool binaryOnly);
    // One location either way; false on damage.
    static bool SerialiseLocation(hrSerialiser& ser, ovUIGlobeTextLocationRecord& location, int index);
    void Measure(ovUIGlobeTextBlock& block);
    void TypeOne(ovUIGlobeTextBlock& block);
    void StepEqualiser();
    void RenderBlock(ovUIGlobeTextBlock& block, float lineHeight);
    void RenderOrnaments(const ovUIGlobeTextLocationRecord& location);

    ovUIGlobeTextLocationRecord m_locations[ovUIGlobeTextLocation_Count];
    int32_t m_currentLocation = -1;
    spxFont* m_font = nullptr;
    ovUITextControl m_textControl;
    kswTimeMark* m_typeTimer = nullptr;
    char* m_lineBuffer = nullptr;
    uint32_t m_lineBufferSize = 0;
    spTexture* m_bracketTexture = nullptr;
    spTexture* m_lineTexture = nullptr;
    spTexture* m_reversedTextTexture = nullptr;
    spTexture* m_crossHairTextures[3] = {};
    spTexture* m_equaliserTexture = nullptr;
    uint32_t m_equaliserLevel[5] = {};
    kswTimeMark* m_equaliserTimer = nullptr;
    kswTimeMark* m_crossHairTimer = nullptr;
    uint32_t m_crossHairImage = 0;
    bool m_resources = false;

    static ovUIGlobeText* s_instance;
};
