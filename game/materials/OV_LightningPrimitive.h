#pragma once
// An electric bolt between two points: one or more strands, each a chain of Hermite segments through
// jittered path points, every segment a thin textured ribbon facing the camera. All randomness comes
// from a generator seeded with the integer part of 60 × time, so equal times give equal bolts.

#include "support/ML_Matrix.h"

#include <cstdint>

class shRandomGenerator;
class spTexture;
class utHermiteCurveSegment;

class ovLightningPrimitive
{
public:
    static constexpr int c_ribbonSteps = 10;
    static constexpr int c_ribbonVertices = 2 * (c_ribbonSteps + 1);

    // Copies the strand tables, makes room for the path points and fetches the texture "lightning3".
    ovLightningPrimitive(int strandCount, const float* strandWidths, const float* strandTangentJitters,
                         int pointCount, float sharedPointJitter, float waveAmplitude,
                         float strandPointJitter, float ribbonVertexJitter);
    ~ovLightningPrimitive();

    ovLightningPrimitive(const ovLightningPrimitive&) = delete;
    ovLightningPrimitive& operator=(const ovLightningPrimitive&) = delete;

    // The bolt from a to b; opacity 1 is alpha 255. Nothing without strands or points.
    void Render(const mlVector3D& a, const mlVector3D& b, float time, float opacity);
    // One ribbon of half-width width along the segment, its inner points jittered across the screen.
    void DrawLightningStreamSegment(const utHermiteCurveSegment& segment, float width, uint32_t colour,
                                    shRandomGenerator& random) const;

    const mlVector3D* GetPathPoints() const { return m_points; }
    spTexture* GetTexture() const { return m_texture; }

private:
    spTexture* m_texture = nullptr;
    int m_pointCount;
    float m_sharedPointJitter;
    float m_waveAmplitude;
    int m_strandCount;
    float* m_strandWidths;
    float* m_strandTangentJitters;
    mlVector3D* m_points;
    float m_strandPointJitter;
    float m_ribbonVertexJitter;
};
