// library: orv_game
// Street and torch effects at play: 80 plasma-torch effects (20 each of the two world smoulders, the
// smoke column and the creature smoulder), a broken hydrant's two water jets and six splashes, and
// five gumball spills, every effect kept releasing and every ring full, stepped by the effect manager
// and drawn by the world-space group on the console device (3 ms allowed of the 33.3 ms frame). The
// step may not allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"
#include "bench/BENCH_LiveParticles.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SmolderTorchBehaviours.h"
#include "game/particles/behaviours/OV_SpillWaterBehaviours.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"

#include "physics/nodes/PL_CollisionNode.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Memory.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using E = ovGraphicsEventsManager;
// Times one step plus one draw of long-running street and torch effects held in their steady
// state. StartAll takes behaviours from the event pools together with stems from the archive,
// begins them, and keeps pointers to their countdowns and clocks. KeepGoing uses those pointers
// before each step to stop the effects from running out, so warm-up and timed steps do the same
// work. Unlike a burst with endless lives, particles here die and are released again throughout,
// and the live count is a sample taken after warm-up.
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
constexpr int c_torch = 20;
constexpr int c_jets = 2;
constexpr int c_splashes = 6;
constexpr int c_spills = 5;
constexpr int32_t c_long = 1 << 30;

// The pools, a stem for each effect (smallest first, as the archive lends the first that fits) at root level in the world-space group, the creatures the torch
// burns in a scene, and the sound players the jets start their loops on.
struct SpillScene
{
    SpillScene()
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        static const ovEmitterStemDistribution c_stems[] = {
            {10, c_torch + c_splashes, ovParticleEmitterType_Standard, nullptr},
            {20, c_torch + c_spills, ovParticleEmitterType_Standard, nullptr},
            {40, c_torch, ovParticleEmitterType_Standard, nullptr},
            {180, c_jets, ovParticleEmitterType_Standard, nullptr},
            {200, c_torch, ovParticleEmitterType_Standard, nullptr}};
        // The 5 is the number of rows. They hold 26 + 25 + 20 + 2 + 20 = 93 stems, one for each
        // effect StartAll begins. Were the row of 200 put first, small requests would use up its
        // 20 stems and a later request for 200 particles would find none.
        stems = std::make_unique<ovParticleGroupArchive>(c_stems, 5);
        ovDependancyManager::Startup();
        // The reservations precede E::Startup so that the counts are in place when the pools are
        // started. They use the same constants as the stem table and the loops in StartAll, so a
        // change to one constant carries through all three.
        for (const E::EventType id : {E::EventType_QuinPlasmaTorchWorldSmolder, E::EventType_QuinPlasmaTorchWorldSmolderTwo,
                                      E::EventType_QuinPlasmaTorchWorldSmoke, E::EventType_QuinPlasmaTorchCreatureSmolder})
            ovDependancyManager::Instance()->ReserveEventEffects(id, c_torch);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_WaterJet, c_jets);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_WaterSplash, c_splashes);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_GumballSpill, c_spills);
        E::Startup();
        // The jets' loops need the players and the sounds' classes, not a sound list.
        ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
        // The entry array has to exist before the names are set and before the zone manager and
        // the players start. It is value-initialised, so the entries hold no sound data, and the
        // destructor releases it through DestroyAllSoundProperties.
        ovSoundList::SetSoundIDNames();
        ovSoundZoneManager::Startup();
        ovLoopingSoundPlayer::Startup();
        scene.SetAttribute(spSceneNodeAttribute_Scene, true);
        for (int i = 0; i < c_torch; ++i)
        {
            creatures[i] = new plxCollisionNode("Creature", mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
            // Each creature stands at Place(i), the same spot as the three world effects of torch
            // i, so all four effects of a torch overlap on screen.
            creatures[i]->SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, Place(i), 1.0f));
            creatures[i]->SetParent(&scene);
        }
    }
    ~SpillScene()
    {
        // The pools close first, while the stems and the sound players that their behaviours were
        // begun with still exist. The players, the zones and the sound entries then go in the
        // reverse of the order in which they were set up.
        E::Shutdown();
        ovDependancyManager::Shutdown();
        stems.reset();
        group.reset();
        ovLoopingSoundPlayer::Shutdown();
        ovSoundZoneManager::Shutdown();
        ovSoundList::DestroyAllSoundProperties();
        spxEffectManager::Startup();
    }

    // Lays places out in rows of ten: y runs from -5 to 4 and the integer division moves z up by 1
    // per row. Place(13), for instance, is (10, -2, -1), and the 20 torches fill the rows z = -2
    // and z = -1.
    static mlVector3D Place(int n)
    {
        return mlVector3D(10.0f, static_cast<float>(n % 10) - 5.0f, static_cast<float>(n / 10) - 2.0f);
    }

    // T must be the class pooled under id. Callers dereference stem as soon as the result is
    // non-null, so a behaviour has to come back together with its stem. Effects that could not be
    // had are left out of started, which the benchmark compares with the full number.
    template <typename T>
    T* Take(E::EventType id, ovParticleEmitterStem*& stem)
    {
        T* behaviour = ovTakeBehaviourAndStem<T>(id, stem);
        if (behaviour != nullptr)
            ++started;
        return behaviour;
    }

    // Starts every pooled effect as its starter would.
    void StartAll()
    {
        // Meant to run once per scene, as started and the three vectors are added to and not
        // cleared. The vectors do their growing here, before timing, which leaves KeepGoing free
        // of allocation.
        ovParticleEmitterStem* stem = nullptr;
        const mlVector3D up(0.0f, 0.0f, 1.0f);
        for (int i = 0; i < c_torch; ++i)
        {
            if (auto* b = Take<ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolder>(
                    E::EventType_QuinPlasmaTorchWorldSmolder, stem))
            {
                b->Begin(*stem, Place(i), up);
                // Points into the pooled behaviour without owning it, so the entry is valid until
                // E::Shutdown destroys the pools.
                torch.push_back(&b->m_framesLeft);
            }
            if (auto* b = Take<ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolderTwo>(
                    E::EventType_QuinPlasmaTorchWorldSmolderTwo, stem))
            {
                b->Begin(*stem, Place(i), up);
                torch.push_back(&b->m_framesLeft);
            }
            if (auto* b = Take<ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmoke>(
                    E::EventType_QuinPlasmaTorchWorldSmoke, stem))
            {
                b->Begin(*stem, Place(i), up);
                torch.push_back(&b->m_framesLeft);
            }
            if (auto* b = Take<ovParticleEmitterBehaviour_QuinPlasmaTorchCreatureSmolder>(
                    E::EventType_QuinPlasmaTorchCreatureSmolder, stem))
            {
                b->Begin(*stem, creatures[i]);
                torch.push_back(&b->m_framesLeft);
            }
        }
        const mlVector3D gravity(0.0f, 0.0f, -9.8f);
        for (int i = 0; i < c_jets; ++i)
            if (auto* b = Take<ovParticleEmitterBehaviour_WaterJet>(E::EventType_WaterJet, stem))
            {
                b->Begin(*stem, Place(i), mlVector3D(0.0f, 2.0f, 6.0f), gravity);
                jets.push_back(b);
            }
        for (int i = 0; i < c_splashes; ++i)
            if (auto* b = Take<ovParticleEmitterBehaviour_WaterSplash>(E::EventType_WaterSplash, stem))
            {
                b->Begin(*stem, Place(i) + mlVector3D(0.0f, 3.0f, 0.0f), mlVector3D(0.0f, 0.0f, 2.0f), gravity);
                splashes.push_back(b);
            }
        for (int i = 0; i < c_spills; ++i)
            if (auto* b = Take<ovParticleEmitterBehaviour_GumballSpill>(E::EventType_GumballSpill, stem))
            {
                b->Begin(*stem, Place(2 * i), mlVector3D(1.0f, 0.0f, 0.0f), mlVector4D(0.0f, 0.0f, 1.0f, -2.0f),
                         gravity);
                // The spills have the same kind of countdown as the torches and share their list,
                // which ends up with 4 * 20 + 5 = 85 entries.
                torch.push_back(&b->m_framesLeft);
            }
    }
    // Keeps every effect releasing: countdowns refilled, the water's clocks held within their run.
    void KeepGoing()
    {
        for (int32_t* framesLeft : torch)
            *framesLeft = c_long;
        // A jet's clock is folded from just over 20 back to just over 10, so after the first fold
        // it stays between those values. At 30 steps a second that first happens after about 600
        // steps, well past the warm-up.
        for (ovParticleEmitterBehaviour_WaterJet* jet : jets)
            if (jet->m_elapsed > 20.0f)
                jet->m_elapsed -= 10.0f;
        // The amount taken off is 20 whole periods of 2 pi / 11, about 11.42, so a swing in 11
        // times the elapsed time keeps its phase across the jump. A clock at 20.03 goes to about
        // 8.61. A round 10, as for the jets, would make such a swing skip.
        for (ovParticleEmitterBehaviour_WaterSplash* splash : splashes)
            if (splash->m_elapsed > 20.0f)
                splash->m_elapsed -= 20.0f * c_mlTwoPi / 11.0f;
    }
    int Live() const { return benchLiveParticles(*stems); }

    shGameConfig config;
    shRandom random;
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovParticleGroupArchive> stems;
    spSceneNode scene;
    plxCollisionNode* creatures[c_torch] = {};
    std::vector<int32_t*> torch;
    std::vector<ovParticleEmitterBehaviour_WaterJet*> jets;
    std::vector<ovParticleEmitterBehaviour_WaterSplash*> splashes;
    int started = 0;
};

void BM_TorchWaterAndSpillsStep(benchmark::State& state)
{
    benchConsoleDevice();
    SpillScene scene;
    scene.StartAll();
    const auto step = [&]
    {
        // Refilled before the step, so that no effect enters it with an expired countdown.
        scene.KeepGoing();
        benchEffectsStep();
    };
    // Three seconds: every ring full.
    benchWarmUp(90, step);
    const int live = scene.Live();
    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         step();
                         scene.group->Render();
                     });
    // 80 torch effects, 2 jets, 6 splashes and 5 spills make 93. With fewer, the timing would
    // describe a lighter scene, so it is reported as an error.
    if (scene.started != 4 * c_torch + c_jets + c_splashes + c_spills)
        state.SkipWithError("not every effect started");
    state.counters["effects"] = scene.started;
    state.counters["particles"] = live;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_TorchWaterAndSpillsStep)->Unit(benchmark::kMicrosecond);

} // namespace
