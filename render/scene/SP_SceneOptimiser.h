#pragma once
// The optimisation pass over a scene tree: each node's Optimise reads the option word handed down
// and adds what it holds to the geometry description. The base node handles bit 0x1 (recurse into
// the children) and frees a local transform that has become the identity; node classes read their
// own bits.

#include "render/device/SP_GeometrySet.h"

#include <cstdint>

class spSceneNode;

class spSceneOptimiserInfo
{
public:
    // Optimise each child too.
    static constexpr uint32_t c_optionRecurse = 0x1;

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
