#pragma once
// The queen, boss creature class of sub-level 18. The boss camera finds it among the active creatures
// by its run-time type.

#include "game/creatures/OV_CreatureBase.h"

class ovCreatureQueen : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureQueen)

public:
    using ovCreatureBase::ovCreatureBase;
};
