#pragma once
// The registration list of the game's menu item classes, in the item factory's order.

#include "ui/OV_UISystem.h"

namespace ovUIItemList
{

inline constexpr int c_count = 33;
// The type strings in order, each with its class's registration once the class exists.
extern const ovUIFactoryEntry<qkItem> g_entries[c_count];

// Makes the list the one every UI system start-up runs.
void Install();

} // namespace ovUIItemList
