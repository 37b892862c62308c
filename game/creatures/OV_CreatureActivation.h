#pragma once
// Decides when a sleeping placed creature wakes: when its body is hurt, when the player comes within
// its activation range (ground-plane distance, height within 0.75), or when its activation event
// fires. Waking sets the activated flag and calls the creature's Trigger once.

#include "game/core/OV_Event.h"

#include "support/KSW_String.h"

class dkObject;
class ovCreatureBase;

class ovCreatureActivation
{
public:
    // Reads "ActivationAlways", "ActivationEvent" and "ActivationProximity" (on when above 0) of
    // the placement object.
    explicit ovCreatureActivation(const dkObject& placement);
    // Withdraws its event waits.
    ~ovCreatureActivation();
    ovCreatureActivation(const ovCreatureActivation&) = delete;
    ovCreatureActivation& operator=(const ovCreatureActivation&) = delete;

    // Binds it to the creature. Always-on activations are activated at once (result false); else it
    // waits on its activation event and stores the sight settings. Whether any test can wake it.
    bool Initialise(ovCreatureBase* creature, bool useSight, float viewAngle, float viewRange);
    // Takes it out of play: flags cleared, event waits withdrawn.
    void Uninitialise();
    // The tests of one step while not activated.
    void Update(float dt);
    bool HasBeenActivated() const { return m_activated; }
    // Stores the flag; a change from false to true calls the creature's Trigger.
    void SetHasBeenActivated(bool activated);
    // The activation event's callback: wakes the creature.
    void TriggerEventCallBack(const char* name, void* data);

    float GetProximitySquared() const { return m_proximitySquared; }
    bool IsProximityEnabled() const { return m_proximityEnabled; }
    bool IsAlways() const { return m_always; }
    const kswString& GetActivationEvent() const { return m_activationEvent; }

private:
    void Wake();

    bool m_initialised = false;
    ovCreatureBase* m_creature = nullptr;
    // Nothing sets it without a proximity value; 0 then makes every distance test fail.
    float m_proximitySquared = 0.0f;
    float m_viewAngle = 0.0f;
    float m_viewRange = 0.0f;
    bool m_activated = false;
    ovEventCallBack<ovCreatureActivation> m_eventCallBack;
    bool m_proximityEnabled = false;
    bool m_sightEnabled = false;
    bool m_always = false;
    kswString m_activationEvent;
};
