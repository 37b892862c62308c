/*
 * Drives one bkAnimationController through a weight and an optional tween of that weight.
 * StartTween records the two ends and a rate; Update advances the progress and hands the weight,
 * times the scale, to the controller. A weight given to SetWeight therefore reaches the animation
 * at the next Update, not at once.
 */
#include "game/player/controls/OV_AnimationController.h"

void ovAnimationController::SetWeight(float weight)
{
    if (m_controller == nullptr)
        return;
    m_weight = weight;
    m_tweenType = bkAnimationTweenType::none;
}

void ovAnimationController::SetPlaying(bool playing)
{
    if (m_controller == nullptr)
        return;
    if (!playing)
        m_tweenType = bkAnimationTweenType::none;
    m_controller->SetPlaying(playing);
}

void ovAnimationController::StartTween(bkAnimationTweenType type, float target, float duration)
{
    if (m_controller == nullptr)
        return;
    m_tweenType = type;
    m_tweenProgress = 0.0f;
    // A duration of 0 or less would divide by it: the tween ends at the next update.
    m_tweenRate = duration > 0.0f ? 1.0f / duration : 0.0f;
    // With a rate of 0 the progress would never get to 1, so it begins there and the next Update
    // goes straight to its finishing branch.
    if (!(duration > 0.0f))
        m_tweenProgress = 1.0f;
    m_tweenStart = m_weight;
    m_tweenEnd = target;
    if (m_tweenStart != 0.0f || m_tweenEnd != 0.0f)
        m_controller->SetPlaying(true);
}

void ovAnimationController::Update(float dt)
{
    if (m_controller == nullptr)
        return;
    if (m_tweenType != bkAnimationTweenType::none)
    {
        m_tweenProgress += m_tweenRate * dt;
        // From 0.2 to 1 over 0.5 s the rate is 2: after 0.1 s the progress is 0.2 and the linear
        // weight 0.2 + 0.2 * 0.8 = 0.36.
        float w = m_tweenStart + m_tweenProgress * (m_tweenEnd - m_tweenStart);
        const bkAnimationTweenType type = m_tweenType;
        if (m_tweenProgress >= 1.0f)
        {
            m_tweenType = bkAnimationTweenType::none;
            // Drops any overshoot, so a tween to 0 lands on exactly 0 and meets the test below
            // that stops the animation.
            w = m_tweenEnd;
        }
        else if (type == bkAnimationTweenType::eased)
        {
            w = 3.0f * w * w - 2.0f * w * w;
        }
        if (w == 0.0f)
        {
            m_tweenType = bkAnimationTweenType::none;
            m_controller->SetPlaying(false);
        }
        else
        {
            m_controller->SetPlaying(true);
            m_weight = w;
        }
    }
    // Done without a tween too, so that a changed weight scale still reaches the animation.
    m_controller->SetWeight(m_weight * m_weightScale);
}

void ovAnimationController::MatchControllerSettings(const ovAnimationController& other)
{
    if (m_controller == nullptr || other.m_controller == nullptr)
        return;
    const bkAnimationController& source = *other.m_controller;
    m_controller->SetPlaying(source.IsPlaying());
    if (!source.IsPlaying())
        m_tweenType = bkAnimationTweenType::none;
    m_controller->SetTime(source.GetTime());
    // Copies the animation's weight as it stands; this slot keeps its own weight scale, which
    // applies from its next Update.
    m_controller->SetWeight(source.GetWeight());
    m_weight = other.m_weight;
    m_controller->SetPriority(source.GetPriority());
    m_controller->SetPlaybackSpeed(source.GetPlaybackSpeed());
    m_controller->SetPlayReverse(source.GetPlayReverse());
    m_controller->SetPlaybackType(source.GetPlaybackType());
    m_tweenType = other.m_tweenType;
    m_tweenProgress = other.m_tweenProgress;
    m_tweenStart = other.m_tweenStart;
    m_tweenEnd = other.m_tweenEnd;
    m_tweenRate = other.m_tweenRate;
}
