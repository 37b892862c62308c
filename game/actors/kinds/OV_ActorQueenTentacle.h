#pragma once
// One of the Queen's three tentacles, hung from her model: a boss body with its own clips, box,
// weapon and power-up glow. It idles on a looping cycle; when the Queen orders a fling it powers up,
// aims at the player with a lead and flings one projectile. The player's hits on an idle tentacle
// hurt its owner, never the tentacle.

#include "game/actors/OV_ActorBoss.h"

class bkAnimationController;
class ovTentaclePowerupSequence;
class ovWeaponBase;
class ovWeaponFireRequestBase;

class ovActorQueenTentacle : public ovActorBoss
{
public:
    // What a mode is called for.
    enum ModeParam : int32_t
    {
        ModeParam_Enter = 0,
        ModeParam_Exit = 1,
        ModeParam_Update = 2,
    };
    using Mode = void (ovActorQueenTentacle::*)(ModeParam, float);

    enum Clip : int32_t
    {
        Clip_MainCycle,
        Clip_HitSeq,
        Clip_ShootA,
        Clip_Fling,
        Clip_FlingB,
        Clip_IdleA,
        Clip_IdleB,
        Clip_Busted,
        Clip_Count,
    };

    static constexpr float c_maxHealth = 10.0f;
    static constexpr float c_playbackSpeed = 1.6f;
    // Seconds into "FLING" at which the projectile leaves.
    static constexpr float FIRE_TIME = 1.55f;
    static constexpr float s_tweenInTime = 1.2f;
    static constexpr float s_tweenOutTime = 0.6f;
    // The projectile's launch speed and acceleration for the lead.
    static constexpr float c_leadSpeed = 50.0f;
    static constexpr float c_leadAcceleration = 100.0f;
    // The owner's health never falls below this through a tentacle.
    static constexpr float c_ownerLeastHealth = 1.0f;

    // owner: the body whose health the tentacle's hits lower (the Queen); phase: the fraction of the
    // main cycle it starts at.
    ovActorQueenTentacle(ovActorBase* owner, float phase);
    ~ovActorQueenTentacle() override;

    // In play idling, the main cycle at its phase, a weapon lent. Fatal when the weapon manager has no
    // weapon: "Failed to get a weapon for a listed ATTACK for %s weapon type\n".
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    // The glow deleted, the weapon given back, out of play.
    void Uninitialise() override;
    // The glow, then the mode.
    void Update(float seconds) override;
    float GetHealth() const override { return m_health; }
    void SetHealth(float health) override { m_health = health; }
    float GetMaxHealth() const override { return c_maxHealth; }
    bool IsDead() const override { return m_health <= 0.0f; }
    mlVector3D GetPosition() override;
    mlQuaternion GetOrientation() override;
    spSceneNode* GetNode() override;
    int GetTargetPositionCount() override { return 1; }
    // Index 0: the box's world position; any other: false, nothing written.
    bool GetTargetPosition(int index, mlVector3D& out) override;
    bool GetFirstTargetPosition(mlVector3D&) override { return false; }
    bool GetNextTargetPosition(mlVector3D&) override { return false; }
    void HandleCollisionNormalisation(plxCollisionNode*, const mlVector3D&) override {}
    // The player's weapon on an idle, living tentacle: a flash, and the owner's health lowered by the
    // damage, never below 1.
    void HandleObjectCollision(plxCollisionNode* node, plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision(plxCollisionNode*, plxCollisionNode::WorldCollisionData*) override {}

    // The old mode's exit, then the new mode's enter.
    void SetMode(Mode mode);
    Mode GetMode() const { return m_mode; }
    void IdleMode(ModeParam param, float seconds);
    void FlingMode(ModeParam param, float seconds);

    // The lead in seconds of a projectile over the distance: d = 50 t + 50 t².
    static float LeadTime(float distance);

    bkAnimationController* GetClip(Clip clip) const { return m_clips[clip]; }
    float GetPhase() const { return m_phase; }
    spSceneNode* GetFireNode() const { return m_fireNode; }
    ovWeaponBase* GetWeapon() const { return m_weapon; }
    bool IsFirePending() const { return m_firePending; }
    void SetFirePending(bool pending) { m_firePending = pending; }
    bool IsFlingTweenOutStarted() const { return m_flingTweenOutStarted; }
    void SetFlingTweenOutStarted(bool started) { m_flingTweenOutStarted = started; }
    int GetSurfacePartition() const { return m_surfacePartition; }
    ovTentaclePowerupSequence* GetPowerupSequence() const { return m_powerupSequence; }

private:
    // Turns the fire node to the lead point of the first player and fires when it can.
    void Fire();

    ovActorBase* m_queen;
    bkAnimationController* m_clips[Clip_Count] = {};
    ovActorBossStaticData* m_tentacleData = nullptr;
    float m_phase;
    float m_health = c_maxHealth;
    Mode m_mode = nullptr;
    spSceneNode* m_fireNode = nullptr;
    spSceneNode* m_bodyNode = nullptr;
    ovWeaponBase* m_weapon = nullptr;
    ovWeaponFireRequestBase* m_fireRequest = nullptr;
    bool m_firePending = false;
    bool m_flingTweenOutStarted = false;
    int m_surfacePartition = 0;
    ovTentaclePowerupSequence* m_powerupSequence = nullptr;
};
