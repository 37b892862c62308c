#pragma once
// Two-bone inverse kinematics: the upper joint A, lower joint B and end E of an actor's limb are
// turned so that E reaches the target null, bending on the side the up-vector null gives; E can
// take the orientation null's orientation. The game may put three nodes of its own in place of the
// actor's nulls and fade between the two sets with the override weight.
//
// The solver works in A's local frame with the limb's rest set-up: the bones lie in A's X–Z plane
// and the knee bends about Y. Bone lengths are measured when the controller is made.
//
// Data: the six node names (upper, lower, end, target, up vector, orientation), each a string and a
// line end.

#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationSource.h"

#include "support/ML_Vector.h"

class spSceneNode;

using bkIKVectorInterpolateFunction = mlVector3D (*)(float t, const mlVector3D& a, const mlVector3D& b);

class bkAnimationIK : public bkAnimationSource
{
public:
    static constexpr int c_nodeNameCount = 6;

    // The solver's input.
    struct bkIKData
    {
        spSceneNode* m_root = nullptr;
        spSceneNode* m_upper = nullptr;
        spSceneNode* m_lower = nullptr;
        spSceneNode* m_end = nullptr;
        spSceneNode* m_targetNull = nullptr;
        spSceneNode* m_upVectorNull = nullptr;
        spSceneNode* m_orientationNull = nullptr;
        float m_upperLength = 0.0f;
        float m_lowerLength = 0.0f;
        spSceneNode* m_overrideTarget = nullptr;
        spSceneNode* m_overrideUpVector = nullptr;
        spSceneNode* m_overrideOrientation = nullptr;
        // 0: the actor's nulls, 1: the override nulls, between: blended.
        float m_overrideWeight = 0.0f;
        bkIKVectorInterpolateFunction m_overrideInterpolate = nullptr;
        // 0: E takes the orientation null's orientation; 1: E's rotation is reset; 2: E is left alone.
        int m_subChildMode = 0;
        bool m_overrideNulls = false;
        bool m_inverseUVC = false;
    };

    // Seven empty names.
    bkAnimationIK() = default;

    void TransformCoordinates(const mlTransform&) override {}
    float GetLength() override { return 0.0f; }
    const kswString& GetSourceType() const override;
    int GetMemorySize() override { return 0; }
    bkAnimationSource* Clone() const override;
    int GetAnimatedNodeNameCount() const override { return c_nodeNameCount; }
    kswString GetAnimatedNodeName(int index) const override;
    bkAnimationController* GetController(bkAnimationActor* actor) override;
    void SerialiseData(hrSerialiser& s) override;

    void SetNodeName(int index, const kswString& name) { m_nodeNames[index] = name; }

    // Solves the limb and writes the rotations of A, B and (by the sub-child mode) E.
    static void DoIK(const bkIKData& data);
    // Whether the limb as it stands bends on the far side of the up vector.
    static bool AutoDetectInverseUVC(const bkIKData& data);

private:
    // Upper, lower, end, target, up vector, orientation.
    kswString m_nodeNames[c_nodeNameCount];
};

class bkAnimationIKFactory : public bkAnimationSourceFactory
{
public:
    bkAnimationSource* GetInstance() const override;
    const kswString& GetSourceName() const override;
};

// (cos φ/2, sin φ/2) of the unit vector (cos φ, sin φ).
mlVector2D HalveSpinVectorAngle(float x, float y);

// Plays from creation at priority 1.0. Weight, levels of detail and the disabled flag are not used.
class bkAnimationIKController : public bkAnimationController
{
public:
    bkAnimationIKController(bkAnimationActor* actor, bkAnimationIK* source);

    // Solves when the data is complete and the controller plays.
    void Apply() override;
    // Only a timed override-weight change; there is no time and no weight tween.
    void Update(float dt) override;

    // Ends any timed change and re-checks the data for the new weight.
    void SetOverrideWeight(float weight);
    void SetOverrideVectorInterpolateFunction(bkIKVectorInterpolateFunction function);
    // Uses the three nodes in place of the actor's nulls at weight 1 with a linear blend; false,
    // changing nothing, when any is null.
    bool OverrideIKNulls(spSceneNode* target, spSceneNode* upVector, spSceneNode* orientation);
    // 0, 1 or 2; any other value is a fatal error.
    void SetSubChildMode(int mode);
    void SetApplySubChildOrientation(bool apply) { m_ikData.m_subChildMode = apply ? 0 : 2; }
    void SetInverseUVC(bool inverse) { m_ikData.m_inverseUVC = inverse; }
    // Whether the chain and the nulls in use exist and both bones have a length.
    bool EvaluateDataOkay();

    bool IsDataOkay() const { return m_dataOkay; }
    const bkAnimationIK::bkIKData& GetIKData() const { return m_ikData; }
    bkAnimationIK* GetIKSource() const { return m_ikSource; }

private:
    float m_overrideWeightRate = 0.0f;
    float m_overrideWeightTarget = 0.0f;
    float m_overrideWeightTimeLeft = 0.0f;
    bool m_overrideWeightChanging = false;
    bkAnimationIK::bkIKData m_ikData;
    bkAnimationIK* m_ikSource;
    bool m_dataOkay = false;
};
