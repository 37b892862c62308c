// library: orv_game
// Arbitrary bytes as one thread of a cut-scene script: as its source text (comments stripped, white
// space simplified, read from the word "thread" or the start), and as its stored form in text and in
// binary, on a fixture script with a model actor carrying two clips and a child node, the camera, a
// scene node, a curve and a keyframe. Each thread read is stored again, stepped 20 times with its
// trigger and two other events fired between the steps, reset, stepped and deleted. Nothing may
// crash, read outside the data, hang or leave a heap block behind, and a thread read back from its
// binary form must store the same bytes again.

#include "fuzz/FUZZ_CutScene.h"
#include "fuzz/FUZZ_Harness.h"
#include "tests/game/support/OV_TestClips.h"

#include "game/core/OV_Event.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneNamedKeyframe.h"
#include "game/cutscene/script/OV_CutSceneThread.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"
#include "game/player/OV_PlayerManager.h"

#include "files/HR_Serialiser.h"
#include "files/UT_HermiteCurve.h"
#include "render/scene/SP_SceneNode.h"

#include <memory>
#include <string>

namespace
{

constexpr int c_storedBytes = 1 << 16;
constexpr int c_steps = 20;

ovCutSceneScript* s_script = nullptr;

// The script of the fixture; made once, its actors' state carried from run to run.
void Setup()
{
    fuzz::HostFolder::Make("cutscene-thread");
    static ovTest::TestClips s_clips;
    auto* hero = new bkAnimationActor;
    s_clips.Add(*hero, "walk", 2.0f);
    s_clips.Add(*hero, "blink", 0.0f);
    auto* head = new spSceneNode;
    head->SetName("head");
    head->SetParent(hero);
    ovCutSceneInterfaceManager::AddGlobalActor("Hero", hero);
    ovPlayerManager::GetInstance();
    s_script = new ovCutSceneScript;
    for (const char* line : {"actor hero Hero", "actor cam Camera", "actor door SceneNode"})
    {
        auto* actor = new ovCutSceneNamedActor;
        actor->LoadSource(line, 0);
        s_script->AddActor(actor);
    }
    auto* door = new spSceneNode;
    s_script->GetNamedActor("door")->SetNode(door);
    // Scaled, so that no pose is the identity: the nodes keep their transforms from run to run.
    hero->SetScale(2.0f);
    door->SetScale(2.0f);
    auto* path = new utHermiteCurveNormalised("path");
    for (int i = 0; i < 4; ++i)
        path->AppendPoint(mlVector3D(static_cast<float>(i), 1.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    path->Initialise();
    s_script->AddCurve(path);
    s_script->AddCurve(new utHermiteCurveNormalised("dot"));
    auto* spot = new ovCutSceneNamedKeyframe;
    spot->LoadSource("keyframeDef spot (1 2 3) (1 0 0 0) 45", 0);
    s_script->AddKeyframe(spot);
    ovCutSceneSystem::m_messages.reserve(64);
    ovCutSceneSystem::SetCutScenesDisabled(false);
}

std::string Store(ovCutSceneThread& thread, bool binary)
{
    static char s_buffer[c_storedBytes];
    return fuzz::Store(thread, binary, s_buffer, c_storedBytes);
}

// Stored, stepped with events between the steps, reset and stepped again.
void Exercise(ovCutSceneThread& thread)
{
    const std::string stored = Store(thread, true);
    Store(thread, false);
    for (int i = 0; i < thread.GetNumStatements(); ++i)
        if (!fuzz::SafeToStep(thread.GetStatement(i), *s_script))
            return;
    const std::string trigger = thread.GetTriggerEvent();
    for (int step = 0; step < c_steps; ++step)
    {
        thread.Update(step % 3 == 0 ? 0.25f : 1.0f / 30.0f);
        if (step % 5 == 1 && !trigger.empty())
            ovEvent::TriggerEvent(trigger.c_str(), nullptr);
        if (step % 7 == 2)
            ovEvent::TriggerEvent("Go", nullptr);
        if (step == 9)
            thread.RequestReset();
    }
    thread.Reset();
    thread.Run(true);
    thread.Update(0.5f);
    thread.Run(false);
    (void)stored;
}

// Reads the stored form back; a binary one read whole must store the same bytes.
void ReadStored(hrStream& stream)
{
    ovCutSceneThread thread(s_script);
    bool good = false;
    {
        hrSerialiser s(&stream);
        thread.Serialise(s);
        good = s.Good();
    }
    if (good && stream.Binary())
    {
        std::string again = Store(thread, true);
        ovCutSceneThread copy(s_script);
        hrBinaryMemoryInputStream copied(again.data(), static_cast<int>(again.size()));
        hrSerialiser s(&copied);
        copy.Serialise(s);
        if (!s.Good() || Store(copy, true) != again)
            __builtin_trap();
    }
    Exercise(thread);
}

void Check(const uint8_t* data, size_t size)
{
    kswString text(reinterpret_cast<const char*>(data), size);
    ovCutSceneRoutines::StripComments(text);
    ovCutSceneRoutines::SimplifyWhiteSpace(text);
    const size_t at = text.find("thread");
    {
        ovCutSceneThread thread(s_script);
        thread.LoadSource(text, at == kswString::npos ? 0 : at);
        Exercise(thread);
    }
    fuzz::ReadBinaryThenText("thread.cst", data, size, [](hrStream& stream) { ReadStored(stream); });
    ovCutSceneSystem::m_messages.clear();
    s_script->Activate(true);
}

} // namespace

// Every kind of statement once, and the stored form both ways, so that what is made on first use is
// made before the heap is watched.
void WarmUp()
{
    static const char c_warmUp[] = "thread story Go\n{\nwaitTime 1\nmove hero path 2\nkeyframe cam spot timeToTake 1\n"
                                   "playAnim hero walk loop 3 2\nplayAnim hero blink once\nspecialEffect cropIn 0.5\n"
                                   "cameraInterest cam hero head\nmakeVisible hero true\ntriggerEvent Go\n"
                                   "waitEvent Done\nmove door path 1\nplaySound Pea_Fire Vector3D(0,0,0) true 1\n"
                                   "doAction a waitTime 1\ncommand this Activate Bool(true)\n}\n";
    ovEvent::Startup();
    Check(reinterpret_cast<const uint8_t*>(c_warmUp), sizeof(c_warmUp) - 1);
    Check(reinterpret_cast<const uint8_t*>(c_warmUp), 0);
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
