#pragma once
// An actor command that plays a one-shot sound at the actor's position a set time after it starts.

#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

class ovPlaySoundDelayedStaticData
{
public:
    ovActorBase* m_owner = nullptr;
    float m_delay = -1.0f; // seconds
    ovSoundList::soundIDlist m_soundID = ovSoundList::None;
};

class ovPlaySoundDelayed : public ovCommandBase
{
public:
    // Takes the record over; not started. A null record is fatal.
    explicit ovPlaySoundDelayed(const ovPlaySoundDelayedStaticData* data);
    ~ovPlaySoundDelayed() override;

    // Starts the countdown (again).
    void Start();
    bool IsStarted() const { return m_started; }
    // Counts down while started; once the delay has run out, plays the sound at the owner's
    // position with priority 5 and stops (sound 0: nothing). Fatal when the one-shot sound player does not
    // exist then.
    void Update(float elapsed) override;
    void SnapStop() override {}
    bool IsActive() override { return false; }
    bool IsMoving() override { return false; }

private:
    const ovPlaySoundDelayedStaticData* m_data;
    bool m_started = false;
    float m_remaining = 0.0f;
};
