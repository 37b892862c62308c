#pragma once
// The last two controls of the player's body. The pain control layers a hit reaction over whatever
// the body does when it takes damage, and plays the death when it dies; it runs seventh. The talk
// control opens and closes the mouth ("FaceShape") in a random rhythm while a talking cut-scene pose
// runs, and closes it once more when the talk ends; it runs last.

#include "game/player/controls/OV_PlayerAnimationControl.h"

class bkAnimationController;

class ovPlayerAnimationPainControl : public ovPlayerAnimationControl
{
public:
    enum Slot : int32_t
    {
        Slot_HitA = 0,
        Slot_HitB = 1,
        Slot_HitC = 2,
        Slot_HitD = 3,
        Slot_Death = 4,
        Slot_Count = 5,
    };
    static constexpr float c_runWeight = 0.2f;
    static constexpr float c_idleWeight = 0.3f;

    // Wraps the names the model has (an entry is empty otherwise); the pistol set current.
    explicit ovPlayerAnimationPainControl(const InitData& data);
    ~ovPlayerAnimationPainControl() override;

    // Swaps only the slots whose current entry is present.
    void SetGun(int32_t gun) override;

    // Null for an empty entry.
    ovAnimationController* GetSlot(int32_t index) const { return m_current[index]; }

protected:
    void _Update(UpdateData& data) override;

private:
    ovAnimationController* m_current[Slot_Count] = {};
    ovAnimationController* m_plainSet[Slot_Count] = {};
    ovAnimationController* m_pistolSet[Slot_Count] = {};
};

class ovPlayerAnimationTalkControl : public ovPlayerAnimationControl
{
public:
    static constexpr float c_minOpenMouthTime = 0.1f;
    static constexpr float c_maxOpenMouthTime = 0.2333333f;

    // Takes "FaceShape" and holds it closed, stopped.
    explicit ovPlayerAnimationTalkControl(const InitData& data);

    bool IsTalking() const { return m_talking; }
    bool IsOpening() const { return m_opening; }
    float GetMouthTimer() const { return m_mouthTimer; }
    float GetMouthDuration() const { return m_mouthDuration; }
    bkAnimationController* GetFace() const { return m_face; }

protected:
    void _Update(UpdateData& data) override;

private:
    void NewMovement();

    bkAnimationController* m_face = nullptr;
    float m_mouthTimer = 0.0f;
    float m_mouthDuration = 0.0f;
    bool m_talking = false;
    bool m_opening = true;
};
