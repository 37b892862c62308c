/*
 * Loads, saves, orders and frees the face array and grid of a face database, as templates over the
 * face type. Reading frees the old contents, takes count, thickness, grid and faces in stream
 * order, checks the runs and only then sorts them by lowest height. Writing makes the same stream
 * calls but leaves the runs as they are.
 */
#pragma once
// The face block shared by the grid face databases (plCollisionSceneFaces::SerialiseFaceBlock):
//   "No. Faces: " int count, two line breaks; float face thickness; the grid block;
//   "Triangles: \n\n"; the faces, each in its kind's own record.

#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "physics/PL_SerialiseArray.h"

template <typename Face, typename SerialiseFace>
bool plCollisionSceneFaces::SerialiseFaceBlock(hrSerialiser& s, plCollisionSceneGrid& grid, Face*& faces,
                                               int& faceCount, float Face::*lowestHeight,
                                               SerialiseFace serialiseFace)
{
    const bool reading = s.Input();
    if (reading)
    {
        FreeFaceBlock(grid, faces, faceCount);
    }
    s.TextFormatting("No. Faces: ");
    s.Serialise(faceCount);
    s.TextNewLine();
    s.TextNewLine();
    // Has to come before the faces: plCollisionFace derives its lowest height from this static
    // value as soon as its record is read.
    s.Serialise(plCollisionFace::s_faceThickness);
    if (reading && (!s.Good() || faceCount < 0))
    {
        faceCount = 0;
        return false;
    }
    const int count = faceCount;
    bool good = grid.Serialise(s);
    s.TextFormatting("Triangles: \n\n");
    good = good && plSerialiseArray(s, faces, count, [&](Face& face, int) { serialiseFace(face); });
    if (!reading)
    {
        return s.Good();
    }
    if (!(good && s.Good() && grid.IsValid(count)))
    {
        FreeFaceBlock(grid, faces, faceCount);
        return false;
    }
    // Sorting uses run entries as indices into faces, so it must wait until the grid has been
    // found valid.
    SortRuns(grid, faces, lowestHeight);
    return true;
}

template <typename Face>
void plCollisionSceneFaces::SortRuns(plCollisionSceneGrid& grid, Face* faces, float Face::*lowestHeight)
{
    const int area = grid.m_subGridArea;
    if (grid.m_indexListCount == 0 || area == 0)
    {
        return;
    }
    // Cells sharing a run sort it once; the sort is stable, so equal heights keep their order.
    bool* sorted = new bool[grid.m_indexListCount]();
    for (int k = 0; k < grid.m_subGridCount; ++k)
    {
        for (int i = 0; i < area; ++i)
        {
            const int position = grid.m_subGridOffsets[k] + grid.m_subGrids[k * area + i];
            if (sorted[position])
            {
                continue;
            }
            sorted[position] = true;
            unsigned short* run = grid.m_indexList + position;
            // Insertion sort: entries 2, 5, 1 with heights 4, 1, 2.5 become 5, 1, 2. run[0] is
            // tested too, because after an empty run's 0 the next element is no longer part of it.
            for (int j = 1; run[0] != 0 && run[j] != 0; ++j)
            {
                const unsigned short entry = run[j];
                const float height = faces[entry - 1].*lowestHeight;
                int to = j;
                while (to > 0 && faces[run[to - 1] - 1].*lowestHeight > height)
                {
                    run[to] = run[to - 1];
                    to -= 1;
                }
                run[to] = entry;
            }
        }
    }
    delete[] sorted;
}

template <typename Face>
void plCollisionSceneFaces::FreeFaceBlock(plCollisionSceneGrid& grid, Face*& faces, int& faceCount)
{
    // Pointer and count are cleared together, so freeing an empty block again does no harm.
    delete[] faces;
    faces = nullptr;
    faceCount = 0;
    grid.Free();
}
