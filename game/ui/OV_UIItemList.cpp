#include "game/ui/OV_UIItemList.h"

#include "game/ui/OV_ItemImage.h"
#include "game/ui/OV_ItemImageTransitioning.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemMenuMain.h"
#include "game/ui/OV_ItemMenuStatic.h"
#include "game/ui/OV_ItemNameEntry.h"
#include "game/ui/OV_ItemOption.h"
#include "game/ui/OV_ItemStatusBar.h"
#include "game/ui/OV_ItemText.h"

namespace ovUIItemList
{

// An entry gets its registration (ovUIRegisterClass) with its class; null while the class does not exist.
const ovUIFactoryEntry<qkItem> g_entries[c_count] = {
    {"OVItem3DSceneAjents", nullptr},
    {"OVItem3DSceneModel", nullptr},
    {"OVItem3DSceneViewer", nullptr},
    {"OVItemBGImage", &ovUIRegisterClass<ovItemBGImage, qkItem>},
    {"OVItemDummy", nullptr},
    {"OVItemFlashCards", nullptr},
    {"OVItemFadeInOut", &ovUIRegisterClass<ovItemFadeInOut, qkItem>},
    {"OVItemHeading", &ovUIRegisterClass<ovItemHeading, qkItem>},
    {"OVItemHighScoreTable", nullptr},
    {"OVItemImage", &ovUIRegisterClass<ovItemImage, qkItem>},
    {"OVItemImageFading", &ovUIRegisterClass<ovItemImageFading, qkItem>},
    {"OVItemImageTransitioning", &ovUIRegisterClass<ovItemImageTransitioning, qkItem>},
    {"OVItemImageTransitioningSet", &ovUIRegisterClass<ovItemImageTransitioningSet, qkItem>},
    {"OVItemLabel", nullptr},
    {"OVItemMenuMain", &ovUIRegisterClass<ovItemMenuMain, qkItem>},
    {"OVItemMenuNameEntry", &ovUIRegisterClass<ovItemMenuNameEntry, qkItem>},
    {"OVItemMenuScrolling", nullptr},
    {"OVItemMenuSimple", &ovUIRegisterClass<ovItemMenuSimple, qkItem>},
    {"OVItemMenuStatic", &ovUIRegisterClass<ovItemMenuStatic, qkItem>},
    {"OVItemNameEntry", &ovUIRegisterClass<ovItemNameEntry, qkItem>},
    {"OVItemOptionSlider", &ovUIRegisterClass<ovItemOptionSlider, qkItem>},
    {"OVItemOptionText", nullptr},
    {"OVItemOptionToggle", &ovUIRegisterClass<ovItemOptionToggle, qkItem>},
    {"OVItemSlideShow", nullptr},
    {"OVItemStatusBar", &ovUIRegisterClass<ovItemStatusBar, qkItem>},
    {"OVItemStringList", nullptr},
    {"OVItemText", &ovUIRegisterClass<ovItemText, qkItem>},
    {"OVItemTextBlockTyping", nullptr},
    {"OVItemTextFlashing", &ovUIRegisterClass<ovItemTextFlashing, qkItem>},
    {"OVItemTextList", nullptr},
    {"OVItemTextScrolling", nullptr},
    {"OVItemTextTransitioning", nullptr},
    {"OVItemTextTransitioningWithCursor", nullptr},
};

void Install()
{
    ovUISystem::SetItemList({g_entries, c_count});
}

} // namespace ovUIItemList
