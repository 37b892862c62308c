/*
 * Runs the in-game phase from loading to teardown. Startup builds the subsystems in order of need,
 * Execute repeats passes until the execute state leaves running, and Shutdown takes the subsystems
 * down again. A pass draws first, then simulates a batch of fixed-length steps, then waits for the
 * display as the sync method asks. The display refresh counter is the clock for all of this, and
 * the profiler's keys can switch off whole parts of the work as well as time them. Startup and
 * Shutdown have to alternate, and views can be activated only once Startup has set its started
 * flag.
 */
#include "game/core/OV_Game.h"

#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/UT_DataAccess.h"
#include "files/UT_DataFallback.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_Camera.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_GameDebugTools.h"
#include "game/core/OV_Language.h"
#include "game/core/OV_LevelManager.h"
#include "game/core/OV_LoadingBar.h"
#include "game/core/OV_LoadingBarRenderDevice.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/core/OV_View.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/effects/OV_BallExplosionSparkle.h"
#include "game/effects/OV_InGameShadowCaster.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/frontend/flows/OV_UIInGame.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/incidentals/OV_IncidentalObjectFactory.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/materials/OV_EnvironmentalStateManager.h"
#include "game/materials/OV_IrradianceDatabase.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/materials/OV_ShaderUtil.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/materials/OV_SubScene.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_Immediate.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"
#include "game/shell/UT_DebugControlsDisplay.h"
#include "game/shell/UT_SafeArea.h"
#include "game/sound/OV_MusicManager.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/ui/OV_PlayerHUD.h"
#include "game/weapons/OV_WeaponSystem.h"
#include "platform/host/EE_Memory.h"
#include "platform/host/HOST_Clock.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_ResourceManager.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_Shader.h"
#include "render/device/ps2/SP_Shader_Sprite.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_SplineNode.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "shell/UT_Boid.h"
#include "shell/UT_ExecutionProfiler.h"
#include "shell/UT_TweakersManager.h"
#include "sound/CT3_AudioDevice.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Memory.h"
#include "support/KSW_Processor.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"
#include "support/SP_Wireframe.h"
#include "support/UT_GameMetrics.h"
#include "support/UT_Noise.h"
#include "support/UT_RegionAndBroadcast.h"

float ovGame::s_stepTime = 1.0f / 30.0f;
int32_t ovGame::s_simulationFrameCounter = 0;
bool ovGame::s_paused = false;
ovGame* ovGame::s_instance = nullptr;
uint32_t ovGame::m_startTime = 0;
// One bit per view, tested in RenderFrame on top of the active flag. A value of 2 would draw view
// 1 and leave out view 0.
uint32_t g_ovViewsToRender = 0xFF;
float g_particleSize = 1.0f;

namespace
{

int32_t RefreshCount()
{
    // The counter advances independently of this code, so two reads in one pass may differ.
    // Callers keep a value in a local where they need a fixed one, and compare counts by the sign
    // of their difference.
    return static_cast<int32_t>(g_displayRefreshCount.load());
}

// Opens the block of the key; false (and nothing opened) when the key is switched off.
bool BeginBlock(utExecutionProfiler* profiler, utExecution key, utExecutionProfiler::LogKey& logKey)
{
    logKey = profiler->BeginExecution(key);
    return logKey != utExecutionProfiler::c_logKeyOff;
}

// Runs the work inside the block of the key unless the key is switched off.
template <typename Work>
void Gated(utExecutionProfiler* profiler, utExecution key, Work work)
{
    const utExecutionProfiler::LogKey logKey = profiler->BeginExecution(key);
    if (logKey == utExecutionProfiler::c_logKeyOff)
        return;
    // A return inside the work leaves just the lambda, so the block is still closed below. Because
    // a key that is off skips the work itself, this form suits systems that can stand still, not
    // half of a begin and end pair.
    work();
    profiler->EndExecution(logKey);
}

// Runs the work inside the block of the key; a key switched off only goes untimed.
template <typename Work>
void Timed(utExecutionProfiler* profiler, utExecution key, Work work)
{
    const utExecutionProfiler::LogKey logKey = profiler->BeginExecution(key);
    work();
    // The key is handed back even when it is the off value, unlike in Gated. Work that must not be
    // skipped, such as the device's BeginFrame and EndFrame, goes through here.
    profiler->EndExecution(logKey);
}

const shGameConfigSetting& Settings()
{
    // Static, because a reference to it is returned and outlives the call.
    static const shGameConfigSetting s_defaults;
    return shGameConfig::s_instance != nullptr ? *shGameConfig::s_instance : s_defaults;
}

// The noise table's draws come from the game's random sequence.
uint32_t NoiseDraw()
{
    // Each draw moves the shared sequence on, so starting the noise table earlier or later changes
    // the numbers that later users of shRandom receive. Without a generator the draws are 0.
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(shRandom::s_maxPlusOne) : 0;
}

// The sprite size the particle shaders scale by, and the screen height it was tuned for.
constexpr float c_particleSize = 450.0f;
// The characters' blob shadows: black at alpha 0.7.
constexpr spColor c_shadowColor(0.0f, 0.0f, 0.0f, 0.7f);
constexpr float c_spriteTuningHeight = 365.6f;

// The generic sparkles a sub-level preloads besides those of its budgets.
struct GenericSparkle
{
    ovMetaGameSubLevel m_subLevel;
    const char* m_directory;
    const char* m_name;
    uint32_t m_count;
};
// A sub-level may have several rows or none. Sub-level 9 matches two and so preloads 10 of one
// sparkle and 4 of another.
constexpr GenericSparkle c_genericSparkles[] = {
    {9, "weapons/mechautoblaster", "flare", 10}, {9, "weapons/mechsupercannon", "Impact1", 4},
    {14, "sparkle", "carexplosion", 2},          {19, "sparkle", "carexplosion", 2},
    {20, "sparkle", "carexplosion", 2},
};

} // namespace

ovGame::ovGame()
{
    m_isPaused = false;
    m_isActive = true;
    m_syncMethod = 4;
    // The destructor clears this pointer without checking whose it is, so one game object should
    // exist at a time. The in-game UI made below lives as long as the object and is merely started
    // and shut down with each run.
    s_instance = this;
    m_inGameUI = new ovUIInGame;
}

ovGame::~ovGame()
{
    // Destruction does not shut the phase down itself; the owner has to call Shutdown first.
    if (m_isStarted)
        KSW_FATAL("ovGame::~ovGame() -- Startup/Shutdown mismatch");
    delete m_inGameUI;
    m_inGameUI = nullptr;
    delete m_gameMetrics;
    m_gameMetrics = nullptr;
    s_instance = nullptr;
}

void ovGame::CompleteSubLevel()
{
    // The first finish reason wins. A repeated event, or one that arrives after the sub-level
    // ended for another cause, changes nothing and does not end the phase a second time.
    if (ovTransientOptions::GetSubLevelFinishReason() != ovSubLevelFinishReason_None)
        return;
    ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_Completed);
    kswTraceOutput("ovGame -- step %d: sub-level %d completed\n", static_cast<int>(m_simulationFrameCounter),
                   static_cast<int>(ovMetaGameTransientData::GetSubLevel()));
    EndExecution();
}

void ovGame::SubLevelEnd::CallBack(const char* /*eventName*/, void* /*data*/)
{
    m_game.CompleteSubLevel();
}

void ovGame::SetGameMetrics(utGameMetrics* metrics)
{
    // Takes ownership of the metrics and deletes the previous ones. Passing the present pointer
    // again is harmless, and null turns the measuring off, which is why users of the member check
    // it.
    if (metrics != m_gameMetrics)
        delete m_gameMetrics;
    m_gameMetrics = metrics;
}

void ovGame::Startup()
{
    if (m_isStarted)
        KSW_FATAL("ovGame::Startup() -- Startup/Shutdown mismatch");
    const shGameConfigSetting& settings = Settings();
    m_startTime = kswProfiler::GetCurrentMicros();
    // Taken before the subsystems allocate, so that Shutdown can trace memory from this point on.
    m_startMemoryID = kswMemoryManager::GetCurrentID();

    SetRenderDeviceState(RenderDeviceState_HighColour);
    ovRenderDeviceExecutor::Startup();
    spxGBSPInitialise();
    spxSplineNode::Startup();
    ovStartupIrradianceDatabase();

    // Has to come before the sound system, which is given the simulation rate, and before the
    // debug tools, whose creation depends on a flag read here.
    SetupPacing();
    m_simulationFrameCounter = 0;
    SetSimulationFrameCounter(0);
    // Receives the address of the counter and not its value, so the member has to stay alive until
    // Shutdown deletes the source.
    m_frameCounterContextSource = new spShaderContextSource<int32_t>("int", &m_simulationFrameCounter);

    StartConstructionPhase("Loading bar");
    // The loading screen draws on the game's device until the level is in.
    ovLoadingBarDevice* previousLoadingBarDevice = ovLoadingBar::GetDevice();
    // Lives on this function's stack. The previous device therefore has to be put back before
    // Startup returns, or the loading bar would keep a dangling pointer.
    ovLoadingBarRenderDevice loadingBarDevice(*m_renderDevice);
    ovLoadingBar::SetDevice(&loadingBarDevice);
    ovLoadingBar::Startup(ovLoadingBarSection_InGame);
    ovDependancyManager::Startup();

    StartConstructionPhase("Event System");
    ovEvent::Startup();
    // Ties the advance event to m_subLevelEnd, whose callback calls CompleteSubLevel. The event
    // system has to be started before it can take the registration.
    ovEvent::WaitEvent(c_advanceSubLevelEvent, &m_subLevelEnd);
    spxEffectManager::Startup();
    utBoidManager::Startup(20);

    StartConstructionPhase("Scene, Viewport, Camera, Display and HUD");
    m_scene = new spScene;
    m_textureSource = new ovTextureSource;
    ovCutSceneSystem::InitialiseSubScene();
    m_proceduralTextureArchive = new ovProceduralTextureArchive;
    m_sceneTreeManager = new ovSceneTreeManager(*m_scene, true, false);
    // Views are created inactive and switched on at the end of Startup. The count also bounds the
    // loops over views and the index accepted by ActivateView.
    m_viewCount = settings.m_multiplayer ? 2 : 1;
    for (int32_t i = 0; i < m_viewCount; ++i)
    {
        m_views[i] = new ovView(m_scene, nullptr);
        m_viewActive[i] = false;
    }
    m_activeViewCount = 0;
    dkDictionaryManager::Startup();

    StartConstructionPhase("Language/UI system startup");
    ovLanguage::Startup(ovTransientOptions::GetLanguage());
    m_inGameUI->Startup(OVUISystemDataType_Default, false);

    StartConstructionPhase("env. state, debug, model archive...");
    spSceneDisplay::GetDefaultDisplayList()->Reserve(1280);
    m_tweakersManager = new utTweakersManager;
    // Without the test aids m_debugTools stays null, and the update and render code leaves its
    // parts out.
    if (m_enableQATestAids)
        m_debugTools = new ovGameDebugTools(*m_scene);
    m_modelArchive = new ovModelArchive;

    StartConstructionPhase("Startup Collision, Shaders & Anim...");
    ovCollisionManager::Startup();
    m_shaderUtil = new ovShaderUtil;
    ovShaderInitialise();
    ovImmediate::Startup();
    // The engine's effects are updated by the frame loop only.
    spxEffectManager::SetAllowUpdateViaSceneTree(false);
    m_effectsManager = new ovEffectsManager;
    // The effects manager starts in two halves, with the animation manager's start and the actors'
    // dependencies in between.
    m_effectsManager->StartupPhaseOne();
    ovSimplePrimitives::Startup();
    m_shadowCaster = new ovInGameShadowCaster(c_shadowColor);
    m_sceneTreeManager->AttachNode(*m_shadowCaster, ovManagedNodeType_Shadow);
    m_shadowCaster->Startup();
    utNoise::Startup(&NoiseDraw);
    g_particleSize = c_particleSize;
    spSpriteContext sprite;
    // With a size correction of 1 the scale is 450 / 365.6, about 1.23. Shutdown puts back 1 /
    // g_spriteSizeCorrection.
    sprite.m_scale = c_particleSize / (c_spriteTuningHeight * g_spriteSizeCorrection);
    spShader_TransformSprite::SetSpriteContext(sprite);
    Startup_EnvironmentalState();
    ovAnimationManager::Startup(m_scene, true);
    ovDependancyManager::Instance()->ResolveActorDependancies();
    m_effectsManager->StartupPhaseTwo();
    m_surfaceParticleTestManager = new ovSurfaceParticleTestManager;
    m_surfaceParticleTestManager->Startup();

    StartConstructionPhase("Startup Effects, Sound & HUD...");
    ovSoundSystem3::Startup(m_simulationRate);
    ovSoundSystem3::PostStartup();
    m_hud = new ovPlayerHUD;

    StartConstructionPhase("Startup Weapons...");
    ovWeaponSystem::Startup();

    StartConstructionPhase("Startup Level Manager...");
    m_levelManager = new ovLevelManager;
    m_levelManager->Startup(m_scene);
    // The second resolving step works on the level's incidental scene, so it has to wait until the
    // level manager has started.
    ovDependancyManager::Instance()->ResolveLevelDependancies(m_levelManager->GetIncidentalScene());
    ovWeaponSystem::StartupIncidentalWeapons();
    if (m_inputManager != nullptr)
        m_inputManager->SetCommandMode(ovInputCmdMode_InGame);
    ovGraphicsEventsManager::Startup();
    TraceGraphicsEventPools();
    m_levelManager->Startup_EffectsObjectsScene();
    Startup_SparkleManager();
    ovCollisionManager::Activate(m_scene);
    m_modelArchive->ResolveManagedTextureGroups();
    if (m_debugTools != nullptr)
        m_debugTools->InitialiseData();
    ovOptions::ApplyAllOptions();
    ovLoadingBar::Shutdown();
    ovLoadingBar::SetDevice(previousLoadingBarDevice);

    m_isPaused = false;
    m_isActive = true;
    // Set before the ActivateView calls below, which are fatal while it is false.
    m_isStarted = true;
    SetPaused(false);

    m_modelArchive->TraceBreakdown();
    m_textureSource->TraceBreakdown();
    spResourceManager::TraceDetails(spResourceCounter_Instance);

    if (ovMusicManager* music = ovMusicManager::Instance())
        music->SetMusicLevel(static_cast<ovMusicManager::MusicLevel>(5));
    kswPerformanceManagerSetMode(kswPerformanceMode_RealTime);

    ActivateView(0);
    if (settings.m_multiplayer)
        ActivateView(1);
    spWireframe::SetColor(spColor(0.99f, 0.16f, 0.72f, 1.0f));

    // The clock counts microseconds, hence the division by a million.
    const float seconds = static_cast<float>(kswProfiler::GetCurrentMicros() - m_startTime) / 1000000.0f;
    kswPlatformOutputDebugString(kswInternal::FormatDebugString("Time taken: %10.4f\n", seconds));
}

// Creates the environment manager, lets the sub-level's own database override its defaults, and
// applies the result. A database that fails to load is not fatal: the defaults are applied
// instead.
void ovGame::Startup_EnvironmentalState()
{
    m_environmentalStateManager = new ovBasicEnvironmentalStateManager_PS2;
    kswString directory;
    ovMetaGameTransientData::GetSubLevelDirectoryName(directory);
    {
        // The inner scope destroys the database before the dictionaries are removed at the end of
        // the method.
        dkDatabase database;
        if (utLoadDatabaseOrSay(&database, kswFormatString("%s/%s", directory.c_str(), "Environment"),
                                "ovGame", "the default environment kept"))
            m_environmentalStateManager->GatherFromDatabase(database);
    }
    m_environmentalStateManager->Apply();
    if (m_scene->GetEnvironment() != nullptr)
        m_scene->GetEnvironment()->GetLighting()->SetLightState(mlVector3D(0.0f, 0.5f, -1.0f),
                                                                spColor(0.8f, 0.8f, 1.0f, 1.0f), 0.5f, 1.0f);
    dkDictionaryManager::RemoveAllDictionaries();
}

// Fills the sparkle pools in two passes, first the budgets per type and then the table rows of
// this sub-level, before FinishPreloading closes the preloading. Without a dependency manager just
// the table rows are used. The totals traced afterwards are read back from the pools and not
// summed from the requests.
void ovGame::Startup_SparkleManager()
{
    const ovMetaGameSubLevel subLevel = ovMetaGameTransientData::GetSubLevel();
    ovSparkleManager::Startup();
    ovSparkleManager* sparkles = ovSparkleManager::GetInstance();
    if (const ovDependancyManager* budgets = ovDependancyManager::Instance())
    {
        for (int32_t type = 0; type < ovSparkleBase::c_sparkleTypeCount; ++type)
        {
            const auto sparkle = static_cast<ovSparkleBase::SparkleType>(type);
            const int32_t count = budgets->GetSparkleCount(sparkle);
            // A type with a budget of 0 is skipped and gets no preload from this pass.
            if (count > 0)
                sparkles->PreloadSparkle(sparkle, static_cast<uint32_t>(count));
        }
    }
    for (const GenericSparkle& generic : c_genericSparkles)
    {
        if (generic.m_subLevel != subLevel)
            continue;
        ovSparkleIdentifier identifier;
        identifier.m_directory = generic.m_directory;
        identifier.m_name = generic.m_name;
        sparkles->PreloadSparkle(identifier, generic.m_count);
    }
    sparkles->FinishPreloading();
    sparkles->ValidateManager();
    int32_t kinds = 0;
    uint32_t pooled = 0;
    for (int32_t type = 0; type < ovSparkleBase::c_sparkleTypeCount; ++type)
    {
        const uint32_t size = sparkles->GetPoolSize(static_cast<ovSparkleBase::SparkleType>(type));
        kinds += size != 0 ? 1 : 0;
        pooled += size;
    }
    kswPlatformOutputDebugString(kswInternal::FormatDebugString(
        "Sparkles: %u pooled in %d kinds, %u generic\n", static_cast<unsigned>(pooled), static_cast<int>(kinds),
        static_cast<unsigned>(sparkles->GetGenericSparkles().size())));
    // The cast relies on the pool of this type holding ball explosion sparkles. A null result
    // leaves the message out.
    if (const auto* ball = static_cast<const ovBallExplosionSparkle*>(
            sparkles->GetSparkle(ovSparkleBase::SparkleType_BallExplosionSparkle, 0)))
        kswPlatformOutputDebugString(kswInternal::FormatDebugString(
            "Sparkles: the ball explosion model holds %d of its 6 parts\n", ball->GetPartCount()));
}

// Sums the pool sizes over the event ids and counts the ids whose pool is not empty, so sizes of
// 4, 0 and 3 are reported as 7 behaviours for 2 ids.
void ovGame::TraceGraphicsEventPools() const
{
    int32_t ids = 0;
    int32_t pooled = 0;
    for (int32_t id = 0; id < ovGraphicsEventsManager::c_eventTypeCount; ++id)
    {
        const int32_t size = ovGraphicsEventsManager::GetPoolSize(static_cast<ovGraphicsEventsManager::EventType>(id));
        ids += size != 0 ? 1 : 0;
        pooled += size;
    }
    kswPlatformOutputDebugString(kswInternal::FormatDebugString("Graphics events: %d behaviours pooled for %d ids\n",
                                                                static_cast<int>(pooled), static_cast<int>(ids)));
}

// Takes the phase down mostly from the top layers to the bottom ones: the level and weapons go
// first, then sound, UI and effects, then the scene and its archives, and the render device and
// event system near the end. Pointers are nulled after deletion so that a later Startup begins
// from a known state.
void ovGame::Shutdown()
{
    if (!m_isStarted)
        KSW_FATAL("ovGame::Shutdown() -- Startup/Shutdown mismatch");
    kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    delete m_debugTools;
    m_debugTools = nullptr;
    if (m_inputManager != nullptr)
        m_inputManager->SetCommandMode(ovInputCmdMode_None);

    m_levelManager->Shutdown();
    delete m_levelManager;
    // The sprite scale and particle size go back to the engine's own, for whatever draws after the game.
    g_particleSize = 1.0f;
    spShader_TransformSprite::SetSpriteContext(spSpriteContext{1.0f / g_spriteSizeCorrection});
    m_levelManager = nullptr;
    ovWeaponSystem::Shutdown();

    StartDestructionPhase("Sound System");
    if (ovSoundSystem3::Instance() != nullptr)
        ovSoundSystem3::Shutdown();

    StartDestructionPhase("UI system shutdown");
    m_inGameUI->Shutdown(false);

    StartDestructionPhase("ovLanguage shutdown");
    ovLanguage::Shutdown();

    StartDestructionPhase("Animation Manager");
    ovAnimationManager::Shutdown();

    StartDestructionPhase("Shaders/EffectsManagement");
    StartDestructionPhase("Environmental State");
    delete m_environmentalStateManager;
    m_environmentalStateManager = nullptr;
    delete m_tweakersManager;
    m_tweakersManager = nullptr;
    ovSparkleManager::Shutdown();
    delete m_shaderUtil;
    m_shaderUtil = nullptr;
    utNoise::Shutdown();
    // Scheduled objects let go of the graphics events they hold as they are freed.
    m_effectsManager->DeleteScheduledObjects();
    // Has to follow the deletion of the scheduled objects, which still hand their events back
    // while they are freed.
    ovGraphicsEventsManager::Shutdown();
    m_shadowCaster->Shutdown();
    delete m_shadowCaster;
    m_shadowCaster = nullptr;
    m_surfaceParticleTestManager->Shutdown();
    delete m_surfaceParticleTestManager;
    m_surfaceParticleTestManager = nullptr;
    m_effectsManager->Shutdown();
    delete m_effectsManager;
    m_effectsManager = nullptr;
    ovSimplePrimitives::Shutdown();
    ovImmediate::Shutdown();
    ovIncidentalObjectFactory::Shutdown();

    StartDestructionPhase("Scene");
    // The views were built on the scene, so they go before it.
    for (int32_t i = 0; i < m_viewCount; ++i)
    {
        delete m_views[i];
        m_views[i] = nullptr;
        m_viewActive[i] = false;
    }
    m_viewCount = 0;
    m_activeViewCount = 0;
    delete m_hud;
    m_hud = nullptr;
    delete m_scene;
    m_scene = nullptr;
    ovCutSceneSystem::DeleteSubScene();
    delete m_sceneTreeManager;
    m_sceneTreeManager = nullptr;
    delete m_proceduralTextureArchive;
    m_proceduralTextureArchive = nullptr;
    delete m_textureSource;
    m_textureSource = nullptr;

    StartDestructionPhase("Model Archive");
    delete m_modelArchive;
    m_modelArchive = nullptr;

    StartDestructionPhase("Collision Manager, Marrow");
    ovCollisionManager::Shutdown();
    dkDictionaryManager::Shutdown();
    delete m_frameCounterContextSource;
    m_frameCounterContextSource = nullptr;
    ovRenderDeviceExecutor::Shutdown();

    StartDestructionPhase("Event System");
    ovEvent::Shutdown();
    ovDependancyManager::Shutdown();
    utBoidManager::Shutdown();
    spxEffectManager::Shutdown();

    // Runs after the subsystems are gone, so that the range starting at the ID taken in Startup
    // mainly shows what outlived them. The metrics are still allocated at this point.
    if (Settings().m_logMemoryUsage)
        kswMemoryManager::TraceDetailsForRange(m_startMemoryID, -1, nullptr, 0);
    delete m_gameMetrics;
    m_gameMetrics = nullptr;
    m_isPaused = false;
    m_isActive = true;
    // Permits another Startup and lets the destructor pass its check.
    m_isStarted = false;
    SetPaused(false);
}

// Gives steps per second. Methods 2 and 3 use 60 whatever the broadcast standard. The others use
// 25 for standard 1, a step of 0.04 seconds, and 30 otherwise.
float ovGame::SimulationRate(int32_t syncMethod, int32_t broadcastStandard)
{
    if (syncMethod == 2 || syncMethod == 3)
        return 60.0f;
    return broadcastStandard == 1 ? 25.0f : 30.0f;
}

void ovGame::SetupPacing()
{
    const shGameConfigSetting defaults;
    const shGameConfigSetting& settings =
        shGameConfig::s_instance != nullptr ? *shGameConfig::s_instance : defaults;
    m_syncMethod = settings.m_syncMethod;
    // Checked once here so that the switch in Execute can rely on a known method.
    if (m_syncMethod < 0 || m_syncMethod >= c_syncMethodCount)
        KSW_FATAL("ovGame::Startup() -- sync method %d is not one of 0 to 4", m_syncMethod);
    m_disableVSync = settings.m_disablePS2VSync;
    m_exitAfterSimulationFrame = settings.m_exitAfterSimulationFrame;
    m_enableQATestAids = settings.m_enableQATestAids;
    m_enableCantor = settings.m_enableCantor;
    m_simulationRate = SimulationRate(m_syncMethod, utRegionAndBroadcast::GetBroadcastStandard());
    // The step length is fixed for the whole run. A slow display leads to more steps or a slower
    // game, depending on the method, but not to longer steps.
    m_simulationStepTime = 1.0f / m_simulationRate;
    SetStepTime(m_simulationStepTime);
    // The first SyncFrame therefore aims at refresh 2 and passes at once when the counter is
    // already there.
    m_lastSyncRefreshCount = 0;
}

void ovGame::UpdateCameras(float seconds)
{
    for (int i = 0; i < m_viewCount; ++i)
    {
        // Scripts of an inactive view stand still and go on from the same state when it is
        // activated.
        if (m_viewActive[i] && m_views[i] != nullptr)
            m_views[i]->GetCamera()->UpdateScripts(seconds);
    }
}

// Performs one fixed step. Whether the game is live is read once at the top, so a pause set by the
// menus during this step stops the world from the next step on. Input, debug tools, cameras and
// menus run in both cases, since the player needs them to leave the pause.
void ovGame::ExecuteSimulations()
{
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    const float t = m_simulationStepTime;
    const bool live = IsLive();
    if (live)
    {
        // Steps are counted while live, so paused time does not bring the exit step or the
        // allocation report any nearer.
        SetSimulationFrameCounter(++m_simulationFrameCounter);
        WatchAllocations(m_simulationFrameCounter);
        // A negative limit means no limit. With a limit of 100, steps 1 to 100 run in full and
        // step 101 ends the program before doing its work.
        if (m_exitAfterSimulationFrame >= 0 && m_exitAfterSimulationFrame < m_simulationFrameCounter)
        {
            ExitExecution();
            return;
        }
    }
    if (m_gameMetrics != nullptr)
        m_gameMetrics->IncrementSimulationsCount();
    const utExecutionProfiler::LogKey simulation = profiler->BeginExecution(utExecution_InGameSimulation);
    if (simulation == utExecutionProfiler::c_logKeyOff)
    {
        // The world stands still; input, the debug controls and the cameras go on.
        if (m_inputManager != nullptr)
            m_inputManager->Update(t);
        if (m_enableQATestAids && utDebugControlsDisplay::GetInstance() != nullptr)
            utDebugControlsDisplay::GetInstance()->Update();
        UpdateCameras(t);
        return;
    }
    Timed(profiler, utExecution_InputManagerUpdate,
          [&]
          {
              if (m_inputManager != nullptr)
                  m_inputManager->Update(t);
          });
    if (live && m_levelManager != nullptr)
        Gated(profiler, utExecution_LevelManagerUpdate, [&] { m_levelManager->Update(t); });
    if (m_debugTools != nullptr)
        Gated(profiler, utExecution_DebugToolsUpdate, [&] { m_debugTools->Update(); });
    if (live)
        ExecuteLiveSystems(profiler, t);
    if (m_debugTools != nullptr && m_debugTools->GetSceneTree() != nullptr)
        Gated(profiler, utExecution_DebugToolsSceneUpdate, [&] { m_debugTools->GetSceneTree()->Update(); });
    // Cameras follow the level, weapons and scene, so their scripts see where things stand after
    // this step.
    UpdateCameras(t);
    if (live && m_hud != nullptr)
        Gated(profiler, utExecution_HUDUpdate, [&] { m_hud->Update(t); });
    if (m_inGameUI != nullptr)
    {
        Gated(profiler, utExecution_InGameMenusUpdate,
              [&]
              {
                  m_inGameUI->Update(m_isPaused, m_isActive, t);
                  // Passes the pause flag on after the menus have run. It sits inside the gated
                  // block, so with the menu key switched off the flag is not passed on from here.
                  SetPaused(m_isPaused);
              });
    }
    profiler->EndExecution(simulation);
}

// Compares two samples of the allocation counters. Both are taken before their step does its work,
// at 61 and at 161, so the difference covers exactly the 100 steps from 61 to 160. A run that ends
// sooner reports nothing.
void ovGame::WatchAllocations(int32_t step)
{
    constexpr int32_t c_first = 61;
    constexpr int32_t c_last = 160;
    if (step == c_first)
    {
        m_watchedGameHeap = kswMemoryAllocator::GetPoolRequestCount();
        m_watchedSystemHeap = ee::MallocCount();
    }
    else if (step == c_last + 1)
    {
        kswTraceOutput(
            "ovGame -- steps %d to %d asked the game heap for %llu blocks and the system heap for "
            "%llu\n",
            c_first, c_last,
            static_cast<unsigned long long>(kswMemoryAllocator::GetPoolRequestCount() - m_watchedGameHeap),
            static_cast<unsigned long long>(ee::MallocCount() - m_watchedSystemHeap));
    }
}

// Advances the systems that stop with a pause. Some updates have a profiler key and can be
// switched off one by one; the scene, the boids and the effects manager run without one here.
// Sub-scene slots may be empty anywhere in the array, so each is checked.
void ovGame::ExecuteLiveSystems(utExecutionProfiler* profiler, float t)
{
    // The weapon system opens its own block, key 57.
    ovWeaponSystem::Update(t);
    if (m_scene != nullptr)
        m_scene->Update();
    for (ovSubScene* subScene : m_subScenes)
    {
        if (subScene != nullptr)
            Gated(profiler, utExecution_SubSceneUpdate, [subScene] { subScene->Update(); });
    }
    if (ovCollisionManager::IsStarted())
        Gated(profiler, utExecution_CollisionManagerUpdate, [t] { ovCollisionManager::Update(t); });
    utBoidManager::Update(t);
    Gated(profiler, utExecution_EffectManagerUpdate, [t] { spxEffectManager::Update(t); });
    Gated(profiler, utExecution_SparkleManagerUpdate, [t]
          {
              if (ovSparkleManager* sparkles = ovSparkleManager::GetInstance())
                  sparkles->Update(t);
          });
    if (m_effectsManager != nullptr)
        m_effectsManager->Update();
}

void ovGame::RenderFrame()
{
    if (m_gameMetrics != nullptr)
    {
        // The finished frame's figures become the previous ones and counting starts from zero.
        // This happens even when there is no render device and nothing is drawn.
        m_gameMetrics->m_previousFrame = m_gameMetrics->m_currentFrame;
        m_gameMetrics->m_currentFrame = utGameFrameMetrics();
        m_gameMetrics->IncrementRendersCount();
    }
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    if (m_renderDevice == nullptr)
        return;
    // The whole frame is one gated block, so switching its key off leaves out the device's
    // BeginFrame and EndFrame together.
    Gated(profiler, utExecution_InGameRender,
          [&]
          {
              if (m_environmentalStateManager != nullptr)
                  m_environmentalStateManager->Apply();
              // The device frame encloses the state manager's frame: begun first here and ended
              // last below. Sub-scene surfaces are refreshed before the views are drawn, so that a
              // view can show this frame's contents.
              Timed(profiler, utExecution_BeginFrame, [&] { m_renderDevice->BeginFrame(); });
              if (m_renderStateManager != nullptr)
                  Timed(profiler, utExecution_BeginFrame, [&] { m_renderStateManager->BeginFrame(); });
              Timed(profiler, utExecution_RenderSurfacesUpdate,
                    [&]
                    {
                        for (ovSubScene* subScene : m_subScenes)
                        {
                            if (subScene != nullptr)
                                subScene->UpdateRenderSurface();
                        }
                    });
              for (int32_t i = 0; i < m_viewCount; ++i)
              {
                  // The block is opened for inactive views too; the active flag and the view mask
                  // are tested inside it.
                  Timed(profiler, utExecution_ViewRender,
                        [&]
                        {
                            if (m_viewActive[i] && m_views[i] != nullptr &&
                                (g_ovViewsToRender & (1u << i)) != 0)
                                m_views[i]->Render();
                        });
              }
              if (m_hud != nullptr)
                  Timed(profiler, utExecution_HUDRender, [&] { m_hud->Render(); });
              // Menus are drawn while the game is not live, after the HUD and so over it.
              if (m_inGameUI != nullptr && !IsLive())
                  Timed(profiler, utExecution_InGameMenusRender, [&] { m_inGameUI->Render(); });
              if (m_debugTools != nullptr)
                  Timed(profiler, utExecution_DebugToolsRender, [&] { m_debugTools->Render(); });
              if (Settings().m_showSafeArea)
                  utSafeArea::RenderSafeArea();
              if (m_renderStateManager != nullptr)
                  Timed(profiler, utExecution_EndFrame, [&] { m_renderStateManager->EndFrame(); });
              Timed(profiler, utExecution_EndFrame, [&] { m_renderDevice->EndFrame(); });
          });
}

void ovGame::PreExecuteSimulationsLongTick(float /*seconds*/)
{
    ctAudioDeviceBase* device = ovSoundSystem3::GetAudioDevice();
    // The same test guards EndFrame in PostExecuteSimulationsLongTick, so the two stay paired.
    // They enclose a batch of steps and not a single one.
    if (m_enableCantor && device != nullptr)
        Timed(utExecutionProfiler::GetInstance(), utExecution_SoundDeviceBeginFrame,
              [device] { device->BeginFrame(); });
}

// Animation and sound advance once per batch by its whole length: two steps at 30 per second give
// one update of about 0.067 seconds. Animation stops with a pause, while the sound system is still
// updated.
void ovGame::PostExecuteSimulationsLongTick(float seconds)
{
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    Gated(profiler, utExecution_InGameSimulation,
          [&]
          {
              if (IsLive())
                  Gated(profiler, utExecution_AnimationManagerUpdate,
                        [seconds] { ovAnimationManager::Update(seconds); });
              if (ovSoundSystem3* sound = ovSoundSystem3::Instance())
                  Gated(profiler, utExecution_SoundSystemUpdate, [&] { sound->Update(seconds); });
          });
    ctAudioDeviceBase* device = ovSoundSystem3::GetAudioDevice();
    if (m_enableCantor && device != nullptr)
        Timed(profiler, utExecution_SoundDeviceEndFrame, [device] { device->EndFrame(); });
}

// Stops early when a step ends the phase, but the closing tick still runs, so the audio frame is
// closed. The length in seconds is fixed beforehand and is not shortened in that case. With 0
// steps both ticks run with a length of 0.
void ovGame::RunStepBatch(int32_t steps)
{
    const float seconds = static_cast<float>(steps) * m_simulationStepTime;
    PreExecuteSimulationsLongTick(seconds);
    for (int32_t i = 0; i < steps && !IsExecutionFinished(); ++i)
    {
        if (m_gameMetrics != nullptr)
            m_gameMetrics->GetFrameDisplay().StartSimulation(i);
        ExecuteSimulations();
        if (m_gameMetrics != nullptr)
            m_gameMetrics->GetFrameDisplay().EndSimulation(i);
    }
    PostExecuteSimulationsLongTick(seconds);
}

void ovGame::RenderPassFrame()
{
    if (m_gameMetrics != nullptr)
        m_gameMetrics->GetFrameDisplay().StartRender(0);
    RenderFrame();
    if (m_gameMetrics != nullptr)
        m_gameMetrics->GetFrameDisplay().EndRender(0);
}

void ovGame::WaitForRefresh(int32_t target)
{
    // Returns at once when the target has been reached or passed. The loop depends on the refresh
    // counter being advanced from elsewhere while it idles.
    while (RefreshCount() - target < 0)
    {
        Idle();
        ee::IdleWait();
    }
}

// Waits for the refresh a pass was aimed at and returns the count from which the next pass
// measures its time. A pass that is on time returns the target itself, even when vertical sync or
// the block is switched off and no wait took place.
int32_t ovGame::WaitForTarget(utExecutionProfiler* profiler, int32_t target)
{
    // With the frame-sync block switched off the pass only skips its wait.
    utExecutionProfiler::LogKey logKey = 0;
    const bool waits = BeginBlock(profiler, utExecution_WaitForDisplayRefresh, logKey);
    const int32_t now = RefreshCount();
    int32_t last = target;
    // Time lost by being late is dropped and not made up. With a target of 102 and a count of 105
    // the next pass measures from 106.
    if (target - now < 0)
        last = now + 1; // late: count from the refresh after this one
    else if (waits && !m_disableVSync)
    {
        if (m_gameMetrics != nullptr)
        {
            m_gameMetrics->GetFrameDisplay().StartWait();
            const kswTimeMark waitMark;
            WaitForRefresh(target);
            const float seconds = waitMark.SecondsPast();
            m_gameMetrics->AddWait(seconds);
            m_gameMetrics->m_currentFrame.m_waitSeconds = seconds;
            m_gameMetrics->GetFrameDisplay().EndWait();
        }
        else
            WaitForRefresh(target);
    }
    if (waits)
        profiler->EndExecution(logKey);
    return last;
}

// Repeats passes of drawing and simulating until the state is no longer running. Methods 0 to 2
// derive the number of steps from the refreshes that went by, so the game keeps its speed when
// drawing is slow. Methods 3 and 4 take one step per drawn frame, so the game slows down with the
// drawing.
void ovGame::Execute()
{
    SetExecuteState(ExecuteState_Running);
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    if (profiler == nullptr)
        KSW_FATAL("ovGame::Execute() -- no execution profiler");
    int32_t last = RefreshCount();
    float carry = 0.0f;
    while (!IsExecutionFinished())
    {
        kswProcessor::ResetCounters();
        profiler->BeginFrame();
        switch (m_syncMethod)
        {
        case 0:
        case 2:
        {
            // Mode 0 steps once per two refreshes, keeping the fraction; mode 2 once per refresh.
            const int32_t interval = m_syncMethod == 0 ? 2 : 1;
            RenderPassFrame();
            const int32_t n = RefreshCount();
            // Aims at one interval after the last target, or at the next refresh when drawing took
            // longer than that. With last 100 and interval 2, a count of 101 gives 102 and a count
            // of 104 gives 105.
            const int32_t target = (last + interval) - (n + 1) > 0 ? last + interval : n + 1;
            int32_t steps = target - last;
            if (interval == 2)
            {
                // An odd number of refreshes leaves half a step over. Three refreshes give 1.5, so
                // one step runs and 0.5 is carried; three more give 2.0, so two steps run and
                // nothing is left.
                const float a = carry + static_cast<float>(target - last) / 2.0f;
                steps = static_cast<int32_t>(a);
                carry = a - static_cast<float>(steps);
            }
            // Caps the work of one pass after a long stall, so that catching up does not make the
            // next pass late as well. The steps cut off are not carried over.
            if (steps > c_maxStepsPerPass)
                steps = c_maxStepsPerPass;
            RunStepBatch(steps);
            // Returns without waiting and without the profiler's EndFrame, as the base class does
            // for a phase that has ended.
            if (IsExecutionFinished())
                return;
            last = WaitForTarget(profiler, target);
            break;
        }
        case 1:
        {
            RenderPassFrame();
            int32_t target = RefreshCount() + 1;
            // Targets are kept even, so a step belongs to a pair of refreshes. From a last target
            // of 100, a count of 100 gives 102 and one step. A pass still at 101 gives 102 again
            // and runs 0 steps, as this method does not wait.
            if ((target & 1) != 0)
                ++target;
            RunStepBatch((target - last) / 2);
            if (IsExecutionFinished())
                return;
            last = target;
            carry = 0.0f;
            break;
        }
        case 3:
        case 4:
        {
            RenderPassFrame();
            const int32_t n = RefreshCount();
            // One step regardless of how long the drawing took. Method 4 then holds the pass to
            // two refreshes in SyncFrame, while method 3 goes straight on.
            RunStepBatch(1);
            if (IsExecutionFinished())
                return;
            if (m_syncMethod == 4)
            {
                if (m_gameMetrics != nullptr)
                    m_gameMetrics->GetFrameDisplay().StartWait();
                SyncFrame();
                if (m_gameMetrics != nullptr)
                    m_gameMetrics->GetFrameDisplay().EndWait();
            }
            last = n;
            carry = 0.0f;
            break;
        }
        default:
            break;
        }
        profiler->EndFrame();
    }
}

// Holds the caller until two refreshes after the previous sync. With a mark of 100 it returns at
// 102; a caller arriving at 105 passes at once and the mark becomes 105, so lateness is not made
// up. It works without a profiler too, but a switched-off key skips the wait.
void ovGame::SyncFrame()
{
    if (m_disableVSync)
        return;
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    utExecutionProfiler::LogKey logKey = 0;
    if (profiler != nullptr && !BeginBlock(profiler, utExecution_WaitForDisplayRefresh, logKey))
        return;
    int32_t n = RefreshCount();
    while (n - (m_lastSyncRefreshCount + 2) < 0)
    {
        // A mark far ahead of the counter means that the counter has started again from a low
        // value. Without moving the mark back, the loop would idle until the counter caught up.
        if (m_lastSyncRefreshCount - n > 1800)
            m_lastSyncRefreshCount = n;
        else
        {
            Idle();
            ee::IdleWait();
        }
        n = RefreshCount();
    }
    m_lastSyncRefreshCount = n;
    if (profiler != nullptr)
        profiler->EndExecution(logKey);
}

void ovGame::ActivateSubScene(ovSubScene* subScene)
{
    if (subScene == nullptr)
        return;
    // Takes the first free slot, so the update order need not be the order of activation. A
    // sub-scene already present is not detected and would fill a second slot, so each activation
    // needs its own deactivation. A null argument is ignored, but a full array is fatal.
    for (ovSubScene*& slot : m_subScenes)
    {
        if (slot == nullptr)
        {
            slot = subScene;
            return;
        }
    }
    KSW_FATAL("ovGame::ActivateSubScene() -- Trying to activate too many subscenes");
}

void ovGame::DeactivateSubScene(ovSubScene* subScene)
{
    for (ovSubScene*& slot : m_subScenes)
    {
        // Empty slots are null, so a null argument must not match one. It falls through to the
        // fatal instead, unlike in ActivateSubScene.
        if (subScene != nullptr && slot == subScene)
        {
            slot = nullptr;
            return;
        }
    }
    KSW_FATAL("ovGame::DeActivateSubScene() -- subscene was not in the active list");
}

bool ovGame::IsSubSceneActive(const ovSubScene* subScene) const
{
    for (const ovSubScene* slot : m_subScenes)
    {
        if (subScene != nullptr && slot == subScene)
            return true;
    }
    return false;
}

// Splits the screen among the active views in index order. For 640 by 448, two views get the upper
// and lower 224 lines. Three or four get quarters of 320 by 224, filled left to right and then
// downwards, so a third view lands at the bottom left. activeCount has to match the number of
// flags set in active.
void ovGame::LayoutViewRects(const bool* active, int32_t viewCount, int32_t activeCount, int32_t width,
                             int32_t height, ViewRect* rects)
{
    int32_t w = 0;
    int32_t h = 0;
    if (activeCount == 1)
    {
        w = width;
        h = height;
    }
    else if (activeCount == 2)
    {
        w = width;
        h = height / 2;
    }
    else if (activeCount == 3 || activeCount == 4)
    {
        w = width / 2;
        h = height / 2;
    }
    int32_t x = 0;
    int32_t y = 0;
    for (int32_t i = 0; i < viewCount; ++i)
    {
        // The rectangle of an inactive view is left as the caller initialised it and takes up no
        // room.
        if (!active[i])
            continue;
        rects[i] = ViewRect{x, y, x + w, y + h};
        x += w;
        if (x >= width)
        {
            x = 0;
            y += h;
        }
    }
}

void ovGame::ActivateView(int32_t index)
{
    if (!m_isStarted)
        KSW_FATAL("[ovGame::ActivateView]: Must call Startup() before this function.");
    if (index < 0 || index >= m_viewCount)
        KSW_FATAL("Tried to activate view outside valid view range %d max is %d\n", index, m_viewCount);
    // Activating a view twice must not raise the count, from which the size of the rectangles
    // follows.
    if (m_viewActive[index])
        return;
    m_viewActive[index] = true;
    ++m_activeViewCount;
    // One more view changes the size of those already active, so the whole layout is redone.
    AdjustViewRects();
    if (m_environmentalStateManager != nullptr && m_views[index] != nullptr)
        m_views[index]->GetSceneDisplay()->SetBackgroundColor(m_environmentalStateManager->BackgroundColor());
}

void ovGame::AdjustViewRects()
{
    const spDisplayModeInfo mode = m_renderDevice->GetDisplayModeInfo(-1);
    ViewRect rects[c_maxViews] = {};
    // The rectangles come out in pixels of the current display mode and are passed on to active
    // views alone.
    LayoutViewRects(m_viewActive, m_viewCount, m_activeViewCount, mode.m_width, mode.m_height, rects);
    for (int32_t i = 0; i < m_viewCount; ++i)
    {
        if (m_viewActive[i] && m_views[i] != nullptr)
            m_views[i]->SetRect(static_cast<float>(rects[i].m_left), static_cast<float>(rects[i].m_top),
                                static_cast<float>(rects[i].m_right), static_cast<float>(rects[i].m_bottom));
    }
}
