// The default scheduled-object distribution: every pooled class of the game, its pool size and the rule
// that decides whether its pool is made on this run. The row order fixes the set indices. A class not
// built yet has a creation method of its own making a plain scheduled object, so that its pool, the
// set counts and the indices after it are already those of the whole game.

#include "game/effects/OV_AccurateRubble.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/effects/OV_BoilerExplosion.h"
#include "game/effects/OV_BoilerExplosionStreakyGlowFlash.h"
#include "game/effects/OV_BurnTeleportIn.h"
#include "game/effects/OV_CameraShakeControl.h"
#include "game/effects/OV_CharacterGibSet.h"
#include "game/effects/OV_CheapSlimeCurveObject.h"
#include "game/effects/OV_ConcentratedPlasmaExplosion.h"
#include "game/effects/OV_DrippingGloopAttachedSurfaceParticles.h"
#include "game/effects/OV_ElectricLightFlash.h"
#include "game/effects/OV_FireTower.h"
#include "game/effects/OV_FlameJetHuggerQueenCarpetFireGroundGlow.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_GloopExplosionParticleAndSpringTree.h"
#include "game/effects/OV_GlowingCylinderFlash.h"
#include "game/effects/OV_GlowingSphere.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_LaserImpactFlash.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/effects/OV_MechBossBeginExplodeShockwave.h"
#include "game/effects/OV_MechBossCylinderGlow.h"
#include "game/effects/OV_MechBossRisingCylinder.h"
#include "game/effects/OV_MechBossStreakyGlow.h"
#include "game/effects/OV_MechBossWeaponEffects.h"
#include "game/effects/OV_PlasmaImpact.h"
#include "game/effects/OV_QueenTentacleImpactSchedule.h"
#include "game/effects/OV_ShockwaveRing.h"
#include "game/effects/OV_SimpleCharacterGlow.h"
#include "game/effects/OV_SlimeCurveSimulation.h"
#include "game/effects/OV_SmallPlasmaExplosionStreakyGlow.h"
#include "game/effects/OV_StaticLightning.h"
#include "game/effects/OV_StupidRing.h"
#include "game/effects/OV_TeleportInSequence.h"
#include "game/effects/OV_VivizoreChargeShockwave.h"
#include "game/effects/OV_VivizorePowerupSequence.h"
#include "game/effects/OV_VolumetricSphereGlow.h"
#include "game/effects/OV_VolumetricSphereGlow2.h"
#include "game/effects/OV_ZazadiBatteryChargeUp.h"
#include "game/effects/OV_ZuvizInRuinedMesh.h"
#include "game/enemyweapons/OV_CartridgeEffectBase.h"
#include "game/enemyweapons/dezev/OV_DezevCageBeam.h"
#include "game/enemyweapons/dezev/OV_DezevCaronaProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileMuzzleControl.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectileTrail.h"
#include "game/enemyweapons/dezev/OV_RetinaShift.h"
#include "game/enemyweapons/mutant/OV_MutantEyeBeamStreakyGlow.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayFlareFlash.h"
#include "game/enemyweapons/mutant/OV_MutantSpitEmber.h"
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionFlashFrame.h"
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionShockwaveSwords.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectChargeUp.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectImpact.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectVisual.h"
#include "game/enemyweapons/zazadi/OV_ZazadiBoltTrailRings.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityBolt.h"
#include "game/enemyweapons/zazadi/OV_ZazadiImpactEffects.h"
#include "game/incidentals/OV_GlassShatter.h"
#include "game/incidentals/OV_PortalTeleportIn.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_SecondaryCrackSet.h"

namespace
{

// One function per row: a pool is found by the address of its creation method.
template <int Row>
ovScheduledObject* Unbuilt()
{
    // The template argument is unused in the body; it exists so that different rows get different
    // functions. C++ gives distinct functions distinct addresses, and the lookup by address
    // depends on that: two rows sharing one creation method could not be told apart. The number
    // follows the zero-based row, so Unbuilt<37> sits at index 37, behind ovCartridgeEffectBase at
    // 0 and ovHoverDroidGibSet at 36. If rows move, what has to hold is that no two rows use the
    // same number. The object comes from plain new, so whoever calls the creation method takes it
    // over.
    return new ovScheduledObject;
}

} // namespace

// A row's position is its index, so a row inserted in the middle shifts the index of the rows
// behind it. The values are positional: creation method, class name, pool size, rule, then a flag
// and two class render callbacks that may be left off. ovStupidRing spells out its false flag just
// to reach the callbacks; ovSecondaryCrackSet is the one row that sets it. The world rule takes
// one or two world numbers. The rules are made with new during static initialisation, so a static
// initialiser in another source file must not count on this table being filled; nothing here
// deletes them.
const ovScheduledObjectDistribution s_ovDefaultScheduledObjectDistribution[] = {
    {&ovCartridgeEffectBase::CreationMethod, "ovCartridgeEffectBase", 40, nullptr},
    {&ovSecondaryCrackSet::CreationMethod, "ovSecondaryCrackSet", 20, nullptr, true},
    {&ovShatteredPane::CreationMethod, "ovShatteredPane", 40, nullptr},
    {&ovAlienExplosionSequence::CreationMethod, "ovAlienExplosionSequence", 10, nullptr},
    {&ovSlimeCurveSimulation::CreationMethod, "ovSlimeCurveSimulation", 200, nullptr},
    {&ovCheapSlimeCurveObject::CreationMethod, "ovCheapSlimeCurveObject", 20, nullptr},
    {&ovLaserImpactFlash::CreationMethod, "ovLaserImpactFlash", 10, nullptr},
    {&ovIndependentLightningStreamSegment::CreationMethod, "ovIndependentLightningStreamSegment", 500, new ovEffectsObjectCreationRule_IsWorld(18)},
    {&ovGlowingSphereFlash::CreationMethod, "ovGlowingSphereFlash", 20, nullptr},
    {&ovGlowingCylinderFlash::CreationMethod, "ovGlowingCylinderFlash", 10, nullptr},
    {&ovGenericStreakyGlow::CreationMethod, "ovGenericStreakyGlow", 10, nullptr},
    {&ovTeleportInSequence::CreationMethod, "ovTeleportInSequence", 10, nullptr},
    {&ovStupidRing::CreationMethod, "ovStupidRing", 200, nullptr, false, &ovStupidRing::PreClassRender, &ovStupidRing::PostClassRender},
    {&ovStaticLightningRaise::CreationMethod, "ovStaticLightningRaise", 10, nullptr},
    {&ovGenericStaticLightning::CreationMethod, "ovGenericStaticLightning", 10, nullptr},
    {&ovShockwaveRing::CreationMethod, "ovShockwaveRing", 10, nullptr},
    {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", 50, nullptr},
    {&ovCameraShakeControl::CreationMethod, "ovCameraShakeControl", 5, nullptr},
    {&ovEnergySuckCharacterGlow::CreationMethod, "ovEnergySuckCharacterGlow", 10, new ovEffectsObjectCreationRule_IsWorld(18, 9)},
    {&ovBurnTeleportIn::CreationMethod, "ovBurnTeleportIn", 10, nullptr},
    {&ovGenericStreakyCarona::CreationMethod, "ovGenericStreakyCarona", 5, nullptr},
    {&ovRetinaShift::CreationMethod, "ovRetinaShift", 30, new ovEffectsObjectCreationRule_IsWorld(22)},
    {&ovVolumetricSphereGlowFlash::CreationMethod, "ovVolumetricSphereGlowFlash", 5, nullptr},
    {&ovPortalTeleportIn::CreationMethod, "ovPortalTeleportIn", 4, nullptr},
    {&ovPortalTeleportInBase::CreationMethod, "ovPortalTeleportInBase", 4, nullptr},
    {&ovAccurateRubbleTile::CreationMethod, "ovAccurateRubbleTile", 40, new ovEffectsObjectCreationRule_IsWorld(9)},
    {&ovAccurateRubbleRock::CreationMethod, "ovAccurateRubbleRock", 40, new ovEffectsObjectCreationRule_IsWorld(9)},
    {&ovAccurateRubbleLiftTile::CreationMethod, "ovAccurateRubbleLiftTile", 40, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mech")},
    {&ovRiduriGibSet::CreationMethod, "ovRiduriGibSet", 5, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Riduri")},
    {&ovVivizoreGibSet::CreationMethod, "ovVivizoreGibSet", 5, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Vivizore")},
    {&ovRuvazuvaGibSet::CreationMethod, "ovRuvazuvaGibSet", 5, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Ruvazuva")},
    {&ovDezuzuzGibSet::CreationMethod, "ovDezuzuzGibSet", 5, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Dezuzuz")},
    {&ovDezuzuzDeathGibSet::CreationMethod, "ovDezuzuzDeathGibSet", 5, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Dezuzuz")},
    {&ovSharkGuyGibSet::CreationMethod, "ovSharkGuyGibSet", 5, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_SharkGuy")},
    {&ovZuduredGibSet::CreationMethod, "ovZuduredGibSet", 5, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Zudured")},
    {&ovMechGibSet::CreationMethod, "ovMechGibSet", 1, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mech")},
    {&ovHoverDroidGibSet::CreationMethod, "ovHoverDroidGibSet", 5, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_HoverDroid")},
    {&Unbuilt<37>, "ovZivuvodTrailRings", 16, new ovEffectsObjectCreationRule_IsWorld(12)},
    {&ovMechBossCylinderGlow::CreationMethod, "ovMechBossCylinderGlow", 1, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mech")},
    {&ovMechBossStreakyGlow::CreationMethod, "ovMechBossStreakyGlow", 1, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mech")},
    {&ovMechBossRisingCylinder::CreationMethod, "ovMechBossRisingCylinder", 20, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mech")},
    {&ovMechBossBeginExplodeShockwave::CreationMethod, "ovMechBossBeginExplodeShockwave", 20, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mech")},
    {&ovSuperCannonEjection::CreationMethod, "ovSuperCannonEjection", 20, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mech")},
    {&ovPlasmaLaunchExpandingCircle::CreationMethod, "ovPlasmaLaunchExpandingCircle", 40, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mech")},
    {&ovConcentratedPlasmaExplosion::CreationMethod, "ovConcentratedPlasmaExplosion", 1, new ovEffectsObjectCreationRule_IsWorld(9)},
    {&ovConcentratedPlasmaExplosionFinalBlast::CreationMethod, "ovConcentratedPlasmaExplosionFinalBlast", 1, new ovEffectsObjectCreationRule_IsWorld(9)},
    {&ovConcentratedPlasmaExplosionEscapingRayOfLight::CreationMethod, "ovConcentratedPlasmaExplosionEscapingRayOfLight", 1, new ovEffectsObjectCreationRule_IsWorld(9)},
    {&ovVivizorePowerupSequence::CreationMethod, "ovVivizorePowerupSequence", 10, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Vivizore")},
    {&ovVivizoreChargeShockwave::CreationMethod, "ovVivizoreChargeShockwave", 10, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Vivizore")},
    {&ovBouncingMechAutoBlasterProjectile::CreationMethod, "ovBouncingMechAutoBlasterProjectile", 30, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mech")},
    {&ovPlasmaImpact::CreationMethod, "ovPlasmaImpact", 30, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mech")},
    {&ovSmallPlasmaExplosionStreakyGlow::CreationMethod, "ovSmallPlasmaExplosionStreakyGlow", 5, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mech")},
    {&ovSimpleIndependentLightingStreamSegment::CreationMethod, "ovSimpleIndependentLightingStreamSegment", 40, new ovEffectsObjectCreationRule_IsWorld(9)},
    {&ovVolumetricSphereGlowExplosion::CreationMethod, "ovVolumetricSphereGlowExplosion", 5, new ovEffectsObjectCreationRule_IsWorld(9)},
    {&ovZuvizInRuinedMesh::CreationMethod, "ovZuvizInRuinedMesh", 1, new ovEffectsObjectCreationRule_IsWorld(9)},
    {&ovBoilerExplosionStreakyGlowFlash::CreationMethod, "ovBoilerExplosionStreakyGlowFlash", 2, new ovEffectsObjectCreationRule_IsWorld(13)},
    {&ovBoilerExplosionSequence::CreationMethod, "ovBoilerExplosionSequence", 2, new ovEffectsObjectCreationRule_IsWorld(13)},
    {&ovFireTower::CreationMethod, "ovFireTower", 2, new ovEffectsObjectCreationRule_IsWorld(13, 27)},
    {&ovGloopExplosionParticleAndSpringTree::CreationMethod, "ovGloopExplosionParticleAndSpringTree", 20, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mutant")},
    {&ovSpreadMuchoGloopiness::CreationMethod, "ovSpreadMuchoGloopiness", 2, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mutant")},
    {&ovDrippingGloopAttachedSurfaceParticles::CreationMethod, "ovDrippingGloopAttachedSurfaceParticles", 1, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mutant")},
    {&ovMutantEyeBeamStreakyGlow::CreationMethod, "ovMutantEyeBeamStreakyGlow", 30, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mutant")},
    {&ovMutantEyeRayFlareFlash::CreationMethod, "ovMutantEyeRayFlareFlash", 10, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mutant")},
    {&ovMutantSpitExplosionShockwaveSwords::CreationMethod, "ovMutantSpitExplosionShockwaveSwords", 10, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mutant")},
    {&ovMutantSpitExplosionFlashFrame::CreationMethod, "ovMutantSpitExplosionFlashFrame", 2, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mutant")},
    {&ovMutantSpitSubExplosionSphericalParticles::CreationMethod, "ovMutantSpitSubExplosionSphericalParticles", 20, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mutant")},
    {&ovMutantSpitSubExplosionStreakyGlow::CreationMethod, "ovMutantSpitSubExplosionStreakyGlow", 20, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mutant")},
    {&ovMutantSubEmberProjectileExplosion::CreationMethod, "ovMutantSubEmberProjectileExplosion", 20, new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded("AnimProto_Mutant")},
    {&ovZazadiSmallBatterySequence::CreationMethod, "ovZazadiSmallBatterySequence", 1, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiBigBatterySequence::CreationMethod, "ovZazadiBigBatterySequence", 1, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiChargeGlowingCylinder::CreationMethod, "ovZazadiChargeGlowingCylinder", 5, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiBatteryMist::CreationMethod, "ovZazadiBatteryMist", 1, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiAreaEffectChargeUpSequence::CreationMethod, "ovZazadiAreaEffectChargeUpSequence", 1, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiAreaEffectFlashFrame::CreationMethod, "ovZazadiAreaEffectFlashFrame", 1, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiAreaEffectImpactStreakyGlow::CreationMethod, "ovZazadiAreaEffectImpactStreakyGlow", 5, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiAreaEffectConcentricRings::CreationMethod, "ovZazadiAreaEffectConcentricRings", 5, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiAreaEffectImpactEscapingLight::CreationMethod, "ovZazadiAreaEffectImpactEscapingLight", 5, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiAreaEffectImpactFlashFrame::CreationMethod, "ovZazadiAreaEffectImpactFlashFrame", 5, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiAreaEffectImpactExplosionSequence::CreationMethod, "ovZazadiAreaEffectImpactExplosionSequence", 1, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiAreaEffectPowerDown::CreationMethod, "ovZazadiAreaEffectPowerDown", 5, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiBoltTrailRings::CreationMethod, "ovZazadiBoltTrailRings", 10, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiElectricityBolt::CreationMethod, "ovZazadiElectricityBolt", 30, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovLilZazadiExplosion2SphericalTrailParticles::CreationMethod, "ovLilZazadiExplosion2SphericalTrailParticles", 10, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovLilZazadiExplosionShockwaveRing::CreationMethod, "ovLilZazadiExplosionShockwaveRing", 10, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiBoltImpactRings::CreationMethod, "ovZazadiBoltImpactRings", 10, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiBoltCreatureImpact::CreationMethod, "ovZazadiBoltCreatureImpact", 10, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiSimpleIndependentLightingStreamSegment::CreationMethod, "ovZazadiSimpleIndependentLightingStreamSegment", 50, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovZazadiAreaEffectDispersal::CreationMethod, "ovZazadiAreaEffectDispersal", 50, new ovEffectsObjectCreationRule_IsWorld(27)},
    {&ovDezevCageBeam::CreationMethod, "ovDezevCageBeam", 2, new ovEffectsObjectCreationRule_IsWorld(22)},
    {&ovDezevCaronaProjectileImpact::CreationMethod, "ovDezevCaronaProjectileImpact", 30, new ovEffectsObjectCreationRule_IsWorld(22)},
    {&ovDezevCaronaProjectileCreatureImpact::CreationMethod, "ovDezevCaronaProjectileCreatureImpact", 10, new ovEffectsObjectCreationRule_IsWorld(22)},
    {&ovDezevFireyProjectileImpactShockwave::CreationMethod, "ovDezevFireyProjectileImpactShockwave", 30, new ovEffectsObjectCreationRule_IsWorld(22)},
    {&ovDezevGreenProjectileTrail::CreationMethod, "ovDezevGreenProjectileTrail", 30, new ovEffectsObjectCreationRule_IsWorld(22)},
    {&ovDezevFireyProjectileMuzzleControl::CreationMethod, "ovDezevFireyProjectileMuzzleControl", 2, new ovEffectsObjectCreationRule_IsWorld(22)},
    {&ovFlameJetHuggerQueenCarpetFireGroundGlow::CreationMethod, "ovFlameJetHuggerQueenCarpetFireGroundGlow", 30, new ovEffectsObjectCreationRule_IsWorld(18)},
    {&ovQueenTentacleImpact::CreationMethod, "ovQueenTentacleImpact", 20, new ovEffectsObjectCreationRule_IsWorld(18)},
    {&ovQueenTentacleImpactFakeSpark::CreationMethod, "ovQueenTentacleImpactFakeSpark", 20, new ovEffectsObjectCreationRule_IsWorld(18)},
    {&ovElectricLightFlash::CreationMethod, "ovElectricLightFlash", 5, new ovEffectsObjectCreationRule_IsWorld(18)},
    {&ovQueenTentacleImpactSchedule::CreationMethod, "ovQueenTentacleImpactSchedule", 5, new ovEffectsObjectCreationRule_IsWorld(18)},
};

// The count is derived from the array, so adding or removing a row needs no second edit: the 99
// rows above give 99, with valid indices 0 to 98. The division works because the complete array
// type is visible here; applied to a pointer, sizeof would give the size of the pointer. Both
// sizes are known at compile time, so this constant has its value before the table's rules are
// created, and a non-zero count seen during static initialisation does not mean that the rows are
// filled. The cast turns the unsigned size_t quotient into a signed count.
const int32_t s_ovDefaultScheduledObjectDistributionCount =
    static_cast<int32_t>(sizeof(s_ovDefaultScheduledObjectDistribution) / sizeof(s_ovDefaultScheduledObjectDistribution[0]));
