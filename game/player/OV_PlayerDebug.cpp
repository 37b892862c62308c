#include "game/player/OV_PlayerDebug.h"

ovPlayerDebug::ovPlayerDebug()
{
    SetName("Player creature debug page");
}
