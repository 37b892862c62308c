#pragma once
// The interfaces of the static command groups, handed out by name from a pool of 50 made at start-up,
// and the global actors scripts may name (none are added in the program). Lives from Startup (or the
// first request) to Shutdown, which the cut-scene system runs with every level shutdown and restart.
// Main thread only.

#include "support/KSW_String.h"

class bkAnimationActor;
class ovCutSceneCommand;
class ovCutSceneInterface;

class ovCutSceneInterfaceManager
{
public:
    static constexpr int c_poolSize = 50;

    // Makes the pool; nothing when started.
    static void Startup();
    // Deletes every interface with its entries and the names; the global actors are not owned.
    // Nothing when not started.
    static void Shutdown();
    static bool IsStarted() { return s_data != nullptr; }
    // Takes an interface of the pool under the name (starting the manager first); null when the pool
    // is spent. Names are not checked for repeats: a later one of the same name is never found.
    static ovCutSceneInterface* RequestInterface(const char* name);
    // The first interface of the name, or null.
    static ovCutSceneInterface* GetInterface(const kswString& name);
    // 0 when no interface has the name; otherwise the command runs on it (when it has a function name
    // and an entry of that name that may run) and the answer is 1.
    static int ExecutionTry(const kswString& name, ovCutSceneCommand& command);
    // Registers an actor scripts may name (not owned; starting the manager first). A later one of
    // the same name is never found.
    static void AddGlobalActor(const char* name, bkAnimationActor* actor);
    // The global actor of the name, or null.
    static bkAnimationActor* GetGlobalActor(const char* name);
    // Interfaces left in the pool; 0 when not started.
    static int GetFreeCount();

private:
    struct Data;
    static Data* s_data;
};
