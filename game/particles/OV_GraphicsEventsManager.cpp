/*
 * Keeps a pool of ready-made particle behaviours for each graphics event and lends out an idle one
 * on request, so that starting an effect here allocates nothing. A table indexed by event id pairs
 * each class name with the function that builds its pool. Startup creates the single manager and
 * has ConstructArrays size and build the pools from the counts of ovDependancyManager, which
 * therefore has to exist by then. From there to Shutdown the pools keep their length, and the
 * static queries reach them through s_instance, answering null or 0 when there is no manager.
 */
#include "game/particles/OV_GraphicsEventsManager.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/behaviours/OV_AgentBoltHomingEffects.h"
#include "game/particles/behaviours/OV_AgentSpreadBeamZidoderEffects.h"
#include "game/particles/behaviours/OV_AutoBlasterSmokeTrail.h"
#include "game/particles/behaviours/OV_BoilerExplosionBehaviours.h"
#include "game/particles/behaviours/OV_BouncingSparkBehaviours.h"
#include "game/particles/behaviours/OV_BurnGlowSmokeTrailBehaviours.h"
#include "game/particles/behaviours/OV_CharredSurfaceBehaviour.h"
#include "game/particles/behaviours/OV_DezevCaronaFireyBehaviours.h"
#include "game/particles/behaviours/OV_DezevGreenBehaviours.h"
#include "game/particles/behaviours/OV_DustBurstBehaviours.h"
#include "game/particles/behaviours/OV_DustFromCeilingBehaviour.h"
#include "game/particles/behaviours/OV_ElectricalDestructionBehaviours.h"
#include "game/particles/behaviours/OV_EnemyProjectileTrails.h"
#include "game/particles/behaviours/OV_EnergySuckBehaviours.h"
#include "game/particles/behaviours/OV_EnthoranGloopBehaviour.h"
#include "game/particles/behaviours/OV_EyeBeamImpactBehaviours.h"
#include "game/particles/behaviours/OV_FireTowerBehaviours.h"
#include "game/particles/behaviours/OV_FlameBaseBehaviours.h"
#include "game/particles/behaviours/OV_FlameJetBehaviours.h"
#include "game/particles/behaviours/OV_FlameJetHuggerBehaviours.h"
#include "game/particles/behaviours/OV_GloopArmBehaviours.h"
#include "game/particles/behaviours/OV_GloopSurfaceExplosionBehaviours.h"
#include "game/particles/behaviours/OV_GloopySpitBehaviours.h"
#include "game/particles/behaviours/OV_GrassSmolderBehaviour.h"
#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"
#include "game/particles/behaviours/OV_LaserImpactBehaviours.h"
#include "game/particles/behaviours/OV_LilZazadiExplosionBehaviours.h"
#include "game/particles/behaviours/OV_PlasmaBallBehaviours.h"
#include "game/particles/behaviours/OV_PointSourceSmokeBehaviours.h"
#include "game/particles/behaviours/OV_PortalRingBehaviour.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/particles/behaviours/OV_QueenCarpetFireBehaviours.h"
#include "game/particles/behaviours/OV_QueenTentacleImpactBehaviours.h"
#include "game/particles/behaviours/OV_RiduriFireBehaviour.h"
#include "game/particles/behaviours/OV_RocketExplosionBehaviours.h"
#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"
#include "game/particles/behaviours/OV_SmokeTrailBehaviours.h"
#include "game/particles/behaviours/OV_SmokeyGrenadeBehaviours.h"
#include "game/particles/behaviours/OV_SmolderBehaviour.h"
#include "game/particles/behaviours/OV_SmolderTorchBehaviours.h"
#include "game/particles/behaviours/OV_SparkySprayBehaviours.h"
#include "game/particles/behaviours/OV_SpillWaterBehaviours.h"
#include "game/particles/behaviours/OV_SpiralSuckInBehaviours.h"
#include "game/particles/behaviours/OV_SpitExplosionBehaviours.h"
#include "game/particles/behaviours/OV_SteamJetBehaviours.h"
#include "game/particles/behaviours/OV_StreakSparkBehaviours.h"
#include "game/particles/behaviours/OV_StreamerBehaviours.h"
#include "game/particles/behaviours/OV_SuperCannonFlareBehaviour.h"
#include "game/particles/behaviours/OV_SurfaceBurnInBehaviours.h"
#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"
#include "game/particles/behaviours/OV_SurfaceFlickerBehaviours.h"
#include "game/particles/behaviours/OV_TyreFireBehaviours.h"
#include "game/particles/behaviours/OV_WateryGloopExplosionBehaviours.h"
#include "game/particles/behaviours/OV_WeaponChargeBehaviours.h"
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"
#include "game/particles/behaviours/OV_ZazadiAreaEffectBehaviours.h"
#include "game/particles/behaviours/OV_ZazadiChargeUpBehaviours.h"
#include "game/particles/behaviours/OV_ZazadiElectricityBehaviours.h"
#include "game/particles/behaviours/OV_ZidoderChargeBehaviour.h"

#include "support/KSW_Fatal.h"

// Null outside the span from Startup to Shutdown. GetBehaviour and GetPoolSize test it, so they
// may be called at any time, while Startup takes a value other than null as a missing Shutdown.
ovGraphicsEventsManager* ovGraphicsEventsManager::s_instance = nullptr;

namespace
{

using Manager = ovGraphicsEventsManager;

// A class not built yet: named, without a builder.
#define ROW(Name) {"ovParticleEmitterBehaviour_" #Name, nullptr}
// A built class and its pool builder.
#define BUILT(Name) {"ovParticleEmitterBehaviour_" #Name, &ovBuildBehaviourPool<ovParticleEmitterBehaviour_##Name>}

// The position of a row is its event id, so the order must match the EventType values and a row
// can't be inserted or dropped in the middle without shifting the later ones. BUILT(CircleSmoke)
// in row 19, for instance, makes the name "ovParticleEmitterBehaviour_CircleSmoke" and the builder
// for that class, and GetBehaviour(19) then searches that pool. Rows left out at the end would be
// zeroed by the language, and ConstructArrays skips such rows for want of a builder.
const Manager::TableRow c_gameTable[Manager::c_eventTypeCount] = {
    BUILT(StreamerSplash), // 0
    BUILT(Streamer), // 1
    BUILT(ScrapeSparks), // 2
    BUILT(LaserImpact), // 3
    BUILT(LaserSmolder), // 4
    BUILT(CreatureLaserImpact), // 5
    BUILT(SmokePuff), // 6
    BUILT(MediumSmokePuff), // 7
    BUILT(SteamPuff), // 8
    BUILT(PyramidSmoke), // 9
    BUILT(Smolder), // 10
    BUILT(DeflectSparks), // 11
    BUILT(PlasmaBall), // 12
    BUILT(PlasmaBallImpact), // 13
    BUILT(UnterminatedLeadSparks), // 14
    BUILT(GumballSpill), // 15
    {nullptr, nullptr}, // 16: never a pool
    BUILT(DustFromCeiling), // 17
    BUILT(RiduriFire), // 18
    BUILT(CircleSmoke), // 19
    BUILT(SmallCircleSmoke), // 20
    BUILT(GloopySmallCircleSmoke), // 21
    BUILT(InitialSparkySpray), // 22
    BUILT(BigSparkySpray), // 23
    BUILT(QuinBoltDust), // 24
    BUILT(QuinHomingDust), // 25
    BUILT(QuinHomingWorldImpact), // 26
    BUILT(QuinHomingCreatureImpact), // 27
    BUILT(QuinSpreadMuzzle), // 28
    BUILT(QuinBeamMuzzle), // 29
    BUILT(QuinBeamWorldImpact), // 30
    BUILT(QuinBeamDispersal), // 31
    BUILT(BurnGlow), // 32
    BUILT(SmokeTrail), // 33
    BUILT(QuinBoltWorldImpact), // 34
    BUILT(QuinBoltCreatureImpact), // 35
    BUILT(QuinBoltCreatureImpactTwo), // 36
    BUILT(FlameJetHuggerOld), // 37
    BUILT(FlameJetHuggerQueen), // 38
    BUILT(FlameJetHuggerQueenCarpetFire), // 39
    BUILT(FlameJetHuggerRottermite), // 40
    BUILT(FlameJetHuggerBlackRottermite), // 41
    BUILT(FlameJetBoost), // 42
    BUILT(FlameDrop), // 43
    BUILT(FlamePuff), // 44
    BUILT(GrassSmolder), // 45
    BUILT(TyreFire), // 46
    BUILT(TyreFireSmoke), // 47
    BUILT(TyreFireSmokeBase), // 48
    BUILT(LightFireSmoke), // 49
    BUILT(QuinSpreadWorldImpact), // 50
    BUILT(QuinSpreadCreatureImpact), // 51
    BUILT(QuinZidoderWorldImpact), // 52
    BUILT(QuinZidoderCreatureImpact), // 53
    BUILT(QuinZidoderDust), // 54
    BUILT(EnergySuck), // 55
    BUILT(EnergySuckStars), // 56
    BUILT(QueenTentacleEnergySuck), // 57
    BUILT(MatrixSparks), // 58
    BUILT(SmallMatrixSparks), // 59
    BUILT(GeyserGloopExplosionPhaseOne), // 60
    BUILT(GeyserGloopExplosionPhaseOne2), // 61
    BUILT(BurntCarSmolder), // 62
    BUILT(TurnToDustPhaseThree), // 63
    BUILT(TurnToDustPhaseThreeConstantColor), // 64
    BUILT(KelortianBombBallistic), // 65
    BUILT(KelortianDirectionalJets), // 66
    BUILT(DreppBeamDispersal), // 67
    BUILT(GenericImpactSpark), // 68
    BUILT(DreppBazookaCreatureImpact), // 69
    BUILT(DreppWeaponCharge), // 70
    BUILT(GarbageSpill), // 71
    BUILT(WaterJet), // 72
    BUILT(WaterSplash), // 73
    BUILT(TurnToGloopPhaseTwo), // 74
    BUILT(SurfaceLiquidBurnIn), // 75
    BUILT(SurfaceLiquidBurnIn2), // 76
    BUILT(QuinAreaEffectBallistic), // 77
    BUILT(CylinderSpiral), // 78
    BUILT(RandomTeleportFlicker), // 79
    BUILT(QuinZidoderWeaponCharge), // 80
    BUILT(QuinPlasmaTorchWorldSmolder), // 81
    BUILT(QuinPlasmaTorchWorldSmolderTwo), // 82
    BUILT(QuinPlasmaTorchWorldSmoke), // 83
    BUILT(QuinPlasmaTorchCreatureSmolder), // 84
    BUILT(VivizoreRocketSmokeTrail), // 85
    BUILT(VivizoreRocketLaunchSmoke), // 86
    BUILT(VivizoreRocketFireyRingTrail), // 87
    BUILT(VivizoreRocketExplosion), // 88
    BUILT(AutoBlasterSmokeTrail), // 89
    BUILT(Projectile50mmSparks), // 90
    BUILT(VerySmallPlasmaExplosionSparks), // 91
    BUILT(SmallPlasmaExplosionSparks), // 92
    BUILT(SmallPlasmaExplosionRings), // 93
    BUILT(DamagedWeaponSmoke), // 94
    BUILT(TornadoSwirl), // 95
    BUILT(MechBossExplosionSuckIn), // 96
    BUILT(HaloParticleExplosion), // 97
    BUILT(PointSourceStreamSmoke), // 98
    BUILT(PointSourceStreamGroundSmoke), // 99
    BUILT(CircleSmokeFadeIn), // 100
    BUILT(PlasmaTrail), // 101
    BUILT(MechSuperCannonMuzzleFlare), // 102
    BUILT(EnergySuckStars2), // 103
    BUILT(SpiralAbsorb), // 104
    BUILT(MechSuperCannonSparks), // 105
    BUILT(SuperCannonEjectionTrail), // 106
    BUILT(MutantBossDrippingGloop), // 107
    BUILT(DogPoopCreatureImpact), // 108
    BUILT(CreamCornCreatureImpact), // 109
    BUILT(ZivuvodTrail2), // 110
    BUILT(SurfaceParticleCollect), // 111
    BUILT(CharredSurface), // 112
    BUILT(AttachedFire), // 113
    BUILT(SharkGuyAreaEffectTrail), // 114
    BUILT(BrainoidTrail), // 115
    BUILT(EnthoranTrail), // 116
    BUILT(ZidoderWeaponCharge), // 117
    BUILT(EnthoranImpactGloopOne), // 118
    BUILT(DustFromCeiling2), // 119
    BUILT(BuildingSplashDust), // 120
    BUILT(BoilerSteamExplosion), // 121
    BUILT(BoilerExplosionArm), // 122
    BUILT(BoilerExplosionRubbleArm), // 123
    BUILT(BoilerExplosionSteam), // 124
    BUILT(BoilerExplosionSmallSteam), // 125
    BUILT(FireyCylinderGlow), // 126
    BUILT(FireTower), // 127
    BUILT(FireTowerTornado), // 128
    BUILT(GloopImpactExplosion), // 129
    BUILT(MediumGloopSurfaceExplosion), // 130
    BUILT(MediumGloopSurfaceExplosion2), // 131
    BUILT(MediumGloopSurfaceExplosion3), // 132
    BUILT(MediumGloopExplosionArm), // 133
    BUILT(MediumGloopExplosionArm2), // 134
    BUILT(MediumGloopSurfaceExplosion4), // 135
    BUILT(WateryMediumGloopSurfaceExplosion), // 136
    BUILT(WateryMediumGloopSurfaceExplosion2), // 137
    BUILT(WateryMediumGloopSurfaceExplosion3), // 138
    BUILT(MutantEyeBeamImpactSparks), // 139
    BUILT(MutantEyeBeamImpactRings), // 140
    BUILT(GloopySpitOrb), // 141
    BUILT(GloopySpitOrbGlow), // 142
    BUILT(GloopySpitTrail), // 143
    BUILT(GloopySpitTrail2), // 144
    BUILT(GloopySpitTrail3), // 145
    BUILT(GloopSpitTrailDisapate), // 146
    BUILT(GloopSpitTrailDisapate2), // 147
    BUILT(MutantSpitExplosionSwordsSparks), // 148
    BUILT(MutantSpitExplosionOrb), // 149
    BUILT(SubProjectileTrail), // 150
    BUILT(MutantSpitSubProjectileStreakSuck), // 151
    BUILT(ZazadiChargeTornado), // 152
    BUILT(ZazadiChargeUpSparks), // 153
    BUILT(ZazadiChargeUpCircleSmoke), // 154
    BUILT(ZazadiHaloParticlesGlow), // 155
    BUILT(ZazadiBatteryMistFall), // 156
    BUILT(ZazadiBatteryMistFallBase), // 157
    BUILT(ZazadiAreaEffectImpactSparks), // 158
    BUILT(ZazadiAreaEffectHaloParticles), // 159
    BUILT(ZazadiAreaEffectImpactMist), // 160
    BUILT(ZazadiAreaEffectImpactMist2), // 161
    BUILT(ZazadiAreaEffectImpactHaloParticles), // 162
    BUILT(ZazadiElectricityProjectileTrail), // 163
    BUILT(ZazadiElectricityProjectileTrail2), // 164
    BUILT(ZazadiElectricityProjectileTrail3), // 165
    BUILT(LilZazadiExplosion2Orb), // 166
    BUILT(LilZazadiExplosion2Ring), // 167
    BUILT(LilZazadiExplosionArm), // 168
    BUILT(LilZazadiExplosionHaloParticles), // 169
    BUILT(LilZazadiExplosionSparks), // 170
    BUILT(ZazadiBoltImpact), // 171
    BUILT(ZazadiBoltCreatureImpact), // 172
    BUILT(ZazadiElectricityBoltImpactRing), // 173
    BUILT(ZazadiElectricityBoltImpactRings2), // 174
    BUILT(ZazadiAreaEffectCreatureImpact), // 175
    BUILT(ZazadiBoltTrail2), // 176
    BUILT(ZazadiBoltTrail3), // 177
    BUILT(DezevCaronaProjectileWorldImpact), // 178
    BUILT(DezevCaronaProjectileCreatureImpact), // 179
    BUILT(DezevCaronaProjectileImpactArm), // 180
    BUILT(DezevFireyProjectileCreatureImpactArm), // 181
    BUILT(DezevFireyProjectileCreatureImpact), // 182
    BUILT(DezevGreenProjectileTrailBurnUp), // 183
    BUILT(DezevGreenProjectileImpactHaloParticles), // 184
    BUILT(DezevGreenProjectileWorldImpact), // 185
    BUILT(DezevGreenProjectileWorldImpactFizzer), // 186
    BUILT(DezevCaronaProjectileMuzzleEffect), // 187
    BUILT(DezevGreenProjectileMuzzleRing), // 188
    BUILT(DezevFireyProjectileMuzzleGlow), // 189
    BUILT(DezevFireyProjectileMuzzleSmoke), // 190
    BUILT(SmokeyGrenadeTrail), // 191
    BUILT(SmokeyExplosionArm), // 192
    BUILT(ElectricalDestructionSparks), // 193
    BUILT(ElectricalDestructionSparksArm), // 194
    BUILT(ElectricalDestructionSparksArm2), // 195
    BUILT(PortalTeleportInRing), // 196
    BUILT(FlameJetHuggerQueenCarpetFire2), // 197
    BUILT(FlameJetHuggerQueenCarpetFire3), // 198
    BUILT(QueenTentacleImpactSparks), // 199
    BUILT(QueenTentacleImpactSparksCentre), // 200
    BUILT(QueenTentacleImpactSparks2), // 201
    BUILT(QueenTentacleImpactInitialExpel), // 202
};

#undef ROW
#undef BUILT

// Guards the indexing of m_pools and m_table, as an id may have been cast from any integer. The
// count itself is already outside: the last valid id is c_eventTypeCount - 1. Id 16 passes, though
// it has no pool, and the queries then find its pool empty.
bool InRange(Manager::EventType id)
{
    return id >= 0 && id < Manager::c_eventTypeCount;
}

} // namespace

// The number of behaviours wanted for an event, asked afresh on each call, so the answer can
// differ from the length of a pool already built; GetPoolSize gives that length.
int32_t ovGraphicsEventCount(ovGraphicsEventsManager::EventType id)
{
    const ovDependancyManager* counts = ovDependancyManager::Instance();
    // The null test must come first, since the call goes through the pointer. Without a counts
    // manager, or with an id out of range, the answer is 0.
    return counts != nullptr && InRange(id) ? counts->GetEventEffectCount(id) : 0;
}

// The built-in table has static storage, so the pointer stays valid for as long as the program
// runs, with or without a manager.
const ovGraphicsEventsManager::TableRow* ovGraphicsEventsManager::GetGameTable()
{
    return c_gameTable;
}

// Null selects the built-in table. A caller's own table needs c_eventTypeCount rows, because
// ConstructArrays goes through that many without looking for an end mark.
void ovGraphicsEventsManager::Startup(const TableRow* table)
{
    // A second manager would overwrite the only pointer to the first, and its pools could then no
    // longer be freed.
    if (s_instance != nullptr)
        KSW_FATAL("ovGraphicsEventsManager::Startup() -- Startup/Shutdown mismatch");
    s_instance = new ovGraphicsEventsManager(table != nullptr ? table : c_gameTable);
    // Runs after s_instance is set, so code called by a builder can already reach the manager; a
    // pool whose turn has not come reads as empty there. The counts are taken here once: if
    // ovDependancyManager has no instance yet, they come out as 0 and GetBehaviour finds nothing
    // until a Shutdown and a new Startup.
    s_instance->ConstructArrays();
}

// Deletes the pooled behaviours too, so no pointer obtained from GetBehaviour may be used
// afterwards. Calling it without a manager is harmless, as deleting null does nothing.
void ovGraphicsEventsManager::Shutdown()
{
    delete s_instance;
    // Makes the static queries answer null or 0 again and lets the next Startup pass its mismatch
    // test.
    s_instance = nullptr;
}

// The manager owns both levels of a pool: the behaviours, deleted one by one, and the array of
// pointers to them, which has to go last because the loop reads it.
ovGraphicsEventsManager::~ovGraphicsEventsManager()
{
    // Each pool is walked over the length it was built with, whatever the counts say now.
    for (Pool& pool : m_pools)
    {
        for (int32_t i = 0; i < pool.m_count; ++i)
        {
            // Deletion goes through the base class pointer, which relies on a virtual destructor
            // in ovParticleEmitterBehaviour.
            delete pool.m_behaviours[i];
            pool.m_behaviours[i] = nullptr;
        }
        // For an event without a pool, such as 16, the pointer is null and this does nothing.
        delete[] pool.m_behaviours;
        pool = Pool{};
    }
}

// Meant for a fresh manager only: the reset below forgets the old pointers without deleting what
// they point to.
void ovGraphicsEventsManager::ConstructArrays()
{
    for (Pool& pool : m_pools)
        pool = Pool{};
    for (int32_t i = 0; i < c_eventTypeCount; ++i)
    {
        const auto id = static_cast<EventType>(i);
        // Event 16 is refused by its id as well as by its empty row, so even a caller's table that
        // gives it a builder gets no pool for it.
        if (id == EventType_None16 || m_table[i].m_builder == nullptr)
            continue;
        // This count becomes the bound for GetBehaviour and the destructor, while the builder
        // returns only a pointer. The two must agree: with a count of 3, entries 0 to 2 must hold
        // behaviours, in an array made with new[] because the destructor uses delete[].
        const int32_t count = ovGraphicsEventCount(id);
        ovParticleEmitterBehaviour** behaviours = m_table[i].m_builder(id);
        // The pool then stays in its reset state, so GetPoolSize reports 0 for the event even if
        // the count was 5.
        if (behaviours == nullptr)
            continue;
        m_pools[i].m_behaviours = behaviours;
        m_pools[i].m_count = count;
    }
}

// Lends a behaviour without reserving it: the manager remains the owner, and two calls in a row
// return the same one unless it has become active in between. Callers must be ready for null,
// which stands for no manager, a bad id, an empty pool or one that is fully in use.
ovParticleEmitterBehaviour* ovGraphicsEventsManager::GetBehaviour(EventType id)
{
    if (s_instance == nullptr || !InRange(id))
        return nullptr;
    const Pool& pool = s_instance->m_pools[id];
    // The lowest idle index wins. In a pool of 3 with 0 and 2 active the result is 1; once 1 is
    // active as well, the loop runs out and the request fails rather than growing the pool or
    // taking over a running effect.
    for (int32_t i = 0; i < pool.m_count; ++i)
        if (!pool.m_behaviours[i]->CheckActive())
            return pool.m_behaviours[i];
    return nullptr;
}

// The length fixed when the pool was built, active behaviours included. If 4 were built and the
// counts manager now says 6, this still returns 4.
int32_t ovGraphicsEventsManager::GetPoolSize(EventType id)
{
    return s_instance != nullptr && InRange(id) ? s_instance->m_pools[id].m_count : 0;
}

// Unlike the static queries this needs a manager to be called on. Null comes back for an id out of
// range and also for event 16 of the built-in table, whose row has no name, so test the result
// before printing it.
const char* ovGraphicsEventsManager::GetClassName(EventType id) const
{
    return InRange(id) ? m_table[id].m_className : nullptr;
}
