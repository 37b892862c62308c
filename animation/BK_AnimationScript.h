#pragma once
// Animation scripts: a timeline of events, each naming another controller of the same actor by its
// source's name and acting on it while the script's time passes through the event's window. A play
// event scrubs the target from an entry to an exit point (fractions of its length), a weight event
// fades its weight, a playback-type event sets its playback type. The target is paused while the
// script drives it; the script sets its time every frame. Later events override earlier ones.
//
// Data (inside the source block, version 1):
//   "scriptEventCount:\t" int line end | "scriptLength:\t" float line end |
//   block "script": per event in list order, then a line end:
//     block "scriptEvent": "scriptEventType:\t", the type as an int labelled
//       "CordaneScriptEventType" with its line end, a line end,
//       block "eventArray": "ControllerName:\t" word line end | "EventStartTime:\t" float line end |
//         "EventEndTime:\t" float line end | by type: 1 "PlayEntryPoint\t" float line end
//         "PlayExitPoint\t" float line end; 2 "StartWeight\t" float line end "EndWeight\t" float
//         line end; 3 "PlaybackType\t" int line end (the same 4 bytes in binary as a float entry)

#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationSource.h"

#include <cstdint>

class bkAnimationControllerScript;

enum CordaneScriptEventType : int32_t
{
    scriptEventNone = 0,
    scriptEventPlay = 1,
    scriptEventWeight = 2,
    scriptEventPlaybackType = 3,
};

class bkAnimationScriptEvent
{
public:
    bkAnimationScriptEvent() = default;
    bkAnimationScriptEvent(const bkAnimationScriptEvent&) = delete;
    bkAnimationScriptEvent& operator=(const bkAnimationScriptEvent&) = delete;

    // Reads or writes the "scriptEvent" block.
    void SerialiseData(hrSerialiser& s);
    // Type, controller name, window and parameters of the other.
    void CopyFrom(const bkAnimationScriptEvent& other);

    // The first parameter as the float of play and weight events, or the playback type's integer.
    float GetParam1() const;
    void SetParam1(float value);
    int32_t GetParam1Int() const { return m_param1; }
    void SetParam1Int(int32_t value) { m_param1 = value; }

    int32_t m_type = scriptEventNone;
    kswString m_controllerName;
    float m_startTime = -1.0f;
    float m_endTime = 0.0f;
    float m_param2 = 0.0f;

    // The script's list links.
    bkAnimationScriptEvent* m_prev = this;
    bkAnimationScriptEvent* m_next = this;

private:
    // A float's bits, or a playback type.
    int32_t m_param1 = 0;
};

class bkAnimationScript : public bkAnimationSource
{
public:
    static constexpr int c_codeVersion = 1;
    // Stored event counts above this are refused as damage.
    static constexpr int c_maxEventCount = 4096;

    bkAnimationScript() = default;
    // The source base, the length and copies of the events in the same order; no controllers.
    bkAnimationScript(const bkAnimationScript& other);
    // Deletes the events; the controllers made from it stay their actors' and stop acting.
    ~bkAnimationScript() override;

    void TransformCoordinates(const mlTransform&) override {}
    float GetLength() override { return m_length; }
    const kswString& GetSourceType() const override;
    int GetMemorySize() override { return 0; }
    bkAnimationSource* Clone() const override;
    // The controllers made from the script, each named as the script.
    int GetAnimatedNodeNameCount() const override { return m_controllerCount; }
    kswString GetAnimatedNodeName(int index) const override;
    // A new script controller with its bindings, registered with the script.
    bkAnimationController* GetController(bkAnimationActor* actor) override;
    // Reading replaces the events; a count outside 0 … c_maxEventCount is reported and the rest of the
    // source skipped, leaving no events.
    void SerialiseData(hrSerialiser& s) override;
    int GetCodeVersion() const override { return c_codeVersion; }
    virtual void SetLength(float length) { m_length = length; }

    // Appends the event to the list (the script owns it) and rebuilds the controllers' bindings.
    void AddEvent(bkAnimationScriptEvent* event);
    int GetEventCount() const { return m_eventCount; }
    // In list order; null past the end.
    bkAnimationScriptEvent* GetEvent(int index) const;
    const bkAnimationScriptEvent* GetEventList() const { return &m_events; }

    void AddControllerReference(bkAnimationControllerScript* controller);
    void RemoveControllerReference(bkAnimationControllerScript* controller);

private:
    void DeleteEvents();
    void RebuildControllers();

    float m_length = 0.0f;
    int m_eventCount = 0;
    // Head of the circular list.
    bkAnimationScriptEvent m_events;
    int m_controllerCount = 0;
    bkAnimationControllerScript** m_controllers = nullptr;
};

class bkAnimationScriptFactory : public bkAnimationSourceFactory
{
public:
    bkAnimationSource* GetInstance() const override;
    const kswString& GetSourceName() const override;
};

class bkAnimationControllerScript : public bkAnimationController
{
public:
    bkAnimationControllerScript(bkAnimationScript* script, bkAnimationActor* actor);
    // Unregisters from its script.
    ~bkAnimationControllerScript() override;

    // While playing: remembers the time, then the base update.
    void Update(float dt) override;
    // Drives the target controllers; nothing when stopped, below half detail, of weight within
    // ±0.001 or without a script.
    void Apply() override;

    // One binding per event of the script in list order: the actor's controller named by the event
    // (null when none) and the event.
    void Build();
    // The script is gone: the controller does nothing from now on.
    void ForgetScript();

    int GetBindingCount() const { return m_eventCount; }
    bkAnimationController* GetBindingTarget(int index) const { return m_eventBindings[index].m_target; }

private:
    struct Binding
    {
        bkAnimationController* m_target;
        bkAnimationScriptEvent* m_event;
    };

    bkAnimationScript* m_script;
    int m_eventCount = 0;
    Binding* m_eventBindings = nullptr;
    float m_previousTime = 0.0f;
};
