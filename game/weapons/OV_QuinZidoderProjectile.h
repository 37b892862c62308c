#pragma once
// The Zidoder's shot: a homing head of blue energy whose size and damage grow with the charge the
// player's dragoon weapon hands it at release, with a sprite trail borrowed per shot and dust shed
// behind it every step. It homes on a creature's target position while the creature lives (a target
// that died is dropped and the shot flies on to the last point), or along the weapon node's forward
// axis without one.
//
// Prototype file "QuinZidoder.txt": "ZidoderWeaponFiringTraitsBlock" records, then projectile records
// of a homing logic, a "QuinZidoderBlock" visual ("ZidoderMinRadius:", "ZidoderMaxRadius:") and a
// scalar damage.

#include "game/core/OV_TypeInfo.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponTrailManager.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/UT_CatmullRomSpline1D.h"

#include <cstdint>

class ovCreatureBase;
class ovGenericInterfaceReduced_RenderStateBlock;

// "QuinZidoderBlock": "ZidoderMinRadius:" (0.25), "ZidoderMaxRadius:" (0.5).
class ovQuinZidoderVisualTraits : public ovWeaponVisualTraitsBase
{
public:
    // False only when the stream is bad at entry.
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override
    {
        m_minRadius = 0.25f;
        m_maxRadius = 0.5f;
    }

    float m_minRadius = 0.25f;
    float m_maxRadius = 0.5f;
};

class ovQuinZidoderStaticData : public ovWeaponVisualStaticData
{
public:
    // The head-sprite block of "Zidoder_head_sprite" of the Zidoder folder, added up.
    ovQuinZidoderStaticData();
    ~ovQuinZidoderStaticData() override;
    bool Serialise(hrSerialiser& s) override { return m_traits.Serialise(s); }
    void SetDefault() override { m_traits.SetDefault(); }

    ovQuinZidoderVisualTraits m_traits;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
};

class ovQuinZidoderVisual : public ovWeaponVisualBase
{
public:
    static constexpr uint32_t c_white = 0x7F7F7F7Fu;

    // One camera-facing head sprite of the charged size.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovQuinZidoderStaticData; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return new ovQuinZidoderVisualTraits; }
    // Zero offset and half the head size.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // min + charge (max - min) of the record (the default traits without one).
    float GetSize() const;
    void SetScalar(float scalar) { m_scalar = scalar; }
    float GetScalar() const { return m_scalar; }

private:
    float m_scalar = 0.0f;
};

// The shot's trail: 50 points aged out after 0.8 s, from 0.1 at its tail to the shot's head size / 4
// at its head, mostly faint but for its freshest end.
class ovQuinZidoderTrail : public ovSpriteTrail
{
public:
    OV_TYPE_RECORD(ovQuinZidoderTrail)

    static const utCatmullRomSpline1D c_alphaSpline;

    ovQuinZidoderTrail();
    ~ovQuinZidoderTrail() override = default;
    static ovWeaponProjectileTrailBase* Make() { return new ovQuinZidoderTrail; }

    float CalculateAlpha(float freshness) override { return c_alphaSpline(freshness); }
};

class ovQuinZidoderProjectile : public ovProjectileBase
{
public:
    // A "PlayerWeaponEntity" collision node (collision off), the Zidoder homing logic, the Zidoder
    // visual and a scalar damage model; the first shot alive builds the shared blocks.
    ovQuinZidoderProjectile();
    ~ovQuinZidoderProjectile() override;

    // The Zidoder world impact (graphics event 52).
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // A circle sparkle, an impact sparkle and the Zidoder creature impact (53).
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // Keeps the launch orientation and borrows a trail (none when none is free), then the base's
    // launch.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The trail given back, then the base's clean-up.
    void Cleanup() override;
    // A living target's point refreshed, the base's step, a trail point and the dust.
    bool Update(float dt) override;

    // The creature (or null) and its target point the shot homes on.
    void SetTarget(ovCreatureBase* creature, int32_t targetPointIndex);
    // The charge (0 to 1): the head's and the trail's size and the damage.
    void SetScalar(float scalar);

    ovCreatureBase* GetTarget() const { return m_target; }
    int32_t GetTargetPointIndex() const { return m_targetIndex; }
    float GetScalar() const;
    ovWeaponProjectileTrailBase* GetTrail() const { return m_trail; }
    const mlQuaternion& GetLaunchOrientation() const { return m_launchOrientation; }

private:
    void AimAtTarget();
    // The trail's head: a quarter of the head size.
    void SizeTrail();

    mlQuaternion m_launchOrientation = mlQuaternionIdentity;
    ovCreatureBase* m_target = nullptr;
    int32_t m_targetIndex = 0;
    ovWeaponProjectileTrailBase* m_trail = nullptr;

    static ovGenericInterfaceReduced_RenderStateBlock* s_circleStateBlock;
    static ovGenericInterfaceReduced_RenderStateBlock* s_sparkleStateBlock;
    static int32_t s_liveCount;
};

class ovWeaponPlayerZidoderManager : public ovProjectileWeaponManagerBase
{
    SP_DECLARE_TYPE(ovWeaponPlayerZidoderManager)

public:
    OV_TYPE_RECORD(ovWeaponPlayerZidoderManager)

    explicit ovWeaponPlayerZidoderManager(ovWeaponSystem::WeaponType type = ovWeaponSystem::WeaponType_QuinZidoder)
        : ovProjectileWeaponManagerBase(type)
    {
    }

    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new ovWeaponPlayerZidoderManager(type); }

    // The base's start-up, then a trail for every pooled shot.
    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override;
    ovWeaponBase* WeaponCreationMethod() override;
    ovProjectileBase* ProjectileCreationMethod() override;
};
