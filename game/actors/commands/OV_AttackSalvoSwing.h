#pragma once
// Two attacks that keep their state in a plain number. The Ruvazuva's salvo: a wind-up, a run of
// shots from the first gun, a closing shot from it, a run from the second gun and a fade of that
// gun's animation. The Mulkoran's swing: one play of the club animation and its swish; the club's
// damage comes from the actor's melee weapon, not from here.

#include "game/actors/commands/OV_CommandBase.h"

#include "support/KSW_String.h"

#include <cstdint>

class bkAnimationController;
class ovActorWeapon;
class ovAnimationTimeTrigger;

struct ovAttackRuvazuvaOneStaticData
{
    ovActorBase* m_actor = nullptr;
    ovActorWeapon* m_firstWeapon = nullptr;
    ovActorWeapon* m_secondWeapon = nullptr;
    // Shots of each gun per attack.
    int32_t m_shotCount = 0;
    kswString m_windUpAnimName;
    kswString m_firstGunAnimName;
    kswString m_secondGunAnimName;
    kswString m_closingAnimName;
    // Animation seconds of each gun's shot, and of the first gun's last shot in the closing animation.
    float m_firstGunReleaseTime = 0.0f;
    float m_secondGunReleaseTime = 0.0f;
    float m_closingReleaseTime = 0.0f;
};

class ovAttackRuvazuvaOne : public ovAttackBase
{
public:
    enum State : int32_t
    {
        State_Idle = 0,
        State_Begin = 1,
        State_WindUp = 2,
        State_FirstGunReady = 3,
        State_FirstGunRelease = 4,
        State_FirstGunFinish = 5,
        State_ClosingRelease = 6,
        State_ClosingFinish = 7,
        State_SecondGunReady = 8,
        State_SecondGunRelease = 9,
        State_SecondGunFinish = 10,
        State_FadeOut = 11,
    };
    static constexpr float c_fadeTime = 0.2f;

    // Fatal without a record ("... no static data"), an actor ("... no actor") or any of the four
    // animations (naming the animation and the model).
    explicit ovAttackRuvazuvaOne(const ovAttackRuvazuvaOneStaticData* staticData);
    ~ovAttackRuvazuvaOne() override;

    // One state's work; fatal in a state of no meaning.
    void Update(float elapsed) override;
    // Idle, the four animations stopped.
    void SnapStop() override;
    bool IsActive() override { return m_state != State_Idle; }
    bool IsMoving() override { return false; }
    // Refused (false) while active or while either weapon has no fire request.
    bool Start() override;
    // Nothing: the salvo ends early only through SnapStop.
    void Stop() override {}

    int32_t GetState() const { return m_state; }
    // Puts the machine in a state as it stands, for the creature debugger.
    void SetState(int32_t state) { m_state = state; }
    int32_t GetShotsLeft() const { return m_shotsLeft; }

private:
    // From its start, once, at the playback speed times the actor's speed scale.
    void Play(bkAnimationController* controller);

    const ovAttackRuvazuvaOneStaticData* m_staticData;
    int32_t m_state = State_Idle;
    bkAnimationController* m_windUp = nullptr;
    bkAnimationController* m_firstGun = nullptr;
    bkAnimationController* m_secondGun = nullptr;
    bkAnimationController* m_closing = nullptr;
    ovAnimationTimeTrigger* m_firstGunTrigger = nullptr;
    ovAnimationTimeTrigger* m_secondGunTrigger = nullptr;
    ovAnimationTimeTrigger* m_closingTrigger = nullptr;
    int32_t m_shotsLeft = 0;
    float m_playbackSpeed = 1.0f;
};

struct ovAttackMulkoranStaticData
{
    ovActorBase* m_actor = nullptr;
    kswString m_animationName;
    float m_playbackSpeed = 1.0f;
};

class ovAttackMulkoran : public ovAttackBase
{
public:
    enum State : int32_t
    {
        State_Idle = 0,
        State_Swinging = 1,
    };

    // Fatal without a record ("... no static data"), an actor ("... no actor") or the animation
    // (naming the animation and the model).
    explicit ovAttackMulkoran(const ovAttackMulkoranStaticData* staticData);

    // Swinging ends in the step in which the animation finishes; fatal in a state of no meaning.
    void Update(float elapsed) override;
    void SnapStop() override;
    bool IsActive() override { return m_state == State_Swinging; }
    bool IsMoving() override { return m_state == State_Swinging; }
    // The animation once from its start and the swish at the actor, even while swinging. True.
    bool Start() override;
    void Stop() override {}

    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }

private:
    const ovAttackMulkoranStaticData* m_staticData;
    int32_t m_state = State_Idle;
    bkAnimationController* m_controller = nullptr;
};
