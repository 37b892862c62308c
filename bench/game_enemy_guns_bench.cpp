// library: orv_game
// The enemy guns: 20 guns of four kinds (CreamCorn and Ruvazuva with their trails, Riduri with its
// flame, Dezuzuz throwing sideways) each firing every step, with their kite flares, muzzle lights and
// cartridges, and their shots, flares and casings drawn on the console device: one step and one frame
// against the 33.3 ms frame (counter frameShare). The heap allocations of 100 steps and frames are
// counted and must be none.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SceneView.h"

#include "game/enemyweapons/OV_CartridgeEffectBase.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundZone.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"
#include "game/weapons/OV_WeaponTrailManager.h"

#include "tests/game/support/OV_TestWeaponClasses.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "physics/PL_CollisionManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

using W = ovWeaponSystem;

constexpr int c_gunsPerKind = 5;
constexpr int c_kinds = 4;
constexpr int c_guns = c_gunsPerKind * c_kinds;
constexpr int c_shotsInFlight = 12; // steps a shot flies
constexpr float c_step = 1.0f / 30.0f;
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;

const W::WeaponType c_types[c_kinds] = {W::WeaponType_CreamCornGun, W::WeaponType_RuvazuvaLaser,
                                        W::WeaponType_RiduriLaser, W::WeaponType_DezuzuzGunfire};

// Shots that fly 12 steps at 30 a second, drawn as sprites.
std::string GunText()
{
    // At 30 a second a shot covers 1 unit a step, so the range of 11.5 is passed on the 12th step,
    // and the half unit keeps rounding from moving the end to a neighbouring step. Speed, range,
    // c_step and c_shotsInFlight must change together. The number handed to ValueLine follows the
    // nesting of the block.
    return "~WeaponAttributesBlock\n{\n" + ovTest::ValueLine(1, "WeaponAttributeCount:", "0") +
           "}\n~ProjectileBlock\n{\n" + ovTest::ValueLine(1, "ProjectileCount:", "1") +
           "\t~StraightWeaponBlock\n\t{\n" + ovTest::ValueLine(2, "StraightWeaponSpeed:", "30") +
           ovTest::ValueLine(2, "StraightWeaponAcceleration:", "0") +
           ovTest::ValueLine(2, "StraightWeaponRange:", "11.5") + "\t}\n\t~SpriteVisualBlock\n\t{\n" +
           ovTest::ValueLine(2, "SpriteRadius:", "0.3") + "\t}\n\t~ConstantDamageBlock\n\t{\n" +
           ovTest::ValueLine(2, "ConstantDamage:", "10") + "\t}\n}\n";
}

// An archive that answers every name with a texture of its own.
class EveryTextureArchive : public spTextureArchiveSimple
{
public:
    // Makes a new texture on each call, also for a name asked for before. The returned pointer
    // stays good while the vector grows, since the textures are held through unique_ptr, and ends
    // with the archive. Each call allocates, so a lookup during the counted frames would show in
    // the count.
    spTexture* GetTexture(const char* name) override
    {
        m_textures.push_back(std::make_unique<spTexture>(name, name));
        return m_textures.back().get();
    }
    std::vector<std::unique_ptr<spTexture>> m_textures;
};

void BM_TwentyEnemyGunsFiringEveryStep(benchmark::State& state)
{
    benchHostFolder folder("enemyguns");
    shGameConfig config;
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    auto random = std::make_unique<shRandom>();
    auto textures = std::make_unique<EveryTextureArchive>();
    for (W::WeaponType type : c_types)
    {
        // Each weapon gets a folder and a file of its own name, weapons/NAME/NAME.txt, written
        // before its manager is set up.
        const std::string name = W::GetWeaponName(type);
        std::filesystem::create_directories(folder.Path() + "/weapons/" + name);
        folder.Write("weapons/" + name + "/" + name + ".txt", GunText());
    }
    plCollisionManager::Startup(1024, 16384, 16, 8);
    // The shots play their sounds: the players need the sounds' classes, not a sound list.
    ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
    ovSoundList::SetSoundIDNames();
    ovSoundZoneManager::Startup();
    ovOneShotSoundPlayer::Startup();
    ovLoopingSoundPlayer::Startup();
    // Drops makers already registered under these class names, so that W::Startup begins without
    // leftovers for the four kinds.
    for (W::WeaponType type : c_types)
        W::RemoveManagerMaker(W::GetManagerClassName(type));
    W::Startup();
    const ovScheduledObjectDistribution table[] = {
        {&ovCartridgeEffectBase::CreationMethod, "ovCartridgeEffectBase", 2 * 60 * c_guns / 2}};
    auto archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    // Five guns firing each step, with shots that live 12 steps, keep 60 shots of a kind in
    // flight. The two extra steps raise the store to 5 * 14 = 70, so 10 are spare if an old shot
    // is freed late.
    const W::ManagerStartupDetails details{c_gunsPerKind, c_gunsPerKind * (c_shotsInFlight + 2)};
    for (W::WeaponType type : c_types)
        W::InitWeaponManager(type, &details);
    {
        auto* scene = new spScene;
        spViewport viewport;
        spSceneDisplay display;
        benchShowScene(scene, viewport, display);
        const ovRenderingInfo info(display, nullptr, 1);
        const mlMatrix4x4 worldToCamera(info.GetWorldToCameraMatrix());
        // The guns stand in a row across the view, firing to the left.
        spSceneNode muzzles[c_guns];
        ovWeaponBase* guns[c_guns] = {};
        const mlQuaternion left(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f);
        // Gun 6, for example, is c_types[2], the Riduri laser, at z = 6 - 10 = -4. The 20 muzzles
        // run from z = -10 to 9.
        for (int i = 0; i < c_guns; ++i)
        {
            muzzles[i].SetParent(scene);
            muzzles[i].SetPosition(mlVector3D(40.0f, -10.0f, static_cast<float>(i) - 10.0f));
            muzzles[i].SetOrientation(left);
            guns[i] = W::GetWeaponManager(c_types[i % c_kinds])->GetWeapon(nullptr, 0, &muzzles[i]);
        }
        benchDisplayList list(c_listBytes);
        int fired = 0;
        auto frame = [&]
        {
            // A null gun, a missing request or a refused one adds nothing to fired and so shows up
            // in the shot check below. Firing comes before W::Update, so a new shot takes part in
            // the same step's update.
            for (ovWeaponBase* gun : guns)
                if (ovWeaponFireRequestBase* request = gun != nullptr ? gun->GetFireRequest() : nullptr)
                    fired += gun->FireWeaponPrimary(request) ? 1 : 0;
            W::Update(c_step);
            archive->Update();
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            device.SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
            device.SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
            for (W::WeaponType type : c_types)
            {
                // The cast is unchecked: it holds only while the manager of every type in c_types
                // derives from ovProjectileWeaponManagerBase.
                auto* manager = static_cast<ovProjectileWeaponManagerBase*>(W::GetWeaponManager(type));
                const ovWeaponProjectileStore* store = manager->GetProjectileStore();
                // Cull's result goes straight to SetVisible, so true means the shot is shown. The
                // flags must be set before the manager renders.
                for (ovProjectileBase* p = store->GetFirstActiveProjectile(); p != nullptr;
                     p = store->GetNextActiveProjectile(p))
                    p->SetVisible(p->Cull());
                manager->Render();
            }
            ovWeaponTrailManager::Instance()->Render();
            archive->Render();
            spPS2Internal_CloseDisplayList();
        };
        // The pools fill before anything is counted.
        for (int i = 0; i < 70; ++i)
            frame();
        fired = 0;
        int allocations = 0;
        {
            // The counter lives only in this block and is read before it ends, so filling in the
            // benchmark's own counters stays out of the count.
            kswTest::AllocationCounter counter;
            for (int i = 0; i < 100; ++i)
                frame();
            allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        // Copied before the timed loop, because frame goes on adding to fired.
        const int firedIn100 = fired;
        for (auto _ : state)
        {
            frame();
            benchmark::ClobberMemory();
        }
        state.counters["allocations"] = allocations;
        state.counters["shotsPerStep"] = static_cast<double>(firedIn100) / 100.0;
        state.counters["cartridges"] = archive->GetSet(0).m_activeCount;
        if (allocations != 0)
            state.SkipWithError("100 steps and frames allocated");
        // 20 guns over 100 steps must give 2000 shots. SkipWithError marks the run as failed but
        // does not return, so the teardown below still runs.
        if (firedIn100 != 100 * c_guns)
            state.SkipWithError("a gun missed a shot");
        // The muzzles live on the stack: the scene must not delete them.
        for (spSceneNode& muzzle : muzzles)
            muzzle.SetParent(nullptr);
        delete scene;
    }
    // The weapons shut down first, while the cartridges, sound players and collision manager still
    // exist. The sound table goes only after the players.
    W::Shutdown();
    archive.reset();
    ovLoopingSoundPlayer::Shutdown();
    ovOneShotSoundPlayer::Shutdown();
    ovSoundZoneManager::Shutdown();
    ovSoundList::DestroyAllSoundProperties();
    plCollisionManager::Shutdown();
    textures.reset();
    spSceneNodeFactory::Shutdown();
    // For example, 1000 iterations in 5 seconds: 1000 / 30 = 33.3, divided by 5 and inverted,
    // gives 0.15, which is 5 ms of a 33.3 ms frame.
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TwentyEnemyGunsFiringEveryStep)->Unit(benchmark::kMicrosecond);

} // namespace
