/*
 * Ties a progress display to file reading: Startup hooks Render to the byte counter, so between
 * Startup and Shutdown frames are drawn from within the reads, with no loop of their own. All
 * state is static, so one loading screen can run at a time, and Startup and Shutdown must
 * alternate. LoadByteCount supplies the total that Fraction divides by, while one timer both
 * spaces the frames and measures their cost. Render draws the logos only while their pointers are
 * set, which is the case only inside Startup.
 */
#include "game/core/OV_LoadingBar.h"

#include "game/core/OV_GameDebugTools.h"
#include "game/core/OV_Language.h"
#include "game/core/OV_LoadingBarDevice.h"
#include "game/core/OV_MetaGameTransientData.h"

#include "game/shell/UT_DebugText.h"
#include "game/shell/UT_SafeArea.h"

#include "shell/SH_GameConfig.h"

#include "files/HR_File.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"
#include "support/TS_StringTable.h"
#include "support/UT_RegionAndBroadcast.h"

#include <cstdio>
#include <cstdlib>

namespace
{

// A colour packed alpha, red, green, blue from fractions of 255, truncated.
uint32_t Pack(float alpha, float red, float green, float blue)
{
    // The mask keeps a fraction above 1 from spilling into the neighbouring channel; it wraps
    // instead of clamping, so fractions belong in 0 to 1.
    auto byte = [](float fraction) { return static_cast<uint32_t>(fraction * 255.0f) & 0xFF; };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

// The bar, in immediate-mode coordinates.
constexpr float c_barLeft = 75.0f;
// Bottom and top average to 60, the value of c_barCentreFromBottom, so the bar and its bracket
// stay on one line; move the three together.
constexpr float c_barBottom = 53.0f;
constexpr float c_barTop = 67.0f;
// Twice c_barLeft, which centres the bar: on a screen 640 wide it runs from 75 to 565.
constexpr float c_barMargin = 150.0f;
// Where device rectangles put the bar's centre line: this far above the screen's bottom.
constexpr float c_barCentreFromBottom = 60.0f;
constexpr float c_bracketInset = 11.0f;
constexpr float c_logoTop = 50.0f;
constexpr float c_textY = 100.0f;
constexpr int c_forcedRenders = 3;
constexpr int c_loadStatsBytes = 10;
// The development panel, this far below the top of the screen.
constexpr float c_panelTop = 30.0f;
constexpr float c_panelBottom = 80.0f;
constexpr float c_megabyte = 1048576.0f;

const char* const c_fontName = "bankgothic";
const char* const c_leftLogoName = "userinterface/loadscreen/orvleft";
const char* const c_rightLogoName = "userinterface/loadscreen/orvright";
const char* const c_bracketName = "userinterface/menus/brack_sml";

// Indexed by whole level minus c_firstBriefingLevel: level 7 takes the first entry and level 11
// the last.
const char* const c_briefingDirectories[] = {
    "/userinterface/uidata/briefings/00docks",   "/userinterface/uidata/briefings/01nuclear",
    "/userinterface/uidata/briefings/02global",  "/userinterface/uidata/briefings/03newyork",
    "/userinterface/uidata/briefings/04maximus",
};
constexpr int c_firstBriefingLevel = 7;

// Held only from their loading in Startup to the release at its end; null at other times, which is
// how Render knows to leave them out.
const ovLoadingBarDevice::Image* s_leftLogo = nullptr;
const ovLoadingBarDevice::Image* s_rightLogo = nullptr;
const ovLoadingBarDevice::Image* s_bracket = nullptr;

kswTimeMark& Timer()
{
    static kswTimeMark s_timer;
    return s_timer;
}

void Release(ovLoadingBarDevice& device, const ovLoadingBarDevice::Image*& image)
{
    if (image != nullptr)
        device.ReleaseImage(image);
    image = nullptr;
}

} // namespace

// The fractions truncate, so this is 0xFF360917: 0.215 * 255 = 54.8 gives 54, or 0x36.
const uint32_t ovLoadingBar::c_colourRed = Pack(1.0f, 0.215f, 0.039f, 0.092f);
const uint32_t ovLoadingBar::c_colourBlueDark = Pack(1.0f, 0.025f, 0.09f, 0.26f);
const uint32_t ovLoadingBar::c_colourGreenDark = Pack(1.0f, 0.0f, 0.2f, 0.0f);
const uint32_t ovLoadingBar::c_colourWhite = 0xFFFFFFFF;

ovLoadingBarDevice* ovLoadingBar::s_device = nullptr;
ovLoadingBarSection ovLoadingBar::s_section = ovLoadingBarSection_Title;
int ovLoadingBar::s_maxByteCount = ovLoadingBar::c_defaultByteCount;
bool ovLoadingBar::s_started = false;
bool ovLoadingBar::s_forceRender = false;
kswString ovLoadingBar::s_loadingText;
float ovLoadingBar::s_loadingTextX = 0.0f;
float ovLoadingBar::s_minRenderInterval = 0.0f;
float ovLoadingBar::m_rendertime = 0.0f;
float ovLoadingBar::m_rendertimetotal = 0.0f;
int ovLoadingBar::s_width = 0;
int ovLoadingBar::s_height = 0;

int ovLoadingBar::LoadByteCount()
{
    kswString directory;
    switch (s_section)
    {
    case ovLoadingBarSection_Title:
        directory = "/userinterface/uidata/title/";
        break;
    case ovLoadingBarSection_PreGame:
        directory = "/userinterface/uidata/pregame/demo/";
        break;
    case ovLoadingBarSection_Briefing:
    {
        int level = ovMetaGameTransientData::GetWholeLevel() - c_firstBriefingLevel;
        // Levels without a briefing have no count of their own.
        if (level < 0 ||
            level >= static_cast<int>(sizeof(c_briefingDirectories) / sizeof(c_briefingDirectories[0])))
            return c_defaultByteCount;
        directory = c_briefingDirectories[level];
        break;
    }
    case ovLoadingBarSection_InGame:
        ovMetaGameTransientData::GetSubLevelDirectoryName(directory);
        break;
    }
    hrFile file;
    if (!file.Open(ovMetaGameTransientData::JoinFileName(directory, "loadstats.bin"), "rb"))
        return c_defaultByteCount;
    // One byte longer than the read and zeroed, so the text ends in a null even when the file
    // fills all ten bytes.
    char text[c_loadStatsBytes + 1] = {};
    file.Read(text, 1, c_loadStatsBytes);
    file.Close();
    return std::atoi(text);
}

float ovLoadingBar::Fraction(int bytesRead)
{
    // A count of 0 or less cannot be divided by: whatever was read counts as all of it.
    if (s_maxByteCount <= 0)
        return bytesRead > 0 ? 1.0f : 0.0f;
    // With the default count of 33554432, 8388608 bytes give 0.25; reads beyond the expected count
    // stay at 1.
    float fraction = static_cast<float>(bytesRead) / static_cast<float>(s_maxByteCount);
    if (fraction < 0.0f)
        return 0.0f;
    return fraction > 1.0f ? 1.0f : fraction;
}

void ovLoadingBar::Startup(ovLoadingBarSection section)
{
    if (s_started)
        KSW_FATAL("ovLoadingBar::Startup() -- Startup/Shutdown mismatch");
    ovLoadingBarDevice* device = s_device;
    s_width = 0;
    s_height = 0;
    if (device != nullptr)
    {
        device->GetScreenSize(s_width, s_height);
        // Set before the first frame, so that the logos drawn below stay on screen during the
        // later frames that no longer draw them.
        device->SetDisableClear(true);
        device->StartText(c_fontName);
    }
    else
        kswTraceOutput("ovLoadingBar::Startup() -- no render device, the loading screen is not drawn\n");

    s_section = section;
    // The count is read before the reset below, so the bytes of loadstats.bin itself do not
    // advance the bar.
    s_maxByteCount = LoadByteCount();
    hrByteCountReset();
    hrByteCountSetCallback(&ovLoadingBar::Render, c_bytesPerCallback);
    // Must be set before the forced frames below, since Render returns at once while it is false.
    s_started = true;
    Timer().Set();

    // Two refreshes in seconds: at 60 Hz this is 1 / 30, about 0.033.
    s_minRenderInterval = 1.0f / (utRegionAndBroadcast::GetHertz() / 2.0f);
    m_rendertime = 0.0f;
    m_rendertimetotal = 0.0f;

    if (device != nullptr)
    {
        s_leftLogo = device->AcquireImage(c_leftLogoName);
        s_rightLogo = device->AcquireImage(c_rightLogoName);
        s_bracket = device->AcquireImage(c_bracketName);
    }
    // Without the flag the interval test would drop these frames, as they follow one another at
    // once.
    s_forceRender = true;
    for (int i = 0; i < c_forcedRenders; ++i)
        Render(0);
    s_forceRender = false;
    if (device != nullptr)
    {
        Release(*device, s_bracket);
        Release(*device, s_leftLogo);
        Release(*device, s_rightLogo);
    }
}

void ovLoadingBar::Shutdown()
{
    if (!s_started)
        KSW_FATAL("ovLoadingBar::Shutdown() -- Startup/Shutdown mismatch");
    static const char c_rule[] = "==============================================================\n";
    kswTraceOutput("%s", c_rule);
    // Sums the time spent drawing frames inside Render, not the whole load; the three closing
    // frames below come after it and are not included.
    kswTraceOutput(" time spent in loading screen was %.3f seconds\n",
                   static_cast<double>(m_rendertimetotal));
    kswTraceOutput("%s", c_rule);

    s_forceRender = true;
    // These frames need s_started, the text control and the disabled clear, so all three are
    // undone only afterwards.
    for (int i = 0; i < c_forcedRenders; ++i)
        Render(s_maxByteCount);
    s_forceRender = false;

    if (s_device != nullptr)
    {
        s_device->ApplyBaseState();
        s_device->SetDisableClear(false);
    }
    hrByteCountSetCallback(nullptr, 0);
    // Emptied so that the next run looks the string up again, in the language and for the screen
    // width of that time.
    s_loadingText.clear();
    s_loadingTextX = 0.0f;
    if (s_device != nullptr)
        s_device->StopText();
    s_started = false;
}

void ovLoadingBar::RenderImages()
{
    ovLoadingBarDevice& device = *s_device;
    float halfWidth = static_cast<float>(s_width) / 2.0f;
    if (s_leftLogo != nullptr)
    {
        device.SetTexture(s_leftLogo);
        device.SetRenderState(8, 2);
        device.SetRenderState(6, 3);
        device.RenderRect(halfWidth - static_cast<float>(s_leftLogo->width), c_logoTop, halfWidth,
                          c_logoTop + static_cast<float>(s_leftLogo->height), c_colourWhite, 0.0f, 0.0f, 1.0f,
                          1.0f);
    }
    if (s_rightLogo != nullptr)
    {
        device.SetTexture(s_rightLogo);
        device.SetRenderState(6, 3);
        device.RenderRect(halfWidth, c_logoTop, halfWidth + static_cast<float>(s_rightLogo->width),
                          c_logoTop + static_cast<float>(s_rightLogo->height), c_colourWhite, 0.0f, 0.0f,
                          1.0f, 1.0f);
    }
    if (s_bracket != nullptr)
    {
        device.SetTexture(s_bracket);
        device.SetRenderState(8, 2);
        device.SetRenderState(6, 3);
        float width = static_cast<float>(s_bracket->width);
        float height = static_cast<float>(s_bracket->height);
        // Device rectangles count y downwards, so the centre 60 above the bottom of a screen 448
        // high lies at 388.
        float centre = static_cast<float>(s_height) - c_barCentreFromBottom;
        float top = centre - height / 2.0f;
        float bottom = centre + height / 2.0f;
        float innerLeft = c_barLeft + c_bracketInset;
        float innerRight = static_cast<float>(s_width) - c_barLeft - c_bracketInset;
        // Three pieces come from one texture: the left cap as it is, the right cap mirrored by
        // swapping u, and between them the texture's right edge stretched, as u stays at 1.
        device.RenderRect(innerLeft - width, top, innerLeft, bottom, c_colourBlueDark, 0.0f, 0.0f, 1.0f,
                          1.0f);
        device.RenderRect(innerRight, top, innerRight + width, bottom, c_colourBlueDark, 1.0f, 0.0f, 0.0f,
                          1.0f);
        device.RenderRect(innerLeft, top, innerRight, bottom, c_colourBlueDark, 1.0f, 0.0f, 1.0f, 1.0f);
    }
}

// Render calls this only after checking that the debug text exists; the instance is used here
// without another test.
void ovLoadingBar::RenderDevelopmentInformation(float sinceLast)
{
    utDebugText& text = *utDebugText::GetInstance();
    const int sinceMilliseconds = static_cast<int>(sinceLast * 1000.0f);
    // Still the previous frame's cost, as Render measures the current one only after EndFrame.
    const int renderMilliseconds = static_cast<int>(m_rendertime * 1000.0f);
    const auto times = [&]
    {
        text.Print(60, 1, "[ %4d ]", sinceMilliseconds);
        text.Print(60, 2, "[ %4d ]", renderMilliseconds);
    };
    times();
    const float height = static_cast<float>(s_height);
    // Immediate mode counts y upwards, so the panel's depths are taken from the height: 448 gives
    // a strip from 368 to 418.
    s_device->RenderImmediateRect(0.0f, height - c_panelBottom, static_cast<float>(s_width),
                                  height - c_panelTop, c_colourGreenDark);
    times();

    const uint32_t free = kswMemoryAllocator::GetTotalFree();
    const float freeMegabytes = static_cast<float>(free) / c_megabyte;
    const float largestMegabytes = static_cast<float>(kswMemoryAllocator::GetLargestFree()) / c_megabyte;
    char shortfall[32] = "";
    if (free == 0)
        std::snprintf(shortfall, sizeof(shortfall), "(%6.3f MB)", static_cast<double>(freeMegabytes));
    text.Print(1, 1, free == 0 ? spColorRed : spColorWhite, "SYS FREE %6.3f MB LBLK %6.3f MB  %s",
               static_cast<double>(freeMegabytes), static_cast<double>(largestMegabytes), shortfall);
}

void ovLoadingBar::Render(int bytesRead)
{
    if (!s_started)
        return;
    // Measured from the start of the last frame, where the timer is set, so that frame's own
    // drawing time counts towards the interval.
    float sinceLast = Timer().SecondsPast();
    if (!s_forceRender && sinceLast < s_minRenderInterval)
        return;
    Timer().Set();
    if (s_device == nullptr)
        return;
    ovLoadingBarDevice& device = *s_device;

    device.BeginFrame();
    if (s_leftLogo != nullptr || s_rightLogo != nullptr || s_bracket != nullptr)
        RenderImages();

    float fraction = Fraction(bytesRead);
    // At 640 wide the full length is 490, so with half the bytes read the bar is drawn from 75 to
    // 320.
    float width = static_cast<float>(s_width) - c_barMargin;
    device.RenderImmediateRect(c_barLeft, c_barBottom, c_barLeft + width * fraction, c_barTop, c_colourRed);

    // Looked up by the first frame drawn after the language has started, then kept with its
    // centred position; frames before that show no text.
    if (s_loadingText.empty() && ovLanguage::HasBeenStarted())
    {
        s_loadingText = tessel::stringtable::StringTable_String("STR_Loading",
                                                                tessel::stringtable::GetDefaultStringTable());
        s_loadingTextX = static_cast<float>(s_width) / 2.0f -
                         static_cast<float>(device.GetTextWidth(s_loadingText.c_str())) / 2.0f;
    }
    if (!s_loadingText.empty())
        device.RenderText(s_loadingText.c_str(), s_loadingTextX, c_textY, c_colourWhite);

    if (!g_kswUseFinalMedia && utDebugText::InstanceExists())
        RenderDevelopmentInformation(sinceLast);
    const shGameConfig* config = shGameConfig::s_instance;
    if (config != nullptr && config->m_showSafeArea)
        utSafeArea::RenderSafeArea();
    if (config != nullptr && config->m_showBuildNumber && utDebugText::InstanceExists())
        ovGameDebugTools::RenderVersionNumber();

    device.EndFrame();
    m_rendertime = Timer().SecondsPast();
    m_rendertimetotal += m_rendertime;
}
