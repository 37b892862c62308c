#pragma once
// Procedural sources: game code moves one node of an actor (named like the source) directly. The
// controller holds a translation and a rotation that the game sets or accumulates; each apply
// writes them into the node, blended by the controller's weight, in the frame the source's modes
// choose:
//
//   mode  frame of the value               combination
//   0     -                                nothing written
//   1     the node's own axes              added to the node's current value
//   2     the node's parent                replaces it
//   3, 4  the actor                        added, replaces
//   5, 6  the scene at the actor's root    added, replaces
//   7 and above: nothing written.
//
// Data: "TranslationMode" int (the rotation mode is not stored).

#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationSource.h"

#include "support/ML_Quaternion.h"

#include <cstdint>

class spSceneNode;
struct bkAnimationActorNodeData;

class bkAnimationProcedural : public bkAnimationSource
{
public:
    enum TranslationMode : int32_t
    {
        translationOff = 0,
        translationAddLocal = 1,
        translationSetParent = 2,
        translationAddActor = 3,
        translationSetActor = 4,
        translationAddWorld = 5,
        translationSetWorld = 6,
    };
    enum RotationMode : int32_t
    {
        rotationOff = 0,
        rotationAddLocal = 1,
        rotationSetParent = 2,
        rotationAddActor = 3,
        rotationSetActor = 4,
        rotationAddWorld = 5,
        rotationSetWorld = 6,
    };

    // Both modes off.
    explicit bkAnimationProcedural(kswString name = kswString());

    void SetTranslationMode(TranslationMode mode) { m_translationMode = mode; }
    void SetRotationMode(RotationMode mode) { m_rotationMode = mode; }
    TranslationMode GetTranslationMode() const { return m_translationMode; }
    RotationMode GetRotationMode() const { return m_rotationMode; }

    void TransformCoordinates(const mlTransform&) override {}
    float GetLength() override { return 0.0f; }
    const kswString& GetSourceType() const override;
    int GetMemorySize() override;
    bkAnimationSource* Clone() const override;
    int GetAnimatedNodeNameCount() const override { return 1; }
    kswString GetAnimatedNodeName(int index) const override;
    bkAnimationController* GetController(bkAnimationActor* actor) override;
    void SerialiseData(hrSerialiser& s) override;

private:
    TranslationMode m_translationMode = translationOff;
    RotationMode m_rotationMode = rotationOff;
};

class bkAnimationProceduralFactory : public bkAnimationSourceFactory
{
public:
    bkAnimationSource* GetInstance() const override;
    const kswString& GetSourceName() const override;
};

// Not playing at first; priority 1.0, after the stream controllers of default priority.
class bkAnimationControllerProcedural : public bkAnimationController
{
public:
    bkAnimationControllerProcedural(bkAnimationActor* actor, bkAnimationProcedural* source);

    void SetTranslation(const mlVector3D& translation) { m_translation = translation; }
    void Add(const mlVector3D& translation);
    mlVector3D& GetTranslation() { return m_translation; }
    void SetRotation(const mlQuaternion& rotation) { m_rotation = rotation; }
    // The rotation turned further by q (q applied after it), normalised.
    void Add(const mlQuaternion& q);
    const mlQuaternion& GetRotation() const { return m_rotation; }

    // The weight tween while playing; there is no time.
    void Update(float dt) override;
    // The rest value of the parts whose mode is not off. Nothing without a node.
    void Reset() override;
    // Nothing unless playing, enabled, within both levels of detail, with a weight² ≥ 1e-6 and a node.
    void Apply() override;

private:
    void ApplyTranslation(spSceneNode* node, float weight) const;
    void ApplyRotation(spSceneNode* node, float weight) const;
    // The space of the actor (modes 3, 4) or its scene (5, 6); the actor without a scene.
    const spSceneNode* FrameNode(int mode) const;

    bkAnimationActorNodeData* m_nodeData;
    mlVector3D m_translation{0.0f, 0.0f, 0.0f};
    mlQuaternion m_rotation = mlQuaternionIdentity;
};
