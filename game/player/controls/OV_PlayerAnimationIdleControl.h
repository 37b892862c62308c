#pragma once
// Two small controls of the player's body. The idle control plays the standing breath and the
// weapon-raised pose with a breathing layer over it; it runs fifth. The dodge control plays the
// evasion rolls, moves the body along the roll and, while a roll lasts, gives the controls after it
// the roll's movement state without aim; it runs second.

#include "game/player/controls/OV_PlayerAnimationControl.h"

class ovPlayerAnimationIdleControl : public ovPlayerAnimationControl
{
public:
    enum Slot : int32_t
    {
        Slot_Breath = 0,
        Slot_TakeAim = 1,
        Slot_ReadyBreathe = 2,
        Slot_Count = 3,
    };
    static constexpr float c_idleWeightWeight = 1.0f;

    // Wraps both sets (the pistol set current, breathing at weight 1).
    explicit ovPlayerAnimationIdleControl(const InitData& data);
    ~ovPlayerAnimationIdleControl() override;

    void SetGun(int32_t gun) override;
    // From the current animation to the slot (-1 none): at once with snap, else cross-faded over the
    // step's transition time; the raise starts from its beginning unless the last step aimed.
    void TransitionToAnim(int32_t index, bool snap, bool aiming);

    int32_t GetCurrentAnimation() const { return m_currentAnimation; }
    ovAnimationController* GetSlot(int32_t index) const { return m_current[index]; }

protected:
    void _Update(UpdateData& data) override;

private:
    ovAnimationController* m_current[Slot_Count] = {};
    ovAnimationController* m_plainSet[Slot_Count] = {};
    ovAnimationController* m_pistolSet[Slot_Count] = {};
    int32_t m_currentAnimation = -1;
};

class ovPlayerAnimationDodgeControl : public ovPlayerAnimationControl
{
public:
    enum Slot : int32_t
    {
        Slot_Forward = 0,
        Slot_Left = 1,
        Slot_Right = 2,
        Slot_Back = 3,
        Slot_Count = 4,
    };
    static constexpr float c_rollMoveDistance = 5.5f;
    static constexpr float c_endMargin = 0.1f;
    static constexpr float c_startTransition = 0.1f;
    static constexpr float c_endTransition = 0.5f;

    // Wraps both sets (the pistol set current).
    explicit ovPlayerAnimationDodgeControl(const InitData& data);
    ~ovPlayerAnimationDodgeControl() override;

    void SetGun(int32_t gun) override;

    bool IsActive() const { return m_active; }
    bool IsEnding() const { return m_ending; }
    int32_t GetDodgeState() const { return m_dodgeState; }
    int32_t GetDodgeSlot() const { return m_dodgeSlot; }
    ovAnimationController* GetSlot(int32_t index) const { return m_current[index]; }
    // The slot of a roll's movement state; -1 for any other state.
    static int32_t SlotOfState(int32_t state);

protected:
    void _Update(UpdateData& data) override;

private:
    ovAnimationController* m_current[Slot_Count] = {};
    ovAnimationController* m_plainSet[Slot_Count] = {};
    ovAnimationController* m_pistolSet[Slot_Count] = {};
    int32_t m_dodgeState = MovementState_None;
    int32_t m_dodgeSlot = Slot_Forward;
    bool m_active = false;
    bool m_ending = false;
};
