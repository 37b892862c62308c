/*
 * Keeps three program-wide sets of raw pointers, to actors, prototypes and source sets, and
 * answers name lookups, iteration and the per-frame update from them. The sets are ordered by
 * address, so the iteration order, and which of two objects with the same name is found, depend on
 * where the objects were allocated. Error messages take a separate path through one replaceable
 * handler pointer. No lock guards this state, so two threads must not use it at once.
 */
#include "animation/BK_AnimationManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationChannel.h"
#include "animation/BK_AnimationSource.h"
#include "animation/BK_AnimationSourceSet.h"
#include "animation/BK_AnimationStream.h"

#include "render/scene/SP_SceneNodeFactory.h"

#include <cstring>
#include <vector>

namespace
{

// Scene files name the library's nodes by these classes. Kept here so that any program using the
// manager links them.
const spSceneNodeClassRegistration c_actorClass("bkAnimationActor",
                                                bkAnimationActor::GetStaticTypeInformation(),
                                                bkAnimationActorMaker::CreateInstance);
const spSceneNodeClassRegistration c_prototypeClass("bkAnimationPrototype",
                                                    bkAnimationPrototype::GetStaticTypeInformation(),
                                                    bkAnimationPrototypeMaker::CreateInstance);
const spSceneNodeClassRegistration c_sourceSetClass("bkAnimationSourceSet",
                                                    bkAnimationSourceSet::GetStaticTypeInformation(),
                                                    bkAnimationSourceSetMaker::CreateInstance);

// GetName must give a terminated string, since strlen measures it. Lengths are compared first, so
// memcmp stays within both names: "arm" against "army" already fails on 3 and 4.
bool SameName(const spSceneNode* node, const kswString& name)
{
    const char* own = node->GetName();
    return std::strlen(own) == name.size() && std::memcmp(own, name.data(), name.size()) == 0;
}

template <class T>
T* FindByName(std::set<T*>& objects, const kswString& name)
{
    for (T* object : objects)
    {
        if (SameName(object, name))
            return object;
    }
    return nullptr;
}

template <class T>
T* NextOf(std::set<T*>& objects, T* object)
{
    auto it = objects.find(object);
    // An unregistered object ends the test before ++it runs, because stepping past end() is
    // undefined. With {A, B}, the next of A is B and the next of B is null.
    if (it == objects.end() || ++it == objects.end())
        return nullptr;
    return *it;
}

} // namespace

const bkAnimationManager::DefaultErrorHandler bkAnimationManager::defaultErrorHandler;
const bkAnimationManager::ErrorHandler* bkAnimationManager::s_errorHandler =
    &bkAnimationManager::defaultErrorHandler;

// The local static is built on the first call, so an object registering itself during static
// initialisation finds a finished set whatever the order of the files.
std::set<bkAnimationActor*>& bkAnimationManager::Actors()
{
    static std::set<bkAnimationActor*> s_actorList;
    return s_actorList;
}

std::set<bkAnimationPrototype*>& bkAnimationManager::Prototypes()
{
    static std::set<bkAnimationPrototype*> s_prototypeList;
    return s_prototypeList;
}

std::set<bkAnimationSourceSet*>& bkAnimationManager::SourceSets()
{
    static std::set<bkAnimationSourceSet*> s_sourceSetList;
    return s_sourceSetList;
}

void bkAnimationManager::Startup()
{
    bkAnimationChannel::Startup();
    bkAnimationSource::Startup();
    bkAnimationStream::Startup();
}

void bkAnimationManager::Shutdown()
{
    bkAnimationChannel::Shutdown();
    Actors().clear();
    Prototypes().clear();
    SourceSets().clear();
}

void bkAnimationManager::Update(float dt)
{
    // The loop walks the live set, so UpdateAnimation must not unregister the actor being updated:
    // erasing it would invalidate the loop's iterator.
    for (bkAnimationActor* actor : Actors())
        actor->UpdateAnimation(dt);
}

bkAnimationActor* bkAnimationManager::CreateActor(const kswString& prototypeName)
{
    bkAnimationPrototype* prototype = FindPrototype(prototypeName);
    return prototype != nullptr ? new bkAnimationActor(prototype) : nullptr;
}

bkAnimationPrototype* bkAnimationManager::FindPrototype(const kswString& name)
{
    return FindByName(Prototypes(), name);
}

bkAnimationSourceSet* bkAnimationManager::FindSourceSet(const kswString& name)
{
    return FindByName(SourceSets(), name);
}

bkAnimationPrototype* bkAnimationManager::GetFirstPrototype()
{
    return Prototypes().empty() ? nullptr : *Prototypes().begin();
}

// Fetch the next prototype before destroying the current one; once removed, it is not found and
// the walk ends early with null.
bkAnimationPrototype* bkAnimationManager::GetNextPrototype(bkAnimationPrototype* prototype)
{
    return NextOf(Prototypes(), prototype);
}

bkAnimationSourceSet* bkAnimationManager::GetFirstSourceSet()
{
    return SourceSets().empty() ? nullptr : *SourceSets().begin();
}

bkAnimationSourceSet* bkAnimationManager::GetNextSourceSet(bkAnimationSourceSet* set)
{
    return NextOf(SourceSets(), set);
}

void bkAnimationManager::AddPrototype(bkAnimationPrototype* prototype)
{
    Prototypes().insert(prototype);
}

void bkAnimationManager::RemovePrototype(bkAnimationPrototype* prototype)
{
    Prototypes().erase(prototype);
}

void bkAnimationManager::AddSourceSet(bkAnimationSourceSet* set)
{
    SourceSets().insert(set);
}

void bkAnimationManager::RemoveSourceSet(bkAnimationSourceSet* set)
{
    SourceSets().erase(set);
}

void bkAnimationManager::AddActor(bkAnimationActor* actor)
{
    Actors().insert(actor);
}

void bkAnimationManager::RemoveActor(bkAnimationActor* actor)
{
    Actors().erase(actor);
}

int bkAnimationManager::GetActorCount()
{
    return static_cast<int>(Actors().size());
}

void bkAnimationManager::BuildEmbeddedActors()
{
    // Building copies models, which may hold actors of their own: the actors registered now are
    // built, each only while it is still registered.
    std::vector<bkAnimationActor*> actors(Actors().begin(), Actors().end());
    for (bkAnimationActor* actor : actors)
    {
        // Only the address is looked up, so an actor destroyed by an earlier build is skipped
        // without being touched. If building A removes B and registers C, neither B nor C is built
        // in this pass.
        if (Actors().count(actor) != 0)
            actor->BuildEmbedded();
    }
}

void bkAnimationManager::FileLoadError(const kswString& message)
{
    s_errorHandler->HandleFileError(message);
}

const bkAnimationManager::ErrorHandler* bkAnimationManager::SetErrorHandler(const ErrorHandler* handler)
{
    const ErrorHandler* previous = s_errorHandler;
    // Null is never stored, which is why FileLoadError calls through the pointer without a test.
    // The returned handler is not null either, and passing it back restores it.
    s_errorHandler = handler != nullptr ? handler : &defaultErrorHandler;
    return previous;
}
