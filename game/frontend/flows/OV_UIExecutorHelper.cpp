/*
 * Keeps one static set of shared front-end objects, whose lifetime runs from Startup to Shutdown.
 * The archive pointer doubles as the started mark, and model calls reach it through Archive, which
 * stops with the caller's name when it is null. Floating scenes are held as plain pointers that
 * their makers still own, while the archive and the control are deleted here.
 */
#include "game/frontend/flows/OV_UIExecutorHelper.h"

#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/ui/OV_UI3DFloatingScene.h"

#include "render/scene/SP_Scene.h"

#include "support/KSW_Fatal.h"
#include "platform/host/HOST_Containers.h"

#include <algorithm>

ovModelArchive* ovUIExecutorHelper::s_archive = nullptr;
ovDeferredRenderControl* ovUIExecutorHelper::s_control = nullptr;
std::vector<ovUI3DFloatingScene*> ovUIExecutorHelper::s_scenes;

ovModelArchive& ovUIExecutorHelper::Archive(const char* operation)
{
    if (s_archive == nullptr)
        KSW_FATAL("ovUIExecutorHelper::%s() -- not started\n", operation);
    return *s_archive;
}

void ovUIExecutorHelper::Startup()
{
    if (s_archive != nullptr)
        KSW_FATAL("ovUIExecutorHelper::Startup() -- Already started up!\n");
    s_archive = new ovModelArchive;
    s_control = new ovDeferredRenderControl;
}

void ovUIExecutorHelper::Shutdown()
{
    if (s_archive == nullptr)
        KSW_FATAL("ovUIExecutorHelper::Shutdown() -- Already shutdown or not started up!\n");
    delete s_control;
    s_control = nullptr;
    delete s_archive;
    s_archive = nullptr;
    // Only the list is emptied; the scenes themselves are not deleted. A scene removed after this
    // point is no longer found, which is fatal, so scenes must be taken off before Shutdown.
    s_scenes.clear();
    hostShrinkToFit(s_scenes);
}

spSceneNode* ovUIExecutorHelper::LoadModel(const kswString& folder, const kswString& fileName, bool flag)
{
    ovModelArchive& archive = Archive("LoadModel");
    const ovModelDescription description(fileName, folder, flag ? c_flagsManaged : c_flagsPlain,
                                         ovManagedNodeType_None);
    spSceneNode* model = archive.Load(description);
    // While damage is not fatal the null goes back to the caller, who may hand it to ReleaseModel
    // unchanged.
    if (model == nullptr && kswDamageIsFatal())
        KSW_FATAL("ovUIExecutorHelper::LoadModel() -- Model '%s' not found in '%s'\n", fileName.c_str(),
                  folder.c_str());
    return model;
}

void ovUIExecutorHelper::ReleaseModel(spSceneNode* model)
{
    ovModelArchive& archive = Archive("ReleaseModel");
    if (model != nullptr)
        archive.ReleaseModel(*model);
}

void ovUIExecutorHelper::AddFloatingScene(ovUI3DFloatingScene* scene)
{
    if (scene != nullptr)
        s_scenes.push_back(scene);
}

void ovUIExecutorHelper::RemoveFloatingScene(const ovUI3DFloatingScene* scene)
{
    // The match is by pointer. A scene added twice is drawn twice and needs two removals; the
    // others keep their order.
    auto found = std::find(s_scenes.begin(), s_scenes.end(), scene);
    if (found == s_scenes.end())
        KSW_FATAL("ovUIExecutorHelper::RemoveSceneDisplay() -- Scene display not in list");
    s_scenes.erase(found);
}

void ovUIExecutorHelper::RenderFloatingScenes()
{
    // A scene's Render must not add or remove floating scenes, since changing the vector would
    // invalidate this loop's iterators.
    for (ovUI3DFloatingScene* scene : s_scenes)
        scene->Render();
}

void ovUIExecutorHelper::AttachDeferredRenderControl(spScene& scene)
{
    if (s_control == nullptr)
        KSW_FATAL("ovUIExecutorHelper::AttachDeferredRenderControl() -- not started\n");
    s_control->SetParent(&scene, spSceneNode::c_last);
}

void ovUIExecutorHelper::DettachDeferredRenderControl()
{
    if (s_control == nullptr)
        KSW_FATAL("ovUIExecutorHelper::DettachDeferredRenderControl() -- not started\n");
    s_control->SetParent(nullptr);
}
