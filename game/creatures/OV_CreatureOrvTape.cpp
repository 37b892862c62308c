/*
 * Builds a barrier from its placement, with one collision box, two or four visuals and a sound
 * box, and switches them together. The constructor registers an event handler under the
 * placement's activation and deactivation names. ActivateBarrier and DeactivateBarrier then work
 * on the box, the hum and the visuals as one, with the playing hum kept in m_humVoice so that
 * whichever method stops it reaches the same voice. The destructor has to leave the event system
 * before it deletes the handler.
 */
#include "game/creatures/OV_CreatureOrvTape.h"

#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_OrvTape.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/materials/OV_SceneTreeManager.h"

#include "files/DK_Object.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "support/KSW_Trace.h"

namespace
{

constexpr float c_tapeSoundThickness = 0.1f;
// Every tape visual begins with this height; a mirrored one lies twice it below.
constexpr float c_tapeVisualHeight = 1.0f;

// Gives a reference in both cases, to kswEmptyString without a placement, so the constructor can
// build its handler without a null test.
const kswString& TapeString(const dkObject* placement, const kswString& key)
{
    return placement != nullptr ? ovScriptRoutines::ovGetMarrowData(*placement, key.c_str(), kswEmptyString)
                                : kswEmptyString;
}

} // namespace

ovCreatureOrvTape::ovCreatureOrvTape(const dkObject* placement)
    : ovCreatureBarrierBase(placement),
      m_eventHandler(new ovBarrierEventHandler(this, TapeString(placement, ovCreatureDB::c_barrierActivationEvent),
                                               TapeString(placement, ovCreatureDB::c_barrierDeactivationEvent))),
      m_soundBox(c_tapeSoundThickness, 0.0f, c_tapeSoundThickness)
{
    // The event system is handed the raw handler pointer, so the handler must live until the
    // destructor ends the wait. A name that is empty is not waited for.
    for (const kswString* name : {&m_eventHandler->GetActivationEvent(), &m_eventHandler->GetDeactivationEvent()})
        if (!name->empty())
            ovEvent::WaitEvent(name->c_str(), m_eventHandler);

    // Without a placement the width stays 0 and no mirror is asked for, but the box and the
    // visuals are still made.
    float width = 0.0f;
    bool hasMirror = false;
    if (placement != nullptr)
    {
        width = RequiredWidth(*placement, "ovCreatureOrvTape");
        hasMirror = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_barrierHasMirror.c_str(), false);
    }
    const mlVector3D position = GetPosition();
    const mlQuaternion orientation = GetOrientation();
    m_collisionNode = MakeCollisionBox(width, position, orientation);

    mlVector3D a;
    mlVector3D b;
    BeamEnds(width, c_tapeHeight, position, orientation, a, b);
    const bool mirrored = HasMirror(hasMirror);
    // One row per slot of m_visuals. The order counts: an unmirrored barrier takes rows 0 and 1
    // and leaves slots 2 and 3 null, which is why the loops over m_visuals test for null.
    const struct
    {
        ovManagedNodeType type;
        bool units;
        bool mirror;
    } visuals[c_visualCount] = {
        {ovManagedNodeType_Effects, false, false},
        {ovManagedNodeType_OpaqueEffects, true, false},
        {ovManagedNodeType_PreSortedStaticSceneEffects, false, true},
        {ovManagedNodeType_PreSortedStaticSceneEffects, true, true},
    };
    ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance();
    for (int i = 0; i < (mirrored ? 4 : 2); ++i)
    {
        m_visuals[i] = new ovOrvTapeVisual;
        if (tree != nullptr)
            tree->AttachNode(*m_visuals[i], visuals[i].type);
        m_visuals[i]->Begin(a, b, c_tapeVisualHeight, visuals[i].units, visuals[i].mirror);
    }
    m_soundTransform = mlTransform(orientation, position, 1.0f);
    // The width goes in as a half extent: ActivateBarrier traces twice m_soundBox.y, so a width of
    // 2.5 is reported as 5.0 wide.
    m_soundBox = mlVector3D(c_tapeSoundThickness, width, c_tapeSoundThickness);
}

ovCreatureOrvTape::~ovCreatureOrvTape()
{
    // Must come before the handler is deleted below, or a later event would reach a dead pointer.
    if (ovEvent::IsStarted())
        ovEvent::UnwaitEvent(m_eventHandler);
    for (ovOrvTapeVisual*& visual : m_visuals)
    {
        delete visual;
        visual = nullptr;
    }
    StopHum(m_humVoice);
    delete m_eventHandler;
    delete m_collisionNode;
}

void ovCreatureOrvTape::Update(float dt)
{
    ovCreatureBase::Update(dt);
}

void ovCreatureOrvTape::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
}

plxCollisionNode* ovCreatureOrvTape::GetCollisionNode() const
{
    return m_collisionNode;
}

void ovCreatureOrvTape::ActivateBarrier()
{
    SwitchOn(*m_collisionNode, m_humVoice, m_soundTransform, m_soundBox);
    int shown = 0;
    for (ovOrvTapeVisual* visual : m_visuals)
        if (visual != nullptr)
        {
            visual->SetActive(true);
            ++shown;
        }
    const mlVector3D at = GetPosition();
    kswTraceOutput("ovCreatureOrvTape -- (Marrow ID: %d) at (%.3f, %.3f, %.3f) switches on %d visuals, %.1f wide\n",
                   static_cast<int>(GetPlacementId()), at.x, at.y, at.z, shown, 2.0f * m_soundBox.y);
}

void ovCreatureOrvTape::DeactivateBarrier()
{
    SwitchOff(*m_collisionNode, m_humVoice, GetPosition());
    for (ovOrvTapeVisual* visual : m_visuals)
        if (visual != nullptr)
            visual->SetActive(false);
}

void ovCreatureOrvTape::DoUninitialise()
{
    // Turns the box off directly, not through SwitchOff, and leaves the base's part until the
    // barrier's own box and hum are done with.
    m_collisionNode->Disable();
    m_collisionNode->SetAttribute(c_shownFlag, false);
    StopHum(m_humVoice);
    ovCreatureBase::DoUninitialise();
}
