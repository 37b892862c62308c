#pragma once
// The boss creature class of sub-level 27. The boss camera finds it among the active creatures by its
// run-time type.

#include "game/creatures/OV_CreatureBase.h"

class ovCreatureZazadi : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureZazadi)

public:
    using ovCreatureBase::ovCreatureBase;
};
