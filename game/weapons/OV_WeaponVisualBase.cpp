/*
 * Draws a scene-node tree at a placement of the caller's choosing and builds the additive state
 * block that weapon effects use. RenderSceneNodeAtPosition composes placement and camera into one
 * matrix, puts it on the device, lets the recursive walk draw, then sets the old matrix back. The
 * functions keep no state of their own; what they share is the device's transforms, so the
 * world-to-camera transform has to be set before a draw.
 */
#include "game/weapons/OV_WeaponVisualBase.h"

#include "game/materials/OV_RenderStateBlock.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeBehaviour.h"
#include "support/ML_Matrix.h"
#include "support/ML_Transform.h"

void ovWeaponVisualUtility::ConstructLocalToCameraMatrix(mlMatrix4x4& out, const mlVector3D& position,
                                                         const mlQuaternion& orientation, float scale,
                                                         spRenderDeviceBase& device)
{
    mlMatrix4x4 worldToCamera;
    device.GetTransform(spRenderTransform_WorldToCamera, &worldToCamera);
    const mlTransform local(orientation, position, scale);
    // m_matrix is read directly on the next line, so it has to be brought up to date with the
    // three constructor values first.
    local.UpdateMatrixIfNecessary();
    const mlMatrix4x4 localMatrix(local.m_matrix);
    // The placement first, then the camera.
    mlMatrixMultiply(out, worldToCamera, localMatrix);
}

void ovWeaponVisualUtility::RenderSceneNodeAtPosition(spSceneNode* node, const mlVector3D& position,
                                                      const mlQuaternion& orientation, float scale)
{
    spRenderDeviceBase* device = spGetRenderDevice();
    if (node == nullptr || device == nullptr)
        return;
    // Read before it is overwritten, so that a caller in the middle of its own drawing finds its
    // matrix unchanged.
    mlMatrix4x4 saved;
    device->GetTransform(spRenderTransform_ModelToCamera, &saved);
    mlMatrix4x4 modelToCamera;
    ConstructLocalToCameraMatrix(modelToCamera, position, orientation, scale, *device);
    device->SetTransform(spRenderTransform_ModelToCamera, modelToCamera);
    // The walk sets no transform itself: it runs entirely under the matrix just set.
    RenderSceneNodeRecursive(node);
    device->SetTransform(spRenderTransform_ModelToCamera, saved);
}

void ovWeaponVisualUtility::RenderSceneNodeRecursive(spSceneNode* node)
{
    if (node == nullptr)
        return;
    if (node->HasAttribute(spSceneNodeAttribute_Visible))
    {
        // Fetched once, so PreRender and PostRender reach the same object; a node without a
        // behaviour is drawn bare.
        spSceneNodeRenderBehaviour* behaviour = node->GetRenderBehaviour();
        if (behaviour != nullptr)
            behaviour->PreRender();
        node->Render();
        if (behaviour != nullptr)
            behaviour->PostRender();
    }
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        RenderSceneNodeRecursive(child);
}

ovGenericInterfaceReduced_RenderStateBlock* ovWeaponVisualUtility::BuildAdditiveStateBlock(spTexture* texture)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, spPixelBlendMode_AddAlpha, static_cast<spTextureFilterMode>(1),
                       static_cast<spTextureBlendMode>(2), true, false);
    return builder.Build();
}
