#pragma once
// Breaking a glass leaf of the world BSP: one crack pattern round the impact cuts the hit leaf and
// the leaves of its pane near the point; the cells fall as shards and splinters, the broken leaves
// are emptied and what lies beyond the cracks goes back into the tree as smaller glass leaves (which
// may start the pane becoming starred). Everything lives on the stack for one hit.

#include "game/incidentals/OV_GlassGeometry.h"

#include "support/ML_Vector.h"
#include "support/UT_PreallocatedArray.h"

#include <cstdint>

class ovGlassPanelSet;
class spSurfaceProperties;
class spxGBSPLeaf;
class spxGBSPTree;

// Puts polygons into the chain of a leaf: into its empty leaves first, then into new reserve leaves
// linked at the chain's end.
class ovGBSPInserter
{
public:
    static constexpr int c_maxFreeLeaves = 4;

    // Walks the chain from the leaf, noting up to 4 empty leaves and its last leaf.
    ovGBSPInserter(spxGBSPLeaf& leaf, spxGBSPTree& tree);

    // Whether an empty leaf is left or the tree has reserve leaves.
    bool RoomLeft() const;
    // Stores the polygon as strips of at most 7 vertices, consecutive ones sharing two, each with the
    // element; the leaves used are recorded in the output while it has room. False when leaves ran
    // out (the part stored so far stays).
    bool Insert(const ovRealTimeProcessingPoly& polygon, int elementIndex, utPreallocatedArray<spxGBSPLeaf*>* leaves);

    int GetFreeCount() const { return m_freeCount; }

private:
    spxGBSPLeaf* TakeLeaf();

    spxGBSPLeaf* m_leaf;
    spxGBSPTree& m_tree;
    spxGBSPLeaf* m_freeLeaves[c_maxFreeLeaves];
    int32_t m_freeCount;
};

class ovShatterProcess
{
public:
    static constexpr int c_maxLeaves = 32;
    static constexpr int c_maxPieces = 128;
    static constexpr int c_maxRemainders = 32;
    static constexpr float c_neighbourReach = 1.5f;
    static constexpr float c_fallingArea = 0.25f;

    // Shatters: see the file comment. A leaf without a plane breaks nothing and plays nothing.
    ovShatterProcess(spxGBSPLeaf& leaf, spxGBSPTree& tree, const mlVector3D& point, const mlVector3D& velocity,
                     float scatter, ovGlassPanelSet* panelSet);

    ovShatterProcess(const ovShatterProcess&) = delete;
    ovShatterProcess& operator=(const ovShatterProcess&) = delete;

    // Breaks one leaf with the pattern.
    void ShatterLeaf(spxGBSPLeaf& leaf, const ovRealTimeProcessingPoly& polygon);
    // Puts the remainders back into the leaf's chain; small ones and what finds no leaf fall.
    void SendBackToBSP(ovGBSPInserter& inserter, utPreallocatedArray<ovRealTimeProcessingPoly>& remainders,
                       int elementIndex);

    const ovSpiderWebPattern& GetPattern() const { return m_pattern; }

private:
    ovSpiderWebPattern m_pattern;
    ovGlassPanelSet* m_panelSetToStar;
    mlVector4D m_plane;
    mlVector3D m_normal;
    mlVector3D m_point;
    mlVector3D m_velocity;
    float m_scatter;
    const spSurfaceProperties* m_surface;
    spxGBSPTree& m_tree;
};
