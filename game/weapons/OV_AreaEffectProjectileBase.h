#pragma once
// Thrown projectiles that fly like any other and then go off into an area effect: a short-lived
// effect at a fixed point with its own timing logic, visual and, optionally, damage model. The
// concrete projectile builds its area effect once; every shot of that pooled projectile reuses it.
//
// In the prototype file an area-effect projectile's record is the projectile's own blocks (logic,
// visual, damage) followed by the area effect's: its visual's, its logic's and its damage's, each
// only when the part exists.

#include "game/weapons/OV_AreaEffectWeaponVisualBase.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_ProjectileCollisionHandler.h"

#include <cstdint>

class ovWeaponDamageBase;
class ovWeaponDamageStaticData;

// The timing of an area effect: it counts its elapsed time; subclasses say when it ends.
class ovAreaEffectLogicBase
{
public:
    ovAreaEffectLogicBase() = default;
    // Virtual: area effects delete their logic through this base.
    virtual ~ovAreaEffectLogicBase() = default;
    ovAreaEffectLogicBase(const ovAreaEffectLogicBase&) = delete;
    ovAreaEffectLogicBase& operator=(const ovAreaEffectLogicBase&) = delete;

    // Elapsed time back to 0.
    virtual void Setup() { m_elapsedTime = 0.0f; }
    // Adds dt; true here.
    virtual bool Update(float dt)
    {
        m_elapsedTime += dt;
        return true;
    }
    // The record of the level (not owned).
    virtual void SetStaticData(ovAreaEffectLogicStaticData* data) { m_staticData = data; }
    // A new empty record of the logic's kind; the caller owns it.
    virtual ovAreaEffectLogicStaticData* GetStaticStruct() = 0;
    virtual float GetRadius() const = 0;

    ovAreaEffectLogicStaticData* GetStaticData() const { return m_staticData; }
    float GetElapsedTime() const { return m_elapsedTime; }

protected:
    ovAreaEffectLogicStaticData* m_staticData = nullptr;
    float m_elapsedTime = 0.0f;
};

// An area effect's records, each owned and null when the part does not exist.
class ovAreaEffectStaticData
{
public:
    ovAreaEffectStaticData() = default;
    virtual ~ovAreaEffectStaticData();
    ovAreaEffectStaticData(const ovAreaEffectStaticData&) = delete;
    ovAreaEffectStaticData& operator=(const ovAreaEffectStaticData&) = delete;

    // Visual, logic and damage records in that order, each only when present; one that answers
    // false takes its defaults and the next is read all the same. False when any answered false.
    virtual bool Serialise(hrSerialiser& s);

    ovAreaEffectWeaponVisualStaticData* m_visual = nullptr;
    ovAreaEffectLogicStaticData* m_logic = nullptr;
    ovWeaponDamageStaticData* m_damage = nullptr;
};

class ovAreaEffectBase
{
public:
    ovAreaEffectBase() = default;
    // Deletes the visual, the logic and the damage model.
    virtual ~ovAreaEffectBase();
    ovAreaEffectBase(const ovAreaEffectBase&) = delete;
    ovAreaEffectBase& operator=(const ovAreaEffectBase&) = delete;

    // Starts at the point: the logic's Setup when there is a logic.
    virtual void Occur(const mlVector3D& position);
    // True while the area effect runs.
    virtual bool Update(float dt) = 0;
    // Nothing here.
    virtual void Render() const {}
    // A new record set of the parts that exist; the caller owns it.
    virtual ovAreaEffectStaticData* GetStaticStruct();
    // Points each existing part at its record.
    virtual void SetStaticData(ovAreaEffectStaticData* data);
    // The damage model's owner weapon, when there is a damage model.
    virtual void SetOwnerWeapon(ovWeaponBase* weapon);

    ovAreaEffectWeaponVisualBase* GetVisual() const { return m_visual; }
    ovAreaEffectLogicBase* GetLogic() const { return m_logic; }
    ovWeaponDamageBase* GetDamage() const { return m_damage; }

protected:
    ovAreaEffectWeaponVisualBase* m_visual = nullptr;
    ovAreaEffectLogicBase* m_logic = nullptr;
    ovWeaponDamageBase* m_damage = nullptr;
};

// The projectile's records followed by the area effect's.
class ovAreaEffectProjectileStaticData : public ovWeaponProjectileStaticData
{
public:
    ~ovAreaEffectProjectileStaticData() override;
    // The projectile's records, then the area effect's on the same stream; false when any failed.
    bool Serialise(hrSerialiser& s) override;

    ovAreaEffectStaticData* m_areaEffect = nullptr;
};

class ovAreaEffectProjectileBase : public ovProjectileBase
{
public:
    enum AreaEffectState : int32_t
    {
        AreaEffectState_Idle = 0,
        AreaEffectState_InFlight = 1,
        AreaEffectState_GoneOff = 2,
    };

    ovAreaEffectProjectileBase() = default;
    // Deletes the area effect.
    ~ovAreaEffectProjectileBase() override;

    // The projectile's launch, in flight; the flying projectile carries no damage (null user data);
    // the area effect's damage gets the owner weapon.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The projectile's, then idle.
    void Cleanup() override;
    // In flight the visual at the logic's place; otherwise the area effect.
    void Render() override;
    // In flight the projectile's step; a flight that ends goes off where the logic is and stays on
    // (true). Gone off: the area effect's step, false once it has run out.
    bool Update(float dt) override;
    // As the projectile base's, with an area-effect handler when none is given, and the node's volume
    // never drawn.
    void CreateCollisionData(const kswString& collisionType,
                             ovProjectileCollisionHandler* handler = nullptr) override;
    ovWeaponProjectileStaticData* GetStaticDataStruct() override;
    void ConstructFromStaticData(ovWeaponProjectileStaticData* data) override;

    // Goes off at the point: collision off, the area effect started there. Nothing without one.
    void TriggerAreaEffect(const mlVector3D& position);

    AreaEffectState GetAreaEffectState() const { return m_areaEffectState; }
    ovAreaEffectBase* GetAreaEffect() const { return m_areaEffect; }

protected:
    ovAreaEffectBase* m_areaEffect = nullptr;
    AreaEffectState m_areaEffectState = AreaEffectState_Idle;
};

// Sets the projectile off where it touches: the world anywhere, an object unless it is the thrower or
// an incidental object.
class ovAreaEffectProjectileCollisionHandler : public ovProjectileCollisionHandler
{
public:
    // Collision identifier of incidental objects, which never set a projectile off.
    static constexpr int c_incidentalType = 128;

    explicit ovAreaEffectProjectileCollisionHandler(ovAreaEffectProjectileBase* projectile)
        : ovProjectileCollisionHandler(projectile, true)
    {
    }
    ~ovAreaEffectProjectileCollisionHandler() override = default;

    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;

private:
    void GoOffAt(const mlVector3D& position);
};
