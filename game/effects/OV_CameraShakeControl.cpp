#include "game/effects/OV_CameraShakeControl.h"

ovCameraShakeControlTraits g_ovCameraShakeControlTraits_Default = {0.15f, 5.0f, 0.3f, 0.1f, 0.6f};

ovScheduledObject* ovCameraShakeControl::CreationMethod()
{
    return new ovCameraShakeControl;
}

void ovCameraShakeControl::Begin(float time, const float* values, int32_t count,
                                 const ovCameraShakeControlTraits& traits)
{
    ovScheduledObject::Begin();
    if (values == nullptr || count < 0)
        count = 0;
    if (count > c_maxValues)
        count = c_maxValues;
    for (int32_t i = 0; i < count; ++i)
        m_table[i] = values[i];
    m_valueCount = count;
    m_totalTime = time;
    m_traits = traits;
}

void ovCameraShakeControl::Update()
{
    End();
}
