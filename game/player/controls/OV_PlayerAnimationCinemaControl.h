#pragma once
// The scripted poses of cut-scenes: heroic and talking poses, looks over the shoulder, a nod, a
// button press, a dive roll and a few lines of each agent. A script's request reaches it through the
// step's record; it starts the pose, holds it for the time, ends it and fades it out, and while a pose
// runs it gives the controls after it a standing, unaimed body with the pistol pose and the cinema
// flag. Runs first.

#include "game/player/controls/OV_PlayerAnimationControl.h"

class ovPlayerAnimationCinemaControl : public ovPlayerAnimationControl
{
public:
    static constexpr int c_slotCount = 26;
    static constexpr int c_poseCount = 23;
    static constexpr float c_fadeTime = 0.5f;
    enum Phase : int32_t
    {
        Phase_Into = 0,
        Phase_Loop = 1,
        Phase_Out = 2,
        Phase_None = 26,
    };

    // Wraps the agent's 26 pose animations at weight 1.
    explicit ovPlayerAnimationCinemaControl(const InitData& data);
    ~ovPlayerAnimationCinemaControl() override;

    // Sets the pose (1 to 23) up and starts it from its beginning; any other pose starts nothing.
    void ActivateCinema(int32_t pose, float time);
    // Runs the active pose one step.
    void UpdateCinema(UpdateData& data);

    bool IsActive() const { return m_active; }
    int32_t GetPhase() const { return m_phase; }
    bool IsTalking() const { return m_talk; }
    ovAnimationController* GetSlot(int32_t index) const { return m_slots[index]; }

protected:
    void _Update(UpdateData& data) override;

private:
    // Every playing animation of the pose eases out; the control goes idle.
    void EndPose();
    // The slot from its start, forwards, at weight 1.
    void Start(int32_t slot);
    void Stop(int32_t slot);

    ovAnimationController* m_slots[c_slotCount] = {};
    bool m_active = false;
    bool m_threePart = false;
    int32_t m_phase = Phase_None;
    int32_t m_single = 0;
    int32_t m_into = 0;
    int32_t m_loop = 0;
    int32_t m_out = 0;
    bool m_timed = false;
    float m_timeLeft = 0.0f;
    bool m_reverseAtEnd = false;
    bool m_talk = false;
};
