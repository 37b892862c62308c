#pragma once
// Recording incidental logics of every kind and a recording streamlined object: each writes what
// happened to it into a text log ("Attach Box", "Update Spin #2", "Message Glass open|now"), where
// #n is the object's slot in its scene. Options give them the effects the scene must react to: a cull
// logic's verdict, a collision logic that retires its object, an update logic that steps its body.
// Without a log they record nothing, so benchmarks can run them without allocating.

#include "game/incidentals/OV_IncidentalLogic.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"

#include <string>
#include <vector>

namespace ovTest
{

using IncidentalLog = std::vector<std::string>;

// The vector as text, for comparisons that print what differed.
inline std::string Text(const mlVector3D& v)
{
    std::string text = "(";
    text += std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
    return text;
}

inline std::string IncidentalEntry(const char* what, const kswString& name, const ovIncidentalObject& object,
                                   const ovIncidentalScene& scene)
{
    std::string entry = std::string(what) + " " + name.c_str();
    for (int i = 0; i < scene.ObjectCount(); ++i)
        if (scene.Object(i) == &object)
            return entry + " #" + std::to_string(i);
    return entry;
}

inline void Note(IncidentalLog* log, const char* what, const kswString& name, const ovIncidentalObject& object,
                 const ovIncidentalScene& scene)
{
    if (log != nullptr)
        log->push_back(IncidentalEntry(what, name, object, scene));
}

class RecordingCullLogic : public ovIncidentalCullLogic
{
public:
    // Execute gives the object this visibility and notes the far clip it was given.
    RecordingCullLogic(const char* name, IncidentalLog* log, int visibility = 1)
        : ovIncidentalCullLogic(name), m_log(log), m_visibility(visibility)
    {
    }
    void AttachTo(ovIncidentalObject& o, ovIncidentalScene& s) const override { Note(m_log, "Attach", GetName(), o, s); }
    void DetachFrom(ovIncidentalObject& o, ovIncidentalScene& s) const override { Note(m_log, "Detach", GetName(), o, s); }
    void Execute(ovIncidentalObject& o, ovIncidentalScene& s, float farClip) const override
    {
        Note(m_log, "Cull", GetName(), o, s);
        o.m_visibility = m_visibility;
        m_farClip = farClip;
    }
    void BeginFrame() const override
    {
        if (m_log != nullptr)
            m_log->push_back(std::string("BeginFrame ") + GetName().c_str());
    }

    IncidentalLog* m_log;
    int m_visibility;
    mutable float m_farClip = 0.0f;
};

class RecordingUpdateLogic : public ovIncidentalUpdateLogic
{
public:
    // Execute moves the object's body by the step.
    RecordingUpdateLogic(const char* name, IncidentalLog* log, const mlVector3D& step = mlVector3D(0, 0, 0))
        : ovIncidentalUpdateLogic(name), m_log(log), m_step(step)
    {
    }
    void AttachTo(ovIncidentalObject& o, ovIncidentalScene& s) const override { Note(m_log, "Attach", GetName(), o, s); }
    void DetachFrom(ovIncidentalObject& o, ovIncidentalScene& s) const override { Note(m_log, "Detach", GetName(), o, s); }
    void Execute(ovIncidentalObject& o, ovIncidentalScene& s) const override
    {
        Note(m_log, "Update", GetName(), o, s);
        o.m_body.SetPosition(o.m_body.GetPosition() + m_step);
    }

    IncidentalLog* m_log;
    mlVector3D m_step;
};

class RecordingCollisionLogic : public ovIncidentalCollisionLogic
{
public:
    // With retire, Execute decommissions its object.
    RecordingCollisionLogic(const char* name, IncidentalLog* log, bool retire = false)
        : ovIncidentalCollisionLogic(name), m_log(log), m_retire(retire)
    {
    }
    void AttachTo(ovIncidentalObject& o, ovIncidentalScene& s) const override { Note(m_log, "Attach", GetName(), o, s); }
    void DetachFrom(ovIncidentalObject& o, ovIncidentalScene& s) const override
    {
        Note(m_log, "Detach", GetName(), o, s);
        // What its AttachTo would have made goes with it.
        o.m_collisionEntity = nullptr;
    }
    void Execute(ovIncidentalObject& o, ovIncidentalScene& s, plCollisionEvent& event) const override
    {
        Note(m_log, "Collide", GetName(), o, s);
        m_lastEvent = &event;
        if (m_retire)
            ovIncidentalUtil::DecommissionObject(o, s);
    }

    IncidentalLog* m_log;
    bool m_retire;
    mutable const plCollisionEvent* m_lastEvent = nullptr;
};

class RecordingCombustionLogic : public ovIncidentalCombustionLogic
{
public:
    RecordingCombustionLogic(const char* name, IncidentalLog* log) : ovIncidentalCombustionLogic(name), m_log(log) {}
    void AttachTo(ovIncidentalObject& o, ovIncidentalScene& s) const override { Note(m_log, "Attach", GetName(), o, s); }
    void DetachFrom(ovIncidentalObject& o, ovIncidentalScene& s) const override { Note(m_log, "Detach", GetName(), o, s); }
    void Execute(ovIncidentalObject& o, ovIncidentalScene& s) const override { Note(m_log, "Combust", GetName(), o, s); }

    IncidentalLog* m_log;
};

class RecordingMessageHandlerLogic : public ovIncidentalMessageHandlerLogic
{
public:
    RecordingMessageHandlerLogic(const char* name, IncidentalLog* log)
        : ovIncidentalMessageHandlerLogic(name), m_log(log)
    {
    }
    void AttachTo(ovIncidentalObject& o, ovIncidentalScene& s) const override { Note(m_log, "Attach", GetName(), o, s); }
    void DetachFrom(ovIncidentalObject& o, ovIncidentalScene& s) const override { Note(m_log, "Detach", GetName(), o, s); }
    void Execute(ovIncidentalObject& o, ovIncidentalScene& s, const char* type, const char* arguments) const override
    {
        if (m_log != nullptr)
            m_log->push_back(IncidentalEntry("Message", GetName(), o, s) + " " + type + "|" + arguments);
    }

    IncidentalLog* m_log;
};

// A streamlined object active from the start when its record says "Active" 1; logs its calls.
class RecordingStreamlined : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(RecordingStreamlined)

    RecordingStreamlined(const dkObject& record, ovIncidentalScene& scene) : ovIncidentalObjectStreamlined(record, scene)
    {
        m_state = utGather(record, "Active", 0) != 0 ? 2 : 0;
        m_targetable = utGather(record, "Targetable", 0);
    }
    void Update() override
    {
        if (s_log != nullptr)
            s_log->push_back("Streamlined update " + std::string(m_prototypeIdentifier.c_str()));
        ovIncidentalObjectStreamlined::Update();
    }
    void Cull() override
    {
        if (s_log != nullptr)
            s_log->push_back("Streamlined cull " + std::string(m_prototypeIdentifier.c_str()));
        ovIncidentalObjectStreamlined::Cull();
    }
    void RecieveMessage(const char* type, const char* arguments) override
    {
        if (s_log != nullptr)
            s_log->push_back("Streamlined message " + std::string(m_prototypeIdentifier.c_str()) + " " + type +
                             "|" + arguments);
    }

    static inline IncidentalLog* s_log = nullptr;
};

// A second class, for registrations by class.
class OtherRecordingStreamlined : public RecordingStreamlined
{
public:
    OV_TYPE_RECORD(OtherRecordingStreamlined)
    using RecordingStreamlined::RecordingStreamlined;
};

inline void WriteInteger(dkObject& record, const char* label, int value)
{
    auto* field = new dkLongData;
    field->SetLabel(label);
    field->SetDataLong(value);
    record.AddField(field);
}

// A record for a streamlined object: its prototype, identifier, placement and whether it starts active.
inline dkObject* StreamlinedRecord(const char* prototype, const char* identifier, const mlVector3D& position,
                                   bool active = true, int lod = 0)
{
    auto* record = new dkObject;
    record->SetTypeName("IncidentalObject");
    if (prototype != nullptr)
        utWrite(*record, "Prototype", kswString(prototype));
    utWrite(*record, "PrototypeIdentifier", kswString(identifier));
    utWriteLocalToWorld(*record, mlTransform(mlQuaternionIdentity, position, 1.0f));
    WriteInteger(*record, "Active", active ? 1 : 0);
    WriteInteger(*record, "LodIndex", lod);
    return record;
}

} // namespace ovTest
