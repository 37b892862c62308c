#pragma once
// The record handed to the nodes' Validate: its first word holds the checks asked for.

#include <cstdint>

class spSceneValidationInfo
{
public:
    enum : uint32_t
    {
        Flag_BoundingVolumes = 0x2,
        Flag_Transforms = 0x8,
    };

    uint32_t m_flags = 0;
};
