#pragma once
// A game whose head-up display exists (ovGame::s_instance while it lives), for creatures that show
// the boss health bar.

#include "game/core/OV_Game.h"
#include "game/ui/OV_HUDElements2D.h"
#include "game/ui/OV_PlayerHUD.h"

namespace ovTest
{

class HudGame : public ovGame
{
public:
    HudGame() { m_hud = new ovPlayerHUD; }
    ~HudGame() override
    {
        delete m_hud;
        m_hud = nullptr;
    }
    // The creature the boss health bar shows, or null.
    ovCreatureBase* Boss() const { return m_hud->GetRenderer()->GetElements()->GetBoss(); }
};

} // namespace ovTest
