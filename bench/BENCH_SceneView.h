#pragma once
// A scene shown for benchmarks as the game's screen shows it: through a camera of its own (a child of the
// scene, which deletes it with itself) and a 640 x 448 viewport.

#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"

inline void benchShowScene(spScene* scene, spViewport& viewport, spSceneDisplay& display)
{
    auto* camera = new spCamera;
    camera->SetParent(scene);
    viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    display.SetViewport(&viewport);
    display.SetCamera(camera);
}
