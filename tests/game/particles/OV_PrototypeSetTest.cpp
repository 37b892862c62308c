/*
 * Builds small scene trees whose instances place shared, nested and self-placing prototypes, then
 * checks what a gather from the root records. Place hangs a new instance under a parent, the set
 * walks the tree, and its references are compared by prototype and count. Entries stand in the
 * order the walk first meets them, so a prototype nested in another comes right after it and
 * before later siblings.
 */
#include "game/particles/OV_PrototypeSet.h"

#include "render/scene/SP_SceneNodeInstance.h"

#include <gtest/gtest.h>

namespace
{

spSceneNodeInstance* Place(spSceneNodePrototype* prototype, spSceneNode& parent)
{
    auto* instance = new spSceneNodeInstance(prototype, 0);
    instance->SetParent(&parent);
    return instance;
}

TEST(ovPrototypeSetTest, CountsSharedPrototypesAndFollowsNestedOnes)
{
    auto* inner = new spSceneNodePrototype(new spSceneNode);
    auto* outerRoot = new spSceneNode;
    Place(inner, *outerRoot);
    auto* outer = new spSceneNodePrototype(outerRoot);
    auto* lone = new spSceneNodePrototype(new spSceneNode);

    spSceneNode tree;
    Place(outer, tree);
    spSceneNode* group = new spSceneNode;
    group->SetParent(&tree);
    Place(outer, *group);
    Place(lone, tree);

    ovPrototypeSet set;
    set.Gather(tree);
    ASSERT_EQ(set.GetCount(), 3);
    EXPECT_EQ(set.GetReferences()[0].m_prototype, outer);
    EXPECT_EQ(set.GetReferences()[0].m_count, 2);
    // Although outer is placed twice, its content is entered only once, so the single inner
    // placement counts 1 and not 2.
    EXPECT_EQ(set.GetReferences()[1].m_prototype, inner);
    EXPECT_EQ(set.GetReferences()[1].m_count, 1);
    EXPECT_EQ(set.GetReferences()[2].m_prototype, lone);

    // Appending keeps both orders and merges nothing; a set added to itself is unchanged.
    ovPrototypeSet other;
    other.Add(*lone);
    other.Add(*inner);
    other += set;
    ASSERT_EQ(other.GetCount(), 5);
    EXPECT_EQ(other.GetPrototype(0), lone);
    EXPECT_EQ(other.GetPrototype(1), inner);
    EXPECT_EQ(other.GetPrototype(2), outer);
    EXPECT_EQ(other.GetPrototype(4), lone);
    other += other;
    EXPECT_EQ(other.GetCount(), 5);
}

TEST(ovPrototypeSetTest, APrototypeThatPlacesItselfIsCountedNotFollowedForever)
{
    auto* root = new spSceneNode;
    auto* prototype = new spSceneNodePrototype(root);
    spSceneNode tree;
    Place(prototype, tree);
    Place(prototype, *root);
    ovPrototypeSet set;
    set.Gather(tree);
    ASSERT_EQ(set.GetCount(), 1);
    // One placement stands in the tree and one under the prototype's own root: 2 uses, one entry.
    EXPECT_EQ(set.GetReferences()[0].m_count, 2);
    // The self-reference keeps the prototype alive: break it before the tree goes.
    delete root->GetFirstChild();
}

} // namespace
