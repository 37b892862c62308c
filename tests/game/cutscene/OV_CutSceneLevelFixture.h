#pragma once
// Test support of cut-scene scripts over a small test level: a game with one view (its camera and
// cut-scene camera script) and a head-up display, the sound players with a list of sounds, the event
// board, and a script whose actors are "hero" (a global actor "Hero" with the clips "walk" of 2 s and
// "idle" of 1 s and a child node "head") and "cam" (the game camera), with the curve "path" of five
// points along x and the keyframe "spot". Statement lines and threads load from source text.

#include "tests/game/cutscene/OV_CutSceneCommandFixture.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_TestClips.h"

#include "game/core/OV_Event.h"
#include "game/core/OV_FreeCameraScripts.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneNamedKeyframe.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/script/OV_CutSceneStatementBase.h"
#include "game/cutscene/script/OV_CutSceneThread.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"
#include "game/ui/OV_PlayerHUD.h"

#include "animation/BK_AnimationActor.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "files/UT_HermiteCurve.h"
#include "render/scene/SP_Scene.h"

#include <memory>
#include <string>

namespace ovTest
{

// The actor of the definition line, added to the script; null when it was dropped.
inline ovCutSceneNamedActor* AddActorLine(ovCutSceneScript& script, const char* line)
{
    auto* actor = new ovCutSceneNamedActor;
    if (!actor->LoadSource(line, 0))
    {
        delete actor;
        return nullptr;
    }
    script.AddActor(actor);
    return actor;
}

// A statement of the same kind read for the script from the statement's binary stored form; good
// tells whether the stream stayed good.
inline std::unique_ptr<ovCutSceneStatementBase> ReadBack(ovCutSceneStatementBase& written, ovCutSceneScript& script,
                                                        bool& good)
{
    char buffer[512];
    hrBinaryMemoryOutputStream out(buffer, sizeof(buffer));
    {
        hrSerialiser s(&out);
        written.Serialise(s);
    }
    std::unique_ptr<ovCutSceneStatementBase> read(ovCutSceneStatementBase::StatementFactory(written.GetType()));
    read->SetParentScript(&script);
    hrBinaryMemoryInputStream in(buffer, static_cast<int>(out.Tell()));
    hrSerialiser s(&in);
    read->Serialise(s);
    good = s.Good();
    return read;
}

// A game with one view over its own scene and a head-up display; ovGame::s_instance while it lives.
class CutSceneGame : public ovGame
{
public:
    CutSceneGame()
    {
        m_scene = new spScene;
        m_views[0] = new ovView(m_scene, nullptr);
        m_viewCount = 1;
        m_hud = new ovPlayerHUD;
    }
    ~CutSceneGame() override
    {
        delete m_hud;
        m_hud = nullptr;
        delete m_views[0];
        m_views[0] = nullptr;
        delete m_scene;
        m_scene = nullptr;
    }
    ovView& View() { return *m_views[0]; }
    ovPlayerHUD& HUD() { return *m_hud; }
};

class CutSceneLevel : public ovSoundTest::LayerFixture
{
protected:
    using Statement = std::unique_ptr<ovCutSceneStatementBase>;

    void SetUp() override
    {
        LayerFixture::SetUp();
        ovEvent::Startup();
        ClearLog();
        // Whatever an earlier level left: scripts may run, no cut-scene plays.
        ovCutSceneSystem::SetCutScenesDisabled(false);
        ovCutSceneSystem::SetCutSceneActive(false);
        m_game = std::make_unique<CutSceneGame>();
        ovCutSceneStatementBase::m_cameraScript = m_game->View().GetCutSceneScript();
        m_hero = new bkAnimationActor;
        m_walk = m_clips.Add(*m_hero, "walk", 2.0f);
        m_idle = m_clips.Add(*m_hero, "idle", 1.0f);
        m_head = new spSceneNode;
        m_head->SetName("head");
        m_head->SetParent(m_hero);
        ovCutSceneInterfaceManager::AddGlobalActor("Hero", m_hero);
        m_script = std::make_unique<ovCutSceneScript>();
        AddActor("actor hero Hero");
        AddActor("actor cam Camera");
        auto* path = new utHermiteCurveNormalised("path");
        for (int i = 0; i < 5; ++i)
            path->AppendPoint(mlVector3D(static_cast<float>(i), 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f),
                              mlQuaternionIdentity, 60.0f + 10.0f * static_cast<float>(i));
        path->Initialise();
        m_script->AddCurve(path);
        auto* spot = new ovCutSceneNamedKeyframe;
        spot->LoadSource("keyframeDef spot (1 2 3) (1 0 0 0) 45", 0);
        m_script->AddKeyframe(spot);
    }
    void TearDown() override
    {
        m_script.reset();
        ovCutSceneStatementBase::m_cameraScript = nullptr;
        ovCutSceneInterfaceManager::Shutdown();
        delete m_hero;
        m_game.reset();
        ovEvent::Shutdown();
        ovCutSceneSystem::SetCutScenesDisabled(false);
        ovCutSceneSystem::SetCutSceneDebugPaused(false);
        ovCreatureSystem::EnableUpdates(true);
        ClearLog();
        LayerFixture::TearDown();
    }

    static void ClearLog()
    {
        ovCutSceneSystem::m_messages.clear();
        ovCutSceneSystem::m_compileErrorFound = false;
    }
    static std::string Log()
    {
        std::string text;
        for (const kswString& message : ovCutSceneSystem::m_messages)
            text += std::string(message.c_str()) + "\n";
        return text;
    }

    ovCutSceneNamedActor* AddActor(const char* line) { return AddActorLine(*m_script, line); }
    Statement Load(const char* line) { return LoadStatement(*m_script, line); }

    // A thread of the script read from source text as the script loader hands it over: comments
    // stripped, white space simplified, the position at the word "thread".
    ovCutSceneThread* LoadThread(const char* source)
    {
        kswString text(source);
        ovCutSceneRoutines::StripComments(text);
        ovCutSceneRoutines::SimplifyWhiteSpace(text);
        auto* thread = new ovCutSceneThread(m_script.get());
        thread->LoadSource(text, text.find("thread"));
        m_script->AddThread(thread);
        return thread;
    }

    // An element's stored form (a script, a thread: text or binary).
    template <typename T>
    static std::string Store(T& element, bool binary)
    {
        static char buffer[16384];
        std::unique_ptr<hrStream> out;
        if (binary)
            out = std::make_unique<hrBinaryMemoryOutputStream>(buffer, static_cast<int>(sizeof(buffer)));
        else
            out = std::make_unique<hrTextMemoryOutputStream>(buffer, static_cast<int>(sizeof(buffer)));
        {
            hrSerialiser s(out.get());
            element.Serialise(s);
        }
        return std::string(buffer, static_cast<size_t>(out->Tell()));
    }

    // The source line a statement writes.
    static std::string Source(ovCutSceneStatementBase& statement)
    {
        char text[1024] = {};
        hrTextMemoryOutputStream stream(text, sizeof(text) - 1);
        hrSerialiser s(&stream);
        statement.SaveSource(s);
        return text;
    }

    std::vector<float> Run(ovCutSceneStatementBase& statement, std::initializer_list<float> steps)
    {
        std::vector<float> out;
        for (float dt : steps)
            out.push_back(statement.Update(dt));
        return out;
    }

    ovCutSceneCameraScript& CameraScript() { return *m_game->View().GetCutSceneScript(); }
    ovCutSceneNamedActor& Hero() { return *m_script->GetNamedActor("hero"); }

    std::unique_ptr<CutSceneGame> m_game;
    std::unique_ptr<ovCutSceneScript> m_script;
    TestClips m_clips;
    bkAnimationActor* m_hero = nullptr;
    spSceneNode* m_head = nullptr;
    bkAnimationController* m_walk = nullptr;
    bkAnimationController* m_idle = nullptr;
};

} // namespace ovTest
