/*
 * Draws a scene of its own into an off-screen texture surface and gives the device its camera
 * state back afterwards. UpdateRenderSurface() fetches the surface, saves the state with Gather(),
 * draws background and scene, and calls Restore() before touching the outer target again.
 * RenderSurface() creates the surface lazily from the current size and bit depth, so a change to
 * either deletes it and the next use makes a new one. A size must be set before the first draw.
 */
#include "game/materials/OV_SubScene.h"

#include "game/materials/OV_RenderingInfo.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_Material.h"
#include "render/device/SP_RenderSurface.h"
#include "render/device/ps2/SP_PS2DeviceTransform.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_SceneDisplay.h"
#include "support/KSW_Fatal.h"

#include <algorithm>

namespace
{

uint32_t ClampedChannelByte(float value)
{
    // Truncates after clamping: 0.5 gives 127 and 1 gives 255.
    return static_cast<uint32_t>(static_cast<int32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f)) & 0xFFu;
}

} // namespace

void ovRenderDeviceTransformState::Gather()
{
    m_tanHalfFieldOfView = g_ps2CurrentTanHalfFOV;
    m_fieldOfView = g_ps2CurrentFieldOfView;
    m_nearClip = g_ps2CurrentNearClip;
    m_farClip = g_ps2CurrentFarClip;
    m_aspectRatio = g_ps2CurrentAspectRatio;
    // Without a device the viewport and matrices keep the values they had; the five projection
    // values are globals and are read regardless.
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        device->GetViewport(m_viewport);
        device->GetTransform(spRenderTransform_WorldToCamera, &m_worldToCamera);
        device->GetTransform(spRenderTransform_ModelToCamera, &m_modelToCamera);
        // The console device hands out camera-to-screen for this state but takes camera-to-projection.
        m_cameraToScreen = g_cameraToProjection;
    }
}

void ovRenderDeviceTransformState::Restore() const
{
    g_ps2CurrentTanHalfFOV = m_tanHalfFieldOfView;
    g_ps2CurrentFieldOfView = m_fieldOfView;
    g_ps2CurrentNearClip = m_nearClip;
    g_ps2CurrentFarClip = m_farClip;
    g_ps2CurrentAspectRatio = m_aspectRatio;
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        device->SetViewport(m_viewport);
        device->SetTransform(spRenderTransform_WorldToCamera, m_worldToCamera);
        device->SetTransform(spRenderTransform_ModelToCamera, m_modelToCamera);
        device->SetTransform(spRenderTransform_CameraToProjection, m_cameraToScreen);
    }
}

ovSubScene::ovSubScene() : m_display(new spSceneDisplay), m_camera(new spCamera)
{
    m_camera->SetParent(this);
    m_camera->SetFieldOfView(45.0f);
    m_camera->SetClipRange(0.1f, 500.0f);
    m_camera->SetPosition(mlVector3D(-2.0f, 0.0f, 0.0f));
    m_camera->SetOrientation(mlQuaternionIdentity);
    m_display->SetCamera(m_camera);
    // UpdateRenderSurface() clears colour and depth itself before the display draws.
    m_display->SetDepthClearMode(false, false);
    m_display->SetBackgroundColor(m_backgroundColor);
}

ovSubScene::~ovSubScene()
{
    DeleteRenderSurface();
    delete m_display;
    m_display = nullptr;
    delete m_camera;
    m_camera = nullptr;
}

void ovSubScene::SetBackgroundColor(const spColor& colour)
{
    // Both need the colour: UpdateRenderSurface() paints its rectangle from the member, not from
    // the display.
    m_backgroundColor = colour;
    m_display->SetBackgroundColor(colour);
}

void ovSubScene::SetRenderSurfaceResolution(int width, int height)
{
    // The old surface has the old size. A pointer got earlier from RenderSurface() must not be
    // used after this call.
    DeleteRenderSurface();
    m_width = width;
    m_height = height;
    m_viewport.SetScreenRect(spDeviceRect(0, 0, width, height));
    m_display->SetViewport(&m_viewport);
}

void ovSubScene::SetRenderSurfaceBitDepth(int bits)
{
    DeleteRenderSurface();
    m_bitDepth = bits;
}

void ovSubScene::DeleteRenderSurface()
{
    if (m_renderSurface == nullptr)
        return;
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->DeleteRenderSurface(m_renderSurface);
    // Cleared even without a device, so RenderSurface() makes a new surface instead of returning a
    // stale pointer.
    m_renderSurface = nullptr;
}

spRenderSurface* ovSubScene::RenderSurface()
{
    if (m_renderSurface != nullptr)
        return m_renderSurface;
    // A size of 0 or less in either direction is no more usable than none.
    if (m_width <= 0 || m_height <= 0)
        KSW_FATAL("ovSubScene::RenderSurface() -- render surface resolution has not been specified");
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device != nullptr)
        m_renderSurface =
            device->CreateRenderSurface(m_width, m_height, m_bitDepth, spRenderSurfaceType_Texture, nullptr);
    // This catches a missing device as well, since the pointer is then still null; a surface with
    // an empty memory range also counts as a failure.
    if (m_renderSurface == nullptr || m_renderSurface->GetMemoryRange().IsEmpty())
        KSW_FATAL("ovSubScene::RenderSurface() -- ERROR -- Cannot allocate sub scene render surface.\nWidth (%i), "
                  "Height (%i), BitDepth (%i)\nType(%s)\n",
                  m_width, m_height, m_bitDepth, GetTypeInformation().m_name);
    return m_renderSurface;
}

void ovSubScene::UpdateRenderSurface()
{
    spRenderSurface* surface = RenderSurface();
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    const ovRenderingInfo info(*m_display, nullptr, 0);
    ovRenderDeviceTransformState saved;
    // Taken before BeginFrame(), while the device still holds the caller's camera state.
    saved.Gather();
    surface->BeginFrame();
    // The clear and the background rectangle cover the surface whatever view the device drew last.
    spDeviceViewport viewport = saved.m_viewport;
    viewport.x = 0;
    viewport.y = 0;
    viewport.width = m_width;
    viewport.height = m_height;
    device->SetViewport(viewport);
    device->SetRenderState(spRenderState_TextureBlendMode, spTextureBlendMode_Modulate);
    device->ClearViewport(spClearFlag_Colour | spClearFlag_Depth, 0xFF000000u, 1.0f, 0);
    spImmediate::SetCoordinateRange(spImmediate::CoordinateMode_Pixels, spImmediate::ViewportMode_Viewport);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
    device->SetRenderState(spRenderState_DitherMatrixType, 0);
    device->SetTexture(0, nullptr);
    device->SetMaterial(spMaterialDefault);
    // The rectangle must leave the cleared depth of 1 untouched, or it could hide the scene drawn
    // after it; writing is turned on again before the display renders.
    device->SetRenderOption(spRenderOption_DepthWrite, false);
    const spColor& c = m_backgroundColor;
    // Packed as alpha, red, green, blue from the top byte down: r 1, g 0.5, b 0, a 1 becomes
    // 0xFFFF7F00.
    const uint32_t colour =
        ClampedChannelByte(c.a) << 24 | ClampedChannelByte(c.r) << 16 | ClampedChannelByte(c.g) << 8 | ClampedChannelByte(c.b);
    spScreenVertex corner0;
    corner0.colour = colour;
    spScreenVertex corner1;
    corner1.x = static_cast<float>(m_width);
    corner1.y = static_cast<float>(m_height);
    corner1.colour = colour;
    corner1.u = 1.0f;
    corner1.v = 1.0f;
    spImmediate::RenderRect(corner0, corner1);
    device->SetRenderOption(spRenderOption_DepthWrite, true);
    // Immediate-mode nodes draw in world coordinates under the device's model-to-camera matrix.
    device->SetTransform(spRenderTransform_ModelToCamera, mlMatrix4x4(info.GetWorldToCameraMatrix()));
    m_display->Render();
    // PreEndFrame() can still draw into the surface. PostEndFrame() runs before Restore(), so
    // camera state it changes is put back as well.
    PreEndFrame();
    surface->EndFrame();
    PostEndFrame();
    saved.Restore();
    // Has to follow Restore(), so that it acts on the caller's viewport. The blend, dither,
    // texture and material settings made above are not part of the saved state, so code drawing
    // next must set its own.
    device->ClearViewport(spClearFlag_Depth, 0xFFFFFFFFu, 1.0f, 0);
    spImmediate::SetCoordinateRange(spImmediate::CoordinateMode_Pixels, spImmediate::ViewportMode_Viewport);
}
