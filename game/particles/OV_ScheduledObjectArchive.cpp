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

void ovScheduledObjectArchive::EndAll()
{
    for (ovScheduledObject* object : m_floating)
        if (object->IsActive())
            object->End();
}

void ovScheduledObjectArchive::Update()
{
    utRunTimed(c_updateKey,
               [this]
               {
                   // An object's update may add floating objects: only those there now run this step.
                   const size_t count = m_floating.size();
                   for (size_t i = 0; i < count; ++i)
                       if (m_floating[i]->IsActive())
                           m_floating[i]->Update();
               });
}

void ovScheduledObjectArchive::Cull()
{
    utRunTimed(c_cullKey,
               [this]
               {
                   spSceneNode::Cull();
                   for (ovScheduledObject* object : m_floating)
                       if (object->IsActive())
                           object->Cull();
               });
}

void ovScheduledObjectArchive::Render()
{
    utRunTimed(c_renderKey,
               [this]
               {
                   for (ovScheduledObject* object : m_floating)
                       if (object->IsActive())
                           object->Render();
               });
}
