#pragma once
// The creatures' page of the in-game debug tools. It holds no controls yet: what it shows of the
// creatures joins it as the creature system grows it.

#include "game/shell/UT_DebugControls.h"

class utCreatureDebugScreen : public utDebugControlPage
{
    SP_DECLARE_TYPE(utCreatureDebugScreen)

public:
    // Named "Creature Debugger".
    utCreatureDebugScreen();
};
