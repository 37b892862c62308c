#pragma once
// An expanding shock ring: a flat band whose inner and outer edges both move outward, with a wall
// standing up and one hanging down from the outer edge, all fading out together. Drawn in the
// sparkle's own frame (the ring in the local x-y plane, the walls along local z) as three triangle
// strips.

#include "game/effects/OV_SparkleBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
struct spPrimitiveVertex;

class ovBlastWaveSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovBlastWaveSparkle)

public:
    // Segments around the ring at most; more draw as this many.
    static constexpr int32_t c_maxSegments = 99;

    explicit ovBlastWaveSparkle(ovSparkleManager* manager);
    ~ovBlastWaveSparkle() override = default;

    // Lends a blast wave (scale 1) and gives it the parameters; nothing when none is free.
    static ovBlastWaveSparkle* Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                     ovGenericInterfaceReduced_RenderStateBlock* stateBlock, spSceneNode* parent,
                                     float startRadius, float endRadius, float startHeight, float endHeight,
                                     float duration, uint32_t innerColour, uint32_t outerColour, int32_t segments);

    void Render() override;
    // Switches off once the clock is no longer below the duration (at once for a duration of 0 or
    // less).
    void UpdateSparkle(float dt) override;

    // The three strips at progress s (0 to 1), 2 (segments + 1) vertices each; the vertex count of
    // each, 0 for a count of 0 or less.
    int BuildStrips(float s, spPrimitiveVertex* band, spPrimitiveVertex* upper, spPrimitiveVertex* lower) const;

    float m_duration = 0.0f;
    float m_startRadius = 0.0f;
    float m_endRadius = 0.0f;
    float m_startHeight = 0.0f;
    float m_endHeight = 0.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    uint32_t m_innerColour = 0xFFFFFFFFu;
    uint32_t m_outerColour = 0xFFFFFFFFu;
    int32_t m_segments = 0;
};
