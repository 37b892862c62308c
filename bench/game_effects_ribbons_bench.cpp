// library: orv_game
// Ribbons, rotate stems, the caustic sphere and the sun drawn on the console device into a display list
// of their own, each against a 33.3 ms frame (counter frameShare): 50 screen-space ribbons of 16 points
// (0.5 ms allowed), 20 rotate stems of 250 live particles (1 ms), the sphere drawn four times (1 ms),
// and the sun's glow and flare with both of its sight tests, the world's over a scene database and the
// entities' over 20 collision spheres away from its ray (0.2 ms).

#include "bench/BENCH_EffectView.h"

#include "game/effects/OV_ParticleEmitterStem_Rotate.h"
#include "game/effects/OV_PrimitiveScreenSpaceRibbon.h"
#include "game/effects/OV_SphereEffect.h"
#include "game/effects/OV_SunVisual.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_TextureSource.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"
#include "tests/physics/PL_TestParticle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The loads follow from these counts: 50 ribbons of 16 points make 800 points a frame, and 20
// stems of 250 particles make 5,000 sprites.
constexpr int c_ribbons = 50;
constexpr int c_stems = 20;
constexpr int c_stemParticles = 250;
constexpr int c_entities = 20;


// The ribbons are built inside the iteration, so adding their points is measured together with
// drawing them.
void BM_ScreenSpaceRibbons(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 0.0f), false);
    view.Run(state,
             [&]
             {
                 for (int r = 0; r < c_ribbons; ++r)
                 {
                     // The loop below adds exactly as many points as the template argument gives;
                     // change the two together.
                     ovPrimitiveScreenSpaceRibbon<16> ribbon(nullptr, 0.2f);
                     for (int i = 0; i < 16; ++i)
                     {
                         // t runs from 0 to 6, so each ribbon spans z from -3 to 3 along a sine
                         // wave. The ribbon's number shifts both x and the wave's phase, so no two
                         // ribbons coincide, and the last argument of Add runs from 0 at the first
                         // point to 1 at the sixteenth.
                         const float t = 0.4f * static_cast<float>(i);
                         ribbon.Add(mlVector3D(0.1f * static_cast<float>(r), 3.0f * std::sin(t + 0.1f * r), t - 3.0f),
                                    0xFFFFFFFFu, static_cast<float>(i) / 15.0f);
                     }
                     ribbon.Render();
                 }
             });
    state.counters["ribbons"] = c_ribbons;
}
BENCHMARK(BM_ScreenSpaceRibbons)->Unit(benchmark::kMicrosecond);

// The stems are filled once and only drawn afterwards, never stepped, so every iteration draws the
// same particles.
void BM_RotateStems(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 0.0f), false);
    std::vector<std::unique_ptr<ovParticleEmitterStem_Rotate>> stems;
    for (int s = 0; s < c_stems; ++s)
    {
        stems.push_back(std::make_unique<ovParticleEmitterStem_Rotate>(c_stemParticles));
        ovParticleEmitterStem_Rotate& stem = *stems.back();
        stem.SetRadius(0.3f);
        stem.SetColor(spColor(1, 1, 1, 0.5f));
        stem.SetParameter(0, mlVector4D(3.0f, 0, 0, 0));
        // The particles are written straight into the stem's array instead of being emitted. The
        // loop must stay within the count given to the constructor, which is why both use
        // c_stemParticles.
        auto* particles = stem.GetParticleArray();
        for (int i = 0; i < c_stemParticles; ++i)
        {
            // Ages are spread evenly from 0 to 249/250 = 0.996 and so stay below one.
            particles[i].m_age = static_cast<float>(i) / static_cast<float>(c_stemParticles);
            // Each stem is a line of particles along y from -5 to 4.96. The stems lie side by side
            // in z, 0.4 apart, from -4 to 3.6.
            particles[i].m_position =
                mlVector3DPacked(0.0f, 0.04f * static_cast<float>(i) - 5.0f, 0.4f * static_cast<float>(s) - 4.0f);
        }
    }
    view.Run(state,
             [&]
             {
                 for (auto& stem : stems)
                     stem->Render(mlMatrix3x4Identity);
             });
    state.counters["sprites"] = c_stems * c_stemParticles;
}
BENCHMARK(BM_RotateStems)->Unit(benchmark::kMicrosecond);

void BM_SphereDrawnFourTimes(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 0.0f), false);
    ovSphereEffect sphere;
    // Kept outside the lambda so that the phase carries on from one iteration to the next.
    float phase = 0.0f;
    view.Run(state,
             [&]
             {
                 // The phase moves on once per iteration, so the four draws of a frame share one
                 // phase while successive frames differ.
                 phase += 0.01f;
                 sphere.SetPhase(phase);
                 sphere.SetColour(0x80FFFFFFu);
                 for (int i = 0; i < 4; ++i)
                     sphere.Render();
             });
}
BENCHMARK(BM_SphereDrawnFourTimes)->Unit(benchmark::kMicrosecond);

// The sun's two textures by name, made on first request.
class SunArchive : public spTextureArchive
{
public:
    // Returns a pointer that the archive keeps owning, or null for a name other than the two it
    // knows. The name itself must not be null, since a std::string is built from it.
    spTexture* GetTexture(const char* name) override
    {
        const std::string key = name;
        if (key == "glow")
        {
            // Built on the first request only; later requests get the same pointer and no
            // construction cost.
            if (!m_glow)
                m_glow = std::make_unique<spTextureNative_Playstation2>(0xFFFFFFFFu);
            return m_glow.get();
        }
        if (key == "flare")
        {
            if (!m_flare)
            {
                m_flare = std::make_unique<spTextureNative_Playstation2>(64, 64, 8);
                uint32_t entries[256];
                // A grey ramp with the top byte full: multiplying by 0x010101 copies the index
                // into the three low bytes, so entry 128 is 0xFF808080 and entry 255 is
                // 0xFFFFFFFF. The index never exceeds 255, so no byte carries into the next.
                for (uint32_t i = 0; i < 256; ++i)
                    entries[i] = 0xFF000000u | i * 0x010101u;
                m_flare->SetPaletteEntryArray(entries);
            }
            return m_flare.get();
        }
        return nullptr;
    }
    // Deleting does nothing because the unique_ptrs below own both textures, which live until the
    // archive is destroyed.
    void DeleteTexture(spTexture*) override {}
    void DeleteTexture(const char*) override {}
    void AddTexture(spTexture*) override {}
    void RemoveTexture(spTexture*) override {}
    spTexture* CreateTexture(const char*) override { return nullptr; }

private:
    std::unique_ptr<spTextureNative_Playstation2> m_glow;
    std::unique_ptr<spTextureNative_Playstation2> m_flare;
};

// A scene database that every segment misses.
class OpenSky : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    // Answers true so that the database counts as one that can be asked about rays, although its
    // test finds nothing.
    bool HasRayTest() const override { return true; }
    // The result is left exactly as it was passed in, which is how a miss is reported.
    void TestRay(plSceneIntersectionResult&, const mlVector3D&, const mlVector3D&) override {}
};

void BM_SunGlowAndFlare(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 0.0f), false);
    // Declared outside the sun's block so that it outlives the sun, whose state names the textures
    // owned here.
    SunArchive archive;
    ovTextureSource source;
    plCollisionManager::Startup(64, 256, 16, 8);
    plCollisionScene::Startup();
    plCollisionMaterial* material = plCollisionManager::CreateMaterial("world");
    material->m_type = plCollisionScene::c_sceneFace;
    plCollisionScene::RegisterDatabase(new OpenSky(material));
    plCollisionMaterial* things = plCollisionManager::CreateMaterial("things");
    // Deques, because emplace_back leaves the existing elements where they are. The entities are
    // given the addresses of these particles and spheres, which a growing vector would invalidate.
    std::deque<plTestParticle> particles;
    std::deque<plCollisionModelSphere> spheres;
    for (int i = 0; i < c_entities; ++i)
    {
        plTestParticle& particle = particles.emplace_back();
        // The spheres stand in a row at y = 6, with x from -10 to 9. The line from the view at
        // (-20, 0, 0) to the sun at (10, 0, 2) stays at y = 0, and with a radius of 0.5 no sphere
        // comes nearer to it than 5.5.
        particle.SetPosition(mlVector3D(static_cast<float>(i) - 10.0f, 6.0f, 0.0f));
        plCollisionModelSphere& model = spheres.emplace_back(mlVector3DZero, 0.5f);
        plCollisionEntity* entity = plCollisionManager::CreateCollisionEntity(&particle, &model, things);
        entity->SetUserData(&particle);
    }
    {
        // The block destroys the sun before the collision scene and manager are shut down.
        ovSunVisual sun;
        ovSunState sunState;
        sunState.m_enabled = true;
        sunState.m_position = mlVector3D(10.0f, 0.0f, 2.0f);
        sunState.m_radius = 1.5f;
        sunState.m_texture0 = "glow";
        sunState.m_texture1 = "flare";
        // The state is handed over once, after all its fields are filled, so the measured body is
        // the drawing alone.
        sun.SetSunState(sunState);
        view.Run(state, [&] { sun.Render(); });
    }
    // Shut down in the reverse order of startup. The particles and spheres are destroyed only when
    // the function returns, so they outlast the entities that point to them.
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
}
BENCHMARK(BM_SunGlowAndFlare)->Unit(benchmark::kMicrosecond);

} // namespace
