#pragma once
// The player's page of the in-game debug tools. It holds no controls yet: the player's own switches
// join it as the player grows them.

#include "game/shell/UT_DebugControls.h"

class ovPlayerDebug : public utDebugControlPage
{
    SP_DECLARE_TYPE(ovPlayerDebug)

public:
    // Named "Player creature debug page".
    ovPlayerDebug();
};
