/*
 * Runs the briefing screen and the confirmation screen after it. The briefing fetches its items at
 * move-in, then its Update goes through phases held in flags: waiting for the flash cards,
 * playing, and moving out once the cards allow it. A briefing that plays to its end leads to the
 * confirmation screen, while a skipped one ends the flow directly. From the confirmation the
 * player either ends the flow or returns to the briefing.
 */
#include "game/frontend/screens/OV_ScreenBriefing.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/screens/OV_ScreenActs.h"
#include "game/sound/OV_MusicManager.h"
#include "game/ui/OV_Item3DSceneViewer.h"
#include "game/ui/OV_ItemFlashCards.h"
#include "game/ui/OV_ItemImage.h"
#include "game/ui/OV_ItemImageTransitioning.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemTextTransitioning.h"

#include "animation/BK_AnimationActor.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Quaternion.h"

using namespace ovScreenActs;

const kswString ovScreenBrfBriefing::s_type = "OVScreenBrfBriefing";
const kswString ovScreenBrfBriefingConfirm::s_type = "OVScreenBrfBriefingConfirm";

// Two keys for each level, the primary objective first and the secondary after it, in level order.
// ExecTransition_MoveIn computes the index from this layout, so a new level needs a pair here and
// a larger c_levelCount.
const char* const ovScreenBrfBriefing::c_ovScreenBrfBriefing_ObjectiveTextKey[c_levelCount * 2] = {
    "STR_DocksObjectiveA",   "STR_DocksObjectiveB",   "STR_NuclearObjectiveA", "STR_NuclearObjectiveB",
    "STR_GlobalObjectiveA",  "STR_GlobalObjectiveB",  "STR_NewYorkObjectiveA", "STR_NewYorkObjectiveB",
    "STR_MaximusObjectiveA", "STR_MaximusObjectiveB",
};

namespace
{

// The skip command; 21 only answers with a sound.
constexpr int32_t c_skipCommand = 15;
constexpr int32_t c_refusedCommand = 21;

const ovScreenItemNeed c_briefingItems[] = {
    {ovScreenBrfBriefing::c_mapLeftName, &ovItemImage::s_type},
    {ovScreenBrfBriefing::c_mapRightName, &ovItemImage::s_type},
    {ovScreenBrfBriefing::c_primaryMarkerName, &ovItemImageTransitioning::s_type},
    {ovScreenBrfBriefing::c_secondaryMarkerName, &ovItemImageTransitioning::s_type},
    {ovScreenBrfBriefing::c_primaryTextName, &ovItemTextBlockTyping::s_type},
    {ovScreenBrfBriefing::c_secondaryTextName, &ovItemTextBlockTyping::s_type},
    {ovScreenBrfBriefing::c_logoName, &ovItem3DSceneViewer::s_type},
    {ovScreenBrfBriefing::c_flashCardsName, &ovItemFlashCards::s_type},
};
const ovScreenItemNeed c_confirmItems[] = {{ovScreenBrfBriefingConfirm::c_menuName, &ovItemMenu::s_type}};

} // namespace

// The counts are written by hand and must match the lengths of the arrays above.
const ovScreenItemNeeds ovScreenBrfBriefing::c_items = {c_briefingItems, 8};
const ovScreenItemNeeds ovScreenBrfBriefingConfirm::c_items = {c_confirmItems, 1};

void ovScreenBrfBriefing::ExecTransition_MoveIn()
{
    const ovMetaGameLevel level = ovMetaGameTransientData::GetWholeLevel();
    // Only the five main levels have objectives.
    if (level < c_firstLevel || level >= c_firstLevel + c_levelCount)
        KSW_FATAL("ovScreenBrfBriefing::ExecTransition_MoveIn() -- level %d has no briefing\n", level);
    // The level after c_firstLevel gives index 2, so its texts are STR_NuclearObjectiveA and, at
    // index 3, STR_NuclearObjectiveB.
    const int index = (level - c_firstLevel) * 2;
    const bool forwards = Forwards();
    m_mapLeft = FetchItem<ovItemImage>(c_mapLeftName);
    m_mapRight = FetchItem<ovItemImage>(c_mapRightName);
    // Going forwards, the maps are visible during the move-in; coming backwards they stay hidden
    // until ExecTransition_Active shows them.
    SetVisible(m_mapLeft, forwards);
    SetVisible(m_mapRight, forwards);
    m_primaryMarker = FetchItem<ovItemImageTransitioning>(c_primaryMarkerName);
    m_secondaryMarker = FetchItem<ovItemImageTransitioning>(c_secondaryMarkerName);
    SetVisible(m_primaryMarker, false);
    SetVisible(m_secondaryMarker, false);
    m_primaryText = FetchItem<ovItemTextBlockTyping>(c_primaryTextName);
    m_secondaryText = FetchItem<ovItemTextBlockTyping>(c_secondaryTextName);
    m_primaryText->SetTextFromKey(kswString(c_ovScreenBrfBriefing_ObjectiveTextKey[index]));
    m_secondaryText->SetTextFromKey(kswString(c_ovScreenBrfBriefing_ObjectiveTextKey[index + 1]));
    m_logo = FetchItem<ovItem3DSceneViewer>(c_logoName);
    m_logo->AllowUserCameraControl(false);
    m_logo->SetVisible(false);
    m_flashCards = FetchItem<ovItemFlashCards>(c_flashCardsName);
    // All phase state is set again here because the same screen object can be entered more than
    // once, for instance when the player returns from the confirmation.
    m_waitingToActivate = true;
    m_movingOut = false;
    m_markerDelay = c_markerDelay;
    m_goToConfirmation = true;
    // Caps the music for the length of the briefing and leaves quieter settings alone. It goes
    // straight to the music manager, not through SetOptionFloat, so the player's stored volume
    // survives for the move-out to restore.
    if (ovOptions::GetOptionFloat(OptionMusicVolume) > c_musicVolumeLimit)
        ovMusicManager::SetMusicVolume(c_musicVolumeLimit);
}

void ovScreenBrfBriefing::ExecTransition_Active()
{
    SetVisible(m_mapLeft, true);
    SetVisible(m_mapRight, true);
}

void ovScreenBrfBriefing::ExecTransition_MoveOut()
{
    ovMusicManager::SetMusicVolume(ovOptions::GetOptionFloat(OptionMusicVolume));
    // Mirrors the move-in: forwards hides the maps as the screen leaves, backwards leaves them
    // visible.
    if (Forwards())
    {
        SetVisible(m_mapLeft, false);
        SetVisible(m_mapRight, false);
    }
    SetVisible(m_primaryMarker, false);
    SetVisible(m_secondaryMarker, false);
}

void ovScreenBrfBriefing::ExecTransition_Inactive()
{
    // The item pointers hold only from move-in to here. Update tests m_flashCards before using any
    // of them.
    m_mapLeft = m_mapRight = nullptr;
    m_primaryMarker = m_secondaryMarker = nullptr;
    m_primaryText = m_secondaryText = nullptr;
    m_logo = nullptr;
    m_flashCards = nullptr;
}

void ovScreenBrfBriefing::Update(float dt)
{
    qkScreen::Update(dt);
    if (!IsActiveNow() || m_flashCards == nullptr)
        return;
    // This countdown stands before the returns of the phases below, so it runs whichever phase the
    // briefing is in.
    if (m_markerDelay > 0.0f)
    {
        m_markerDelay -= dt;
        if (m_markerDelay < 0.0f)
        {
            SetVisible(m_primaryMarker, true);
            SetVisible(m_secondaryMarker, true);
            kswTraceOutput("ovScreenBrfBriefing -- the objective markers show\n");
        }
    }
    // Until the flash cards are ready the logo stays hidden and the return below keeps input from
    // being read, so the briefing cannot be skipped yet.
    if (m_waitingToActivate)
    {
        if (m_flashCards->ReadyToActivate())
        {
            // The animations are rewound before the logo is shown, so it does not first appear in
            // a pose left from an earlier viewing.
            m_logo->ResetAnimationsToStart();
            m_logo->SetVisible(true);
            if (bkAnimationActor* actor = m_logo->GetActor())
                actor->SetOrientation(mlQuaternionIdentity);
            m_waitingToActivate = false;
        }
        return;
    }
    if (m_movingOut)
    {
        // The screen stays until the flash cards report that they can leave. No input is read
        // meanwhile, so a second press cannot start the exit again.
        if (!m_flashCards->ReadyToMoveOut())
            return;
        m_movingOut = false;
        if (!Forwards())
            return;
        // Still true from move-in when the book finished by itself; the skip branch clears it, and
        // the flow then ends without asking for confirmation.
        if (m_goToConfirmation)
            GoTo("BriefingConfirmScreen");
        else
            SetTransition(qkTransition_MoveOut);
        return;
    }
    if (WasPressed(c_skipCommand))
    {
        kswTraceOutput("ovScreenBrfBriefing -- the briefing is skipped\n");
        Sound(ovSoundList::UI_Select);
        m_logo->SetVisible(false);
        // The chapters are stopped before their sounds are unloaded, so nothing is still playing
        // from them.
        m_flashCards->StopAllChapters();
        m_flashCards->UnloadSounds();
        // The moving-out phase above changes screen only when the direction is forwards, so it
        // must be set here.
        SetForwards(true);
        m_movingOut = true;
        m_goToConfirmation = false;
    }
    else if (WasPressed(c_refusedCommand))
        Sound(ovSoundList::UI_Invalid);
    else if (m_flashCards->BookFinished())
    {
        m_logo->SetVisible(false);
        m_flashCards->UnloadSounds();
        SetForwards(true);
        m_movingOut = true;
    }
}

void ovScreenBrfBriefingConfirm::ExecTransition_MoveIn()
{
    // Update reads its choices from this menu; until it is fetched, Poll returns None for the null
    // pointer.
    m_menu = FetchItem<ovItemMenu>(c_menuName);
}

void ovScreenBrfBriefingConfirm::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (!IsActiveNow())
        return;
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        return;
    case MenuEvent_Back:
        // Here Back is the ovScreenActs helper: it plays the cancel sound, resets the menu and
        // returns to the briefing with the direction set backwards.
        Back(*this, *m_menu, "BriefingScreen");
        return;
    case MenuEvent_Selection:
        break;
    }
    switch (m_menu->GetCurrentChoice())
    {
    // Choice 0 accepts: the screen moves out without naming a next one, which ends the flow.
    case 0:
        Sound(ovSoundList::UI_Select);
        SetForwards(true);
        SetTransition(qkTransition_MoveOut);
        break;
    case 1:
        Sound(ovSoundList::UI_Select);
        // Choice 1 replays the briefing. The menu is reset first so that it starts on choice 0
        // when the confirmation comes up again.
        m_menu->ResetCurrentChoice();
        Go(*this, "BriefingScreen", false);
        break;
    // A menu with more than two choices in the UI data would end up here, so each added choice
    // needs its own case.
    default:
        KSW_FATAL("ovScreenBrfBriefingConfirm::Update() -- Invalid menu choice");
    }
}
