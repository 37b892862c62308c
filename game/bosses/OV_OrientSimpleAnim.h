#pragma once
// Turning on the spot with one turning animation: the body turns about Z towards what the orientation
// control holds, while a 90-degree turning clip is stretched to the angle actually turned, played
// forwards for one turn direction and backwards for the other. Small turns play no clip; a target
// behind the body raises the clip's rate. An optional looping sound plays while the command runs.

#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"

#include <cstdint>

class bkAnimationController;

// Filled by the owning actor, which keeps it as long as the command.
struct ovOrientSimpleAnimStaticData
{
    ovActorBase* m_actor = nullptr;
    // Looping while the command runs; None: no sound.
    ovSoundList::soundIDlist m_sound = ovSoundList::None;
    kswString m_animationName;
    // A remaining turn of at most this many degrees plays no clip.
    float m_deadZoneDegrees = 0.0f;
    // Multiplies the speed scale given to Start.
    float m_baseRate = 1.0f;
    // The clip's rate for a target straight behind.
    float m_behindRate = 1.0f;
};

class ovOrientSimpleAnim : public ovOrientBase
{
public:
    // The remaining turn below which the target is faced.
    static constexpr float c_reachedAngle = 0.031415928f;
    // The turning speed without a clip, radians per second.
    static constexpr float c_turnSpeedWithoutClip = 3.1415927f;

    // Looks the clip up on the actor's animation actor once; it may be missing.
    explicit ovOrientSimpleAnim(const ovOrientSimpleAnimStaticData* staticData);
    ~ovOrientSimpleAnim() override = default;

    // While active: stays active while there is more to turn or tracking is on, and turns.
    void Update(float elapsed) override;
    void SnapStop() override { Stop(); }
    bool IsActive() override { return m_active; }
    // It turns on the spot: false.
    bool IsMoving() override { return false; }
    // Starts the sound, sets the turning speed and, unless tracking or the turn is within the dead
    // zone, the clip. Always true. Fatal with a sound and no looping sound player.
    bool Start(float speedScale) override;
    // Stops the sound and ends; a started clip plays on to its end.
    void Stop() override;
    void DoMotionUpdate(float elapsed) override;
    // Updates the interest; whether the remaining turn is at least c_reachedAngle.
    bool DoWeStillHaveMoreToMove() override;

    float GetTurnRateScale() const { return m_turnRateScale; }
    float GetTurnSpeed() const { return m_turnSpeed; }
    uint32_t GetVoice() const { return m_voice; }
    bkAnimationController* GetController() const { return m_controller; }
    const ovOrientSimpleAnimStaticData* GetStaticData() const { return m_staticData; }

private:
    // The signed turn left from the animation node to the target.
    float AngleToTarget();

    bool m_active = false;
    float m_turnRateScale = 1.0f;
    bkAnimationController* m_controller = nullptr;
    const ovOrientSimpleAnimStaticData* m_staticData;
    uint32_t m_voice = 0;
    float m_turnSpeed = 0.0f;
};
