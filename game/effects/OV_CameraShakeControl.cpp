/*
 * Plays a scripted shake by sampling a smooth curve through a table of intensities at the elapsed
 * fraction of its time. Begin copies the table and clears the timers; Update ages the shake and
 * lets the sampled intensity scale random impulses for the first view and a frame-combine effect.
 * The two impulse timers run independently of each other.
 */
#include "game/effects/OV_CameraShakeControl.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/effects/OV_FrameControls.h"
#include "game/player/OV_AfterImageArchive.h"

#include "shell/SH_Random.h"

ovCameraShakeControlTraits g_ovCameraShakeControlTraits_Default = {0.15f, 5.0f, 0.3f, 0.1f, 0.6f};

namespace
{

ovShakeScript* FirstViewShake()
{
    ovGame* game = ovGame::s_instance;
    if (game == nullptr || game->GetViewCount() < 1 || game->GetView(0) == nullptr)
        return nullptr;
    return game->GetView(0)->GetShakeScript();
}

// Each component uniform in [-a, a], drawn z first.
mlVector3D Impulse(float a)
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        return mlVector3DZero;
    // Separate statements fix the order of the draws, which a constructor's argument list would
    // leave open.
    const float z = random->GetFloat(-a, a);
    const float y = random->GetFloat(-a, a);
    const float x = random->GetFloat(-a, a);
    return mlVector3D(x, y, z);
}

} // namespace

ovScheduledObject* ovCameraShakeControl::CreationMethod()
{
    return new ovCameraShakeControl;
}

void ovCameraShakeControl::Begin(float time, const float* values, int32_t count,
                                 const ovCameraShakeControlTraits& traits)
{
    ovScheduledObject::Begin();
    // A null table counts as empty whatever the count says; the shake then runs its time at
    // intensity 0.
    if (values == nullptr || count < 0)
        count = 0;
    if (count > c_maxValues)
        count = c_maxValues;
    for (int32_t i = 0; i < count; ++i)
        m_table[i] = values[i];
    m_valueCount = count;
    m_values = m_table;
    m_totalTime = time;
    m_elapsedTime = 0.0f;
    m_lowFrequencyTimer = 0.0f;
    m_highFrequencyTimer = 0.0f;
    m_traits = traits;
}

float ovCameraShakeControl::CurveValue(const float* values, int32_t count, float t)
{
    // A segment needs four values: its two ends and one neighbour on each side.
    if (values == nullptr || count <= 3)
        return 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // Ten values give 7 segments; t = 0.5 gives f = 3.5, so i = 3 and u = 0.5, halfway between
    // values[4] and values[5].
    const int32_t segments = count - 3;
    const float f = static_cast<float>(segments) * t;
    const int32_t i = static_cast<int32_t>(f);
    // Only at t = 1, where the curve stands on the second-to-last value.
    if (i >= segments)
        return values[count - 2];
    const float u = f - static_cast<float>(i);
    const float p0 = values[i];
    const float p1 = values[i + 1];
    const float p2 = values[i + 2];
    const float p3 = values[i + 3];
    // The cubic yields p1 at u = 0 and p2 at u = 1, so neighbouring segments join without a jump.
    const float c = -0.5f * p0 + 0.5f * p2;
    const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
    return p1 + u * (c + u * (b + u * a));
}

void ovCameraShakeControl::Update()
{
    const float dt = ovGame::GetStepTime();
    m_elapsedTime += dt;
    if (m_elapsedTime > m_totalTime)
    {
        End();
        return;
    }
    const float intensity =
        CurveValue(m_values, m_valueCount, m_totalTime > 0.0f ? m_elapsedTime / m_totalTime : 1.0f);

    m_lowFrequencyTimer += dt;
    m_highFrequencyTimer += dt;
    if (m_lowFrequencyTimer > m_traits.m_lowFrequencyInterval)
    {
        // Drawn before the view is looked up, so random numbers are used up even when no view
        // takes the impulse.
        const mlVector3D impulse = Impulse(intensity * m_traits.m_lowFrequencyScale);
        if (ovShakeScript* shake = FirstViewShake())
            shake->AddShake(impulse, ovCameraShakeParameters_LowFrequencyShake);
        // Cleared, not reduced by the interval, so the excess is dropped: an interval of 0.15 s
        // with steps of 0.04 s fires at 0.16 s, every fourth step.
        m_lowFrequencyTimer = 0.0f;
    }
    if (m_highFrequencyTimer > m_traits.m_highFrequencyInterval)
    {
        const mlVector3D impulse = Impulse(intensity * m_traits.m_highFrequencyScale);
        if (ovShakeScript* shake = FirstViewShake())
            shake->AddShake(impulse, ovCameraShakeParameters_HighFrequencyPositionShake);
        m_highFrequencyTimer = 0.0f;
    }

    if (auto* control = ovAfterImageArchive_FindEffect<ovFrameCombineControl>())
        control->AddEffect(ovFrameCombineEffect(ovFrameCombineEffect::Type_CameraShake, -1, -1,
                                                mlVector4D(intensity * m_traits.m_frameCombineScale, 0.0f,
                                                           0.0f, 0.0f)));
}
