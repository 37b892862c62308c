#pragma once
// Up to eight textured ring bands round one centre in the plane of a normal, each a strip between two
// circles that may stand up from the plane like the wall of a cone. The base of the game's ring
// effects, which fill the ring table and animate it; the base itself never ends.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovConcentricRings : public ovScheduledObject
{
public:
    static constexpr int c_maximumRings = 8;

    // No rings, 10 segments, texture repeat 1 by 1, every ring of radius 1, no band, opaque white, no
    // block; centre and normal zero.
    ovConcentricRings() = default;
    // The block is not owned.
    ~ovConcentricRings() override = default;

    // Makes the object active at the centre, in the plane of the unit normal; the table is the caller's.
    void Begin(const mlVector3D& centre, const mlVector3D& normal);
    // Each ring as one strip of 2 (segments + 1) vertices through the block, texture clamping on
    // meanwhile.
    void Render() override;

    // The ring table, entry r for ring r.
    float m_tilt[c_maximumRings] = {};
    float m_bandWidth[c_maximumRings] = {};
    mlVector2D m_textureOffset[c_maximumRings] = {};
    uint32_t m_colour[c_maximumRings] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                         0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    float m_radius[c_maximumRings] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_ringCount = 0;
    mlVector2D m_textureRepeat{1.0f, 1.0f};
    int32_t m_segments = 10;
    const ovGenericInterfaceReduced_RenderStateBlock* m_renderStateBlock = nullptr;
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    mlVector3D m_normal{0.0f, 0.0f, 0.0f};
};
