/*
 * Draws a brief two-part flash whose whole shape follows from one progress value, its clock
 * divided by its duration. Occur borrows a sparkle from the manager and fills in its parameters,
 * UpdateSparkle lets the base class do its update and then tests for the end, and Render turns the
 * progress into sizes through GlowSize and StreakAxes. The state block is kept as a plain pointer,
 * so its owner must keep it alive while the flash runs.
 */
#include "game/effects/OV_QuinZidoderImpactSparkle.h"

#include "game/effects/OV_SparkleManager.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

namespace
{

constexpr uint32_t c_nativeColour = 0x7F7F7F7Fu;
constexpr uint32_t c_colour = 0xFFFFFFFFu;

} // namespace

ovQuinZidoderImpactSparkle::ovQuinZidoderImpactSparkle(ovSparkleManager* manager) : ovSparkleBase(manager) {}

ovQuinZidoderImpactSparkle* ovQuinZidoderImpactSparkle::Occur(const mlVector3D& position,
                                                              const mlQuaternion& orientation, spSceneNode* parent,
                                                              ovGenericInterfaceReduced_RenderStateBlock* stateBlock,
                                                              float duration, float size, float spin)
{
    ovSparkleManager* manager = ovSparkleManager::GetInstance();
    if (manager == nullptr)
        return nullptr;
    // The cast is unchecked and relies on the manager handing out this class for this type value.
    auto* sparkle = static_cast<ovQuinZidoderImpactSparkle*>(
        manager->RequestSparkle(SparkleType_QuinZidoderImpactSparkle, position, orientation, 1.0f, parent));
    if (sparkle == nullptr)
        return nullptr;
    // Sparkles are lent again after use, so all parameters and the clock are written here; a field
    // added to the class needs a line here too.
    sparkle->m_duration = duration;
    sparkle->m_size = size;
    sparkle->m_spin = spin;
    sparkle->m_stateBlock = stateBlock;
    sparkle->m_time = 0.0f;
    return sparkle;
}

void ovQuinZidoderImpactSparkle::UpdateSparkle(float dt)
{
    ovSparkleBase::UpdateSparkle(dt);
    // Written as a negated "less than" so that a duration that is not a number also ends the
    // sparkle.
    if (!(m_time < m_duration))
        SetActive(false);
}

float ovQuinZidoderImpactSparkle::GlowSize(float s) const
{
    return (1.0f - s) * m_size;
}

void ovQuinZidoderImpactSparkle::StreakAxes(float s, const ovRenderingInfo& info, mlVector3D& a, mlVector3D& b) const
{
    // For size 2 at progress 0.5 the half-length is 3 + 0.5 · 2 = 4 and the half-width 1 - 0.5 =
    // 0.5, while the glow is down to 1.
    const float length = 1.5f * m_size + s * (2.5f * m_size - 1.5f * m_size);
    const float width = 0.5f * m_size - 0.5f * m_size * s;
    // Turning both axes about the camera's own direction keeps the streak facing the viewer at any
    // spin.
    const mlQuaternion spin(info.GetCameraDirection(), m_spin);
    a = spin.TransformVector(info.GetCameraLeft() * length);
    b = spin.TransformVector(info.GetCameraUp() * width);
}

void ovQuinZidoderImpactSparkle::Render()
{
    if (m_updated == 0)
        return;
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
    {
        // These two options belong to the shared environment, so both must be reset at the end or
        // later drawing would inherit them. The return above comes before they are touched.
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, true);
        environment->SetRenderOption(ovRegulatedRenderOption_DepthTest, false);
    }
    // A duration of 0 or less has ended already: drawn as at its end.
    const float s = m_duration > 0.0f ? m_time / m_duration : 1.0f;
    const mlVector3D origin(0.0f, 0.0f, 0.0f);
    {
        // The inner blocks end the glow's stream before the streak's begins, and both before the
        // options are reset.
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld glow(m_stateBlock, 1.0f, 0.0f);
        glow.AddNativeColor(origin, GlowSize(s), c_nativeColour, c_colour);
    }
    {
        mlVector3D a;
        mlVector3D b;
        StreakAxes(s, *ovRenderingInfo::GetInstance(), a, b);
        ovPrimitiveDevicePS2_QuadStream streak(m_stateBlock, true);
        streak.AddNativeColor(origin, a, b, ovPrimitiveDevicePS2_QuadStream::s_defaultUVArray, c_nativeColour,
                              c_colour);
    }
    if (environment != nullptr)
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}
