/*
 * Turns placed spheres and boxes into collision volumes that fire named events when an object with
 * the agent bit touches them. The constructor builds the volume and reads the event names,
 * Initialise arms it, and a contact leads to Trigger. The basic trigger then disarms, waits out
 * its delay in Update, fires and dies. One variant stays armed and fires on entry; the camera
 * variant switches camera modes, and a shared event lets camera triggers re-enable one another.
 */
#include "game/creatures/OV_TriggerCreature.h"

#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBaseCollisionHandler.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/materials/OV_SceneTreeManager.h"

#include "files/DK_Object.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "shell/SH_GameConfig.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

namespace
{

// The first entry doubles as the type of a trigger made without a placement, so its order matters.
const kswString c_sphereTypes[] = {"TriggerCreatureSphere", "TriggerCreatureCamera",
                                   "TriggerCreaturePersistantOnEntry"};
const kswString c_boxType = "TriggerCreatureBox";
const kswString c_cameraType = "TriggerCreatureCamera";

bool DrawVolumes()
{
    return shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
}

} // namespace

// Indexed by the camera mode stored in the placement, so reordering the names changes what
// existing placements do.
const char* const ovTriggerCreatureCamera::c_cameraEvents[4] = {"NormalCameraModeSwitch", "CloseCameraModeSwitch",
                                                                 "FarCameraModeSwitch", "CloseLeftCameraModeSwitch"};

ovTriggerCreature::ovTriggerCreature(const dkObject* placement) : ovCreatureBase(placement)
{
    // Without a placement the type is a sphere type, giving radius 1 at the origin. The box branch
    // can therefore use placement without a null test.
    const kswString& typeName = placement != nullptr ? placement->GetTypeName() : c_sphereTypes[0];
    const mlVector3D zero(0.0f, 0.0f, 0.0f);
    bool sphere = false;
    for (const kswString& type : c_sphereTypes)
        sphere = sphere || typeName == type;
    if (sphere)
    {
        const mlVector3D centre =
            placement != nullptr ? ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_positionName.c_str(), zero)
                                 : zero;
        const float radius =
            placement != nullptr
                ? ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_collisionRadiusName.c_str(), 1.0f)
                : 1.0f;
        m_collisionNode = new plxCollisionNode(ovCollisionEntity::c_strTrigger, centre, radius);
    }
    else if (typeName == c_boxType)
    {
        // The field holds half extents: (2, 3, 1) spans -2 to 2, -3 to 3 and -1 to 1, a box of 4
        // by 6 by 2.
        const mlVector3D half = ovScriptRoutines::ovGetMarrowData(*placement, "Dimensions", zero);
        m_collisionNode =
            new plxCollisionNode(ovCollisionEntity::c_strTrigger, mlVector3D(-half.x, -half.y, -half.z), half);
        m_position = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_positionName.c_str(), zero);
        m_orientation =
            ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_orientationName.c_str(), mlQuaternionIdentity);
        m_collisionNode->SetPosition(m_position);
        m_collisionNode->SetOrientation(m_orientation);
    }
    else
        KSW_FATAL("[ovTriggerCreature::ovTriggerCreature] - Do not know how to create collision node for marrow "
                  "object %s",
                  typeName.c_str());
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_collisionNode, ovManagedNodeType_NonRendering);
    m_collisionNode->SetCollisionHandler(GetCollisionHandler());
    m_collisionNode->SetUserData(this);
    m_collisionNode->SetStationary(true);

    if (placement == nullptr)
        return;
    m_delay = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_timerDelayName.c_str(), 0.0f);
    // A camera trigger keeps its camera mode as a number in this same field. Reading it as a
    // string would be a fatal type mismatch, so the camera constructor reads it instead.
    if (typeName != c_cameraType)
        m_eventName =
            ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_triggerEventName.c_str(), kswEmptyString);
    m_eventName2 =
        ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_triggerEvent2Name.c_str(), kswEmptyString);
    m_suicideEventName =
        ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_suicideEventName.c_str(), kswEmptyString);
}

ovTriggerCreature::~ovTriggerCreature()
{
    // Comes before the delete because tearing down can reach Disarm, which still uses the node.
    Uninitialise();
    if (ovEvent::IsStarted())
        m_suicideCallBack.UnInitialise();
    delete m_collisionNode;
}

spSceneNode* ovTriggerCreature::GetCollisionNode() const
{
    return m_collisionNode;
}

void ovTriggerCreature::Arm()
{
    m_collisionNode->Register(ovCollisionEntity::c_strTrigger);
    // Outside a scene the node does not place its body: the body starts where the node stands.
    m_collisionNode->GetPhysics()->SetPosition(m_position);
    m_collisionNode->GetPhysics()->SetOrientation(m_orientation);
    m_collisionNode->Enable();
    // Enable is followed by this call wherever this code enables the node; keep the two together.
    m_collisionNode->SetStationary(true);
}

void ovTriggerCreature::Disarm()
{
    m_collisionNode->Deregister();
    m_collisionNode->Disable();
    m_collisionNode->SetAttribute(c_drawAttribute, false);
}

void ovTriggerCreature::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    Arm();
    m_collisionNode->SetAttribute(c_drawAttribute, DrawVolumes());
    if (!m_suicideEventName.empty())
        m_suicideCallBack.Initialise(m_suicideEventName.c_str(), this, &ovTriggerCreature::SuicideEventCallBack);
}

void ovTriggerCreature::Update(float dt)
{
    // Runs before the base update, so a delay that expires now has already set StatusDead when the
    // base looks.
    RunMode(dt);
    ovCreatureBase::Update(dt);
}

void ovTriggerCreature::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    if ((data->m_otherType & c_agentBit) != 0)
        Trigger();
    ovCreatureBase::DoHandleObjectCollision(data);
}

// Starts the delay instead of firing, and disarms so that further contacts do not restart it. With
// a delay of 0.5 and steps of 0.2 the elapsed time goes 0.2, 0.4, 0.6, and the third update fires;
// even a delay of 0 waits for an update.
void ovTriggerCreature::Trigger()
{
    m_elapsed = 0.0f;
    m_mode = &ovTriggerCreature::DelayMode;
    Disarm();
}

void ovTriggerCreature::FireEvents()
{
    if (!m_eventName.empty())
    {
        kswTraceOutput("ovTriggerCreature -- (Marrow ID: %d) fires \"%s\"\n", static_cast<int>(GetPlacementId()),
                       m_eventName.c_str());
        ovEvent::TriggerEvent(m_eventName.c_str(), nullptr);
    }
    if (!m_eventName2.empty())
    {
        kswTraceOutput("ovTriggerCreature -- (Marrow ID: %d) fires \"%s\"\n", static_cast<int>(GetPlacementId()),
                       m_eventName2.c_str());
        ovEvent::TriggerEvent(m_eventName2.c_str(), nullptr);
    }
}

// The mode of a spent trigger: it keeps the events from firing again if updates continue.
void ovTriggerCreature::NullMode(float) {}

void ovTriggerCreature::DelayMode(float dt)
{
    m_elapsed += dt;
    if (m_elapsed <= m_delay)
        return;
    FireEvents();
    SetStatus(StatusDead, false);
    m_mode = &ovTriggerCreature::NullMode;
    kswTraceOutput("ovTriggerCreature -- (Marrow ID: %d) is spent\n", static_cast<int>(GetPlacementId()));
}

void ovTriggerCreature::SuicideEventCallBack(const char*, void*)
{
    SetStatus(StatusDead, false);
}

void ovTriggerCreature::Reset()
{
    m_collisionNode->Disable();
}

void ovTriggerCreature::DoUninitialise()
{
    if (ovEvent::IsStarted())
        m_suicideCallBack.UnInitialise();
    Disarm();
    ovCreatureBase::DoUninitialise();
}

ovTriggerCreaturePersistantOnEntry::ovTriggerCreaturePersistantOnEntry(const dkObject* placement)
    : ovTriggerCreature(placement)
{
}

ovTriggerCreaturePersistantOnEntry::~ovTriggerCreaturePersistantOnEntry()
{
    Uninitialise();
}

void ovTriggerCreaturePersistantOnEntry::Initialise(ovActorBase* actor)
{
    ovTriggerCreature::Initialise(actor);
    m_inside = false;
}

void ovTriggerCreaturePersistantOnEntry::Update(float dt)
{
    // One flag covers all agents. With contacts in frames 10 to 12 only the first fires, and a
    // second agent entering meanwhile stays silent; after a frame without contact the next entry
    // fires again.
    m_inside = DidICollidedWithThisLastFrame(c_agentBit);
    RunMode(dt);
    // Skips ovTriggerCreature::Update, which would run the mode a second time.
    ovCreatureBase::Update(dt);
}

void ovTriggerCreaturePersistantOnEntry::Trigger()
{
    if (!m_inside)
        FireEvents();
}

ovTriggerCreatureCamera::ovTriggerCreatureCamera(const dkObject* placement) : ovTriggerCreature(placement)
{
    if (placement != nullptr)
        m_cameraMode = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_triggerEventName.c_str(), 0);
}

ovTriggerCreatureCamera::~ovTriggerCreatureCamera()
{
    // Called here as well as in the base destructor, because once this destructor ends virtual
    // calls no longer reach this class's DoUninitialise.
    Uninitialise();
    if (ovEvent::IsStarted())
        m_activateCallBack.UnInitialise();
}

void ovTriggerCreatureCamera::Initialise(ovActorBase* actor)
{
    ovTriggerCreature::Initialise(actor);
    m_activateCallBack.Initialise(ovCreatureDB::c_activateCameraTriggersName.c_str(), this,
                                  &ovTriggerCreatureCamera::CallBack_ActivateTrigger);
}

// Only disables the node and leaves it registered, so a later Enable is enough to bring it back.
// Touching trigger B disables B and re-enables A, which was touched before. A mode outside 0 to 3
// switches no camera but still wakes the others.
void ovTriggerCreatureCamera::Trigger()
{
    m_collisionNode->Disable();
    if (m_cameraMode >= 0 && m_cameraMode < 4)
        ovEvent::TriggerEvent(c_cameraEvents[m_cameraMode], nullptr);
    ovEvent::TriggerEvent(ovCreatureDB::c_activateCameraTriggersName.c_str(), this);
}

void ovTriggerCreatureCamera::CallBack_ActivateTrigger(const char*, void* data)
{
    // The sender passes itself as data and must stay disabled, or it would fire again while the
    // agent is still inside.
    if (data == this)
        return;
    m_collisionNode->Enable();
    m_collisionNode->SetStationary(true);
}

void ovTriggerCreatureCamera::Reset()
{
    // Dropping the listener matters as much as disabling: otherwise the next camera trigger
    // touched would enable this volume again.
    m_collisionNode->Disable();
    if (ovEvent::IsStarted())
        m_activateCallBack.UnInitialise();
}

void ovTriggerCreatureCamera::DoUninitialise()
{
    // Stops listening before the base deregisters the node, so no event can enable it afterwards.
    if (ovEvent::IsStarted())
        m_activateCallBack.UnInitialise();
    ovTriggerCreature::DoUninitialise();
}
