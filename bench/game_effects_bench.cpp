// library: orv_game
// The effect pools at play. One step of 200 lent sprites whose behaviours change radius and colour: the
// effect manager's update, the effects manager's update and the world-space group's draw on the console
// device, against the same 200 plain engine sprites drawn by a plain group (a 33.3 ms frame allows 1 ms).
// The scheduled-object archive's update, cull and draw over the game's table with every rule true (99
// pools), 10 objects active in each, against the same walks with nothing active (0.3 ms allowed). Neither
// step may allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_EffectStep.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_Sprite.h"
#include "game/effects/OV_ZuvizInRuinedMesh.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/device/SP_DeviceRect.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr uint32_t c_listBytes = 1024 * 1024;
constexpr int c_sprites = 200;
constexpr int c_activePerPool = 10;

// Grows and fades its sprite, starting over every 30 steps.
class PulseBehaviour : public ovSpriteBehaviour
{
public:
    void Update() override
    {
        m_step = (m_step + 1) % 30;
        const float t = static_cast<float>(m_step) / 30.0f;
        m_sprite->SetRadius(0.2f + t);
        m_sprite->SetColor(spColor(1.0f, 1.0f - t, 0.5f * t, 1.0f - t));
    }
    int m_step = 0;
};

mlVector3D Place(int i)
{
    return {10.0f, static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f};
}

struct SpriteScene
{
    SpriteScene()
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        archive = std::make_unique<ovSpriteArchive>(c_sprites);
        behaviours = std::make_unique<PulseBehaviour[]>(c_sprites);
        for (int i = 0; i < c_sprites; ++i)
        {
            ovSprite* sprite = archive->CaptureSprite();
            behaviours[i].Begin(*sprite);
            sprite->SetPosition(Place(i));
            sprite->SetPixelBlend(10);
        }
    }
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovSpriteArchive> archive;
    std::unique_ptr<PulseBehaviour[]> behaviours;
};

void BM_LentSpritesStep(benchmark::State& state)
{
    benchConsoleDevice();
    SpriteScene scene;
    ovEffectsManager manager;
    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         benchEffectsStep();
                         manager.Update();
                         scene.group->Render();
                     });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_sprites);
}
BENCHMARK(BM_LentSpritesStep)->Unit(benchmark::kMicrosecond);

// Reference: the same sprites as plain engine sprites in a plain group, changed by the loop itself.
void BM_LentSpritesStepReference(benchmark::State& state)
{
    benchConsoleDevice();
    benchDisplayList list(c_listBytes);
    spxEffectGroup group;
    std::vector<spxSprite*> sprites;
    for (int i = 0; i < c_sprites; ++i)
    {
        sprites.push_back(new spxSprite);
        sprites.back()->SetPosition(Place(i));
        sprites.back()->SetPixelBlend(10);
        group.AddEffect(sprites.back());
    }
    int step = 0;
    for (auto _ : state)
    {
        spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
        step = (step + 1) % 30;
        const float t = static_cast<float>(step) / 30.0f;
        for (spxSprite* sprite : sprites)
        {
            sprite->SetRadius(0.2f + t);
            sprite->SetColor(spColor(1.0f, 1.0f - t, 0.5f * t, 1.0f - t));
        }
        group.Render();
        benchmark::ClobberMemory();
    }
    spPS2Internal_CloseDisplayList();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_sprites);
}
BENCHMARK(BM_LentSpritesStepReference)->Unit(benchmark::kMicrosecond);

ovScheduledObject* PlainObject()
{
    return new ovScheduledObject;
}

// The game's table with every rule dropped: all 99 pools. The crack sets', glows', slime strands', rings',
// the lightning's, the rubble's, the Mech boss's weapon and death effects', the Zuviz's, the fire tower's, the
// Queen's, the boiler's, the Mutant's gloop and the Zazadi's effects' pools hold plain objects of the same
// count: they draw through a display's camera or the device's open display list, or draw from the game's
// random sequence, which the walks have not.
std::vector<ovScheduledObjectDistribution> EveryPool()
{
    std::vector<ovScheduledObjectDistribution> table(s_ovDefaultScheduledObjectDistribution,
                                                     s_ovDefaultScheduledObjectDistribution +
                                                         s_ovDefaultScheduledObjectDistributionCount);
    for (ovScheduledObjectDistribution& row : table)
    {
        delete row.m_creationRule;
        row.m_creationRule = nullptr;
    }
    for (int row : {1, 7, 8, 9, 10, 13, 14, 22, 51, 52, 53})
        table[static_cast<size_t>(row)].m_creationMethod = &PlainObject;
    for (int row : {4, 5, 12, 15, 41, 48, 50, 25, 26, 27, 42, 43, 49})
        table[static_cast<size_t>(row)].m_creationMethod = &PlainObject;
    for (int row : {38, 39, 40, 44, 45, 46})
        table[static_cast<size_t>(row)].m_creationMethod = &PlainObject;
    // The Zuviz builds its model from a prototype the walks have not loaded.
    for (ovScheduledObjectDistribution& row : table)
        if (row.m_creationMethod == &ovZuvizInRuinedMesh::CreationMethod)
            row.m_creationMethod = &PlainObject;
    // The fire tower and the Queen's ground glows, rings, fake sparks and electric flashes; the boiler's,
    // the Mutant's gloop and the Zazadi's battery effects and bolts; the Mutant's eye-ray and spit effects;
    // the Zazadi's area-effect charge-up and impact, bolt trail rings and impacts.
    for (int row : {57, 94, 95, 96, 97, 55, 56, 58, 59, 60, 68, 69, 70, 71, 81})
        table[static_cast<size_t>(row)].m_creationMethod = &PlainObject;
    for (int row : {61, 62, 63, 64, 65, 66, 67, 72, 73, 74, 75, 76, 77, 78, 79, 80, 82, 83, 84, 85, 86})
        table[static_cast<size_t>(row)].m_creationMethod = &PlainObject;
    // The streaky corona and the Zazadi's area-effect dispersal.
    for (int row : {20, 87})
        table[static_cast<size_t>(row)].m_creationMethod = &PlainObject;
    // The Dezev's retina shift, carona wall rings and sparks, green bolt trail, fire-ball shockwave and
    // muzzle; the Zivuvod short gun's trail rings.
    for (int row : {21, 89, 90, 92, 91, 93, 37})
        table[static_cast<size_t>(row)].m_creationMethod = &PlainObject;
    return table;
}

void RunWalks(benchmark::State& state, int active)
{
    const std::vector<ovScheduledObjectDistribution> table = EveryPool();
    ovScheduledObjectArchive archive(table.data(), static_cast<int32_t>(table.size()));
    int begun = 0;
    for (int set = 0; set < archive.GetSetCount(); ++set)
        for (int i = 0; i < active && i < static_cast<int>(archive.GetSet(set).m_objects.size()); ++i, ++begun)
            archive.GetSet(set).m_objects[static_cast<size_t>(i)]->Begin();

    spCamera camera;
    spViewport viewport;
    viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    spDisplayListPerNode displayList{8};
    spDisplayList* lists[1] = {&displayList};
    spSceneTraversalInfo info(lists, 1, viewport, 0, 0, camera);
    info.PushMatrix(mlMatrix3x4Identity);
    const uint32_t free = kswMemoryAllocator::GetTotalFree();
    bool allocated = false;
    for (auto _ : state)
    {
        archive.Update();
        spSceneTraversalInfo::SetTraversalInfo(&info);
        archive.Cull();
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        displayList.Clear();
        archive.Render();
        allocated = allocated || kswMemoryAllocator::GetTotalFree() != free;
        benchmark::ClobberMemory();
    }
    if (allocated)
        state.SkipWithError("the walks allocated");
    state.counters["pools"] = archive.GetSetCount();
    state.counters["active"] = begun;
}

void BM_ScheduledObjectWalks(benchmark::State& state)
{
    RunWalks(state, c_activePerPool);
}
BENCHMARK(BM_ScheduledObjectWalks)->Unit(benchmark::kMicrosecond);

// Reference: the same archive with nothing active, every pool skipped by its count.
void BM_ScheduledObjectWalksIdle(benchmark::State& state)
{
    RunWalks(state, 0);
}
BENCHMARK(BM_ScheduledObjectWalksIdle)->Unit(benchmark::kMicrosecond);

} // namespace
