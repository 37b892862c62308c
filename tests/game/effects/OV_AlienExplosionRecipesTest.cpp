// What each death explosion type starts: a test creature (a body in a scene with a surface animation
// as its first child, "Fulcrum" a unit up, the thighs named by the case and the Riduri surface points),
// the Mech's gib set over a prototype of two pieces, graphics events whose pools are recorded, stems of
// every size the recipes ask for and the strands' pool; the sound system plays the explosions.

#include "tests/game/sound/OV_SoundFixture.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_RecordedBehaviourPools.h"
#include "tests/game/support/OV_SurfacePoints.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_LevelDetails.h"
#include "game/core/OV_LevelModel.h"
#include "game/effects/OV_AccurateRubble.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/effects/OV_CameraShakeControl.h"
#include "game/effects/OV_CharacterGibSet.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_ConcentratedPlasmaExplosion.h"
#include "game/effects/OV_GenericExplosionSparkle.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_MechBossCylinderGlow.h"
#include "game/effects/OV_MechBossRisingCylinder.h"
#include "game/effects/OV_MechBossStreakyGlow.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/effects/OV_ShockwaveRing.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/effects/OV_SlimeCurveSimulation.h"
#include "game/effects/OV_ZuvizInRuinedMesh.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_ElectricalDestructionBehaviours.h"
#include "game/particles/behaviours/OV_FlameBaseBehaviours.h"
#include "game/particles/behaviours/OV_GloopArmBehaviours.h"
#include "game/particles/behaviours/OV_GloopSurfaceExplosionBehaviours.h"
#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"
#include "game/particles/behaviours/OV_RocketExplosionBehaviours.h"
#include "game/particles/behaviours/OV_SmokeTrailBehaviours.h"
#include "game/particles/behaviours/OV_SparkySprayBehaviours.h"
#include "game/particles/behaviours/OV_SpiralSuckInBehaviours.h"
#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"
#include "game/particles/behaviours/OV_SurfaceFlickerBehaviours.h"
#include "game/particles/behaviours/OV_WateryGloopExplosionBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationManager.h"
#include "physics/PL_CollisionManager.h"
#include "render/device/SP_ColorPacked.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using E = ovGraphicsEventsManager;
// The attribute bit a drawn node carries. A burst that hides the creature clears it on either the
// surface animation or the body, so the tests read it from whichever of the two the type is
// expected to hide.
constexpr uint32_t c_shownBit = 0x2;
// Begin casts this to ovCharacterGibSetType and passes it by default. Sequences given it throw the
// one ovMechGibSet in the pool, which is the set GibsThrown looks for.
constexpr int32_t c_mechGibs = 7;

using ovTest::g_recordedPools;
using ovTest::RecordRow;

// Builds every manager, pool and prototype a recipe draws on, then lets a test make a creature,
// begin one sequence on it and inspect what became active. Much of what it sets up is global (step
// time, event pools, collision and effect managers), so SetUp and TearDown must stay matched, or
// one test's leftovers show in the next one's counts.
class ovAlienExplosionRecipesTest : public ovSoundTest::Fixture
{
protected:
    // The order matters: the event table must be complete before the events manager starts on it,
    // and the stem and object archives come last, because the sequences they serve reach into
    // everything made before them.
    void SetUp() override
    {
        ovSoundTest::Fixture::SetUp();
        WriteText({{"Rocket_Explode", {"boom"}},
                   {"GoopExplode", {"goop"}},
                   {"Death_Fire", {"fire"}}});
        Start();
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
        // The gibs' bodies.
        plCollisionManager::Startup(16, 64, 64, 8);
        plCollisionManager::CreateMaterial(ovCollisionEntity::c_strCharacterGib);
        // The step time belongs to the whole game and not to this fixture, so the old value is
        // kept for TearDown to put back. It has to be read before SetRate overwrites it.
        m_savedStep = ovGame::GetStepTime();
        // The default rate. Tests that compare times exactly choose 8 or 32 steps a second
        // instead, whose steps of 0.125 and 0.03125 s add up in a float without rounding, which
        // 1/30 s does not.
        SetRate(30.0f);
        spxEffectManager::Startup();
        spxEffectBase::s_isRootLevel = true;
        // A fixed seed makes the thrown directions and speeds the same on each run. The checks
        // still use ranges, so they hold for other seeds too.
        m_random.Seed(321);
        m_source = std::make_unique<ovTextureSource>();
        m_points = std::make_unique<ovTest::SurfacePoints>();

        // The Mech's gib set: its prototype's two mesh pieces.
        m_mech = bkTest::MakePrototype("AnimProto_Mech");
        // Two named surfaces are what gives the gib set something to throw. They are parented
        // before the prototype is added to the animation manager, so it is complete when it is
        // registered.
        for (const char* piece : {"LArmPiece", "RArmPiece"})
        {
            auto* surface = new spMeshSurface;
            surface->SetName(piece);
            surface->SetParent(m_mech);
        }
        bkAnimationManager::AddPrototype(m_mech);
        // The defeated Zuviz's model.
        m_zuviz = bkTest::MakePrototype("AnimProto_ZuvizDefeat");
        bkAnimationManager::AddPrototype(m_zuviz);

        ovDependancyManager::Startup();
        // Starts from the game's own table, so an event type not replaced below keeps its normal
        // row. The RecordRow calls then overwrite single rows, and so must come after this copy.
        for (int32_t i = 0; i < E::c_eventTypeCount; ++i)
            m_table[i] = E::GetGameTable()[i];
        // The last argument is the size of the recorded pool. It limits how many behaviours of
        // that type can run at once, so a test that goes through several cases has to end the
        // behaviours of one case before the next can have them.
        RecordRow<ovParticleEmitterBehaviour_CircleSmoke>(m_table, E::EventType_CircleSmoke, 2);
        RecordRow<ovParticleEmitterBehaviour_InitialSparkySpray>(m_table, E::EventType_InitialSparkySpray, 1);
        RecordRow<ovParticleEmitterBehaviour_BigSparkySpray>(m_table, E::EventType_BigSparkySpray, 1);
        RecordRow<ovParticleEmitterBehaviour_TurnToDustPhaseThree>(m_table, E::EventType_TurnToDustPhaseThree,
                                                                   1);
        RecordRow<ovParticleEmitterBehaviour_SmallPlasmaExplosionSparks>(
            m_table, E::EventType_SmallPlasmaExplosionSparks, 2);
        // Only one smoke on purpose: when a test occupies it, the sequence finds none free and has
        // to wait for it.
        RecordRow<ovParticleEmitterBehaviour_DamagedWeaponSmoke>(m_table, E::EventType_DamagedWeaponSmoke, 1);
        RecordRow<ovParticleEmitterBehaviour_TornadoSwirl>(m_table, E::EventType_TornadoSwirl, 2);
        RecordRow<ovParticleEmitterBehaviour_MechBossExplosionSuckIn>(m_table, E::EventType_MechBossExplosionSuckIn, 1);
        RecordRow<ovParticleEmitterBehaviour_VivizoreRocketExplosion>(m_table, E::EventType_VivizoreRocketExplosion, 1);
        RecordRow<ovParticleEmitterBehaviour_SmallPlasmaExplosionRings>(m_table, E::EventType_SmallPlasmaExplosionRings,
                                                                        1);
        // Three fires, one for each thigh name a burning creature can have.
        RecordRow<ovParticleEmitterBehaviour_AttachedFire>(m_table, E::EventType_AttachedFire, 3);
        // The surface bursts.
        RecordRow<ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne>(
            m_table, E::EventType_GeyserGloopExplosionPhaseOne, 1);
        RecordRow<ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne2>(
            m_table, E::EventType_GeyserGloopExplosionPhaseOne2, 1);
        RecordRow<ovParticleEmitterBehaviour_TurnToGloopPhaseTwo>(m_table, E::EventType_TurnToGloopPhaseTwo,
                                                                  1);
        RecordRow<ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion>(
            m_table, E::EventType_MediumGloopSurfaceExplosion, 1);
        RecordRow<ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion2>(
            m_table, E::EventType_MediumGloopSurfaceExplosion2, 1);
        RecordRow<ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion3>(
            m_table, E::EventType_MediumGloopSurfaceExplosion3, 1);
        RecordRow<ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion4>(
            m_table, E::EventType_MediumGloopSurfaceExplosion4, 1);
        RecordRow<ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion>(
            m_table, E::EventType_WateryMediumGloopSurfaceExplosion, 1);
        RecordRow<ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion2>(
            m_table, E::EventType_WateryMediumGloopSurfaceExplosion2, 1);
        RecordRow<ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion3>(
            m_table, E::EventType_WateryMediumGloopSurfaceExplosion3, 1);
        // The gloop arms and the electrical destruction's sparks and arms.
        RecordRow<ovParticleEmitterBehaviour_MediumGloopExplosionArm>(m_table, E::EventType_MediumGloopExplosionArm, 8);
        RecordRow<ovParticleEmitterBehaviour_ElectricalDestructionSparks>(
            m_table, E::EventType_ElectricalDestructionSparks, 1);
        RecordRow<ovParticleEmitterBehaviour_ElectricalDestructionSparksArm>(
            m_table, E::EventType_ElectricalDestructionSparksArm, 3);
        // Six is the upper limit of the recipe: three main arms with at most two shorter ones
        // each.
        RecordRow<ovParticleEmitterBehaviour_ElectricalDestructionSparksArm2>(
            m_table, E::EventType_ElectricalDestructionSparksArm2, 6);
        // From here on the manager hands out the recorded behaviours. Rows changed after this call
        // are not part of what it was started with.
        E::Startup(m_table);

        // Each row gives the particles in a stem, how many such stems there are and the emitter
        // type. A behaviour can only begin once a stem that suits its request is free, so the
        // counts cover the effects the tests need to run side by side.
        static const ovEmitterStemDistribution c_stems[] = {
            {500, 1, ovParticleEmitterType_Standard, nullptr},
            {300, 3, ovParticleEmitterType_Standard, nullptr},
            {250, 3, ovParticleEmitterType_Standard, nullptr},
            {200, 2, ovParticleEmitterType_Standard, nullptr},
            {100, 6, ovParticleEmitterType_Standard, nullptr},
            {50, 4, ovParticleEmitterType_Standard, nullptr},
            // Last, so that smaller requests find their own sizes first.
            {1000, 1, ovParticleEmitterType_Standard, nullptr},
            {150, 1, ovParticleEmitterType_Rotate, nullptr},
            {250, 1, ovParticleEmitterType_Rotate, nullptr}};
        // Must exist before a sequence begins, since the behaviours started by a recipe get their
        // stems from it.
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));

        // Each row gives a class's creation method, its name and how many objects to pool. The
        // method also serves as the key by which Active finds the set again. The 64 strands leave
        // room for the largest recipe, type 3, which throws 56.
        const ovScheduledObjectDistribution table[] = {
            {&ovAlienExplosionSequence::CreationMethod, "ovAlienExplosionSequence", 2, nullptr},
            {&ovSlimeCurveSimulation::CreationMethod, "ovSlimeCurveSimulation", 64, nullptr},
            {&ovMechGibSet::CreationMethod, "ovMechGibSet", 1, nullptr},
            {&ovMechBossRisingCylinder::CreationMethod, "ovMechBossRisingCylinder", 40, nullptr},
            {&ovShockwaveRing::CreationMethod, "ovShockwaveRing", 3, nullptr},
            {&ovGenericStreakyGlow::CreationMethod, "ovGenericStreakyGlow", 1, nullptr},
            {&ovGenericStreakyCarona::CreationMethod, "ovGenericStreakyCarona", 1, nullptr},
            {&ovCameraShakeControl::CreationMethod, "ovCameraShakeControl", 1, nullptr},
            {&ovMechBossCylinderGlow::CreationMethod, "ovMechBossCylinderGlow", 1, nullptr},
            {&ovMechBossStreakyGlow::CreationMethod, "ovMechBossStreakyGlow", 1, nullptr},
            {&ovConcentratedPlasmaExplosion::CreationMethod, "ovConcentratedPlasmaExplosion", 1, nullptr},
            {&ovZuvizInRuinedMesh::CreationMethod, "ovZuvizInRuinedMesh", 1, nullptr},
            {&ovAccurateRubbleLiftTile::CreationMethod, "ovAccurateRubbleLiftTile", 40, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
    }
    // Takes things down users first: the scheduled objects go before the stems, the stems before
    // the events manager, and the scene only once no sequence is left that was given one of its
    // nodes.
    void TearDown() override
    {
        // Some tests leave effects running, such as the one that begins six burst types without a
        // surface set. Those still active are ended here while their stems exist; the ones already
        // ended are skipped.
        for (auto& [id, pool] : g_recordedPools)
            for (ovParticleEmitterBehaviour* behaviour : pool)
                if (behaviour->CheckActive())
                    behaviour->End();
        m_archive.reset();
        m_stems.reset();
        E::Shutdown();
        // The recorded pools are global. Clearing them keeps the next test from finding behaviours
        // that belonged to this test's manager.
        g_recordedPools.clear();
        ovDependancyManager::Shutdown();
        // Releases the last creature, after which m_surface points at nothing usable.
        m_scene.reset();
        m_points.reset();
        // The fixture made the prototypes with MakePrototype and deletes them itself; this comes
        // after the archive with the gib set built over them has gone.
        delete m_mech;
        delete m_zuviz;
        m_source.reset();
        spxEffectManager::Startup();
        plCollisionManager::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        ovSoundTest::Fixture::TearDown();
    }

    // Game objects and particle emitters each keep a step time of their own. Both are set from one
    // rate, since otherwise a sequence and the particles it starts would run at different speeds.
    // At 8 steps a second both become 0.125 s. The rate must not be zero.
    static void SetRate(float stepsPerSecond)
    {
        ovGame::SetStepTime(1.0f / stepsPerSecond);
        spxParticleEmitterBase::SetTimeStep(1.0f / stepsPerSecond);
    }

    // The creature at (2, 0, 0) with the named bones under its body.
    spSceneNode& Creature(const std::vector<const char*>& bones = {})
    {
        // Replaces the scene of an earlier call, so body references and m_surface from that call
        // are no longer valid. Loops that call this once per case therefore end the objects still
        // using the old nodes first.
        m_scene = std::make_unique<spScene>();
        auto* body = new spSceneNode;
        body->SetName("Body");
        body->SetParent(m_scene.get());
        body->SetPosition(mlVector3D(2.0f, 0.0f, 0.0f));
        // Parented ahead of the other nodes so that it is the body's first child. The raw pointer
        // is kept for the tests to read partition 0's fade and the shown bit.
        m_surface = new ovCharacterSurfacePropertiesAnimation;
        m_surface->SetParent(body);
        auto* fulcrum = new spSceneNode;
        fulcrum->SetName("Fulcrum");
        fulcrum->SetParent(body);
        // Relative to the body, so with the body at (2, 0, 0) the fulcrum is at (2, 0, 1) in the
        // world. The strand test measures from that point.
        fulcrum->SetPosition(mlVector3D(0.0f, 0.0f, 1.0f));
        // The bones keep their default place, since the tests only ask which names are there and
        // whose children they are. An empty list gives a creature without thighs.
        for (const char* name : bones)
        {
            auto* bone = new spSceneNode;
            bone->SetName(name);
            bone->SetParent(body);
        }
        auto* points = new spSceneNode;
        points->SetName("Riduri");
        points->SetParent(body);
        return *body;
    }

    // Takes a free sequence from the pool of two and begins it on the node. With the default
    // object there are no surface points, so the surface bursts stay out; pass
    // SurfacePoints::c_object after m_points->Start to get them. The sequence stays in use until
    // it is released or the archive ends it.
    ovAlienExplosionSequence& Begin(int type, spSceneNode* node,
                                    ovSurfaceParticleTestManager::SurfaceParticleObject object =
                                        ovSurfaceParticleTestManager::SurfaceParticleObject_Default,
                                    int32_t gibs = c_mechGibs)
    {
        ovAlienExplosionSequence* sequence = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>();
        EXPECT_NE(sequence, nullptr);
        sequence->Begin(static_cast<ovAlienExplosionType>(type), node, mlTransformIdentity, object,
                        static_cast<ovCharacterGibSetType>(gibs), nullptr, ovAlienExplosionSequence::s_defaultBaseColor);
        return *sequence;
    }

    // The sequence's own steps (the strands it starts stay where they began).
    static void Run(ovAlienExplosionSequence& sequence, int steps)
    {
        for (int i = 0; i < steps; ++i)
            sequence.Update();
    }

    // Lists the pooled objects of class T that are active now, in pool order. The downcast holds
    // because the set is looked up by T's own creation method. A class without a set in the
    // archive gives an empty list, the same as one with nothing active.
    template <typename T>
    std::vector<T*> Active()
    {
        std::vector<T*> active;
        if (const ovScheduledObjectArchive::Set* set = m_archive->FindSet(&T::CreationMethod))
            for (ovScheduledObject* object : set->m_objects)
                if (object->IsActive())
                    active.push_back(static_cast<T*>(object));
        return active;
    }
    // A behaviour that has been ended no longer appears here. That is why the loops over several
    // cases end what they started: the next case then counts from zero.
    static std::vector<ovParticleEmitterBehaviour*> Started(E::EventType id)
    {
        return ovTest::StartedBehaviours(id);
    }
    // False both when the archive has no Mech gib set and when the set is idle. As the pool holds
    // one, EndAll has to free it before another case can show a throw of its own.
    static bool GibsThrown()
    {
        const ovCharacterGibSet* set = ovScheduledObjectArchive_FindFirstObject<ovMechGibSet>();
        return set != nullptr && set->IsActive();
    }

    shRandom m_random;
    // The game's step time from before the test, written back by TearDown.
    float m_savedStep = 0.0f;
    std::unique_ptr<ovTextureSource> m_source;
    std::unique_ptr<ovTest::SurfacePoints> m_points;
    bkAnimationPrototype* m_mech = nullptr;
    bkAnimationPrototype* m_zuviz = nullptr;
    // A private copy, so recording a pool changes neither the game's table nor other tests.
    E::TableRow m_table[E::c_eventTypeCount];
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    // Owns the nodes of the current creature; the references and raw pointers handed to the tests
    // live only as long as this scene.
    std::unique_ptr<spScene> m_scene;
    // Not owned. It is set by Creature and goes stale with the next call.
    ovCharacterSurfacePropertiesAnimation* m_surface = nullptr;
};

} // namespace

// Counts strands at two rates because they are thrown per step inside a time window. Type 0 throws
// two in its first step, so 6 strands fit three steps at 30 a second (0.1 s), while 4 fit two
// steps at 25 (0.08 s), where a third would already be at 0.12 s.
TEST_F(ovAlienExplosionRecipesTest, StrandsComeInTheirTypesWindowsAndNumbers)
{
    const struct
    {
        int type;
        float rate;
        int strands;
    } cases[] = {{0, 30.0f, 6}, {0, 25.0f, 4}, {6, 30.0f, 12}, {3, 30.0f, 56}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.rate);
        SetRate(c.rate);
        ovAlienExplosionSequence& sequence = Begin(c.type, &Creature());
        // The counter is shared by all strands, so only differences from it mean anything. It is
        // read after Begin, which leaves just the strands thrown by the updates. Only the sequence
        // is stepped, so no strand ages and drops out of the count meanwhile.
        const int before = ovSlimeCurveSimulation::s_activeCount;
        int steps = 0;
        while (!sequence.IsFinished())
        {
            const int was = ovSlimeCurveSimulation::s_activeCount;
            sequence.Update();
            ++steps;
            // Type 3 sprays in every step, the one passing 0.25 s too.
            if (c.type == 3)
            {
                // Seven strands a step over eight steps make the 56 of the table. At 30 steps a
                // second the seventh step is at 0.233 s and the eighth at 0.267 s, so the step
                // that crosses 0.25 s has to spray as well.
                EXPECT_EQ(ovSlimeCurveSimulation::s_activeCount - was, 7) << steps;
            }
        }
        EXPECT_EQ(ovSlimeCurveSimulation::s_activeCount - before, c.strands);
        EXPECT_TRUE(sequence.Release(false));
        // Gives the strands back. The four cases throw 6 + 4 + 12 + 56 = 78 in all, more than the
        // 64 in the pool.
        m_archive->EndAll();
    }
}

// Checks the arguments each recipe hands to its strands, from a single step. The strands
// themselves are not updated, so velocities, tangents and positions are still those they were
// thrown with.
TEST_F(ovAlienExplosionRecipesTest, StrandsLeaveTheFulcrumWithTheirTypesArguments)
{
    const struct
    {
        int type;
        float radiusScale, tangent, speedMin, along;
        float drag, spriteScale;
        bool fadeOut;
    } cases[] = {{0, 0.5f, 0.225f, 15.0f, 0.075f, -1.0f, 1.5f, false},
                 {6, 0.35f, 0.375f, 20.0f, 0.125f, -2.5f, 1.0f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        Begin(c.type, &Creature()).Update();
        const std::vector<ovSlimeCurveSimulation*> strands = Active<ovSlimeCurveSimulation>();
        // One step's worth: two strands for type 0 and four for type 6. The loop below would pass
        // on an empty list, so the count is asserted first.
        ASSERT_EQ(strands.size(), c.type == 0 ? 2u : 4u);
        for (const ovSlimeCurveSimulation* strand : strands)
        {
            const mlVector3D velocity = strand->GetEndA().GetVelocity();
            const float speed = velocity.Magnitude();
            EXPECT_GE(speed, c.speedMin - 1e-3f);
            EXPECT_LE(speed, c.speedMin + 5.0f + 1e-3f);
            // D is the unit direction of the throw, from which the remaining vectors are derived.
            // The slowest strand leaves at 15, so the division has a clear margin from zero.
            const mlVector3D D = velocity * (1.0f / speed);
            // End B follows in the same direction at a tenth of the speed, so a strand thrown at
            // 15 has a tail moving at 1.5 and stretches as it flies. The two end tangents have the
            // same length and point opposite ways.
            EXPECT_NEAR((strand->GetEndB().GetVelocity() - velocity * 0.1f).Magnitude(), 0.0f, 1e-4f);
            EXPECT_NEAR((strand->GetEndTangentA() - D * c.tangent).Magnitude(), 0.0f, 1e-4f);
            EXPECT_NEAR((strand->GetEndTangentB() + D * c.tangent).Magnitude(), 0.0f, 1e-4f);
            EXPECT_FLOAT_EQ(strand->GetRadiusScale(), c.radiusScale);
            EXPECT_TRUE(strand->GetFlag());
            EXPECT_EQ(strand->GetGeneration(), 0);
            EXPECT_FLOAT_EQ(strand->GetTraits().m_drag, c.drag);
            EXPECT_FLOAT_EQ(strand->GetTraits().m_spriteCountScale, c.spriteScale);
            EXPECT_EQ(strand->GetTraits().m_fadeOut, c.fadeOut);
            EXPECT_FLOAT_EQ(strand->GetTraits().m_colour.a, 1.0f);
            // From the fulcrum at (2, 0, 1), up to 0.4 above or below it, then along D.
            const mlVector3D start = strand->GetEndA().GetPosition() - D * c.along;
            EXPECT_NEAR(start.x, 2.0f, 1e-4f);
            EXPECT_NEAR(start.y, 0.0f, 1e-4f);
            EXPECT_LE(std::fabs(start.z - 1.0f), 0.4f + 1e-4f);
            // Always upwards.
            EXPECT_GT(D.z, 0.0f);
        }
        m_archive->EndAll();
    }
}

TEST_F(ovAlienExplosionRecipesTest, ABurstWithoutASetStillThrowsGibsAndHidesTheBody)
{
    // The types share one loop because they agree on two things without a surface set: gibs fly
    // and something is hidden. They differ in which node is hidden.
    for (int type : {0, 6, 10, 11, 2, 9})
    {
        SCOPED_TRACE(type);
        spSceneNode& body = Creature();
        Begin(type, &body);
        EXPECT_TRUE(GibsThrown());
        // 0 and 6 hide the surface animation, the others the body.
        const spSceneNode& hidden = type == 0 || type == 6 ? static_cast<spSceneNode&>(*m_surface) : body;
        EXPECT_FALSE(hidden.HasAttribute(c_shownBit));
        for (E::EventType id : {E::EventType_TurnToDustPhaseThree, E::EventType_GeyserGloopExplosionPhaseOne,
                                E::EventType_GeyserGloopExplosionPhaseOne2, E::EventType_TurnToGloopPhaseTwo})
            EXPECT_EQ(Started(id).size(), 0u) << id;
        // Frees the single gib set, so that GibsThrown in the next round reports that type's throw
        // and not this one's.
        m_archive->EndAll();
    }
}

TEST_F(ovAlienExplosionRecipesTest, GloopBurstsStartTheirSurfaceEffectsOnTheCreaturesSet)
{
    std::vector<mlVector3D> points;
    // Forty points in a row at height 1, from x = 0 to x = 3.9. Starting them is what makes
    // c_object usable as a surface for the sequences below.
    for (int i = 0; i < 40; ++i)
        points.emplace_back(0.1f * static_cast<float>(i), 0.0f, 1.0f);
    m_points->Start(points);
    using Geyser = ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne;
    // All the surface bursts that any of the cases may start. Each case is checked against the
    // whole list, so an effect that belongs to another type fails just as a missing one does.
    const E::EventType ids[] = {E::EventType_GeyserGloopExplosionPhaseOne,
                                E::EventType_GeyserGloopExplosionPhaseOne2,
                                E::EventType_TurnToGloopPhaseTwo,
                                E::EventType_MediumGloopSurfaceExplosion,
                                E::EventType_MediumGloopSurfaceExplosion2,
                                E::EventType_MediumGloopSurfaceExplosion3,
                                E::EventType_MediumGloopSurfaceExplosion4,
                                E::EventType_WateryMediumGloopSurfaceExplosion,
                                E::EventType_WateryMediumGloopSurfaceExplosion2,
                                E::EventType_WateryMediumGloopSurfaceExplosion3};
    const struct
    {
        int type;
        std::vector<E::EventType> started;
    } cases[] = {
        {0, {E::EventType_GeyserGloopExplosionPhaseOne, E::EventType_GeyserGloopExplosionPhaseOne2}},
        {6, {E::EventType_GeyserGloopExplosionPhaseOne, E::EventType_GeyserGloopExplosionPhaseOne2}},
        {5, {E::EventType_GeyserGloopExplosionPhaseOne, E::EventType_TurnToGloopPhaseTwo}},
        {10,
         {E::EventType_MediumGloopSurfaceExplosion, E::EventType_MediumGloopSurfaceExplosion2,
          E::EventType_MediumGloopSurfaceExplosion3, E::EventType_MediumGloopSurfaceExplosion4}},
        {11,
         {E::EventType_WateryMediumGloopSurfaceExplosion, E::EventType_WateryMediumGloopSurfaceExplosion2,
          E::EventType_WateryMediumGloopSurfaceExplosion3}},
    };
    const spColor& G = ovAlienExplosionSequence::s_defaultBaseColor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        Begin(c.type, &Creature(), ovTest::SurfacePoints::c_object);
        for (E::EventType id : ids)
        {
            const bool expected = std::find(c.started.begin(), c.started.end(), id) != c.started.end();
            EXPECT_EQ(Started(id).size(), expected ? 1u : 0u) << id;
        }
        EXPECT_TRUE(GibsThrown());
        // Both helpers take element 0 of the started list, so they may only be called with an id
        // that the current case has started.
        const auto stem = [](E::EventType id) -> const ovParticleEmitterStem&
        { return *Started(id)[0]->GetStem(); };
        // The alpha sits in the top byte of the packed colour, hence the shift by 24. An opacity
        // of 0.6 is 153 there and 0.275 is 70.125, so the checks allow a difference of one for the
        // rounding to a whole byte.
        const auto padAlpha = [](E::EventType id)
        { return static_cast<float>(static_cast<const Geyser*>(Started(id)[0])->m_padColors[0] >> 24); };
        switch (c.type)
        {
        case 0:
        case 6:
        {
            // G at alpha 0.6 and 0.275, carrying the view direction (x without a camera).
            EXPECT_NEAR(padAlpha(E::EventType_GeyserGloopExplosionPhaseOne), 0.6f * 255.0f, 1.0f);
            EXPECT_NEAR(padAlpha(E::EventType_GeyserGloopExplosionPhaseOne2), 0.275f * 255.0f, 1.0f);
            const auto* first =
                static_cast<const Geyser*>(Started(E::EventType_GeyserGloopExplosionPhaseOne)[0]);
            // The base velocity is the view direction times the carry factor. With the direction
            // (1, 0, 0), its x must equal the factor itself.
            EXPECT_FLOAT_EQ(first->m_baseVelocity.x, first->m_carryFactor);
            const ovParticleEmitterStem& second = stem(E::EventType_GeyserGloopExplosionPhaseOne2);
            // The age rate is the inverse of the lifetime: at 1 / 1.7 a second, a particle's age
            // gets to 1 after 1.7 s.
            EXPECT_NEAR(second.GetAgeRate(), 1.0f / 1.7f, 1e-6f);
            EXPECT_FLOAT_EQ(second.GetRadius(), 0.5f);
            EXPECT_FLOAT_EQ(second.GetRadiusDelta(), 0.25f);
            break;
        }
        case 5:
        {
            EXPECT_NEAR(padAlpha(E::EventType_GeyserGloopExplosionPhaseOne), 0.125f * 255.0f, 1.0f);
            const auto* geyser =
                static_cast<const Geyser*>(Started(E::EventType_GeyserGloopExplosionPhaseOne)[0]);
            // Type 5 starts the same geyser behaviour as types 0 and 6 but without carrying the
            // view direction, so nothing is left along x.
            EXPECT_EQ(geyser->m_baseVelocity.x, 0.0f);
            EXPECT_FLOAT_EQ(stem(E::EventType_TurnToGloopPhaseTwo).GetColor().r, G.r);
            break;
        }
        case 10:
            // The centre layers one above the body at (2, 0, 0).
            for (E::EventType id :
                 {E::EventType_MediumGloopSurfaceExplosion2, E::EventType_MediumGloopSurfaceExplosion3,
                  E::EventType_MediumGloopSurfaceExplosion4})
            {
                EXPECT_FLOAT_EQ(stem(id).GetPosition().x, 2.0f) << id;
                EXPECT_FLOAT_EQ(stem(id).GetPosition().z, 1.0f) << id;
            }
            EXPECT_EQ(Active<ovGenericStreakyGlow>().size(), 1u);
            break;
        // Only type 11 gets here, as the other four types of the table have their own labels.
        default:
        {
            const ovParticleEmitterStem& second = stem(E::EventType_WateryMediumGloopSurfaceExplosion2);
            EXPECT_FLOAT_EQ(second.GetRadius(), 0.2f);
            EXPECT_FLOAT_EQ(second.GetRadiusDelta(), 0.1f);
            EXPECT_FLOAT_EQ(second.Parameter(0).x, 4.141593f);
            EXPECT_EQ(second.GetColorFunction(), &ovParticleColorFunction_UsePadFadeAlpha2);
            // The droplets 1.25 above the body along W: level, 20 to 50 degrees off the camera's x axis
            // (x itself without a camera).
            const ovParticleEmitterStem& drops = stem(E::EventType_WateryMediumGloopSurfaceExplosion3);
            EXPECT_FLOAT_EQ(drops.GetPosition().z, 1.25f);
            // The release velocity has a length of 6; dividing that out leaves the direction W,
            // whose unit length the next check confirms.
            const mlVector3D W = drops.GetReleaseVelocity() * (1.0f / 6.0f);
            EXPECT_NEAR(W.Magnitude(), 1.0f, 1e-5f);
            EXPECT_EQ(W.z, 0.0f);
            // The cosine falls as the angle grows, so 50 degrees gives the lower bound (about
            // 0.643) and 20 degrees the upper one (about 0.940). Only x is tested, so a turn to
            // either side is accepted.
            EXPECT_GE(W.x, std::cos(50.0f * c_mlDegreesToRadians) - 1e-5f);
            EXPECT_LE(W.x, std::cos(20.0f * c_mlDegreesToRadians) + 1e-5f);
            break;
        }
        }
        // Types 0, 6 and 5 all need the one geyser in the pool, and the negative checks need an
        // empty list, so everything is ended before the next case.
        for (E::EventType id : ids)
            for (ovParticleEmitterBehaviour* behaviour : Started(id))
                behaviour->End();
        m_archive->EndAll();
    }
}

TEST_F(ovAlienExplosionRecipesTest, TheElectricalDestructionThrowsAStreakyCoronaAboveTheBody)
{
    ovAlienExplosionSequence& sequence = Begin(2, &Creature());
    const std::vector<ovGenericStreakyCarona*> coronas = Active<ovGenericStreakyCarona>();
    ASSERT_EQ(coronas.size(), 1u);
    const ovGenericStreakyCarona& corona = *coronas[0];
    EXPECT_FLOAT_EQ(corona.GetPosition().z, 1.85f);
    EXPECT_FLOAT_EQ(corona.GetStartColor().a, 0.25f);
    EXPECT_FLOAT_EQ(corona.GetStartColor().g, 0.57f);
    EXPECT_FLOAT_EQ(corona.GetEndColor().a, 0.0f);
    EXPECT_FLOAT_EQ(corona.GetDuration(), 0.2f);
    EXPECT_FLOAT_EQ(corona.GetStartSize(), 3.5f);
    EXPECT_FLOAT_EQ(corona.GetEndSize(), 2.0f);
    EXPECT_FLOAT_EQ(corona.GetLast(), 1.0f);
    sequence.Release(true);
    m_archive->EndAll();
}

// Types 1 and 9 share the two sprays and the gibs. They part in the rest: type 1 adds one circle
// of smoke, type 9 adds the rings and no smoke.
TEST_F(ovAlienExplosionRecipesTest, SparkyExplosionsStartTheirSpraysAndSmoke)
{
    const struct
    {
        int type;
        size_t smoke;
        float initialAlpha, bigGreen;
    } cases[] = {{1, 1, 0.3f, 1.0f}, {9, 0, 0.3f, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        Begin(c.type, &Creature());
        ASSERT_EQ(Started(E::EventType_InitialSparkySpray).size(), 1u);
        ASSERT_EQ(Started(E::EventType_BigSparkySpray).size(), 1u);
        EXPECT_FLOAT_EQ(Started(E::EventType_InitialSparkySpray)[0]->GetStem()->GetColor().a, c.initialAlpha);
        EXPECT_EQ(Started(E::EventType_CircleSmoke).size(), c.smoke);
        // The green one also bursts in the rocket's green rings, at the creature.
        const std::vector<ovParticleEmitterBehaviour*> rings = Started(E::EventType_VivizoreRocketExplosion);
        // Asserted for both types, so type 1 must start no rings at all.
        ASSERT_EQ(rings.size(), c.type == 9 ? 1u : 0u);
        if (!rings.empty())
        {
            EXPECT_EQ(rings[0]->GetStem()->GetPosition().x, 2.0f);
            EXPECT_TRUE(rings[0]->GetStem()->IsReleaseEnabled());
        }
        EXPECT_TRUE(GibsThrown());
        // Both sprays have a pool of one, so type 9 could not start them if those of type 1 were
        // still running.
        for (E::EventType id : {E::EventType_InitialSparkySpray, E::EventType_BigSparkySpray, E::EventType_CircleSmoke,
                                E::EventType_VivizoreRocketExplosion})
            for (ovParticleEmitterBehaviour* behaviour : Started(id))
                behaviour->End();
        m_archive->EndAll();
    }
}

TEST_F(ovAlienExplosionRecipesTest, SparkyExplosionsBurnAMarkOnTheGroundBelowTheBody)
{
    plCollisionScene::Startup();
    auto* ground = new ovTest::UpFacingGround(plCollisionManager::CreateMaterial("ground"));
    // Half a unit below the origin, so the distance from body to ground is the body's height plus
    // 0.5.
    ground->m_height = -0.5f;
    plCollisionScene::RegisterDatabase(ground);
    // Has to be alive while the burn set is looked up and used, since the set is found through it.
    ovMaterialAttachmentArchive attachments;
    auto* burns = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_LaserBurnSet>();
    ASSERT_NE(burns, nullptr);
    const struct
    {
        int type;
        float height; // of the body
        int marks;
        float size;
    } cases[] = {{1, 0.0f, 1, 1.0f}, {9, 0.0f, 1, 1.0f}, {13, 0.9f, 1, 1.5f}, {13, 1.1f, 0, 0.0f}};
    // Type 13 shows how far down the search for ground goes: from a height of 0.9 the ground is
    // 1.4 away and is marked, from 1.1 it is 1.6 away and is not. The marks differ in size too,
    // 1.5 for type 13 against 1 for the others.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.height);
        spSceneNode& body = Creature();
        body.SetPosition(mlVector3D(2.0f, 0.0f, c.height));
        // Marks stay in the set from case to case, so each case looks at the increase and then at
        // the last used decal, which is its own.
        const int before = burns->GetUsedCount();
        Begin(c.type, &body).Release(true);
        ASSERT_EQ(burns->GetUsedCount() - before, c.marks);
        if (c.marks > 0)
        {
            const ovOrientedDecalSet::Decal& mark = burns->GetDecal(burns->GetUsedCount() - 1);
            EXPECT_FLOAT_EQ(mark.m_centre.x, 2.0f);
            // The mark lies 0.01 above the ground, at z = -0.49, straight below the body. Its axis
            // has no z part, so it is flat like the ground.
            EXPECT_NEAR(mark.m_centre.z, -0.5f + 0.01f, 1e-5f);
            EXPECT_NEAR(mark.m_axisA.Magnitude(), c.size, 1e-3f);
            EXPECT_NEAR(mark.m_axisA.z, 0.0f, 1e-5f);
        }
        for (E::EventType id :
             {E::EventType_InitialSparkySpray, E::EventType_BigSparkySpray, E::EventType_CircleSmoke})
            for (ovParticleEmitterBehaviour* behaviour : Started(id))
                behaviour->End();
        m_archive->EndAll();
    }
    plCollisionScene::Shutdown();
}

TEST_F(ovAlienExplosionRecipesTest, TheGloopBurstThrowsEightArmsOfItsColour)
{
    spSceneNode& body = Creature();
    Begin(10, &body);
    // The burst's centre, one unit above the body.
    const mlVector3D Q(2.0f, 0.0f, 1.0f);
    const std::vector<ovParticleEmitterBehaviour*> arms = Started(E::EventType_MediumGloopExplosionArm);
    ASSERT_EQ(arms.size(), 8u);
    const uint32_t gloop = spColorToPacked(ovAlienExplosionSequence::s_defaultBaseColor);
    for (ovParticleEmitterBehaviour* behaviour : arms)
    {
        const auto& arm = *static_cast<ovParticleEmitterBehaviour_MediumGloopExplosionArm*>(behaviour);
        const mlVector3D v = arm.m_body.GetVelocity();
        const float speed = v.Magnitude();
        EXPECT_GE(speed, 15.0f - 1e-3f);
        EXPECT_LE(speed, 25.0f + 1e-3f);
        // Along the arm's direction an eighth of a unit out of the burst's centre.
        const mlVector3D start = arm.m_body.GetPosition() - Q;
        EXPECT_NEAR(start.Magnitude(), 0.125f, 1e-5f);
        // The product of the two vectors is their dot product, which equals the product of their
        // lengths only if they point the same way. For an arm at speed 20 that is 0.125 * 20 =
        // 2.5; an arm offset in another direction than it flies would give less.
        EXPECT_NEAR(start * v, 0.125f * speed, 1e-3f);
        EXPECT_EQ(arm.m_packedColor, gloop);
        behaviour->End();
    }
    m_archive->EndAll();
}

TEST_F(ovAlienExplosionRecipesTest, TheElectricalBurstStartsItsSparksAndThreeArmsWithUpToTwoShorterEach)
{
    int shorterSeen = 0;
    // How many shorter arms appear is random and may be zero for one seed. Three seeds are tried
    // and the total is checked at the end, so the checks on the shorter arms are known to have
    // run.
    for (uint32_t seed : {321u, 4u, 999u})
    {
        SCOPED_TRACE(seed);
        m_random.Seed(seed);
        spSceneNode& body = Creature();
        Begin(2, &body);
        const mlVector3D Q(2.0f, 0.0f, 1.85f);
        const std::vector<ovParticleEmitterBehaviour*> sparks = Started(E::EventType_ElectricalDestructionSparks);
        ASSERT_EQ(sparks.size(), 1u);
        EXPECT_EQ(sparks[0]->GetStem()->GetPosition().z, Q.z);
        const std::vector<ovParticleEmitterBehaviour*> arms = Started(E::EventType_ElectricalDestructionSparksArm);
        const std::vector<ovParticleEmitterBehaviour*> shorter = Started(E::EventType_ElectricalDestructionSparksArm2);
        ASSERT_EQ(arms.size(), 3u);
        EXPECT_LE(shorter.size(), 6u);
        shorterSeen += static_cast<int>(shorter.size());
        for (ovParticleEmitterBehaviour* behaviour : arms)
        {
            const auto& arm = *static_cast<ovParticleEmitterBehaviour_ElectricalDestructionSparksArm*>(behaviour);
            EXPECT_EQ(arm.m_body.GetPosition().x, Q.x);
            // 2 to 3.5 out of a point 0.75 above.
            const float reach = (arm.m_body.GetVelocity() - mlVector3D(0.0f, 0.0f, 0.75f)).Magnitude();
            EXPECT_GE(reach, 2.0f - 1e-4f);
            EXPECT_LE(reach, 3.5f + 1e-4f);
            // The interval is the time between two particles, so its inverse is the rate: 200 a
            // second is one every 0.005 s. The shorter arms release half as many.
            EXPECT_FLOAT_EQ(1.0f / arm.GetStem()->GetReleaseInterval(), 200.0f);
        }
        // Each shorter arm is launched within half a unit on each axis of one of the three.
        for (ovParticleEmitterBehaviour* behaviour : shorter)
        {
            const auto& arm = *static_cast<ovParticleEmitterBehaviour_ElectricalDestructionSparksArm*>(behaviour);
            EXPECT_FLOAT_EQ(1.0f / arm.GetStem()->GetReleaseInterval(), 100.0f);
            bool close = false;
            for (ovParticleEmitterBehaviour* other : arms)
            {
                const auto* main = static_cast<ovParticleEmitterBehaviour_ElectricalDestructionSparksArm*>(other);
                const mlVector3D d = arm.m_body.GetVelocity() - main->m_body.GetVelocity();
                // Compared axis by axis and not by distance: a difference of 0.5 on all three axes
                // is about 0.87 long and still counts as close. One matching main arm is enough.
                close = close || (std::fabs(d.x) <= 0.5f && std::fabs(d.y) <= 0.5f && std::fabs(d.z) <= 0.5f);
            }
            EXPECT_TRUE(close);
        }
        EXPECT_TRUE(GibsThrown());
        for (E::EventType id : {E::EventType_ElectricalDestructionSparks, E::EventType_ElectricalDestructionSparksArm,
                                E::EventType_ElectricalDestructionSparksArm2})
            for (ovParticleEmitterBehaviour* behaviour : Started(id))
                behaviour->End();
        m_archive->EndAll();
    }
    EXPECT_GT(shorterSeen, 0);
}

// The burn time belongs to the thigh and not to its place in the list: 2.5 s for the left, 3 s for
// the right and 3.5 s for the hind one. The second case names the hind thigh first and still
// expects 2.5 before 3.5.
TEST_F(ovAlienExplosionRecipesTest, BurningFiresOnlyOnTheThighsPresent)
{
    const struct
    {
        std::vector<const char*> bones;
        std::vector<float> burnTimes;
    } cases[] = {{{"LThigh", "RThigh", "HindThigh"}, {2.5f, 3.0f, 3.5f}},
                 {{"HindThigh", "LThigh"}, {2.5f, 3.5f}},
                 {{}, {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bones.size());
        spSceneNode& body = Creature(c.bones);
        ovAlienExplosionSequence& sequence = Begin(4, &body);
        std::vector<float> burnTimes;
        for (ovParticleEmitterBehaviour* behaviour : Started(E::EventType_AttachedFire))
        {
            auto* fire = static_cast<ovParticleEmitterBehaviour_AttachedFire*>(behaviour);
            burnTimes.push_back(fire->m_burnTime);
            // The fire must hang on one of the bones directly under this body.
            EXPECT_EQ(fire->m_node->GetParent(), &body);
            fire->End();
        }
        EXPECT_EQ(burnTimes, c.burnTimes);
        // The body's own fade lasts 3.5 s in every case, even for the creature that has no thighs
        // and so no fire.
        EXPECT_FLOAT_EQ(m_surface->GetPartition(0).m_fadeDuration, 3.5f);
        sequence.Release(true);
        m_archive->EndAll();
    }
}

TEST_F(ovAlienExplosionRecipesTest, FadesAndFixedOpacitiesComeOnceAtTheirTimes)
{
    // Steps of 0.125 s, so the table's step numbers are times: type 5 acts at 1.875 s, the first
    // step after its 1.8 s fade, type 12 at 0.75 s and type 4 at 5.125 s.
    SetRate(8.0f);
    const struct
    {
        int type;
        int steps;           // the step that sets the opacity or starts the fade
        float duration;      // of the partition's fade then
        float start, end;
    } cases[] = {{5, 15, 0.0f, 0.0f, 0.0f}, {12, 6, 0.5f, 1.0f, 0.0f}, {4, 41, 0.0f, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        ovAlienExplosionSequence& sequence = Begin(c.type, &Creature());
        if (c.type == 5)
        {
            EXPECT_FLOAT_EQ(m_surface->GetPartition(0).m_fadeStart, 1.0f);
            EXPECT_FLOAT_EQ(m_surface->GetPartition(0).m_fadeEnd, 0.1f);
            EXPECT_FLOAT_EQ(m_surface->GetPartition(0).m_fadeDuration, 1.8f);
        }
        // A marker fade, overwritten only by the step's own.
        m_surface->StartFade(0.5f, 0.5f, 9.0f, ovCharacterSurfacePropertiesAnimation::FadeTo_KeepBlends, 0);
        // Up to the step before the change, the marker's 9 s must still be there, which shows that
        // the recipe has not touched the fade early. The single step after it must replace the
        // marker.
        Run(sequence, c.steps - 1);
        EXPECT_FLOAT_EQ(m_surface->GetPartition(0).m_fadeDuration, 9.0f);
        Run(sequence, 1);
        EXPECT_FLOAT_EQ(m_surface->GetPartition(0).m_fadeDuration, c.duration);
        EXPECT_FLOAT_EQ(m_surface->GetPartition(0).m_fadeStart, c.start);
        EXPECT_FLOAT_EQ(m_surface->GetPartition(0).m_fadeEnd, c.end);
        // A second marker, left in place until the sequence finishes. If the recipe set the
        // opacity or started the fade again in a later step, the 9 s would be gone.
        m_surface->StartFade(0.5f, 0.5f, 9.0f, ovCharacterSurfacePropertiesAnimation::FadeTo_KeepBlends, 0);
        while (!sequence.IsFinished())
            Run(sequence, 1);
        EXPECT_FLOAT_EQ(m_surface->GetPartition(0).m_fadeDuration, 9.0f);
        sequence.Release(false);
        m_archive->EndAll();
    }
}

TEST_F(ovAlienExplosionRecipesTest, TurningToDustReleasesFromTheSetOnceTheFadeEnds)
{
    SetRate(8.0f);
    std::vector<mlVector3D> points;
    for (int i = 0; i < 40; ++i)
        points.emplace_back(0.1f * static_cast<float>(i), 0.0f, 1.0f);
    m_points->Start(points);
    ovAlienExplosionSequence& sequence =
        Begin(5, &Creature(), ovTest::SurfacePoints::c_object, ovCharacterGibSetType_Default);
    // Fourteen steps of 0.125 s come to 1.75 s, just short of the 1.8 s fade; the fifteenth, at
    // 1.875 s, is the first past it.
    Run(sequence, 14);
    EXPECT_TRUE(Started(E::EventType_TurnToDustPhaseThree).empty());
    Run(sequence, 1);
    ASSERT_EQ(Started(E::EventType_TurnToDustPhaseThree).size(), 1u);
    const ovParticleEmitterStem& stem = *Started(E::EventType_TurnToDustPhaseThree)[0]->GetStem();
    // Skip 1: every point, in the body's space at (2, 0, 0).
    int released = 0;
    // An age below 1 marks a living particle, so this counts those the dust has placed.
    for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
        if (stem.GetParticleArray()[i].m_age < 1.0f)
            ++released;
    EXPECT_EQ(released, 40);
    // The fourth point has x = 0.3 in the body's space, which the body's place moves to 2.3.
    EXPECT_FLOAT_EQ(stem.GetParticleArray()[3].m_position.x, 2.3f);
    // All the dust is placed in one go and the stem releases nothing by itself afterwards. The
    // extra step that follows must not start it a second time.
    EXPECT_FALSE(stem.IsReleaseEnabled());
    Run(sequence, 1);
    EXPECT_EQ(Started(E::EventType_TurnToDustPhaseThree).size(), 1u);
    Started(E::EventType_TurnToDustPhaseThree)[0]->End();
}

// The number released is the smaller of the points divided by the skip and the stem's size less
// one. Of 3000 points, skip 1 wants 3000 and gets 999, skip 2 wants 1500 and gets 999, and skip 4
// wants 750 and gets them all.
TEST_F(ovAlienExplosionRecipesTest, DustReleasesAtMostOneLessThanItsStemHoldsEverySkipPoints)
{
    std::vector<mlVector3D> points;
    for (int i = 0; i < 3000; ++i)
        points.emplace_back(0.001f * static_cast<float>(i), 0.0f, 0.0f);
    m_points->Start(points);
    spSceneNode& body = Creature();
    const struct
    {
        int skip;
        int released;
        float secondX;
    } cases[] = {{1, 999, 2.001f}, {4, 750, 2.004f}, {2, 999, 2.002f}};
    // Made here and not taken from a recorded pool, so TearDown does not know it and each case has
    // to end it.
    ovParticleEmitterBehaviour_TurnToDustPhaseThree dust;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.skip);
        ovParticleEmitterStem* stem = m_stems->FindStem(dust.Request());
        ASSERT_NE(stem, nullptr);
        // The cap under test depends on this size, so a smaller stem would make the expected
        // numbers wrong.
        ASSERT_EQ(stem->GetEnabledParticleCount(), 1000);
        dust.Begin(*stem, ovTest::SurfacePoints::c_object, body, ovCharacterGibSetType_Default, c.skip);
        int released = 0;
        for (int i = 0; i < 1000; ++i)
            released += stem->GetParticleArray()[i].m_age < 1.0f ? 1 : 0;
        EXPECT_EQ(released, c.released);
        // The second particle shows the stride: it sits on the point whose index is the skip, so
        // with skip 4 it is at 2 + 4 * 0.001 = 2.004.
        EXPECT_NEAR(stem->GetParticleArray()[1].m_position.x, c.secondX, 1e-4f);
        EXPECT_FLOAT_EQ(stem->GetColor().a, 38.0f / 255.0f);
        EXPECT_FLOAT_EQ(stem->GetColor().r, 112.0f / 255.0f);
        // Lets go of the only stem with 1000 particles, which the next case asks for again.
        dust.End();
    }
}

TEST_F(ovAlienExplosionRecipesTest, TheWeaponSmokeFollowsTheNodeOnceHalfASecondHasPassed)
{
    SetRate(10.0f);
    spSceneNode& body = Creature();
    // Another owner holds the only smoke at first.
    auto* smoke = static_cast<ovParticleEmitterBehaviour_DamagedWeaponSmoke*>(
        g_recordedPools[E::EventType_DamagedWeaponSmoke][0]);
    ovParticleEmitterStem* held = m_stems->FindStem(smoke->Request());
    ASSERT_NE(held, nullptr);
    smoke->Begin(*held, mlVector3DZero, mlVector3DZero);

    ovAlienExplosionSequence& sequence = Begin(8, &body);
    // Releasing with true straight after the start does not stop the sequence. It goes on through
    // its steps and turns inactive by itself at its end, which the loop further down waits for.
    sequence.Release(true);
    // Six steps of 0.1 s are past the half second, but the one smoke is taken. The sequence goes
    // on without it and tries again, so it gets the smoke in the first step after the holder ends.
    Run(sequence, 6);
    EXPECT_EQ(sequence.GetSmokeBehaviour(), nullptr);
    smoke->End();
    Run(sequence, 1);
    ASSERT_EQ(sequence.GetSmokeBehaviour(), smoke);
    ovParticleEmitterStem* stem = smoke->GetStem();
    ASSERT_NE(stem, nullptr);
    EXPECT_FLOAT_EQ(smoke->m_velocityFactor, -0.1f);
    EXPECT_FLOAT_EQ(smoke->m_drift.x, 2.0f);
    // The waves restart at phase 0: a period of 1.5 s and 1.75 s at 10 steps a second.
    EXPECT_FLOAT_EQ(smoke->m_speedPulse.m_step, c_mlTwoPi / 15.0f);
    EXPECT_FLOAT_EQ(smoke->m_liftPulse.m_step, c_mlTwoPi / 17.5f);
    EXPECT_EQ(smoke->m_speedPulse.m_phase, 0.0f);
    EXPECT_EQ(smoke->m_liftPulse.m_phase, 0.0f);

    // The body moves 1 along y in a step of 0.1 s: the smoke trails at a tenth of that speed.
    smoke->Update();
    // One unit in 0.1 s is a speed of 10, and the velocity factor of -0.1 turns it into a release
    // velocity of -1 along y, against the motion.
    body.SetPosition(mlVector3D(2.0f, 1.0f, 0.0f));
    Run(sequence, 1);
    EXPECT_NEAR(stem->GetReleaseVelocity().y, -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(smoke->m_objectPosition.y, 1.0f);
    EXPECT_TRUE(stem->IsReleaseEnabled());

    // Its end, at 4 s, stops the release and forgets the smoke.
    while (sequence.IsActive())
        Run(sequence, 1);
    EXPECT_FALSE(stem->IsReleaseEnabled());
    EXPECT_EQ(stem->GetReleaseVelocity().MagnitudeSquared(), 0.0f);
    EXPECT_EQ(sequence.GetSmokeBehaviour(), nullptr);
    // The sequence stopped the release and dropped its pointer; ending the behaviour itself is
    // left to the test.
    smoke->End();
}

TEST_F(ovAlienExplosionRecipesTest, TheMechsFinalExplosionRaisesEverLargerCylindersEveryPointOneFiveSeconds)
{
    // Exact steps of 1/32 s: the timer passes 0.15 at every fifth step.
    SetRate(32.0f);
    ovAlienExplosionSequence& sequence = Begin(7, &Creature());
    EXPECT_EQ(Started(E::EventType_TornadoSwirl).size(), 2u);
    std::vector<float> times;
    float lastScale = 0.0f;
    int step = 0;
    while (!sequence.IsFinished())
    {
        Run(sequence, 1);
        ++step;
        // Every cylinder is ended as soon as it has been seen. It is then counted once, and the
        // pool of 40 always has a free one.
        for (ovMechBossRisingCylinder* cylinder : Active<ovMechBossRisingCylinder>())
        {
            times.push_back(sequence.GetElapsedTime());
            EXPECT_GT(cylinder->GetScale(), lastScale);
            lastScale = cylinder->GetScale();
            EXPECT_FLOAT_EQ(cylinder->GetPosition().x, 2.0f);
            cylinder->End();
        }
    }
    // The timer counts from the first step past 0.4 s (0.40625) to the last before 5.25 s (5.21875).
    ASSERT_EQ(times.size(), 31u);
    EXPECT_FLOAT_EQ(times.front(), 0.53125f);
    EXPECT_FLOAT_EQ(times.back(), 5.21875f);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_FLOAT_EQ(times[i] - times[i - 1], 0.15625f);
    // The scale grows linearly with the time since 0.4 s. The last cylinder is raised 4.81875 s
    // after that, giving 0.5 + 4.81875 / 3.35, or about 1.94.
    EXPECT_FLOAT_EQ(lastScale, 0.5f + (5.21875f - 0.4f) / 3.35f);
    // Finished in the step passing 8.3 s.
    EXPECT_EQ(step, 266);
    for (ovParticleEmitterBehaviour* tornado : Started(E::EventType_TornadoSwirl))
        tornado->End();
    // The suck-in, had a stem been free for it, is begun by the sequence; end it either way.
    for (ovParticleEmitterBehaviour* suckIn : Started(E::EventType_MechBossExplosionSuckIn))
        suckIn->End();
    sequence.Release(false);
}

TEST_F(ovAlienExplosionRecipesTest, TheMechsFinalExplosionRunsEachOnceOnlyStepOnceAndFadesTheLevelOutAndBack)
{
    SetRate(32.0f);
    ovLevelDetails details;
    // Made before the sequence begins, so the level is there for the fade that the explosion
    // starts.
    ovLevelModel level(&details);
    ovAlienExplosionSequence& sequence = Begin(7, &Creature());

    const std::vector<ovCameraShakeControl*> shakes = Active<ovCameraShakeControl>();
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_FLOAT_EQ(shakes[0]->GetTotalTime(), 9.0f);
    ASSERT_EQ(shakes[0]->GetValueCount(), 15);
    EXPECT_FLOAT_EQ(shakes[0]->GetValue(2), 0.125f);
    EXPECT_FLOAT_EQ(shakes[0]->GetValue(12), 0.3f);
    EXPECT_FLOAT_EQ(shakes[0]->GetTraits().m_lowFrequencyScale, 5.0f);

    // The time of the step that begins each once-only piece, and how often it is begun.
    std::map<std::string, std::vector<float>> begun;
    // Notes the time at which an object was seen and ends it at once. That frees its place in a
    // pool of one, so a recipe that began the piece again would succeed and leave a second time in
    // the list.
    const auto note = [&](const char* name, std::vector<ovScheduledObject*> active)
    {
        for (ovScheduledObject* object : active)
        {
            begun[name].push_back(sequence.GetElapsedTime());
            object->End();
        }
    };
    // Turns a vector of pointers to any scheduled class into one of base pointers, the form that
    // note takes.
    const auto all = [](auto objects)
    { return std::vector<ovScheduledObject*>(objects.begin(), objects.end()); };
    size_t lifted = 0;
    float fadeAtOneSecond = 0.0f;
    while (!sequence.IsFinished())
    {
        Run(sequence, 1);
        // The level is stepped after the sequence. A fade begun in a step therefore has its first
        // update in that same step, which the value checked at the end includes.
        level.Update();
        // An exact comparison works here because 32 steps of 1/32 s add up to exactly 1.
        if (sequence.GetElapsedTime() == 1.0f)
            fadeAtOneSecond = level.GetFadeValue();
        note("cylinder glow", all(Active<ovMechBossCylinderGlow>()));
        note("streaky glow", all(Active<ovMechBossStreakyGlow>()));
        note("plasma", all(Active<ovConcentratedPlasmaExplosion>()));
        // Looked at before note ends it.
        for (ovZuvizInRuinedMesh* zuviz : Active<ovZuvizInRuinedMesh>())
        {
            EXPECT_FLOAT_EQ(zuviz->GetPosition().z, 30.0f);
            EXPECT_FLOAT_EQ(zuviz->GetOrientation().w, 1.0f);
        }
        note("Zuviz", all(Active<ovZuvizInRuinedMesh>()));
        // The lifted tiles are not ended, so the sign of a start is a change in their number. A
        // change after the first one fails the check that nothing had been lifted before.
        if (Active<ovAccurateRubbleLiftTile>().size() != lifted)
        {
            EXPECT_EQ(lifted, 0u);
            lifted = Active<ovAccurateRubbleLiftTile>().size();
            begun["rubble"].push_back(sequence.GetElapsedTime());
        }
    }
    const std::map<std::string, std::vector<float>> expected = {{"cylinder glow", {2.8125f}},
                                                                {"streaky glow", {2.8125f}},
                                                                {"rubble", {2.8125f}},
                                                                {"plasma", {5.3125f}},
                                                                {"Zuviz", {6.03125f}}};
    // Comparing whole maps also catches a piece that never began and one that began twice.
    EXPECT_EQ(begun, expected);
    EXPECT_EQ(Started(E::EventType_MechBossExplosionSuckIn).size(), 1u);
    // Down to 0.25 within its first second; in the step passing 8.3 s back to 1.0 over 3 s.
    EXPECT_FLOAT_EQ(fadeAtOneSecond, 0.25f);
    // Three seconds are 96 steps, and one of them has run when the loop ends: 0.25 + 0.75 / 96 =
    // 0.2578125. The 96 updates below go one past the end of the fade, so they also show that it
    // stops at 1.
    EXPECT_FLOAT_EQ(level.GetFadeValue(), 0.25f + (1.0f - 0.25f) / 96.0f);
    for (int i = 0; i < 96; ++i)
        level.Update();
    EXPECT_FLOAT_EQ(level.GetFadeValue(), 1.0f);
    sequence.Release(false);
}

// The choice is the largest dot product of the view and the direction from a point to the centre.
// A view along one of these directions gives that point the full value of 1, and on a tie the
// earlier index stays chosen.
TEST_F(ovAlienExplosionRecipesTest, TheCameraCutTakesThePointLookingMostAlongTheViewAndTheFirstOnATie)
{
    using S = ovAlienExplosionSequence;
    const mlVector3D centre(0.0f, 0.0f, 3.0f);
    const struct
    {
        mlVector3D view;
        int32_t chosen;
    } cases[] = {
        // From each point towards the centre.
        {centre - S::c_cameraCutPoints[1], 1},
        {centre - S::c_cameraCutPoints[2], 2},
        {centre - S::c_cameraCutPoints[3], 3},
        {centre - S::c_cameraCutPoints[0], 0},
        // Straight down: every dot product 0, a tie.
        {mlVector3D(0.0f, 0.0f, -1.0f), 0},
    };
    for (const auto& c : cases)
    {
        // Normalise works in place, so it is applied to a copy of the constant case.
        mlVector3D view = c.view;
        view.Normalise();
        EXPECT_EQ(S::ChooseCameraCutPoint(centre, view), c.chosen);
    }
}

TEST_F(ovAlienExplosionRecipesTest, TheWeaponExplosionStartsSparksRingsAndAFade)
{
    ovAlienExplosionSequence& sequence = Begin(8, &Creature());
    EXPECT_EQ(Started(E::EventType_SmallPlasmaExplosionSparks).size(), 2u);
    ASSERT_EQ(Started(E::EventType_SmallPlasmaExplosionRings).size(), 1u);
    Started(E::EventType_SmallPlasmaExplosionRings)[0]->End();
    std::vector<float> durations;
    for (ovShockwaveRing* ring : Active<ovShockwaveRing>())
        durations.push_back(ring->GetDuration());
    // The rings come in pool order, shortest first, and all three in the pool are used.
    EXPECT_EQ(durations, (std::vector<float>{0.5f, 0.8f, 0.9f}));
    EXPECT_FLOAT_EQ(m_surface->GetPartition(0).m_fadeDuration, 0.5f);
    for (ovParticleEmitterBehaviour* sparks : Started(E::EventType_SmallPlasmaExplosionSparks))
        sparks->End();
    sequence.Release(true);
    m_archive->EndAll();
}

TEST_F(ovAlienExplosionRecipesTest, TheSmallSparkleExplosionSmokesInTheStepPassingItsDuration)
{
    SetRate(8.0f);
    // The explosion lent from a pool of kind 14 (its model not loaded: no actor).
    ovSparkleManager::Startup();
    // Two sparkles are loaded so that the test can show that exactly one is lent: the first is
    // active and the second stays idle.
    ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_GenericExplosionSparkle, 2);
    ovAlienExplosionSequence& sequence = Begin(13, &Creature());
    const ovSparkleBase* sparkle =
        ovSparkleManager::GetInstance()->GetSparkle(ovSparkleBase::SparkleType_GenericExplosionSparkle, 0);
    EXPECT_TRUE(sparkle->IsActive());
    EXPECT_FLOAT_EQ(sparkle->GetScale(), 0.5f);
    EXPECT_FALSE(
        ovSparkleManager::GetInstance()->GetSparkle(ovSparkleBase::SparkleType_GenericExplosionSparkle, 1)->IsActive());
    // Shut down before the sequence is stepped, so the sparkle pointer must not be used past this
    // line. The steps below do without the manager.
    ovSparkleManager::Shutdown();
    EXPECT_FLOAT_EQ(m_surface->GetPartition(0).m_fadeDuration, 0.25f);
    // Four steps of 0.125 s reach 0.5 s without smoke; the fifth, at 0.625 s, both starts the
    // smoke and finishes the sequence.
    Run(sequence, 4);
    EXPECT_TRUE(Started(E::EventType_CircleSmoke).empty());
    Run(sequence, 1);
    ASSERT_EQ(Started(E::EventType_CircleSmoke).size(), 1u);
    EXPECT_FLOAT_EQ(Started(E::EventType_CircleSmoke)[0]->GetStem()->GetPosition().z, -0.5f);
    EXPECT_TRUE(sequence.IsFinished());
    Started(E::EventType_CircleSmoke)[0]->End();
    sequence.Release(false);
}

// A behaviour keeps its last object position from one use to the next unless Begin replaces it.
// Left over from the first use, the jump of 10 units in one step of 1/30 s would count as a speed
// of 300, and a factor of -0.1 would blow the smoke off at 30.
TEST_F(ovAlienExplosionRecipesTest, AReusedSmokeTakesItsFirstVelocityFromItsNewPlace)
{
    auto* smoke = static_cast<ovParticleEmitterBehaviour_DamagedWeaponSmoke*>(
        g_recordedPools[E::EventType_DamagedWeaponSmoke][0]);
    ovParticleEmitterStem* stem = m_stems->FindStem(smoke->Request());
    ASSERT_NE(stem, nullptr);
    // A first use that ends 10 units away.
    smoke->Begin(*stem, mlVector3D(10.0f, 0.0f, 0.0f), mlVector3DZero);
    smoke->Update();
    // Moves the remembered position to (10, 1, 0), so that the second use begins with a value that
    // differs from its own place.
    smoke->SetAttachedObjectPosition(mlVector3D(10.0f, 1.0f, 0.0f));
    smoke->End();
    // The next use at (0, 1, 0), still there a step later: no motion, no trailing velocity.
    stem = m_stems->FindStem(smoke->Request());
    ASSERT_NE(stem, nullptr);
    smoke->Begin(*stem, mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    smoke->Update();
    smoke->SetAttachedObjectPosition(mlVector3D(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(stem->GetReleaseVelocity().MagnitudeSquared(), 0.0f);
    // The drift is twice the direction given to Begin, here (0, 0, 1).
    EXPECT_FLOAT_EQ(smoke->m_drift.z, 2.0f);
    smoke->End();
}
