// The scheduled-object archive: the game's table by sub-level and loaded prototypes (which sets exist and
// the set indices their objects carry), and small tables of logging objects for lending, interrupting,
// the per-frame walks, the class hooks, floating objects, the level reset and the begin/end pairing.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "game/core/OV_MetaGameTransientData.h"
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
#include "game/weapons/OV_SecondaryCrackSet.h"

#include "animation/BK_AnimationManager.h"
#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "shell/UT_ExecutionProfiler.h"

#include "tests/animation/BK_AnimationTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace scheduledObjectArchiveTest
{

// One log shared by all logging objects and both hooks, so that calls from different objects can
// be compared in a single order. Destructors write to it as well, which is why entries can remain
// when an archive goes out of scope; the fixture clears it before and after each test.
std::vector<std::string> g_calls;

// Returns the log and leaves it empty, so each expectation sees just the calls made since the
// previous Take.
std::vector<std::string> Take()
{
    return std::exchange(g_calls, {});
}

// Stands in for a real effect: each virtual call appends a word and the object's name to the log.
// State and counting stay with the base class, so the archive's own bookkeeping is what gets
// tested.
class LoggingObject : public ovScheduledObject
{
public:
    // The address of this function is the key by which the archive finds the pool. The counter is
    // never reset, so the names run on from one archive to the next (o0, o1, o2, then o3 and so
    // on); tests must read m_name instead of assuming a number.
    static ovScheduledObject* CreationMethod()
    {
        static int s_made = 0;
        std::string name = "o";
        name += std::to_string(s_made++);
        return new LoggingObject(std::move(name));
    }
    explicit LoggingObject(std::string name) : m_name(std::move(name)) {}
    ~LoggingObject() override { g_calls.push_back("delete " + m_name); }
    void Update() override { g_calls.push_back("update " + m_name); }
    void Render() override { g_calls.push_back("render " + m_name); }
    void Cull() override { g_calls.push_back("cull " + m_name); }
    void End() override
    {
        // Logged before the base class looks at the state, so the entry shows that End was called,
        // not that the object was active. Without the base call below, the object would stay
        // active and its set's count would not fall.
        g_calls.push_back("end " + m_name);
        ovScheduledObject::End();
    }
    bool Interruptable() override { return m_interruptable; }

    std::string m_name;
    // Off by default, so that a full pool has nothing to interrupt until a test switches it on for
    // chosen objects.
    bool m_interruptable = false;
};

// A second class of the same kind, so that tables can hold two pools.
class OtherObject : public LoggingObject
{
public:
    // A function of its own gives this class a different key and so a separate pool. Its objects
    // all share the name "other", so the log cannot tell them apart.
    static ovScheduledObject* CreationMethod() { return new OtherObject; }
    OtherObject() : LoggingObject("other") {}
};

void PreHook()
{
    g_calls.push_back("pre");
}
void PostHook()
{
    g_calls.push_back("post");
}

// The sub-level set for the test's length and no prototype loaded.
class ovScheduledObjectArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        ovMetaGameTransientData::Startup();
        bkAnimationManager::Startup();
    }
    // The prototypes are deleted while the animation manager is still up, and the sub-level is put
    // back to none before its holder shuts down, so that nothing chosen by one test reaches the
    // next.
    void TearDown() override
    {
        for (bkAnimationPrototype* prototype : m_prototypes)
            delete prototype;
        bkAnimationManager::Shutdown();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovMetaGameTransientData::Shutdown();
        g_calls.clear();
    }

    // The manager is only told about the prototype; the fixture keeps the pointer and deletes it
    // in TearDown. It must be called before an archive is constructed, since the loaded prototypes
    // help decide which pools are made.
    void LoadPrototype(const char* name)
    {
        m_prototypes.push_back(bkTest::MakePrototype(name));
        bkAnimationManager::AddPrototype(m_prototypes.back());
    }

    // An object of a set as the logging class.
    static LoggingObject& At(ovScheduledObjectArchive& archive, int set, int index)
    {
        // The cast is unchecked, so this is valid only for archives built from SmallTable, whose
        // two classes are both logging objects. Neither index is tested for range.
        return *static_cast<LoggingObject*>(archive.GetSet(set).m_objects[static_cast<size_t>(index)]);
    }

    shGameConfig m_config;
    // Owned here and deleted in TearDown. The list keeps growing when a test restarts the manager,
    // so prototypes registered with an earlier run stay alive until the end of the test.
    std::vector<bkAnimationPrototype*> m_prototypes;
};

// Three of one class (interrupt when full as asked), two of another, hooks on the first.
std::vector<ovScheduledObjectDistribution> SmallTable(bool interrupt)
{
    std::vector<ovScheduledObjectDistribution> table;
    // The null argument is the creation rule: without one the row makes its pool whatever the
    // sub-level or the loaded prototypes. Set 0 is therefore this class and set 1 the other, which
    // the tests rely on when they index sets.
    table.emplace_back(&LoggingObject::CreationMethod, "LoggingObject", 3, nullptr, interrupt, &PreHook, &PostHook);
    table.emplace_back(&OtherObject::CreationMethod, "OtherObject", 2);
    return table;
}

const ovScheduledObjectDistribution& Row(int row)
{
    // Reads the game's table directly, with no range check; callers keep row from 0 to 98.
    return s_ovDefaultScheduledObjectDistribution[row];
}

} // namespace scheduledObjectArchiveTest

using namespace scheduledObjectArchiveTest;

// Checks the table itself, with no archive built. The archive finds a pool by creation method, so
// a method used by two rows would make the lookup ambiguous.
TEST_F(ovScheduledObjectArchiveTest, TheGamesTableHas99RowsEachWithItsOwnCreationMethod)
{
    // An assertion that stops the test, because the loop below indexes the table up to row 98 and
    // must not run on a shorter one.
    ASSERT_EQ(s_ovDefaultScheduledObjectDistributionCount, 99);
    std::set<ovScheduledObjectCreationMethod> methods;
    std::set<std::string> names;
    for (int row = 0; row < 99; ++row)
    {
        methods.insert(Row(row).m_creationMethod);
        names.insert(Row(row).m_classType);
        // The comparison yields true for row 1 alone, so this demands both that row 1 interrupts
        // when full and that no other row does.
        EXPECT_EQ(Row(row).m_interruptWhenFull, row == 1) << row;
    }
    // A set drops duplicates, so a size of 99 after 99 insertions proves that no two rows share a
    // method; the same goes for the names.
    EXPECT_EQ(methods.size(), 99u);
    EXPECT_EQ(names.size(), 99u);
    EXPECT_EQ(Row(3).m_creationMethod, &ovAlienExplosionSequence::CreationMethod);
    EXPECT_EQ(Row(11).m_creationMethod, &ovTeleportInSequence::CreationMethod);
    // The glows' pools hold the glows themselves.
    EXPECT_EQ(Row(8).m_creationMethod, &ovGlowingSphereFlash::CreationMethod);
    EXPECT_EQ(Row(9).m_creationMethod, &ovGlowingCylinderFlash::CreationMethod);
    EXPECT_EQ(Row(10).m_creationMethod, &ovGenericStreakyGlow::CreationMethod);
    EXPECT_EQ(Row(22).m_creationMethod, &ovVolumetricSphereGlowFlash::CreationMethod);
    EXPECT_EQ(Row(51).m_creationMethod, &ovSmallPlasmaExplosionStreakyGlow::CreationMethod);
    EXPECT_EQ(Row(53).m_creationMethod, &ovVolumetricSphereGlowExplosion::CreationMethod);
    EXPECT_STREQ(Row(12).m_classType, "ovStupidRing");
    // The slime and ring pools hold their classes; the stupid rings' pool applies the class block.
    EXPECT_EQ(Row(4).m_creationMethod, &ovSlimeCurveSimulation::CreationMethod);
    EXPECT_EQ(Row(5).m_creationMethod, &ovCheapSlimeCurveObject::CreationMethod);
    EXPECT_EQ(Row(12).m_creationMethod, &ovStupidRing::CreationMethod);
    // The class hooks are compared by address as well, since a pool with the right class but
    // without its hooks would draw its rings outside the block they need.
    EXPECT_EQ(Row(12).m_preClassRender, &ovStupidRing::PreClassRender);
    EXPECT_EQ(Row(12).m_postClassRender, &ovStupidRing::PostClassRender);
    EXPECT_EQ(Row(15).m_creationMethod, &ovShockwaveRing::CreationMethod);
    EXPECT_EQ(Row(41).m_creationMethod, &ovMechBossBeginExplodeShockwave::CreationMethod);
    EXPECT_EQ(Row(48).m_creationMethod, &ovVivizoreChargeShockwave::CreationMethod);
    EXPECT_EQ(Row(50).m_creationMethod, &ovPlasmaImpact::CreationMethod);
    EXPECT_EQ(Row(7).m_count, 500);
    EXPECT_STREQ(Row(98).m_classType, "ovQueenTentacleImpactSchedule");

    // A copied row has a rule of its own.
    ovScheduledObjectDistribution copy = Row(7);
    ASSERT_NE(copy.m_creationRule, nullptr);
    // The pointers have to differ: each row then holds its own rule, and the copy can go without
    // taking the table's rule with it.
    EXPECT_NE(copy.m_creationRule, Row(7).m_creationRule);
    // Assigning a row without a rule over one that has a rule must leave none behind; otherwise
    // the copy would keep the condition of row 7.
    copy = Row(0);
    EXPECT_EQ(copy.m_creationRule, nullptr);
}

// Guards the pairing of name and method: the earlier test finds duplicates, but two rows with
// their methods swapped would still pass it. Here each name is looked up and its method compared.
TEST_F(ovScheduledObjectArchiveTest, EveryBuiltClassHasItsOwnRowInTheGamesTable)
{
    // Each class built so far, by name; the rows left belong to classes still to come.
    const std::pair<const char*, ovScheduledObjectCreationMethod> built[] = {
        {"ovCartridgeEffectBase", &ovCartridgeEffectBase::CreationMethod},
        {"ovSecondaryCrackSet", &ovSecondaryCrackSet::CreationMethod},
        {"ovShatteredPane", &ovShatteredPane::CreationMethod},
        {"ovAlienExplosionSequence", &ovAlienExplosionSequence::CreationMethod},
        {"ovSlimeCurveSimulation", &ovSlimeCurveSimulation::CreationMethod},
        {"ovCheapSlimeCurveObject", &ovCheapSlimeCurveObject::CreationMethod},
        {"ovLaserImpactFlash", &ovLaserImpactFlash::CreationMethod},
        {"ovIndependentLightningStreamSegment", &ovIndependentLightningStreamSegment::CreationMethod},
        {"ovGlowingSphereFlash", &ovGlowingSphereFlash::CreationMethod},
        {"ovGlowingCylinderFlash", &ovGlowingCylinderFlash::CreationMethod},
        {"ovGenericStreakyGlow", &ovGenericStreakyGlow::CreationMethod},
        {"ovTeleportInSequence", &ovTeleportInSequence::CreationMethod},
        {"ovStupidRing", &ovStupidRing::CreationMethod},
        {"ovStaticLightningRaise", &ovStaticLightningRaise::CreationMethod},
        {"ovGenericStaticLightning", &ovGenericStaticLightning::CreationMethod},
        {"ovShockwaveRing", &ovShockwaveRing::CreationMethod},
        {"ovIndependentPlaquard", &ovIndependentPlaquard::CreationMethod},
        {"ovCameraShakeControl", &ovCameraShakeControl::CreationMethod},
        {"ovEnergySuckCharacterGlow", &ovEnergySuckCharacterGlow::CreationMethod},
        {"ovBurnTeleportIn", &ovBurnTeleportIn::CreationMethod},
        {"ovGenericStreakyCarona", &ovGenericStreakyCarona::CreationMethod},
        {"ovVolumetricSphereGlowFlash", &ovVolumetricSphereGlowFlash::CreationMethod},
        {"ovPortalTeleportIn", &ovPortalTeleportIn::CreationMethod},
        {"ovPortalTeleportInBase", &ovPortalTeleportInBase::CreationMethod},
        {"ovAccurateRubbleTile", &ovAccurateRubbleTile::CreationMethod},
        {"ovAccurateRubbleRock", &ovAccurateRubbleRock::CreationMethod},
        {"ovAccurateRubbleLiftTile", &ovAccurateRubbleLiftTile::CreationMethod},
        {"ovRiduriGibSet", &ovRiduriGibSet::CreationMethod},
        {"ovVivizoreGibSet", &ovVivizoreGibSet::CreationMethod},
        {"ovRuvazuvaGibSet", &ovRuvazuvaGibSet::CreationMethod},
        {"ovDezuzuzGibSet", &ovDezuzuzGibSet::CreationMethod},
        {"ovDezuzuzDeathGibSet", &ovDezuzuzDeathGibSet::CreationMethod},
        {"ovSharkGuyGibSet", &ovSharkGuyGibSet::CreationMethod},
        {"ovZuduredGibSet", &ovZuduredGibSet::CreationMethod},
        {"ovMechGibSet", &ovMechGibSet::CreationMethod},
        {"ovHoverDroidGibSet", &ovHoverDroidGibSet::CreationMethod},
        {"ovMechBossCylinderGlow", &ovMechBossCylinderGlow::CreationMethod},
        {"ovMechBossStreakyGlow", &ovMechBossStreakyGlow::CreationMethod},
        {"ovMechBossRisingCylinder", &ovMechBossRisingCylinder::CreationMethod},
        {"ovMechBossBeginExplodeShockwave", &ovMechBossBeginExplodeShockwave::CreationMethod},
        {"ovSuperCannonEjection", &ovSuperCannonEjection::CreationMethod},
        {"ovPlasmaLaunchExpandingCircle", &ovPlasmaLaunchExpandingCircle::CreationMethod},
        {"ovConcentratedPlasmaExplosion", &ovConcentratedPlasmaExplosion::CreationMethod},
        {"ovConcentratedPlasmaExplosionFinalBlast", &ovConcentratedPlasmaExplosionFinalBlast::CreationMethod},
        {"ovConcentratedPlasmaExplosionEscapingRayOfLight", &ovConcentratedPlasmaExplosionEscapingRayOfLight::CreationMethod},
        {"ovVivizorePowerupSequence", &ovVivizorePowerupSequence::CreationMethod},
        {"ovVivizoreChargeShockwave", &ovVivizoreChargeShockwave::CreationMethod},
        {"ovBouncingMechAutoBlasterProjectile", &ovBouncingMechAutoBlasterProjectile::CreationMethod},
        {"ovPlasmaImpact", &ovPlasmaImpact::CreationMethod},
        {"ovSmallPlasmaExplosionStreakyGlow", &ovSmallPlasmaExplosionStreakyGlow::CreationMethod},
        {"ovSimpleIndependentLightingStreamSegment", &ovSimpleIndependentLightingStreamSegment::CreationMethod},
        {"ovVolumetricSphereGlowExplosion", &ovVolumetricSphereGlowExplosion::CreationMethod},
        {"ovZuvizInRuinedMesh", &ovZuvizInRuinedMesh::CreationMethod},
        {"ovBoilerExplosionStreakyGlowFlash", &ovBoilerExplosionStreakyGlowFlash::CreationMethod},
        {"ovBoilerExplosionSequence", &ovBoilerExplosionSequence::CreationMethod},
        {"ovFireTower", &ovFireTower::CreationMethod},
        {"ovGloopExplosionParticleAndSpringTree", &ovGloopExplosionParticleAndSpringTree::CreationMethod},
        {"ovSpreadMuchoGloopiness", &ovSpreadMuchoGloopiness::CreationMethod},
        {"ovDrippingGloopAttachedSurfaceParticles", &ovDrippingGloopAttachedSurfaceParticles::CreationMethod},
        {"ovZazadiSmallBatterySequence", &ovZazadiSmallBatterySequence::CreationMethod},
        {"ovZazadiBigBatterySequence", &ovZazadiBigBatterySequence::CreationMethod},
        {"ovZazadiChargeGlowingCylinder", &ovZazadiChargeGlowingCylinder::CreationMethod},
        {"ovZazadiBatteryMist", &ovZazadiBatteryMist::CreationMethod},
        {"ovZazadiElectricityBolt", &ovZazadiElectricityBolt::CreationMethod},
        {"ovZazadiAreaEffectChargeUpSequence", &ovZazadiAreaEffectChargeUpSequence::CreationMethod},
        {"ovZazadiAreaEffectFlashFrame", &ovZazadiAreaEffectFlashFrame::CreationMethod},
        {"ovZazadiAreaEffectPowerDown", &ovZazadiAreaEffectPowerDown::CreationMethod},
        {"ovZazadiAreaEffectImpactStreakyGlow", &ovZazadiAreaEffectImpactStreakyGlow::CreationMethod},
        {"ovZazadiAreaEffectConcentricRings", &ovZazadiAreaEffectConcentricRings::CreationMethod},
        {"ovZazadiAreaEffectImpactEscapingLight", &ovZazadiAreaEffectImpactEscapingLight::CreationMethod},
        {"ovZazadiAreaEffectImpactFlashFrame", &ovZazadiAreaEffectImpactFlashFrame::CreationMethod},
        {"ovZazadiAreaEffectImpactExplosionSequence", &ovZazadiAreaEffectImpactExplosionSequence::CreationMethod},
        {"ovZazadiBoltTrailRings", &ovZazadiBoltTrailRings::CreationMethod},
        {"ovZazadiAreaEffectDispersal", &ovZazadiAreaEffectDispersal::CreationMethod},
        {"ovLilZazadiExplosion2SphericalTrailParticles", &ovLilZazadiExplosion2SphericalTrailParticles::CreationMethod},
        {"ovLilZazadiExplosionShockwaveRing", &ovLilZazadiExplosionShockwaveRing::CreationMethod},
        {"ovZazadiBoltImpactRings", &ovZazadiBoltImpactRings::CreationMethod},
        {"ovZazadiBoltCreatureImpact", &ovZazadiBoltCreatureImpact::CreationMethod},
        {"ovZazadiSimpleIndependentLightingStreamSegment",
         &ovZazadiSimpleIndependentLightingStreamSegment::CreationMethod},
        {"ovDezevCageBeam", &ovDezevCageBeam::CreationMethod},
        {"ovRetinaShift", &ovRetinaShift::CreationMethod},
        {"ovDezevCaronaProjectileImpact", &ovDezevCaronaProjectileImpact::CreationMethod},
        {"ovDezevCaronaProjectileCreatureImpact", &ovDezevCaronaProjectileCreatureImpact::CreationMethod},
        {"ovDezevGreenProjectileTrail", &ovDezevGreenProjectileTrail::CreationMethod},
        {"ovDezevFireyProjectileImpactShockwave", &ovDezevFireyProjectileImpactShockwave::CreationMethod},
        {"ovDezevFireyProjectileMuzzleControl", &ovDezevFireyProjectileMuzzleControl::CreationMethod},
        {"ovMutantEyeBeamStreakyGlow", &ovMutantEyeBeamStreakyGlow::CreationMethod},
        {"ovMutantEyeRayFlareFlash", &ovMutantEyeRayFlareFlash::CreationMethod},
        {"ovMutantSpitExplosionShockwaveSwords", &ovMutantSpitExplosionShockwaveSwords::CreationMethod},
        {"ovMutantSpitExplosionFlashFrame", &ovMutantSpitExplosionFlashFrame::CreationMethod},
        {"ovMutantSpitSubExplosionSphericalParticles", &ovMutantSpitSubExplosionSphericalParticles::CreationMethod},
        {"ovMutantSpitSubExplosionStreakyGlow", &ovMutantSpitSubExplosionStreakyGlow::CreationMethod},
        {"ovMutantSubEmberProjectileExplosion", &ovMutantSubEmberProjectileExplosion::CreationMethod},
        {"ovFlameJetHuggerQueenCarpetFireGroundGlow", &ovFlameJetHuggerQueenCarpetFireGroundGlow::CreationMethod},
        {"ovQueenTentacleImpact", &ovQueenTentacleImpact::CreationMethod},
        {"ovQueenTentacleImpactFakeSpark", &ovQueenTentacleImpactFakeSpark::CreationMethod},
        {"ovElectricLightFlash", &ovElectricLightFlash::CreationMethod},
        {"ovQueenTentacleImpactSchedule", &ovQueenTentacleImpactSchedule::CreationMethod},
    };
    for (const auto& [name, method] : built)
    {
        // Stays at -1 when no row has the name, and the assertion after the loop then stops the
        // test before Row would read in front of the table.
        int found = -1;
        for (int row = 0; row < s_ovDefaultScheduledObjectDistributionCount; ++row)
            if (std::string(Row(row).m_classType) == name)
                found = row;
        ASSERT_GE(found, 0) << name;
        // The row number is in the message because the list above goes by name and does not say
        // where in the table a wrong method stands.
        EXPECT_EQ(Row(found).m_creationMethod, method) << name << " in row " << found;
    }

    // The enemy guns' casings find their pool in the game's archive.
    shRandom random;
    {
        // Built without arguments, the archive takes the game's own table. The inner block ends
        // its life before that of the random generator, which was declared first and so stays
        // available throughout.
        ovScheduledObjectArchive archive;
        const ovCartridgeEffectBase::EffectParameters look = {0.5f, 0.1f, 0.2f, 0xFFFFFFFFu, 0xFF00FF00u};
        // Occur is not told about the archive, so a result other than null means that it reached
        // the current one by itself and was lent an object.
        EXPECT_NE(ovCartridgeEffectBase::Occur(mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternionIdentity,
                                               mlVector3D(1.0f, 0.0f, 0.0f), mlVector4D(0.0f, 0.0f, 1.0f, 0.0f), look),
                  nullptr);
    }
}

// Builds the archive anew for several sub-levels and checks which rows became pools, in what order
// and with which index. Pools are packed without gaps, so a set index equals the row number only
// as long as no earlier row was left out.
TEST_F(ovScheduledObjectArchiveTest, SetsFollowTheSubLevelAndTheLoadedPrototypes)
{
    struct Case
    {
        ovMetaGameSubLevel m_subLevel;
        const char* m_prototype;
        // The number of pools expected, written as a sum of groups beginning with the 22 rows that
        // have no rule: 22 + 1 + 1 + 5 = 29 for sub-level 18, 22 + 3 + 11 = 36 for sub-level 13.
        int m_sets;
        // Where row 8's pool lands, and rows checked present or absent.
        int m_row8Set;
        // Row numbers of the game's table, not set indices; these are samples and need not cover
        // all pools made.
        std::vector<int> m_made;
        std::vector<int> m_notMade;
    };
    const Case cases[] = {
        // The demo's sub-level: only the 22 rule-free rows.
        {30, nullptr, 22, 7, {0, 3, 11, 12, 24}, {7, 18, 21, 25, 27, 57, 98}},
        {18, nullptr, 22 + 1 + 1 + 5, 8, {7, 18, 94, 98}, {21, 25, 27}},
        {9, nullptr, 22 + 9, 7, {18, 25, 26, 44, 52, 54}, {7, 27, 35}},
        {13, "AnimProto_Mech", 22 + 3 + 11, 7, {27, 35, 38, 43, 49, 51, 55, 56, 57}, {25, 44}},
        {27, "AnimProto_Riduri", 22 + 1 + 20 + 1, 7, {28, 57, 68, 87}, {29, 88}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sub-level " << c.m_subLevel);
        // Sub-level and prototypes have to be in place before the archive is constructed further
        // down, because its constructor decides then which rows become pools.
        ovMetaGameTransientData::SetSubLevel(c.m_subLevel);
        // Restarting the manager empties it, so a prototype loaded for an earlier case cannot
        // satisfy a rule in this one.
        bkAnimationManager::Shutdown();
        bkAnimationManager::Startup();
        if (c.m_prototype != nullptr)
            LoadPrototype(c.m_prototype);
        // World 9's levels hold the defeated Zuviz's model, which its pool builds on.
        LoadPrototype("AnimProto_ZuvizDefeat");
        ovScheduledObjectArchive archive;
        // Stops here on a wrong count, as the checks on single rows and set indices below would
        // then only repeat the same failure many times.
        ASSERT_EQ(archive.GetSetCount(), c.m_sets);
        for (int row : c.m_made)
            EXPECT_NE(archive.FindFreeObject(Row(row).m_creationMethod), nullptr) << row;
        for (int row : c.m_notMade)
        {
            EXPECT_EQ(archive.FindFreeObject(Row(row).m_creationMethod), nullptr) << row;
            // FindFreeObject also returns null for a pool that is full. FindFirstObject ignores
            // the state, so null from it as well means that there is no such pool.
            EXPECT_EQ(archive.FindFirstObject(Row(row).m_creationMethod), nullptr) << row;
        }
        // Every object is idle and carries its set's index; sets keep table order.
        int lastRow = -1;
        for (int set = 0; set < archive.GetSetCount(); ++set)
        {
            const ovScheduledObjectArchive::Set& s = archive.GetSet(set);
            // The search for a set's row begins just after the row of the previous set, never at
            // the top. Rows left out by their rules are skipped, and a set out of table order
            // finds no match among the rows behind it.
            int row = lastRow + 1;
            while (Row(row).m_creationMethod != s.m_creationMethod)
                ++row;
            lastRow = row;
            EXPECT_STREQ(s.m_classType, Row(row).m_classType);
            ASSERT_EQ(static_cast<int>(s.m_objects.size()), Row(row).m_count);
            EXPECT_EQ(s.m_activeCount, 0);
            for (const ovScheduledObject* object : s.m_objects)
            {
                EXPECT_EQ(object->GetState(), 0);
                // The index must be the position in this archive, not the row: Begin and End work
                // on the count of the set it names, so a wrong value would change another pool's
                // count.
                EXPECT_EQ(object->GetSetIndex(), set);
            }
        }
        ovScheduledObject* row8 = archive.FindFirstObject(Row(8).m_creationMethod);
        ASSERT_NE(row8, nullptr);
        // With 7, seven pools precede row 8: rows 0 to 6 were made and row 7 was not. In sub-level
        // 18 row 7 is made too, which moves row 8 to set 8.
        EXPECT_EQ(row8->GetSetIndex(), c.m_row8Set);
        // The typed finders of the real classes.
        EXPECT_NE(ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>(), nullptr);
        EXPECT_NE(ovScheduledObjectArchive_FindFirstObject<ovTeleportInSequence>(), nullptr);
    }
    // The archive of the last case has been destroyed with the loop body. The typed finders go
    // through the current instance and have to answer null when there is none.
    EXPECT_EQ(ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>(), nullptr);
    EXPECT_EQ(ovScheduledObjectArchive::GetInstance(), nullptr);
}

TEST_F(ovScheduledObjectArchiveTest, APlainPoolLendsItsFirstIdleObjectAndAFullOneNothing)
{
    // The table is a named local declared before the archive, so the rows the archive is given by
    // pointer outlive it.
    auto table = SmallTable(false);
    ovScheduledObjectArchive archive(table.data(), static_cast<int32_t>(table.size()));
    const auto method = &LoggingObject::CreationMethod;
    // Not marked: two requests without a Begin give the same object.
    ovScheduledObject* first = archive.FindFreeObject(method);
    EXPECT_EQ(archive.FindFreeObject(method), first);
    // Lending follows the order of the objects in the set, so the first idle one is the one at
    // index 0.
    EXPECT_EQ(first, &At(archive, 0, 0));
    // It is Begin, not the request, that makes the object active and raises the set's count; from
    // here on the next request moves on to index 1.
    first->Begin();
    EXPECT_EQ(archive.FindFreeObject(method), &At(archive, 0, 1));
    At(archive, 0, 1).Begin();
    At(archive, 0, 2).Begin();
    // Nothing in the test sets this count: each of the three Begin calls raised it through the
    // object's set index.
    EXPECT_EQ(archive.GetSet(0).m_activeCount, 3);
    EXPECT_EQ(archive.FindFreeObject(method), nullptr);
    // The first object whatever its state.
    EXPECT_EQ(archive.FindFirstObject(method), first);
    // Ending the middle object leaves a gap between two active ones. The next request must find
    // index 1 again, so the search starts from the front each time and does not carry on from the
    // last object lent.
    At(archive, 0, 1).End();
    EXPECT_EQ(archive.FindFreeObject(method), &At(archive, 0, 1));

    // A count that says full is believed without looking at the objects.
    archive.GetSet(1).m_activeCount = 2;
    EXPECT_EQ(archive.FindFreeObject(&OtherObject::CreationMethod), nullptr);
    // Puts back the true value, as no object of this set has begun, and the pool lends its first
    // object again.
    archive.GetSet(1).m_activeCount = 0;
    EXPECT_EQ(archive.FindFreeObject(&OtherObject::CreationMethod), &At(archive, 1, 0));
}

TEST_F(ovScheduledObjectArchiveTest, AFullInterruptWhenFullPoolEndsItsFirstInterruptableObject)
{
    // Passing true sets interrupt-when-full on the first row only; the second pool keeps the
    // default.
    auto table = SmallTable(true);
    ovScheduledObjectArchive archive(table.data(), static_cast<int32_t>(table.size()));
    const auto method = &LoggingObject::CreationMethod;
    for (int i = 0; i < 3; ++i)
        At(archive, 0, i).Begin();
    // All three are active and none allows interruption, so even this kind of pool has nothing to
    // give. The empty log shows that no object was ended in the attempt.
    EXPECT_EQ(archive.FindFreeObject(method), nullptr);
    EXPECT_TRUE(Take().empty());

    At(archive, 0, 1).m_interruptable = true;
    // Two candidates are offered at once to show which one is chosen: the lower index, 1, is ended
    // and index 2 keeps running.
    At(archive, 0, 2).m_interruptable = true;
    ovScheduledObject* taken = archive.FindFreeObject(method);
    EXPECT_EQ(taken, &At(archive, 0, 1));
    // The object comes back ended and idle, not begun again, so the caller has to call Begin just
    // as with any other lent object.
    EXPECT_EQ(taken->GetState(), 0);
    // Ending the interrupted object lowered the count from 3 to 2. If it stayed at 3, the pool
    // would look full and the next request would interrupt index 2 although index 1 is idle.
    EXPECT_EQ(archive.GetSet(0).m_activeCount, 2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"end " + At(archive, 0, 1).m_name}));
    // An idle object is served before any interruption.
    EXPECT_EQ(archive.FindFreeObject(method), taken);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ovScheduledObjectArchiveTest, BeginOnAnActiveObjectAndEndOnAnIdleOneChangeNothing)
{
    auto table = SmallTable(false);
    ovScheduledObjectArchive archive(table.data(), static_cast<int32_t>(table.size()));
    LoggingObject& object = At(archive, 1, 0);
    object.Begin();
    // A repeated Begin must not count twice. The set has 2 objects, so a count of 2 with one
    // active would make the pool look full, and its idle second object could not be lent.
    object.Begin();
    EXPECT_EQ(object.GetState(), 1);
    EXPECT_EQ(archive.GetSet(1).m_activeCount, 1);
    // The pool still lends its second object.
    EXPECT_EQ(archive.FindFreeObject(&OtherObject::CreationMethod), &At(archive, 1, 1));
    object.End();
    // The second End meets an idle object and must leave the count at 0; lowering it again would
    // give -1, and the pool would then look emptier than it is.
    object.End();
    EXPECT_EQ(object.GetState(), 0);
    EXPECT_EQ(archive.GetSet(1).m_activeCount, 0);
}

TEST_F(ovScheduledObjectArchiveTest, TheWalksReachActiveObjectsSetBySetWithTheHooksOnlyWhenOneRuns)
{
    auto table = SmallTable(false);
    ovScheduledObjectArchive archive(table.data(), static_cast<int32_t>(table.size()));
    // Taken from the object because its number depends on how many were made before. The third
    // object is used, so the walk must pass two idle ones to reach it.
    const std::string a = At(archive, 0, 2).m_name;
    // Made on the heap because the archive deletes the floating objects it still holds when it is
    // destroyed.
    auto* floating = new LoggingObject("floating");
    auto* idle = new LoggingObject("idle");
    archive.AddFloatingObject(*floating);
    // Adding the same object twice must enter it once: a second entry would run its update twice a
    // frame and delete it twice at the end.
    archive.AddFloatingObject(*floating);
    archive.AddFloatingObject(*idle);
    EXPECT_EQ(archive.GetFloatingObjectCount(), 2);
    // Lives on the stack, so it has to be removed again before the archive is destroyed, or the
    // archive would delete an object that was never allocated.
    LoggingObject kept("kept");
    archive.AddFloatingObject(kept);
    // Begun while listed and then removed, it stays active. Its name must be missing from all
    // later logs, since the walks reach only what the archive still holds.
    kept.Begin();
    archive.RemoveFloatingObject(kept);
    archive.RemoveFloatingObject(kept);
    EXPECT_EQ(archive.GetFloatingObjectCount(), 2);

    // Nothing active in the pools: no hooks.
    floating->Begin();
    archive.Render();
    // Only the floating object that was begun is drawn; the idle one is passed over. The hooks
    // belong to the first pool, and floating objects do not set them off.
    EXPECT_EQ(Take(), (std::vector<std::string>{"render floating"}));

    At(archive, 0, 2).Begin();
    At(archive, 1, 0).Begin();
    archive.Update();
    archive.Render();
    // The walks go through pools in table order and floating objects last. The hooks enclose the
    // first pool's drawing only; the second has none, so "render other" stands alone, and updating
    // calls no hooks at all.
    EXPECT_EQ(Take(), (std::vector<std::string>{"update " + a, "update other", "update floating", "pre",
                                                "render " + a, "post", "render other", "render floating"}));

    // Camera, viewport, display list and traversal info exist so that Cull can run inside a scene
    // traversal. They are locals reached through a global pointer, which is cleared again after
    // the loop.
    spCamera camera;
    spViewport viewport;
    viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    spDisplayListPerNode list{8};
    spDisplayList* lists[1] = {&list};
    spSceneTraversalInfo info(lists, 1, viewport, 0, 0, camera);
    info.PushMatrix(mlMatrix3x4Identity);
    spSceneTraversalInfo::SetTraversalInfo(&info);
    struct Case
    {
        // Whether the update block is switched off in the profiler for this case; the calls listed
        // next are what one full frame must then log.
        bool m_updateOff;
        std::vector<std::string> m_calls;
    };
    const Case cases[] = {
        {false, {"update " + a, "update other", "update floating", "cull " + a, "cull other", "cull floating", "pre",
                 "render " + a, "post", "render other", "render floating"}},
        // With the update block off nothing is updated; the cull and draw blocks still run.
        {true, {"cull " + a, "cull other", "cull floating", "pre", "render " + a, "post", "render other",
                "render floating"}},
    };
    for (const Case& c : cases)
    {
        // A new profiler for each case, gone at the end of the loop body, so a key switched off in
        // one case does not stay off in the next.
        utExecutionProfiler profiler;
        if (c.m_updateOff)
            profiler.SetKeyState(utExecution_ScheduledObjectsUpdate, utExecutionProfiler::KeyState_Off);
        // Update, cull and draw run in the order of a frame and the log is taken once after all
        // three, so the comparison also covers the order between the walks.
        archive.Update();
        archive.Cull();
        archive.Render();
        EXPECT_EQ(Take(), c.m_calls) << c.m_updateOff;
    }
    // The info is a local of this test; leaving the pointer set would let later code follow it
    // after the test has returned.
    spSceneTraversalInfo::SetTraversalInfo(nullptr);

    // The level reset ends every active object whatever the counts say.
    archive.GetSet(1).m_activeCount = 0;
    // The count of set 1 was just forced to 0 while its first object is still active. "end other"
    // in the log shows that the reset goes by each object's state and does not skip a set that
    // claims to be empty.
    archive.EndAll();
    // One End for each active object in walk order. The idle pool objects and the idle floating
    // one are left alone, or their names would be here too.
    EXPECT_EQ(Take(), (std::vector<std::string>{"end " + a, "end other", "end floating"}));
    EXPECT_FALSE(floating->IsActive());
    archive.Update();
    EXPECT_TRUE(Take().empty());
    // It was removed from the archive before the reset, so nothing ended it: whoever takes an
    // object back is also responsible for ending it.
    EXPECT_TRUE(kept.IsActive());
}

TEST_F(ovScheduledObjectArchiveTest, TheArchiveDeletesItsPoolsAndFloatingObjectsButNotOneGivenBack)
{
    auto table = SmallTable(false);
    // Declared outside the inner block so that it outlives the archive. Had the archive deleted
    // it, its name would show up in the log taken after the block.
    LoggingObject kept("kept");
    {
        ovScheduledObjectArchive archive(table.data(), static_cast<int32_t>(table.size()));
        // The object is passed by reference, but from here on the archive owns it; the test keeps
        // no pointer and never deletes it.
        archive.AddFloatingObject(*new LoggingObject("floating"));
        archive.AddFloatingObject(kept);
        archive.RemoveFloatingObject(kept);
        // Throws away whatever was logged so far, so that the log afterwards holds only what the
        // archive's destruction writes.
        Take();
    }
    const std::vector<std::string> calls = Take();
    // Three objects of the first pool, two of the second and one floating; the object given back
    // would have been a seventh.
    EXPECT_EQ(calls.size(), 3u + 2u + 1u);
    // The pools are deleted before the floating objects, so the floating one comes last.
    EXPECT_EQ(calls.back(), "delete floating");
    // The destructor also withdraws the archive as the current instance, so a later lookup gets
    // null and not a pointer to a destroyed object.
    EXPECT_EQ(ovScheduledObjectArchive::GetInstance(), nullptr);
}
