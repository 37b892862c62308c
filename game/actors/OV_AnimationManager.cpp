/*
 * Holds one actor pool behind a static pointer that doubles as the started flag. Startup must come
 * before GetActorPool, and Shutdown before Startup can build the pool of another sub-level.
 */
#include "game/actors/OV_AnimationManager.h"

#include "game/actors/OV_ActorPool.h"
#include "game/core/OV_MetaGameTransientData.h"

#include "support/KSW_Fatal.h"

ovActorPool* ovAnimationManager::s_actorPool = nullptr;

void ovAnimationManager::Startup()
{
    if (s_actorPool != nullptr)
        KSW_FATAL("ovAnimationManager::Startup() -- Startup/Shutdown mismatch");
    kswString directory;
    ovMetaGameTransientData::GetSubLevelDirectoryName(directory);
    s_actorPool = new ovActorPool(ovMetaGameTransientData::JoinFileName(directory, "Creature"));
}

void ovAnimationManager::Shutdown()
{
    delete s_actorPool;
    // Cleared so that Startup can run again and a repeated Shutdown only deletes null.
    s_actorPool = nullptr;
}

ovActorPool& ovAnimationManager::GetActorPool()
{
    if (s_actorPool == nullptr)
        KSW_FATAL("ovAnimationManager::GetActorPool() -- not started");
    return *s_actorPool;
}
