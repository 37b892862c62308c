#pragma once
// The Queen, boss creature class of sub-level 18: the thin shell that places her in the creature
// system. Her whole fight runs in her body; the shell forwards its place, health and targets to the
// body, updates it, shows the boss health bar and dies when the body does. The boss camera finds it
// among the active creatures by its run-time type.

#include "game/creatures/OV_CreatureHeldBody.h"

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class ovCreatureQueen : public ovCreatureHeldBody<ovActorBase>
{
    OV_CREATURE_TYPE(ovCreatureQueen)

public:
    static const kswString s_actorName;

    // The start place from the placement; its first spawner link as data element 6.
    explicit ovCreatureQueen(const dkObject* placement);
    ~ovCreatureQueen() override;

    // Dead with kill credit on the first update after the body's death; else the body's update.
    void Update(float dt) override;
    // In play with the body; the boss health bar shows her.
    void Initialise(ovActorBase* actor) override;
    const kswString& GetActorName() const override { return s_actorName; }
    bool ValidTarget() const override { return true; }
    bool GetTargetPosition(int index, mlVector3D& out) const override;
    int GetTargetPositionCount() const override;

    // The body is put at the Queen's kept place.
    virtual void SetActor(ovActorBase* actor);
    virtual bool IsPersistant() const { return true; }
    virtual ovActorBase* CreateActor();
};
