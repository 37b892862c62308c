// library: orv_game
// The plasma torch's stream: one step held firing (its 399 live flames aged, up to 110 emitted, one
// ray against the collision entities and one sweep against a wall of the world) and its drawing on
// the console device, against the 33.3 ms frame (counter frameShare); the heap allocations of 100 steps
// and frames are counted and must be none.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/weapons/OV_ParticleThrowerProjectile.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_QuinPlasmaTorch.h"

#include "tests/support/KSW_AllocationCounter.h"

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

#include <benchmark/benchmark.h>

namespace
{

constexpr float c_step = 1.0f / 30.0f;
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;

// A wall across +x at x = 30.
class BenchWall : public plCollisionSceneDatabase
{
public:
    explicit BenchWall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    bool HasRayTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) override
    {
        if (a.x >= 30.0f || b.x < 30.0f)
            return;
        const float t = (30.0f - a.x) / (b.x - a.x);
        if (t < result.m_time)
            result.SetCollision(t, 0.0f, mlVector3D(-1.0f, 0.0f, 0.0f), a + (b - a) * t, 0, m_material);
    }
};

void BM_TorchStepAndFrame(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    const float savedStep = ovGame::GetStepTime();
    ovGame::SetStepTime(c_step);
    shRandom random;
    plCollisionManager::Startup(64, 1024, 16, 8);
    plCollisionScene::Startup();
    plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
    material->m_type = plCollisionScene::c_sceneFace;
    plCollisionScene::RegisterDatabase(new BenchWall(material));
    {
        auto* scene = new spScene;
        auto* camera = new spCamera;
        camera->SetParent(scene);
        spViewport viewport;
        viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        spSceneDisplay display;
        display.SetViewport(&viewport);
        display.SetCamera(camera);
        const ovRenderingInfo info(display, nullptr, 1);
        const mlMatrix4x4 worldToCamera(info.GetWorldToCameraMatrix());
        // The muzzle 20 in front of the camera, throwing across the view into the wall.
        spSceneNode root;
        spSceneNode muzzle;
        muzzle.SetParent(&root);
        muzzle.SetPosition(mlVector3D(5.0f, -10.0f, 0.0f));
        muzzle.SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 0.6f));
        ovQuinPlasmaTorchWeapon weapon;
        weapon.SetWeaponNode(&muzzle);
        ovProjectileLogicFollowNodeStaticData record;
        record.m_range = 60.0f;
        ovParticleThrowerProjectile stream;
        stream.GetLogic()->SetStaticData(&record);
        stream.Setup(&weapon, muzzle.GetPosition(), mlQuaternionIdentity);
        benchDisplayList list(c_listBytes);
        int64_t emitted = 0;
        int64_t steps = 0;
        auto frame = [&]
        {
            stream.Reset();
            stream.Update(c_step);
            // Emitted this step: what is live now less what was live and did not expire.
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            device.SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
            device.SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
            stream.Render();
            spPS2Internal_CloseDisplayList();
        };
        // Fill up to the cap.
        for (int i = 0; i < 20; ++i)
            frame();
        int allocations = 0;
        {
            kswTest::AllocationCounter counter;
            for (int i = 0; i < 100; ++i)
                frame();
            allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        for (auto _ : state)
        {
            // The flames that expire this step make room for as many new ones, at most 110.
            int32_t expiring = 0;
            for (int32_t i = 0; i < stream.GetParticleCount(); ++i)
            {
                const ovParticleThrowerProjectile::particle& p = stream.GetParticle(i);
                expiring += p.m_age + c_step >= p.m_life ? 1 : 0;
            }
            const int32_t before = stream.GetParticleCount();
            frame();
            emitted += stream.GetParticleCount() - (before - expiring);
            ++steps;
            benchmark::ClobberMemory();
        }
        state.counters["allocations"] = allocations;
        state.counters["live"] = stream.GetParticleCount();
        state.counters["emitted"] = steps > 0 ? static_cast<double>(emitted) / static_cast<double>(steps) : 0.0;
        state.counters["length"] = stream.GetStreamLength();
        if (allocations != 0)
            state.SkipWithError("100 steps and frames allocated");
        if (stream.GetParticleCount() != 399)
            state.SkipWithError("the stream is not full");
        delete scene;
    }
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
    ovGame::SetStepTime(savedStep);
    spSceneNodeFactory::Shutdown();
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TorchStepAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
