#pragma once
// A scene with a camera at (-50, 0, 0) looking along +x, a full-screen 640 x 448 viewport and a
// display showing it, for fixtures that draw whole scenes.

#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"

#include "render/device/SP_RenderDevice.h"

namespace spTest
{

class SceneView
{
protected:
    // The node factory must be running.
    void MakeSceneView()
    {
        m_scene = new spScene;
        m_camera = new spCamera;
        m_camera->SetParent(m_scene);
        m_camera->SetPosition(mlVector3D(-50, 0, 0));
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        m_display = new spSceneDisplay;
        m_display->SetViewport(&m_viewport);
        m_display->SetCamera(m_camera);
    }
    void DeleteSceneView()
    {
        delete m_display;
        delete m_scene;
        m_display = nullptr;
        m_scene = nullptr;
        m_camera = nullptr;
    }

    spScene* m_scene = nullptr;
    spCamera* m_camera = nullptr;
    spViewport m_viewport;
    spSceneDisplay* m_display = nullptr;
};

} // namespace spTest
