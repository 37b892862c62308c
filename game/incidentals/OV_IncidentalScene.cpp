#include "game/incidentals/OV_IncidentalScene.h"

ovIncidentalLogicSet::~ovIncidentalLogicSet()
{
    for (ovIncidentalLogic* logic : m_cull)
        delete logic;
    for (ovIncidentalLogic* logic : m_update)
        delete logic;
    for (const List& list : m_reaction)
        for (ovIncidentalLogic* logic : list)
            delete logic;
}

const ovIncidentalLogic* ovIncidentalLogicSet::At(const List& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<size_t>(index)];
}

int ovIncidentalLogicSet::Add(List& list, const kswString& name)
{
    list.push_back(new ovIncidentalLogic(name));
    return static_cast<int>(list.size()) - 1;
}

const ovIncidentalLogic* ovIncidentalLogicSet::ReactionLogic(ovIncidentalEvent event, int index) const
{
    if (event < 0 || event >= ovIncidentalEvent_Count)
        return nullptr;
    return At(m_reaction[event], index);
}

int ovIncidentalLogicSet::AddReactionLogic(ovIncidentalEvent event, const kswString& name)
{
    return Add(m_reaction[event], name);
}

ovIncidentalScene::~ovIncidentalScene()
{
    for (ovIncidentalPrototype* prototype : m_prototypes)
        delete prototype;
}

const ovIncidentalPrototype* ovIncidentalScene::Prototype(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_prototypes.size()))
        return nullptr;
    return m_prototypes[static_cast<size_t>(index)];
}

int ovIncidentalScene::AddPrototype(const kswString& name)
{
    m_prototypes.push_back(new ovIncidentalPrototype(name));
    return static_cast<int>(m_prototypes.size()) - 1;
}
