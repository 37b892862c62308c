/*
 * Holds and resumes play around the in-game menus and draws them over the darkened game. Update is
 * a small state machine over two flags the caller owns: play runs while active and not paused, the
 * menus run while paused and active, and the controller-missing screen runs while neither is set.
 * Hold is called on each way out of play and Resume on each way back, so the two stay paired.
 * Startup must come first, since it loads the UI data and sets the corners that Render darkens
 * with.
 */
#include "game/frontend/flows/OV_UIInGame.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/frontend/screens/OV_ScreenInGame.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_MusicManager.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "shell/OV_InputManager.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/fonts/SP_FontManager.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

namespace
{

// The size the menus are laid out for. Render scales from it to the display: a 1280 by 448 mode
// gives 2.0 across and 1.0 down.
constexpr float c_menuWidth = 640.0f;
constexpr float c_menuHeight = 448.0f;

// Both players must exist, unlike the music manager, which Hold and Resume skip when there is
// none.
void SoundPlayersMuted(bool mute)
{
    if (ovLoopingSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovLoopingSoundPlayer::s_instance->MuteNonUISounds(mute, -1);
    ovOneShotSoundPlayer::s_instance->MuteAllSounds(mute);
}

} // namespace

void ovUIInGame::Startup(OVUISystemDataType type, bool converting)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    const spDisplayModeInfo mode = device != nullptr ? device->GetDisplayModeInfo(-1) : spDisplayModeInfo{};
    // Two opposite corners in display pixels. They are taken once here, while Render reads the
    // display mode again for its scale.
    m_darken[0] = spScreenVertex{0.0f, static_cast<float>(mode.m_height), c_transparentBlack, 0.0f, 0.0f};
    m_darken[1] = spScreenVertex{static_cast<float>(mode.m_width), 0.0f, c_transparentBlack, 0.0f, 0.0f};
    ovUISystem::Startup(kswString(c_dataFile), type, kswString(), !converting);
    // The font is loaded only when not converting, so Shutdown needs the same flag to keep load
    // and unload paired.
    if (!converting)
        m_font = spxFontManager::LoadFont(c_fontName);
}

void ovUIInGame::Shutdown(bool converting) const
{
    if (!converting)
        spxFontManager::UnloadFont(c_fontName);
    ovUISystem::Shutdown(!converting);
}

void ovUIInGame::SaveUIData(OVUISystemDataType) const
{
    KSW_FATAL("ovUIInGame::SaveUIData() -- Save not supported in LEAN_AND_MEAN build");
}

void ovUIInGame::Hold()
{
    ovInputManager* input = ovInputManager::GetInstance();
    if (input != nullptr)
    {
        input->SetCommandMode(ovInputCmdMode_FrontEnd);
        input->StopAllVibrating();
    }
    SoundPlayersMuted(true);
    if (ovMusicManager* music = ovMusicManager::Instance())
        music->Stop();
}

void ovUIInGame::Resume()
{
    // Depends on the previous mode still being the one Hold replaced, so no other mode switch may
    // come between the two.
    if (ovInputManager* input = ovInputManager::GetInstance())
        input->SetCommandMode(input->GetPrevCommandMode());
    SoundPlayersMuted(false);
    if (ovMusicManager* music = ovMusicManager::Instance())
        music->Play();
}

void ovUIInGame::Update(bool& paused, bool& active, float dt) const
{
    ovUISystem* ui = ovUISystem::GetInstance();
    const ovInputManager* input = ovInputManager::GetInstance();
    if (ui == nullptr || input == nullptr)
        return;
    const bool connected = input->IsControllerConnected(-1);
    // The controller-missing screen is open. It closes on the connection alone, without asking
    // whether the UI system is still active.
    if (!paused && !active)
    {
        ui->Update(dt);
        if (connected)
        {
            Resume();
            active = true;
            kswTraceOutput("ovUIInGame -- controller back: play resumes\n");
        }
    }
    else if (!paused && !connected)
    {
        // During a cut-scene the loss is ignored and tested again on the next call, so the screen
        // opens after the scene if the controller is still gone.
        if (ovCutSceneSystem::CutSceneActive())
            return;
        kswTraceOutput("ovUIInGame -- no controller: play held\n");
        Hold();
        ui->GoToScreen(kswString(ovScreenInGControllerMissing::c_screenName));
        active = false;
    }
    else if (paused && active)
    {
        // A controller pulled out while paused is not acted on here; the menus simply go on.
        ui->Update(dt);
        if (!ui->IsActive())
        {
            Resume();
            paused = false;
            kswTraceOutput("ovUIInGame -- menus closed: play resumes\n");
        }
    }
    else if (!paused)
    {
        // Not opened while a mode change is pending, since Hold switches the mode itself and
        // Resume later returns to the previous one.
        if (input->WasPressed(-1, c_pauseCommand) && input->GetCommandMode() != ovInputCmdMode_ConfigMenu &&
            !input->IsCommandModeChangePending())
        {
            kswTraceOutput("ovUIInGame -- paused\n");
            Hold();
            ui->GoToScreen(kswString(ovScreenInGPause::c_screenName));
            paused = true;
        }
    }
}

void ovUIInGame::Render() const
{
    ovUISystem* ui = ovUISystem::GetInstance();
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (ui == nullptr || device == nullptr)
        return;
    spImmediate::SetTexture(nullptr);
    spImmediate::SetBlendMode(1);
    // Drawn before the screen-space transform is turned on, because its corners are already in
    // display pixels.
    spImmediate::RenderRect(m_darken[0], m_darken[1]);
    const float scaleX = device->GetRenderValue(spRenderValue_ScreenScaleX);
    const float scaleY = device->GetRenderValue(spRenderValue_ScreenScaleY);
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    device->SetRenderValue(spRenderValue_ScreenScaleX, static_cast<float>(mode.m_width) / c_menuWidth);
    device->SetRenderValue(spRenderValue_ScreenScaleY, static_cast<float>(mode.m_height) / c_menuHeight);
    device->SetRenderOption(spRenderOption_ScreenSpaceTransform, true);
    ui->Render();
    // Both scales go back to their saved values, but the transform is switched off whatever it was
    // before.
    device->SetRenderValue(spRenderValue_ScreenScaleX, scaleX);
    device->SetRenderValue(spRenderValue_ScreenScaleY, scaleY);
    device->SetRenderOption(spRenderOption_ScreenSpaceTransform, false);
}
