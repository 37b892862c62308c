/*
 * Builds object pools from a distribution table and runs whichever pooled and floating objects are
 * active. Begin and End keep two things in step: the object's own state and the active count of
 * its set, reached through the static instance. The searches and the per-frame passes trust that
 * count to skip full or idle sets without looking at their objects. A request therefore goes from
 * a creation method to its set, to an idle object, and counts as taken only once that object's
 * Begin has run. Floating objects carry set index -1, so only their state changes.
 */
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "game/core/OV_MetaGameTransientData.h"

#include "animation/BK_AnimationManager.h"
#include "shell/UT_ExecutionProfiler.h"

#include <algorithm>

// Null until an archive is constructed and again after it is destroyed; Begin and End test for
// that and then change only the object's state.
ovScheduledObjectArchive* ovScheduledObjectArchive::s_instance = nullptr;

namespace
{

// Initial capacity, not a limit: the list grows when a 33rd object is added.
constexpr size_t c_floatingRoom = 32;

} // namespace

// ovScheduledObject

void ovScheduledObject::Begin()
{
    // A second Begin would count the object twice and make its pool report full early.
    if (m_state != 0)
        return;
    m_state = 1;
    ovScheduledObjectArchive* archive = ovScheduledObjectArchive::s_instance;
    // The -1 test must come before the index is used: cast to size_t, -1 would become a huge
    // position.
    if (m_setIndex != -1 && archive != nullptr && m_setIndex < archive->GetSetCount())
        ++archive->m_sets[static_cast<size_t>(m_setIndex)].m_activeCount;
}

void ovScheduledObject::End()
{
    // A repeated End must not lower the count again, or the set would look idle while other
    // objects in it still run and would be skipped by the passes.
    if (m_state != 1)
        return;
    m_state = 0;
    ovScheduledObjectArchive* archive = ovScheduledObjectArchive::s_instance;
    if (m_setIndex != -1 && archive != nullptr && m_setIndex < archive->GetSetCount())
        --archive->m_sets[static_cast<size_t>(m_setIndex)].m_activeCount;
}

// Creation rules

bool ovEffectsObjectCreationRule_IsWorld::operator()() const
{
    // A rule made with 5 alone holds {5, 31, 31, 31}: sub-level 5 matches the first slot,
    // sub-level 6 none.
    const int32_t subLevel = ovMetaGameTransientData::GetSubLevel();
    return std::find(std::begin(m_subLevels), std::end(m_subLevels), subLevel) != std::end(m_subLevels);
}

ovEffectsObjectCreationRule* ovEffectsObjectCreationRule_IsWorld::Clone() const
{
    return new ovEffectsObjectCreationRule_IsWorld(m_subLevels[0], m_subLevels[1], m_subLevels[2], m_subLevels[3]);
}

bool ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded::operator()() const
{
    // The answer is taken while the archive is being built, so a prototype loaded afterwards
    // brings no pool into being.
    return bkAnimationManager::FindPrototype(m_prototype) != nullptr;
}

ovEffectsObjectCreationRule* ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded::Clone() const
{
    return new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded(m_prototype.c_str());
}

// ovScheduledObjectDistribution

ovScheduledObjectDistribution::ovScheduledObjectDistribution(ovScheduledObjectCreationMethod creationMethod,
                                                             const char* classType, int32_t count,
                                                             ovEffectsObjectCreationRule* rule, bool interruptWhenFull,
                                                             ovScheduledObjectClassRender preClassRender,
                                                             ovScheduledObjectClassRender postClassRender)
    : m_creationMethod(creationMethod), m_classType(classType), m_count(count), m_preClassRender(preClassRender),
      m_postClassRender(postClassRender), m_creationRule(rule), m_interruptWhenFull(interruptWhenFull)
{
}

// Each copy gets its own clone of the rule because the destructor deletes it; a shared pointer
// would be deleted twice.
ovScheduledObjectDistribution::ovScheduledObjectDistribution(const ovScheduledObjectDistribution& other)
    : m_creationMethod(other.m_creationMethod), m_classType(other.m_classType), m_count(other.m_count),
      m_preClassRender(other.m_preClassRender), m_postClassRender(other.m_postClassRender),
      m_creationRule(other.m_creationRule != nullptr ? other.m_creationRule->Clone() : nullptr),
      m_interruptWhenFull(other.m_interruptWhenFull)
{
}

ovScheduledObjectDistribution& ovScheduledObjectDistribution::operator=(const ovScheduledObjectDistribution& other)
{
    if (this == &other)
        return *this;
    // Cloned before the old rule is deleted, so this row is still intact if the clone throws.
    ovEffectsObjectCreationRule* rule = other.m_creationRule != nullptr ? other.m_creationRule->Clone() : nullptr;
    delete m_creationRule;
    m_creationMethod = other.m_creationMethod;
    m_classType = other.m_classType;
    m_count = other.m_count;
    m_preClassRender = other.m_preClassRender;
    m_postClassRender = other.m_postClassRender;
    m_creationRule = rule;
    m_interruptWhenFull = other.m_interruptWhenFull;
    return *this;
}

ovScheduledObjectDistribution::~ovScheduledObjectDistribution()
{
    delete m_creationRule;
}

// ovScheduledObjectArchive

ovScheduledObjectArchive::ovScheduledObjectArchive(const ovScheduledObjectDistribution* table, int32_t count)
{
    s_instance = this;
    // A negative count is raised to 0 first, as the cast would otherwise turn it into an enormous
    // reservation; the loop below then makes no sets.
    m_sets.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32_t row = 0; row < count; ++row)
    {
        const ovScheduledObjectDistribution& entry = table[row];
        if (entry.m_creationRule != nullptr && !(*entry.m_creationRule)())
            continue;
        Set set;
        set.m_classType = entry.m_classType;
        set.m_creationMethod = entry.m_creationMethod;
        set.m_preClassRender = entry.m_preClassRender;
        set.m_postClassRender = entry.m_postClassRender;
        set.m_interruptWhenFull = entry.m_interruptWhenFull;
        set.m_objects.reserve(static_cast<size_t>(std::max(entry.m_count, 0)));
        // The index is the position among the sets built, not the table row. If row 1 of three is
        // rejected by its rule, row 2 becomes set 1, and Begin and End must count there.
        const auto index = static_cast<int32_t>(m_sets.size());
        for (int32_t i = 0; i < entry.m_count; ++i)
        {
            ovScheduledObject* object = entry.m_creationMethod();
            object->m_setIndex = index;
            set.m_objects.push_back(object);
        }
        m_sets.push_back(std::move(set));
    }
    m_floating.reserve(c_floatingRoom);
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovScheduledObjectArchive::~ovScheduledObjectArchive()
{
    // Objects are deleted without a call to End, while the instance and the sets still exist.
    // Pointers that callers still hold to them dangle from here on.
    for (Set& set : m_sets)
        for (ovScheduledObject* object : set.m_objects)
            delete object;
    for (ovScheduledObject* object : m_floating)
        delete object;
    // Another archive constructed since then has taken over the instance and must keep it.
    if (s_instance == this)
        s_instance = nullptr;
}

const ovScheduledObjectArchive::Set* ovScheduledObjectArchive::FindSet(CreationMethod method) const
{
    for (const Set& set : m_sets)
        if (set.m_creationMethod == method)
            return &set;
    return nullptr;
}

// The first set with the method decides, even when it answers null; a later row with the same
// method is not tried.
ovScheduledObject* ovScheduledObjectArchive::FindFreeObject(CreationMethod method)
{
    for (Set& set : m_sets)
        if (set.m_creationMethod == method)
            return FindFreeObject(set);
    return nullptr;
}

ovScheduledObject* ovScheduledObjectArchive::FindFreeObject(Set& set)
{
    // With 4 objects and 4 active, a plain set answers here without a scan. An interrupt-when-full
    // set goes on to look for an object it can end.
    if (!set.m_interruptWhenFull && set.m_activeCount >= static_cast<int32_t>(set.m_objects.size()))
        return nullptr;
    for (ovScheduledObject* object : set.m_objects)
        if (object->m_state == 0)
            return object;
    if (!set.m_interruptWhenFull)
        return nullptr;
    for (ovScheduledObject* object : set.m_objects)
        if (object->Interruptable())
        {
            // End comes first so that the caller's Begin takes effect, since Begin ignores an
            // active object. In a full set of 4 the count drops to 3 here and returns to 4 with
            // that Begin.
            object->End();
            return object;
        }
    return nullptr;
}

ovScheduledObject* ovScheduledObjectArchive::FindFirstObject(CreationMethod method) const
{
    const Set* set = FindSet(method);
    // A row with count 0 still makes a set, and front() on its empty vector would be undefined.
    if (set == nullptr || set->m_objects.empty())
        return nullptr;
    return set->m_objects.front();
}

void ovScheduledObjectArchive::AddFloatingObject(ovScheduledObject& object)
{
    // A second entry for the same object would run it twice per pass and delete it twice in the
    // destructor.
    if (std::find(m_floating.begin(), m_floating.end(), &object) == m_floating.end())
        m_floating.push_back(&object);
}

// The object is not ended, so an active one stays active but is no longer run. An owner that
// deletes its object must call this first, or the list keeps a dangling pointer.
void ovScheduledObjectArchive::RemoveFloatingObject(ovScheduledObject& object)
{
    auto found = std::find(m_floating.begin(), m_floating.end(), &object);
    if (found != m_floating.end())
        m_floating.erase(found);
}

// State is read as the pass reaches each object: one begun by an earlier call still runs in this
// pass if its slot lies ahead, otherwise in the next.
template <typename Call>
void ovScheduledObjectArchive::ForEachActive(Call call)
{
    for (Set& set : m_sets)
    {
        if (set.m_activeCount <= 0)
            continue;
        for (ovScheduledObject* object : set.m_objects)
            if (object->m_state == 1)
                call(*object);
    }
    // An object's call may add floating objects: only those there now are reached.
    const size_t count = m_floating.size();
    // Indexed rather than iterated, because an added object may reallocate the vector. The size is
    // tested again for removals: if 3 entries shrink to 2, the loop stops at index 2.
    for (size_t i = 0; i < count && i < m_floating.size(); ++i)
        if (m_floating[i]->m_state == 1)
            call(*m_floating[i]);
}

// Floating objects stay in the list and run again once they are begun anew.
void ovScheduledObjectArchive::EndAll()
{
    // Every set, whatever its active count says.
    for (Set& set : m_sets)
        for (ovScheduledObject* object : set.m_objects)
            if (object->m_state == 1)
                object->End();
    for (ovScheduledObject* object : m_floating)
        if (object->m_state == 1)
            object->End();
}

void ovScheduledObjectArchive::Update()
{
    utRunTimed(utExecution_ScheduledObjectsUpdate,
               [this] { ForEachActive([](ovScheduledObject& object) { object.Update(); }); });
}

void ovScheduledObjectArchive::Cull()
{
    utRunTimed(utExecution_ScheduledObjectsCull,
               [this]
               {
                   // The qualified name calls the base version directly; a plain Cull() would
                   // dispatch back to this override and recurse.
                   spSceneNode::Cull();
                   ForEachActive([](ovScheduledObject& object) { object.Cull(); });
               });
}

void ovScheduledObjectArchive::Render()
{
    utRunTimed(utExecution_ScheduledObjectsRender,
               [this]
               {
                   // Written out rather than passed through ForEachActive, because the class hooks
                   // have to enclose each set's objects.
                   for (Set& set : m_sets)
                   {
                       // Tested once, ahead of both hooks, so they stay paired even if the last
                       // active object ends itself while rendering.
                       if (set.m_activeCount <= 0)
                           continue;
                       if (set.m_preClassRender != nullptr)
                           set.m_preClassRender();
                       for (ovScheduledObject* object : set.m_objects)
                           if (object->m_state == 1)
                               object->Render();
                       if (set.m_postClassRender != nullptr)
                           set.m_postClassRender();
                   }
                   const size_t count = m_floating.size();
                   for (size_t i = 0; i < count && i < m_floating.size(); ++i)
                       if (m_floating[i]->m_state == 1)
                           m_floating[i]->Render();
               });
}
