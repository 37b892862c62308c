#pragma once
// A creature that counts the contacts handed to it and writes them into the log it shares with its
// body when it has one. It stands where the test places it, else where the creature base says, and
// borrows bodies of the actor name it is given.

#include "tests/game/support/OV_EventLog.h"

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureSystem.h"

#include <initializer_list>

namespace ovTest
{

class RecordingCreature : public ovCreatureBase
{
public:
    explicit RecordingCreature(EventLog* log = nullptr, const char* actorName = "X")
        : ovCreatureBase(nullptr), m_log(log), m_actorName(actorName)
    {
    }

    // From now on the creature stands at the point, whatever its body says.
    void PlaceAt(const mlVector3D& at)
    {
        m_placed = true;
        m_at = at;
    }
    mlVector3D GetPosition() const override { return m_placed ? m_at : ovCreatureBase::GetPosition(); }
    const kswString& GetActorName() const override { return m_actorName; }
    // From now on the creature answers the body as its own without borrowing it (the test keeps it;
    // null: its own again).
    void UseBody(ovActorBase* body) { m_usedBody = body; }
    ovActorBase* GetActor() const override { return m_usedBody != nullptr ? m_usedBody : ovCreatureBase::GetActor(); }
    spSceneNode* GetNode() const override
    {
        return m_usedBody != nullptr ? m_usedBody->GetNode() : ovCreatureBase::GetNode();
    }
    // From now on the creature offers these target points (at most c_maxTargets), whatever its body says.
    static constexpr int c_maxTargets = 8;
    void SetTargetPoints(std::initializer_list<mlVector3D> points)
    {
        m_targetCount = 0;
        m_droppedTargets = 0;
        for (const mlVector3D& point : points)
            if (m_targetCount < c_maxTargets)
                m_targets[m_targetCount++] = point;
        m_targetsSet = true;
    }
    int GetTargetPositionCount() const override
    {
        return m_targetsSet ? m_targetCount : ovCreatureBase::GetTargetPositionCount();
    }
    bool GetTargetPosition(int index, mlVector3D& out) const override
    {
        if (!m_targetsSet)
            return ovCreatureBase::GetTargetPosition(index, out);
        if (index < 0 || index >= m_targetCount || (m_droppedTargets & (1u << index)) != 0)
            return false;
        out = m_targets[index];
        return true;
    }
    // The point is no longer offered (a part shot off), though the count stays.
    void DropTargetPoint(int index) { m_droppedTargets |= 1u << index; }

    // From now on the creature answers these, whatever its body says.
    void SetHealth(float current, float maximum)
    {
        SetHealth(current);
        m_maxHealthSet = true;
        m_maxHealth = maximum;
    }
    void SetHealth(float current)
    {
        m_healthSet = true;
        m_health = current;
    }
    float GetCurrentHealth() const override { return m_healthSet ? m_health : ovCreatureBase::GetCurrentHealth(); }
    // From now on the creature answers this top speed, whatever its body says.
    void SetMaxVelocity(float speed)
    {
        m_maxVelocitySet = true;
        m_maxVelocity = speed;
    }
    float GetMaxVelocity() const override
    {
        return m_maxVelocitySet ? m_maxVelocity : ovCreatureBase::GetMaxVelocity();
    }
    float GetMaxHealth() const override { return m_maxHealthSet ? m_maxHealth : ovCreatureBase::GetMaxHealth(); }
    void SetTargetable(bool validTarget, bool onRadar)
    {
        m_targetableSet = true;
        m_validTarget = validTarget;
        m_onRadar = onRadar;
    }
    // From now on the creature is a target with the health (its unique id set), whatever its body says.
    void MakeTarget(float health, int32_t uid = 1)
    {
        m_isTarget = true;
        SetHealth(health);
        SetUID(uid);
    }
    // Out of the creature system's active list (which keeps it while the system is not up) and dead.
    void TakeOutOfPlay()
    {
        ovCreatureSystem::RemoveFromActiveList(this, false);
        SetStatus(StatusDead, false);
    }
    bool ValidTarget() const override
    {
        if (m_targetableSet)
            return m_validTarget;
        return m_isTarget || ovCreatureBase::ValidTarget();
    }
    bool AppearsOnRadar() const override { return m_targetableSet ? m_onRadar : ovCreatureBase::AppearsOnRadar(); }

    // Contacts handed to the creature, of every kind.
    int m_contacts = 0;

protected:
    void DoHandleCollisionNormalisation(plxCollisionNode*, const mlVector3D&) override
    {
        Record("creature normalisation");
    }
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData*) override
    {
        Record("creature object");
    }
    void DoHandleWorldCollision(plxCollisionNode::WorldCollisionData*) override { Record("creature world"); }

private:
    void Record(std::string_view what)
    {
        ++m_contacts;
        if (m_log != nullptr)
            m_log->push_back(what);
    }

    EventLog* m_log;
    kswString m_actorName;
    bool m_placed = false;
    ovActorBase* m_usedBody = nullptr;
    mlVector3D m_at{0.0f, 0.0f, 0.0f};
    bool m_targetsSet = false;
    bool m_healthSet = false;
    float m_health = 0.0f;
    bool m_maxHealthSet = false;
    bool m_maxVelocitySet = false;
    float m_maxVelocity = 0.0f;
    float m_maxHealth = 0.0f;
    bool m_targetableSet = false;
    bool m_validTarget = true;
    bool m_onRadar = true;
    bool m_isTarget = false;
    int m_targetCount = 0;
    uint32_t m_droppedTargets = 0;
    mlVector3D m_targets[c_maxTargets];
};

} // namespace ovTest
