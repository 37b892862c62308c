/*
 * Culls an object's node at the object's own placement and records in m_visibility whether
 * anything was added to display list 0. The node may be a prototype's tree shared by many objects,
 * so its transform is saved, replaced for the cull and restored afterwards.
 */
#include "game/incidentals/OV_IncidentalCullLogic_Normal.h"

#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"

#include "animation/BK_AnimationActor.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"

namespace
{

// The lift that keeps a node's transform storage where the identity would free it.
mlTransform Hair()
{
    return mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 1.0e-5f), 1.0f);
}

} // namespace

void ovIncidentalCullLogic_Normal::Execute(ovIncidentalObject& object, ovIncidentalScene& scene, float) const
{
    spSceneNode* node = object.m_animationActor;
    if (node == nullptr)
    {
        const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex);
        node = prototype != nullptr ? prototype->m_scene : object.m_sceneNode;
    }
    spSceneTraversalInfo* info = spSceneTraversalInfo::s_current_traversal_info;
    if (node == nullptr || info == nullptr)
    {
        object.m_visibility = 2;
        return;
    }
    // Set for every object, as the traversal info is shared and keeps the last far clip it was
    // given.
    info->m_frustum.SetFarClip(scene.GetClipDistanceForLOD(object.m_lodIndex));

    const mlTransform saved = node->GetLocalToParentTransformOrIdentity();
    node->SetLocalToParentTransform(object.m_transform);
    spDisplayList* first = info->GetDisplayList(0);
    const int before = first != nullptr ? first->GetNodeCount() : 0;
    node->Cull();
    const int after = first != nullptr ? first->GetNodeCount() : 0;
    // A missing list 0 counts as 0 both times, so the object is then marked not drawn.
    object.m_visibility = after == before ? 2 : 1;

    // A node that had no transform reads as identity in saved, so it takes the lifted branch as
    // well.
    if (spIsIdentityTransform(saved))
        node->SetLocalToParentTransform(Hair());
    else
        node->SetLocalToParentTransform(saved);
}

void ovIncidentalCullLogic_Normal::KeepTransform(spSceneNode& node)
{
    // A node that already has a transform is left untouched, so repeated calls change nothing.
    if (node.GetLocalToParentTransform() == nullptr)
        node.SetLocalToParentTransform(Hair());
}
