// library: orv_game
// The projectile core in one simulation step, against the 33.3 ms frame (counter frameShare; the aim
// is under 300 µs): 64 physical projectiles falling under gravity and bouncing off the floor through
// the bouncing handler, the 15 local-damage volumes (10 spheres, 5 boxes) counting down, and 32
// Hermite lobs relaunched as they land. The heap allocations of 100 steps are counted and must be none.

#include "game/enemyweapons/OV_HermiteCurveProjectileLogic.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/enemyweapons/OV_PhysicalProjectileBase.h"

#include "tests/support/KSW_AllocationCounter.h"

#include "physics/PL_CollisionManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr float c_step = 1.0f / 30.0f;
constexpr int c_bouncers = 64;
constexpr int c_lobs = 32;

// A projectile on a physical logic whose world contacts go through the bouncing handler.
class Bouncer : public ovProjectileBase
{
public:
    Bouncer() : m_physical(new ovPhysicalProjectileLogic), m_handler(this, m_physical)
    {
        m_logic = m_physical;
    }

    // Gravity, the step, and a bounce off the floor at z = 0 when it is below it and falling.
    void Step()
    {
        plPhysicsDynamicBody& body = m_physical->GetBody();
        body.ApplyForce(mlVector3D(0.0f, 0.0f, -9.8f * body.GetMass()));
        (void)Update(c_step);
        if (GetPosition().z < 0.0f && body.GetVelocity().z < 0.0f)
        {
            plxCollisionNode::WorldCollisionData floor{nullptr, GetPosition(), mlVector3D(0.0f, 0.0f, 1.0f),
                                                       0, nullptr};
            m_handler.HandleWorldCollision_Internal(&floor);
            if (body.GetVelocity().z < 1.0f)
                body.SetVelocity(mlVector3D(body.GetVelocity().x, body.GetVelocity().y, 12.0f));
        }
    }

    ovPhysicalProjectileLogic* m_physical;
    ovBouncingProjectileCollisionHandler m_handler;
};

void BM_ProjectileCoreStep(benchmark::State& state)
{
    plCollisionManager::Startup(64, 64, 16, 16);
    ovLocalDamage::Startup(10, 5);
    {
        std::vector<std::unique_ptr<Bouncer>> bouncers;
        for (int i = 0; i < c_bouncers; ++i)
        {
            bouncers.push_back(std::make_unique<Bouncer>());
            const float f = static_cast<float>(i);
            bouncers.back()->Setup(nullptr, mlVector3D(0.5f * f, 0.0f, 1.0f + 0.1f * f),
                                   mlQuaternionIdentity);
            bouncers.back()->m_physical->GetBody().SetVelocity(mlVector3D(1.0f, 0.5f, 3.0f));
        }
        ovHermiteCurveProjectileLogicStaticData record;
        record.m_finalPosition = mlVector3D(10.0f, 4.0f, 0.0f);
        record.m_travelTime = 1.0f;
        std::vector<std::unique_ptr<ovHermiteCurveProjectileLogic>> lobs;
        for (int i = 0; i < c_lobs; ++i)
        {
            lobs.push_back(std::make_unique<ovHermiteCurveProjectileLogic>());
            lobs.back()->SetStaticData(&record);
            lobs.back()->Setup(mlVector3D(static_cast<float>(i), -5.0f, 6.0f), mlQuaternionIdentity);
        }
        const auto step = [&]
        {
            for (int i = 0; i < 10; ++i)
                if (ovLocalDamage::Occur(mlVector3D(static_cast<float>(i), 0.0f, 0.0f), 2.0f, 1.0f, 30.0f) ==
                    nullptr)
                    break;
            for (int i = 0; i < 5; ++i)
                if (ovLocalDamage::Occur(mlVector3D(static_cast<float>(i), 0.0f, 0.0f),
                                         mlVector3D(static_cast<float>(i) + 2.0f, 3.0f, 4.0f), 1.0f,
                                         30.0f) == nullptr)
                    break;
            ovLocalDamage::Update(c_step);
            for (auto& bouncer : bouncers)
                bouncer->Step();
            for (int i = 0; i < c_lobs; ++i)
                if (!lobs[static_cast<size_t>(i)]->Update(c_step))
                    lobs[static_cast<size_t>(i)]->Setup(mlVector3D(static_cast<float>(i), -5.0f, 6.0f),
                                                        mlQuaternionIdentity);
        };
        int allocations = 0;
        {
            kswTest::AllocationCounter counter;
            for (int i = 0; i < 100; ++i)
                step();
            allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        for (auto _ : state)
        {
            step();
            benchmark::ClobberMemory();
        }
        state.counters["allocations"] = allocations;
        if (allocations != 0)
            state.SkipWithError("100 steps allocated");
        for (auto& bouncer : bouncers)
            bouncer->Cleanup();
    }
    ovLocalDamage::Shutdown();
    plCollisionManager::Shutdown();
    state.counters["frameShare"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProjectileCoreStep)->Unit(benchmark::kMicrosecond);

} // namespace
