#pragma once
// The straight bolts of three regular enemies: the Blue Riduri's laser bolt and the Plant Guy's bolt
// (camera-facing kites) and the Hover Droid's short laser beam. All fly straight, deal constant damage
// and collide as "AlienWeaponEntity"; the Riduri and Hover Droid bolts burst into sparkles on a
// creature and leave a puff of smoke on the world, the Plant Guy's shows nothing of its own.

#include "game/enemyweapons/OV_EnemyLaserBolts.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_ProjectileVisuals.h"

#include "support/KSW_String.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovBlueRiduriBoltVisualStaticData : public ovEnemyBoltKiteStaticData
{
public:
    ovBlueRiduriBoltVisualStaticData() : ovEnemyBoltKiteStaticData("bluerakosslasertrail") {}
};

class ovPlantGuyBoltVisualStaticData : public ovEnemyBoltKiteStaticData
{
public:
    ovPlantGuyBoltVisualStaticData() : ovEnemyBoltKiteStaticData("PlantGuyBolt") {}
};

class ovBlueRiduriBoltVisual : public ovSpriteKiteBoltVisual
{
public:
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovBlueRiduriBoltVisualStaticData; }
};

class ovPlantGuyBoltVisual : public ovSpriteKiteBoltVisual
{
public:
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovPlantGuyBoltVisualStaticData; }
};

// "HoverDroidLaserVisualBlock": "BeamRadius:" (1), "GlowRadius:" (1), "BeamLength:" (1),
// "InsideColor:" (white) and "GlowColor:" (red), each colour red, green, blue then alpha.
class ovHoverDroidLaserVisualTraits : public ovWeaponVisualTraitsBase
{
public:
    static const kswString c_hoverDroidBeamVisualString;
    static const kswString c_hoverDroidBeamRadiusString;
    static const kswString c_hoverDroidGlowRadiusString;
    static const kswString c_hoverDroidBeamLength;
    static const kswString c_hoverDroidInsideColor;
    static const kswString c_hoverDroidGlowColor;

    ovHoverDroidLaserVisualTraits() { SetDefault(); }
    // False at the first line that fails, the reader at the block's end; the values read before it stay.
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override;

    float m_beamRadius;
    float m_glowRadius;
    float m_beamLength;
    spColor m_insideColour;
    spColor m_glowColour;
};

class ovHoverDroidLaserVisualStaticData : public ovWeaponVisualStaticData
{
public:
    bool Serialise(hrSerialiser& s) override { return m_traits.Serialise(s); }
    void SetDefault() override { m_traits.SetDefault(); }

    ovHoverDroidLaserVisualTraits m_traits;
};

// A laser beam from the bolt BeamLength along its x axis; it collides through a sphere of BeamRadius
// at the beam's tip.
class ovHoverDroidLaserVisual : public ovWeaponVisualBase
{
public:
    // A colour as one word: alpha in the top byte, then red, green, blue (255 × each, truncated).
    static uint32_t Pack(const spColor& colour);

    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovHoverDroidLaserVisualStaticData; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return new ovHoverDroidLaserVisualTraits; }
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;
};

// The Blue Riduri's bolt.
class ovBlueRiduriProjectile : public ovProjectileBase
{
public:
    // An "AlienWeaponEntity" node (collision off), a straight logic, the kite and constant damage; the
    // first bolt alive builds the class's creature-impact block ("BlueRiduriLaserTrail").
    ovBlueRiduriProjectile();
    // The last bolt alive frees the block.
    ~ovBlueRiduriProjectile() override;

    // Smoke puff (graphics event 6) at the impact; nothing without the behaviour or a stem.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The sparkle burst at the impact.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // "Blue_Riduri_Weapon" at the position, priority 5; its voice follows the bolt. Fatal without the
    // one-shot player.
    void TriggerSound(const mlVector3D& position) override;
    // Moves the voice; a voice of 0 (none was free at the shot) is not moved.
    void UpdateSoundPosition(const mlVector3D& position) override;

    uint32_t GetVoice() const { return m_voice; }
    static ovGenericInterfaceReduced_RenderStateBlock* GetCreatureImpactStateBlock() { return m_creatureImpactStateBlock; }

private:
    uint32_t m_voice = 0;

    static ovGenericInterfaceReduced_RenderStateBlock* m_creatureImpactStateBlock;
    static int32_t s_liveCount;
};

// The Hover Droid's laser: the Riduri bolt's impacts with its own block ("dispersal_sprite" of the
// Drepp bazooka's folder), silent.
class ovHoverDroidLaserProjectile : public ovProjectileBase
{
public:
    ovHoverDroidLaserProjectile();
    ~ovHoverDroidLaserProjectile() override;

    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;

    static ovGenericInterfaceReduced_RenderStateBlock* GetCreatureImpactStateBlock() { return m_creatureImpactStateBlock; }

private:
    static ovGenericInterfaceReduced_RenderStateBlock* m_creatureImpactStateBlock;
    static int32_t s_liveCount;
};

// The Plant Guy's bolt: silent, no impacts of its own.
class ovPlantGuyGunProjectile : public ovProjectileBase
{
public:
    ovPlantGuyGunProjectile();
    ~ovPlantGuyGunProjectile() override = default;
};
