#pragma once
// Test support of the camera clipping: a started collision manager and scene whose face database
// holds the faces a test gives (filed in a grid of unit cells over -32 to 32), put back afterwards.

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "physics/PL_CollisionSceneGridBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ovTest
{

// A parallelogram with corners a, b, c and b + c - a, facing along (b - a) × (c - a).
inline plCollisionFace Quad(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c,
                            unsigned int surfaceType = 0)
{
    plCollisionFace face;
    face.SetCorners(a, b, c, true, surfaceType);
    return face;
}

class CameraWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        plCollisionManager::Startup(64, 256, 64, 16);
        plCollisionScene::Startup();
    }

    void TearDown() override
    {
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        plCollisionScene::s_geometryIgnoreMask = 0;
        plCollisionFace::s_faceThickness = 0.0f;
    }

    // The scene's faces become these.
    static void SetFaces(const std::vector<plCollisionFace>& faces)
    {
        constexpr float c_min = -32.0f;
        plCollisionSceneGridBuilder builder(mlVector3D(c_min, c_min, 0.0f), 1.0f, 32, 32, 2);
        for (size_t i = 0; i < faces.size(); ++i)
        {
            mlVector3D a, b, c;
            faces[i].GetVertices(a, b, c);
            const mlVector3D d = b + c - a;
            const float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
            const float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
            builder.AddElement(static_cast<int>(i), x0, y0, x1, y1);
        }
        plCollisionSceneGrid grid;
        ASSERT_TRUE(builder.Build(grid));
        auto* data = static_cast<plCollisionSceneFaceData*>(plCollisionScene::GetFaceData());
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->Build(faces.data(), static_cast<int>(faces.size()), grid));
    }

    // The floor z = 0 over -30 to 30.
    static plCollisionFace Floor()
    {
        return Quad(mlVector3D(-30, -30, 0), mlVector3D(30, -30, 0), mlVector3D(-30, 30, 0));
    }
    // The wall x = -2 facing +x, y from -10 to 10, z from -5 to 10.
    static plCollisionFace Wall(unsigned int surfaceType = 0)
    {
        return Quad(mlVector3D(-2, -10, -5), mlVector3D(-2, 10, -5), mlVector3D(-2, -10, 10), surfaceType);
    }
};

} // namespace ovTest
