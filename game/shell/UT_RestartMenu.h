#pragma once
// A debug page for testers: pick another section of the ini configuration during play and restart the
// current sub-level under it. D-pad up and down walk the active page's sections, left and right the
// pages (each at most every 0.1 s while held); Cross commits the section, draws one "RESTARTING"
// frame and ends the in-game run with the finish reason that lets the shell start the next cycle.

#include "game/shell/UT_DebugControls.h"

class kswTimeMark;

class utRestartMenu : public utDebugControlPage
{
    SP_DECLARE_TYPE(utRestartMenu)

public:
    static constexpr float c_repeatSeconds = 0.1f;

    // Adds the static "RESTART UNDER NEW CONFIGURATION:" on the first layout line; the owner names
    // the page.
    utRestartMenu();
    ~utRestartMenu() override;

    // Nothing while the active page has no sections.
    void Update() override;
    // A dark blue backdrop, the active page's sections (the active one and the one in force marked in
    // their colours), the pages in a row with the active one in brackets, then the page itself.
    void Render() override;

private:
    kswTimeMark* m_repeatTimer;
};
