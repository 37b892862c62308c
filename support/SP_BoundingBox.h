#pragma once
// An axis-aligned box: its minimum corner, then its maximum corner.

#include "support/ML_Vector.h"

class spBoundingBox
{
public:
    mlVector3D m_min;
    mlVector3D m_max;

    spBoundingBox() = default;
    constexpr spBoundingBox(const mlVector3D& min, const mlVector3D& max) : m_min(min), m_max(max) {}
};
