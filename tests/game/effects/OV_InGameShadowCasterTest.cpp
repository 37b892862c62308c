// The blob shadows: the pool's requests and releases, the cull slot they share with a node's own cull
// behaviour, the squares they lay on flat collision ground (on the recording device) and, through a whole
// console device, a shadow darkening a white floor under a node that the scene's cull pass found visible.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/effects/OV_InGameShadowCaster.h"
#include "game/materials/OV_PrimitiveRenderer.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneTraversal.h"

#include <gtest/gtest.h>

namespace
{

// Level ground at a height everywhere, its normal straight up.
class LevelGround : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;

    // Answers for any x and y. The height is the signed distance from the ground up to the
    // position: at z = 3 over ground at -4 it is 7, and a point below the ground gets a negative
    // one.
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long) override
    {
        result.m_height = position.z - m_height;
        result.m_normal = mlVectorZ;
        return true;
    }
    // Declares that this database answers height queries, which is what the shadows' ground lookup
    // needs.
    bool HasHeightTest() const override { return true; }

    // Read at each query, so a test can move the ground between two draws.
    float m_height = 0.0f;
};

// Keeps the collision system up for as long as the object lives, with one level ground in it. The
// constructor starts the manager before the scene, and the destructor takes them down the other
// way round.
class GroundScene
{
public:
    explicit GroundScene(float height)
    {
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        m_ground = new LevelGround(plCollisionManager::CreateMaterial("ground"));
        m_ground->m_height = height;
        // From here on the scene holds the ground; m_ground stays a plain pointer for changing the
        // height and must not be deleted here.
        plCollisionScene::RegisterDatabase(m_ground);
    }
    ~GroundScene()
    {
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
    }
    // A copy would shut the collision system down a second time when it is destroyed.
    GroundScene(const GroundScene&) = delete;
    GroundScene& operator=(const GroundScene&) = delete;

    LevelGround* m_ground; // the scene's
};

// A cull behaviour of the node's own that counts its calls and answers as it is told.
class CountingCull : public spSceneNodeCullBehaviour
{
public:
    // The counter is optional; tests that do not watch the deletion leave it null.
    explicit CountingCull(int* deleted = nullptr) : m_deleted(deleted) {}
    // Counting in the destructor shows whether a node or a group has deleted the behaviour, and
    // when.
    ~CountingCull() override
    {
        if (m_deleted != nullptr)
            ++*m_deleted;
    }
    CullResult PreCull() override
    {
        ++m_preCulls;
        return m_preAnswer;
    }
    // Keeps the result it was handed apart from the answer it gives, so a test can see what a
    // group passed on to it.
    CullResult PostCull(CullResult result) override
    {
        m_seen = result;
        return m_postAnswer;
    }

    // Points into the test, so the integer must outlive the behaviour.
    int* m_deleted;
    int m_preCulls = 0;
    CullResult m_preAnswer = CullResult_NoOpinion;
    CullResult m_postAnswer = CullResult_NoOpinion;
    CullResult m_seen = CullResult_NoOpinion;
};

// Holds a started caster over level ground at height 0. The ground is declared before the caster,
// so it is built first and destroyed last.
class ovInGameShadowCasterTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_caster.Startup();
    }
    void TearDown() override
    {
        // Some tests shut the caster down themselves to look at the nodes afterwards, so it is
        // shut down here only if it is still started.
        if (m_caster.IsStarted())
            m_caster.Shutdown();
        PrimitiveFixture::TearDown();
    }

    // The strips the caster drew, each its four corners.
    std::vector<std::vector<spPrimitiveVertex>> DrawShadows()
    {
        // The device collects primitives across calls; clearing them first leaves only the strips
        // of this render.
        m_device->m_primitives.clear();
        m_caster.Render();
        std::vector<std::vector<spPrimitiveVertex>> strips;
        for (const auto& primitive : m_device->m_primitives)
        {
            EXPECT_EQ(primitive.type, spRenderPrimitive_TriangleStrip);
            strips.push_back(primitive.vertices);
        }
        return strips;
    }

    GroundScene m_ground{0.0f};
    ovInGameShadowCaster m_caster{spColor(0.0f, 0.0f, 0.0f, 0.7f)};
};

} // namespace

TEST_F(ovInGameShadowCasterTest, TheGamesColourPacksToBlackAtAlpha178AndTheCasterDrawsItself)
{
    // Alpha 0.7 × 255 = 178.5 is cut to 178, or 0xB2.
    EXPECT_EQ(m_caster.GetColour(), 0xB2000000u);
    EXPECT_TRUE(m_caster.HasAttribute(spSceneNodeAttribute_Visible));
    EXPECT_EQ(ovInGameShadowCaster::GetInstance(), &m_caster);
    // Before any request each shadow in the pool is inactive, hidden, white and without an owner.
    // The caster's own colour reaches a shadow only with a request.
    for (int i = 0; i < ovInGameShadowCaster::c_shadowCount; ++i)
    {
        const ovBlobShadowBehaviour& shadow = *m_caster.GetBehaviour(i);
        ASSERT_FALSE(shadow.IsActive());
        ASSERT_TRUE(shadow.IsHidden());
        ASSERT_EQ(shadow.GetColour(), 0xFFFFFFFFu);
        ASSERT_EQ(shadow.GetShadowOwner(), nullptr);
    }
}

TEST_F(ovInGameShadowCasterTest, RequestsTakeTheLowestFreeShadowAndAFullPoolOrTypeTwoTakesNone)
{
    // One node more than the pool has shadows, so the last request meets a full pool.
    std::vector<std::unique_ptr<spSceneNode>> nodes;
    for (int i = 0; i < 101; ++i)
        nodes.push_back(std::make_unique<spSceneNode>());
    spSceneNode spare;
    // A request of type None leaves the node's cull slot empty and takes no shadow from the pool.
    m_caster.RequestBlobShadow(&spare, 1.0f, ovBlobShadowType_None);
    EXPECT_EQ(spare.GetCullBehaviour(), nullptr);
    EXPECT_EQ(m_caster.GetBehaviour(0)->GetShadowOwner(), nullptr);

    for (int i = 0; i < 101; ++i)
        m_caster.RequestBlobShadow(nodes[static_cast<size_t>(i)].get(), 0.5f, ovBlobShadowType_Fixed);
    // An index, not a count: with all 100 shadows taken the highest is 99.
    EXPECT_EQ(m_caster.GetHighestUsed(), 99);
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ(m_caster.GetBehaviour(i)->GetShadowOwner(), nodes[static_cast<size_t>(i)].get());
        ASSERT_EQ(nodes[static_cast<size_t>(i)]->GetCullBehaviour(), m_caster.GetBehaviour(i));
    }
    // The request that found no free shadow leaves its node untouched.
    EXPECT_EQ(nodes[100]->GetCullBehaviour(), nullptr);
    const ovBlobShadowBehaviour& first = *m_caster.GetBehaviour(0);
    EXPECT_TRUE(first.IsActive());
    EXPECT_TRUE(first.IsHidden());
    EXPECT_EQ(first.GetSize(), 0.5f);
    EXPECT_EQ(first.GetColour(), 0xB2000000u);
    EXPECT_FALSE(first.IsVariableSize());

    // Releasing 7 and 3 frees them; the next two requests take 3 then 7; highest used stays.
    m_caster.ReleaseBlobShadow(nodes[7].get());
    m_caster.ReleaseBlobShadow(nodes[3].get());
    EXPECT_EQ(nodes[3]->GetCullBehaviour(), nullptr);
    EXPECT_FALSE(m_caster.GetBehaviour(3)->IsActive());
    // Shadow 3 is taken before 7 although 7 was released first: the lowest free index decides, not
    // the order of release.
    m_caster.RequestBlobShadow(nodes[100].get(), 0.5f, ovBlobShadowType_Variable);
    EXPECT_EQ(m_caster.GetBehaviour(3)->GetShadowOwner(), nodes[100].get());
    EXPECT_TRUE(m_caster.GetBehaviour(3)->IsVariableSize());
    m_caster.RequestBlobShadow(&spare, 0.5f, ovBlobShadowType_Fixed);
    EXPECT_EQ(m_caster.GetBehaviour(7)->GetShadowOwner(), &spare);
    EXPECT_EQ(m_caster.GetHighestUsed(), 99);

    // Nodes 3 and 7 are among these but have no shadow any more, so for them the release finds
    // nothing to give back. Shadow 0 is free again afterwards.
    for (int i = 0; i < 20; ++i)
        m_caster.ReleaseBlobShadow(nodes[static_cast<size_t>(i)].get());
    // Releasing null is allowed and changes nothing.
    m_caster.ReleaseBlobShadow(nullptr);
    m_caster.RequestBlobShadow(nodes[0].get(), 0.5f, ovBlobShadowType_Fixed);
    EXPECT_EQ(m_caster.GetBehaviour(0)->GetShadowOwner(), nodes[0].get());
    // Remains 99 although many shadows below it are free: releases do not lower it.
    EXPECT_EQ(m_caster.GetHighestUsed(), 99);
    // The first 100, then shadows 3, 7 and 0 given again: 103. The refused request and the one of
    // type None do not count.
    EXPECT_EQ(m_caster.GetGivenCount(), 103);
    // Shut down while the nodes still exist, so their cull slots can be looked at: no node may
    // keep a pointer to a shadow of the pool.
    m_caster.Shutdown();
    for (const auto& node : nodes)
        ASSERT_EQ(node->GetCullBehaviour(), nullptr);
    EXPECT_EQ(spare.GetCullBehaviour(), nullptr);
}

TEST_F(ovInGameShadowCasterTest, ANodesOwnCullBehaviourSharesTheSlotInAGroupAndComesBackOnRelease)
{
    int deleted = 0;
    spSceneNode node;
    // Made on the heap because the node owns it from the next line on; the counter shows whether
    // anything deletes it early.
    auto* own = new CountingCull(&deleted);
    node.SetCullBehaviour(own, spSceneNodeBehaviourUsage_Owned);

    // Requests and releases in turn make one group at a time and give the behaviour back each time.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        m_caster.RequestBlobShadow(&node, 1.0f, ovBlobShadowType_Fixed);
        const spSceneNodeCullBehaviour* slot = node.GetCullBehaviour();
        ASSERT_NE(slot, nullptr);
        // The slot could also hold a plain behaviour, so the type is checked before the cast to a
        // group.
        ASSERT_TRUE(slot->GetTypeInformation() == ovCullGroup::GetStaticTypeInformation());
        const auto* group = static_cast<const ovCullGroup*>(slot);
        EXPECT_EQ(group->GetFirst(), own);
        // Not shared means that the behaviour belongs to the node's side and moves with the group.
        // The shadow is marked as shared because the pool keeps it.
        EXPECT_FALSE(group->IsFirstShared());
        EXPECT_EQ(group->GetSecond(), m_caster.GetBehaviour(0));
        EXPECT_TRUE(group->IsSecondShared());
        EXPECT_EQ(group->GetOwner(), &node);
        // The lookup starts from the node and finds the shadow even when it lies inside a group.
        EXPECT_EQ(ovInGameShadowCaster::FindBlobShadow(&node), m_caster.GetBehaviour(0));

        m_caster.ReleaseBlobShadow(&node);
        // The group is gone and the same object is back in the slot, with the node as its owner.
        // It must not be deleted along with the group, which the counter confirms.
        EXPECT_EQ(node.GetCullBehaviour(), own);
        EXPECT_EQ(own->GetOwner(), &node);
        EXPECT_EQ(deleted, 0);
    }
    // Shut down with a shadow in the group: the node keeps its own behaviour, and owns it.
    m_caster.RequestBlobShadow(&node, 1.0f, ovBlobShadowType_Fixed);
    m_caster.Shutdown();
    EXPECT_EQ(node.GetCullBehaviour(), own);
    // Clearing the slot deletes the behaviour. This proves that its ownership came back to the
    // node and was not left marked as shared.
    node.SetCullBehaviour(nullptr, spSceneNodeBehaviourUsage_Owned);
    EXPECT_EQ(deleted, 1);
}

// The first shadow sits in the slot directly and the second request wraps both in a group. Both
// belong to the pool, so neither may be deleted when the group is taken apart.
TEST_F(ovInGameShadowCasterTest, TwoShadowsOnOneNodeNeverDeleteEachOther)
{
    spSceneNode node;
    m_caster.RequestBlobShadow(&node, 1.0f, ovBlobShadowType_Fixed);
    m_caster.RequestBlobShadow(&node, 2.0f, ovBlobShadowType_Fixed);
    const auto* group = static_cast<const ovCullGroup*>(node.GetCullBehaviour());
    ASSERT_EQ(group->GetFirst(), m_caster.GetBehaviour(0));
    // The shadow already in the slot has to keep its shared mark when it moves into the group; as
    // an owned child it would go down with the group.
    EXPECT_TRUE(group->IsFirstShared());
    // One release gives back one shadow, here the second, and puts the first back in the slot by
    // itself. A second release empties the slot.
    m_caster.ReleaseBlobShadow(&node);
    EXPECT_EQ(node.GetCullBehaviour(), m_caster.GetBehaviour(0));
    m_caster.ReleaseBlobShadow(&node);
    EXPECT_EQ(node.GetCullBehaviour(), nullptr);
    // Both still in the pool, free.
    EXPECT_EQ(m_caster.GetBehaviour(0)->GetShadowOwner(), nullptr);
    EXPECT_EQ(m_caster.GetBehaviour(1)->GetShadowOwner(), nullptr);
}

// The first child sees the node's own result. The second sees the first's answer, or the node's
// result if the first has no opinion. The group returns the second's answer if it has one, else
// the first's. In the last row the node's Draw becomes Skip for the second child, whose Drop is
// the final answer.
TEST_F(ovInGameShadowCasterTest, TheGroupPassesCullResultsThroughBothChildren)
{
    using R = spSceneNodeCullBehaviour::CullResult;
    const struct
    {
        R firstPre, secondPre, expectedPre;
        R result, firstPost, expectedSecondSeen, secondPost, expectedPost;
    } cases[] = {
        // PreCull: the first's answer of 2 or more wins, else the second's.
        {R::CullResult_Drop, R::CullResult_Draw, R::CullResult_Drop, R::CullResult_Draw,
         R::CullResult_NoOpinion, R::CullResult_Draw, R::CullResult_NoOpinion, R::CullResult_NoOpinion},
        {R::CullResult_Draw, R::CullResult_Skip, R::CullResult_Skip, R::CullResult_Skip,
         R::CullResult_NoOpinion, R::CullResult_Skip, R::CullResult_NoOpinion, R::CullResult_NoOpinion},
        // PostCull: a first child with no opinion passes the node's own result on.
        {R::CullResult_NoOpinion, R::CullResult_NoOpinion, R::CullResult_NoOpinion, R::CullResult_Skip,
         R::CullResult_NoOpinion, R::CullResult_Skip, R::CullResult_NoOpinion, R::CullResult_NoOpinion},
        {R::CullResult_NoOpinion, R::CullResult_NoOpinion, R::CullResult_NoOpinion, R::CullResult_Draw,
         R::CullResult_Skip, R::CullResult_Skip, R::CullResult_NoOpinion, R::CullResult_Skip},
        {R::CullResult_NoOpinion, R::CullResult_NoOpinion, R::CullResult_NoOpinion, R::CullResult_Draw,
         R::CullResult_Skip, R::CullResult_Skip, R::CullResult_Drop, R::CullResult_Drop},
    };
    for (const auto& c : cases)
    {
        // A new group for each row, because a group takes two children at most.
        ovCullGroup group;
        auto* first = new CountingCull;
        auto* second = new CountingCull;
        first->m_preAnswer = c.firstPre;
        second->m_preAnswer = c.secondPre;
        first->m_postAnswer = c.firstPost;
        second->m_postAnswer = c.secondPost;
        // False means not shared: the group takes over both children, so the test does not delete
        // them.
        group.AddBehaviour(first, false);
        group.AddBehaviour(second, false);
        EXPECT_EQ(group.PreCull(), c.expectedPre);
        EXPECT_EQ(group.PostCull(c.result), c.expectedPost);
        EXPECT_EQ(second->m_seen, c.expectedSecondSeen);
        EXPECT_EQ(first->m_seen, c.result);
    }
    // Without children PreCull has no opinion and PostCull hands back the result it was given.
    // With two children that both have no opinion the answer is NoOpinion instead, as the third
    // row shows.
    ovCullGroup empty;
    EXPECT_EQ(empty.PreCull(), R::CullResult_NoOpinion);
    EXPECT_EQ(empty.PostCull(R::CullResult_Skip), R::CullResult_Skip);
}

TEST_F(ovInGameShadowCasterTest, AThirdChildIsFatal)
{
    // Runs the block in a process of its own and matches the message on its error stream, which is
    // why the fatal handler is first pointed there. The children are on the stack and so are added
    // as shared.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCullGroup group;
            CountingCull a;
            CountingCull b;
            CountingCull c;
            group.AddBehaviour(&a, true);
            group.AddBehaviour(&b, true);
            group.AddBehaviour(&c, true);
        },
        "ovCullGroup::AddBehaviour -- cull group currently only supports two children behaviours");
}

TEST_F(ovInGameShadowCasterTest,
       AFixedShadowIsTheSquareOfItsSizeJustAboveFlatGroundAndShowsOncePerVisibleCull)
{
    // The size is half an edge, and the node's own height does not matter. The first row gives x
    // from 1.5 to 2.5 and y from 0.5 to 1.5 at z = 0.005; the second lies at -3.995, under a node
    // at height 0.
    const struct
    {
        float ground;
        mlVector3D position;
        float size;
    } cases[] = {
        {0.0f, {2.0f, 1.0f, 3.0f}, 0.5f},
        {-4.0f, {-1.0f, 6.0f, 0.0f}, 1.25f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ground);
        // Set before the draw, because the shadow asks for the ground's height when it is
        // rendered.
        m_ground.m_ground->m_height = c.ground;
        spSceneNode node;
        node.SetPosition(c.position);
        node.SetParent(m_scene);
        m_caster.RequestBlobShadow(&node, c.size, ovBlobShadowType_Fixed);
        ovBlobShadowBehaviour& shadow = *m_caster.GetBehaviour(0);
        // Not seen by a cull pass yet.
        EXPECT_TRUE(DrawShadows().empty());
        // A node that the cull pass skipped does not bring its shadow out; Draw does, and so does
        // NoOpinion further down.
        shadow.PostCull(spSceneNodeCullBehaviour::CullResult_Skip);
        EXPECT_TRUE(DrawShadows().empty());
        shadow.PostCull(spSceneNodeCullBehaviour::CullResult_Draw);
        const auto strips = DrawShadows();
        ASSERT_EQ(strips.size(), 1u);
        const float x = c.position.x;
        const float y = c.position.y;
        // The square lies 0.005 above the ground that the height query finds.
        const float z = c.ground + 0.005f;
        const float s = c.size;
        // Corners in strip order, the left pair and then the right, with u growing along +x and v
        // along -y.
        ovTest::ExpectCorners(strips[0], {{x - s, y + s, z, 0.0f, 0.0f},
                                          {x - s, y - s, z, 0.0f, 1.0f},
                                          {x + s, y + s, z, 1.0f, 0.0f},
                                          {x + s, y - s, z, 1.0f, 1.0f}});
        for (const spPrimitiveVertex& v : strips[0])
            EXPECT_EQ(v.colour, 0xB2000000u);
        EXPECT_NEAR(shadow.GetLastPosition().x, x, 1e-5f);
        // Drawn once; again only after the next visible cull.
        EXPECT_TRUE(DrawShadows().empty());
        shadow.PostCull(spSceneNodeCullBehaviour::CullResult_NoOpinion);
        EXPECT_EQ(DrawShadows().size(), 1u);
        // The pointer difference is the row's index. Each row draws its shadow twice, so the
        // running count is 2 after the first and 4 after the second.
        EXPECT_EQ(m_caster.GetDrawnCount(), 2 * (&c - cases + 1));
        // Frees shadow 0 before the node goes out of scope; the next row relies on getting that
        // same shadow again.
        m_caster.ReleaseBlobShadow(&node);
        node.SetParent(nullptr);
    }
}

TEST_F(ovInGameShadowCasterTest, AVariableShadowSpansItsMeshNodesAndCollapsesWithoutThem)
{
    spSceneNode owner;
    owner.SetParent(m_scene);
    owner.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    m_caster.RequestBlobShadow(&owner, 0.5f, ovBlobShadowType_Variable);
    ovBlobShadowBehaviour& shadow = *m_caster.GetBehaviour(0);
    shadow.PostCull(spSceneNodeCullBehaviour::CullResult_Draw);
    auto strips = DrawShadows();
    ASSERT_EQ(strips.size(), 1u);
    // Without a mesh node there is no extent to span, so all four corners fall on the owner's x
    // and y. The requested size of 0.5 does not serve as a fallback.
    for (const spPrimitiveVertex& v : strips[0])
    {
        EXPECT_NEAR(v.x, 1.0f, 1e-5f);
        EXPECT_NEAR(v.y, 2.0f, 1e-5f);
        EXPECT_NEAR(v.z, 0.005f, 1e-5f);
    }

    // Mesh nodes at x from -1 to 3 and y from 0 to 0.5: rx 4, ry raised to 2; scale 2; the half-edges
    // are r × 0.5 × 2 × 1.2.
    auto* a = new spSceneNode;
    a->SetAttribute(spSceneNodeAttribute_Mesh, true);
    a->SetPosition(mlVector3D(-1.0f, 0.5f, 0.0f));
    a->SetParent(&owner);
    // Carries no mesh attribute, so it does not count itself, but its offset of 1 adds to the
    // child's 2 and puts that mesh at x = 3.
    auto* holder = new spSceneNode;
    holder->SetPosition(mlVector3D(1.0f, 0.0f, 0.0f));
    holder->SetParent(&owner);
    auto* b = new spSceneNode;
    b->SetAttribute(spSceneNodeAttribute_Mesh, true);
    // The height of 5 has no effect, as only x and y enter the spans.
    b->SetPosition(mlVector3D(2.0f, 0.0f, 5.0f));
    b->SetParent(holder);
    owner.SetScale(2.0f);
    shadow.PostCull(spSceneNodeCullBehaviour::CullResult_Draw);
    strips = DrawShadows();
    ASSERT_EQ(strips.size(), 1u);
    // The requested size 0.5 and the scale 2 cancel out, which leaves 4 × 1.2 = 4.8 along x and 2
    // × 1.2 = 2.4 along y.
    const float hx = 4.0f * 1.2f;
    const float hy = 2.0f * 1.2f;
    // The square is centred on the owner, not on the middle of the meshes. Its first and last
    // corners have their texture coordinates swapped compared with a fixed shadow.
    ovTest::ExpectCorners(strips[0], {{1.0f - hx, 2.0f + hy, 0.005f, 1.0f, 1.0f},
                                      {1.0f - hx, 2.0f - hy, 0.005f, 0.0f, 1.0f},
                                      {1.0f + hx, 2.0f + hy, 0.005f, 1.0f, 0.0f},
                                      {1.0f + hx, 2.0f - hy, 0.005f, 0.0f, 0.0f}});

    // A transform that flattens the owner skips the frame but still hides the shadow.
    owner.SetScale(0.0f);
    shadow.PostCull(spSceneNodeCullBehaviour::CullResult_Draw);
    EXPECT_TRUE(DrawShadows().empty());
    EXPECT_TRUE(shadow.IsHidden());
    m_caster.ReleaseBlobShadow(&owner);
    owner.SetParent(nullptr);
}

namespace
{

// An opaque white floor of 8 × 8 round the origin at height 0.
class WhiteFloor : public spSceneNode
{
public:
    // The attribute makes the scene call Render; a node without it is not drawn.
    WhiteFloor() { SetAttribute(spSceneNodeAttribute_Visible, true); }
    // Draws without a texture and opaque, so the floor's pixels depend on the vertex colour alone
    // and are a plain reference for the shade on top.
    void Render() override
    {
        spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
        device->SetTexture(0, nullptr);
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
        const spPrimitiveVertex floor[4] = {
            ovPrimitiveVertex(mlVector3D(-4.0f, -4.0f, 0.0f), 0xFFFFFFFFu),
            ovPrimitiveVertex(mlVector3D(-4.0f, 4.0f, 0.0f), 0xFFFFFFFFu),
            ovPrimitiveVertex(mlVector3D(4.0f, -4.0f, 0.0f), 0xFFFFFFFFu),
            ovPrimitiveVertex(mlVector3D(4.0f, 4.0f, 0.0f), 0xFFFFFFFFu),
        };
        const ovPrimitiveRenderer draw;
        draw(spRenderPrimitive_TriangleStrip, floor, 4);
    }
};

class ovInGameShadowCasterPictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        // Above and behind the origin, looking down at it.
        m_camera->SetPosition(mlVector3D(-6.0f, 0.0f, 6.0f));
        // A quarter of pi about y tilts the view 45 degrees down. From (-6, 0, 6) that line of
        // sight meets the origin.
        m_camera->SetOrientation(mlQuaternion(mlVectorY, 0.785398f));
        // The game's base state: vertex colours with their whole alpha.
        StartWithFormat(4);
        m_device->SetRenderOption(spRenderOption_VertexColor32, true);
    }

    // The same height as the drawn floor: the shadow is placed by the collision ground, so the two
    // have to agree for it to land on the white.
    GroundScene m_ground{0.0f};
};

} // namespace

TEST_F(ovInGameShadowCasterPictureTest, AShadowDarkensTheFloorUnderANodeTheCullPassFoundVisible)
{
    auto* floor = new WhiteFloor;
    floor->SetParent(m_scene);
    // Added to the scene like any other node, because here the scene's own pass has to render it.
    auto* caster = new ovInGameShadowCaster(spColor(0.0f, 0.0f, 0.0f, 0.7f));
    caster->SetParent(m_scene);
    // The pool must be started before the actor can request a shadow from it.
    caster->Startup();
    // A node that draws, standing 1 above the floor at (1, -1).
    auto* actor = new spSceneNode;
    actor->SetAttribute(spSceneNodeAttribute_Visible, true);
    actor->SetPosition(mlVector3D(1.0f, -1.0f, 1.0f));
    actor->SetParent(m_scene);
    // Half an edge of 0.5 under the actor covers x from 0.5 to 1.5 and y from -1.5 to -0.5.
    caster->RequestBlobShadow(actor, 0.5f, ovBlobShadowType_Fixed);

    // The callback draws nothing: the floor and the shadow come from the scene's own cull and
    // render passes.
    auto picture = Draw([] {});
    // Taken across the origin from the actor, well outside the square, as the reference for the
    // unshaded floor.
    const uint32_t white = At(*picture, mlVector3D(-1.0f, 1.0f, 0.0f));
    EXPECT_GT(white & 0xFFu, 200u);
    // Black at alpha 0.7 over the floor leaves about 0.3 of it.
    for (const mlVector3D& inside : {mlVector3D(1.0f, -1.0f, 0.0f), mlVector3D(1.35f, -0.65f, 0.0f)})
    {
        const uint32_t shade = At(*picture, inside);
        // A remaining share of 0.3 lies between these bounds of a half and a fifth, which leave
        // room for the picture's coarser colour steps. The second point is near a corner of the
        // square, so the shade must fill it and not only its middle.
        EXPECT_LT(shade & 0xFFu, (white & 0xFFu) / 2) << std::hex << shade;
        EXPECT_GT(shade & 0xFFu, (white & 0xFFu) / 5) << std::hex << shade;
    }
    // Both points are 0.2 beyond an edge of the square, where the floor must be exactly the
    // reference colour.
    EXPECT_EQ(At(*picture, mlVector3D(1.7f, -1.0f, 0.0f)), white);
    EXPECT_EQ(At(*picture, mlVector3D(1.0f, -1.7f, 0.0f)), white);

    // The node no longer draws: its cull result is 2 and the floor stays white.
    actor->SetAttribute(spSceneNodeAttribute_Visible, false);
    // Nothing is released in between: the shadow still belongs to the actor and stays away only
    // because the cull pass no longer finds the node visible.
    picture = Draw([] {});
    EXPECT_EQ(At(*picture, mlVector3D(1.0f, -1.0f, 0.0f)), white);

    // Shutting down takes the shadow out of the actor's cull slot while both still exist. Deleting
    // the caster first would leave the actor, which is still in the scene, pointing at a shadow
    // that is gone.
    caster->Shutdown();
    delete caster;
}
