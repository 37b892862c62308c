#pragma once
// The level's lift cranes. So far only the table of the crane creatures that tie a crane to its
// spawner, kept by lift id: the crane object finds there the spawner whose creatures it restarts
// when it moves.

#include <cstdint>

class ovCreatureLiftCrane;

class ovIncidentalObjectStreamlined_LiftCrane
{
public:
    static constexpr int c_maxSpawners = 32;

    // Keeps the creature under its lift id; a second one of the same id replaces the first. A full
    // table keeps its entries and says so once.
    static void RegisterSpawner(ovCreatureLiftCrane* crane);
    // Forgets the creature; nothing when it is not kept.
    static void DeregisterSpawner(const ovCreatureLiftCrane* crane);
    // The creature of the lift id, or null.
    static ovCreatureLiftCrane* FindSpawner(int32_t liftId);
    static int GetSpawnerCount() { return s_count; }

private:
    static ovCreatureLiftCrane* s_spawners[c_maxSpawners];
    static int s_count;
    static bool s_reportedFull;
};
