#pragma once
// A short impact flash: a camera-facing glow that shrinks to nothing and over it a camera-facing
// streak, turned about the view axis by the spin, that lengthens while it thins.

#include "game/effects/OV_SparkleBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class ovGenericInterfaceReduced_RenderStateBlock;
class ovRenderingInfo;

class ovQuinZidoderImpactSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovQuinZidoderImpactSparkle)

public:
    explicit ovQuinZidoderImpactSparkle(ovSparkleManager* manager);
    ~ovQuinZidoderImpactSparkle() override = default;

    // Lends an impact (scale 1) and gives it the parameters; nothing when none is free.
    static ovQuinZidoderImpactSparkle* Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                             spSceneNode* parent,
                                             ovGenericInterfaceReduced_RenderStateBlock* stateBlock,
                                             float duration, float size, float spin);

    // Fatal without a rendering info.
    void Render() override;
    // Switches off once the clock is no longer below the duration (at once for a duration of 0 or
    // less).
    void UpdateSparkle(float dt) override;

    // The shape at progress s: the glow's size and the streak's two half-axes A (length) and B (width)
    // for the camera of the rendering info.
    float GlowSize(float s) const;
    void StreakAxes(float s, const ovRenderingInfo& info, mlVector3D& a, mlVector3D& b) const;

    float m_duration = 0.0f;
    float m_size = 1.0f;
    float m_spin = 0.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
};
