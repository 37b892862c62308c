#pragma once
// The body of a walking character that carries its own guns and is driven directly by its creature:
// no command objects, a few named clips and one current mode (a member function run once an update).
// It turns towards an interest while it stands, walks straight at its move target keeping to the
// ground, fires one weapon per listed attack when the attack's clip reaches its trigger time, takes
// damage from the player's weapons only, and plays a hit and a death.
//
// Built in two steps: this constructor leaves it empty; the concrete body fills an
// ovActorBipedStaticData record (which it keeps alive) and calls PostBaseClassConstructor. Its
// destructor calls PreBaseClassDestructor first.

#include "game/actors/OV_ActorBase.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/effects/OV_CharacterGibSet.h"
#include "game/effects/OV_InGameShadowCaster.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"
#include "game/sound/OV_SoundList.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationController;
class ovActorBiped;
class ovActorHeadTrackingControl;
class ovAnimationTimeTrigger;
class ovCharacterSurfacePropertiesAnimation;
class ovWeaponBase;
class ovWeaponFireRequestBase;
struct ovActorHeadTrackingInfo;

// One attack of a biped's record.
struct ovActorBipedAttackData
{
    const char* m_animationName;
    ovWeaponSystem::WeaponType m_weaponType;
    int32_t m_weaponLevel;
    const char* m_muzzleNodeName;
    // Seconds into the clip; negative: every update while the clip plays.
    float m_triggerTime;
    // The attack may start while the body walks.
    bool m_fireWhileMoving;
};

// The running state of one attack.
struct ovActorBipedWeaponInfo
{
    bkAnimationController* m_attackAnimation;
    // Lent by the weapon system while in play; null when the type has no manager.
    ovWeaponBase* m_weapon;
    ovWeaponFireRequestBase* m_fireRequest;
    mlVector3D m_aimPoint;
    spSceneNode* m_muzzleNode;
    // Owned; null without a clip.
    ovAnimationTimeTrigger* m_trigger;
    bool m_fireWhileMoving;
};

// The tuning of a biped, filled and kept by the concrete body. Initialise writes the maximum
// health, speed and turn rate.
class ovActorBipedStaticData
{
public:
    const char* m_prototypeName = nullptr;
    const char* m_sourceSetName = nullptr;
    const char* m_collisionBoxName = nullptr;
    const char* m_collisionTypeName = nullptr;
    // World units a second.
    float m_speed = 0.0f;
    // Radians a second.
    float m_turnRate = 0.0f;
    float m_maxHealth = 0.0f;
    // Clip names; null: none.
    const char* m_walkAnimationName = nullptr;
    const char* m_deathAnimationName = nullptr;
    const char* m_idleAnimationName = nullptr;
    const char* m_hitAnimationName = nullptr;
    // Seconds.
    float m_shortestIdleWait = 0.0f;
    float m_longestIdleWait = 0.0f;
    ovSoundList::soundIDlist m_hitSound = ovSoundList::None;
    ovSoundList::soundIDlist m_deathSound = ovSoundList::None;
    ovSoundList::soundIDlist m_footstepSound = ovSoundList::None;
    ovSoundList::soundIDlist m_idleVoiceSound = ovSoundList::None;
    // Updates; the longest excluded.
    int32_t m_shortestVoiceInterval = 0;
    int32_t m_longestVoiceInterval = 0;
    // Seconds into the walk clip.
    float m_secondFootfallTime = 0.0f;
    float m_firstFootfallTime = 0.0f;
    int32_t m_attackCount = 0;
    const ovActorBipedAttackData* m_attacks = nullptr;
    const ovActorHeadTrackingInfo* m_headTracking = nullptr;
    // The boss surface animation (damage glows) rather than the plain one.
    bool m_bossSurface = false;
    // None: no death explosion.
    ovAlienExplosionType m_explosionType = ovAlienExplosionType_None;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    ovCharacterGibSetType m_gibSetType = ovCharacterGibSetType_Default;
    // None: no blob shadow.
    ovBlobShadowType m_blobShadowKind = ovBlobShadowType_None;
    float m_blobShadowSize = 0.0f;
};

// Hands every contact of the biped's boxes to the biped.
class ovActorBipedCollisionHandler : public ovCollisionNodeHandler
{
public:
    explicit ovActorBipedCollisionHandler(ovActorBiped* biped) : m_biped(biped) {}
    ~ovActorBipedCollisionHandler() override = default;

    void HandleCollisionNormalisation_Internal(plxCollisionNode* node, const mlVector3D& position) override;
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;

private:
    ovActorBiped* m_biped;
};

class ovActorBiped : public ovActorBase
{
public:
    // A mode: run once an update with the frame time.
    using Mode = void (ovActorBiped::*)(float);
    bool KeepsAnimationAfterCutScene() const override { return true; }

    // What the body (or a part of it) turns towards.
    struct ovActorBaseInterestPointInfo
    {
        enum Kind : int32_t
        {
            Kind_None = 0,
            Kind_Position = 1,
            Kind_Orientation = 2,
            Kind_SceneNode = 3,
            Kind_Creature = 4,
        };

        spSceneNode* m_turningNode = nullptr;
        mlVector3D m_position{0.0f, 0.0f, 0.0f};
        mlQuaternion m_orientation = mlQuaternionIdentity;
        const spSceneNode* m_node = nullptr;
        const ovCreatureBase* m_creature = nullptr;
        int32_t m_kind = Kind_None;
    };

    static constexpr float c_targetHeight = 0.7f;
    // How far above the body the ground query starts.
    static constexpr float c_groundProbeHeight = 0.2f;
    static constexpr float c_footstepWindow = 0.1f;

    // Empty and dead; no model until PostBaseClassConstructor.
    ovActorBiped();
    // Releases the shadow and deletes the head tracking, the model with its tree, the collision
    // handler and the flags.
    ~ovActorBiped() override;

    // The second build step. Fatal: "[ovActorBiped::PostBaseClassConstructor] This startup function
    // should not be called twice.", "ovActorBiped::ovActorBiped no static data\n" and
    // "[ovActorBiped::ovActorBase] Failed to find collision node for actor %s, collisionbox %s\n".
    void PostBaseClassConstructor(ovActorBipedStaticData* data);
    // Out of play when still in it; the attack state deleted.
    void PreBaseClassDestructor();

    // In play for the creature: in the creature partition, box registered, health from the
    // creature's placement, weapons lent, standing. Fatal when a listed attack's manager has no free
    // weapon: "Failed to get a weapon for a listed ATTACK for %s weapon type\n".
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    // Weapons given back (and forgotten), box off, model detached and suspended; nothing when not in
    // play.
    void Uninitialise() override;
    // Attacks, footsteps and head while alive, then the mode.
    void Update(float dt) override;
    float GetHealth() const override { return m_health; }
    void SetHealth(float health) override { m_health = health; }
    float GetMaxHealth() const override;
    bool IsDead() const override { return m_dead; }
    ovCreatureBase* GetCreature() override { return m_creature; }
    // On: shown, box on, shadow; off: suspended, hidden, box off, shadow released.
    void SetActive(bool active) override;
    // The model's local placement; the origin and identity without one.
    mlVector3D GetPosition() override;
    mlQuaternion GetOrientation() override;
    mlTransform GetTransform() override;
    spSceneNode* GetNode() override;
    bkAnimationActor* GetActor() override { return m_animationActor; }
    plxCollisionNode* GetCollisionNode() const override { return m_collisionNode; }
    bool ValidTarget() const override { return true; }
    int GetTargetPositionCount() override { return 1; }
    // The position raised by 0.7, whatever the index.
    bool GetTargetPosition(int index, mlVector3D& out) override;
    bool GetFirstTargetPosition(mlVector3D& out) override { return GetTargetPosition(0, out); }
    bool GetNextTargetPosition(mlVector3D&) override { return false; }
    void SetGlobalSpeedScale(float scale) override { m_globalSpeedScale = scale; }
    float GetGlobalSpeedScale() override { return m_globalSpeedScale; }
    float GetDefaultTurnRate() override;
    float GetDefaultSpeed() override;
    // Walks to the target at the record's speed times the speed scale, turning at the record's rate
    // times the turn scale; a target within one step stops a walking body and starts nothing.
    void MoveCommand(const mlVector3D& target, float speedScale, float turnScale) override;
    bool IsMoving() override { return m_moving; }
    // No idle clip, or it does not play.
    bool IsMoveCommandReady() override;
    void SetActorInterest(const mlVector3D& position) override;
    void SetActorInterest(const mlQuaternion& orientation) override;
    // A null node clears the interest.
    void SetActorInterest(const spSceneNode* node) override;
    // Signed yaw in [-pi, pi) from the facing to the interest; 0 without one.
    float GetActorInterestOffset() override;
    // The head tracking is not an interest-point wrapper: null.
    ovActorInterestPointInfo2Wrapper* GetHeadInterestControl() override { return nullptr; }
    // Starts the attack's clip when it is ready.
    void AttackCommand(int attack, const mlVector3D& target) override;
    // Plays the idle clip when there is one.
    void IdleCommand() override;

    bool IsAlert() override { return true; }
    void StartAlert() override {}
    void StopAlert() override {}
    bool IsAlertActive() override { return false; }
    bool IsAlertReady() override { return true; }
    void StartSpecific(int) override {}
    void StopSpecific(int) override {}
    bool IsSpecificActive(int) override { return false; }
    bool IsSpecificReady(int) override { return false; }
    void StartMove(const mlVector3D& target) override { MoveCommand(target, 1.0f, 1.0f); }
    void StopMove() override {}
    bool IsMoveActive() override { return IsMoving(); }
    bool IsMoveReady() override { return IsMoveCommandReady(); }
    // Ground-plane distance squared from the model to the move target.
    float HowCloseAreWeToOurMoveCommandPositionSquared() override;
    void StartAttack(int) override {}
    void StopAttack(int) override {}
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int) override { return nullptr; }
    bool IsAttackActive(int) override { return false; }
    // Not in a hit reaction, a listed attack switched on with a weapon and a clip that does not play,
    // a fire request pending, and allowed to fire while moving or not moving.
    bool IsAttackReady(int attack) override;
    void StartJump() override {}
    void StopJump() override {}
    bool IsJumpActive() override { return false; }
    bool IsJumpReady() override { return false; }
    void StartEvade(bool) override {}
    void StopEvade() override {}
    bool IsEvadeActive() override { return true; }
    bool IsEvadeReady() override { return false; }
    void StartSquat() override {}
    void StopSquat() override {}
    bool IsSquatActive() override { return true; }
    bool IsSquatReady() override { return false; }
    void StartStandup() override {}
    void StopStandup() override {}
    bool IsStandupActive() override { return false; }
    bool IsStandupReady() override { return false; }
    void StartAmbush(bool) override {}
    void StopAmbush(bool) override {}
    bool IsAmbushActive(bool) override { return true; }
    bool IsAmbushReady(bool) override { return false; }
    void StartTurnOnSpot(bool) override {}
    void StopTurnOnSpot() override {}
    ovActorInterestPointInfo2Wrapper* GetTurnOnSpotControl() override { return nullptr; }
    bool IsTurnOnSpotActive() override { return true; }
    bool IsTurnOnSpotReady() override { return false; }
    // Not moving, not in a hit reaction, and an idle clip that does not play.
    bool IsIdleReady() override;

    virtual void SetPosition(mlVector3D position);
    virtual void SetOrientation(mlQuaternion orientation);
    virtual bool IsInHitReactMode() { return false; }
    virtual bool IsAttackReady() { return false; }
    // Each attack in index order.
    virtual void UpdateAttacks();
    // While the attack's clip plays and its weapon is on: at the trigger, aims the muzzle and fires
    // the pending request.
    virtual void UpdateAttack(int attack);
    // The body's own reactions to its contacts, then the creature's.
    virtual void HandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& position);
    // A player weapon's hit: damage, then the hit or the death.
    virtual void HandleObjectCollision(plxCollisionNode::ObjectCollisionData* data);
    virtual void HandleWorldCollision(plxCollisionNode::WorldCollisionData* data);
    // Turns the interest's node one step towards it; true when it faces it.
    virtual bool UpdateInterest(float dt, ovActorBaseInterestPointInfo& interest, float rate);
    virtual void SetMode_IdleMode();
    virtual void SetMode_TakeHitMode();
    virtual void SetMode_DeathMode();
    virtual bool UpdateInterestByPosition(float dt, spSceneNode* node, float rate, const mlVector3D& position);
    virtual bool UpdateInterestByOrientation(float dt, spSceneNode* node, float rate, const mlQuaternion& orientation);
    virtual bool UpdateInterestBySceneNode(float dt, spSceneNode* node, float rate, const spSceneNode* target);
    virtual bool UpdateInterestByCreature(float dt, spSceneNode* node, float rate, const ovCreatureBase* creature);

    void SetMode(Mode mode) { m_mode = mode; }
    Mode GetMode() const { return m_mode; }
    // Walks one step towards the move target and keeps to the ground.
    void DoMovementUpdate(float dt);
    void UpdateFootSteps(float dt);
    // False for an index out of range or without flags; the setter then does nothing.
    bool GetWeaponActive(int attack) const;
    void SetWeaponActive(int attack, bool active);

    void StandingStillMode(float dt);
    void StandingStillMode2(float dt);
    void StandingStillMode3(float dt);
    void StartMovingMode(float dt);
    void MovingMode(float dt);
    void StopMovingMode(float dt);
    void IdleCommandMode(float dt);
    void TakeHitMode(float dt);
    void TakeHitAnimEndMode(float dt);
    void DeathMode(float dt);
    void WaitDeathAnimEndMode(float dt);

    const ovActorBipedStaticData* GetStaticData() const { return m_staticData; }
    bool IsInitialised() const { return m_initialised; }
    const ovActorBaseInterestPointInfo& GetInterest() const { return m_interest; }
    const mlVector3D& GetMoveTarget() const { return m_moveTarget; }
    float GetMoveSpeedScale() const { return m_moveSpeedScale; }
    float GetIdleWait() const { return m_idleWait; }
    int32_t GetIdleVoiceCountdown() const { return m_idleVoiceCountdown; }
    const ovActorBipedWeaponInfo* GetAttack(int attack) const { return m_attacks + attack; }
    ovActorHeadTrackingControl* GetHeadTracking() const { return m_headTracking; }
    ovCharacterSurfacePropertiesAnimation* GetSurfaceAnimation() const { return m_surfaceAnimation; }
    bkAnimationController* GetWalkAnimation() const { return m_walkAnimation; }
    bkAnimationController* GetDeathAnimation() const { return m_deathAnimation; }
    bkAnimationController* GetIdleAnimation() const { return m_idleAnimation; }
    bkAnimationController* GetHitAnimation() const { return m_hitAnimation; }
    ovActorBipedCollisionHandler* GetBipedCollisionHandler() const { return m_bipedCollisionHandler; }

protected:
    // Plays the sound at the position (priority 5); nothing for no sound. Fatal without the one-shot
    // player: "ovOneShotSoundPlayer not instantiated!\n".
    static void PlaySound(ovSoundList::soundIDlist id, const mlVector3D& position);
    // The model's translation, the origin without a transform.
    mlVector3D ActorTranslation() const;
    // Whether game configuration asks for the collision boxes to be drawn.
    static bool RenderNonSceneCollision();
    void DrawIdleVoiceCountdown();
    void NewIdleWait();

    ovActorBipedStaticData* m_staticData = nullptr;
    bkAnimationActor* m_animationActor = nullptr;
    bkAnimationController* m_idleAnimation = nullptr;
    plxCollisionNode* m_collisionNode = nullptr;
    bool m_dead = true;
    float m_health = 0.0f;
    float m_globalSpeedScale = 1.0f;
    bkAnimationController* m_deathAnimation = nullptr;
    bkAnimationController* m_walkAnimation = nullptr;
    ovCreatureBase* m_creature = nullptr;
    bool m_moving = false;
    ovActorBaseInterestPointInfo m_interest;
    Mode m_mode = nullptr;
    ovActorBipedCollisionHandler* m_bipedCollisionHandler = nullptr;
    mlVector3D m_moveTarget{0.0f, 0.0f, 0.0f};
    float m_moveSpeedScale = 0.0f;
    float m_moveTurnScale = 0.0f;
    bool m_initialised = false;
    float m_stepTime = 0.0f;
    int32_t m_idleVoiceCountdown = 0;
    bkAnimationController* m_hitAnimation = nullptr;
    uint8_t* m_weaponActive = nullptr;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    float m_footstepTimer1 = 0.0f;
    float m_footstepTimer2 = 0.0f;
    float m_idleWait = 0.0f;
    float m_idleNoise = 0.0f;
    float m_defaultSpeed = 0.0f;
    float m_defaultTurnRate = 0.0f;
    ovActorBipedWeaponInfo* m_attacks = nullptr;
    ovActorHeadTrackingControl* m_headTracking = nullptr;
};
