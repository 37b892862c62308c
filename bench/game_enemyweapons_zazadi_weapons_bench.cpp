// library: orv_game
// The Zazadi boss's weapons in the air at once 30 in front of the camera, stepped and drawn on the
// console device with their particles and scheduled effects: one area-effect salvo of 32 with its
// trails (fired again as each salvo ends, its trails going to dispersals), eight electricity balls
// relaunched every half second (so their links to the launch point keep coming), four bolts with their
// trail rings and trails relaunched every second, and 20 streaky coronae begun again as they end. One
// step and one frame against the 33.3 ms frame (counter frameShare): it should stay under 3 ms. The
// heap allocations of 100 steps and frames are counted and must be none.

#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_HostFolder.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/OV_StreakyCarona.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectImpact.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectVisual.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectWeapon.h"
#include "game/enemyweapons/zazadi/OV_ZazadiBoltTrailRings.h"
#include "game/enemyweapons/zazadi/OV_ZazadiBoltWeapon.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityBolt.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityWeapon.h"
#include "game/enemyweapons/zazadi/OV_ZazadiImpactEffects.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>

namespace
{

using E = ovGraphicsEventsManager;
using W = ovWeaponSystem;

// One frame lambda drives the whole fight. It relaunches and steps the balls and bolts by hand,
// fires the salvo through the weapon system, then updates the weapon system, the particle effects
// and the archive before drawing. Set-up writes a weapon file, starts the managers from collision
// up to weapons, and borrows the area-effect weapon and its projectile store from the weapon
// system. Teardown begins with the weapon system, so that it closes while the archive, sprites and
// events it was started on are still there.
constexpr float c_step = 1.0f / 30.0f;
// Longer than both relaunch periods, so the warm-up includes relaunches of balls at steps 0, 15
// and 30 and of bolts at steps 0 and 30.
constexpr int c_warmUpSteps = 40;
// Also the number reserved for each of the three electricity trail events, so every ball can have
// its own set of trails.
constexpr int c_balls = 8;
// Also sizes the trail-ring pool and the reservations of the two bolt trail events.
constexpr int c_bolts = 4;
constexpr int c_coronae = 20;

// The bolt without its voices: the benchmark has no sound system.
class QuietBolt : public ovZazadiBoltProjectile
{
public:
    // The override on these empty methods matters: if a base signature changes, the build fails
    // instead of quietly bringing the voice calls back.
    void TriggerSound(const mlVector3D&) override {}
    void UpdateSoundPosition(const mlVector3D&) override {}
    void ReleaseSound() override {}
};

void BM_ZazadiWeaponsInTheAir(benchmark::State& state)
{
    // Declared first and so destroyed last, which keeps the weapon's file in place until the
    // managers are down. The file has to be written before the weapon manager is initialised
    // below.
    benchHostFolder folder("zazadiweapons");
    std::filesystem::create_directories(folder.Path() + "/weapons/ZazadiAreaEffect");
    folder.Write("weapons/ZazadiAreaEffect/ZazadiAreaEffect.txt",
                 "~WeaponAttributesBlock\n{\n\tWeaponAttributeCount: \t1\n\t~WeaponFiringTraitsBlock\n\t{\n"
                 "\t\tClipSize:       \t-1\n\t\tClipReloadTime: \t0\n\t\tProjectileReloadTime: \t0\n\t}\n}\n"
                 "~ProjectileBlock\n{\n\tProjectileCount: \t1\n\t~ConstantDamageBlock\n\t{\n\t\tConstantDamage: \t4\n\t}\n}\n");
    shGameConfig config;
    benchEffectView view(mlVector3DZero, false);
    plCollisionManager::Startup(256, 4096, 16, 16);
    plCollisionScene::Startup();
    // CreateMaterial belongs to plCollisionManager, so both collision managers have to be started
    // before the ground is registered.
    plCollisionScene::RegisterDatabase(new benchFlatGround(plCollisionManager::CreateMaterial("ground")));
    spxEffectManager::Startup();
    // With updates through the scene tree switched off, the frame's own spxEffectManager::Update
    // call is what steps the particles, once a frame.
    spxEffectManager::SetAllowUpdateViaSceneTree(false);
    auto group = std::make_unique<ovWorldSpaceEffectGroup>();
    auto blocks = std::make_unique<ovRenderStateBlockArchive>();
    static const ovEmitterStemDistribution c_stems[] = {{250, 40, ovParticleEmitterType_Standard, nullptr},
                                                        {100, 8, ovParticleEmitterType_Standard, nullptr}};
    auto stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
    ovDependancyManager::Startup();
    for (E::EventType event : {E::EventType_ZazadiElectricityProjectileTrail, E::EventType_ZazadiElectricityProjectileTrail2,
                               E::EventType_ZazadiElectricityProjectileTrail3})
        ovDependancyManager::Instance()->ReserveEventEffects(event, c_balls);
    for (E::EventType event : {E::EventType_ZazadiBoltTrail2, E::EventType_ZazadiBoltTrail3})
        ovDependancyManager::Instance()->ReserveEventEffects(event, c_bolts);
    E::Startup();
    auto sprites = std::make_unique<ovSpriteArchive>(ovSpriteArchive::c_gameSpriteCount);
    // Positions count: the frame reads dispersals as GetSet(0) and lightning as GetSet(3). The 64
    // dispersal slots are twice the 32 shots of a salvo, which leaves room for the trails of one
    // salvo to fade while the next one ends.
    const ovScheduledObjectDistribution table[] = {
        {&ovZazadiAreaEffectDispersal::CreationMethod, "ovZazadiAreaEffectDispersal", 64},
        {&ovZazadiAreaEffectImpactExplosionSequence::CreationMethod, "ovZazadiAreaEffectImpactExplosionSequence", 1},
        {&ovZazadiBoltTrailRings::CreationMethod, "ovZazadiBoltTrailRings", c_bolts},
        {&ovZazadiElectricityBolt::CreationMethod, "ovZazadiElectricityBolt", 30},
        {&ovGenericStreakyCarona::CreationMethod, "ovGenericStreakyCarona", c_coronae},
    };
    auto archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
    // Takes out the makers registered by class name before the weapon system starts.
    // GetManagerClassName may give null for a type, and such types are passed over.
    for (int32_t type = 0; type < W::c_weaponTypeCount; ++type)
        if (const char* name = W::GetManagerClassName(type))
            W::RemoveManagerMaker(name);
    W::Startup();
    W::ManagerStartupDetails details{1, 40};
    W::InitWeaponManager(W::WeaponType_ZazadiAreaEffect, &details);
    ovProjectileWeaponManagerBase* salvos = W::GetWeaponManager(W::WeaponType_ZazadiAreaEffect)->AsProjectileManager();
    // The cast is unchecked and holds only while the manager above is the one for
    // WeaponType_ZazadiAreaEffect. This pointer and the store belong to the weapon system and must
    // not be used after W::Shutdown.
    auto* areaEffect = static_cast<ovZazadiAreaEffectWeapon*>(salvos->GetWeaponAtIndex(0));
    ovWeaponProjectileStore* store = salvos->GetProjectileStore();
    {
        std::unique_ptr<ovZazadiElectricityProjectile> balls[c_balls];
        std::unique_ptr<QuietBolt> bolts[c_bolts];
        const mlVector3D launch(30.0f, 0.0f, 2.0f);
        const mlQuaternion along = mlQuaternionFromVectorRotation(mlVectorX, mlVector3D(0.0f, 1.0f, 0.0f));
        for (int i = 0; i < c_balls; ++i)
            balls[i] = std::make_unique<ovZazadiElectricityProjectile>();
        for (int i = 0; i < c_bolts; ++i)
            bolts[i] = std::make_unique<QuietBolt>();
        int step = 0;
        // Peaks are kept because dispersals and lightning come and go; a count taken after the
        // last frame could easily miss them. Warm-up frames are included, as the lambda updates
        // the peaks on each call.
        int32_t mostDispersals = 0;
        int32_t mostLightning = 0;
        auto frame = [&]
        {
            // A new salvo waits until the last projectile of the old one has gone, so two salvos
            // never fly together.
            if (store->GetActiveCount() == 0)
                areaEffect->FireWeaponPrimaryAt(areaEffect->GetFireRequest(), launch, mlQuaternionIdentity);
            for (int i = 0; i < c_balls; ++i)
            {
                // The balls are relaunched together, not staggered, and a due step skips their
                // Update. They start at y = -8 with z from 1 to 4.5.
                if (step % 15 == 0 || !balls[i]->Update(c_step))
                {
                    balls[i]->Cleanup();
                    balls[i]->Setup(nullptr, launch + mlVector3D(0.0f, -8.0f, -1.0f + 0.5f * static_cast<float>(i)), along);
                }
            }
            for (int i = 0; i < c_bolts; ++i)
            {
                // At steps 0, 30, 60 and so on the bolts are relaunched in the same frame as the
                // balls, which makes these the heaviest frames for set-up work.
                if (step % 30 == 0 || !bolts[i]->Update(c_step))
                {
                    bolts[i]->Cleanup();
                    bolts[i]->Setup(nullptr, launch + mlVector3D(0.0f, -12.0f, 1.0f * static_cast<float>(i)), along);
                }
            }
            // Fills the free slots until the finder returns null, so the first frame begins all 20
            // at one point, and later frames replace those that have ended.
            while (auto* corona = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyCarona>())
                corona->Begin(launch + mlVector3D(0.0f, 10.0f, 0.0f), spColor(0.2f, 0.25f, 1.0f, 0.5f),
                              spColor(0.2f, 0.25f, 1.0f, 0.0f), 1.0f, 3.0f, 10.0f, 0.125f, 0.125f, mlVector3DZero, 1.0f);
            // The salvo's projectiles have no update loop of their own here and depend on this
            // call. The archive comes last, so scheduled effects begun by the weapons in this
            // frame are stepped before they are drawn.
            W::Update(c_step);
            spxEffectManager::Update(c_step);
            archive->Update();
            for (ovProjectileBase* p = store->GetFirstActiveProjectile(); p != nullptr; p = store->GetNextActiveProjectile(p))
                p->Render();
            for (auto& ball : balls)
                ball->Render();
            for (auto& bolt : bolts)
                bolt->Render();
            group->Render();
            archive->Render();
            mostDispersals = std::max(mostDispersals, archive->GetSet(0).m_activeCount);
            mostLightning = std::max(mostLightning, archive->GetSet(3).m_activeCount);
            ++step;
        };
        view.RunCountingAllocations(state, frame, c_warmUpSteps);
        // A snapshot of the last frame, not a peak: it depends on how far the current salvo had
        // got when the run stopped.
        state.counters["salvo"] = store->GetActiveCount();
        state.counters["mostDispersals"] = mostDispersals;
        state.counters["mostLightning"] = mostLightning;
        // Cleaned up while the archive and the event manager still exist, since the bolts' rings
        // and the trails come from them.
        for (auto& ball : balls)
            ball->Cleanup();
        for (auto& bolt : bolts)
            bolt->Cleanup();
    }
    // Comes before archive.reset(), so projectiles still in flight are dropped while the scheduled
    // effects they may use are alive.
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
BENCHMARK(BM_ZazadiWeaponsInTheAir)->Unit(benchmark::kMicrosecond);

} // namespace
