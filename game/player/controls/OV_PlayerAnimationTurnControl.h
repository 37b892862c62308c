#pragma once
// The yaw of the player's body. It turns the body node towards the target while aiming, or towards
// the direction of travel; aims the upper body left-right and up-down with pose animations set by
// time; asks the body to walk round when standing and told to face far aside; turns on the spot in
// 90-degree steps during cut-scenes; and turns head, neck and chest towards the nearest creature.
// Runs sixth, after the move and idle controls whose weights it reads.

#include "game/player/controls/OV_PlayerAnimationControl.h"

class bkAnimationController;
class bkAnimationControllerProcedural;
class bkAnimationProcedural;
class ovCreatureBase;

class ovPlayerAnimationTurnControl : public ovPlayerAnimationControl
{
public:
    enum Slot : int32_t
    {
        Slot_RelaxedMidArc = 0,
        Slot_AimUpdown = 1,
        Slot_MidArc = 2,
        Slot_HighArc = 3,
        Slot_LowArc = 4,
        Slot_90Turn = 5,
        Slot_Count = 6,
    };
    enum Reference : int32_t
    {
        Reference_Breath = 0,
        Reference_TakeAim = 1,
        Reference_Run45 = 2,
        Reference_SideWalkF = 3,
        Reference_Count = 4,
    };
    static constexpr float c_turnDegrees = 80.0f;
    static constexpr float c_quarterTurnStartDegrees = 85.0f;
    static constexpr float c_fadeTime = 0.2f;

    // Wraps both sets (the pistol set current), finds the controls' reference animations, makes the
    // head, neck and chest procedurals where the model has their nodes.
    explicit ovPlayerAnimationTurnControl(const InitData& data);
    ~ovPlayerAnimationTurnControl() override;

    void SetGun(int32_t gun) override;
    // Forgets the tracked creature.
    void Reset() override { m_trackedCreature = nullptr; }
    // A teleport: the body yaw and the quarter turn's ends.
    void SetYaw(float yaw);

    float GetBodyYaw() const { return m_bodyYaw; }
    float GetPitch() const { return m_pitch; }
    float GetHeadTurn() const { return m_headTurn; }
    ovCreatureBase* GetTrackedCreature() const { return m_trackedCreature; }
    ovAnimationController* GetSlot(int32_t index) const { return m_current[index]; }

protected:
    void _Update(UpdateData& data) override;

private:
    // Standing in a cut-scene: the quarter turn towards the heading; d is the rest still to turn.
    void QuarterTurn(float heading, float dt, float& d);
    void TrackHead(const UpdateData& data, float facing);

    ovAnimationController* m_current[Slot_Count] = {};
    ovAnimationController* m_plainSet[Slot_Count] = {};
    ovAnimationController* m_pistolSet[Slot_Count] = {};
    bkAnimationControllerProcedural* m_head = nullptr;
    bkAnimationControllerProcedural* m_neck = nullptr;
    bkAnimationControllerProcedural* m_chest = nullptr;
    bkAnimationProcedural* m_procedurals[3] = {};
    bkAnimationController* m_references[Reference_Count] = {};
    bkAnimationController* m_plainReferences[Reference_Count] = {};
    bkAnimationController* m_pistolReferences[Reference_Count] = {};
    float m_bodyYaw = 0.0f;
    float m_pitch = 0.0f;
    float m_turnStart = 0.0f;
    float m_turnEnd = 0.0f;
    ovCreatureBase* m_trackedCreature = nullptr;
    float m_headTrackTimer = 2.0f;
    // This body's own head turn (two players turn their heads apart).
    float m_headTurn = 0.0f;
};
