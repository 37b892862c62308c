#pragma once
// A creature class that placement data can name ("ovTestCreature") while a PlacedTestCreatureMachine
// lives: built from its placement object like any creature, without a body unless its "ActorName"
// field names one, and counting its steps. It stands for the linked creatures of spawners and
// generators.

#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureFactory.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "files/DK_Object.h"

namespace ovTest
{

class PlacedTestCreature : public ovCreatureBase
{
    OV_CREATURE_TYPE(PlacedTestCreature)

public:
    explicit PlacedTestCreature(const dkObject* placement) : ovCreatureBase(placement)
    {
        if (placement != nullptr)
            m_actorName = ovScriptRoutines::ovGetMarrowData(*placement, "ActorName", kswEmptyString);
    }
    const kswString& GetActorName() const override { return m_actorName; }
    void Update(float) override { ++m_updates; }

    kswString m_actorName;
    int m_updates = 0;
};

// Registers "ovTestCreature" for its lifetime.
class PlacedTestCreatureMachine
{
public:
    PlacedTestCreatureMachine() : m_machine("ovTestCreature") {}

private:
    ovCreatureFactoryMachine<PlacedTestCreature> m_machine;
};

} // namespace ovTest
