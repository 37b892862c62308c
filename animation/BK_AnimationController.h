#pragma once
// The play state of one animation source on one actor: time, play and pause flags, speed and
// direction, what happens at the ends of the source, a blend weight that can fade over time, a
// priority that orders the actor's controllers and a level-of-detail switch. Each source kind
// derives its own controller; this base owns the time and weight logic, the derived classes what
// they write into the actor's nodes.

#include "support/KSW_String.h"

#include <cstdint>

class bkAnimationActor;
class bkAnimationSource;
struct spTypeInformation;

// Behaviour at the ends of the source. Other values are stored as they are: the time is then never
// wrapped or clamped and the controller never finishes.
enum class bkAnimationPlaybackType : int32_t
{
    once = 0,        // an end stops playing and puts the time at 0
    onceAndHold = 1, // the time is held at the end reached
    loop = 2,        // the time wraps
    pingPong = 3,    // the time is reflected and the direction flips
};

enum class bkAnimationTweenType : int32_t
{
    none = 0,
    linear = 1,
    eased = 2, // quadratic ease-in
};

class bkAnimationController
{
public:
    // Neither pointer is owned; the source must outlive the controller.
    bkAnimationController(bkAnimationSource* source, bkAnimationActor* actor);
    bkAnimationController(const bkAnimationController&) = delete;
    bkAnimationController& operator=(const bkAnimationController&) = delete;

    // 64 here.
    virtual int GetMemorySize();
    // Sets the disabled flag; the type is ignored here (the stream controller disables only its
    // channels of that type).
    virtual void Disable(const spTypeInformation& type, bool disable);
    virtual ~bkAnimationController() = default;
    // Advances the weight tween, then the time (unless paused) by dt × speed.
    virtual void Update(float dt);
    // Writes the controller's effect into the actor's nodes.
    virtual void Apply() = 0;
    // Puts the nodes written by the last Apply back to their rest state; nothing here.
    virtual void Reset() {}

    // Also clears the pause; stopping cancels a running tween.
    void SetPlaying(bool playing);
    bool IsPlaying() const { return m_playing; }
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }
    // Stores the time normalised by the playback type.
    void SetTime(float time);
    float GetTime() const { return m_time; }
    void SetPlaybackSpeed(float speed) { m_playbackSpeed = speed; }
    float GetPlaybackSpeed() const { return m_playbackSpeed; }
    void SetPlayReverse(bool reverse) { m_playReverse = reverse; }
    bool GetPlayReverse() const { return m_playReverse; }
    // The time is not re-normalised.
    void SetPlaybackType(bkAnimationPlaybackType type) { m_playbackType = type; }
    bkAnimationPlaybackType GetPlaybackType() const { return m_playbackType; }
    // Cancels a running tween.
    void SetWeight(float weight);
    float GetWeight() const { return m_weight; }
    // A different value (exact comparison) re-sorts the actor's controller order at once.
    void SetPriority(float priority);
    float GetPriority() const { return m_priority; }
    void SetLOD(float lod) { m_lod = lod; }
    // Fades the weight from its current value to the end weight over the duration. A negative (or
    // not-a-number) duration is refused and changes nothing; zero ends at the first step.
    void StartTween(bkAnimationTweenType type, float endWeight, float duration);
    // Advances a running tween only.
    void UpdateTween(float dt);
    // The source's length, asked each time.
    float GetLength() const;
    // A copy of the source's name.
    kswString GetName() const;
    // Not playing, or a once / onceAndHold controller at the end it is heading for.
    bool IsFinished() const;
    // As IsFinished after dt more seconds (the speed is not taken into account).
    bool FinishesWithinTime(float dt) const;

    bool IsDisabled() const { return m_disabled; }
    bkAnimationSource* GetSource() const { return m_source; }
    bkAnimationActor* GetActor() const { return m_actor; }
    bkAnimationTweenType GetTweenType() const { return m_tweenType; }

protected:
    bool m_playing = false;
    bool m_paused = false;
    bool m_disabled = false;
    float m_time = 0.0f;
    float m_playbackSpeed = 1.0f;
    float m_weight = 1.0f;
    bool m_playReverse = false;
    bkAnimationPlaybackType m_playbackType = bkAnimationPlaybackType::once;
    float m_priority = 0.5f;
    float m_lod = 1.0f;
    bkAnimationSource* m_source;
    bkAnimationActor* m_actor;
    bkAnimationTweenType m_tweenType = bkAnimationTweenType::none;
    float m_tweenProgress = 0.0f;
    float m_tweenStartWeight = 0.0f;
    float m_tweenEndWeight = 0.0f;
    float m_tweenRate = 0.0f;
};
