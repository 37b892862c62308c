#pragma once
// The kinds of gib set that a body breaks into, named by number.

#include <cstdint>

// 10 asks a teleport-in for no effect.
enum ovCharacterGibSetType : int32_t
{
    ovCharacterGibSetType_Default = 9,
    ovCharacterGibSetType_None = 10,
};
