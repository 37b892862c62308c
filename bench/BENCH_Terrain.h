/*
 * Builds a bumpy height field as collision faces and hands them, with a grid that tells which
 * faces lie in which cell, to the collision scene's face data. Corner heights come from one
 * function of x and y, so neighbouring squares meet without gaps.
 */
#pragma once
// For benchmarks on ground: a bumpy terrain of 2 · 181² triangles (65,522 faces) in the collision scene's
// grid face database.

#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "physics/PL_CollisionSceneGridBuilder.h"

#include <cmath>
#include <vector>

inline constexpr int c_benchTerrainSize = 181;

inline float benchTerrainHeight(float x, float y)
{
    return 0.5f * std::sin(x * 0.7f) * std::cos(y * 0.9f);
}

// Fills the collision scene's face database with the terrain.
inline void benchBuildTerrain()
{
    const int k = c_benchTerrainSize;
    // 181 / 8 + 1 = 23 blocks of 8 reach 184; 22 would end at 176, short of the last squares.
    plCollisionSceneGridBuilder cells(mlVector3DZero, 1.0f, k / 8 + 1, k / 8 + 1, 8);
    std::vector<plCollisionFace> faces;
    faces.reserve(static_cast<size_t>(2 * k * k));
    const auto at = [](int x, int y)
    {
        return mlVector3D(static_cast<float>(x), static_cast<float>(y),
                          benchTerrainHeight(static_cast<float>(x), static_cast<float>(y)));
    };
    for (int j = 0; j < k; ++j)
    {
        for (int i = 0; i < k; ++i)
        {
            const mlVector3D triangles[2][3] = {{at(i, j), at(i + 1, j), at(i, j + 1)},
                                                {at(i + 1, j + 1), at(i, j + 1), at(i + 1, j)}};
            for (const auto& t : triangles)
            {
                plCollisionFace face;
                face.SetCorners(t[0], t[1], t[2], false, 0);
                // The index is read before push_back, so it is the place this face is about to
                // take. The bounds end at 0.999 so as not to touch the next square.
                cells.AddElement(static_cast<int>(faces.size()), static_cast<float>(i), static_cast<float>(j),
                                 static_cast<float>(i) + 0.999f, static_cast<float>(j) + 0.999f);
                faces.push_back(face);
            }
        }
    }
    plCollisionSceneGrid grid;
    cells.Build(grid);
    static_cast<plCollisionSceneFaceData*>(plCollisionScene::GetFaceData())
        ->Build(faces.data(), static_cast<int>(faces.size()), grid);
}
