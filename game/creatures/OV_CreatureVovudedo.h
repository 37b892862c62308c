#pragma once
// The Vovudedo creature: only its type record so far, which the generators test their children
// against.

#include "game/core/OV_TypeInfo.h"

class ovCreatureVovudedo
{
public:
    OV_TYPE_RECORD(ovCreatureVovudedo)
};
