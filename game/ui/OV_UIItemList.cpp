/*
 * Ties the type strings that name menu items to the registration functions of their classes and
 * hands the table to the UI system. Each row pairs a string with ovUIRegisterClass instantiated
 * for one class over the qkItem base, which is why the header of every listed class is included
 * here. The table runs nothing by itself: Install passes it on, and the registrations run when a
 * UI system starts up. Adding an item class takes its header, a row and a higher c_count, with the
 * rows kept in the item factory's order.
 */
#include "game/ui/OV_UIItemList.h"

#include "game/ui/OV_Item3DScene.h"
#include "game/ui/OV_Item3DSceneViewer.h"
#include "game/ui/OV_ItemFlashCards.h"
#include "game/ui/OV_ItemHighScoreTable.h"
#include "game/ui/OV_ItemImage.h"
#include "game/ui/OV_ItemImageTransitioning.h"
#include "game/ui/OV_ItemLists.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemMenuMain.h"
#include "game/ui/OV_ItemMenuScrolling.h"
#include "game/ui/OV_ItemMenuStatic.h"
#include "game/ui/OV_ItemNameEntry.h"
#include "game/ui/OV_ItemOption.h"
#include "game/ui/OV_ItemSlideShow.h"
#include "game/ui/OV_ItemStatusBar.h"
#include "game/ui/OV_ItemText.h"
#include "game/ui/OV_ItemTextScrolling.h"
#include "game/ui/OV_ItemTextTransitioning.h"

namespace ovUIItemList
{

// An entry gets its registration (ovUIRegisterClass) with its class; null while the class does not exist.
const ovUIFactoryEntry<qkItem> g_entries[c_count] = {
    {"OVItem3DSceneAjents", &ovUIRegisterClass<ovItem3DSceneAjents, qkItem>},
    {"OVItem3DSceneModel", &ovUIRegisterClass<ovItem3DSceneModel, qkItem>},
    {"OVItem3DSceneViewer", &ovUIRegisterClass<ovItem3DSceneViewer, qkItem>},
    {"OVItemBGImage", &ovUIRegisterClass<ovItemBGImage, qkItem>},
    {"OVItemDummy", &ovUIRegisterClass<ovItemDummy, qkItem>},
    {"OVItemFlashCards", &ovUIRegisterClass<ovItemFlashCards, qkItem>},
    {"OVItemFadeInOut", &ovUIRegisterClass<ovItemFadeInOut, qkItem>},
    {"OVItemHeading", &ovUIRegisterClass<ovItemHeading, qkItem>},
    {"OVItemHighScoreTable", &ovUIRegisterClass<ovItemHighScoreTable, qkItem>},
    {"OVItemImage", &ovUIRegisterClass<ovItemImage, qkItem>},
    {"OVItemImageFading", &ovUIRegisterClass<ovItemImageFading, qkItem>},
    {"OVItemImageTransitioning", &ovUIRegisterClass<ovItemImageTransitioning, qkItem>},
    {"OVItemImageTransitioningSet", &ovUIRegisterClass<ovItemImageTransitioningSet, qkItem>},
    {"OVItemLabel", &ovUIRegisterClass<ovItemLabel, qkItem>},
    {"OVItemMenuMain", &ovUIRegisterClass<ovItemMenuMain, qkItem>},
    {"OVItemMenuNameEntry", &ovUIRegisterClass<ovItemMenuNameEntry, qkItem>},
    {"OVItemMenuScrolling", &ovUIRegisterClass<ovItemMenuScrolling, qkItem>},
    {"OVItemMenuSimple", &ovUIRegisterClass<ovItemMenuSimple, qkItem>},
    {"OVItemMenuStatic", &ovUIRegisterClass<ovItemMenuStatic, qkItem>},
    {"OVItemNameEntry", &ovUIRegisterClass<ovItemNameEntry, qkItem>},
    {"OVItemOptionSlider", &ovUIRegisterClass<ovItemOptionSlider, qkItem>},
    {"OVItemOptionText", &ovUIRegisterClass<ovItemOptionText, qkItem>},
    {"OVItemOptionToggle", &ovUIRegisterClass<ovItemOptionToggle, qkItem>},
    {"OVItemSlideShow", &ovUIRegisterClass<ovItemSlideShow, qkItem>},
    {"OVItemStatusBar", &ovUIRegisterClass<ovItemStatusBar, qkItem>},
    {"OVItemStringList", &ovUIRegisterClass<ovItemStringList, qkItem>},
    {"OVItemText", &ovUIRegisterClass<ovItemText, qkItem>},
    {"OVItemTextBlockTyping", &ovUIRegisterClass<ovItemTextBlockTyping, qkItem>},
    {"OVItemTextFlashing", &ovUIRegisterClass<ovItemTextFlashing, qkItem>},
    {"OVItemTextList", &ovUIRegisterClass<ovItemTextList, qkItem>},
    {"OVItemTextScrolling", &ovUIRegisterClass<ovItemTextScrolling, qkItem>},
    {"OVItemTextTransitioning", &ovUIRegisterClass<ovItemTextTransitioning, qkItem>},
    {"OVItemTextTransitioningWithCursor", &ovUIRegisterClass<ovItemTextTransitioningWithCursor, qkItem>},
};

// Has to be called before the UI system starts up, since start-up works through the list that is
// set at that moment.
void Install()
{
    // The length handed over is c_count and not a count of the rows, so the two must agree. With
    // the present 33 rows, a c_count of 34 would pass on one last entry with a null string and
    // null registration, while 32 would not compile. The table has static storage, so a pointer to
    // it stays valid for the whole run.
    ovUISystem::SetItemList({g_entries, c_count});
}

} // namespace ovUIItemList
