#pragma once
// The waypoint graph of command nodes laid out in the placement database. No creature walks it yet,
// so the system builds no nodes: it exists from Startup to Shutdown.

class dkDatabase;

class ovCommandNodeSystem
{
public:
    // Builds the system when there is none.
    static void Startup(dkDatabase& database);
    // Deletes the system when there is one.
    static void Shutdown();
    static bool IsUp() { return s_instance != nullptr; }

private:
    ovCommandNodeSystem() = default;
    static ovCommandNodeSystem* s_instance;
};
