#pragma once
// The homing weapon's missile: flies by the homing logic towards a creature's target position, which
// it refreshes every step while the creature lives (a creature that died is dropped and the missile
// flies on to the last point), or straight along its launch direction without one. Its head is the
// spread head's spun sprite; its impacts do not depend on its level but for the wall flash, which
// only levels 0 and 1 show.

#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovCreatureBase;
class ovGenericInterfaceReduced_RenderStateBlock;

// "QuinHomingBlock": "HomingRadius:" (0.25).
class ovQuinHomingVisualTraits : public ovWeaponVisualTraitsBase
{
public:
    static const kswString c_quinHomingBlockString;
    static const kswString c_radiusString;

    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override { m_radius = 0.25f; }

    float m_radius = 0.25f;
};

class ovQuinHomingStaticData : public ovWeaponVisualStaticData
{
public:
    // The block of "homing_head_sprite" of the homing folder, added up.
    ovQuinHomingStaticData();
    ~ovQuinHomingStaticData() override;
    bool Serialise(hrSerialiser& s) override { return m_traits.Serialise(s); }
    void SetDefault() override { m_traits.SetDefault(); }

    ovQuinHomingVisualTraits m_traits;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
};

class ovQuinHomingVisual : public ovWeaponVisualBase
{
public:
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovQuinHomingStaticData; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return new ovQuinHomingVisualTraits; }
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;
};

class ovQuinHomingProjectile : public ovProjectileBase
{
public:
    static constexpr uint32_t c_circleInnerColour = 0x8008C808u;
    static constexpr uint32_t c_circleOuterColour = 0x0008C808u;

    // A "PlayerWeaponEntity" collision node (collision off), a homing logic, the homing visual and a
    // constant damage model; the first missile alive builds the shared blocks.
    ovQuinHomingProjectile();
    ~ovQuinHomingProjectile() override;

    // A ring sparkle and the homing world impact (graphics event 26), for levels 0 and 1 only.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The homing creature impact (27) and a randomly turned circle sparkle.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // Keeps the orientation as the start orientation, then the base's launch.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // Refreshes a living target's point (a dead one is dropped), then the base's step.
    bool Update(float dt) override;

    // Homes on the creature's target position of the index (its position when it has none), or with
    // no creature flies on along its current forward axis.
    void SetTarget(ovCreatureBase* creature, int32_t index);

    ovCreatureBase* GetTarget() const { return m_target; }
    int32_t GetTargetIndex() const { return m_targetIndex; }
    const mlQuaternion& GetStartOrientation() const { return m_startOrientation; }
    static ovGenericInterfaceReduced_RenderStateBlock* GetCircleStateBlock() { return s_circleStateBlock; }

private:
    // The target's point handed to the logic as a position.
    void AimAtTarget();

    mlQuaternion m_startOrientation = mlQuaternionIdentity;
    ovCreatureBase* m_target = nullptr;
    int32_t m_targetIndex = 0;

    static ovGenericInterfaceReduced_RenderStateBlock* s_creatureImpactStateBlock;
    static ovGenericInterfaceReduced_RenderStateBlock* s_circleStateBlock;
    static int32_t s_liveCount;
};
