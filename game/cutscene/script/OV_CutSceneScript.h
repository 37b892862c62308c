#pragma once
// One cut-scene script of a sub-level. Only what statements need exists yet: its named actors, its
// own command interface ("EnableEarlyOut", "ResetThread", "ResetAllThreads", "Activate", reached by
// the target "this") and the lookups by name; loading, threads, keyframes and curves come with the
// script loader.

#include "support/KSW_String.h"

#include <vector>

class ovCutSceneInterface;
class ovCutSceneNamedActor;

class ovCutSceneScript
{
public:
    // Active, early out allowed, no actors, the four functions registered.
    ovCutSceneScript();
    // Deletes the interface and every actor.
    ~ovCutSceneScript();
    ovCutSceneScript(const ovCutSceneScript&) = delete;
    ovCutSceneScript& operator=(const ovCutSceneScript&) = delete;

    // Takes the actor; a null one is ignored.
    void AddActor(ovCutSceneNamedActor* actor);

    void Activate(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    void EnableEarlyOut(bool enable) { m_earlyOut = enable; }
    bool IsEarlyOutEnabled() const { return m_earlyOut; }
    // Rewinds every thread, or every thread of the name; the script holds no threads yet.
    void ResetAllThreads() {}
    void ResetThread(const kswString&) {}

    // The first actor of the name (exact, case-sensitive), or null.
    ovCutSceneNamedActor* GetNamedActor(const char* name) const;
    bool IsActorName(const char* name) const { return GetNamedActor(name) != nullptr; }
    // The actor at the index, null at or past the count.
    ovCutSceneNamedActor* GetActor(int index) const;
    int GetNumActors() const { return static_cast<int>(m_actors.size()); }
    ovCutSceneInterface* GetInterface() const { return m_interface; }

private:
    std::vector<ovCutSceneNamedActor*> m_actors;
    ovCutSceneInterface* m_interface;
    bool m_earlyOut = true;
    bool m_active = true;
};
