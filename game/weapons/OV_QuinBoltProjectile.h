#pragma once
// The player's bolt: a straight projectile drawn as a sprite kite, carrying a small point light,
// leaving dust (and at the highest centre level rings) behind it, silent, and showing impacts whose
// kind and size follow its projectile level: 0, 1 and 2 the centre bolts of weapon levels 0-1, 2-3
// and 4-5; 3, 4 and 5 the side bolts of weapon levels 1, 3 and 5.

#include "game/materials/OV_PointLightSource.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_ProjectileVisuals.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

// The kite record whose state block draws the texture "bolt_kite" added up.
class ovQuinBoltStaticData : public ovSpriteKiteVisualStaticData
{
public:
    ~ovQuinBoltStaticData() override = default;
    // The state block: "bolt_kite" of the texture source, blend 10, filter 1, texture blend 2.
    void Construct() override;
};

class ovQuinBoltVisual : public ovSpriteKiteBoltVisual
{
public:
    ~ovQuinBoltVisual() override = default;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovQuinBoltStaticData; }
};

class ovQuinBoltProjectile : public ovProjectileBase
{
public:
    // Packed colours of the level-2 flight ring.
    static constexpr uint32_t c_ringInnerColour = 0x0061AEFFu;
    static constexpr uint32_t c_ringOuterColour = 0xC061AEFFu;

    // A "PlayerWeaponEntity" collision node with the default handler (collision off), a straight
    // logic, the bolt visual and a constant damage model. The first bolt alive builds the shared
    // circle block.
    ovQuinBoltProjectile();
    // The last bolt alive frees the shared circle block.
    ~ovQuinBoltProjectile() override;

    // Effects 34 and 6 on the world by level (34 alone for the side bolts).
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // Effects 35 and 36 on a creature, scaled by level.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The light on (domain mask 4, behaviour 1, grey 0.075, radius 2), then the base's launch.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The base's, then the light off at once.
    void Cleanup() override;
    // The flight effects and the light's move, then the base's step.
    bool Update(float dt) override;

    // The flight effects of one step: a random point up to 2 ahead; at level 2 a circle sparkle
    // there and the dust for 0.5 s over 6 updates, at level 1 the dust for 0.3 s over 3.
    void FlightEffects();
    // The creature-impact scale of a level; 0 outside 0 to 5.
    static float CreatureImpactScale(int32_t level);

    const ovRetainedPointSubSource& GetLight() const { return m_light; }
    static ovGenericInterfaceReduced_RenderStateBlock* GetCircleStateBlock() { return s_circleStateBlock; }
    static int32_t GetLiveCount() { return s_liveCount; }

private:
    ovRetainedPointSubSource m_light;

    static ovGenericInterfaceReduced_RenderStateBlock* s_circleStateBlock;
    static int32_t s_liveCount;
};
