#pragma once
// The root of every placed level entity, built from its placement object of the level database:
// its life status, the body (actor) lent to it while it plays, its start position and the run-time
// type of its class.

#include "game/creatures/OV_CreatureType.h"

#include "support/ML_Vector.h"

#include <cstdint>

class dkObject;
class ovActorBase;

class ovCreatureBase
{
public:
    enum Status : int32_t
    {
        StatusInactive = 0,
        StatusActive = 1,
        StatusDying = 2,
        StatusDead = 3,
    };

    static constexpr ovTypeInfo c_typeInfo{"ovCreatureBase"};

    // Inactive, no actor; the start position is the placement's "Position" (zero when absent).
    explicit ovCreatureBase(const dkObject* placement);
    // Ends an alive creature without kill credit, as Reset.
    virtual ~ovCreatureBase();
    ovCreatureBase(const ovCreatureBase&) = delete;
    ovCreatureBase& operator=(const ovCreatureBase&) = delete;

    // Called once after every creature of the level exists; nothing here.
    virtual void PostStartup(const dkObject* placement);
    // One simulation step; nothing here.
    virtual void Update(float dt);
    // After the step; nothing here.
    virtual void PostUpdate();
    // Puts the creature in play (active) with its body, which may be null.
    virtual void Initialise(ovActorBase* actor);
    // Takes an alive creature out of play through the death path; ends inactive.
    virtual void Reset();
    virtual Status GetStatus() const { return m_status; }
    // Dead on an alive creature: detaches and releases it and leaves it inactive. Dying from
    // active: dying. Any other status is stored as given.
    virtual void SetStatus(Status status, bool causedByPlayer);
    // The start position (the body's position joins with the actors).
    virtual mlVector3D GetPosition() const { return m_startPosition; }
    virtual ovActorBase* GetActor() const { return m_actor; }
    // Woken by its activation; nothing here.
    virtual void Trigger() {}
    // Whether its body was hurt in the last step; false here.
    virtual bool WasAttackedLastFrame() const { return false; }
    // The run-time type of the creature's class.
    virtual const ovTypeInfo* GetTypeInfo() const { return &c_typeInfo; }

    bool IsAlive() const { return m_status == StatusActive || m_status == StatusDying; }
    int32_t GetUID() const { return m_uid; }
    void SetUID(int32_t uid) { m_uid = uid; }
    const dkObject* GetPlacement() const { return m_placement; }

protected:
    // Switches the body off and forgets it.
    virtual void DoUninitialise();
    // The steps of Reset, not virtual (the destructor's path).
    void Uninitialise();

private:
    Status m_status = StatusInactive;
    int32_t m_uid = -1;
    ovActorBase* m_actor = nullptr;
    const dkObject* m_placement;
    mlVector3D m_startPosition;
};
