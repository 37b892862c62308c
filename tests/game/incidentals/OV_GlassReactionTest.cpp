// The glass reaction and the panel set: which surfaces are glass by their texture's name, what a hit
// on each kind of surface does, how glass leaves group into panels, the becoming-starred progress and
// its end, the leaves found round a hit, and the scene node that carries the reaction into the game:
// a player-weapon node flying through a glass pane of a BSP world registered as the level manager
// registers it breaks the pane.

#include "tests/game/support/OV_GlassWalls.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_GlassPanelSet.h"
#include "game/incidentals/OV_GlassRenderBehaviour.h"
#include "game/incidentals/OV_GlassShatter.h"
#include "game/incidentals/OV_StaticSceneReaction.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"
#include "game/weapons/OV_SecondaryCrackSet.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/gbsp/SP_GBSPCollisionWorld.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/extras/textures/SP_Texture.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

using spTest::V;

mlMatrix3x4 At(const mlVector3D& p)
{
    return mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, p);
}

bool SameLeaf(const spxGBSPLeaf& a, const spxGBSPLeaf& b)
{
    if (a.m_vertexCount != b.m_vertexCount || a.m_elementIndex != b.m_elementIndex)
        return false;
    for (int i = 0; i < a.m_vertexCount; ++i)
        if (a.m_vertices[i].y != b.m_vertices[i].y || a.m_vertices[i].z != b.m_vertices[i].z)
            return false;
    return true;
}

class ovGlassReactionTest : public ::testing::Test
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

    spTexture* Texture(const char* name)
    {
        m_textures.push_back(std::make_unique<spTexture>(name, name));
        return m_textures.back().get();
    }

    // The tree's elements 0 to count - 1 with the textures named (null: none), attached to a reaction
    // through a database over the tree.
    void Attach(ovGBSPCollisionReaction& reaction, const std::vector<const char*>& names)
    {
        const int count = static_cast<int>(names.size());
        std::vector<spxGBSPLeaf> leaves;
        for (int i = 0; i < count; ++i)
            leaves.push_back(spTest::Wall(0.0f, 3.0f * static_cast<float>(i), 0.0f, 3.0f * static_cast<float>(i) + 1.0f,
                                          2.0f, i + 1 < count ? -(i + 2) : 0, i));
        ASSERT_TRUE(m_tree.Build(nullptr, 0, leaves.data(), count, -1, count));
        for (int i = 0; i < count; ++i)
        {
            m_tree.GetElement(i)->SetAttribute(c_ovSurfaceAttributeGlass | c_ovSurfaceAttributeStrongGlass, true);
            if (names[static_cast<size_t>(i)] != nullptr)
                m_tree.GetElement(i)->SetTexture(0, Texture(names[static_cast<size_t>(i)]));
        }
        plCollisionManager::Startup(16, 64, 16, 8);
        m_world = std::make_unique<spxGBSPCollisionWorld>(m_tree);
        plxCollisionSceneGBSP database(*m_world, plCollisionManager::CreateMaterial("GBSP"));
        database.SetReaction(&reaction);
        database.SetReaction(nullptr);
        plCollisionManager::Shutdown();
        m_tree.ReserveExtraLeaves(64);
    }

    // The reaction's answer to a sphere of the kind moving along +x through the point of the leaf.
    bool Hit(ovGBSPCollisionReaction& reaction, int leaf, const mlVector3D& point,
             plCollisionModel::plCollisionModelType kind = plCollisionModel::plCollisionModelType_Sphere)
    {
        plCollisionModelSphere sphere(V(0, 0, 0), 0.1f);
        plCollisionModelPath path(&sphere);
        path.SetCurrentTransform(At(point - V(1, 0, 0)));
        path.SetCurrentTransform(At(point + V(1, 0, 0)));
        plxGBSPIntersection hit{};
        hit.m_point = point;
        hit.m_leafIndex = leaf;
        hit.m_isHit = true;
        return reaction.React(path, hit, kind, *m_world);
    }

    int FallingPanes() const { return m_archive->FindSet(&ovShatteredPane::CreationMethod)->m_activeCount; }

    shGameConfig m_config;
    shRandom m_random;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::vector<std::unique_ptr<spTexture>> m_textures;
    spxGBSPTree m_tree;
    std::unique_ptr<spxGBSPCollisionWorld> m_world;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovGlassReactionTest, GlassIsFoundByTheStartOfItsTexturesNameInAnyCase)
{
    ovGBSPCollisionReaction reaction;
    const std::vector<const char*> names = {"glass_window", "GLASSY", "GlAsS", "strongglass01", "StrongGlass",
                                            "window_glass", "glas", "strongglas", nullptr};
    Attach(reaction, names);
    const uint32_t expected[] = {0x10000, 0x10000, 0x10000, 0x20000, 0x20000, 0, 0, 0, 0};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(m_tree.GetElement(static_cast<int>(i))->GetAttributes() & 0x30000u, expected[i])
            << (names[i] != nullptr ? names[i] : "none");
    // The panel set was built for the tree: its two elements carry the glass bit, the behaviour set.
    ovGlassPanelSet* panels = reaction.GetPanelSet();
    ASSERT_NE(panels, nullptr);
    EXPECT_EQ(&panels->GetTree(), &m_tree);
    EXPECT_EQ(panels->GetStarredElement(), static_cast<int>(names.size()));
    EXPECT_EQ(m_tree.GetElement(panels->GetBecomingStarredElement())->m_renderBehaviour, panels->GetBehaviour());
    EXPECT_EQ(m_tree.GetElement(panels->GetStarredElement())->GetAttributes() & 0x10000u, 0x10000u);
    // Each glass and strong-glass leaf stands alone (three units apart): five panels.
    EXPECT_EQ(panels->GetPanelCount(), 5);
}

TEST_F(ovGlassReactionTest, GlassBreaksStrongGlassCracksForSpheresOnlyAndOtherSurfacesAreNoCollision)
{
    ovGBSPCollisionReaction reaction;
    Attach(reaction, {"glass", "strongglass", "brick", nullptr});
    const spxGBSPLeaf strong = *m_tree.GetConstLeaf(-2);
    // Strong glass hit by a box: stands, nothing happens.
    EXPECT_TRUE(Hit(reaction, -2, V(0, 3.5f, 1), plCollisionModel::plCollisionModelType_Box));
    EXPECT_EQ(static_cast<int>(CrackSets().size()), 0);
    // By a sphere: three crack sets, the leaf whole.
    EXPECT_TRUE(Hit(reaction, -2, V(0, 3.5f, 1)));
    EXPECT_EQ(static_cast<int>(CrackSets().size()), 3);
    EXPECT_TRUE(SameLeaf(*m_tree.GetConstLeaf(-2), strong));
    EXPECT_EQ(FallingPanes(), 0);
    // A plain surface, textured or not, is no collision and stays as it was.
    const spxGBSPLeaf brick = *m_tree.GetConstLeaf(-3);
    EXPECT_FALSE(Hit(reaction, -3, V(0, 6.5f, 1)));
    EXPECT_FALSE(Hit(reaction, -4, V(0, 9.5f, 1)));
    EXPECT_TRUE(SameLeaf(*m_tree.GetConstLeaf(-3), brick));
    // An index naming nothing stands, untouched.
    EXPECT_TRUE(Hit(reaction, 0, V(0, 0.5f, 1)));
    EXPECT_TRUE(Hit(reaction, -500, V(0, 0.5f, 1)));
    EXPECT_EQ(FallingPanes(), 0);
    // Glass breaks: pieces fall, the leaf changes, its pane starts becoming starred.
    const spxGBSPLeaf glass = *m_tree.GetConstLeaf(-1);
    EXPECT_TRUE(Hit(reaction, -1, V(0, 0.5f, 1)));
    EXPECT_GE(FallingPanes(), 1);
    EXPECT_FALSE(SameLeaf(*m_tree.GetConstLeaf(-1), glass));
    EXPECT_FALSE(reaction.GetPanelSet()->GoodToStarGlass());
}

TEST_F(ovGlassReactionTest, CoplanarGlassLeavesJoinWhenTheyTouchFacingEitherWay)
{
    struct Case
    {
        const char* what;
        float gap;
        bool flipped;
        int otherElement;
        int panels;
    };
    const Case cases[] = {
        {"0.049 apart", 0.049f, false, 0, 1},
        {"0.05 apart", 0.05f, false, 0, 2},
        {"facing the other way", 0.0f, true, 0, 1},
        {"another element", 0.0f, false, 2, 2},
        {"a plain element", 0.0f, false, 1, 1},
    };
    for (const Case& c : cases)
    {
        spxGBSPLeaf first = spTest::Wall(0.0f, 0.0f, 0.0f, 0.5f, 2.0f, -2, 0);
        const float y = 0.5f + c.gap;
        spxGBSPLeaf second = c.flipped ? spTest::Strip({V(0, y, 0), V(0, y, 2), V(0, y + 1, 0), V(0, y + 1, 2)}, 0,
                                                       c.otherElement)
                                       : spTest::Wall(0.0f, y, 0.0f, y + 1.0f, 2.0f, 0, c.otherElement);
        const spxGBSPLeaf leaves[] = {first, second};
        ASSERT_TRUE(m_tree.Build(nullptr, 0, leaves, 2, -1, 3));
        m_tree.GetElement(0)->SetAttribute(c_ovSurfaceAttributeGlass, true);
        m_tree.GetElement(2)->SetAttribute(c_ovSurfaceAttributeStrongGlass, true);
        ovGlassPanelSet panels(m_tree);
        EXPECT_EQ(panels.GetPanelCount(), c.panels) << c.what;
    }
}

TEST_F(ovGlassReactionTest, APanelHoldsSixteenLeavesAndTheSeventeenthStartsAnother)
{
    ovTest::BuildGlassRow(m_tree, 17);
    ovGlassPanelSet panels(m_tree);
    ASSERT_EQ(panels.GetPanelCount(), 2);
    EXPECT_EQ(panels.GetPanel(0).m_leafCount, 16);
    EXPECT_EQ(panels.GetPanel(1).m_leafCount, 1);
    EXPECT_EQ(panels.GetPanel(1).m_leaves[0], -17);
    // The plane: the leaves' face normal and distance.
    EXPECT_NEAR(std::fabs(panels.GetPanel(0).m_plane.x), 1.0f, 1e-6f);
    EXPECT_EQ(panels.GetPanel(0).m_plane.w, 0.0f);
    // Panels met apart in the walk merge when they touch: a row chained from its far end.
    std::vector<spxGBSPLeaf> leaves = ovTest::GlassRow(4, 0.0f, 0);
    std::swap(leaves[0], leaves[3]);
    for (int i = 0; i < 4; ++i)
        leaves[static_cast<size_t>(i)].m_chain = i + 1 < 4 ? -(i + 2) : 0;
    ASSERT_TRUE(m_tree.Build(nullptr, 0, leaves.data(), 4, -1, 2));
    ovTest::MarkGlass(m_tree);
    ovGlassPanelSet merged(m_tree);
    ASSERT_EQ(merged.GetPanelCount(), 1);
    EXPECT_EQ(merged.GetPanel(0).m_leafCount, 4);
}

TEST_F(ovGlassReactionTest, StarringRunsTheProgressToOneInSevenStepsAndFinishesACoveredPane)
{
    ovTest::BuildTwoGlassRows(m_tree, 2);
    ovGlassPanelSet panels(m_tree);
    ovGBSPRenderBehaviour_BecomingStarred& behaviour = *panels.GetBehaviour();
    EXPECT_EQ(behaviour.m_progress, 1.0f);
    // An index of no panel changes nothing.
    panels.StarGlassPanel(-9, V(0, 0, 0));
    panels.StarGlassPanel(1, V(0, 0, 0));
    EXPECT_EQ(behaviour.m_progress, 1.0f);
    EXPECT_EQ(behaviour.m_radius, 0.0f);
    EXPECT_TRUE(panels.GoodToStarGlass());

    m_tree.GetElement(0)->SetTexture(0, Texture("glass_pane"));
    panels.StarGlassPanel(-2, V(0, 1, 1));
    EXPECT_EQ(behaviour.m_glassTexture, m_tree.GetElement(0)->GetTexture(0));
    EXPECT_FALSE(panels.GoodToStarGlass());
    EXPECT_EQ(m_tree.GetConstLeaf(-1)->m_elementIndex, panels.GetBecomingStarredElement());
    EXPECT_EQ(m_tree.GetConstLeaf(-3)->m_elementIndex, 0) << "the other pane";
    const float progress[] = {0.3125f, 0.390625f, 0.48828125f, 0.6103516f, 0.7629395f, 0.9536743f, 1.0f};
    float radius = 0.75f;
    for (float expected : progress)
    {
        // Drawn but not yet covered: it goes on becoming starred.
        behaviour.m_drawn = true;
        behaviour.m_incomplete = true;
        panels.Update();
        radius *= 1.25f;
        EXPECT_NEAR(behaviour.m_progress, expected, 1e-6f);
        EXPECT_FLOAT_EQ(behaviour.m_radius, radius);
        EXPECT_FALSE(behaviour.m_drawn);
        EXPECT_LE(std::fabs(behaviour.m_jitter.x), 0.015f * (1.0f - behaviour.m_progress) + 1e-7f);
    }
    EXPECT_EQ(m_tree.GetConstLeaf(-1)->m_elementIndex, panels.GetBecomingStarredElement());
    // Not drawn in the last frame: still not finished.
    panels.Update();
    EXPECT_EQ(m_tree.GetConstLeaf(-1)->m_elementIndex, panels.GetBecomingStarredElement());
    // A frame that covered every leaf: the pane becomes starred glass with planar coordinates.
    behaviour.m_drawn = true;
    panels.Update();
    for (int leaf : {-1, -2})
    {
        const spxGBSPLeaf& starred = *m_tree.GetConstLeaf(leaf);
        EXPECT_EQ(starred.m_elementIndex, panels.GetStarredElement());
        EXPECT_EQ(starred.m_vertices[0].colour, 0xFFFFFFFFu);
        // Two units of the plane per repeat of the texture.
        EXPECT_NEAR(std::fabs(starred.m_vertices[1].u - starred.m_vertices[0].u) +
                        std::fabs(starred.m_vertices[1].v - starred.m_vertices[0].v),
                    0.5f, 1e-5f);
    }
    EXPECT_TRUE(panels.GoodToStarGlass());
    EXPECT_EQ(behaviour.m_jitter.x, 0.0f);
}

TEST_F(ovGlassReactionTest, TheLeavesRoundAHitAreTheNearestOfThePanesChains)
{
    ovTest::BuildGlassRow(m_tree, 8);
    ovGlassPanelSet panels(m_tree);
    spxGBSPLeaf* storage[4];
    utPreallocatedArray<spxGBSPLeaf*> four(storage, 4);
    panels.FindSurroundingLeaves(-2, V(0, 5.4f, 1), four);
    ASSERT_EQ(four.ElementCount(), 4);
    std::set<int> found;
    for (spxGBSPLeaf* leaf : four)
        found.insert(m_tree.FindIDFor(leaf));
    EXPECT_EQ(found, (std::set<int>{-4, -5, -6, -7}));

    // A leaf joined to the chain later is found through its chain.
    m_tree.ReserveExtraLeaves(1);
    int index = 0;
    spxGBSPLeaf* added = m_tree.CreateNewLeaf(index);
    ASSERT_NE(added, nullptr);
    *added = spTest::Wall(0.0f, 8.0f, 0.0f, 9.0f, 2.0f, 0, 0);
    m_tree.GetLeaf(-8)->m_chain = index;
    spxGBSPLeaf* all[32];
    utPreallocatedArray<spxGBSPLeaf*> every(all, 32);
    panels.FindSurroundingLeaves(index, V(0, 0, 1), every);
    EXPECT_EQ(every.ElementCount(), 9);
    EXPECT_NE(std::find(every.begin(), every.end(), added), every.end());
    // An index of no pane leaves the array as it was.
    panels.FindSurroundingLeaves(0, V(0, 0, 1), every);
    EXPECT_EQ(every.ElementCount(), 9);
}

TEST_F(ovGlassReactionTest, ThePlayersShotThroughAGlassPaneOfTheLevelsBspWorldBreaksIt)
{
    // The game's order: the collision manager, then the effects' scene reaction, then the level's BSP
    // world registered and given its reserve.
    ovCollisionManager::Startup();
    auto reactionNode = std::make_unique<ovStaticSceneReaction>();
    EXPECT_STREQ(reactionNode->GetName(), "StaticSceneReaction");
    EXPECT_EQ(ovCollisionManager::GetReaction(), reactionNode->GetReaction());
    ovTest::BuildGlassRow(m_tree, 3);
    m_tree.GetElement(0)->SetAttribute(c_ovSurfaceAttributeGlass, false);
    m_tree.GetElement(0)->SetTexture(0, Texture("Glass_Office"));
    spxGBSPCollisionWorld world(m_tree);
    plxCollisionSceneGBSP* database = ovCollisionManager::CreateDatabaseForGBSP(world);
    m_tree.ReserveExtraLeaves(128);
    ASSERT_EQ(database->GetReaction(), reactionNode->GetReaction());
    ASSERT_NE(reactionNode->GetReaction()->GetPanelSet(), nullptr);
    EXPECT_EQ(reactionNode->GetReaction()->GetPanelSet()->GetPanelCount(), 1);

    const spxGBSPLeaf before = *m_tree.GetConstLeaf(-2);
    {
        plxCollisionNode shot(ovCollisionEntity::c_strPlayerWeapon, mlVector3D(0.0f, 0.0f, 0.0f), 0.1f);
        shot.Register(ovCollisionEntity::c_strPlayerWeapon);
        shot.GetPhysics()->SetPosition(V(-2.0f, 1.5f, 1.0f));
        shot.Enable();
        shot.Teleport();
        for (int step = 1; step <= 4; ++step)
        {
            shot.GetPhysics()->SetPosition(V(-2.0f + static_cast<float>(step), 1.5f, 1.0f));
            ovCollisionManager::Update(1.0f / 30.0f);
        }
        shot.Disable();
    }
    EXPECT_FALSE(SameLeaf(*m_tree.GetConstLeaf(-2), before));
    EXPECT_GE(FallingPanes(), 1);
    // The node's step drives the pane becoming starred.
    const float radius = reactionNode->GetReaction()->GetPanelSet()->GetBehaviour()->m_radius;
    reactionNode->Update();
    EXPECT_FLOAT_EQ(reactionNode->GetReaction()->GetPanelSet()->GetBehaviour()->m_radius, radius * 1.25f);

    // Gone, the node takes its reaction back from the databases.
    reactionNode.reset();
    EXPECT_EQ(ovCollisionManager::GetReaction(), nullptr);
    EXPECT_EQ(database->GetReaction(), nullptr);
    ovCollisionManager::Shutdown();
}
