#pragma once
// The player's page of the in-game debug tools: the player's position, orientation, aim point, hit
// points and god mode, an optional sphere at the aim point, and a button that switches god mode.

#include "game/shell/UT_DebugControls.h"

class ovPlayerCreature;

class ovPlayerDebug : public utDebugControlPage
{
    SP_DECLARE_TYPE(ovPlayerDebug)

public:
    // Six blank lines, the static "OTHER OPTIONS" and the button "TOGGLE GOD MODE"; named "Player
    // creature debug page".
    ovPlayerDebug();
    ~ovPlayerDebug() override;

    // The base's, then the first player; with one, the flags cleared and its cone values read.
    void InitialiseData() override;
    // "Player Information", the player's rows (or "Player does not exist in game!"), then the page.
    void Render() override;
    // Switches the invulnerable option (god mode).
    void ToggleGodMode();

    ovPlayerCreature* GetPlayer() const { return m_player; }
    bool GetFlag(int index) const { return m_flags[index]; }
    // The second flag draws the aim sphere; no control of the page sets it.
    void SetShowAimSphere(bool show) { m_flags[1] = show; }
    float GetConeSlope() const { return m_coneSlope; }
    float GetConeApex() const { return m_coneApex; }
    float GetConeWidth() const { return m_coneWidth; }
    // Null: the page makes none.
    utDebugControl* GetValueControl(int index) const { return m_valueControls[index]; }

private:
    ovPlayerCreature* m_player = nullptr;
    bool m_flags[4] = {};
    // Value controls of the cone; the page makes none.
    utDebugControl* m_valueControls[3] = {};
    float m_coneSlope = 0.0f;
    float m_coneApex = 0.0f;
    float m_coneWidth = 0.0f;
};
