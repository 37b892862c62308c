#pragma once
// Nodes drawn late, together: a node with an ovDeferredRenderBehaviour as its cull behaviour is not
// drawn where the cull traversal finds it; the behaviour keeps its model-to-camera matrix, and the
// single ovDeferredRenderControl draws every kept node with its matrix when the control itself is
// drawn, in the order the behaviours were made. Beside them the functions with which multi-pass
// materials lay out the passes of a surface as runs of elements.

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeBehaviour.h"

#include "support/ML_Matrix.h"

#include <vector>

class ovDeferredRenderBehaviour;
class spMeshSurface;

class ovDeferredRenderControl : public spSceneNode
{
    SP_DECLARE_TYPE(ovDeferredRenderControl)

public:
    // Becomes the instance (replacing an earlier one) and is drawn by the traversal.
    ovDeferredRenderControl();
    // Clears the instance when it is this control; its behaviours stop being drawn.
    ~ovDeferredRenderControl() override;

    // Draws every pending behaviour's node with its kept matrix, then rolls every behaviour's
    // on-screen flags over to the next frame.
    void Render() override;

    const std::vector<ovDeferredRenderBehaviour*>& GetBehaviours() const { return m_behaviours; }

    // The current control, or null.
    static ovDeferredRenderControl* GetInstance() { return s_instance; }

private:
    friend class ovDeferredRenderBehaviour;

    std::vector<ovDeferredRenderBehaviour*> m_behaviours; // not owned, in registration order

    static ovDeferredRenderControl* s_instance;
};

class ovDeferredRenderBehaviour : public spSceneNodeCullBehaviour
{
    SP_DECLARE_TYPE(ovDeferredRenderBehaviour)

public:
    // Joins the current control's list; without a control it stays out of every list and is never drawn.
    ovDeferredRenderBehaviour();
    // Leaves the list it joined, when that control still exists.
    ~ovDeferredRenderBehaviour() override;

    ovDeferredRenderBehaviour(const ovDeferredRenderBehaviour&) = delete;
    ovDeferredRenderBehaviour& operator=(const ovDeferredRenderBehaviour&) = delete;

    // A fresh behaviour (none of the state copied) in the current control's list.
    spSceneNodeBehaviour* Clone() const override;
    // A drawn node becomes pending with the traversal's current matrix and is skipped here (its
    // children are still walked); any other result passes unchanged.
    CullResult PostCull(CullResult result) override;

    bool OnScreenLastFrame() const { return m_onScreenLastFrame; }
    bool IsRenderPending() const { return m_renderPending; }
    const mlMatrix3x4& GetModelToCamera() const { return m_modelToCamera; }
    // Whether the behaviour is in a control's list.
    bool IsRegistered() const { return m_control != nullptr; }

private:
    friend class ovDeferredRenderControl;

    mlMatrix3x4 m_modelToCamera;
    bool m_renderPending = false;
    bool m_onScreenThisFrame = false;
    bool m_onScreenLastFrame = false;
    ovDeferredRenderControl* m_control = nullptr;
};

// The pass that draws the element: index / (elements per pass). 0 when a pass would hold no element.
int ovRenderPassOfElement(const spMeshSurface& surface, int elementIndex, int passCount);
// The first element of the pass, at most the element count.
int ovRenderPassBegin(const spMeshSurface& surface, int pass, int passCount);
// One past the last element of the pass, at most the element count.
int ovRenderPassEnd(const spMeshSurface& surface, int pass, int passCount);
// Appends one element for each of the first count elements in order: a copy, or where the flag is
// true an empty placeholder (no face set, the default material, no texture). Count is cut to the
// element count.
void ovDuplicateLeadingElements(spMeshSurface& surface, int count, const bool* placeholders);
// Deletes the last count elements, the last first (at most all of them).
void ovRemoveTrailingElements(spMeshSurface& surface, int count);
