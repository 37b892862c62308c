#pragma once
// The AI creature base and the creature classes of the regular kinds, as far as the game tells them
// apart by run-time type (the difficulty data's strength per kind).

#include "game/creatures/OV_CreatureBase.h"

class ovCreatureAi2 : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureAi2)
public:
    using ovCreatureBase::ovCreatureBase;
};

#define OV_CREATURE_KIND(Class, Base)                                                                        \
    class Class : public Base                                                                                \
    {                                                                                                        \
        OV_CREATURE_TYPE(Class)                                                                              \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
    };

OV_CREATURE_KIND(ovCreatureRiduri2, ovCreatureAi2)
OV_CREATURE_KIND(ovCreatureDezuzuz2, ovCreatureAi2)
OV_CREATURE_KIND(ovCreatureZoror2, ovCreatureAi2)
OV_CREATURE_KIND(ovCreatureRedZoror, ovCreatureAi2)
OV_CREATURE_KIND(ovCreatureMulkoran, ovCreatureAi2)
OV_CREATURE_KIND(ovCreatureVivizore2, ovCreatureAi2)
OV_CREATURE_KIND(ovCreatureRuvazuva2, ovCreatureAi2)
OV_CREATURE_KIND(ovCreatureKelortian2, ovCreatureAi2)
OV_CREATURE_KIND(ovCreatureZevodivivu, ovCreatureAi2)
OV_CREATURE_KIND(ovCreatureRottermite2, ovCreatureAi2)
OV_CREATURE_KIND(ovCreatureRottermiteBlack2, ovCreatureAi2)
OV_CREATURE_KIND(ovCreatureBlueRiduri, ovCreatureAi2)
OV_CREATURE_KIND(ovCreatureShnoova, ovCreatureAi2)
