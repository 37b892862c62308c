#pragma once
// The spread weapon's projectile: a straight shot drawn as a head sprite that seems to spin as it
// travels (its turn taken from the noise at its place), with impacts sized by its projectile level:
// 0 and 1 small, 2 to 5 large, any other level none.

#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

// One oriented sprite turned by 2 pi |noise| at the absolute values of the position's coordinates:
// the head of the spread and homing shots. Fatal without a rendering info.
void ovRenderNoiseSpunSprite(const ovGenericInterfaceReduced_RenderStateBlock* block, const mlVector3D& position,
                             float radius);

// "QuinSpreadBlock": "SpreadRadius:" (0.25).
class ovQuinSpreadVisualTraits : public ovWeaponVisualTraitsBase
{
public:
    static const kswString c_quinSpreadBlockString;
    static const kswString c_radiusString;

    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override { m_radius = 0.25f; }

    float m_radius = 0.25f;
};

class ovQuinSpreadStaticData : public ovWeaponVisualStaticData
{
public:
    // The block of "spread_head" of the spread's folder, added up.
    ovQuinSpreadStaticData();
    ~ovQuinSpreadStaticData() override;
    bool Serialise(hrSerialiser& s) override { return m_traits.Serialise(s); }
    void SetDefault() override { m_traits.SetDefault(); }

    ovQuinSpreadVisualTraits m_traits;
    // Owned.
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
};

class ovQuinSpreadVisual : public ovWeaponVisualBase
{
public:
    // The spun head sprite of the traits' radius in opaque white.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovQuinSpreadStaticData; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return new ovQuinSpreadVisualTraits; }
    // Zero offset and the traits' radius (0.25 without a record).
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;
};

class ovQuinSpreadProjectile : public ovProjectileBase
{
public:
    // Packed colours of the creature-impact circle.
    static constexpr uint32_t c_circleInnerColour = 0x40C80808u;
    static constexpr uint32_t c_circleOuterColour = 0xFFC80808u;

    // A "PlayerWeaponEntity" collision node (collision off), a straight logic, the spread visual and
    // a constant damage model. The first spread projectile alive builds the shared impact blocks.
    ovQuinSpreadProjectile();
    // The last spread projectile alive frees the shared blocks.
    ~ovQuinSpreadProjectile() override;

    // A laser flash and the spread world impact (graphics event 50) by level.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The spread creature impact (51), a circle sparkle and an impact sparkle by level.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;

    static ovGenericInterfaceReduced_RenderStateBlock* GetCreatureImpactStateBlock() { return s_creatureImpactStateBlock; }
    static ovGenericInterfaceReduced_RenderStateBlock* GetWorldImpactStateBlock() { return s_worldImpactStateBlock; }

private:
    static ovGenericInterfaceReduced_RenderStateBlock* s_creatureImpactStateBlock;
    static ovGenericInterfaceReduced_RenderStateBlock* s_worldImpactStateBlock;
    static int32_t s_liveCount;
};
