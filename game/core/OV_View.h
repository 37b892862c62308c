#pragma once
// One picture of the game world: a camera with one camera script of each kind, the viewport (the
// part of the screen it covers) and the scene display that draws the main scene through the camera.
// The player creature, the cut-scenes and effect sequences switch the camera's behaviour through it.

#include "game/core/OV_Camera.h"
#include "game/core/OV_CameraClipping.h"
#include "game/core/OV_FreeCameraScripts.h"
#include "game/core/OV_PlayerCameraScripts.h"

#include "render/device/SP_DeviceRect.h"

class ovCreatureBase;
class spSceneDisplay;
class spSceneNode;

class ovView
{
public:
    enum CameraScriptType : int32_t
    {
        CameraScriptType_FirstPerson = 0,
        CameraScriptType_ThirdPerson = 1,
        CameraScriptType_ThirdPersonTest = 2,
        CameraScriptType_Boss = 4,
        CameraScriptType_None = 5,
    };

    // The viewport covers the current display mode; the camera hangs last under the scene. First
    // person and shake active.
    ovView(spSceneNode* scene, ovCreatureBase* target);
    ~ovView();
    ovView(const ovView&) = delete;
    ovView& operator=(const ovView&) = delete;

    void SetRect(float left, float top, float right, float bottom);
    // Draws the scene, then the game's immediate primitives, with the device viewport's depth layer
    // at 4.
    void Render();

    void SetTarget(ovCreatureBase* creature);
    // 0, 1, 2 and 4 switch to that script alone; other values change nothing.
    void SetCameraScriptType(CameraScriptType type);
    CameraScriptType GetCameraScriptType() const;
    // Every script off but the shake and fixed ones.
    void DeactivateAll();
    void SetBossCamera();
    void SetThirdPersonTestCamera();
    // The script starts from the camera as it is.
    void SetCutSceneCamera(ovCutSceneCameraScript::BehaviourType behaviour);
    void SetSlewCamera(ovSlewCameraScript::BehaviourType behaviour);
    bool IsSlewScriptActive() const { return m_slew->m_active; }
    void SetThirdPersonCameraOffset(const int& mode);
    void HeadToFixedCamera(const mlVector3D& position, const mlQuaternion& orientation,
                           float fixedCameraValue, float tweenTime);
    void ReleaseFixedCamera(float tweenTime);

    ovCamera* GetCamera() const { return m_camera; }
    spViewport* GetViewport() const { return m_viewport; }
    spSceneDisplay* GetSceneDisplay() const { return m_display; }
    spSceneNode* GetScene() const { return m_scene; }
    ovCreatureBase* GetTarget() const { return m_target; }
    ovOrbitScript* GetOrbitScript() const { return m_orbit; }
    ovFirstPersonCameraScript* GetFirstPersonScript() const { return m_firstPerson; }
    ovThirdPersonCameraScript* GetThirdPersonScript() const { return m_thirdPerson; }
    ovSlewCameraScript* GetSlewScript() const { return m_slew; }
    ovCutSceneCameraScript* GetCutSceneScript() const { return m_cutScene; }
    ovShakeScript* GetShakeScript() const { return m_shake; }
    ovStaticCameraScript* GetStaticScript() const { return m_static; }
    ovThirdPersonTestCameraScript* GetThirdPersonTestScript() const { return m_thirdPersonTest; }
    ovBossCameraScript* GetBossScript() const { return m_boss; }
    ovFixedCameraScript* GetFixedScript() const { return m_fixed; }

private:
    // The camera's transform and field of view into the script.
    void StartFromCamera(ovCameraScript& script) const;

    ovCamera* m_camera;
    spSceneNode* m_scene;
    spViewport* m_viewport;
    spSceneDisplay* m_display;
    ovCreatureBase* m_target;
    ovCameraClipDistance m_clipDistance;
    ovFirstPersonCameraScript* m_firstPerson;
    ovThirdPersonCameraScript* m_thirdPerson;
    ovOrbitScript* m_orbit;
    ovSlewCameraScript* m_slew;
    ovCutSceneCameraScript* m_cutScene;
    ovShakeScript* m_shake;
    ovStaticCameraScript* m_static;
    ovFocusCameraScript* m_focus = nullptr;
    ovThirdPersonTestCameraScript* m_thirdPersonTest;
    ovBossCameraScript* m_boss;
    ovFixedCameraScript* m_fixed;
};
