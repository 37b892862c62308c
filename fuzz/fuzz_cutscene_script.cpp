// library: orv_game
// Arbitrary bytes as a whole cut-scene script: as its source text, and as its stored form in binary
// and text, each loaded into a fresh script over a fixture with a global actor carrying a clip and the
// event board; then as a level's cut-scene list (either version), loaded by the cut-scene system,
// whose scripts (the stored form just written among them) are stepped when the fixture can play them. A script whose statements and actors the fixture can play is stepped 30 times with its
// events fired between the steps and a skip half-way while a cut-scene plays. Nothing may crash, read
// outside the data, hang or leave a heap block behind, and a script read back from its binary form
// must store the same bytes again.

#include "fuzz/FUZZ_CutScene.h"
#include "fuzz/FUZZ_Harness.h"
#include "tests/game/support/OV_TestClips.h"

#include "game/core/OV_Event.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneThread.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"
#include "game/player/OV_PlayerManager.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <memory>
#include <string>

namespace
{

constexpr int c_storedBytes = 1 << 17;
constexpr int c_steps = 30;
constexpr int c_skipStep = 15;

bkAnimationActor* s_hero = nullptr;

void Setup()
{
    fuzz::HostFolder::Make("cutscene-script");
    static ovTest::TestClips s_clips;
    s_hero = new bkAnimationActor;
    s_clips.Add(*s_hero, "walk", 2.0f);
    ovCutSceneInterfaceManager::AddGlobalActor("Hero", s_hero);
    // The game-config sub-level's folder is the host's top, where the list is written.
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
    ovPlayerManager::GetInstance();
    ovCutSceneSystem::m_messages.reserve(64);
    ovCutSceneSystem::SetCutScenesDisabled(false);
}

std::string Store(ovCutSceneScript& script, bool binary)
{
    static char s_buffer[c_storedBytes];
    return fuzz::Store(script, binary, s_buffer, c_storedBytes);
}

// Whether the fixture can play everything the script holds.
bool SafeToStep(const ovCutSceneScript& script)
{
    for (int i = 0; i < script.GetNumActors(); ++i)
    {
        const ovCutSceneNamedActor::Kind kind = script.GetActor(i)->GetType();
        if (kind != ovCutSceneNamedActor::Kind_Actor && kind != ovCutSceneNamedActor::Kind_Camera)
            return false;
    }
    for (int t = 0; t < script.GetNumThreads(); ++t)
    {
        ovCutSceneThread* thread = script.GetThread(t);
        for (int i = 0; i < thread->GetNumStatements(); ++i)
            if (!fuzz::SafeToStep(thread->GetStatement(i), script))
                return false;
    }
    return true;
}

void Exercise(ovCutSceneScript& script)
{
    Store(script, false);
    if (!SafeToStep(script))
        return;
    ovCutSceneSystem::SetCutSceneActive(true);
    for (int step = 0; step < c_steps; ++step)
    {
        script.Step(step % 3 == 0 ? 0.25f : 1.0f / 30.0f, step == c_skipStep);
        if (step % 5 == 1 && script.GetNumEvents() > 0)
            ovEvent::TriggerEvent(script.GetEvent(step % script.GetNumEvents()).c_str(), nullptr);
        if (step % 7 == 2 && script.GetNumThreads() > 0)
        {
            const char* trigger = script.GetThread(step % script.GetNumThreads())->GetTriggerEvent();
            if (trigger[0] != '\0')
                ovEvent::TriggerEvent(trigger, nullptr);
        }
    }
    ovCutSceneSystem::SetCutSceneActive(false);
}

void ReadStored(hrStream& stream)
{
    ovCutSceneScript script;
    bool good = false;
    {
        hrSerialiser s(&stream);
        script.Serialise(s);
        good = s.Good();
    }
    if (good && stream.Binary())
    {
        std::string again = Store(script, true);
        ovCutSceneScript copy;
        hrBinaryMemoryInputStream copied(again.data(), static_cast<int>(again.size()));
        hrSerialiser s(&copied);
        copy.Serialise(s);
        if (!s.Good() || Store(copy, true) != again)
            __builtin_trap();
    }
    Exercise(script);
}

// The bytes as the level's cut-scene list: loaded, its scripts stepped when playable, shut down.
void LoadList(const uint8_t* data, size_t size)
{
    fuzz::HostFolder::Write(ovCutSceneSystem::c_textConfigName, data, size);
    ovCutSceneSystem::Startup();
    bool playable = true;
    for (int i = 0; i < ovCutSceneSystem::GetNumScripts(); ++i)
        playable = playable && SafeToStep(*ovCutSceneSystem::GetScript(i));
    ovCutSceneSystem::SetCutScenesDisabled(!playable);
    for (int step = 0; step < c_steps; ++step)
        ovCutSceneSystem::Update(1.0f / 30.0f);
    ovCutSceneSystem::Shutdown();
    ovCutSceneSystem::SetCutScenesDisabled(false);
    // The manager's shutdown forgot the global actor.
    ovCutSceneInterfaceManager::AddGlobalActor("Hero", s_hero);
}

void Check(const uint8_t* data, size_t size)
{
    {
        ovCutSceneScript script;
        script.LoadSource(kswString(reinterpret_cast<const char*>(data), size));
        Exercise(script);
    }
    fuzz::ReadBinaryThenText("script.cst", data, size, [](hrStream& stream) { ReadStored(stream); });
    LoadList(data, size);
    ovCutSceneSystem::m_messages.clear();
}

} // namespace

// Every section once, so that what is made on first use is made before the heap is watched.
void WarmUp()
{
    static const char c_warmUp[] = "actor hero Hero\nactor cam Camera\nevent Go\n"
                                   "keyframeDef spot (1 2 3) (1 0 0 0) 45\n"
                                   "curve path true (0 0 0) (1 0 0) (1 0 0 0) 50 (2 0 0) (1 0 0) (1 0 0 0) 60\n"
                                   "thread story\n{\nwaitTime 1\nmove hero path 2\nkeyframe cam spot timeToTake 1\n"
                                   "playAnim hero walk loop 3 2\ntriggerEvent Go\n}\n"
                                   "thread CleanUp\n{\nmakeVisible hero true\n}\n";
    ovEvent::Startup();
    Check(reinterpret_cast<const uint8_t*>(c_warmUp), sizeof(c_warmUp) - 1);
    ovEvent::Shutdown();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), WarmUp(), true);
    (void)s_ready;
    fuzz::HeapCheck check;
    ovEvent::Startup();
    Check(data, size);
    ovEvent::Shutdown();
    return 0;
}
