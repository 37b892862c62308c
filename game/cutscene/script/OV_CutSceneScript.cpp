#include "game/cutscene/script/OV_CutSceneScript.h"

#include "game/cutscene/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneNamedKeyframe.h"
#include "game/cutscene/script/OV_CutSceneRoutines.h"
#include "game/cutscene/script/OV_CutSceneThread.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"

#include "files/UT_HermiteCurve.h"

#include <cstring>

namespace
{

template <typename T>
T* FindNamed(const std::vector<T*>& elements, const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (T* element : elements)
        if (std::strcmp(element->GetName(), name) == 0)
            return element;
    return nullptr;
}

template <typename T>
void AddElement(std::vector<T*>& elements, T* element)
{
    if (element != nullptr)
        elements.push_back(element);
}

} // namespace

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
    ovCutSceneSystem::RemoveScript(this);
    // Statements still point at actors, keyframes and curves: threads go first.
    kswClearContainerOfPointers(m_threads);
    delete m_interface;
    kswClearContainerOfPointers(m_actors);
    kswClearContainerOfPointers(m_keyframes);
    kswClearContainerOfPointers(m_curves);
}

void ovCutSceneScript::AddActor(ovCutSceneNamedActor* actor)
{
    AddElement(m_actors, actor);
}

void ovCutSceneScript::AddKeyframe(ovCutSceneNamedKeyframe* keyframe)
{
    AddElement(m_keyframes, keyframe);
}

void ovCutSceneScript::AddCurve(utHermiteCurveNormalised* curve)
{
    AddElement(m_curves, curve);
}

void ovCutSceneScript::AddThread(ovCutSceneThread* thread)
{
    AddElement(m_threads, thread);
}

void ovCutSceneScript::ResetAllThreads()
{
    for (ovCutSceneThread* thread : m_threads)
        thread->Reset();
}

void ovCutSceneScript::ResetThread(const kswString& name)
{
    for (ovCutSceneThread* thread : m_threads)
        if (name == thread->GetName())
            thread->RequestReset();
}

void ovCutSceneScript::PauseActors(bool pause)
{
    for (ovCutSceneNamedActor* actor : m_actors)
        actor->Pause(pause);
}

ovCutSceneNamedActor* ovCutSceneScript::GetNamedActor(const char* name) const
{
    return FindNamed(m_actors, name);
}

ovCutSceneNamedKeyframe* ovCutSceneScript::GetNamedKeyframe(const char* name) const
{
    return FindNamed(m_keyframes, name);
}

utHermiteCurveNormalised* ovCutSceneScript::GetNamedCurve(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (utHermiteCurveNormalised* curve : m_curves)
        if (curve->GetName() == name)
            return curve;
    return nullptr;
}

ovCutSceneNamedActor* ovCutSceneScript::GetActor(int index) const
{
    if (index < 0 || index >= GetNumActors())
        return nullptr;
    return m_actors[static_cast<size_t>(index)];
}

ovCutSceneThread* ovCutSceneScript::GetThread(int index) const
{
    if (index < 0 || index >= GetNumThreads())
        return nullptr;
    return m_threads[static_cast<size_t>(index)];
}
