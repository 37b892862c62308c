/*
 * Gives a creature's body its fallback behaviour and routes collision contacts through it. The few
 * methods with real logic are built on other virtuals: MoveCommand, IsMoving and
 * IsMoveCommandReady go to the move group, AttackCommand to the attack group, and
 * TeleportCollisionNode to the actor and height-map getters. An actor kind can therefore override
 * just those underlying methods and keep the wrappers, but a wrapper still ends the program when
 * the method beneath it keeps its fatal default. Contacts take a separate path, from the collision
 * handler to the DoHandle hooks and then to the creature.
 */
#include "game/actors/OV_ActorBase.h"

#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"

#include "animation/BK_AnimationActor.h"

#include "support/KSW_Fatal.h"

// The creature is looked up again for each contact and only after the actor's hook has returned,
// so a hook that changes what GetCreature returns also changes who receives this contact.
void ovActorBaseCollisionHandler::HandleCollisionNormalisation_Internal(plxCollisionNode* node,
                                                                        const mlVector3D& position)
{
    m_owner->DoHandleCollisionNormalisation(node, position);
    if (ovCreatureBase* creature = m_owner->GetCreature())
        creature->HandleCollisionNormalisation(node, position);
}

void ovActorBaseCollisionHandler::HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data)
{
    // The actor's hook and the creature get the same data pointer, so anything the hook writes
    // there is what the creature reads.
    m_owner->DoHandleObjectCollision(data);
    if (ovCreatureBase* creature = m_owner->GetCreature())
        creature->HandleObjectCollision(data);
}

void ovActorBaseCollisionHandler::HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data)
{
    m_owner->DoHandleWorldCollision(data);
    if (ovCreatureBase* creature = m_owner->GetCreature())
        creature->HandleWorldCollision(data);
}

// The handler only stores the pointer here. GetCreature is still pure virtual at this point, so no
// contact may be delivered until the derived constructor has run.
ovActorBase::ovActorBase() : m_collisionHandler(new ovActorBaseCollisionHandler(this)) {}

ovActorBase::~ovActorBase()
{
    // The derived parts are already destroyed here and the handler's owner can no longer answer
    // GetCreature. A collision node that was given this handler must have stopped using it by now.
    delete m_collisionHandler;
    m_collisionHandler = nullptr;
}

void ovActorBase::FatalFunction(const char* name) const
{
    // The creature is asked even from const queries; asking does not change the body.
    ovCreatureBase* creature = const_cast<ovActorBase*>(this)->GetCreature();
    const char* actorName = creature != nullptr ? creature->GetActorName().c_str() : "";
    KSW_FATAL("[ovActorBase] Function %s is not implemented by %s.", name, actorName);
}

// The message carries the command group and not the operation: StartJump and IsJumpReady both
// report "Jump", so the call stack is needed to tell them apart.
void ovActorBase::FatalType(const char* type) const
{
    ovCreatureBase* creature = const_cast<ovActorBase*>(this)->GetCreature();
    const char* actorName = creature != nullptr ? creature->GetActorName().c_str() : "";
    KSW_FATAL("[ovActorBase] Command Type %s is not implemented by %s.", type, actorName);
}

bool ovActorBase::WasHurtLastFrame() const
{
    // FatalFunction is declared noreturn, which is why this and the other fatal defaults with a
    // return type have no return statement.
    FatalFunction("WasHurtLastFrame");
}

float ovActorBase::GetMaxVelocity()
{
    return 0.0f;
}

void ovActorBase::TeleportCollisionNode()
{
    if (bkAnimationActor* actor = GetActor())
        plxCollisionNode::TeleportAll(actor);
    // The default GetHeightMapHelper is fatal rather than null. A kind without a helper must
    // override it to return null, or the program ends here after its collision nodes have already
    // been moved.
    if (ovSceneNodeHeightMapHelper* helper = GetHeightMapHelper())
    {
        helper->Calibrate();
        helper->NormaliseToGround();
    }
}

void ovActorBase::TeleportIn(ovTeleportInType) {}

bool ovActorBase::IsTeleporting() const
{
    return false;
}

void ovActorBase::SetGlobalSpeedScale(float)
{
    FatalFunction("SetGlobalSpeedScale");
}

float ovActorBase::GetGlobalSpeedScale()
{
    FatalFunction("GetGlobalSpeedScale");
}

ovSceneNodeHeightMapHelper* ovActorBase::GetHeightMapHelper()
{
    FatalFunction("GetHeightMapHelper");
}

float ovActorBase::GetDefaultTurnRate()
{
    FatalFunction("GetDefaultTurnRate");
}

float ovActorBase::GetDefaultSpeed()
{
    FatalFunction("GetDefaultSpeed");
}

void ovActorBase::MoveCommand(const mlVector3D& target, float, float)
{
    // The call is virtual, so an override of StartMove is reached from here as well. Both unnamed
    // floats are dropped, and a kind that needs them has to override MoveCommand itself.
    StartMove(target);
}

bool ovActorBase::IsMoving()
{
    // Although it is only a query, this is fatal for a kind that does not override IsMoveActive.
    return IsMoveActive();
}

bool ovActorBase::IsMoveCommandReady()
{
    return IsMoveReady();
}

// These three share one name, so a derived class that declares only one of them hides the other
// two from calls made through the derived type.
void ovActorBase::SetActorInterest(const mlVector3D&) {}
void ovActorBase::SetActorInterest(const mlQuaternion&) {}
void ovActorBase::SetActorInterest(const spSceneNode*) {}

float ovActorBase::GetActorInterestOffset()
{
    // Setting an interest is silently ignored by default, but asking for its offset is not.
    FatalFunction("GetActorInterestOffset");
}

ovActorInterestPointInfo2Wrapper* ovActorBase::GetHeadInterestControl()
{
    FatalFunction("GetHeadInterestControl");
}

// A kind that attacks through this needs both GetTargetControl and StartAttack overridden.
// Returning null from GetTargetControl is the way to say that an attack has no aim, as the default
// is fatal.
void ovActorBase::AttackCommand(int attack, const mlVector3D& target)
{
    // An attack without a control of its own starts unaimed.
    if (ovActorInterestPointInfo2Wrapper* control = GetTargetControl(attack))
        control->SetInterest(target);
    // Started last, so that the control already holds the target when the attack begins.
    StartAttack(attack);
}

void ovActorBase::IdleCommand()
{
    FatalFunction("IdleCommand");
}

bool ovActorBase::GetFirstTargetPosition(mlVector3D&)
{
    FatalFunction("GetFirstTargetPosition");
}

bool ovActorBase::GetNextTargetPosition(mlVector3D&)
{
    FatalFunction("GetNextTargetPosition");
}

void ovActorBase::StopAllCommands()
{
    FatalFunction("StopAllCommands");
}

bool ovActorBase::IsAnyCommandActive()
{
    // The groups are not polled for an answer; a kind has to combine its own commands.
    FatalFunction("IsAnyCommandActive");
}

// Command groups.

void ovActorBase::SetAlert(bool, bool)
{
    FatalType("Alert");
}

bool ovActorBase::IsAlert()
{
    return false;
}

void ovActorBase::StartAlert()
{
    FatalType("Alert");
}

ovAlertBase* ovActorBase::GetAlertControl()
{
    FatalType("Alert");
}

void ovActorBase::StopAlert()
{
    FatalType("Alert");
}

bool ovActorBase::IsAlertActive()
{
    return false;
}

bool ovActorBase::IsAlertReady()
{
    // Unlike IsAlert and IsAlertActive, which can be asked of a body without alert support, this
    // one ends the program.
    FatalType("Alert");
}

void ovActorBase::StartSpecific(int)
{
    FatalType("Specific");
}

void ovActorBase::StopSpecific(int)
{
    FatalType("Specific");
}

bool ovActorBase::IsSpecificActive(int)
{
    FatalType("Specific");
}

bool ovActorBase::IsSpecificReady(int)
{
    FatalType("Specific");
}

void ovActorBase::StartMove(const mlVector3D&)
{
    FatalType("Move");
}

void ovActorBase::StopMove()
{
    FatalType("Move");
}

bool ovActorBase::IsMoveActive()
{
    FatalType("Move");
}

bool ovActorBase::IsMoveReady()
{
    FatalType("Move");
}

float ovActorBase::HowCloseAreWeToOurMoveCommandPositionSquared()
{
    FatalType("Move");
}

void ovActorBase::StartAttack(int)
{
    FatalType("Attack");
}

ovActorInterestPointInfo2Wrapper* ovActorBase::GetTargetControl(int)
{
    FatalType("Attack");
}

int ovActorBase::GetAttackNumber(int)
{
    // Returned for any option, so a caller cannot tell this default from an override that answers
    // 0.
    return 0;
}

void ovActorBase::StopAttack(int)
{
    FatalType("Attack");
}

bool ovActorBase::IsAttackActive(int)
{
    FatalType("Attack");
}

bool ovActorBase::IsAttackReady(int)
{
    FatalType("Attack");
}

bool ovActorBase::IsTrackingAttack(int)
{
    // Can be asked for any attack, even on a kind where IsAttackActive would be fatal.
    return false;
}

void ovActorBase::StartJump()
{
    FatalType("Jump");
}

void ovActorBase::StopJump()
{
    FatalType("Jump");
}

bool ovActorBase::IsJumpActive()
{
    FatalType("Jump");
}

bool ovActorBase::IsJumpReady()
{
    FatalType("Jump");
}

void ovActorBase::StartEvade(bool)
{
    FatalType("Evade");
}

void ovActorBase::StopEvade()
{
    FatalType("Evade");
}

bool ovActorBase::IsEvadeActive()
{
    FatalType("Evade");
}

bool ovActorBase::IsEvadeReady()
{
    FatalType("Evade");
}

void ovActorBase::StartSquat()
{
    FatalType("Squat");
}

void ovActorBase::StopSquat()
{
    FatalType("Squat");
}

bool ovActorBase::IsSquatActive()
{
    FatalType("Squat");
}

bool ovActorBase::IsSquatReady()
{
    FatalType("Squat");
}

void ovActorBase::StartStandup()
{
    FatalType("Standup");
}

void ovActorBase::StopStandup()
{
    FatalType("Standup");
}

bool ovActorBase::IsStandupActive()
{
    FatalType("Standup");
}

bool ovActorBase::IsStandupReady()
{
    FatalType("Standup");
}

void ovActorBase::StartAmbush(bool)
{
    FatalType("Ambush");
}

void ovActorBase::StopAmbush(bool)
{
    FatalType("Ambush");
}

bool ovActorBase::IsAmbushActive(bool)
{
    FatalType("Ambush");
}

bool ovActorBase::IsAmbushReady(bool)
{
    FatalType("Ambush");
}

void ovActorBase::StartTurnOnSpot(bool)
{
    FatalType("TurnOnSpot");
}

void ovActorBase::StopTurnOnSpot()
{
    FatalType("TurnOnSpot");
}

ovActorInterestPointInfo2Wrapper* ovActorBase::GetTurnOnSpotControl()
{
    FatalType("TurnOnSpot");
}

bool ovActorBase::IsTurnOnSpotActive()
{
    FatalType("TurnOnSpot");
}

bool ovActorBase::IsTurnOnSpotReady()
{
    FatalType("TurnOnSpot");
}

void ovActorBase::StartIdle(ActorIdleType)
{
    FatalType("Idle");
}

void ovActorBase::StopIdle()
{
    FatalType("Idle");
}

bool ovActorBase::IsIdleActive()
{
    FatalType("Idle");
}

bool ovActorBase::IsIdleReady()
{
    FatalType("Idle");
}

// The waiting idle is reported as an idle.
void ovActorBase::StartWaitingIdle()
{
    FatalType("Idle");
}

void ovActorBase::StopWaitingIdle(bool)
{
    // Gives the same "Idle" text as StopIdle, so the message alone does not show which idle was
    // asked for.
    FatalType("Idle");
}

bool ovActorBase::IsWaitingIdleActive()
{
    FatalType("Idle");
}

bool ovActorBase::IsWaitingIdleReady()
{
    FatalType("Idle");
}

void ovActorBase::StartReload()
{
    FatalType("Reload");
}

void ovActorBase::StopReload()
{
    FatalType("Reload");
}

bool ovActorBase::IsReloadActive()
{
    FatalType("Reload");
}

bool ovActorBase::IsReloadReady()
{
    FatalType("Reload");
}

void ovActorBase::PrepareInterface(ovCutSceneInterface*) {}
// These hooks are empty rather than fatal because the collision handler calls them for each
// contact; a fatal default would end the program at the first touch of a kind that has no reaction
// of its own.
void ovActorBase::DoHandleCollisionNormalisation(plxCollisionNode*, const mlVector3D&) {}
void ovActorBase::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData*) {}
void ovActorBase::DoHandleWorldCollision(plxCollisionNode::WorldCollisionData*) {}
