#pragma once
// The new-game screens of the title and pre-game flows: check that a PS2 memory card is in the chosen
// port, make the save position's directory and write the options, the game, the high-score table and,
// last, the save name, one card request at a time. Success shows for two seconds; a missing card or a
// failure shows its text over a menu to try again or leave without the save. The UI data's string list
// names the next screen and the previous one (cancel on the error menu).

#include "game/frontend/screens/OV_ScreenSaving.h"

class ovScreenNewGame : public ovScreenSaving
{
protected:
    void UpdateStep() override;
    void Saved(ovMetaGameSaveGamePos position) const override;
    // Title: the flow ends, forwards after the save; pre-game: back to the list's next screen.
    void Leave(bool success) override;

private:
    bool m_cleared = false; // a half-written position was cleared in this attempt
};

class ovScreenTitMemGameNewGame : public ovScreenClass<ovScreenTitMemGameNewGame, ovScreenNewGame>
{
public:
    static const kswString s_type;
    static const ovScreenSavingFlow c_flow;
    static const ovScreenItemNeeds c_items;

protected:
    const ovScreenSavingFlow& Flow() const override { return c_flow; }
};

class ovScreenPrGMemGameNewGame : public ovScreenClass<ovScreenPrGMemGameNewGame, ovScreenNewGame>
{
public:
    static const kswString s_type;
    static const ovScreenSavingFlow c_flow;
    static const ovScreenItemNeeds c_items;

protected:
    const ovScreenSavingFlow& Flow() const override { return c_flow; }
};
