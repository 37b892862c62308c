/*
 * Lends out interfaces from a fixed pool under a name, passes commands to the one that bears a
 * given name, and keeps a second list of actors by name. All state sits in one static block, which
 * Startup creates and Shutdown destroys; requests and actor calls start it themselves when needed.
 * A lent interface stays in the active list until Shutdown.
 */
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"

#include "game/cutscene/script/OV_CutSceneRoutines.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"

#include <vector>

// m_active and m_names are paired by index, as are m_globalActorNames and m_globalActors, so each
// pair must be extended together.
struct ovCutSceneInterfaceManager::Data
{
    std::vector<ovCutSceneInterface*> m_active;
    std::vector<kswString*> m_names;
    std::vector<ovCutSceneInterface*> m_pool;
    std::vector<kswString*> m_globalActorNames;
    std::vector<bkAnimationActor*> m_globalActors;
};

ovCutSceneInterfaceManager::Data* ovCutSceneInterfaceManager::s_data = nullptr;

void ovCutSceneInterfaceManager::Startup()
{
    // Repeated calls keep the existing block, which lets other methods call Startup freely.
    if (s_data != nullptr)
        return;
    s_data = new Data;
    s_data->m_pool.reserve(c_poolSize);
    for (int i = 0; i < c_poolSize; ++i)
        s_data->m_pool.push_back(new ovCutSceneInterface);
}

void ovCutSceneInterfaceManager::Shutdown()
{
    if (s_data == nullptr)
        return;
    // An interface is either active or in the pool, never both, so each is released once. Pointers
    // given out by RequestInterface end here. The global actors are not released, since only their
    // names are owned.
    kswClearContainerOfPointers(s_data->m_active);
    kswClearContainerOfPointers(s_data->m_names);
    kswClearContainerOfPointers(s_data->m_pool);
    kswClearContainerOfPointers(s_data->m_globalActorNames);
    delete s_data;
    s_data = nullptr;
}

ovCutSceneInterface* ovCutSceneInterfaceManager::RequestInterface(const char* name)
{
    Startup();
    // The pool does not grow: after c_poolSize requests the answer is null.
    if (s_data->m_pool.empty())
        return nullptr;
    ovCutSceneInterface* cutSceneInterface = s_data->m_pool.back();
    s_data->m_pool.pop_back();
    s_data->m_active.push_back(cutSceneInterface);
    s_data->m_names.push_back(new kswString(name != nullptr ? name : ""));
    return cutSceneInterface;
}

ovCutSceneInterface* ovCutSceneInterfaceManager::GetInterface(const kswString& name)
{
    if (s_data == nullptr)
        return nullptr;
    // With a repeated name, the interface requested first is found.
    for (size_t i = 0; i < s_data->m_names.size(); ++i)
        if (*s_data->m_names[i] == name)
            return s_data->m_active[i];
    return nullptr;
}

int ovCutSceneInterfaceManager::ExecutionTry(const kswString& name, ovCutSceneCommand& command)
{
    const ovCutSceneInterface* cutSceneInterface = GetInterface(name);
    if (cutSceneInterface == nullptr)
        return 0;
    // The result of Execute is dropped, so 1 means that the interface exists, even if the command
    // was refused or paused.
    cutSceneInterface->Execute(command);
    return 1;
}

void ovCutSceneInterfaceManager::AddGlobalActor(const char* name, bkAnimationActor* actor)
{
    Startup();
    if (name == nullptr || actor == nullptr)
        return;
    s_data->m_globalActorNames.push_back(new kswString(name));
    s_data->m_globalActors.push_back(actor);
}

bkAnimationActor* ovCutSceneInterfaceManager::GetGlobalActor(const char* name)
{
    Startup();
    if (name == nullptr)
        return nullptr;
    // The first actor added under a name wins; adding another under it does not replace the first.
    for (size_t i = 0; i < s_data->m_globalActorNames.size(); ++i)
        if (*s_data->m_globalActorNames[i] == name)
            return s_data->m_globalActors[i];
    return nullptr;
}

int ovCutSceneInterfaceManager::GetFreeCount()
{
    return s_data == nullptr ? 0 : static_cast<int>(s_data->m_pool.size());
}
