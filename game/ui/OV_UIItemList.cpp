#include "game/ui/OV_UIItemList.h"

#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemMenuStatic.h"
#include "game/ui/OV_ItemOption.h"
#include "game/ui/OV_ItemStatusBar.h"

namespace ovUIItemList
{

// An entry gets its registration (ovUIRegisterClass) with its class; null while the class does not exist.
const ovUIFactoryEntry<qkItem> g_entries[c_count] = {
    {"OVItem3DSceneAjents", nullptr},
    {"OVItem3DSceneModel", nullptr},
    {"OVItem3DSceneViewer", nullptr},
    {"OVItemBGImage", nullptr},
    {"OVItemDummy", nullptr},
    {"OVItemFlashCards", nullptr},
    {"OVItemFadeInOut", nullptr},
    {"OVItemHeading", nullptr},
    {"OVItemHighScoreTable", nullptr},
    {"OVItemImage", nullptr},
    {"OVItemImageFading", nullptr},
    {"OVItemImageTransitioning", nullptr},
    {"OVItemImageTransitioningSet", nullptr},
    {"OVItemLabel", nullptr},
    {"OVItemMenuMain", nullptr},
    {"OVItemMenuNameEntry", nullptr},
    {"OVItemMenuScrolling", nullptr},
    {"OVItemMenuSimple", &ovUIRegisterClass<ovItemMenuSimple, qkItem>},
    {"OVItemMenuStatic", &ovUIRegisterClass<ovItemMenuStatic, qkItem>},
    {"OVItemNameEntry", nullptr},
    {"OVItemOptionSlider", &ovUIRegisterClass<ovItemOptionSlider, qkItem>},
    {"OVItemOptionText", nullptr},
    {"OVItemOptionToggle", &ovUIRegisterClass<ovItemOptionToggle, qkItem>},
    {"OVItemSlideShow", nullptr},
    {"OVItemStatusBar", &ovUIRegisterClass<ovItemStatusBar, qkItem>},
    {"OVItemStringList", nullptr},
    {"OVItemText", nullptr},
    {"OVItemTextBlockTyping", nullptr},
    {"OVItemTextFlashing", nullptr},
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
