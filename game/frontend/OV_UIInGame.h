#pragma once
// The in-game menus (pause, options, quit). The menu screens are not built yet: the menus never
// open, so they leave the game's paused and active flags as they are (unpaused and active from the
// start-up on), and nothing is drawn.

#include "ui/OV_UISystem.h"

class ovUIInGame
{
public:
    ovUIInGame() = default;
    ~ovUIInGame() = default;
    ovUIInGame(const ovUIInGame&) = delete;
    ovUIInGame& operator=(const ovUIInGame&) = delete;

    // Starts the menus from the UI data of the type; converting: for a UI data conversion.
    void Startup(OVUISystemDataType type, bool converting);
    void Shutdown(bool converting) const;

    // One step of the menus; may change whether the game is paused and whether its world is live.
    void Update(bool& paused, bool& active) const;
    // Draws the open menus.
    void Render() const {}
};
