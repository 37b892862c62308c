/*
 * Keeps an animation's time and blend weight moving and decides when it stops playing. Update
 * first steps the weight fade and then, unless paused, the time, which it holds, wraps or reflects
 * at the ends given by the source's current length. Both halves write m_playing: a fade sets it
 * from the weight it reaches, and a once animation clears it at an end. SetTime applies the end
 * rules to an arbitrary time but leaves the direction and m_playing alone.
 */
#include "animation/BK_AnimationController.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationSource.h"

#include <cmath>

namespace
{

// The time of a loop of the length (> 0) brought into [0, length]: a time above the length ends in
// (0, length], a negative one in [0, length). A remainder, so huge times cost no more than small.
float WrapIntoPeriod(float time, float length)
{
    if (time > length)
    {
        // fmod keeps the sign of the time. With length 2, time 5 gives 1 and -1 gives 1, while the
        // exact multiples 4 and -4 give 2 and 0.
        float r = std::fmod(time, length);
        time = r == 0.0f ? length : r;
    }
    if (time < 0.0f)
    {
        float r = std::fmod(time, length);
        time = r == 0.0f ? 0.0f : r + length;
    }
    return time;
}

} // namespace

bkAnimationController::bkAnimationController(bkAnimationSource* source, bkAnimationActor* actor)
    : m_source(source), m_actor(actor)
{
}

int bkAnimationController::GetMemorySize()
{
    return 64;
}

void bkAnimationController::Disable(const spTypeInformation&, bool disable)
{
    m_disabled = disable;
}

void bkAnimationController::UpdateTween(float dt)
{
    if (m_tweenType == bkAnimationTweenType::none)
        return;
    m_tweenProgress += m_tweenRate * dt;
    float p = m_tweenProgress;
    // Eased progress is squared: halfway through a fade from 0 to 1 the weight is 0.25, against
    // 0.5 when linear.
    float f = m_tweenType == bkAnimationTweenType::eased ? p * p : p;
    float weight = m_tweenStartWeight + f * (m_tweenEndWeight - m_tweenStartWeight);
    // The negated test also ends the fade when the progress is not a number, as when the infinite
    // rate of a zero duration meets a dt of 0. The end weight is then assigned directly, so
    // overshoot never reaches m_weight.
    if (!(p < 1.0f))
    {
        m_tweenType = bkAnimationTweenType::none;
        weight = m_tweenEndWeight;
    }
    m_weight = weight;
    // Reaching weight 0 stops playing, and any other weight starts it again.
    m_playing = weight != 0.0f;
}

void bkAnimationController::Update(float dt)
{
    // Runs before the pause test, so a paused controller still fades.
    UpdateTween(dt);
    float length = GetLength();
    float step = dt * m_playbackSpeed;
    if (m_paused)
        return;
    if (m_playReverse)
        step = -step;
    m_time += step;
    // The sign of the step picks the end to test, so a negative speed without reverse is checked
    // against 0.
    if (step > 0.0f)
    {
        if (m_time <= length)
            return;
        switch (m_playbackType)
        {
        case bkAnimationPlaybackType::once:
            m_time = 0.0f;
            m_playing = false;
            break;
        case bkAnimationPlaybackType::onceAndHold:
            m_time = length;
            break;
        case bkAnimationPlaybackType::loop:
            // A zero length is caught first because fmod by 0 yields not-a-number.
            m_time = length == 0.0f ? 0.0f : WrapIntoPeriod(m_time, length);
            break;
        case bkAnimationPlaybackType::pingPong:
            // With length 2, a time of 2.3 becomes 1.7, running backwards.
            m_time = 2.0f * length - m_time;
            m_playReverse = true;
            break;
        default:
            break;
        }
        return;
    }
    if (!(m_time < 0.0f))
        return;
    switch (m_playbackType)
    {
    case bkAnimationPlaybackType::once:
        m_time = 0.0f;
        m_playing = false;
        break;
    case bkAnimationPlaybackType::onceAndHold:
        m_time = 0.0f;
        break;
    case bkAnimationPlaybackType::loop:
        m_time += length;
        break;
    case bkAnimationPlaybackType::pingPong:
        m_time = -m_time;
        m_playReverse = false;
        break;
    default:
        break;
    }
}

void bkAnimationController::SetPlaying(bool playing)
{
    m_playing = playing;
    m_paused = false;
    // A fade left running would set m_playing again at its next step.
    if (!playing)
        m_tweenType = bkAnimationTweenType::none;
}

void bkAnimationController::SetTime(float time)
{
    float length = GetLength();
    m_time = time;
    if (time >= 0.0f && time < length)
        return;
    switch (m_playbackType)
    {
    case bkAnimationPlaybackType::once:
    case bkAnimationPlaybackType::onceAndHold:
        if (m_time < 0.0f)
            m_time = 0.0f;
        else if (m_time > length)
            m_time = length;
        break;
    case bkAnimationPlaybackType::loop:
        if (length > 0.0f)
            m_time = WrapIntoPeriod(m_time, length);
        break;
    case bkAnimationPlaybackType::pingPong:
        if (length > 0.0f)
        {
            // A full cycle is there and back. With length 2, time 5 wraps to 1, and time -1 wraps
            // to 3, then mirrors to 1.
            float period = 2.0f * length;
            m_time = WrapIntoPeriod(m_time, period);
            if (m_time > length)
                m_time = period - m_time;
        }
        break;
    default:
        break;
    }
}

void bkAnimationController::SetWeight(float weight)
{
    m_weight = weight;
    m_tweenType = bkAnimationTweenType::none;
}

void bkAnimationController::SetPriority(float priority)
{
    if (priority == m_priority)
        return;
    m_priority = priority;
    if (m_actor != nullptr)
        m_actor->SortControllerMapping();
}

void bkAnimationController::StartTween(bkAnimationTweenType type, float endWeight, float duration)
{
    if (!(duration >= 0.0f))
        return;
    m_tweenType = type;
    m_tweenProgress = 0.0f;
    m_tweenRate = 1.0f / duration;
    // Starting from the current weight lets a new fade take over a running one without a jump.
    m_tweenStartWeight = m_weight;
    m_tweenEndWeight = endWeight;
    // A fade from 0 to 0 has nothing to show, so it does not start playback.
    if (!(m_tweenStartWeight == 0.0f && m_tweenEndWeight == 0.0f))
        m_playing = true;
}

float bkAnimationController::GetLength() const
{
    return m_source != nullptr ? m_source->GetLength() : 0.0f;
}

kswString bkAnimationController::GetName() const
{
    return m_source != nullptr ? m_source->GetName() : kswString();
}

bool bkAnimationController::IsFinished() const
{
    if (!m_playing)
        return true;
    if (m_playbackType != bkAnimationPlaybackType::once &&
        m_playbackType != bkAnimationPlaybackType::onceAndHold)
        return false;
    return m_playReverse ? m_time <= 0.0f : m_time >= GetLength();
}

bool bkAnimationController::FinishesWithinTime(float dt) const
{
    if (!m_playing)
        return true;
    if (m_playbackType != bkAnimationPlaybackType::once &&
        m_playbackType != bkAnimationPlaybackType::onceAndHold)
        return false;
    // With length 2 and time 1.6, a dt of 0.5 reaches 2.1 and counts as finishing.
    return m_playReverse ? m_time - dt <= 0.0f : m_time + dt >= GetLength();
}
