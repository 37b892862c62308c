#pragma once
// The Ruvazuva's laser bolt: a glowing eight-pointed star with a small spinning flare model at its
// head, a jittering trail of sprites behind it and a looping flight sound; it throws a circle sparkle
// and plays an explosion where it hits.

#include "game/core/OV_TypeInfo.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponTrailManager.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "shell/SH_Random.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class spSceneNode;
class spTexture;
struct spPrimitiveVertex;

// "RuvazuvaLaserBlock": "RuvazuvaLaserRadius:" (1).
class ovRuvazuvaLaserVisualTraits : public ovWeaponVisualTraitsBase
{
public:
    ovRuvazuvaLaserVisualTraits() { SetDefault(); }
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override { m_radius = 1.0f; }

    float m_radius;
};

class ovRuvazuvaLaserStaticData : public ovWeaponVisualStaticData
{
public:
    // The star's block on "perengorbolt" of the texture archive, added up.
    ovRuvazuvaLaserStaticData();
    // Deletes the block and gives the flare model back.
    ~ovRuvazuvaLaserStaticData() override;
    // Loads "peren_flare" (flags 16): scale 1, depth writes cleared, blend 10, shown.
    void Construct() override;
    bool Serialise(hrSerialiser& s) override { return m_traits.Serialise(s); }
    void SetDefault() override { m_traits.SetDefault(); }

    spTexture* m_boltTexture = nullptr;
    ovGenericInterfaceReduced_RenderStateBlock* m_boltBlock = nullptr;
    spSceneNode* m_flareModel = nullptr;
    ovRuvazuvaLaserVisualTraits m_traits;
};

class ovRuvazuvaLaserVisual : public ovWeaponVisualBase
{
public:
    static constexpr int c_starVertices = 18;
    static constexpr float c_modelScale = 1.5f;
    // The star texture's corner at the flare's centre, and its far end.
    static constexpr float c_near = 1.0f / 64.0f;
    static constexpr float c_far = 63.0f / 64.0f;
    // The spin's own sequence.
    static constexpr uint32_t c_spinSeed = 1;

    // The star, then the flare model spun at random about its three axes; the orientation is not used.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovRuvazuvaLaserStaticData; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return new ovRuvazuvaLaserVisualTraits; }
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // One strip of 18 white vertices: eight triangles around the position out to right (r) and up (u),
    // the texture's quarter flare mirrored into each. Fatal without a rendering info.
    void RenderFlare(const mlVector3D& position) const;
    static void BuildStar(const mlVector3D& position, const mlVector3D& r, const mlVector3D& u,
                          spPrimitiveVertex (&vertices)[c_starVertices]);
    // The next random spin of the model.
    mlQuaternion NextSpin() const;

private:
    mutable shRandomGenerator m_spin{c_spinSeed};
};

// Trail type 0: 20 points aged out after 0.4 s, sprites of "RuvazuvaLaserTrail" from 0.3 at the head to
// 0.1 at the tail, 30 per section, older ones wandering further off the line.
class ovRuvazuvaBoltTrail : public ovSpriteTrail
{
public:
    OV_TYPE_RECORD(ovRuvazuvaBoltTrail)

    static constexpr int32_t c_capacity = 20;
    static constexpr float c_maximumAge = 0.4f;

    ovRuvazuvaBoltTrail();
    ~ovRuvazuvaBoltTrail() override = default;
    static ovWeaponProjectileTrailBase* Make() { return new ovRuvazuvaBoltTrail; }

    // Sprites younger than the maximum age, alpha 1 - t, pushed off the line by SpriteOffset.
    void Render() override;
    // How far a sprite at s of the section from older point p to newer point q, of age fraction t, is
    // pushed: the noise at |25 p|, |50 q| and |15 s| per axis, times 0.4 t sin(t pi / 2).
    static mlVector3D SpriteOffset(const mlVector3D& p, const mlVector3D& q, const mlVector3D& s, float t);
};

class ovRuvazuvaLaserProjectile : public ovProjectileBase
{
public:
    // A straight logic, the Ruvazuva visual, constant damage, an "AlienWeaponEntity" node (collision
    // off); the first bolt alive builds the class's untextured impact block.
    ovRuvazuvaLaserProjectile();
    // The last bolt alive frees the block.
    ~ovRuvazuvaLaserProjectile() override;

    // A circle sparkle facing the impact's normal.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // Borrows a trail of type 0 (none when none is free), the base's launch, then the trail's set-up.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The trail let go to fade, then the base's.
    void Cleanup() override;
    // The base's step; a live bolt adds its place to an active trail.
    bool Update(float dt) override;
    // Looping "Ruvazuva_Weapon_Homing" from launch to release. Fatal without the looping player.
    void TriggerSound(const mlVector3D& position) override;
    void UpdateSoundPosition(const mlVector3D& position) override;
    void ReleaseSound() override;
    // "Rocket_Explode" at the impact. Fatal without the one-shot player.
    void TriggerWorldImpactSound(const ovImpactEffectBase::ImpactEvent& event) override;
    void TriggerCreatureImpactSound(const ovImpactEffectBase::ImpactEvent& event) override;

    ovWeaponProjectileTrailBase* GetTrail() const { return m_trail; }
    uint32_t GetLoopingVoice() const { return m_loopingVoice; }
    static ovGenericInterfaceReduced_RenderStateBlock* GetImpactStateBlock() { return s_impactStateBlock; }

private:
    void ImpactSparkle(const ovImpactEffectBase::ImpactEvent& event);

    ovWeaponProjectileTrailBase* m_trail = nullptr;
    uint32_t m_loopingVoice = 0;

    static ovGenericInterfaceReduced_RenderStateBlock* s_impactStateBlock;
    static int32_t s_liveCount;
};
