#pragma once
// A wobbling ring drawn as a ribbon whose width faces the camera: points round a circle in the
// sparkle's local y-z plane, each pushed in or out by noise, joined by Hermite segments. The ring
// eases from its start to its end radius along a quarter sine, fades the same way and drifts.

#include "game/effects/OV_SparkleBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class utHermiteCurveSegment;

class ovRibbonCircleSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovRibbonCircleSparkle)

public:
    // What the last request asked for.
    struct Request
    {
        mlVector3D m_position = mlVector3DZero;
        mlQuaternion m_orientation = mlQuaternionIdentity;
        const ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
        spSceneNode* m_parent = nullptr;
        float m_startSize = 0.0f;
        float m_endSize = 0.0f;
        float m_duration = 0.0f;
        float m_width = 0.0f;
        uint32_t m_colour = 0;
        int32_t m_count = 0;
        mlVector3D m_drift = mlVector3DZero;
    };

    // Vertices of one drawn segment: ten steps and the start.
    static constexpr int c_segmentVertices = 22;

    explicit ovRibbonCircleSparkle(ovSparkleManager* manager);
    ~ovRibbonCircleSparkle() override = default;

    // Lends a ring (scale 1) with the radii, duration, block, half width and drift velocity, eight
    // points and a new noise phase; nothing when none is free. The colour and the count are not used:
    // the ribbon is white.
    static ovRibbonCircleSparkle* Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                        ovGenericInterfaceReduced_RenderStateBlock* stateBlock, spSceneNode* parent,
                                        float startRadius, float endRadius, float duration, float width,
                                        uint32_t colour, int32_t count, const mlVector3D& velocity);

    // The clock, the drift of the node; off once the clock is no longer below the duration (at the
    // first update for a duration of 0 or less).
    void UpdateSparkle(float dt) override;
    // The ring under the current rendering info; nothing before the first update.
    void Render() override;
    // One segment as a ribbon of ten steps facing the camera, in the ring's block.
    void DrawSegment(const utHermiteCurveSegment& segment, float width, uint32_t colour);

    // The ring's radius and colour (white, alpha fading) at the current time.
    float RingRadius() const;
    uint32_t RingColour() const;
    // Point i of the ring at the current time (0 the start, m_segmentCount the closing one).
    mlVector3D RingPoint(int i) const;

    static int32_t GetRequestCount() { return s_requestCount; }
    static const Request& GetLastRequest() { return s_lastRequest; }

    float m_duration = 0.5f;
    float m_startRadius = 0.0f;
    float m_endRadius = 1.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    float m_segmentCount = 0.0f;
    float m_phase = 0.0f;
    mlVector3D m_velocity{0.0f, 0.0f, 0.0f};
    mlVector3D m_cameraLocal{0.0f, 0.0f, 0.0f};
    float m_width = 0.0f;

private:
    // The progress 0 to 1 along the duration (1 for a duration of 0 or less).
    float Progress() const;
    // The noise at (|x|, |y|, |time + phase|).
    float Noise(float x, float y) const;

    static int32_t s_requestCount;
    static Request s_lastRequest;
};
