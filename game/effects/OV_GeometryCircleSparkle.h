#pragma once
// Flat expanding bands of geometry drawn as one triangle strip in the sparkle's local x-y plane: the
// circle between two elliptical rings sized by a Catmull-Rom profile over its life (its first ring may
// rise out of the plane), the spawner that starts circles of random orientation at its place every
// interval, and the arc band between two radii over an angle range. All fade out over their life.

#include "game/effects/OV_SparkleBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"
#include "support/UT_CatmullRomSpline1D.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
struct spPrimitiveVertex;

class ovGeometryCircleSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovGeometryCircleSparkle)

public:
    // Segments around a circle at most; more draw as this many.
    static constexpr int32_t c_maxSegments = 49;
    static constexpr int32_t c_maxVertices = 2 * (c_maxSegments + 1);
    // Flag: the profile runs backwards (a shrinking circle).
    static constexpr int32_t c_flagBackwards = 1;

    explicit ovGeometryCircleSparkle(ovSparkleManager* manager);
    ~ovGeometryCircleSparkle() override = default;

    // Lends a circle (scale 1) and gives it the parameters; null when none is free. The profile's
    // knots must outlive the circle.
    static ovGeometryCircleSparkle* Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                          ovGenericInterfaceReduced_RenderStateBlock* stateBlock,
                                          spSceneNode* parent, float firstScaleX, float firstScaleY,
                                          float secondScaleX, float secondScaleY, float heightStart,
                                          float heightEnd, float duration, uint32_t firstColour,
                                          uint32_t secondColour, int32_t segments,
                                          const utCatmullRomSpline1D& profile, float textureRepeat, int32_t flags);
    // The circular form: one scale per ring.
    static ovGeometryCircleSparkle* Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                          ovGenericInterfaceReduced_RenderStateBlock* stateBlock,
                                          spSceneNode* parent, float firstScale, float secondScale,
                                          float heightStart, float heightEnd, float duration, uint32_t firstColour,
                                          uint32_t secondColour, int32_t segments,
                                          const utCatmullRomSpline1D& profile, float textureRepeat, int32_t flags);

    // Switches off once the clock is no longer below the duration (at the first update for a duration
    // of 0 or less).
    void UpdateSparkle(float dt) override;
    void Render() override;

    // The strip at the current clock: 2 (segments + 1) vertices, at most c_maxVertices; 0 for a
    // segment count of 0 or less.
    int BuildStrip(spPrimitiveVertex* vertices) const;

    // Requests made so far, lent or not.
    static int32_t GetRequestCount() { return s_requestCount; }

    float m_duration = 0.0f;
    float m_firstScaleX = 0.0f;
    float m_firstScaleY = 0.0f;
    float m_secondScaleX = 0.0f;
    float m_secondScaleY = 0.0f;
    float m_heightStart = 0.0f;
    float m_heightEnd = 0.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    uint32_t m_firstColour = 0xFFFFFFFFu;
    uint32_t m_secondColour = 0xFFFFFFFFu;
    int32_t m_segments = 0;
    utCatmullRomSpline1D m_profile;
    float m_textureRepeat = 0.0f;
    int32_t m_flags = 0;

private:
    static int32_t s_requestCount;
};

// Draws nothing itself: starts a geometry circle at its place every interval while it lives.
class ovRandomMultipleGeometryCircleSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovRandomMultipleGeometryCircleSparkle)

public:
    explicit ovRandomMultipleGeometryCircleSparkle(ovSparkleManager* manager);
    ~ovRandomMultipleGeometryCircleSparkle() override = default;

    // A circle of random orientation when the countdown has run out, then the countdown from the
    // interval; off once the clock is no longer below the duration.
    void UpdateSparkle(float dt) override;
    void Render() override {}

    float m_duration = 0.0f;
    float m_firstScale = 0.0f;
    float m_secondScale = 0.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    uint32_t m_firstColour = 0xFFFFFFFFu;
    uint32_t m_secondColour = 0xFFFFFFFFu;
    int32_t m_segments = 0;
    float m_interval = 0.0f;
    float m_countdown = 0.0f;
    utCatmullRomSpline1D m_profile;
};

// An arc band between two radii from the start to the end angle (degrees), growing linearly.
class ovGeometryCircleSegmentSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovGeometryCircleSegmentSparkle)

public:
    explicit ovGeometryCircleSegmentSparkle(ovSparkleManager* manager);
    ~ovGeometryCircleSegmentSparkle() override = default;

    void UpdateSparkle(float dt) override;
    void Render() override;

    // As the circle's strip, at most c_maxVertices vertices.
    int BuildStrip(spPrimitiveVertex* vertices) const;

    float m_duration = 0.0f;
    float m_firstRadius = 0.0f;
    float m_secondRadius = 0.0f;
    float m_startAngle = 0.0f;
    float m_endAngle = 0.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    uint32_t m_firstColour = 0xFFFFFFFFu;
    uint32_t m_secondColour = 0xFFFFFFFFu;
    int32_t m_segments = 0;
};
