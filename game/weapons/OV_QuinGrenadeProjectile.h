#pragma once
// The player's grenade: a glowing capsule that tumbles as a rigid body and goes off when it touches a
// creature or another object or comes within 0.3 of the ground. It then becomes a splash of plasma
// around a damage sphere of fixed radius that hurts, with the grenade's damage model, whatever
// touches it, for the record's maximum time. Levels 2 and up add a blast wave, 4 and 5 a burst of
// sparks (graphics event 77).
//
// The splash's record, after the grenade's own blocks: the splash visual's (nothing in the file),
// then "QuinGrenadeAreaEffectLogicBlock": "DamageRadius:" (0.025), "MaxActiveTime:" (10 s).

#include "game/core/OV_CollisionManager.h"
#include "game/weapons/OV_AreaEffectProjectileBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class ovQuinGrenadeAreaEffect;
class ovQuinGrenadeAreaEffectVisual;
class plxCollisionNode;

class ovQuinGrenadeAreaEffectLogicStaticData : public ovAreaEffectLogicStaticData
{
public:
    static constexpr float c_defaultDamageRadius = 0.025f;
    static constexpr float c_defaultMaxActiveTime = 10.0f;

    // False only when the stream is bad at entry (nothing read).
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override
    {
        m_damageRadius = c_defaultDamageRadius;
        m_maxActiveTime = c_defaultMaxActiveTime;
    }

    float m_damageRadius = c_defaultDamageRadius;
    float m_maxActiveTime = c_defaultMaxActiveTime;
};

// The splash lasts while its elapsed time is at most the record's maximum.
class ovQuinGrenadeAreaEffectLogic : public ovAreaEffectLogicBase
{
public:
    // Adds dt; true while the elapsed time is at most the maximum active time.
    bool Update(float dt) override;
    ovAreaEffectLogicStaticData* GetStaticStruct() override
    {
        return new ovQuinGrenadeAreaEffectLogicStaticData;
    }
    // The damage radius.
    float GetRadius() const override;
    // Elapsed time over the maximum active time.
    virtual float GetTimeScalar() const;

private:
    const ovQuinGrenadeAreaEffectLogicStaticData& Record() const;
};

// What touches the splash shows an impact wave there; the damage travels in the node's user data.
class ovQuinGrenadeSplashCollisionHandler : public ovCollisionNodeHandler
{
public:
    explicit ovQuinGrenadeSplashCollisionHandler(ovQuinGrenadeAreaEffect* areaEffect)
        : m_areaEffect(areaEffect)
    {
    }
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;

private:
    ovQuinGrenadeAreaEffect* m_areaEffect;
};

class ovQuinGrenadeAreaEffect : public ovAreaEffectBase
{
public:
    static constexpr float c_sparkSpeed = 5.0f;
    static constexpr float c_sparkLife = 0.5f;
    static constexpr int c_sparkCount = 50;

    // The splash logic and visual, and the splash sphere (radius 1, "PlayerWeaponEntity"), registered,
    // out of the scene and disabled.
    explicit ovQuinGrenadeAreaEffect(ovAreaEffectProjectileBase* projectile);
    // Deletes the splash node and its handler, then the parts.
    ~ovQuinGrenadeAreaEffect() override;

    // The splash at the point: the sphere at the damage radius in the weapons partition, enabled and
    // carrying the grenade's damage; the explosion sound; the blast wave and sparks by the grenade's
    // level. Fatal without the one-shot sound player.
    void Occur(const mlVector3D& position) override;
    // The logic's step; the visual follows its time and radius. When it runs out the sphere leaves
    // the scene, disabled, and false.
    bool Update(float dt) override;
    // The visual at the splash point.
    void Render() const override;

    ovQuinGrenadeAreaEffectVisual* GetSplashVisual() const;
    plxCollisionNode* GetSplashNode() const { return m_splashNode; }
    const mlVector3D& GetPosition() const { return m_position; }

private:
    ovAreaEffectProjectileBase* m_projectile;
    plxCollisionNode* m_splashNode;
    ovQuinGrenadeSplashCollisionHandler* m_splashHandler;
    mlVector3D m_position = mlVector3DZero;
};

// The grenade's own contacts: the world and normalisation change nothing (it tumbles on); an object
// sets it off where it touches.
class ovQuinGrenadeProjectileCollisionHandler : public ovProjectileCollisionHandler
{
public:
    explicit ovQuinGrenadeProjectileCollisionHandler(ovAreaEffectProjectileBase* projectile)
        : ovProjectileCollisionHandler(projectile, true)
    {
    }
    void HandleCollisionNormalisation_Internal(plxCollisionNode*, const mlVector3D&) override {}
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData*) override {}
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;
};

class ovQuinGrenadeProjectile : public ovAreaEffectProjectileBase
{
public:
    // Below this height above the ground a flying grenade goes off.
    static constexpr float c_groundHeight = 0.3f;

    // A "PlayerWeaponEntity" node with the grenade's handler, the rigid-body logic, the capsule visual,
    // constant damage and the splash; collision off.
    ovQuinGrenadeProjectile();
    ~ovQuinGrenadeProjectile() override = default;

    // The area-effect projectile's step; a grenade still flying below 0.3 above the height map goes
    // off where it is (over no height map it flies on).
    bool Update(float dt) override;
    // The throw's velocity and the spin applied each step.
    void SetInitialData(const mlVector3D& velocity, const mlQuaternion& spin);
};
