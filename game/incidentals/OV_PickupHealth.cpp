#include "game/incidentals/OV_PickupHealth.h"

#include "game/creatures/OV_ScriptRoutines.h"
#include "game/incidentals/OV_PickupManager.h"

#include "render/scene/SP_SceneNode.h"

namespace
{

constexpr uint32_t c_shownBit = 0x2;

spSceneNode* Model(ovPickupManager::Prototype prototype)
{
    spSceneNode* model = ovPickupManager::GetPrototypeModel(prototype);
    if (model != nullptr)
        model->SetAttribute(c_shownBit, true);
    return model;
}

// One model under the root, the other detached.
void Show(spSceneNode* shown, spSceneNode* hidden, spSceneNode& root)
{
    if (shown != nullptr)
        shown->SetParent(&root, spSceneNode::c_last);
    if (hidden != nullptr)
        hidden->SetParent(nullptr);
}

} // namespace

ovPickupHealth::ovPickupHealth(const dkObject* placement) : ovPickupBase(placement)
{
    if (placement != nullptr)
        SetPoints(ovScriptRoutines::ovGetMarrowData(*placement, "HealthPoints", 0));
    m_fullModel = Model(ovPickupManager::Prototype_FHpickup);
    m_halfModel = Model(ovPickupManager::Prototype_HHpickup);
}

ovPickupHealth::~ovPickupHealth()
{
    Uninitialise();
    // The root node may hold one of them: take both off before the base deletes it.
    Show(nullptr, m_fullModel, *GetModel());
    Show(nullptr, m_halfModel, *GetModel());
    delete m_fullModel;
    delete m_halfModel;
}

void ovPickupHealth::Initialise(ovActorBase* actor)
{
    ovPickupBase::Initialise(actor);
    if (m_points == 25)
    {
        Show(m_halfModel, m_fullModel, *GetModel());
        SetPickupColor(spColor(1.0f, 0.64f, 0.0f, 1.0f));
        m_shownPrototype = ovPickupManager::Prototype_HHpickup;
    }
    else
    {
        Show(m_fullModel, m_halfModel, *GetModel());
        SetPickupColor(spColor(1.0f, 0.21f, 0.21f, 1.0f));
        m_shownPrototype = ovPickupManager::Prototype_FHpickup;
    }
    ovPickupManager::IncrementActiveResource(static_cast<ovPickupManager::Prototype>(m_shownPrototype));
}

void ovPickupHealth::DoUninitialise()
{
    if (m_shownPrototype >= 0)
        ovPickupManager::DecrementActiveResource(static_cast<ovPickupManager::Prototype>(m_shownPrototype));
    m_shownPrototype = -1;
    ovPickupBase::DoUninitialise();
}
