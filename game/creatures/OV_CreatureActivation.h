#pragma once
// Decides when a sleeping placed creature wakes: when its body is hurt, when the player comes within
// its activation range (ground-plane distance, height within 0.75), when an alerted neighbour stands
// within that range, when it sees the player, when its activation event fires, or when the player
// kills another creature in range and within its view. Waking sets the activated flag and calls the
// creature's Trigger once. The distance and sight tests run on one step in seven, chosen by the
// creature's spawn ID, so the creatures of a level share their cost.

#include "game/core/OV_Event.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

class dkObject;
class ovCreatureBase;

class ovCreatureActivation
{
public:
    // Height difference within which the distance tests count.
    static constexpr float c_heightTolerance = 0.75f;
    // The distance and sight tests run on one step in this many.
    static constexpr int c_frameSpread = 7;

    // Reads "ActivationAlways", "ActivationEvent" and "ActivationProximity" (on when above 0) of
    // the placement object; a null object: all off.
    explicit ovCreatureActivation(const dkObject* placement);
    // Withdraws its event waits.
    ~ovCreatureActivation();
    ovCreatureActivation(const ovCreatureActivation&) = delete;
    ovCreatureActivation& operator=(const ovCreatureActivation&) = delete;

    // Binds it to the creature. Always-on activations are activated at once (result false); else it
    // waits on its activation event and, when the creature has a body, on "CKBP", and stores the
    // sight settings. Whether any test can wake it.
    bool Initialise(ovCreatureBase* creature, bool useSight, float viewAngle, float viewRange);
    // Takes it out of play: flags cleared, event waits withdrawn.
    void Uninitialise();
    // The tests of one step while not activated. None of the distance and sight tests runs while
    // there is no player.
    void Update(float dt);
    bool HasBeenActivated() const { return m_activated; }
    // Stores the flag; a change from false to true calls the creature's Trigger.
    void SetHasBeenActivated(bool activated);
    // The activation event's callback: wakes the creature.
    void TriggerEventCallBack(const char* name, void* data);
    // "CKBP": a creature the player killed (the data) wakes this one when it lay in range and view.
    void CreatureKilledByPlayerEventCallBack(const char* name, void* data);

    float GetProximitySquared() const { return m_proximitySquared; }
    bool IsProximityEnabled() const { return m_proximityEnabled; }
    bool IsSightEnabled() const { return m_sightEnabled; }
    bool IsAlways() const { return m_always; }
    const kswString& GetActivationEvent() const { return m_activationEvent; }

private:
    void Wake();
    // Within the proximity on the ground plane and within the height tolerance.
    bool InRange(const mlVector3D& own, const mlVector3D& other) const;

    bool m_initialised = false;
    ovCreatureBase* m_creature = nullptr;
    // Nothing sets it without a proximity value; 0 then makes every distance test fail, so such a
    // creature ignores killed and alerted neighbours.
    float m_proximitySquared = 0.0f;
    float m_viewAngle = 0.0f;
    float m_viewRange = 0.0f;
    bool m_activated = false;
    ovEventCallBack<ovCreatureActivation> m_eventCallBack;
    ovEventCallBack<ovCreatureActivation> m_killCallBack;
    bool m_proximityEnabled = false;
    bool m_sightEnabled = false;
    bool m_always = false;
    kswString m_activationEvent;
};
