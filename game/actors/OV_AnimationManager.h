#pragma once
// The game's animation manager, as far as the level's actor pool: started with the in-game run, it
// builds the pool of the current sub-level (its directory name followed by "Creature").

class ovActorPool;
class ovMaterialAssignmentArchive;

class ovAnimationManager
{
public:
    ovAnimationManager() = delete;

    // Builds the actor pool. Fatal when started.
    static void Startup();
    // Deletes the pool; nothing when not started.
    static void Shutdown();
    static bool IsStarted() { return s_actorPool != nullptr; }
    // The pool of the current level. Fatal when not started.
    static ovActorPool& GetActorPool();
    // The material assignment archive that dresses loaded models, or null: none is made yet, so
    // models get no special materials.
    static ovMaterialAssignmentArchive* GetMaterialAssignmentArchive() { return nullptr; }

private:
    static ovActorPool* s_actorPool;
};
