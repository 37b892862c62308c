#pragma once
// The start-up films phase: the movie player full screen under the console's broadcast standard,
// one film per Play, skipped by input command 15.

class ovInputManager;
class spmpeg;

class ovFMV
{
public:
    static constexpr int c_skipCommand = 15;

    // Makes the phase's input manager and the player for the broadcast standard; another standard than
    // NTSC (0) or PAL (1) is fatal.
    static void Startup();
    // Plays one film of the game's file name space to its end or its skip; returns at once when the
    // file cannot be opened.
    static void Play(const char* fileName);
    // Deletes the player and the input manager.
    static void Shutdown();
    // The player's skip poll.
    static void CallBack(bool& skip);

    static spmpeg* GetPlayer() { return s_player; }

private:
    static spmpeg* s_player;
    static ovInputManager* s_inputManager;
};
