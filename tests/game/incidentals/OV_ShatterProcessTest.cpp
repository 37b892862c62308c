// Breaking world glass: which leaves a hit breaks (with and without a panel set), where the
// remainders go (back into the leaf's chain through its empty leaves and the tree's reserve, or
// falling), how a polygon is stored as leaves, strong glass and a degenerate leaf. The walls are rows
// of unit-wide glass leaves in the plane x = 0 (tests/game/support/OV_GlassWalls.h).

#include "tests/game/support/OV_GlassWalls.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_GlassPanelSet.h"
#include "game/incidentals/OV_GlassRenderBehaviour.h"
#include "game/incidentals/OV_GlassShatter.h"
#include "game/incidentals/OV_ShatterProcess.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"
#include "game/weapons/OV_SecondaryCrackSet.h"

#include "render/extras/gbsp/SP_GBSPTree.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using Poly = ovRealTimeProcessingPoly;

const mlVector3D c_hit(0.0f, 0.4f, 1.0f);
const mlVector3D c_push(5.0f, 0.0f, 1.5f);

Poly Square(float y, float z, float side, int corners = 4)
{
    Poly polygon;
    for (int k = 0; k < corners; ++k)
    {
        // Corners round a circle through the square's corners (4 corners: the square itself).
        const float a = 0.7853982f + 6.2831855f * static_cast<float>(k) / static_cast<float>(corners);
        spPrimitiveVertex v;
        v.x = 0.0f;
        v.y = y + side * 0.70710677f * std::cos(a);
        v.z = z + side * 0.70710677f * std::sin(a);
        v.colour = 0xFFFFFFFFu;
        polygon += v;
    }
    return polygon;
}

// The same corners (the element may differ).
bool SameShape(const spxGBSPLeaf& a, const spxGBSPLeaf& b)
{
    if (a.m_vertexCount != b.m_vertexCount)
        return false;
    for (int i = 0; i < a.m_vertexCount; ++i)
        if (a.m_vertices[i].y != b.m_vertices[i].y || a.m_vertices[i].z != b.m_vertices[i].z)
            return false;
    return true;
}

bool SameLeaf(const spxGBSPLeaf& a, const spxGBSPLeaf& b)
{
    if (a.m_vertexCount != b.m_vertexCount || a.m_elementIndex != b.m_elementIndex)
        return false;
    for (int i = 0; i < a.m_vertexCount; ++i)
        if (a.m_vertices[i].x != b.m_vertices[i].x || a.m_vertices[i].y != b.m_vertices[i].y ||
            a.m_vertices[i].z != b.m_vertices[i].z)
            return false;
    return true;
}

class ovShatterProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        // The players need the sounds' classes, not a sound list.
        ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
        ovSoundList::SetSoundIDNames();
        ovSoundZoneManager::Startup();
        ovOneShotSoundPlayer::Startup();
        const ovScheduledObjectDistribution table[] = {
            {&ovShatteredPane::CreationMethod, "ovShatteredPane", 40, nullptr},
            {&ovSecondaryCrackSet::CreationMethod, "ovSecondaryCrackSet", 20, nullptr, true}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 2);
    }
    // The crack sets begun, in pool order.
    std::vector<ovSecondaryCrackSet*> CrackSets() const
    {
        std::vector<ovSecondaryCrackSet*> sets;
        const ovScheduledObjectArchive::Set* set = m_archive->FindSet(&ovSecondaryCrackSet::CreationMethod);
        for (ovScheduledObject* object : set->m_objects)
            if (object->IsActive())
                sets.push_back(static_cast<ovSecondaryCrackSet*>(object));
        return sets;
    }
    void TearDown() override
    {
        m_archive.reset();
        ovOneShotSoundPlayer::Shutdown();
        ovSoundZoneManager::Shutdown();
        ovSoundList::DestroyAllSoundProperties();
        ovGame::SetStepTime(m_savedStep);
    }

    int FallingPanes() const { return m_archive->FindSet(&ovShatteredPane::CreationMethod)->m_activeCount; }

    // A copy of every leaf of the tree as it stands.
    std::vector<spxGBSPLeaf> Leaves() const
    {
        std::vector<spxGBSPLeaf> leaves;
        for (int i = 0; i < m_tree.GetLeafCount(); ++i)
            leaves.push_back(*m_tree.GetConstLeaf(-(i + 1)));
        return leaves;
    }

    // The leaves reached along the chain from the leaf that have vertices.
    std::vector<const spxGBSPLeaf*> Chain(int index) const
    {
        std::vector<const spxGBSPLeaf*> chain;
        for (const spxGBSPLeaf* leaf = m_tree.GetConstLeaf(index); leaf != nullptr;
             leaf = m_tree.GetConstLeaf(leaf->m_chain))
            if (leaf->m_vertexCount > 0)
                chain.push_back(leaf);
        return chain;
    }

    // A process over a leaf without a plane: it breaks nothing and leaves its steps to the test.
    std::unique_ptr<ovShatterProcess> IdleProcess()
    {
        m_flat = spTest::Strip({spTest::V(0, 0, 0), spTest::V(0, 1, 0), spTest::V(0, 2, 0)}, 0, 0);
        return std::make_unique<ovShatterProcess>(m_flat, m_tree, c_hit, c_push, 1.3f, nullptr);
    }

    shGameConfig m_config;
    shRandom m_random;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    spxGBSPTree m_tree;
    spxGBSPLeaf m_flat;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovShatterProcessTest, WithoutAPanelSetOnlyTheHitLeafBreaksAndTheGlassSounds)
{
    ovTest::BuildGlassRow(m_tree, 5);
    m_tree.ReserveExtraLeaves(128);
    const std::vector<spxGBSPLeaf> before = Leaves();
    const uint32_t sounds = ovOneShotSoundPlayer::s_uniqueID;
    ovShatteredPane::Occur(*m_tree.GetLeaf(-1), m_tree, c_hit, c_push, 1.3f, nullptr);
    EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID, sounds + 1);
    EXPECT_FALSE(SameLeaf(*m_tree.GetConstLeaf(-1), before[0]));
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(SameLeaf(*m_tree.GetConstLeaf(-(i + 1)), before[static_cast<size_t>(i)])) << i;
    EXPECT_GE(FallingPanes(), 1);
    // What went back keeps the glass element and stays in the hit leaf's chain.
    for (const spxGBSPLeaf* leaf : Chain(-1))
        EXPECT_EQ(leaf->m_elementIndex, 0);
}

TEST_F(ovShatterProcessTest, WithAPanelSetThePanesLeavesWithinReachBreakAndThePaneStarsBecoming)
{
    ovTest::BuildGlassRow(m_tree, 5);
    ovGlassPanelSet panels(m_tree);
    m_tree.ReserveExtraLeaves(128);
    ASSERT_EQ(panels.GetPanelCount(), 1);
    const std::vector<spxGBSPLeaf> before = Leaves();
    ovShatteredPane::Occur(*m_tree.GetLeaf(-1), m_tree, c_hit, c_push, 1.3f, &panels);
    // Leaf 1 comes within 0.6 of the hit; leaf 2 begins 1.6 away.
    EXPECT_FALSE(SameShape(*m_tree.GetConstLeaf(-1), before[0]));
    EXPECT_FALSE(SameShape(*m_tree.GetConstLeaf(-2), before[1]));
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(SameShape(*m_tree.GetConstLeaf(-(i + 1)), before[static_cast<size_t>(i)])) << i;
    // The whole pane becomes starred round the hit, the glass put back with it.
    EXPECT_FALSE(panels.GoodToStarGlass());
    EXPECT_EQ(m_tree.GetConstLeaf(-4)->m_elementIndex, panels.GetBecomingStarredElement());
    for (const spxGBSPLeaf* leaf : Chain(-1))
        EXPECT_EQ(leaf->m_elementIndex, panels.GetBecomingStarredElement());
    const ovGBSPRenderBehaviour_BecomingStarred& behaviour = *panels.GetBehaviour();
    EXPECT_EQ(behaviour.m_centre.y, c_hit.y);
    EXPECT_EQ(behaviour.m_radius, 0.75f);
    EXPECT_EQ(behaviour.m_progress, 0.25f);
}

TEST_F(ovShatterProcessTest, WhileAnotherPaneStarsAHitBreaksButPutsItsGlassBackIntact)
{
    // Leaves four wide and eight high: what lies beyond the cracks is large enough to go back.
    ovTest::BuildTwoGlassRows(m_tree, 3, 4.0f);
    ovGlassPanelSet panels(m_tree);
    m_tree.ReserveExtraLeaves(128);
    ASSERT_EQ(panels.GetPanelCount(), 2);
    panels.StarGlassPanel(-4, mlVector3D(0.0f, 42.0f, 4.0f));
    ASSERT_FALSE(panels.GoodToStarGlass());
    const spxGBSPLeaf before = *m_tree.GetConstLeaf(-1);
    ovShatteredPane::Occur(*m_tree.GetLeaf(-1), m_tree, mlVector3D(0.0f, 2.0f, 4.0f), c_push, 1.3f, &panels);
    EXPECT_FALSE(SameLeaf(*m_tree.GetConstLeaf(-1), before));
    // Leaves 1 and 2, out of reach, and remainders put back.
    const std::vector<const spxGBSPLeaf*> chain = Chain(-1);
    EXPECT_GE(chain.size(), 3u);
    for (const spxGBSPLeaf* leaf : chain)
        EXPECT_EQ(leaf->m_elementIndex, 0);
    // The other pane goes on starring round its own point.
    EXPECT_EQ(panels.GetBehaviour()->m_centre.y, 42.0f);
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(m_tree.GetConstLeaf(-(i + 1))->m_elementIndex, panels.GetBecomingStarredElement());
}

TEST_F(ovShatterProcessTest, SmallRemaindersFallAndLargerOnesGoBack)
{
    ovTest::BuildGlassRow(m_tree, 1);
    m_tree.ReserveExtraLeaves(4);
    std::unique_ptr<ovShatterProcess> process = IdleProcess();
    EXPECT_EQ(FallingPanes(), 0);
    spxGBSPLeaf& leaf = *m_tree.GetLeaf(-1);
    leaf.m_vertexCount = 0;
    ovGBSPInserter inserter(leaf, m_tree);
    Poly storage[2] = {Square(0.5f, 1.0f, std::sqrt(0.2f)), Square(0.5f, 1.0f, std::sqrt(0.3f))};
    utPreallocatedArray<Poly> remainders(storage, 2, 2);
    process->SendBackToBSP(inserter, remainders, 0);
    // The larger went into the emptied leaf; the smaller fell.
    ASSERT_EQ(leaf.m_vertexCount, 4);
    Poly stored;
    stored.BuildFromStrip(leaf.m_vertices, 4);
    EXPECT_NEAR(stored.CalculateArea(), 0.3f, 1e-4f);
    EXPECT_EQ(leaf.m_elementIndex, 0);
    EXPECT_EQ(m_tree.GetLeavesInReserveCount(), 4);
    EXPECT_EQ(FallingPanes(), 1);
}

TEST_F(ovShatterProcessTest, PolygonsAreStoredAsStripsOfSevenSharingTwoVertices)
{
    struct Case
    {
        int corners;
        std::vector<int> counts;
        std::vector<int> firsts;
    };
    const Case cases[] = {{5, {5}, {0}}, {8, {7, 3}, {0, 5}}, {16, {7, 7, 6}, {0, 5, 10}}};
    for (const Case& c : cases)
    {
        ovTest::BuildGlassRow(m_tree, 1);
        m_tree.ReserveExtraLeaves(4);
        spxGBSPLeaf* first = m_tree.GetLeaf(-1);
        first->m_vertexCount = 0;
        ovGBSPInserter inserter(*first, m_tree);
        EXPECT_EQ(inserter.GetFreeCount(), 1);
        EXPECT_TRUE(inserter.RoomLeft());
        const Poly polygon = Square(0.5f, 1.0f, 1.0f, c.corners);
        spPrimitiveVertex strip[16];
        polygon.WriteStrip(strip);
        spxGBSPLeaf* storage[4];
        utPreallocatedArray<spxGBSPLeaf*> leaves(storage, 4);
        ASSERT_TRUE(inserter.Insert(polygon, 1, &leaves));
        ASSERT_EQ(leaves.ElementCount(), static_cast<int>(c.counts.size())) << c.corners;
        EXPECT_EQ(leaves[0], first) << "the emptied leaf is used first";
        for (int i = 0; i < leaves.ElementCount(); ++i)
        {
            const spxGBSPLeaf& leaf = *leaves[i];
            EXPECT_EQ(leaf.m_vertexCount, c.counts[static_cast<size_t>(i)]) << c.corners << " " << i;
            EXPECT_EQ(leaf.m_elementIndex, 1);
            EXPECT_EQ(leaf.m_vertices[0].y, strip[c.firsts[static_cast<size_t>(i)]].y);
            EXPECT_EQ(leaf.m_vertices[0].z, strip[c.firsts[static_cast<size_t>(i)]].z);
            // Each new leaf is linked after the one before.
            if (i > 0)
            {
                EXPECT_EQ(m_tree.GetConstLeaf(leaves[i - 1]->m_chain), leaves[i]);
            }
        }
    }
}

TEST_F(ovShatterProcessTest, WithNoReserveAndNoEmptyLeafEveryRemainderFalls)
{
    ovTest::BuildGlassRow(m_tree, 2);
    std::unique_ptr<ovShatterProcess> process = IdleProcess();
    const std::vector<spxGBSPLeaf> before = Leaves();
    ovGBSPInserter inserter(*m_tree.GetLeaf(-1), m_tree);
    EXPECT_FALSE(inserter.RoomLeft());
    Poly storage[2] = {Square(0.5f, 1.0f, 1.0f), Square(1.5f, 1.0f, 1.0f)};
    utPreallocatedArray<Poly> remainders(storage, 2, 2);
    process->SendBackToBSP(inserter, remainders, 0);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(SameLeaf(*m_tree.GetConstLeaf(-static_cast<int>(i) - 1), before[i])) << i;
    EXPECT_EQ(FallingPanes(), 1);
}

TEST_F(ovShatterProcessTest, AnInsertionThatRunsOutHalfWayTakesItsLeavesBackAndTheRemainderFalls)
{
    ovTest::BuildGlassRow(m_tree, 2);
    std::unique_ptr<ovShatterProcess> process = IdleProcess();
    spxGBSPLeaf& empty = *m_tree.GetLeaf(-2);
    empty.m_vertexCount = 0;
    ovGBSPInserter inserter(*m_tree.GetLeaf(-1), m_tree);
    ASSERT_TRUE(inserter.RoomLeft());
    // Sixteen corners need three leaves; one is free and the tree keeps no reserve.
    Poly storage[1] = {Square(0.5f, 1.0f, 1.0f, 16)};
    utPreallocatedArray<Poly> remainders(storage, 1, 1);
    process->SendBackToBSP(inserter, remainders, 0);
    EXPECT_EQ(empty.m_vertexCount, 0) << "not left in the tree while it falls";
    EXPECT_EQ(FallingPanes(), 1);
}

TEST_F(ovShatterProcessTest, StrongGlassStartsThreeCrackSetsNearTheHitAndStaysWhole)
{
    ovTest::BuildGlassRow(m_tree, 1);
    const spxGBSPLeaf before = *m_tree.GetConstLeaf(-1);
    const uint32_t sounds = ovOneShotSoundPlayer::s_uniqueID;
    ovShatteredPane::OccurStrongGlass(*m_tree.GetLeaf(-1), m_tree, c_hit);
    const std::vector<ovSecondaryCrackSet*> sets = CrackSets();
    ASSERT_EQ(sets.size(), 3u);
    for (const ovSecondaryCrackSet* set : sets)
    {
        // Centred on the hit, each with a first crack from within 0.1 of it per coordinate.
        EXPECT_EQ(set->GetCentre().y, c_hit.y);
        ASSERT_EQ(set->GetCrackCount(), 1);
        EXPECT_LE(set->GetCrack(0).m_startRadius, 0.1f * std::sqrt(3.0f) + 1e-6f);
        EXPECT_NEAR(std::fabs(set->GetAxisU().z), 1.0f, 1e-6f) << "the pane's axes lie in its plane x = const";
    }
    EXPECT_NE(sets[0]->GetCrack(0).m_startAngle, sets[1]->GetCrack(0).m_startAngle);
    EXPECT_TRUE(SameLeaf(*m_tree.GetConstLeaf(-1), before));
    EXPECT_EQ(FallingPanes(), 0);
    EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID, sounds);
}

TEST_F(ovShatterProcessTest, ALeafWithoutAPlaneBreaksNothingAndPlaysNothing)
{
    ovTest::BuildGlassRow(m_tree, 2);
    m_tree.ReserveExtraLeaves(8);
    ovGlassPanelSet panels(m_tree);
    spxGBSPLeaf& leaf = *m_tree.GetLeaf(-1);
    // Its corners in a line.
    for (int i = 0; i < 4; ++i)
    {
        leaf.m_vertices[i].y = static_cast<float>(i);
        leaf.m_vertices[i].z = 0.0f;
    }
    const std::vector<spxGBSPLeaf> before = Leaves();
    const uint32_t sounds = ovOneShotSoundPlayer::s_uniqueID;
    ovShatteredPane::Occur(leaf, m_tree, c_hit, c_push, 1.3f, &panels);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(SameLeaf(*m_tree.GetConstLeaf(-static_cast<int>(i) - 1), before[i])) << i;
    EXPECT_EQ(FallingPanes(), 0);
    EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID, sounds);
    EXPECT_TRUE(panels.GoodToStarGlass());
}
