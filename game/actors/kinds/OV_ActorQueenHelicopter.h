#pragma once
// The helicopter of the Queen's arena: a boss body without a box, health or targets that flies its
// "CIRCLE" clip, spins its two rotors in code and carries a looping engine sound that follows it.
// The Queen makes it, puts it into play with herself, updates it and deletes it.

#include "game/actors/OV_ActorBoss.h"

#include <cstdint>

class bkAnimationController;
class bkAnimationControllerProcedural;
class bkAnimationProcedural;
class ovDynamicLightingDomainSwitcher;

class ovActorQueenHelicopter : public ovActorBoss
{
public:
    // Degrees a second, both rotors.
    static constexpr float rotorSpeedDegrees = 720.0f;
    // The engine sound's least distance.
    static constexpr float c_engineMinDistance = 10.0f;

    // Built without a box; the handler made here.
    ovActorQueenHelicopter();
    ~ovActorQueenHelicopter() override;

    // In play: the circle clip looping from 0, the rotors at rest, the engine sound due at the next
    // update, the model in the creatures' lighting domain. Fatal without a "CIRCLE" clip: "[ovActor
    // QueenHelicopter::Initialise] No CIRCLE animation for %s\n".
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    // Out of play; the engine sound stopped. Fatal without the looping sound player.
    void Uninitialise() override;
    // Turns the rotors and starts or moves the engine sound. Fatal without the looping sound player:
    // "ovLoopingSoundPlayer not instantiated!!\n".
    void Update(float seconds) override;
    float GetHealth() const override { return 1.0f; }
    void SetHealth(float) override {}
    float GetMaxHealth() const override { return 1.0f; }
    bool IsDead() const override { return false; }
    // The actor's local placement; the origin and identity without one.
    mlVector3D GetPosition() override;
    mlQuaternion GetOrientation() override;
    spSceneNode* GetNode() override;
    int GetTargetPositionCount() override { return 0; }
    bool GetTargetPosition(int, mlVector3D&) override { return false; }
    bool GetFirstTargetPosition(mlVector3D&) override { return false; }
    bool GetNextTargetPosition(mlVector3D&) override { return false; }
    void HandleCollisionNormalisation(plxCollisionNode*, const mlVector3D&) override {}
    void HandleObjectCollision(plxCollisionNode*, plxCollisionNode::ObjectCollisionData*) override {}
    void HandleWorldCollision(plxCollisionNode*, plxCollisionNode::WorldCollisionData*) override {}

    float GetRotorAngle() const { return m_rotorAngle; }
    void SetRotorAngle(float angle) { m_rotorAngle = angle; }
    uint32_t GetEngineVoice() const { return m_engineVoice; }
    bkAnimationController* GetCircleController() const { return m_circleController; }
    bkAnimationControllerProcedural* GetMainRotorController() const { return m_mainRotorController; }
    bkAnimationControllerProcedural* GetRearRotorController() const { return m_rearRotorController; }
    ovDynamicLightingDomainSwitcher* GetLightingSwitcher() const { return m_lightingSwitcher; }

private:
    bkAnimationController* m_circleController = nullptr;
    bkAnimationControllerProcedural* m_mainRotorController = nullptr;
    bkAnimationControllerProcedural* m_rearRotorController = nullptr;
    float m_rotorAngle = 0.0f;
    ovActorBossStaticData* m_helicopterData = nullptr;
    uint32_t m_engineVoice = 0xFFFFFFFFu;
    // The rotors' sources, owned: the actor keeps only their controllers.
    bkAnimationProcedural* m_rotorSources[2] = {};
    // In the actor's tree; made once.
    ovDynamicLightingDomainSwitcher* m_lightingSwitcher = nullptr;
};
