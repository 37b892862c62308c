#pragma once
// What the front end's phases share: each loads one set of UI data, starts the services its screens
// need, runs the menu system frame by frame until it goes inactive (state 1) and tears it all down.
// A phase names its class, data file, first screen and the services it starts; the phases of the
// shell (title, pre-game, briefing, post-game, language) derive from it.

#include "game/core/OV_RenderDeviceExecutor.h"
#include "game/frontend/saves/OV_TransientOptions.h"

#include "ui/OV_UISystem.h"

#include "support/KSW_String.h"

#include <cstdint>

class kswTimeMark;
class ovDynamicLightingControl;
class ovRenderingInfo;
class ovRenderingPersistantInfo;
class ovShaderUtil;
class ovTextureSource;
class spTexture;
class utDebugText;
class utMemoryNazi;
class utTweakersManager;

// The services a phase starts besides the UI system, the sound system and the language.
enum ovUIFlowService : uint32_t
{
    // Debug text and loading bar at the start, camera at 60 degrees, black behind; the dictionary
    // manager, the briefing voice player, the memory summary, render option 7 off while the menus draw,
    // and three black-to-white frames before the shut-down.
    ovUIFlowService_Opening = 0x1,
    // Tweakers, rendering information, shader utility, executor helper, music lock and album, the
    // screen edge in the four corners and the floating scenes over the menus.
    ovUIFlowService_Rendering = 0x2,
    // The globe.
    ovUIFlowService_Globe = 0x4,
    // Memory checker, texture source, dynamic lighting, animation manager.
    ovUIFlowService_Briefing = 0x8,
};

class ovUIFlowExecutor : public ovRenderDeviceExecutorSingleDisplay
{
public:
    static constexpr char c_screenEdgeTexture[] = "/userinterface/common/screen_edge";
    static constexpr char c_soundLevel[] = "userinterface/soundlvl";
    static constexpr char c_musicAlbum[] = "userinterface/music.alb";

    // What tells one phase from another.
    struct Phase
    {
        const char* m_class;      // "ovUITitle"
        const char* m_name;       // "UITitle": StartupUITitle, ShutdownUITitle
        uint32_t m_services;      // ovUIFlowService bits
        int32_t m_loadingSection; // with ovUIFlowService_Opening
        const char* m_uiShutdown; // the destruction phase of the UI system
        bool m_musicLevelFirst;   // music level 6 before the UI system starts (else at the end)
    };

    explicit ovUIFlowExecutor(const Phase& phase) : m_phase(phase) {}
    // Fatal while started.
    ~ovUIFlowExecutor() override;

    // The shell's start-up: data of the type; converting only sets up the language and the UI data,
    // enters no screen and loads no resources.
    void StartupFlow(OVUISystemDataType type, bool converting);
    // Converting must match the start-up.
    void ShutdownFlow(bool converting);
    // Fatal: the phase's own start-up and shut-down are to be used.
    void Startup() override;
    void Shutdown() override;
    // Fatal: writing UI data is not part of this build.
    void SaveUIData(OVUISystemDataType type) const;

    // One step: input, the menus (inactive menus end the phase), the globe and the sound.
    void ExecuteSimulations() override;
    // The scene, the menus, the floating scenes and the screen edge, the developer aids.
    void RenderFrame() override;

    const Phase& GetPhase() const { return m_phase; }
    spTexture* GetScreenEdge() const { return m_screenEdge; }
    bool IsFlowStarted() const { return m_flowStarted; }

    // While set, a flow ends the program (the quit state) once a screen has stood fully in for
    // c_endOnceShownSeconds: the shell's last look at the menus after its last play cycle.
    static constexpr float c_endOnceShownSeconds = 1.0f;
    static void SetEndOnceShown(bool end) { s_endOnceShown = end; }
    static bool GetEndOnceShown() { return s_endOnceShown; }

    // The UI data file of the phase (without extension) and its first screen.
    virtual kswString DataPath() const = 0;
    virtual kswString FirstScreen() const = 0;

protected:
    virtual ovLanguageName StartupLanguage() const { return ovTransientOptions::GetLanguage(); }
    bool Has(uint32_t service) const { return (m_phase.m_services & service) != 0; }
    // The display's size.
    void DisplaySize(float& width, float& height) const;

private:
    void RenderScreenEdge() const;
    void RenderFadeFrames() const;
    void EndOnceShown(const ovUISystem& ui, float dt);

    const Phase& m_phase;
    kswTimeMark* m_frameMark = nullptr;
    utDebugText* m_debugText = nullptr;
    spTexture* m_screenEdge = nullptr;
    utTweakersManager* m_tweakers = nullptr;
    ovRenderingPersistantInfo* m_persistentInfo = nullptr;
    ovRenderingInfo* m_renderingInfo = nullptr;
    ovShaderUtil* m_shaderUtil = nullptr;
    utMemoryNazi* m_memoryChecker = nullptr;
    ovTextureSource* m_textureSource = nullptr;
    ovDynamicLightingControl* m_lightingControl = nullptr;
    bool m_flowStarted = false;
    float m_shownSeconds = -1.0f; // how long a screen has stood in while s_endOnceShown; -1: none yet
    static bool s_endOnceShown;
    bool m_converting = false;
};

// The opening: legal screens, title screen.
class ovUITitle : public ovUIFlowExecutor
{
public:
    static const Phase c_phase;
    ovUITitle() : ovUIFlowExecutor(c_phase) {}
    void StartupUITitle(OVUISystemDataType type, bool converting) { StartupFlow(type, converting); }
    void ShutdownUITitle(bool converting) { ShutdownFlow(converting); }
    static constexpr char c_bootCheckScreen[] = "MemCardBootSpaceCheckScreen";
    kswString DataPath() const override { return "/userinterface/uidata/title/00title"; }
    // The start-up card check when the data holds it, else "USALegalInfoScreen" or
    // "EuropeLegalInfoScreen" by region.
    kswString FirstScreen() const override;
};

// The pre-game menus.
class ovUIPreGame : public ovUIFlowExecutor
{
public:
    static const Phase c_phase;
    ovUIPreGame() : ovUIFlowExecutor(c_phase) {}
    void StartupUIPreGame(OVUISystemDataType type, bool converting) { StartupFlow(type, converting); }
    void ShutdownUIPreGame(bool converting) { ShutdownFlow(converting); }
    kswString DataPath() const override { return "/userinterface/uidata/pregame/00pregame"; }
    kswString FirstScreen() const override { return "MainMenuScreen"; }
};

// The mission briefing of the current whole level (7 to 11).
class ovUIBriefing : public ovUIFlowExecutor
{
public:
    static const Phase c_phase;
    static constexpr int32_t c_firstLevel = 7;
    static constexpr int32_t c_levelCount = 5;
    static const char* const c_ovUIBriefingFileName[c_levelCount];

    ovUIBriefing() : ovUIFlowExecutor(c_phase) {}
    void StartupUIBriefing(OVUISystemDataType type, bool converting) { StartupFlow(type, converting); }
    void ShutdownUIBriefing(bool converting) { ShutdownFlow(converting); }
    // Fatal naming the level for a whole level outside 7 to 11.
    kswString DataPath() const override;
    kswString FirstScreen() const override { return "BriefingScreen"; }
    static bool HasBriefing(int32_t wholeLevel)
    {
        return wholeLevel >= c_firstLevel && wholeLevel < c_firstLevel + c_levelCount;
    }
};

// The results after a sub-level.
class ovUIPostGame : public ovUIFlowExecutor
{
public:
    static const Phase c_phase;
    ovUIPostGame() : ovUIFlowExecutor(c_phase) {}
    void StartupUIPostGame(OVUISystemDataType type, bool converting) { StartupFlow(type, converting); }
    void ShutdownUIPostGame(bool converting) { ShutdownFlow(converting); }
    kswString DataPath() const override { return "/userinterface/uidata/postgame/00postgame"; }
    // From how the sub-level ended, the card chosen, the cheats and the high scores.
    kswString FirstScreen() const override;
};

// The language choice.
class ovUILanguage : public ovUIFlowExecutor
{
public:
    static const Phase c_phase;
    ovUILanguage() : ovUIFlowExecutor(c_phase) {}
    void StartupUILanguage(OVUISystemDataType type, bool converting) { StartupFlow(type, converting); }
    void ShutdownUILanguage(bool converting) { ShutdownFlow(converting); }
    kswString DataPath() const override { return "/userinterface/uidata/language/00language"; }
    // "USALanguageScreen" or "EuropeLanguageScreen" by region.
    kswString FirstScreen() const override;

protected:
    ovLanguageName StartupLanguage() const override { return ovLanguageName_None; }
};

// One phase as the shell runs it: created, started with data of either kind, executed until its flow
// ends, shut down and deleted; its end state.
template <typename Flow, void (Flow::*Start)(OVUISystemDataType, bool), void (Flow::*Stop)(bool)>
ovExecutor::ExecuteState ovRunUIFlow()
{
    Flow* flow = new Flow;
    (flow->*Start)(OVUISystemDataType_Default, false);
    flow->Execute();
    const ovExecutor::ExecuteState state = flow->GetExecuteState();
    (flow->*Stop)(false);
    delete flow;
    return state;
}
