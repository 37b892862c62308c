#pragma once
// The record handed to every node's Validate: which checks to run.

#include <cstdint>

enum : uint32_t
{
    // Vertex sets and vertex positions against the node's volume.
    spSceneValidation_Vertices = 0x1,
    spSceneValidation_BoundingVolumes = 0x2,
    // Materials of mesh elements.
    spSceneValidation_Materials = 0x4,
    spSceneValidation_Transforms = 0x8,
};

class spSceneValidationInfo
{
public:
    uint32_t m_flags = 0;
};
