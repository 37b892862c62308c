// library: orv_game
// Cut-scene command statements. BM_CutSceneCommandParse reads a command line of five typed parameters
// into a statement (split, factory, LoadSource), beside BM_CutSceneLineSplit, the split alone.
// BM_CutSceneCommandUpdate rewinds and updates a command statement whose target group holds the
// registered static function, beside BM_CutSceneStaticCall, the function pointer called directly.
// BM_CutSceneThreadStep steps 50 threads of 20 statements each (waits, moves and keyframes of a model
// actor, commands of a static group) by one 33.3 ms step, rewinding each thread when its last
// statement is done; the target is under 200 us a step.
// BM_CutSceneScriptLoadSource loads a 32 KiB source script (a model actor, a curve, a keyframe and
// threads of waits, moves, keyframes and commands; target under 5 ms), BM_CutSceneScriptLoadBinary its
// binary stored form (target under 1 ms). BM_CutSceneSystemUpdate steps 50 such smaller scripts
// through the cut-scene system by one 33.3 ms step (target under 0.5 ms, no allocation).
// Counter frameShare: the part of a 33.3 ms frame one iteration takes. An update that allocates stops
// its benchmark with an error.

#include "game/core/OV_Event.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneControlStatements.h"
#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneNamedKeyframe.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/script/OV_CutSceneThread.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"

#include "animation/BK_AnimationActor.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "files/UT_HermiteCurve.h"
#include "platform/host/EE_Memory.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr const char* c_parsedLine =
    "command Misc Flash Vector3D(1,2,3) Vector4D(1,0,0,1) Float(0.5) String(door) Int(3)";
constexpr const char* c_updatedLine = "command Misc Flash Vector3D(1,2,3) Float(0.5)";

uint64_t s_flashes = 0;
float s_flashed = 0.0f;

void Flash(const mlVector3D& position, float seconds)
{
    ++s_flashes;
    s_flashed = position.x + seconds;
}

void FrameShare(benchmark::State& state)
{
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CutSceneLineSplit(benchmark::State& state)
{
    const kswString line(c_parsedLine);
    ovCutSceneWords words;
    for (auto _ : state)
    {
        ovCutSceneRoutines::Split(words, line);
        benchmark::DoNotOptimize(words.data());
        kswClearContainerOfPointers(words);
    }
    FrameShare(state);
}
BENCHMARK(BM_CutSceneLineSplit);

void BM_CutSceneCommandParse(benchmark::State& state)
{
    const kswString line(c_parsedLine);
    ovCutSceneWords words;
    for (auto _ : state)
    {
        ovCutSceneRoutines::Split(words, line);
        std::unique_ptr<ovCutSceneStatementBase> statement(ovCutSceneStatementBase::StatementFactory(*words[0]));
        if (!statement->LoadSource(words))
            state.SkipWithError("the line did not load");
        benchmark::DoNotOptimize(statement.get());
        kswClearContainerOfPointers(words);
    }
    FrameShare(state);
}
BENCHMARK(BM_CutSceneCommandParse);

// The group "Misc" with "Flash" (mlVector3D, float), and the statement of the updated line.
std::unique_ptr<ovCutSceneStatementBase> MakeFlashStatement()
{
    ovCutSceneInterface* misc = ovCutSceneInterfaceManager::RequestInterface("Misc");
    auto* entry = new ovFunctionInterfaceStatic("Flash", -1);
    entry->SetFunctionPointer(new ovFunctionPointer_Static(&Flash));
    misc->Add(entry, true);
    ovCutSceneWords words;
    ovCutSceneRoutines::Split(words, c_updatedLine);
    std::unique_ptr<ovCutSceneStatementBase> statement(ovCutSceneStatementBase::StatementFactory(*words[0]));
    statement->LoadSource(words);
    kswClearContainerOfPointers(words);
    return statement;
}

// Whether anything was allocated since the marks.
struct AllocationMarks
{
    uint32_t m_free = kswMemoryAllocator::GetTotalFree();
    uint64_t m_mallocs = ee::MallocCount();
    uint32_t m_strings = kswCharAllocator<char>::s_allocationTotal;
    bool Moved() const
    {
        return kswMemoryAllocator::GetTotalFree() != m_free || ee::MallocCount() != m_mallocs ||
               kswCharAllocator<char>::s_allocationTotal != m_strings;
    }
};

void BM_CutSceneStaticCall(benchmark::State& state)
{
    std::unique_ptr<ovCutSceneStatementBase> statement = MakeFlashStatement();
    ovCutSceneCommand& command = *const_cast<ovCutSceneCommand*>(
        static_cast<ovStatementCommand*>(statement.get())->GetCommand());
    ovFunctionPointer_Static pointer(&Flash);
    for (auto _ : state)
        benchmark::DoNotOptimize(pointer.Call(command));
    benchmark::DoNotOptimize(s_flashed);
    statement.reset();
    ovCutSceneInterfaceManager::Shutdown();
    FrameShare(state);
}
BENCHMARK(BM_CutSceneStaticCall);

void BM_CutSceneCommandUpdate(benchmark::State& state)
{
    std::unique_ptr<ovCutSceneStatementBase> statement = MakeFlashStatement();
    const uint64_t flashes = s_flashes;
    statement->Update(static_cast<float>(c_frameSeconds));
    if (s_flashes != flashes + 1)
        state.SkipWithError("the function was not called");
    const AllocationMarks marks;
    bool allocated = false;
    for (auto _ : state)
    {
        statement->Reset();
        benchmark::DoNotOptimize(statement->Update(static_cast<float>(c_frameSeconds)));
        benchmark::ClobberMemory();
        allocated = allocated || marks.Moved();
    }
    if (allocated)
        state.SkipWithError("the update allocated");
    statement.reset();
    ovCutSceneInterfaceManager::Shutdown();
    FrameShare(state);
}
BENCHMARK(BM_CutSceneCommandUpdate);

constexpr int c_benchThreads = 50;
constexpr int c_benchRounds = 5; // of four statements each

// A script of a model actor (a global actor), a curve and a keyframe, with 50 threads started by "Go".
std::unique_ptr<ovCutSceneScript> MakeThreadScript(bkAnimationActor& model)
{
    ovCutSceneInterface* misc = ovCutSceneInterfaceManager::RequestInterface("Misc");
    auto* entry = new ovFunctionInterfaceStatic("Flash", -1);
    entry->SetFunctionPointer(new ovFunctionPointer_Static(&Flash));
    misc->Add(entry, true);
    ovCutSceneInterfaceManager::AddGlobalActor("Model", &model);
    auto script = std::make_unique<ovCutSceneScript>();
    auto* actor = new ovCutSceneNamedActor;
    actor->LoadSource("actor model Model", 0);
    script->AddActor(actor);
    auto* path = new utHermiteCurveNormalised("path");
    for (int i = 0; i < 5; ++i)
        path->AppendPoint(mlVector3D(static_cast<float>(i), 0.0f, 1.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    path->Initialise();
    script->AddCurve(path);
    auto* spot = new ovCutSceneNamedKeyframe;
    spot->LoadSource("keyframeDef spot (1 2 3) (1 0 0 0) 45", 0);
    script->AddKeyframe(spot);
    std::string body;
    for (int i = 0; i < c_benchRounds; ++i)
        body += "waitTime 0.1\nmove model path 0.5\nkeyframe model spot timeToTake 0.3\n" + std::string(c_updatedLine) + "\n";
    for (int i = 0; i < c_benchThreads; ++i)
    {
        const kswString text(("thread t" + std::to_string(i) + " Go\n{\n" + body + "}\n").c_str());
        auto* thread = new ovCutSceneThread(script.get());
        thread->LoadSource(text, 0);
        script->AddThread(thread);
    }
    return script;
}

void BM_CutSceneThreadStep(benchmark::State& state)
{
    ovEvent::Startup();
    ovCutSceneSystem::SetCutScenesDisabled(false);
    auto* model = new bkAnimationActor;
    std::unique_ptr<ovCutSceneScript> script = MakeThreadScript(*model);
    if (script->GetThread(0)->GetNumStatements() != 4 * c_benchRounds)
        state.SkipWithError("a thread did not load");
    ovEvent::TriggerEvent("Go", nullptr);
    // Every statement once before the marks: the model's transform is made by its first move.
    for (int i = 0; i < 200; ++i)
        for (int t = 0; t < script->GetNumThreads(); ++t)
            script->GetThread(t)->Update(static_cast<float>(c_frameSeconds));
    const AllocationMarks marks;
    bool allocated = false;
    for (auto _ : state)
    {
        for (int t = 0; t < script->GetNumThreads(); ++t)
        {
            ovCutSceneThread* thread = script->GetThread(t);
            thread->Update(static_cast<float>(c_frameSeconds));
            if (thread->IsDone(thread->GetNumStatements() - 1))
            {
                thread->Reset();
                thread->Run(true);
            }
        }
        benchmark::ClobberMemory();
        allocated = allocated || marks.Moved();
    }
    if (allocated)
        state.SkipWithError("a step allocated");
    benchmark::DoNotOptimize(model->GetPosition());
    script.reset();
    delete model;
    ovCutSceneInterfaceManager::Shutdown();
    ovEvent::Shutdown();
    ovCutSceneSystem::SetCutScenesDisabled(false);
    FrameShare(state);
}
BENCHMARK(BM_CutSceneThreadStep);

// A script source of about the bytes: the model actor, its curve and keyframe, threads started by "Go".
constexpr char c_scriptHead[] = "actor model Model\nevent Go\n"
                                "curve path false (0 0 1) (1 0 0) (1 0 0 0) 60 (2 0 1) (1 0 0) (1 0 0 0) 60 "
                                "(4 0 1) (1 0 0) (1 0 0 0) 60\n"
                                "keyframeDef spot (1 2 3) (1 0 0 0) 45\n";

std::string ScriptSource(size_t bytes)
{
    std::string text = c_scriptHead;
    const std::string body = "waitTime 0.1\nmove model path 0.5\nkeyframe model spot timeToTake 0.3\n" +
                             std::string(c_updatedLine) + "\n";
    for (int i = 0; text.size() < bytes; ++i)
    {
        std::string thread = "thread t" + std::to_string(i) + " Go\n{\n";
        for (int j = 0; j < 4 && text.size() + thread.size() + body.size() + 2 < bytes; ++j)
            thread += body;
        if (text.size() + thread.size() + 2 > bytes)
            break;
        text += thread + "}\n";
    }
    return text;
}

struct LoadFixture
{
    LoadFixture()
    {
        ovEvent::Startup();
        ovCutSceneInterface* misc = ovCutSceneInterfaceManager::RequestInterface("Misc");
        ovCutSceneSystem::AddFunction(*misc, "Flash", new ovFunctionPointer_Static(&Flash));
        ovCutSceneInterfaceManager::AddGlobalActor("Model", model);
    }
    ~LoadFixture()
    {
        ovCutSceneInterfaceManager::Shutdown();
        delete model;
        ovEvent::Shutdown();
        ovCutSceneSystem::m_messages.clear();
    }
    bkAnimationActor* model = new bkAnimationActor;
};

void BM_CutSceneScriptLoadSource(benchmark::State& state)
{
    const LoadFixture fixture;
    const kswString source(ScriptSource(ovCutSceneScript::c_maxSourceBytes).c_str());
    int threads = 0;
    for (auto _ : state)
    {
        ovCutSceneScript script;
        script.LoadSource(source);
        threads = script.GetNumThreads();
        benchmark::DoNotOptimize(threads);
    }
    if (threads < 50)
        state.SkipWithError("the script did not load");
    state.counters["bytes"] = static_cast<double>(source.size());
}
BENCHMARK(BM_CutSceneScriptLoadSource)->Unit(benchmark::kMillisecond);

void BM_CutSceneScriptLoadBinary(benchmark::State& state)
{
    const LoadFixture fixture;
    std::vector<char> buffer(1 << 20);
    int stored = 0;
    {
        ovCutSceneScript script;
        script.LoadSource(ScriptSource(ovCutSceneScript::c_maxSourceBytes).c_str(), true);
        hrBinaryMemoryOutputStream out(buffer.data(), static_cast<int>(buffer.size()));
        hrSerialiser s(&out);
        script.Serialise(s);
        stored = out.Tell();
    }
    int threads = 0;
    for (auto _ : state)
    {
        ovCutSceneScript script;
        hrBinaryMemoryInputStream in(buffer.data(), stored);
        hrSerialiser s(&in);
        script.Serialise(s);
        threads = script.GetNumThreads();
        benchmark::DoNotOptimize(threads);
    }
    if (threads < 50)
        state.SkipWithError("the script did not load");
    state.counters["bytes"] = static_cast<double>(stored);
}
BENCHMARK(BM_CutSceneScriptLoadBinary)->Unit(benchmark::kMillisecond);

void BM_CutSceneSystemUpdate(benchmark::State& state)
{
    const LoadFixture fixture;
    // Each script's thread runs from the load: a keyframe, then a long move along the curve.
    const kswString source((std::string(c_scriptHead) +
                            "thread run\n{\nkeyframe model spot timeToTake 0.3\nmove model path 600\n}\n")
                               .c_str());
    std::vector<std::unique_ptr<ovCutSceneScript>> scripts;
    for (int i = 0; i < c_benchThreads; ++i)
    {
        scripts.push_back(std::make_unique<ovCutSceneScript>());
        scripts.back()->LoadSource(source);
        ovCutSceneSystem::AddScript(scripts.back().get());
    }
    ovCutSceneSystem::SetCutScenesDisabled(false);
    for (int i = 0; i < 200; ++i)
        ovCutSceneSystem::Update(static_cast<float>(c_frameSeconds));
    const AllocationMarks marks;
    bool allocated = false;
    for (auto _ : state)
    {
        ovCutSceneSystem::Update(static_cast<float>(c_frameSeconds));
        benchmark::ClobberMemory();
        allocated = allocated || marks.Moved();
    }
    if (allocated)
        state.SkipWithError("a step allocated");
    if (scripts[0]->GetNumThreads() == 0 || !scripts[0]->GetThread(0)->IsRunning())
        state.SkipWithError("the scripts did not load");
    scripts.clear();
    FrameShare(state);
}
BENCHMARK(BM_CutSceneSystemUpdate);


} // namespace
