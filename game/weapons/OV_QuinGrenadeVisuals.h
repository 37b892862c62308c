#pragma once
// The player's grenade drawn two ways: in flight a glowing capsule of plasma (a caustic core inside a
// soft glow whose width flickers with the grenade's place), and its splash: a corona flash, three
// nested balls that swell and fade one after the other, a centre sprite that grows as it fades, and
// circle waves where something touches the splash or when a higher-level grenade goes off.

#include "game/weapons/OV_AreaEffectWeaponVisualBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "render/device/SP_RenderDevice.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class spSceneNode;

// "QuinGrenadeVisualBlock": "BeamRadius:", "GlowRadius:", "BeamLength:" (1 each), "InsideColor:"
// (white) and "GlowColor:" (red), each colour as red, green, blue, alpha.
class ovQuinGrenadeVisualTraits : public ovWeaponVisualTraitsBase
{
public:
    ovQuinGrenadeVisualTraits() { SetDefault(); }
    // Checks the stream after every entry; on the first failure skips to the block's end. False then,
    // and when the stream is bad at entry (nothing read).
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override;

    float m_beamRadius;
    float m_glowRadius;
    float m_beamLength;
    spColor m_insideColour;
    spColor m_glowColour;
};

class ovQuinGrenadeVisualStaticData : public ovWeaponVisualStaticData
{
public:
    ovQuinGrenadeVisualStaticData() = default;
    // Deletes both blocks.
    ~ovQuinGrenadeVisualStaticData() override;
    // The caustic block ("genericcaustic" of "/weapons/genericgfx/") and the plain block, both added.
    void Construct() override;
    bool Serialise(hrSerialiser& s) override { return m_traits.Serialise(s); }
    void SetDefault() override { m_traits.SetDefault(); }

    ovQuinGrenadeVisualTraits m_traits;
    ovGenericInterfaceReduced_RenderStateBlock* m_causticBlock = nullptr;
    ovGenericInterfaceReduced_RenderStateBlock* m_plainBlock = nullptr;
};

class ovQuinGrenadeVisual : public ovWeaponVisualBase
{
public:
    ~ovQuinGrenadeVisual() override = default;

    // The capsule along the grenade's X axis, beam length long, its glow flickering with the noise at
    // the grenade's place. Nothing without a record; fatal without a rendering info.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovQuinGrenadeVisualStaticData; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return new ovQuinGrenadeVisualTraits; }
    // Offset zero, radius half the beam length.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // The capsule's triangle strips: the glow's band, then at the first end and at the second its half
    // disc and half ring; then the core's band and its half disc at each end.
    struct CapsuleStrips
    {
        static constexpr int c_stripCount = 8;
        static constexpr int c_glowStrips = 5;
        spPrimitiveVertex m_vertices[c_stripCount][12];
        int m_counts[c_stripCount] = {};
    };
    // The strips of the capsule from one end to the other, always showing its full width to a camera
    // at the place looking along the direction (a capsule of no length lies along the camera's up).
    static void BuildGlowCapsule(const mlVector3D& from, const mlVector3D& to, float beamRadius,
                                 float glowRadius, uint32_t insideColour, uint32_t glowColour,
                                 const mlVector3D& cameraPosition, const mlVector3D& cameraUp,
                                 const mlVector3D& cameraDirection, CapsuleStrips& strips);
    // The capsule's glow strips on the plain block, then its core's on the caustic block. Fatal without
    // a rendering info.
    void DrawGlowCapsule(const mlVector3D& from, const mlVector3D& to, float beamRadius, float glowRadius,
                         uint32_t insideColour, uint32_t glowColour) const;

    // A colour packed alpha, red, green, blue from the top byte down, each 255 × value truncated.
    static uint32_t Pack(const spColor& colour);
};

// The splash visual reads nothing from the prototype file.
class ovQuinGrenadeAreaEffectVisualTraits : public ovAreaEffectWeaponVisualTraitsBase
{
public:
    // False: nothing to read.
    bool Serialise(hrSerialiser&) override { return false; }
    void SetDefault() override {}
};

class ovQuinGrenadeAreaEffectVisualStaticData : public ovAreaEffectWeaponVisualStaticData
{
public:
    // Loads the splash model "AreaEffect_Ball" of "/weapons/quinareaeffect" and readies its ball node
    // (depth write cleared, added alpha), and builds the corona ("AreaEffect_Corona"), centre
    // ("area_eff_cntre") and plain blocks from the current texture folder.
    ovQuinGrenadeAreaEffectVisualStaticData();
    // Gives the model back and deletes the blocks.
    ~ovQuinGrenadeAreaEffectVisualStaticData() override;
    void Construct() override {}
    bool Serialise(hrSerialiser& s) override { return m_traits.Serialise(s); }
    void SetDefault() override { m_traits.SetDefault(); }

    ovQuinGrenadeAreaEffectVisualTraits m_traits;
    spSceneNode* m_model = nullptr;
    // Null when the model or its node is missing.
    spSceneNode* m_ballNode = nullptr;
    ovGenericInterfaceReduced_RenderStateBlock* m_coronaBlock = nullptr;
    ovGenericInterfaceReduced_RenderStateBlock* m_centreBlock = nullptr;
    ovGenericInterfaceReduced_RenderStateBlock* m_plainBlock = nullptr;
};

class ovQuinGrenadeAreaEffectVisual : public ovAreaEffectWeaponVisualBase
{
public:
    static constexpr int32_t c_ballCount = 3;
    static constexpr float c_coronaTime = 0.4f;
    static constexpr uint32_t c_impactInnerColour = 0x00E180C8u;
    static constexpr uint32_t c_impactOuterColour = 0xC0E180C8u;
    static constexpr uint32_t c_blastInnerColour = 0x004020FFu;
    static constexpr uint32_t c_blastOuterColour = 0xFF4020FFu;

    ~ovQuinGrenadeAreaEffectVisual() override = default;

    // At time scalar t and radius R: the corona while t < 0.4, each ball once t has passed its start
    // time (0.1, 0.2, 0.3), then the centre sprite. The orientation is not used. Nothing without a
    // record.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovAreaEffectWeaponVisualStaticData* GetStaticStruct() override
    {
        return new ovQuinGrenadeAreaEffectVisualStaticData;
    }
    ovAreaEffectWeaponVisualTraitsBase* GetTraitStruct() override
    {
        return new ovQuinGrenadeAreaEffectVisualTraits;
    }

    // A small circle wave of random orientation where something touches the splash.
    void TriggerImpactWave(const mlVector3D& position);
    // A large circle wave of random orientation where a higher-level grenade goes off.
    void TriggerBlastWave(const mlVector3D& position);

    // Ball k's start time.
    static float BallStartTime(int32_t k) { return 0.1f * static_cast<float>(k + 1); }
    // The spheres' brightness curve at u (0 to 1).
    static float SphereCurve(float u);

private:
    void TriggerWave(const mlVector3D& position, float firstScale, float secondScale, float duration,
                     uint32_t innerColour, uint32_t outerColour);
};
