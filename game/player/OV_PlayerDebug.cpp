/*
 * Builds a debug page that shows the player's live state and can switch god mode. InitialiseData
 * looks up the player and keeps a pointer the page doesn't own; Render then reads position, aim
 * and health through it on each call. The button changes a shared option, not the player, so it
 * works without one, and the damage code sees the change at the next hit.
 */
#include "game/player/OV_PlayerDebug.h"

#include "game/creatures/OV_ScriptRoutines.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/shell/UT_DebugText.h"
#include "game/shell/UT_NotificationButton.h"

#include "support/SP_Wireframe.h"

namespace
{

constexpr int c_playerDebugBlankLines = 6;
const spColor c_playerDebugText = spColorYellow;

} // namespace

ovPlayerDebug::ovPlayerDebug()
{
    utDebugScreenCreationHelper helper(this);
    for (int i = 0; i < c_playerDebugBlankLines; ++i)
        ++helper;
    helper.Static("OTHER OPTIONS");
    new utNotificationButton<ovPlayerDebug>(this, &ovPlayerDebug::ToggleGodMode, "TOGGLE GOD MODE", helper);
    SetName("Player creature debug page");
}

ovPlayerDebug::~ovPlayerDebug() = default;

void ovPlayerDebug::ToggleGodMode()
{
    ovOptions::SetOptionBool(OptionInvulnerable, !ovOptions::GetOptionBool(OptionInvulnerable));
}

void ovPlayerDebug::InitialiseData()
{
    // The base class goes first, and with no player the flags and cone values keep what they held
    // before.
    utDebugControlPage::InitialiseData();
    m_player = ovScriptRoutines::GetPlayer();
    if (m_player == nullptr)
        return;
    for (bool& flag : m_flags)
        flag = false;
    // The cone values are copied once, so later changes to the player's cone don't reach the page
    // until this runs again.
    m_player->GetTargetConeInformation(m_coneSlope, m_coneApex);
    m_coneWidth = m_player->GetPlayerOptions().GetConeWidth();
}

void ovPlayerDebug::Render()
{
    if (utDebugText* text = utDebugText::GetInstance())
    {
        text->Print(0, 1, spColorWhite, "Player Information");
        // Position, orientation and aim are read afresh here, unlike the cone values.
        if (m_player != nullptr)
        {
            const mlVector3D position = m_player->GetPosition();
            const mlQuaternion orientation = m_player->GetOrientation();
            const mlVector3D target = m_player->GetPlayersTargetPosition();
            text->Print(0, 3, c_playerDebugText, "Position (xyz):            %.2f %.2f %.2f", position.x, position.y,
                        position.z);
            text->Print(0, 4, c_playerDebugText, "Orientation (wxyz):        %.2f %.2f %.2f %.2f", orientation.w,
                        orientation.x, orientation.y, orientation.z);
            text->Print(0, 5, c_playerDebugText, "Target Position (xyz):     %.2f %.2f %.2f", target.x, target.y,
                        target.z);
            text->Print(0, 7, c_playerDebugText, "Hit points:         %2f", m_player->GetCurrentHealth());
            text->Print(0, 8, c_playerDebugText, "Is Invulnerable (GOD MODE!): %s",
                        ovOptions::GetOptionBool(OptionInvulnerable) ? "true" : "false");
        }
        else
            text->Print(0, 3, c_playerDebugText, "Player does not exist in game!");
    }
    // Outside the text block, so the sphere is drawn even when there is no debug text to print
    // with.
    if (m_player != nullptr && m_flags[1])
    {
        spWireframe::SetColor(spColorBlue);
        spWireframe::RenderSphere(m_player->GetPlayersTargetPosition(), 1.0f);
    }
    utDebugControlPage::Render();
}
