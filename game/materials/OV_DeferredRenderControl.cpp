/*
 * Postpones the drawing of chosen nodes: PostCull notes the matrix and marks the node pending, and
 * the control's Render later calls the nodes' own Render. Control and behaviours hold plain
 * pointers to each other and neither owns the other; each destructor unlinks itself, so either
 * side may go first. A behaviour joins only the control that exists when it is constructed, so the
 * control must be made first. The pass functions at the end are independent of this and treat a
 * surface's element list as equal consecutive runs.
 */
#include "game/materials/OV_DeferredRenderControl.h"

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SurfaceProperties.h"

#include <algorithm>

ovDeferredRenderControl* ovDeferredRenderControl::s_instance = nullptr;

ovDeferredRenderControl::ovDeferredRenderControl()
{
    // Only behaviours made from now on join this control; earlier ones stay with the control they
    // registered with.
    s_instance = this;
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovDeferredRenderControl::~ovDeferredRenderControl()
{
    // Without this a behaviour that outlives the control would search a destroyed list in its
    // destructor.
    for (ovDeferredRenderBehaviour* behaviour : m_behaviours)
        behaviour->m_control = nullptr;
    // A control that has already been replaced must not clear its successor's pointer.
    if (s_instance == this)
        s_instance = nullptr;
}

void ovDeferredRenderControl::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // Index walk: a node's drawing may register further behaviours.
    for (size_t i = 0; i < m_behaviours.size(); ++i)
    {
        // Refers to the behaviour itself and not to the list slot, so it stays valid when the list
        // grows during the drawing.
        ovDeferredRenderBehaviour& behaviour = *m_behaviours[i];
        if (!behaviour.m_renderPending || behaviour.GetOwner() == nullptr)
            continue;
        if (device != nullptr)
            device->SetTransform(spRenderTransform_ModelToCamera, mlMatrix4x4(behaviour.m_modelToCamera));
        behaviour.GetOwner()->Render();
    }
    // Runs after all drawing, so during it OnScreenLastFrame still answers for the previous frame.
    // A node the traversal reaches after the control stays pending until the next Render.
    for (ovDeferredRenderBehaviour* behaviour : m_behaviours)
    {
        behaviour->m_renderPending = false;
        behaviour->m_onScreenLastFrame = behaviour->m_onScreenThisFrame;
        behaviour->m_onScreenThisFrame = false;
    }
}

ovDeferredRenderBehaviour::ovDeferredRenderBehaviour() : m_modelToCamera(mlMatrix3x4Identity)
{
    m_control = ovDeferredRenderControl::s_instance;
    if (m_control != nullptr)
        m_control->m_behaviours.push_back(this);
}

ovDeferredRenderBehaviour::~ovDeferredRenderBehaviour()
{
    if (m_control == nullptr)
        return;
    std::vector<ovDeferredRenderBehaviour*>& list = m_control->m_behaviours;
    const auto found = std::find(list.begin(), list.end(), this);
    if (found != list.end())
        list.erase(found);
}

spSceneNodeBehaviour* ovDeferredRenderBehaviour::Clone() const
{
    return new ovDeferredRenderBehaviour;
}

spSceneNodeCullBehaviour::CullResult ovDeferredRenderBehaviour::PostCull(CullResult result)
{
    m_onScreenThisFrame = result == CullResult_Draw;
    if (result != CullResult_Draw)
        return result;
    m_renderPending = true;
    // The stack top points one past the current matrix. The matrix is copied because the stack
    // changes as the traversal goes on.
    if (const spSceneTraversalInfo* info = spSceneTraversalInfo::GetTraversalInfo())
        m_modelToCamera = *(info->m_matrixStackTop - 1);
    return CullResult_Skip;
}

namespace
{

// Elements per pass; 0 when the surface cannot give each pass one.
int ElementsPerPass(const spMeshSurface& surface, int passCount)
{
    // Integer division: 12 elements in 3 passes give runs 0-3, 4-7 and 8-11. With fewer elements
    // than passes the result is 0, and Begin and End both return 0, an empty run.
    return passCount >= 1 ? surface.GetElementCount() / passCount : 0;
}

} // namespace

int ovRenderPassOfElement(const spMeshSurface& surface, int elementIndex, int passCount)
{
    const int perPass = ElementsPerPass(surface, passCount);
    return perPass > 0 ? elementIndex / perPass : 0;
}

int ovRenderPassBegin(const spMeshSurface& surface, int pass, int passCount)
{
    return std::clamp(ElementsPerPass(surface, passCount) * pass, 0, surface.GetElementCount());
}

int ovRenderPassEnd(const spMeshSurface& surface, int pass, int passCount)
{
    return std::clamp(ElementsPerPass(surface, passCount) * (pass + 1), 0, surface.GetElementCount());
}

void ovDuplicateLeadingElements(spMeshSurface& surface, int count, const bool* placeholders)
{
    // Fixed before the loop, which appends to the same list; a negative count copies nothing.
    count = std::min(count, surface.GetElementCount());
    for (int i = 0; i < count; ++i)
    {
        if (placeholders != nullptr && placeholders[i])
        {
            surface.CreateElement(nullptr, spMaterialDefault, nullptr);
            continue;
        }
        const spSurfaceProperties* properties = surface.GetElement(i).GetSurfaceProperties();
        const spMaterial material = properties != nullptr ? properties->GetMaterial() : spMaterialDefault;
        spTexture* texture = properties != nullptr ? properties->GetTexture(0) : nullptr;
        const int copy = surface.CreateElement(nullptr, material, texture);
        // Both elements are looked up after CreateElement, so no reference is held while the list
        // grows.
        surface.GetElement(copy) = surface.GetElement(i);
    }
}

void ovRemoveTrailingElements(spMeshSurface& surface, int count)
{
    // Undoes ovDuplicateLeadingElements when given the number it appended; the elements before
    // them keep their indices.
    for (; count > 0 && surface.GetElementCount() > 0; --count)
        surface.DeleteElement(surface.GetElementCount() - 1);
}
