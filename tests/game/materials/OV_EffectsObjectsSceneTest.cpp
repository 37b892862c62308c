/*
 * Builds a small node tree by hand and checks what the effects scene collects from it by name
 * prefix, and how its lookups by name, occurrence and pair behave.
 */
#include "game/materials/OV_EffectsObjectsScene.h"

#include "tests/game/support/OV_TestLevelFiles.h"

#include "render/scene/SP_Light.h"

#include <gtest/gtest.h>

namespace
{

using ovTest::MakeNode;

TEST(ovEffectsObjectsSceneTest, NamesIndicesLevelsAndPairs)
{
    spSceneNode root;
    // A parent named L3 gives its child level 3. The L12 node further down is a mere sibling, so
    // the firestart nodes stay at level 0.
    spSceneNode* group = MakeNode("L3", &root);
    MakeNode("fx_surfacefog_2", group)->SetPosition(mlVector3D(1.0f, 0.0f, 0.0f));
    MakeNode("FX_firestart_1", &root);
    MakeNode("FX_firestart_2", &root);
    MakeNode("FX_firestart_4", &root)->SetPosition(mlVector3D(0.0f, 4.0f, 0.0f));
    MakeNode("FX_FireEnd_4", &root)->SetPosition(mlVector3D(0.0f, 5.0f, 0.0f));
    MakeNode("FX_fireend_1", &root);
    MakeNode<spLightSoftImage>("FX_lamp", &root);
    MakeNode("L12", &root);
    MakeNode("lamp_post", &root);

    const ovEffectsObjectsScene scene(root, "FX_");
    ASSERT_EQ(scene.GetObjects().size(), 7u);
    // The number is the occurrence among matches, not the suffix in the node's name: occurrence 0
    // finds the node ending in 2. Case is ignored.
    const ovEffectsObject* fog = scene.FindObject("SurfaceFog", 0);
    EXPECT_EQ(fog->m_name, "surfacefog");
    EXPECT_EQ(fog->m_index, 2);
    EXPECT_EQ(fog->m_level, 3);
    EXPECT_EQ(fog->m_transform.m_translation.x, 1.0f);
    EXPECT_EQ(scene.FindObject("firestart", 0)->m_level, 0);
    EXPECT_EQ(scene.FindObject("SurfaceFog", 1), &scene.GetNullObject());
    // A missing object yields a far-off position rather than the origin.
    EXPECT_EQ(scene.FindObjectPosition("tyrefire", 0).x, 100000.0f);
    EXPECT_EQ(scene.GetSoftLightSet().size(), 1u);

    // Pairs by index; a start without an end is skipped.
    const ovEffectsObject* a = nullptr;
    const ovEffectsObject* b = nullptr;
    ASSERT_TRUE(scene.FindConnectedObjects("firestart", "fireend", a, b, 0));
    EXPECT_EQ(a->m_index, 1);
    EXPECT_EQ(b->m_index, 1);
    ASSERT_TRUE(scene.FindConnectedObjects("firestart", "fireend", a, b, 1));
    EXPECT_EQ(a->m_transform.m_translation.y, 4.0f);
    EXPECT_EQ(b->m_transform.m_translation.y, 5.0f);
    EXPECT_FALSE(scene.FindConnectedObjects("firestart", "fireend", a, b, 2));
    // A failed search clears the pointers left by the previous call.
    EXPECT_EQ(a, nullptr);
}

} // namespace
