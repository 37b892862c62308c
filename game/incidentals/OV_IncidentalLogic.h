#pragma once
// The shared, stateless behaviour of full incidental objects: named logic objects of five kinds
// (cull, update and the three reactions: collision, combustion, message handler) and the set that
// owns them. An object holds one index per kind into its scene's set; the scene and the utilities
// call the logic through that index. Every operation of a logic is const: a logic keeps no
// per-object state, so one instance serves every object that names it.

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class ovIncidentalObject;
class ovIncidentalScene;
class plCollisionEvent;

// The reaction kinds, also the order of an object's reaction indices and of the record keys.
enum ovIncidentalEvent : int32_t
{
    ovIncidentalEvent_Collision = 0,
    ovIncidentalEvent_Combustion = 1,
    ovIncidentalEvent_MessageHandler = 2,
    ovIncidentalEvent_None = 3,
};
constexpr int c_ovIncidentalReactionKinds = 3;

class ovIncidentalLogic
{
public:
    explicit ovIncidentalLogic(const kswString& name) : m_name(name) {}
    virtual ~ovIncidentalLogic() = default;
    ovIncidentalLogic(const ovIncidentalLogic&) = delete;
    ovIncidentalLogic& operator=(const ovIncidentalLogic&) = delete;

    // The name by which the set finds the logic.
    const kswString& GetName() const { return m_name; }

private:
    kswString m_name;
};

// The base of the three reaction kinds: what a logic makes on an object when it is given the
// object (collision model and entity, an animation actor) and releases when it is taken away.
class ovIncidentalReactionLogic : public ovIncidentalLogic
{
public:
    using ovIncidentalLogic::ovIncidentalLogic;
    virtual void AttachTo(ovIncidentalObject&, ovIncidentalScene&) const {}
    virtual void DetachFrom(ovIncidentalObject&, ovIncidentalScene&) const {}
};

class ovIncidentalCollisionLogic : public ovIncidentalReactionLogic
{
public:
    using ovIncidentalReactionLogic::ovIncidentalReactionLogic;
    // The object's first collision event of the step.
    virtual void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const = 0;
};

class ovIncidentalCombustionLogic : public ovIncidentalReactionLogic
{
public:
    using ovIncidentalReactionLogic::ovIncidentalReactionLogic;
    virtual void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const = 0;
};

class ovIncidentalMessageHandlerLogic : public ovIncidentalReactionLogic
{
public:
    using ovIncidentalReactionLogic::ovIncidentalReactionLogic;
    // A message of a type the object is registered for: its type and its arguments.
    virtual void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, const char* type,
                         const char* arguments) const = 0;
};

class ovIncidentalUpdateLogic : public ovIncidentalLogic
{
public:
    using ovIncidentalLogic::ovIncidentalLogic;
    virtual void AttachTo(ovIncidentalObject&, ovIncidentalScene&) const {}
    virtual void DetachFrom(ovIncidentalObject&, ovIncidentalScene&) const {}
    // Once per simulation step for an active object.
    virtual void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const = 0;
};

class ovIncidentalCullLogic : public ovIncidentalLogic
{
public:
    using ovIncidentalLogic::ovIncidentalLogic;
    virtual void AttachTo(ovIncidentalObject&, ovIncidentalScene&) const {}
    virtual void DetachFrom(ovIncidentalObject&, ovIncidentalScene&) const {}
    // Once per frame for an active object: decides whether it is drawn (its visibility 1 or 2).
    virtual void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, float farClip) const = 0;
    // Once per frame before the objects.
    virtual void BeginFrame() const {}
};

// Placeholders a converting scene makes for names it does not know; running one is fatal.
class ovIncidentalCullLogic_Dummy : public ovIncidentalCullLogic
{
public:
    using ovIncidentalCullLogic::ovIncidentalCullLogic;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, float farClip) const override;
};

class ovIncidentalUpdateLogic_Dummy : public ovIncidentalUpdateLogic
{
public:
    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

class ovIncidentalCollisionLogic_Dummy : public ovIncidentalCollisionLogic
{
public:
    using ovIncidentalCollisionLogic::ovIncidentalCollisionLogic;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

class ovIncidentalCombustionLogic_Dummy : public ovIncidentalCombustionLogic
{
public:
    using ovIncidentalCombustionLogic::ovIncidentalCombustionLogic;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

class ovIncidentalMessageHandlerLogic_Dummy : public ovIncidentalMessageHandlerLogic
{
public:
    using ovIncidentalMessageHandlerLogic::ovIncidentalMessageHandlerLogic;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, const char* type,
                 const char* arguments) const override;
};

// The logics of one scene, a list per kind; a logic's index is its place in its list, stable since
// logics are only appended. Owns every logic in it.
class ovIncidentalLogicSet
{
public:
    // Five empty lists. With placeholders on, looking up an unknown name appends a placeholder.
    explicit ovIncidentalLogicSet(bool createDummyLogics);
    // Deletes every logic, list by list: cull, update, collision, combustion, message handler.
    ~ovIncidentalLogicSet();
    ovIncidentalLogicSet(const ovIncidentalLogicSet&) = delete;
    ovIncidentalLogicSet& operator=(const ovIncidentalLogicSet&) = delete;

    // The lists grow only while start-up fills them; the switch has no effect on them.
    void EnableResizing(bool) {}

    // Append the logic, now owned.
    void AddCullLogic(ovIncidentalCullLogic& logic) { m_cullLogics.push_back(&logic); }
    void AddUpdateLogic(ovIncidentalUpdateLogic& logic) { m_updateLogics.push_back(&logic); }
    void AddCollisionLogic(ovIncidentalCollisionLogic& logic) { m_collisionLogics.push_back(&logic); }
    void AddMessageHandlerLogic(ovIncidentalMessageHandlerLogic& logic)
    {
        m_messageHandlerLogics.push_back(&logic);
    }

    // The index of the logic of that name (same length, case ignored). Not found: a new placeholder's
    // index with placeholders on, else the list's length, an index that names no logic.
    int FindCuller(const char* name);
    int FindUpdater(const char* name);
    int FindCollisionLogic(const char* name);
    int FindCombustionLogic(const char* name);
    int FindMessageHandlerLogic(const char* name);
    // The lookup of the reaction kind; -1 for kind 3 or any other value.
    int FindReactor(ovIncidentalEvent kind, const char* name);

    // The logic at the index, or null outside the list.
    const ovIncidentalCullLogic* CullLogic(int index) const { return At(m_cullLogics, index); }
    const ovIncidentalUpdateLogic* UpdateLogic(int index) const { return At(m_updateLogics, index); }
    const ovIncidentalCollisionLogic* CollisionLogic(int index) const { return At(m_collisionLogics, index); }
    const ovIncidentalCombustionLogic* CombustionLogic(int index) const
    {
        return At(m_combustionLogics, index);
    }
    const ovIncidentalMessageHandlerLogic* MessageHandlerLogic(int index) const
    {
        return At(m_messageHandlerLogics, index);
    }
    // The reaction logic of the kind at the index; null outside its list and for kind 3 or others.
    const ovIncidentalReactionLogic* ReactionLogic(ovIncidentalEvent kind, int index) const;

    int CullLogicCount() const { return static_cast<int>(m_cullLogics.size()); }
    bool CreatesDummyLogics() const { return m_createDummyLogics; }

private:
    template <typename T>
    static const T* At(const std::vector<T*>& list, int index)
    {
        if (index < 0 || index >= static_cast<int>(list.size()))
            return nullptr;
        return list[static_cast<size_t>(index)];
    }
    template <typename Dummy, typename T>
    int Find(std::vector<T*>& list, const char* name);

    std::vector<ovIncidentalCullLogic*> m_cullLogics;
    std::vector<ovIncidentalUpdateLogic*> m_updateLogics;
    std::vector<ovIncidentalCollisionLogic*> m_collisionLogics;
    std::vector<ovIncidentalCombustionLogic*> m_combustionLogics;
    std::vector<ovIncidentalMessageHandlerLogic*> m_messageHandlerLogics;
    bool m_createDummyLogics;
};

// Compares two names without regard to case, the lengths included.
bool ovIncidentalNamesEqual(const char* a, const char* b);
