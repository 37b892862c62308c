// library: orv_game
// The Dezev's fire balls on the console device, 30 in front of the camera. BM_DezevFireBallsInTheAir:
// 64 balls in flight (each relaunched every two seconds or when it burns out), 30 shockwaves on the
// floor (each begun again when it ends) and a muzzle control holding 31 discs, prepared and throwing
// every ten steps; one step and one frame against the 33.3 ms frame (counter frameShare): it should stay
// under 1 ms. BM_FierySmokeStem: a fiery smoke stem of 200 live particles drawn (shadows and particles,
// then its second sprites); under 0.3 ms. The heap allocations of 100 frames are counted and must be none.

#include "bench/BENCH_EffectView.h"

#include "game/core/OV_DependancyManager.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileMuzzleControl.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ParticleEmitterStemVariants.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>

namespace
{

using E = ovGraphicsEventsManager;

// The fire ball benchmark starts the collision, effect and event managers, fills an archive with
// shockwaves and one muzzle control, and drives them from a single frame lambda that relaunches,
// steps and draws. The smoke benchmark needs far less: it fills one stem directly and only draws
// it. Both go through RunCountingAllocations with the same warm-up count. Objects that use the
// archive live in an inner block, so they are gone before it and the managers are taken down.
constexpr float c_step = 1.0f / 30.0f;
// Sixty steps match the relaunch period of the balls, so the warm-up takes each ball through a
// relaunch before the steady state is measured.
constexpr int c_warmUpSteps = 60;
constexpr int c_balls = 64;
constexpr int c_waves = 30;

void BM_DezevFireBallsInTheAir(benchmark::State& state)
{
    shGameConfig config;
    benchEffectView view(mlVector3DZero, false);
    plCollisionManager::Startup(256, 4096, 16, 16);
    plCollisionScene::Startup();
    spxEffectManager::Startup();
    auto blocks = std::make_unique<ovRenderStateBlockArchive>();
    static const ovEmitterStemDistribution c_stems[] = {{100, 2, ovParticleEmitterType_Rotate, nullptr}};
    auto stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
    ovDependancyManager::Startup();
    // Goes through Instance(), so it has to follow ovDependancyManager::Startup. One reservation
    // matches the one muzzle control in the table.
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_DezevFireyProjectileMuzzleGlow, 1);
    E::Startup();
    // The order matters: GetSet(0) below reads the shockwave counter by position in this table.
    const ovScheduledObjectDistribution table[] = {
        {&ovDezevFireyProjectileImpactShockwave::CreationMethod, "ovDezevFireyProjectileImpactShockwave",
         c_waves},
        {&ovDezevFireyProjectileMuzzleControl::CreationMethod, "ovDezevFireyProjectileMuzzleControl", 1},
    };
    auto archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
    {
        auto* muzzle = new spSceneNode;
        muzzle->SetParent(&view.GetScene());
        muzzle->SetPosition(mlVector3D(30.0f, 0.0f, 2.0f));
        auto* control = ovScheduledObjectArchive_FindFreeObject<ovDezevFireyProjectileMuzzleControl>();
        control->Begin(*muzzle);
        // Declared inside the block so that the balls are destroyed before the archive and the
        // managers go.
        std::unique_ptr<ovDezevFireyProjectile> balls[c_balls];
        for (auto& ball : balls)
            ball = std::make_unique<ovDezevFireyProjectile>();
        const mlVector3D launch(30.0f, -8.0f, -3.0f);
        // Turns the x axis onto +y, so the balls cross the view sideways from y = -8 instead of
        // flying away from the camera. Ball 0 starts at z = -3 and ball 63 at z = 3.3.
        const mlQuaternion along = mlQuaternionFromVectorRotation(mlVectorX, mlVector3D(0.0f, 1.0f, 0.0f));
        int step = 0;
        auto frame = [&]
        {
            // Adding i spreads the relaunches over the steps: ball 5 is due at steps 55, 115 and
            // so on. With 64 balls and a period of 60, balls 0 to 3 share their step with balls 60
            // to 63. The || skips Update on a due step, so such a ball is first stepped in the
            // next frame.
            for (int i = 0; i < c_balls; ++i)
                if ((step + i) % 60 == 0 || !balls[i]->Update(c_step))
                {
                    balls[i]->Cleanup();
                    balls[i]->Setup(nullptr, launch + mlVector3D(0.0f, 0.0f, 0.1f * static_cast<float>(i)),
                                    along);
                }
            // Runs until the finder returns null, so it relies on Begin making the wave no longer
            // free. Waves begun in the same step share one place: step 5 gives y = -1.5, and the
            // range is -4 to 3.5.
            while (auto* wave =
                       ovScheduledObjectArchive_FindFreeObject<ovDezevFireyProjectileImpactShockwave>())
                wave->Begin(mlVector3D(30.0f, 0.5f * static_cast<float>(step % 16) - 4.0f, -4.0f), mlVectorZ);
            if (step % 10 == 0)
            {
                control->PrepareToFire();
                control->Fire();
            }
            // Comes after the new waves and the muzzle's firing, so what was begun in this frame
            // is also stepped before it is drawn.
            archive->Update();
            for (auto& ball : balls)
                ball->Render();
            archive->Render();
            ++step;
        };
        view.RunCountingAllocations(state, frame, c_warmUpSteps);
        // Read before End and Cleanup, while the effects are still as the last frame left them.
        state.counters["discs"] = control->GetDiscs().GetCount();
        state.counters["shockwaves"] = archive->GetSet(0).m_activeCount;
        control->End();
        for (auto& ball : balls)
            ball->Cleanup();
    }
    archive.reset();
    E::Shutdown();
    ovDependancyManager::Shutdown();
    stems.reset();
    blocks.reset();
    spxEffectManager::Startup();
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
}
BENCHMARK(BM_DezevFireBallsInTheAir)->Unit(benchmark::kMicrosecond);

void BM_FierySmokeStem(benchmark::State& state)
{
    benchEffectView view(mlVector3DZero, false);
    spxEffectManager::Startup();
    {
        std::unique_ptr<ovParticleEmitterStem> stem(
            ovCreateParticleEmitterStem(ovParticleEmitterType_FireySmoke, 200));
        // The 200 here, in the creation call and in the release loop belong together; change them
        // as one to keep the stem full.
        stem->Initialise({200, 200, ovParticleEmitterType_FireySmoke});
        stem->SetRadius(0.3f);
        stem->SetParameter(0, mlVector4D(0.5f, 0.0f, 0.0f, 0.0f));
        // This parameter carries an enum value, which ovParameterBits puts into a component of the
        // float vector.
        stem->SetParameter(1, mlVector4D(ovParameterBits(spPixelBlendMode_AddAlpha), 0.0f, 0.0f, 0.0f));
        stem->SetParameter(2, mlVector4D(1.0f, 0.6f, 0.3f, 0.8f));
        stem->SetParameter(3, mlVector4D(30.0f, 0.0f, 1.0f, 0.0f));
        stem->SetParameter(4, mlVector4D(0.2f, 0.0f, 0.0f, 0.0f));
        stem->SetParameter(5, mlVector4D(0.3f, 0.0f, 0.0f, 0.0f));
        spxEffectBase::s_isRootLevel = true;
        shRandom& random = view.GetRandom();
        for (int i = 0; i < 200; ++i)
            stem->ReleaseParticle(mlVector3D(30.0f + random.GetFloat(-2.0f, 2.0f),
                                             random.GetFloat(-3.0f, 3.0f), random.GetFloat(0.0f, 3.0f)),
                                  mlVector3DZero, 0, 0.5f);
        const mlMatrix3x4 camera = mlMatrix3x4Identity;
        // The lambda only renders. With no update between frames, the released particles are
        // neither aged nor moved by it, and each frame draws the same load.
        view.RunCountingAllocations(
            state, [&] { stem->Render(camera); }, c_warmUpSteps);
    }
    spxEffectManager::Startup();
}
BENCHMARK(BM_FierySmokeStem)->Unit(benchmark::kMicrosecond);

} // namespace
