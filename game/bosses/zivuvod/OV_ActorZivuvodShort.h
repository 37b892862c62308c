#pragma once
// The short Zivuvod brother's body: two looping double shots and two sprays of three, a lighter run,
// and a leap to the side asked for.

#include "game/bosses/zivuvod/OV_ActorZivuvodBrother.h"
#include "game/core/OV_TypeInfo.h"

class ovActorZivuvodShort : public ovActorZivuvodBrother
{
public:
    OV_TYPE_RECORD(ovActorZivuvodShort)
    const ovTypeInfo* GetTypeInfo() const override { return &c_typeInfo; }

    static const ovZivuvodBrotherValues c_values;

    ovActorZivuvodShort();
    ~ovActorZivuvodShort() override = default;

    static ovActorBase* Make() { return new ovActorZivuvodShort; }

    // Target 0 goes into the attack's gun before asking it.
    bool IsAttackReady(int attack) override;
    // When ready, the leap to that side.
    void StartAmbush(bool left) override;
};
