#pragma once
// Generators: placed entities without a body that, once triggered (by their activation, "Activation..."
// fields, or by other code), bring every creature of their "Links" into play at once as their
// children and track those that count (enemies: not pick-ups, Vovudedos, triggers or sector
// generators). When every tracked child is dead they fire "EventWhenAllDead". The plain generator then
// dies, and dies on its "SuicideEvent" with all its children; the sector generator
// (OV_CreatureSectorGenerator.h) lives on. Pick-ups and Vovudedos a generator brings into play go to
// the active sector generator.

#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureBase.h"

#include "support/KSW_String.h"

#include <vector>

class ovCreatureActivation;

class ovCreatureGeneratorBase : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureGeneratorBase)

public:
    // Reads the activation fields, "EventWhenAllDead" (registered as an event) and "Links".
    explicit ovCreatureGeneratorBase(const dkObject* placement);
    ~ovCreatureGeneratorBase() override;

    // Room in the tracked list for every link that will be tracked.
    void PostStartup(const dkObject* placement) override;
    void Update(float dt) override;
    // In play: waits for its activation when any test can wake it, else for an outside Trigger.
    void Initialise(ovActorBase* actor) override;
    // Activation released, tracked list emptied without killing, inactive.
    void Reset() override;
    // Dead while alive kills every tracked child, then every other child, then itself; a child
    // whose spawn is still queued is dropped and its spawn cancelled.
    void SetStatus(Status status, bool causedByPlayer) override;
    // Starts the generator at its next update.
    void Trigger() override;
    // Links an untracked child type elsewhere (see the header comment) or tracks the child.
    void AddChild(ovCreatureBase* child, int index) override;
    void RemoveChild(ovCreatureBase* child) override;
    // True, after firing "EventWhenAllDead", once started with nothing left tracked.
    virtual bool CheckForAllDead();

    bool HasStarted() const { return m_started; }
    const std::vector<ovCreatureBase*>& GetTrackedChildren() const { return m_tracked; }
    const std::vector<int>& GetLinks() const { return m_links; }
    ovCreatureActivation* GetActivation() const { return m_activation; }

protected:
    using Mode = void (ovCreatureGeneratorBase::*)(float dt);
    void DoUninitialise() override;
    void SetMode(Mode mode) { m_mode = mode; }
    void WaitForActivationMode(float dt);
    void DoNothingMode(float dt);
    void SetStartMode(float dt);
    void SetWaitAllDeadMode(float dt);

private:
    // Whether a child of the type is tracked.
    static bool IsTrackedType(const ovCreatureBase* child);

    Mode m_mode = nullptr;
    bool m_started = false;
    ovCreatureActivation* m_activation;
    std::vector<int> m_links;
    std::vector<ovCreatureBase*> m_tracked;
    kswString m_eventName;
    bool m_killing = false;
};

class ovCreatureGenerator : public ovCreatureGeneratorBase
{
    OV_CREATURE_TYPE(ovCreatureGenerator)

public:
    // As the base, and "SuicideEvent".
    explicit ovCreatureGenerator(const dkObject* placement);
    ~ovCreatureGenerator() override;

    // As the base, then waits on the suicide event. Fatal when initialised twice.
    void Initialise(ovActorBase* actor) override;
    void Reset() override;
    // The base's test; all dead, the generator dies too.
    bool CheckForAllDead() override;
    // Kills the generator and its children.
    void SuicideEventCallBack(const char* eventName, void* data);

protected:
    void DoUninitialise() override;

private:
    ovEventCallBack<ovCreatureGenerator> m_suicideCallBack;
    kswString m_suicideEventName;
};
