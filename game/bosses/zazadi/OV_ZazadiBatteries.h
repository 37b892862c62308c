#pragma once
// The Zazadi arena's machinery: eight wall batteries that rise out of the wall, recharge the Zazadi and
// later fire electricity at the player, one explosion for each that plays when it is destroyed, and the
// main battery that opens for the last stage. The Zazadi makes, updates and orders them; they have no
// creature of their own. Any weapon but the Zidoder wears a wall battery down, the Zidoder heals it,
// and below 0.2 it explodes and stays dead.

#include "game/actors/OV_ActorBoss.h"
#include "game/materials/OV_ModelArchive.h"

#include <cstdint>

class bkAnimationController;
class ovWeaponBase;

class ovActorZazadiBattery;

// The flash and debris of a destroyed battery, hidden when its clip has run.
class ovActorZazadiBatteryExplosion
{
public:
    ovActorZazadiBatteryExplosion(bkAnimationActor* actor, ovActorZazadiBattery* battery);
    virtual ~ovActorZazadiBatteryExplosion();
    ovActorZazadiBatteryExplosion(const ovActorZazadiBatteryExplosion&) = delete;
    ovActorZazadiBatteryExplosion& operator=(const ovActorZazadiBatteryExplosion&) = delete;

    // Hidden at the origin, "battexp" ready to play.
    virtual void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature);
    virtual void Uninitialise() {}
    virtual void Update(float dt);
    virtual float GetHealth() const { return m_health; }
    virtual void SetHealth(float health) { m_health = health; }
    virtual float GetMaxHealth() const { return 10.0f; }
    virtual bool IsDead() const { return m_health <= 0.0f; }

    // Shown with "battexp" from its start.
    void Play();
    bkAnimationActor* GetActor() const { return m_actor; }
    bkAnimationController* GetClip() const { return m_clip; }
    ovActorZazadiBattery* GetBattery() const { return m_battery; }

private:
    bkAnimationActor* m_actor;
    ovActorZazadiBattery* m_battery;
    bkAnimationController* m_clip = nullptr;
    float m_health = 10.0f;
};

class ovActorZazadiBattery : public ovActorBoss
{
public:
    using Mode = void (ovActorZazadiBattery::*)(int param, float dt);
    enum Clip
    {
        Clip_Reveal,
        Clip_ShieldOpen,
        Clip_Busted,
        Clip_Count
    };
    static constexpr float c_maxHealth = 10.0f;
    // Below this a battery explodes; damage stops at the floor.
    static constexpr float c_deadHealth = 0.2f;
    static constexpr float c_healthFloor = 0.01f;
    // The electricity's lead: the player's velocity times the distance over this.
    static constexpr float c_leadSpeed = 40.0f;

    // Built hidden in the owner's parent, turned to its place at pi/4 times the index.
    ovActorZazadiBattery(ovActorBoss* zazadi, int index);
    ~ovActorZazadiBattery() override;

    // The creature is not kept. Fatal: "Failed to get a weapon for %s weapon type\n" and
    // "ovActorBoss::Initialise Failed to find collision node for actor %s, collisionbox %s\n".
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    // The electricity weapon back to its pool.
    void Uninitialise() override;
    void Update(float dt) override;

    float GetHealth() const override { return m_health; }
    void SetHealth(float health) override { m_health = health; }
    float GetMaxHealth() const override { return c_maxHealth; }
    bool IsDead() const override { return m_health <= 0.0f; }
    mlVector3D GetPosition() override;
    mlQuaternion GetOrientation() override;
    spSceneNode* GetNode() override;
    int GetTargetPositionCount() override { return 1; }
    // The fire point while closed or shooting.
    bool GetTargetPosition(int index, mlVector3D& out) override;
    bool GetFirstTargetPosition(mlVector3D&) override { return false; }
    bool GetNextTargetPosition(mlVector3D&) override { return false; }
    // Weapon contacts not of the Zazadi's own: the Zidoder heals, the rest wear it down.
    void HandleObjectCollision(plxCollisionNode* node, plxCollisionNode::ObjectCollisionData* data) override;

    void HiddenMode(int param, float dt);
    void RevealMode(int param, float dt);
    void ClosedMode(int param, float dt);
    void ShootMode(int param, float dt);
    void RechargeZazadiMode(int param, float dt);
    void DeadMode(int param, float dt);
    void SetMode(Mode mode);
    Mode GetMode() const { return m_mode; }

    // Written by the Zazadi before it orders a shot or a recharge.
    float m_shootDelay = 0.0f;
    float m_shootDuration = 0.0f;
    float m_rechargeTime = 0.0f;

    int GetIndex() const { return m_index; }
    int GetStep() const { return m_step; }
    bkAnimationController* GetClip(Clip clip) const { return m_clips[clip]; }
    ovActorZazadiBatteryExplosion* GetExplosion() const { return m_explosion; }
    ovWeaponBase* GetWeapon() const { return m_weapon; }
    spSceneNode* GetFirePoint() const { return m_firePoint; }

private:
    // Entering a mode that moves the shield: the shield from its start at the speed, the timer and step
    // at 0; leaving it: both clips stopped, the shield forward again.
    void ShieldModeEdge(bool enter, float speed);

    ovActorBoss* m_zazadi;
    int m_index;
    ovModelDescription m_model;
    ovActorBossStaticData m_record;
    bkAnimationController* m_clips[Clip_Count] = {};
    ovActorZazadiBatteryExplosion* m_explosion = nullptr;
    float m_health = c_maxHealth;
    Mode m_mode = nullptr;
    spSceneNode* m_firePoint = nullptr;
    ovWeaponBase* m_weapon = nullptr;
    float m_timer = 0.0f;
    int m_step = 0;
};

class ovActorZazadiMainBattery : public ovActorBoss
{
public:
    using Mode = void (ovActorZazadiMainBattery::*)(int param, float dt);

    explicit ovActorZazadiMainBattery(ovActorBoss* zazadi);
    ~ovActorZazadiMainBattery() override;

    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    void Update(float dt) override;

    float GetHealth() const override { return m_health; }
    void SetHealth(float health) override { m_health = health; }
    float GetMaxHealth() const override { return 10.0f; }
    bool IsDead() const override { return m_health <= 0.0f; }
    mlVector3D GetPosition() override;
    mlQuaternion GetOrientation() override;
    spSceneNode* GetNode() override;
    int GetTargetPositionCount() override { return 0; }
    bool GetTargetPosition(int, mlVector3D&) override { return false; }

    void HiddenMode(int param, float dt);
    void RevealMode(int param, float dt);
    void OpenMode(int param, float dt);
    void SetMode(Mode mode);
    Mode GetMode() const { return m_mode; }
    bkAnimationController* GetClip() const { return m_openUp; }

private:
    ovActorBoss* m_zazadi;
    ovModelDescription m_model;
    ovActorBossStaticData m_record;
    bkAnimationController* m_openUp = nullptr;
    Mode m_mode = nullptr;
    float m_health = 10.0f;
};
