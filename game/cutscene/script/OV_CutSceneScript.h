#pragma once
// One cut-scene script of a sub-level: its named actors, event names, keyframes, curves and threads,
// its own command interface ("EnableEarlyOut", "ResetThread", "ResetAllThreads", "Activate", reached
// by the target "this") and the lookups by name. It loads from source text (".cs": definitions found
// by their keywords standing as separate words anywhere in the text) or from its stored form (".cst"
// text or binary), and steps its actors, anim-sound synchronisers and running threads once per
// simulation step.

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class ovCutSceneInterface;
class ovCutSceneNamedActor;
class ovCutSceneNamedKeyframe;
class ovCutSceneThread;
class hrSerialiser;
class ovAnimSoundSynchroniser;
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

    // Input command that skips a playing cut-scene.
    static constexpr int c_skipCommand = 71;
    // Source text read past this is dropped (logged as an error).
    static constexpr int c_maxSourceBytes = 32768;

    // Reads the source file: the name becomes the path with ".cs" after its last '.'. A missing file
    // is logged as an error and leaves the script empty.
    void LoadSourceFile(const char* path);
    // Loads the source text as read from a file: comments stripped, white space simplified, then
    // actors, events, keyframes, curves and threads. Keyframe names are freed afterwards unless
    // kept for writing the stored form.
    void LoadSource(const kswString& source, bool keepKeyframeNames = false);
    // Reads the stored form from the file (text: ".cst" text, else binary).
    void Serialise(const char* path, bool text);
    // The stored form, read or written: one anonymous block of counted sections (actors, events,
    // keyframes, curves, synchronisers, threads). A bad count or damaged data is logged and leaves
    // the script empty.
    void Serialise(hrSerialiser& s);
    // Deletes everything the script holds, as the destructor does; the interface stays.
    void Clear();

    // One simulation step; the skip key is read from the primary controller.
    void Update(float dt);
    // As Update, with the skip key given: a skip stops every thread and runs the "CleanUp" threads,
    // at most once, only while a cut-scene plays, debug mode is off and early out is enabled.
    void Step(float dt, bool skipPressed);
    // Runs the "CleanUp" threads at once (run, then one update with the game's step time).
    void CleanUp();
    bool IsFinished() const { return m_finished; }
    const kswString& GetName() const { return m_name; }
    int GetNumEvents() const { return static_cast<int>(m_events.size()); }
    const kswString& GetEvent(int index) const { return m_events[static_cast<size_t>(index)]; }
    int GetNumKeyframes() const { return static_cast<int>(m_keyframes.size()); }
    int GetNumCurves() const { return static_cast<int>(m_curves.size()); }
    int GetNumSynchronisers() const { return static_cast<int>(m_synchronisers.size()); }
    ovAnimSoundSynchroniser* GetSynchroniser(int index) const { return m_synchronisers[static_cast<size_t>(index)]; }

    // The source text while a source loads, else null.
    static const kswString* m_scriptContents;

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
    void LoadActors(const kswString& text);
    void LoadEvents(const kswString& text);
    void LoadKeyframes(const kswString& text);
    void LoadCurves(const kswString& text);
    void LoadSynchronisers(const kswString& text);
    void LoadThreads(const kswString& text);
    // Reads a section count; false (logged) for a negative count or a bad stream.
    bool SerialiseCount(hrSerialiser& s, int32_t& count, size_t held, const char* comment);

    kswString m_name;
    std::vector<kswString> m_events;
    std::vector<ovCutSceneNamedActor*> m_actors;
    std::vector<ovCutSceneNamedKeyframe*> m_keyframes;
    std::vector<utHermiteCurveNormalised*> m_curves;
    std::vector<ovAnimSoundSynchroniser*> m_synchronisers;
    std::vector<ovCutSceneThread*> m_threads;
    ovCutSceneInterface* m_interface;
    bool m_earlyOut = true;
    bool m_active = true;
    bool m_finished = false;
};
