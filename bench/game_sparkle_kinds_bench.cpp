// library: orv_game
// The sparkle kinds at play: ten lent sparkles of each kind from the ball explosion (its model read
// from the repository's disc) to the circle segment, stepped by the sparkle manager and drawn by the
// scene display on the console device once per iteration. A 33.3 ms frame allows 3 ms; neither the
// step nor the frame may allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_SourceDir.h"

#include "tests/support/KSW_AllocationCounter.h"

#include "game/effects/OV_BallExplosionSparkle.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_LightningSparkles.h"
#include "game/effects/OV_ParticleRingSparkle.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/effects/OV_SphereBurstSparkles.h"
#include "game/materials/OV_RenderingInfo.h"

#include "platform/host/EE_Memory.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "shell/SH_Random.h"
#include "support/KSW_Platform.h"
#include "support/UT_Noise.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{

using S = ovSparkleBase;

// Used both to make the buffer and as the limit given when the display list is opened; the two
// must agree.
constexpr uint32_t c_listBytes = 2 * 1024 * 1024;
constexpr uint32_t c_perKind = 10;
// The time the sparkles advance per iteration. c_frameSeconds has the same value but serves only
// as the budget for frameShare.
constexpr float c_step = 1.0f / 30.0f;
constexpr float c_frameSeconds = 1.0f / 30.0f;
// Long enough never to end while measured.
constexpr float c_long = 1.0e9f;

// Passed to utNoise::Startup as its source of numbers, from 0 up to s_maxPlusOne - 1. It goes
// through the shRandom instance, so one must exist whenever the noise draws.
uint32_t NoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

// Lends the kind's ten and sets each up as its users would.
void LendAll(spScene& scene, S::SparkleType type)
{
    ovSparkleManager& manager = *ovSparkleManager::GetInstance();
    for (uint32_t i = 0; i < c_perKind; ++i)
    {
        // Ten places in a column, one unit apart, from y = -4.5 for index 0 to 4.5 for index 9.
        // All kinds use the same places.
        const mlVector3D at(0.0f, static_cast<float>(i) - 4.5f, 0.0f);
        if (type == S::SparkleType_BallExplosionSparkle)
        {
            // The three kinds with an Occur function are lent and set up by that one call, so they
            // continue past the request and the switch below.
            ovBallExplosionSparkle::Occur(at, mlQuaternion(1, 0, 0, 0), 0.5f, 59, &scene);
            continue;
        }
        if (type == S::SparkleType_GeometryCircleSparkle)
        {
            ovGeometryCircleSparkle::Occur(at, mlQuaternion(1, 0, 0, 0), nullptr, &scene, 0.3f, 1.0f, 0.0f, 0.2f,
                                           c_long, 0x000000FFu, 0xFFFFFFFFu, 30, c_catmullRomLinear, 1.0f, 0);
            continue;
        }
        if (type == S::SparkleType_ParticleRingSparkle)
        {
            // The last argument alternates between 0 and 1, five rings of each.
            ovParticleRingSparkle::Occur(at, mlQuaternion(1, 0, 0, 0), nullptr, &scene, 0.8f, c_long, 0.0f, 30, 0.2f,
                                         0.1f, static_cast<int32_t>(i % 2));
            continue;
        }
        // The result is a base pointer, and the casts below are unchecked: each case must name the
        // class that belongs to its type.
        S* sparkle = manager.RequestSparkle(type, at, mlQuaternion(1, 0, 0, 0), 1.0f, &scene);
        switch (type)
        {
        case S::SparkleType_SphereLineSparkle:
        {
            auto* lines = static_cast<ovSphereLineSparkle*>(sparkle);
            lines->m_duration = c_long;
            // The index as seed gives each of the ten its own value, the same in every run.
            lines->m_seed = i;
            lines->m_count = 30;
            break;
        }
        case S::SparkleType_SphereStretchSpriteSparkle:
        {
            auto* streaks = static_cast<ovSphereStretchSpriteSparkle*>(sparkle);
            streaks->m_duration = c_long;
            streaks->m_seed = i;
            streaks->m_count = 30;
            streaks->m_flags = 16;
            break;
        }
        case S::SparkleType_SphereSpriteSparkle:
        {
            auto* sprites = static_cast<ovSphereSpriteSparkle*>(sparkle);
            sprites->m_duration = c_long;
            sprites->m_seed = i;
            sprites->m_count = 30;
            break;
        }
        case S::SparkleType_HemiSphereStretchSpriteSparkle:
        {
            auto* hemisphere = static_cast<ovHemiSphereStretchSpriteSparkle*>(sparkle);
            hemisphere->m_duration = c_long;
            hemisphere->m_seed = i;
            hemisphere->m_count = 30;
            break;
        }
        case S::SparkleType_RadialLightning:
            static_cast<ovRadialLightning*>(sparkle)->m_duration = c_long;
            break;
        case S::SparkleType_CreatureLightning:
        {
            auto* lightning = static_cast<ovCreatureLightning*>(sparkle);
            lightning->m_duration = c_long;
            // Its own neighbour in the scene: one bounded node.
            lightning->m_target = scene.GetFirstChild();
            break;
        }
        case S::SparkleType_RandomMultipleGeometryCircleSparkle:
        {
            auto* spawner = static_cast<ovRandomMultipleGeometryCircleSparkle*>(sparkle);
            spawner->m_duration = c_long;
            spawner->m_interval = 0.5f;
            spawner->m_segments = 30;
            spawner->m_profile = c_catmullRomLinear;
            break;
        }
        // Takes the one kind left, the circle segment. A kind added to the range needs its own
        // case above, since it would otherwise be cast to this class.
        default:
        {
            auto* arc = static_cast<ovGeometryCircleSegmentSparkle*>(sparkle);
            arc->m_duration = c_long;
            arc->m_firstRadius = 0.5f;
            arc->m_secondRadius = 1.0f;
            arc->m_endAngle = 180.0f;
            arc->m_segments = 30;
            break;
        }
        }
    }
}

// Builds one scene holding every kind, then times the step and the drawing together. The set-up
// order matters: the device, disc, random numbers, noise and node types come before the scene and
// the sparkles that use them.
void BM_SparkleKindsStepAndFrame(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    // The maker and reader in place are remembered before the console's own are installed, and are
    // put back at the end, so other benchmarks in the program find them unchanged.
    const spPS2VertexSetMaker maker = spPS2GetVertexSetMaker();
    const spPS2GeometrySourceReader reader = spPS2GetGeometrySourceReader();
    spPS2InstallVertexSetMaker();
    spPS2InstallGeometrySourceReader();
    const benchCheckoutDisc disc;
    // Declared before the noise starts and still alive when it shuts down, because NoiseDraw uses
    // it.
    shRandom random;
    utNoise::Startup(&NoiseDraw);
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    spxRegisterEffectTypes();
    {
        auto* scene = new spScene;
        // Given to the scene ahead of the camera and the sparkles. The creature lightning takes
        // the scene's first child as its target and needs a node with a bounding volume.
        auto* creature = new spSceneNode;
        creature->SetParent(scene);
        creature->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 1), 1.0f));
        auto* camera = new spCamera;
        camera->SetParent(scene);
        // Twelve units along x from the column of sparkles at x = 0.
        camera->SetPosition(mlVector3D(-12.0f, 0.0f, 0.0f));
        spViewport viewport;
        viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        spSceneDisplay display;
        display.SetViewport(&viewport);
        display.SetCamera(camera);

        ovSparkleManager::Startup();
        ovSparkleManager& manager = *ovSparkleManager::GetInstance();
        // Ten of each kind are preloaded before any is lent, so the requests that follow stay
        // within the preloaded number. The loop counts through the enum values, so the kinds must
        // stay contiguous between these two ends.
        for (int type = S::SparkleType_BallExplosionSparkle; type <= S::SparkleType_GeometryCircleSegmentSparkle; ++type)
            manager.PreloadSparkle(static_cast<S::SparkleType>(type), c_perKind);
        for (int type = S::SparkleType_BallExplosionSparkle; type <= S::SparkleType_GeometryCircleSegmentSparkle; ++type)
            LendAll(*scene, static_cast<S::SparkleType>(type));

        benchDisplayList list(c_listBytes);
        uint32_t used = 0;
        // One whole iteration: step, lend the ended balls again, draw. It captures by reference
        // and writes the list size to used.
        auto frame = [&]
        {
            // Stepping comes first, so a ball that ends in this step is replaced before the
            // drawing and the ball count stays at ten. At a thirtieth of a second a step, 0.85 s
            // is about 26 steps, so new balls also fall inside the timed loop and the allocation
            // check.
            manager.Update(c_step);
            // The balls play 0.85 s; each is lent again when it ends.
            for (uint32_t i = 0; i < c_perKind; ++i)
                if (!manager.GetSparkle(S::SparkleType_BallExplosionSparkle, i)->IsActive())
                    ovBallExplosionSparkle::Occur(mlVector3D(0.0f, static_cast<float>(i) - 4.5f, 0.0f),
                                                  mlQuaternion(1, 0, 0, 0), 0.5f, 59, scene);
            // Each frame opens the list at the start of the same buffer, so the frames overwrite
            // one another and need no new memory.
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            {
                const ovRenderingInfo info(display, nullptr, 1);
                display.Render();
            }
            // Distance from the start of the list to the current write position, taken while the
            // list is still open. The last frame's value is reported as listBytes.
            used = static_cast<uint32_t>(spPS2_GetCurrentVU1Task() - list.bytes);
            spPS2Internal_CloseDisplayList();
        };
        // Three untimed frames, so that what is set up on first use does not count as an
        // allocation in the measured ones.
        for (int i = 0; i < 3; ++i)
            frame();
        (void)device;

        bool allocated = false;
        for (auto _ : state)
        {
            kswTest::AllocationCounter counter;
            // The console heap has its own running count, so it is compared before and after the
            // frame, beside the host's heap and string counters.
            const uint64_t mallocs = ee::MallocCount();
            frame();
            benchmark::ClobberMemory();
            allocated = allocated || counter.GetHeapCount() != 0 || counter.GetStringCount() != 0 ||
                        ee::MallocCount() != mallocs;
        }
        if (allocated)
            state.SkipWithError("a step or frame allocated");
        // The manager goes before the scene, because the lent sparkles were placed in that scene.
        ovSparkleManager::Shutdown();
        delete scene;
        state.counters["listBytes"] = static_cast<double>(used);
    }
    // Runs after the block has closed, when the display, the viewport and the list are already
    // gone.
    spSceneNodeFactory::Shutdown();
    utNoise::Shutdown();
    spPS2SetGeometrySourceReader(reader);
    spPS2SetVertexSetMaker(maker);
    // Eleven kinds of ten make 110. The 11 is written by hand and must follow the range of the
    // loops above.
    state.counters["sparkles"] = 11 * c_perKind;
    // The rate flag divides the total budget by the time taken, and the invert flag turns that
    // over, leaving the share of a frame used by one iteration. An iteration of 3 ms against 33.3
    // ms shows as about 0.09.
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SparkleKindsStepAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
