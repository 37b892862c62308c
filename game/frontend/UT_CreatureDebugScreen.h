#pragma once
// The creatures' page of the in-game debug tools: "DISPLAY INFO" labels each active creature near the
// viewer with the number of its data object; the creature debugger's log can be shown in a panel.

#include "game/shell/UT_DebugControls.h"

#include <cstdint>
#include <vector>

class ovCreatureBase;
class spSceneDisplay;

// A debug button that calls a member function of its target when clicked.
template <typename Target>
class utNotificationButton : public utDebugButton
{
public:
    using Notification = void (Target::*)();

    utNotificationButton(const char* label, Target& target, Notification notification)
        : utDebugButton(label, mlVector2D(), mlVector2D()), m_target(target), m_notification(notification)
    {
    }

    void Click() override { (m_target.*m_notification)(); }

private:
    Target& m_target;
    Notification m_notification;
};

class utCreatureDebugScreen : public utDebugControlPage
{
    SP_DECLARE_TYPE(utCreatureDebugScreen)

public:
    // Labels are drawn for creatures nearer than this to the viewer.
    static constexpr float c_labelDistance = 20.0f;

    // Named "Creature Debugger", with the button "DISPLAY INFO"; both flags off.
    utCreatureDebugScreen();

    void DisplayInfo();
    void Update() override { utDebugControlPage::Update(); }
    // The page; with the display-info flag "Marrow ID: N" in white 50 left of and 5 above each near
    // creature's point on the screen; with the show-log flag the log's panel.
    void Render() override;

    // A creature's label: where its text starts (pixels, y down) and the number it shows.
    struct Label
    {
        float x;
        float y;
        int32_t id;
    };
    // The labels of the creatures from first on along the active list that stand nearer than 20 to the
    // viewer and project onto the display.
    static std::vector<Label> FindLabels(ovCreatureBase* first, const mlVector3D& viewer,
                                         const spSceneDisplay& display);

    bool IsDisplayingInfo() const { return m_displayInfo; }
    bool IsShowingLog() const { return m_showLog; }
    void SetShowLog(bool show) { m_showLog = show; }
    utNotificationButton<utCreatureDebugScreen>* GetButton() const { return m_button; }

private:
    void RenderLabels() const;
    void RenderLog();

    utNotificationButton<utCreatureDebugScreen>* m_button = nullptr;
    bool m_displayInfo = false;
    bool m_showLog = false;
};
