// The box collision logic and the normal cull logic: the box over the prototype's bounds (a point
// widened, a flat box kept) and its entity; the cull through the actor, the prototype's shared tree or
// the object's own node, against the level-of-detail distance, counted in the first display list only.

#include "game/incidentals/OV_IncidentalCollisionLogic_Box.h"
#include "game/incidentals/OV_IncidentalCullLogic_Normal.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/game/support/OV_RecordingIncidentals.h"

#include "game/core/OV_CollisionManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelBox.h"
#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneTraversal.h"

#include <gtest/gtest.h>

#include <memory>

namespace incidentalBoxNormalTest
{

// A node that draws itself into the list of the index while a sphere of radius 1 round it is in view.
spSceneNode* Drawable(int list = 0)
{
    // The node comes back as a raw pointer, so the caller must hand it on to a prototype as its
    // tree or keep it in an owner of its own.
    auto* node = new spSceneNode;
    node->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
    node->SetBoundingVolumeTree(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
    node->SetDisplayListIndex(list);
    node->SetAttribute(spSceneNodeAttribute_Visible, true);
    return node;
}

// Each test adds prototypes, places objects that use them, runs one cull pass and then reads the
// objects' visibility, the node counts of the two display lists and the flags of the collision
// entities. The scene, camera, viewport and lists are built anew for each test.
class ovIncidentalBoxNormalTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The collision manager is up before any object gets a box and goes down in TearDown only
        // after the objects are destroyed, so no collision entity outlives it.
        ovCollisionManager::Startup();
        // Place finds the logics by these names, "Normal" and "Box", so a name changed here must
        // change there too.
        m_scene.LogicSet().AddCullLogic(*new ovIncidentalCullLogic_Normal("Normal"));
        m_scene.LogicSet().AddCollisionLogic(*new ovIncidentalCollisionLogic_Box("Box"));
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        // The 2 is the length of m_lists: a node with display list index 0 lands in m_first, one
        // with index 1 in m_second.
        m_info = std::make_unique<spSceneTraversalInfo>(m_lists, 2, m_viewport, 0, 0, m_camera);
        m_info->PushMatrix(mlMatrix3x4Identity);
    }
    void TearDown() override
    {
        // The current traversal info is a static pointer while m_info dies with the fixture, so
        // the pointer must not be left set.
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        m_scene.DestroyAllObjects();
        ovCollisionManager::Shutdown();
    }

    int AddPrototype(const char* name, const mlVector3D& minimum, const mlVector3D& maximum, spSceneNode* tree)
    {
        ovIncidentalPrototype prototype;
        prototype.SetName(name);
        prototype.m_boundingBox = spBoundingBox(minimum, maximum);
        prototype.m_scene = tree;
        m_scene.Prototypes().Add(prototype);
        // The new prototype's index is the last one, which holds because Add puts it at the end.
        return m_scene.PrototypeCount() - 1;
    }

    // An active object of the prototype at the place with the normal cull and, when boxed, the box.
    ovIncidentalObject& Place(int prototype, const mlVector3D& at, bool boxed = false, int lod = 0)
    {
        // Tests hold the returned references while they place more objects, so this relies on
        // objects keeping their addresses as the scene fills. A prototype index of -1 stands for
        // no prototype.
        ovIncidentalObject& object = *m_scene.CreateObject(true);
        object.m_prototypeIndex = prototype;
        object.m_transform.SetTranslation(at);
        object.m_body.SetPosition(at);
        object.m_lodIndex = lod;
        ovIncidentalUtil::ApplyCullLogic(object, m_scene, "Normal", true);
        if (boxed)
            ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_Collision, "Box", true);
        return object;
    }

    void Cull()
    {
        // Both lists are emptied first, so the node counts a test reads belong to this pass alone.
        m_first.Clear();
        m_second.Clear();
        spSceneTraversalInfo::SetTraversalInfo(m_info.get());
        m_scene.Cull();
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
    }

    ovIncidentalScene m_scene{false};
    spCamera m_camera;
    spViewport m_viewport;
    spDisplayListPerNode m_first{16};
    spDisplayListPerNode m_second{16};
    spDisplayList* m_lists[2] = {&m_first, &m_second};
    // Built in SetUp from the lists, viewport and camera above; declared last, it is destroyed
    // before them.
    std::unique_ptr<spSceneTraversalInfo> m_info;
};

} // namespace incidentalBoxNormalTest

using namespace incidentalBoxNormalTest;

TEST_F(ovIncidentalBoxNormalTest, TheBoxCoversThePrototypeAPointIsWidenedAndAFlatBoxKept)
{
    struct Case
    {
        mlVector3D minimum, maximum;
        bool prototype;
        mlVector3D boxMin, boxMax;
    };
    // The second case is a point at (2, 2, 2), yet its box runs from -0.01 to 0.01 about the
    // origin: the point's own place is dropped. The third is flat in z only and keeps its zero
    // thickness. The last has no prototype, so its bounds go unused and the box falls back to -1
    // to 1 on each axis.
    const Case cases[] = {
        {{-1, -2, 0}, {1, 2, 3}, true, {-1, -2, 0}, {1, 2, 3}},
        {{2, 2, 2}, {2, 2, 2}, true, {-0.01f, -0.01f, -0.01f}, {0.01f, 0.01f, 0.01f}},
        {{-1, -1, 0}, {1, 1, 0}, true, {-1, -1, 0}, {1, 1, 0}},
        {{0, 0, 0}, {0, 0, 0}, false, {-1, -1, -1}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        const int prototype = c.prototype ? AddPrototype("box", c.minimum, c.maximum, nullptr) : -1;
        ovIncidentalObject& object = Place(prototype, mlVector3D(0, 0, 0), true);
        ASSERT_NE(object.m_collisionModel, nullptr);
        mlVector3D low, high;
        static_cast<plCollisionModelBox*>(object.m_collisionModel)->GetMinMaxCorners(low, high);
        for (int axis = 0; axis < 3; ++axis)
        {
            // Indexing from the address of x relies on x, y and z lying next to each other in the
            // vector.
            EXPECT_FLOAT_EQ((&low.x)[axis], (&c.boxMin.x)[axis]) << axis;
            EXPECT_FLOAT_EQ((&high.x)[axis], (&c.boxMax.x)[axis]) << axis;
        }
        ASSERT_NE(object.m_collisionModelPath, nullptr);
        ASSERT_NE(object.m_collisionEntity, nullptr);
        EXPECT_NE(object.m_collisionEntity->GetFlags() & plCollisionEntity::Flag_Stationary, 0);
        EXPECT_EQ(object.m_collisionEntity->GetMaterial(), plCollisionManager::GetMaterial("IncidentalBox"));
        EXPECT_FLOAT_EQ(object.m_collisionEntity->GetTorqueAttenuation(), 0.3f);
        // Taken away: nothing left, so the slot can be reused.
        ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_Collision, -1, true);
        EXPECT_EQ(object.m_collisionModel, nullptr);
        EXPECT_EQ(object.m_collisionModelPath, nullptr);
        EXPECT_EQ(object.m_collisionEntity, nullptr);
        ovIncidentalUtil::DecommissionObject(object, m_scene);
    }
}

TEST_F(ovIncidentalBoxNormalTest, BeyondItsLevelOfDetailDistanceAnObjectIsNotDrawnAndItsEntityIsOff)
{
    // An object's level of detail picks its distance: at 10 units level 0 is inside 20, at 50 it
    // is beyond, while level 1 at the same 50 is still inside 100.
    m_scene.SetClipDistanceForLOD(0, 20.0f);
    m_scene.SetClipDistanceForLOD(1, 100.0f);
    // One tree serves all three objects, so the same node can enter the first list more than once
    // in a pass.
    const int crate = AddPrototype("crate", mlVector3D(-1, -1, -1), mlVector3D(1, 1, 1), Drawable());
    ovIncidentalObject& near = Place(crate, mlVector3D(0, 0, 10), true);
    ovIncidentalObject& far = Place(crate, mlVector3D(0, 0, 50), true);
    ovIncidentalObject& farButCoarse = Place(crate, mlVector3D(0, 0, 50), true, 1);
    Cull();
    // A visibility of 1 means drawn in the last pass, 2 means culled.
    EXPECT_EQ(near.m_visibility, 1);
    EXPECT_EQ(far.m_visibility, 2);
    EXPECT_EQ(farButCoarse.m_visibility, 1);
    // The two drawn, and the scene node itself.
    EXPECT_EQ(m_first.GetNodeCount(), 3);
    EXPECT_EQ(near.m_collisionEntity->GetFlags() & plCollisionEntity::Flag_Invisible, 0);
    EXPECT_NE(far.m_collisionEntity->GetFlags() & plCollisionEntity::Flag_Invisible, 0);
    // The shared tree is left lifted by a hair, not at the identity.
    const mlTransform* own = m_scene.Prototype(crate)->m_scene->GetLocalToParentTransform();
    // Had an object's placement stayed in the shared tree, z would read 10 or 50 here.
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ovTest::Text(own->GetTranslation()), ovTest::Text(mlVector3D(0, 0, 1.0e-5f)));
}

TEST_F(ovIncidentalBoxNormalTest, TheActorTheOwnNodeOrNothingIsCulledAndOnlyTheFirstListCounts)
{
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    // A tree with animation: the actor is culled, not the prototype's tree.
    spSceneNode* animated = Drawable();
    static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance())->SetParent(animated);
    (new bkAnimationSourceSet)->SetParent(animated);
    const int withActor = AddPrototype("animated", mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), animated);
    ovIncidentalObject& acting = Place(withActor, mlVector3D(0, 0, 10));
    ovIncidentalUtil::CreateAnimationActor(acting, m_scene, -1);
    ASSERT_NE(acting.m_animationActor, nullptr);
    // The actor gets its own volume and visibility, and the prototype's tree is then hidden, so a
    // result of 1 for this object can only come from the actor.
    acting.m_animationActor->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
    acting.m_animationActor->SetAttribute(spSceneNodeAttribute_Visible, true);
    animated->SetAttribute(spSceneNodeAttribute_Visible, false);

    // Drawn into the second list only: not drawn.
    const int elsewhere = AddPrototype("elsewhere", mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), Drawable(1));
    ovIncidentalObject& second = Place(elsewhere, mlVector3D(0, 0, 10));
    // No prototype: its own node; nothing at all: not drawn.
    std::unique_ptr<spSceneNode> ownNode(Drawable());
    ovIncidentalObject& own = Place(-1, mlVector3D(0, 0, 10));
    // The object only borrows the node; ownNode releases it at the end of the test, after the
    // objects are gone.
    own.m_sceneNode = ownNode.get();
    ovIncidentalObject& bare = Place(-1, mlVector3D(0, 0, 10));

    Cull();
    EXPECT_EQ(acting.m_visibility, 1);
    EXPECT_EQ(second.m_visibility, 2);
    // The count of 1 shows that the node really was drawn into the second list, so the 2 above
    // comes from the choice of list and not from the node being out of view.
    EXPECT_EQ(m_second.GetNodeCount(), 1);
    EXPECT_EQ(own.m_visibility, 1);
    EXPECT_EQ(bare.m_visibility, 2);
    // The objects go before the factory shuts down, so TearDown's own call finds none left.
    m_scene.DestroyAllObjects();
    spSceneNodeFactory::Shutdown();
}
