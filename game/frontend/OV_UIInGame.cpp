/*
 * Gives the in-game menus empty start, stop and step bodies.
 */
#include "game/frontend/OV_UIInGame.h"

void ovUIInGame::Startup(OVUISystemDataType, bool) {}

void ovUIInGame::Shutdown(bool) const {}

void ovUIInGame::Update(bool&, bool&) const {}
