#pragma once
// What the menu screens of the pre-game, briefing and post-game flows do alike: answer with a UI sound,
// go to a screen of their menu system forwards or backwards, end their flow by moving out, show and hide
// items, steer the pre-game globe when it runs, and read what their menu reported this frame.

#include "game/sound/OV_SoundList.h"
#include "game/ui/OV_UI3DManager.h"

class ovItemMenu;
class ovScreen;
class qkItem;

namespace ovScreenActs
{

// What the menu item reported since the last frame.
enum MenuEvent
{
    MenuEvent_None,
    MenuEvent_Back,
    MenuEvent_Selection,
};

// At the origin with priority 5; fatal without a one-shot player.
void Sound(ovSoundList::soundIDlist id);
void SetForwards(bool forwards);
bool Forwards();
// Sets the direction, then the screen's menu system goes to the screen.
void Go(const ovScreen& screen, const char* next, bool forwards);
// Forwards, and the screen moves out with no next screen: the menus fall inactive and the flow ends;
// traced with the mode, player 0's agent and the sub-level.
void EndFlow(ovScreen& screen);
// Bit 0 of the item's flags; nothing for null.
void SetVisible(qkItem* item, bool visible);
// The pre-game globe, null while it is not running.
ovUI3DManager* Globe();
// The globe animation over the seconds, when the globe runs.
void PlayGlobe(ovUI3DManagerAnim anim, bool forwards, float seconds);
// UI_Cancel, the menu back on its first choice, and backwards to the screen.
void Back(const ovScreen& screen, ovItemMenu& menu, const char* to);
// The menu item of the screen of the menu system goes back to its first choice; nothing when either
// is missing.
void ResetMenuOn(const ovScreen& screen, const char* other, const char* menu);
// Back before a selection; none for a null menu.
MenuEvent Poll(ovItemMenu* menu);

} // namespace ovScreenActs
