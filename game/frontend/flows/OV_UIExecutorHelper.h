#pragma once
// What the front end's user-interface phases share while they run: a model archive of their own for
// the models their menus show, the floating 3D scenes drawn over the menus after them, and a deferred
// render control that a scene borrows while it draws. Started and shut down by the phase.

#include "support/KSW_String.h"

#include <vector>

class ovDeferredRenderControl;
class ovModelArchive;
class ovUI3DFloatingScene;
class spScene;
class spSceneNode;

class ovUIExecutorHelper
{
public:
    ovUIExecutorHelper() = delete;

    // Makes the model archive and the deferred render control. Fatal when already started.
    static void Startup();
    // Deletes both and forgets every floating scene. Fatal when not started.
    static void Shutdown();
    static bool IsStarted() { return s_archive != nullptr; }

    // The archive's flags of a model for a 3D item (optimised, dressed by material synthesis) and of
    // any other (optimised).
    static constexpr int c_flagsManaged = 144;
    static constexpr int c_flagsPlain = 16;

    // A client copy of the model "folder/fileName" from the phase's archive, with the managed flags
    // (flag true) or the plain ones, under no managed node type; null when it cannot be had, which is
    // damage: fatal naming the model while damage is fatal. Fatal when not started.
    static spSceneNode* LoadModel(const kswString& folder, const kswString& fileName, bool flag);
    // Gives the model back to the archive; nothing for null. Fatal when not started.
    static void ReleaseModel(spSceneNode* model);

    // The scenes drawn after the menus, in the order added: each add appends.
    static void AddFloatingScene(ovUI3DFloatingScene* scene);
    // Takes the first entry of the scene off; fatal when the scene is not listed.
    static void RemoveFloatingScene(const ovUI3DFloatingScene* scene);
    static const std::vector<ovUI3DFloatingScene*>& GetFloatingScenes() { return s_scenes; }
    // Draws every registered scene (each draws nothing while hidden).
    static void RenderFloatingScenes();

    // Puts the control last under the scene / takes it off again. Fatal when not started.
    static void AttachDeferredRenderControl(spScene& scene);
    static void DettachDeferredRenderControl();
    static ovDeferredRenderControl* GetDeferredRenderControl() { return s_control; }

private:
    static ovModelArchive& Archive(const char* operation);

    static ovModelArchive* s_archive;
    static ovDeferredRenderControl* s_control;
    static std::vector<ovUI3DFloatingScene*> s_scenes;
};
