#pragma once
// A full incidental object: for now only what effects that follow one read, its state (2 while
// active) and its physics body.

#include "physics/PL_PhysicsDynamicBody.h"

#include <cstdint>

class ovIncidentalObject
{
public:
    // 0 a free slot, 2 active.
    int32_t m_state = 0;
    plPhysicsDynamicBody m_body;
};
