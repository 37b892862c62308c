// library: orv_game
// Ten creatures teleporting in at once on the console device: ten entrance sequences of the default
// kind (rings over 40 mesh parts each, gibs and pinch timing) and ten burns over a set of 2,000
// surface points, the scheduled-object archive stepped and drawn once per iteration into a display
// list of its own and every entrance begun again when it ends, so that the iterations cover the whole
// 2.3 s (3 ms allowed). Counter frameShare: the part of a 33.3 ms frame they take.

#include "bench/BENCH_EffectView.h"

#include "game/effects/OV_BurnTeleportIn.h"
#include "game/effects/OV_StupidRing.h"
#include "game/effects/OV_TeleportInSequence.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/OV_SurfaceParticleSet.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr int c_creatures = 10;
constexpr int c_points = 2000;
constexpr int c_meshes = 40;
constexpr auto c_object = ovSurfaceParticleTestManager::SurfaceParticleObject_Riduri;

void BM_TenTeleportInsStep(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-30.0f, 0.0f, 1.0f), false);
    ovRenderStateBlockArchive blocks;
    ovSurfaceParticleTestManager manager;
    ovSurfaceParticleSet& set = manager.GetParticleSet(c_object);
    set.SetSceneNodeName("Body");
    set.SetIteratorHint(0);
    set.CreateElements(1);
    ovSurfaceParticleElement& element = set.GetSurfaceElement(0);
    element.m_count = 1;
    element.m_data.resize(1);
    ovSurfacePositionData& data = element.GetSurfaceParticleData(0);
    data.CreateArray(c_points, false);
    for (int i = 0; i < c_points; ++i)
        data.m_positions[static_cast<size_t>(i)] =
            mlVector3D(0.3f * static_cast<float>(i % 7), 0.3f * static_cast<float>(i % 5), 0.001f * static_cast<float>(i));
    set.SetIteratorOrder(std::vector<int32_t>(c_points, 0));

    const ovScheduledObjectDistribution table[] = {
        {&ovTeleportInSequence::CreationMethod, "ovTeleportInSequence", c_creatures, nullptr},
        {&ovBurnTeleportIn::CreationMethod, "ovBurnTeleportIn", c_creatures, nullptr},
        {&ovStupidRing::CreationMethod, "ovStupidRing", 200, nullptr, false, &ovStupidRing::PreClassRender,
         &ovStupidRing::PostClassRender},
    };
    ovScheduledObjectArchive archive(table, 3);
    std::vector<spSceneNode*> creatures;
    for (int c = 0; c < c_creatures; ++c)
    {
        auto* creature = new spSceneNode;
        creature->SetParent(&view.GetScene());
        creature->SetPosition(mlVector3D(0.0f, 3.0f * static_cast<float>(c) - 13.5f, 0.0f));
        auto* body = new spSceneNode;
        body->SetName("Body");
        body->SetParent(creature);
        for (int m = 0; m < c_meshes; ++m)
        {
            auto* mesh = new spSceneNode;
            mesh->SetAttribute(spSceneNodeAttribute_Mesh, true);
            mesh->SetParent(body);
        }
        creatures.push_back(creature);
    }
    std::vector<ovTeleportInSequence*> sequences(c_creatures, nullptr);
    std::vector<ovBurnTeleportIn*> burns(c_creatures, nullptr);
    view.Run(state,
             [&]
             {
                 for (int c = 0; c < c_creatures; ++c)
                 {
                     ovTeleportInSequence*& sequence = sequences[static_cast<size_t>(c)];
                     if (sequence == nullptr || !sequence->IsActive())
                     {
                         sequence = ovScheduledObjectArchive_FindFreeObject<ovTeleportInSequence>();
                         sequence->Begin(ovTeleportInType_Default, creatures[static_cast<size_t>(c)], mlTransformIdentity,
                                         ovSurfaceParticleTestManager::SurfaceParticleObject_Default,
                                         ovCharacterGibSetType_Default, nullptr);
                     }
                     // The burn the sequence starts for a set with points (begun here: no sound player).
                     ovBurnTeleportIn*& burn = burns[static_cast<size_t>(c)];
                     if (burn == nullptr || !burn->IsActive())
                     {
                         burn = ovScheduledObjectArchive_FindFreeObject<ovBurnTeleportIn>();
                         burn->Begin(c_object, *creatures[static_cast<size_t>(c)], 1.7f, 0.3f,
                                     ovCharacterGibSetType_Default);
                     }
                 }
                 archive.Update();
                 archive.Render();
             });
    state.counters["points"] = c_creatures * c_points;
}
BENCHMARK(BM_TenTeleportInsStep)->Unit(benchmark::kMicrosecond);

} // namespace
