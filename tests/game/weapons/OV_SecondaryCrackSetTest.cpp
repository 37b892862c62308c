// Secondary cracks on a pane: a set only from a free pool and a crack only from inside the pane, at most
// 16 cracks, a radial crack leaving the pane stopped short at 95 % without branching, the growth boost
// of the first 0.4 s, the end pulled in by an interrupt, and the strips: lengthening in fifths, the
// same jitter every frame, straight beyond 15 and fading in the last second.
#include "game/weapons/OV_SecondaryCrackSet.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/core/OV_Game.h"

#include <memory>

namespace secondarycracktest
{

using Set = ovSecondaryCrackSet;

constexpr float c_step = 1.0f / 30.0f;

// A square pane of the half size in the plane x = x0, facing +x.
ovPolyBoundary Pane(float x0, float half)
{
    ovRealTimeProcessingPoly polygon;
    const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (const auto& corner : corners)
    {
        spPrimitiveVertex vertex;
        vertex.x = x0;
        vertex.y = corner[0];
        vertex.z = corner[1];
        polygon += vertex;
    }
    return ovPolyBoundary(polygon);
}

class ovSecondaryCrackSetTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_random.Seed(77);
        const ovScheduledObjectDistribution table[] = {{&Set::CreationMethod, "ovSecondaryCrackSet", 1, nullptr, true}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    void TearDown() override
    {
        m_archive.reset();
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }
    Set* Start(float x0, float half, const mlVector3D& target)
    {
        return Set::Occur(mlVector4D(1.0f, 0.0f, 0.0f, -x0), mlVector3D(x0, 0.0f, 0.0f), Pane(x0, half), target);
    }
    static void Steps(Set& set, int steps)
    {
        for (int i = 0; i < steps; ++i)
            set.Update();
    }

    float m_savedStep = 0.0f;
    shRandom m_random;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
};

TEST_F(ovSecondaryCrackSetTest, ASetComesOnlyFromAFreePoolAndACrackOnlyFromInsideThePane)
{
    // Aimed outside the pane: a set that shows nothing and ends at its end time.
    Set* set = Start(0.0f, 1.0f, mlVector3D(0.0f, 0.0f, 1.5f));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetCrackCount(), 0);
    EXPECT_TRUE(set->IsFinished());
    EXPECT_EQ(Start(0.0f, 1.0f, mlVector3D(0.0f, 0.05f, 0.05f)), nullptr) << "the pool of one is taken";
    Steps(*set, 295);
    EXPECT_TRUE(set->IsActive());
    Steps(*set, 10);
    EXPECT_FALSE(set->IsActive()) << "past 10 s";
    Set* again = Start(0.0f, 1.0f, mlVector3D(0.0f, 0.05f, 0.05f));
    ASSERT_EQ(again, set);
    EXPECT_EQ(again->GetCrackCount(), 1);
}

TEST_F(ovSecondaryCrackSetTest, NoMoreThanSixteenCracksEachStartingInsideThePane)
{
    for (uint32_t seed : {1u, 500u, 4242u})
    {
        SCOPED_TRACE(seed);
        m_random.Seed(seed);
        Set* set = Start(0.0f, 20.0f, mlVector3D(0.0f, 0.05f, 0.08f));
        ASSERT_NE(set, nullptr);
        for (int i = 0; i < 250 && set->IsActive(); ++i)
        {
            set->Update();
            ASSERT_LE(set->GetCrackCount(), Set::c_maxCracks);
        }
        EXPECT_EQ(set->GetCrackCount(), Set::c_maxCracks) << "a wide pane fills the set";
        EXPECT_TRUE(set->IsFinished());
        for (int i = 0; i < set->GetCrackCount(); ++i)
        {
            const Set::Crack& crack = set->GetCrack(i);
            EXPECT_FALSE(crack.m_active);
            EXPECT_EQ(crack.m_shownProgress, 2.0f);
            EXPECT_GE(crack.m_intensity, 0.5f);
            EXPECT_LE(crack.m_intensity, 1.0f);
            EXPECT_GT(crack.m_endRadius, crack.m_startRadius);
        }
        set->End();
    }
}

TEST_F(ovSecondaryCrackSetTest, ARadialCrackLeavingThePaneStopsAt95PercentAndNeverBranches)
{
    // 0.2 up from the centre of a pane reaching 0.3: every end radius (0.3 or more) leaves it.
    Set* set = Start(0.0f, 0.3f, mlVector3D(0.0f, 0.0f, 0.2f));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetCrackCount(), 1);
    const Set::Crack& crack = set->GetCrack(0);
    EXPECT_TRUE(crack.m_atEdge);
    EXPECT_NEAR(crack.m_endRadius, 0.2f + 0.95f * 0.1f, 1e-5f);
    EXPECT_EQ(crack.m_endAngle, crack.m_startAngle);
    Steps(*set, 60);
    EXPECT_TRUE(set->IsFinished());
    EXPECT_EQ(set->GetCrackCount(), 1);
}

TEST_F(ovSecondaryCrackSetTest, CracksBegunInTheFirstFortiethsOfASecondGrowAlmostAtOnce)
{
    Set* set = Start(0.0f, 5.0f, mlVector3D(0.0f, 0.05f, 0.0f));
    ASSERT_NE(set, nullptr);
    EXPECT_GE(set->GetCrack(0).m_speed, 0.95f);
    Steps(*set, 13); // 0.43 s
    Set::Crack later = set->GetCrack(0);
    ASSERT_TRUE(set->RandomizeEndPoint(later));
    EXPECT_LE(later.m_speed, 0.0375f + 1e-6f);
    // Interrupting after the first second pulls the end to within a second.
    EXPECT_EQ(set->GetEndTime(), 10.0f);
    EXPECT_FALSE(set->Interruptable()) << "it was drawn";
    EXPECT_EQ(set->GetEndTime(), 10.0f) << "not in the first second";
    Steps(*set, 30);
    (void)set->Interruptable();
    EXPECT_NEAR(set->GetEndTime(), set->GetTime() + 1.0f, 1e-5f);
}

TEST_F(ovSecondaryCrackSetTest, StripsLengthenInFifthsWithTheSameJitterEveryFrameStraightFarOffAndFadeLast)
{
    // The camera stands at (-50, 0, 0) looking along +x: a pane 10 in front of it.
    Set* set = Start(-40.0f, 5.0f, mlVector3D(-40.0f, 0.0f, 0.5f));
    ASSERT_NE(set, nullptr);
    Set::Crack& crack = set->GetCrack(0);
    crack.m_intensity = 1.0f;
    BeginRender();
    const struct
    {
        float shown;
        size_t first, second; // vertices of the radial and the sideways strip (0: not drawn)
        float lastU;
    } cases[] = {{0.1f, 0u, 0u, 0.0f}, {0.2f, 4u, 0u, 1.0f / 3.0f}, {0.5f, 6u, 0u, 2.0f / 3.0f},
                 {1.0f, 14u, 0u, 2.0f}, {1.6f, 14u, 8u, 1.0f}, {2.0f, 14u, 14u, 2.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown);
        crack.m_shownProgress = c.shown;
        m_device->m_primitives.clear();
        set->Render();
        const auto first = m_device->m_primitives;
        m_device->m_primitives.clear();
        set->Render();
        const size_t drawn = (c.first != 0 ? 1u : 0u) + (c.second != 0 ? 1u : 0u);
        ASSERT_EQ(first.size(), drawn);
        if (drawn == 0)
            continue;
        EXPECT_EQ(first[0].vertices.size(), c.first);
        const auto& last = first.back().vertices;
        EXPECT_FLOAT_EQ(last.back().u, c.lastU);
        EXPECT_EQ(last.back().colour >> 24, 255u);
        // Drawn again, the same jitter.
        ASSERT_EQ(m_device->m_primitives.size(), drawn);
        for (size_t i = 0; i < first[0].vertices.size(); ++i)
            EXPECT_EQ(m_device->m_primitives[0].vertices[i].y, first[0].vertices[i].y) << i;
    }
    // Lifted 0.01 towards the camera.
    EXPECT_NEAR(m_device->m_primitives[0].vertices[0].x, -40.01f, 1e-5f);
    EXPECT_TRUE(set->IsVisible());
    // Far off: plain four-vertex strips; fading through the last second.
    Set far;
    far.Begin(mlVector4D(1.0f, 0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f), Pane(0.0f, 5.0f));
    far.StartCrack(mlVector3D(0.0f, 0.0f, 0.5f));
    far.GetCrack(0).m_shownProgress = 0.5f;
    Steps(far, 285); // 9.5 s
    far.GetCrack(0).m_shownProgress = 0.5f;
    m_device->m_primitives.clear();
    far.Render();
    ASSERT_GE(m_device->m_primitives.size(), 1u);
    const auto& strip = m_device->m_primitives[0].vertices;
    ASSERT_EQ(strip.size(), 4u);
    EXPECT_FLOAT_EQ(strip[3].u, 0.8f) << "two fifths reached";
    EXPECT_NEAR(static_cast<float>(strip[0].colour >> 24), 255.0f * 0.5f, 1.5f);
    EXPECT_NEAR(far.Fade(), 0.5f, 1e-3f);
    EndRender();
}

TEST_F(ovSecondaryCrackSetTest, ASetOutsideTheViewIsNotDrawnAndMayBeInterrupted)
{
    Set* set = Start(-80.0f, 1.0f, mlVector3D(-80.0f, 0.0f, 0.2f));
    ASSERT_NE(set, nullptr);
    BeginRender();
    set->Render();
    EndRender();
    EXPECT_FALSE(set->IsVisible());
    EXPECT_TRUE(m_device->m_primitives.empty());
    EXPECT_TRUE(set->Interruptable());
}

} // namespace secondarycracktest
