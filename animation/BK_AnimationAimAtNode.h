#pragma once
// Aim-at-node sources: one node of an actor turns so that its X axis points at a target node, on
// top of its animated pose. The target is an actor node named in the data ("NULL": none) or any
// scene node the game hands in.
//
// Data: the aim node's name and the target node's name, each a string and a line end.

#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationSource.h"

class spSceneNode;
struct bkAnimationActorNodeData;

class bkAnimationAimAtNode : public bkAnimationSource
{
public:
    bkAnimationAimAtNode() = default;

    void TransformCoordinates(const mlTransform&) override {}
    float GetLength() override { return 0.0f; }
    const kswString& GetSourceType() const override;
    int GetMemorySize() override { return 0; }
    bkAnimationSource* Clone() const override;
    int GetAnimatedNodeNameCount() const override { return 2; }
    kswString GetAnimatedNodeName(int index) const override;
    bkAnimationController* GetController(bkAnimationActor* actor) override;
    void SerialiseData(hrSerialiser& s) override;

    void SetAimNodeName(const kswString& name) { m_aimNodeName = name; }
    void SetTargetNodeName(const kswString& name) { m_targetNodeName = name; }

private:
    kswString m_aimNodeName;
    kswString m_targetNodeName;
};

class bkAnimationAimAtNodeFactory : public bkAnimationSourceFactory
{
public:
    bkAnimationSource* GetInstance() const override;
    const kswString& GetSourceName() const override;
};

// Plays from creation at priority 1.0; the aim is all or nothing (no weight, levels of detail or
// disabled flag).
class bkAnimationAimAtNodeController : public bkAnimationController
{
public:
    bkAnimationAimAtNodeController(bkAnimationActor* actor, bkAnimationAimAtNode* source);

    // Not owned; null stops the aiming.
    void SetAimAtTargetNode(spSceneNode* target) { m_targetNode = target; }
    spSceneNode* GetAimAtTargetNode() const { return m_targetNode; }
    bkAnimationAimAtNode* GetAimSource() const { return m_aimSource; }

    void Update(float) override {}
    // The rest rotation of the aim node; nothing without one.
    void Reset() override;
    // Turns the aim node's X axis towards the target, unless the target sits on it.
    void Apply() override;

private:
    bkAnimationActorNodeData* m_nodeData = nullptr;
    spSceneNode* m_targetNode = nullptr;
    bkAnimationAimAtNode* m_aimSource;
};
