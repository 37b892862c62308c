#include "game/particles/OV_ScheduledObjectArchive.h"

#include "shell/UT_ExecutionProfiler.h"

#include <algorithm>

ovScheduledObjectArchive* ovScheduledObjectArchive::s_instance = nullptr;

namespace
{

constexpr utExecution c_updateKey = utExecution_ScheduledObjectsUpdate;
constexpr utExecution c_renderKey = utExecution_ScheduledObjectsRender;
constexpr utExecution c_cullKey = utExecution_ScheduledObjectsCull;

} // namespace

ovScheduledObjectArchive::ovScheduledObjectArchive()
{
    s_instance = this;
    m_floating.reserve(32);
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovScheduledObjectArchive::~ovScheduledObjectArchive()
{
    for (Set& set : m_sets)
        for (ovScheduledObject* object : set.m_objects)
            delete object;
    m_sets.clear();
    for (ovScheduledObject* object : m_floating)
        delete object;
    m_floating.clear();
    if (s_instance == this)
        s_instance = nullptr;
}

void ovScheduledObjectArchive::AddFloatingObject(ovScheduledObject& object)
{
    if (std::find(m_floating.begin(), m_floating.end(), &object) == m_floating.end())
        m_floating.push_back(&object);
}

void ovScheduledObjectArchive::RemoveFloatingObject(ovScheduledObject& object)
{
    auto found = std::find(m_floating.begin(), m_floating.end(), &object);
    if (found != m_floating.end())
        m_floating.erase(found);
}

ovScheduledObjectArchive::Set& ovScheduledObjectArchive::FindOrAddSet(CreationMethod method)
{
    for (Set& set : m_sets)
        if (set.m_method == method)
            return set;
    m_sets.push_back(Set{method, {}});
    return m_sets.back();
}

const ovScheduledObjectArchive::Set* ovScheduledObjectArchive::FindSet(CreationMethod method) const
{
    for (const Set& set : m_sets)
        if (set.m_method == method)
            return &set;
    return nullptr;
}

void ovScheduledObjectArchive::AddSet(CreationMethod method, int count)
{
    Set& set = FindOrAddSet(method);
    set.m_objects.reserve(set.m_objects.size() + static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        set.m_objects.push_back(method());
}

void ovScheduledObjectArchive::AddToSet(CreationMethod method, ovScheduledObject& object)
{
    Set& set = FindOrAddSet(method);
    if (std::find(set.m_objects.begin(), set.m_objects.end(), &object) == set.m_objects.end())
        set.m_objects.push_back(&object);
}

ovScheduledObject* ovScheduledObjectArchive::FindFreeObject(CreationMethod method) const
{
    const Set* set = FindSet(method);
    if (set == nullptr)
        return nullptr;
    for (ovScheduledObject* object : set->m_objects)
        if (!object->IsActive())
            return object;
    return nullptr;
}

int ovScheduledObjectArchive::GetSetSize(CreationMethod method) const
{
    const Set* set = FindSet(method);
    return set != nullptr ? static_cast<int>(set->m_objects.size()) : 0;
}

template <typename Call>
void ovScheduledObjectArchive::ForEachActive(Call call)
{
    for (Set& set : m_sets)
        for (ovScheduledObject* object : set.m_objects)
            if (object->IsActive())
                call(*object);
    // An object's update may add floating objects: only those there now run.
    const size_t count = m_floating.size();
    for (size_t i = 0; i < count; ++i)
        if (m_floating[i]->IsActive())
            call(*m_floating[i]);
}

void ovScheduledObjectArchive::EndAll()
{
    ForEachActive([](ovScheduledObject& object) { object.End(); });
}

void ovScheduledObjectArchive::Update()
{
    utRunTimed(c_updateKey, [this] { ForEachActive([](ovScheduledObject& object) { object.Update(); }); });
}

void ovScheduledObjectArchive::Cull()
{
    utRunTimed(c_cullKey,
               [this]
               {
                   spSceneNode::Cull();
                   ForEachActive([](ovScheduledObject& object) { object.Cull(); });
               });
}

void ovScheduledObjectArchive::Render()
{
    utRunTimed(c_renderKey, [this] { ForEachActive([](ovScheduledObject& object) { object.Render(); }); });
}
