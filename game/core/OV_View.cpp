/*
 * Draws the game world through one camera whose behaviour is set by a group of camera scripts. The
 * constructor builds the viewport, camera and display and registers the scripts with the camera;
 * after that the view steers mainly through their m_active flags. A change of behaviour turns the
 * main scripts off and then one of them on, while the shake and fixed scripts stay outside that
 * choice. The fixed script is brought in and out by tweening its weight.
 */
#include "game/core/OV_View.h"

#include "game/materials/OV_RenderingInfo.h"
#include "game/particles/OV_Immediate.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNode.h"
#include "support/SP_Color.h"

namespace
{

// The device viewport's depth layer while a view draws.
constexpr int32_t c_viewDepthLayer = 4;

} // namespace

ovView::ovView(spSceneNode* scene, ovCreatureBase* target)
    : m_scene(scene), m_viewport(new spViewport), m_display(new spSceneDisplay), m_target(target)
{
    // Without a render device the size stays 0 by 0, and the viewport is empty until SetRect gives
    // it an area.
    float width = 0.0f;
    float height = 0.0f;
    if (spRenderDeviceBase* device = spGetRenderDevice())
    {
        const spDisplayModeInfo info = device->GetDisplayModeInfo(-1);
        width = static_cast<float>(info.m_width);
        height = static_cast<float>(info.m_height);
    }
    m_viewport->SetScreenRect(spDeviceRect(0.0f, 0.0f, width, height));
    m_camera = new ovCamera;
    if (scene != nullptr)
        m_camera->SetParent(scene, spSceneNode::c_last);
    m_display->SetViewport(m_viewport);
    m_display->SetCamera(m_camera);
    m_display->SetBackgroundColor(spColor(0.0f, 64.0f / 255.0f, 64.0f / 255.0f, 1.0f));

    m_orbit = new ovOrbitScript(nullptr, 0, 0.0f);
    m_firstPerson = new ovFirstPersonCameraScript(target);
    m_thirdPerson = new ovThirdPersonCameraScript(target);
    m_slew = new ovSlewCameraScript;
    m_cutScene = new ovCutSceneCameraScript;
    m_shake = new ovShakeScript;
    m_static = new ovStaticCameraScript;
    m_thirdPersonTest = new ovThirdPersonTestCameraScript;
    m_boss = new ovBossCameraScript;
    m_fixed = new ovFixedCameraScript;
    // These three scripts get the address of the same member, so they share one clip distance, and
    // the view must outlive their use of it.
    m_thirdPerson->ShareClipDistance(&m_clipDistance);
    m_thirdPersonTest->ShareClipDistance(&m_clipDistance);
    m_boss->ShareClipDistance(&m_clipDistance);

    ovCameraScript* const order[] = {m_orbit,  m_firstPerson,     m_thirdPerson, m_slew,  m_cutScene,
                                     m_static, m_thirdPersonTest, m_boss,        m_fixed, m_shake};
    // Every script is switched off as it is registered, which leaves the two set below as the only
    // active ones.
    for (ovCameraScript* script : order)
    {
        m_camera->RegisterScript(script);
        script->m_active = false;
    }
    m_firstPerson->m_active = true;
    m_shake->m_active = true;
    // The fixed script starts at weight 0; HeadToFixedCamera tweens it towards 1 and
    // ReleaseFixedCamera back to 0.
    m_fixed->SetWeight(0.0f);
}

ovView::~ovView()
{
    delete m_viewport;
    delete m_display;
    delete m_camera;
}

void ovView::SetRect(float left, float top, float right, float bottom)
{
    m_viewport->SetScreenRect(spDeviceRect(left, top, right, bottom));
}

void ovView::Render()
{
    // This local lives until the function returns, so it spans both the scene draw and the
    // immediate primitives.
    ovRenderingInfo info(*m_display, nullptr, 0);
    spRenderDeviceBase* device = spGetRenderDevice();
    spDeviceViewport record;
    int32_t kept = 0;
    if (device != nullptr)
    {
        // The device's viewport is read whole and written back with only the depth layer changed.
        // The old layer is kept so that it can be restored once both draws are done.
        device->GetViewport(record);
        kept = record.depthLayer;
        record.depthLayer = c_viewDepthLayer;
        device->SetViewport(record);
    }
    m_display->Render();
    ovImmediate::Render();
    if (device != nullptr)
    {
        record.depthLayer = kept;
        device->SetViewport(record);
    }
}

// The orbit, slew, cut-scene, shake and fixed scripts are not told of the new target.
void ovView::SetTarget(ovCreatureBase* creature)
{
    m_target = creature;
    m_firstPerson->SetTarget(creature);
    m_thirdPerson->SetTarget(creature);
    m_static->SetTarget(creature);
    m_thirdPersonTest->SetTarget(creature);
    if (m_focus != nullptr)
        m_focus->SetTarget(creature);
    m_boss->SetTarget(creature);
}

void ovView::DeactivateAll()
{
    m_orbit->m_active = false;
    m_firstPerson->m_active = false;
    m_thirdPerson->m_active = false;
    m_slew->m_active = false;
    m_cutScene->m_active = false;
    m_static->m_active = false;
    m_thirdPersonTest->m_active = false;
    if (m_focus != nullptr)
        m_focus->m_active = false;
    m_boss->m_active = false;
}

void ovView::SetCameraScriptType(CameraScriptType type)
{
    // The script is picked before anything is switched off, so a value without a case, such as 3
    // or 5, returns with the current script still running.
    ovCameraScript* script = nullptr;
    switch (type)
    {
    case CameraScriptType_FirstPerson:
        script = m_firstPerson;
        break;
    case CameraScriptType_ThirdPerson:
        script = m_thirdPerson;
        break;
    case CameraScriptType_ThirdPersonTest:
        script = m_thirdPersonTest;
        break;
    case CameraScriptType_Boss:
        script = m_boss;
        break;
    default:
        return;
    }
    DeactivateAll();
    script->m_active = true;
}

// Orbit, slew, cut-scene, static and focus have no value here and give None. A type read during a
// cut-scene is therefore 5, and passing that to SetCameraScriptType does not bring the earlier
// script back.
ovView::CameraScriptType ovView::GetCameraScriptType() const
{
    if (m_firstPerson->m_active)
        return CameraScriptType_FirstPerson;
    if (m_thirdPerson->m_active)
        return CameraScriptType_ThirdPerson;
    if (m_thirdPersonTest->m_active)
        return CameraScriptType_ThirdPersonTest;
    if (m_boss->m_active)
        return CameraScriptType_Boss;
    return CameraScriptType_None;
}

void ovView::SetBossCamera()
{
    DeactivateAll();
    m_boss->m_active = true;
}

void ovView::SetThirdPersonTestCamera()
{
    DeactivateAll();
    m_thirdPersonTest->m_active = true;
}

// Copies the camera's present pose and field of view, so the script takes over from the current
// picture. A camera without a local transform gives the zero position and identity rotation.
void ovView::StartFromCamera(ovCameraScript& script) const
{
    const mlTransform* transform = m_camera->GetLocalToParentTransform();
    script.SetPosition(transform != nullptr ? transform->GetTranslation() : mlVector3DZero);
    script.SetOrientation(transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity);
    script.SetFieldOfView(m_camera->GetFieldOfView());
}

void ovView::SetCutSceneCamera(ovCutSceneCameraScript::BehaviourType behaviour)
{
    StartFromCamera(*m_cutScene);
    DeactivateAll();
    m_cutScene->m_active = true;
    m_cutScene->SetBehaviourType(behaviour);
}

void ovView::SetSlewCamera(ovSlewCameraScript::BehaviourType behaviour)
{
    StartFromCamera(*m_slew);
    DeactivateAll();
    m_slew->m_active = true;
    m_slew->SetBehaviourType(behaviour);
}

// The mode goes to the third-person test script, whichever script is active; nothing is switched
// on.
void ovView::SetThirdPersonCameraOffset(const int& mode)
{
    m_thirdPersonTest->SetOffsetMode(mode);
}

void ovView::HeadToFixedCamera(const mlVector3D& position, const mlQuaternion& orientation,
                               float fixedCameraValue, float tweenTime)
{
    // The pose is set before the script is activated and its weight raised. The script that was
    // active stays active underneath, so there is something to return to on release.
    m_fixed->SetFixedCamera(position, orientation, fixedCameraValue);
    m_fixed->m_active = true;
    m_fixed->Tween(1.0f, tweenTime);
}

void ovView::ReleaseFixedCamera(float tweenTime)
{
    // Only the weight is tweened back; m_active is left set, since clearing it here would cut the
    // fade short.
    m_fixed->Tween(0.0f, tweenTime);
}
