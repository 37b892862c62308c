/*
 * Both the free function and the behaviour aim a node through Orient and differ only in how they
 * find the up direction and the target. Each passes Orient a callable that measures the target in
 * the node's own space. That callable runs after the first rotation has been set, so the node
 * itself serves as the measuring frame and its previous orientation does not affect the result.
 */
#include "render/extras/effects/SP_LookAt.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Euler.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"

namespace
{

// The world-to-parent transform of the node (identity at the root).
mlTransform WorldToParent(const spSceneNode* node)
{
    mlTransform transform;
    if (node->GetParent() != nullptr)
    {
        spSceneUtil::BuildLocalToWorldTransform(transform, node->GetParent());
        transform.Invert();
    }
    return transform;
}

// Sets q1 (Z onto up) on the node, then q1 x the angles of the direction the point has in the turned
// node's space, given by where().
template <typename Where>
void Orient(spSceneNode* node, const mlVector3D& parentUp, Where where)
{
    const mlQuaternion q1 = mlQuaternionFromVectorRotation(mlVector3D(0.0f, 0.0f, 1.0f), parentUp);
    // Must come before where(), which reads the node's current transform. Measured earlier, the
    // direction would still contain the old orientation.
    node->SetOrientation(q1);
    mlVector3D d = where();
    // A zero vector has no direction and cannot be normalised, so the X axis stands in for it.
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f)
        d.Set(1.0f, 0.0f, 0.0f);
    d.Normalise();
    const mlQuaternion q2 = mlQuaternionFromEulerAngles(mlEulerAnglesFromDirection(d));
    // q2 was measured inside the q1 frame, hence the product of the two rather than q2 alone.
    node->SetOrientation(q1 * q2);
}

} // namespace

void LookAtPoint(spSceneNode* node, const mlVector3D& target, const mlVector3D& up)
{
    if (node == nullptr)
        return;
    mlVector3D u = up;
    u.Normalise();
    u = WorldToParent(node).TransformVector(u);
    Orient(node, u,
           [&]
           {
               mlTransform toWorld;
               spSceneUtil::BuildLocalToWorldTransform(toWorld, node);
               return toWorld.TransformPointInverse(target);
           });
}

spxSceneNodeLookAtBehaviour::spxSceneNodeLookAtBehaviour(spSceneNode* node, const spSceneNode* target)
    : spSceneNodeUpdateBehaviour(node), m_node(node), m_target(target)
{
}

void spxSceneNodeLookAtBehaviour::Update()
{
    if (m_node == nullptr || m_target == nullptr)
        return;
    // Orientation is relative to the parent, so a world up direction is first brought into the
    // parent's space.
    const mlVector3D up = m_upIsLocal ? m_up : WorldToParent(m_node).TransformVector(m_up);
    Orient(m_node, up,
           [&]
           {
               mlTransform targetToNode;
               spSceneUtil::BuildTransform(targetToNode, m_target, m_node);
               // The target's origin carried into the node's space is the direction to face.
               return targetToNode.TransformPoint(mlVector3D(0.0f, 0.0f, 0.0f));
           });
}
