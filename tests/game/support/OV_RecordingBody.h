/*
 * Keeps a log of lifecycle, activation and collision calls in the order they arrive, so a test can
 * check the sequence across the body and its creature. Queries, Update and SetHealth leave no
 * entry. The pose and creature come from Initialise, while the node and helper pointers are public
 * fields set directly.
 */
#pragma once
// A creature's body that writes what is asked of it into the log it shares with its creature: it
// stands where Initialise puts it, shows the node and height helper the test gives it, and answers
// fixed health (7 of 9) and three target positions.

#include "tests/game/support/OV_EventLog.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/creatures/OV_CreatureBase.h"

namespace ovTest
{

class RecordingBody : public ovActorBase
{
public:
    // The log must not be null and must outlive the body, since the logging methods use it
    // unchecked.
    explicit RecordingBody(EventLog* log) : m_log(log) {}

    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override
    {
        m_log->push_back("body Initialise");
        m_position = position;
        m_orientation = orientation;
        m_creature = creature;
    }
    void Uninitialise() override
    {
        m_log->push_back("body Uninitialise");
        // Only the creature link is dropped; the last pose and the node pointers stay readable.
        m_creature = nullptr;
    }
    void Update(float) override {}
    float GetHealth() const override { return 7.0f; }
    // Ignored, so health stays at 7 and IsDead stays false whatever damage is applied.
    void SetHealth(float) override {}
    float GetMaxHealth() const override { return 9.0f; }
    bool IsDead() const override { return false; }
    ovCreatureBase* GetCreature() override { return m_creature; }
    void SetActive(bool active) override
    {
        m_log->push_back(active ? "body SetActive 1" : "body SetActive 0");
    }
    mlVector3D GetPosition() override { return m_position; }
    mlQuaternion GetOrientation() override { return m_orientation; }
    // Built from the stored pose, not from m_node, so moving the node does not move the body.
    mlTransform GetTransform() override { return mlTransform(m_orientation, m_position, 1.0f); }
    spSceneNode* GetNode() override { return m_node; }
    bkAnimationActor* GetActor() override { return nullptr; }
    ovSceneNodeHeightMapHelper* GetHeightMapHelper() override { return m_helper; }
    plxCollisionNode* GetCollisionNode() const override { return m_collisionNode; }
    bool ValidTarget() const override { return true; }
    int GetTargetPositionCount() override { return 3; }
    bool GetTargetPosition(int index, mlVector3D& out) override
    {
        // The index becomes x, so 2 gives (2, 0, 0); it is not checked against the count, and 5
        // also succeeds.
        out = mlVector3D(static_cast<float>(index), 0.0f, 0.0f);
        return true;
    }

    // The contact handlers only log and do not pass the contact on to m_creature.
    void DoHandleCollisionNormalisation(plxCollisionNode*, const mlVector3D&) override
    {
        m_log->push_back("body normalisation");
    }
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData*) override
    {
        m_log->push_back("body object");
    }
    void DoHandleWorldCollision(plxCollisionNode::WorldCollisionData*) override
    {
        m_log->push_back("body world");
    }

    EventLog* m_log;
    ovCreatureBase* m_creature = nullptr;
    // Not owned: the body never deletes these pointers, and they stay null until set.
    spSceneNode* m_node = nullptr;
    plxCollisionNode* m_collisionNode = nullptr;
    ovSceneNodeHeightMapHelper* m_helper = nullptr;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlQuaternion m_orientation = mlQuaternionIdentity;
};

} // namespace ovTest
