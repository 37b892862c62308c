#include "game/frontend/UT_CreatureDebugScreen.h"

utCreatureDebugScreen::utCreatureDebugScreen()
{
    SetName("Creature Debugger");
}
