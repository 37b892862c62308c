/*
 * Draws a debug page whose overlays are rebuilt from live game state on each Render. The button
 * only flips a flag through DisplayInfo; the next Render reads it and has FindLabels walk the
 * active creatures, measuring them from the first view's camera. The log panel hangs on a second
 * flag, which the input check in RenderLog flips. No labels are kept between frames, so a creature
 * that leaves the active list drops out of the next draw.
 */
#include "game/frontend/UT_CreatureDebugScreen.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/particles/OV_PickUtil.h"
#include "game/shell/UT_CreatureDebugger.h"
#include "game/shell/UT_DebugControlsDisplay.h"
#include "game/shell/UT_DebugRenderHelper.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneUtil.h"

#include "shell/UT_DebugInputManager.h"

#include "support/KSW_String.h"
#include "support/KSW_Trace.h"

namespace
{

constexpr spColor c_white(1.0f, 1.0f, 1.0f, 1.0f);
constexpr spColor c_logColour(1.0f, 1.0f, 0.5f, 1.0f);

// The translation of the first view's camera; the origin without one.
mlVector3D ViewerPosition()
{
    const ovGame* game = ovGame::s_instance;
    // A missing game, view or camera gives the origin, so callers need no check, but distances are
    // then measured from the world's origin.
    if (game == nullptr || game->GetViewCount() <= 0 || game->GetView(0) == nullptr ||
        game->GetView(0)->GetCamera() == nullptr)
        return mlVector3D(0.0f, 0.0f, 0.0f);
    return spSceneUtil::GetWorldSpacePosition(game->GetView(0)->GetCamera());
}

} // namespace

utCreatureDebugScreen::utCreatureDebugScreen()
{
    SetName("Creature Debugger");
    m_button = new utNotificationButton<utCreatureDebugScreen>(utForceUppercase("Display Info"), *this,
                                                               &utCreatureDebugScreen::DisplayInfo);
    m_button->SetTopLeft(mlVector2D(20.0f, 360.0f));
    m_button->SetBottomRight(mlVector2D(150.0f, 340.0f));
    m_button->SetParent(this, spSceneNode::c_last);
}

void utCreatureDebugScreen::DisplayInfo()
{
    m_displayInfo = !m_displayInfo;
    kswTraceOutput("utCreatureDebugScreen -- the creatures' labels are %s\n",
                   m_displayInfo ? "shown" : "hidden");
}

void utCreatureDebugScreen::Render()
{
    // The base page is drawn even without a render device instance; only the overlays below need
    // one.
    utDebugControlPage::Render();
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    device->SetRenderState(spRenderState_PixelBlendMode, 2);
    device->SetRenderState(spRenderState_TextureBlendMode, 2);
    device->SetMaterial(spMaterialDefault);
    device->SetTexture(0, nullptr);
    if (m_displayInfo)
        RenderLabels();
    if (m_showLog)
        RenderLog();
}

std::vector<utCreatureDebugScreen::Label> utCreatureDebugScreen::FindLabels(ovCreatureBase* first,
                                                                            const mlVector3D& viewer,
                                                                            const spSceneDisplay& display)
{
    std::vector<Label> labels;
    for (ovCreatureBase* creature = first; creature != nullptr; creature = creature->GetNextActive())
    {
        const mlVector3D position = creature->GetPosition();
        const mlVector3D offset = position - viewer;
        // The product of the offset with itself is its squared length, so no square root is
        // needed. An offset of (12, 0, 16) gives 144 + 256 = 400, which is not below 20 * 20, so a
        // creature at exactly 20 gets no label.
        if (offset * offset >= c_labelDistance * c_labelDistance)
            continue;
        mlVector2D screen;
        // A position that does not project onto the display is dropped here. One that lands on
        // (320, 200) has its text start at (270, 195).
        if (ovPickUtil::WorldToScreenCoord(display, position, screen))
            labels.push_back({screen.x - 50.0f, screen.y - 5.0f, creature->GetPlacementId()});
    }
    return labels;
}

void utCreatureDebugScreen::RenderLabels() const
{
    const spSceneDisplay* display = utDebugRenderHelper::GetSceneDisplay();
    if (display == nullptr)
        return;
    for (const Label& label :
         FindLabels(ovCreatureSystem::GetFirstActiveCreature(), ViewerPosition(), *display))
        utDebugRenderHelper::Print(label.x, label.y, c_white, true, "Marrow ID: %d", label.id);
}

void utCreatureDebugScreen::RenderLog()
{
    if (const utCreatureDebugger* log = utCreatureDebugger::GetInstance())
        for (int i = 0; i < log->GetLineCount(); ++i)
            utDebugRenderHelper::Print(20.0f, 100.0f + 14.0f * static_cast<float>(i), c_logColour, true,
                                       "%10u %s", log->GetTime(i), log->GetLine(i).c_str());
    const utDebugInputManager* input = utDebugControlsDisplay::GetController();
    // Render comes here only while the log is shown, so a press seen here hides it; SetShowLog
    // turns it on.
    if (input != nullptr && input->WasPressed(static_cast<ovInputPart>(1)))
    {
        m_showLog = !m_showLog;
        m_button->SetPressed(m_showLog);
    }
}
