#pragma once
// The options pages of the pre-game menus and of the in-game pause menus: the hubs, the game page
// (pre-game only), the audio and video pages and the control-configuration pages. A page edits the
// live options at once, keeps what it found on move-in for the back input, and marks the options as
// needing to be saved when accepted; a hub sends the player through "OptionsSavingScreen" on the way
// out when a save game is in use and the options need saving.

#include "game/frontend/screens/OV_Screen.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovItemMenu;
class ovItemOptionSlider;
class ovItemOptionToggle;
class ovItemOption;

// Both hubs: the pre-game one leads to six pages with globe animation 2 on the way in and out and
// acts only while active; the in-game one leads to three pages, acts in any transition mode and
// closes the pause menus on start.
template <typename Self, bool c_preGame>
class ovScreenOptionsHub : public ovScreenClass<Self, ovScreenMenu>
{
public:
    static constexpr char c_menuName[] = "OptionsMenu";

    void ExecTransition_MoveIn() override;
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override { m_menu = nullptr; }
    void Update(float dt) override;

private:
    ovItemMenu* m_menu = nullptr;
};

class ovScreenPrGOptions : public ovScreenOptionsHub<ovScreenPrGOptions, true>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenInGOptions : public ovScreenOptionsHub<ovScreenInGOptions, false>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenPrGOptionsGame : public ovScreenClass<ovScreenPrGOptionsGame, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "GameOptionsMenu";
    static const ovScreenItemNeeds c_items;

    // Shows the difficulty (row 0) and vibration (row 1) on their toggles.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    // Left or right flips the highlighted row's setting.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    // Back puts both back; accept marks the options; both return to the hub.
    void Update(float dt) override;

private:
    ovItemMenu* m_menu = nullptr;
    ovItemOptionToggle* m_difficulty = nullptr;
    ovItemOptionToggle* m_vibration = nullptr;
    int32_t m_previousDifficulty = -1;
    bool m_previousVibration = false;
};

// Both audio pages: stereo on row 0, the effects, dialogue and music volumes on rows 1 to 3 in tenths.
template <typename Self, bool c_preGame>
class ovScreenOptionsAudio : public ovScreenClass<Self, ovScreenMenu>
{
public:
    static constexpr char c_menuName[] = "AudioOptionsMenu";
    static constexpr float c_volumeStep = 0.1f;

    // The value lowered (left) or raised by a tenth, held to 0..1.
    static float Stepped(float value, bool up);

    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    // Left or right changes the highlighted row at once and plays its preview (211 on the dialogue row).
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    // Back puts the four values back; accept marks the options; both return to the hub.
    void Update(float dt) override;

private:
    ovItemMenu* m_menu = nullptr;
    ovItemOptionToggle* m_stereo = nullptr;
    ovItemOptionSlider* m_sliders[3] = {};
    bool m_previousStereo = false;
    float m_previousVolumes[3] = {};
};

class ovScreenPrGOptionsAudio : public ovScreenOptionsAudio<ovScreenPrGOptionsAudio, true>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenInGOptionsAudio : public ovScreenOptionsAudio<ovScreenInGOptionsAudio, false>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

// Both video pages: the calibration base moves the picture; back puts the offsets back.
template <typename Self, bool c_preGame>
class ovScreenOptionsVideo : public ovScreenClass<Self, ovScreenVideoCalibration>
{
public:
    static constexpr char c_menuName[] = "VideoMenu";

    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override { m_menu = nullptr; }
    void Update(float dt) override;

private:
    ovItemMenu* m_menu = nullptr;
};

class ovScreenPrGOptionsVideo : public ovScreenOptionsVideo<ovScreenPrGOptionsVideo, true>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

class ovScreenInGOptionsVideo : public ovScreenOptionsVideo<ovScreenInGOptionsVideo, false>
{
public:
    static const kswString s_type;
    static const ovScreenItemNeeds c_items;
};

// The controller layout of configuration 0: the action each of eight buttons performs.
class ovScreenPrGControlConfig : public ovScreenClass<ovScreenPrGControlConfig, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "ControlConfigMenu";
    static constexpr int c_labelCount = 8;
    static constexpr int c_actionCount = 8;
    static const char* const c_actionKeys[c_actionCount];
    static const char* const c_labelNames[c_labelCount];
    static const ovScreenItemNeeds c_items;

    // The action names in the language current now.
    ovScreenPrGControlConfig();
    ~ovScreenPrGControlConfig() override;
    ovScreenPrGControlConfig(const ovScreenPrGControlConfig&) = delete;
    ovScreenPrGControlConfig& operator=(const ovScreenPrGControlConfig&) = delete;

    // The labels name the current configuration's actions.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    // Left or right draws the same labels again.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    void Update(float dt) override;
    void LoadActionNameStrings();

    const kswString& GetActionName(int action) const { return *m_actionNames[action]; }

private:
    void ShowLabels();

    ovItemMenu* m_menu = nullptr;
    ovItemOption* m_configuration = nullptr;
    qkItem* m_labels[c_labelCount] = {};
    int32_t m_current = 0;
    int32_t m_previous = -1;
    int32_t m_layout[1][c_labelCount] = {};
    kswString* m_actionNames[c_actionCount] = {};
};

// The pause menus' control page: vibration on row 0, the configuration on row 1.
class ovScreenInGControlConfig : public ovScreenClass<ovScreenInGControlConfig, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "ControlConfigMenu";
    static const ovScreenItemNeeds c_items;

    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    // Left or right on row 0 turns vibration over at once.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    // Start closes the pause menus; back puts vibration back; accept marks the options.
    void Update(float dt) override;

private:
    ovItemMenu* m_menu = nullptr;
    ovItemOptionToggle* m_configuration = nullptr;
    int32_t m_current = 0;
    int32_t m_previous = -1;
    ovItemOptionToggle* m_vibration = nullptr;
    bool m_previousVibration = false;
};
