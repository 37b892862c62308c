#pragma once
// The flame breath of the Rottermite's howl and the Queen's: one projectile is a whole jet of eight
// flame particles, each a damped spring pulled towards its place in the jet, following the weapon
// node's muzzle with a wobble of its height. Flame behaviours hang between neighbouring particles and
// point lights glow in the Queen's jet. The jet hurts creatures it touches and ignores the world; the
// Queen's also burns the ground and once starts the arena's wall of fire.

#include "game/materials/OV_PointLightSource.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_ProjectileCollisionHandler.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/ML_Transform.h"

#include <cstdint>

class ovParticleEmitterBehaviour;

// "FlameBreathProjectileBlock": "Scale:" (1), "Type:" ("Rottermite" 0, "RottermiteQueen" 1), then the
// base record's blocks.
class ovWeaponFlameBreathProjectileStaticData : public ovWeaponProjectileStaticData
{
public:
    static const char* const s_typeNames[2];

    // A name read that is neither leaves the type; a type of neither value is written "Unknown".
    bool Serialise(hrSerialiser& s) override;

    float m_scale = 1.0f;
    int32_t m_type = 0;
};

class ovFlameBreathProjectile;

// Draws nothing: the flames are particle behaviours.
class ovFlameBreathWeaponVisual : public ovWeaponVisualBase
{
public:
    explicit ovFlameBreathWeaponVisual(ovFlameBreathProjectile* projectile) : m_projectile(projectile) {}

    void Render(const mlVector3D&, const mlQuaternion&) const override {}
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    ovFlameBreathProjectile* GetProjectile() const { return m_projectile; }

private:
    ovFlameBreathProjectile* m_projectile;
};

// World contacts do nothing; a creature touched (not the weapon's owner, nor of the types 64, 128 and
// 4719672) gets the projectile's creature impact, which applies the damage.
class ovFlameBreathCollisionHandler : public ovProjectileCollisionHandler
{
public:
    static constexpr uint32_t c_ignoredTypes[3] = {64u, 128u, 4719672u};

    explicit ovFlameBreathCollisionHandler(ovProjectileBase* projectile) : ovProjectileCollisionHandler(projectile, false) {}

    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData*) override {}
};

class ovFlameBreathProjectile : public ovProjectileBase
{
public:
    static constexpr int c_particleCount = 8;
    static constexpr float c_lightFade = 0.75f;
    static constexpr float c_burnSize = 1.25f;
    static constexpr float c_wallOfFireDuration = 120.0f;

    enum Type : int32_t
    {
        Type_Rottermite = 0,
        Type_RottermiteQueen = 1,
    };

    // One flame of the chain; the huggers and boosts dressing it read its position and velocity.
    struct Particle
    {
        mlVector3D m_position{0.0f, 0.0f, 0.0f};
        mlVector3D m_velocity{0.0f, 0.0f, 0.0f};
        mlVector3D m_direction{0.0f, 0.0f, 0.0f};
        mlVector3D m_nextPosition{0.0f, 0.0f, 0.0f};
        ovParticleEmitterBehaviour* m_behaviour = nullptr;
    };

    // A static logic, the flame visual and continuous melee damage; the collision node waits for the
    // record's scale.
    ovFlameBreathProjectile();
    ~ovFlameBreathProjectile() override = default;

    // The jet laid out from the muzzle with its flames, and the Queen's lights.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The base's, flames still held stopped, then every light faded out over 0.75 s.
    void Cleanup() override;
    // The base's step; the chain pulled after the muzzle; the Queen's burns, wall of fire and lights. A
    // finished flight stops the flames.
    bool Update(float dt) override;
    // Any old node replaced by a box from scale (0, -1.7, -2.7) to scale (30, 1.7, 2.7), with the flame
    // handler when none is given, under the weapons partition as "ProjectileBase".
    void CreateCollisionData(const kswString& collisionType, ovProjectileCollisionHandler* handler = nullptr) override;
    ovWeaponProjectileStaticData* GetStaticDataStruct() override;
    // The base's, scale and type copied, the wobble and start offsets of the type; the box node built
    // when there is none or the scale changed, collision off.
    void ConstructFromStaticData(ovWeaponProjectileStaticData* data) override;

    // -k (first - second).
    static mlVector3D ForceBetweenParticles(const mlVector3D& first, const mlVector3D& second, float k);

    const Particle& GetParticle(int i) const { return m_particles[i]; }
    float GetScale() const { return m_scale; }
    int32_t GetType() const { return m_type; }
    bool IsWallOfFirePending() const { return m_wallOfFirePending; }
    bool IsReady() const { return m_ready; }
    // The point i / 8 of the way along the Queen's straight jet from the anchor.
    const mlVector3D& GetAnchor() const { return m_anchor; }
    const mlVector3D& GetDirection() const { return m_jetDirection; }
    ovRetainedPointSubSource& GetLight(int array, int particle) { return m_lights[array][particle]; }

private:
    // The jet's direction from a rotation, with the wobble's height, and the anchor from a position.
    void Aim(const mlQuaternion& rotation, const mlVector3D& position);
    void RefreshMuzzle();
    void StopFlames();
    void StartFlames(int i, float t);
    void BurnAndLight();

    Particle m_particles[c_particleCount];
    ovRetainedPointSubSource m_lights[3][c_particleCount];
    float m_scale = 1.0f;
    float m_wobbleStep;
    float m_wobblePhase = 0.0f;
    float m_wobbleLow = 0.0f;
    float m_wobbleHigh = 0.0f;
    float m_jetOffset = 0.0f;
    float m_zOffset = 0.0f;
    mlVector3D m_muzzlePosition = mlVector3DZero;
    mlQuaternion m_muzzleOrientation = mlQuaternionIdentity;
    mlTransform m_muzzleTransform;
    int32_t m_type = Type_Rottermite;
    bool m_wallOfFirePending = false;
    bool m_ready = false;
    mlVector3D m_anchor = mlVector3DZero;
    mlVector3D m_jetDirection = mlVector3DZero;
    // The scale the box node was built for; below 0 before the first.
    float m_nodeScale = -1.0f;
};
