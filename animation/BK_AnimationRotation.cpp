#include "animation/BK_AnimationRotation.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationSplines.h"
#include "animation/BK_SplineTransforms.h"

#include "files/HR_Serialiser.h"

namespace
{

const kswString c_rotationName("bkAnimationOrientation");
const kswString c_absoluteRotationName("bkAnimationAbsoluteOrientation");

const bkAnimationChannelKindFactory<bkAnimationRotation> bkAnimationRotationFactoryInstance(c_rotationName);
const bkAnimationChannelKindFactory<bkAnimationAbsoluteRotation>
    bkAnimationAbsoluteRotationFactoryInstance(c_absoluteRotationName);

bool SerialiseFlag(hrSerialiser& s, const char* label, bool value)
{
    s.TextFormatting(label);
    s.Serialise(value);
    s.TextNewLine();
    return value;
}

template <typename T>
bkAnimationSpline<T>* CloneOf(const bkAnimationSpline<T>* spline)
{
    return spline != nullptr ? spline->Clone() : nullptr;
}

bkAnimationSpline<mlVector4D>* LoadConverted(hrSerialiser& s)
{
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
    if (m_packedSpline != nullptr)
        return 0.1f * m_packedSpline->GetLength();
    return 0.0f;
}

bool bkAnimationRotation::Evaluate(InstanceData* instance, float time, float weight, mlQuaternion& out)
{
    if (m_packedSpline != nullptr)
    {
        bkPackedQuaternion scratch;
        m_packedSpline->SetKeyIndexCache(instance->m_keyIndexCache);
        m_packedSpline->GetData(scratch, 10.0f * time);
        instance->m_keyIndexCache = m_packedSpline->GetKeyIndexCache();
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
    bkAnimationChannel::CloneData(target);
    bkAnimationRotation* copy = static_cast<bkAnimationRotation*>(target);
    copy->SetSpline4D(CloneOf(m_spline4D));
    copy->SetPackedSpline(CloneOf(m_packedSpline));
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
    nodeData->m_channelFlags |= bkChannelFlag_Rotation;
    return bkAnimationChannel::GetInstanceData(nodeData, existing);
}

// Absolute rotation.

void bkAnimationAbsoluteRotation::ApplyToNode(InstanceData* instance, float time, float weight)
{
    mlQuaternion q;
    if (Evaluate(instance, time, weight, q))
        instance->m_nodeData->m_node->SetOrientation(q);
}

void bkAnimationAbsoluteRotation::ResetNode(InstanceData*) {}

const kswString& bkAnimationAbsoluteRotation::GetChannelType() const
{
    return c_absoluteRotationName;
}
