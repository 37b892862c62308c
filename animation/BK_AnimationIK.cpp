/*
 * Solves a two-bone limb in closed form and writes the result as joint orientations. A
 * bkAnimationIK source holds just the node names; its controller looks them up in an actor,
 * measures the bones and notes which way the limb bends. EvaluateDataOkay caches whether the input
 * is complete, and Apply calls DoIK only on that cached answer, so a change to the nodes or the
 * weight in use needs a new evaluation. DoIK itself checks no pointers or lengths.
 */
#include "animation/BK_AnimationIK.h"

#include "animation/BK_AnimationActor.h"

#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"

namespace
{

const kswString c_ikName("bkAnimationIK");
const bkAnimationIKFactory bkAnimationIKFactoryInstance;

// Indexes m_nodeNames, whose order is also the order in the data; moving an entry here would give
// existing data other meanings.
enum NodeIndex
{
    c_upper,
    c_lower,
    c_end,
    c_target,
    c_upVector,
    c_orientation,
};

// The last actor node of the name; null when none.
spSceneNode* FindNode(bkAnimationActor* actor, const kswString& name)
{
    bkAnimationActorNodeData* record = actor->GetLastNodeData(name);
    return record != nullptr ? record->m_node : nullptr;
}

// The distance from one node's origin to the other's, in the first node's units.
float BoneLength(const spSceneNode* from, const spSceneNode* to)
{
    if (from == nullptr || to == nullptr)
        return 0.0f;
    mlTransform t;
    spSceneUtil::BuildTransform(t, from, to);
    // Dividing by the scale brings the length back to the first node's units: a translation of 10
    // at scale 2 is a bone of 5. The 0 returned on failure makes EvaluateDataOkay refuse the limb.
    return t.GetScale() > 0.0f ? t.GetTranslation().Magnitude() / t.GetScale() : 0.0f;
}

mlVector3D Origin(const spSceneNode* node, const spSceneNode* space)
{
    mlVector3D p;
    spSceneUtil::BuildTranslation(p, node, space);
    return p;
}

mlVector2D Normalised(float x, float y)
{
    mlVector2D v(x, y);
    v.Normalise();
    return v;
}

mlVector3D Normalised(const mlVector3D& v)
{
    mlVector3D n = v;
    n.Normalise();
    return n;
}

// Gives mlInterpolate the exact signature of bkIKVectorInterpolateFunction, so that its address
// can serve as the default blend.
mlVector3D LinearInterpolate(float t, const mlVector3D& a, const mlVector3D& b)
{
    return mlInterpolate(t, a, b);
}

} // namespace

const kswString& bkAnimationIK::GetSourceType() const
{
    return c_ikName;
}

bkAnimationSource* bkAnimationIK::Clone() const
{
    bkAnimationIK* copy = new bkAnimationIK;
    copy->m_name = m_name;
    for (int i = 0; i < c_nodeNameCount; ++i)
        copy->m_nodeNames[i] = m_nodeNames[i];
    return copy;
}

kswString bkAnimationIK::GetAnimatedNodeName(int index) const
{
    return index >= 0 && index < c_nodeNameCount ? m_nodeNames[index] : kswString();
}

bkAnimationController* bkAnimationIK::GetController(bkAnimationActor* actor)
{
    return new bkAnimationIKController(actor, this);
}

void bkAnimationIK::SerialiseData(hrSerialiser& s)
{
    for (kswString& name : m_nodeNames)
    {
        s.StringData(name);
        s.TextNewLine();
    }
}

bkAnimationSource* bkAnimationIKFactory::GetInstance() const
{
    return new bkAnimationIK;
}

const kswString& bkAnimationIKFactory::GetSourceName() const
{
    return c_ikName;
}

// Both branches yield a multiple of the half-angle vector, and the sign of x picks the longer one.
// At 180 degrees, (-1, 0), the first would be (0, 0), while the second gives (0, 1). For (0, 1)
// the result is (0.71, 0.71), or 45 degrees. The result may be negated as a whole, which is the
// same rotation in a quaternion.
mlVector2D HalveSpinVectorAngle(float x, float y)
{
    if (x > 0.0f)
        return Normalised(0.5f + 0.5f * x, 0.5f * y);
    return Normalised(0.5f * y, 0.5f - 0.5f * x);
}

// Compares two routes from the upper joint to the target, one by the lower joint and one by the up
// vector null. The cross products are the normals of their turns, and a positive dot product means
// both lie on the same side. With the joint at (0, 0), the target at (2, 0), the lower joint at
// (1, 1) and the null at (1, 2), the result is true.
bool bkAnimationIK::AutoDetectInverseUVC(const bkIKData& data)
{
    const mlVector3D a = Origin(data.m_upper, data.m_root);
    const mlVector3D b = Origin(data.m_lower, data.m_root);
    const mlVector3D target = Origin(data.m_targetNull, data.m_root);
    const mlVector3D up = Origin(data.m_upVectorNull, data.m_root);
    const mlVector3D e1 = Normalised(b - a);
    const mlVector3D e2 = Normalised(target - b);
    const mlVector3D e3 = Normalised(up - a);
    const mlVector3D e4 = Normalised(target - up);
    return mlVectorCross(e1, e2) * mlVectorCross(e3, e4) > 0.0f;
}

void bkAnimationIK::DoIK(const bkIKData& data)
{
    // Clears the previous solution first, since the goals below are measured in this node's own
    // frame and would otherwise turn with it.
    data.m_upper->SetOrientation(mlQuaternionIdentity);

    // Goals in A's space; the end orientation in the root's.
    mlVector3D t, u;
    mlQuaternion s;
    const float w = data.m_overrideWeight;
    const bool actorNulls = !data.m_overrideNulls || w <= 0.0f;
    const bool overrideNulls = data.m_overrideNulls && w > 0.0f;
    // At full override weight the actor's nulls are not read, as EvaluateDataOkay lets them be
    // missing then. A weight of 0.3 reads both sets and blends.
    if (actorNulls || w < 1.0f)
    {
        t = Origin(data.m_targetNull, data.m_upper);
        u = Origin(data.m_upVectorNull, data.m_upper);
        spSceneUtil::BuildQuaternion(s, data.m_orientationNull, data.m_root);
    }
    if (overrideNulls)
    {
        const mlVector3D ot = Origin(data.m_overrideTarget, data.m_upper);
        const mlVector3D ou = Origin(data.m_overrideUpVector, data.m_upper);
        mlQuaternion os;
        spSceneUtil::BuildQuaternion(os, data.m_overrideOrientation, data.m_root);
        if (w >= 1.0f)
        {
            t = ot;
            u = ou;
            s = os;
        }
        else
        {
            bkIKVectorInterpolateFunction blend =
                data.m_overrideInterpolate != nullptr ? data.m_overrideInterpolate : &LinearInterpolate;
            t = blend(w, t, ot);
            u = blend(w, u, ou);
            s = mlQuaternionInterpolate(w, s, os, 0);
        }
    }

    // Heading about Z, then the goals in the heading's plane.
    const mlVector2D h1 = Normalised(t.x, t.y);
    const float c1 = h1.x, s1 = h1.y;
    const mlVector3D tp(t.x * c1 + t.y * s1, -t.x * s1 + t.y * c1, t.z);
    const float upx = u.x * c1 + u.y * s1;
    const float upy = -u.x * s1 + u.y * c1;
    const mlVector2D h2 = Normalised(tp.z, tp.x);
    const float c2 = h2.x, s2 = h2.y;
    const mlVector2D h3 = Normalised(upy, u.z * s2 - upx * c2);
    const float c3 = h3.x, s3 = h3.y;

    // The knee: never quite straight nor quite folded.
    const float l1 = data.m_upperLength, l2 = data.m_lowerLength;
    // Cosine rule with angle 0 for a straight limb; it needs both lengths above zero. Bones of 1
    // and a squared distance of 2 give 0, a right angle. At distance 3 the value 3.5 is held at
    // 0.95, and the end stops short of the target at about 1.97.
    float cosK = (tp.x * tp.x + tp.z * tp.z - l1 * l1 - l2 * l2) / (2.0f * l1 * l2);
    cosK = cosK < -0.95f ? -0.95f : (cosK > 0.95f ? 0.95f : cosK);
    float sinK = mlSqrt(1.0f - cosK * cosK);
    if (data.m_inverseUVC)
        sinK = -sinK;

    const float a = l1 + l2 * cosK, b = l2 * sinK;
    const mlVector2D e = Normalised(tp.z * a - tp.x * b, tp.x * a + tp.z * b);
    const mlVector2D swing = HalveSpinVectorAngle(e.y, -e.x);
    const mlQuaternion q1(swing.x, 0.0f, swing.y, 0.0f);
    // No twist about a target line of no length (the target on the joint).
    const mlVector3D n = Normalised(tp);
    const mlVector2D twist = n * n > 0.0f ? HalveSpinVectorAngle(s3, -c3) : mlVector2D(1.0f, 0.0f);
    const mlQuaternion q2(twist.x, twist.y * n.x, twist.y * n.y, twist.y * n.z);
    const mlVector2D heading = HalveSpinVectorAngle(c1, s1);
    const mlQuaternion q3(heading.x, 0.0f, 0.0f, heading.y);
    // The swing q1 aims the bent limb at the target, q2 then twists it about the target line
    // towards the up vector's side, and q3 undoes the heading. The order cannot be changed.
    data.m_upper->SetOrientation(q3 * (q2 * q1));

    const mlVector2D knee = Normalised(0.5f + 0.5f * cosK, -0.5f * sinK);
    data.m_lower->SetOrientation(mlQuaternion(knee.x, 0.0f, knee.y, 0.0f));

    if (data.m_subChildMode == 0)
    {
        // Must follow the writes to the upper and lower joints, which turn this node too. The
        // identity makes its frame the unrotated one, in which the root-space goal is then
        // expressed.
        data.m_end->SetOrientation(mlQuaternionIdentity);
        mlQuaternion rootInEnd;
        spSceneUtil::BuildQuaternion(rootInEnd, data.m_root, data.m_end);
        data.m_end->SetOrientation(rootInEnd * s);
    }
    else if (data.m_subChildMode == 1)
    {
        data.m_end->SetOrientation(mlQuaternionIdentity);
    }
}

// Controller.

bkAnimationIKController::bkAnimationIKController(bkAnimationActor* actor, bkAnimationIK* source)
    : bkAnimationController(source, actor), m_ikSource(source)
{
    m_playing = true;
    m_priority = 1.0f;
    m_ikData.m_root = actor->GetNode(0);
    m_ikData.m_upper = FindNode(actor, source->GetAnimatedNodeName(c_upper));
    m_ikData.m_lower = FindNode(actor, source->GetAnimatedNodeName(c_lower));
    m_ikData.m_end = FindNode(actor, source->GetAnimatedNodeName(c_end));
    m_ikData.m_targetNull = FindNode(actor, source->GetAnimatedNodeName(c_target));
    m_ikData.m_upVectorNull = FindNode(actor, source->GetAnimatedNodeName(c_upVector));
    m_ikData.m_orientationNull = FindNode(actor, source->GetAnimatedNodeName(c_orientation));
    m_ikData.m_upperLength = BoneLength(m_ikData.m_upper, m_ikData.m_lower);
    m_ikData.m_lowerLength = BoneLength(m_ikData.m_lower, m_ikData.m_end);
    // Detection reads the actor's nulls, so it runs only on complete data and captures the pose at
    // creation.
    if (EvaluateDataOkay())
        m_ikData.m_inverseUVC = bkAnimationIK::AutoDetectInverseUVC(m_ikData);
}

bool bkAnimationIKController::EvaluateDataOkay()
{
    const bkAnimationIK::bkIKData& d = m_ikData;
    bool okay = d.m_upper != nullptr && d.m_lower != nullptr && d.m_end != nullptr &&
                d.m_upperLength > 0.0f && d.m_lowerLength > 0.0f;
    // Override nodes must all be present once switched on, even at weight 0; the actor's nulls may
    // be missing only while the override has full weight.
    if (okay && d.m_overrideNulls &&
        (d.m_overrideTarget == nullptr || d.m_overrideUpVector == nullptr ||
         d.m_overrideOrientation == nullptr))
        okay = false;
    else if (okay && !(d.m_overrideNulls && d.m_overrideWeight >= 1.0f))
        okay = d.m_targetNull != nullptr && d.m_upVectorNull != nullptr && d.m_orientationNull != nullptr;
    m_dataOkay = okay;
    return okay;
}

void bkAnimationIKController::Apply()
{
    if (m_dataOkay && m_playing)
        bkAnimationIK::DoIK(m_ikData);
}

void bkAnimationIKController::Update(float dt)
{
    if (!m_overrideWeightChanging)
        return;
    if (m_overrideWeightTimeLeft <= dt)
    {
        m_ikData.m_overrideWeight = m_overrideWeightTarget;
        m_overrideWeightTimeLeft = 0.0f;
        m_overrideWeightChanging = false;
    }
    else
    {
        m_overrideWeightTimeLeft -= dt;
        m_ikData.m_overrideWeight += m_overrideWeightRate * dt;
    }
}

void bkAnimationIKController::SetOverrideWeight(float weight)
{
    m_ikData.m_overrideWeight = weight;
    m_overrideWeightChanging = false;
    // Going from 1 to 0.5 brings the actor's nulls back into use; if one is missing, Apply stops
    // solving.
    EvaluateDataOkay();
}

// Null is allowed and makes DoIK fall back to the linear blend.
void bkAnimationIKController::SetOverrideVectorInterpolateFunction(bkIKVectorInterpolateFunction function)
{
    m_ikData.m_overrideInterpolate = function;
}

bool bkAnimationIKController::OverrideIKNulls(spSceneNode* target, spSceneNode* upVector,
                                              spSceneNode* orientation)
{
    if (target == nullptr || upVector == nullptr || orientation == nullptr)
        return false;
    m_ikData.m_overrideTarget = target;
    m_ikData.m_overrideUpVector = upVector;
    m_ikData.m_overrideOrientation = orientation;
    m_ikData.m_overrideNulls = true;
    m_ikData.m_overrideWeight = 1.0f;
    // Replaces a blend function set earlier, so a custom one has to be set after this call.
    m_ikData.m_overrideInterpolate = &LinearInterpolate;
    EvaluateDataOkay();
    return true;
}

void bkAnimationIKController::SetSubChildMode(int mode)
{
    if (mode < 0 || mode > 2)
        KSW_FATAL("Illegal subchild mode %d requested!", mode);
    m_ikData.m_subChildMode = mode;
}
