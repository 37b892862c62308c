/*
 * Builds a scenery object from a level record and draws it through a tree it shares with its
 * prototype. The constructor settles placement, prototype and body. Cull then lends the object's
 * transform to the tree, runs the traversal over it and puts the tree and the frustum back. The
 * traversal state is shared, so a far clip shortened for this object must not outlive the call.
 */
#include "game/incidentals/OV_IncidentalObjectStreamlined.h"

#include "game/incidentals/OV_IncidentalScene.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_RenderingInfo.h"

#include "animation/BK_AnimationActor.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "physics/PL_CollisionManager.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"

namespace
{

// The display-list entry value of a switcher: every clip plane.
constexpr uint32_t c_switcherClipCode = 63;

} // namespace

ovIncidentalObjectStreamlined::ovIncidentalObjectStreamlined(const dkObject& record, ovIncidentalScene& scene)
    : m_scene(&scene)
{
    m_transform = utGatherLocalToWorld(record);
    m_transform.m_matrixValid = false;
    m_prototypeIndex = scene.PrototypeIndex(utGather(record, "Prototype", kswString()).c_str());
    m_lodIndex = utGather(record, "LodIndex", 0);
    m_prototypeIdentifier = utGather(record, "PrototypeIdentifier", kswString());
    m_body.SetPosition(m_transform.GetTranslation());
    m_body.SetOrientation(m_transform.GetRotation());
    m_body.SetMass(1.0f);
    // The tree is borrowed from the prototype, which is why the destructor leaves it alone. An
    // unknown prototype leaves the node null, and without an actor Cull then returns early.
    if (const ovIncidentalPrototype* prototype = scene.Prototype(m_prototypeIndex))
        m_sceneNode = prototype->m_scene;
}

ovIncidentalObjectStreamlined::~ovIncidentalObjectStreamlined()
{
    delete m_collisionNode;
    m_collisionNode = nullptr;
    delete m_animationActor;
    m_animationActor = nullptr;
    delete m_actorNode;
    m_actorNode = nullptr;
    // A derived class that has already destroyed its entity leaves null here, so it is not
    // destroyed twice.
    if (m_collisionEntity != nullptr)
        plCollisionManager::DestroyCollisionEntity(m_collisionEntity);
    m_collisionEntity = nullptr;
    delete m_lightingSwitcher;
    m_lightingSwitcher = nullptr;
}

void ovIncidentalObjectStreamlined::Update()
{
    if (m_actorNode != nullptr)
        m_actorNode->SetLocalToParentTransform(m_transform);
}

void ovIncidentalObjectStreamlined::Cull()
{
    spSceneNode* node = m_animationActor != nullptr ? m_animationActor : m_sceneNode;
    spSceneTraversalInfo* info = spSceneTraversalInfo::s_current_traversal_info;
    // This return leaves m_visibility at its last value.
    if (node == nullptr || info == nullptr)
        return;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    info->m_frustum.GetClipRange(nearClip, farClip);
    const float lodDistance = m_scene->GetClipDistanceForLOD(m_lodIndex);

    if (m_lightingSwitcher != nullptr)
    {
        const mlVector3D camera = ovRenderingInfo::GetInstance()->GetCameraPosition();
        // Squared lengths spare a root: at a LOD distance of 50, an object 60 away gives 3600 >
        // 2500 and is dropped. The return comes before the far clip or the tree is touched, so
        // there is nothing to restore.
        if ((m_transform.GetTranslation() - camera).MagnitudeSquared() > lodDistance * lodDistance)
        {
            m_visibility = 2;
            return;
        }
    }
    info->m_frustum.SetFarClip(lodDistance);

    // The tree is shared: it stands at this object's placement only while this object culls it.
    const mlTransform saved = node->GetLocalToParentTransformOrIdentity();
    node->SetLocalToParentTransform(m_transform);

    // The stack top points one past the current matrix.
    const mlMatrix3x4& current = *(info->m_matrixStackTop - 1);
    spDisplayList* switcherList = nullptr;
    if (m_lightingSwitcher != nullptr)
    {
        const ovDynamicLightingDomainSample sample{m_transform.GetTranslation(), 0};
        m_lightingSwitcher->Setup(ovDynamicLightingDomain_Creatures, sample,
                                  ovDynamicLightingDomainSwitcher::SamplePointMode_World);
        m_lightingSwitcher->ResetRenderCount();
        switcherList = info->GetDisplayList(m_lightingSwitcher->GetDisplayListIndex());
        // The switcher is listed once before the cull and once after it, bracketing whatever the
        // tree adds to the same list in between.
        if (switcherList != nullptr)
            switcherList->Add(m_lightingSwitcher, current, c_switcherClipCode);
    }

    spDisplayList* first = info->GetDisplayList(0);
    const int before = first != nullptr ? first->GetNodeCount() : 0;
    node->Cull();
    const int after = first != nullptr ? first->GetNodeCount() : 0;
    // List 0 is the measure: 12 entries before and 15 after give 1, while 12 and 12 give 2.
    m_visibility = after == before ? 2 : 1;

    if (m_lightingSwitcher != nullptr)
    {
        // Whether anything was drawn is known only now, after the first entry has already been
        // added.
        m_lightingSwitcher->SetEnable(m_visibility == 1);
        if (switcherList != nullptr)
            switcherList->Add(m_lightingSwitcher, current, c_switcherClipCode);
    }

    // A node that had no transform of its own is left with a tiny lift rather than none.
    if (spIsIdentityTransform(saved))
        node->SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 1.0e-5f), 1.0f));
    else
        node->SetLocalToParentTransform(saved);
    info->m_frustum.SetFarClip(farClip);
}
