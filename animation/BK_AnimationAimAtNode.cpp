/*
 * Turns one node of an actor so that its X axis points at a target node. The source holds two node
 * names and makes controllers; a controller resolves the names once, when it is created, then
 * restores the rest rotation in Reset and adds the aiming turn in Apply. Apply works from the pose
 * already on the nodes, so its place in the priority order matters.
 */
#include "animation/BK_AnimationAimAtNode.h"

#include "animation/BK_AnimationActor.h"

#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"

namespace
{

const kswString c_aimName("bkAnimationAimAtNode");
const kswString c_noTarget("NULL");
// Declared after c_aimName because objects in one file are constructed in order of declaration,
// and the factory hands that name out.
const bkAnimationAimAtNodeFactory bkAnimationAimAtNodeFactoryInstance;

} // namespace

const kswString& bkAnimationAimAtNode::GetSourceType() const
{
    return c_aimName;
}

bkAnimationSource* bkAnimationAimAtNode::Clone() const
{
    bkAnimationAimAtNode* copy = new bkAnimationAimAtNode;
    copy->m_name = m_name;
    copy->m_aimNodeName = m_aimNodeName;
    copy->m_targetNodeName = m_targetNodeName;
    return copy;
}

kswString bkAnimationAimAtNode::GetAnimatedNodeName(int index) const
{
    if (index == 0)
        return m_aimNodeName;
    return index == 1 ? m_targetNodeName : kswString();
}

// The actor that registers the controller deletes it. The controller keeps a pointer to this
// source.
bkAnimationController* bkAnimationAimAtNode::GetController(bkAnimationActor* actor)
{
    return new bkAnimationAimAtNodeController(actor, this);
}

void bkAnimationAimAtNode::SerialiseData(hrSerialiser& s)
{
    s.StringData(m_aimNodeName);
    s.TextNewLine();
    s.StringData(m_targetNodeName);
    s.TextNewLine();
}

bkAnimationSource* bkAnimationAimAtNodeFactory::GetInstance() const
{
    return new bkAnimationAimAtNode;
}

const kswString& bkAnimationAimAtNodeFactory::GetSourceName() const
{
    return c_aimName;
}

// Controller.

bkAnimationAimAtNodeController::bkAnimationAimAtNodeController(bkAnimationActor* actor,
                                                               bkAnimationAimAtNode* source)
    : bkAnimationController(source, actor), m_aimSource(source)
{
    m_playing = true;
    m_priority = 1.0f;
    m_nodeData = actor->GetLastNodeData(source->GetAnimatedNodeName(0));
    const kswString target = source->GetAnimatedNodeName(1);
    // Both "NULL" and a name the actor lacks leave m_targetNode null, and Apply then does nothing
    // until a target is set.
    if (target != c_noTarget)
    {
        bkAnimationActorNodeData* record = actor->GetLastNodeData(target);
        m_targetNode = record != nullptr ? record->m_node : nullptr;
    }
}

// Runs even when the controller is not playing, so a stopped aim falls back to the rest rotation.
void bkAnimationAimAtNodeController::Reset()
{
    if (m_nodeData != nullptr)
        m_nodeData->ResetRotation();
}

void bkAnimationAimAtNodeController::Apply()
{
    if (m_nodeData == nullptr || m_targetNode == nullptr || !m_playing)
        return;
    spSceneNode* node = m_nodeData->m_node;
    mlTransform targetToNode;
    // Gives the target's position in the aim node's own space, which already includes the pose
    // applied by lower priorities.
    spSceneUtil::BuildTransform(targetToNode, m_targetNode, node);
    mlVector3D p = targetToNode.GetTranslation();
    // This is the squared length, so targets within 0.01 of the node are skipped; they give no
    // usable direction to normalise.
    if (p * p <= 0.0001f)
        return;
    p.Normalise();
    // A target at (0, 5, 0) in node space gives p = (0, 1, 0), a quarter turn from X to Y. A
    // target already on the positive X axis needs no turn.
    node->Rotate(spSceneNode::RotationType_Local,
                 mlQuaternionFromVectorRotation(mlVector3D(1.0f, 0.0f, 0.0f), p));
}
