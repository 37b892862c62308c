/*
 * Turns one node by a keyed rotation held as a quaternion spline, a packed spline or both, and
 * converts, reduces, stores and loads those splines. Evaluate is the shared core: it samples a
 * spline, normalises the result and fades it by weight, and the two ApplyToNode versions differ
 * only in how they write that to the node. The channel owns its splines, while the key index cache
 * lives in the instance data and is passed in and out around each sample. Reduce may swap the
 * quaternion spline for a packed one, after which times are scaled by ten.
 */
#include "animation/BK_AnimationRotation.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationSplines.h"
#include "animation/BK_ChannelHelpers.h"
#include "animation/BK_SplineReduction.h"
#include "animation/BK_SplineTransforms.h"

#include "files/HR_Serialiser.h"
#include "support/ML_Scalar.h"

using bkChannelHelpers::CloneOf;
using bkChannelHelpers::SerialiseFlag;

namespace
{

// The factories below take these strings in their constructors. Static objects in one file are
// initialised in order of declaration, so the names must stay above them.
const kswString c_rotationName("bkAnimationOrientation");
const kswString c_absoluteRotationName("bkAnimationAbsoluteOrientation");

const bkAnimationChannelKindFactory<bkAnimationRotation> bkAnimationRotationFactoryInstance(c_rotationName);
const bkAnimationChannelKindFactory<bkAnimationAbsoluteRotation>
    bkAnimationAbsoluteRotationFactoryInstance(c_absoluteRotationName);

bkAnimationSpline<mlVector4D>* LoadConverted(hrSerialiser& s)
{
    // The three-component spline is only an intermediate and is freed here; the caller owns the
    // converted one.
    bkAnimationSpline<mlVector3D>* points = bkAnimationSpline<mlVector3D>::LoadSpline(s);
    bkAnimationSpline<mlVector4D>* converted = bkConvert3DTo4DSpline(points);
    delete points;
    return converted;
}

} // namespace

bkAnimationRotation::~bkAnimationRotation()
{
    delete m_spline4D;
    delete m_packedSpline;
}

void bkAnimationRotation::SetSpline4D(bkAnimationSpline<mlVector4D>* spline)
{
    // The old spline is freed before the new one is stored, so the argument must not be the spline
    // already held. Null just clears the slot.
    delete m_spline4D;
    m_spline4D = spline;
}

void bkAnimationRotation::SetPackedSpline(bkAnimationSpline<bkPackedQuaternion>* spline)
{
    delete m_packedSpline;
    m_packedSpline = spline;
}

float bkAnimationRotation::GetLength() const
{
    if (m_spline4D != nullptr)
        return m_spline4D->GetLength();
    // Packed key times are in tenths of a second: a last key at 25 gives a length of 2.5 s.
    if (m_packedSpline != nullptr)
        return 0.1f * m_packedSpline->GetLength();
    return 0.0f;
}

bool bkAnimationRotation::Evaluate(InstanceData* instance, float time, float weight, mlQuaternion& out)
{
    if (m_packedSpline != nullptr)
    {
        bkPackedQuaternion scratch;
        // The spline keeps one key index cache, so the instance's own is put in before sampling
        // and taken back afterwards. Without this, instances at different times would disturb each
        // other's key search.
        m_packedSpline->SetKeyIndexCache(instance->m_keyIndexCache);
        m_packedSpline->GetData(scratch, 10.0f * time);
        instance->m_keyIndexCache = m_packedSpline->GetKeyIndexCache();
        // The packed spline delivers its sample through bkGlobalQuaternion; scratch only fills the
        // parameter. It must be copied before another packed sample is taken.
        out = bkGlobalQuaternion;
    }
    else if (m_spline4D != nullptr)
    {
        mlVector4D value(1.0f, 0.0f, 0.0f, 0.0f);
        m_spline4D->SetKeyIndexCache(instance->m_keyIndexCache);
        m_spline4D->GetData(value, time);
        instance->m_keyIndexCache = m_spline4D->GetKeyIndexCache();
        out = mlQuaternion(value.x, value.y, value.z, value.w);
    }
    else
    {
        return false;
    }
    out.Normalise();
    // Full weight skips the interpolation. At weight 0.5 a turn of 90° becomes one of 45°.
    if (weight != 1.0f)
        out = mlQuaternionInterpolateFromIdentity(weight, out);
    return true;
}

void bkAnimationRotation::ApplyToNode(InstanceData* instance, float time, float weight)
{
    mlQuaternion q;
    if (!Evaluate(instance, time, weight, q))
        return;
    spSceneNode* node = instance->m_nodeData->m_node;
    // The product builds on the current orientation, so applying twice without a reset in between
    // turns the node twice. The order of the factors matters, as quaternion products do not
    // commute.
    node->SetOrientation(q * node->GetOrientation());
}

void bkAnimationRotation::ResetNode(InstanceData* instance)
{
    instance->m_nodeData->ResetRotation();
}

void bkAnimationRotation::TransformCoordinates(const mlTransform& transform)
{
    if (m_spline4D != nullptr)
        TransformRotationSpline(m_spline4D, transform);
    if (m_packedSpline != nullptr)
        TransformRotationSpline(m_packedSpline, transform);
}

int bkAnimationRotation::GetMemorySize() const
{
    int size = static_cast<int>(m_name.size()) + 20;
    if (m_spline4D != nullptr)
        size += m_spline4D->GetMemorySize();
    if (m_packedSpline != nullptr)
        size += m_packedSpline->GetMemorySize();
    return size;
}

const kswString& bkAnimationRotation::GetChannelType() const
{
    return c_rotationName;
}

void bkAnimationRotation::CloneData(bkAnimationChannel* target) const
{
    // The target must be a bkAnimationRotation or derived from it, because the cast is unchecked.
    // The absolute kind adds no fields and so needs no version of its own.
    bkAnimationChannel::CloneData(target);
    bkAnimationRotation* copy = static_cast<bkAnimationRotation*>(target);
    copy->SetSpline4D(CloneOf(m_spline4D));
    copy->SetPackedSpline(CloneOf(m_packedSpline));
}

namespace
{

// The largest distance between the reference and the packed spline (evaluated at ten times the time),
// sampled from the reference's length back to 0 at 1/300 s.
float PackedError(bkAnimationSpline<mlVector4D>* reference, bkAnimationSpline<bkPackedQuaternion>* packed)
{
    const float length = reference->GetLength();
    // The negated test also catches a NaN length. The huge error returned makes Reduce refuse the
    // packed form, and the upper bound keeps the sampling loop finite.
    if (!(length >= 0.0f && length < 1.0e5f))
        return 3.4028235e38f;
    constexpr float c_step = 1.0f / 300.0f;
    float error = 0.0f;
    bkPackedQuaternion scratch;
    for (int i = 0;; ++i)
    {
        // Each time is computed from the index in double, so rounding errors do not build up over
        // a long spline.
        const float t = static_cast<float>(static_cast<double>(length) - static_cast<double>(i) * c_step);
        if (!(t >= 0.0f))
            break;
        mlVector4D q(0.0f, 0.0f, 0.0f, 0.0f);
        reference->GetData(q, t);
        packed->GetData(scratch, 10.0f * t);
        // The components are reordered to put the scalar first, as in the reference spline; d * d
        // is the dot product.
        const mlVector4D d = q - mlVector4D(bkGlobalQuaternion.w, bkGlobalQuaternion.x, bkGlobalQuaternion.y,
                                            bkGlobalQuaternion.z);
        const float distance = mlSqrt(d * d);
        if (distance > error)
            error = distance;
    }
    return error;
}

} // namespace

bool bkAnimationRotation::Reduce(const bkAnimationStream_ReductionParameters& parameters)
{
    if (m_packedSpline != nullptr || m_spline4D == nullptr)
        return false;
    // A quaternion holds the sine and cosine of half the rotation angle, hence the halving before
    // the change from degrees to radians. The tolerance q is the straight distance between the
    // identity and a quaternion turned by that half angle: 1° gives about 0.0087.
    const float a = mlAngleNormalise(parameters.m_rotationTolerance / 2.0f * 0.017453292f);
    const float sine = mlSinFast(a);
    const float cosine = mlCosFast(a);
    const float q = mlSqrt(sine * sine + (1.0f - cosine) * (1.0f - cosine));
    if (m_spline4D->IsIdentity(mlVector4D(-1.0f, 0.0f, 0.0f, 0.0f), q))
        return true;
    if (parameters.m_rotationTolerance <= 0.0f)
        return false;
    // The reduction works on the member itself, so the untouched copy is kept to measure the
    // packed error against and as a second source for packing.
    bkAnimationSpline<mlVector4D>* reference = m_spline4D->Clone();
    if (parameters.m_linearOnly)
        ReduceToLinear(&m_spline4D, q, c_bkReductionStep);
    else
        ReduceSpline(&m_spline4D, q, c_bkReductionStep);
    bkAnimationSpline<bkPackedQuaternion>* packed = packSpline(m_spline4D);
    // If packing the reduced spline loses too much, the unreduced one is tried. That result is
    // kept only if it is no larger than the reduced quaternion spline and within q; otherwise the
    // reduced quaternion spline stays. Writing the test as !(error < q) also rejects a NaN error.
    if (packed != nullptr && !(PackedError(reference, packed) < q))
    {
        delete packed;
        packed = packSpline(reference);
        if (packed != nullptr &&
            (packed->GetMemorySize() > m_spline4D->GetMemorySize() || !(PackedError(reference, packed) < q)))
        {
            delete packed;
            packed = nullptr;
        }
    }
    if (packed != nullptr)
    {
        // The guard at the top ensured that no packed spline was held, so the plain assignment
        // leaks nothing.
        SetSpline4D(nullptr);
        m_packedSpline = packed;
    }
    delete reference;
    return false;
}

void bkAnimationRotation::SerialiseData(hrSerialiser& s, int version)
{
    if (!s.Input())
    {
        SerialiseFlag(s, "Has 4D spline:\t", m_spline4D != nullptr);
        SerialiseFlag(s, "Has Packed spline:\t", m_packedSpline != nullptr);
        if (m_spline4D != nullptr)
            m_spline4D->Serialise(s);
        if (m_packedSpline != nullptr)
            m_packedSpline->Serialise(s);
        return;
    }
    // Both slots are emptied first because most cases below assign the members directly, without
    // freeing anything.
    SetSpline4D(nullptr);
    SetPackedSpline(nullptr);
    switch (version)
    {
    case 1:
        m_spline4D = bkAnimationSpline<mlVector4D>::LoadSpline(s);
        break;
    case 2:
        m_spline4D = LoadConverted(s);
        break;
    case 3:
    {
        const bool has3D = SerialiseFlag(s, "Has 3D spline:\t", false);
        const bool has4D = SerialiseFlag(s, "Has 4D spline:\t", false);
        if (has3D)
            m_spline4D = LoadConverted(s);
        // This goes through the setter because a converted spline may already be in the slot and
        // must be freed.
        if (has4D)
            SetSpline4D(bkAnimationSpline<mlVector4D>::LoadSpline(s));
        break;
    }
    default:
    {
        const bool has4D = SerialiseFlag(s, "Has 4D spline:\t", false);
        const bool hasPacked = SerialiseFlag(s, "Has Packed spline:\t", false);
        if (has4D)
            m_spline4D = bkAnimationSpline<mlVector4D>::LoadSpline(s);
        if (hasPacked)
            m_packedSpline = bkAnimationSpline<bkPackedQuaternion>::LoadSpline(s);
        break;
    }
    }
}

bkAnimationChannel::InstanceData* bkAnimationRotation::GetInstanceData(bkAnimationActorNodeData* nodeData,
                                                                       InstanceData* existing)
{
    // The absolute kind inherits this and so sets the flag as well, although its own ResetNode
    // does nothing.
    nodeData->m_channelFlags |= bkChannelFlag_Rotation;
    return bkAnimationChannel::GetInstanceData(nodeData, existing);
}

// Absolute rotation.

void bkAnimationAbsoluteRotation::ApplyToNode(InstanceData* instance, float time, float weight)
{
    // The weight fades from the identity, not from the node's current orientation: a 90° key at
    // weight 0.5 sets the node to 45° whatever it held before.
    mlQuaternion q;
    if (Evaluate(instance, time, weight, q))
        instance->m_nodeData->m_node->SetOrientation(q);
}

void bkAnimationAbsoluteRotation::ResetNode(InstanceData*) {}

const kswString& bkAnimationAbsoluteRotation::GetChannelType() const
{
    return c_absoluteRotationName;
}
