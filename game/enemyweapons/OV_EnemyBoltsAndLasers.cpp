/*
 * Builds three straight enemy bolts out of shared parts and gives each its own visual, impacts and
 * sound. The constructors hand logic, visual and damage to one assembling helper, so the classes
 * differ mainly in what they override. The beam visual reads its sizes and colours from a
 * serialised block, and uses them both to draw and to place its collision sphere. Bolts with a
 * creature-impact block share it within their class through a live count, so each constructor's
 * take needs its destructor's drop.
 */
#include "game/enemyweapons/OV_EnemyBoltsAndLasers.h"

#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_WeaponRecord.h"

// Keys of the prototype file, built before main.
const kswString ovHoverDroidLaserVisualTraits::c_hoverDroidBeamVisualString("HoverDroidLaserVisualBlock");
const kswString ovHoverDroidLaserVisualTraits::c_hoverDroidBeamRadiusString("BeamRadius:");
const kswString ovHoverDroidLaserVisualTraits::c_hoverDroidGlowRadiusString("GlowRadius:");
const kswString ovHoverDroidLaserVisualTraits::c_hoverDroidBeamLength("BeamLength:");
const kswString ovHoverDroidLaserVisualTraits::c_hoverDroidInsideColor("InsideColor:");
const kswString ovHoverDroidLaserVisualTraits::c_hoverDroidGlowColor("GlowColor:");

// Traits.

bool ovHoverDroidLaserVisualTraits::Serialise(hrSerialiser& s)
{
    // The chain stops at the first failure, so the reads happen strictly in this order. A new
    // value needs its place here, and a default in SetDefault to hold when the read fails.
    return ovWeaponRecord::Begin(s, c_hoverDroidBeamVisualString.c_str()) &&
           ovWeaponRecord::Value(s, c_hoverDroidBeamRadiusString.c_str(), m_beamRadius) &&
           ovWeaponRecord::Value(s, c_hoverDroidGlowRadiusString.c_str(), m_glowRadius) &&
           ovWeaponRecord::Value(s, c_hoverDroidBeamLength.c_str(), m_beamLength) &&
           ovWeaponRecord::Colour(s, c_hoverDroidInsideColor.c_str(), m_insideColour) &&
           ovWeaponRecord::Colour(s, c_hoverDroidGlowColor.c_str(), m_glowColour) && ovWeaponRecord::End(s);
}

void ovHoverDroidLaserVisualTraits::SetDefault()
{
    m_beamRadius = 1.0f;
    m_glowRadius = 1.0f;
    m_beamLength = 1.0f;
    m_insideColour = spColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_glowColour = spColor(1.0f, 0.0f, 0.0f, 1.0f);
}

// Hover Droid beam.

uint32_t ovHoverDroidLaserVisual::Pack(const spColor& colour)
{
    // The product is truncated, so 0.5 gives 127 and the default glow of opaque red packs to
    // 0xFFFF0000. The mask wraps instead of clamping, so components belong within 0 to 1. Going
    // through a signed integer keeps a small negative value defined in the conversion.
    const auto byte = [](float c) { return static_cast<uint32_t>(static_cast<int32_t>(255.0f * c)) & 0xFFu; };
    return byte(colour.a) << 24 | byte(colour.r) << 16 | byte(colour.g) << 8 | byte(colour.b);
}

void ovHoverDroidLaserVisual::Render(const mlVector3D& position, const mlQuaternion& orientation) const
{
    // Needs static data to be set, as there is no fallback to defaults while drawing.
    const auto& traits = static_cast<const ovHoverDroidLaserVisualStaticData*>(m_staticData)->m_traits;
    // The beam runs along the bolt's local x axis, so turning the bolt swings the far end around
    // its position.
    const mlVector3D end = position + orientation.TransformVector(mlVector3D(traits.m_beamLength, 0.0f, 0.0f));
    ovSimplePrimitives::DrawLaserBeam(position, end, traits.m_beamRadius, traits.m_glowRadius,
                                      Pack(traits.m_insideColour), Pack(traits.m_glowColour));
}

void ovHoverDroidLaserVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    // A stand-by set of traits for a visual that has no static data yet: the sphere then sits at
    // (1, 0, 0) with radius 1. It is a local of the whole method, so the reference below stays
    // valid to the end.
    ovHoverDroidLaserVisualTraits defaults;
    const ovHoverDroidLaserVisualTraits& traits =
        m_staticData != nullptr ? static_cast<const ovHoverDroidLaserVisualStaticData*>(m_staticData)->m_traits
                                : defaults;
    // The offset is in the bolt's own space. Only the tip is covered, and the glow radius does not
    // widen the sphere.
    offset = mlVector3D(traits.m_beamLength, 0.0f, 0.0f);
    radius = traits.m_beamRadius;
}

// Blue Riduri.

ovGenericInterfaceReduced_RenderStateBlock* ovBlueRiduriProjectile::m_creatureImpactStateBlock = nullptr;
int32_t ovBlueRiduriProjectile::s_liveCount = 0;

ovBlueRiduriProjectile::ovBlueRiduriProjectile()
{
    ovAssembleStraightBolt(*this, m_logic, m_visual, new ovBlueRiduriBoltVisual, &m_damage);
    // The count goes along with the block so that the helper can tell the first bolt from later
    // ones; the destructor passes the same pair.
    ovTakeSharedBoltBlock(m_creatureImpactStateBlock, s_liveCount, "BlueRiduriLaserTrail");
}

ovBlueRiduriProjectile::~ovBlueRiduriProjectile()
{
    ovDropSharedBoltBlock(m_creatureImpactStateBlock, s_liveCount);
}

void ovBlueRiduriProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovParticleEmitterBehaviour_SmokePuff::Occur(event.m_position);
}

void ovBlueRiduriProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovEnemyBoltSparkleBurst(event.m_position, m_creatureImpactStateBlock);
}

void ovBlueRiduriProjectile::TriggerSound(const mlVector3D& position)
{
    // The voice is kept because UpdateSoundPosition needs it to move the sound along with the
    // bolt.
    m_voice = ovEnemyBoltSoundPlayer().PlayVoice(ovSoundList::Blue_Riduri_Weapon, position, 5);
}

void ovBlueRiduriProjectile::UpdateSoundPosition(const mlVector3D& position)
{
    // The player is fetched before the voice is looked at, so a missing player is fatal even for a
    // silent bolt.
    ovOneShotSoundPlayer& sounds = ovEnemyBoltSoundPlayer();
    // 0 is no voice to the player: moving it would be fatal.
    if (m_voice != 0)
        sounds.SetVoicePosition(m_voice, position);
}

// Hover Droid.

ovGenericInterfaceReduced_RenderStateBlock* ovHoverDroidLaserProjectile::m_creatureImpactStateBlock = nullptr;
int32_t ovHoverDroidLaserProjectile::s_liveCount = 0;

ovHoverDroidLaserProjectile::ovHoverDroidLaserProjectile()
{
    ovAssembleStraightBolt(*this, m_logic, m_visual, new ovHoverDroidLaserVisual, &m_damage);
    // Block and count are this class's own, so the block's life does not depend on any Riduri
    // bolt. The extra argument names the folder that holds the texture.
    ovTakeSharedBoltBlock(m_creatureImpactStateBlock, s_liveCount, "dispersal_sprite", "/weapons/DreppBazooka/");
}

ovHoverDroidLaserProjectile::~ovHoverDroidLaserProjectile()
{
    ovDropSharedBoltBlock(m_creatureImpactStateBlock, s_liveCount);
}

void ovHoverDroidLaserProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovParticleEmitterBehaviour_SmokePuff::Occur(event.m_position);
}

void ovHoverDroidLaserProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovEnemyBoltSparkleBurst(event.m_position, m_creatureImpactStateBlock);
}

// Plant Guy.

ovPlantGuyGunProjectile::ovPlantGuyGunProjectile()
{
    // No shared block is taken here, which is why the defaulted destructor is enough.
    ovAssembleStraightBolt(*this, m_logic, m_visual, new ovPlantGuyBoltVisual, &m_damage);
}
