#pragma once
// The developer configuration menu, the first phase of the program: shows the pages of the ini
// configuration and the sections of the active page in debug text, moves between them with the
// first pad's D-pad and commits the chosen section with Cross. A page with a single section is
// committed in the first frame; only the confirmation frame is drawn.

#include "game/core/OV_RenderDeviceExecutor.h"

#include "support/SP_Color.h"

#include <cstdint>

class kswTimeMark;
class utDebugText;

class utConfigMenu : public ovRenderDeviceExecutorSingleDisplay
{
public:
    // Seconds a held direction waits before it steps again.
    static constexpr float c_sectionRepeatSeconds = 0.15f;
    static constexpr float c_pageRepeatSeconds = 0.3f;
    // Sections in the list: the active one, the others.
    static constexpr spColor c_activeSectionColour = spColorFromBytes(87, 176, 63);
    static constexpr spColor c_sectionColour = spColorFromBytes(37, 116, 33);

    utConfigMenu() = default;
    ~utConfigMenu() override;

    // The device, the input manager in the configuration-menu command mode, the debug text and the
    // repeat timer.
    void Startup() override;
    // The input manager's command mode back to none; the debug text and timer go, then the device.
    void Shutdown() override;
    void RenderFrame() override;
    // Reads the pad and ends the menu once a section is committed or there is nothing to choose.
    void ExecuteSimulations() override;

    // True when the menu is finished.
    bool ProcessInput();

    virtual void RenderTitle();
    virtual void RenderPageName();
    virtual void RenderOptions();
    virtual void RenderOptionContent();
    // One frame confirming the committed section.
    virtual void RenderSelectionFrame();

    float GetTitlePhase() const { return m_titlePhase; }

private:
    void Commit();

    float m_titlePhase = 0.0f;
    uint8_t m_showContent = 1;
    uint8_t m_showContentToo = 0;
    utDebugText* m_debugText = nullptr;
    kswTimeMark* m_repeatTimer = nullptr;
};
