/*
 * Works out how many weapons, projectiles, sparkles and graphics events a level needs, from the
 * player's character, the actor pool, the incidental scene and the sub-level number. Startup
 * creates the one instance with baseline counts, and the two Resolve methods then raise them.
 * Weapon requests go through ReserveWeaponDependancies, which also asks for the projectiles and
 * effects that weapon uses. Weapon counts add up over all requests, while Sparkle and Event keep
 * only the largest request per type. Because of the adding, resolving twice on one instance would
 * count the same weapons twice.
 */
#include "game/core/OV_DependancyManager.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorPool.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined.h"
#include "game/incidentals/OV_IncidentalScene.h"

#include "shell/SH_GameConfig.h"

#include "support/KSW_Fatal.h"

#include <map>

// Null means not started. Startup sets it and Shutdown clears it, so the two have to alternate.
ovDependancyManager* ovDependancyManager::s_instance = nullptr;

namespace
{

using W = ovWeaponSystem;
using E = ovGraphicsEventsManager;
using S = ovSparkleBase;

} // namespace

// The new instance gets its baseline counts from the constructor. Nothing is resolved yet, so the
// Resolve methods have to follow.
void ovDependancyManager::Startup()
{
    // A second Startup without a Shutdown is fatal, since it would replace an instance that may
    // already hold resolved counts.
    if (s_instance != nullptr)
        KSW_FATAL("ovDependancyManager::Startup() -- Startup/Shutdown mismatch");
    s_instance = new ovDependancyManager;
}

// Throws away every collected count, so the next Startup begins again from the baselines.
void ovDependancyManager::Shutdown()
{
    // Deleting null does nothing, so a Shutdown without a Startup passes quietly, unlike a
    // repeated Startup.
    delete s_instance;
    // Without this the next Startup would see the old pointer and stop as a mismatch.
    s_instance = nullptr;
}

// Sets the baselines that hold for every level. Later requests can raise these counts but never
// lower them, because Sparkle and Event ignore anything smaller.
ovDependancyManager::ovDependancyManager()
{
    // The zeros must come before the first request, as Sparkle and Event compare with the stored
    // value.
    for (int32_t& count : m_sparkleCounts)
        count = 0;
    for (int32_t& count : m_eventCounts)
        count = 0;
    Sparkle(S::SparkleType_BallExplosionSparkle, 1);
    Event(E::EventType_FlameJetHuggerOld, 50);
    for (E::EventType type : {E::EventType_TyreFire, E::EventType_TyreFireSmoke,
                              E::EventType_TyreFireSmokeBase, E::EventType_SmallCircleSmoke})
        Event(type, 20);
    Event(E::EventType_CircleSmokeFadeIn, 10);
    // Later requests for these types count only above 5. QuinBolt, for example, asks for 10
    // SmokePuff and lifts it to 10, while RiduriLaser asks for 5 and changes nothing.
    for (E::EventType type :
         {E::EventType_SmokePuff, E::EventType_MediumSmokePuff, E::EventType_SteamPuff, E::EventType_Smolder,
          E::EventType_DeflectSparks, E::EventType_UnterminatedLeadSparks, E::EventType_DustFromCeiling,
          E::EventType_CircleSmoke, E::EventType_InitialSparkySpray, E::EventType_BigSparkySpray,
          E::EventType_EnergySuck, E::EventType_EnergySuckStars, E::EventType_MatrixSparks,
          E::EventType_SmallMatrixSparks})
        Event(type, 5);
}

// Raises the count of one sparkle type to at least the given number. Requests are not summed:
// QuinBolt asks for 60 GeometryCircleSparkle and QuinZidoder for 8, and the result is 60, not 68.
// The type is used directly as an index, so it has to lie inside the table.
void ovDependancyManager::Sparkle(ovSparkleBase::SparkleType type, int32_t atLeast)
{
    if (m_sparkleCounts[type] < atLeast)
        m_sparkleCounts[type] = atLeast;
}

// The same rule as Sparkle, for graphics events: the largest request wins, so the order of
// requests does not matter and a request of zero has no effect.
void ovDependancyManager::Event(ovGraphicsEventsManager::EventType type, int32_t atLeast)
{
    if (m_eventCounts[type] < atLeast)
        m_eventCounts[type] = atLeast;
}

// Covers what depends on who is in the level. The actor pool must already hold its counts, as they
// are read here once and not followed afterwards.
void ovDependancyManager::ResolveActorDependancies()
{
    ReservePlayerDependancies();
    ReserveCreatureDependancies();
}

// Covers what depends on the place. The scene may be null, in which case only the sub-level minima
// are applied.
void ovDependancyManager::ResolveLevelDependancies(const ovIncidentalScene* incidentalScene)
{
    if (incidentalScene != nullptr)
        ReserveIncidentalDependancies(*incidentalScene);
    // These are minima like all event requests, so they leave a higher count from the incidentals
    // as it is.
    ApplySubLevelMinima();
}

// Reserves five weapons for each player slot. A second slot doubles the weapon counts but not the
// projectiles, since the player weapons assign a fixed projectile number: two QuinBolt weapons
// still share 30.
void ovDependancyManager::ReservePlayerDependancies()
{
    int slots = shConfiguration().m_multiplayer ? 2 : 1;
    for (int slot = 0; slot < slots; ++slot)
    {
        // Both slots follow the first player's character.
        switch (ovMetaGameTransientData::GetCharacter(0))
        {
        // Characters 0 and 1 share QuinBolt, QuinZidoder and QuinSmartBomb and differ in the other
        // two weapons.
        case 0:
            for (W::WeaponType type :
                 {W::WeaponType_QuinBolt, W::WeaponType_QuinSpread, W::WeaponType_QuinAreaEffect,
                  W::WeaponType_QuinZidoder, W::WeaponType_QuinSmartBomb})
                ReserveWeaponDependancies(type, 1);
            break;
        case 1:
            for (W::WeaponType type :
                 {W::WeaponType_QuinBolt, W::WeaponType_QuinHoming, W::WeaponType_QuinPlasmaTorch,
                  W::WeaponType_QuinZidoder, W::WeaponType_QuinSmartBomb})
                ReserveWeaponDependancies(type, 1);
            break;
        // A new character needs its own case here, otherwise the level stops with this fatal
        // error.
        default:
            KSW_FATAL(
                "ovDependancyManager::ReservePlayerDependancies()\n\n - Unknown player character returned "
                "from metagame...");
        }
    }
    // Outside the loop, because it depends neither on the character nor on the number of slots.
    Event(E::EventType_GloopySmallCircleSmoke, 5);
}

// Asks the pool for the count of each known actor name and reserves weapons in proportion, then
// adds a fixed set of effects. An actor type without an entry here gets no weapon reserved, so a
// new armed creature needs one. The early return for a missing pool skips the fixed effects too.
void ovDependancyManager::ReserveCreatureDependancies()
{
    // Without a started animation manager no actor is built, so nothing is reserved for one.
    const ovActorPool* actors = ovAnimationManager::GetActorPool();
    if (actors == nullptr)
        return;
    const ovActorPool& pool = *actors;
    using F = ovActorFactory;
    // Shared by all the checks below: each call of has overwrites it, so a body must use it before
    // the next call.
    int c = 0;
    // Stores the count in c as well as testing it, which lets the body after each check scale its
    // requests without a second lookup.
    auto has = [&](const kswString& name)
    {
        c = pool.GetActorPoolCount(name);
        return c != 0;
    };

    if (has(F::c_NameRiduri2))
        ReserveWeaponDependancies(W::WeaponType_RiduriLaser, c);
    // Two weapons per actor, each worth 5 projectiles, so 3 of these actors give 6 weapons and 30
    // projectiles.
    if (has(F::c_NameRuvazuva))
        ReserveWeaponDependancies(W::WeaponType_RuvazuvaLaser, 2 * c);
    if (has(F::c_NameBlueRiduri))
        ReserveWeaponDependancies(W::WeaponType_BlueRiduriLaser, c);
    if (has(F::c_NameZoror))
        ReserveWeaponDependancies(W::WeaponType_OtassiExplosion, c);
    // Adds to the same weapon type as the check before. With 3 Zoror and 2 RedZoror the type ends
    // with 5 weapons and 5 projectiles, but its sparkle count is the larger request, 3.
    if (has(F::c_NameRedZoror))
        ReserveWeaponDependancies(W::WeaponType_OtassiExplosion, c);
    if (has(F::c_NameDezuzuz))
        ReserveWeaponDependancies(W::WeaponType_DezuzuzGunfire, 2 * c);
    if (has(F::c_NameMulkoran))
        ReserveWeaponDependancies(W::WeaponType_MulkoranClub, c);
    if (has(F::c_NameVivizore))
        ReserveWeaponDependancies(W::WeaponType_Vivizore, c);
    if (has(F::c_NameSkrag))
        ReserveWeaponDependancies(W::WeaponType_Vivizore, c);
    // The smoke request matters only above 20 actors, as the constructor already asks for 20
    // SmallCircleSmoke.
    if (has(F::c_NameKelortian))
    {
        ReserveWeaponDependancies(W::WeaponType_KelortianBomb, c);
        Sparkle(S::SparkleType_GenericExplosionSparkle, c);
        Event(E::EventType_SmallCircleSmoke, c);
        Event(E::EventType_VivizoreRocketSmokeTrail, c);
    }
    // Weapons scale with the number of mechs, the events do not. One mech gives 2 auto blasters at
    // 100 projectiles each, so 200, and 10 projectiles for each of the two cannon types.
    if (has(F::c_NameMech))
    {
        ReserveWeaponDependancies(W::WeaponType_MechAutoBlaster, 2 * c);
        ReserveWeaponDependancies(W::WeaponType_MechSuperCannon, 2 * c);
        ReserveWeaponDependancies(W::WeaponType_VivizoreLaunchCannon, 2 * c);
        for (E::EventType type :
             {E::EventType_VerySmallPlasmaExplosionSparks, E::EventType_SmallPlasmaExplosionSparks,
              E::EventType_SmallPlasmaExplosionRings, E::EventType_DamagedWeaponSmoke})
            Event(type, 5);
        Event(E::EventType_PlasmaTrail, 50);
        Event(E::EventType_TornadoSwirl, 5);
        Event(E::EventType_MechBossExplosionSuckIn, 5);
        Event(E::EventType_HaloParticleExplosion, 1);
        Event(E::EventType_PointSourceStreamSmoke, 5);
        Event(E::EventType_PointSourceStreamGroundSmoke, 5);
    }
    // One queen gives 3 tentacles with 12 projectiles and one howl with 1. The 2 melee weapons
    // raise only the weapon count.
    if (has(F::c_NameQueen))
    {
        ReserveWeaponDependancies(W::WeaponType_QueenTentacle, 3 * c);
        ReserveWeaponDependancies(W::WeaponType_QueenMelee, 2 * c);
        ReserveWeaponDependancies(W::WeaponType_QueenHowl, c);
    }
    // For one mutant the eye ray gets 10 weapons and 10 projectiles, the spit 1 and 3, and the
    // ember 5 and 100.
    if (has(F::c_NameMutant))
    {
        ReserveWeaponDependancies(W::WeaponType_MutantEyeRay, 10 * c);
        ReserveWeaponDependancies(W::WeaponType_MutantSpit, c);
        ReserveWeaponDependancies(W::WeaponType_MutantSpitEmber, 5 * c);
        Event(E::EventType_MutantBossDrippingGloop, 10);
    }
    // For one actor this makes 30 bolt, 40 electricity and 32 area projectiles. The 20 melee
    // weapons need none.
    if (has(F::c_NameZazadi))
    {
        ReserveWeaponDependancies(W::WeaponType_LilZazadiMelee, 20 * c);
        ReserveWeaponDependancies(W::WeaponType_ZazadiBolt, 6 * c);
        ReserveWeaponDependancies(W::WeaponType_ZazadiElectricity, 8 * c);
        ReserveWeaponDependancies(W::WeaponType_ZazadiAreaEffect, c);
    }
    if (has(F::c_NameRottermite))
        ReserveWeaponDependancies(W::WeaponType_RottermiteHowl, c);
    if (has(F::c_NameRottermiteBlack))
    {
        ReserveWeaponDependancies(W::WeaponType_BlackRottermiteMelee, c);
        ReserveWeaponDependancies(W::WeaponType_BlackRottermiteFlame, c);
    }
    if (has(F::c_NameZevodivivu))
        ReserveWeaponDependancies(W::WeaponType_ZevodivivuGrenade, c);
    if (has(F::c_NameDrepp))
        ReserveWeaponDependancies(W::WeaponType_DreppBazooka, c);
    if (has(F::c_NameShnoova))
        ReserveWeaponDependancies(W::WeaponType_SchnoovaBlaster, 2 * c);
    if (has(F::c_NameHoverDroid))
    {
        ReserveWeaponDependancies(W::WeaponType_HoverDroidLaser, c);
        Event(E::EventType_SmallPlasmaExplosionSparks, 5);
    }
    if (has(F::c_NamePlantGuy))
        ReserveWeaponDependancies(W::WeaponType_PlantGuyGun, c);
    if (has(F::c_NameSharkGuy))
        ReserveWeaponDependancies(W::WeaponType_SharkGuyAreaEffect, 2 * c);
    if (has(F::c_NameZudured))
        ReserveWeaponDependancies(W::WeaponType_ZuduredGun, 2 * c);
    if (has(F::c_NameEnthoran))
        ReserveWeaponDependancies(W::WeaponType_EnthoranGun, c);
    if (has(F::c_NameBrainoid))
        ReserveWeaponDependancies(W::WeaponType_BrainoidGun, 2 * c);
    if (has(F::c_NameCornFace))
        ReserveWeaponDependancies(W::WeaponType_CreamCornGun, c);
    if (has(F::c_NameDogPoop))
        ReserveWeaponDependancies(W::WeaponType_DogPoopGun, c);
    if (has(F::c_NameZivuvodShort))
        ReserveWeaponDependancies(W::WeaponType_ZivuvodShortGun, 2 * c);
    if (has(F::c_NameZivuvodTall))
        ReserveWeaponDependancies(W::WeaponType_ZivuvodShortGun, 2 * c);
    // Shares the weapon type of the BlueRiduri, so the counts add up: 2 BlueRiduri and 1
    // ZivuvodFat give 2 + 2 = 4 weapons and 20 projectiles.
    if (has(F::c_NameZivuvodFat))
        ReserveWeaponDependancies(W::WeaponType_BlueRiduriLaser, 2 * c);
    // By far the largest request: one actor adds 200 RiduriLaser weapons and so 1000 projectiles,
    // and lifts RiduriFire to 200. Its own three projectile types get 256, 128 and 50. QueenMelee
    // is shared with the queen and adds up with hers.
    if (has(F::c_NameDezev))
    {
        ReserveWeaponDependancies(W::WeaponType_RiduriLaser, 200 * c);
        ReserveWeaponDependancies(W::WeaponType_QueenMelee, 4 * c);
        ReserveWeaponDependancies(W::WeaponType_DezevFireyProjectile, 4 * c);
        ReserveWeaponDependancies(W::WeaponType_DezevCaronaProjectile, 4 * c);
        ReserveWeaponDependancies(W::WeaponType_DezevGreenProjectile, 5 * c);
    }

    // Whatever the actors.
    for (E::EventType type : {E::EventType_SurfaceLiquidBurnIn,
                              E::EventType_SurfaceLiquidBurnIn2,
                              E::EventType_RandomTeleportFlicker,
                              E::EventType_SurfaceParticleCollect,
                              E::EventType_PortalTeleportInRing,
                              E::EventType_GeyserGloopExplosionPhaseOne,
                              E::EventType_GeyserGloopExplosionPhaseOne2,
                              E::EventType_TurnToGloopPhaseTwo,
                              E::EventType_InitialSparkySpray,
                              E::EventType_BigSparkySpray,
                              E::EventType_CircleSmoke,
                              E::EventType_MediumGloopSurfaceExplosion,
                              E::EventType_MediumGloopSurfaceExplosion2,
                              E::EventType_MediumGloopSurfaceExplosion3,
                              E::EventType_MediumGloopSurfaceExplosion4,
                              E::EventType_WateryMediumGloopSurfaceExplosion,
                              E::EventType_WateryMediumGloopSurfaceExplosion2,
                              E::EventType_WateryMediumGloopSurfaceExplosion3,
                              E::EventType_ElectricalDestructionSparks,
                              E::EventType_TurnToDustPhaseThree,
                              E::EventType_AttachedFire})
        Event(type, 5);
    // The arm events need far more than the 5 of the explosions in the list above, so they are
    // requested separately.
    Event(E::EventType_MediumGloopExplosionArm, 40);
    Event(E::EventType_MediumGloopExplosionArm2, 40);
    Event(E::EventType_ElectricalDestructionSparksArm, 15);
    Event(E::EventType_ElectricalDestructionSparksArm2, 15);
}

// Adds n weapons of one type and reserves what they fire and show. Creature and turret weapons add
// projectiles in proportion to n, or a fixed number per call, while player weapons set a fixed
// total. Effects go through Sparkle and Event, so two weapons that use the same effect share the
// larger request instead of getting the sum.
void ovDependancyManager::ReserveWeaponDependancies(ovWeaponSystem::WeaponType type, int n)
{
    // Types outside this range are ignored without an error. The test relies on the enum order, so
    // a new weapon type placed after the last one named here would get nothing until the bound is
    // moved.
    if (type < W::WeaponType_QuinBolt || type > W::WeaponType_DezevGreenProjectile)
        return;
    // A reference into the table, picked before the switch, so cases that share a body still count
    // into their own entries.
    ovWeaponSystem::ManagerStartupDetails& details = m_weaponDetails[type];
    // Happens for every accepted type, even one whose case does nothing more.
    details.m_weaponCount += n;
    int32_t& projectiles = details.m_projectileCount;
    switch (type)
    {
    // The player cases assign the projectile number instead of adding, so a call for a second slot
    // leaves it unchanged.
    case W::WeaponType_QuinBolt:
        projectiles = 30;
        Sparkle(S::SparkleType_GeometryCircleSparkle, 60);
        Sparkle(S::SparkleType_QuinZidoderImpactSparkle, 10);
        Event(E::EventType_SmokePuff, 10);
        Event(E::EventType_QuinBoltDust, 60);
        Event(E::EventType_QuinBoltWorldImpact, 10);
        Event(E::EventType_QuinBoltCreatureImpact, 10);
        Event(E::EventType_QuinBoltCreatureImpactTwo, 10);
        break;
    // Like QuinBolt this asks for two circle sparkles per projectile: 180 for 90.
    case W::WeaponType_QuinSpread:
        projectiles = 90;
        Sparkle(S::SparkleType_GeometryCircleSparkle, 180);
        Sparkle(S::SparkleType_QuinZidoderImpactSparkle, 10);
        Event(E::EventType_QuinSpreadMuzzle, 2);
        Event(E::EventType_QuinSpreadWorldImpact, 10);
        Event(E::EventType_QuinSpreadCreatureImpact, 10);
        break;
    case W::WeaponType_QuinHoming:
        projectiles = 120;
        Sparkle(S::SparkleType_ParticleRingSparkle, 10);
        Sparkle(S::SparkleType_BlastWaveSparkle, 10);
        Event(E::EventType_QuinHomingWorldImpact, 10);
        Event(E::EventType_QuinHomingCreatureImpact, 10);
        break;
    case W::WeaponType_QuinAreaEffect:
        projectiles = 10;
        Sparkle(S::SparkleType_GeometryCircleSparkle, 10);
        Event(E::EventType_QuinAreaEffectBallistic, 10);
        break;
    case W::WeaponType_QuinPlasmaTorch:
        projectiles = 1;
        Sparkle(S::SparkleType_ParticleRingSparkle, 80);
        Event(E::EventType_QuinPlasmaTorchWorldSmolder, 80);
        Event(E::EventType_QuinPlasmaTorchWorldSmolderTwo, 80);
        Event(E::EventType_QuinPlasmaTorchWorldSmoke, 80);
        Event(E::EventType_QuinPlasmaTorchCreatureSmolder, 80);
        break;
    // The dust is the large item here, with 240 events for 8 projectiles, or 30 each.
    case W::WeaponType_QuinZidoder:
        projectiles = 8;
        Sparkle(S::SparkleType_GeometryCircleSparkle, 8);
        Sparkle(S::SparkleType_QuinZidoderImpactSparkle, 8);
        Event(E::EventType_QuinZidoderWorldImpact, 8);
        Event(E::EventType_QuinZidoderCreatureImpact, 8);
        Event(E::EventType_QuinZidoderDust, 240);
        Event(E::EventType_QuinZidoderWeaponCharge, 10);
        Event(E::EventType_ZidoderWeaponCharge, 5);
        break;
    case W::WeaponType_QuinSmartBomb:
        projectiles = 1;
        Sparkle(S::SparkleType_BlastWaveSparkle, n);
        break;
    case W::WeaponType_RuvazuvaLaser:
        projectiles += 5 * n;
        Sparkle(S::SparkleType_GeometryCircleSparkle, 5);
        Sparkle(S::SparkleType_RibbonCircleSparkle, 5);
        break;
    // Both types use the same recipe but keep separate projectile counts. Three weapons add 15
    // projectiles to their own type, while the shared effects stay at 5 and RiduriFire rises to at
    // least 3.
    case W::WeaponType_RiduriLaser:
    case W::WeaponType_BlueRiduriLaser:
        projectiles += 5 * n;
        Sparkle(S::SparkleType_QuinZidoderImpactSparkle, 5);
        Event(E::EventType_SmokePuff, 5);
        Event(E::EventType_GenericImpactSpark, 5);
        Event(E::EventType_RiduriFire, n);
        break;
    case W::WeaponType_OtassiExplosion:
        projectiles += n;
        Sparkle(S::SparkleType_GenericExplosionSparkle2, n);
        break;
    case W::WeaponType_BigZororExplosion:
        projectiles += n;
        Sparkle(S::SparkleType_BallExplosionSparkle, n);
        break;
    // Weapons that reserve no projectiles and no effects of their own.
    case W::WeaponType_MulkoranClub:
    case W::WeaponType_Vivizore:
    case W::WeaponType_BlackRottermiteMelee:
    case W::WeaponType_QueenMelee:
    case W::WeaponType_LilZazadiMelee:
        break;
    case W::WeaponType_KelortianBomb:
        projectiles += n;
        Sparkle(S::SparkleType_BlastWaveSparkle, n);
        Event(E::EventType_KelortianBombBallistic, n);
        break;
    case W::WeaponType_RottermiteHowl:
        projectiles += n;
        Event(E::EventType_FlameJetHuggerRottermite, n);
        Event(E::EventType_FlameJetBoost, n);
        break;
    case W::WeaponType_DezuzuzGunfire:
        projectiles += 5 * n;
        Sparkle(S::SparkleType_QuinZidoderImpactSparkle, 5);
        Event(E::EventType_SmokePuff, 5);
        Event(E::EventType_GenericImpactSpark, 5);
        break;
    case W::WeaponType_Minigun:
        projectiles += 5 * n;
        break;
    // With 3 weapons this gives 6 projectiles, 3 sparkles and 60 StreamerSplash events.
    case W::WeaponType_ZevodivivuGrenade:
        projectiles += 2 * n;
        Sparkle(S::SparkleType_GenericExplosionSparkle, n);
        Event(E::EventType_StreamerSplash, 20 * n);
        break;
    case W::WeaponType_HoverDroidLaser:
        projectiles += 4 * n;
        Sparkle(S::SparkleType_QuinZidoderImpactSparkle, n);
        Event(E::EventType_SmokePuff, 5);
        Event(E::EventType_GenericImpactSpark, 5);
        break;
    case W::WeaponType_SchnoovaBlaster:
        projectiles += 2 * n;
        Sparkle(S::SparkleType_ParticleRingSparkle, n);
        Sparkle(S::SparkleType_QuinZidoderImpactSparkle, n);
        Event(E::EventType_PlasmaBallImpact, 5);
        break;
    // The effects follow the two projectiles per weapon, except the charge, which is one per
    // weapon: 3 weapons give 6 of each impact effect and 3 charges.
    case W::WeaponType_DreppBazooka:
        projectiles += 2 * n;
        Sparkle(S::SparkleType_GeometryCircleSparkle, 2 * n);
        Sparkle(S::SparkleType_QuinZidoderImpactSparkle, 2 * n);
        Event(E::EventType_DreppBeamDispersal, 2 * n);
        Event(E::EventType_DreppBazookaCreatureImpact, 2 * n);
        Event(E::EventType_DreppWeaponCharge, n);
        break;
    case W::WeaponType_ZuduredGun:
        projectiles += 2 * n;
        Sparkle(S::SparkleType_GeometryCircleSparkle, 10);
        Sparkle(S::SparkleType_QuinZidoderImpactSparkle, 10);
        Event(E::EventType_SmokePuff, 10);
        Event(E::EventType_GenericImpactSpark, 10);
        break;
    case W::WeaponType_PlantGuyGun:
        projectiles += 5 * n;
        break;
    case W::WeaponType_EnthoranGun:
        projectiles += 5 * n;
        Event(E::EventType_EnthoranTrail, 5 * n);
        Event(E::EventType_EnthoranImpactGloopOne, 10);
        break;
    case W::WeaponType_BlackRottermiteFlame:
        projectiles += 2 * n;
        Event(E::EventType_FlameJetHuggerBlackRottermite, 20);
        Event(E::EventType_FlameJetBoost, 20);
        Event(E::EventType_FlamePuff, 5);
        break;
    // Leaves the projectile count alone and reserves only effects: one trail per weapon and a
    // fixed number of explosion arms.
    case W::WeaponType_SmokeyGrenade:
        Event(E::EventType_SmokeyGrenadeTrail, n);
        Event(E::EventType_SmokeyExplosionArm, 20);
        break;
    // Adds 10 projectiles per call, whatever n is. The creature pass calls it once, so 1 or 7
    // actors both end with 10. CreamCornGun works the same way.
    case W::WeaponType_DogPoopGun:
        projectiles += 10;
        Sparkle(S::SparkleType_QuinZidoderImpactSparkle, 10);
        Event(E::EventType_SmokePuff, 10);
        Event(E::EventType_DogPoopCreatureImpact, 10);
        break;
    case W::WeaponType_CreamCornGun:
        projectiles += 10;
        Sparkle(S::SparkleType_GeometryCircleSparkle, 20);
        Sparkle(S::SparkleType_QuinZidoderImpactSparkle, 10);
        Event(E::EventType_SmokePuff, 10);
        Event(E::EventType_CreamCornCreatureImpact, 10);
        break;
    case W::WeaponType_BrainoidGun:
        projectiles += 5 * n;
        Event(E::EventType_BrainoidTrail, 5 * n);
        break;
    case W::WeaponType_ZivuvodShortGun:
        projectiles += 10 * n;
        Sparkle(S::SparkleType_QuinZidoderImpactSparkle, 10);
        Event(E::EventType_SmokePuff, 10);
        Event(E::EventType_GenericImpactSpark, 10);
        Event(E::EventType_ZivuvodTrail2, 10);
        Event(E::EventType_RiduriFire, n);
        break;
    case W::WeaponType_SharkGuyAreaEffect:
        projectiles += 2 * n;
        Event(E::EventType_SharkGuyAreaEffectTrail, 2 * n);
        break;
    // The projectiles scale with n but the two effects stay at 30, so the smoke and spark counts
    // do not follow the shots one for one.
    case W::WeaponType_MechAutoBlaster:
        projectiles += 100 * n;
        Event(E::EventType_AutoBlasterSmokeTrail, 30);
        Event(E::EventType_Projectile50mmSparks, 30);
        break;
    case W::WeaponType_MechSuperCannon:
        projectiles += 5 * n;
        for (E::EventType event : {E::EventType_MechSuperCannonMuzzleFlare, E::EventType_EnergySuckStars2,
                                   E::EventType_SpiralAbsorb, E::EventType_MechSuperCannonSparks})
            Event(event, 10);
        Event(E::EventType_SuperCannonEjectionTrail, 40);
        break;
    case W::WeaponType_VivizoreLaunchCannon:
        projectiles += 5 * n;
        for (E::EventType event :
             {E::EventType_VivizoreRocketSmokeTrail, E::EventType_VivizoreRocketLaunchSmoke,
              E::EventType_VivizoreRocketFireyRingTrail, E::EventType_VivizoreRocketExplosion})
            Event(event, 10);
        break;
    case W::WeaponType_QueenTentacle:
        projectiles += 4 * n;
        Event(E::EventType_Smolder, 5);
        Event(E::EventType_QueenTentacleEnergySuck, n);
        for (E::EventType event :
             {E::EventType_QueenTentacleImpactSparks, E::EventType_QueenTentacleImpactSparksCentre,
              E::EventType_QueenTentacleImpactSparks2, E::EventType_QueenTentacleImpactInitialExpel})
            Event(event, 30);
        break;
    case W::WeaponType_QueenHowl:
        projectiles += n;
        Event(E::EventType_FlameJetHuggerQueen, 20);
        Event(E::EventType_FlameJetHuggerQueenCarpetFire, 20);
        Event(E::EventType_FlameJetBoost, 20);
        Event(E::EventType_FlameJetHuggerQueenCarpetFire2, 50);
        Event(E::EventType_FlameJetHuggerQueenCarpetFire3, 50);
        break;
    case W::WeaponType_MutantEyeRay:
        projectiles += n;
        Event(E::EventType_MutantEyeBeamImpactSparks, 30);
        Event(E::EventType_MutantEyeBeamImpactRings, 30);
        break;
    // Only the projectiles grow with the number of weapons. The many effects of a spit have fixed
    // minima.
    case W::WeaponType_MutantSpit:
        projectiles += 3 * n;
        for (E::EventType event : {E::EventType_FireyCylinderGlow, E::EventType_FireTower,
                                   E::EventType_FireTowerTornado, E::EventType_GloopImpactExplosion})
            Event(event, 5);
        for (E::EventType event : {E::EventType_GloopySpitOrb, E::EventType_GloopySpitOrbGlow,
                                   E::EventType_GloopySpitTrail, E::EventType_GloopySpitTrail2,
                                   E::EventType_GloopySpitTrail3, E::EventType_GloopSpitTrailDisapate,
                                   E::EventType_GloopSpitTrailDisapate2, E::EventType_MutantSpitExplosionOrb})
            Event(event, 10);
        Event(E::EventType_MutantSpitExplosionSwordsSparks, 20);
        break;
    case W::WeaponType_MutantSpitEmber:
        projectiles += 20 * n;
        Event(E::EventType_SubProjectileTrail, 20);
        Event(E::EventType_MutantSpitSubProjectileStreakSuck, 20);
        break;
    // The shared body adds to whichever type was passed, so bolts and electricity keep separate
    // totals.
    case W::WeaponType_ZazadiBolt:
    case W::WeaponType_ZazadiElectricity:
        projectiles += 5 * n;
        break;
    case W::WeaponType_ZazadiAreaEffect:
        projectiles += 32 * n;
        break;
    case W::WeaponType_DezevFireyProjectile:
        projectiles += 64 * n;
        break;
    case W::WeaponType_DezevCaronaProjectile:
        projectiles += 32 * n;
        break;
    case W::WeaponType_DezevGreenProjectile:
        projectiles += 10 * n;
        break;
    case W::WeaponType_LocalDamage:
        break;
    }
}

// Counts how often each logic or prototype name occurs in the scene, then turns the names it knows
// into requests. The names are matched as text, so a logic or prototype that is renamed stops
// reserving its effects without any error.
void ovDependancyManager::ReserveIncidentalDependancies(const ovIncidentalScene& scene)
{
    // Logic names and prototype names share this one map, so a name used for both would be added
    // together.
    std::map<kswString, int32_t> tally;
    const ovIncidentalLogicSet& logics = scene.LogicSet();
    // An object need not have a logic in every place. A null one is counted under a default
    // string, which keeps the name lookup off a null pointer.
    auto count = [&](const ovIncidentalLogic* logic)
    { ++tally[logic != nullptr ? logic->GetName() : kswString()]; };
    for (int i = 0; i < scene.ObjectCount(); ++i)
    {
        const ovIncidentalObject& object = *scene.Object(i);
        count(logics.CullLogic(object.m_cullerIndex));
        count(logics.UpdateLogic(object.m_updaterIndex));
        // Counts once per kind of reaction, so an object that uses the same logic for two events
        // adds 2 to that name.
        for (int kind = 0; kind < c_ovIncidentalReactionKinds; ++kind)
            count(logics.ReactionLogic(static_cast<ovIncidentalEvent>(kind), object.m_reactorIndex[kind]));
    }
    // Streamlined objects are counted by the name of their prototype alone. Their logics are not
    // looked at.
    for (int i = 0; i < scene.StreamlinedObjectCount(); ++i)
    {
        const ovIncidentalPrototype* prototype = scene.Prototype(scene.StreamlinedObject(i)->m_prototypeIndex);
        ++tally[prototype != nullptr ? kswString(prototype->GetName()) : kswString()];
    }
    // Uses find instead of indexing, so asking for a name that is not there gives 0 and adds no
    // entry.
    auto t = [&](const char* name)
    {
        auto found = tally.find(kswString(name));
        return found == tally.end() ? 0 : found->second;
    };

    // Each name makes its own request, so the largest tally counts and not the sum: 8, 6 and 0
    // give 8 CircleSmoke events, not 14.
    for (const char* name : {"DemolishExplosion", "DemolishExplosionBarrel", "DemolishExplosionFilter"})
        if (int32_t n = t(name))
        {
            Event(E::EventType_CircleSmoke, n);
            Sparkle(S::SparkleType_BallExplosionSparkle, n);
        }
    if (int32_t n = t("ComputerSizzle"))
    {
        Event(E::EventType_Smolder, n);
        Event(E::EventType_UnterminatedLeadSparks, n);
    }
    if (int32_t n = t("GumballMachine"))
        Event(E::EventType_GumballSpill, n);
    if (int32_t n = t("SpeakerExplosion"))
    {
        Event(E::EventType_Smolder, n);
        Event(E::EventType_PyramidSmoke, n);
    }
    if (int32_t n = t("OccasionalSparks"))
        Event(E::EventType_UnterminatedLeadSparks, n);
    if (int32_t n = t("AntiMatterCombust"))
        Event(E::EventType_PyramidSmoke, n);
    if (int32_t n = t("FlamingGib"))
    {
        Event(E::EventType_SmokeTrail, n);
        Event(E::EventType_BurnGlow, n);
    }
    if (int32_t n = t("SparksSkeeter"))
        Event(E::EventType_ScrapeSparks, n);
    // Both names feed the same event, again with the larger tally winning: 4 SkipHit and 3
    // GarbageSpill reserve 4.
    for (const char* name : {"SkipHit", "GarbageSpill"})
        if (int32_t n = t(name))
            Event(E::EventType_GarbageSpill, n);
    // Two occurrences reserve 4 jets and 10 splashes.
    if (int32_t n = t("HydrantSpray"))
    {
        Event(E::EventType_WaterJet, 2 * n);
        Event(E::EventType_WaterSplash, 5 * n);
    }
    // A turret's minigun: its manager starts once the scene is read.
    if (int32_t n = t("turret"))
        ReserveWeaponDependancies(W::WeaponType_Minigun, n);
    // Only the presence counts here: one car or twenty lead to the same fixed requests.
    if (t("Car") != 0)
    {
        Event(E::EventType_CircleSmoke, 3);
        Event(E::EventType_BurntCarSmolder, 5);
    }
    // Also fixed, however many barriers there are. The 16 lifts CircleSmoke above the
    // constructor's 5.
    if (t("barrier") != 0)
    {
        Sparkle(S::SparkleType_GenericExplosionSparkle, 8);
        Event(E::EventType_CircleSmoke, 16);
    }
}

// Adds minima for the effects that belong to particular sub-levels and that no actor or incidental
// tally asks for. Any other sub-level gets nothing extra.
void ovDependancyManager::ApplySubLevelMinima()
{
    switch (ovMetaGameTransientData::GetSubLevel())
    {
    case 13:
        Event(E::EventType_BoilerSteamExplosion, 3);
        Event(E::EventType_BoilerExplosionArm, 30);
        Event(E::EventType_BoilerExplosionRubbleArm, 30);
        Event(E::EventType_BoilerExplosionSteam, 3);
        Event(E::EventType_BoilerExplosionSmallSteam, 18);
        break;
    case 19:
        Event(E::EventType_DustFromCeiling2, 10);
        Event(E::EventType_BuildingSplashDust, 10);
        break;
    case 22:
        // Covers 13 consecutive event types by number, both ends included. The numbers follow the
        // order of the enum, so inserting or moving an event type before 190 would reserve the
        // wrong ones.
        for (int id = 178; id <= 190; ++id)
            Event(static_cast<E::EventType>(id), 20);
        break;
    case 27:
        // The 26 types directly below the range of sub-level 22, tied to the enum order in the
        // same way. The two ranges do not overlap.
        for (int id = 152; id <= 177; ++id)
            Event(static_cast<E::EventType>(id), 20);
        break;
    default:
        break;
    }
}
