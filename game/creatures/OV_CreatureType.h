#pragma once
// The type record of a creature class and the override that answers it.

#include "game/core/OV_TypeInfo.h"

// Inside a class derived from ovCreatureBase.
#define OV_CREATURE_TYPE(Class)                                                                              \
public:                                                                                                      \
    OV_TYPE_RECORD(Class)                                                                                    \
    const ovTypeInfo* GetTypeInfo() const override                                                           \
    {                                                                                                        \
        return &c_typeInfo;                                                                                  \
    }
