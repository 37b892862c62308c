// The stored forms of the incidental scene: the prototype file (a set block of prototype blocks, each
// with its template as an object block) and the database record by which a level places an object.

#include "game/incidentals/OV_IncidentalScene.h"

#include "game/incidentals/OV_IncidentalCullLogic_Normal.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/materials/OV_MaterialAssignmentArchive.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Object.h"
#include "files/HR_Serialiser.h"
#include "files/OV_Serialise.h"
#include "files/UT_DataAccess.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_VertexSet.h"
#include "support/KSW_Fatal.h"

#include <vector>

namespace
{

// Written as the first field of every prototype block. Reading takes the field too, but no later
// step of the prototype branches on it, unlike the object's version below.
constexpr int c_prototypeVersion = 1;

// An "Integer" field, the type the record's readers take for whole numbers.
void WriteInteger(dkObject& record, const char* label, int value)
{
    // The label is what ties this field to its reader: "LodIndex" and "Priority" written here are
    // fetched by the same labels in GatherIncidentalObject, with an int default of 0.
    auto* field = new dkLongData;
    field->SetLabel(label);
    field->SetDataLong(value);
    record.AddField(field);
}

// A new stream field needs a higher number here and a matching test in the object's
// SerialiseChild. A version 4 block, for example, has the message handler, FarClipScale,
// StreamlinedClass and PrototypeIdentifier, but no LodIndex and no Priority.
constexpr int c_objectVersion = 6;
// The optimiser options every prototype tree is read with.
constexpr uint32_t c_prototypeOptimiseOptions = 387;
// Stands in the stream for a missing prototype or logic. The database record writes an empty
// string in the same cases.
const char* const c_default = "Default";

// Fatal while damage is fatal; otherwise the stream goes bad and the reading stops.
bool Damaged(hrSerialiser& s, const char* message)
{
    if (kswDamageIsFatal())
        KSW_FATAL("%s", message);
    // The bad stream is what ends the loop in SerialisePrototypeSet and turns its result false.
    // The false returned here lets a reader fail in a single statement.
    s.SetGood(false);
    return false;
}

// Sets a switch for a scope and puts its value back after.
class ScopedSwitch
{
public:
    // The old value is saved in the initialiser list, before the body overwrites the flag. Nested
    // switches on one flag unwind in reverse order, so the outermost value comes back last.
    ScopedSwitch(bool& flag, bool value) : m_flag(flag), m_saved(flag) { m_flag = value; }
    ~ScopedSwitch() { m_flag = m_saved; }
    // A copy would put the saved value back a second time, at the end of some other scope.
    ScopedSwitch(const ScopedSwitch&) = delete;
    ScopedSwitch& operator=(const ScopedSwitch&) = delete;

private:
    // A reference, so the flag must outlive the switch. The uses below pass globals.
    bool& m_flag;
    bool m_saved;
};

} // namespace

// Reading adds to the prototypes the scene already has. When a block fails, those read before it
// stay in the set and the result is false.
bool ovIncidentalScene::SerialisePrototypeSet(hrSerialiser& s, bool onlyUsedPrototypes)
{
    s.BeginBlock("IncidentalPrototypeSet");
    if (s.Input())
    {
        while (s.Good() && !s.BlockEnded())
        {
            // Each block is read into a local, so that m_prototypes receives only prototypes that
            // were read to their end.
            ovIncidentalPrototype prototype = BuildEmptyPrototype();
            const bool read = SerialiseChild(s, prototype, false);
            if (!read)
            {
                // The local was not added to the set, so nothing else would release its trees or
                // the logics its template may already have been given.
                DeletePrototypeTrees(prototype);
                ovIncidentalUtil::DecommissionObject(prototype.m_template, *this);
                break;
            }
            m_prototypes.Add(prototype);
        }
    }
    else
    {
        for (int i = 0; i < m_prototypes.GetCount(); ++i)
        {
            // Skipped prototypes leave no gap in the file. With 0 and 2 used out of three, two
            // blocks are written, and a scene that held none reads the former 2 back as index 1.
            // Objects survive this because they store the prototype's name, not its index.
            if (onlyUsedPrototypes)
            {
                bool used = false;
                for (const ovIncidentalObject& object : m_objects)
                    used = used || object.m_prototypeIndex == i;
                if (!used)
                    continue;
            }
            SerialiseChild(s, m_prototypes[i], false);
        }
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    return s.Good();
}

// There are three results: false with a null tree when the stream is bad, true with a tree, and
// true with a null tree when the stream is good but no node could be made. The caller must handle
// the last case.
bool ovIncidentalScene::ReadPrototypeTree(hrSerialiser& s, spSceneNode*& tree, bool quadricReflections)
{
    tree = nullptr;
    // Only a peek, so the block is still whole for CreateSceneNodeFromSerialiser. When damage is
    // fatal the test is passed over and that call meets the empty class itself.
    if (s.PeekBlockType().empty() && !kswDamageIsFatal())
        return Damaged(s, "ovSerialise() -- illegal scene node class (empty string)\n");
    tree = ovSceneNodeUtil::CreateSceneNodeFromSerialiser(s);
    // A tree can be partly built when the stream goes bad. It is deleted here because the caller
    // gets only a null pointer.
    if (!s.Good())
    {
        delete tree;
        tree = nullptr;
        return false;
    }
    if (tree == nullptr)
        return true;
    // The tree is optimised first, so the materials are set up on the nodes and sets that are left
    // afterwards.
    spSceneOptimiser::Optimise(tree, c_prototypeOptimiseOptions);
    ovMaterialAssignmentArchive archive;
    // True forces the flag on while the materials are set up; false leaves it at its current
    // value. With the flag off, a main scene sees it on and an alternative scene sees it off, and
    // it is off again on return.
    ScopedSwitch quadric(g_ovEnableQuadricREFL, quadricReflections ? true : g_ovEnableQuadricREFL);
    archive.InitialiseMaterialSynthesis(*tree, kswString());
    return true;
}

// Both directions keep one order: version, name, main tree, alternative count, alternative trees,
// template object, bounding box. A change to one branch needs the same change in the other. The
// early returns skip EndBlock, but each happens only with the stream already bad.
bool ovIncidentalScene::SerialiseChild(hrSerialiser& s, ovIncidentalPrototype& prototype, bool attach)
{
    s.BeginBlock("IncidentalPrototype");
    int version = c_prototypeVersion;
    ovSerialise(s, version, "Version");
    kswString name = s.Input() ? kswString() : kswString(prototype.m_name);
    s.StringData(name);
    s.TextNewLine();
    if (!s.Good())
        return false;
    if (s.Input())
        prototype.SetName(name.c_str());

    // Stays on until the function returns by any path, so it covers the trees and the template, in
    // reading and in writing alike.
    ScopedSwitch directNormals(g_spVertexSetUseDirectNormals, true);
    if (s.Input())
    {
        // Old trees go before new ones are read, so a failure part way does not leave a mixture of
        // the two.
        DeletePrototypeTrees(prototype);
        prototype.m_alternativeSceneCount = 0;
        if (!ReadPrototypeTree(s, prototype.m_scene, true))
            return false;
        int count = 0;
        ovSerialise(s, count, "AlternativeSceneCount");
        if (!s.Good())
            return false;
        // The count comes from the stream and is used as an array bound, so it is checked before
        // any slot is touched. The maximum itself is allowed, as the slots run from 0 to count -
        // 1.
        if (count < 0 || count > ovIncidentalPrototype::c_maxAlternativeScenes)
            return Damaged(s, "ovSerialise( hrSerialiser&, ovIncidentalPrototype& ) -- too many alternative scenes!");
        for (int i = 0; i < count; ++i)
        {
            if (!ReadPrototypeTree(s, prototype.m_alternativeScenes[i], false))
                return false;
            // Slots below the count always hold a tree: an unknown class stands as an empty node.
            if (prototype.m_alternativeScenes[i] == nullptr)
                prototype.m_alternativeScenes[i] = new spSceneNode;
            // Raised tree by tree, so it never counts a slot that was not read. If the second of
            // three trees fails, the count stays at 1.
            prototype.m_alternativeSceneCount = i + 1;
            // A broken scene and its pieces are first drawn in play: their transforms are kept now.
            ovIncidentalCullLogic_Normal::KeepTransform(*prototype.m_alternativeScenes[i]);
            // Goes through the direct children only; nodes deeper in the tree are not visited.
            for (spSceneNode* piece = prototype.m_alternativeScenes[i]->GetFirstChild(); piece != nullptr;
                 piece = piece->GetNextSibling())
                ovIncidentalCullLogic_Normal::KeepTransform(*piece);
        }
    }
    else
    {
        // A missing tree is written as an empty node, because the reader expects a tree block at
        // this place whatever the prototype has.
        if (prototype.m_scene != nullptr)
            prototype.m_scene->Serialise(s);
        else
            spSceneNode().Serialise(s);
        int count = prototype.m_alternativeSceneCount;
        ovSerialise(s, count, "AlternativeSceneCount");
        for (int i = 0; i < count; ++i)
        {
            if (prototype.m_alternativeScenes[i] != nullptr)
                prototype.m_alternativeScenes[i]->Serialise(s);
            else
                spSceneNode().Serialise(s);
        }
    }
    if (!SerialiseChild(s, prototype.m_template, attach))
        return false;
    ovSerialise(s, prototype.m_boundingBox);
    s.EndBlock("IncidentalPrototype");
    return s.Good();
}

// Joins the logic's name and the message type with a space, as "Handler Type". A type index out of
// range gives the name alone. An empty type gives "Handler " with the space when emptyType is
// true, as the stream asks, and "Handler" when it is false, as the database record asks.
kswString ovIncidentalScene::MessageHandlerValue(const ovIncidentalObject& object, bool emptyType) const
{
    const ovIncidentalMessageHandlerLogic* logic =
        m_logicSet->MessageHandlerLogic(object.m_reactorIndex[ovIncidentalEvent_MessageHandler]);
    if (logic == nullptr)
        return kswString();
    kswString value = logic->GetName();
    if (object.m_messageType >= 0 && object.m_messageType < m_messageTypeCount &&
        (emptyType || m_messageTypes[object.m_messageType][0] != '\0'))
    {
        value += ' ';
        value += m_messageTypes[object.m_messageType];
    }
    return value;
}

// One path serves both directions. In writing, value is filled before each ovSerialise; in
// reading, it is applied after it, and only while the stream is good, so a string from a failed
// read is not looked up as a logic's name.
bool ovIncidentalScene::SerialiseChild(hrSerialiser& s, ovIncidentalObject& object, bool attach)
{
    const bool reading = s.Input();
    // Names of what the object has; "Default" for what it lacks.
    auto nameOr = [](const ovIncidentalLogic* logic) { return logic != nullptr ? logic->GetName() : kswString(c_default); };

    s.BeginBlock("IncidentalObject");
    int version = c_objectVersion;
    ovSerialise(s, version, "Version");
    ovSerialise(s, object.m_transform);
    // The transform has just been replaced, so a matrix worked out from the earlier one must not
    // be used.
    if (reading)
        object.m_transform.m_matrixValid = false;

    kswString value;
    if (!reading)
    {
        const ovIncidentalPrototype* prototype = Prototype(object.m_prototypeIndex);
        value = prototype != nullptr ? kswString(prototype->m_name) : kswString(c_default);
    }
    ovSerialise(s, value, "Prototype");
    if (!s.Good())
        return false;
    // The index is found by name, so the prototypes must be in the scene before the objects that
    // use them are read.
    if (reading)
        object.m_prototypeIndex = PrototypeIndex(value.c_str());

    if (!reading)
        value = nameOr(m_logicSet->CullLogic(object.m_cullerIndex));
    ovSerialise(s, value, "Culler");
    if (reading && s.Good())
        ovIncidentalUtil::ApplyCullLogic(object, *this, value.c_str(), attach);

    if (!reading)
        value = nameOr(m_logicSet->UpdateLogic(object.m_updaterIndex));
    ovSerialise(s, value, "Updater");
    if (reading && s.Good())
        ovIncidentalUtil::ApplyUpdateLogic(object, *this, value.c_str(), attach);

    for (ovIncidentalEvent kind : {ovIncidentalEvent_Collision, ovIncidentalEvent_Combustion})
    {
        if (!reading)
            value = nameOr(m_logicSet->ReactionLogic(kind, object.m_reactorIndex[kind]));
        ovSerialise(s, value, ovEventName[kind]);
        if (reading && s.Good())
            ovIncidentalUtil::ApplyReactionLogic(object, *this, kind, value.c_str(), attach);
    }

    // Version 1 blocks go straight on to the next field, and the object keeps the handler it had.
    // Writing uses the current version, so it takes this branch.
    if (version != 1)
    {
        if (!reading)
        {
            value = MessageHandlerValue(object, true);
            if (value.empty())
                value = c_default;
        }
        ovSerialise(s, value, ovEventName[ovIncidentalEvent_MessageHandler]);
        if (reading && s.Good())
            ovIncidentalUtil::ApplyReactionLogic(object, *this, ovIncidentalEvent_MessageHandler, value.c_str(),
                                                 attach);
    }

    if (version >= 5)
        ovSerialise(s, object.m_lodIndex, "LodIndex");
    else
    {
        // Reached only when reading versions below 5. The float is read and dropped to keep the
        // stream in step, and m_lodIndex keeps its value.
        float farClipScale = 0.0f;
        ovSerialise(s, farClipScale, "FarClipScale");
    }
    float mass = object.m_body.GetMass();
    ovSerialise(s, mass, "Mass");
    if (reading && s.Good())
        object.m_body.SetMass(mass);
    // These tests follow the order of the fields in the stream, not of the version numbers, so
    // they cannot be sorted.
    if (version >= 3)
        ovSerialise(s, object.m_streamlinedClass, "StreamlinedClass");
    if (version >= 4)
        ovSerialise(s, object.m_prototypeIdentifier, "PrototypeIdentifier");
    if (version >= 6)
        ovSerialise(s, object.m_priority, "Priority");
    s.EndBlock("IncidentalObject");
    return s.Good();
}

// The caller receives a record made with new. The mass is not stored: GatherIncidentalObject takes
// it from the prototype's template.
dkObject* ovIncidentalScene::CreateDatastore(const ovIncidentalObject& object) const
{
    auto* record = new dkObject;
    record->SetTypeName("IncidentalObject");
    utWriteLocalToWorld(*record, object.m_transform);
    const ovIncidentalPrototype* prototype = Prototype(object.m_prototypeIndex);
    utWrite(*record, "Prototype", prototype != nullptr ? kswString(prototype->m_name) : kswString());
    auto nameOf = [](const ovIncidentalLogic* logic) { return logic != nullptr ? logic->GetName() : kswString(); };
    utWrite(*record, "Culler", nameOf(m_logicSet->CullLogic(object.m_cullerIndex)));
    utWrite(*record, "Updater", nameOf(m_logicSet->UpdateLogic(object.m_updaterIndex)));
    for (ovIncidentalEvent kind : {ovIncidentalEvent_Collision, ovIncidentalEvent_Combustion})
        utWrite(*record, ovEventName[kind], nameOf(m_logicSet->ReactionLogic(kind, object.m_reactorIndex[kind])));
    utWrite(*record, ovEventName[ovIncidentalEvent_MessageHandler], MessageHandlerValue(object, false));
    WriteInteger(*record, "LodIndex", object.m_lodIndex);
    utWrite(*record, "StreamlinedClass", object.m_streamlinedClass);
    utWrite(*record, "PrototypeIdentifier", object.m_prototypeIdentifier);
    WriteInteger(*record, "Priority", object.m_priority);
    return record;
}

// Absent fields fall back to an empty string or 0. The logics are attached here, unlike those of
// templates read by SerialisePrototypeSet, which passes attach as false.
void ovIncidentalScene::GatherIncidentalObject(const dkObject& record, ovIncidentalObject& object)
{
    object.m_state = ovIncidentalObject::State_Active;
    object.m_transform = utGatherLocalToWorld(record);
    object.m_transform.m_matrixValid = false;
    // The body starts from the same place and rotation as the transform.
    object.m_body.SetPosition(object.m_transform.GetTranslation());
    object.m_body.SetOrientation(object.m_transform.GetRotation());
    // This mass stays only when the record's prototype is not found; otherwise the template's mass
    // replaces it below.
    object.m_body.SetMass(1.0f);

    const kswString empty;
    object.m_prototypeIndex = PrototypeIndex(utGather(record, "Prototype", empty).c_str());
    if (const ovIncidentalPrototype* prototype = Prototype(object.m_prototypeIndex))
    {
        object.m_body.SetMass(prototype->m_template.m_body.GetMass());
        object.m_body.SetMaximumVelocity(0.0f);
    }
    // Attaching is given the object and the scene, so the pose, mass and prototype index are set
    // before it.
    ovIncidentalUtil::ApplyCullLogic(object, *this, utGather(record, "Culler", empty).c_str(), true);
    ovIncidentalUtil::ApplyUpdateLogic(object, *this, utGather(record, "Updater", empty).c_str(), true);
    // The labels come from ovEventName, as in CreateDatastore. A kind the record has no field for
    // is applied with an empty name.
    for (int kind = 0; kind < c_ovIncidentalReactionKinds; ++kind)
        ovIncidentalUtil::ApplyReactionLogic(object, *this, static_cast<ovIncidentalEvent>(kind),
                                             utGather(record, ovEventName[kind], empty).c_str(), true);
    object.m_lodIndex = utGather(record, "LodIndex", 0);
    object.m_streamlinedClass = utGather(record, "StreamlinedClass", empty);
    object.m_prototypeIdentifier = utGather(record, "PrototypeIdentifier", empty);
    object.m_priority = utGather(record, "Priority", 0);
}

void ovIncidentalScene::InitialisePrototype(ovIncidentalPrototype& prototype, spSceneNode& node) const
{
    prototype.m_boundingBox = ovSceneNodeUtil::CalculateLocalBoundingBoxTree(node, true);
}
