#pragma once
// The graphics-event ids: each number names one particle effect (its behaviour class), and game
// code starts effects only by this id. The manager owns, for each id, a pool of ready-built
// behaviours of its class, sized once per level from the dependency manager's counts and built when
// the in-game phase starts; starting an effect allocates nothing.
//
// How a caller starts an effect: GetBehaviour(id) (null: skip the effect), fill a request with the
// behaviour's Request, ask the stem archive's FindStem for a stem (null: skip), then call the class's
// own Begin with the stem. The behaviour is lent until its End runs or its stem finishes.

#include <cstddef>
#include <cstdint>

class ovParticleEmitterBehaviour;

class ovGraphicsEventsManager
{
public:
    // The id and the behaviour class of its pool (ovParticleEmitterBehaviour_ + the name).
    enum EventType : int32_t
    {
        EventType_StreamerSplash = 0,
        EventType_Streamer = 1,
        EventType_ScrapeSparks = 2,
        EventType_LaserImpact = 3,
        EventType_LaserSmolder = 4,
        EventType_CreatureLaserImpact = 5,
        EventType_SmokePuff = 6,
        EventType_MediumSmokePuff = 7,
        EventType_SteamPuff = 8,
        EventType_PyramidSmoke = 9,
        EventType_Smolder = 10,
        EventType_DeflectSparks = 11,
        EventType_PlasmaBall = 12,
        EventType_PlasmaBallImpact = 13,
        EventType_UnterminatedLeadSparks = 14,
        EventType_GumballSpill = 15,
        EventType_None16 = 16, // never a pool
        EventType_DustFromCeiling = 17,
        EventType_RiduriFire = 18,
        EventType_CircleSmoke = 19,
        EventType_SmallCircleSmoke = 20,
        EventType_GloopySmallCircleSmoke = 21,
        EventType_InitialSparkySpray = 22,
        EventType_BigSparkySpray = 23,
        EventType_QuinBoltDust = 24,
        EventType_QuinHomingDust = 25,
        EventType_QuinHomingWorldImpact = 26,
        EventType_QuinHomingCreatureImpact = 27,
        EventType_QuinSpreadMuzzle = 28,
        EventType_QuinBeamMuzzle = 29,
        EventType_QuinBeamWorldImpact = 30,
        EventType_QuinBeamDispersal = 31,
        EventType_BurnGlow = 32,
        EventType_SmokeTrail = 33,
        EventType_QuinBoltWorldImpact = 34,
        EventType_QuinBoltCreatureImpact = 35,
        EventType_QuinBoltCreatureImpactTwo = 36,
        EventType_FlameJetHuggerOld = 37,
        EventType_FlameJetHuggerQueen = 38,
        EventType_FlameJetHuggerQueenCarpetFire = 39,
        EventType_FlameJetHuggerRottermite = 40,
        EventType_FlameJetHuggerBlackRottermite = 41,
        EventType_FlameJetBoost = 42,
        EventType_FlameDrop = 43,
        EventType_FlamePuff = 44,
        EventType_GrassSmolder = 45,
        EventType_TyreFire = 46,
        EventType_TyreFireSmoke = 47,
        EventType_TyreFireSmokeBase = 48,
        EventType_LightFireSmoke = 49,
        EventType_QuinSpreadWorldImpact = 50,
        EventType_QuinSpreadCreatureImpact = 51,
        EventType_QuinZidoderWorldImpact = 52,
        EventType_QuinZidoderCreatureImpact = 53,
        EventType_QuinZidoderDust = 54,
        EventType_EnergySuck = 55,
        EventType_EnergySuckStars = 56,
        EventType_QueenTentacleEnergySuck = 57,
        EventType_MatrixSparks = 58,
        EventType_SmallMatrixSparks = 59,
        EventType_GeyserGloopExplosionPhaseOne = 60,
        EventType_GeyserGloopExplosionPhaseOne2 = 61,
        EventType_BurntCarSmolder = 62,
        EventType_TurnToDustPhaseThree = 63,
        EventType_TurnToDustPhaseThreeConstantColor = 64,
        EventType_KelortianBombBallistic = 65,
        EventType_KelortianDirectionalJets = 66,
        EventType_DreppBeamDispersal = 67,
        EventType_GenericImpactSpark = 68,
        EventType_DreppBazookaCreatureImpact = 69,
        EventType_DreppWeaponCharge = 70,
        EventType_GarbageSpill = 71,
        EventType_WaterJet = 72,
        EventType_WaterSplash = 73,
        EventType_TurnToGloopPhaseTwo = 74,
        EventType_SurfaceLiquidBurnIn = 75,
        EventType_SurfaceLiquidBurnIn2 = 76,
        EventType_QuinAreaEffectBallistic = 77,
        EventType_CylinderSpiral = 78,
        EventType_RandomTeleportFlicker = 79,
        EventType_QuinZidoderWeaponCharge = 80,
        EventType_QuinPlasmaTorchWorldSmolder = 81,
        EventType_QuinPlasmaTorchWorldSmolderTwo = 82,
        EventType_QuinPlasmaTorchWorldSmoke = 83,
        EventType_QuinPlasmaTorchCreatureSmolder = 84,
        EventType_VivizoreRocketSmokeTrail = 85,
        EventType_VivizoreRocketLaunchSmoke = 86,
        EventType_VivizoreRocketFireyRingTrail = 87,
        EventType_VivizoreRocketExplosion = 88,
        EventType_AutoBlasterSmokeTrail = 89,
        EventType_Projectile50mmSparks = 90,
        EventType_VerySmallPlasmaExplosionSparks = 91,
        EventType_SmallPlasmaExplosionSparks = 92,
        EventType_SmallPlasmaExplosionRings = 93,
        EventType_DamagedWeaponSmoke = 94,
        EventType_TornadoSwirl = 95,
        EventType_MechBossExplosionSuckIn = 96,
        EventType_HaloParticleExplosion = 97,
        EventType_PointSourceStreamSmoke = 98,
        EventType_PointSourceStreamGroundSmoke = 99,
        EventType_CircleSmokeFadeIn = 100,
        EventType_PlasmaTrail = 101,
        EventType_MechSuperCannonMuzzleFlare = 102,
        EventType_EnergySuckStars2 = 103,
        EventType_SpiralAbsorb = 104,
        EventType_MechSuperCannonSparks = 105,
        EventType_SuperCannonEjectionTrail = 106,
        EventType_MutantBossDrippingGloop = 107,
        EventType_DogPoopCreatureImpact = 108,
        EventType_CreamCornCreatureImpact = 109,
        EventType_ZivuvodTrail2 = 110,
        EventType_SurfaceParticleCollect = 111,
        EventType_CharredSurface = 112,
        EventType_AttachedFire = 113,
        EventType_SharkGuyAreaEffectTrail = 114,
        EventType_BrainoidTrail = 115,
        EventType_EnthoranTrail = 116,
        EventType_ZidoderWeaponCharge = 117,
        EventType_EnthoranImpactGloopOne = 118,
        EventType_DustFromCeiling2 = 119,
        EventType_BuildingSplashDust = 120,
        EventType_BoilerSteamExplosion = 121,
        EventType_BoilerExplosionArm = 122,
        EventType_BoilerExplosionRubbleArm = 123,
        EventType_BoilerExplosionSteam = 124,
        EventType_BoilerExplosionSmallSteam = 125,
        EventType_FireyCylinderGlow = 126,
        EventType_FireTower = 127,
        EventType_FireTowerTornado = 128,
        EventType_GloopImpactExplosion = 129,
        EventType_MediumGloopSurfaceExplosion = 130,
        EventType_MediumGloopSurfaceExplosion2 = 131,
        EventType_MediumGloopSurfaceExplosion3 = 132,
        EventType_MediumGloopExplosionArm = 133,
        EventType_MediumGloopExplosionArm2 = 134,
        EventType_MediumGloopSurfaceExplosion4 = 135,
        EventType_WateryMediumGloopSurfaceExplosion = 136,
        EventType_WateryMediumGloopSurfaceExplosion2 = 137,
        EventType_WateryMediumGloopSurfaceExplosion3 = 138,
        EventType_MutantEyeBeamImpactSparks = 139,
        EventType_MutantEyeBeamImpactRings = 140,
        EventType_GloopySpitOrb = 141,
        EventType_GloopySpitOrbGlow = 142,
        EventType_GloopySpitTrail = 143,
        EventType_GloopySpitTrail2 = 144,
        EventType_GloopySpitTrail3 = 145,
        EventType_GloopSpitTrailDisapate = 146,
        EventType_GloopSpitTrailDisapate2 = 147,
        EventType_MutantSpitExplosionSwordsSparks = 148,
        EventType_MutantSpitExplosionOrb = 149,
        EventType_SubProjectileTrail = 150,
        EventType_MutantSpitSubProjectileStreakSuck = 151,
        EventType_ZazadiChargeTornado = 152,
        EventType_ZazadiChargeUpSparks = 153,
        EventType_ZazadiChargeUpCircleSmoke = 154,
        EventType_ZazadiHaloParticlesGlow = 155,
        EventType_ZazadiBatteryMistFall = 156,
        EventType_ZazadiBatteryMistFallBase = 157,
        EventType_ZazadiAreaEffectImpactSparks = 158,
        EventType_ZazadiAreaEffectHaloParticles = 159,
        EventType_ZazadiAreaEffectImpactMist = 160,
        EventType_ZazadiAreaEffectImpactMist2 = 161,
        EventType_ZazadiAreaEffectImpactHaloParticles = 162,
        EventType_ZazadiElectricityProjectileTrail = 163,
        EventType_ZazadiElectricityProjectileTrail2 = 164,
        EventType_ZazadiElectricityProjectileTrail3 = 165,
        EventType_LilZazadiExplosion2Orb = 166,
        EventType_LilZazadiExplosion2Ring = 167,
        EventType_LilZazadiExplosionArm = 168,
        EventType_LilZazadiExplosionHaloParticles = 169,
        EventType_LilZazadiExplosionSparks = 170,
        EventType_ZazadiBoltImpact = 171,
        EventType_ZazadiBoltCreatureImpact = 172,
        EventType_ZazadiElectricityBoltImpactRing = 173,
        EventType_ZazadiElectricityBoltImpactRings2 = 174,
        EventType_ZazadiAreaEffectCreatureImpact = 175,
        EventType_ZazadiBoltTrail2 = 176,
        EventType_ZazadiBoltTrail3 = 177,
        EventType_DezevCaronaProjectileWorldImpact = 178,
        EventType_DezevCaronaProjectileCreatureImpact = 179,
        EventType_DezevCaronaProjectileImpactArm = 180,
        EventType_DezevFireyProjectileCreatureImpactArm = 181,
        EventType_DezevFireyProjectileCreatureImpact = 182,
        EventType_DezevGreenProjectileTrailBurnUp = 183,
        EventType_DezevGreenProjectileImpactHaloParticles = 184,
        EventType_DezevGreenProjectileWorldImpact = 185,
        EventType_DezevGreenProjectileWorldImpactFizzer = 186,
        EventType_DezevCaronaProjectileMuzzleEffect = 187,
        EventType_DezevGreenProjectileMuzzleRing = 188,
        EventType_DezevFireyProjectileMuzzleGlow = 189,
        EventType_DezevFireyProjectileMuzzleSmoke = 190,
        EventType_SmokeyGrenadeTrail = 191,
        EventType_SmokeyExplosionArm = 192,
        EventType_ElectricalDestructionSparks = 193,
        EventType_ElectricalDestructionSparksArm = 194,
        EventType_ElectricalDestructionSparksArm2 = 195,
        EventType_PortalTeleportInRing = 196,
        EventType_FlameJetHuggerQueenCarpetFire2 = 197,
        EventType_FlameJetHuggerQueenCarpetFire3 = 198,
        EventType_QueenTentacleImpactSparks = 199,
        EventType_QueenTentacleImpactSparksCentre = 200,
        EventType_QueenTentacleImpactSparks2 = 201,
        EventType_QueenTentacleImpactInitialExpel = 202,
    };
    static constexpr int32_t c_eventTypeCount = 203;

    // Builds the pool of an id: its length is the id's count read when it is built (none for 0 or
    // less); null for no pool.
    using PoolBuilder = ovParticleEmitterBehaviour** (*)(EventType id);
    // One row of the graphics-event table: the class of the id's pool and its pool builder; a class
    // not built yet has no builder, so its id gets no pool and callers skip the effect.
    struct TableRow
    {
        const char* m_className;
        PoolBuilder m_builder;
    };
    // The game's table of all 203 ids.
    static const TableRow* GetGameTable();

    // Creates the instance over the table (the game's without one) and builds the pools from the
    // dependency manager's counts. Fatal when started twice.
    static void Startup(const TableRow* table = nullptr);
    // Deletes every pool (a busy behaviour gives its stem back first) and the instance; nothing
    // without one.
    static void Shutdown();
    // Sets every slot to null, then builds the pool of every id with a builder (16 never has one).
    void ConstructArrays();
    // An idle behaviour of the id's pool, the first in pool order; null without the manager, for an
    // id outside 0 to 202 or without a pool, and when every one is busy. Two calls without a Begin
    // between them give the same behaviour.
    static ovParticleEmitterBehaviour* GetBehaviour(EventType id);
    // Once per live step; the pools need nothing per step.
    static void Update() {}
    // The length the id's pool was built with; 0 without a manager or a pool.
    static int32_t GetPoolSize(EventType id);
    // The class name of the id's row (null for 16 and outside 0 to 202).
    const char* GetClassName(EventType id) const;

    static ovGraphicsEventsManager* s_instance;

private:
    explicit ovGraphicsEventsManager(const TableRow* table) : m_table(table) {}
    ~ovGraphicsEventsManager();
    ovGraphicsEventsManager(const ovGraphicsEventsManager&) = delete;
    ovGraphicsEventsManager& operator=(const ovGraphicsEventsManager&) = delete;

    struct Pool
    {
        ovParticleEmitterBehaviour** m_behaviours = nullptr;
        int32_t m_count = 0;
    };

    const TableRow* m_table;
    Pool m_pools[c_eventTypeCount];
};

// The dependency manager's count of the id; 0 without the manager.
int32_t ovGraphicsEventCount(ovGraphicsEventsManager::EventType id);

// The pool builder of class T for the id: an array of the id's count of new T, or null when the count
// is 0 or less. The pointer only selects T.
template <typename T>
ovParticleEmitterBehaviour** ovCreateBehaviourArray(ovGraphicsEventsManager::EventType id, T* select);
// ovCreateBehaviourArray for T as a table row's builder.
template <typename T>
ovParticleEmitterBehaviour** ovBuildBehaviourPool(ovGraphicsEventsManager::EventType id)
{
    return ovCreateBehaviourArray(id, static_cast<T*>(nullptr));
}

template <typename T>
ovParticleEmitterBehaviour** ovCreateBehaviourArray(ovGraphicsEventsManager::EventType id, T*)
{
    const int32_t n = ovGraphicsEventCount(id);
    if (n <= 0)
        return nullptr;
    auto** pool = new ovParticleEmitterBehaviour*[static_cast<std::size_t>(n)];
    for (int32_t i = 0; i < n; ++i)
        pool[i] = new T;
    return pool;
}
