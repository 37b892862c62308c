#pragma once
// Damage that stays at a place for a while: a burning patch, the blast of a dying creature, the wall
// of fire. Each volume is an invisible collision node whose user data is the volume itself, a damage
// model that hurts the characters touching it once per simulation step until its time runs out; it
// then goes back to its pool. The pools (spheres and boxes) live from the weapon system's start-up
// to its shutdown; every volume belongs to the one shared LocalDamage weapon.

#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <vector>

class ovCollisionNodeHandler;
class plxCollisionNode;

// The weapon every local-damage volume belongs to; never fired.
class ovLocalDamageWeapon : public ovWeaponBase
{
public:
    ovLocalDamageWeapon() : ovWeaponBase(ovWeaponSystem::WeaponType_LocalDamage) {}
    ~ovLocalDamageWeapon() override = default;
};

class ovLocalDamage : public ovWeaponDamageBase
{
public:
    enum ovLocalDamageType : int32_t
    {
        ovLocalDamageType_Sphere = 0,
        ovLocalDamageType_Box = 1,
    };

    // One request of the sphere form, kept for tests.
    struct Request
    {
        mlVector3D m_position;
        float m_radius;
        float m_duration;
        float m_damagePerSecond;
    };
    // One request of the box form, kept for tests.
    struct BoxRequest
    {
        mlVector3D m_minimum;
        mlVector3D m_maximum;
        float m_lifetime;
        float m_value;
    };

    // An inactive volume of the type: a unit sphere, or the box from (-1, -1, -1) to (1, 1, 1),
    // named "AlienWeaponEntity", with a handler that ignores every contact.
    explicit ovLocalDamage(ovLocalDamageType type);
    ~ovLocalDamage() override;

    // The per-second damage over the simulation steps per second: the damage of one step of contact.
    float GetDamage(const ovWeaponDamageQuery& query) override;

    // The shared weapon, then sphereCount spheres and boxCount boxes.
    static void Startup(int32_t sphereCount, int32_t boxCount);
    // Counts the active volumes' time down; a volume whose time falls below 0 is disabled and
    // detached.
    static void Update(float dt);
    // Deletes the volumes, the pools and the weapon.
    static void Shutdown();

    // The first free sphere, at the position with the radius for the duration; null, nothing
    // changed, when every sphere is active.
    static ovLocalDamage* Occur(const mlVector3D& position, float radius, float duration,
                                float damagePerSecond);
    // The first free box, between the corners (world positions, in any order); null, nothing
    // changed, when every box is active.
    static ovLocalDamage* Occur(const mlVector3D& corner1, const mlVector3D& corner2, float duration,
                                float damagePerSecond);
    // The volume active as the box between the corners: the per-axis minimum and maximum of the two.
    void ActivateBox(const mlVector3D& corner1, const mlVector3D& corner2, float duration,
                     float damagePerSecond);

    bool IsActive() const { return m_active; }
    float GetTimeLeft() const { return m_timeLeft; }
    float GetDamagePerSecond() const { return m_damage; }
    ovLocalDamageType GetType() const { return m_type; }
    plxCollisionNode* GetCollisionNode() const { return m_collisionNode; }

    static ovLocalDamageWeapon* GetLocalDamageWeapon() { return s_localDamageWeapon; }
    static int32_t GetPoolSize(ovLocalDamageType type);

    // Steps since Startup.
    static int32_t GetUpdateCount() { return s_updateCount; }
    // Requests since the last ResetRecord, served or not, and the last of each form.
    static int32_t GetRequestCount() { return s_requestCount; }
    static const Request& GetLastRequest() { return s_lastRequest; }
    static int32_t GetBoxRequestCount() { return s_boxRequestCount; }
    static const BoxRequest& GetLastBoxRequest() { return s_lastBoxRequest; }
    static void ResetRecord()
    {
        s_requestCount = 0;
        s_boxRequestCount = 0;
    }

private:
    using Pool = std::vector<ovLocalDamage*>;

    // Active with the time and damage, in the weapons' partition, drawn when the configuration asks,
    // enabled.
    void Activate(float duration, float damagePerSecond);
    void Deactivate();
    static ovLocalDamage* FirstFree(const Pool* pool);

    bool m_active = false;
    float m_timeLeft = 0.0f;
    float m_damage = 0.0f;
    ovLocalDamageType m_type;
    plxCollisionNode* m_collisionNode;
    ovCollisionNodeHandler* m_collisionHandler;

    static Pool* s_sphereObjectPool;
    static Pool* s_boxObjectPool;
    static ovLocalDamageWeapon* s_localDamageWeapon;
    static int32_t s_updateCount;
    static int32_t s_requestCount;
    static Request s_lastRequest;
    static int32_t s_boxRequestCount;
    static BoxRequest s_lastBoxRequest;
};
