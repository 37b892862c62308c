#pragma once
// Glass walls as BSP trees for the glass tests: rows of upright leaves in the plane x = 0 (each one
// unit wide and two high, from y = first) chained in order, one row as the whole tree or two rows
// on either side of a node, with element 0 glass and element 1 plain.

#include "game/incidentals/OV_GlassPanelSet.h"

#include "tests/render/extras/SP_GBSPTestTrees.h"

#include "render/extras/gbsp/SP_GBSPTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace ovTest
{

// count leaves from leaf index firstLeaf (0-based), the chain running through them; each size wide
// and twice as high.
inline std::vector<spxGBSPLeaf> GlassRow(int count, float first, int firstLeaf, int element = 0, float size = 1.0f)
{
    std::vector<spxGBSPLeaf> leaves;
    for (int i = 0; i < count; ++i)
    {
        const int chain = i + 1 < count ? -(firstLeaf + i + 2) : 0;
        const float y = first + size * static_cast<float>(i);
        leaves.push_back(spTest::Wall(0.0f, y, 0.0f, y + size, 2.0f * size, chain, element));
    }
    return leaves;
}

// Element 0 marked glass, element 1 left plain.
inline void MarkGlass(spxGBSPTree& tree)
{
    tree.GetElement(0)->SetAttribute(c_ovSurfaceAttributeGlass, true);
}

// One row of count glass leaves from y = 0, leaf 0 the root.
inline void BuildGlassRow(spxGBSPTree& tree, int count)
{
    const std::vector<spxGBSPLeaf> leaves = GlassRow(count, 0.0f, 0);
    EXPECT_TRUE(tree.Build(nullptr, 0, leaves.data(), count, -1, 2));
    MarkGlass(tree);
}

// Two rows under a node: first leaves 0 to count - 1 from y = 0, then as many from y = 10 × size.
inline void BuildTwoGlassRows(spxGBSPTree& tree, int count, float size = 1.0f)
{
    std::vector<spxGBSPLeaf> leaves = GlassRow(count, 0.0f, 0, 0, size);
    const std::vector<spxGBSPLeaf> second = GlassRow(count, 10.0f * size, count, 0, size);
    leaves.insert(leaves.end(), second.begin(), second.end());
    const spxGBSPNode node = spTest::Node(mlVector4D(0, 1, 0, 5.0f * size), -(count + 1), -1);
    EXPECT_TRUE(tree.Build(&node, 1, leaves.data(), static_cast<int>(leaves.size()), 1, 2));
    MarkGlass(tree);
}

} // namespace ovTest
