#pragma once
// The sprite trails of three enemy projectiles, a strip of sprites along their last few positions: the
// CreamCorn bolt's, the Brainoid bolt's (with a second, twirling strip) and the Zevodivivu grenade's,
// and the grenade's look, its model under a flickering flare.

#include "game/core/OV_TypeInfo.h"
#include "game/weapons/OV_ProjectileVisuals.h"
#include "game/weapons/OV_WeaponTrailManager.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

// The trails' alpha: a Catmull-Rom curve from 0 for an aged-out point, staying low, to 1 for a new one.
float ovEnemyTrailAlpha(float freshness);

// 5 points over 0.15 s on "CreamCorn_trail", 0.2 new and 0.1 at the end, 20 sprites a span.
class ovCreamCornTrail : public ovSpriteTrail
{
public:
    OV_TYPE_RECORD(ovCreamCornTrail)

    static constexpr int32_t c_capacity = 5;
    static constexpr float c_maximumAge = 0.15f;

    ovCreamCornTrail();
    static ovWeaponProjectileTrailBase* Make() { return new ovCreamCornTrail; }

    float CalculateAlpha(float freshness) override { return ovEnemyTrailAlpha(freshness); }
};

// The CreamCorn's strip on "brainoid_headsprite" (0.15 new, 0.05 at the end), and over it a twirling
// strip on "brainoid_trail2" five times the size, 5 sprites a span, spanned by the projectile's y and z
// axes at Setup turned by the noise along the trail.
class ovBrainoidTrail : public ovSpriteTrail
{
public:
    OV_TYPE_RECORD(ovBrainoidTrail)

    static constexpr int32_t c_capacity = 5;
    static constexpr float c_maximumAge = 0.15f;
    static constexpr int32_t c_twirlSubdivisions = 5;

    ovBrainoidTrail();
    // Deletes the second block.
    ~ovBrainoidTrail() override;
    static ovWeaponProjectileTrailBase* Make() { return new ovBrainoidTrail; }

    // The base's setup, then the projectile's y and z axes recorded.
    void Setup(ovProjectileBase* projectile) override;
    // The section, then the twirly section.
    void Render() override;
    float CalculateAlpha(float freshness) override { return ovEnemyTrailAlpha(freshness); }

    // One oriented sprite stream on the block; nothing below two points, nor for a span between equal
    // points; steps older than the lifetime are skipped.
    void RenderTwirlySection(const ovGenericInterfaceReduced_RenderStateBlock* block, int32_t subdivisions,
                             float lifetime, float endSize, float newSize);
    // The sprite's two axes at the turn θ: cos θ Y + sin θ Z and sin θ Y + cos θ Z (not kept square:
    // at 45° they meet and the sprite is a line).
    static void TwirlAxes(float theta, const mlVector3D& y, const mlVector3D& z, mlVector3D& a, mlVector3D& b);

    const mlVector3D& GetAxisY() const { return m_axisY; }
    const mlVector3D& GetAxisZ() const { return m_axisZ; }

    // Owned.
    ovGenericInterfaceReduced_RenderStateBlock* m_secondStateBlock = nullptr;

private:
    mlVector3D m_axisY = mlVectorY;
    mlVector3D m_axisZ = mlVectorZ;
};

// 15 points over 0.4 s on "Zevodivivu_flare", 0.2 new and 0.1 at the end, 10 sprites a span, at most
// 0.3 alpha.
class ovZevodivivuGrenadeTrail : public ovSpriteTrail
{
public:
    OV_TYPE_RECORD(ovZevodivivuGrenadeTrail)

    static constexpr int32_t c_capacity = 15;
    static constexpr float c_maximumAge = 0.4f;

    ovZevodivivuGrenadeTrail();
    static ovWeaponProjectileTrailBase* Make() { return new ovZevodivivuGrenadeTrail; }

    float CalculateAlpha(float freshness) override { return 0.3f * ovEnemyTrailAlpha(freshness); }
};

// The grenade model with its flare block ("zevodivivu_flare").
class ovZevodivivuGrenadeVisualStaticData : public ovProjectileModelVisualStaticData
{
public:
    // Deletes the flare block.
    ~ovZevodivivuGrenadeVisualStaticData() override;
    // The model, then the flare block.
    void Construct() override;

    // Owned; null until Construct.
    ovGenericInterfaceReduced_RenderStateBlock* m_flareStateBlock = nullptr;
};

// A half-bright flare of 0.7 turned by the noise at the grenade's place, then the model.
class ovZevodivivuGrenadeVisual : public ovProjectileModelVisual
{
public:
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovZevodivivuGrenadeVisualStaticData; }
};
