#include "game/cutscene/script/OV_CutSceneScript.h"

#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneRoutines.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"

#include <cstring>

ovCutSceneScript::ovCutSceneScript() : m_interface(new ovCutSceneInterface)
{
    using Self = ovCutSceneScript;
    m_interface->Add(ovMakeFunctionInterface("EnableEarlyOut", this, &Self::EnableEarlyOut), true);
    m_interface->Add(ovMakeFunctionInterface("ResetThread", this, &Self::ResetThread), true);
    m_interface->Add(ovMakeFunctionInterface("ResetAllThreads", this, &Self::ResetAllThreads), true);
    m_interface->Add(ovMakeFunctionInterface("Activate", this, &Self::Activate), true);
}

ovCutSceneScript::~ovCutSceneScript()
{
    delete m_interface;
    kswClearContainerOfPointers(m_actors);
}

void ovCutSceneScript::AddActor(ovCutSceneNamedActor* actor)
{
    if (actor != nullptr)
        m_actors.push_back(actor);
}

ovCutSceneNamedActor* ovCutSceneScript::GetNamedActor(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (ovCutSceneNamedActor* actor : m_actors)
        if (std::strcmp(actor->GetName(), name) == 0)
            return actor;
    return nullptr;
}

ovCutSceneNamedActor* ovCutSceneScript::GetActor(int index) const
{
    if (index < 0 || index >= GetNumActors())
        return nullptr;
    return m_actors[static_cast<size_t>(index)];
}
