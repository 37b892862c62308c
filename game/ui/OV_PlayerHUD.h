#pragma once
// The player's head-up display. Its elements are not built yet: it updates and draws nothing.

class ovPlayerCreature;

class ovPlayerHUD
{
public:
    ovPlayerHUD() = default;
    ~ovPlayerHUD() = default;
    ovPlayerHUD(const ovPlayerHUD&) = delete;
    ovPlayerHUD& operator=(const ovPlayerHUD&) = delete;

    // One live simulation step.
    void Update(float) {}
    // Draws the display over the views.
    void Render() {}
    // Back to its start state (level reset).
    void Restart() {}
    // The player the display shows as the index's.
    void SetPlayer(int, ovPlayerCreature*) {}
};
