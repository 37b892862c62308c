/*
 * Runs the options pages, where a change goes into ovOptions at once and the page keeps the
 * earlier values only for undoing it. Move-in fetches the items and takes those values,
 * ProcessInput edits the highlighted row, and Update polls the menu for back or accept. Accepting
 * sets the shared needs-saving flag, which the hub reads when the player backs out of it, to
 * choose between the saving screen and the plain way out. Templates serve the pre-game and in-game
 * variants, with c_preGame choosing direction handling, page lists and messages.
 */
#include "game/frontend/screens/OV_ScreenOptions.h"

#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenActs.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemOption.h"

#include "support/KSW_Fatal.h"
#include "support/TS_StringTable.h"

using namespace ovScreenActs;

const kswString ovScreenPrGOptions::s_type = "OVScreenPrGOptions";
const kswString ovScreenInGOptions::s_type = "OVScreenInGOptions";
const kswString ovScreenPrGOptionsGame::s_type = "OVScreenPrGOptionsGame";
const kswString ovScreenPrGOptionsAudio::s_type = "OVScreenPrGOptionsAudio";
const kswString ovScreenInGOptionsAudio::s_type = "OVScreenInGOptionsAudio";
const kswString ovScreenPrGOptionsVideo::s_type = "OVScreenPrGOptionsVideo";
const kswString ovScreenInGOptionsVideo::s_type = "OVScreenInGOptionsVideo";
const kswString ovScreenPrGControlConfig::s_type = "OVScreenPrGControlConfig";
const kswString ovScreenInGControlConfig::s_type = "OVScreenInGControlConfig";

// The index here is the action number used in m_layout and m_actionNames, so reordering the keys
// changes what the labels show.
const char* const ovScreenPrGControlConfig::c_actionKeys[c_actionCount] = {
    "STR_SwitchWeapon", "STR_Fire", "STR_SmartBomb", "STR_LockOn", "STR_Target", "STR_StrafeL", "STR_StrafeR", "STR_Move",
};
// The index here is the label number, the column of m_layout. The names must also appear in
// c_preGameControlItems, which lists them for the screen's item needs.
const char* const ovScreenPrGControlConfig::c_labelNames[c_labelCount] = {
    "LabelTriangle", "LabelCircle", "LabelCross", "LabelL1", "LabelR1", "LabelL2", "LabelR2", "LabelLeftAnalogue",
};

namespace
{

constexpr int32_t c_startCommand = 15;
constexpr char c_hubScreen[] = "OptionsScreen";
constexpr char c_savingScreen[] = "OptionsSavingScreen";
constexpr char c_pauseScreen[] = "PauseScreen";
constexpr char c_pauseMenu[] = "PauseMenu";
// Configuration 0: the action of each label.
constexpr int32_t c_layout0[ovScreenPrGControlConfig::c_labelCount] = {2, 0, 1, 3, 4, 5, 6, 7};
// Entry i belongs to slider i and menu row i + 1, because row 0 is the stereo toggle. Row 2, for
// example, is entry 1, the dialogue volume.
constexpr ovOptionNameFloat c_volumes[3] = {OptionSfxVolume, OptionDialogueVolume, OptionMusicVolume};

// These tables hold the addresses of the type names, not their text, so they do not depend on
// those strings being constructed before this file's statics.
const ovScreenItemNeed c_hubItems[] = {{"OptionsMenu", &ovItemMenu::s_type}};
const ovScreenItemNeed c_gameItems[] = {{ovScreenPrGOptionsGame::c_menuName, &ovItemMenu::s_type}};
const ovScreenItemNeed c_audioItems[] = {{"AudioOptionsMenu", &ovItemMenu::s_type}};
const ovScreenItemNeed c_videoItems[] = {{"VideoMenu", &ovItemMenu::s_type}};
const ovScreenItemNeed c_preGameControlItems[] = {
    {ovScreenPrGControlConfig::c_menuName, &ovItemMenu::s_type}, {"LabelTriangle", &qkItem::s_type},
    {"LabelCircle", &qkItem::s_type},  {"LabelCross", &qkItem::s_type},
    {"LabelL1", &qkItem::s_type},      {"LabelR1", &qkItem::s_type},
    {"LabelL2", &qkItem::s_type},      {"LabelR2", &qkItem::s_type},
    {"LabelLeftAnalogue", &qkItem::s_type},
};
const ovScreenItemNeed c_inGameControlItems[] = {{ovScreenInGControlConfig::c_menuName, &ovItemMenu::s_type}};

// The menu's option item of the row as the class; fatal naming the screen when it is missing.
template <typename Option>
Option* OptionOf(const ovScreen& screen, ovItemMenu* menu, int row)
{
    // Callers use the result without a check of their own, so a missing or wrongly typed row has
    // to stop here, at move-in, and not at the first input.
    Option* option = qkItemCast<Option>(menu->GetOptionItem(row));
    if (option == nullptr)
        KSW_FATAL("%s::ExecTransition_MoveIn() -- \"%s\" has no %s on row %d (%s)\n", screen.GetType().c_str(),
                  menu->GetName().c_str(), Option::s_type.c_str(), row, screen.GetName().c_str());
    return option;
}

bool LeftOrRight(qkInput input)
{
    return input == qkInput_Left || input == qkInput_Right;
}

// Pre-game pages return backwards; in-game pages leave the direction alone.
void BackToHub(const ovScreen& screen, bool preGame)
{
    // The hub's move-in tests this direction: arriving backwards from a page, it does not play the
    // globe animation again.
    if (preGame)
        SetForwards(false);
    screen.GoTo(c_hubScreen);
}

void MarkForSaving()
{
    // Accepting a page sets the flag even if no value differs from before; no comparison is made.
    ovTransientOptions::SetOptionsNeedSaving(true);
}

} // namespace

// The number beside each table is its entry count. A pointer carries no length, so the two must be
// changed together.
const ovScreenItemNeeds ovScreenPrGOptions::c_items = {c_hubItems, 1};
const ovScreenItemNeeds ovScreenInGOptions::c_items = {c_hubItems, 1};
const ovScreenItemNeeds ovScreenPrGOptionsGame::c_items = {c_gameItems, 1};
const ovScreenItemNeeds ovScreenPrGOptionsAudio::c_items = {c_audioItems, 1};
const ovScreenItemNeeds ovScreenInGOptionsAudio::c_items = {c_audioItems, 1};
const ovScreenItemNeeds ovScreenPrGOptionsVideo::c_items = {c_videoItems, 1};
const ovScreenItemNeeds ovScreenInGOptionsVideo::c_items = {c_videoItems, 1};
// The 9 entries are the menu and the eight labels that move-in fetches.
const ovScreenItemNeeds ovScreenPrGControlConfig::c_items = {c_preGameControlItems, 9};
const ovScreenItemNeeds ovScreenInGControlConfig::c_items = {c_inGameControlItems, 1};

// ---- hubs

template <typename Self, bool c_preGame>
void ovScreenOptionsHub<Self, c_preGame>::ExecTransition_MoveIn()
{
    m_menu = this->template FetchItem<ovItemMenu>(c_menuName);
    if (c_preGame && Forwards())
        PlayGlobe(ovUI3DManagerAnim_Options, true, this->GetMoveInLength());
}

template <typename Self, bool c_preGame>
void ovScreenOptionsHub<Self, c_preGame>::ExecTransition_MoveOut()
{
    // Opening a page or the saving screen goes forwards, so the globe stays as it is; it plays out
    // only when the hub is left backwards.
    if (c_preGame && !Forwards())
        PlayGlobe(ovUI3DManagerAnim_Options, false, this->GetMoveOutLength());
}

template <typename Self, bool c_preGame>
void ovScreenOptionsHub<Self, c_preGame>::Update(float dt)
{
    ovScreenMenu::Update(dt);
    // This is tested before the menu is polled and returns, so start wins over a menu event in the
    // same update. The menu pointer is checked because the in-game hub has no active test ahead of
    // this, and the pointer is null after the inactive transition.
    if (!c_preGame && ovScreen::WasPressed(c_startCommand))
    {
        if (m_menu != nullptr)
            m_menu->ResetCurrentChoice();
        ResetMenuOn(*this, c_pauseScreen, c_pauseMenu);
        // Only the move-out is requested; no next screen is named, unlike the other ways out of
        // the hub.
        this->SetTransition(qkTransition_MoveOut);
        return;
    }
    if (c_preGame && !this->IsActiveNow())
        return;
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        return;
    case MenuEvent_Back:
    {
        Sound(ovSoundList::UI_Cancel);
        // The saving screen clears the flag once the options are written.
        const bool save = ovMetaGame::UsingSaveGame() && ovTransientOptions::GetOptionsNeedSaving();
        // The one case that keeps the highlighted row is the in-game hub with a save pending; the
        // other three combinations reset it.
        if (c_preGame || !save)
            m_menu->ResetCurrentChoice();
        if (save)
        {
            // Back normally means backwards, but the saving screen is a step onward, so the
            // pre-game direction is turned round before going there.
            if (c_preGame)
                SetForwards(true);
            this->GoTo(c_savingScreen);
        }
        else if (c_preGame)
            Go(*this, "MainMenuScreen", false);
        else
            this->GoTo(c_pauseScreen);
        return;
    }
    case MenuEvent_Selection:
        break;
    }
    // The menu choice indexes these lists directly, so their order must follow the menu's rows.
    // Choice 2 opens the audio page from the pre-game hub but the control page from the in-game
    // one.
    static const char* const c_preGamePages[] = {"MemCardScreen",          "GameOptionsScreen",   "AudioOptionsScreen",
                                                 "VideoCalibrationScreen", "ControlConfigScreen", "HighScoreScreen"};
    static const char* const c_inGamePages[] = {"AudioOptionsScreen", "VideoCalibrationScreen", "ControlConfigScreen"};
    const int choice = m_menu->GetCurrentChoice();
    // These counts must match the two lists, since the range test below is what keeps the index
    // inside them.
    const int count = c_preGame ? 6 : 3;
    if (choice < 0 || choice >= count)
        KSW_FATAL("%s::Update() -- Invalid menu choice", c_preGame ? "ovScreenPrGOptions" : "ovScreenInGOptions");
    Sound(ovSoundList::UI_Select);
    if (c_preGame)
        Go(*this, c_preGamePages[choice], true);
    else
        this->GoTo(c_inGamePages[choice]);
}

// The member bodies are defined in this file only, so both variants are instantiated here for
// other files to link against. A further variant would need its own line.
template class ovScreenOptionsHub<ovScreenPrGOptions, true>;
template class ovScreenOptionsHub<ovScreenInGOptions, false>;

// ---- game page

void ovScreenPrGOptionsGame::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
    m_difficulty = OptionOf<ovItemOptionToggle>(*this, m_menu, 0);
    m_previousDifficulty = ovOptions::GetOptionInt(OptionDifficulty);
    // The stored difficulty doubles as the toggle's option index, so the toggle's entries must
    // stand in the order of the stored values 0 and 1.
    m_difficulty->SetCurrentOption(static_cast<uint32_t>(m_previousDifficulty));
    m_vibration = OptionOf<ovItemOptionToggle>(*this, m_menu, 1);
    m_previousVibration = ovOptions::GetOptionBool(OptionVibration);
    m_vibration->SetCurrentOption(BoolToUnsignedInt(m_previousVibration));
}

void ovScreenPrGOptionsGame::ExecTransition_Inactive()
{
    // The pointers are valid from move-in until here. Clearing m_menu also makes ProcessInput skip
    // its editing code.
    m_menu = nullptr;
    m_difficulty = nullptr;
    m_vibration = nullptr;
}

const char* ovScreenPrGOptionsGame::ProcessInput(qkInput input, qkPlayer player)
{
    if (IsActiveNow() && m_menu != nullptr)
    {
        switch (m_menu->GetCurrentChoice())
        {
        case 0:
            if (LeftOrRight(input))
            {
                Sound(ovSoundList::UI_Navigate);
                const int32_t difficulty = ovOptions::GetOptionInt(OptionDifficulty);
                // The flip below works only for 0 and 1: 1 - 0 is 1 and 1 - 1 is 0, but a stored 2
                // would become -1.
                if (difficulty != 0 && difficulty != 1)
                    KSW_FATAL("ovScreenPrGOptionsGame::ProcessInput() -- ovOptions returned invalid difficulty level");
                ovOptions::SetOptionInt(OptionDifficulty, 1 - difficulty);
                m_difficulty->SetCurrentOption(static_cast<uint32_t>(1 - difficulty));
            }
            break;
        case 1:
            if (LeftOrRight(input))
            {
                Sound(ovSoundList::UI_Navigate);
                const bool vibration = !ovOptions::GetOptionBool(OptionVibration);
                ovOptions::SetOptionBool(OptionVibration, vibration);
                m_vibration->SetCurrentOption(BoolToUnsignedInt(vibration));
            }
            break;
        // This catches a row without a setting on whatever input arrives, not just on left or
        // right.
        default:
            KSW_FATAL("ovScreenPrGOptionsGame::ProcessInput() -- GetCurrentChoice() returned invalid choice");
        }
    }
    // The base receives the input even when a row has used it, and its result is what the caller
    // gets.
    return ovScreenMenu::ProcessInput(input, player);
}

void ovScreenPrGOptionsGame::Update(float dt)
{
    ovScreenMenu::Update(dt);
    // Polling stops here outside the active state, so an accept or back cannot start a second
    // change of screen during a transition.
    if (!IsActiveNow())
        return;
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        return;
    case MenuEvent_Back:
        Sound(ovSoundList::UI_Cancel);
        // The edits are already live, so backing out has to write the old values. The toggles need
        // no update, as the next move-in sets them from the options.
        ovOptions::SetOptionInt(OptionDifficulty, m_previousDifficulty);
        ovOptions::SetOptionBool(OptionVibration, m_previousVibration);
        m_menu->ResetCurrentChoice();
        BackToHub(*this, true);
        return;
    case MenuEvent_Selection:
        break;
    }
    // The choice is only validated: accepting on either row keeps both settings.
    const int choice = m_menu->GetCurrentChoice();
    if (choice != 0 && choice != 1)
        KSW_FATAL("ovScreenPrGOptionsGame::Update() -- Invalid menu choice");
    Sound(ovSoundList::UI_Select);
    m_menu->ResetCurrentChoice();
    MarkForSaving();
    BackToHub(*this, true);
}

// ---- audio pages

template <typename Self, bool c_preGame>
float ovScreenOptionsAudio<Self, c_preGame>::Stepped(float value, bool up)
{
    // The limits catch steps past the ends and float rounding near them: 0.95 raised gives 1.05
    // and is held to 1.0, while 0.05 lowered gives -0.05 and is held to 0.
    const float stepped = up ? value + c_volumeStep : value - c_volumeStep;
    if (stepped < 0.0f)
        return 0.0f;
    return stepped > 1.0f ? 1.0f : stepped;
}

template <typename Self, bool c_preGame>
void ovScreenOptionsAudio<Self, c_preGame>::ExecTransition_MoveIn()
{
    m_menu = this->template FetchItem<ovItemMenu>(c_menuName);
    m_stereo = OptionOf<ovItemOptionToggle>(*this, m_menu, 0);
    m_previousStereo = ovOptions::GetOptionBool(OptionStereo);
    m_stereo->SetCurrentOption(this->BoolToUnsignedInt(m_previousStereo));
    // Slider i sits on row i + 1. Its old value is stored from the option and not read from the
    // slider, so back restores exactly what the option held.
    for (int i = 0; i < 3; ++i)
    {
        m_sliders[i] = OptionOf<ovItemOptionSlider>(*this, m_menu, i + 1);
        m_previousVolumes[i] = ovOptions::GetOptionFloat(c_volumes[i]);
        m_sliders[i]->SetCurrentValue(m_previousVolumes[i]);
    }
}

template <typename Self, bool c_preGame>
void ovScreenOptionsAudio<Self, c_preGame>::ExecTransition_Inactive()
{
    m_menu = nullptr;
    m_stereo = nullptr;
    // The loop variable is a reference to the pointer; a plain copy would leave the array's
    // entries unchanged.
    for (ovItemOptionSlider*& slider : m_sliders)
        slider = nullptr;
}

template <typename Self, bool c_preGame>
const char* ovScreenOptionsAudio<Self, c_preGame>::ProcessInput(qkInput input, qkPlayer player)
{
    if (this->IsActiveNow() && m_menu != nullptr)
    {
        const int row = m_menu->GetCurrentChoice();
        if (row == 0)
        {
            if (LeftOrRight(input))
            {
                Sound(ovSoundList::UI_Navigate);
                const bool stereo = !ovOptions::GetOptionBool(OptionStereo);
                ovOptions::SetOptionBool(OptionStereo, stereo);
                m_stereo->SetCurrentOption(this->BoolToUnsignedInt(stereo));
            }
        }
        else if (row >= 1 && row <= 3)
        {
            if (LeftOrRight(input))
            {
                const ovOptionNameFloat option = c_volumes[row - 1];
                // The step starts from the stored option, which stays the source for the slider.
                // Pressing right at 1.0 stores 1.0 again and still plays the sound.
                const float volume = Stepped(ovOptions::GetOptionFloat(option), input == qkInput_Right);
                ovOptions::SetOptionFloat(option, volume);
                m_sliders[row - 1]->SetCurrentValue(volume);
                // The sound is requested after the volume is stored; the other way round, it would
                // be requested while the old volume still stood.
                Sound(option == OptionDialogueVolume ? ovSoundList::UI_DialogueTest : ovSoundList::UI_Navigate);
            }
        }
        else if (c_preGame)
            KSW_FATAL("ovScreenPrGOptionsAudio::ProcessInput() -- Invalid menu choice");
        else
            KSW_FATAL("ovScreenInGOptionsAudio::ProcessInput() -- Invalid menu choice");
    }
    return ovScreenMenu::ProcessInput(input, player);
}

template <typename Self, bool c_preGame>
void ovScreenOptionsAudio<Self, c_preGame>::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (!this->IsActiveNow())
        return;
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        return;
    case MenuEvent_Back:
        Sound(ovSoundList::UI_Cancel);
        // Backing out does not touch the needs-saving flag, so a change accepted earlier on
        // another page is still saved.
        ovOptions::SetOptionBool(OptionStereo, m_previousStereo);
        for (int i = 0; i < 3; ++i)
            ovOptions::SetOptionFloat(c_volumes[i], m_previousVolumes[i]);
        m_menu->ResetCurrentChoice();
        BackToHub(*this, c_preGame);
        return;
    case MenuEvent_Selection:
        break;
    }
    Sound(ovSoundList::UI_Select);
    m_menu->ResetCurrentChoice();
    MarkForSaving();
    BackToHub(*this, c_preGame);
}

template class ovScreenOptionsAudio<ovScreenPrGOptionsAudio, true>;
template class ovScreenOptionsAudio<ovScreenInGOptionsAudio, false>;

// ---- video pages

template <typename Self, bool c_preGame>
void ovScreenOptionsVideo<Self, c_preGame>::ExecTransition_MoveIn()
{
    m_menu = this->template FetchItem<ovItemMenu>(c_menuName);
    // This override replaces the calibration base's move-in, so that has to be called by name for
    // its own setup to run.
    ovScreenVideoCalibration::ExecTransition_MoveIn();
}

template <typename Self, bool c_preGame>
void ovScreenOptionsVideo<Self, c_preGame>::Update(float dt)
{
    // This calls qkScreen directly, where the other pages call ovScreenMenu, so an Update defined
    // by a class in between does not run for these pages.
    qkScreen::Update(dt);
    if (!this->IsActiveNow())
        return;
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        return;
    case MenuEvent_Back:
        Sound(ovSoundList::UI_Cancel);
        // The calibration base holds the offsets from before the edit; this page keeps no copy of
        // its own.
        this->RestorePreviousOffsets();
        BackToHub(*this, c_preGame);
        return;
    case MenuEvent_Selection:
        break;
    }
    if (m_menu->GetCurrentChoice() != 0)
    {
        if (c_preGame)
            KSW_FATAL("ovScreenPrGOptionsVideo::Update() -- Invalid menu selection");
        KSW_FATAL("ovScreenInGOptionsVideo::Update() -- Invalid menu selection");
    }
    Sound(ovSoundList::UI_Select);
    // There is nothing to write on accept but the flag.
    MarkForSaving();
    BackToHub(*this, c_preGame);
}

template class ovScreenOptionsVideo<ovScreenPrGOptionsVideo, true>;
template class ovScreenOptionsVideo<ovScreenInGOptionsVideo, false>;

// ---- control pages

ovScreenPrGControlConfig::ovScreenPrGControlConfig()
{
    // The layout has a single row, so 0 is the only valid value of m_current.
    for (int i = 0; i < c_labelCount; ++i)
        m_layout[0][i] = c_layout0[i];
    LoadActionNameStrings();
}

ovScreenPrGControlConfig::~ovScreenPrGControlConfig()
{
    // The screen owns these strings. Deleting a null entry does nothing, so unfilled entries need
    // no test.
    for (kswString* name : m_actionNames)
        delete name;
}

void ovScreenPrGControlConfig::LoadActionNameStrings()
{
    // The constructor calls this, so the default string table must be ready before the screen is
    // created.
    const tessel::stringtable::StringTable& table = tessel::stringtable::GetDefaultStringTable();
    for (int i = 0; i < c_actionCount; ++i)
    {
        // Freeing the old string first lets the method be called again to reload the names.
        // References obtained earlier from GetActionName are dangling afterwards, and labels keep
        // their text until ShowLabels runs.
        delete m_actionNames[i];
        m_actionNames[i] = new kswString(tessel::stringtable::StringTable_String(kswString(c_actionKeys[i]), table));
    }
}

void ovScreenPrGControlConfig::ShowLabels()
{
    // Each label is resolved in two steps, label to action and action to name. Label 0,
    // LabelTriangle, has action 2 in configuration 0 and so shows the text for STR_SmartBomb. The
    // label pointers must have been fetched first.
    for (int i = 0; i < c_labelCount; ++i)
        m_labels[i]->SetText(*m_actionNames[m_layout[m_current][i]]);
}

void ovScreenPrGControlConfig::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
    m_configuration = m_menu->GetOptionItem(0);
    // The cast is unchecked and relies on the item having been requested as a qkItem.
    for (int i = 0; i < c_labelCount; ++i)
        m_labels[i] = static_cast<qkItem*>(FetchItemAs(c_labelNames[i], qkItem::s_type));
    // Kept so that back can return to the configuration the page opened with.
    m_previous = m_current;
    ShowLabels();
}

void ovScreenPrGControlConfig::ExecTransition_Inactive()
{
    m_menu = nullptr;
    m_configuration = nullptr;
    for (qkItem*& label : m_labels)
        label = nullptr;
}

const char* ovScreenPrGControlConfig::ProcessInput(qkInput input, qkPlayer player)
{
    if (IsActiveNow() && m_menu != nullptr && LeftOrRight(input))
    {
        Sound(ovSoundList::UI_Navigate);
        ShowLabels();
    }
    return ovScreenMenu::ProcessInput(input, player);
}

void ovScreenPrGControlConfig::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (!IsActiveNow())
        return;
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        return;
    case MenuEvent_Back:
        Sound(ovSoundList::UI_Cancel);
        m_current = m_previous;
        m_menu->ResetCurrentChoice();
        BackToHub(*this, true);
        return;
    case MenuEvent_Selection:
        break;
    }
    // The menu has one valid row, the configuration on row 0.
    if (m_menu->GetCurrentChoice() != 0)
        KSW_FATAL("ovScreenPrGControlConfig::Update() -- Invalid menu choice");
    Sound(ovSoundList::UI_Select);
    m_menu->ResetCurrentChoice();
    MarkForSaving();
    BackToHub(*this, true);
}

void ovScreenInGControlConfig::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
    m_previousVibration = ovOptions::GetOptionBool(OptionVibration);
    m_vibration = OptionOf<ovItemOptionToggle>(*this, m_menu, 0);
    m_vibration->SetCurrentOption(BoolToUnsignedInt(m_previousVibration));
    // The old configuration must be copied before the next line sets the current one to 0, or back
    // would have nothing to return to.
    m_previous = m_current;
    m_current = 0;
    m_configuration = OptionOf<ovItemOptionToggle>(*this, m_menu, 1);
}

void ovScreenInGControlConfig::ExecTransition_Inactive()
{
    m_menu = nullptr;
    m_configuration = nullptr;
    m_vibration = nullptr;
    // -1 means that no configuration is remembered; Update tests for it before using the value as
    // an option index.
    m_previous = -1;
    m_previousVibration = false;
}

const char* ovScreenInGControlConfig::ProcessInput(qkInput input, qkPlayer player)
{
    if (IsActiveNow() && m_menu != nullptr && LeftOrRight(input))
    {
        Sound(ovSoundList::UI_Navigate);
        // Only row 0 is edited here; on row 1 the sound plays and the input goes on to the base.
        if (m_menu->GetCurrentChoice() == 0)
        {
            const bool vibration = !ovOptions::GetOptionBool(OptionVibration);
            ovOptions::SetOptionBool(OptionVibration, vibration);
            m_vibration->SetCurrentOption(BoolToUnsignedInt(vibration));
        }
    }
    return ovScreenMenu::ProcessInput(input, player);
}

void ovScreenInGControlConfig::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (WasPressed(c_startCommand))
    {
        if (m_menu != nullptr)
            m_menu->ResetCurrentChoice();
        ResetMenuOn(*this, c_pauseScreen, c_pauseMenu);
        // The player came here through the pause menu and the options hub, so both of their menus
        // are reset along with this page's own. The in-game hub resets one fewer.
        ResetMenuOn(*this, c_hubScreen, "OptionsMenu");
        SetTransition(qkTransition_MoveOut);
        return;
    }
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        return;
    case MenuEvent_Back:
        Sound(ovSoundList::UI_Cancel);
        ovOptions::SetOptionBool(OptionVibration, m_previousVibration);
        // The sign is tested before the cast because -1 as a uint32_t is 4294967295. With two
        // options, 0 and 1 pass and 2 is refused, leaving the toggle as it is.
        if (m_previous >= 0 && static_cast<uint32_t>(m_previous) < m_configuration->GetOptionCount())
            m_configuration->SetCurrentOption(static_cast<uint32_t>(m_previous));
        m_menu->ResetCurrentChoice();
        GoTo(c_hubScreen);
        return;
    case MenuEvent_Selection:
        break;
    }
    const int choice = m_menu->GetCurrentChoice();
    // Either row accepts the whole page; the choice is not used after this test.
    if (choice != 0 && choice != 1)
        KSW_FATAL("ovScreenInGControlConfig::Update() -- Invalid menu choice");
    Sound(ovSoundList::UI_Select);
    m_menu->ResetCurrentChoice();
    // The flag is set before returning, so the hub finds it when the player backs out and can lead
    // to the saving screen.
    MarkForSaving();
    GoTo(c_hubScreen);
}
