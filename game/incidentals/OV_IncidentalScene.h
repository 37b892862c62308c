#pragma once
// The scene node that owns a level's incidental scenery: the shared prototypes, the full objects
// (plain records driven by the logic set's shared logics), the streamlined objects (small classes of
// their own) and the table of message types. Once per step it updates the active objects, once per
// frame it culls them, and it delivers text messages to them. Its arrays are reserved when a level's
// objects are gathered; play takes objects only from free slots and that reserved room.

#include "game/incidentals/OV_IncidentalCollisionVolumes.h"
#include "game/incidentals/OV_IncidentalLogic.h"
#include "game/incidentals/OV_IncidentalObject.h"

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <vector>

class dkDatabase;
class dkObject;
class hrSerialiser;
class ovIncidentalObjectStreamlined;

// Clears the normals of every mesh surface of the tree, except those of a mesh with an element whose
// first texture is named "refl..." (any case): the reflection map it takes needs them.
void ovStripNormals(spSceneNode& node);

// Gate the per-step work of the full and of the streamlined objects; both true at start.
extern bool g_ovUpdateIncidentalObjects;
extern bool g_ovUpdateStreamlinedIncidentalObjects;

// What FindVisibleTargets fills.
struct ovIncidentalObjectTarget
{
    mlVector3D m_position;
    float m_radius;
};

class ovIncidentalScene : public spSceneNode
{
    SP_DECLARE_TYPE(ovIncidentalScene)

public:
    static constexpr int c_lodCount = 10;
    static constexpr float c_defaultClipDistance = 1000.0f;
    static constexpr int c_maxMessageTypes = 128;
    static constexpr int c_messageTypeSize = 64;
    static constexpr int c_reservedObjects = 32;

    // The logic set gets the placeholder flag; arrays reserved, clips at 1000, no message types.
    explicit ovIncidentalScene(bool createDummyLogics);
    // Decommissions every object and template, deletes the streamlined objects, every prototype tree,
    // the parameters and the logic set.
    ~ovIncidentalScene() override;

    // Per step: for each active object the collision logic with its entity's first event, then (when
    // still active) the update logic and its counter; then each active streamlined object; then the
    // children.
    void Update() override;
    // Per frame: the cull logics' BeginFrame, each active object's cull logic against the frustum's
    // far clip (its collision entity follows the result), each active streamlined object, the far
    // clip restored, then the children.
    void Cull() override;
    // Not supported: fatal.
    void SerialiseData(hrSerialiser& s) override;
    void CloneData(spSceneNode* destination) const override;

    virtual void Startup() { m_started = true; }
    virtual void Shutdown() { m_started = false; }
    bool IsStarted() const { return m_started; }

    // One line of text: the type before the first blank (cut to 63 characters), the arguments after
    // the first run of blanks. Reaches the message-handler logic of each active object registered for
    // a type equal to it (case ignored), then every active streamlined object. A null text does nothing.
    void RecieveMessage(const char* message);
    // The index of the registered type equal to it (case ignored), else a new entry (at most 63
    // characters kept); -1 when 127 are registered already or for a null name.
    int ReactToMessageType(const char* type);
    int MessageTypeCount() const { return m_messageTypeCount; }
    // The registered name, "" outside the table.
    const char* MessageType(int index) const;

    // A free slot made active with a fresh object, else a new one appended (beyond the reserved room
    // only when growth is allowed); null when there is neither.
    ovIncidentalObject* CreateObject(bool allowGrowth);
    // Extra slots reserved when the objects are gathered.
    void AllocateSpareObjects(int count) { m_spareObjectCount = count; }
    int SpareObjectCount() const { return m_spareObjectCount; }
    // Reserves room for the count plus the spare slots (never less than is held), and a collision
    // volume of each pooled shape for every slot.
    void ReserveObjects(int count);
    // The volumes that objects' collision logics take and give back in play.
    ovIncidentalCollisionVolumes& CollisionVolumes() { return m_collisionVolumes; }
    // Appends a streamlined object, now owned; fatal beyond the reserved room is not checked: the
    // gatherer reserves first.
    void AddStreamlinedObject(ovIncidentalObjectStreamlined& object);
    void ReserveStreamlinedObjects(int count);
    // Every object back to a free slot, every streamlined object deleted.
    virtual void DestroyAllObjects();

    // Up to maxCount visible objects with a priority, then visible targetable streamlined objects;
    // how many were written (0, nothing written, for maxCount of 0 or less).
    int FindVisibleTargets(ovIncidentalObjectTarget* targets, int maxCount) const;

    // Ignored outside 0 to 9.
    void SetClipDistanceForLOD(int lod, float distance);
    // LOD 0's distance outside 0 to 9.
    float GetClipDistanceForLOD(int lod) const;

    // Null outside the arrays.
    ovIncidentalObject* Object(int index);
    const ovIncidentalObject* Object(int index) const;
    ovIncidentalObjectStreamlined* StreamlinedObject(int index) const;
    int ObjectCount() const { return static_cast<int>(m_objects.size()); }
    int ObjectCapacity() const { return static_cast<int>(m_objects.capacity()); }
    int StreamlinedObjectCount() const { return static_cast<int>(m_streamlinedObjects.size()); }
    ovIncidentalPrototype* Prototype(int index);
    const ovIncidentalPrototype* Prototype(int index) const;
    int PrototypeCount() const { return m_prototypes.GetCount(); }
    // The index of the prototype of that name (case ignored), -1 when none.
    int PrototypeIndex(const char* name) const { return m_prototypes.IndexOf(name); }
    ovIncidentalPrototypeSet& Prototypes() { return m_prototypes; }
    ovIncidentalLogicSet& LogicSet() { return *m_logicSet; }
    const ovIncidentalLogicSet& LogicSet() const { return *m_logicSet; }

    // Records. Reads or writes the prototype set as the serialiser's direction says; writing with
    // onlyUsed keeps the prototypes some object names. Reading: false when the data is damaged (a
    // fatal error while damage is fatal); what was read before stays.
    bool SerialisePrototypeSet(hrSerialiser& s, bool onlyUsedPrototypes);
    // One prototype block; reading replaces its trees. attach passes on to the logic utilities.
    bool SerialiseChild(hrSerialiser& s, ovIncidentalPrototype& prototype, bool attach);
    // One object block (versions 1 to 6 read, 6 written).
    bool SerialiseChild(hrSerialiser& s, ovIncidentalObject& object, bool attach);
    // The object's database record, owned by the caller.
    dkObject* CreateDatastore(const ovIncidentalObject& object) const;
    // Fills the object from a record and activates it; missing keys take their defaults.
    void GatherIncidentalObject(const dkObject& record, ovIncidentalObject& object);
    // Empty name, no trees, default template, zero box.
    ovIncidentalPrototype BuildEmptyPrototype() const { return ovIncidentalPrototype(); }
    // The prototype's box from the node's tree.
    void InitialisePrototype(ovIncidentalPrototype& prototype, spSceneNode& node) const;

    // The objects of the database's "IncidentalObject" records that carry "StreamlinedClass": an
    // empty class makes a full object (a freed slot first), another a streamlined object by the
    // factory (nothing for an unknown class). Room for the active objects, the records and the spare
    // slots is reserved first.
    void Gather(dkDatabase& database);
    // A record for every object that is not free.
    void Write(dkDatabase& database) const;

    // Conversion. Standins are named "D_<prototype>[_<number>]" (an instance or a prototype's main
    // tree) or "D<digit>_<prototype>" (an alternative tree; digits 1 to 8 are slots 0 to 7).
    // The prototype's name, cut to size - 1 characters; false for a name that is no standin's.
    static bool GetPrototypeName(const spSceneNode& node, char* buffer, int size);
    // From the first '_' at or after the third character, that '_' included; empty without one.
    static bool GetPrototypeNumber(const spSceneNode& node, char* buffer, int size);
    // The name's second character; false when it is '_'.
    static bool GetAlternativeIndexNumber(const spSceneNode& node, char* buffer, int size);
    ovIncidentalPrototype* FindPrototypeForStandin(spSceneNode& standin);
    // The parameter record whose "Name" is the standin's prototype (case ignored), or null.
    dkObject* FindParametersObjectForStandin(spSceneNode& standin);
    // The parameter record named "default" (case ignored), or null.
    dkObject* FindDefaultParametersObject();
    // Copies of the database's "IncidentalParameters" records.
    void GatherParameters(dkDatabase& database);
    void RegisterParameters(dkObject& record);
    // The template from the standin's parameter record, or from parameters; without one the logics
    // named "Default" and mass 1.
    void InitialisePrototypeTemplate(ovIncidentalObject& object, spSceneNode& node);
    void InitialisePrototypeTemplate(ovIncidentalObject& object, spSceneNode& node, dkObject* parameters);
    // Prototypes from the standins at or below the node: each standin taken leaves its parent and
    // becomes a prototype's main or alternative tree, now owned by the scene; other nodes are searched.
    void GatherPrototypes(spSceneNode& node);
    // Objects from the standins below the root (children in order, depth first): a standin whose
    // prototype exists (or can be made from its parameter record, or the default record for a
    // prototype still without a tree) becomes an object and is deleted with its subtree; a standin
    // without one stays and is listed in missing; other nodes are searched.
    void GatherAndRemove(const spSceneNode& root, std::vector<kswString>& missing);
    // The object placed as the standin is in its tree, its LOD from the "L<digit>"/"L_<digit>"
    // ancestor nearest the tree's root, its logics attached from the prototype's template, its
    // identifier "IncidentalInfo<number>".
    void BuildObjectFromStandin(ovIncidentalObject& object, spSceneNode& standin, ovIncidentalPrototype& prototype);
    // The standin's information node renamed "IncidentalInfo<number>" and moved to the front of the
    // prototype's tree; left where it is when the prototype has no tree.
    void FindAndAddInformationNodes(const ovIncidentalPrototype& prototype, spSceneNode& standin);

private:
    void GatherAndRemoveRecurse(spSceneNode& node, std::vector<kswString>& missing);
    // The prototype's tree made from a detached copy of the standin's tree at the origin, without
    // normals, with the standin's information node, optimised.
    void MakePrototypeTree(ovIncidentalPrototype& prototype, spSceneNode& standin);

    // The message-handler value of an object: name, blank, type (an empty type only when
    // emptyType); the name alone; or empty without a logic.
    kswString MessageHandlerValue(const ovIncidentalObject& object, bool emptyType) const;
    void DeletePrototypeTrees(ovIncidentalPrototype& prototype);
    dkObject* FindParametersObject(const char* name);
    bool ReadPrototypeTree(hrSerialiser& s, spSceneNode*& tree, bool quadricReflections);

    ovIncidentalPrototypeSet m_prototypes;
    dkDatabase* m_parameters = nullptr;
    std::vector<ovIncidentalObject> m_objects;
    ovIncidentalCollisionVolumes m_collisionVolumes;
    std::vector<ovIncidentalObjectStreamlined*> m_streamlinedObjects;
    ovIncidentalLogicSet* m_logicSet;
    bool m_started = false;
    int32_t m_spareObjectCount = 0;
    char m_messageTypes[c_maxMessageTypes][c_messageTypeSize];
    int32_t m_messageTypeCount = 0;
    float m_lodClipDistances[c_lodCount];
};
