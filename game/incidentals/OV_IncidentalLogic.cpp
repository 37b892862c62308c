/*
 * Turns logic names into indices, with a separate list and numbering for each kind of logic. The
 * typed finders and FindReactor end in Find, which compares names without regard to case and, if
 * the set was made to do so, adds a dummy for a name it does not know. Such a dummy can be looked
 * up and assigned like any logic, but is fatal when executed.
 */
#include "game/incidentals/OV_IncidentalLogic.h"

#include "support/KSW_Fatal.h"

#include <strings.h>

bool ovIncidentalNamesEqual(const char* a, const char* b)
{
    // Neither pointer may be null here; Find swaps a null name for an empty one before calling.
    return strcasecmp(a, b) == 0;
}

void ovIncidentalCullLogic_Dummy::Execute(ovIncidentalObject&, ovIncidentalScene&, float) const
{
    KSW_FATAL("Dummy logic");
}

void ovIncidentalUpdateLogic_Dummy::Execute(ovIncidentalObject&, ovIncidentalScene&) const
{
    KSW_FATAL("Dummy logic");
}

void ovIncidentalCollisionLogic_Dummy::Execute(ovIncidentalObject&, ovIncidentalScene&, plCollisionEvent&) const
{
    KSW_FATAL("Dummy logic");
}

void ovIncidentalCombustionLogic_Dummy::Execute(ovIncidentalObject&, ovIncidentalScene&) const
{
    KSW_FATAL("Dummy logic");
}

void ovIncidentalMessageHandlerLogic_Dummy::Execute(ovIncidentalObject&, ovIncidentalScene&, const char*,
                                                    const char*) const
{
    KSW_FATAL("Dummy logic");
}

ovIncidentalLogicSet::ovIncidentalLogicSet(bool createDummyLogics) : m_createDummyLogics(createDummyLogics) {}

namespace
{

// The set owns its logics through raw pointers, so a logic must not be in a list twice, nor be
// used after the set is gone.
template <typename T>
void DeleteAll(std::vector<T*>& list)
{
    for (T* logic : list)
        delete logic;
    list.clear();
}

} // namespace

ovIncidentalLogicSet::~ovIncidentalLogicSet()
{
    DeleteAll(m_cullLogics);
    DeleteAll(m_updateLogics);
    DeleteAll(m_collisionLogics);
    DeleteAll(m_combustionLogics);
    DeleteAll(m_messageHandlerLogics);
}

// Dummy is named by the caller, while T is deduced from the list. New entries go at the end, so
// indices given out earlier still hold.
template <typename Dummy, typename T>
int ovIncidentalLogicSet::Find(std::vector<T*>& list, const char* name)
{
    const char* sought = name != nullptr ? name : "";
    // With duplicate names the first in the list wins.
    for (size_t i = 0; i < list.size(); ++i)
        if (ovIncidentalNamesEqual(list[i]->GetName().c_str(), sought))
            return static_cast<int>(i);
    if (m_createDummyLogics)
        list.push_back(new Dummy(kswString(sought)));
    // With three logics and dummies on, the new one makes the size 4 and the result is 3, its
    // index. With dummies off the result is also 3, which is then one past the end, so a miss
    // shows as the list's size and not as -1.
    return static_cast<int>(list.size()) - (m_createDummyLogics ? 1 : 0);
}

int ovIncidentalLogicSet::FindCuller(const char* name)
{
    return Find<ovIncidentalCullLogic_Dummy>(m_cullLogics, name);
}

int ovIncidentalLogicSet::FindUpdater(const char* name)
{
    return Find<ovIncidentalUpdateLogic_Dummy>(m_updateLogics, name);
}

int ovIncidentalLogicSet::FindCollisionLogic(const char* name)
{
    return Find<ovIncidentalCollisionLogic_Dummy>(m_collisionLogics, name);
}

int ovIncidentalLogicSet::FindCombustionLogic(const char* name)
{
    return Find<ovIncidentalCombustionLogic_Dummy>(m_combustionLogics, name);
}

int ovIncidentalLogicSet::FindMessageHandlerLogic(const char* name)
{
    return Find<ovIncidentalMessageHandlerLogic_Dummy>(m_messageHandlerLogics, name);
}

// The index has meaning only together with its kind: index 2 among the collision logics and index
// 2 among the combustion logics are different objects. A kind without a list gives -1.
int ovIncidentalLogicSet::FindReactor(ovIncidentalEvent kind, const char* name)
{
    switch (kind)
    {
    case ovIncidentalEvent_Collision:
        return FindCollisionLogic(name);
    case ovIncidentalEvent_Combustion:
        return FindCombustionLogic(name);
    case ovIncidentalEvent_MessageHandler:
        return FindMessageHandlerLogic(name);
    default:
        return -1;
    }
}

// Must be given the same kind that the index was found with. A kind without a list gives null,
// which the caller has to expect.
const ovIncidentalReactionLogic* ovIncidentalLogicSet::ReactionLogic(ovIncidentalEvent kind, int index) const
{
    switch (kind)
    {
    case ovIncidentalEvent_Collision:
        return CollisionLogic(index);
    case ovIncidentalEvent_Combustion:
        return CombustionLogic(index);
    case ovIncidentalEvent_MessageHandler:
        return MessageHandlerLogic(index);
    default:
        return nullptr;
    }
}
