// The teleport-in sequence over pools of the effects it starts (counted by their active objects), the
// sound system started with its sounds (counted by the one-shot player's voices) and the step at
// 0.125 s: what each kind starts, hides and shows, and when it ends.

#include "tests/game/sound/OV_SoundFixture.h"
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
#include "game/incidentals/OV_PortalTeleportIn.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_SpiralSuckInBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

constexpr float c_sequenceStep = 0.125f;
constexpr auto c_noPoints = ovSurfaceParticleTestManager::SurfaceParticleObject_Default;

// The pools, in the table's order.
enum Pool
{
    Pool_Sequence,
    Pool_Burn,
    Pool_Raise,
    Pool_Column,
    Pool_SphereFlash,
    Pool_Portal,
    Pool_Bands,
    Pool_Glow,
    Pool_Ring,
    Pool_Count,
};

class ovTeleportInSequenceTest : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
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
        };
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, Pool_Count);
        m_body = new spSceneNode;
        m_body->SetName("Riduri");
        m_body->SetParent(&m_scene);
        m_body->SetPosition(mlVector3D(10.0f, 20.0f, 0.0f));
        m_surface = new ovCharacterSurfacePropertiesAnimation;
        m_surface->SetParent(m_body);
    }
    void TearDown() override
    {
        m_archive.reset();
        ovGame::SetStepTime(m_savedStep);
        ovSoundTest::Fixture::TearDown();
    }

    ovTeleportInSequence& Begin(int kind, spSceneNode* node,
                                ovSurfaceParticleTestManager::SurfaceParticleObject object = c_noPoints,
                                ovCharacterGibSetType gibs = ovCharacterGibSetType_Default)
    {
        auto* sequence = ovScheduledObjectArchive_FindFreeObject<ovTeleportInSequence>();
        EXPECT_NE(sequence, nullptr);
        sequence->Begin(static_cast<ovTeleportInType>(kind), node, mlTransformIdentity, object, gibs, m_surface);
        return *sequence;
    }
    int Active(Pool pool) const { return m_archive->GetSet(pool).m_activeCount; }
    // Every other pool's object (the sequence itself apart) ended.
    void EndEffects()
    {
        for (int pool = Pool_Burn; pool < Pool_Count; ++pool)
            for (ovScheduledObject* object : m_archive->GetSet(pool).m_objects)
                if (object->IsActive())
                    object->End();
    }
    static uint32_t Voices() { return ovOneShotSoundPlayer::s_uniqueID; }
    static int32_t LatestSound()
    {
        const uint32_t id = ovOneShotSoundPlayer::s_uniqueID - 1;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            if (ovOneShotSoundPlayer::Node(i).GetUniqueID() == id && id != 0)
                return ovOneShotSoundPlayer::Node(i).GetSoundID();
        return -1;
    }
    bool Shown(const spSceneNode* node) const { return node->HasAttribute(ovTeleportInSequence::c_shownFlag); }

    float m_savedStep = 0.0f;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    spScene m_scene;
    spSceneNode* m_body = nullptr;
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
        int begun[Pool_Count]; // active objects right after Begin
        int ended[Pool_Count]; // started by the last step
        int32_t sound;         // the latest voice's sound, -1: none
    };
    const Case cases[] = {
        {1, 0.25f, true, {0, 0, 1}, {0, 0, 0, 1}, -1},
        {2, 1.5f, true, {}, {}, -1},
        {3, 1.5f, true, {0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 1}, ovSoundList::Teleport_Flash},
        {4, 1.5f, false, {}, {0, 0, 0, 0, 1}, ovSoundList::Teleport_Flash},
        {5, 1.0f, false, {}, {0, 0, 0, 0, 1}, -1},
        {6, 1.5f, false, {}, {}, -1},
        {7, 1.5f, false, {}, {0, 0, 0, 0, 1, 0, 0, 1}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const uint32_t voices = Voices();
        ovTeleportInSequence& sequence = Begin(c.kind, m_body);
        EXPECT_EQ(Shown(m_body), !c.hidden);
        EXPECT_TRUE(Shown(m_surface));
        for (int pool = Pool_Burn; pool < Pool_Count; ++pool)
            EXPECT_EQ(Active(static_cast<Pool>(pool)), c.begun[pool]) << pool;
        EndEffects();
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
        EXPECT_EQ(Voices() - voices, c.sound >= 0 ? 1u : 0u);
        if (c.sound >= 0)
        {
            EXPECT_EQ(LatestSound(), c.sound);
        }
        m_archive->EndAll();
        m_body->SetAttribute(ovTeleportInSequence::c_shownFlag, true);
    }
}

TEST_F(ovTeleportInSequenceTest, TheLightningKindSpiralsStarsDownFromFiveAboveTheBody)
{
    using E = ovGraphicsEventsManager;
    spxEffectManager::Startup();
    ovDependancyManager::Startup();
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_CylinderSpiral, 1);
    E::Startup();
    const ovEmitterStemDistribution stems[] = {{200, 1, ovParticleEmitterType_Standard, nullptr}};
    auto group = std::make_unique<ovParticleGroupArchive>(stems, 1);
    auto* spiral =
        static_cast<ovParticleEmitterBehaviour_CylinderSpiral*>(E::GetBehaviour(E::EventType_CylinderSpiral));
    ASSERT_NE(spiral, nullptr);
    for (int use = 0; use < 2; ++use)
    {
        SCOPED_TRACE(use);
        ovTeleportInSequence& sequence = Begin(1, m_body);
        sequence.Update();
        sequence.Update();
        EXPECT_EQ(spiral->CheckActive(), use == 1);
        // Past 0.25 s, with the column of light.
        sequence.Update();
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_EQ(Active(Pool_Column), 1);
        // The second time the only spiral is still busy: the entrance goes on without one.
        ASSERT_TRUE(spiral->CheckActive());
        if (use == 0)
        {
            EXPECT_EQ(spiral->m_start.z, 5.0f);
            EXPECT_EQ(spiral->m_end.z, 0.0f);
            EXPECT_EQ(spiral->m_end.x, 10.0f);
            EXPECT_EQ(spiral->m_end.y, 20.0f);
            EXPECT_EQ(spiral->m_radius, 1.125f);
            EXPECT_EQ(spiral->GetStem()->GetPosition().z, 5.0f);
            EXPECT_EQ(spiral->GetStem()->GetEnabledParticleCount(), 200);
        }
        m_archive->EndAll();
    }
    spiral->End();
    group.reset();
    E::Shutdown();
    ovDependancyManager::Shutdown();
    spxEffectManager::Startup();
}

TEST_F(ovTeleportInSequenceTest, WithoutANodeAKindThatNeedsOneOnlyCountsItsTime)
{
    for (const auto& [kind, end] : {std::pair{0, 2.30000005f}, {1, 0.25f}, {2, 1.5f}, {3, 1.5f}, {4, 1.5f}, {7, 1.5f}})
    {
        SCOPED_TRACE(kind);
        const uint32_t voices = Voices();
        ovTeleportInSequence& sequence = Begin(kind, nullptr, ovTest::SurfacePoints::c_object);
        EXPECT_EQ(sequence.GetPosition().x, 0.0f);
        while (sequence.IsActive() && sequence.GetElapsed() < 10.0f)
            sequence.Update();
        EXPECT_FALSE(sequence.IsActive());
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
    const Case cases[] = {{ovTest::SurfacePoints::c_object, 1},
                          {c_noPoints, 0},
                          {ovSurfaceParticleTestManager::SurfaceParticleObject_None, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.object);
        const uint32_t voices = Voices();
        ovTeleportInSequence& sequence = Begin(0, m_body, c.object);
        EXPECT_EQ(Active(Pool_Burn), c.burns);
        EXPECT_EQ(Voices() - voices, static_cast<uint32_t>(c.burns));
        if (c.burns > 0)
        {
            EXPECT_EQ(LatestSound(), ovSoundList::Teleport_No_Gun);
        }
        // The body itself stays shown; its surface node is hidden until the end.
        EXPECT_TRUE(Shown(m_body));
        EXPECT_FALSE(Shown(m_surface));
        for (int i = 0; i < 9; ++i)
            sequence.Update();
        EXPECT_FALSE(sequence.AreGibsDone());
        sequence.Update();
        EXPECT_TRUE(sequence.AreGibsDone());
        // 2.30000005 s: the 19th step ends it.
        for (int i = 10; i < 18; ++i)
            sequence.Update();
        EXPECT_TRUE(sequence.IsActive());
        EXPECT_FALSE(Shown(m_surface));
        sequence.Update();
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_TRUE(Shown(m_surface));
        m_archive->EndAll();
    }
}

TEST_F(ovTeleportInSequenceTest, KindZeroRunsRingsOverTheBodysMeshesLateInItsProgress)
{
    ovGame::SetStepTime(1.0f / 30.0f);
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
        EXPECT_EQ(Active(Pool_Bands), 1);
        EXPECT_EQ(Voices() - voices, static_cast<uint32_t>(c.sparks));
        if (c.sparks > 0)
        {
            EXPECT_EQ(LatestSound(), ovSoundList::Teleporter);
        }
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
    const Case cases[] = {{0.5f, 130.0f, 0.25f}, {0.5f, 16.25f, 2.0f}, {0.5f, 1.0f, 2.0f},
                          {0.5f, 0.0f, 2.0f},    {1.0f, 65.0f, 2.0f},  {0.0f, 1.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ovTeleportInSequence::PinchRadius(c.progress, c.distance), c.radius)
            << c.progress << " " << c.distance;
}
