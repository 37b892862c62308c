#pragma once
// The store of the creatures' placement records and species data. Each creature keeps its own
// placement record (start position, placement ID, "Generate"), so the manager holds nothing yet.

class ovCreatureDataManager
{
public:
    static void Startup() {}
    static void Initialise() {}
    static void Shutdown() {}
};
