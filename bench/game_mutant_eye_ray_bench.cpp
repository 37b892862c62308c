// library: orv_game
// Five Mutant eye rays sweeping a floor from eyes 6 above it: each beam's 128 particles, cylinders, end
// sprites and disc, its impact sparks and rings, a streaky glow every third step, its burn marks and its
// flare flash, stepped and drawn on the console device after two seconds of play; a ray that ends is
// fired again. One step and one frame against the 33.3 ms frame (counter frameShare). The heap allocations
// of 100 steps and frames are counted and must be none.

#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_LiveParticles.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/mutant/OV_MutantEyeBeamStreakyGlow.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayFlareFlash.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayProjectile.h"
#include "game/enemyweapons/mutant/OV_MutantWeapons.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "tests/support/KSW_AllocationCounter.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

using E = ovGraphicsEventsManager;

constexpr float c_step = 1.0f / 30.0f;
// 60 steps of 1/30 s make the two seconds of play.
constexpr int c_warmUpSteps = 60;
constexpr int c_rays = 5;

// The floor z = 0, stopping rays from above.
class BenchRayFloor : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    bool HasRayTest() const override { return true; }
    // Counts a ray only if it starts above the floor and ends below it; one that has an end
    // exactly on z = 0, or goes upwards, is ignored. This also keeps the divisor above zero. From
    // a.z = 6 to b.z = -18, t = 6 / 24 = 0.25, a quarter of the way along. The result is replaced
    // only by a nearer hit, so a closer one from another database stands.
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) override
    {
        if (!(a.z > 0.0f && b.z < 0.0f))
            return;
        const float t = a.z / (a.z - b.z);
        if (t < result.m_time)
            result.SetCollision(t, 0.0f, mlVectorZ, a + (b - a) * t, 0, GetMaterial());
    }
};

// Starts the systems the rays use, counts allocations over 100 drawn frames, then times the same
// frame lambda and takes everything down. Much of the state set here is global, so a return
// between the start-up and the shutdown calls would leave it behind for the next benchmark.
void BM_FiveMutantEyeRaysSweepingAFloor(benchmark::State& state)
{
    benchHostFolder folder("mutanteyeray");
    shGameConfig config;
    benchEffectView view(mlVector3DZero, false);
    ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
    ovSoundList::SetSoundIDNames();
    ovSoundZoneManager::Startup();
    ovOneShotSoundPlayer::Startup();
    ovLoopingSoundPlayer::Startup();
    plCollisionManager::Startup(64, 1024, 16, 8);
    plCollisionScene::Startup();
    plCollisionMaterial* material = plCollisionManager::CreateMaterial("floor");
    material->m_type = plCollisionScene::c_sceneHeightmap;
    plCollisionScene::RegisterDatabase(new BenchRayFloor(material));
    spxEffectManager::Startup();
    // The frame lambda calls spxEffectManager::Update itself, so the scene tree must not step the
    // effects as well.
    spxEffectManager::SetAllowUpdateViaSceneTree(false);
    // This and the archives below are held by unique_ptr so that they can be destroyed by hand at
    // the end, in between the shutdown calls, rather than at the closing brace.
    auto group = std::make_unique<ovWorldSpaceEffectGroup>();
    static const ovEmitterStemDistribution c_stems[] = {{500, c_rays, ovParticleEmitterType_GeminiTrail, nullptr},
                                                        {30, c_rays, ovParticleEmitterType_Fixed2, nullptr}};
    auto stems = std::make_unique<ovParticleGroupArchive>(c_stems, 2);
    ovDependancyManager::Startup();
    // The reservations sit between the two start-ups: they need the dependency manager's instance,
    // and they are in place when the events manager starts.
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_MutantEyeBeamImpactSparks, 30);
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_MutantEyeBeamImpactRings, 30);
    E::Startup();
    auto sprites = std::make_unique<ovSpriteArchive>(ovSpriteArchive::c_gameSpriteCount);
    // Row order matters: GetSet(1) further down reads the second row, the streaky glows. The 2
    // given to the archive is the number of rows.
    const ovScheduledObjectDistribution table[] = {
        {&ovMutantEyeRayFlareFlash::CreationMethod, "ovMutantEyeRayFlareFlash", 10},
        {&ovMutantEyeBeamStreakyGlow::CreationMethod, "ovMutantEyeBeamStreakyGlow", 30}};
    auto archive = std::make_unique<ovScheduledObjectArchive>(table, 2);
    // The sub-level is global. It is switched before the attachment archive is built and put back
    // once that archive is gone.
    const ovMetaGameSubLevel savedSubLevel = ovMetaGameTransientData::GetSubLevel();
    ovMetaGameTransientData::SetSubLevel(
        static_cast<ovMetaGameSubLevel>(ovMaterialAttachmentArchive::c_mutantBossSubLevel));
    auto attachments = std::make_unique<ovMaterialAttachmentArchive>();
    // Shared by the logics of all five rays, and declared outside their block so that it outlives
    // them.
    ovProjectileLogicFollowNodeStaticData follow;
    {
        // Five eyes in a row 40 in front of the camera, 6 above the floor, each sweeping its own arc.
        spSceneNode eyes[c_rays];
        ovMutantEyeRayWeapon weapons[c_rays];
        std::unique_ptr<ovMutantEyeRayProjectile> rays[c_rays];
        float angle = 0.0f;
        // Points each eye's x axis at the floor. The offset 1.2566371 is a fifth of a turn, so the
        // five directions are 72 degrees apart. A drop of 6 over 12 sideways, from an eye 6 up,
        // puts the aim point on a circle of radius 12 around the spot below the eye.
        auto aim = [&]
        {
            for (int i = 0; i < c_rays; ++i)
            {
                const float a = angle + 1.2566371f * static_cast<float>(i);
                mlVector3D d(std::cos(a) * 12.0f, std::sin(a) * 12.0f, -6.0f);
                d.Normalise();
                eyes[i].SetOrientation(mlQuaternionFromVectorRotation(mlVectorX, d));
            }
        };
        for (int i = 0; i < c_rays; ++i)
        {
            eyes[i].SetParent(&view.GetScene());
            eyes[i].SetPosition(mlVector3D(40.0f, -16.0f + 8.0f * static_cast<float>(i), 6.0f));
            weapons[i].SetWeaponNode(&eyes[i]);
        }
        // Setup is passed each eye's orientation, so the eyes have to be aimed first.
        aim();
        // Ray i is stepped 15 * i times in advance, so the rays enter the first frame 0, 15, 30,
        // 45 and 60 steps old.
        for (int i = 0; i < c_rays; ++i)
        {
            rays[i] = std::make_unique<ovMutantEyeRayProjectile>();
            rays[i]->GetLogic()->SetStaticData(&follow);
            rays[i]->Setup(&weapons[i], eyes[i].GetPosition(), eyes[i].GetOrientation());
            // Staggered: one ray in five starts again at a time.
            for (int step = 0; step < 15 * i; ++step)
                rays[i]->Update(c_step);
        }
        auto frame = [&]
        {
            // At 0.03 radians a step the aim point moves about 0.36 along its circle, and a full
            // turn takes about 209 steps, or 7 seconds.
            angle += 0.03f;
            aim();
            // Update returns false once a ray has ended. It is set up again from the same eye
            // within the step, so the load stays at five rays.
            for (int i = 0; i < c_rays; ++i)
                if (!rays[i]->Update(c_step))
                {
                    rays[i]->Cleanup();
                    rays[i]->Setup(&weapons[i], eyes[i].GetPosition(), eyes[i].GetOrientation());
                }
            spxEffectManager::Update(c_step);
            archive->Update();
            for (auto& ray : rays)
                ray->Render();
            group->Render();
            archive->Render();
        };
        int allocations = 0;
        {
            // Freed before the run takes a list of its own: the console's memory holds one.
            benchDisplayList list(benchEffectView::c_listBytes);
            // frame draws but opens no display list, so this wrapper supplies one for the frames
            // played outside view.Run.
            auto drawn = [&]
            {
                spPS2Internal_OpenDisplayList(list.bytes, benchEffectView::c_listBytes);
                frame();
                spPS2Internal_CloseDisplayList();
            };
            // Warming up before the counter exists keeps one-off allocations of the first frames
            // out of the count.
            for (int i = 0; i < c_warmUpSteps; ++i)
                drawn();
            kswTest::AllocationCounter counter;
            for (int i = 0; i < 100; ++i)
                drawn();
            allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        view.Run(state, frame);
        state.counters["allocations"] = allocations;
        // These counts are a snapshot after the last timed frame, taken before the rays are
        // cleaned up.
        state.counters["sparks"] = benchLiveParticles(*stems, ovParticleEmitterType_GeminiTrail);
        state.counters["rings"] = benchLiveParticles(*stems, ovParticleEmitterType_Fixed2);
        state.counters["glows"] = archive->GetSet(1).m_activeCount;
        // The error marks the result as failed but does not leave the function, so the teardown
        // below still runs.
        if (allocations != 0)
            state.SkipWithError("100 steps and frames allocated");
        for (auto& ray : rays)
            ray->Cleanup();
        // The eyes are locals hung in the view's scene, which outlives them, so they are detached
        // before they go out of scope.
        for (spSceneNode& eye : eyes)
            eye.SetParent(nullptr);
    }
    // The objects and managers from here to group go in the reverse of the order they were made.
    attachments.reset();
    ovMetaGameTransientData::SetSubLevel(savedSubLevel);
    archive.reset();
    sprites.reset();
    E::Shutdown();
    ovDependancyManager::Shutdown();
    stems.reset();
    group.reset();
    spxEffectManager::Startup();
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
    ovLoopingSoundPlayer::Shutdown();
    ovOneShotSoundPlayer::Shutdown();
    ovSoundZoneManager::Shutdown();
    ovSoundList::DestroyAllSoundProperties();
}
BENCHMARK(BM_FiveMutantEyeRaysSweepingAFloor)->Unit(benchmark::kMicrosecond);

} // namespace
