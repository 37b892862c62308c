#pragma once
// The static front of the animation library: registries of the live prototypes, source sets and
// actors (each object enters on construction and leaves on destruction; the manager owns none),
// lookups by name, actor creation, the per-frame update of every actor, the completion of actors
// embedded in scene files, and one funnel for the library's data-loading errors: every version,
// kind and count problem ends here as one message for the error handler, and the operation that
// reported goes on, skipping what it could not read.

#include "support/KSW_String.h"

#include <set>

class bkAnimationActor;
class bkAnimationPrototype;
class bkAnimationSourceSet;

class bkAnimationManager
{
public:
    // Receives load errors and warnings; the library calls only HandleFileError.
    class ErrorHandler
    {
    public:
        virtual ~ErrorHandler() = default;
        virtual void HandleFileError(kswString message) const = 0;
        virtual void DisplayWarning(kswString message) const = 0;
    };

    // Ignores everything.
    class DefaultErrorHandler : public ErrorHandler
    {
    public:
        void HandleFileError(kswString) const override {}
        void DisplayWarning(kswString) const override {}
    };

    // Starts the channel kinds, then the source kinds, then the stream kind.
    static void Startup();
    // Forgets every registered object without deleting any.
    static void Shutdown();
    // UpdateAnimation(dt) of every registered actor, in registry order.
    static void Update(float dt);

    // A new actor built from the first prototype of that name; null when there is none.
    static bkAnimationActor* CreateActor(const kswString& prototypeName);
    // The first registered object of that name (exact comparison); null when none.
    static bkAnimationPrototype* FindPrototype(const kswString& name);
    static bkAnimationSourceSet* FindSourceSet(const kswString& name);

    // Iteration in registry order; the next of an unregistered or the last object is null.
    static bkAnimationPrototype* GetFirstPrototype();
    static bkAnimationPrototype* GetNextPrototype(bkAnimationPrototype* prototype);
    static bkAnimationSourceSet* GetFirstSourceSet();
    static bkAnimationSourceSet* GetNextSourceSet(bkAnimationSourceSet* set);

    // Registration; a second insert of the same pointer and the removal of an absent one do nothing.
    static void AddPrototype(bkAnimationPrototype* prototype);
    static void RemovePrototype(bkAnimationPrototype* prototype);
    static void AddSourceSet(bkAnimationSourceSet* set);
    static void RemoveSourceSet(bkAnimationSourceSet* set);
    static void AddActor(bkAnimationActor* actor);
    static void RemoveActor(bkAnimationActor* actor);
    static int GetActorCount();

    // Completes every registered actor that a scene file embedded (after a level section loads).
    static void BuildEmbeddedActors();

    // Hands a copy of the message to the current handler's HandleFileError.
    static void FileLoadError(const kswString& message);

    // Makes the handler current (null: the default one) and returns the one it replaces. The
    // handler is not owned and must outlive its use.
    static const ErrorHandler* SetErrorHandler(const ErrorHandler* handler);

    static const DefaultErrorHandler defaultErrorHandler;

private:
    // Ordered by address, each pointer at most once.
    static std::set<bkAnimationActor*>& Actors();
    static std::set<bkAnimationPrototype*>& Prototypes();
    static std::set<bkAnimationSourceSet*>& SourceSets();

    static const ErrorHandler* s_errorHandler;
};
