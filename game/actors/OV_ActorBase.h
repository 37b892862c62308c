#pragma once
// The abstract body of a creature. The creature drives its body only through this interface; each
// actor kind implements the operations its creatures use. The harmless queries default to nothing,
// false or zero; every other operation defaults to a fatal error that names the operation and the
// creature, so a creature asking its body for something it cannot do stops with a clear message.
//
// The actor's collision handler passes every contact of the body's collision node to the actor
// first and then to its creature (when it has one).

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_TypeInfo.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationActor;
class ovActorBase;
class ovActorInterestPointInfo2Wrapper;
class ovAlertBase;
class ovCreatureBase;
class ovCutSceneInterface;
class ovSceneNodeHeightMapHelper;
class spSceneNode;

// Kinds of teleport-in entrance; the effect sequences give the values.
enum ovTeleportInType : int32_t;

// Which idle set an idle command draws from.
enum ActorIdleType : int32_t
{
    ActorIdle_Alert = 0,
    ActorIdle_Relaxed = 1,
    ActorIdle_Both = 2,
    ActorIdle_MatchAlertness = 3,
};

// Forwards the contacts of an actor's collision node to the actor, then to its creature.
class ovActorBaseCollisionHandler : public ovCollisionNodeHandler
{
public:
    explicit ovActorBaseCollisionHandler(ovActorBase* owner) : m_owner(owner) {}

    void HandleCollisionNormalisation_Internal(plxCollisionNode* node, const mlVector3D& position) override;
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;

    ovActorBase* GetOwner() const { return m_owner; }

private:
    ovActorBase* m_owner;
};

class ovActorBase
{
public:
    // Creates the collision handler before any derived part exists.
    ovActorBase();
    virtual ~ovActorBase();
    ovActorBase(const ovActorBase&) = delete;
    ovActorBase& operator=(const ovActorBase&) = delete;

    OV_TYPE_RECORD(ovActorBase)
    // The record of the body's own class, for run-time type tests.
    virtual const ovTypeInfo* GetTypeInfo() const { return &c_typeInfo; }

    // Puts the body into play for the creature at the position and orientation.
    virtual void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                            ovCreatureBase* creature) = 0;
    // Takes the body out of play; it stays in its pool.
    virtual void Uninitialise() = 0;
    // One simulation step while in play.
    virtual void Update(float elapsed) = 0;
    virtual float GetHealth() const = 0;
    virtual void SetHealth(float health) = 0;
    virtual float GetMaxHealth() const = 0;
    virtual bool IsDead() const = 0;
    // Damage taken since the last command update. Fatal here.
    virtual bool WasHurtLastFrame() const;
    virtual ovCreatureBase* GetCreature() = 0;
    virtual void SetActive(bool active) = 0;
    virtual mlVector3D GetPosition() = 0;
    virtual mlQuaternion GetOrientation() = 0;
    virtual mlTransform GetTransform() = 0;
    virtual spSceneNode* GetNode() = 0;
    virtual bkAnimationActor* GetActor() = 0;
    // 0 here.
    virtual float GetMaxVelocity();
    // Moves the collision nodes of the animation actor to their nodes without a sweep, then puts the
    // body on the ground through its height-map helper; each step only when the part exists.
    virtual void TeleportCollisionNode();
    // The body's collision node; null for a kind without one.
    virtual plxCollisionNode* GetCollisionNode() const { return nullptr; }
    virtual bool ValidTarget() const = 0;
    virtual int GetTargetPositionCount() = 0;
    virtual bool GetTargetPosition(int index, mlVector3D& out) = 0;
    // Starts the entrance effect; nothing here.
    virtual void TeleportIn(ovTeleportInType type);
    // False here.
    virtual bool IsTeleporting() const;
    // The following operations, up to the command groups, are fatal here.
    virtual void SetGlobalSpeedScale(float scale);
    virtual float GetGlobalSpeedScale();
    virtual ovSceneNodeHeightMapHelper* GetHeightMapHelper();
    virtual float GetDefaultTurnRate();
    virtual float GetDefaultSpeed();
    // StartMove with the target; the two floats are not used.
    virtual void MoveCommand(const mlVector3D& target, float, float);
    // IsMoveActive.
    virtual bool IsMoving();
    // IsMoveReady.
    virtual bool IsMoveCommandReady();
    // Nothing here.
    virtual void SetActorInterest(const mlVector3D& position);
    virtual void SetActorInterest(const mlQuaternion& orientation);
    virtual void SetActorInterest(const spSceneNode* node);
    virtual float GetActorInterestOffset();
    virtual ovActorInterestPointInfo2Wrapper* GetHeadInterestControl();
    // Aims the attack's target control at the target (when it has one), then StartAttack.
    virtual void AttackCommand(int attack, const mlVector3D& target);
    virtual void IdleCommand();
    virtual bool GetFirstTargetPosition(mlVector3D& out);
    virtual bool GetNextTargetPosition(mlVector3D& out);
    virtual void StopAllCommands();
    virtual bool IsAnyCommandActive();

    // Command groups: start, stop, is-active and is-ready of each command type; fatal here unless
    // said otherwise.
    virtual void SetAlert(bool alert, bool);
    // False here.
    virtual bool IsAlert();
    virtual void StartAlert();
    // The alert command that StartAlert plays.
    virtual ovAlertBase* GetAlertControl();
    virtual void StopAlert();
    // False here.
    virtual bool IsAlertActive();
    virtual bool IsAlertReady();
    virtual void StartSpecific(int specific);
    virtual void StopSpecific(int specific);
    virtual bool IsSpecificActive(int specific);
    virtual bool IsSpecificReady(int specific);
    virtual void StartMove(const mlVector3D& target);
    virtual void StopMove();
    virtual bool IsMoveActive();
    virtual bool IsMoveReady();
    virtual float HowCloseAreWeToOurMoveCommandPositionSquared();
    virtual void StartAttack(int attack);
    virtual ovActorInterestPointInfo2Wrapper* GetTargetControl(int attack);
    // 0 here.
    virtual int GetAttackNumber(int option);
    virtual void StopAttack(int attack);
    virtual bool IsAttackActive(int attack);
    virtual bool IsAttackReady(int attack);
    // False here.
    virtual bool IsTrackingAttack(int attack);
    virtual void StartJump();
    virtual void StopJump();
    virtual bool IsJumpActive();
    virtual bool IsJumpReady();
    virtual void StartEvade(bool);
    virtual void StopEvade();
    virtual bool IsEvadeActive();
    virtual bool IsEvadeReady();
    virtual void StartSquat();
    virtual void StopSquat();
    virtual bool IsSquatActive();
    virtual bool IsSquatReady();
    virtual void StartStandup();
    virtual void StopStandup();
    virtual bool IsStandupActive();
    virtual bool IsStandupReady();
    virtual void StartAmbush(bool);
    virtual void StopAmbush(bool);
    virtual bool IsAmbushActive(bool);
    virtual bool IsAmbushReady(bool);
    virtual void StartTurnOnSpot(bool);
    virtual void StopTurnOnSpot();
    virtual ovActorInterestPointInfo2Wrapper* GetTurnOnSpotControl();
    virtual bool IsTurnOnSpotActive();
    virtual bool IsTurnOnSpotReady();
    virtual void StartIdle(ActorIdleType type);
    virtual void StopIdle();
    virtual bool IsIdleActive();
    virtual bool IsIdleReady();
    virtual void StartWaitingIdle();
    virtual void StopWaitingIdle(bool);
    virtual bool IsWaitingIdleActive();
    virtual bool IsWaitingIdleReady();
    virtual void StartReload();
    virtual void StopReload();
    virtual bool IsReloadActive();
    virtual bool IsReloadReady();

    // Registers the body's cut-scene functions; nothing here.
    virtual void PrepareInterface(ovCutSceneInterface* cutSceneInterface);
    // Whether the body's controllers stay as they are when a cut-scene gives the body back (bipeds
    // and bosses run their own); other bodies are stopped at time 0.
    virtual bool KeepsAnimationAfterCutScene() const { return false; }
    // The body's own reactions to its contacts, before the creature's; nothing here.
    virtual void DoHandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& position);
    virtual void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data);
    virtual void DoHandleWorldCollision(plxCollisionNode::WorldCollisionData* data);

    // Handed to the body's collision node by the actor kind.
    ovActorBaseCollisionHandler* GetCollisionHandler() const { return m_collisionHandler; }

private:
    // "[ovActorBase] Function <name> is not implemented by <actor name>." and the program ends.
    [[noreturn]] void FatalFunction(const char* name) const;
    // "[ovActorBase] Command Type <type> is not implemented by <actor name>." and the program ends.
    [[noreturn]] void FatalType(const char* type) const;

    ovActorBaseCollisionHandler* m_collisionHandler;
};
