// The dynamic-lighting cull: an object within its level of detail's distance (exactly at it too) is
// culled inside the next switcher of the pool, which brackets its entries with the creatures' domain
// sampled at the object and is switched off when nothing was drawn; farther ones use none, the 129th
// drawn goes without one, the shared node ends lifted by a hair, and an object with nothing to draw is
// not drawn. Drawn through a scene display, the console device and the whole hardware model, an object
// beside a point light of the creatures' domain shows brighter than under the normal cull.

#include "game/incidentals/OV_IncidentalCullLogic_DynamicLighting.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_RenderingInfo.h"

#include "tests/game/support/OV_ConsoleGeometrySets.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalCullLogic_Normal.h"
#include "game/materials/OV_IrradianceDatabase.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_ShaderUtil.h"

#include "render/device/ps2/SP_Shader_Lighting.h"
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

constexpr uint16_t c_squareIndices[6] = {0, 1, 2, 2, 1, 3};

// Once the device is up: a square 3 wide in the plane x = 0 facing -x, lit by the quadric response at
// its normals as a model set up for dynamic lighting is.
spMeshSurface* LitSquare()
{
    spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(
        4, spVertexSet::Position | spVertexSet::Normal | spVertexSet::Color | spVertexSet::DirectNormals);
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < 4; ++i)
        {
            group.m_position[i] = mlVector3D(0.0f, (i & 1) != 0 ? 1.5f : -1.5f, (i >> 1) != 0 ? 1.5f : -1.5f);
            group.m_normal[i] = mlVector3D(-1.0f, 0.0f, 0.0f);
            group.m_color[i] = spColorWhite;
        }
    }
    set->Unlock();
    spMeshSurface* mesh = ovTest::TriangleListMesh(set, c_squareIndices, 6);
    ovShaderUtil::ApplyToTree(*mesh, "DiffuseLightingQuadric", false, 0xFFFFFFFFu);
    return mesh;
}

// The camera at the origin looking along +z of the traversal's identity matrix (along +x when the
// display draws); LOD 0 reaches 20.
class ovIncidentalDynamicLightingTest : public spTest::PS2DrawingFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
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
        if (m_device != nullptr)
            StopDevice();
        DeleteSceneView();
        ovCollisionManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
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

TEST_F(ovIncidentalDynamicLightingTest, BesideACreaturesPointLightItIsDrawnBrighterThanUnderTheNormalCull)
{
    // Two signs 10 ahead of the camera at the origin; a grey point light of the creatures' domain, reach 6,
    // stands 3 in front of the left one and does not reach the right one.
    const mlVector3D left(10, -3, 0);
    const mlVector3D right(10, 3, 0);
    StartWithFormat(4);
    RegisterSceneNodeTypes();
    const ovTest::ConsoleGeometrySets geometrySets;
    const float step = ovGame::GetStepTime();
    ovGame::SetStepTime(1.0f / 30.0f);
    std::unique_ptr<gsPicture> pictures[2];
    {
        ovShaderUtil shaders;
        // The creatures' domain as the start-up phases leave it without a baked database.
        ovDynamicLightingControl control;
        ovInitialiseDynamicLighting_PhaseOne();
        control.SetIrradianceDatabase(ovDynamicLightingDomain_Creatures,
                                      ovCreateConstantIrradianceDatabase(ovDefaultLightingResponse()));
        ovCreatePointLightSource(ovDynamicLightingDomain_Creatures, 0, left + mlVector3D(-3, 0, 0),
                                 spColor(0.5f, 0.5f, 0.5f, 1.0f), 6.0f, 0.0f, 100.0f, 0.0f);
        control.Update();

        const char* culls[2] = {"Normal", "DynamicLighting"};
        for (int c = 0; c < 2; ++c)
        {
            auto* incidentals = new ovIncidentalScene(false);
            incidentals->SetParent(SceneView::m_scene);
            incidentals->LogicSet().AddCullLogic(*new ovIncidentalCullLogic_Normal("Normal"));
            incidentals->LogicSet().AddCullLogic(
                *new ovIncidentalCullLogic_DynamicLighting("DynamicLighting"));
            incidentals->SetClipDistanceForLOD(0, 20.0f);
            ovIncidentalPrototype sign;
            sign.SetName("sign");
            sign.m_scene = LitSquare();
            incidentals->Prototypes().Add(sign);
            incidentals->ReserveObjects(2);
            for (const mlVector3D& at : {left, right})
            {
                ovIncidentalObject& object = *incidentals->CreateObject(false);
                object.m_prototypeIndex = 0;
                object.m_transform.SetTranslation(at);
                ovIncidentalUtil::ApplyCullLogic(object, *incidentals, culls[c], true);
            }
            {
                ovRenderingInfo rendering(*m_display, nullptr, 0);
                m_device->SetRenderState(spRenderState_BackgroundColor, 0);
                // Each frame starts with the default response loaded, as the scenery drawn before leaves it.
                for (int frame = 0; frame < 2; ++frame)
                {
                    m_device->BeginFrame();
                    spShader_LightQuadric::SetResponse(ovDefaultLightingResponse());
                    m_display->Render();
                    if (frame == 0)
                        m_device->EndFrame();
                }
                ShowFrame();
                pictures[c] = Displayed();
                m_device->EndFrame();
            }
            EXPECT_EQ(incidentals->Object(0)->m_visibility, 1) << culls[c];
            EXPECT_EQ(incidentals->Object(1)->m_visibility, 1) << culls[c];
            incidentals->DestroyAllObjects();
            incidentals->SetParent(nullptr);
            delete incidentals;
        }
    }
    ovGame::SetStepTime(step);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();

    const auto brightness = [&](const gsPicture& picture, const mlVector3D& at)
    {
        mlVector2D screen;
        EXPECT_TRUE(m_display->TransformPointToScreen(at, screen));
        const uint32_t pixel = picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
        return static_cast<int>((pixel & 0xFF) + (pixel >> 8 & 0xFF) + (pixel >> 16 & 0xFF));
    };
    const int normalLeft = brightness(*pictures[0], left);
    const int normalRight = brightness(*pictures[0], right);
    const int litLeft = brightness(*pictures[1], left);
    const int litRight = brightness(*pictures[1], right);
    // Both drawn, under the normal cull alike.
    EXPECT_GT(normalLeft, 0);
    EXPECT_NEAR(normalLeft, normalRight, 6);
    // The light brightens the sign beside it; the one beyond its reach stays as the normal cull draws it.
    EXPECT_GT(litLeft, normalLeft + 150);
    EXPECT_NEAR(litRight, normalRight, 6);
    EXPECT_EQ(brightness(*pictures[1], mlVector3D(10, 0, 0)), 0);
}
