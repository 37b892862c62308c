/*
 * Checks which sizes plCollisionSceneGrid accepts as valid, and that a grid without rows is never
 * walked.
 */
#include "physics/PL_CollisionSceneGrid.h"

#include "support/ML_Vector.h"

#include <gtest/gtest.h>

namespace
{

mlVector3D V(float x, float y, float z)
{
    return mlVector3D(x, y, z);
}

TEST(plCollisionSceneGridTest, GridsWithoutCellsInADirectionAreNotWalkedNorValid)
{
    plCollisionSceneGrid grid;
    grid.m_indexGridWidth = 1 << 20;
    grid.m_subGridSize = 1024;
    grid.m_inverseCellSize.Set(1.0f, 1.0f, 1.0f);
    grid.UpdateDerived();
    EXPECT_FALSE(grid.IsValid(0));
    int visits = 0;
    grid.VisitSegmentCells(V(-1e9f, -0.5f, 0), V(1e9f, -0.5f, 0), [&](int, int) { ++visits; });
    EXPECT_EQ(visits, 0);
    // Cells both ways, but 4096 x 4096 of them; 2048 x 2048 are accepted.
    grid.m_indexGridWidth = 4;
    grid.m_indexGridHeight = 4;
    grid.m_indexGrid = new unsigned short[16]();
    // Cells per side are the index grid's size times the sub-grid size, here 4 * 1024 = 4096 and
    // below 4 * 512 = 2048. UpdateDerived has to follow each change before IsValid is asked.
    grid.UpdateDerived();
    EXPECT_FALSE(grid.IsValid(0));
    grid.m_subGridSize = 512;
    grid.UpdateDerived();
    EXPECT_TRUE(grid.IsValid(0));
}

} // namespace
