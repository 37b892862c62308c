// library: orv_game
// The in-game incidental scene's own logics against a 33.3 ms frame: a level database of 500 object
// records over 10 prototypes gathered (the records' "Normal" cull and "Box" collision found by name),
// the "Normal" cull of those 500 objects in one frame, and one step of 64 "Gib" pieces flying in
// view. The heap allocations of the cull and of the step are counted.

#include "tests/support/KSW_AllocationCounter.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Database.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{

// Times the gather, the cull and the step of incidental objects, one benchmark for each. Each
// benchmark builds Services before Scene, so on exit the scene is torn down while the event and
// collision systems are still up. The gather and cull runs fill the scene from LevelDatabase,
// whose records refer by name to the prototypes that Scene registers. The step run uses no
// database: it creates its objects directly and gives them their update logic by hand. The cull
// and step runs add up allocations over their timed iterations and end in an error if there were
// any.
constexpr int c_records = 500;
constexpr int c_prototypes = 10;
constexpr int c_gibs = 64;

// The event system and the collision materials the scene's start-up and logics use.
class Services
{
public:
    Services()
    {
        // Started in this order and shut down in reverse by the destructor.
        ovEvent::Startup();
        ovCollisionManager::Startup();
        ovGame::SetStepTime(1.0f / 30.0f);
    }
    ~Services()
    {
        ovCollisionManager::Shutdown();
        ovEvent::Shutdown();
    }
};

// A started in-game scene with 10 prototypes of one drawable node each.
class Scene
{
public:
    Scene()
    {
        m_scene.Startup();
        for (int i = 0; i < c_prototypes; ++i)
        {
            ovIncidentalPrototype prototype;
            char name[16];
            // These names, Crate0 to Crate9, must match the "Prototype" strings that LevelDatabase
            // writes, since the records hold no other link to a prototype.
            std::snprintf(name, sizeof name, "Crate%d", i);
            prototype.SetName(name);
            prototype.m_scene = new spSceneNode;
            prototype.m_scene->SetAttribute(spSceneNodeAttribute_Visible, true);
            m_scene.Prototypes().Add(prototype);
        }
    }
    ~Scene()
    {
        // The objects go first, while the scene they belong to is still started.
        m_scene.DestroyAllObjects();
        m_scene.Shutdown();
    }

    ovIncidentalSceneInGame m_scene;
};

// Builds the records in memory, so no level file is read. The objects lie on a grid 2 units apart,
// 25 to a row in 20 rows, all at z -5.
std::unique_ptr<dkDatabase> LevelDatabase()
{
    auto database = std::make_unique<dkDatabase>();
    for (int i = 0; i < c_records; ++i)
    {
        auto* record = new dkObject;
        record->SetTypeName("IncidentalObject");
        char prototype[16];
        // With 500 records over 10 names, each prototype is used by 50 records.
        std::snprintf(prototype, sizeof prototype, "Crate%d", i % c_prototypes);
        utWrite(*record, "Prototype", kswString(prototype));
        utWrite(*record, "Culler", kswString("Normal"));
        // Even records name "Box", so 250 of the 500 ask for it and the gather meets both cases.
        utWrite(*record, "Collision", kswString(i % 2 == 0 ? "Box" : ""));
        utWrite(*record, "StreamlinedClass", kswString());
        auto* priority = new dkLongData;
        priority->SetLabel("Priority");
        priority->SetDataLong(1);
        record->AddField(priority);
        // Integer division picks the row: record 499 has column 24 and row 19, which puts it at x
        // 48, y 18.
        utWriteLocalToWorld(*record, mlTransform(mlQuaternionIdentity,
                                                 mlVector3D(static_cast<float>(i % 25) * 2.0f,
                                                            static_cast<float>(i / 25) * 2.0f - 20.0f, -5.0f),
                                                 1.0f));
        database->AddObject(record);
    }
    return database;
}

void BM_IncidentalGather500Records(benchmark::State& state)
{
    Services services;
    std::unique_ptr<dkDatabase> database = LevelDatabase();
    Scene scene;
    for (auto _ : state)
    {
        scene.m_scene.Gather(*database);
        // Clearing the scene is left out of the timing, and each timed Gather starts with no
        // objects.
        state.PauseTiming();
        scene.m_scene.DestroyAllObjects();
        state.ResumeTiming();
    }
    // The loop leaves the scene empty, so one more gather, untimed, gives the counter objects to
    // count.
    scene.m_scene.Gather(*database);
    state.counters["objects"] = scene.m_scene.ObjectCount();
}
BENCHMARK(BM_IncidentalGather500Records)->Unit(benchmark::kMillisecond);

void BM_IncidentalNormalCull500(benchmark::State& state)
{
    Services services;
    std::unique_ptr<dkDatabase> database = LevelDatabase();
    Scene scene;
    scene.m_scene.Gather(*database);
    spCamera camera;
    spViewport viewport;
    viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    // Sized from the record count, as each prototype has a single drawable node, with 16 to spare.
    spDisplayListPerNode list{c_records + 16};
    spDisplayList* lists[1] = {&list};
    spSceneTraversalInfo info(lists, 1, viewport, 0, 0, camera);
    info.PushMatrix(mlMatrix3x4Identity);
    // Cull takes no arguments, so the traversal info is published through a static pointer before
    // the call and withdrawn after it. The list is emptied first, or entries would pile up from
    // frame to frame.
    const auto frame = [&]
    {
        list.Clear();
        spSceneTraversalInfo::SetTraversalInfo(&info);
        scene.m_scene.Cull();
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
    };
    // One frame before the loop keeps any first-use allocation out of the count.
    frame();
    int allocations = 0;
    for (auto _ : state)
    {
        // A new counter each iteration; its heap and string counts are added into one total.
        kswTest::AllocationCounter counter;
        frame();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    // Reads the visibility left by the last cull; objects with the value 1 are counted as drawn.
    int drawn = 0;
    for (int i = 0; i < scene.m_scene.ObjectCount(); ++i)
        drawn += scene.m_scene.Object(i)->m_visibility == 1 ? 1 : 0;
    state.counters["objects"] = scene.m_scene.ObjectCount();
    state.counters["drawn"] = drawn;
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a cull allocated");
}
BENCHMARK(BM_IncidentalNormalCull500)->Unit(benchmark::kMicrosecond);

void BM_IncidentalGibStep64(benchmark::State& state)
{
    Services services;
    Scene scene;
    // The 64 spare slots only.
    scene.m_scene.ReserveObjects(0);
    // Puts every object back to the start of its flight. Transform and body get the same position
    // so that they agree, and the update count returns to 0. Visibility is set by hand because
    // this benchmark never calls Cull. The pieces stand 8 to a row, so piece 63 starts at (7, 7,
    // 50).
    const auto throwPieces = [&]
    {
        for (int i = 0; i < scene.m_scene.ObjectCount(); ++i)
        {
            ovIncidentalObject& piece = *scene.m_scene.Object(i);
            const mlVector3D at(static_cast<float>(i % 8), static_cast<float>(i / 8), 50.0f);
            piece.m_transform.SetTranslation(at);
            piece.m_body.SetPosition(at);
            piece.m_body.SetVelocity(mlVector3D(3.0f, 0.0f, 8.0f));
            piece.m_updateCount = 0;
            piece.m_visibility = 1;
        }
    };
    for (int i = 0; i < c_gibs; ++i)
    {
        ovIncidentalObject& piece = *scene.m_scene.CreateObject(false);
        piece.m_prototypeIndex = i % c_prototypes;
        ovIncidentalUtil::ApplyUpdateLogic(piece, scene.m_scene, "Gib", true);
    }
    // Must follow the creation loop, as it walks the objects that exist by then.
    throwPieces();
    int allocations = 0;
    int steps = 0;
    for (auto _ : state)
    {
        // Younger than the 6 s after which a Gib drops its collision: thrown again.
        if (++steps % 150 == 0)
        {
            // 150 steps of 1/30 s make 5 s, so the pieces are reset a second before that limit.
            // The reset is neither timed nor counted, as the allocation counter is made after it.
            state.PauseTiming();
            throwPieces();
            state.ResumeTiming();
        }
        kswTest::AllocationCounter counter;
        scene.m_scene.Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    // Reported so that a run whose pieces had gone inactive shows up in its result.
    int active = 0;
    for (int i = 0; i < scene.m_scene.ObjectCount(); ++i)
        active += scene.m_scene.Object(i)->IsActive() ? 1 : 0;
    state.counters["pieces"] = active;
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
}
BENCHMARK(BM_IncidentalGibStep64)->Unit(benchmark::kMicrosecond);

} // namespace
