/*
 * Culls one object at a time against the current traversal, with a pair of switcher entries around
 * what the object adds to its display list. Execute picks the node, rejects distant objects, lends
 * the node the object's transform, culls it and restores it. The outcome goes into m_visibility as
 * 1 for drawn or 2 for not drawn. BeginFrame has to run before each frame's culls, or the pool's
 * count stays used up.
 */
#include "game/incidentals/OV_IncidentalCullLogic_DynamicLighting.h"

#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_RenderingInfo.h"

#include "animation/BK_AnimationActor.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"

namespace
{

// The lift that keeps a node's transform storage where the identity would free it.
mlTransform LitHair()
{
    return mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 1.0e-5f), 1.0f);
}

} // namespace

ovIncidentalCullLogic_DynamicLighting::ovIncidentalCullLogic_DynamicLighting(const kswString& name)
    : ovIncidentalCullLogic(name)
{
    // The whole pool is made here, so Execute has no switcher to create during a frame.
    for (ovDynamicLightingDomainSwitcher*& switcher : m_switchers)
        switcher = new ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain_Creatures,
                                                       ovDynamicLightingDomainSwitcher::s_defaultSample,
                                                       ovDynamicLightingDomainSwitcher::SamplePointMode_World);
}

ovIncidentalCullLogic_DynamicLighting::~ovIncidentalCullLogic_DynamicLighting()
{
    for (ovDynamicLightingDomainSwitcher* switcher : m_switchers)
        delete switcher;
}

void ovIncidentalCullLogic_DynamicLighting::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                    float) const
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
    const float clip = scene.GetClipDistanceForLOD(object.m_lodIndex);
    // The far clip belongs to the shared traversal info and is not put back, so each object sets
    // its own before culling.
    info->m_frustum.SetFarClip(clip);
    const mlVector3D at = object.m_transform.GetTranslation();
    // The distance is taken to the object's origin, not its bounds: with a clip of 50, an origin
    // at 51 is rejected however large the object is.
    if ((ovRenderingInfo::GetInstance()->GetCameraPosition() - at).Magnitude() > clip)
    {
        object.m_visibility = 2;
        return;
    }

    const mlTransform saved = node->GetLocalToParentTransformOrIdentity();
    node->SetLocalToParentTransform(object.m_transform);

    ovDynamicLightingDomainSwitcher* switcher = nullptr;
    // A switcher counts as used from here on, even if the object turns out not to be drawn.
    if (m_switchersUsed < c_switcherCount)
    {
        switcher = m_switchers[m_switchersUsed++];
        switcher->Setup(ovDynamicLightingDomain_Creatures, ovDynamicLightingDomainSample{at, 0},
                        ovDynamicLightingDomainSwitcher::SamplePointMode_World);
    }
    spDisplayList* own = info->GetDisplayList(node->GetDisplayListIndex());
    // The matrix stack must hold an entry, because [-1] reads the one just below its top pointer.
    const bool bracket = switcher != nullptr && own != nullptr && info->m_matrixStackTop > info->m_matrixStack;
    if (bracket)
    {
        switcher->ResetRenderCount();
        own->Add(switcher, info->m_matrixStackTop[-1], 63);
    }

    // Counted after the opening switcher is added and again before the closing one, so that the
    // pair itself cannot make an object look drawn when its own list is list 0. Counts of 10 and
    // 13 give 1; 10 and 10 give 2.
    spDisplayList* first = info->GetDisplayList(0);
    const int before = first != nullptr ? first->GetNodeCount() : 0;
    node->Cull();
    const int after = first != nullptr ? first->GetNodeCount() : 0;
    object.m_visibility = after == before ? 2 : 1;

    if (bracket)
    {
        // The opening entry is already in the list, so for an object that drew nothing the
        // switcher is disabled rather than removed.
        switcher->SetEnable(object.m_visibility == 1);
        own->Add(switcher, info->m_matrixStackTop[-1], 63);
    }

    if (spIsIdentityTransform(saved))
        node->SetLocalToParentTransform(LitHair());
    else
        node->SetLocalToParentTransform(saved);
}
