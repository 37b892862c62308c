#pragma once
// The actor kind of most creature bodies: health, death, hurt, alert, placement and target queries,
// the teleport-in entrance and a list of commands updated every step. Each concrete actor builds its
// static-data record and commands, supplies Update and its death command, and maps its command
// groups onto its commands.
//
// A concrete actor is built in two steps: this constructor (an empty body), then, once the record
// exists, PostBaseClassConstructor (the animated model, its collision node and the per-body parts).
// Its destructor calls PreBaseClassDestructor first, then deletes its commands and records.

#include "game/actors/OV_ActorBase.h"
#include "game/effects/OV_CharacterGibSet.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <vector>

class ovCharacterSurfacePropertiesAnimation;
class ovCommandBase;
class ovDeathBase;
class ovDynamicLightingDomainSwitcher;
class ovPlaySoundDelayed;
class ovTeleportInSequence;

// The tuning of a simple actor, filled by the concrete actor, which keeps it for the body's life.
class ovActorSimpleStaticData
{
public:
    const char* m_prototypeName = nullptr;     // "AnimProto_" + kind
    const char* m_sourceSetName = nullptr;     // "AnimSourceSet_" + kind
    const char* m_collisionNodeName = nullptr; // normally "CollGeo_Body"
    const char* m_collisionTypeName = nullptr; // a collision entity kind, e.g. "AlienEntity"
    // Corrections of the collision node's position move the body in x and y.
    bool m_followNormalisation = false;
    // Frozen at time 0 while the body is not alert; may be null.
    const kswString* m_nonAlertPoseController = nullptr;
    // Node whose world placement, with the offset in its frame, gives the target position.
    const kswString* m_targetNodeName = nullptr;
    mlVector3D m_targetOffset{0.0f, 0.0f, 0.0f};
    // No shadow when not above 0.
    float m_blobShadowRadius = 0.0f;
    // 24 or 10: no teleport-in effect.
    ovSurfaceParticleTestManager::SurfaceParticleObject m_teleportSurfaceObject =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    ovCharacterGibSetType m_teleportGibSet = ovCharacterGibSetType_Default;
    // Played after a random delay of up to a second when the body comes in alert; None: no sound.
    ovSoundList::soundIDlist m_alertSound = ovSoundList::None;
};

class ovActorSimple : public ovActorBase
{
public:
    // Not usable until PostBaseClassConstructor: no model, dead, alert, health 0.
    ovActorSimple();
    // Deletes the alert sound command, the model with its whole tree and the height-map helper.
    ~ovActorSimple() override;

    // Puts the body into play for the creature. Fatal: "[ovActorSimple::Initialise] already
    // initialised\n", "[ovActorSimple::Initialise] no creature\n", and "[ovActorSimple::Initialise]
    // Actor %s, has not had state blocks compiled." before CompileStateBlocks.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Takes the body out of play: commands stopped, dead, health 0, model detached and suspended,
    // collision node off. Nothing when not in play.
    void Uninitialise() override;

    float GetHealth() const override { return m_health; }
    // Below 0 stores 0.
    void SetHealth(float health) override;
    float GetMaxHealth() const override { return m_maxHealth; }
    bool IsDead() const override { return m_dead; }
    bool WasHurtLastFrame() const override { return m_hurt; }
    ovCreatureBase* GetCreature() override { return m_creature; }
    void SetActive(bool) override {}
    // The model node's local placement; the origin and identity without one.
    mlVector3D GetPosition() override;
    mlQuaternion GetOrientation() override;
    mlTransform GetTransform() override;
    spSceneNode* GetNode() override;
    bkAnimationActor* GetActor() override { return m_actor; }
    // Not teleporting and health above 0.
    bool ValidTarget() const override;
    int GetTargetPositionCount() override { return 1; }
    // The target node's world placement applied to the offset; the body's position without a target
    // node. Always true.
    bool GetTargetPosition(int index, mlVector3D& out) override;
    // Starts the entrance (a pooled sequence) or, without one, brings the body in at once.
    void TeleportIn(ovTeleportInType type) override;
    // A teleport-in sequence runs.
    bool IsTeleporting() const override;
    void SetGlobalSpeedScale(float scale) override { m_globalSpeedScale = scale; }
    float GetGlobalSpeedScale() override { return m_globalSpeedScale; }
    ovSceneNodeHeightMapHelper* GetHeightMapHelper() override { return m_heightMapHelper; }
    // SnapStop on every command.
    void StopAllCommands() override;
    bool IsAnyCommandActive() override { return AnyCommandActiveOtherThan(nullptr); }
    // Stores the flag; a non-alert pose holds its first frame while not alert.
    void SetAlert(bool alert, bool) override;
    bool IsAlert() override { return m_alert; }
    // No command active and not alert.
    bool IsAlertReady() override;
    // Not teleporting.
    bool IsAttackReady(int) override;
    // With follow-normalisation, a correction of the body's collision node by more than 0.001 in x
    // or y moves the body there in x and y.
    void DoHandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& position) override;

    // Health minus the damage, then hurt.
    virtual void DecrementHealth(float damage);
    virtual void SetDead(bool dead) { m_dead = dead; }
    virtual void SetHurt(bool hurt) { m_hurt = hurt; }
    // Ends a finished teleport-in, then (unless the entrance holds the body) updates every command in
    // list order and clears hurt.
    virtual void UpdateAllCommands(float elapsed);
    // Whether a command of the list other than the given one is active.
    virtual bool AnyCommandActiveOtherThan(ovCommandBase* command);
    virtual bool AnyCommandMoving();
    virtual bool DisableCollisionNodeOnDeath() { return true; }
    // Null here.
    virtual ovDeathBase* GetDeathCommand() { return nullptr; }
    // Starts the death command, or marks the body dead without one.
    virtual void StartDeath();
    virtual void StartDeath(plxCollisionNode::ObjectCollisionData*) { StartDeath(); }
    virtual bool IsDeathActive();
    // Hit reactions: none here.
    virtual void StartHit() {}
    virtual void StopHit() {}
    virtual bool IsHitActive() { return false; }
    virtual bool IsHitReady() { return false; }

    // The second construction step. Fatal: "[ovActorSimple::PostBaseClassConstructor] This startup
    // function should not be called twice.", "ovActorSimple::ovActorSimple no static data\n", and
    // "ovActorSimple::Initialise Failed to find collision node for actor %s, collisionbox %s\n".
    void PostBaseClassConstructor(const ovActorSimpleStaticData* data, bool compileStateBlocks);
    // Lighting domain and surface animation above the model: root, surface animation, switcher, the
    // model's own nodes.
    void CompileStateBlocks();
    // Empties the command list (deleting nothing) and takes the body out of play.
    void PreBaseClassDestructor();
    // Appends unless already listed.
    void AddCommand(ovCommandBase* command);
    // Removes when listed, keeping the order of the others.
    void RemoveCommand(ovCommandBase* command);
    // A player weapon's contact: damage, flash, and the death or a hit reaction.
    void ProcessWeaponHit(plxCollisionNode::ObjectCollisionData* contact);
    void CollisionNodeSetStationary(bool stationary);
    ovCharacterSurfacePropertiesAnimation* GetSurfacePropertiesAnimation() { return m_surfaceAnimation; }

    plxCollisionNode* GetCollisionNode() const override { return m_collisionNode; }
    const std::vector<ovCommandBase*>& GetCommands() const { return m_commands; }
    bool IsInitialised() const { return m_initialised; }
    ovPlaySoundDelayed* GetAlertSoundCommand() const { return m_alertSoundCommand; }

private:
    // The body enters: shadow, collision node on, the alert sound.
    void FinishTeleportIn();

    bkAnimationActor* m_actor = nullptr;
    spSceneNode* m_targetNode = nullptr;
    const ovActorSimpleStaticData* m_staticData = nullptr;
    bool m_initialised = false;
    ovCreatureBase* m_creature = nullptr;
    plxCollisionNode* m_collisionNode = nullptr;
    float m_globalSpeedScale = 0.0f;
    float m_health = 0.0f;
    float m_maxHealth = 0.0f;
    bool m_dead = true;
    bool m_alert = true;
    bool m_hurt = false;
    ovSceneNodeHeightMapHelper* m_heightMapHelper = nullptr;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    ovDynamicLightingDomainSwitcher* m_lightingSwitcher = nullptr;
    std::vector<ovCommandBase*> m_commands;
    bool m_teleportHold = false;
    ovTeleportInSequence* m_teleportInSequence = nullptr;
    bool m_stateBlocksCompiled = false;
    ovPlaySoundDelayed* m_alertSoundCommand = nullptr;
};
