#pragma once
// The mission briefing before the first sub-level of each main level: the briefing screen shows the
// level's map in two halves, the objectives typed out with their markers, the spinning logo and the
// flash-card presentation with its voice; the confirmation screen ends the briefing or plays it again.

#include "game/frontend/screens/OV_Screen.h"

class ovItem3DSceneViewer;
class ovItemFlashCards;
class ovItemImage;
class ovItemImageTransitioning;
class ovItemMenu;
class ovItemTextBlockTyping;

class ovScreenBrfBriefing : public ovScreenClass<ovScreenBrfBriefing, ovScreen>
{
public:
    static const kswString s_type;
    static constexpr char c_mapLeftName[] = "BackgroundMapLeftHalf";
    static constexpr char c_mapRightName[] = "BackgroundMapRightHalf";
    static constexpr char c_primaryMarkerName[] = "PrimaryObjectiveMarker";
    static constexpr char c_secondaryMarkerName[] = "SecondaryObjectiveMarker";
    static constexpr char c_primaryTextName[] = "TextObjectivePrimary";
    static constexpr char c_secondaryTextName[] = "TextObjectiveSecondary";
    static constexpr char c_logoName[] = "SpinningORVLogoScene";
    static constexpr char c_flashCardsName[] = "FlashCardsItem";
    static constexpr int32_t c_firstLevel = 7;
    static constexpr int32_t c_levelCount = 5;
    static constexpr float c_markerDelay = 1.5f;
    static constexpr float c_musicVolumeLimit = 0.25f;
    // Per main level its primary and secondary objective's key.
    static const char* const c_ovScreenBrfBriefing_ObjectiveTextKey[c_levelCount * 2];
    static const ovScreenItemNeeds c_items;

    // The map halves show going forwards and hide coming back; the markers hide; the objectives take
    // the level's texts (fatal naming a level outside 7 to 11); the logo hides; music above 0.25 is
    // held at 0.25.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override;
    // The music volume comes back from the options; the markers (and going forwards the map) hide.
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;
    // While active: the markers after 1.5 s; the logo once the cards are ready; start skips to the
    // end without the confirmation; the end of the cards leads to the confirmation.
    void Update(float dt) override;

    float GetMarkerDelay() const { return m_markerDelay; }
    bool IsWaitingToActivate() const { return m_waitingToActivate; }
    bool IsMovingOut() const { return m_movingOut; }
    bool GetGoToConfirmation() const { return m_goToConfirmation; }

private:
    ovItemImage* m_mapLeft = nullptr;
    ovItemImage* m_mapRight = nullptr;
    ovItemImageTransitioning* m_primaryMarker = nullptr;
    ovItemImageTransitioning* m_secondaryMarker = nullptr;
    ovItemTextBlockTyping* m_primaryText = nullptr;
    ovItemTextBlockTyping* m_secondaryText = nullptr;
    ovItem3DSceneViewer* m_logo = nullptr;
    ovItemFlashCards* m_flashCards = nullptr;
    bool m_waitingToActivate = false;
    bool m_movingOut = false;
    float m_markerDelay = -1.0f;
    bool m_goToConfirmation = true;
};

class ovScreenBrfBriefingConfirm : public ovScreenClass<ovScreenBrfBriefingConfirm, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "BriefingConfirmMenu";
    static const ovScreenItemNeeds c_items;

    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override { m_menu = nullptr; }
    // Choice 0 ends the briefing; choice 1 and back play it again.
    void Update(float dt) override;

private:
    ovItemMenu* m_menu = nullptr;
};
