/*
 * Lets a caller move and turn one named node of an actor by hand. The source holds the node's name
 * and the two modes; its controller gathers what is passed to Add, and nothing reaches the node
 * until Apply. Both modes work from 1 to 6: 1 uses the node's own axes, 2 the parent's space, 3
 * and 4 the actor's frame, 5 and 6 the scene's. Odd modes add to the current pose and even ones
 * replace it.
 */
#include "animation/BK_AnimationProcedural.h"

#include "animation/BK_AnimationActor.h"

#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Transform.h"

namespace
{

const kswString c_proceduralName("bkAnimationProcedural");
const bkAnimationProceduralFactory bkAnimationProceduralFactoryInstance;

// Off would count as even too, so callers must rule out modes outside 1 to 6 first.
bool IsSetMode(int mode)
{
    return mode % 2 == 0;
}

} // namespace

bkAnimationProcedural::bkAnimationProcedural(kswString name)
{
    m_name = name;
}

const kswString& bkAnimationProcedural::GetSourceType() const
{
    return c_proceduralName;
}

int bkAnimationProcedural::GetMemorySize()
{
    return bkAnimationSource::GetMemorySize() + 8;
}

bkAnimationSource* bkAnimationProcedural::Clone() const
{
    bkAnimationProcedural* copy = new bkAnimationProcedural(m_name);
    copy->m_lodThreshold = m_lodThreshold;
    copy->m_translationMode = m_translationMode;
    copy->m_rotationMode = m_rotationMode;
    return copy;
}

// The source drives a single node and bears that node's name, so just index 0 has an answer.
kswString bkAnimationProcedural::GetAnimatedNodeName(int index) const
{
    return index == 0 ? m_name : kswString();
}

bkAnimationController* bkAnimationProcedural::GetController(bkAnimationActor* actor)
{
    return new bkAnimationControllerProcedural(actor, this);
}

void bkAnimationProcedural::SerialiseData(hrSerialiser& s)
{
    // The mode passes through an int because the entry is serialised as one. The value read is not
    // range-checked here; ApplyTranslation ignores a mode outside 1 to 6.
    int mode = m_translationMode;
    spSerialise(s, mode, "TranslationMode");
    m_translationMode = static_cast<TranslationMode>(mode);
}

bkAnimationSource* bkAnimationProceduralFactory::GetInstance() const
{
    return new bkAnimationProcedural;
}

const kswString& bkAnimationProceduralFactory::GetSourceName() const
{
    return c_proceduralName;
}

// Controller.

bkAnimationControllerProcedural::bkAnimationControllerProcedural(bkAnimationActor* actor,
                                                                 bkAnimationProcedural* source)
    : bkAnimationController(source, actor), m_nodeData(actor->GetNodeData(source->GetName()))
{
    m_priority = 1.0f;
}

void bkAnimationControllerProcedural::Add(const mlVector3D& translation)
{
    m_translation = m_translation + translation;
}

void bkAnimationControllerProcedural::Add(const mlQuaternion& q)
{
    // The new turn goes on the left, so the order of Add calls matters. Normalising stops rounding
    // errors from building up over many calls.
    m_rotation = q * m_rotation;
    m_rotation.Normalise();
}

void bkAnimationControllerProcedural::Update(float dt)
{
    if (m_playing)
        UpdateTween(dt);
}

// Only the parts this source drives are reset, so a source with rotation off leaves the node's
// rotation to others.
void bkAnimationControllerProcedural::Reset()
{
    if (m_nodeData == nullptr)
        return;
    const bkAnimationProcedural* source = static_cast<const bkAnimationProcedural*>(m_source);
    if (source->GetRotationMode() != bkAnimationProcedural::rotationOff)
        m_nodeData->ResetRotation();
    if (source->GetTranslationMode() != bkAnimationProcedural::translationOff)
        m_nodeData->ResetTranslation();
}

const spSceneNode* bkAnimationControllerProcedural::FrameNode(int mode) const
{
    return mode <= 4 ? static_cast<const spSceneNode*>(m_actor) : m_actor->GetScene();
}

void bkAnimationControllerProcedural::Apply()
{
    // Squaring the weight tests its size whatever its sign: anything below 0.001 either way is
    // skipped.
    if (!m_playing || m_nodeData == nullptr || m_source->GetLODThreshold() > m_actor->GetLOD() ||
        m_lod < 0.5f || m_disabled || m_weight * m_weight < 1e-6f)
        return;
    spSceneNode* node = m_nodeData->m_node;
    // Translation must come first: in mode 1 it reads the node's orientation, which ApplyRotation
    // then changes.
    ApplyTranslation(node, m_weight);
    ApplyRotation(node, m_weight);
}

void bkAnimationControllerProcedural::ApplyTranslation(spSceneNode* node, float weight) const
{
    const int mode = static_cast<const bkAnimationProcedural*>(m_source)->GetTranslationMode();
    if (mode < 1 || mode > 6)
        return;
    mlVector3D v = m_translation;
    if (mode == 1)
    {
        // Transformed as a vector, so the offset follows the node's axes and scale without its
        // position being added.
        v = node->GetLocalToParentTransformOrIdentity().TransformVector(m_translation);
    }
    else if (mode >= 3)
    {
        mlTransform toFrame;
        spSceneUtil::BuildTransform(toFrame, node->GetParent(), FrameNode(mode));
        v = toFrame.TransformPointInverse(m_translation);
    }
    const mlVector3D current = node->GetPosition();
    mlVector3D position;
    // Blending starts from the node's current position. With current x 10, v x 4 and weight 0.5,
    // an adding mode gives 12 and a setting mode 7.
    if (!IsSetMode(mode))
        position = weight == 1.0f ? current + v : current + v * weight;
    else
        position = weight == 1.0f ? v : mlInterpolate(weight, current, v);
    node->SetPosition(position);
}

void bkAnimationControllerProcedural::ApplyRotation(spSceneNode* node, float weight) const
{
    const int mode = static_cast<const bkAnimationProcedural*>(m_source)->GetRotationMode();
    if (mode < 1 || mode > 6)
        return;
    const mlQuaternion current = node->GetOrientation();
    mlQuaternion r = m_rotation;
    if (mode >= 3)
    {
        mlTransform toFrame;
        spSceneUtil::BuildTransform(toFrame, node->GetParent(), FrameNode(mode));
        if (!IsSetMode(mode))
        {
            // The same turn about the axis re-expressed in the parent's frame.
            toFrame.SetScale(1.0f);
            // The angle lives in w, which stays. With the scale forced to 1 the axis part keeps
            // its length; any other scale would alter it against w and change the angle.
            const mlVector3D axis = toFrame.TransformVectorInverse(mlVector3D(r.x, r.y, r.z));
            r = mlQuaternion(r.w, axis.x, axis.y, axis.z);
        }
        else
        {
            const mlQuaternion q = toFrame.GetRotation();
            // Negating w alone gives the inverse of a unit quaternion with its sign flipped, which
            // is the same rotation. It takes the parent's turn out of the target: a parent at 30
            // degrees and a target of 90 about the same axis leave 60.
            r = mlQuaternion(-q.w, q.x, q.y, q.z) * r;
        }
    }
    mlQuaternion result;
    // A turn on the right acts about the node's own axes, one on the left about the parent's,
    // where r was brought above. A partial weight shrinks the added turn itself, so half of 90
    // degrees adds 45, while setting modes blend from the current orientation.
    switch (mode)
    {
    case 1:
        result = current * (weight == 1.0f ? r : mlQuaternionInterpolateFromIdentity(weight, r));
        break;
    case 3:
    case 5:
        result = (weight == 1.0f ? r : mlQuaternionInterpolateFromIdentity(weight, r)) * current;
        break;
    default:
        result = weight == 1.0f ? r : mlQuaternionInterpolate(weight, current, r, 0);
        break;
    }
    node->SetOrientation(result);
}
