// library: orv_game
// Breaking glass. BM_GlassHit: one hit on the middle of a pane of 16 glass leaves (a 4 x 4 wall of
// unit squares): the crack pattern, the cutting of the leaves within reach, the remainders put back
// into the tree and the falling pane begun (2 ms allowed of a 33.3 ms frame). A fresh wall and idle
// panes are made outside the timing; the hit may not allocate. BM_GlassPanes: 40 falling panes each
// offered 32 shards and 16 splinters (the pools hold 384 and 256 of them), updated a step and drawn on
// the console device (3 ms allowed); a pane near its shards' end is begun again inside the step, which
// may not allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_GlassPanelSet.h"
#include "game/incidentals/OV_GlassShatter.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"

#include "render/extras/gbsp/SP_GBSPTree.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr float c_step = 1.0f / 30.0f;
constexpr int c_side = 4;
constexpr int c_panes = 40;
constexpr uint32_t c_listBytes = 2 * 1024 * 1024;

spxGBSPLeaf Square(float y, float z, int chain)
{
    spxGBSPLeaf leaf;
    const float corners[4][2] = {{y, z}, {y + 1.0f, z}, {y, z + 1.0f}, {y + 1.0f, z + 1.0f}};
    for (const auto& corner : corners)
    {
        spPrimitiveVertex& v = leaf.m_vertices[leaf.m_vertexCount++];
        v.x = 0.0f;
        v.y = corner[0];
        v.z = corner[1];
        v.colour = 0xFF606060u;
    }
    leaf.m_boundingVolume = spBoundingVolume(mlVector3D(0.0f, y + 0.5f, z + 0.5f), 0.7071068f);
    leaf.m_chain = chain;
    leaf.m_elementIndex = 0;
    return leaf;
}

// The wall of 16 leaves chained in a row, element 0 glass, its panel set, and the level's reserve.
struct Wall
{
    Wall()
    {
        std::vector<spxGBSPLeaf> leaves;
        for (int i = 0; i < c_side * c_side; ++i)
            leaves.push_back(Square(static_cast<float>(i % c_side), static_cast<float>(i / c_side),
                                    i + 1 < c_side * c_side ? -(i + 2) : 0));
        tree.Build(nullptr, 0, leaves.data(), c_side * c_side, -1, 1);
        tree.GetElement(0)->SetAttribute(c_ovSurfaceAttributeGlass, true);
        panels = std::make_unique<ovGlassPanelSet>(tree);
        tree.ReserveExtraLeaves(128);
    }
    spxGBSPTree tree;
    std::unique_ptr<ovGlassPanelSet> panels;
};

void BM_GlassHit(benchmark::State& state)
{
    const shGameConfig config;
    shRandom random;
    const float savedStep = ovGame::GetStepTime();
    ovGame::SetStepTime(c_step);
    ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
    ovSoundList::SetSoundIDNames();
    ovSoundZoneManager::Startup();
    ovOneShotSoundPlayer::Startup();
    {
        const ovScheduledObjectDistribution table[] = {
            {&ovShatteredPane::CreationMethod, "ovShatteredPane", c_panes, nullptr}};
        ovScheduledObjectArchive archive(table, 1);
        const mlVector3D point(0.0f, 2.1f, 1.9f);
        const mlVector3D velocity(5.0f, 0.0f, 1.5f);
        bool allocated = false;
        int panes = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            archive.EndAll();
            auto wall = std::make_unique<Wall>();
            // The leaf holding the point: row 1, column 2.
            spxGBSPLeaf* leaf = wall->tree.GetLeaf(-(1 * c_side + 2 + 1));
            const uint32_t free = kswMemoryAllocator::GetTotalFree();
            state.ResumeTiming();
            ovShatteredPane::Occur(*leaf, wall->tree, point, velocity, 1.3f, wall->panels.get());
            allocated = allocated || kswMemoryAllocator::GetTotalFree() != free;
            state.PauseTiming();
            panes = archive.GetSet(0).m_activeCount;
            wall.reset();
            state.ResumeTiming();
        }
        archive.EndAll();
        state.counters["panes"] = panes;
        if (allocated)
            state.SkipWithError("the hit allocated");
    }
    ovOneShotSoundPlayer::Shutdown();
    ovSoundZoneManager::Shutdown();
    ovSoundList::DestroyAllSoundProperties();
    ovGame::SetStepTime(savedStep);
}
BENCHMARK(BM_GlassHit)->Unit(benchmark::kMicrosecond);

// A pane's pieces: 32 quadrilaterals and 16 triangles of a window round the impact.
std::vector<ovRealTimeProcessingPoly> Pieces(float y)
{
    std::vector<ovRealTimeProcessingPoly> pieces;
    for (int i = 0; i < 48; ++i)
    {
        const float a = static_cast<float>(i % 8) * 0.25f + y;
        const float b = static_cast<float>(i / 8) * 0.25f + 1.0f;
        ovRealTimeProcessingPoly polygon;
        const float corners[4][2] = {{a, b}, {a + 0.2f, b}, {a + 0.2f, b + 0.2f}, {a, b + 0.2f}};
        for (int k = 0; k < (i < 32 ? 4 : 3); ++k)
        {
            spPrimitiveVertex v;
            v.x = 0.0f;
            v.y = corners[k][0];
            v.z = corners[k][1];
            v.colour = 0xFF606060u;
            v.u = corners[k][0];
            v.v = corners[k][1];
            polygon += v;
        }
        pieces.push_back(polygon);
    }
    return pieces;
}

void BM_GlassPanes(benchmark::State& state)
{
    benchConsoleDevice();
    shRandom random;
    const float savedStep = ovGame::GetStepTime();
    ovGame::SetStepTime(c_step);
    {
        const ovScheduledObjectDistribution table[] = {
            {&ovShatteredPane::CreationMethod, "ovShatteredPane", c_panes, nullptr}};
        ovScheduledObjectArchive archive(table, 1);
        std::vector<std::vector<ovRealTimeProcessingPoly>> pieces;
        std::vector<ovShatteredPane*> panes;
        const mlVector3D velocity(2.0f, 0.0f, 0.5f);
        for (int i = 0; i < c_panes; ++i)
        {
            pieces.push_back(Pieces(static_cast<float>(i % 10) * 3.0f - 15.0f));
            auto* pane = ovScheduledObjectArchive_FindFreeObject<ovShatteredPane>();
            const std::vector<ovRealTimeProcessingPoly>& own = pieces.back();
            pane->Begin(own.data(), static_cast<int>(own.size()), nullptr, mlVector3D(0.0f, own[0][0].y, 1.5f),
                        velocity, 1.3f, false);
            panes.push_back(pane);
            // Ages spread over the shards' life.
            for (int step = 0; step < i; ++step)
                pane->Update();
        }
        int shards = 0;
        int splinters = 0;
        for (const ovShatteredPane* pane : panes)
        {
            shards += pane->GetShardCount();
            splinters += pane->GetSplinterCount();
        }
        benchStepAndDraw(state, c_listBytes,
                         [&]
                         {
                             for (int i = 0; i < c_panes; ++i)
                             {
                                 ovShatteredPane& pane = *panes[static_cast<size_t>(i)];
                                 if (pane.GetAge() > 2.4f)
                                 {
                                     pane.End();
                                     const std::vector<ovRealTimeProcessingPoly>& own =
                                         pieces[static_cast<size_t>(i)];
                                     pane.Begin(own.data(), static_cast<int>(own.size()), nullptr,
                                                mlVector3D(0.0f, own[0][0].y, 1.5f), velocity, 1.3f, false);
                                 }
                                 pane.Update();
                                 pane.Render();
                             }
                         });
        archive.EndAll();
        state.counters["shards"] = shards;
        state.counters["splinters"] = splinters;
    }
    ovGame::SetStepTime(savedStep);
}
BENCHMARK(BM_GlassPanes)->Unit(benchmark::kMicrosecond);

} // namespace
