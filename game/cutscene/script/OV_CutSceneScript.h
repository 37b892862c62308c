#pragma once
// One cut-scene script of a sub-level: its named actors, keyframes, curves and threads, its own
// command interface ("EnableEarlyOut", "ResetThread", "ResetAllThreads", "Activate", reached by the
// target "this") and the lookups by name. Reading script files and stepping the threads come with the
// script loader; until then whoever builds a script adds its parts.

#include "support/KSW_String.h"

#include <vector>

class ovCutSceneInterface;
class ovCutSceneNamedActor;
class ovCutSceneNamedKeyframe;
class ovCutSceneThread;
class utHermiteCurveNormalised;

class ovCutSceneScript
{
public:
    // Active, early out allowed, nothing held, the four functions registered.
    ovCutSceneScript();
    // Deletes the threads, then the interface, actors, keyframes and curves.
    ~ovCutSceneScript();
    ovCutSceneScript(const ovCutSceneScript&) = delete;
    ovCutSceneScript& operator=(const ovCutSceneScript&) = delete;

    // Each takes its element; a null one is ignored.
    void AddActor(ovCutSceneNamedActor* actor);
    void AddKeyframe(ovCutSceneNamedKeyframe* keyframe);
    void AddCurve(utHermiteCurveNormalised* curve);
    void AddThread(ovCutSceneThread* thread);

    void Activate(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    void EnableEarlyOut(bool enable) { m_earlyOut = enable; }
    bool IsEarlyOutEnabled() const { return m_earlyOut; }
    // Rewinds every thread that can be rewound.
    void ResetAllThreads();
    // Asks every thread of the name to rewind and run at its next update.
    void ResetThread(const kswString& name);
    // Pauses or resumes the updates of the borrowed creatures.
    void PauseActors(bool pause);

    // The first element of the name (exact, case-sensitive), or null.
    ovCutSceneNamedActor* GetNamedActor(const char* name) const;
    ovCutSceneNamedKeyframe* GetNamedKeyframe(const char* name) const;
    utHermiteCurveNormalised* GetNamedCurve(const char* name) const;
    bool IsActorName(const char* name) const { return GetNamedActor(name) != nullptr; }
    // The actor at the index, null at or past the count.
    ovCutSceneNamedActor* GetActor(int index) const;
    int GetNumActors() const { return static_cast<int>(m_actors.size()); }
    ovCutSceneThread* GetThread(int index) const;
    int GetNumThreads() const { return static_cast<int>(m_threads.size()); }
    ovCutSceneInterface* GetInterface() const { return m_interface; }

private:
    std::vector<ovCutSceneNamedActor*> m_actors;
    std::vector<ovCutSceneNamedKeyframe*> m_keyframes;
    std::vector<utHermiteCurveNormalised*> m_curves;
    std::vector<ovCutSceneThread*> m_threads;
    ovCutSceneInterface* m_interface;
    bool m_earlyOut = true;
    bool m_active = true;
};
