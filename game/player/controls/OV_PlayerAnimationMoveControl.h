#pragma once
// The walk, run, strafe and skip cycles of the player's body. One cycle phase, advanced by the
// distance the body covers, poses every locomotion animation, and its rate is eased towards the rate
// that matches the chosen animation to the ground speed, so the feet do not slide. The legs turn into
// the direction of travel, the free arm swings while walking unaimed, and each toe passing its point
// of the cycle reports a footstep to the body. Runs fourth; it may rewrite the movement state for the
// controls after it.

#include "game/player/controls/OV_PlayerAnimationControl.h"

class bkAnimationController;
class bkAnimationControllerProcedural;
class bkAnimationProcedural;
class spSceneNode;

class ovPlayerAnimationMoveControl : public ovPlayerAnimationControl
{
public:
    enum Slot : int32_t
    {
        Slot_Run = 0,
        Slot_Walk = 1,
        Slot_Run45 = 2,
        Slot_Walk45 = 3,
        Slot_SideWalkF = 4,
        Slot_SideSkipL = 5,
        Slot_Count = 6,
    };
    static constexpr float c_maxLegTwistDegrees = 30.0f;
    static constexpr float c_legTwistFraction = 0.3f;
    static constexpr float c_rateEase = 0.6f;

    // Wraps the animations of both sets (the pistol set current), makes the leg procedurals where the
    // model has their nodes and finds the toes.
    explicit ovPlayerAnimationMoveControl(const InitData& data);
    ~ovPlayerAnimationMoveControl() override;

    void SetGun(int32_t gun) override;

    // From the current animation to the slot (-1 none): at once with snap, else cross-faded over the
    // step's transition time.
    void TransitionToAnim(int32_t index, bool snap);

    int32_t GetCurrentAnimation() const { return m_currentAnimation; }
    int32_t GetCycleCount() const { return m_cycleCount; }
    float GetPhase() const { return m_phase; }
    float GetPhaseRate() const { return m_phaseRate; }
    float GetLegTwist() const { return m_legTwist; }
    bool IsPistolSet() const { return m_current[0] == m_pistolSet[0]; }
    // The slot of the current set; null without a wrapper.
    ovAnimationController* GetSlot(int32_t index) const { return m_current[index]; }

protected:
    void _Update(UpdateData& data) override;

private:
    // The toes passing their points of the cycle: one footstep each per cycle.
    void UpdateFootSteps();

    ovPlayerAnimationHandler* m_handler;
    ovAnimationController* m_current[Slot_Count] = {};
    bkAnimationProcedural* m_procedurals[3] = {};
    bkAnimationControllerProcedural* m_fulcrum = nullptr;
    bkAnimationControllerProcedural* m_vector = nullptr;
    bkAnimationControllerProcedural* m_knee = nullptr;
    ovAnimationController* m_plainSet[Slot_Count] = {};
    ovAnimationController* m_pistolSet[Slot_Count] = {};
    bkAnimationController* m_pistolArmWalk = nullptr;
    bkAnimationController* m_armWalk = nullptr;
    spSceneNode* m_leftToe = nullptr;
    spSceneNode* m_rightToe = nullptr;
    int32_t m_currentAnimation = -1;
    int32_t m_cycleCount = 0;
    float m_phase = 0.0f;
    float m_phaseRate = 1.0f;
    float m_legTwist = 0.0f;
    bool m_wasAiming = false;
    bool m_leftFootDown = false;
    bool m_rightFootDown = false;
    // The new cycle's first step with weight has been traced.
    bool m_weightTraced = true;
};
