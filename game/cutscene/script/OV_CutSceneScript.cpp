/*
 * Builds a cut-scene script from source text or from its stored form, then steps it. Both loading
 * routes fill the same vectors of owned pointers, and both leave the threads until last because
 * thread statements look up actors, keyframes and curves by name as they load. Source loading
 * scans the whole text once per keyword, so definitions may stand in any order in the text; the
 * stored form is a fixed sequence of counted sections. After loading, Step drives actors, then
 * synchronisers, then running threads, and handles the skip. Clear undoes either kind of load, and
 * reading the stored form also falls back on it when the data turns out to be damaged.
 */
#include "game/cutscene/script/OV_CutSceneScript.h"

#include "game/core/OV_Event.h"
#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneNamedKeyframe.h"
#include "game/cutscene/script/OV_CutSceneRoutines.h"
#include "game/cutscene/script/OV_CutSceneThread.h"
#include "game/cutscene/script/OV_CutSceneToken.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/sound/OV_AnimSoundSynchroniser.h"

#include "files/HR_File.h"
#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "files/UT_HermiteCurve.h"
#include "shell/OV_InputManager.h"

#include <cstring>
#include <memory>

namespace
{

// Linear search in the order of loading, so with duplicate names the element loaded first wins.
template <typename T>
T* FindNamed(const std::vector<T*>& elements, const char* name)
{
    // strcmp must not be given a null pointer, so a null name simply finds nothing.
    if (name == nullptr)
        return nullptr;
    for (T* element : elements)
        if (std::strcmp(element->GetName(), name) == 0)
            return element;
    return nullptr;
}

// Takes over ownership: Clear deletes what is pushed here. The element must therefore come from
// new and be added only once, or it would be deleted twice.
template <typename T>
void AddElement(std::vector<T*>& elements, T* element)
{
    if (element != nullptr)
        elements.push_back(element);
}

// Numbers in a curve's control point: point, tangent, orientation (scalar first), field of view.
constexpr size_t c_curvePointWords = 11;

// Positions of the keyword standing as a separate word.
std::vector<size_t> Occurrences(const kswString& text, const char* keyword)
{
    // The positions are collected before anything is loaded, so a loader that walks them does not
    // search the text again.
    std::vector<size_t> positions;
    ovCutSceneRoutines::GetSubstringOccurances(text, keyword, positions);
    return positions;
}

// Writes every element, or reads count of them, each made before it reads itself and kept (owned by
// the list) even when the stream goes bad on it.
template <typename T, typename Make>
void SerialiseElements(hrSerialiser& s, std::vector<T*>& elements, int32_t count, Make make)
{
    // Writing ignores count: the caller has already written the number of elements from the same
    // vector.
    if (!s.Input())
    {
        for (T* element : elements)
            element->Serialise(s);
        return;
    }
    for (int32_t i = 0; i < count && s.Good(); ++i)
    {
        // Pushed before it reads itself, so an element that fails halfway already has an owner,
        // and the Clear at the end of a failed read deletes it.
        T* element = make();
        elements.push_back(element);
        element->Serialise(s);
    }
}

} // namespace

const kswString* ovCutSceneScript::m_scriptContents = nullptr;

// The four functions are bound to this object, so a call through the interface acts on this script
// alone and the interface must not be used once the script is gone.
ovCutSceneScript::ovCutSceneScript() : m_interface(new ovCutSceneInterface)
{
    using Self = ovCutSceneScript;
    m_interface->Add(ovMakeFunctionInterface("EnableEarlyOut", this, &Self::EnableEarlyOut), true);
    m_interface->Add(ovMakeFunctionInterface("ResetThread", this, &Self::ResetThread), true);
    m_interface->Add(ovMakeFunctionInterface("ResetAllThreads", this, &Self::ResetAllThreads), true);
    m_interface->Add(ovMakeFunctionInterface("Activate", this, &Self::Activate), true);
}

// The system is told first, while the script is still whole. The interface is deleted last, so it
// still exists while Clear deletes the threads and their statements.
ovCutSceneScript::~ovCutSceneScript()
{
    ovCutSceneSystem::RemoveScript(this);
    Clear();
    delete m_interface;
}

// The name, the interface and the active, early-out and finished flags are left as they are; only
// the loaded contents go.
void ovCutSceneScript::Clear()
{
    // Statements still point at actors, keyframes and curves: threads go first.
    kswClearContainerOfPointers(m_threads);
    kswClearContainerOfPointers(m_actors);
    kswClearContainerOfPointers(m_keyframes);
    kswClearContainerOfPointers(m_curves);
    m_events.clear();
    kswClearContainerOfPointers(m_synchronisers);
}

void ovCutSceneScript::LoadSourceFile(const char* path)
{
    const kswString given(path != nullptr ? path : "");
    // With no '.' in the path, rfind gives npos and substr keeps the whole path, so "intro" and
    // "intro.cst" lead to the same source file.
    const size_t dot = given.rfind('.');
    m_name = given.substr(0, dot) + "." + ovCutSceneToken::c_inputFileExtension;
    hrFile file;
    if (!file.Open(m_name, "rb"))
    {
        ovCutSceneSystem::CompileError(kswFormatString("Could not open source file %s", m_name.c_str()));
        return;
    }
    // The buffer is made at full size first because Read fills it in place; it is then cut to the
    // bytes really read. A failed or empty read gives an empty text, which loads as a script
    // without definitions.
    kswString source(static_cast<size_t>(c_maxSourceBytes), '\0');
    const int read = file.Read(source.data(), 1, c_maxSourceBytes);
    source.resize(static_cast<size_t>(read > 0 ? read : 0));
    // Only reported: the part that fitted is still loaded, so a definition that straddles the
    // limit is seen cut short.
    if (file.Size() > c_maxSourceBytes)
        ovCutSceneSystem::CompileError(
            kswFormatString("Source file %s cut at %d bytes", m_name.c_str(), c_maxSourceBytes));
    file.Close();
    LoadSource(source);
    ovCutSceneSystem::Log(kswFormatString("Loading Script:  \"%s\"", m_name.c_str()));
}

// Does not call Clear, so definitions are added to whatever the script already holds.
void ovCutSceneScript::LoadSource(const kswString& source, bool keepKeyframeNames)
{
    kswString text(source);
    // Comments go first, so a keyword inside one is never found. Simplifying then leaves single
    // separators but keeps the newlines, which LoadCurves needs to find the end of its line.
    ovCutSceneRoutines::StripComments(text);
    ovCutSceneRoutines::SimplifyWhiteSpace(text);
    // Points at a local copy, so it is valid only during the loads below and must be null again
    // before this function returns.
    m_scriptContents = &text;
    // Thread statements resolve actors, keyframes and curves by name while they load.
    LoadActors(text);
    LoadEvents(text);
    LoadKeyframes(text);
    LoadCurves(text);
    LoadSynchronisers(text);
    LoadThreads(text);
    m_scriptContents = nullptr;
    // Keyframes are looked up by name only while statements load.
    if (!keepKeyframeNames)
        for (ovCutSceneNamedKeyframe* keyframe : m_keyframes)
            keyframe->DeleteName();
}

// One pass per keyword, so the actors are stored grouped by kind and only within a kind in text
// order. Indices given to GetActor follow that order, not the order of the text.
void ovCutSceneScript::LoadActors(const kswString& text)
{
    for (const char* keyword : {ovCutSceneToken::c_tokenActor, ovCutSceneToken::c_tokenCreature,
                                ovCutSceneToken::c_tokenParticle})
        for (size_t position : Occurrences(text, keyword))
        {
            // The actor is held by the unique_ptr until its load succeeds; one that fails is
            // deleted and the rest of the text still loads.
            auto actor = std::make_unique<ovCutSceneNamedActor>();
            if (actor->LoadSource(text, position))
                m_actors.push_back(actor.release());
        }
}

// A name that can't be used is reported and left out, and the loading goes on. The stored form is
// stricter: there a bad name fails the whole script.
void ovCutSceneScript::LoadEvents(const kswString& text)
{
    for (size_t position : Occurrences(text, ovCutSceneToken::c_tokenEvent))
    {
        ovCutSceneWords words;
        // The piece starts inside the keyword, so the first word is the keyword's remainder and is
        // ignored; the second is the event name. The limit of 2 keeps Split from cutting up the
        // rest of the script for each event.
        const int count = ovCutSceneRoutines::Split(words, text.substr(position + 1), 2);
        if (count == 2 && !words[1]->empty())
        {
            const kswString& name = *words[1];
            // The length must stay below c_nameBytes; a name of exactly that many characters is
            // refused.
            if (name.size() >= static_cast<size_t>(ovEvent::c_nameBytes))
                ovCutSceneSystem::CompileError(kswFormatString("Event name too long: \"%s\"", name.c_str()));
            else if (ovEvent::IsStarted() && ovEvent::FindEvent(name.c_str()) < 0 && ovEvent::FreeEventCount() == 0)
                ovCutSceneSystem::CompileError(kswFormatString("No room for event \"%s\"", name.c_str()));
            else
            {
                // Without a started event system the name is only recorded in the script, and no
                // registration takes place.
                if (ovEvent::IsStarted())
                    ovEvent::RegisterEvent(name.c_str());
                m_events.push_back(name);
            }
        }
        kswClearContainerOfPointers(words);
    }
}

void ovCutSceneScript::LoadKeyframes(const kswString& text)
{
    for (size_t position : Occurrences(text, ovCutSceneToken::c_tokenKeyframeDef))
    {
        auto keyframe = std::make_unique<ovCutSceneNamedKeyframe>();
        if (keyframe->LoadSource(text, position))
            m_keyframes.push_back(keyframe.release());
    }
}

// A curve is one line: keyword, name, keyed-orientation flag, then groups of 11 numbers, one group
// per control point. A keyword without a name makes no curve; a name alone makes a curve without
// points.
void ovCutSceneScript::LoadCurves(const kswString& text)
{
    for (size_t position : Occurrences(text, ovCutSceneToken::c_tokenCurve))
    {
        kswString line(text);
        ovCutSceneRoutines::GetLine(line, position);
        // Brackets and commas vanish without leaving a blank, so numbers need white space between
        // them as well: "1, 2" gives two words, "1,2" gives the single word "12".
        for (char c : {'(', ')', '[', ']', ','})
            ovCutSceneRoutines::RemoveCharacter(line, c);
        // Removing a bracket that stood between blanks leaves two in a row, which Split would turn
        // into an empty word, shifting every number after it. Simplifying again prevents that.
        ovCutSceneRoutines::SimplifyWhiteSpace(line);
        ovCutSceneWords words;
        ovCutSceneRoutines::Split(words, line);
        if (words.size() >= 2)
        {
            auto* curve = new utHermiteCurveNormalised(*words[1]);
            if (words.size() >= 3)
                curve->SetKeyedOrientation(*words[2] == ovCutSceneToken::c_tokenTrue);
            // Only complete groups are read. With 25 words the points start at words 3 and 14, and
            // 14 + 11 = 25 still fits; with 30 words the next group would need 36, so the last 5
            // words are ignored.
            for (size_t w = 3; w + c_curvePointWords <= words.size(); w += c_curvePointWords)
            {
                auto word = [&words, w](size_t i) { return words[w + i]->c_str(); };
                mlVector3D point, tangent;
                mlQuaternion orientation;
                float fov = 0.0f;
                ovCutSceneRoutines::SetVector(word(0), word(1), word(2), point);
                ovCutSceneRoutines::SetVector(word(3), word(4), word(5), tangent);
                ovCutSceneRoutines::SetQuaternion(word(6), word(7), word(8), word(9), orientation);
                ovCutSceneRoutines::SetFloat(word(10), fov);
                curve->AppendPoint(point, tangent, orientation, fov);
            }
            // Called once, after the last point is appended and before any thread can look the
            // curve up.
            curve->Initialise();
            m_curves.push_back(curve);
        }
        kswClearContainerOfPointers(words);
    }
}

// Each synchroniser is tied to this script and, like an actor, kept only when its load succeeds.
void ovCutSceneScript::LoadSynchronisers(const kswString& text)
{
    for (size_t position : Occurrences(text, ovCutSceneToken::c_tokenAnimSoundSync))
    {
        auto synchroniser = std::make_unique<ovAnimSoundSynchroniser>(this);
        if (synchroniser->LoadSource(text, position))
            m_synchronisers.push_back(synchroniser.release());
    }
}

// A thread is kept whatever its load gives, so the thread count equals the number of keywords
// found. Its statements resolve names through the script pointer passed here.
void ovCutSceneScript::LoadThreads(const kswString& text)
{
    for (size_t position : Occurrences(text, ovCutSceneToken::c_tokenThread))
    {
        auto* thread = new ovCutSceneThread(this);
        thread->LoadSource(text, position);
        m_threads.push_back(thread);
    }
}

void ovCutSceneScript::Serialise(const char* path, bool text)
{
    // Set before the file is opened because the error messages of this load name the script by it.
    m_name = path != nullptr ? path : "";
    std::unique_ptr<hrStream> stream;
    if (text)
        stream = std::make_unique<hrTextFileInputStream>(m_name);
    else
        stream = std::make_unique<hrBinaryFileInputStream>(m_name);
    // Returns before the reading overload runs, so contents held from an earlier load are not
    // cleared in this case.
    if (!stream->Good())
    {
        ovCutSceneSystem::CompileError(kswFormatString("Could not open script file %s", m_name.c_str()));
        return;
    }
    hrSerialiser s(stream.get());
    Serialise(s);
    ovCutSceneSystem::Log(kswFormatString("Loading Script:  \"%s\"", m_name.c_str()));
}

// Serves both directions: when writing, the held size goes out; when reading, count is replaced by
// the stored value.
bool ovCutSceneScript::SerialiseCount(hrSerialiser& s, int32_t& count, size_t held, const char* comment)
{
    count = static_cast<int32_t>(held);
    ovCutSceneRoutines::SerialiseInt(s, count, comment);
    // A negative count would merely skip the loops and let the read carry on out of step. Marking
    // the stream bad makes the later sections fail too and ends in Clear.
    if (s.Good() && count < 0)
    {
        ovCutSceneSystem::CompileError(kswFormatString("Bad count %d in script %s", count, m_name.c_str()));
        s.SetGood(false);
    }
    return s.Good();
}

// The order of the sections is the format itself: reading and writing share these lines, so a
// change of order or a new section makes existing stored scripts unreadable.
void ovCutSceneScript::Serialise(hrSerialiser& s)
{
    const bool reading = s.Input();
    if (reading)
        Clear();
    s.BeginBlock("");
    int32_t count = 0;
    if (SerialiseCount(s, count, m_actors.size(), "-------- Number of actors"))
    {
        if (!reading)
            for (ovCutSceneNamedActor* actor : m_actors)
                actor->Serialise(s);
        for (int32_t i = 0; reading && i < count && s.Good(); ++i)
        {
            auto actor = std::make_unique<ovCutSceneNamedActor>();
            actor->Serialise(s);
            // Two different failures: a bad stream ends the section, while an actor that was read
            // but whose Init fails is dropped alone. Its data has been consumed by then, so the
            // next actor starts at the right place.
            if (s.Good() && actor->Init())
                m_actors.push_back(actor.release());
        }
    }
    if (SerialiseCount(s, count, m_events.size(), "-------- Number of events"))
    {
        if (!reading)
            for (kswString& name : m_events)
                ovCutSceneRoutines::SerialiseWord(s, name, "Event name");
        for (int32_t i = 0; reading && i < count && s.Good(); ++i)
        {
            kswString name;
            ovCutSceneRoutines::SerialiseWord(s, name, "Event name");
            if (!s.Good())
                break;
            // The same limits as in LoadEvents, plus a refusal of the empty name; here a breach
            // marks the stream bad, so the script ends up empty.
            if (name.empty() || name.size() >= static_cast<size_t>(ovEvent::c_nameBytes) ||
                (ovEvent::IsStarted() && ovEvent::FindEvent(name.c_str()) < 0 && ovEvent::FreeEventCount() == 0))
            {
                ovCutSceneSystem::CompileError(kswFormatString("Bad event name \"%s\"", name.c_str()));
                s.SetGood(false);
                break;
            }
            if (ovEvent::IsStarted())
                ovEvent::RegisterEvent(name.c_str());
            m_events.push_back(name);
        }
    }
    if (SerialiseCount(s, count, m_keyframes.size(), "-------- Number of keyframes"))
        SerialiseElements(s, m_keyframes, count, [] { return new ovCutSceneNamedKeyframe; });
    if (SerialiseCount(s, count, m_curves.size(), "-------- Number of curves"))
        SerialiseElements(s, m_curves, count, [] { return new utHermiteCurveNormalised; });
    if (SerialiseCount(s, count, m_synchronisers.size(), "-------- Number of anim sound synchers"))
        SerialiseElements(s, m_synchronisers, count, [this] { return new ovAnimSoundSynchroniser(this); });
    if (SerialiseCount(s, count, m_threads.size(), "-------- Number of threads"))
        SerialiseElements(s, m_threads, count, [this] { return new ovCutSceneThread(this); });
    // The block is closed only on a good stream; after a failure the position in the data means
    // nothing.
    if (s.Good())
        s.EndBlock(hrSerialiser::c_defaultComment);
    // Elements read before the damage are thrown away, so the caller gets a complete script or an
    // empty one. A failure while writing leaves the script's contents alone.
    if (reading && !s.Good())
    {
        ovCutSceneSystem::CompileError(kswFormatString("Damaged script %s", m_name.c_str()));
        Clear();
    }
}

void ovCutSceneScript::Update(float dt)
{
    bool skip = false;
    // Without an input manager the script still steps; it just can't be skipped.
    if (const ovInputManager* input = ovInputManager::GetInstance())
        skip = input->WasPressed(-1, c_skipCommand);
    Step(dt, skip);
}

// An inactive script does nothing here, not even the skip. Threads come last, so their statements
// see actors and synchronisers already moved on by this step.
void ovCutSceneScript::Step(float dt, bool skipPressed)
{
    if (!m_active)
        return;
    if (!m_finished && skipPressed && m_earlyOut && ovCutSceneSystem::CutSceneActive() &&
        !ovCutSceneSystem::CutSceneDebug())
    {
        // Every thread is stopped before CleanUp starts its own; the other way round the clean-up
        // threads would be stopped again. Setting m_finished afterwards is what limits the skip to
        // one time.
        for (ovCutSceneThread* thread : m_threads)
            thread->Run(false);
        CleanUp();
        m_finished = true;
    }
    for (ovCutSceneNamedActor* actor : m_actors)
        actor->Update(dt);
    for (ovAnimSoundSynchroniser* synchroniser : m_synchronisers)
        synchroniser->Update(dt);
    // After a skip, a clean-up thread that is still running gets this update as well, on top of
    // the one it had in CleanUp.
    for (ovCutSceneThread* thread : m_threads)
        if (thread->IsRunning() && thread->GetNumStatements() > 0)
            thread->Update(dt);
}

// Several threads may bear the name, and all of them are run, in loading order.
void ovCutSceneScript::CleanUp()
{
    for (ovCutSceneThread* thread : m_threads)
        if (std::strcmp(thread->GetName(), ovCutSceneToken::c_tokenCleanUp) == 0)
        {
            thread->Run(true);
            thread->Update();
        }
}

void ovCutSceneScript::AddActor(ovCutSceneNamedActor* actor)
{
    AddElement(m_actors, actor);
}

void ovCutSceneScript::AddKeyframe(ovCutSceneNamedKeyframe* keyframe)
{
    AddElement(m_keyframes, keyframe);
}

void ovCutSceneScript::AddCurve(utHermiteCurveNormalised* curve)
{
    AddElement(m_curves, curve);
}

void ovCutSceneScript::AddThread(ovCutSceneThread* thread)
{
    AddElement(m_threads, thread);
}

// Rewinds at once, within this call, unlike ResetThread, which only leaves a request.
void ovCutSceneScript::ResetAllThreads()
{
    for (ovCutSceneThread* thread : m_threads)
        thread->Reset();
}

void ovCutSceneScript::ResetThread(const kswString& name)
{
    for (ovCutSceneThread* thread : m_threads)
        if (name == thread->GetName())
            thread->RequestReset();
}

void ovCutSceneScript::PauseActors(bool pause)
{
    for (ovCutSceneNamedActor* actor : m_actors)
        actor->Pause(pause);
}

ovCutSceneNamedActor* ovCutSceneScript::GetNamedActor(const char* name) const
{
    return FindNamed(m_actors, name);
}

ovCutSceneNamedKeyframe* ovCutSceneScript::GetNamedKeyframe(const char* name) const
{
    return FindNamed(m_keyframes, name);
}

utHermiteCurveNormalised* ovCutSceneScript::GetNamedCurve(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (utHermiteCurveNormalised* curve : m_curves)
        if (curve->GetName() == name)
            return curve;
    return nullptr;
}

ovCutSceneNamedActor* ovCutSceneScript::GetActor(int index) const
{
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= GetNumActors())
        return nullptr;
    return m_actors[static_cast<size_t>(index)];
}

ovCutSceneThread* ovCutSceneScript::GetThread(int index) const
{
    if (index < 0 || index >= GetNumThreads())
        return nullptr;
    return m_threads[static_cast<size_t>(index)];
}
