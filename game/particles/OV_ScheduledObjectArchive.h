#pragma once
// Scheduled objects: the game's timed effect objects, taken from fixed pools by their class. The
// scheduled-object archive builds, once per in-game run, a pool (a set) for every class of the
// distribution table whose creation rule holds, in table order; callers borrow an idle object of a
// class, start it with the class's own Begin and the object gives itself back with End. The archive is
// a scene node under the Effects partition: the traversal's update, cull and draw reach the active
// objects set by set in table order. Floating objects come from no pool (their owner makes them) and
// join the same calls; the archive deletes them with itself.

#include "render/scene/SP_SceneNode.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class ovScheduledObjectArchive;

class ovScheduledObject
{
public:
    // Idle, in no set.
    ovScheduledObject() = default;
    virtual ~ovScheduledObject() = default;

    ovScheduledObject(const ovScheduledObject&) = delete;
    ovScheduledObject& operator=(const ovScheduledObject&) = delete;

    // Per-step and per-frame work of an active object; nothing in the base.
    virtual void Update() {}
    virtual void Render() {}
    virtual void Cull() {}
    // Makes an active object idle and its set's active count one lower; nothing on an idle one.
    virtual void End();
    // Whether a full interrupt-when-full pool may end it early to serve a new request.
    virtual bool Interruptable() { return false; }

    // Makes an idle object active and its set's active count one higher; nothing on an active one.
    // Each class's own Begin calls it.
    void Begin();
    bool IsActive() const { return m_state != 0; }
    int32_t GetState() const { return m_state; }
    // The archive set that holds the object; -1 for one in no set.
    int32_t GetSetIndex() const { return m_setIndex; }

private:
    friend class ovScheduledObjectArchive;

    int32_t m_state = 0;
    int32_t m_setIndex = -1;
};

// Whether a pool of the distribution is made on this run; evaluated once, by the archive's constructor.
class ovEffectsObjectCreationRule
{
public:
    ovEffectsObjectCreationRule() = default;
    virtual ~ovEffectsObjectCreationRule() = default;
    ovEffectsObjectCreationRule(const ovEffectsObjectCreationRule&) = delete;
    ovEffectsObjectCreationRule& operator=(const ovEffectsObjectCreationRule&) = delete;

    virtual bool operator()() const = 0;
    // A new copy, owned by the caller.
    virtual ovEffectsObjectCreationRule* Clone() const = 0;
};

// True on any of up to four sub-levels; the spare slots hold 31, one past the last sub-level.
class ovEffectsObjectCreationRule_IsWorld : public ovEffectsObjectCreationRule
{
public:
    static constexpr int32_t c_noSubLevel = 31;

    explicit ovEffectsObjectCreationRule_IsWorld(int32_t a, int32_t b = c_noSubLevel, int32_t c = c_noSubLevel,
                                                 int32_t d = c_noSubLevel)
        : m_subLevels{a, b, c, d}
    {
    }
    bool operator()() const override;
    ovEffectsObjectCreationRule* Clone() const override;

private:
    int32_t m_subLevels[4];
};

// True when the animation manager has loaded the prototype of that name.
class ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded : public ovEffectsObjectCreationRule
{
public:
    explicit ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded(const char* prototype) : m_prototype(prototype) {}
    bool operator()() const override;
    ovEffectsObjectCreationRule* Clone() const override;

private:
    kswString m_prototype;
};

// Makes one new idle object of a class; a pool is found by its class's method.
using ovScheduledObjectCreationMethod = ovScheduledObject* (*)();
// Called once before, or after, the active objects of a pool are drawn.
using ovScheduledObjectClassRender = void (*)();

// One row of a distribution table: the class's pool size and whether to make it. Copies clone the rule;
// the entry owns its rule.
struct ovScheduledObjectDistribution
{
    ovScheduledObjectDistribution(ovScheduledObjectCreationMethod creationMethod, const char* classType,
                                  int32_t count, ovEffectsObjectCreationRule* rule = nullptr,
                                  bool interruptWhenFull = false, ovScheduledObjectClassRender preClassRender = nullptr,
                                  ovScheduledObjectClassRender postClassRender = nullptr);
    ovScheduledObjectDistribution(const ovScheduledObjectDistribution& other);
    ovScheduledObjectDistribution& operator=(const ovScheduledObjectDistribution& other);
    ~ovScheduledObjectDistribution();

    ovScheduledObjectCreationMethod m_creationMethod;
    // The class's name.
    const char* m_classType;
    int32_t m_count;
    ovScheduledObjectClassRender m_preClassRender;
    ovScheduledObjectClassRender m_postClassRender;
    ovEffectsObjectCreationRule* m_creationRule; // owned; null: always made
    bool m_interruptWhenFull;
};

// The game's table of every pooled class (OV_ScheduledObjectDistribution.cpp).
extern const ovScheduledObjectDistribution s_ovDefaultScheduledObjectDistribution[];
extern const int32_t s_ovDefaultScheduledObjectDistributionCount;

class ovScheduledObjectArchive : public spSceneNode
{
public:
    using CreationMethod = ovScheduledObjectCreationMethod;

    // One pool; its objects are owned by the archive.
    struct Set
    {
        std::vector<ovScheduledObject*> m_objects;
        const char* m_classType = nullptr;
        CreationMethod m_creationMethod = nullptr;
        ovScheduledObjectClassRender m_preClassRender = nullptr;
        ovScheduledObjectClassRender m_postClassRender = nullptr;
        int32_t m_activeCount = 0;
        bool m_interruptWhenFull = false;
    };

    // Becomes the instance and builds a set for each row of the table whose rule holds (no rule: always),
    // in table order, each object carrying its set's index; room for 32 floating objects.
    explicit ovScheduledObjectArchive(const ovScheduledObjectDistribution* table = s_ovDefaultScheduledObjectDistribution,
                                      int32_t count = s_ovDefaultScheduledObjectDistributionCount);
    // Deletes every pooled and floating object and clears the instance.
    ~ovScheduledObjectArchive() override;

    static ovScheduledObjectArchive* GetInstance() { return s_instance; }

    // An object of the method's class that can be begun now, or null (no such pool on this run, or it is
    // full). The object is not marked: its Begin must follow before the next request.
    ovScheduledObject* FindFreeObject(CreationMethod method);
    // The same for one set: an interrupt-when-full set with no idle object ends and returns its first
    // interruptable object; any other set answers null at once when its active count is its size.
    ovScheduledObject* FindFreeObject(Set& set);
    // The first object of the method's pool whatever its state; null without that pool.
    ovScheduledObject* FindFirstObject(CreationMethod method) const;

    // Keeps the object (once) and from now on runs it while it is active; the archive owns it.
    void AddFloatingObject(ovScheduledObject& object);
    // Gives the object back to its owner: neither run nor deleted any more. Nothing when it is not kept.
    void RemoveFloatingObject(ovScheduledObject& object);

    // Ends every active object, pooled and floating (level reset).
    void EndAll();

    // Inside profiler block 74: each active object of the sets in use, then of the floating list.
    void Update() override;
    // Inside block 38: the node's own cull, then each active object's.
    void Cull() override;
    // Inside block 37: per set in use its pre-class hook, its active objects, its post-class hook; then
    // the active floating objects.
    void Render() override;

    int GetSetCount() const { return static_cast<int>(m_sets.size()); }
    Set& GetSet(int index) { return m_sets[static_cast<size_t>(index)]; }
    const Set& GetSet(int index) const { return m_sets[static_cast<size_t>(index)]; }
    // The set of the method's class, or null.
    const Set* FindSet(CreationMethod method) const;
    int GetFloatingObjectCount() const { return static_cast<int>(m_floating.size()); }

private:
    friend class ovScheduledObject;

    // Runs the call on every active object of the sets in use, then of the floating list.
    template <typename Call>
    void ForEachActive(Call call);

    std::vector<Set> m_sets;
    std::vector<ovScheduledObject*> m_floating;

    static ovScheduledObjectArchive* s_instance;
};

// A pooled object of class T that can be begun now, or null (also without an archive).
template <typename T>
T* ovScheduledObjectArchive_FindFreeObject()
{
    ovScheduledObjectArchive* archive = ovScheduledObjectArchive::GetInstance();
    if (archive == nullptr)
        return nullptr;
    return static_cast<T*>(archive->FindFreeObject(&T::CreationMethod));
}

// The first object of T's pool whatever its state, or null (also without an archive).
template <typename T>
T* ovScheduledObjectArchive_FindFirstObject()
{
    const ovScheduledObjectArchive* archive = ovScheduledObjectArchive::GetInstance();
    if (archive == nullptr)
        return nullptr;
    return static_cast<T*>(archive->FindFirstObject(&T::CreationMethod));
}
