#pragma once
// Orientation channels: a quaternion spline (scalar part first) or a packed-quaternion spline
// turns one node. "bkAnimationOrientation" stacks its rotation on the node's current orientation
// (the rest pose written by the resets, then lower-priority controllers); the absolute kind
// "bkAnimationAbsoluteOrientation" sets the orientation outright and never resets it.
//
// A packed spline counts time in tenths of a second: it is evaluated at ten times the animation
// time, and its length is a tenth of its last key time. With both splines the packed one plays and
// the quaternion one gives the length.
//
// Data (versions 1 to 4; written as 4):
//   1: a quaternion spline block
//   2: a three-component spline block, converted to a Cubic quaternion spline
//   3: "Has 3D spline:\t" bool line end, "Has 4D spline:\t" bool line end, then the blocks flagged;
//      a quaternion block replaces a converted one
//   4: "Has 4D spline:\t" bool line end, "Has Packed spline:\t" bool line end, then the blocks flagged

#include "animation/BK_AnimationChannel.h"
#include "animation/BK_PackedQuaternion.h"

class mlVector4D;

class bkAnimationRotation : public bkAnimationChannel
{
    SP_DECLARE_TYPE(bkAnimationRotation)

public:
    ~bkAnimationRotation() override;
    float GetLength() const override;
    void ApplyToNode(InstanceData* instance, float time, float weight) override;
    void ResetNode(InstanceData* instance) override;
    void TransformCoordinates(const mlTransform& transform) override;
    int GetMemorySize() const override;
    const kswString& GetChannelType() const override;
    void CloneData(bkAnimationChannel* target) const override;
    // A channel already packed: false, unchanged. A quaternion spline within the rotation tolerance
    // of the identity (−1, 0, 0, 0): true, unchanged. Otherwise the spline reduced and, when its packed
    // form (or that of the unreduced spline) stays within the tolerance, packed; false.
    bool Reduce(const bkAnimationStream_ReductionParameters& parameters) override;
    void SerialiseData(hrSerialiser& s, int version) override;
    int GetCodeVersion() const override { return 4; }
    int GetOldestSupportedVersion() const override { return 1; }
    InstanceData* GetInstanceData(bkAnimationActorNodeData* nodeData, InstanceData* existing) override;

    // Each takes ownership of the spline, deleting the one it replaces.
    void SetSpline4D(bkAnimationSpline<mlVector4D>* spline);
    void SetPackedSpline(bkAnimationSpline<bkPackedQuaternion>* spline);
    bkAnimationSpline<mlVector4D>* GetSpline4D() const { return m_spline4D; }
    bkAnimationSpline<bkPackedQuaternion>* GetPackedSpline() const { return m_packedSpline; }

protected:
    // The normalised rotation at the time, faded from the identity by the weight; false without a
    // spline.
    bool Evaluate(InstanceData* instance, float time, float weight, mlQuaternion& out);

private:
    bkAnimationSpline<mlVector4D>* m_spline4D = nullptr;
    bkAnimationSpline<bkPackedQuaternion>* m_packedSpline = nullptr;
};

class bkAnimationAbsoluteRotation : public bkAnimationRotation
{
    SP_DECLARE_TYPE(bkAnimationAbsoluteRotation)

public:
    void ApplyToNode(InstanceData* instance, float time, float weight) override;
    // Nothing: the written orientation stays.
    void ResetNode(InstanceData* instance) override;
    const kswString& GetChannelType() const override;
};
