// library: orv_game
// The incidental scene in play: 500 active objects over 10 shared prototypes plus 64 spare slots,
// each driven by a test update logic that steps its body under gravity and a cull logic that tests
// its distance against its level-of-detail clip; one step's Update and one frame's Cull, and one
// message matched against 127 registered types reaching a handler on every fifth object. The heap
// allocations of a step and a frame are counted.

#include "tests/support/KSW_AllocationCounter.h"

#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/device/SP_DeviceRect.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{

// Two benchmarks share Level, which fills an ovIncidentalScene with crates driven by the small
// logics defined first. One logic object serves all the crates that use it, so a crate's own state
// lives in its ovIncidentalObject: the update logic writes the body and the transform, and the
// cull logic then reads that transform in the same frame. Each benchmark builds its own Level,
// wraps just the measured call in an AllocationCounter and ends in an error if the total is not
// zero.
constexpr int c_objects = 500;
constexpr int c_prototypes = 10;
constexpr int c_spare = 64;
constexpr float c_step = 1.0f / 30.0f;

// Falls under gravity and bounces off the ground.
class FallingLogic : public ovIncidentalUpdateLogic
{
public:
    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void Execute(ovIncidentalObject& object, ovIncidentalScene&) const override
    {
        plPhysicsDynamicBody& body = object.m_body;
        // The move uses the new velocity, not the old one. A crate at rest on z = 0 gets a
        // velocity of -9.8 / 30 = -0.327 and reaches z = -0.0109, which the bounce mirrors to z =
        // 0.0109 with an upward velocity of 0.163.
        mlVector3D velocity = body.GetVelocity() + mlVector3D(0.0f, 0.0f, -9.8f * c_step);
        mlVector3D position = body.GetPosition() + velocity * c_step;
        if (position.z < 0.0f)
        {
            position.z = -position.z;
            velocity.z = -velocity.z * 0.5f;
        }
        body.SetVelocity(velocity);
        body.SetPosition(position);
        // The transform has to follow the body, because the cull logic measures distance from the
        // transform.
        object.m_transform.SetTranslation(position);
    }
};

// Drawn when within the object's level-of-detail distance of the origin.
class DistanceCullLogic : public ovIncidentalCullLogic
{
public:
    using ovIncidentalCullLogic::ovIncidentalCullLogic;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, float) const override
    {
        const float clip = scene.GetClipDistanceForLOD(object.m_lodIndex);
        // Comparing squares spares a square root, and the limit itself counts as inside: with a
        // clip of 20, an object exactly 20 away gets 1.
        object.m_visibility = object.m_transform.GetTranslation().MagnitudeSquared() <= clip * clip ? 1 : 2;
    }
};

// Counts the messages it is given.
class CountingHandler : public ovIncidentalMessageHandlerLogic
{
public:
    using ovIncidentalMessageHandlerLogic::ovIncidentalMessageHandlerLogic;
    void Execute(ovIncidentalObject&, ovIncidentalScene&, const char*, const char*) const override { ++m_count; }
    // Mutable because Execute is const; the message benchmark divides this total by its
    // iterations.
    mutable int m_count = 0;
};

class Level
{
public:
    // The order matters: logics are added before any object asks for them by name, and room for
    // the objects is set aside before they are created. The logics and prototype nodes made with
    // new are handed to the scene and are not deleted by Level.
    Level()
    {
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        logics.AddCullLogic(*new DistanceCullLogic("Distance"));
        logics.AddUpdateLogic(*new FallingLogic("Falling"));
        m_handler = new CountingHandler("Listen");
        logics.AddMessageHandlerLogic(*m_handler);
        for (int i = 0; i < c_prototypes; ++i)
        {
            ovIncidentalPrototype prototype;
            char name[16];
            std::snprintf(name, sizeof name, "Crate%d", i);
            prototype.SetName(name);
            prototype.m_scene = new spSceneNode;
            m_scene.Prototypes().Add(prototype);
        }
        // 126 other types first: the one the objects listen to is the 127th.
        for (int i = 0; i < ovIncidentalScene::c_maxMessageTypes - 2; ++i)
        {
            char type[32];
            std::snprintf(type, sizeof type, "other_type_%03d", i);
            m_scene.ReactToMessageType(type);
        }
        m_scene.AllocateSpareObjects(c_spare);
        m_scene.ReserveObjects(c_objects);
        for (int i = 0; i < c_objects; ++i)
        {
            ovIncidentalObject& object = *m_scene.CreateObject(false);
            object.m_prototypeIndex = i % c_prototypes;
            object.m_lodIndex = i % ovIncidentalScene::c_lodCount;
            // A grid of 25 columns by 20 rows, 4 apart, with seven starting heights. Object 57
            // lands at (28, 8, 1): 57 % 25 = 7, 57 / 25 = 2 and 57 % 7 = 1.
            const mlVector3D at(static_cast<float>(i % 25) * 4.0f, static_cast<float>(i / 25) * 4.0f,
                                static_cast<float>(i % 7));
            object.m_transform.SetTranslation(at);
            // The body gets the same start as the transform, since the falling logic moves on from
            // the body's position and would otherwise overwrite the grid position in the first
            // step.
            object.m_body.SetPosition(at);
            ovIncidentalUtil::ApplyCullLogic(object, m_scene, "Distance", true);
            ovIncidentalUtil::ApplyUpdateLogic(object, m_scene, "Falling", true);
            // Indices 0, 5, 10 and so on up to 495 listen, so a message that matches should reach
            // 100 handlers.
            if (i % 5 == 0)
                ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_MessageHandler,
                                                     "Listen Shatter_Windows", true);
        }
        for (int lod = 0; lod < ovIncidentalScene::c_lodCount; ++lod)
            m_scene.SetClipDistanceForLOD(lod, 20.0f + 10.0f * static_cast<float>(lod));

        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        m_lists[0] = &m_list;
        m_info = std::make_unique<spSceneTraversalInfo>(m_lists, 1, m_viewport, 0, 0, m_camera);
        m_info->PushMatrix(mlMatrix3x4Identity);
    }
    ~Level()
    {
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        m_scene.DestroyAllObjects();
    }

    // Update comes first so that Cull judges the positions of this step. The current traversal
    // info is static state, so it is installed just for the cull and cleared again.
    void Frame()
    {
        m_scene.Update();
        spSceneTraversalInfo::SetTraversalInfo(m_info.get());
        m_scene.Cull();
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
    }

    ovIncidentalScene m_scene{false};
    CountingHandler* m_handler = nullptr;

private:
    spCamera m_camera;
    spViewport m_viewport;
    spDisplayListPerNode m_list{8};
    spDisplayList* m_lists[1] = {};
    // Declared last and so destroyed first, before the camera, viewport and lists it was built
    // from.
    std::unique_ptr<spSceneTraversalInfo> m_info;
};

void BM_IncidentalUpdateAndCull(benchmark::State& state)
{
    Level level;
    // One frame runs before counting, so one-time work of the first frame stays out of the result.
    level.Frame();
    int allocations = 0;
    for (auto _ : state)
    {
        kswTest::AllocationCounter counter;
        level.Frame();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    state.counters["objects"] = level.m_scene.ObjectCount();
    state.counters["capacity"] = level.m_scene.ObjectCapacity();
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step or frame allocated");
}
BENCHMARK(BM_IncidentalUpdateAndCull)->Unit(benchmark::kMicrosecond);

void BM_IncidentalMessageOver127Types(benchmark::State& state)
{
    Level level;
    int allocations = 0;
    for (auto _ : state)
    {
        kswTest::AllocationCounter counter;
        // The text differs from the registered "Shatter_Windows" in case and carries extra words,
        // so "reached" comes to 100 only if the match copes with both.
        level.m_scene.RecieveMessage("SHATTER_WINDOWS   north side");
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    state.counters["types"] = level.m_scene.MessageTypeCount();
    state.counters["reached"] = static_cast<double>(level.m_handler->m_count) /
                                static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a message allocated");
}
BENCHMARK(BM_IncidentalMessageOver127Types)->Unit(benchmark::kMicrosecond);

} // namespace
