#pragma once
// Idling: after a random pause while nothing else runs, the body plays one of its idle animations
// (with an optional sound), bridging between its relaxed and alert postures with a transition
// animation when the idle belongs to the other posture. The dummy idle plays nothing and is simply
// active for a set time. Both own their records.

#include "game/actors/commands/OV_CommandBase.h"

#include "support/KSW_String.h"

#include <cstdint>

class bkAnimationController;

class ovIdleDummyStaticData
{
public:
    float m_duration = 0.0f; // seconds
};

class ovIdleDummy : public ovIdleBase
{
public:
    // Takes the record.
    explicit ovIdleDummy(ovIdleDummyStaticData* data) : m_data(data) {}
    ~ovIdleDummy() override { delete m_data; }

    // Any type: active until more than the duration has passed.
    bool Start(ActorIdleType type) override;
    void Stop() override { m_mode = &ovIdleDummy::NullMode; }
    void Update(float dt) override { (this->*m_mode)(dt); }
    void SnapStop() override { m_mode = &ovIdleDummy::NullMode; }
    bool IsActive() override { return m_mode != &ovIdleDummy::NullMode; }
    bool IsMoving() override { return false; }

private:
    using Mode = void (ovIdleDummy::*)(float);
    void NullMode(float) {}
    void IdleMode(float dt);

    ovIdleDummyStaticData* m_data;
    Mode m_mode = &ovIdleDummy::NullMode;
    float m_elapsed = 0.0f;
};

// One idle: an animation, a one-shot sound, or both.
class ovIdleAnimStaticData
{
public:
    bool m_flag = true;
    const kswString* m_controllerName = nullptr; // null or empty: a sound-only idle
    int32_t m_sound = 0;                         // 0: none
};

class ovIdleAnimsStaticData
{
public:
    static constexpr float c_defaultMinTimeToNextIdle = 0.5f;
    static constexpr float c_defaultMaxTimeToNextIdle = 2.0f;

    ovActorBase* m_actor = nullptr;
    int32_t m_alertCount = 0;
    ovIdleAnimStaticData* m_alertIdles = nullptr; // new[]; the command deletes it
    int32_t m_relaxedCount = 0;
    ovIdleAnimStaticData* m_relaxedIdles = nullptr; // new[]; the command deletes it
    const kswString* m_heldPoseName = nullptr;      // shown frozen while relaxed
    const kswString* m_transitionName = nullptr;    // from the relaxed to the alert posture
    float m_minTimeToNextIdle = c_defaultMinTimeToNextIdle;
    float m_maxTimeToNextIdle = c_defaultMaxTimeToNextIdle;
    float m_speedFactor = 1.0f; // on the owner's global speed scale; transitions play 1.75 times as fast
};

// Plays one idle for ovIdleAnims.
class ovIdleAnimController
{
public:
    // Fatal: "[ovIdleAnimController::ovIdleAnimController] No static data on construction\n",
    // "[ovIdleAnimController::ovIdleAnimController] Cannot have both controller and sound
    // unspecified!\n".
    ovIdleAnimController(const ovIdleAnimStaticData* data, bkAnimationActor* actor, int32_t setIndex);
    virtual ~ovIdleAnimController() = default;
    ovIdleAnimController(const ovIdleAnimController&) = delete;
    ovIdleAnimController& operator=(const ovIdleAnimController&) = delete;

    // Ends the idle once neither its animation nor its sound plays; drops a finished sound.
    virtual void Update(float dt);
    // The animation from its start at the speed, the sound at the body; ignored while active.
    virtual void Start(float speed);
    // Fades the animation out over 0.1 seconds; the sound plays on.
    virtual void Stop();
    // Stops the animation and the sound.
    virtual void SnapStop();
    virtual bool IsActive() { return m_state != State_Idle; }

    int32_t GetSetIndex() const { return m_setIndex; }
    uint32_t GetSoundHandle() const { return m_sound; }

private:
    enum : int32_t
    {
        State_Playing = 0,
        State_FadingOut = 1,
        State_Idle = 2,
    };

    int32_t m_state = State_Idle;
    const ovIdleAnimStaticData* m_data;
    int32_t m_setIndex; // 0 alert, 1 relaxed
    bkAnimationActor* m_actor;
    bkAnimationController* m_controller = nullptr;
    uint32_t m_sound = 0;
};

class ovIdleAnims : public ovIdleBase
{
public:
    // Takes the record. Fatal: "[ovIdleAnims::ovIdleAnims] no static data\n", "... no anims\n" (both
    // counts 0 or less), "... no actorBase\n".
    explicit ovIdleAnims(ovIdleAnimsStaticData* data);
    ~ovIdleAnims() override;

    // A random idle of the type's set (type 3: the set of the owner's alertness). True without
    // starting anything for an empty set; false for a type outside 0 to 3 or while active.
    bool Start(ActorIdleType type) override;
    // The idle of the index in the type's set. False while active or for an empty set; an index
    // outside the set is fatal ("[ovIdleAnims::StartN] animNumber is out of range.\n").
    virtual bool StartN(int index, ActorIdleType type);
    // Fades a playing idle and lets the return transition run; before the idle, skips it.
    void Stop() override;
    // Waits for the next idle, counts the pause down, and plays the transitions and the idle.
    void Update(float dt) override;
    // Everything stops at once; the held pose shows when the body was going back to relaxed.
    void SnapStop() override;
    bool IsActive() override { return m_state != State_ChooseWait && m_state != State_Wait; }
    bool IsMoving() override { return false; }

    int32_t GetState() const { return m_state; }
    float GetWaitTime() const { return m_waitTime; }
    float GetWaitCountdown() const { return m_waitCountdown; }
    const ovIdleAnimController* GetCurrentIdle() const { return m_current; }
    ovIdleAnimController* GetIdle(int index) { return m_idles[index]; }

private:
    enum : int32_t
    {
        State_ChooseWait = 0,
        State_Wait = 1,
        State_StartTransitionBackwards = 2,
        State_TransitionBackwards = 3,
        State_StartTransitionForwards = 4,
        State_TransitionForwards = 5,
        State_StartIdle = 6,
        State_Idle = 7,
        State_None = 8,
    };
    static constexpr int c_listCount = 3;

    float IdleSpeed() const;
    // The transition is done (or there is none); stops it.
    bool TransitionDone(float dt);
    void EndTransition();

    int32_t m_state = State_ChooseWait;
    int32_t m_afterIdle = State_None;
    int32_t m_afterTransition = State_None;
    ovIdleAnimController** m_lists[c_listCount] = {};
    int32_t m_listSizes[c_listCount] = {};
    ovIdleAnimsStaticData* m_data;
    ovIdleAnimController** m_idles = nullptr;
    int32_t m_idleCount = 0;
    ovIdleAnimController* m_current = nullptr;
    bool m_idlePlayed = false;
    float m_waitTime = 0.0f;
    float m_waitCountdown = 0.0f;
    bkAnimationController* m_heldPose = nullptr;
    bkAnimationController* m_transition = nullptr;
};
