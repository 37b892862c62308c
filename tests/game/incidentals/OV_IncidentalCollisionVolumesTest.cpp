// The pooled collision volumes: lent reshaped, from the heap once the reserved ones are out, and taken
// back (a heap one deleted) when released.

#include "game/incidentals/OV_IncidentalCollisionVolumes.h"
#include "game/incidentals/OV_IncidentalObject.h"

#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionModelPath.h"

#include <gtest/gtest.h>

namespace incidentalCollisionVolumesTest
{

using Volumes = ovIncidentalCollisionVolumes;

} // namespace incidentalCollisionVolumesTest

using namespace incidentalCollisionVolumesTest;

TEST(ovIncidentalCollisionVolumesTest, ReservedVolumesAreLentReshapedAndTheHeapServesWhenTheyAreOut)
{
    Volumes volumes;
    // Reserving sets a minimum for each shape and does not add up: asking for 2 and then for 1
    // leaves two spheres and two boxes.
    volumes.Reserve(2);
    volumes.Reserve(1);
    ASSERT_EQ(volumes.GetCount(Volumes::Shape_Sphere), 2);
    ASSERT_EQ(volumes.GetCount(Volumes::Shape_Box), 2);

    ovIncidentalObject balls[3];
    const float radii[3] = {0.2f, 0.5f, 1.5f};
    // Three balls draw on two reserved spheres, so the third lend finds the pool empty and must
    // still give a usable model and path.
    for (int i = 0; i < 3; ++i)
    {
        volumes.LendSphere(balls[i], mlVector3D(0, 0, 1), radii[i]);
        ASSERT_NE(balls[i].m_collisionModelPath, nullptr);
        EXPECT_EQ(balls[i].m_collisionModelPath->GetSourceModel(), balls[i].m_collisionModel);
        EXPECT_EQ(balls[i].m_collisionModel->GetType(), plCollisionModel::plCollisionModelType_Sphere);
        EXPECT_FLOAT_EQ(balls[i].m_collisionModel->GetRadius(), radii[i]);
        EXPECT_FLOAT_EQ(balls[i].m_collisionModelPath->GetModelT1()->GetCenter().z, 1.0f);
    }
    EXPECT_EQ(volumes.GetFreeCount(Volumes::Shape_Sphere), 0);
    // The count covers reserved volumes only, so the heap sphere lent to the third ball does not
    // raise it.
    EXPECT_EQ(volumes.GetCount(Volumes::Shape_Sphere), 2);

    ovIncidentalObject box;
    volumes.LendBox(box, mlVector3D(-0.2f, -0.1f, -0.2f), mlVector3D(0.2f, 0.1f, 0.2f));
    EXPECT_EQ(box.m_collisionModel->GetType(), plCollisionModel::plCollisionModelType_Box);
    // A box's radius is the length of its half extents: sqrt(0.04 + 0.01 + 0.04) = 0.3.
    EXPECT_FLOAT_EQ(box.m_collisionModel->GetRadius(), 0.3f);
    EXPECT_EQ(volumes.GetFreeCount(Volumes::Shape_Box), 1);

    // Kept before the release clears the object's pointer. Balls go back in order and the third is
    // not pooled, so this is the last sphere to rejoin the free ones.
    const plCollisionModel* pooled = balls[1].m_collisionModel;
    for (ovIncidentalObject& ball : balls)
    {
        volumes.Release(ball);
        EXPECT_EQ(ball.m_collisionModel, nullptr);
        EXPECT_EQ(ball.m_collisionModelPath, nullptr);
    }
    volumes.Release(box);
    // Three spheres were released but only two are free, since the heap one does not join the
    // pool.
    EXPECT_EQ(volumes.GetFreeCount(Volumes::Shape_Sphere), 2);
    EXPECT_EQ(volumes.GetFreeCount(Volumes::Shape_Box), 2);

    // The last given back is lent first, reshaped.
    ovIncidentalObject again;
    volumes.LendSphere(again, mlVector3D(0, 0, 0), 0.7f);
    EXPECT_EQ(again.m_collisionModel, pooled);
    EXPECT_FLOAT_EQ(again.m_collisionModel->GetRadius(), 0.7f);
    volumes.Release(again);
}
