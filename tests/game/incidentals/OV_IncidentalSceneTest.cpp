// The incidental scene's own per-step and per-frame work through recording logics: message splitting
// and matching, the message-type table, LOD clip distances, which objects take part, the collision
// event handed to the collision logic, the object pool and the visible targets.

#include "game/incidentals/OV_IncidentalObjectFactory.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionMaterial.h"
#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace incidentalSceneTest
{

using ovTest::IncidentalLog;

// A scene with one logic of each kind registered, all recording into m_log.
class ovIncidentalSceneTest : public testing::Test
{
protected:
    // The order of registration gives the indices that tests rely on: "Show" is cull logic 0,
    // "Bump" collision logic 0 and "Retire" collision logic 1. The streamlined objects note into
    // the same log through a static pointer, so one log shows the order of calls across both sorts
    // of object.
    void SetUp() override
    {
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        logics.AddCullLogic(*new ovTest::RecordingCullLogic("Show", &m_log));
        logics.AddUpdateLogic(*new ovTest::RecordingUpdateLogic("Spin", &m_log));
        logics.AddCollisionLogic(*new ovTest::RecordingCollisionLogic("Bump", &m_log));
        logics.AddCollisionLogic(*new ovTest::RecordingCollisionLogic("Retire", &m_log, true));
        logics.AddMessageHandlerLogic(*new ovTest::RecordingMessageHandlerLogic("Glass", &m_log));
        ovTest::RecordingStreamlined::s_log = &m_log;
    }
    // The objects are destroyed while the static log pointer is still set, and the pointer is
    // cleared afterwards because the log it points to dies with the fixture.
    void TearDown() override
    {
        m_scene.DestroyAllObjects();
        ovTest::RecordingStreamlined::s_log = nullptr;
    }

    // An active object with the logics named (a message type for the handler after a blank).
    ovIncidentalObject& Object(const char* cull, const char* update, const char* collision, const char* handler)
    {
        // With false, creation stays within the reserved room and returns null once that is full,
        // so a test using this helper can make only as many objects as the scene has capacity for.
        // An empty name leaves the object without a logic of that kind.
        ovIncidentalObject* object = m_scene.CreateObject(false);
        EXPECT_NE(object, nullptr);
        ovIncidentalUtil::ApplyCullLogic(*object, m_scene, cull, false);
        ovIncidentalUtil::ApplyUpdateLogic(*object, m_scene, update, false);
        ovIncidentalUtil::ApplyReactionLogic(*object, m_scene, ovIncidentalEvent_Collision, collision, false);
        ovIncidentalUtil::ApplyReactionLogic(*object, m_scene, ovIncidentalEvent_MessageHandler, handler, false);
        return *object;
    }
    // The record is freed when this returns, so the streamlined object must take what it needs
    // from it while being constructed. "Targetable" is therefore written before the object is
    // built.
    void AddStreamlined(const char* identifier, bool active, int targetable = 0)
    {
        std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord(nullptr, identifier, mlVector3D(1, 2, 3), active));
        ovTest::WriteInteger(*record, "Targetable", targetable);
        m_scene.AddStreamlinedObject(*new ovTest::RecordingStreamlined(*record, m_scene));
    }

    // Declared before the scene so that it is destroyed after it: the scene's logics hold a
    // pointer to this log.
    IncidentalLog m_log;
    ovIncidentalScene m_scene{false};
};

// A cull walk's record for the scene's Cull, with one display list.
class CullWalk
{
public:
    // The viewport gets its rectangle before the traversal record is built from it, which is why
    // the record is made here and not in the member list. Constructing a CullWalk makes it the
    // current walk for the whole program, so a test keeps one at a time, alive across its call to
    // Cull.
    CullWalk()
    {
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        m_info = std::make_unique<spSceneTraversalInfo>(m_lists, 1, m_viewport, 0, 0, m_camera);
        m_info->PushMatrix(mlMatrix3x4Identity);
        spSceneTraversalInfo::SetTraversalInfo(m_info.get());
    }
    // Clears the static pointer before the members go, so no later cull can reach a dead record.
    ~CullWalk() { spSceneTraversalInfo::SetTraversalInfo(nullptr); }
    float FarClip() const
    {
        float nearClip = 0.0f, farClip = 0.0f;
        m_info->m_frustum.GetClipRange(nearClip, farClip);
        return farClip;
    }

    // The order of the members matters: the list exists before the array that points to it, and
    // the traversal record, declared last, is destroyed before the camera, viewport and lists it
    // was given.
    spCamera m_camera;
    spViewport m_viewport;
    spDisplayListPerNode m_list{64};
    spDisplayList* m_lists[1] = {&m_list};
    std::unique_ptr<spSceneTraversalInfo> m_info;
};

} // namespace incidentalSceneTest

using namespace incidentalSceneTest;

// Sends one message after another to three handlers with different types and to two streamlined
// doors, one of them inactive. The active streamlined object gets each message whatever its type,
// the inactive one none.
TEST_F(ovIncidentalSceneTest, AMessageReachesTheHandlersOfItsTypeWithItsArguments)
{
    // Seven characters longer than the 63 a message type keeps. Object #1 waits for the cut form,
    // so it is reached only if the incoming type is cut in the same way.
    const std::string longType(70, 'x');
    Object("Show", "Spin", "Bump", "Glass open");                                  // #0
    Object("Show", "Spin", "Bump", ("Glass " + longType.substr(0, 63)).c_str()); // #1
    Object("Show", "Spin", "Bump", "Glass");                                       // #2: the empty type
    AddStreamlined("door", true);
    AddStreamlined("gate", false);
    struct Case
    {
        const char* message;
        std::vector<std::string> calls;
    };
    const std::string longMessage = longType + " far";
    // The first run of blanks is skipped whole and later ones are kept: "open   now  later" gives
    // "open" and "now  later". "opened" does not match "open", since the whole type is compared.
    // In " lead" the blank comes first, so the type is empty and object #2 answers.
    const Case cases[] = {
        {"open", {"Message Glass #0 open|", "Streamlined message door open|"}},
        {"open   now  later", {"Message Glass #0 open|now  later", "Streamlined message door open|now  later"}},
        {"OpEn x", {"Message Glass #0 OpEn|x", "Streamlined message door OpEn|x"}},
        {longMessage.c_str(),
         {"Message Glass #1 " + longType.substr(0, 63) + "|far", "Streamlined message door " + longType.substr(0, 63) + "|far"}},
        {"opened", {"Streamlined message door opened|"}},
        {" lead", {"Message Glass #2 |lead", "Streamlined message door |lead"}},
    };
    for (const Case& c : cases)
    {
        m_log.clear();
        m_scene.RecieveMessage(c.message);
        EXPECT_EQ(m_log, c.calls) << c.message;
    }
    m_log.clear();
    // A null message is dropped before it reaches even the streamlined object, which otherwise
    // hears everything.
    m_scene.RecieveMessage(nullptr);
    EXPECT_TRUE(m_log.empty());
}

// Each new name gets the next index, starting at 0 because the fixture's logics alone register no
// type. An object created here with a handler would take an index and shift the rest.
TEST_F(ovIncidentalSceneTest, TheTableTakes127TypesAndRefusesThe128th)
{
    for (int i = 0; i < 127; ++i)
        ASSERT_EQ(m_scene.ReactToMessageType(("type" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(m_scene.ReactToMessageType("another"), -1);
    // A full table still finds the names it has, again without regard to case; only new ones get
    // -1.
    EXPECT_EQ(m_scene.ReactToMessageType("TYPE5"), 5);
    EXPECT_EQ(m_scene.MessageTypeCount(), 127);
    // A name kept at 63 characters.
    ovIncidentalScene fresh(false);
    EXPECT_EQ(fresh.ReactToMessageType(std::string(80, 'y').c_str()), 0);
    EXPECT_EQ(std::string(fresh.MessageType(0)), std::string(63, 'y'));
    EXPECT_EQ(fresh.ReactToMessageType(nullptr), -1);
}

// Every level starts at 1000. Writing to a level outside 0 to 9 is ignored, while reading one
// gives the distance of level 0.
TEST_F(ovIncidentalSceneTest, LodDistancesOutsideTheTenLevelsFallBackToLevelZero)
{
    for (int lod = 0; lod < ovIncidentalScene::c_lodCount; ++lod)
        EXPECT_EQ(m_scene.GetClipDistanceForLOD(lod), 1000.0f) << lod;
    m_scene.SetClipDistanceForLOD(0, 30.0f);
    m_scene.SetClipDistanceForLOD(9, 90.0f);
    m_scene.SetClipDistanceForLOD(10, 5.0f);
    m_scene.SetClipDistanceForLOD(-1, 5.0f);
    // Levels -1, 10 and 99 read 30, the value of level 0. Had the two writes of 5 fallen back to
    // level 0 as reads do, it would read 5 here.
    const std::pair<int, float> cases[] = {{-1, 30.0f}, {0, 30.0f}, {8, 1000.0f}, {9, 90.0f}, {10, 30.0f}, {99, 30.0f}};
    for (const auto& [lod, distance] : cases)
        EXPECT_EQ(m_scene.GetClipDistanceForLOD(lod), distance) << lod;
}

// Sets an active object beside one in another state, with the same logics and priority, so that
// the state alone decides who takes part.
TEST_F(ovIncidentalSceneTest, OnlyActiveObjectsAreUpdatedCulledMessagedAndTargeted)
{
    ovIncidentalObject& active = Object("Show", "Spin", "", "Glass open");
    ovIncidentalObject& idle = Object("Show", "Spin", "", "Glass open");
    active.m_priority = 1;
    idle.m_priority = 1;
    idle.m_state = 1; // neither free nor active
    AddStreamlined("door", true);
    AddStreamlined("gate", false);
    CullWalk walk;

    m_scene.Update();
    m_scene.Cull();
    m_scene.RecieveMessage("open");
    // Plain objects come before streamlined ones in each pass, and a cull logic gets its frame
    // start before its first object.
    const IncidentalLog expected = {"Update Spin #0",       "Streamlined update door", "BeginFrame Show",
                                    "Cull Show #0",         "Streamlined cull door",   "Message Glass #0 open|",
                                    "Streamlined message door open|"};
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(active.m_updateCount, 1);
    EXPECT_EQ(idle.m_updateCount, 0);
    // Cull skipped this object, so its visibility is set by hand. Now nothing but its state keeps
    // it out of the targets.
    idle.m_visibility = 1;
    ovIncidentalObjectTarget targets[4];
    ASSERT_EQ(m_scene.FindVisibleTargets(targets, 4), 1);
    EXPECT_EQ(ovTest::Text(targets[0].m_position), ovTest::Text(active.m_transform.GetTranslation()));
    // The state was forced by hand, so it is put back by hand before TearDown goes over the
    // objects.
    idle.m_state = ovIncidentalObject::State_Free;
}

// Three objects run through one step: one collides and goes on, one is retired by its collision
// logic, and one has no collision entity.
TEST_F(ovIncidentalSceneTest, TheCollisionLogicGetsTheFirstEventAndARetiredObjectIsNotUpdated)
{
    plCollisionMaterial material;
    material.m_type = 1;
    plCollisionEvent newest;
    plCollisionEvent older;
    newest.m_material = &material;
    older.m_material = &material;
    // The events form a chain from newest to older. Both objects below share the entity, and so
    // the same chain.
    newest.m_next = &older;
    plCollisionEntity entity;
    entity.m_events = &newest;

    ovIncidentalObject& bumped = Object("", "Spin", "Bump", "");
    ovIncidentalObject& retired = Object("", "Spin", "Retire", "");
    ovIncidentalObject& quiet = Object("", "Spin", "Bump", "");
    bumped.m_collisionEntity = &entity;
    retired.m_collisionEntity = &entity;
    m_scene.Update();
    // Collision comes before update for each object in turn, not in two passes. Object #1 loses
    // both its logics during the collision and so gets no "Update Spin", and object #2 has no
    // entity and goes straight to its update.
    const IncidentalLog expected = {"Collide Bump #0", "Update Spin #0", "Collide Retire #1", "Detach Retire #1",
                                    "Detach Spin #1",  "Update Spin #2"};
    EXPECT_EQ(m_log, expected);
    auto* bump = static_cast<const ovTest::RecordingCollisionLogic*>(m_scene.LogicSet().CollisionLogic(0));
    // Two events are chained, but the log shows a single "Collide Bump" call: the logic gets the
    // head of the chain and would have to follow it to the older one itself.
    EXPECT_EQ(bump->m_lastEvent, &newest);
    EXPECT_EQ(bumped.m_updateCount, 1);
    EXPECT_EQ(retired.m_updateCount, 0);
    EXPECT_FALSE(retired.IsActive());
    EXPECT_EQ(quiet.m_updateCount, 1);
    // The entity is a local and dies before TearDown destroys the objects, so the object must not
    // keep pointing to it.
    bumped.m_collisionEntity = nullptr;
    entity.m_events = nullptr;
}

// Compares an object that has a cull logic with one that has none. The first ends with visibility
// 1 and its entity left visible, the second with visibility 2 and its entity flagged invisible.
TEST_F(ovIncidentalSceneTest, CullingWithoutALogicCountsTheObjectNotDrawnAndSwitchesItsEntity)
{
    CullWalk walk;
    // Read before Cull, so the last check compares what the logic saw with the range the walk
    // started with.
    const float farClip = walk.FarClip();
    ovIncidentalObject& shown = Object("Show", "", "Bump", "");
    ovIncidentalObject& bare = Object("", "", "Bump", "");
    plCollisionEntity shownEntity;
    plCollisionEntity bareEntity;
    shown.m_collisionEntity = &shownEntity;
    bare.m_collisionEntity = &bareEntity;
    m_scene.Cull();
    EXPECT_EQ(shown.m_visibility, 1);
    EXPECT_EQ(bare.m_visibility, 2);
    EXPECT_EQ(shownEntity.GetFlags() & plCollisionEntity::Flag_Invisible, 0);
    EXPECT_NE(bareEntity.GetFlags() & plCollisionEntity::Flag_Invisible, 0);
    auto* show = static_cast<const ovTest::RecordingCullLogic*>(m_scene.LogicSet().CullLogic(0));
    EXPECT_EQ(show->m_farClip, farClip);
    shown.m_collisionEntity = nullptr;
    bare.m_collisionEntity = nullptr;
}

// Destroying empties the slots without removing them: the count stays at 3, whereas the
// streamlined objects are gone altogether.
TEST_F(ovIncidentalSceneTest, AfterDestroyingAllObjectsTheSlotsStayFreeAndTheFirstIsReused)
{
    for (int i = 0; i < 3; ++i)
        Object("Show", "Spin", "", "");
    AddStreamlined("door", true);
    m_log.clear();
    m_scene.DestroyAllObjects();
    EXPECT_EQ(m_scene.StreamlinedObjectCount(), 0);
    EXPECT_EQ(m_scene.ObjectCount(), 3);
    // Three objects with two logics each make six lines, so the streamlined object adds none.
    EXPECT_EQ(m_log.size(), 6u); // each object's cull and update logic detached
    ovIncidentalObject* again = m_scene.CreateObject(false);
    EXPECT_EQ(again, m_scene.Object(0));
    EXPECT_TRUE(again->IsActive());
    // The reused slot is back at its defaults: the culler it had before is gone, the mass is 1 and
    // the maximum velocity 0.
    EXPECT_EQ(again->m_cullerIndex, -1);
    EXPECT_EQ(again->m_body.GetMass(), 1.0f);
    EXPECT_EQ(again->m_body.GetMaximumVelocity(), 0.0f);
    EXPECT_EQ(m_scene.ObjectCount(), 3);
}

// Fills the reserved room, then shows the two ways to get another object: a freed slot, or passing
// true.
TEST_F(ovIncidentalSceneTest, WithoutAFreeSlotOrSpareRoomNoObjectIsMade)
{
    const int room = m_scene.ObjectCapacity();
    for (int i = 0; i < room; ++i)
        ASSERT_NE(m_scene.CreateObject(false), nullptr) << i;
    EXPECT_EQ(m_scene.CreateObject(false), nullptr);
    EXPECT_EQ(m_scene.ObjectCount(), room);
    ovIncidentalUtil::DecommissionObject(*m_scene.Object(5), m_scene);
    EXPECT_EQ(m_scene.CreateObject(false), m_scene.Object(5));
    // Slot 5 is taken again by now, so there is no free slot left and this object can only come
    // from growth, hence the count of room + 1.
    EXPECT_NE(m_scene.CreateObject(true), nullptr);
    EXPECT_EQ(m_scene.ObjectCount(), room + 1);
}

TEST_F(ovIncidentalSceneTest, FortyTargetsInARoomOf32GiveThe32FullObjects)
{
    for (int i = 0; i < 40; ++i)
    {
        ovIncidentalObject* object = m_scene.CreateObject(true);
        // Each object's x is its own index, so a target's position tells which slot it came from.
        object->m_transform.SetTranslation(mlVector3D(static_cast<float>(i), 0, 0));
        object->m_visibility = 1;
        object->m_priority = 1;
    }
    AddStreamlined("turret", true, 1);
    m_scene.StreamlinedObject(0)->m_visibility = 1;
    ovIncidentalObjectTarget targets[41];
    // The array fills in slot order and stops at the limit, so objects 32 to 39 and the
    // streamlined turret are left out.
    ASSERT_EQ(m_scene.FindVisibleTargets(targets, 32), 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(targets[i].m_position.x, static_cast<float>(i));
    // Room for all: the streamlined target comes last; none asked for, none written.
    m_scene.Object(0)->m_priority = 0;
    // Object 0 drops out with priority 0. The other 39 and the turret make 40, which puts the
    // turret at index 39.
    ASSERT_EQ(m_scene.FindVisibleTargets(targets, 41), 40);
    EXPECT_EQ(ovTest::Text(targets[39].m_position), ovTest::Text(mlVector3D(1, 2, 3)));
    EXPECT_EQ(targets[39].m_radius, 1.0f);
    // A radius no target would have, to show that a limit of zero or less writes nothing into the
    // array.
    targets[0].m_radius = -1.0f;
    EXPECT_EQ(m_scene.FindVisibleTargets(targets, 0), 0);
    EXPECT_EQ(m_scene.FindVisibleTargets(targets, -3), 0);
    EXPECT_EQ(targets[0].m_radius, -1.0f);
}

TEST_F(ovIncidentalSceneTest, APrototypeGivesTheTargetItsBoxRadius)
{
    ovIncidentalPrototype prototype;
    prototype.SetName("crate");
    prototype.m_boundingBox = spBoundingBox(mlVector3D(0, 0, 0), mlVector3D(2, 4, 6));
    m_scene.Prototypes().Add(prototype);
    ovIncidentalObject* object = m_scene.CreateObject(false);
    object->m_prototypeIndex = 0;
    object->m_transform = mlTransform(mlQuaternionIdentity, mlVector3D(10, 0, 0), 2.0f);
    object->m_visibility = 1;
    object->m_priority = 3;
    ovIncidentalObjectTarget target;
    ASSERT_EQ(m_scene.FindVisibleTargets(&target, 1), 1);
    // The longest side of the box is 6, half of it is 3, and the scale of 2 makes 6. Half the
    // diagonal would give about 7.48 instead.
    EXPECT_FLOAT_EQ(target.m_radius, 6.0f);
    // The target sits at the middle of the box, not at the object's origin: (1, 2, 3) scaled by 2
    // is (2, 4, 6), and the translation adds 10 to x.
    EXPECT_EQ(ovTest::Text(target.m_position), ovTest::Text(mlVector3D(12, 4, 6)));
}

TEST_F(ovIncidentalSceneTest, SerialisingOrCloningTheSceneIsFatal)
{
    // The block runs in a child process that is expected to die, so the fixture's scene is
    // untouched here. The message is looked for in that child's standard error, which is why fatal
    // errors are sent there first.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            char buffer[64];
            hrBinaryMemoryOutputStream stream(buffer, sizeof(buffer));
            hrSerialiser s(&stream);
            m_scene.SerialiseData(s);
        },
        "ovIncidentalScene::SerialiseData -- Unimplemented");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            spSceneNode other;
            m_scene.CloneData(&other);
        },
        "ovIncidentalScene::CloneData -- CloneData");
}
