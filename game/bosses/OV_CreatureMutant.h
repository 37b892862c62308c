#pragma once
// The boss creature class of sub-level 13. The boss camera finds it among the active creatures by its
// run-time type.

#include "game/creatures/OV_CreatureBase.h"

class ovCreatureMutant : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureMutant)

public:
    using ovCreatureBase::ovCreatureBase;
};
