#include "game/materials/OV_DeferredRenderControl.h"

#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/render/scene/SP_MeshTestFixture.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "render/scene/SP_SurfaceProperties.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Logs its name and the device's model-to-camera translation when drawn.
class LoggingNode : public spSceneNode
{
public:
    explicit LoggingNode(const char* name)
    {
        SetName(name);
        SetAttribute(spSceneNodeAttribute_Visible, true);
        SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
    }
    void Render() override
    {
        mlMatrix4x4 matrix;
        spRenderDeviceBase::GetInstance()->GetTransform(spRenderTransform_ModelToCamera, &matrix);
        s_log.push_back(std::string(GetName()) + " " + std::to_string(static_cast<int>(matrix[3].x)) + " " +
                        std::to_string(static_cast<int>(matrix[3].z)));
    }
    static inline std::vector<std::string> s_log;
};

class ovDeferredRenderControlTest : public spTest::MeshFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        MeshFixture::SetUp();
        MakeSceneView();
        LoggingNode::s_log.clear();
    }
    void TearDown() override
    {
        DeleteSceneView();
        MeshFixture::TearDown();
    }
    // A deferred node at the position, in the scene.
    LoggingNode* Deferred(const char* name, const mlVector3D& position)
    {
        auto* node = new LoggingNode(name);
        node->SetPosition(position);
        node->SetCullBehaviour(new ovDeferredRenderBehaviour, spSceneNodeBehaviourUsage_Owned);
        node->SetParent(m_scene, spSceneNode::c_first);
        return node;
    }
    static ovDeferredRenderBehaviour& Behaviour(spSceneNode& node)
    {
        return static_cast<ovDeferredRenderBehaviour&>(*node.GetCullBehaviour());
    }
};

TEST_F(ovDeferredRenderControlTest, VisibleNodesAreDrawnOnceByTheControlInCreationOrder)
{
    auto* control = new ovDeferredRenderControl;
    EXPECT_EQ(ovDeferredRenderControl::GetInstance(), control);
    control->SetParent(m_scene);
    // b is made second but stands first in the scene.
    LoggingNode* a = Deferred("a", mlVector3D(0, 0, 0));
    LoggingNode* b = Deferred("b", mlVector3D(10, 0, 5));
    LoggingNode* plain = new LoggingNode("plain");
    plain->SetParent(m_scene);
    b->SetParent(m_scene, spSceneNode::c_first);
    auto* child = new LoggingNode("child");
    child->SetParent(b);

    m_display->Render();
    // Scene order b (its child), a, camera, control, plain: the deferred nodes are drawn where the
    // control stands, a first. The camera at (-50, 0, 0) looks along +x: camera depth is x + 50.
    EXPECT_EQ(LoggingNode::s_log, (std::vector<std::string>{"child 0 60", "a 0 50", "b 0 60", "plain 0 50"}));
    EXPECT_TRUE(Behaviour(*a).OnScreenLastFrame());
    EXPECT_FALSE(Behaviour(*a).IsRenderPending());

    // Off screen: not drawn, and not on screen last frame.
    a->SetPosition(mlVector3D(-100, 0, 0));
    LoggingNode::s_log.clear();
    m_display->Render();
    EXPECT_EQ(LoggingNode::s_log, (std::vector<std::string>{"child 0 60", "b 0 60", "plain 0 50"}));
    EXPECT_FALSE(Behaviour(*a).OnScreenLastFrame());
    EXPECT_TRUE(Behaviour(*b).OnScreenLastFrame());
    delete control;
    EXPECT_EQ(ovDeferredRenderControl::GetInstance(), nullptr);
}

TEST_F(ovDeferredRenderControlTest, RegistrationFollowsTheControlThatWasJoined)
{
    auto* none = new ovDeferredRenderBehaviour;
    EXPECT_FALSE(none->IsRegistered());

    ovDeferredRenderControl first;
    auto* a = new ovDeferredRenderBehaviour;
    auto* b = new ovDeferredRenderBehaviour;
    auto* c = new ovDeferredRenderBehaviour;
    delete b;
    EXPECT_EQ(first.GetBehaviours(), (std::vector<ovDeferredRenderBehaviour*>{a, c}));

    // A later control becomes the instance; the earlier one's going leaves it in place.
    auto* second = new ovDeferredRenderControl;
    std::unique_ptr<spSceneNodeBehaviour> clone(a->Clone());
    EXPECT_EQ(second->GetBehaviours().size(), 1u);
    delete a; // leaves the first control's list, not the second's
    EXPECT_EQ(first.GetBehaviours(), std::vector<ovDeferredRenderBehaviour*>{c});
    EXPECT_EQ(second->GetBehaviours().size(), 1u);
    {
        ovDeferredRenderControl third;
    }
    EXPECT_EQ(ovDeferredRenderControl::GetInstance(), nullptr);
    delete second;
    // Its behaviour outlived it and now belongs to no list.
    EXPECT_FALSE(static_cast<ovDeferredRenderBehaviour&>(*clone).IsRegistered());
    delete c;
    delete none;
}

TEST_F(ovDeferredRenderControlTest, OnlyADrawResultIsDeferred)
{
    ovDeferredRenderControl control;
    ovDeferredRenderBehaviour behaviour;
    using Result = spSceneNodeCullBehaviour::CullResult;
    EXPECT_EQ(behaviour.PostCull(Result::CullResult_Skip), Result::CullResult_Skip);
    EXPECT_FALSE(behaviour.IsRenderPending());
    EXPECT_EQ(behaviour.PostCull(Result::CullResult_Drop), Result::CullResult_Drop);
    EXPECT_EQ(behaviour.PostCull(Result::CullResult_Draw), Result::CullResult_Skip);
    EXPECT_TRUE(behaviour.IsRenderPending());
    // Not attached to a node: the control does not draw it, yet rolls its flags over.
    control.Render();
    EXPECT_FALSE(behaviour.IsRenderPending());
    EXPECT_TRUE(behaviour.OnScreenLastFrame());
}

struct PassCase
{
    int m_elements, m_passCount, m_index;
    int m_pass, m_begin, m_end;
};

TEST_F(ovDeferredRenderControlTest, RenderPassRanges)
{
    const PassCase cases[] = {
        {6, 3, 5, 2, 4, 6}, {6, 3, 1, 0, 0, 2},
        {6, 2, 4, 1, 3, 6}, {6, 0, 4, 0, 0, 0}, // no passes: no division
        {2, 3, 1, 0, 0, 0},                     // fewer elements than passes
        {6, 3, 7, 3, 6, 6},                     // a pass past the last: an empty range at the end
    };
    for (const PassCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_elements << " elements, " << c.m_passCount << " passes");
        std::unique_ptr<spMeshSurface> surface(
            ovTest::EdgeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                             std::vector<ovTest::EdgeMeshFaces>(c.m_elements, ovTest::List({0, 1, 2}))));
        EXPECT_EQ(ovRenderPassOfElement(*surface, c.m_index, c.m_passCount), c.m_pass);
        EXPECT_EQ(ovRenderPassBegin(*surface, c.m_pass, c.m_passCount), c.m_begin);
        EXPECT_EQ(ovRenderPassEnd(*surface, c.m_pass, c.m_passCount), c.m_end);
    }
}

TEST_F(ovDeferredRenderControlTest, DuplicatingAndRemovingElements)
{
    std::unique_ptr<spMeshSurface> surface(ovTest::EdgeMesh(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {ovTest::List({0, 1, 2}), ovTest::List({2, 1, 0, 0, 1, 2})}));
    surface->GetElement(0).GetSurfaceProperties()->GetRenderStateGroup().SetPixelBlend(4);
    const bool placeholders[] = {false, true};
    ovDuplicateLeadingElements(*surface, 2, placeholders);
    ASSERT_EQ(surface->GetElementCount(), 4);
    const spMeshElement& copy = surface->GetElement(2);
    ASSERT_NE(copy.GetFaceSet(), nullptr);
    EXPECT_NE(copy.GetFaceSet(), surface->GetElement(0).GetFaceSet());
    EXPECT_EQ(copy.GetFaceSet()->GetIndexCount(), 3);
    EXPECT_EQ(copy.GetSurfaceProperties()->GetRenderStateGroup().GetPixelBlend(), 4);
    EXPECT_EQ(surface->GetElement(3).GetFaceSet(), nullptr);
    EXPECT_EQ(surface->GetElement(3).GetSurfaceProperties()->GetRenderStateGroup().GetPixelBlend(), 0);
    EXPECT_EQ(ovRenderPassOfElement(*surface, 3, 2), 1);

    // Without flags every element is copied; a count past the elements copies each once.
    ovDuplicateLeadingElements(*surface, 9, nullptr);
    EXPECT_EQ(surface->GetElementCount(), 8);
    ovRemoveTrailingElements(*surface, 5);
    EXPECT_EQ(surface->GetElementCount(), 3);
    EXPECT_EQ(surface->GetElement(2).GetFaceSet()->GetIndexCount(), 3);
    ovRemoveTrailingElements(*surface, 9);
    EXPECT_EQ(surface->GetElementCount(), 0);
}

} // namespace
