#pragma once
// The bases of every front-end and in-game menu screen: ovScreen (all of them), ovScreenMenu (a menu
// is the main item), ovScreenSplash (a timed picture leading to the next screen) and
// ovScreenVideoCalibration (moves the picture offset). Each class adds version 1 to its base's chain.
// Screens fetch their items by name through FetchItem, which stops the program when the data lacks
// one; each class lists the items it fetches (c_items) so that the disc's data can be checked.

#include "ui/QK_Screen.h"

#include <cstdint>

class kswTimeMark;

// An item a screen class fetches: its name and the type string of the class it must be (or derive from).
struct ovScreenItemNeed
{
    const char* m_name;
    const kswString* m_type;
};

// The items a screen class fetches.
struct ovScreenItemNeeds
{
    const ovScreenItemNeed* m_items = nullptr;
    int m_count = 0;
};

// The input command that skips and selects on the front end (start).
inline constexpr int32_t c_ovScreenSkipCommand = 15;

class ovScreen : public qkScreen
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    ovScreen() = default;
    ~ovScreen() override = default;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkScreen::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkScreen::serialiseCheck(s);
    }

    using qkScreen::SetFocusedItem;
    // Takes the focus from the focused item and gives it to the item; fatal for null.
    void SetFocusedItem(qkItem* item);

    // The item of the name as the class of the type string; fatal naming the screen's class, the
    // screen, the item, the wanted type and the UI data file when it is missing or of another kind.
    template <typename Item>
    Item* FetchItem(const char* name) const
    {
        return static_cast<Item*>(FetchItemAs(name, Item::s_type));
    }
    void* FetchItemAs(const char* name, const kswString& type) const;

    // Whether the screen takes part now (its transition mode is active).
    bool IsActiveNow() { return GetTransitionMode() == qkTransition_Active; }
    // Whether the command went down on the primary pad since the last input update.
    static bool WasPressed(int32_t command);
    // The screen's menu system goes to the screen (no waiting).
    void GoTo(const char* screen) const;
};

// A screen class of this subsystem over its base: its own type string (Self::s_type), version 1 after
// its base's chain, and a check that takes its number and then passes the rest to its base's check.
template <typename Self, typename Base>
class ovScreenClass : public Base
{
public:
    static constexpr int c_version = 1;

    using Base::Base;

    const kswString& GetType() const override { return Self::s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(Base::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return qkSerialSupport::serialiseCheckTest(s, c_version) && Base::serialiseCheck(s);
    }
};

class ovScreenMenu : public ovScreenClass<ovScreenMenu, ovScreen>
{
public:
    static const kswString s_type;

    void Update(float dt) override { qkScreen::Update(dt); }

    uint32_t BoolToUnsignedInt(bool value) const { return value ? 1u : 0u; }
};

class ovScreenSplash : public ovScreenClass<ovScreenSplash, ovScreen>
{
public:
    static const kswString s_type;
    // The next-screen name that ends the flow instead.
    static constexpr char c_shutdownName[] = "ShutdownQuokka";
    // No press skips before this many seconds.
    static constexpr float c_minimumSkipSeconds = 0.1f;

    ovScreenSplash() = default;
    ~ovScreenSplash() override;

    // The skip time, the display time, the next screen, the skippable flag, a line break, then the
    // screen's own data.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    void ExecTransition_Active() override;
    void LoadResources() override;
    void UnloadResources() override;
    // Once active: done after the display time (when not negative), or on a press of the skip command
    // after the skip time and 0.1 seconds when skippable; then goes to the next screen, or moves out
    // for "ShutdownQuokka".
    void Update(float dt) override;

    float GetSkipTime() const { return m_skipTime; }
    float GetDisplayTime() const { return m_displayTime; }
    const kswString& GetNextScreen() const { return m_nextScreen; }
    bool IsSkippable() const { return m_skippable; }
    void Setup(float skipTime, float displayTime, const kswString& nextScreen, bool skippable)
    {
        m_skipTime = skipTime;
        m_displayTime = displayTime;
        m_nextScreen = nextScreen;
        m_skippable = skippable;
    }

private:
    kswTimeMark* m_activeSince = nullptr;
    float m_skipTime = -1.0f;
    float m_displayTime = -1.0f;
    kswString m_nextScreen;
    bool m_skippable = true;
};

class ovScreenVideoCalibration : public ovScreen
{
public:
    static constexpr int c_version = 1;
    static constexpr int32_t c_step = 2;
    static constexpr int32_t c_limit = 20;

    const kswString& GetType() const override = 0;
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovScreen::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovScreen::serialiseCheck(s);
    }
    hrSerialiser& serialiseData(hrSerialiser& ser) override { return qkScreen::serialiseData(ser); }

    // Keeps the offsets as they are now.
    void ExecTransition_MoveIn() override;
    // Left and right move the horizontal offset, up and down the vertical one, by 2 within -20 to 20,
    // each with the navigation sound; every input then goes to the screen.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    // Puts the offsets kept at move-in back.
    void RestorePreviousOffsets() const;

private:
    int32_t m_previousX = 0;
    int32_t m_previousY = 0;
};
