/*
 * Runs a front-end phase from start-up to shutdown, with the phase's constant table and its
 * service flags deciding which subsystems take part. StartupFlow brings up the display, language,
 * optional services, sound and the UI system, then goes to the screen that FirstScreen picks. Each
 * frame ExecuteSimulations advances input, UI and sound and may end the phase, while RenderFrame
 * draws the scene and the menus over it. ShutdownFlow must be called with the same converting flag
 * and takes down what StartupFlow made. The derived phases at the end supply only their tables,
 * data paths and first screens.
 */
#include "game/frontend/flows/OV_UIFlowExecutor.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_GameDebugTools.h"
#include "game/core/OV_Language.h"
#include "game/core/OV_LoadingBar.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_ShaderUtil.h"
#include "game/materials/OV_TextureSource.h"
#include "game/shell/UT_DebugText.h"
#include "game/shell/UT_MemoryNazi.h"
#include "game/shell/UT_SafeArea.h"
#include "game/sound/OV_MissionBriefingPlayer.h"
#include "game/sound/OV_MusicManager.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/ui/OV_UI3DManager.h"

#include "ui/QK_Screen.h"
#include "ui/QK_System.h"

#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/UT_TweakersManager.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"

#include "files/DK_Dictionary.h"
#include "files/HR_FileStream.h"

#include "sound/CT3_AudioDevice.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Memory.h"
#include "support/KSW_Processor.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"
#include "support/SP_Color.h"
#include "support/UT_RegionAndBroadcast.h"

// One switch for all phases: while it is set, ExecuteSimulations ends the run soon after a screen
// has become active.
bool ovUIFlowExecutor::s_endOnceShown = false;

namespace
{

constexpr float c_fieldOfView = 60.0f;
constexpr int c_fadeFrames = 3;
constexpr int c_renderOptionMenus = 7;
constexpr int c_performanceSwitchMenus = 9;
constexpr int c_edgeStateValue = 5;
constexpr int c_briefingEdgeStateValue = 2;

const shGameConfigSetting& Settings()
{
    // The defaults stand in when no configuration has been made, so callers can read settings
    // without a null check. Being static, they outlive the returned reference.
    static const shGameConfigSetting s_defaults;
    return shGameConfig::s_instance != nullptr ? *shGameConfig::s_instance : s_defaults;
}

// The region's screen: prefix "USA" or "Europe" before the name.
kswString RegionScreen(const char* name, const char* japanese, const char* invalid)
{
    // For North America "LegalInfoScreen" becomes "USALegalInfoScreen". The last two cases return
    // nothing and rely on KSW_FATAL not coming back; the message goes in as an argument, so a
    // percent sign in it is not read as a format.
    switch (utRegionAndBroadcast::GetRegion())
    {
    case utRegion_NorthAmerica:
        return kswString("USA") + name;
    case utRegion_Europe:
        return kswString("Europe") + name;
    case utRegion_Japan:
        KSW_FATAL("%s", japanese);
    default:
        KSW_FATAL("%s", invalid);
    }
}

} // namespace

ovUIFlowExecutor::~ovUIFlowExecutor()
{
    // ShutdownFlow is not run from here: the owner must have called it before destroying the
    // phase.
    if (m_flowStarted)
        KSW_FATAL("%s::~%s() -- Startup/Shutdown mismatch", m_phase.m_class, m_phase.m_class);
}

// The plain entry points are closed because a flow needs a data type and the converting flag. For
// the title phase the message reads "ovUITitle::Startup() -- Use StartupUITitle() instead".
void ovUIFlowExecutor::Startup()
{
    KSW_FATAL("%s::Startup() -- Use Startup%s() instead", m_phase.m_class, m_phase.m_name);
}

void ovUIFlowExecutor::Shutdown()
{
    KSW_FATAL("%s::Shutdown() -- Use Shutdown%s() instead", m_phase.m_class, m_phase.m_name);
}

// Never returns normally. The path is worked out first, so a briefing phase on a level without a
// briefing stops with DataPath's own message instead.
void ovUIFlowExecutor::SaveUIData(OVUISystemDataType) const
{
    (void)DataPath();
    KSW_FATAL("%s::SaveUIData() -- Save not supported in LEAN_AND_MEAN build", m_phase.m_class);
}

void ovUIFlowExecutor::DisplaySize(float& width, float& height) const
{
    const spDisplayModeInfo mode =
        m_renderDevice != nullptr ? m_renderDevice->GetDisplayModeInfo(-1) : spDisplayModeInfo{};
    width = static_cast<float>(mode.m_width);
    height = static_cast<float>(mode.m_height);
}

void ovUIFlowExecutor::StartupFlow(OVUISystemDataType type, bool converting)
{
    // A second start would overwrite the pointers to the services already made, so it is refused.
    if (m_flowStarted)
        KSW_FATAL("%s::Startup%s() -- Startup/Shutdown mismatch", m_phase.m_class, m_phase.m_name);
    // Kept so that ShutdownFlow can check that it undoes the same kind of start; the two kinds
    // bring up different sets of services.
    m_converting = converting;
    // Steps 1, 2, 5 and 7 only while converting.
    ovRenderDeviceExecutorSingleDisplay::Startup();
    const bool opening = Has(ovUIFlowService_Opening);
    if (!converting && opening)
    {
        // Opening phases make the debug text this early, together with the loading bar; the others
        // make it only after the UI system is up. ShutdownFlow has the same split.
        m_debugText = new utDebugText;
        ovLoadingBar::Startup(static_cast<ovLoadingBarSection>(m_phase.m_loadingSection));
        m_camera->SetFieldOfView(c_fieldOfView);
        m_sceneDisplay->SetBackgroundColor(spColorBlack);
    }

    StartConstructionPhase("ovLanguage startup");
    ovLanguage::Startup(StartupLanguage());

    if (!converting)
    {
        if (opening)
            dkDictionaryManager::Startup();
        if (Has(ovUIFlowService_Rendering))
        {
            m_tweakers = new utTweakersManager;
            // The rendering info is handed the persistent info's pointer, so the persistent info
            // is made before it and deleted after it.
            m_persistentInfo = new ovRenderingPersistantInfo;
            m_renderingInfo = new ovRenderingInfo(*m_sceneDisplay, m_persistentInfo, 0);
            m_shaderUtil = new ovShaderUtil;
            ovShaderInitialise();
        }
        if (Has(ovUIFlowService_Briefing))
        {
            m_memoryChecker = new utMemoryNazi;
            m_textureSource = new ovTextureSource;
            m_lightingControl = new ovDynamicLightingControl;
            ovInitialiseDynamicLighting_PhaseOne();
            ovInitialiseDynamicLighting_PhaseTwo();
        }
        if (Has(ovUIFlowService_Rendering))
            ovUIExecutorHelper::Startup();
        if (Has(ovUIFlowService_Globe))
            ovUI3DManager::Startup(*m_scene, *m_camera);
        if (Has(ovUIFlowService_Briefing))
            ovAnimationManager::Startup(m_scene, false);

        StartConstructionPhase("Sound system startup");
        // Opening phases already set the black background next to the loading bar, so only the
        // others do it here.
        if (!opening)
            m_sceneDisplay->SetBackgroundColor(spColorBlack);
        ovSoundSystem3::Startup(utRegionAndBroadcast::GetHertz());
        ovSoundSystem3::PostStartup();
        if (opening)
            ovMissionBriefingPlayer::Startup();
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
        ovSoundList::LoadSoundLevel(c_soundLevel);
        ovSoundList::LoadNextBatch(false);
        if (Has(ovUIFlowService_Rendering))
        {
            if (ovMusicManager* music = ovMusicManager::Instance())
            {
                // The lock taken here is released in ShutdownFlow under the same service flag, so
                // the two conditions must stay alike.
                music->LockMusic(true);
                hrBinaryFileInputStream album;
                // Opening the file only tests that it exists. It is closed again before the
                // manager loads it by name, and a missing album is passed over without an error.
                if (album.Open(kswString(c_musicAlbum)))
                {
                    album.Close();
                    music->LoadAlbum(c_musicAlbum);
                }
            }
        }
        if (m_inputManager != nullptr)
            m_inputManager->SetCommandMode(ovInputCmdMode_FrontEnd);
        ovOptions::ApplyAllOptions();
    }

    StartConstructionPhase("UI system startup");
    // Phases that set this flag have the music level in place before the UI system loads. A phase
    // with the globe instead sets it near the end of start-up, once the loading bar is gone.
    if (!converting && m_phase.m_musicLevelFirst)
        if (ovMusicManager* music = ovMusicManager::Instance())
            music->SetMusicLevel(ovMusicManager::MusicLevel_6);
    // The first screen may depend on the data read.
    ovUISystem::Startup(DataPath(), type, kswString(), !converting);
    // FirstScreen must wait until the UI system has started, because the title phase looks up one
    // of its screens there. A conversion shows no screen at all.
    if (!converting)
        ovUISystem::GetInstance()->GoToScreen(FirstScreen());

    if (!converting)
    {
        // The texture comes from the archive and is not owned here; ShutdownFlow only clears the
        // pointer. If it stays null, RenderScreenEdge draws nothing.
        if (Has(ovUIFlowService_Rendering) && m_textureArchive != nullptr)
            m_screenEdge = m_textureArchive->GetTexture(c_screenEdgeTexture);
        m_frameMark = new kswTimeMark;
        if (!opening)
            m_debugText = new utDebugText;
        if (opening)
            kswMemoryManager::TraceSummary();
    }

    kswPerformanceManagerSetMode(kswPerformanceMode_RealTime);
    if (!converting)
    {
        if (opening)
            ovLoadingBar::Shutdown();
        if (Has(ovUIFlowService_Globe))
            if (ovMusicManager* music = ovMusicManager::Instance())
                music->SetMusicLevel(ovMusicManager::MusicLevel_6);
    }
    spPerformanceManager::SetSwitch(c_performanceSwitchMenus, true);
    // Set last, so the flag stands for a completed start-up. The destructor and ShutdownFlow both
    // rely on it.
    m_flowStarted = true;
    kswTraceOutput("%s -- started on \"%s\"%s\n", m_phase.m_class, DataPath().c_str(),
                   converting ? " to convert it" : "");
}

void ovUIFlowExecutor::ShutdownFlow(bool converting)
{
    // Rejects a shutdown without a start as well as one of the other kind, such as a conversion's
    // shutdown after a normal start.
    if (!m_flowStarted || converting != m_converting)
        KSW_FATAL("%s::Shutdown%s() -- Startup/Shutdown mismatch", m_phase.m_class, m_phase.m_name);
    const bool opening = Has(ovUIFlowService_Opening);
    // A conversion started only the display, the language and the UI system, so just these are
    // undone, in reverse order, and the rest is skipped.
    if (converting)
    {
        StartDestructionPhase(m_phase.m_uiShutdown);
        ovUISystem::Shutdown(false);
        StartDestructionPhase("ovLanguage shutdown");
        ovLanguage::Shutdown();
        ovRenderDeviceExecutorSingleDisplay::Shutdown();
        m_flowStarted = false;
        return;
    }
    // These frames need the render device, so they come before anything is torn down.
    if (opening)
        RenderFadeFrames();
    kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    delete m_frameMark;
    m_frameMark = nullptr;
    // Opening phases keep their debug text until after the language shutdown below. For the others
    // the pointer is null by then and the later delete does nothing.
    if (!opening)
    {
        delete m_debugText;
        m_debugText = nullptr;
    }
    if (m_inputManager != nullptr)
        m_inputManager->SetCommandMode(ovInputCmdMode_None);

    StartDestructionPhase(m_phase.m_uiShutdown);
    // The UI system goes before the sound, globe, model archive and language services that were
    // started ahead of it.
    ovUISystem::Shutdown(true);

    if (Has(ovUIFlowService_Rendering))
        if (ovMusicManager* music = ovMusicManager::Instance())
            music->LockMusic(false);
    ovSoundSystem3::DestroyMicrophone(0);
    if (opening)
    {
        if (ovMissionBriefingPlayer::Instance() == nullptr)
            KSW_FATAL("ovMissionBriefingPlayer: not instantiated yet!\n");
        ovMissionBriefingPlayer::Shutdown();
    }

    StartDestructionPhase("Sound system shutdown");
    ovSoundSystem3::Shutdown();
    if (Has(ovUIFlowService_Globe))
        ovUI3DManager::Shutdown();
    if (Has(ovUIFlowService_Briefing))
        ovAnimationManager::Shutdown();
    if (Has(ovUIFlowService_Rendering))
        ovUIExecutorHelper::Shutdown();
    // No service flag is tested from here on: members of a service that this phase did not start
    // are null, and deleting null does nothing. Clearing each pointer lets the same object be
    // started again.
    delete m_lightingControl;
    m_lightingControl = nullptr;
    delete m_textureSource;
    m_textureSource = nullptr;
    delete m_memoryChecker;
    m_memoryChecker = nullptr;
    delete m_shaderUtil;
    m_shaderUtil = nullptr;
    delete m_renderingInfo;
    m_renderingInfo = nullptr;
    delete m_persistentInfo;
    m_persistentInfo = nullptr;
    delete m_tweakers;
    m_tweakers = nullptr;
    m_screenEdge = nullptr;
    if (opening)
        dkDictionaryManager::Shutdown();

    StartDestructionPhase("ovLanguage shutdown");
    ovLanguage::Shutdown();
    delete m_debugText;
    m_debugText = nullptr;
    ovRenderDeviceExecutorSingleDisplay::Shutdown();
    m_flowStarted = false;
    kswTraceOutput("%s -- ended with state %d\n", m_phase.m_class, static_cast<int>(GetExecuteState()));
}

void ovUIFlowExecutor::RenderFadeFrames() const
{
    if (m_renderDevice == nullptr)
        return;
    float width = 0.0f;
    float height = 0.0f;
    // The size is read once, and the same full-display rectangle is then drawn in each of the
    // three frames.
    DisplaySize(width, height);
    for (int i = 0; i < c_fadeFrames; ++i)
    {
        m_renderDevice->BeginFrame();
        m_renderDevice->SetTexture(0, nullptr);
        m_renderDevice->RenderRect(spScreenVertex{0.0f, 0.0f, 0xFF000000u, 0.0f, 0.0f},
                                   spScreenVertex{width, height, 0xFFFFFFFFu, 1.0f, 1.0f});
        m_renderDevice->EndFrame();
    }
}

void ovUIFlowExecutor::EndOnceShown(const ovUISystem& ui, float dt)
{
    const qkScreen* screen = ui.GetSystem() != nullptr ? ui.GetSystem()->GetCurrentScreen() : nullptr;
    // Only an active screen counts. During a transition, or with no screen, the method returns
    // without resetting the time gathered so far.
    if (screen == nullptr || screen->GetTransitionState() != qkTransition_Active)
        return;
    // A negative value means that no active screen has been seen yet. The first active frame only
    // logs and starts the count at zero, so its own dt is left out: with a dt of 0.5, the first
    // three active frames leave 0, 0.5 and 1.0.
    if (m_shownSeconds < 0.0f)
    {
        kswTraceOutput("%s -- \"%s\" shown: the program ends on it\n", m_phase.m_class, screen->GetName().c_str());
        m_shownSeconds = 0.0f;
        return;
    }
    m_shownSeconds += dt;
    if (m_shownSeconds >= c_endOnceShownSeconds)
        ExitExecution();
}

void ovUIFlowExecutor::ExecuteSimulations()
{
    const shGameConfigSetting& settings = Settings();
    kswProcessor::ResetCounters();
    // The device pointer is fetched once, so the BeginFrame here and the EndFrame at the bottom go
    // to the same device under the same condition. All sound work of the frame must stay between
    // them.
    ctAudioDeviceBase* audio = ovSoundSystem3::GetAudioDevice();
    if (settings.m_enableCantor && audio != nullptr)
        audio->BeginFrame();
    // The time since the last mark is read before the mark is set again; the other way round dt
    // would be close to zero. Without a mark the frame advances by nothing.
    const float dt = m_frameMark != nullptr ? m_frameMark->SecondsPast() : 0.0f;
    if (m_frameMark != nullptr)
        m_frameMark->Set();
    // Input is updated ahead of the UI system, so the menus react to this frame's input and not to
    // the last one's.
    if (m_inputManager != nullptr)
        m_inputManager->Update(dt);
    if (Has(ovUIFlowService_Briefing))
    {
        ovAnimationManager::Update(dt);
        if (m_lightingControl != nullptr)
            m_lightingControl->Update();
    }
    // An Update that returns true ends the phase. The timed ending is tried only when the UI
    // system has not just ended by itself, and the services below are still updated in that last
    // frame.
    if (ovUISystem* ui = ovUISystem::GetInstance(); ui != nullptr && ui->Update(dt))
        SetExecuteState(ExecuteState_Ended);
    else if (s_endOnceShown && ui != nullptr)
        EndOnceShown(*ui, dt);
    if (Has(ovUIFlowService_Globe))
        if (ovUI3DManager* globe = ovUI3DManager::GetInstance())
            globe->Update(dt);
    if (ovSoundSystem3* sound = ovSoundSystem3::Instance())
        sound->Update(dt);
    if (settings.m_enableCantor && audio != nullptr)
        audio->EndFrame();
}

void ovUIFlowExecutor::RenderScreenEdge() const
{
    // Only phases with the rendering service fetch the texture, and it may be missing even there,
    // so the edge is optional.
    if (m_screenEdge == nullptr || m_renderDevice == nullptr)
        return;
    if (Has(ovUIFlowService_Briefing))
    {
        m_renderDevice->SetRenderState(spRenderState_TextureBlendMode, c_briefingEdgeStateValue);
        m_renderDevice->SetRenderState(spRenderState_PixelBlendMode, c_briefingEdgeStateValue);
    }
    else
    {
        m_renderDevice->SetRenderState(spRenderState_PixelBlend_StraightAlphaMin, c_edgeStateValue);
    }
    float w = 0.0f;
    float h = 0.0f;
    DisplaySize(w, h);
    const float tw = static_cast<float>(m_screenEdge->GetWidth());
    const float th = static_cast<float>(m_screenEdge->GetHeight());
    spImmediate::SetTexture(m_screenEdge);
    // One texture serves all four corners. Each call starts at a screen corner and runs one
    // texture size inwards, with texture coordinate (0, 0) kept at the corner, so the image is
    // mirrored to suit. On a 640 by 480 display with a 64 by 64 texture the second call spans
    // (640, 480) to (576, 416).
    spImmediate::RenderImage(0.0f, h, tw, h - th, 0.0f, 0.0f, 1.0f, 1.0f);
    spImmediate::RenderImage(w, h, w - tw, h - th, 0.0f, 0.0f, 1.0f, 1.0f);
    spImmediate::RenderImage(0.0f, 0.0f, tw, th, 0.0f, 0.0f, 1.0f, 1.0f);
    spImmediate::RenderImage(w, 0.0f, w - tw, th, 0.0f, 0.0f, 1.0f, 1.0f);
}

void ovUIFlowExecutor::RenderFrame()
{
    if (m_renderDevice == nullptr)
        return;
    const shGameConfigSetting& settings = Settings();
    const bool opening = Has(ovUIFlowService_Opening);
    m_renderDevice->BeginFrame();
    // The state manager's frame lies inside the device's frame: it begins after it and ends before
    // it.
    if (m_renderStateManager != nullptr)
        m_renderStateManager->BeginFrame();
    if (m_sceneDisplay != nullptr)
        m_sceneDisplay->Render();
    // Switched off after the scene has been drawn and back on below, so the change covers the
    // globe, the menus and their overlays but neither the scene nor the version number.
    if (opening)
        m_renderDevice->SetRenderOption(static_cast<spRenderOption>(c_renderOptionMenus), false);
    if (Has(ovUIFlowService_Globe))
        if (ovUI3DManager* globe = ovUI3DManager::GetInstance())
            globe->Render();
    if (ovUISystem* ui = ovUISystem::GetInstance())
        ui->Render();
    if (Has(ovUIFlowService_Rendering))
    {
        // Drawing order decides what covers what: floating scenes lie over the menus, the edge
        // over both, and the safe area over them all.
        ovUIExecutorHelper::RenderFloatingScenes();
        RenderScreenEdge();
    }
    if (settings.m_showSafeArea)
        utSafeArea::RenderSafeArea();
    if (opening)
        m_renderDevice->SetRenderOption(static_cast<spRenderOption>(c_renderOptionMenus), true);
    if (settings.m_showBuildNumber)
        ovGameDebugTools::RenderVersionNumber();
    if (m_renderStateManager != nullptr)
        m_renderStateManager->EndFrame();
    m_renderDevice->EndFrame();
}

// With the opening service alone, this phase has a loading bar and the briefing player but no
// floating scenes, screen edge, music lock or globe.
const ovUIFlowExecutor::Phase ovUITitle::c_phase = {
    "ovUITitle", "UITitle", ovUIFlowService_Opening, ovLoadingBarSection_Title, "UI system shutdown", false};
const ovUIFlowExecutor::Phase ovUIPreGame::c_phase = {"ovUIPreGame",
                                                      "UIPreGame",
                                                      ovUIFlowService_Opening | ovUIFlowService_Rendering |
                                                          ovUIFlowService_Globe,
                                                      ovLoadingBarSection_PreGame,
                                                      "UI system shutdown",
                                                      false};
const ovUIFlowExecutor::Phase ovUIBriefing::c_phase = {"ovUIBriefing",
                                                       "UIBriefing",
                                                       ovUIFlowService_Opening | ovUIFlowService_Rendering |
                                                           ovUIFlowService_Briefing,
                                                       ovLoadingBarSection_Briefing,
                                                       "UI system shutdown",
                                                       true};
// No service flags are set, so the loading section of 0 is never read; only an opening phase
// starts the loading bar.
const ovUIFlowExecutor::Phase ovUIPostGame::c_phase = {
    "ovUIPostGame", "UIPostGame", 0, 0, "PostGame UI system shutdown", false};
const ovUIFlowExecutor::Phase ovUILanguage::c_phase = {
    "ovUILanguage", "UILanguage", 0, 0, "Language UI system shutdown", false};

const char* const ovUIBriefing::c_ovUIBriefingFileName[c_levelCount] = {
    "00docks/00docks", "01nuclear/00nuclear", "02global/00global", "03newyork/00newyork",
    "04maximus/00maximus"};

kswString ovUITitle::FirstScreen() const
{
    // The region is resolved before the card check is looked for, so an unsupported region is
    // fatal even when the check screen exists.
    kswString legal = RegionScreen("LegalInfoScreen", "ovUITitle::StartupUITitle() -- Japanese region not supported yet",
                                   "ovUITitle::StartupUITitle() -- Invalid region");
    // The start-up card check leads on to the legal screen.
    const ovUISystem* ui = ovUISystem::GetInstance();
    if (ui != nullptr && ui->GetSystem()->GetScreen(kswString(c_bootCheckScreen)) != nullptr)
        return c_bootCheckScreen;
    return legal;
}

kswString ovUILanguage::FirstScreen() const
{
    return RegionScreen("LanguageScreen", "ovUILanguage::StartupUILanguage() -- Japanese not supported yet",
                        "ovUILanguage::StartupUILanguage() -- Invalid region");
}

kswString ovUIBriefing::DataPath() const
{
    const int32_t level = ovMetaGameTransientData::GetWholeLevel();
    // This guard protects the table index below, which counts from c_firstLevel. The first level
    // gives "/userinterface/uidata/briefings/00docks/00docks", and three levels on it is
    // "03newyork/00newyork".
    if (!HasBriefing(level))
        KSW_FATAL("ovUIBriefing::DataPath() -- No briefing for whole level %d", static_cast<int>(level));
    return kswString("/userinterface/uidata/briefings/") + c_ovUIBriefingFileName[level - c_firstLevel];
}

kswString ovUIPostGame::FirstScreen() const
{
    if (ovTransientOptions::GetSubLevelFinishReason() != ovSubLevelFinishReason_Completed)
    {
        kswString name;
        ovMetaGameCharacter character{};
        const uint64_t last = ovMetaGameHighScores::GetHighScore(9, name, character);
        // The score must be strictly greater than entry 9 of the table. Against an entry of 5000,
        // a score of 5001 leads to name entry, while 5000 leads to the game-over screen.
        return ovMetaGameTransientData::GetScore(0) > last ? "HighScoreNameEntryScreen" : "GameOverScreen";
    }
    ovMemoryCardPort port = -1;
    ovMemoryCardSlot slot = -1;
    ovTransientOptions::GetMemoryCardPortSlot(port, slot);
    // Only -1 for both port and slot counts as having no card; port 0 with slot -1 still counts as
    // one.
    const bool card = !(port == -1 && slot == -1);
    // Saving is offered only when all three conditions hold. A cheat, sub-level 28 or a missing
    // card leads straight to the time screen.
    if (!ovTransientOptions::AnyCheatEnabled() && ovMetaGameTransientData::GetSubLevel() != 28 && card)
        return "PostLevelSaveScreen";
    return "SubLevelTimeScreen";
}
