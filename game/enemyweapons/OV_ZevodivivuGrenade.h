#pragma once
// The Zevodivivu's grenade. The weapon works out where a grenade leaves the hand from what the body is
// doing (an overhand throw aimed by the distance to the player, an underarm bowl, or a plain drop);
// the grenade flies on the light rigid-body logic, bounces or bursts at each world contact, and at the
// burst hands over to a splash that shows an explosion sparkle, plays the grenade sound and holds a
// damaging sphere for 0.65 s. The flying grenade hurts nobody.

#include "game/weapons/OV_AreaEffectProjectileBase.h"
#include "game/weapons/OV_WeaponBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class ovGrenadeProjectile;
class ovRigidBodyProjectileLogic2;
class ovWeaponProjectileTrailBase;
class plxCollisionNode;

class ovZevodivivuGrenade : public ovProjectileWeaponBase
{
public:
    // Where the grenade leaves and how fast.
    struct ReleaseData
    {
        mlVector3D m_position = mlVector3DZero;
        mlQuaternion m_orientation = mlQuaternionIdentity;
        mlVector3D m_velocity = mlVector3DZero;
        bool m_rolling = false;
    };

    static constexpr float c_speedBase = 0.5f;
    static constexpr float c_speedDistance = 30.0f;
    static constexpr float c_sightDistance = 8.0f;
    static constexpr int c_wideThrowSubLevel = 21;
    static constexpr float c_degrees = 0.017453292f;

    // Reload pending.
    ovZevodivivuGrenade();

    // A request holding a reserved grenade of the weapon's level, or null; a refused request leaves
    // the reload pending.
    ovWeaponFireRequestBase* GetFireRequest() override;
    // The shared step, the release, a drawn tumble, and the request's grenade thrown. False when the
    // step refused or the request held no grenade.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;

    // Whether the Zevodivivu should play its reload.
    bool QueryReload() const { return m_reloadPending; }
    // The release from the request's place and the owner's attack.
    ReleaseData GetReleaseData(ovWeaponFireRequestBase* request) const;
    // The speed factor for a horizontal distance to the player.
    static float SpeedFactor(float distance) { return c_speedBase + distance / c_speedDistance; }

private:
    bool m_reloadPending = true;
};

// The splash's sphere reacts to nothing itself: the damage travels in its user data.
class ovGrenadeSplashCollisionHandler : public ovCollisionNodeHandler
{
};

class ovGrenadeAreaEffect : public ovAreaEffectBase
{
public:
    static constexpr float c_radius = 2.25f;
    static constexpr float c_duration = 0.65f;
    static constexpr int32_t c_soundPriority = 5;

    // The splash sphere (radius 1, "AlienWeaponEntity"), registered, out of the scene and disabled.
    ovGrenadeAreaEffect(ovAreaEffectProjectileBase* projectile, float radius, float duration);
    ~ovGrenadeAreaEffect() override;

    // An explosion sparkle (when one is free), the sphere scaled to the radius carrying the grenade's
    // damage, and the grenade sound. Fatal without the one-shot sound player.
    void Occur(const mlVector3D& position) override;
    // True while the time is within the duration; then the sphere leaves the scene, disabled.
    bool Update(float dt) override;

    plxCollisionNode* GetSplashNode() const { return m_splashNode; }
    float GetTime() const { return m_time; }

private:
    float m_radius;
    float m_duration;
    float m_time = 0.0f;
    ovAreaEffectProjectileBase* m_projectile;
    plxCollisionNode* m_splashNode;
    ovGrenadeSplashCollisionHandler* m_splashHandler;
};

// The flying grenade passes through characters; a world contact bounces or bursts it.
class ovGrenadeProjectileCollisionHandler : public ovProjectileCollisionHandler
{
public:
    explicit ovGrenadeProjectileCollisionHandler(ovGrenadeProjectile* projectile);
    void HandleCollisionNormalisation_Internal(plxCollisionNode*, const mlVector3D&) override {}
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData*) override {}
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;
};

class ovGrenadeProjectile : public ovAreaEffectProjectileBase
{
public:
    static constexpr float c_burstSpeed = 50.0f;
    static constexpr float c_stopSpeed = 0.25f;
    static constexpr int32_t c_soundPriority = 5;

    // An "AlienWeaponEntity" node with the grenade's handler, the light rigid-body logic, the grenade
    // visual, constant damage and the splash; collision off.
    ovGrenadeProjectile();

    // The area-effect projectile's launch, then a free grenade trail started on it.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The area-effect projectile's, then the trail ended.
    void Cleanup() override;
    // The area-effect projectile's step; a running grenade adds a trail point.
    bool Update(float dt) override;

    // The throw's velocity and tumble; a bowled grenade keeps its spin at bounces.
    void SetInitialData(const mlVector3D& velocity, const mlQuaternion& spin, bool rolling);
    // A world contact: a hard hit or a grenade that has stopped bursts there; otherwise it bounces off
    // the surface with a sound.
    void HandleWorldCollision(const plxCollisionNode::WorldCollisionData& data);

    ovRigidBodyProjectileLogic2* GetRigidBodyLogic() const;
    bool IsRolling() const { return m_rolling; }
    ovWeaponProjectileTrailBase* GetTrail() const { return m_trail; }

private:
    bool m_rolling = false;
    ovWeaponProjectileTrailBase* m_trail = nullptr;
};
