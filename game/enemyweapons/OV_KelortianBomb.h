#pragma once
// The Kelortian's bomb drop (weapon type KelortianBomb) and its bomb. Each shot sets a bomb of the
// weapon's level off from the muzzle at the bomber's own velocity plus one unit per second along the
// muzzle's forward axis, so a bomb dropped on the move keeps moving with the bomber. No muzzle effect,
// no fire sound. The bomb bursts into a damaging splash that lasts two steps.
//
// A level's record: the physics logic's, the bomb visual's (OV_KelortianBombVisuals.h), then the
// splash's visual, logic and constant damage blocks.

#include "game/core/OV_CollisionManager.h"
#include "game/weapons/OV_AreaEffectProjectileBase.h"
#include "game/weapons/OV_WeaponBase.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovKelortianBombAreaEffect;
class ovKelortianBombVisual;
class plxCollisionNode;

// "KelortianBombLogicBlock": "DamageRadius:" (0.025), the splash sphere's radius and the blast wave's.
class ovKelortianBombLogicStaticData : public ovAreaEffectLogicStaticData
{
public:
    static const kswString c_blockString;
    static const kswString c_damageRadiusString;

    ovKelortianBombLogicStaticData() { SetDefault(); }
    // The default first; false (the default kept) when the stream is not good or the block breaks.
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override { m_damageRadius = 0.025f; }

    float m_damageRadius;
};

// The splash lasts two updates, whatever their length.
class ovKelortianBombLogic : public ovAreaEffectLogicBase
{
public:
    static constexpr int32_t c_steps = 2;

    void Setup() override;
    // Adds dt; true while steps are left.
    bool Update(float dt) override;
    ovAreaEffectLogicStaticData* GetStaticStruct() override { return new ovKelortianBombLogicStaticData; }
    // The record's damage radius (the default without one).
    float GetRadius() const override;

    int32_t GetStepsLeft() const { return m_stepsLeft; }

private:
    int32_t m_stepsLeft = 0;
};

// The splash reacts to nothing itself: what touches it reads the damage from the node's user data.
class ovKelortianBombSplashCollisionHandler : public ovCollisionNodeHandler
{
public:
    explicit ovKelortianBombSplashCollisionHandler(ovKelortianBombAreaEffect* areaEffect) : m_areaEffect(areaEffect) {}

    ovKelortianBombAreaEffect* GetAreaEffect() const { return m_areaEffect; }

private:
    ovKelortianBombAreaEffect* m_areaEffect;
};

class ovKelortianBombAreaEffect : public ovAreaEffectBase
{
public:
    // Sound priority of the burst.
    static constexpr int32_t c_soundPriority = 5;
    // The blast wave starts this far above the burst.
    static constexpr float c_waveLift = 0.005f;

    // The splash sphere (radius 1, "AlienWeaponEntity", material "ovKelortianBomb") registered, then
    // disabled and out of the scene; the blast visual, the two-step logic and constant damage, which
    // the sphere carries.
    explicit ovKelortianBombAreaEffect(ovAreaEffectProjectileBase* projectile);
    // The sphere and its handler, then the parts.
    ~ovKelortianBombAreaEffect() override;

    // The sphere at the point in the weapons partition, enabled, scaled to the damage radius; the blast
    // wave just above; "Kelortian_Bomb_Explode". Fatal without the one-shot sound player.
    void Occur(const mlVector3D& position) override;
    // The logic's step; when it runs out the sphere leaves the scene, disabled, and false.
    bool Update(float dt) override;

    ovKelortianBombVisual* GetBlastVisual() const;
    plxCollisionNode* GetSplashNode() const { return m_splashNode; }
    const mlVector3D& GetPosition() const { return m_position; }
    ovAreaEffectProjectileBase* GetProjectile() const { return m_projectile; }

private:
    mlVector3D m_position = mlVector3DZero;
    ovAreaEffectProjectileBase* m_projectile;
    plxCollisionNode* m_splashNode;
    ovKelortianBombSplashCollisionHandler* m_splashHandler;
};

// The bomb: falls under the physics logic as a "PlayerWeaponEntity" that hurts nobody, and bursts where
// it touches the world or any creature but its bomber.
class ovKelortianBombProjectile : public ovAreaEffectProjectileBase
{
public:
    static constexpr int32_t c_soundPriority = 5;

    // The node with the area-effect handler, the physics logic, the bomb visual and the splash;
    // collision off.
    ovKelortianBombProjectile();

    // "Kelortian_Bomb_Drop" at the launch. Fatal without the one-shot sound player.
    void TriggerSound(const mlVector3D& position) override;

    // The logic's velocity from now on.
    void SetInitialVelocity(const mlVector3D& velocity);
    mlVector3D GetVelocity() const;
};

class ovKelortianBomb : public ovWeaponBase
{
public:
    static constexpr float c_dropSpeed = 1.0f;

    // A plain fire request of its own.
    ovKelortianBomb();

    // The base's request with a free bomb of the weapon's level loaded (reserved); null, nothing
    // reserved, when no bomb is free or the base grants no shot.
    ovWeaponFireRequestBase* GetFireRequest() override;
    // The shared step; the loaded bomb set off at the owner's velocity (a Kelortian's; zero for any other
    // owner) plus the drop speed along the muzzle's X axis. False when the step refused or no bomb was
    // loaded.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;

    // The velocity a bomb leaves with from the muzzle's orientation.
    mlVector3D DropVelocity(const mlQuaternion& orientation) const;
};
