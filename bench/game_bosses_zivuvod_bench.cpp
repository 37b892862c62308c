// library: orv_game
// One simulation step of the two Zivuvod brothers' bodies running curve after curve round the reactor
// core's decks (the short one on the upper deck, the tall one on the lower), each run's curve built by
// the arena, with their footsteps, and each turning on the spot towards a target it tracks. The curve's
// GetTime is the known cost. Against a 33.3 ms frame a step should take under 300 us, with no heap
// allocation.

#include "bench/BENCH_SoundBed.h"

#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/bosses/OV_OrientSimpleAnim.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodShort.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodTall.h"
#include "game/bosses/zivuvod/OV_MoveZivuvod.h"
#include "game/bosses/zivuvod/OV_ReactorCore.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/enemies/OV_BezierCurve.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationManager.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// Steps two Runner objects, each owning a brother's body and a recording creature and feeding that
// body one curve after another. They stand on a World that starts the libraries once. A step first
// advances the model clips and then, under an allocation counter, updates both Runners; a Runner
// plans its next run from its stored deck position when the current one is about to end. Sixty
// warm-up steps come before timing, and an allocation in the timed steps or a stopped turn marks
// the run as failed.
constexpr float c_step = 1.0f / 30.0f;

const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~Alien_Spongey_Step\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"spongey\"\n}\n"
                           "1\n~Alien_Shoe_Step\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"shoe\"\n}\n}\n";

// The lists spell out their initializer_list types because make_unique forwards its arguments and
// cannot deduce a type from a bare brace list.
std::unique_ptr<ovTest::EnemyTestModel> Model(const char* kind)
{
    return std::make_unique<ovTest::EnemyTestModel>(
        kind,
        std::initializer_list<ovTest::EnemyTestModel::Node>{{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)},
                                                            {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, 0.2f)}},
        std::initializer_list<ovTest::EnemyTestModel::Clip>{
            {"RUN", 0.6f},         {"TURN90LR", 0.5f},      {"SKIDSTOP", 0.8f},   {"SHOOTA", 0.5f},
            {"SHOOTB", 0.6f},      {"SHOOTLOOPA", 0.4f},    {"SHOOTLOOPB", 0.4f}, {"SHOOTLOOPC", 0.4f},
            {"DIE", 1.0f},         {"POPUP", 0.6f},         {"LSIDELEAP", 0.8f},  {"RSIDELEAP", 0.8f},
            {"TUMBLEL", 1.0f},     {"TUMBLER", 1.0f},       {"SURPRISE", 0.5f},   {"BATTLEWAIT", 1.5f},
            {"PATROLWAIT", 2.0f},  {"PATROLNEUTRAL", 1.0f}, {"BATTLETOPATROL", 0.5f}});
}

// Members are built in declaration order before the constructor body, so the config, random source
// and sound bed exist when the libraries start.
struct World
{
    shGameConfig config;
    shRandom random;
    benchSoundBed sound{c_soundList, "zivuvod"};
    std::unique_ptr<ovTest::EnemyTestModel> shortModel;
    std::unique_ptr<ovTest::EnemyTestModel> tallModel;

    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(64, 1024, 64, 16);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        // The same length that Runner::Update passes to the body, so the game's step time and the
        // argument agree.
        ovGame::SetStepTime(c_step);
        shortModel = Model("ZivuvodShort");
        tallModel = Model("ZivuvodTall");
    }
};

// Google Benchmark may call the benchmark function several times while it settles on an iteration
// count; the function-local static limits the startups to the first call.
World& TheWorld()
{
    static World s_world;
    return s_world;
}

// A brother running from deck position to deck position, one segment at a time, turning on the spot
// towards the core's axis as he runs.
struct Runner
{
    // Takes ownership of made. The creature and the body are placed at the same point, and the
    // turn gets its target before it is started.
    Runner(ovActorZivuvodBrother* made, const char* name, bool upper) : body(made), creature(nullptr, name), upper(upper)
    {
        // Segment 1 is the low end of the upper brother's path. Ring 0 goes with index 0 of the
        // radius tables used for the start point.
        position = {upper ? 1 : 0, 0};
        const mlVector3D at = ovReactorCore::RingPoint(static_cast<float>(position.m_segment),
                                                       upper ? ovReactorCore::DestRadiusUpper[0]
                                                             : ovReactorCore::PlatformRadius[0],
                                                       ovReactorCore::DeckHeight[upper ? 1 : 0]);
        creature.PlaceAt(at);
        body->Initialise(at, mlQuaternionIdentity, &creature);
        body->TeleportIn(static_cast<ovTeleportInType>(0));
        body->GetTurnOnSpotControl()->SetInterest(ovReactorCore::MidPoint);
        body->StartTurnOnSpot(true);
    }
    // Runs while the creature and the curve still exist; the members are destroyed only
    // afterwards, in reverse order, with the body last.
    ~Runner() { body->Uninitialise(); }

    void Update()
    {
        // The order of the tests matters: the move command is asked only while a move is active.
        // Starting the next run one step early hands over before the current move has ended.
        if (!body->IsMoveActive() || body->GetMoveCommand()->IsNextStepEnding())
        {
            // Up and down the upper deck's segments 1 to 5; round and round the lower deck.
            ovCorePositionData next = position;
            if (upper)
            {
                // The direction changes only at the ends and otherwise persists, giving segments
                // 1, 2, 3, 4, 5, 4, 3, 2, 1. The ring swaps on each run, so odd segments are
                // reached on ring 0 and even ones on ring 1.
                forward = next.m_segment == 5 ? false : next.m_segment == 1 ? true : forward;
                next.m_segment += forward ? 1 : -1;
                next.m_ring = 1 - next.m_ring;
                ovReactorCore::CreateCurveUpper(*body, curve, position, next);
            }
            else
            {
                // The modulo wraps the last segment to 0; the ring keeps its starting 0.
                next.m_segment = (next.m_segment + 1) % ovReactorCore::c_segmentCount;
                ovReactorCore::CreateCurveLower(*body, curve, position, next);
            }
            body->StartZivuvodMove(&curve, 1.0f);
            // Holds the end of the run just started, ahead of the body, because the next curve
            // must begin there.
            position = next;
            ++runs;
        }
        body->Update(c_step);
    }

    std::unique_ptr<ovActorZivuvodBrother> body;
    ovTest::RecordingCreature creature;
    bool upper;
    bool forward = true;
    ovCorePositionData position;
    // Refilled for each run. As a member it keeps the address given to the move valid between
    // steps.
    ovBezierCurve curve;
    int runs = 0;
};

void BM_ZivuvodBrothersRunningStep(benchmark::State& state)
{
    TheWorld();
    // A Runner can be neither copied nor moved. Each brace list builds one in place, so the
    // creature address given to Initialise stays right.
    Runner runners[] = {{new ovActorZivuvodShort, "ovActorZivuvodShort", true},
                        {new ovActorZivuvodTall, "ovActorZivuvodTall", false}};
    const auto step = [&runners](int& allocations)
    {
        for (Runner& r : runners)
            ovTest::EnemyTestModel::StepClips(*r.body->GetActor(), c_step);
        // Counting begins after the clips are stepped: their allocations stay out of the total,
        // though their time is still measured.
        kswTest::AllocationCounter counter;
        for (Runner& r : runners)
            r.Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    };
    int warmAllocations = 0;
    for (int warm = 0; warm < 60; ++warm)
        step(warmAllocations);
    // Clearing keeps the reserved room, so the log's entry array need not grow in a timed step of
    // up to 4096 calls.
    bkTest::CallLog().clear();
    bkTest::CallLog().reserve(4096);
    int allocations = 0;
    // The counter is static and outlives a single call, so only its growth over the timed steps is
    // reported.
    const uint32_t footstepsBefore = ovOneShotSoundPlayer::s_uniqueID;
    for (auto _ : state)
    {
        bkTest::CallLog().clear();
        step(allocations);
    }
    // Counted since the Runners were built, so the warm-up runs are included, unlike in the other
    // two counters.
    state.counters["runs"] = runners[0].runs + runners[1].runs;
    state.counters["footsteps"] = static_cast<double>(ovOneShotSoundPlayer::s_uniqueID - footstepsBefore);
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
    if (!runners[0].body->GetTurn()->IsActive() || !runners[1].body->GetTurn()->IsActive())
        state.SkipWithError("a brother stopped turning");
}
BENCHMARK(BM_ZivuvodBrothersRunningStep)->Unit(benchmark::kMicrosecond);

} // namespace
