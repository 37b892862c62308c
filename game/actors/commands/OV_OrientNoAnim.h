#pragma once
// Turning the body on the spot about the vertical axis, without an animation, towards what the
// orientation control holds, at a bounded rate; the optional looping turning sound grows louder and
// higher as the body turns faster. With tracking on the command keeps following the target until it
// is stopped.

#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

#include <cstdint>

struct ovOrientNoAnimStaticData
{
    ovActorBase* m_actor;
    // Radians per second at speed scale 1.
    float m_turnRate;
    // A looping sound; 0 none.
    ovSoundList::soundIDlist m_turningSound;
};

class ovOrientNoAnim : public ovOrientBase
{
public:
    // A remaining turn below this, squared, counts as facing the target.
    static constexpr float c_reachedSquared = 1.0000001e-6f;

    explicit ovOrientNoAnim(const ovOrientNoAnimStaticData* staticData);
    // Stops a turning sound it still holds.
    ~ovOrientNoAnim() override;

    // Only while active: still more to turn, or tracking, keeps it active and turns.
    void Update(float elapsed) override;
    void SnapStop() override { Stop(); }
    bool IsActive() override { return m_active; }
    // The body turns on the spot: false.
    bool IsMoving() override { return false; }
    // Starts the turning sound (stopping one still held) and becomes active. True.
    bool Start(float speedScale) override;
    void Stop() override;
    // Turns by the rate, never past the target; the sound follows the smoothed step.
    void DoMotionUpdate(float elapsed) override;
    // Updates the interest; whether the remaining turn is still above about 0.001 radians.
    bool DoWeStillHaveMoreToMove() override;

    uint32_t GetTurningSound() const { return m_turningSound; }
    float GetSmoothedStep() const { return m_smoothedStep; }
    float GetSpeedScale() const { return m_speedScale; }
    // The volume of the turning sound for a smoothed step.
    static float VolumeOfStep(float smoothedStep);

private:
    void StopSound();

    bool m_active = false;
    float m_speedScale = 1.0f;
    const ovOrientNoAnimStaticData* m_staticData;
    uint32_t m_turningSound = 0;
    float m_smoothedStep = 0.0f;
};
