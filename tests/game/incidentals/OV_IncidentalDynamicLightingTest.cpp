// The dynamic-lighting cull: an object within its level of detail's distance (exactly at it too) is
// culled inside the next switcher of the pool, which brackets its entries with the creatures' domain
// sampled at the object and is switched off when nothing was drawn; farther ones use none, the 129th
// drawn goes without one, the shared node ends lifted by a hair, and an object with nothing to draw is
// not drawn.

#include "game/incidentals/OV_IncidentalCullLogic_DynamicLighting.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_RenderingInfo.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/core/OV_CollisionManager.h"

#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneTraversal.h"

#include <gtest/gtest.h>

#include <memory>

namespace incidentalDynamicLightingTest
{

// A node that draws itself into the list of the index while a sphere of radius 1 round it is in view.
spSceneNode* Drawable(int list = 0)
{
    auto* node = new spSceneNode;
    node->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
    node->SetBoundingVolumeTree(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
    node->SetDisplayListIndex(list);
    node->SetAttribute(spSceneNodeAttribute_Visible, true);
    return node;
}

// The camera at the origin looking along +z of the traversal's identity matrix; LOD 0 reaches 20.
class ovIncidentalDynamicLightingTest : public testing::Test, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        spSceneNodeFactory::Startup();
        ovCollisionManager::Startup();
        MakeSceneView();
        m_camera->SetPosition(mlVector3D(0, 0, 0));
        m_logic = new ovIncidentalCullLogic_DynamicLighting("DynamicLighting");
        m_scene.LogicSet().AddCullLogic(*m_logic);
        m_scene.SetClipDistanceForLOD(0, 20.0f);
        ovIncidentalPrototype lamp;
        lamp.SetName("lamp");
        lamp.m_scene = Drawable();
        m_scene.Prototypes().Add(lamp);
        m_info = std::make_unique<spSceneTraversalInfo>(m_lists, 2, m_viewport, 0, 0, *m_camera);
        m_info->PushMatrix(mlMatrix3x4Identity);
    }
    void TearDown() override
    {
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        m_scene.DestroyAllObjects();
        DeleteSceneView();
        ovCollisionManager::Shutdown();
        spSceneNodeFactory::Shutdown();
    }

    ovIncidentalObject& Place(const mlVector3D& at, int prototype = 0)
    {
        ovIncidentalObject& object = *m_scene.CreateObject(true);
        object.m_prototypeIndex = prototype;
        object.m_transform.SetTranslation(at);
        ovIncidentalUtil::ApplyCullLogic(object, m_scene, 0, true);
        return object;
    }
    // One frame's cull of the scene (the logic's BeginFrame first).
    void Cull()
    {
        m_first.Clear();
        m_second.Clear();
        ovRenderingInfo rendering(*m_display, nullptr, 0);
        spSceneTraversalInfo::SetTraversalInfo(m_info.get());
        m_scene.Cull();
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
    }
    // Whether the switcher pushes its domain when drawn.
    static bool Switches(ovDynamicLightingDomainSwitcher& switcher)
    {
        ovDynamicLightingControl control;
        switcher.PreRenderTree();
        const bool pushed = control.GetStackDepth() == 1;
        switcher.PostRenderTree();
        return pushed;
    }

    ovIncidentalScene m_scene{false};
    ovIncidentalCullLogic_DynamicLighting* m_logic = nullptr;
    spDisplayListPerNode m_first{512};
    spDisplayListPerNode m_second{16};
    spDisplayList* m_lists[2] = {&m_first, &m_second};
    std::unique_ptr<spSceneTraversalInfo> m_info;
};

} // namespace incidentalDynamicLightingTest

using namespace incidentalDynamicLightingTest;

TEST_F(ovIncidentalDynamicLightingTest, SwitchersBracketTheDrawnObjectsInOrderAndFarOnesUseNone)
{
    // At exactly 20 it is culled and drawn; just beyond, rejected although its sphere would show.
    ovIncidentalObject& first = Place(mlVector3D(0, 0, 10));
    ovIncidentalObject& beyond = Place(mlVector3D(0, 0, 20.05f));
    ovIncidentalObject& atDistance = Place(mlVector3D(0, 0, 20));
    Cull();
    EXPECT_EQ(first.m_visibility, 1);
    EXPECT_EQ(beyond.m_visibility, 2);
    EXPECT_EQ(atDistance.m_visibility, 1);
    EXPECT_EQ(m_logic->GetSwitchersUsed(), 2);

    // Switcher, node, switcher for each drawn one, then the scene itself.
    ovDynamicLightingDomainSwitcher* zero = m_logic->GetSwitcher(0);
    ovDynamicLightingDomainSwitcher* one = m_logic->GetSwitcher(1);
    spSceneNode* lamp = m_scene.Prototype(0)->m_scene;
    const spSceneNode* expected[] = {zero, lamp, zero, one, lamp, one, &m_scene};
    ASSERT_EQ(m_first.GetNodeCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(m_first.GetEntry(i).m_node, expected[i]) << i;
    EXPECT_EQ(ovTest::Text(zero->GetSample().m_position), ovTest::Text(mlVector3D(0, 0, 10)));
    EXPECT_EQ(ovTest::Text(one->GetSample().m_position), ovTest::Text(mlVector3D(0, 0, 20)));
    EXPECT_EQ(zero->GetSample().m_overrideCode, 0);
    EXPECT_TRUE(Switches(*zero));
    // The shared node is put back lifted by a hair, not freed to the identity.
    const mlTransform* own = lamp->GetLocalToParentTransform();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ovTest::Text(own->GetTranslation()), ovTest::Text(mlVector3D(0, 0, 1.0e-5f)));

    // The next frame hands them out from the first again.
    ovIncidentalUtil::DecommissionObject(first, m_scene);
    Cull();
    EXPECT_EQ(m_logic->GetSwitchersUsed(), 1);
    EXPECT_EQ(ovTest::Text(zero->GetSample().m_position), ovTest::Text(mlVector3D(0, 0, 20)));
}

TEST_F(ovIncidentalDynamicLightingTest, TheObjectBeyondThePoolIsDrawnWithoutASwitcher)
{
    for (int i = 0; i <= ovIncidentalCullLogic_DynamicLighting::c_switcherCount; ++i)
        Place(mlVector3D(0, 0, 10));
    Cull();
    EXPECT_EQ(m_logic->GetSwitchersUsed(), 128);
    for (int i = 0; i <= 128; ++i)
        EXPECT_EQ(m_scene.Object(i)->m_visibility, 1) << i;
    // 128 bracketed, the last bare, and the scene.
    ASSERT_EQ(m_first.GetNodeCount(), 128 * 3 + 1 + 1);
    EXPECT_EQ(m_first.GetEntry(128 * 3).m_node, m_scene.Prototype(0)->m_scene);
}

TEST_F(ovIncidentalDynamicLightingTest, AnObjectThatDrawsNothingIsNotDrawnAndItsSwitcherIsOff)
{
    ovIncidentalPrototype elsewhere;
    elsewhere.SetName("elsewhere");
    elsewhere.m_scene = Drawable(1);
    m_scene.Prototypes().Add(elsewhere);
    // Drawn into the second list only, and with no node at all.
    ovIncidentalObject& hidden = Place(mlVector3D(0, 0, 10), 1);
    ovIncidentalObject& bare = Place(mlVector3D(0, 0, 10), -1);
    Cull();
    EXPECT_EQ(hidden.m_visibility, 2);
    EXPECT_EQ(bare.m_visibility, 2);
    EXPECT_EQ(m_logic->GetSwitchersUsed(), 1);
    // The switcher brackets the node in its own list, switched off.
    ASSERT_EQ(m_second.GetNodeCount(), 3);
    EXPECT_EQ(m_second.GetEntry(0).m_node, m_logic->GetSwitcher(0));
    EXPECT_EQ(m_second.GetEntry(2).m_node, m_logic->GetSwitcher(0));
    EXPECT_FALSE(Switches(*m_logic->GetSwitcher(0)));
}

TEST_F(ovIncidentalDynamicLightingTest, WithoutTheRenderingInfoItsCullIsFatal)
{
    Place(mlVector3D(0, 0, 10));
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            spSceneTraversalInfo::SetTraversalInfo(m_info.get());
            m_scene.Cull();
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}
