/*
 * Sets up the playing scene's logics, streamlined classes and message event, and takes them down
 * again. Startup runs through two constant tables, whose rows pair a name with a maker function,
 * and fills the scene's logic set and the object factory from them; records can be gathered only
 * after that. Text sent with ovSendIncidentalMessage travels through the event system to the
 * handler, which passes it to the scene. The world collision's ignore mask is shared global state:
 * it is saved at Startup and put back when the objects are destroyed and at Shutdown. Once the
 * prototypes are gathered, their textures and state blocks are prepared in separate steps.
 */
#include "game/incidentals/OV_IncidentalSceneInGame.h"

#include "game/incidentals/OV_IncidentalCollisionLogic_Box.h"
#include "game/incidentals/OV_IncidentalCollisionLogic_Demolish.h"
#include "game/incidentals/OV_IncidentalCollisionLogic_Explosion.h"
#include "game/incidentals/OV_IncidentalCollisionReactions.h"
#include "game/incidentals/OV_IncidentalCullLogic_DynamicLighting.h"
#include "game/incidentals/OV_IncidentalCullLogic_Normal.h"
#include "game/incidentals/OV_IncidentalDebrisLogics.h"
#include "game/incidentals/OV_IncidentalMechanicalLogics.h"
#include "game/incidentals/OV_IncidentalMessageHandlerLogic_GlassDestruction.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined_Car.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined_LiftCrane.h"
#include "game/incidentals/OV_IncidentalObject_QueenRailing.h"
#include "game/incidentals/OV_IncidentalObject_Reusable.h"
#include "game/incidentals/OV_IncidentalObject_Turret.h"
#include "game/incidentals/OV_IncidentalStreetFurniture.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/materials/OV_TextureGroupUtil.h"

#include "physics/PL_CollisionScene.h"
#include "shell/SH_Random.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/ML_Scalar.h"

namespace
{

// Registering, waiting, triggering and withdrawing all use this one string, so sender and handler
// cannot drift apart.
const char* const s_incidentalEventName = "Incidental";

// The execution key of the incidental objects' step.
constexpr utExecution c_updateKey = static_cast<utExecution>(63);

// Gives each logic class a plain function of the same signature, which the table can hold as a
// pointer. The result is returned as the base class; Startup casts it back by the row's kind.
template <typename T>
ovIncidentalLogic* Make(const char* name)
{
    return new T(name);
}

// A spin logic of the turns per minute, its normalising counter started at random (0 to 900).
template <int c_turnsPerMinute>
ovIncidentalLogic* MakeSpin(const char* name)
{
    // Without a random generator the counter starts at 0.
    shRandom* random = shRandom::GetInstance();
    const uint32_t start = random != nullptr ? random->GetIntegerBelow(ovIncidentalUpdateLogic_Spin::c_normalisePeriod) : 0u;
    // Turns per minute become radians per second: 60 gives 2 pi, about 6.283, and 30 gives pi,
    // about 3.142.
    return new ovIncidentalUpdateLogic_Spin(name, c_mlTwoPi * static_cast<float>(c_turnsPerMinute) / 60.0f,
                                            static_cast<int32_t>(start));
}

// The door that opens for a player within 5 units.
ovIncidentalLogic* MakeDoor(const char* name)
{
    // The distance is given squared, 5 * 5 = 25. A door for 8 units would need 64.
    return new ovIncidentalUpdateLogic_AutomaticDoor(name, 25.0f);
}

using Row = ovIncidentalLogicRegistration;

// A class row: the name, the class's record and its maker.
template <typename T>
constexpr ovIncidentalClassRegistration Class(const char* name)
{
    // The type record and the maker come from the same T, so a row cannot register one class and
    // create another.
    return {name, OV_TYPEID(T), &ovIncidentalObjectMakerTemplate<T>::CreateInstance};
}

} // namespace

// The values follow the order of the struct's members: force minimum and maximum, point minimum
// and maximum, then lift. The force box is symmetric in x and y but starts at 0 in z, so a force
// from it has no negative z part, and the lift adds 100 more in z.
const ovDestructoTweakers g_destructoTweakers = {
    mlVector3D(-130.0f, -130.0f, 0.0f), mlVector3D(130.0f, 130.0f, 100.0f), mlVector3D(-2.0f, -2.0f, -2.0f),
    mlVector3D(2.0f, 2.0f, 2.0f),       mlVector3D(0.0f, 0.0f, 100.0f),
};

// In the order that fixes each logic's index within its kind; rows without a maker are classes not
// built yet.
const ovIncidentalLogicRegistration ovIncidentalSceneInGame::c_logicTable[c_logicRows] = {
    {"Normal", Row::Kind_Cull, &Make<ovIncidentalCullLogic_Normal>},
    {"DynamicLighting", Row::Kind_Cull, &Make<ovIncidentalCullLogic_DynamicLighting>},
    {"Demolish", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_Demolish>},
    {"DemolishBoxStack", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_DemolishBoxStack>},
    {"DemolishWoodBox", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_DemolishWoodBox>},
    {"DemolishShedLight", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_DemolishShedLight>},
    {"DemolishSquareVent", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_DemolishSquareVent>},
    {"DemolishExplosion", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_DemolishExplosion>},
    {"DemolishExplosionBarrel", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_DemolishExplosionBarrel>},
    {"DemolishExplosionFilter", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_DemolishExplosionFilter>},
    {"AntiMatterCombust", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_AntiMatterCombust>},
    {"Skeeter", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_Skeeter>},
    {"Gib", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_Gib>},
    {"SparksSkeeter", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_SkeeterSparks>},
    {"FastSkeeter", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_FastSkeeter>},
    {"Box", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_Box>},
    {"MakeWay", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_MakeWay>},
    {"ComputerSizzle", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_ComputerSizzle>},
    {"GumballMachine", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_GumballMachine>},
    {"ChairSpin", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_ChairSpin>},
    {"LampSwing", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_LampSwing>},
    {"FileCabDrawer", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_FileCabDrawer>},
    {"SpeakerExplosion", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_SpeakerExplosion>},
    {"Crumble", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_Crumble>},
    {"CrumbleGib", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_CrumbleGib>},
    {"SkipHit", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_SkipHit>},
    {"GarbageSpill", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_GarbageSpill>},
    {"HydrantSpray", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_HydrantSpray>},
    {"DustbinHit", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_DustbinHit>},
    {"DemolishShelf", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_DemolishShelf>},
    {"BuildingRubble", Row::Kind_Collision, &Make<ovIncidentalCollisionLogic_BuildingRubble>},
    {"Gib", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_Gib>},
    {"FlamingGib", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_FlamingGib>},
    {"CrumbleGib", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_CrumbleGib>},
    {"TimedGib", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_TimedGib>},
    {"TimedSkeeter", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_TimedSkeeter>},
    {"Physics", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_Physics>},
    {"Skeeter", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_Skeeter>},
    {"Spin60RPM", Row::Kind_Update, &MakeSpin<60>},
    {"Spin30RPM", Row::Kind_Update, &MakeSpin<30>},
    {"Spin20RPM", Row::Kind_Update, &MakeSpin<20>},
    {"OccasionalSparks", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_OccasionalSparks>},
    {"ChairSpin", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_ChairSpin>},
    {"FileCabDrawer", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_FileCabDrawer>},
    {"LampSwing", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_LampSwing>},
    {"AutomaticDoor_5m", Row::Kind_Update, &MakeDoor},
    {"CarBodyDrop", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_CarBodyDrop>},
    {"PaperFloat", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_PaperFloat>},
    {"GibLongLife", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_GibLongLife>},
    {"BuildingRubble", Row::Kind_Update, &Make<ovIncidentalUpdateLogic_BuildingRubble>},
    {"GlassDestruction", Row::Kind_MessageHandler, &Make<ovIncidentalMessageHandlerLogic_GlassDestruction>},
};

// The names level records give in "StreamlinedClass"; "door" and "animdoor" make one class.
const ovIncidentalClassRegistration ovIncidentalSceneInGame::c_classTable[c_classRows] = {
    Class<ovIncidentalObjectStreamlined_LockableDoor>("door"),
    Class<ovIncidentalObjectStreamlined_Car>("Car"),
    Class<ovIncidentalObjectStreamlined_QueenRailing>("QueenRailing"),
    Class<ovIncidentalObjectStreamlined_Turret>("turret"),
    Class<ovIncidentalObjectStreamlined_Lift>("lift"),
    Class<ovIncidentalObjectStreamlined_Train>("train"),
    Class<ovIncidentalObjectStreamlined_RailTrain>("Strain"),
    Class<ovIncidentalObjectStreamlined_LockableSwingDoor>("swingdoor"),
    Class<ovIncidentalObjectStreamlined_DestructoBridge>("destructobridge"),
    Class<ovIncidentalObjectStreamlined_LiftCrane>("liftcrane"),
    Class<ovIncidentalObjectStreamlined_LockableDoor>("animdoor"),
    Class<ovIncidentalObjectStreamlined_Trigger>("trigger"),
    Class<ovIncidentalObjectStreamlined_Barrier>("barrier"),
    Class<ovIncidentalObjectStreamlined_AlienTrain>("alienTrain"),
    Class<ovIncidentalObjectStreamlined_DestructableGeometryNoCollision>("dBarrier"),
    Class<ovIncidentalObjectStreamlined_LoopAnimAndEventStop>("animloopplay"),
};

// The data is taken as a terminated string without a check, so whoever triggers this event must
// pass text or null. The event's name is not looked at, as the handler waits on one event only.
void ovEventHandler_IncidentalMessage::CallBack(const char*, void* data)
{
    // Triggers fire events without text: nothing to deliver.
    if (m_scene != nullptr && data != nullptr)
        m_scene->RecieveMessage(static_cast<const char*>(data));
}

void ovSendIncidentalMessage(const char* message)
{
    // The const is cast away only because the event system carries an untyped pointer; CallBack
    // turns it back into const text.
    ovEvent::TriggerEvent(s_incidentalEventName, const_cast<char*>(message));
}

// The order matters: the factory starts before the base scene, the logics are in place before
// spare slots are reserved, and the event is connected last, so that no message reaches a scene
// that is only partly set up.
void ovIncidentalSceneInGame::Startup()
{
    // Read before anything else here runs, so that the saved value is the mask as it was without
    // this scene's objects.
    m_savedGeometryIgnoreMask = plCollisionScene::s_geometryIgnoreMask;
    ovIncidentalObjectFactory::Startup();
    ovIncidentalScene::Startup();
    ovIncidentalLogicSet& logics = LogicSet();
    // The logic set may grow only while the table is being read; it is closed again after the
    // loop.
    logics.EnableResizing(true);
    for (const ovIncidentalLogicRegistration& row : c_logicTable)
    {
        if (row.m_make == nullptr)
            continue;
        ovIncidentalLogic* logic = row.m_make(row.m_name);
        // The casts below are not checked at run time. A row's kind must fit the class its maker
        // creates, or the logic lands in the wrong list as the wrong type.
        switch (row.m_kind)
        {
        case Row::Kind_Cull:
            logics.AddCullLogic(*static_cast<ovIncidentalCullLogic*>(logic));
            break;
        case Row::Kind_Update:
            logics.AddUpdateLogic(*static_cast<ovIncidentalUpdateLogic*>(logic));
            break;
        case Row::Kind_Collision:
            logics.AddCollisionLogic(*static_cast<ovIncidentalCollisionLogic*>(logic));
            break;
        case Row::Kind_MessageHandler:
            logics.AddMessageHandlerLogic(*static_cast<ovIncidentalMessageHandlerLogic*>(logic));
            break;
        }
    }
    logics.EnableResizing(false);
    AllocateSpareObjects(c_spareObjects);
    for (const ovIncidentalClassRegistration& row : c_classTable)
        if (row.m_maker != nullptr)
            ovIncidentalObjectFactory::RegisterClass(row.m_name, row.m_type, row.m_maker);
    CreateEvent();
}

// Runs in roughly the reverse order of Startup. The event goes first, so that no message arrives
// while the scene is stopping, and the factory is shut down only after the scene that uses it.
void ovIncidentalSceneInGame::Shutdown()
{
    ReleaseEvent();
    ovIncidentalObjectStreamlined_LiftCrane::ClearSpawners();
    ovIncidentalScene::Shutdown();
    ovIncidentalObjectFactory::Shutdown();
    // Restored last, so that a change made to the mask while the scene stops does not remain.
    plCollisionScene::s_geometryIgnoreMask = m_savedGeometryIgnoreMask;
}

void ovIncidentalSceneInGame::DestroyAllObjects()
{
    ovIncidentalScene::DestroyAllObjects();
    // Comes after the base call, so that a mask bit changed during the destruction is reset too.
    // The saved value is kept, and the scene can be filled and emptied again without another
    // Startup.
    plCollisionScene::s_geometryIgnoreMask = m_savedGeometryIgnoreMask;
}

void ovIncidentalSceneInGame::Update()
{
    // The base is named explicitly inside the lambda; a plain Update() would call this override
    // again without end.
    utRunTimed(c_updateKey, [this] { ovIncidentalScene::Update(); });
}

// If the event system has not started, the handler is created but waits on nothing. Further calls
// then return early because it exists, so connecting it later takes a ReleaseEvent first.
void ovIncidentalSceneInGame::CreateEvent()
{
    if (m_eventHandler != nullptr)
        return;
    m_eventHandler = new ovEventHandler_IncidentalMessage(this);
    if (!ovEvent::IsStarted())
        return;
    // The event is registered before the handler starts waiting on it.
    ovEvent::RegisterEvent(s_incidentalEventName);
    ovEvent::WaitEvent(s_incidentalEventName, m_eventHandler);
}

void ovIncidentalSceneInGame::ReleaseEvent()
{
    if (m_eventHandler == nullptr)
        return;
    // The handler is withdrawn before it is deleted, as the event system would otherwise keep a
    // pointer to freed memory. If the events have already stopped, only the deletion is left to
    // do.
    if (ovEvent::IsStarted())
        ovEvent::UnwaitEvent(s_incidentalEventName, m_eventHandler);
    delete m_eventHandler;
    // Null makes a second call harmless and lets CreateEvent make a new handler.
    m_eventHandler = nullptr;
}

// Works in two passes. The first puts the textures of all prototypes into the group and resolves
// it once; the second compiles the state blocks and runs on every call, even without a tree
// manager.
void ovIncidentalSceneInGame::ResolvePrototypes() const
{
    ovSceneTreeManager* manager = ovSceneTreeManager::GetInstance();
    if (manager != nullptr && !manager->IsTextureGroupResolved(ovManagedNodeType_IncidentalScene))
    {
        // All prototypes are visited before the group is resolved, because once it is resolved
        // this block is skipped. A prototype added after that does not get its textures into the
        // group here.
        for (int i = 0; i < PrototypeCount(); ++i)
        {
            const ovIncidentalPrototype& prototype = *Prototype(i);
            if (prototype.m_scene != nullptr)
                ovTextureGroupUtil::AddTexturesToTextureGroup(*prototype.m_scene, ovManagedNodeType_IncidentalScene,
                                                              true);
            // The count reaches to the highest filled slot, so there can be null entries below it:
            // with only slot 2 filled it is 3, and two of the three are skipped.
            for (int a = 0; a < prototype.m_alternativeSceneCount; ++a)
                if (prototype.m_alternativeScenes[a] != nullptr)
                    ovTextureGroupUtil::AddTexturesToTextureGroup(*prototype.m_alternativeScenes[a],
                                                                  ovManagedNodeType_IncidentalScene, true);
        }
        manager->ResolveTextureGroup(ovManagedNodeType_IncidentalScene);
    }
    // Starts over from the first prototype, so that no state block is compiled here until the
    // textures of all prototypes have been added.
    for (int i = 0; i < PrototypeCount(); ++i)
    {
        const ovIncidentalPrototype& prototype = *Prototype(i);
        if (prototype.m_scene != nullptr)
            ovTextureGroupUtil::CompileStateBlocks(*prototype.m_scene, ovManagedNodeType_IncidentalScene, false);
        for (int a = 0; a < prototype.m_alternativeSceneCount; ++a)
            if (prototype.m_alternativeScenes[a] != nullptr)
                ovTextureGroupUtil::CompileStateBlocks(*prototype.m_alternativeScenes[a],
                                                       ovManagedNodeType_IncidentalScene, false);
    }
}

// Covers the streamlined objects present at the time of the call; one added later is not reached.
// The shared prototype trees are handled by ResolvePrototypes.
void ovIncidentalSceneInGame::CompileStreamlinedStateBlocks() const
{
    for (int i = 0; i < StreamlinedObjectCount(); ++i)
        StreamlinedObject(i)->CompileStateBlocks();
}
