#pragma once
// Watches one animation controller and reports, in the update in which the controller's time passes
// the trigger time, that it has fired. A negative trigger time counts as fired at all times. On a
// looping animation the fired flag lasts one update; otherwise until the time next changes.

class bkAnimationController;

class ovAnimationTimeTrigger
{
public:
    // No controller; trigger time -1 (always fired).
    ovAnimationTimeTrigger() = default;
    // A trigger time within the last frame of the animation (or after its end) becomes the start of
    // that frame, so that it still fires once the last frame is reached.
    ovAnimationTimeTrigger(bkAnimationController* controller, float time);
    virtual ~ovAnimationTimeTrigger() = default;

    // Restarts watching from the controller's current time, not fired.
    void Prepare();
    // Once per command update.
    void Update();
    // Always true for a negative trigger time (the time fired is then the trigger time).
    bool IsTriggered();
    float GetTimeTriggered() const { return m_timeFired; }
    float GetTriggerTime() const { return m_triggerTime; }

private:
    void Fire(float time);

    bkAnimationController* m_controller = nullptr;
    float m_triggerTime = -1.0f;
    float m_lastTime = 0.0f;
    bool m_fired = false;
    float m_timeFired = 0.0f;
};
