#pragma once
// A spawner with an animated portal on the ground that the player's shots can destroy. It spawns its
// links as a spawner does, always with teleport-in type 3, hiding its effect geometry for 2.25 s at
// each spawn. Once its cycles are used up it stays open and fires "EventWhenAllDead" at every step.
// Shot below zero health it bursts in a creature death explosion, kills the links still teleporting in,
// fires its event once more when the explosion is done and dies once its last child has.

#include "game/creatures/OV_CreatureSpawner.h"

class bkAnimationActor;
class bkAnimationController;
class ovAlienExplosionSequence;
class plxCollisionNode;
class spSceneNode;

class ovCreatureDestructiblePortal : public ovCreatureSpawner
{
    OV_CREATURE_TYPE(ovCreatureDestructiblePortal)

public:
    static constexpr int c_effectNodeCount = 9;
    static const char* const c_effectNodeNames[c_effectNodeCount];
    static constexpr float c_defaultHealth = 5.0f;
    // The effect timer's idle value: a tenth of the largest float.
    static constexpr float c_idleTimer = 3.4028235e37f;
    static constexpr float c_openDelay = 0.1f;
    static constexpr float c_spawnHideTime = 2.25f;
    static constexpr int c_teleportInType = 3;

    // The spawner, the model "AnimProto_portal" at the placement with its effect nodes hidden and
    // blended, the health ("Health", 5 by default) times the level's creature-health multiplier, and
    // a disabled box of collision. Fatal without the prototype or its source set.
    explicit ovCreatureDestructiblePortal(const dkObject* placement);
    ~ovCreatureDestructiblePortal() override;

    // The spawner's mode, then the effect timer: the effect nodes show when it runs out.
    void Update(float dt) override;
    // The spawner's start, then shootable, teleport-in type 3, the "active" animation looping and
    // the effect nodes due in 0.1 s.
    void Initialise(ovActorBase* actor) override;
    // The box off; the status is left as it is.
    void Reset() override;
    spSceneNode* GetCollisionNode() const override;
    // 1.0 whatever the health.
    float GetCurrentHealth() const override { return 1.0f; }
    // While the health is not below 0.
    bool ValidTarget() const override { return !(m_health < 0.0f); }
    // The portal's position raised by 0.14, whatever the index.
    bool GetTargetPosition(int index, mlVector3D& out) const override;
    int GetTargetPositionCount() const override { return 1; }

    // Fires "EventWhenAllDead" and stays open, spawning nothing.
    void OutOfCreatures() override;
    // For type 3: the effect nodes hidden for 2.25 s.
    void BeginSpawnEffect(int teleportInType) override;
    // Waits for the explosion to release, then fires "EventWhenAllDead" and waits for the last child.
    void DeathMode(float dt) override;

    // The explosion (when one is free), the death mode, the box off, and every link still teleporting
    // in killed.
    void DestroyMsg();

    float GetHealth() const { return m_health; }
    float GetEffectTimer() const { return m_effectTimer; }
    spSceneNode* GetModel() const;
    bkAnimationController* GetActiveController() const { return m_activeController; }
    const ovAlienExplosionSequence* GetExplosion() const { return m_explosion; }
    // Whether every effect node the model has is visible.
    bool AreEffectNodesShown() const;
    bool IsInDeathMode() const;

protected:
    // The box off, the animation stopped, the effect nodes hidden, then the base's.
    void DoUninitialise() override;
    // A player shot with a damage model takes its damage; below 0 the portal is destroyed.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;

private:
    void ShowEffectNodes(bool show);

    float m_health = c_defaultHealth;
    plxCollisionNode* m_collisionNode = nullptr;
    bkAnimationActor* m_model = nullptr;
    bkAnimationController* m_activeController = nullptr;
    ovAlienExplosionSequence* m_explosion = nullptr;
    float m_effectTimer = c_idleTimer;
};
