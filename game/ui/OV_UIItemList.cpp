#include "game/ui/OV_UIItemList.h"

namespace ovUIItemList
{

// No class of the list exists yet: an entry gets its registration (ovUIRegisterClass) with its class.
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
    {"OVItemMenuSimple", nullptr},
    {"OVItemMenuStatic", nullptr},
    {"OVItemNameEntry", nullptr},
    {"OVItemOptionSlider", nullptr},
    {"OVItemOptionText", nullptr},
    {"OVItemOptionToggle", nullptr},
    {"OVItemSlideShow", nullptr},
    {"OVItemStatusBar", nullptr},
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
