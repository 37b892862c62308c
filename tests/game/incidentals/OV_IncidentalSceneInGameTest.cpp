// The in-game incidental scene: its two registration tables in their order, the logics built so far
// found under their names, the spare slots, the "Incidental" event connected, released and made anew,
// the step under its execution key, and the level's objects gathered from a database and again after
// resets.

#include "game/incidentals/OV_IncidentalSceneInGame.h"

#include "tests/game/support/OV_RecordingIncidentals.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/incidentals/OV_IncidentalObject_Reusable.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "files/DK_Database.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"
#include "shell/UT_ExecutionProfiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace incidentalSceneInGameTest
{

using ovTest::IncidentalLog;

// Builds one record on the heap and returns it raw, so the caller has to take care of it: one test
// wraps it in a unique_ptr, the gathering test passes each one to a database. Every record stands
// at the same place, (1, 2, 3), at scale 1.
dkObject* ObjectRecord(const char* prototype, const char* culler, const char* streamlinedClass)
{
    auto* record = new dkObject;
    record->SetTypeName("IncidentalObject");
    utWrite(*record, "Prototype", kswString(prototype));
    utWrite(*record, "Culler", kswString(culler));
    // A null class leaves the field out, which is not the same as writing an empty one: in the
    // gathering test a record with an empty class becomes a plain object, while one without the
    // field becomes nothing.
    if (streamlinedClass != nullptr)
        utWrite(*record, "StreamlinedClass", kswString(streamlinedClass));
    utWriteLocalToWorld(*record, mlTransform(mlQuaternionIdentity, mlVector3D(1, 2, 3), 1.0f));
    return record;
}

class ovIncidentalSceneInGameTest : public testing::Test
{
protected:
    // The event system and the collision manager start before the scene is even constructed. The
    // scene's Startup also connects the "Incidental" event, since the message test sends through
    // it without calling CreateEvent first.
    void SetUp() override
    {
        ovEvent::Startup();
        ovCollisionManager::Startup();
        m_scene = std::make_unique<ovIncidentalSceneInGame>();
        m_scene->Startup();
    }
    // Takes things down in the reverse order. The objects go first, while the logics attached to
    // them are still registered, and the scene is destroyed before the event system and the
    // collision manager it was started on.
    void TearDown() override
    {
        m_scene->DestroyAllObjects();
        m_scene->Shutdown();
        m_scene.reset();
        ovCollisionManager::Shutdown();
        ovEvent::Shutdown();
    }

    // Outlives the scene, whose teardown detaches the logics that note into it.
    IncidentalLog m_log;
    // Held by pointer because a plain member would be constructed before SetUp has started the
    // event system and the collision manager.
    std::unique_ptr<ovIncidentalSceneInGame> m_scene;
};

} // namespace incidentalSceneInGameTest

using namespace incidentalSceneInGameTest;

// Checks sample rows of the two static tables by index, then looks the logics up by name in the
// started scene. A row inserted or moved ahead of a sampled one shifts it and fails here.
TEST_F(ovIncidentalSceneInGameTest, TheTablesHoldEveryNameInOrderAndTheBuiltLogicsAreFound)
{
    using Row = ovIncidentalLogicRegistration;
    struct Case
    {
        int row;
        const char* name;
        Row::Kind kind;
    };
    // Rows 30 and 31 mark where the collision logics give way to the update logics, rows 49 and 50
    // where those give way to the message handlers. "BuildingRubble" stands at both 30 and 49, so
    // a name identifies a logic only together with its kind.
    const Case rows[] = {
        {0, "Normal", Row::Kind_Cull},          {1, "DynamicLighting", Row::Kind_Cull},
        {13, "SparksSkeeter", Row::Kind_Collision}, {15, "Box", Row::Kind_Collision},
        {30, "BuildingRubble", Row::Kind_Collision}, {31, "Gib", Row::Kind_Update},
        {39, "Spin30RPM", Row::Kind_Update},      {49, "BuildingRubble", Row::Kind_Update},
        {50, "GlassDestruction", Row::Kind_MessageHandler},
    };
    for (const Case& c : rows)
    {
        EXPECT_STREQ(ovIncidentalSceneInGame::c_logicTable[c.row].m_name, c.name) << c.row;
        EXPECT_EQ(ovIncidentalSceneInGame::c_logicTable[c.row].m_kind, c.kind) << c.row;
    }
    EXPECT_STREQ(ovIncidentalSceneInGame::c_classTable[0].m_name, "door");
    EXPECT_STREQ(ovIncidentalSceneInGame::c_classTable[10].m_name, "animdoor");
    EXPECT_STREQ(ovIncidentalSceneInGame::c_classTable[15].m_name, "animloopplay");
    // "animdoor" makes the class of "door": one record and maker under both names, the later name
    // the class's.
    using Door = ovIncidentalObjectStreamlined_LockableDoor;
    const ovIncidentalClassRegistration& door = ovIncidentalSceneInGame::c_classTable[0];
    const ovIncidentalClassRegistration& animdoor = ovIncidentalSceneInGame::c_classTable[10];
    EXPECT_EQ(door.m_type, OV_TYPEID(Door));
    EXPECT_EQ(animdoor.m_type, OV_TYPEID(Door));
    EXPECT_EQ(animdoor.m_maker, door.m_maker);
    EXPECT_STREQ(ovIncidentalObjectFactory::ClassName(OV_TYPEID(Door)), "animdoor");
    {
        // The record below refers to its prototype by the name "Panel", so the prototype is added
        // to the scene before the door is made.
        ovIncidentalPrototype panel;
        panel.SetName("Panel");
        panel.m_scene = new spSceneNode;
        m_scene->Prototypes().Add(panel);
        std::unique_ptr<dkObject> record(ObjectRecord("Panel", "", "animdoor"));
        // The door belongs to this block and is not added to the scene. Being declared after the
        // record, it is destroyed before it, and both go while the scene still stands.
        std::unique_ptr<ovIncidentalObjectStreamlined> made(
            ovIncidentalObjectFactory::CreateInstance("animdoor", record.get(), *m_scene));
        ASSERT_NE(made, nullptr);
        // A door: active, with its box collision node over the doorway.
        EXPECT_TRUE(made->IsActive());
        EXPECT_NE(static_cast<Door*>(made.get())->CollisionNode(), nullptr);
    }

    ovIncidentalLogicSet& logics = m_scene->LogicSet();
    // Lookup ignores case, and the index found is the logic's place in the list of its own kind:
    // "Normal", the first cull row, gives 0.
    EXPECT_EQ(logics.FindCuller("NORMAL"), 0);
    ASSERT_NE(logics.CullLogic(0), nullptr);
    const int box = logics.FindReactor(ovIncidentalEvent_Collision, "box");
    ASSERT_NE(logics.CollisionLogic(box), nullptr);
    EXPECT_STREQ(logics.CollisionLogic(box)->GetName().c_str(), "Box");
    // Without placeholders an unknown name names no logic, and no combustion logic is registered.
    EXPECT_EQ(logics.CullLogic(logics.FindCuller("Fancy")), nullptr);
    // The result of the lookup goes straight into the getter, so the getter has to answer null for
    // whatever index a failed lookup returns.
    EXPECT_EQ(logics.CombustionLogic(logics.FindReactor(ovIncidentalEvent_Combustion, "Normal")), nullptr);
    // The debris logics of this scene, each under its name in the update list, apart from the
    // collision logics of the same names.
    for (const char* name : {"Gib", "FlamingGib", "CrumbleGib", "TimedGib", "TimedSkeeter", "Physics", "Skeeter",
                             "PaperFloat", "GibLongLife", "BuildingRubble"})
    {
        const ovIncidentalUpdateLogic* logic = logics.UpdateLogic(logics.FindUpdater(name));
        ASSERT_NE(logic, nullptr) << name;
        EXPECT_STREQ(logic->GetName().c_str(), name);
    }
    const ovIncidentalCollisionLogic* rubble =
        logics.CollisionLogic(logics.FindReactor(ovIncidentalEvent_Collision, "BuildingRubble"));
    ASSERT_NE(rubble, nullptr);
    // The two logics have different types, so their addresses are compared as plain pointers. Both
    // were checked for null above, otherwise a missing one would pass as different.
    EXPECT_NE(static_cast<const void*>(rubble), static_cast<const void*>(logics.UpdateLogic(logics.FindUpdater("BuildingRubble"))));
    EXPECT_EQ(m_scene->SpareObjectCount(), 64);
    EXPECT_TRUE(ovIncidentalObjectFactory::IsStarted());
    EXPECT_TRUE(m_scene->IsStarted());
}

// Follows a message from ovSendIncidentalMessage through the event to a handler, then with the
// event released, then with it connected again.
TEST_F(ovIncidentalSceneInGameTest, MessagesArriveThroughTheEventOnlyWhileTheHandlerWaits)
{
    IncidentalLog& log = m_log;
    // The logic is registered before the object asks for it, because "Listen shatter" is resolved
    // by name: the first word picks the logic, the second is the message type it waits for.
    m_scene->LogicSet().AddMessageHandlerLogic(*new ovTest::RecordingMessageHandlerLogic("Listen", &log));
    ovIncidentalObject& object = *m_scene->CreateObject(true);
    ovIncidentalUtil::ApplyReactionLogic(object, *m_scene, ovIncidentalEvent_MessageHandler, "Listen shatter", true);
    // Drops anything noted while attaching, so the sizes checked below count messages alone.
    log.clear();

    ovSendIncidentalMessage("SHATTER now");
    // The message is split at the blank into type and arguments. "SHATTER" matches the "shatter"
    // asked for without regard to case, but reaches the handler spelled as it was sent.
    EXPECT_EQ(log, (IncidentalLog{"Message Listen #0 SHATTER|now"}));
    // A trigger without text is passed over.
    ovEvent::TriggerEvent("Incidental", nullptr);
    EXPECT_EQ(log.size(), 1u);

    // Releasing twice has to be harmless: the second call finds no handler left.
    m_scene->ReleaseEvent();
    m_scene->ReleaseEvent();
    EXPECT_EQ(m_scene->EventHandler(), nullptr);
    ovSendIncidentalMessage("shatter lost");
    EXPECT_EQ(log.size(), 1u);
    m_scene->CreateEvent();
    ovSendIncidentalMessage("shatter found");
    EXPECT_EQ(log.back(), "Message Listen #0 shatter|found");
    // The message sent while no handler was connected is not kept for later: only "now" and
    // "found" arrived, which makes two.
    EXPECT_EQ(log.size(), 2u);
}

// Runs one step with the key on and one with it off, then a cull, and reads from position, count
// and log which of them reached the object.
TEST_F(ovIncidentalSceneInGameTest, WithItsExecutionKeyOffTheObjectsStayStillWhileCullingGoesOn)
{
    IncidentalLog& log = m_log;
    m_scene->LogicSet().AddUpdateLogic(*new ovTest::RecordingUpdateLogic("Drift", &log, mlVector3D(1, 0, 0)));
    m_scene->LogicSet().AddCullLogic(*new ovTest::RecordingCullLogic("Seen", &log));
    ovIncidentalObject& object = *m_scene->CreateObject(true);
    ovIncidentalUtil::ApplyUpdateLogic(object, *m_scene, "Drift", true);
    ovIncidentalUtil::ApplyCullLogic(object, *m_scene, "Seen", true);
    utExecutionProfiler profiler;
    profiler.BeginFrame();
    m_scene->Update();
    // The first step proves that the object does move by 1 along x. Without it, the unchanged
    // position checked later would say nothing.
    EXPECT_EQ(object.m_body.GetPosition().x, 1.0f);
    profiler.SetKeyState(static_cast<utExecution>(63), utExecutionProfiler::KeyState_Off);
    log.clear();
    m_scene->Update();
    spCamera camera;
    spViewport viewport;
    viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    spDisplayListPerNode list{4};
    spDisplayList* lists[1] = {&list};
    spSceneTraversalInfo info(lists, 1, viewport, 0, 0, camera);
    info.PushMatrix(mlMatrix3x4Identity);
    // Cull takes no argument and finds the current walk through this static pointer, so the
    // pointer is set just before the call and cleared right after, as the walk's record is a
    // local.
    spSceneTraversalInfo::SetTraversalInfo(&info);
    m_scene->Cull();
    spSceneTraversalInfo::SetTraversalInfo(nullptr);
    EXPECT_EQ(object.m_body.GetPosition().x, 1.0f);
    EXPECT_EQ(object.m_updateCount, 1);
    // The second Update left no "Update Drift" line, while the cull logic got its frame start and
    // its one object.
    EXPECT_EQ(log, (IncidentalLog{"BeginFrame Seen", "Cull Seen #0"}));
    profiler.EndFrame();
}

// Gathers five records, of which two become plain objects and one a streamlined door, then repeats
// the gathering over freed slots and writes the result out.
TEST_F(ovIncidentalSceneInGameTest, GatheringReservesForTheRecordsAndTheSpareSlotsAndResetsKeepTheCount)
{
    ovIncidentalPrototype crate;
    crate.SetName("Crate");
    m_scene->Prototypes().Add(crate);
    dkDatabase database;
    database.AddObject(ObjectRecord("Crate", "Normal", ""));
    // The prototype is found although its name is in lower case, and an unknown culler does not
    // stop the object from being made: it becomes object 1, with no cull logic.
    database.AddObject(ObjectRecord("crate", "Missing", ""));
    database.AddObject(ObjectRecord("Crate", "Normal", "door"));
    database.AddObject(ObjectRecord("Crate", "Normal", nullptr));
    auto* other = ObjectRecord("Crate", "Normal", "");
    // Unlike the prototype's name, the type name is matched with its case, so this record is
    // passed over although its fields are the same as the first one's.
    other->SetTypeName("incidentalobject");
    database.AddObject(other);

    m_scene->Gather(database);
    ASSERT_EQ(m_scene->ObjectCount(), 2);
    // Two plain objects plus the 64 spare slots give 66. The door and the two records passed over
    // reserve nothing.
    EXPECT_EQ(m_scene->ObjectCapacity(), 66);
    // The "door" record makes a streamlined door.
    EXPECT_EQ(m_scene->StreamlinedObjectCount(), 1);
    const ovIncidentalObject& first = *m_scene->Object(0);
    EXPECT_TRUE(first.IsActive());
    EXPECT_EQ(first.m_prototypeIndex, 0);
    EXPECT_EQ(first.m_cullerIndex, 0);
    EXPECT_EQ(ovTest::Text(first.m_transform.GetTranslation()), ovTest::Text(mlVector3D(1, 2, 3)));
    EXPECT_EQ(m_scene->Object(1)->m_prototypeIndex, 0);
    EXPECT_EQ(m_scene->LogicSet().CullLogic(m_scene->Object(1)->m_cullerIndex), nullptr);

    // Resets refill the freed slots: the count and the room stay.
    for (int reset = 0; reset < 3; ++reset)
    {
        m_scene->DestroyAllObjects();
        m_scene->Gather(database);
        EXPECT_EQ(m_scene->ObjectCount(), 2) << reset;
        EXPECT_EQ(m_scene->ObjectCapacity(), 66) << reset;
    }

    // Written back: a record per active object that reads into the same prototype and logic.
    dkDatabase written;
    m_scene->Write(written);
    // Two again, as the streamlined door is not written.
    EXPECT_EQ(written.GetObjectCount(), 2);
    const dkObject* record = written.GetFirstObject();
    ASSERT_NE(record, nullptr);
    // A field missing from the record would read as the empty default and fail the comparison.
    EXPECT_STREQ(utGather(*record, "Prototype", kswString()).c_str(), "Crate");
    EXPECT_STREQ(utGather(*record, "Culler", kswString()).c_str(), "Normal");
}
