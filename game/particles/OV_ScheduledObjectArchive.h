#pragma once
// Scheduled objects: the game's effect objects, updated once per simulation step and culled and drawn
// once per frame by the scheduled-object archive while they are active. The archive keeps pooled
// sets, each made by its class's creation method and found by it, from which callers take a free
// object, and floating objects, those that come from no pool: their owner makes them. The archive
// runs and ends both kinds and deletes them with itself.

#include "render/scene/SP_SceneNode.h"

#include <cstdint>
#include <vector>

class ovScheduledObject
{
public:
    // Inactive, in no set.
    ovScheduledObject() = default;
    virtual ~ovScheduledObject() = default;

    ovScheduledObject(const ovScheduledObject&) = delete;
    ovScheduledObject& operator=(const ovScheduledObject&) = delete;

    // Per-step and per-frame work of an active object; nothing in the base.
    virtual void Update() {}
    virtual void Render() {}
    virtual void Cull() {}
    // Makes the object inactive.
    virtual void End() { m_state = 0; }
    // Whether a full pool may end it early to serve a new request.
    virtual bool Interruptable() { return false; }

    // Makes the object active.
    void Begin() { m_state = 1; }
    bool IsActive() const { return m_state != 0; }
    int32_t GetSetIndex() const { return m_setIndex; }

private:
    int32_t m_state = 0;
    int32_t m_setIndex = -1;
};

class ovScheduledObjectArchive : public spSceneNode
{
public:
    // Makes one new object of a class; a set is known by its class's method.
    using CreationMethod = ovScheduledObject* (*)();

    // Room for 32 floating objects; becomes the instance.
    ovScheduledObjectArchive();
    // Deletes every floating object and clears the instance.
    ~ovScheduledObjectArchive() override;

    static ovScheduledObjectArchive* GetInstance() { return s_instance; }

    // Keeps the object (once) and from now on runs it while it is active; the archive owns it.
    void AddFloatingObject(ovScheduledObject& object);
    // Gives the object back to the caller: no longer run nor deleted. Nothing when it is not kept.
    void RemoveFloatingObject(ovScheduledObject& object);
    // Builds count objects with the method into the method's set (made when it is new).
    void AddSet(CreationMethod method, int count);
    // Puts an object made elsewhere into the method's set (made when it is new); the archive owns it.
    void AddToSet(CreationMethod method, ovScheduledObject& object);
    // The first inactive object of the method's set; null when every one is active or there is no
    // such set.
    ovScheduledObject* FindFreeObject(CreationMethod method) const;
    int GetSetSize(CreationMethod method) const;

    // Ends every active object (level reset).
    void EndAll();

    // Update, cull and draw the active objects.
    void Update() override;
    void Cull() override;
    void Render() override;

    int GetFloatingObjectCount() const { return static_cast<int>(m_floating.size()); }

private:
    struct Set
    {
        CreationMethod m_method;
        std::vector<ovScheduledObject*> m_objects;
    };

    Set& FindOrAddSet(CreationMethod method);
    const Set* FindSet(CreationMethod method) const;
    // Runs the call on every active object, pooled first.
    template <typename Call>
    void ForEachActive(Call call);

    std::vector<Set> m_sets;
    std::vector<ovScheduledObject*> m_floating;

    static ovScheduledObjectArchive* s_instance;
};

// A free pooled object of class T (the set of T::CreationMethod), or null, also without an archive.
template <typename T>
T* ovScheduledObjectArchive_FindFreeObject()
{
    ovScheduledObjectArchive* archive = ovScheduledObjectArchive::GetInstance();
    if (archive == nullptr)
        return nullptr;
    return static_cast<T*>(archive->FindFreeObject(&T::CreationMethod));
}
