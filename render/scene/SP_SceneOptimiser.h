#pragma once
// The optimisation pass over a scene tree: each node's Optimise reads the option word handed down
// and adds what it holds to the geometry description. The base node recurses, bakes transforms,
// strips unregistered names and recomputes tree volumes; node classes read their own bits.

#include "render/device/SP_GeometrySet.h"

#include "support/KSW_String.h"

#include <cstdint>

class spBoundingVolume;
class spSceneNode;

class spSceneOptimiserInfo
{
public:
    // Option bits of the base node.
    // Optimise each child too (and an instance's prototype root first).
    static constexpr uint32_t c_optionRecurse = 0x1;
    // Bake the whole local transform into the node's data, unless the node keeps its transform.
    static constexpr uint32_t c_optionBakeTransform = 0x4;
    // Recompute the tree volume from the subtree.
    static constexpr uint32_t UpdateBoundingVolumeTree = 0x4000;
    // Reset the tree volume to infinite first; needs UpdateBoundingVolumeTree.
    static constexpr uint32_t RebuildBoundingVolumeTree = 0x100000;
    // Clear names that are not registered, unless the node keeps its name.
    static constexpr uint32_t c_optionStripNames = 0x200000;
    // Bake the local rotation, and the local scale.
    static constexpr uint32_t c_optionBakeRotation = 0x400000;
    static constexpr uint32_t c_optionBakeScale = 0x800000;
    // Rebuild the node's own volume from what it holds, always or only while it is unset.
    static constexpr uint32_t RebuildNodeVolume = 0x8;
    static constexpr uint32_t BuildMissingNodeVolume = 0x80000;

    // Whether a node whose own volume is the one given should rebuild it from what it holds.
    bool WantsNodeVolume(const spBoundingVolume& current) const;

    uint32_t m_options = 0;
    spGeometryDescription m_description;
};

class spSceneOptimiser
{
public:
    // Runs root's Optimise with the options and a reset description; the resulting description is
    // copied to the pointer when one is given.
    static void Optimise(spSceneNode* root, uint32_t options, spGeometryDescription* description = nullptr);
};

// "<infinite>", "<zero>", or "[(%f,%f,%f) r=%f]" of a sphere's centre and radius.
kswString GetBoundingVolumeDescription(const spBoundingVolume& volume);
