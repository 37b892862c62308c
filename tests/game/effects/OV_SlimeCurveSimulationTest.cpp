// Slime strands from a pool of 20 (and 5 cheap pieces) over ground whose height and normal the test
// sets, the level's slime splatter set made and the splat sound listed; the step at 1/30 s, so a
// strand step of 1.3/30 s.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/sound/OV_SoundFixture.h"
#include "tests/game/support/OV_FlatGround.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_CheapSlimeCurveObject.h"
#include "game/effects/OV_CurveSegmentVisual.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/effects/OV_SlimeCurveSimulation.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/sound/OV_SoundSystem3.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

constexpr float c_step = 1.0f / 30.0f;
const mlVector3D c_still(0.0f, 0.0f, 0.0f);

// Ground at a set height whose normal the test sets.
class TiltableGround : public ovTest::FlatGround
{
public:
    using FlatGround::FlatGround;
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long hint) override
    {
        FlatGround::GetHeightAboveGround(result, position, hint);
        result.m_normal = m_normal;
        return true;
    }
    mlVector3D m_normal{0.0f, 0.0f, 1.0f};
};

class ovSlimeCurveSimulationTest : public ovSoundTest::Fixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        ovSoundTest::Fixture::SetUp();
        WriteText({{"GoopSplat", {"splat"}}});
        Start();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_device = std::make_unique<ovTest::PrimitiveDevice>();
        MakeSceneView();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        m_ground = new TiltableGround(plCollisionManager::CreateMaterial("ground"));
        m_ground->m_height = -1000.0f;
        plCollisionScene::RegisterDatabase(m_ground);
        const ovScheduledObjectDistribution table[] = {
            {&ovSlimeCurveSimulation::CreationMethod, "ovSlimeCurveSimulation", 20, nullptr},
            {&ovCheapSlimeCurveObject::CreationMethod, "ovCheapSlimeCurveObject", 5, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 2);
        m_attachments = std::make_unique<ovMaterialAttachmentArchive>();
        m_splats = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_SlimeSplatterSet>();
        m_traits = ovSlimeCurveSimulationTraits_Default();
    }
    void TearDown() override
    {
        m_attachments.reset();
        m_archive.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        DeleteSceneView();
        m_device.reset();
        spSceneNodeFactory::Shutdown();
        ovSoundTest::Fixture::TearDown();
    }

    // A strand from a to b whose ends move at the velocities; no remembered tangents unless given.
    ovSlimeCurveSimulation* Throw(const mlVector3D& a, const mlVector3D& b, const mlVector3D& velocityA,
                                  const mlVector3D& velocityB, int generation = 0,
                                  const mlVector3D* tangentA = nullptr, const mlVector3D* tangentB = nullptr)
    {
        const utHermiteCurveSegment segment({a, velocityA}, {b, velocityB});
        ovSlimeCurveSimulation* strand = ovSlimeCurveSimulation::Occur(segment, true, generation, 1.0f, tangentA,
                                                                       tangentB, 1.0f, 2.0f, m_traits);
        EXPECT_NE(strand, nullptr);
        return strand;
    }
    // The active strands, in pool order.
    std::vector<ovSlimeCurveSimulation*> Strands() const { return Active<ovSlimeCurveSimulation>(0); }
    std::vector<ovCheapSlimeCurveObject*> CheapPieces() const { return Active<ovCheapSlimeCurveObject>(1); }
    template <typename T>
    std::vector<T*> Active(int set) const
    {
        std::vector<T*> active;
        for (ovScheduledObject* object : m_archive->GetSet(set).m_objects)
            if (object->IsActive())
                active.push_back(static_cast<T*>(object));
        return active;
    }

    float m_savedStep = 0.0f;
    std::unique_ptr<ovTest::PrimitiveDevice> m_device;
    TiltableGround* m_ground = nullptr;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<ovMaterialAttachmentArchive> m_attachments;
    ovParticleEmitterBehaviour_SlimeSplatterSet* m_splats = nullptr;
    ovSlimeCurveSimulationTraits m_traits;
};

bool Same(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-5f)
{
    return mlDistanceBetween(a, b) <= tolerance;
}

} // namespace

TEST_F(ovSlimeCurveSimulationTest, TheDefaultTraits)
{
    const ovSlimeCurveSimulationTraits traits = ovSlimeCurveSimulationTraits_Default();
    EXPECT_EQ(traits.m_timeScale, 1.3f);
    EXPECT_EQ(traits.m_gravityScale, 1.0f);
    EXPECT_EQ(traits.m_drag, -0.025f);
    EXPECT_EQ(traits.m_launchTime, 0.15f);
    EXPECT_EQ(traits.m_breakingLength, 1.75f);
    EXPECT_EQ(traits.m_lifetimeMinimum, 1.25f);
    EXPECT_EQ(traits.m_lifetimeMaximum, 5.0f);
    EXPECT_EQ(traits.m_colour.a, 1.0f);
    EXPECT_EQ(traits.m_colour.r, 87.0f / 255.0f);
    EXPECT_EQ(traits.m_colour.g, 230.0f / 255.0f);
    EXPECT_EQ(traits.m_colour.b, 1.0f);
    EXPECT_EQ(traits.m_spriteCountScale, 1.0f);
    EXPECT_FALSE(traits.m_fadeOut);
    EXPECT_EQ(traits.m_maximumGeneration, 3);
}

TEST_F(ovSlimeCurveSimulationTest, OccurStartsAStrandFromTheSegmentAndItsVisual)
{
    m_traits.m_colour = spColor(0.5f, 0.25f, 1.0f, 1.0f);
    m_traits.m_spriteCountScale = 2.0f;
    // No breaking: the tangent weight runs down undisturbed.
    m_traits.m_maximumGeneration = 1;
    const mlVector3D tangentA(0, 0, 3);
    const mlVector3D tangentB(0, 0, -3);
    const utHermiteCurveSegment segment({{0, 0, 0}, {1, 2, 3}}, {{1, 0, 0}, {-1, 0, 2}});
    ovSlimeCurveSimulation* strand =
        ovSlimeCurveSimulation::Occur(segment, true, 1, 0.5f, &tangentA, &tangentB, 1.0f, 2.0f, m_traits);
    ASSERT_NE(strand, nullptr);
    EXPECT_EQ(ovSlimeCurveSimulation::s_activeCount, 1);
    EXPECT_EQ(ovSlimeCurveSimulation::s_instanceCount, 20);
    EXPECT_TRUE(strand->GetFlag());
    EXPECT_EQ(strand->GetGeneration(), 1);
    EXPECT_EQ(strand->GetVisual().GetRadiusScale(), 0.5f);
    EXPECT_EQ(strand->GetVisual().GetSpriteCountScale(), 2.0f);
    EXPECT_EQ(strand->GetVisual().GetBaseColor().g, 0.25f);
    EXPECT_TRUE(Same(strand->GetEndA().GetPosition(), {0, 0, 0}));
    EXPECT_TRUE(Same(strand->GetEndA().GetVelocity(), {1, 2, 3}));
    EXPECT_TRUE(Same(strand->GetEndB().GetPosition(), {1, 0, 0}));
    EXPECT_TRUE(Same(strand->GetEndB().GetVelocity(), {-1, 0, 2}));
    EXPECT_GE(strand->GetLifetime(), 1.25f);
    EXPECT_LE(strand->GetLifetime(), 5.0f);
    // The remembered tangents hold the shape at first.
    EXPECT_EQ(strand->GetTangentWeight(), 1.0f);
    EXPECT_TRUE(Same(strand->GetShape()(0.0f).tangent, tangentA));
    EXPECT_TRUE(Same(strand->GetShape()(1.0f).tangent, tangentB));
    EXPECT_NEAR(strand->GetEndDistance(), 1.0f, 1e-6f);
    EXPECT_NEAR(strand->GetCurveLength(), strand->GetShape().Distance(5), 1e-6f);
    // The weight falls by 1 a second of strand time.
    strand->Update();
    EXPECT_NEAR(strand->GetTangentWeight(), 1.0f - 1.3f * c_step, 1e-6f);
    for (int i = 0; i < 30 && strand->IsActive(); ++i)
        strand->Update();
    EXPECT_EQ(strand->GetTangentWeight(), 0.0f);
    strand->End();
    EXPECT_EQ(ovSlimeCurveSimulation::s_activeCount, 0);

    // With one tangent only, none is taken: the shape follows the ends' velocities at once.
    strand = ovSlimeCurveSimulation::Occur(segment, false, 0, 1.0f, &tangentA, nullptr, 1.0f, 2.0f, m_traits);
    ASSERT_NE(strand, nullptr);
    EXPECT_EQ(strand->GetTangentWeight(), 0.0f);
    EXPECT_TRUE(Same(strand->GetShape()(0.0f).tangent, mlVector3D(1, 2, 3) * -0.6f));
    EXPECT_TRUE(Same(strand->GetShape()(1.0f).tangent, mlVector3D(-1, 0, 2) * 0.6f));
}

TEST_F(ovSlimeCurveSimulationTest, AWobbleRangeWithAZeroIsDrawnAtRandom)
{
    const struct
    {
        float start, end;
        bool random;
    } cases[] = {{0, 0, true}, {0, 5, true}, {3, 0, true}, {3, 5, false}};
    const utHermiteCurveSegment segment({{0, 0, 0}, c_still}, {{1, 0, 0}, c_still});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end);
        ovSlimeCurveSimulation* strand =
            ovSlimeCurveSimulation::Occur(segment, false, 0, 1.0f, nullptr, nullptr, c.start, c.end, m_traits);
        ASSERT_NE(strand, nullptr);
        if (c.random)
        {
            EXPECT_GE(strand->GetWobbleStart(), 0.0f);
            EXPECT_LE(strand->GetWobbleStart(), 100.0f);
            EXPECT_EQ(strand->GetWobbleEnd(), strand->GetWobbleStart() + 1.0f);
        }
        else
        {
            EXPECT_EQ(strand->GetWobbleStart(), c.start);
            EXPECT_EQ(strand->GetWobbleEnd(), c.end);
        }
        strand->End();
    }
}

TEST_F(ovSlimeCurveSimulationTest, GenerationsUpToTwoBreakPastTheBreakingLengthButNotThree)
{
    for (int generation = 0; generation <= 3; ++generation)
    {
        SCOPED_TRACE(generation);
        // Three apart, far above the ground, moving too fast sideways for a piece to turn cheap.
        const mlVector3D sideways(8, 0, 0);
        ovSlimeCurveSimulation* strand = Throw({0, 0, 0}, {3, 0, 0}, sideways, sideways, generation);
        strand->Update();
        const auto strands = Strands();
        if (generation < 3)
        {
            ASSERT_EQ(strands.size(), 3u);
            for (ovSlimeCurveSimulation* piece : strands)
                EXPECT_EQ(piece->GetGeneration(), generation + 1);
        }
        else
        {
            ASSERT_EQ(strands.size(), 1u);
            EXPECT_EQ(strand->GetGeneration(), 3);
            EXPECT_GT(strand->GetCurveLength(), 1.75f);
        }
        for (ovSlimeCurveSimulation* piece : strands)
            piece->End();
        EXPECT_EQ(ovSlimeCurveSimulation::s_activeCount, 0);
    }
}

TEST_F(ovSlimeCurveSimulationTest, TheBreakingPointsPiecesFollowTheCurveAndTheLastIsThisStrand)
{
    const mlVector3D a(0, 0, 0);
    const mlVector3D b(3, 0, 0);
    ovSlimeCurveSimulation* strand = Throw(a, b, {0, 0, 2}, {0, 0, 2});
    const utHermiteCurveSegment shape = strand->GetShape();
    strand->BreakingPoint();
    const auto strands = Strands();
    ASSERT_EQ(strands.size(), 3u);
    ovSlimeCurveSimulation* first = nullptr;
    ovSlimeCurveSimulation* second = nullptr;
    for (ovSlimeCurveSimulation* piece : strands)
    {
        if (piece == strand)
            continue;
        (Same(piece->GetEndA().GetPosition(), a) ? first : second) = piece;
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Piece to piece the ends meet on the old curve; the middle and last pieces' inner ends were
    // scattered.
    EXPECT_TRUE(Same(first->GetEndB().GetPosition(), second->GetEndA().GetPosition()));
    EXPECT_TRUE(Same(second->GetEndB().GetPosition(), strand->GetEndA().GetPosition()));
    EXPECT_EQ(strand->GetGeneration(), 1);
    EXPECT_EQ(strand->GetTangentWeight(), 1.0f);
    EXPECT_LT(strand->GetEndB().GetPosition().x, 3.0f + 1e-5f);
    EXPECT_GT(strand->GetEndB().GetPosition().x, 2.0f);
    // This strand's shape is the old curve between its ends: its middle lies on the old curve below
    // the chord.
    EXPECT_LT(strand->GetShape().PositionAtTime(0.5f).z, 0.0f);
    EXPECT_LT(shape.PositionAtTime(0.5f).z, 0.0f);
    // The first piece is a new strand of age 0 and the parent's wobble range cut down.
    EXPECT_EQ(first->GetAge(), 0.0f);
    EXPECT_EQ(first->GetWobbleStart(), 1.0f);
    EXPECT_LT(first->GetWobbleEnd(), 2.0f);
    EXPECT_EQ(first->GetWobbleEnd(), second->GetWobbleStart());
}

TEST_F(ovSlimeCurveSimulationTest, ShortSlowPiecesBecomeCheapObjectsUnlessTheStrandFadesOut)
{
    for (bool fadeOut : {false, true})
    {
        SCOPED_TRACE(fadeOut);
        m_traits.m_fadeOut = fadeOut;
        m_traits.m_lifetimeMinimum = 6.0f;
        m_traits.m_lifetimeMaximum = 6.0f;
        // A curve of 0.55 at rest: every piece shorter than 0.5, its ends slow.
        ovSlimeCurveSimulation* strand = Throw({0, 0, 0}, {0.55f, 0, 0}, c_still, c_still);
        strand->BreakingPoint();
        const auto cheap = CheapPieces();
        EXPECT_EQ(cheap.size(), fadeOut ? 0u : 2u);
        EXPECT_EQ(Strands().size(), fadeOut ? 3u : 1u);
        // A parent living past 5 s hands its lifetime on.
        for (ovCheapSlimeCurveObject* piece : cheap)
        {
            EXPECT_EQ(piece->GetLifetime(), 6.0f);
            piece->End();
        }
        for (ovSlimeCurveSimulation* piece : Strands())
        {
            EXPECT_EQ(piece->GetLifetime(), 6.0f);
            piece->End();
        }
    }
}

TEST_F(ovSlimeCurveSimulationTest, FadingOutTheStrandStopsBreakingAtHalfItsLifeAndLosesAlpha)
{
    m_traits.m_lifetimeMinimum = 0.6f;
    m_traits.m_lifetimeMaximum = 0.6f;
    for (bool fadeOut : {false, true})
    {
        SCOPED_TRACE(fadeOut);
        m_traits.m_fadeOut = fadeOut;
        // The ends fly apart sideways: the curve passes 1.75 after about 0.38 s.
        ovSlimeCurveSimulation* strand = Throw({0, 0, 0}, {0.5f, 0, 0}, {-1, 0, 0}, {1, 0, 0}, 1);
        size_t most = 0;
        for (int i = 0; i < 12 && strand->IsActive(); ++i)
        {
            strand->Update();
            most = std::max(most, Strands().size());
        }
        // Without the fade it broke (and may have broken again).
        if (fadeOut)
        {
            EXPECT_EQ(most, 1u);
        }
        EXPECT_EQ(strand->GetGeneration() > 1, !fadeOut);
        if (fadeOut)
        {
            ASSERT_TRUE(strand->IsActive());
            EXPECT_GT(strand->GetCurveLength(), 1.75f);
            const ovRenderingInfo info(*m_display, nullptr, 1);
            strand->Render();
            const float x = (strand->GetAge() - 0.3f) / 0.3f;
            EXPECT_NEAR(strand->GetVisual().GetBaseColor().a, 1.0f - x * x, 1e-5f);
            EXPECT_EQ(strand->GetVisual().GetBaseColor().r, m_traits.m_colour.r);
        }
        for (ovSlimeCurveSimulation* piece : Strands())
            piece->End();
    }
}

TEST_F(ovSlimeCurveSimulationTest, OnlyTheEndsMeetTheGround)
{
    m_ground->m_height = 0.0f;
    m_traits.m_maximumGeneration = 0;
    // Ends at rest half a unit up, the remembered tangents sagging the middle half a unit below the
    // ground.
    const mlVector3D down(0, 0, -4);
    const mlVector3D up(0, 0, 4);
    ovSlimeCurveSimulation* strand = Throw({0, 0, 0.5f}, {0.5f, 0, 0.5f}, c_still, c_still, 0, &down, &up);
    ASSERT_LT(strand->GetShape().PositionAtTime(0.5f).z, -0.4f);
    strand->Update();
    EXPECT_TRUE(strand->IsActive());
    EXPECT_EQ(Strands().size(), 1u);
    EXPECT_EQ(m_splats->GetUsedCount(), 0);
}

TEST_F(ovSlimeCurveSimulationTest, GroundContactsSplitSplatEndOrVanish)
{
    // A strand 0.4 long dropping flat onto the ground: its ends pass through, its middle (bowed up by
    // the trailing shape) does not.
    const struct
    {
        const char* name;
        mlVector3D normal;
        float length;
        float speed;
        float gravity;
        bool active;
        int splats;
    } cases[] = {
        // Flat: the middle goes on as the next generation; both contacts splat (merged into one).
        {"flat", {0, 0, 1}, 0.4f, 3.0f, 1.0f, true, 1},
        // A slope: the same split, no splat.
        {"slope", {0, 0.01f, 0.99995f}, 0.4f, 3.0f, 1.0f, true, 0},
        // Shorter than 0.2: fewer than four samples, ended without a splat.
        {"short", {0, 0, 1}, 0.05f, 0.35f, 0.0f, false, 0},
        // Slower than 0.3 on average: ended.
        {"slow", {0, 0, 1}, 0.4f, 0.25f, 0.0f, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_ground->m_height = 0.0f;
        m_ground->m_normal = c.normal;
        m_traits.m_gravityScale = c.gravity;
        m_splats->Begin();
        const mlVector3D fall(0, 0, -c.speed);
        ovSlimeCurveSimulation* strand = Throw({0, 0, 0.005f}, {c.length, 0, 0.005f}, fall, fall, 1);
        strand->Update();
        EXPECT_EQ(strand->IsActive(), c.active);
        EXPECT_EQ(m_splats->GetUsedCount(), c.splats);
        if (c.active)
        {
            EXPECT_EQ(strand->GetGeneration(), 2);
            EXPECT_EQ(Strands().size(), 1u);
            // The piece lies between the contacts, above the ground.
            EXPECT_GT(strand->GetEndA().GetPosition().x, 0.0f);
            EXPECT_LT(strand->GetEndB().GetPosition().x, c.length);
            EXPECT_GT(strand->GetEndA().GetPosition().z, 0.0f);
        }
        if (c.splats > 0)
        {
            // At end A's crossing, lifted 0.05 along the normal.
            const mlVector3D& centre = m_splats->GetDecal(0).m_centre;
            EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
            EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
            EXPECT_NEAR(centre.z, 0.05f, 1e-4f);
        }
        for (ovSlimeCurveSimulation* piece : Strands())
            piece->End();
    }
}
