/*
 * Runs the pre-game menus from the main menu through the choice of agent, level, weapon or boss,
 * together with the credits, high-score and hertz screens. The menu screens fetch their items on
 * move-in and poll the menu in Update, then go to another screen by name or end the flow. They
 * pass choices on through ovMetaGameTransientData: the mode set early on decides which heading,
 * globe animation and next screen come later, so it has to be written before a screen is left.
 * Item pointers are good only from move-in until the screen goes inactive, and an instant move-out
 * can clear them in the middle of an Update.
 */
#include "game/frontend/screens/OV_ScreenPreGame.h"

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/screens/OV_ScreenActs.h"
#include "game/ui/OV_Item3DScene.h"
#include "game/ui/OV_ItemImage.h"
#include "game/ui/OV_ItemImageTransitioning.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemTextTransitioning.h"
#include "game/ui/OV_UI3DLevelSelect.h"

#include "render/scene/SP_SceneNode.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"

using namespace ovScreenActs;

const kswString ovScreenPrGMain::s_type = "OVScreenPrGMain";
const kswString ovScreenPrGCharacter::s_type = "OVScreenPrGCharacter";
const kswString ovScreenPrGLevel::s_type = "OVScreenPrGLevel";
const kswString ovScreenPrGWeapon::s_type = "OVScreenPrGWeapon";
const kswString ovScreenPrGBoss::s_type = "OVScreenPrGBoss";
const kswString ovScreenPrGCredits::s_type = "OVScreenPrGCredits";
const kswString ovScreenPrGHighScores::s_type = "OVScreenPrGHighScores";
const kswString ovScreenPrGHertz::s_type = "OVScreenPrGHertz";

// The row number is at once the menu choice, the slot index and, plus one, the sub-level started:
// Beam is row 3 and starts sub-level 4. The four numbers of a row pick one image from each of the
// four icon sets.
const ovScreenPrGWeapon::Details ovScreenPrGWeapon::c_ovScreenPrGWeapon_Details[c_weaponCount] = {
    {"WeaponModelBolt", "WeaponDescriptionBolt", 0, 1, 1, 0},
    {"WeaponModelHoming", "WeaponDescriptionHoming", 1, 2, 3, 1},
    {"WeaponModelAreaEffect", "WeaponDescriptionAreaEffect", 1, 3, 4, 2},
    {"WeaponModelBeam", "WeaponDescriptionBeam", 1, 0, 0, 1},
    {"WeaponModelSpread", "WeaponDescriptionSpread", 1, 1, 2, 1},
    {"WeaponModelCharge", "WeaponDescriptionCharge", 1, 2, 5, 1},
};

namespace
{

constexpr float c_pi = c_mlPi;

// An unscoped enum over ovMetaGameMode, so its values pass to and compare with the stored mode
// without casts. The classified menu sets boss mode with a plain 3, so that value must not change.
enum Mode : ovMetaGameMode
{
    Mode_Training = 0,
    Mode_Mission = 1,
    Mode_Survival = 2,
    Mode_Boss = 3,
};

// Each name is used twice, in the list of needed items and in the weapon screen's fetch, and the
// two must agree.
constexpr char c_projectileIcons[] = "ProjectileIconsItem";
constexpr char c_handIcons[] = "HandIconsItem";
constexpr char c_stanceIcons[] = "StanceIconsItem";
constexpr char c_powerIcons[] = "PowerIconsItem";

const ovScreenItemNeed c_mainItems[] = {{ovScreenPrGMain::c_menuName, &ovItemMenu::s_type}};
const ovScreenItemNeed c_characterItems[] = {{ovScreenPrGCharacter::c_menuName, &ovItemMenu::s_type},
                                             {ovScreenPrGCharacter::c_sceneName, &ovItem3DSceneAjents::s_type}};
const ovScreenItemNeed c_levelItems[] = {{ovScreenPrGLevel::c_menuName, &ovItemMenu::s_type},
                                         {ovScreenPrGLevel::c_mapLeftName, &ovItemImageFading::s_type},
                                         {ovScreenPrGLevel::c_mapRightName, &ovItemImageFading::s_type}};
// One menu, six pairs of model and description, and four icon sets make 17. The model and
// description names repeat those in the details table and must be changed together with them.
const ovScreenItemNeed c_weaponItems[] = {
    {ovScreenPrGWeapon::c_menuName, &ovItemMenu::s_type},
    {"WeaponModelBolt", &ovItem3DSceneModel::s_type},
    {"WeaponDescriptionBolt", &ovItemTextBlockTyping::s_type},
    {"WeaponModelHoming", &ovItem3DSceneModel::s_type},
    {"WeaponDescriptionHoming", &ovItemTextBlockTyping::s_type},
    {"WeaponModelAreaEffect", &ovItem3DSceneModel::s_type},
    {"WeaponDescriptionAreaEffect", &ovItemTextBlockTyping::s_type},
    {"WeaponModelBeam", &ovItem3DSceneModel::s_type},
    {"WeaponDescriptionBeam", &ovItemTextBlockTyping::s_type},
    {"WeaponModelSpread", &ovItem3DSceneModel::s_type},
    {"WeaponDescriptionSpread", &ovItemTextBlockTyping::s_type},
    {"WeaponModelCharge", &ovItem3DSceneModel::s_type},
    {"WeaponDescriptionCharge", &ovItemTextBlockTyping::s_type},
    {c_projectileIcons, &ovItemImageTransitioningSet::s_type},
    {c_handIcons, &ovItemImageTransitioningSet::s_type},
    {c_stanceIcons, &ovItemImageTransitioningSet::s_type},
    {c_powerIcons, &ovItemImageTransitioningSet::s_type},
};
const ovScreenItemNeed c_bossItems[] = {{ovScreenPrGBoss::c_menuName, &ovItemMenu::s_type}};
const ovScreenItemNeed c_hertzItems[] = {{ovScreenPrGHertz::c_menuName, &ovItemMenu::s_type}};

// The heading item of each mode, -1 where a screen has none.
struct Heading
{
    const char* m_name;
    ovMetaGameMode m_mode;
};

// Shows the heading whose mode is the current one and hides the others. If no row matches, all are
// hidden, as on the level screen in survival mode.
void ShowModeHeading(const qkScreen& screen, const Heading* headings, int count)
{
    const ovMetaGameMode mode = ovMetaGameTransientData::GetMode();
    for (int i = 0; i < count; ++i)
        SetVisible(screen.GetItem(headings[i].m_name), headings[i].m_mode == mode);
}

// The globe animation of the agent screen's mode: training 3, missions 0, none for survival and boss;
// any other mode is fatal naming the operation.
void PlayModesGlobe(bool forwards, float seconds, const char* operation)
{
    switch (ovMetaGameTransientData::GetMode())
    {
    case Mode_Training:
        PlayGlobe(ovUI3DManagerAnim_Training, forwards, seconds);
        break;
    case Mode_Mission:
        PlayGlobe(ovUI3DManagerAnim_Missions, forwards, seconds);
        break;
    case Mode_Survival:
    case Mode_Boss:
        break;
    default:
        KSW_FATAL("%s -- Invalid game mode", operation);
    }
}

} // namespace

// The counts of these lists are written by hand and must follow the arrays above; a row added
// without raising its count would not be covered by it.
const ovScreenItemNeeds ovScreenPrGMain::c_items = {c_mainItems, 1};
const ovScreenItemNeeds ovScreenPrGCharacter::c_items = {c_characterItems, 2};
const ovScreenItemNeeds ovScreenPrGLevel::c_items = {c_levelItems, 3};
const ovScreenItemNeeds ovScreenPrGWeapon::c_items = {c_weaponItems, 17};
const ovScreenItemNeeds ovScreenPrGBoss::c_items = {c_bossItems, 1};
const ovScreenItemNeeds ovScreenPrGHertz::c_items = {c_hertzItems, 1};

void ovScreenPrGMain::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
    // The level screen hides the globe when it is left forwards, so the globe may still be hidden
    // on arrival here.
    if (ovUI3DManager* globe = Globe(); globe != nullptr && !globe->GetGlobeVisible())
        globe->SetGlobeVisible(true);
}

void ovScreenPrGMain::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (!IsActiveNow())
        return;
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        return;
    case MenuEvent_Back:
        // Back leads nowhere from the main menu: the cancel is undone on the menu item and the
        // screen stays.
        m_menu->UndoCancel();
        return;
    case MenuEvent_Selection:
        break;
    }
    // Choices 0 and 1 both lead to the character screen and differ only in the mode set below. The
    // other three leave the mode as it was.
    static const char* const c_next[] = {"CharacterScreen", "CharacterScreen", "OptionsScreen",
                                         "ClassifiedScreen", "PersonnelScreen"};
    const int choice = m_menu->GetCurrentChoice();
    if (choice < 0 || choice > 4)
        KSW_FATAL("ovScreenPrGMain::Update() -- Invalid menu choice");
    Sound(ovSoundList::UI_Select);
    if (choice == 0)
        ovMetaGameTransientData::SetMode(Mode_Mission);
    else if (choice == 1)
        ovMetaGameTransientData::SetMode(Mode_Training);
    Go(*this, c_next[choice], true);
}

void ovScreenPrGCharacter::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
    m_agents = FetchItem<ovItem3DSceneAjents>(c_sceneName);
    // The globe animation depends on the mode, which the screen before has already set. Arriving
    // backwards does not play it.
    if (Forwards())
        PlayModesGlobe(true, GetMoveInLength(), "ovScreenPrGCharacter::ExecTransition_MoveIn()");
    m_agents->SetVisible(true);
    HideUnusedHeadings();
}

void ovScreenPrGCharacter::HideUnusedHeadings()
{
    static const Heading c_headings[] = {{"CharacterHeadingMission", Mode_Mission},
                                         {"CharacterHeadingTraining", Mode_Training},
                                         {"CharacterHeadingSurvivalMode", Mode_Survival},
                                         {"CharacterHeadingBossMode", Mode_Boss}};
    ShowModeHeading(*this, c_headings, 4);
}

void ovScreenPrGCharacter::ExecTransition_MoveOut()
{
    // The counterpart of move-in: the same animation is played with forwards false, and only when
    // leaving backwards.
    if (!Forwards())
        PlayModesGlobe(false, GetMoveOutLength(), "ovScreenPrGCharacter::ExecTransition_MoveOut()");
}

void ovScreenPrGCharacter::ExecTransition_Inactive()
{
    // The scene is hidden here, at the end of the transition, so the agents stay visible while the
    // screen moves out.
    if (m_agents != nullptr)
        m_agents->SetVisible(false);
    m_agents = nullptr;
    m_menu = nullptr;
}

void ovScreenPrGCharacter::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (!IsActiveNow())
        return;
    const ovMetaGameMode mode = ovMetaGameTransientData::GetMode();
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        // No highlight highlights no agent.
        if (const int choice = m_menu->GetCurrentChoice(); choice == 0 || choice == 1)
            m_agents->SetHighlightedCharacter(static_cast<ovMetaGameCharacter>(choice));
        return;
    case MenuEvent_Back:
        Sound(ovSoundList::UI_Cancel);
        m_menu->ResetCurrentChoice();
        // Leaving backwards drops the pick: the menu loses its choice and player 0 is set back to
        // Quin. The way back depends on how the screen was reached, the main menu for training and
        // missions, the classified menu for boss mode.
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
        if (mode == Mode_Training || mode == Mode_Mission)
            Go(*this, "MainMenuScreen", false);
        else if (mode == Mode_Boss)
            Go(*this, "ClassifiedScreen", false);
        else
            KSW_FATAL("ovScreenPrGCharacter::Update() -- Invalid game mode");
        return;
    case MenuEvent_Selection:
        break;
    }
    const int choice = m_menu->GetCurrentChoice();
    // The choice is cast straight to a character below, so only 0 and 1 may pass.
    if (choice != 0 && choice != 1)
        KSW_FATAL("ovScreenPrGCharacter::Update() -- Invalid menu choice");
    Sound(ovSoundList::UI_Select);
    // Stored before leaving, because the weapon screen reads the character on move-in to decide
    // which weapons can be chosen.
    ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(choice));
    m_agents->PlayCharacterSelectAnimation();
    // Training goes on to the weapons, a mission to the levels and boss mode to the bosses.
    switch (mode)
    {
    case Mode_Training:
        Go(*this, "WeaponScreen", true);
        break;
    case Mode_Mission:
        Go(*this, "LevelScreen", true);
        break;
    case Mode_Boss:
        Go(*this, "BossScreen", true);
        break;
    default:
        KSW_FATAL("ovScreenPrGCharacter::Update() -- Invalid game mode");
    }
}

ovScreenPrGLevel::~ovScreenPrGLevel()
{
    // Frees the level model if the screen is destroyed while loaded. UnloadResources leaves null
    // behind, so nothing is deleted twice.
    delete m_levelSelect;
}

void ovScreenPrGLevel::LoadResources()
{
    ovScreenMenu::LoadResources();
    // A repeated load keeps the existing object instead of leaking it.
    if (m_levelSelect == nullptr)
        m_levelSelect = new ovUI3DLevelSelect;
}

void ovScreenPrGLevel::UnloadResources()
{
    // Undoes LoadResources in reverse order: the level model goes first, then the base class's
    // resources.
    delete m_levelSelect;
    m_levelSelect = nullptr;
    ovScreenMenu::UnloadResources();
}

void ovScreenPrGLevel::HideUnusedHeadings()
{
    static const Heading c_headings[] = {{"LevelHeadingMission", Mode_Mission},
                                         {"LevelHeadingTraining", Mode_Training},
                                         {"LevelHeadingBossMode", Mode_Boss}};
    ShowModeHeading(*this, c_headings, 3);
}

void ovScreenPrGLevel::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
    m_mapLeft = FetchItem<ovItemImageFading>(c_mapLeftName);
    m_mapRight = FetchItem<ovItemImageFading>(c_mapRightName);
    if (Forwards() && ovMetaGameTransientData::GetMode() == Mode_Mission)
        PlayGlobe(ovUI3DManagerAnim_Zoom, true, GetMoveInLength());
    // No highlight has been followed on this visit, so FollowHighlight will jump to the first one
    // instead of animating from the last visit's position.
    m_previous = -1;
    HideUnusedHeadings();
}

// Maps and level model appear only once the move-in is over. The globe is shown again too, as an
// earlier forwards move-out may have hidden it.
void ovScreenPrGLevel::ExecTransition_Active()
{
    SetVisible(m_mapLeft, true);
    SetVisible(m_mapRight, true);
    if (m_levelSelect != nullptr)
        m_levelSelect->SetVisible(true);
    if (ovUI3DManager* globe = Globe(); globe != nullptr && !globe->GetGlobeVisible())
        globe->SetGlobeVisible(true);
}

// The level model is hidden in both directions. Going forwards also hides the maps and the globe
// at once; going backwards leaves those alone and, in a mission, plays the zoom back.
void ovScreenPrGLevel::ExecTransition_MoveOut()
{
    const bool forwards = Forwards();
    if (forwards)
    {
        SetVisible(m_mapLeft, false);
        SetVisible(m_mapRight, false);
    }
    if (m_levelSelect != nullptr)
        m_levelSelect->SetVisible(false);
    if (forwards)
    {
        if (ovUI3DManager* globe = Globe())
            globe->SetGlobeVisible(false);
    }
    else if (ovMetaGameTransientData::GetMode() == Mode_Mission)
        PlayGlobe(ovUI3DManagerAnim_Zoom, false, GetMoveOutLength());
}

void ovScreenPrGLevel::ExecTransition_Inactive()
{
    m_menu = nullptr;
    m_mapLeft = nullptr;
    m_mapRight = nullptr;
}

// Moves the level model to the highlighted choice. Called on each active Update, it does nothing
// while the highlight stays the same.
void ovScreenPrGLevel::FollowHighlight()
{
    const int c = m_menu->GetCurrentChoice();
    // No highlight plays nothing.
    if (c == m_previous || c < 0 || c >= c_choiceCount || m_levelSelect == nullptr)
        return;
    // With no earlier position there is nothing to animate from, so the model jumps. The lock
    // choice has a case of its own: it uses the Level5 animation with true, where the levels use
    // their own with false.
    if (m_previous == -1)
    {
        if (c == ovUI3DLevelSelectAnim_Lock)
            m_levelSelect->JumpToFrame(ovUI3DLevelSelectAnim_Level5, true);
        else
            m_levelSelect->JumpToFrame(static_cast<ovUI3DLevelSelectAnim>(c), false);
    }
    else if (m_previous < c)
        m_levelSelect->PlayAnimation(static_cast<ovUI3DLevelSelectAnim>(m_previous), true);
    else
        m_levelSelect->PlayAnimation(static_cast<ovUI3DLevelSelectAnim>(c), false);
    // Remembered only after the model has been told to move, since the branches above need the old
    // value.
    m_previous = c;
}

void ovScreenPrGLevel::Update(float dt)
{
    // Read on every call, before the early return, so that a selection is compared with the
    // current progress.
    m_lastAvailable = ovMetaGamePersistentData::GetLastAvailableSubLevel();
    ovScreenMenu::Update(dt);
    // Runs ahead of the active test, so the level model is updated during transitions too.
    if (m_levelSelect != nullptr)
        m_levelSelect->Update();
    if (!IsActiveNow() || m_menu == nullptr)
        return;
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        break;
    case MenuEvent_Back:
        Back(*this, *m_menu, "CharacterScreen");
        break;
    case MenuEvent_Selection:
    {
        const int choice = m_menu->GetCurrentChoice();
        if (choice < 0 || choice >= c_choiceCount)
            KSW_FATAL("ovScreenPrGLevel::Update() -- Invalid menu choice");
        // Menu choices count from 0 and levels from c_firstLevel, so choice 2 is level
        // c_firstLevel + 2.
        const ovMetaGameLevel level = c_firstLevel + choice;
        Sound(ovSoundList::UI_Select);
        // GoTo takes no direction, unlike Go, so it is set by hand.
        SetForwards(true);
        const ovMetaGameSubLevel last = m_lastAvailable;
        // The restart-or-continue screen appears only if the furthest sub-level lies in the chosen
        // level and past its start. If a level began at 10, a last of 12 would ask, while 10 would
        // start at once. A negative last is ruled out before it is looked up.
        if (last >= 0 && ovMetaGameTransientData::GetLevelContainingSubLevel(last) == level &&
            last != ovMetaGameTransientData::GetFirstSubLevel(level))
        {
            ovMetaGameTransientData::SetSubLevel(last);
            GoTo("LevelRestartOrContinueScreen");
        }
        else
        {
            ovMetaGameTransientData::SetSubLevel(ovMetaGameTransientData::GetFirstSubLevel(level));
            EndFlow(*this);
        }
        break;
    }
    }
    // An instant move-out has forgotten the menu already.
    if (m_menu != nullptr)
        FollowHighlight();
}

void ovScreenPrGWeapon::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
    const int h = m_menu->GetCurrentChoice();
    // Highlight sets this again in the loop if the menu has a valid choice. Otherwise it stays -1
    // and Update turns no model.
    m_highlighted = -1;
    for (int i = 0; i < c_weaponCount; ++i)
    {
        m_slots[i].m_model = FetchItem<ovItem3DSceneModel>(c_ovScreenPrGWeapon_Details[i].m_model);
        m_slots[i].m_description = FetchItem<ovItemTextBlockTyping>(c_ovScreenPrGWeapon_Details[i].m_description);
        if (i == h)
            Highlight(i);
        else
            Unhighlight(i);
    }
    // The icon sets have to be fetched before ShowIcons uses them.
    m_projectileIcons = FetchItem<ovItemImageTransitioningSet>(c_projectileIcons);
    m_handIcons = FetchItem<ovItemImageTransitioningSet>(c_handIcons);
    m_stanceIcons = FetchItem<ovItemImageTransitioningSet>(c_stanceIcons);
    m_powerIcons = FetchItem<ovItemImageTransitioningSet>(c_powerIcons);
    ShowIcons(h);
    MakeThisCharactersMissionsAvailable();
}

// Shows one weapon and makes it the one Update turns, starting from an angle of pi. The weapon
// shown before is not hidden here; the caller does that first.
void ovScreenPrGWeapon::Highlight(int weapon)
{
    Slot& slot = m_slots[weapon];
    slot.m_model->SetVisible(true);
    slot.m_angle = c_pi;
    if (spSceneNode* node = slot.m_model->GetModel())
        node->SetOrientation(mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f));
    m_highlighted = weapon;
    slot.m_description->Reset();
    SetVisible(slot.m_description, true);
}

void ovScreenPrGWeapon::Unhighlight(int weapon)
{
    m_slots[weapon].m_model->SetVisible(false);
    SetVisible(m_slots[weapon].m_description, false);
}

// An index out of range returns early and leaves the icon sets as they are.
void ovScreenPrGWeapon::ShowIcons(int weapon)
{
    // No highlight shows no weapon's icons.
    if (weapon < 0 || weapon >= c_weaponCount)
        return;
    const Details& details = c_ovScreenPrGWeapon_Details[weapon];
    m_projectileIcons->ShowImageNumber(details.m_projectile);
    m_handIcons->ShowImageNumber(details.m_hand);
    m_stanceIcons->ShowImageNumber(details.m_stance);
    m_powerIcons->ShowImageNumber(details.m_power);
}

void ovScreenPrGWeapon::MakeThisCharactersMissionsAvailable()
{
    const bool wyck = ovMetaGameTransientData::GetCharacter(0) == ovMetaGameCharacter_Wyck;
    // Wyck can choose 1 and 3, Homing and Beam; any other character gets the remaining four. For
    // weapon 3 the bracket is true, so it is available exactly when wyck is true; for weapon 0 it
    // is false, so the result is reversed.
    for (int i = 0; i < c_weaponCount; ++i)
        m_menu->SetChoiceAvailable(i, (i == 1 || i == 3) == wyck);
}

// m_highlighted keeps its value here, so Update has to test the pointers before it turns the
// model.
void ovScreenPrGWeapon::ExecTransition_Inactive()
{
    m_menu = nullptr;
    for (Slot& slot : m_slots)
    {
        slot.m_model = nullptr;
        slot.m_description = nullptr;
    }
    m_projectileIcons = m_handIcons = m_stanceIcons = m_powerIcons = nullptr;
}

void ovScreenPrGWeapon::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (!IsActiveNow() || m_menu == nullptr)
        return;
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
    {
        const int c = m_menu->GetCurrentChoice();
        // Acts only on a new, valid highlight. If the menu loses its highlight, the last weapon
        // stays on show.
        if (c != m_highlighted && c >= 0 && c < c_weaponCount)
        {
            // On the first highlight of a visit there may be no weapon to hide.
            if (m_highlighted >= 0)
                Unhighlight(m_highlighted);
            Highlight(c);
            ShowIcons(c);
        }
        break;
    }
    case MenuEvent_Back:
        Back(*this, *m_menu, "CharacterScreen");
        break;
    case MenuEvent_Selection:
    {
        const int choice = m_menu->GetCurrentChoice();
        if (choice < 0 || choice >= c_weaponCount)
            KSW_FATAL("ovScreenPrGWeapon::Update() -- Invalid menu choice");
        Sound(ovSoundList::UI_Select);
        // Weapons count from 0 and their sub-levels from 1, so choices 0 to 5 start sub-levels 1
        // to 6.
        ovMetaGameTransientData::SetSubLevel(choice + 1);
        EndFlow(*this);
        break;
    }
    }
    if (m_highlighted < 0)
        return;
    Slot& slot = m_slots[m_highlighted];
    // Scaling by dt makes the turning speed independent of the frame rate, and normalising keeps
    // the angle from growing without limit.
    slot.m_angle = mlAngleNormalise(slot.m_angle + c_turnRate * dt);
    // Back or EndFlow above can have made the screen inactive within this same call, which sets
    // the slot's model to null.
    if (slot.m_model != nullptr)
        if (spSceneNode* node = slot.m_model->GetModel())
            node->SetOrientation(mlQuaternion(mlAxis_Z, slot.m_angle));
}

void ovScreenPrGBoss::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
}

void ovScreenPrGBoss::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (!IsActiveNow())
        return;
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        return;
    case MenuEvent_Back:
        Back(*this, *m_menu, "CharacterScreen");
        return;
    case MenuEvent_Selection:
        break;
    }
    const int choice = m_menu->GetCurrentChoice();
    // The choice indexes c_subLevels below, so only 0 to 4 may pass.
    if (choice < 0 || choice > 4)
        KSW_FATAL("ovScreenPrGBoss::Update() -- Invalid menu choice");
    ovMetaGameTransientData::SetSubLevel(c_subLevels[choice]);
    Sound(ovSoundList::UI_Select);
    // Sub-level and mode are both stored before EndFlow, which comes last.
    ovMetaGameTransientData::SetMode(Mode_Boss);
    EndFlow(*this);
}

void ovScreenPrGCredits::ExecTransition_MoveIn()
{
    // The item may be missing; Update tests the pointer before asking for its state.
    m_credits = GetItem(c_creditsName);
}

// The roll itself ends this screen: once it starts to move out while the screen is still active,
// the main menu follows.
void ovScreenPrGCredits::Update(float dt)
{
    qkScreen::Update(dt);
    // The roll moving out makes the screen's mode moving-out too, so the screen's own state is asked.
    if (GetTransitionState() == qkTransition_Active && m_credits != nullptr &&
        m_credits->GetTransition() == qkTransition_MoveOut)
        Go(*this, "MainMenuScreen", false);
}

void ovScreenPrGHighScores::ExecTransition_MoveIn()
{
    ovScreen::ExecTransition_MoveIn();
    ovMetaGameHighScores::TraceRows("shown");
}

const char* ovScreenPrGHighScores::ProcessInput(qkInput input, qkPlayer player)
{
    if (input == qkInput_Back)
    {
        // The screen is left by returning a name, which carries no direction, so the direction is
        // set first. Back is not passed on to the base class.
        SetForwards(false);
        return "$OptionsScreen";
    }
    return ovScreen::ProcessInput(input, player);
}

void ovScreenPrGHertz::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
}

void ovScreenPrGHertz::Update(float dt)
{
    ovScreenMenu::Update(dt);
    // The active test comes first, so the menu is polled only on an active screen. Back has no
    // effect here, since anything but a selection returns.
    if (!IsActiveNow() || Poll(m_menu) != MenuEvent_Selection)
        return;
    const int choice = m_menu->GetCurrentChoice();
    if (choice < 0 || choice > 2)
        KSW_FATAL("ovScreenPrGHertz::Update() -- Invalid menu choice");
    Sound(ovSoundList::UI_Select);
    // Choice 2 opens the test screen; 0 and 1 go on to the title screen.
    GoTo(choice == 2 ? "HertzTestScreen" : "ORVTitleScreen");
}
