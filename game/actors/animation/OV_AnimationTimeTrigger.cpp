/*
 * Turns a controller's sampled time into a single event by comparing each sample with the previous
 * one, so a trigger time that falls between two updates is still caught. Prepare sets the starting
 * sample, Update moves it on and sets or clears the fired flag, and IsTriggered reads the result.
 */
#include "game/actors/animation/OV_AnimationTimeTrigger.h"

#include "animation/BK_AnimationController.h"

namespace
{
// One frame at 30 frames per second.
constexpr float c_lastFrame = 1.0f / 30.0f;
} // namespace

ovAnimationTimeTrigger::ovAnimationTimeTrigger(bkAnimationController* controller, float time)
    : m_controller(controller), m_triggerTime(time)
{
    float latest = controller->GetLength() - c_lastFrame;
    if (m_triggerTime > latest)
        m_triggerTime = latest;
    m_lastTime = controller->GetTime();
}

void ovAnimationTimeTrigger::Prepare()
{
    m_lastTime = m_controller->GetTime();
    m_fired = false;
    m_timeFired = 0.0f;
}

void ovAnimationTimeTrigger::Fire(float time)
{
    m_fired = true;
    m_timeFired = time;
    m_lastTime = time;
}

void ovAnimationTimeTrigger::Update()
{
    if (m_triggerTime < 0.0f)
        return;
    float t = m_controller->GetTime();
    bool looping = m_controller->GetPlaybackType() == bkAnimationPlaybackType::loop;
    // Takes a new starting sample without testing for a crossing, which limits the flag to one
    // update.
    if (m_fired && looping)
    {
        m_fired = false;
        m_lastTime = t;
        return;
    }
    // A paused animation keeps its state.
    if (t == m_lastTime)
        return;
    m_fired = false;
    if (m_lastTime < m_triggerTime && m_triggerTime <= t)
    {
        Fire(t);
        return;
    }
    // The loop has wrapped and already reached the trigger: with trigger 0.1, a step from 1.9 to
    // 0.15 fires here, as 1.9 fails the test above.
    if (looping && t < m_lastTime && t >= m_triggerTime)
    {
        Fire(t);
        return;
    }
    // A trigger at the start fires on the first move away from it.
    if (m_triggerTime <= 0.0f && m_lastTime <= 0.0f && t > m_triggerTime)
    {
        Fire(t);
        return;
    }
    m_lastTime = t;
}

bool ovAnimationTimeTrigger::IsTriggered()
{
    if (m_triggerTime < 0.0f)
    {
        m_timeFired = m_triggerTime;
        return true;
    }
    return m_fired;
}
