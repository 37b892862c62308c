#pragma once
// The level's incidental scenery as the resource budgets read it: the placed objects with the
// indices of their logics, the streamlined objects with their prototypes, the prototypes' names
// and the named logics of the logic set.

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

// The three events an incidental object reacts to.
enum ovIncidentalEvent : int32_t
{
    ovIncidentalEvent_0 = 0,
    ovIncidentalEvent_1 = 1,
    ovIncidentalEvent_2 = 2,
    ovIncidentalEvent_Count = 3,
};

// One logic of the set, known by name.
class ovIncidentalLogic
{
public:
    explicit ovIncidentalLogic(const kswString& name) : m_name(name) {}
    const kswString& GetName() const { return m_name; }

private:
    kswString m_name;
};

// The cull, update and reaction logics of a scene; owns them.
class ovIncidentalLogicSet
{
public:
    ovIncidentalLogicSet() = default;
    ~ovIncidentalLogicSet();
    ovIncidentalLogicSet(const ovIncidentalLogicSet&) = delete;
    ovIncidentalLogicSet& operator=(const ovIncidentalLogicSet&) = delete;

    // The logic at the index, or null for an index outside the set.
    const ovIncidentalLogic* CullLogic(int index) const { return At(m_cull, index); }
    const ovIncidentalLogic* UpdateLogic(int index) const { return At(m_update, index); }
    const ovIncidentalLogic* ReactionLogic(ovIncidentalEvent event, int index) const;

    // Adds a logic; returns its index.
    int AddCullLogic(const kswString& name) { return Add(m_cull, name); }
    int AddUpdateLogic(const kswString& name) { return Add(m_update, name); }
    int AddReactionLogic(ovIncidentalEvent event, const kswString& name);

private:
    using List = std::vector<ovIncidentalLogic*>;
    static const ovIncidentalLogic* At(const List& list, int index);
    static int Add(List& list, const kswString& name);

    List m_cull;
    List m_update;
    List m_reaction[ovIncidentalEvent_Count];
};

// A placed object: the indices of its cull, update and reaction logics (-1: none).
struct ovIncidentalObject
{
    int32_t m_cullLogic = -1;
    int32_t m_updateLogic = -1;
    int32_t m_reactionLogic[ovIncidentalEvent_Count] = {-1, -1, -1};
};

// A streamlined object: the index of its prototype.
struct ovStreamlinedIncidentalObject
{
    int32_t m_prototype = -1;
};

class ovIncidentalPrototype
{
public:
    explicit ovIncidentalPrototype(const kswString& name) : m_name(name) {}
    const kswString& GetName() const { return m_name; }

private:
    kswString m_name;
};

class ovIncidentalScene
{
public:
    ovIncidentalScene() = default;
    // Deletes its objects and prototypes.
    ~ovIncidentalScene();
    ovIncidentalScene(const ovIncidentalScene&) = delete;
    ovIncidentalScene& operator=(const ovIncidentalScene&) = delete;

    int ObjectCount() const { return static_cast<int>(m_objects.size()); }
    const ovIncidentalObject& Object(int index) const { return m_objects[static_cast<size_t>(index)]; }
    int StreamlinedObjectCount() const { return static_cast<int>(m_streamlined.size()); }
    const ovStreamlinedIncidentalObject& StreamlinedObject(int index) const
    {
        return m_streamlined[static_cast<size_t>(index)];
    }
    int PrototypeCount() const { return static_cast<int>(m_prototypes.size()); }
    // The prototype at the index, or null outside the list.
    const ovIncidentalPrototype* Prototype(int index) const;
    const ovIncidentalLogicSet& LogicSet() const { return m_logicSet; }
    ovIncidentalLogicSet& LogicSet() { return m_logicSet; }

    void AddObject(const ovIncidentalObject& object) { m_objects.push_back(object); }
    void AddStreamlinedObject(const ovStreamlinedIncidentalObject& object)
    {
        m_streamlined.push_back(object);
    }
    // Returns the prototype's index.
    int AddPrototype(const kswString& name);

private:
    std::vector<ovIncidentalObject> m_objects;
    std::vector<ovStreamlinedIncidentalObject> m_streamlined;
    std::vector<ovIncidentalPrototype*> m_prototypes;
    ovIncidentalLogicSet m_logicSet;
};
