/*
 * Turns a viewport and a camera into a drawn frame. Render calls RenderCull, which empties the
 * display lists and lets Cull publish the view in globals and on the device before the scene walk
 * fills the lists; only then are the lists drawn, slot by slot. BuildViewAndProjection supplies
 * the matrices for culling, for RenderChildren and for TransformPointToScreen, so the three agree
 * on axes and aspect. The current display, the world-to-camera matrix, the traversal record and
 * the camera parameters are global, so one view is live at a time and a nested draw has to save
 * and restore them.
 */
#include "render/scene/SP_SceneDisplay.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_DeviceRect.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Memory.h"
#include "support/KSW_Time.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <new>

spSceneDisplay* g_currentSceneDisplay = nullptr;
// The view matrix of the latest Cull. RenderChildren swaps in its own and puts this one back, and
// Render reads it for the transform it leaves on the device.
mlMatrix3x4 g_worldToCameraSpace = mlMatrix3x4Identity;

// State of one display, with statics shared by all displays. The pointers are borrowed: destroying
// the display frees this record, but not the viewport, camera, scene or lists it names, apart from
// the shared default list.
struct spSceneDisplay::InternalData
{
    spViewport* viewport = nullptr;
    spCamera* camera = nullptr;
    // Follows the camera. SetCamera(nullptr) leaves the previous scene here, and HasUsableView
    // then fails on the camera.
    spScene* scene = nullptr;
    uint32_t depthLayer = 0;
    spColor backgroundColour = spColorTransparent;
    uint32_t nodeAttributeMask = 2;
    uint32_t nodeAttributeValue = 2;
    // Advances only when a frame was culled and drawn, not when Render finds no usable view.
    int32_t frame = 0;
    bool clearDepth = true;
    bool clearDepthAfterRender = false;
    spDisplayList* displayLists[c_displayListSlots] = {};
    // This and worldToCamera are kept from the last Cull so that RenderChildren can give the
    // device its transforms back.
    mlMatrix4x4 projection = mlMatrix4x4Identity;
    mlMatrix4x4 worldToCamera = mlMatrix4x4Identity;
    // Looked up by RenderCull after the cull, together with the fog, for the Render that follows.
    spSceneEnvironment* environment = nullptr;
    spSceneFog* fog = nullptr;

    static int32_t s_instanceCount;
    static spDisplayListPerNode* s_displayList;
    // The traversal record's block of the scratchpad heap, taken with the first display and given back
    // with the last, so that a cull allocates nothing.
    static void* s_traversalBlock;
    // True while a traversal record lives in the shared block. A nested cull sees it and takes
    // separate memory instead of overwriting the outer record.
    static bool s_traversalBlockInUse;
};

int32_t spSceneDisplay::InternalData::s_instanceCount = 0;
spDisplayListPerNode* spSceneDisplay::InternalData::s_displayList = nullptr;
void* spSceneDisplay::InternalData::s_traversalBlock = nullptr;
bool spSceneDisplay::InternalData::s_traversalBlockInUse = false;

namespace
{

enum ProfilerTask : int
{
    ProfilerTask_Cull = 0,
    ProfilerTask_Render = 1,
    ProfilerTask_Other = 2,
};

void SwitchProfiler(int task)
{
    spPerformanceManager::GetProfiler().SwitchToTask(task);
}

// Rejects an extent of exactly zero: a zero width would be a divisor in the aspect ratio, and a
// zero height would give aspect 0, by which the projection divides.
bool IsUsableRect(const spDeviceRect& rect)
{
    return rect.x1 - rect.x0 != 0.0f && rect.y1 - rect.y0 != 0.0f;
}

// Without a render device pixels count as square, so the aspect ratio depends on the rectangle
// alone.
float PixelAspect()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    return device != nullptr ? device->GetDisplayModeInfo(-1).m_pixelAspect : 1.0f;
}

mlMatrix4x4 ZeroMatrix()
{
    mlVector4D zero(0.0f, 0.0f, 0.0f, 0.0f);
    return mlMatrix4x4(zero, zero, zero, zero);
}

} // namespace

spSceneDisplay::spSceneDisplay()
{
    if (++InternalData::s_instanceCount == 1)
        InternalData::s_displayList = new spDisplayListPerNode(c_defaultListCapacity);
    m_data = new InternalData;
    // Every display starts with the same list in slot 0, so its contents belong to whichever
    // display culled last; draw one display completely before culling the next.
    SetDisplayList(0, InternalData::s_displayList);
}

spSceneDisplay::~spSceneDisplay()
{
    delete m_data;
    // Tested before the decrement, so 1 means that this is the last display. The traversal block
    // is taken lazily and may still be null here.
    if (InternalData::s_instanceCount == 1)
    {
        delete InternalData::s_displayList;
        InternalData::s_displayList = nullptr;
        if (InternalData::s_traversalBlock != nullptr)
            kswScratchPad::s_alloc->Deallocate(InternalData::s_traversalBlock);
        InternalData::s_traversalBlock = nullptr;
    }
    --InternalData::s_instanceCount;
}

spDisplayList* spSceneDisplay::GetDefaultDisplayList()
{
    return InternalData::s_displayList;
}

// Null is accepted and detaches the viewport, after which Render draws nothing.
void spSceneDisplay::SetViewport(spViewport* viewport)
{
    if (viewport != nullptr && !IsUsableRect(viewport->GetScreenRect()))
        return;
    m_data->viewport = viewport;
}

spViewport* spSceneDisplay::GetViewport() const
{
    return m_data->viewport;
}

// The scene is looked up once, here. If the camera later moves to another scene, SetCamera must be
// called again for the display to follow it.
void spSceneDisplay::SetCamera(spCamera* camera)
{
    m_data->camera = camera;
    if (camera == nullptr)
        return;
    m_data->scene = spScene::FromNode(camera->GetScene());
    if (m_data->scene == nullptr)
        m_data->camera = nullptr;
}

spCamera* spSceneDisplay::GetCamera() const
{
    return m_data->camera;
}

void spSceneDisplay::SetDisplayList(int index, spDisplayList* list)
{
    if (index < 0 || index >= c_displayListSlots)
        KSW_FATAL("spSceneDisplay::SetDisplayList() -- display list %d out of range\n", index);
    m_data->displayLists[index] = list;
}

spDisplayList* spSceneDisplay::GetDisplayList(int index)
{
    if (index < 0 || index >= c_displayListSlots)
        KSW_FATAL("spSceneDisplay::GetDisplayList() -- display list %d out of range\n", index);
    return m_data->displayLists[index];
}

void spSceneDisplay::SetBackgroundColor(const spColor& colour)
{
    m_data->backgroundColour = colour;
}

void spSceneDisplay::SetDepthClearMode(bool clearDepth, bool clearDepthAfterRender)
{
    m_data->clearDepth = clearDepth;
    m_data->clearDepthAfterRender = clearDepthAfterRender;
}

int spSceneDisplay::GetCurrentFrame() const
{
    return m_data->frame;
}

// The rectangle is tested again because the viewport may have been resized since SetViewport
// accepted it.
bool spSceneDisplay::HasUsableView() const
{
    return m_data->viewport != nullptr && m_data->camera != nullptr && m_data->scene != nullptr &&
           IsUsableRect(m_data->viewport->GetScreenRect());
}

void spSceneDisplay::Render()
{
    if (RenderCull())
    {
        SwitchProfiler(ProfilerTask_Render);
        ClearViewport(m_data->clearDepth, false);
        if (m_data->environment != nullptr)
            m_data->environment->ApplyRenderState();
        // Slots are drawn in ascending order, each between its own fog calls, so a list's slot
        // decides both when it is drawn and which fog pass switch applies to it.
        for (int i = 0; i < c_displayListSlots; ++i)
        {
            spDisplayList* list = m_data->displayLists[i];
            if (list == nullptr)
                continue;
            if (m_data->fog != nullptr)
                m_data->fog->BeginFogPass(i);
            list->Render();
            if (m_data->fog != nullptr)
                m_data->fog->EndFogPass(i);
        }
        if (m_data->clearDepthAfterRender)
            ClearViewport(true, true);
        spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
        if (device != nullptr)
        {
            // With model-to-world set to identity, model space is world space, so model-to-camera
            // is simply the view matrix and later immediate drawing can use world coordinates.
            device->SetTransform(spRenderTransform_ModelToWorld, mlMatrix4x4Identity);
            device->SetTransform(spRenderTransform_ModelToCamera, mlMatrix4x4(g_worldToCameraSpace));
        }
        ++m_data->frame;
        SwitchProfiler(ProfilerTask_Other);
        g_sceneTraversalAllInView = false;
    }
    // Reached on both paths, so no current scene or display remains set after Render, even when
    // nothing was drawn.
    spInternal_SetCurrentScene(nullptr);
    g_currentSceneDisplay = nullptr;
}

// On success the current scene and display stay set, since drawing still needs them; Render is
// what resets them. False is also returned when the performance switch for scene display rendering
// is off.
bool spSceneDisplay::RenderCull()
{
    if (!HasUsableView() || !spPerformanceManager::GetSwitch(spPerformanceSwitch_SceneDisplayRender))
        return false;
    spInternal_SetCurrentScene(m_data->scene);
    g_currentSceneDisplay = this;
    // The lists must be emptied before Cull refills them, or the previous frame's entries would be
    // drawn again.
    for (int i = 0; i < c_displayListSlots; ++i)
    {
        spDisplayList* list = GetDisplayList(i);
        if (list != nullptr)
            list->Clear();
    }
    Cull();
    m_data->environment = m_data->scene->GetEnvironment();
    m_data->fog = m_data->environment->GetFog();
    return true;
}

// Needs a usable view, as camera and viewport are dereferenced unchecked. In the perspective case
// it also changes g_ps2CurrentTanHalfFOV, through SetProjectionMatrixPerspective.
void spSceneDisplay::BuildViewAndProjection(mlMatrix3x4& view, mlMatrix4x4& projection, float& aspect) const
{
    mlTransform cameraToWorld;
    spSceneUtil::BuildLocalToWorldTransform(cameraToWorld, m_data->camera);
    // From here on the variable holds world-to-camera, despite its name. The matrix is read
    // directly below, so it has to be brought up to date first.
    cameraToWorld.Invert();
    cameraToWorld.UpdateMatrixIfNecessary();
    // Camera local (x, y, z) to view (-y, z, x).
    const mlMatrix3x4 axes(mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(-1.0f, 0.0f, 0.0f),
                           mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    // The right-hand matrix is applied first: world to camera, then the axis swap. A point 5 units
    // along the camera's local x, (5, 0, 0), ends up at view (0, 0, 5), so depth is view z.
    mlMatrixMultiply(view, axes, cameraToWorld.m_matrix);

    spDeviceRect rect = m_data->viewport->GetScreenRect();
    // Height over width: a 640 by 448 rectangle with square pixels gives 448 / 640 = 0.7.
    aspect = ((rect.y1 - rect.y0) / (rect.x1 - rect.x0)) * PixelAspect();

    float nearClip;
    float farClip;
    m_data->camera->GetClipRange(nearClip, farClip);
    // The field of view is kept in degrees and converted to radians here; 60 becomes about 1.047.
    // A parallel camera uses a width instead.
    if (m_data->camera->GetProjectionType() == spProjectionType_Parallel)
        spMatrixUtil::SetProjectionMatrixParallel(projection, nearClip, farClip, aspect,
                                                  m_data->camera->GetParallelFrustumWidth());
    else
        spMatrixUtil::SetProjectionMatrixPerspective(projection, nearClip, farClip, aspect,
                                                     m_data->camera->GetFieldOfView() * 0.017453292f);
}

// Everything the walk may read (globals, environment, device transforms) is set before
// TraverseScene runs. The caller must have cleared the lists, as this only adds to them.
void spSceneDisplay::Cull()
{
    SwitchProfiler(ProfilerTask_Cull);
    if (HasUsableView())
    {
        mlMatrix3x4 view;
        mlMatrix4x4 projection;
        float aspect;
        BuildViewAndProjection(view, projection, aspect);
        g_worldToCameraSpace = view;
        m_data->worldToCamera = mlMatrix4x4(view);

        float nearClip;
        float farClip;
        m_data->camera->GetClipRange(nearClip, farClip);
        bool parallel = m_data->camera->GetProjectionType() == spProjectionType_Parallel;
        // A parallel camera has no angle of its own, so 90 degrees is published, with the matching
        // half-angle tangent of about 1. That tangent has to be set below because only the
        // perspective projection stores it.
        g_ps2CurrentFieldOfView = parallel ? 1.5707964f : m_data->camera->GetFieldOfView() * 0.017453292f;
        g_ps2CurrentAspectRatio = aspect;
        g_ps2CurrentNearClip = nearClip;
        g_ps2CurrentFarClip = farClip;
        if (parallel)
            g_ps2CurrentTanHalfFOV = std::tan(0.7853982f);
        // Nothing is frustum-tested under a parallel camera.
        g_sceneTraversalAllInView = parallel;

        m_data->projection = projection;
        spSceneEnvironment* environment = m_data->scene->GetEnvironment();
        if (environment != nullptr)
            environment->ApplyRenderState();
        spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
        if (device != nullptr)
        {
            device->SetTransform(spRenderTransform_CameraToProjection, m_data->projection);
            device->SetTransform(spRenderTransform_WorldToCamera, m_data->worldToCamera);
        }

        // Taken at the first cull, kept until the last display goes; a cull within a cull takes a block
        // of its own.
        const bool held = !InternalData::s_traversalBlockInUse;
        if (held && InternalData::s_traversalBlock == nullptr && kswScratchPad::s_alloc != nullptr)
            InternalData::s_traversalBlock = kswScratchPad::s_alloc->Allocate(sizeof(spSceneTraversalInfo));
        void* memory = held ? InternalData::s_traversalBlock
                       : kswScratchPad::s_alloc != nullptr
                           ? kswScratchPad::s_alloc->Allocate(sizeof(spSceneTraversalInfo))
                           : nullptr;
        // If no memory could be had, the walk is skipped and the lists stay as they were.
        if (memory != nullptr)
        {
            if (held)
                InternalData::s_traversalBlockInUse = true;
            // Built in place in scratchpad memory, so the destructor is called by hand below and
            // the memory is released separately.
            auto* info = new (memory)
                spSceneTraversalInfo(m_data->displayLists, c_displayListSlots, *m_data->viewport,
                                     m_data->nodeAttributeMask, m_data->nodeAttributeValue, *m_data->camera);
            // The walk starts at the scene root, so the matrix at the bottom of the stack is plain
            // world-to-view.
            info->PushMatrix(view);
            spSceneTraversalInfo::SetTraversalInfo(info);
            TraverseScene();
            spSceneTraversalInfo::SetTraversalInfo(nullptr);
            info->~spSceneTraversalInfo();
            if (held)
                InternalData::s_traversalBlockInUse = false;
            else
                kswScratchPad::s_alloc->Deallocate(memory);
        }
    }
    SwitchProfiler(ProfilerTask_Other);
}

// The list is emptied and refilled here, so it must not be one the display is still drawing or
// filling. Drawing happens before the view is restored, since the entries were culled for this
// view.
void spSceneDisplay::RenderChildren(spSceneNode& node, spDisplayList& list)
{
    if (!HasUsableView() || node.GetScene() != m_data->scene)
        return;
    // The view being drawn with, put back at the end.
    const mlMatrix3x4 savedWorldToCamera = g_worldToCameraSpace;
    const float savedTanHalf = g_ps2CurrentTanHalfFOV;
    const float savedFieldOfView = g_ps2CurrentFieldOfView;
    const float savedAspect = g_ps2CurrentAspectRatio;
    const float savedNear = g_ps2CurrentNearClip;
    const float savedFar = g_ps2CurrentFarClip;
    const bool savedAllInView = g_sceneTraversalAllInView;
    spSceneTraversalInfo* savedInfo = spSceneTraversalInfo::GetTraversalInfo();

    mlMatrix3x4 view;
    mlMatrix4x4 projection;
    float aspect;
    BuildViewAndProjection(view, projection, aspect);
    float nearClip;
    float farClip;
    m_data->camera->GetClipRange(nearClip, farClip);
    const bool parallel = m_data->camera->GetProjectionType() == spProjectionType_Parallel;
    g_worldToCameraSpace = view;
    g_ps2CurrentFieldOfView = parallel ? 1.5707964f : m_data->camera->GetFieldOfView() * 0.017453292f;
    g_ps2CurrentAspectRatio = aspect;
    g_ps2CurrentNearClip = nearClip;
    g_ps2CurrentFarClip = farClip;
    if (parallel)
        g_ps2CurrentTanHalfFOV = std::tan(0.7853982f);
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device != nullptr)
    {
        device->SetTransform(spRenderTransform_CameraToProjection, projection);
        device->SetTransform(spRenderTransform_WorldToCamera, mlMatrix4x4(view));
    }

    mlTransform nodeToWorld;
    spSceneUtil::BuildLocalToWorldTransform(nodeToWorld, &node);
    nodeToWorld.UpdateMatrixIfNecessary();
    mlMatrix3x4 nodeToView;
    // The walk begins below the node, so the node's own placement has to be in the starting
    // matrix; the children then add only their local transforms.
    mlMatrixMultiply(nodeToView, view, nodeToWorld.m_matrix);
    list.Clear();
    {
        spDisplayList* lists[1] = {&list};
        spSceneTraversalInfo info(lists, 1, *m_data->viewport, m_data->nodeAttributeMask, m_data->nodeAttributeValue,
                                  *m_data->camera);
        info.PushMatrix(nodeToView);
        spSceneTraversalInfo::SetTraversalInfo(&info);
        for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        {
            // Set again for each child, so that whatever one child's cull leaves in the flag does
            // not reach its sibling.
            g_sceneTraversalAllInView = parallel;
            child->Cull();
        }
        // The outer traversal record comes back before the local one goes out of scope, so the
        // global never points at a destroyed record.
        spSceneTraversalInfo::SetTraversalInfo(savedInfo);
    }
    list.Render();

    g_worldToCameraSpace = savedWorldToCamera;
    g_ps2CurrentTanHalfFOV = savedTanHalf;
    g_ps2CurrentFieldOfView = savedFieldOfView;
    g_ps2CurrentAspectRatio = savedAspect;
    g_ps2CurrentNearClip = savedNear;
    g_ps2CurrentFarClip = savedFar;
    g_sceneTraversalAllInView = savedAllInView;
    if (device != nullptr)
    {
        // The device gets the matrices of the display's last Cull, matching the globals restored
        // above.
        device->SetTransform(spRenderTransform_CameraToProjection, m_data->projection);
        device->SetTransform(spRenderTransform_WorldToCamera, m_data->worldToCamera);
    }
}

void spSceneDisplay::TraverseScene()
{
    m_data->scene->Cull();
}

// Sets the device viewport even when no clear flag results, so ClearViewport(false, true) only
// selects the viewport.
void spSceneDisplay::ClearViewport(bool clearDepth, bool depthOnly)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr || m_data->viewport == nullptr)
        return;
    spDeviceRect rect = m_data->viewport->GetScreenRect();
    spDeviceViewport target;
    target.x = static_cast<int32_t>(rect.x0);
    target.y = static_cast<int32_t>(rect.y0);
    // Both edges are truncated before subtracting, so viewports sharing an edge meet without gap
    // or overlap: x0 = 10.6 and x1 = 20.4 give x = 10 and width 10, where truncating the
    // difference 9.8 would give 9.
    target.width = static_cast<int32_t>(rect.x1) - target.x;
    target.height = static_cast<int32_t>(rect.y1) - target.y;
    target.clearColour = spColorToPacked(m_data->backgroundColour);
    target.depthLayer = static_cast<int32_t>(m_data->depthLayer);
    target.depthMin = 0.0f;
    target.depthMax = 1.0f;
    device->SetViewport(target);

    unsigned flags = 0;
    if (!depthOnly)
        flags |= spClearFlag_Colour;
    if (clearDepth)
        flags |= spClearFlag_Depth;
    unsigned colour = depthOnly ? 0u : target.clearColour;
    // A normal clear fills depth with 1, the far plane's value; a depth-only clear fills it with
    // 0, the near plane's value.
    float depth = depthOnly ? 0.0f : 1.0f;
    if (flags != 0)
        device->ClearViewport(flags, colour, depth, 0);
}

// Computes the matrices afresh from the camera, so it works outside Render and reflects camera
// moves made since the last Cull.
bool spSceneDisplay::TransformPointToScreen(const mlVector3D& world, mlVector2D& screen) const
{
    if (!HasUsableView())
        return false;
    mlMatrix3x4 view;
    mlMatrix4x4 projection;
    float aspect;
    BuildViewAndProjection(view, projection, aspect);
    mlMatrix4x4 viewToScreen;
    mlMatrixMultiply(viewToScreen, projection, mlMatrix4x4(view));
    mlVector4D p = viewToScreen.TransformVector(mlVector4D(world.x, world.y, world.z, 1.0f));
    float nearClip;
    float farClip;
    m_data->camera->GetClipRange(nearClip, farClip);
    // Tested before the division by w, which for a perspective camera is the distance along the
    // view axis.
    if (p.w < nearClip)
        return false;
    spDeviceRect rect = m_data->viewport->GetScreenRect();
    // Maps -1..1 onto the rectangle, with y flipped because screen y grows downwards. In a 640 by
    // 480 rectangle at the origin, x/w = 0.5 gives 0.75 * 640 = 480 and y/w = 0.5 gives 0.25 * 480
    // = 120.
    screen.x = rect.x0 + (0.5f + 0.5f * p.x / p.w) * (rect.x1 - rect.x0);
    screen.y = rect.y0 + (0.5f - 0.5f * p.y / p.w) * (rect.y1 - rect.y0);
    return true;
}

spSceneDisplay* spGetSceneDisplay()
{
    return g_currentSceneDisplay;
}

// The angle is horizontal, in radians; aspect (height over width) then scales y. With near 1 and
// far 101, out[2].z is 1.01 and out[3].z is -1.01: z = 1 gives 0, and z = 101 gives 101 / 101 = 1.
// The two clip distances must differ.
void spMatrixUtil::SetProjectionMatrixPerspective(mlMatrix4x4& out, float nearClip, float farClip,
                                                  float aspect, float fieldOfView)
{
    float t = std::tan(fieldOfView * 0.5f);
    g_ps2CurrentTanHalfFOV = t;
    out = ZeroMatrix();
    out[0].x = 1.0f / t;
    out[1].y = (1.0f / t) / aspect;
    out[2].z = farClip / (farClip - nearClip);
    out[3].z = -nearClip * farClip / (farClip - nearClip);
    out[2].w = 1.0f;
}

// Width 20 with aspect 0.75 gives a volume 15 high. With near 1 and far 101, z = 51 maps to 0.51 -
// 0.01 = 0.5: depth is linear here, unlike in the perspective case.
void spMatrixUtil::SetProjectionMatrixParallel(mlMatrix4x4& out, float nearClip, float farClip, float aspect,
                                               float width)
{
    out = ZeroMatrix();
    out[0].x = 2.0f / width;
    out[1].y = (2.0f / width) / aspect;
    out[2].z = 1.0f / (farClip - nearClip);
    out[3].z = -nearClip / (farClip - nearClip);
    out[3].w = 1.0f;
}

void spMatrixUtil::TransposeMatrixInplace(mlMatrix4x4& matrix)
{
    // Indexes from x, relying on the four floats of a row lying next to each other.
    auto element = [&matrix](int r, int c) -> float& { return (&matrix[r].x)[c]; };
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
        {
            float swap = element(r, c);
            element(r, c) = element(c, r);
            element(c, r) = swap;
        }
}
