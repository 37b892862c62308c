/*
 * Runs a timeline of events that drive other controllers of the same actor, and loads, stores and
 * copies that timeline. The script owns the events in a circular list whose head is a member, and
 * keeps an array of the controllers made from it. Each controller holds bindings that pair an
 * event with its target, so every change to the list must be followed by a rebuild before the
 * bindings are used again. In a frame, Update saves the old time before the base update, and Apply
 * compares old and new time to find the windows entered or crossed.
 */
#include "animation/BK_AnimationScript.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"

#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneSerialise.h"

#include <cstring>

namespace
{

const kswString c_scriptName("bkAnimationScript");
const bkAnimationScriptFactory bkAnimationScriptFactoryInstance;

void SerialiseFloat(hrSerialiser& s, const char* label, float& value)
{
    s.TextFormatting(label);
    s.Serialise(value);
    s.TextNewLine();
}

} // namespace

// Event.

float bkAnimationScriptEvent::GetParam1() const
{
    // The word is copied bit by bit, not converted: 1.0f is held as the integer 1065353216. memcpy
    // does this without breaking the aliasing rules.
    float value;
    std::memcpy(&value, &m_param1, sizeof value);
    return value;
}

void bkAnimationScriptEvent::SetParam1(float value)
{
    std::memcpy(&m_param1, &value, sizeof value);
}

void bkAnimationScriptEvent::CopyFrom(const bkAnimationScriptEvent& other)
{
    // The list links are left out on purpose of the list's integrity: the copy stays unlinked
    // until AddEvent places it. The first parameter is copied as a raw word, which suits both its
    // float and its integer use.
    m_type = other.m_type;
    m_controllerName = other.m_controllerName;
    m_startTime = other.m_startTime;
    m_endTime = other.m_endTime;
    m_param1 = other.m_param1;
    m_param2 = other.m_param2;
}

void bkAnimationScriptEvent::SerialiseData(hrSerialiser& s)
{
    s.BeginBlock("scriptEvent", nullptr);
    s.TextFormatting("scriptEventType:\t");
    // The type has to come before the parameters, since on reading it decides which of them
    // follow.
    spSerialise(s, m_type, "CordaneScriptEventType");
    s.TextNewLine();
    s.BeginBlock("eventArray", nullptr);
    s.TextFormatting("ControllerName:\t");
    s.Word(m_controllerName);
    s.TextNewLine();
    SerialiseFloat(s, "EventStartTime:\t", m_startTime);
    SerialiseFloat(s, "EventEndTime:\t", m_endTime);
    // The serialiser needs a float to work on, so the word is unpacked here and stored back after
    // each call. On writing, this puts back the same value.
    float param1 = GetParam1();
    switch (m_type)
    {
    case scriptEventPlay:
        SerialiseFloat(s, "PlayEntryPoint\t", param1);
        SetParam1(param1);
        SerialiseFloat(s, "PlayExitPoint\t", m_param2);
        break;
    case scriptEventWeight:
        SerialiseFloat(s, "StartWeight\t", param1);
        SetParam1(param1);
        SerialiseFloat(s, "EndWeight\t", m_param2);
        break;
    case scriptEventPlaybackType:
        // An integer in the float's word: the same four bytes in binary, digits of the integer in text.
        s.TextFormatting("PlaybackType\t");
        s.Serialise(m_param1);
        s.TextNewLine();
        break;
    default:
        break;
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    s.EndBlock(hrSerialiser::c_defaultComment);
}

// Script.

bkAnimationScript::bkAnimationScript(const bkAnimationScript& other) : bkAnimationSource(other)
{
    m_lodThreshold = other.m_lodThreshold;
    m_length = other.m_length;
    // Appending keeps the order of the events. The new script has no controllers yet, so the
    // rebuild inside AddEvent has nothing to do.
    for (const bkAnimationScriptEvent* e = other.m_events.m_next; e != &other.m_events; e = e->m_next)
    {
        bkAnimationScriptEvent* copy = new bkAnimationScriptEvent;
        copy->CopyFrom(*e);
        AddEvent(copy);
    }
}

bkAnimationScript::~bkAnimationScript()
{
    // The bindings point to freed events until ForgetScript drops them. It also clears each
    // controller's script pointer, so that a controller destroyed later does not try to unregister
    // from a script that is gone.
    DeleteEvents();
    for (int i = 0; i < m_controllerCount; ++i)
        m_controllers[i]->ForgetScript();
    delete[] m_controllers;
}

void bkAnimationScript::DeleteEvents()
{
    // Frees from the front until the head points to itself again. Bindings are not touched, so the
    // caller must rebuild the controllers or make them forget the script.
    while (m_events.m_next != &m_events)
    {
        bkAnimationScriptEvent* e = m_events.m_next;
        m_events.m_next = e->m_next;
        e->m_next->m_prev = &m_events;
        delete e;
    }
    m_eventCount = 0;
}

void bkAnimationScript::AddEvent(bkAnimationScriptEvent* event)
{
    // The list is circular, so inserting just before the head appends at the end. The event must
    // not already be in a list.
    event->m_prev = m_events.m_prev;
    event->m_next = &m_events;
    m_events.m_prev->m_next = event;
    m_events.m_prev = event;
    ++m_eventCount;
    RebuildControllers();
}

bkAnimationScriptEvent* bkAnimationScript::GetEvent(int index) const
{
    if (index < 0)
        return nullptr;
    for (bkAnimationScriptEvent* e = m_events.m_next; e != &m_events; e = e->m_next)
        if (index-- == 0)
            return e;
    return nullptr;
}

void bkAnimationScript::RebuildControllers()
{
    for (int i = 0; i < m_controllerCount; ++i)
        m_controllers[i]->Build();
}

const kswString& bkAnimationScript::GetSourceType() const
{
    return c_scriptName;
}

bkAnimationSource* bkAnimationScript::Clone() const
{
    return new bkAnimationScript(*this);
}

kswString bkAnimationScript::GetAnimatedNodeName(int index) const
{
    return index >= 0 && index < m_controllerCount ? m_controllers[index]->GetName() : kswString();
}

bkAnimationController* bkAnimationScript::GetController(bkAnimationActor* actor)
{
    bkAnimationControllerScript* controller = new bkAnimationControllerScript(this, actor);
    // Targets are looked up by name at this moment. An event naming a controller the actor does
    // not have yet stays without a target until the next Build.
    controller->Build();
    AddControllerReference(controller);
    return controller;
}

void bkAnimationScript::AddControllerReference(bkAnimationControllerScript* controller)
{
    bkAnimationControllerScript** grown = new bkAnimationControllerScript*[m_controllerCount + 1];
    for (int i = 0; i < m_controllerCount; ++i)
        grown[i] = m_controllers[i];
    grown[m_controllerCount++] = controller;
    delete[] m_controllers;
    m_controllers = grown;
}

void bkAnimationScript::RemoveControllerReference(bkAnimationControllerScript* controller)
{
    for (int i = 0; i < m_controllerCount; ++i)
    {
        if (m_controllers[i] != controller)
            continue;
        // Closing the gap keeps the order of the rest. The array is not shrunk; the next
        // AddControllerReference allocates one of the exact size.
        for (int j = i + 1; j < m_controllerCount; ++j)
            m_controllers[j - 1] = m_controllers[j];
        --m_controllerCount;
        return;
    }
}

void bkAnimationScript::SerialiseData(hrSerialiser& s)
{
    int count = m_eventCount;
    if (s.Input())
    {
        // The bindings are rebuilt at once, so no controller keeps a pointer to a freed event even
        // if reading stops at the count check below.
        DeleteEvents();
        RebuildControllers();
    }
    s.TextFormatting("scriptEventCount:\t");
    s.Serialise(count);
    s.TextNewLine();
    SerialiseFloat(s, "scriptLength:\t", m_length);
    if (s.Input())
    {
        // A count of 4096 is still accepted, 4097 is not. The script length has been read by then
        // and keeps its new value.
        if (count < 0 || count > c_maxEventCount)
        {
            bkAnimationManager::FileLoadError(
                kswFormatString("Bad event count in bkAnimationScript: %s (data == %i, limit == %i)",
                                m_name.c_str(), count, c_maxEventCount));
            s.SeekBlockEnd();
            return;
        }
        // The events exist before they are read, as many as the count, so the bindings follow them.
        for (int i = 0; i < count; ++i)
        {
            bkAnimationScriptEvent* e = new bkAnimationScriptEvent;
            // Each event goes in at the front, which is harmless as they are all still blank; the
            // loop below fills them in list order. Linking them by hand avoids the rebuild that
            // AddEvent would do for each one.
            e->m_next = m_events.m_next;
            e->m_prev = &m_events;
            m_events.m_next->m_prev = e;
            m_events.m_next = e;
            ++m_eventCount;
        }
    }
    s.BeginBlock("script", nullptr);
    // If the stream fails, the loop stops and the events not reached keep the type
    // scriptEventNone, which Apply ignores.
    for (bkAnimationScriptEvent* e = m_events.m_next; e != &m_events && s.Good(); e = e->m_next)
    {
        e->SerialiseData(s);
        s.TextNewLine();
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    // A second rebuild is needed because the controller names, by which targets are found, are
    // known only now.
    if (s.Input())
        RebuildControllers();
}

bkAnimationSource* bkAnimationScriptFactory::GetInstance() const
{
    return new bkAnimationScript;
}

const kswString& bkAnimationScriptFactory::GetSourceName() const
{
    return c_scriptName;
}

// Controller.

bkAnimationControllerScript::bkAnimationControllerScript(bkAnimationScript* script, bkAnimationActor* actor)
    : bkAnimationController(script, actor), m_script(script)
{
}

bkAnimationControllerScript::~bkAnimationControllerScript()
{
    delete[] m_eventBindings;
    // The pointer is null if the script was destroyed first.
    if (m_script != nullptr)
        m_script->RemoveControllerReference(this);
}

void bkAnimationControllerScript::ForgetScript()
{
    // The base class was given the same script as its source, so both pointers have to go. With no
    // bindings and a count of 0, Apply finds nothing to do.
    m_script = nullptr;
    m_source = nullptr;
    delete[] m_eventBindings;
    m_eventBindings = nullptr;
    m_eventCount = 0;
}

void bkAnimationControllerScript::Build()
{
    delete[] m_eventBindings;
    m_eventBindings = nullptr;
    m_eventCount = m_script != nullptr ? m_script->GetEventCount() : 0;
    if (m_eventCount == 0)
        return;
    m_eventBindings = new Binding[m_eventCount];
    const bkAnimationScriptEvent* head = m_script->GetEventList();
    int i = 0;
    // The target and the event are plain pointers that the binding does not own.
    for (bkAnimationScriptEvent* e = head->m_next; e != head && i < m_eventCount; e = e->m_next, ++i)
        m_eventBindings[i] =
            Binding{m_actor != nullptr ? m_actor->GetController(e->m_controllerName) : nullptr, e};
}

void bkAnimationControllerScript::Update(float dt)
{
    if (!m_playing)
        return;
    // This must come before the base update, or Apply would see no time step and miss the crossed
    // window edges.
    m_previousTime = m_time;
    bkAnimationController::Update(dt);
}

void bkAnimationControllerScript::Apply()
{
    // The script's own weight only switches it on or off; it does not scale what the events do.
    if (!m_playing || m_lod < 0.5f || (m_weight >= -0.001f && m_weight <= 0.001f))
        return;
    const float t = m_time;
    const float p = m_previousTime;
    const bool backward = t < p;
    for (int i = 0; i < m_eventCount; ++i)
    {
        bkAnimationController* c = m_eventBindings[i].m_target;
        const bkAnimationScriptEvent& e = *m_eventBindings[i].m_event;
        if (c == nullptr)
            continue;
        const float s = e.m_startTime;
        const float d = e.m_endTime;
        // With a window from 2 to 4, a step from 3.9 to 4.1 crosses the end and a step back from
        // 2.1 to 1.9 crosses the start. A step from 1 to 5 skips the window but still counts as
        // crossing the end, so the final state is applied. Each crossing fires once, since the
        // next step starts beyond the edge.
        const bool inside = s < t && t < d;
        const bool startCrossed = !inside && backward && s < p && t <= s;
        const bool endCrossed = !inside && !backward && p < d && d <= t;
        if (!inside && !startCrossed && !endCrossed)
            continue;
        // Being inside means s < t < d, so the divisor is above zero. A window with equal start
        // and end can only be crossed.
        const float f = inside ? (t - s) / (d - s) : 0.0f;
        switch (e.m_type)
        {
        case scriptEventPlaybackType:
            c->SetPlaybackType(static_cast<bkAnimationPlaybackType>(e.GetParam1Int()));
            break;
        case scriptEventWeight:
            // Fading from 0 to 1 over the window 2 to 4 gives 0.25 at time 2.5. A crossing sets
            // the exact end value, so the fade does not stop short at the last frame inside.
            if (inside)
                c->SetWeight(e.GetParam1() + f * (e.m_param2 - e.GetParam1()));
            else
                c->SetWeight(startCrossed ? e.GetParam1() : e.m_param2);
            break;
        case scriptEventPlay:
        {
            const float entry = e.GetParam1();
            const float exit = e.m_param2;
            if (inside)
            {
                c->SetPlaying(true);
                c->SetPaused(true);
                c->SetPlayReverse(backward);
                // With entry 0.25, exit 0.75, f 0.5 and a target 4 s long, the time becomes 2 s.
                c->SetTime((entry + f * (exit - entry)) * c->GetLength());
            }
            else if (c->GetPlaybackType() == bkAnimationPlaybackType::onceAndHold)
            {
                // A target that holds stays at the edge it was left by, and its playing and paused
                // states are not changed. Other playback types are stopped and rewound below.
                c->SetTime((startCrossed ? entry : exit) * c->GetLength());
            }
            else
            {
                c->SetPlaying(false);
                c->SetTime(0.0f);
            }
            break;
        }
        default:
            break;
        }
    }
}
