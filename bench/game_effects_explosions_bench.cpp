// library: orv_game
// Ten gloop-burst death explosions (type 0) at once on the console device: each iteration ends the
// archive's objects and takes every stem back, begins ten explosions on ten bodies standing in a row
// (each throws the Mech's two gib pieces, bursts its two gloop geysers from its surface set of 500
// points and sprays its first two strands), then steps the archive and the particles once (the strands
// thrown so far move, the gibs fly, the gloop rises) and draws them. Against a 33.3 ms frame it should
// stay under 5 ms.

#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_LiveParticles.h"
#include "bench/BENCH_SoundBed.h"
#include "bench/BENCH_SurfaceSet.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/effects/OV_CharacterGibSet.h"
#include "game/effects/OV_CheapSlimeCurveObject.h"
#include "game/effects/OV_SlimeCurveSimulation.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_MeshSurface.h"
#include "shell/SH_GameConfig.h"

#include <memory>

namespace
{

// Builds by hand everything a death explosion reaches for, then times one restart and step of ten
// of them. The global managers come up first, and the pools live in an inner block so that they
// are gone before those managers shut down. Each iteration empties the pools before it fills them,
// so it starts from the same state as the one before. The strand and particle counts of the last
// iteration leave as counters, and a last iteration without live particles marks the run as
// failed.
constexpr int c_explosions = 10;
constexpr int c_points = 500;

// The lowest and highest pitch bend are both 1, so there is no spread between them.
const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~GoopExplode\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"goop\"\n}\n}\n";

// The benchmark library may call this function several times while it settles on an iteration
// count, so global state set up here must bear being set up again. Setup stays ahead of view.Run;
// the lambda alone is the repeated work.
void BM_TenGloopBurstsStep(benchmark::State& state)
{
    shGameConfig config;
    benchSoundBed sound(c_soundList, "explosions");
    benchEffectView view(mlVector3D(-12.0f, 0.0f, 2.0f), true);
    plCollisionManager::CreateMaterial(ovCollisionEntity::c_strCharacterGib);
    benchSurfaceSet points(c_points);
    // The prototype needs little more than its name and the two arm surfaces hung below it, the
    // pieces each explosion throws. It is handed to the animation manager as a raw pointer, and
    // this function deletes it as its last step.
    auto* mech = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
    mech->SetName("AnimProto_Mech");
    for (const char* piece : {"LArmPiece", "RArmPiece"})
    {
        auto* surface = new spMeshSurface;
        surface->SetName(piece);
        surface->SetParent(mech);
    }
    bkAnimationManager::AddPrototype(mech);
    // The two geysers of each burst and their stems.
    spxEffectManager::Startup();
    // The step calls spxEffectManager::Update itself, so updating through the scene tree is turned
    // off and that call sets the pace. The emitters get the same step time that the call passes.
    spxEffectManager::SetAllowUpdateViaSceneTree(false);
    spxParticleEmitterBase::SetTimeStep(ovGame::GetStepTime());
    spxEffectBase::s_isRootLevel = true;
    ovDependancyManager::Startup();
    // Ten explosions with two geysers each make 20 reservations, ten for each event type. They are
    // made before the graphics events manager starts.
    ovDependancyManager::Instance()->ReserveEventEffects(
        ovGraphicsEventsManager::EventType_GeyserGloopExplosionPhaseOne, c_explosions);
    ovDependancyManager::Instance()->ReserveEventEffects(
        ovGraphicsEventsManager::EventType_GeyserGloopExplosionPhaseOne2, c_explosions);
    ovGraphicsEventsManager::Startup();
    {
        // Locals of this block die in reverse order: the object archive goes before the stems, and
        // the stems before the group. All of them are gone when the managers shut down below.
        ovWorldSpaceEffectGroup group;
        // Two rows of ten stems match two geysers times ten explosions, 20 stems in all. The 2
        // given to the stem archive is the row count and has to change with this table.
        const ovEmitterStemDistribution stemTable[] = {
            {250, c_explosions, ovParticleEmitterType_Standard, nullptr},
            {100, c_explosions, ovParticleEmitterType_Standard, nullptr}};
        ovParticleGroupArchive stems(stemTable, 2);
        // Shared among ten explosions, the counts come to one sequence, one gib set, 20 simulated
        // curves and 2 cheap curves each. A null in the last column means the pool is created
        // under no rule.
        const ovScheduledObjectDistribution table[] = {
            {&ovAlienExplosionSequence::CreationMethod, "ovAlienExplosionSequence", c_explosions, nullptr},
            {&ovSlimeCurveSimulation::CreationMethod, "ovSlimeCurveSimulation", 200, nullptr},
            {&ovCheapSlimeCurveObject::CreationMethod, "ovCheapSlimeCurveObject", 20, nullptr},
            {&ovMechGibSet::CreationMethod, "ovMechGibSet", c_explosions, nullptr}};
        ovScheduledObjectArchive archive(table, static_cast<int32_t>(std::size(table)));
        ovRenderStateBlockArchive blocks;
        spSceneNode* bodies[c_explosions];
        for (int i = 0; i < c_explosions; ++i)
        {
            bodies[i] = new spSceneNode;
            bodies[i]->SetName("Riduri");
            bodies[i]->SetParent(&view.GetScene());
            // The bodies stand one unit apart and centred on zero: body 0 at y = -4.5, body 9 at y
            // = 4.5. The Fulcrum is placed relative to its body, so that of body 0 lies at (0,
            // -4.5, 1).
            bodies[i]->SetPosition(mlVector3D(0.0f, -4.5f + static_cast<float>(i), 0.0f));
            auto* fulcrum = new spSceneNode;
            fulcrum->SetName("Fulcrum");
            fulcrum->SetParent(bodies[i]);
            fulcrum->SetPosition(mlVector3D(0.0f, 0.0f, 1.0f));
        }
        int strands = 0;
        int gloop = 0;
        view.Run(state,
                 [&]
                 {
                     // The pool holds exactly as many sequences as there are bodies, so those of
                     // the last iteration must end before new ones are asked for. Otherwise the
                     // search could come back empty and that body would be passed over without a
                     // word.
                     archive.EndAll();
                     stems.Reset();
                     for (spSceneNode* body : bodies)
                         if (auto* sequence = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>())
                             sequence->Begin(static_cast<ovAlienExplosionType>(0), body, mlTransformIdentity,
                                             benchSurfaceSet::c_object, static_cast<ovCharacterGibSetType>(7),
                                             nullptr, ovAlienExplosionSequence::s_defaultBaseColor);
                     // Objects step before the particles, so an effect that a sequence starts in
                     // its update can still move in the same iteration. Both counts are taken
                     // after the two updates and overwritten each time.
                     archive.Update();
                     spxEffectManager::Update(ovGame::GetStepTime());
                     strands = ovSlimeCurveSimulation::s_activeCount;
                     gloop = benchLiveParticles(stems);
                     archive.Render();
                     group.Render();
                 });
        state.counters["strands"] = strands;
        state.counters["gloop"] = gloop;
        // Without particles the step would look fast while leaving out much of the work it is
        // meant to measure, so such a time is rejected.
        if (gloop == 0)
            state.SkipWithError("no gloop rose");
        archive.EndAll();
        stems.Reset();
    }
    // Shut down in the reverse of the order in which they were started.
    ovGraphicsEventsManager::Shutdown();
    ovDependancyManager::Shutdown();
    spxEffectManager::Startup();
    delete mech;
}
BENCHMARK(BM_TenGloopBurstsStep)->Unit(benchmark::kMicrosecond);

} // namespace
