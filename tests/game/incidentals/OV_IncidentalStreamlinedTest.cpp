// The streamlined base and the factory: construction from a record, registration by name and class,
// the lookups that give nothing, repeated shutdown and the placement a shared node is left with.

#include "game/incidentals/OV_IncidentalObjectFactory.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined.h"
#include "game/incidentals/OV_IncidentalScene.h"

#include "tests/game/support/OV_RecordingIncidentals.h"

#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"

#include <gtest/gtest.h>

#include <memory>

namespace incidentalStreamlinedTest
{

using ovTest::RecordingStreamlined;

// Builds streamlined objects from records, directly and through the factory, against a scene
// holding one prototype. The factory is static state: SetUp starts it and TearDown shuts it down,
// so registrations do not reach the next test. The counters here tell which of two registered
// makers ran, and SetUp clears them. The culling test also installs a traversal by hand, because
// Cull takes it from a static pointer and not from an argument.
int s_made[2] = {};

// Counts what it makes.
template <int N>
ovIncidentalObjectStreamlined* CountingMaker(const dkObject* record, ovIncidentalScene& scene)
{
    // Both instantiations make the same class, so the counter is what tells the registrations
    // apart.
    s_made[N]++;
    return ovIncidentalObjectMakerTemplate<RecordingStreamlined>::CreateInstance(record, scene);
}

class ovIncidentalStreamlinedTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The first prototype added gets index 0, which the tests use to reach it. Its node has no
        // transform yet, and the culling test depends on that.
        ovIncidentalPrototype door;
        door.SetName("Door");
        door.m_scene = new spSceneNode;
        m_scene.Prototypes().Add(door);
        ovIncidentalObjectFactory::Startup();
        s_made[0] = s_made[1] = 0;
    }
    void TearDown() override { ovIncidentalObjectFactory::Shutdown(); }

    ovIncidentalScene m_scene{false};
};

} // namespace incidentalStreamlinedTest

using namespace incidentalStreamlinedTest;

TEST_F(ovIncidentalStreamlinedTest, ARecordGivesPlacementPrototypeAndLevel)
{
    // The record says "door" and the prototype is named "Door": prototypes are found regardless of
    // case, unlike the names in the factory.
    std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord("door", "hinge", mlVector3D(4, 5, 6), false, 3));
    RecordingStreamlined object(*record, m_scene);
    EXPECT_EQ(object.m_prototypeIndex, 0);
    // The object shows the prototype's own node and not a copy, so whatever it does to the node is
    // seen by other objects of that prototype.
    EXPECT_EQ(object.m_sceneNode, m_scene.Prototype(0)->m_scene);
    EXPECT_EQ(object.m_lodIndex, 3);
    EXPECT_STREQ(object.m_prototypeIdentifier.c_str(), "hinge");
    EXPECT_EQ(ovTest::Text(object.m_body.GetPosition()), ovTest::Text(mlVector3D(4, 5, 6)));
    EXPECT_EQ(object.m_body.GetMass(), 1.0f);
    EXPECT_EQ(object.m_state, 0);

    // Without "Prototype": no prototype, no node, nothing drawn.
    std::unique_ptr<dkObject> bare(ovTest::StreamlinedRecord(nullptr, "x", mlVector3D(0, 0, 0)));
    RecordingStreamlined none(*bare, m_scene);
    EXPECT_EQ(none.m_prototypeIndex, -1);
    EXPECT_EQ(none.m_sceneNode, nullptr);
    // No traversal has been set up in this test, so Cull has to give up on the missing node before
    // it needs one.
    none.Cull();
    EXPECT_EQ(none.m_visibility, 0);
}

TEST_F(ovIncidentalStreamlinedTest, TheLaterRegistrationOfANameWinsAndNamesCompareExactly)
{
    std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord("Door", "a", mlVector3D(0, 0, 0)));
    ovIncidentalObjectFactory::RegisterClass("door", OV_TYPEID(RecordingStreamlined), CountingMaker<0>);
    ovIncidentalObjectFactory::RegisterClass("animdoor", OV_TYPEID(RecordingStreamlined), CountingMaker<0>);
    // This replaces the maker of "door" and is the first name given to the other class. The maker
    // still builds a RecordingStreamlined: the type id serves the lookup of names and does not
    // decide what is made.
    ovIncidentalObjectFactory::RegisterClass("door", OV_TYPEID(ovTest::OtherRecordingStreamlined), CountingMaker<1>);
    ovIncidentalObjectFactory::RegisterClass("none", OV_TYPEID(RecordingStreamlined), nullptr);

    std::unique_ptr<ovIncidentalObjectStreamlined> made(ovIncidentalObjectFactory::CreateInstance("door", record.get(), m_scene));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(s_made[0], 0);
    EXPECT_EQ(s_made[1], 1);
    // "Door" and "DOOR" differ in case, "doo" is just a prefix, and "none" is registered but has a
    // null maker.
    for (const char* name : {"Door", "DOOR", "doo", "none", ""})
        EXPECT_EQ(ovIncidentalObjectFactory::CreateInstance(name, record.get(), m_scene), nullptr) << name;
    EXPECT_EQ(ovIncidentalObjectFactory::CreateInstance("door", nullptr, m_scene), nullptr);
    // The class's name is the one registered for it last.
    EXPECT_STREQ(ovIncidentalObjectFactory::ClassName(OV_TYPEID(RecordingStreamlined)), "none");
    // RecordingStreamlined was registered as "door", "animdoor" and "none" in that order, so even
    // a registration without a maker changes its name. The other class has "door" alone.
    EXPECT_STREQ(ovIncidentalObjectFactory::ClassName(OV_TYPEID(ovTest::OtherRecordingStreamlined)), "door");
}

TEST_F(ovIncidentalStreamlinedTest, ShutdownTwiceIsHarmlessAndNothingIsMadeAfterIt)
{
    std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord("Door", "a", mlVector3D(0, 0, 0)));
    ovIncidentalObjectFactory::RegisterClass("door", OV_TYPEID(RecordingStreamlined),
                                             ovIncidentalObjectMakerTemplate<RecordingStreamlined>::CreateInstance);
    ovIncidentalObjectFactory::Shutdown();
    // There is nothing left to release here, and TearDown shuts the factory down a third time.
    ovIncidentalObjectFactory::Shutdown();
    EXPECT_FALSE(ovIncidentalObjectFactory::IsStarted());
    EXPECT_EQ(ovIncidentalObjectFactory::CreateInstance("door", record.get(), m_scene), nullptr);
}

TEST_F(ovIncidentalStreamlinedTest, ASharedNodeWithoutATransformEndsACullSlightlyLifted)
{
    spCamera camera;
    spViewport viewport;
    viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    spDisplayListPerNode list{8};
    spDisplayList* lists[1] = {&list};
    spSceneTraversalInfo info(lists, 1, viewport, 0, 0, camera);
    info.PushMatrix(mlMatrix3x4Identity);
    // Cull finds the traversal through this static pointer, so it must be set before the first
    // Cull.
    spSceneTraversalInfo::SetTraversalInfo(&info);
    float nearClip = 0.0f, farClip = 0.0f;
    // Taken before any culling, as the value the far clip has to return to.
    info.m_frustum.GetClipRange(nearClip, farClip);

    std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord("Door", "a", mlVector3D(7, 8, 9)));
    RecordingStreamlined object(*record, m_scene);
    spSceneNode& node = *m_scene.Prototype(0)->m_scene;
    ASSERT_EQ(node.GetLocalToParentTransform(), nullptr);
    // Gives level 0 a clip distance of its own; whatever Cull does to the frustum with it must be
    // undone afterwards.
    m_scene.SetClipDistanceForLOD(0, 20.0f);
    object.Cull();
    ASSERT_NE(node.GetLocalToParentTransform(), nullptr);
    // The object stands at (7, 8, 9), yet none of that stays on the shared node. Cull leaves a
    // transform behind where there was none, with a lift of 0.00001 and a scale of 1.
    EXPECT_EQ(ovTest::Text(node.GetLocalToParentTransform()->GetTranslation()), ovTest::Text(mlVector3D(0, 0, 1.0e-5f)));
    EXPECT_EQ(node.GetLocalToParentTransform()->GetScale(), 1.0f);
    // A placed node gets its own placement back; the far clip is restored.
    node.SetPosition(mlVector3D(1, 1, 1));
    object.Cull();
    EXPECT_EQ(ovTest::Text(node.GetPosition()), ovTest::Text(mlVector3D(1, 1, 1)));
    float after = 0.0f;
    info.m_frustum.GetClipRange(nearClip, after);
    EXPECT_EQ(after, farClip);
    // The traversal lives on this test's stack, so the static pointer must not outlive it.
    spSceneTraversalInfo::SetTraversalInfo(nullptr);
}
