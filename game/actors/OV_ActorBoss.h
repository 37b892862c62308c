#pragma once
// The body of a large boss or of one of its attached parts. It owns no command objects: the concrete
// body drives its clips itself, and the generic command operations answer with inert stubs. The base
// holds the common plumbing: the two-step build from an ovActorBossStaticData record (animation
// actor, source set, optional collision box, the boss surface animation at the top of the model),
// putting the body into play and out again, switching it on and off, and passing the contacts of its
// box to three virtual operations.
//
// Built in two steps: this constructor leaves it empty; the concrete body makes its record (which it
// keeps alive) and calls PostBaseClassConstructor once. Its destructor calls PreBaseClassDestructor
// first.

#include "game/actors/OV_ActorBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class ovActorBoss;
class ovBossCharacterSurfacePropertiesAnimation;
class ovModelDescription;

// The names a boss body is built from, made and kept by the concrete body.
struct ovActorBossStaticData
{
    const char* m_prototypeName = nullptr;
    const char* m_sourceSetName = nullptr;
    // The model node that is the collision box.
    const char* m_collisionBoxName = nullptr;
    // The collision entity type the box is given.
    const char* m_collisionTypeName = nullptr;
    // Read only when the prototype has to be loaded through the model archive.
    const ovModelDescription* m_modelDescription = nullptr;
};

// Hands every contact of a boss's box to the boss.
class ovActorBossCollisionHandler : public ovCollisionNodeHandler
{
public:
    explicit ovActorBossCollisionHandler(ovActorBoss* boss) : m_boss(boss) {}
    ~ovActorBossCollisionHandler() override = default;

    void HandleCollisionNormalisation_Internal(plxCollisionNode* node, const mlVector3D& normal) override;
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;

    ovActorBoss* GetBoss() const { return m_boss; }

private:
    ovActorBoss* m_boss;
};

class ovActorBoss : public ovActorBase
{
public:
    // Empty: no actor until PostBaseClassConstructor.
    ovActorBoss();
    bool KeepsAnimationAfterCutScene() const override { return true; }
    // Deletes the animation actor with its tree (box and surface animation), then the handler.
    ~ovActorBoss() override;

    // The second build step. useAnimationManager false: the library's own actor, the prototype loaded
    // through the model archive first when the library lacks it. Fatal: "[ovActorBoss::
    // PostBaseClassConstructor] This startup function should not be called twice.", "ovActorBoss::
    // ovActorBoss no static data\n" and "ovActorBoss::Initialise Failed to find collision node for
    // actor %s, collisionbox %s\n".
    void PostBaseClassConstructor(const ovActorBossStaticData* data, bool useAnimationManager, bool findCollisionBox);
    // Gives a model taken from the model archive back.
    void PreBaseClassDestructor();

    // In the creature partition, clips stopped at weight and speed 1, box registered with the handler,
    // surface reset. Fatal: "ovActorBoss::Initialise already initialised\n" and "ovActorBoss::Initialise
    // no creature\n".
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    // Clips stopped, box off, actor suspended and detached; nothing when not in play.
    void Uninitialise() override;
    ovCreatureBase* GetCreature() override { return m_creature; }
    // On: running and shown, box on; off: frozen and hidden, box off.
    void SetActive(bool active) override;
    // A copy of the actor's local transform; the identity without one.
    mlTransform GetTransform() override;
    bkAnimationActor* GetActor() override { return m_animationActor; }
    plxCollisionNode* GetCollisionNode() const override { return m_collisionNode; }
    bool ValidTarget() const override { return true; }

    void SetGlobalSpeedScale(float scale) override { m_globalSpeedScale = scale; }
    // 1 whatever was stored.
    float GetGlobalSpeedScale() override { return 1.0f; }
    float GetDefaultTurnRate() override { return 0.0f; }
    float GetDefaultSpeed() override { return 0.0f; }
    void MoveCommand(const mlVector3D&, float, float) override {}
    bool IsMoving() override { return false; }
    bool IsMoveCommandReady() override { return true; }
    void SetActorInterest(const mlVector3D&) override {}
    void SetActorInterest(const mlQuaternion&) override {}
    void SetActorInterest(const spSceneNode*) override {}
    float GetActorInterestOffset() override { return 0.0f; }
    ovActorInterestPointInfo2Wrapper* GetHeadInterestControl() override { return nullptr; }
    void AttackCommand(int, const mlVector3D&) override {}
    void IdleCommand() override {}

    void StartSpecific(int) override {}
    void StopSpecific(int) override {}
    bool IsSpecificActive(int) override { return false; }
    bool IsSpecificReady(int) override { return false; }
    void StartMove(const mlVector3D&) override {}
    void StopMove() override {}
    bool IsMoveActive() override { return false; }
    bool IsMoveReady() override { return false; }
    float HowCloseAreWeToOurMoveCommandPositionSquared() override { return 0.0f; }
    void StartAttack(int) override {}
    void StopAttack(int) override {}
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int) override { return nullptr; }
    bool IsAttackActive(int) override { return false; }
    bool IsAttackReady(int) override { return false; }
    void StartJump() override {}
    void StopJump() override {}
    bool IsJumpActive() override { return false; }
    bool IsJumpReady() override { return false; }
    void StartEvade(bool) override {}
    void StopEvade() override {}
    bool IsEvadeActive() override { return false; }
    bool IsEvadeReady() override { return false; }
    void StartSquat() override {}
    void StopSquat() override {}
    bool IsSquatActive() override { return false; }
    bool IsSquatReady() override { return false; }
    void StartStandup() override {}
    void StopStandup() override {}
    bool IsStandupActive() override { return false; }
    bool IsStandupReady() override { return false; }
    void StartAmbush(bool) override {}
    void StopAmbush(bool) override {}
    bool IsAmbushActive(bool) override { return false; }
    bool IsAmbushReady(bool) override { return false; }
    void StartTurnOnSpot(bool) override {}
    void StopTurnOnSpot() override {}
    ovActorInterestPointInfo2Wrapper* GetTurnOnSpotControl() override { return nullptr; }
    bool IsTurnOnSpotActive() override { return false; }
    bool IsTurnOnSpotReady() override { return false; }
    bool IsIdleReady() override { return false; }

    // The body's reactions to the contacts of its box; nothing here.
    virtual void HandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& normal);
    virtual void HandleObjectCollision(plxCollisionNode* node, plxCollisionNode::ObjectCollisionData* data);
    virtual void HandleWorldCollision(plxCollisionNode* node, plxCollisionNode::WorldCollisionData* data);

    const ovActorBossStaticData* GetStaticData() const { return m_staticData; }
    bool IsInitialised() const { return m_initialised; }
    float GetStoredGlobalSpeedScale() const { return m_globalSpeedScale; }
    ovActorBossCollisionHandler* GetBossCollisionHandler() const { return m_bossCollisionHandler; }
    ovBossCharacterSurfacePropertiesAnimation* GetSurfaceAnimation() const { return m_surfaceAnimation; }
    // The client model taken from the model archive; null otherwise.
    spSceneNode* GetModel() const { return m_model; }

protected:
    // Whether game configuration asks for the collision boxes to be drawn.
    static bool RenderNonSceneCollision();

    const ovActorBossStaticData* m_staticData = nullptr;
    bkAnimationActor* m_animationActor = nullptr;
    ovCreatureBase* m_creature = nullptr;
    plxCollisionNode* m_collisionNode = nullptr;
    // One per boss, made on first need (or by a body without a box in its constructor); owned.
    ovActorBossCollisionHandler* m_bossCollisionHandler = nullptr;
    // In the actor's tree.
    ovBossCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    spSceneNode* m_model = nullptr;
    float m_globalSpeedScale = 1.0f;
    bool m_compileStateBlocks = true;
    bool m_initialised = false;
};
