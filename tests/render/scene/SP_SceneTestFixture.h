#pragma once
// Scene tests run with the node factory started and the library's classes registered, and check
// that every node they make is gone again.

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

namespace spTest
{

class SceneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
    }
    void TearDown() override { spSceneNodeFactory::Shutdown(); }
};

// A chain of named nodes: names[0] is the root, each next one the last child of the one before.
inline spSceneNode* MakeNode(const char* name, spSceneNode* parent = nullptr)
{
    spSceneNode* node = new spSceneNode;
    node->SetName(name);
    if (parent != nullptr)
        node->SetParent(parent, spSceneNode::c_last);
    return node;
}

} // namespace spTest
