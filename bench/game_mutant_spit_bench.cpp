// library: orv_game
// Three Mutant spits exploding at once 30 in front of the camera, six shockwaves each: the splash, the
// fire column with its flash frame (2,000 sprites and 500 streaks), the shockwave swords laying and
// drawing their blades and crescents, embers sprayed through the game's ember manager flying and
// bursting into sub-explosions, stepped and drawn on the console device; spits that end are launched and
// exploded again. One step and one frame against the 33.3 ms frame (counter frameShare). The heap
// allocations of 100 steps and frames are counted and must be none.

#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_HostFolder.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_FireTower.h"
#include "game/effects/OV_GloopExplosionParticleAndSpringTree.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/mutant/OV_MutantSpitEmber.h"
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionFlashFrame.h"
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionShockwaveSwords.h"
#include "game/enemyweapons/mutant/OV_MutantSpitProjectile.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "tests/support/KSW_AllocationCounter.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iterator>
#include <memory>

namespace
{

using E = ovGraphicsEventsManager;
using W = ovWeaponSystem;
using Spit = ovMutantSpitProjectile;
using Shockwave = ovMutantSpitShockwave;

constexpr float c_step = 1.0f / 30.0f;
// 40 steps are about 1.3 seconds of play before the allocations are counted.
constexpr int c_warmUpSteps = 40;
constexpr int c_spits = 3;
// Used twice: in the start-up details of the ember weapon manager and as the size of the landed
// array in each frame.
constexpr int c_embers = 60;

// Follows one pattern throughout: global systems are started, one frame lambda is first played for
// the allocation count and then timed, and the systems are shut down. The spits are exploded by
// direct calls to WorldImpactOccur, so no time goes on their flight.
void BM_ThreeMutantSpitsExploding(benchmark::State& state)
{
    benchHostFolder folder("mutantspit");
    // Puts a minimal ember definition in the bench folder before the ember weapon manager is
    // initialised: no weapon attributes, and one projectile with a physics mass of 1.
    std::filesystem::create_directories(folder.Path() + "/weapons/MutantSpitEmber");
    folder.Write("weapons/MutantSpitEmber/MutantSpitEmber.txt",
                 "~WeaponAttributesBlock\n{\n\tWeaponAttributeCount: \t0\n}\n~ProjectileBlock\n{\n\tProjectileCount: \t1\n\t~PhysicsWeaponBlock\n\t{\n\t\tPhysicsWeaponMass: \t1\n\t}\n}\n");
    shGameConfig config;
    benchEffectView view(mlVector3DZero, false);
    plCollisionManager::Startup(256, 4096, 16, 8);
    plCollisionScene::Startup();
    plCollisionScene::RegisterDatabase(new benchFlatGround(plCollisionManager::CreateMaterial("ground")));
    spxEffectManager::Startup();
    spxEffectManager::SetAllowUpdateViaSceneTree(false);
    auto group = std::make_unique<ovWorldSpaceEffectGroup>();
    auto blocks = std::make_unique<ovRenderStateBlockArchive>();
    static const ovEmitterStemDistribution c_stems[] = {
        {1000, 12, ovParticleEmitterType_Standard, nullptr}, {500, 24, ovParticleEmitterType_Standard, nullptr},
        {250, 24, ovParticleEmitterType_Standard, nullptr},  {125, 60, ovParticleEmitterType_Standard, nullptr},
        {250, 20, ovParticleEmitterType_Rotate, nullptr},    {100, 6, ovParticleEmitterType_Fixed2, nullptr},
        {25, 6, ovParticleEmitterType_Fixed2, nullptr},      {20, 20, ovParticleEmitterType_Fixed2, nullptr},
    };
    auto stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
    ovDependancyManager::Startup();
    // Reserves 20 of each event from the first id to the last, both included, except those
    // strictly between GloopImpactExplosion and GloopySpitOrb; these two are themselves reserved.
    // The range depends on the order of the enum, so an event type inserted there changes what is
    // reserved.
    for (int id = E::EventType_FireyCylinderGlow; id <= E::EventType_MutantSpitSubProjectileStreakSuck; ++id)
        if (id < E::EventType_GloopImpactExplosion + 1 || id >= E::EventType_GloopySpitOrb)
            ovDependancyManager::Instance()->ReserveEventEffects(static_cast<E::EventType>(id), 20);
    E::Startup();
    auto sprites = std::make_unique<ovSpriteArchive>(ovSpriteArchive::c_gameSpriteCount);
    // The counters below read sets 0 and 3 by position, the swords and the sub-explosion glows, so
    // moving a row means changing those indices.
    const ovScheduledObjectDistribution table[] = {
        {&ovMutantSpitExplosionShockwaveSwords::CreationMethod, "ovMutantSpitExplosionShockwaveSwords", 20},
        {&ovMutantSpitExplosionFlashFrame::CreationMethod, "ovMutantSpitExplosionFlashFrame", 2},
        {&ovMutantSubEmberProjectileExplosion::CreationMethod, "ovMutantSubEmberProjectileExplosion", 20},
        {&ovMutantSpitSubExplosionStreakyGlow::CreationMethod, "ovMutantSpitSubExplosionStreakyGlow", 20},
        {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", 200},
        {&ovFireTower::CreationMethod, "ovFireTower", 9},
        {&ovGloopExplosionParticleAndSpringTree::CreationMethod, "ovGloopExplosionParticleAndSpringTree", 60},
        {&ovSpreadMuchoGloopiness::CreationMethod, "ovSpreadMuchoGloopiness", 3},
    };
    auto archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
    // Runs before W::Startup and takes out the manager maker of each weapon type that has a class
    // name; a type with a null name is passed over.
    for (int32_t type = 0; type < W::c_weaponTypeCount; ++type)
        if (const char* name = W::GetManagerClassName(type))
            W::RemoveManagerMaker(name);
    W::Startup();
    W::ManagerStartupDetails details{c_spits, c_embers};
    W::InitWeaponManager(W::WeaponType_MutantSpitEmber, &details);
    // Borrowed from the ember manager, so it must not be used after W::Shutdown.
    ovWeaponProjectileStore* store =
        W::GetWeaponManager(W::WeaponType_MutantSpitEmber)->AsProjectileManager()->GetProjectileStore();
    const Shockwave six[] = {Shockwave::s_N, Shockwave::s_NE, Shockwave::s_SE,
                             Shockwave::s_S, Shockwave::s_SW, Shockwave::s_NW};
    // The shockwave list is set on the class, not on one spit, so it covers all three and has to
    // be in place before the first launch. It is cleared again after the spits are gone.
    Spit::SetShockwaves(six, 6);
    {
        std::unique_ptr<Spit> spits[c_spits];
        // Sets spit i up with no weapon, at y = -8, 0 or 8 and half a unit above the ground, and
        // explodes it at once with a default event. Setup has to come first, as the impact acts on
        // the spit it has prepared.
        auto launch = [&](int i)
        {
            spits[i]->Setup(nullptr, mlVector3D(30.0f, -8.0f + 8.0f * static_cast<float>(i), 0.5f), mlQuaternionIdentity);
            spits[i]->WorldImpactOccur(ovImpactEffectBase::ImpactEvent());
        };
        for (int i = 0; i < c_spits; ++i)
        {
            spits[i] = std::make_unique<Spit>();
            launch(i);
        }
        // Steps the spits, then the weapon system with its embers, then the effects, and draws
        // last, so what is drawn reflects the whole step.
        auto frame = [&]
        {
            // A spit whose Update returns false has ended. Cleaning it up and launching it again
            // in the same step keeps three in play for as long as the benchmark runs.
            for (int i = 0; i < c_spits; ++i)
                if (!spits[i]->Update(c_step))
                {
                    spits[i]->Cleanup();
                    launch(i);
                }
            // Comes before the search for landed embers, so that the search sees the positions of
            // this step.
            W::Update(c_step);
            // Embers reaching the ground burst there, as their world contact does.
            ovProjectileBase* landed[c_embers];
            int count = 0;
            for (ovProjectileBase* p = store->GetFirstActiveProjectile(); p != nullptr && count < c_embers;
                 p = store->GetNextActiveProjectile(p))
                if (p->GetPosition().z < 0.0f)
                    landed[count++] = p;
            for (int i = 0; i < count; ++i)
            {
                ovImpactEffectBase::ImpactEvent event;
                event.m_position = landed[i]->GetPosition();
                // The ember has already passed below the ground when it is found, so the burst is
                // lifted back to the surface: one at z = -0.3 bursts at z = 0 with the same x and
                // y.
                event.m_position.z = 0.0f;
                landed[i]->WorldImpactOccur(event);
                // Cleanup follows the impact, so the ember is still set up while it bursts.
                landed[i]->Cleanup();
            }
            spxEffectManager::Update(c_step);
            archive->Update();
            group->Render();
            archive->Render();
        };
        int allocations = 0;
        {
            // The list lives only in this block, so its memory is free again before view.Run needs
            // a list.
            benchDisplayList list(benchEffectView::c_listBytes);
            auto drawn = [&]
            {
                spPS2Internal_OpenDisplayList(list.bytes, benchEffectView::c_listBytes);
                frame();
                spPS2Internal_CloseDisplayList();
            };
            for (int i = 0; i < c_warmUpSteps; ++i)
                drawn();
            // The counter is made after the warm-up and read while still in scope, so it covers
            // just the 100 frames. Heap and string allocations are counted apart and added
            // together.
            kswTest::AllocationCounter counter;
            for (int i = 0; i < 100; ++i)
                drawn();
            allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        // The undecorated frame is passed here, not drawn, which would open a second display list
        // on the one of the run.
        view.Run(state, frame);
        state.counters["allocations"] = allocations;
        // Read after the run and before the cleanup, so the counters show how many were active
        // when the last frame ended.
        state.counters["embers"] = store->GetActiveCount();
        state.counters["swords"] = archive->GetSet(0).m_activeCount;
        state.counters["subExplosionGlows"] = archive->GetSet(3).m_activeCount;
        if (allocations != 0)
            state.SkipWithError("100 steps and frames allocated");
        // The spits are cleaned up while the weapon system, the archives and the managers still
        // exist; their memory goes at the end of this block, also ahead of the shutdowns.
        for (auto& spit : spits)
            spit->Cleanup();
    }
    Spit::SetShockwaves(nullptr, 0);
    // The teardown mirrors the set-up: the weapon system, started last, goes first, then the
    // archives and managers back to group.
    W::Shutdown();
    archive.reset();
    sprites.reset();
    E::Shutdown();
    ovDependancyManager::Shutdown();
    stems.reset();
    blocks.reset();
    group.reset();
    spxEffectManager::Startup();
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
}
BENCHMARK(BM_ThreeMutantSpitsExploding)->Unit(benchmark::kMicrosecond);

} // namespace
