// The teleport-in sequence over pools of the effects it starts (counted by their active objects), the
// particle behaviours it starts (recorded pools with stems for them), the sound system started with its
// sounds (counted by the one-shot player's voices) and the step at 0.125 s: what each kind starts, hides
// and shows, and when it ends.

#include "tests/game/sound/OV_SoundFixture.h"
#include "tests/game/support/OV_RecordedBehaviourPools.h"
#include "tests/game/support/OV_SurfacePoints.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_BurnTeleportIn.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_GlowingCylinderFlash.h"
#include "game/effects/OV_SimpleCharacterGlow.h"
#include "game/effects/OV_StaticLightning.h"
#include "game/effects/OV_StupidRing.h"
#include "game/effects/OV_TeleportInSequence.h"
#include "game/effects/OV_VolumetricSphereGlow.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/incidentals/OV_PortalTeleportIn.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_PortalRingBehaviour.h"
#include "game/particles/behaviours/OV_SpiralSuckInBehaviours.h"
#include "game/particles/behaviours/OV_SurfaceBurnInBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using E = ovGraphicsEventsManager;
// A binary fraction, so sums such as 12 steps = 1.5 s are exact and the tests can tell reaching an
// end time from passing it.
constexpr float c_sequenceStep = 0.125f;
// The tests use this object for a surface without points: with it the burn, the portal sparks and
// the liquid burn-in are not started.
constexpr auto c_noPoints = ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
// Used for both the recorded ring behaviours and their stems, since each ring that starts needs
// one of both.
constexpr int32_t c_portalRings = 40;

// The pools, in the table's order.
enum Pool
{
    // The values index the archive's sets and the expectation rows, so a pool added here needs its
    // row at the same place in the table. The sequence stands first so that loops over the effects
    // can start at the burn.
    Pool_Sequence,
    Pool_Burn,
    Pool_Raise,
    Pool_Column,
    Pool_SphereFlash,
    Pool_Portal,
    Pool_Bands,
    Pool_Glow,
    Pool_Ring,
    Pool_Corona,
    Pool_Count,
};

class ovTeleportInSequenceTest : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        // The sound fixture comes first, and the texts of the sounds are written before the system
        // is started on them.
        ovSoundTest::Fixture::SetUp();
        WriteText({{"Teleport_No_Gun", {"burn"}}, {"Teleporter", {"portal"}}, {"Teleport_Flash", {"flash"}}});
        Start();
        ovSoundNode::SetMasterSfxVolume(1.0f);
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_sequenceStep);
        const ovScheduledObjectDistribution table[Pool_Count] = {
            {&ovTeleportInSequence::CreationMethod, "ovTeleportInSequence", 2, nullptr},
            {&ovBurnTeleportIn::CreationMethod, "ovBurnTeleportIn", 2, nullptr},
            {&ovStaticLightningRaise::CreationMethod, "ovStaticLightningRaise", 2, nullptr},
            {&ovGlowingCylinderFlash::CreationMethod, "ovGlowingCylinderFlash", 2, nullptr},
            {&ovVolumetricSphereGlowFlash::CreationMethod, "ovVolumetricSphereGlowFlash", 2, nullptr},
            {&ovPortalTeleportIn::CreationMethod, "ovPortalTeleportIn", 2, nullptr},
            {&ovPortalTeleportInBase::CreationMethod, "ovPortalTeleportInBase", 2, nullptr},
            {&ovEnergySuckCharacterGlow::CreationMethod, "ovEnergySuckCharacterGlow", 2, nullptr},
            {&ovStupidRing::CreationMethod, "ovStupidRing", 200, nullptr},
            {&ovGenericStreakyCarona::CreationMethod, "ovGenericStreakyCarona", 2, nullptr},
        };
        // The table has exactly Pool_Count rows, which keeps the enum and the archive at the same
        // length.
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, Pool_Count);
        // The manager has to exist before effects can be reserved with it further down.
        ovDependancyManager::Startup();
        // The game's own table is copied first and three of its rows are then replaced by recorded
        // ones, so the tests can list which behaviours were started. This has to be finished
        // before the events manager starts on the table.
        for (int32_t i = 0; i < E::c_eventTypeCount; ++i)
            m_table[i] = E::GetGameTable()[i];
        ovTest::RecordRow<ovParticleEmitterBehaviour_SurfaceLiquidBurnIn>(
            m_table, E::EventType_SurfaceLiquidBurnIn, 1);
        ovTest::RecordRow<ovParticleEmitterBehaviour_SurfaceLiquidBurnIn2>(
            m_table, E::EventType_SurfaceLiquidBurnIn2, 1);
        ovTest::RecordRow<ovParticleEmitterBehaviour_PortalTeleportInRing>(
            m_table, E::EventType_PortalTeleportInRing, c_portalRings);
        // The spiral keeps the game's row and is reserved just once, which lets a test run into a
        // spiral that is still busy.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_CylinderSpiral, 1);
        E::Startup(m_table);
        spxEffectManager::Startup();
        // Particle count first, then the number of stems. The rings ask for 50 particles and the
        // spiral for 200.
        static const ovEmitterStemDistribution c_stems[] = {
            {38, 1, ovParticleEmitterType_Standard, nullptr},
            {100, 1, ovParticleEmitterType_Standard, nullptr},
            {50, c_portalRings, ovParticleEmitterType_Standard, nullptr},
            {200, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        m_body = new spSceneNode;
        m_body->SetName("Riduri");
        m_body->SetParent(&m_scene);
        // Away from the origin, so that an effect placed at the body can be told from one left at
        // zero.
        m_body->SetPosition(mlVector3D(10.0f, 20.0f, 0.0f));
        m_surface = new ovCharacterSurfacePropertiesAnimation;
        // The surface is a child of the body with a shown flag of its own, and most kinds must
        // leave that flag alone.
        m_surface->SetParent(m_body);
    }
    void TearDown() override
    {
        // Behaviours still running are ended while their stems exist, because the stems are
        // destroyed right after.
        for (auto& [id, pool] : ovTest::g_recordedPools)
            for (ovParticleEmitterBehaviour* behaviour : pool)
                if (behaviour->CheckActive())
                    behaviour->End();
        m_stems.reset();
        spxEffectManager::Startup();
        E::Shutdown();
        // The recorded pools are global and list behaviours by pointer, so they must not carry
        // over into the next test.
        ovTest::g_recordedPools.clear();
        ovDependancyManager::Shutdown();
        m_archive.reset();
        ovGame::SetStepTime(m_savedStep);
        ovSoundTest::Fixture::TearDown();
    }

    ovTeleportInSequence& Begin(int kind, spSceneNode* node,
                                ovSurfaceParticleTestManager::SurfaceParticleObject object = c_noPoints,
                                ovCharacterGibSetType gibs = ovCharacterGibSetType_Default)
    {
        auto* sequence = ovScheduledObjectArchive_FindFreeObject<ovTeleportInSequence>();
        // A fatal assertion cannot be used in a function that returns a value, so a full pool is
        // reported here but does not stop the test. The pool holds two sequences.
        EXPECT_NE(sequence, nullptr);
        sequence->Begin(static_cast<ovTeleportInType>(kind), node, mlTransformIdentity, object, gibs, m_surface);
        return *sequence;
    }
    // Counts the objects in use at this moment, not those started so far; ended effects drop out.
    int Active(Pool pool) const { return m_archive->GetSet(pool).m_activeCount; }
    // Every other pool's object (the sequence itself apart) ended.
    void EndEffects()
    {
        // Starting at the burn leaves the sequence, at index 0, running.
        for (int pool = Pool_Burn; pool < Pool_Count; ++pool)
            for (ovScheduledObject* object : m_archive->GetSet(pool).m_objects)
                if (object->IsActive())
                    object->End();
    }
    // The player's running number for voices. Tests take it before an action and compare the
    // difference, so sounds from earlier passes do not matter.
    static uint32_t Voices() { return ovOneShotSoundPlayer::s_uniqueID; }
    static int32_t LatestSound()
    {
        // The counter holds the next number, so the latest voice has the one before it. The
        // player's nodes are searched for that number, and −1 means that no node has it.
        const uint32_t id = ovOneShotSoundPlayer::s_uniqueID - 1;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            if (ovOneShotSoundPlayer::Node(i).GetUniqueID() == id && id != 0)
                return ovOneShotSoundPlayer::Node(i).GetSoundID();
        return -1;
    }
    // Reads the node's own flag; a hidden body does not make its surface node count as hidden.
    bool Shown(const spSceneNode* node) const { return node->HasAttribute(ovTeleportInSequence::c_shownFlag); }

    float m_savedStep = 0.0f;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    // The game's event rows with three of them replaced in SetUp.
    E::TableRow m_table[E::c_eventTypeCount];
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    spScene m_scene;
    spSceneNode* m_body = nullptr;
    // The node that kind 0 hides in place of the whole body.
    ovCharacterSurfacePropertiesAnimation* m_surface = nullptr;
};

} // namespace

TEST_F(ovTeleportInSequenceTest, EachKindStartsItsEffectsHidesItsNodeAndEndsOnSchedule)
{
    struct Case
    {
        int kind;
        float end; // the first step past it ends the sequence
        bool hidden;
        // Entries left out are zero: {0, 0, 1} expects one active object in Pool_Raise and none
        // elsewhere.
        int begun[Pool_Count]; // active objects right after Begin
        int ended[Pool_Count]; // started by the last step
        int32_t sound;         // the latest voice's sound, -1: none
    };
    const Case cases[] = {
        {1, 0.25f, true, {0, 0, 1}, {0, 0, 0, 1}, -1},
        {2, 1.5f, true, {}, {}, -1},
        {3, 1.5f, true, {0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, ovSoundList::Teleport_Flash},
        {4, 1.5f, false, {}, {0, 0, 0, 0, 1}, ovSoundList::Teleport_Flash},
        {5, 1.0f, false, {}, {0, 0, 0, 0, 1}, -1},
        {6, 1.5f, false, {}, {}, -1},
        {7, 1.5f, false, {}, {0, 0, 0, 0, 1, 0, 0, 1}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Taken before Begin, so a sound started at the very beginning would be counted as well.
        const uint32_t voices = Voices();
        ovTeleportInSequence& sequence = Begin(c.kind, m_body);
        EXPECT_EQ(Shown(m_body), !c.hidden);
        EXPECT_TRUE(Shown(m_surface));
        for (int pool = Pool_Burn; pool < Pool_Count; ++pool)
            EXPECT_EQ(Active(static_cast<Pool>(pool)), c.begun[pool]) << pool;
        // The effects begun at the start are ended here, so whatever is active at the end was
        // started by an update.
        EndEffects();
        // For an end of 0.25 s this gives 3 steps. The loop runs two of them and lands on 0.25 s
        // exactly, still active, and the third ends the sequence.
        const int steps = static_cast<int>(c.end / c_sequenceStep) + 1;
        for (int i = 1; i < steps; ++i)
            sequence.Update();
        EXPECT_TRUE(sequence.IsActive());
        EXPECT_EQ(Shown(m_body), !c.hidden);
        sequence.Update();
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_TRUE(Shown(m_body));
        for (int pool = Pool_Burn; pool < Pool_Count; ++pool)
            EXPECT_EQ(Active(static_cast<Pool>(pool)), c.ended[pool]) << pool;
        // One voice at most for the whole run, from Begin to the last step.
        EXPECT_EQ(Voices() - voices, c.sound >= 0 ? 1u : 0u);
        if (c.sound >= 0)
        {
            EXPECT_EQ(LatestSound(), c.sound);
        }
        m_archive->EndAll();
        // The next kind starts from a shown body, whatever state this one left behind.
        m_body->SetAttribute(ovTeleportInSequence::c_shownFlag, true);
    }
}

TEST_F(ovTeleportInSequenceTest, TheLightningKindSpiralsStarsDownFromFiveAboveTheBody)
{
    // The pointer is fetched before the sequence runs. As there is a single spiral, the sequence
    // must use this same object, so its values can be read here later.
    auto* spiral =
        static_cast<ovParticleEmitterBehaviour_CylinderSpiral*>(E::GetBehaviour(E::EventType_CylinderSpiral));
    ASSERT_NE(spiral, nullptr);
    for (int use = 0; use < 2; ++use)
    {
        SCOPED_TRACE(use);
        ovTeleportInSequence& sequence = Begin(1, m_body);
        sequence.Update();
        sequence.Update();
        // Two steps reach 0.25 s exactly, too early for the spiral. On the second use it is still
        // active from the first.
        EXPECT_EQ(spiral->CheckActive(), use == 1);
        // Past 0.25 s, with the column of light.
        sequence.Update();
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_EQ(Active(Pool_Column), 1);
        // The second time the only spiral is still busy: the entrance goes on without one.
        ASSERT_TRUE(spiral->CheckActive());
        if (use == 0)
        {
            // The body stands at (10, 20, 0), so the spiral runs from five units above it down to
            // its own height.
            EXPECT_EQ(spiral->m_start.z, 5.0f);
            EXPECT_EQ(spiral->m_end.z, 0.0f);
            EXPECT_EQ(spiral->m_end.x, 10.0f);
            EXPECT_EQ(spiral->m_end.y, 20.0f);
            EXPECT_EQ(spiral->m_radius, 1.125f);
            EXPECT_EQ(spiral->GetStem()->GetPosition().z, 5.0f);
            // The full count of the one stem with 200 particles.
            EXPECT_EQ(spiral->GetStem()->GetEnabledParticleCount(), 200);
        }
        m_archive->EndAll();
    }
    // TearDown ends just the recorded behaviours, and the spiral is not one of them, so it is
    // ended here while its stem exists.
    spiral->End();
}

TEST_F(ovTeleportInSequenceTest, WithoutANodeAKindThatNeedsOneOnlyCountsItsTime)
{
    for (const auto& [kind, end] : {std::pair{0, 2.30000005f}, {1, 0.25f}, {2, 1.5f}, {3, 1.5f}, {4, 1.5f}, {7, 1.5f}})
    {
        SCOPED_TRACE(kind);
        const uint32_t voices = Voices();
        ovTeleportInSequence& sequence = Begin(kind, nullptr, ovTest::SurfacePoints::c_object);
        // Without a node the position comes from the identity transform passed to Begin.
        EXPECT_EQ(sequence.GetPosition().x, 0.0f);
        // The 10 s limit keeps a sequence that does not end from hanging the test; the next check
        // then fails instead.
        while (sequence.IsActive() && sequence.GetElapsed() < 10.0f)
            sequence.Update();
        EXPECT_FALSE(sequence.IsActive());
        // The elapsed time may pass the end by one step at most: kind 0 stops at 19 × 0.125 =
        // 2.375 s, the first multiple above 2.3.
        EXPECT_GT(sequence.GetElapsed(), end);
        EXPECT_LE(sequence.GetElapsed(), end + c_sequenceStep);
        for (int pool = Pool_Burn; pool < Pool_Count; ++pool)
            EXPECT_EQ(Active(static_cast<Pool>(pool)), 0) << pool;
        EXPECT_EQ(Voices(), voices);
    }
    // Kinds past 7 only count the time.
    ovTeleportInSequence& other = Begin(9, m_body);
    for (int i = 0; i < 100; ++i)
        other.Update();
    // 12.5 s have gone by, far beyond the longest end time of the other kinds, and the sequence
    // still runs.
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(Shown(m_body));
}

TEST_F(ovTeleportInSequenceTest, KindZeroBurnsUnlessItsSurfaceHasNoPointsAndAlwaysPinchesAndGibs)
{
    struct Case
    {
        ovSurfaceParticleTestManager::SurfaceParticleObject object;
        int burns;
    };
    ovTest::SurfacePoints points;
    points.Start({{0.0f, 0.0f, 1.0f}});
    // One surface with points, one without, and no surface at all; the last two must behave alike.
    const Case cases[] = {{ovTest::SurfacePoints::c_object, 1},
                          {c_noPoints, 0},
                          {ovSurfaceParticleTestManager::SurfaceParticleObject_None, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.object);
        const uint32_t voices = Voices();
        ovTeleportInSequence& sequence = Begin(0, m_body, c.object);
        EXPECT_EQ(Active(Pool_Burn), c.burns);
        // The sound goes with the burn: one voice when it starts, none when it does not.
        EXPECT_EQ(Voices() - voices, static_cast<uint32_t>(c.burns));
        if (c.burns > 0)
        {
            EXPECT_EQ(LatestSound(), ovSoundList::Teleport_No_Gun);
        }
        // The body itself stays shown; its surface node is hidden until the end.
        EXPECT_TRUE(Shown(m_body));
        EXPECT_FALSE(Shown(m_surface));
        // Nine steps are 1.125 s, before the gibs. The tenth, at 1.25 s, brings them, with or
        // without a burn.
        for (int i = 0; i < 9; ++i)
            sequence.Update();
        EXPECT_FALSE(sequence.AreGibsDone());
        sequence.Update();
        EXPECT_TRUE(sequence.AreGibsDone());
        // 2.30000005 s: the 19th step ends it.
        for (int i = 10; i < 18; ++i)
            sequence.Update();
        EXPECT_TRUE(sequence.IsActive());
        // Hidden up to the last running step, at 2.25 s.
        EXPECT_FALSE(Shown(m_surface));
        sequence.Update();
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_TRUE(Shown(m_surface));
        m_archive->EndAll();
    }
}

TEST_F(ovTeleportInSequenceTest, KindZeroRunsRingsOverTheBodysMeshesLateInItsProgress)
{
    // A finer step, so that the last quarter of the pinch is made of several updates.
    ovGame::SetStepTime(1.0f / 30.0f);
    // Many meshes make the random number of rings large enough to test against limits.
    for (int i = 0; i < 40; ++i)
    {
        auto* mesh = new spSceneNode;
        mesh->SetAttribute(spSceneNodeAttribute_Mesh, true);
        mesh->SetParent(m_body);
    }
    ovTeleportInSequence& sequence = Begin(0, m_body);
    int before = 0;
    while (sequence.IsActive())
    {
        // The progress before the coming update, so the value kept below is the ring count while
        // no update has yet started beyond 0.75.
        const float p = (sequence.GetElapsed() - ovTeleportInSequence::c_pinchStart) / ovTeleportInSequence::c_pinchDuration;
        if (p <= 0.75f)
            before = Active(Pool_Ring);
        sequence.Update();
    }
    EXPECT_EQ(before, 0);
    // 40 meshes over about six steps at one in ten.
    EXPECT_GT(Active(Pool_Ring), 5);
    EXPECT_LT(Active(Pool_Ring), 60);
}

TEST_F(ovTeleportInSequenceTest, ThePortalKindStartsItsSparksAndSoundOnlyForASurfaceWithPoints)
{
    ovTest::SurfacePoints points;
    points.Start({{1.0f, 0.0f, 0.0f}});
    struct Case
    {
        ovSurfaceParticleTestManager::SurfaceParticleObject object;
        int sparks;
    };
    for (const Case& c : {Case{ovTest::SurfacePoints::c_object, 1}, Case{c_noPoints, 0}})
    {
        SCOPED_TRACE(c.object);
        const uint32_t voices = Voices();
        Begin(3, m_body, c.object);
        EXPECT_EQ(Active(Pool_Portal), c.sparks);
        // The bands start in both cases; the sparks and the sound are what depend on the points.
        EXPECT_EQ(Active(Pool_Bands), 1);
        EXPECT_EQ(Voices() - voices, static_cast<uint32_t>(c.sparks));
        if (c.sparks > 0)
        {
            EXPECT_EQ(LatestSound(), ovSoundList::Teleporter);
        }
        // All objects were ended after the previous case, so the one band effect in use is the
        // first of its pool.
        auto* bands = static_cast<ovPortalTeleportInBase*>(m_archive->GetSet(Pool_Bands).m_objects[0]);
        EXPECT_EQ(bands->GetPosition().x, 10.0f);
        EXPECT_EQ(bands->GetPosition().y, 20.0f);
        m_archive->EndAll();
    }
    // Every spark portal ended by the archive gave its iterator back.
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(points.Manager().CaptureIterator(ovTest::SurfacePoints::c_object, m_body), nullptr);
}

TEST_F(ovTeleportInSequenceTest, OnlyKindsZeroAndSixWorkWhileAnimating)
{
    // The range goes one below the first kind and two past kind 7, so values that name no kind are
    // covered too.
    for (int kind = -1; kind <= 9; ++kind)
        EXPECT_EQ(ovTeleportInSequence::WorksWhileAnimating(static_cast<ovTeleportInType>(kind)), kind == 0 || kind == 6)
            << kind;
}

TEST_F(ovTeleportInSequenceTest, ThePinchRadiusNeverPassesPSquaredTimesEightCells)
{
    struct Case
    {
        float progress;
        float distance;
        float radius;
    };
    // The rows agree with p² × the smaller of 8 and 130 / distance. At progress 0.5 a distance of
    // 130 gives 0.25 × 1, while 16.25 and anything nearer give 0.25 × 8 = 2. A distance of zero
    // takes the limit as well, and zero progress gives no radius.
    const Case cases[] = {{0.5f, 130.0f, 0.25f}, {0.5f, 16.25f, 2.0f}, {0.5f, 1.0f, 2.0f},
                          {0.5f, 0.0f, 2.0f},    {1.0f, 65.0f, 2.0f},  {0.0f, 1.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ovTeleportInSequence::PinchRadius(c.progress, c.distance), c.radius)
            << c.progress << " " << c.distance;
}

TEST_F(ovTeleportInSequenceTest, KindZeroStartsTheLiquidBurnInWithItsDropletsOnlyOnASurfaceWithPoints)
{
    ovTest::SurfacePoints points;
    points.Start({{0.0f, 0.0f, 1.0f}});
    for (auto object : {ovTest::SurfacePoints::c_object, c_noPoints,
                        ovSurfaceParticleTestManager::SurfaceParticleObject_None})
    {
        SCOPED_TRACE(object);
        Begin(0, m_body, object);
        const std::vector<ovParticleEmitterBehaviour*> fronts =
            ovTest::StartedBehaviours(E::EventType_SurfaceLiquidBurnIn);
        const std::vector<ovParticleEmitterBehaviour*> drops =
            ovTest::StartedBehaviours(E::EventType_SurfaceLiquidBurnIn2);
        const size_t expected = object == ovTest::SurfacePoints::c_object ? 1u : 0u;
        // These must stop the test on failure, because the lists are indexed below.
        ASSERT_EQ(fronts.size(), expected);
        ASSERT_EQ(drops.size(), expected);
        if (expected == 1u)
        {
            // The cast holds because this event's row was recorded with exactly this class.
            auto* front = static_cast<ovParticleEmitterBehaviour_SurfaceLiquidBurnIn*>(fronts[0]);
            auto* drop = static_cast<ovParticleEmitterBehaviour_SurfaceLiquidBurnIn2*>(drops[0]);
            EXPECT_EQ(front->m_node, m_body);
            EXPECT_EQ(front->m_slaveCount, 1);
            // Front and droplets know each other: the front lists the droplets as its slave, and
            // they point back to it as their master.
            EXPECT_EQ(front->m_slaves[0], drop);
            EXPECT_EQ(drop->m_master, front);
            // The table's settings: the front glows still, the droplets fade.
            const struct
            {
                const ovParticleEmitterStem* stem;
                float life, radius, delta;
                spColor colour;
                spxParticleEmitterBase::ColorFunction function;
            } stems[] = {{front->GetStem(), 0.1f, 0.05f, 0.0f, spColor(1.0f, 0.7f, 0.45f, 1.0f),
                          &spxParticleEmitterBase::ColorFunction_Default},
                         {drop->GetStem(), 0.45f, 0.04f, -0.02f, spColor(1.0f, 0.35f, 0.275f, 0.7f),
                          &ovParticleColorFunction_FadeAlpha}};
            for (const auto& row : stems)
            {
                SCOPED_TRACE(row.life);
                // The stem stores the inverse of the life: 0.1 s becomes a rate of 10 and 0.45 s
                // about 2.22.
                EXPECT_NEAR(row.stem->GetAgeRate(), 1.0f / row.life, 1e-4f);
                EXPECT_FLOAT_EQ(row.stem->GetRadius(), row.radius);
                EXPECT_FLOAT_EQ(row.stem->GetRadiusDelta(), row.delta);
                EXPECT_FLOAT_EQ(row.stem->GetColor().g, row.colour.g);
                EXPECT_FLOAT_EQ(row.stem->GetColor().a, row.colour.a);
                EXPECT_EQ(row.stem->GetColorFunction(), row.function);
                EXPECT_EQ(row.stem->GetPixelBlend(), 10);
                EXPECT_EQ(row.stem->GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
                EXPECT_EQ(row.stem->GetPosition().MagnitudeSquared(), 0.0f);
                EXPECT_FALSE(row.stem->IsDisabled());
            }
            EXPECT_FALSE(front->GetStem()->IsReleaseEnabled());
            // Ending the scheduled objects does not reach the behaviours, so they are ended by
            // hand; the following surfaces expect none started.
            front->End();
            drop->End();
        }
        m_archive->EndAll();
    }
}

TEST_F(ovTeleportInSequenceTest, ThePortalKindThrowsSmallRingsWhileItWaitsThenThreeBigOnesAndItsCorona)
{
    // Short steps give about 150 waiting updates and so a fair number of random rings.
    ovGame::SetStepTime(0.01f);
    ovTeleportInSequence& sequence = Begin(3, m_body);
    // One draw a step while it waits; a ring draws its three tilts.
    shRandomGenerator g(shRandom::GetInstance()->GetGenerator().GetState());
    int small = 0;
    for (;;)
    {
        sequence.Update();
        // The last update starts the big rings and is left out of the prediction of small ones.
        if (!sequence.IsActive())
            break;
        // The draw is scaled to the range from 0 to 1, so one step in fifteen throws a ring, about
        // ten in 1.5 s.
        if (static_cast<float>(g.Get()) * shRandom::s_reciprocalMax < 0.06666667f)
        {
            ++small;
            // A thrown ring uses three more draws for its tilts, which the copy has to skip.
            for (int i = 0; i < 3; ++i)
                g.Get();
        }
        ASSERT_EQ(static_cast<int>(ovTest::StartedBehaviours(E::EventType_PortalTeleportInRing).size()),
                  small);
    }
    EXPECT_GT(small, 3);
    // Three rings of the pool must be left for the big ones, or the total below could not be
    // reached.
    EXPECT_LT(small, c_portalRings - 3);
    const std::vector<ovParticleEmitterBehaviour*> rings =
        ovTest::StartedBehaviours(E::EventType_PortalTeleportInRing);
    ASSERT_EQ(static_cast<int>(rings.size()), small + 3);
    int big = 0;
    for (const ovParticleEmitterBehaviour* ring : rings)
    {
        // 1.1 above the body at (10, 20, 0).
        EXPECT_EQ(ring->GetStem()->GetPosition().x, 10.0f);
        EXPECT_FLOAT_EQ(ring->GetStem()->GetPosition().z, 1.1f);
        // The radius is what tells the big rings, at 0.15, from the small ones.
        big += ring->GetStem()->GetRadius() == 0.15f ? 1 : 0;
    }
    EXPECT_EQ(big, 3);
    ASSERT_EQ(Active(Pool_Corona), 1);
    const auto& corona =
        *static_cast<const ovGenericStreakyCarona*>(m_archive->GetSet(Pool_Corona).m_objects[0]);
    // The corona sits at the same height above the body as the rings.
    EXPECT_FLOAT_EQ(corona.GetPosition().z, 1.1f);
    EXPECT_FLOAT_EQ(corona.GetStartColor().a, 0.2f);
    EXPECT_FLOAT_EQ(corona.GetStartColor().r, 1.0f);
    EXPECT_FLOAT_EQ(corona.GetEndColor().a, 0.0f);
    EXPECT_FLOAT_EQ(corona.GetDuration(), 0.3f);
    EXPECT_FLOAT_EQ(corona.GetStartSize(), 4.0f);
    EXPECT_FLOAT_EQ(corona.GetEndSize(), 2.0f);
    EXPECT_FLOAT_EQ(corona.GetLast(), 0.5f);
}

TEST_F(ovTeleportInSequenceTest, APortalRingsStartTakesItsStemSettingsAndLiesAcrossItsAxis)
{
    const struct
    {
        bool big;
        mlVector3D axis;
        // Also used below as the expected radius change, with the sign turned.
        float radius;
    } cases[] = {{true, {0.0f, 0.0f, 1.0f}, 0.15f}, {false, {0.6f, 0.0f, 0.8f}, 0.1f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.big);
        // A ring of its own, not taken from a pool, so its defaults can be read before it starts.
        ovParticleEmitterBehaviour_PortalTeleportInRing ring;
        EXPECT_FLOAT_EQ(ring.m_duration, 0.25f);
        EXPECT_FLOAT_EQ(ring.m_speedMin, 5.0f);
        EXPECT_FLOAT_EQ(ring.m_speedMax, 7.0f);
        // The ring's own request picks the stem, which must be one of those with 50 particles.
        ovParticleEmitterStem* stem = m_stems->FindStem(ring.Request());
        ASSERT_NE(stem, nullptr);
        EXPECT_EQ(stem->GetEnabledParticleCount(), 50);
        ring.Begin(*stem, mlVector3D(1.0f, 2.0f, 3.0f), c.axis, c.big);
        EXPECT_TRUE(stem->IsReleaseEnabled());
        EXPECT_FALSE(stem->IsDisabled());
        EXPECT_NEAR(stem->GetAgeRate(), 1.0f / 0.75f, 1e-5f);
        // 200 particles a second over the duration of 0.25 s make 50, the full count of the stem.
        EXPECT_NEAR(stem->GetReleaseInterval(), 1.0f / 200.0f, 1e-7f);
        EXPECT_FLOAT_EQ(stem->GetRadius(), c.radius);
        EXPECT_FLOAT_EQ(stem->GetRadiusDelta(), -c.radius);
        EXPECT_EQ(stem->GetPosition().y, 2.0f);
        EXPECT_EQ(stem->GetReleaseVelocity().MagnitudeSquared(), 0.0f);
        EXPECT_FLOAT_EQ(stem->GetColor().a, 0.25f);
        EXPECT_FLOAT_EQ(stem->GetColor().b, 1.0f);
        EXPECT_EQ(stem->GetColorFunction(), &spxParticleEmitterBase::ColorFunction_Default);
        EXPECT_EQ(stem->GetPixelBlend(), 10);
        EXPECT_EQ(stem->GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
        // Two unit axes spanning the plane across the axis.
        for (const mlVector3D& a : {ring.m_ringAxisA, ring.m_ringAxisB})
        {
            EXPECT_NEAR(a.Magnitude(), 1.0f, 1e-5f);
            EXPECT_NEAR(a * c.axis, 0.0f, 1e-5f);
        }
        EXPECT_NEAR(ring.m_ringAxisA * ring.m_ringAxisB, 0.0f, 1e-5f);
        // The ring is a local that TearDown does not know of, so it is ended before it is
        // destroyed, while its stem still exists.
        ring.End();
    }
}
