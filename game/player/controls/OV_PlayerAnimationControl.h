#pragma once
// The base of the player body's eight animation controls. Each step the body fills one record of
// frame data, calls PreUpdate on every control and then Update on every control, in a fixed order; a
// control may amend the record for the controls after it. A control keeps its own weight (with a
// linear tween) that scales its animations, the previous step's record (so it sees what just
// changed), and swaps its animation slots between the rifle set and the pistol set when the gun
// changes. The cross-fade time is shared: the first control that asks for one in a step fixes it.

#include "game/core/OV_MetaGameTypes.h"

#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationProcedural;
class bkAnimationControllerProcedural;

class bkAnimationActor;
class ovAnimationController;
class ovPlayerAnimationHandler;

class ovPlayerAnimationControl
{
public:
    // Movement states of the step.
    enum MovementState : int32_t
    {
        MovementState_Forwards = 0,
        MovementState_Backwards = 1,
        MovementState_SidewaysReversed = 2,
        MovementState_StrafeRight = 3,
        MovementState_StrafeLeft = 4,
        MovementState_Run = 7,
        MovementState_Standing = 8,
        MovementState_DodgeLeft = 9,
        MovementState_DodgeRight = 10,
        MovementState_DodgeBackwards = 11,
        MovementState_DodgeForwards = 12,
        MovementState_None = 13,
    };

    // The gun pose of the pistol; 0 to 3 are the rifle-type poses. No step carries 5.
    static constexpr int32_t c_pistolGun = 4;
    static constexpr int32_t c_noGun = 5;

    struct InitData
    {
        bkAnimationActor* m_actor = nullptr;
        ovMetaGameCharacter m_character = ovMetaGameCharacter_Quin;
        ovPlayerAnimationHandler* m_handler = nullptr;
    };

    // The frame data of one step; the body clears it and fills it.
    struct UpdateData
    {
        mlVector3D m_position;
        // In the body's frame: x ahead, y to the left, z up.
        mlVector3D m_bodyVelocity;
        mlVector3D m_dodgeDirection;
        // Target - position - (0, 0, 1.5).
        mlVector3D m_aimVector;
        float m_dt = 0.0f;
        float m_yaw = 0.0f;
        float m_heading = 0.0f;
        int32_t m_gun = 0;
        int32_t m_cinemaPose = 0;
        float m_poseTime = 0.0f;
        int32_t m_movementState = MovementState_Standing;
        bool m_aiming = false;
        bool m_hasTarget = false;
        bool m_targetIsCreature = false;
        bool m_shoot = false;
        bool m_fire = false;
        int8_t m_pain = 0;
        bool m_dead = false;
        bool m_cinemaActive = false;
        bool m_alternateFireNode = false;
        bool m_crouch = false;
        bool m_dodging = false;
        bool m_talking = false;
        bool m_walkTurnRequest = false;
    };

    explicit ovPlayerAnimationControl(const InitData& data);
    virtual ~ovPlayerAnimationControl() = default;
    ovPlayerAnimationControl(const ovPlayerAnimationControl&) = delete;
    ovPlayerAnimationControl& operator=(const ovPlayerAnimationControl&) = delete;

    // Opens the step's choice of cross-fade time; a new gun reaches SetGun.
    void PreUpdate(const UpdateData& data);
    // The weight tween, the control's own step, then the record kept as the previous one.
    void Update(UpdateData& data);
    virtual void SetGun(int32_t) {}
    virtual void Reset() {}

    // The weight from its current value to 1 (in) or 0 (out) over the time.
    void TweenIn(float time) { StartWeightTween(1.0f, time); }
    void TweenOut(float time) { StartWeightTween(0.0f, time); }
    float GetWeight() const { return m_weight; }
    const UpdateData& GetPreviousData() const { return m_previous; }

    // Only the first request of a step counts.
    static void SetTransitionTime(float seconds);
    static float GetTransitionTime() { return s_transitionTime; }

protected:
    virtual void _Update(UpdateData& data) = 0;
    // Sets the weight and stops the weight tween.
    void SetWeight(float weight)
    {
        m_weight = weight;
        m_tweening = false;
    }

    // Makes next the current slots: where the old and the new slot differ, the new one takes over
    // the old one's state and the old one stops.
    static void SwapSlots(ovAnimationController** current, ovAnimationController* const* next, int count);
    // A playing procedural controller (added rotation, local translation, priority 0.75) for each
    // named node the actor has; a missing node keeps its animation and leaves its pair null. The
    // sources are the caller's to delete.
    static void AddProceduralNodes(bkAnimationActor* actor, const char* const* names, int count,
                                   bkAnimationProcedural** sources, bkAnimationControllerProcedural** controllers);

    bkAnimationActor* m_actor;
    ovMetaGameCharacter m_character;

private:
    void StartWeightTween(float target, float time);

    float m_tweenStart = 0.0f;
    float m_tweenTarget = 0.0f;
    float m_tweenDuration = 0.0f;
    float m_tweenElapsed = 0.0f;
    bool m_tweening = false;
    UpdateData m_previous;
    float m_weight = 0.0f;

    static float s_transitionTime;
};
