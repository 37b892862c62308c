#pragma once
// The weapon in the player's hands: the neutral holding pose, a recoil on every shot (alternating
// between two slots, which for Wyck are the right and the left pistol), the gun and hand models of
// the current gun pose shown and the others hidden, and the arm IK given to the arm that holds the
// gun. Runs third; the controls after it see the aim a recoil forces, and the body reads back which
// fire node the next shot leaves from.

#include "game/player/controls/OV_PlayerAnimationControl.h"

class bkAnimationIKController;
class spSceneNode;

class ovPlayerAnimationGunControl : public ovPlayerAnimationControl
{
public:
    enum Slot : int32_t
    {
        Slot_Neutral = 0,
        Slot_RecoilA = 1,
        Slot_RecoilB = 2,
        Slot_PumpAction = 3,
        Slot_Count = 4,
    };
    enum Hand : int32_t
    {
        Hand_LeftRifle = 0,
        Hand_LeftPistol = 1,
        Hand_RightRifle = 2,
        Hand_RightPistol = 3,
        Hand_Count = 4,
    };
    static constexpr int c_gunModelCount = 7;
    static constexpr float c_neutralFadeTime = 0.3333f;

    // Wraps the agent's slots (the pistol set current), finds the arm IK and the gun and hand nodes,
    // then takes up the pistol pose.
    explicit ovPlayerAnimationGunControl(const InitData& data);
    ~ovPlayerAnimationGunControl() override;

    // Swaps the slots, gives the arm IK to the gun's arm and shows the gun's models and hands.
    void SetGun(int32_t gun) override;

    bool GetAlternate() const { return m_alternate; }
    ovAnimationController* GetSlot(int32_t index) const { return m_current[index]; }
    bool IsPistolSet() const { return m_current[Slot_Neutral] == m_pistolSet[Slot_Neutral]; }

protected:
    void _Update(UpdateData& data) override;

private:
    ovAnimationController* m_current[Slot_Count] = {};
    ovAnimationController* m_plainSet[Slot_Count] = {};
    ovAnimationController* m_pistolSet[Slot_Count] = {};
    bkAnimationIKController* m_leftArm = nullptr;
    bkAnimationIKController* m_rightArm = nullptr;
    spSceneNode* m_gunModels[c_gunModelCount] = {};
    spSceneNode* m_grips[c_gunModelCount] = {};
    spSceneNode* m_pistols[2] = {};
    spSceneNode* m_hands[Hand_Count] = {};
    bool m_neutralStarted = false;
    bool m_alternate = false;
};

// The arm IK's blend of two target vectors: 80 % of the way from the point on the arc about Z to the
// point on the straight line, so a hand swinging round the body follows the arc rather than cutting
// through it.
mlVector3D PlayerArmInterpolate(float t, const mlVector3D& a, const mlVector3D& b);
