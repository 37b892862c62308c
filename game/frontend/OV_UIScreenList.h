#pragma once
// The registration list of the game's menu screen classes, in the screen factory's order.

#include "ui/OV_UISystem.h"

struct ovScreenItemNeeds;

namespace ovUIScreenList
{

inline constexpr int c_count = 66;
// The type strings in order, each with its class's registration once the class exists.
extern const ovUIFactoryEntry<qkScreen> g_entries[c_count];

// Makes the list the one every UI system start-up runs.
void Install();

// The items the screen class of the type string fetches by name; null for a class that fetches none
// (or is not listed yet). A screen class that fetches items adds its row here.
const ovScreenItemNeeds* FindItemNeeds(const kswString& type);

} // namespace ovUIScreenList
