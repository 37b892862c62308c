#pragma once
// The in-game menus over the running game: pause (start on the pad), quit and the controller-missing
// screen. Opening one switches the input to the front end's commands, stops vibration, mutes the
// game's sounds and stops the music; when the menus close, all of it comes back and play resumes.

#include "render/device/SP_RenderDevice.h"

#include "ui/OV_UISystem.h"

class spxFont;

class ovUIInGame
{
public:
    static constexpr char c_dataFile[] = "/userinterface/uidata/ingame/00ingame";
    static constexpr char c_fontName[] = "bankgothic";
    // The pause command of the game's input mode (start).
    static constexpr int32_t c_pauseCommand = 40;

    ovUIInGame() = default;
    ~ovUIInGame() = default;
    ovUIInGame(const ovUIInGame&) = delete;
    ovUIInGame& operator=(const ovUIInGame&) = delete;

    // The menus from the UI data of the type, no screen entered; converting loads no resources.
    void Startup(OVUISystemDataType type, bool converting);
    void Shutdown(bool converting) const;
    // Fatal: writing UI data is not part of this build.
    void SaveUIData(OVUISystemDataType type) const;

    // One step of dt seconds: opens the pause menu or the controller-missing screen, runs the open
    // menus and resumes play when they close; changes whether the game is paused and active.
    void Update(bool& paused, bool& active, float dt) const;
    // The game darkened, then the open menus at the display's scale.
    void Render() const;

private:
    // Front-end input, no vibration, the game's sounds muted, the music stopped.
    static void Hold();
    // The input mode before, the sounds and the music back.
    static void Resume();

    spxFont* m_font = nullptr;
    spScreenVertex m_darken[2];
};
