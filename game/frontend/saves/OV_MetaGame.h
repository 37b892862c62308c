#pragma once
// The meta-game's limits that the front end's items apply.

class ovMetaGame
{
public:
    static constexpr int c_saveGameNameMaxLength = 10;

    // The most characters of a save name.
    static int GetSaveGameNameMaxLength() { return c_saveGameNameMaxLength; }
};
