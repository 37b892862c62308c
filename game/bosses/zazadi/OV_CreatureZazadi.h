#pragma once
// The Zazadi, boss creature class of sub-level 27: the thin shell that places it in the creature
// system. Its whole fight runs in its body; the shell forwards its place, health and targets to the
// body, updates it and shows the boss health bar while it holds it. The boss camera finds it among the
// active creatures by its run-time type.

#include "game/bosses/zazadi/OV_ActorZazadi.h"
#include "game/creatures/OV_CreatureHeldBody.h"

#include "support/KSW_String.h"

class ovCreatureZazadi : public ovCreatureHeldBody<ovActorZazadi>
{
    OV_CREATURE_TYPE(ovCreatureZazadi)

public:
    static const kswString s_actorName;

    // The start place from the placement.
    explicit ovCreatureZazadi(const dkObject* placement);
    ~ovCreatureZazadi() override;

    // Dead once the body says so (its fight never lets it); the body's update otherwise.
    void Update(float dt) override;
    // In play with the body (an ovActorZazadi; any other is not taken); the boss health bar shows it.
    void Initialise(ovActorBase* actor) override;
    const kswString& GetActorName() const override { return s_actorName; }
    bool ValidTarget() const override { return true; }
    bool GetTargetPosition(int index, mlVector3D& out) const override;
    int GetTargetPositionCount() const override;

    // The body is put at the kept place.
    virtual void SetActor(ovActorZazadi* actor);
    virtual bool IsPersistant() const { return true; }
    virtual ovActorZazadi* CreateActor();
};
