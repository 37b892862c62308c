#pragma once
// The Kelortian bomb's look: the falling bomb as one shimmering sprite, and the burst's blast wave (a
// flat ring, ten spinning impact sparkles and a fountain of streaks, graphics event 65). Their trait
// records come from the weapon prototype file:
//   "KelortianBombProjectileBlock": "BombRadius:" (0.25);
//   "KelortianBombBlock": "SphereOutsideRingRadius:" (0.01), "BlastWaveMinRadius:" (0.25),
//   "BlastWaveMaxRadius:" (8), "BlastWaveStartHeight:" (0.25), "BlastWaveFinishHeight:" (0),
//   "BlastWaveTime:" (10.5 s), "LightningStrandCount:" (30), "LightningStrandRadius:" (0.04).
// The outside ring and the lightning lines are kept in the file but change nothing on screen.

#include "game/weapons/OV_AreaEffectWeaponVisualBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

// The noise value of a point that makes the bomb and the glow flicker: |noise| at
// (|int(13453 x)|, |int(23432 y)|, |int(5 z)|), in [0, 1]; a resting point keeps its value.
float ovKelortianFlicker(const mlVector3D& position);
// Depth write and depth test back to their preference, after an effect's sprites.
void ovResetDepthOptions();

class ovKelortianBombProjectileVisualTraits : public ovWeaponVisualTraitsBase
{
public:
    static const kswString c_blockString;
    static const kswString c_bombRadiusString;

    ovKelortianBombProjectileVisualTraits() { SetDefault(); }
    // The defaults first; false (the defaults kept) when the stream is not good or the block breaks.
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override { m_bombRadius = 0.25f; }

    float m_bombRadius;
};

class ovKelortianBombProjectileStaticData : public ovWeaponVisualStaticData
{
public:
    // The bomb block on "area_projectile".
    ovKelortianBombProjectileStaticData();
    ~ovKelortianBombProjectileStaticData() override;

    bool Serialise(hrSerialiser& s) override { return m_traits.Serialise(s); }
    void SetDefault() override { m_traits.SetDefault(); }

    ovKelortianBombProjectileVisualTraits m_traits;
    ovGenericInterfaceReduced_RenderStateBlock* m_bombBlock;
};

class ovKelortianBombProjectileVisual : public ovWeaponVisualBase
{
public:
    // One white sprite at the position, (0.9 + 0.2 n) × the bomb radius, turned by 2π n, n the flicker
    // there; depth write and test back to their preference. Nothing without a record.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovKelortianBombProjectileStaticData; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return new ovKelortianBombProjectileVisualTraits; }
    // Centred, of the bomb radius (the default without a record).
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // The sprite's size and turn at the position for the bomb radius.
    static float SpriteSize(const mlVector3D& position, float bombRadius);
    static float SpriteTurn(const mlVector3D& position);
};

class ovKelortianBombVisualTraits : public ovAreaEffectWeaponVisualTraitsBase
{
public:
    static const kswString c_blockString;
    static const kswString c_sphereOutsideRingRadiusString;
    static const kswString c_blastWaveMinRadiusString;
    static const kswString c_blastWaveMaxRadiusString;
    static const kswString c_blastWaveStartHeightString;
    static const kswString c_blastWaveFinishHeightString;
    static const kswString c_blastWaveTimeString;
    static const kswString c_lightningStrandCountString;
    static const kswString c_lightningStrandRadiusString;

    ovKelortianBombVisualTraits() { SetDefault(); }
    // The defaults first; false (the defaults kept) when the stream is not good or a line breaks.
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override;

    float m_sphereOutsideRingRadius;
    float m_blastWaveMinRadius;
    float m_blastWaveMaxRadius;
    float m_blastWaveStartHeight;
    float m_blastWaveFinishHeight;
    float m_blastWaveTime;
    int32_t m_lightningStrandCount;
    float m_lightningStrandRadius;
};

class ovKelortianBombVisualStaticData : public ovAreaEffectWeaponVisualStaticData
{
public:
    // The six blocks: plain (no texture), "area_sphere_impact", "lightning3", "area_sphere_sprite",
    // "area_impact_spike" and "area_impact_centre"; only the plain and sphere-sprite ones are drawn.
    ovKelortianBombVisualStaticData();
    ~ovKelortianBombVisualStaticData() override;

    void Construct() override {}
    bool Serialise(hrSerialiser& s) override { return m_traits.Serialise(s); }
    void SetDefault() override { m_traits.SetDefault(); }

    ovKelortianBombVisualTraits m_traits;
    ovGenericInterfaceReduced_RenderStateBlock* m_plainBlock;
    ovGenericInterfaceReduced_RenderStateBlock* m_sphereImpactBlock;
    ovGenericInterfaceReduced_RenderStateBlock* m_lightningBlock;
    ovGenericInterfaceReduced_RenderStateBlock* m_sphereSpriteBlock;
    ovGenericInterfaceReduced_RenderStateBlock* m_impactSpikeBlock;
    ovGenericInterfaceReduced_RenderStateBlock* m_impactCentreBlock;
};

class ovKelortianBombVisual : public ovAreaEffectWeaponVisualBase
{
public:
    static constexpr uint32_t c_innerColour = 0x0061FFAEu;
    static constexpr uint32_t c_outerColour = 0xC061FFAEu;
    static constexpr int32_t c_segments = 60;
    static constexpr int32_t c_sparkleCount = 10;

    // Draws nothing: the burst is seen through the effects TriggerBlastWave starts. Depth write and
    // test back to their preference.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovAreaEffectWeaponVisualStaticData* GetStaticStruct() override { return new ovKelortianBombVisualStaticData; }
    ovAreaEffectWeaponVisualTraitsBase* GetTraitStruct() override { return new ovKelortianBombVisualTraits; }

    // The ring, ten impact sparkles of 0.75 R to R lasting a quarter to half the blast time, and the
    // streak fountain thrown up along +z. The up direction is not read; the defaults without a record.
    void TriggerBlastWave(const mlVector3D& position, const mlVector3D& up, float radius);
};
