/*
 * Chooses between two models it owns by the points set beforehand, and keeps the manager's count
 * of shown prototypes in step: Initialise counts the chosen prototype up and remembers it, and
 * DoUninitialise counts that same one down.
 */
#include "game/incidentals/OV_PickupHealth.h"

#include "game/creatures/OV_ScriptRoutines.h"
#include "game/incidentals/OV_PickupManager.h"

#include "render/scene/SP_SceneNode.h"

ovPickupHealth::ovPickupHealth(const dkObject* placement) : ovPickupBase(placement)
{
    if (placement != nullptr)
        SetPoints(ovScriptRoutines::ovGetMarrowData(*placement, "HealthPoints", 0));
    m_fullModel = MakeModel(ovPickupManager::Prototype_FHpickup);
    m_halfModel = MakeModel(ovPickupManager::Prototype_HHpickup);
}

ovPickupHealth::~ovPickupHealth()
{
    // Called here, where a virtual call still reaches this class's DoUninitialise; from the base
    // destructor it would not.
    Uninitialise();
    // The root node may hold one of them: take both off before the base deletes it.
    ShowModel(nullptr, m_fullModel);
    ShowModel(nullptr, m_halfModel);
    delete m_fullModel;
    delete m_halfModel;
}

void ovPickupHealth::Initialise(ovActorBase* actor)
{
    ovPickupBase::Initialise(actor);
    // SetPoints leaves only 25 or 50: a placement's 30 becomes 50 and takes the full model.
    if (m_points == 25)
    {
        ShowModel(m_halfModel, m_fullModel);
        SetPickupColor(spColor(1.0f, 0.64f, 0.0f, 1.0f));
        m_shownPrototype = ovPickupManager::Prototype_HHpickup;
    }
    else
    {
        ShowModel(m_fullModel, m_halfModel);
        SetPickupColor(spColor(1.0f, 0.21f, 0.21f, 1.0f));
        m_shownPrototype = ovPickupManager::Prototype_FHpickup;
    }
    ovPickupManager::IncrementActiveResource(static_cast<ovPickupManager::Prototype>(m_shownPrototype));
}

void ovPickupHealth::DoUninitialise()
{
    if (m_shownPrototype >= 0)
        ovPickupManager::DecrementActiveResource(static_cast<ovPickupManager::Prototype>(m_shownPrototype));
    // With -1 a repeated call cannot count the same pick-up down twice.
    m_shownPrototype = -1;
    ovPickupBase::DoUninitialise();
}
