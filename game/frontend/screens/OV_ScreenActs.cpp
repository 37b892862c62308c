/*
 * Small helpers that the menu screens call to answer input and to move through a flow. The
 * direction of travel is kept in the UI system rather than here, so SetForwards affects what other
 * screens read through Forwards. Most helpers quietly do nothing when the system, globe or item
 * they need is absent.
 */
#include "game/frontend/screens/OV_ScreenActs.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/screens/OV_Screen.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"
#include "ui/QK_System.h"

#include "support/KSW_Trace.h"

namespace ovScreenActs
{

void Sound(ovSoundList::soundIDlist id)
{
    ovUIItem::PlaySound(id);
}

void SetForwards(bool forwards)
{
    if (ovUISystem* system = ovUISystem::GetInstance())
        system->SetTransitionForwards(forwards);
}

bool Forwards()
{
    return ovUIItem::Forwards();
}

void Go(const ovScreen& screen, const char* next, bool forwards)
{
    // The direction is set before the screen change because screens read it in their transition
    // handlers, as the briefing does to decide when its maps show.
    SetForwards(forwards);
    screen.GoTo(next);
}

void EndFlow(ovScreen& screen)
{
    // The players' records exist only while the transient data is started (not before a title's flow).
    const int agent = ovMetaGameTransientData::IsStarted()
                          ? static_cast<int>(ovMetaGameTransientData::GetCharacter(0))
                          : -1;
    kswTraceOutput("%s -- the flow ends: mode %d, agent %d, sub-level %d\n", screen.GetName().c_str(),
                   static_cast<int>(ovMetaGameTransientData::GetMode()), agent,
                   static_cast<int>(ovMetaGameTransientData::GetSubLevel()));
    // Set before the move-out starts, so the screen's move-out handler already sees the forward
    // direction.
    SetForwards(true);
    screen.SetTransition(qkTransition_MoveOut);
}

void SetVisible(qkItem* item, bool visible)
{
    if (item == nullptr)
        return;
    const int flags = item->GetFlags();
    // Only the visible bit changes: flags of 6 become 7 when shown, and 7 becomes 6 when hidden.
    item->SetFlags(visible ? flags | qkItem::c_flagVisible : flags & ~qkItem::c_flagVisible);
}

ovUI3DManager* Globe()
{
    // Callers must test the result for null, as PlayGlobe does.
    return ovUI3DManager::IsStarted() ? ovUI3DManager::GetInstance() : nullptr;
}

void PlayGlobe(ovUI3DManagerAnim anim, bool forwards, float seconds)
{
    if (ovUI3DManager* globe = Globe())
        globe->PlayGlobeAnimation(anim, forwards, seconds);
}

void Back(const ovScreen& screen, ovItemMenu& menu, const char* to)
{
    Sound(ovSoundList::UI_Cancel);
    menu.ResetCurrentChoice();
    Go(screen, to, false);
}

void ResetMenuOn(const ovScreen& screen, const char* other, const char* menu)
{
    qkSystem* system = screen.GetParentSystem();
    // Looks the screen up by name in the same menu system, so the menu of a screen other than the
    // current one can be reset.
    qkScreen* found = system != nullptr ? system->GetScreen(kswString(other)) : nullptr;
    if (ovItemMenu* item = found != nullptr ? qkItemCast<ovItemMenu>(found->GetItem(menu)) : nullptr)
        item->ResetCurrentChoice();
}

MenuEvent Poll(ovItemMenu* menu)
{
    if (menu == nullptr)
        return MenuEvent_None;
    // When cancel and a selection fall in the same frame, cancel wins and the selection is not
    // even asked for. Since a null menu gives None, a caller that gets Back or Selection can use
    // its menu pointer without testing it.
    if (menu->WasCancelPressed())
        return MenuEvent_Back;
    if (menu->HasSelectionBeenMade())
        return MenuEvent_Selection;
    return MenuEvent_None;
}

} // namespace ovScreenActs
