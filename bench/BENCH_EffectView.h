#pragma once
// A view of effects on the console device for benchmarks: a camera in a scene looking along +x at the
// origin, its rendering info current, the random sequence and the noise started, the step at 1/30 s;
// with flat ground, the collision manager and scene started over a ground at height 0 everywhere, its
// normal up. Run draws a frame once per iteration into a display list of its own.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderingInfo.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"
#include "tests/support/KSW_AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// Counter frameShare: the part of a 33.3 ms frame an iteration takes.
inline void benchFrameShare(benchmark::State& state)
{
    state.counters["frameShare"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

inline uint32_t benchNoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

class benchFlatGround : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;

    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long) override
    {
        result.m_height = position.z;
        result.m_normal = mlVectorZ;
        return true;
    }
    bool HasHeightTest() const override { return true; }
};

class benchEffectView
{
public:
    static constexpr uint32_t c_listBytes = 4 * 1024 * 1024;

    benchEffectView(const mlVector3D& cameraPosition, bool flatGround)
        : m_device(benchConsoleDevice()), m_flatGround(flatGround)
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        utNoise::Startup(&benchNoiseDraw);
        if (m_flatGround)
        {
            plCollisionManager::Startup(16, 64, 16, 8);
            plCollisionScene::Startup();
            plCollisionScene::RegisterDatabase(new benchFlatGround(plCollisionManager::CreateMaterial("ground")));
        }
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        m_scene = new spScene;
        auto* camera = new spCamera;
        camera->SetParent(m_scene);
        camera->SetPosition(cameraPosition);
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        m_display.SetViewport(&m_viewport);
        m_display.SetCamera(camera);
        m_info = std::make_unique<ovRenderingInfo>(m_display, nullptr, 1);
        m_worldToCamera = mlMatrix4x4(m_info->GetWorldToCameraMatrix());
    }
    ~benchEffectView()
    {
        m_info.reset();
        delete m_scene;
        ovGame::SetStepTime(m_savedStep);
        if (m_flatGround)
        {
            plCollisionScene::Shutdown();
            plCollisionManager::Shutdown();
        }
        utNoise::Shutdown();
        spSceneNodeFactory::Shutdown();
    }
    benchEffectView(const benchEffectView&) = delete;
    benchEffectView& operator=(const benchEffectView&) = delete;

    spScene& GetScene() { return *m_scene; }
    shRandom& GetRandom() { return m_random; }

    // Runs the frame once per iteration; gives the display list's bytes of the last frame (counter
    // listBytes).
    uint32_t Run(benchmark::State& state, const std::function<void()>& frame)
    {
        benchDisplayList list(c_listBytes);
        uint32_t used = 0;
        for (auto _ : state)
        {
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            m_device.SetTransform(spRenderTransform_WorldToCamera, m_worldToCamera);
            m_device.SetTransform(spRenderTransform_ModelToCamera, m_worldToCamera);
            frame();
            used = static_cast<uint32_t>(spPS2_GetCurrentVU1Task() - list.bytes);
            spPS2Internal_CloseDisplayList();
            benchmark::ClobberMemory();
        }
        benchFrameShare(state);
        state.counters["listBytes"] = static_cast<double>(used);
        return used;
    }

    // The frame drawn warmUps times, then 100 times under the allocation counter (counter allocations;
    // any ends the run with the error "100 steps and frames allocated"), then Run.
    uint32_t RunCountingAllocations(benchmark::State& state, const std::function<void()>& frame, int warmUps)
    {
        int allocations = 0;
        {
            benchDisplayList list(c_listBytes);
            auto drawn = [&]
            {
                spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
                frame();
                spPS2Internal_CloseDisplayList();
            };
            for (int i = 0; i < warmUps; ++i)
                drawn();
            kswTest::AllocationCounter counter;
            for (int i = 0; i < 100; ++i)
                drawn();
            allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        const uint32_t used = Run(state, frame);
        state.counters["allocations"] = allocations;
        if (allocations != 0)
            state.SkipWithError("100 steps and frames allocated");
        return used;
    }

private:
    spRenderDevice_PlayStation2& m_device;
    shRandom m_random;
    bool m_flatGround = false;
    float m_savedStep = 0.0f;
    spScene* m_scene = nullptr;
    spViewport m_viewport;
    spSceneDisplay m_display;
    std::unique_ptr<ovRenderingInfo> m_info;
    mlMatrix4x4 m_worldToCamera;
};
