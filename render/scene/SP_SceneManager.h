#pragma once
// The scene manager's default optimisation options, applied to every scene file while it is read
// (the bits are those of the scene optimiser).

#include <cstdint>

class spSceneManager
{
public:
    // Strip the names of nodes that are not registered and not marked to keep their name.
    static constexpr uint32_t c_optionStripNames = 0x200000;

    static uint32_t GetDefaultOptimisations() { return s_defaultOptimisations; }
    static void SetDefaultOptimisations(uint32_t options) { s_defaultOptimisations = options; }

private:
    static uint32_t s_defaultOptimisations;
};
