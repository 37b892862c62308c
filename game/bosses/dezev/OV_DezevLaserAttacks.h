#pragma once
// The Dezev's parallel laser: the two laser tentacles close to parallel beams, the gun tentacles sweep
// and shoot, then the Dezev charges with its saws out.

#include "game/bosses/dezev/OV_DezevSignatureAttacks.h"
#include "game/core/OV_CollisionManager.h"

class spMeshSurface;
class ovAttackWithCollision;

// Passes a collision node's contacts on to the attack that owns the node.
class ovAttackWithCollision_CollisionHandler : public ovCollisionNodeHandler
{
public:
    explicit ovAttackWithCollision_CollisionHandler(ovAttackWithCollision* owner) : m_owner(owner) {}
    ~ovAttackWithCollision_CollisionHandler() override = default;

    void HandleCollisionNormalisation_Internal(plxCollisionNode* node, const mlVector3D& direction) override;
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;

private:
    ovAttackWithCollision* m_owner;
};

// An attack that owns collision nodes and hears their contacts; the lasers ignore them.
class ovAttackWithCollision : public ovAttackBase
{
public:
    virtual void HandleCollisionNormalisation(plxCollisionNode*, const mlVector3D&) {}
    virtual void HandleObjectCollision(plxCollisionNode::ObjectCollisionData*) {}
    virtual void HandleWorldCollision(plxCollisionNode::WorldCollisionData*) {}
};

// Two beams of the Dezev's own swing in from 45 degrees out to 30 past each other and back.
class ovAttack_CrossingLaser : public ovAttackWithCollision
{
public:
    static constexpr int32_t c_idle = 9;
    static constexpr float c_openAngle = 0.7853982f;
    static constexpr float c_crossedAngle = -0.5235988f;
    // 12.5 degrees a second.
    static constexpr float c_swingSpeed = 0.2181662f;

    // The pivots under the actor's node, each with its beam and the beam's collision box.
    explicit ovAttack_CrossingLaser(const ovAttack_CrossingLaserStaticData* staticData);
    ~ovAttack_CrossingLaser() override;

    void Update(float dt) override;
    // Idle, beams hidden, their boxes out of the collision world.
    void SnapStop() override;
    bool IsActive() override { return m_state != c_idle; }
    bool IsMoving() override { return false; }
    bool Start() override;
    void Stop() override { SnapStop(); }

    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    float GetAngle() const { return m_angle; }
    spSceneNode* GetPivot(int beam) const { return m_pivots[beam]; }
    spMeshSurface* GetBeam(int beam) const { return m_beams[beam]; }
    plxCollisionNode* GetCollisionNode(int beam) const { return m_collisionNodes[beam]; }

private:
    void Orient();

    const ovAttack_CrossingLaserStaticData* m_staticData;
    int32_t m_state = c_idle;
    float m_timer = 0.0f;
    float m_angle = 0.0f;
    spSceneNode* m_pivots[2] = {};
    spMeshSurface* m_beams[2] = {};
    plxCollisionNode* m_collisionNodes[2] = {};
    ovAttackWithCollision_CollisionHandler* m_handlers[2] = {};
};

class ovAttack_ParallelLaser : public ovAttackWithCollision
{
public:
    static constexpr int32_t c_done = 24;
    static constexpr int32_t c_idle = 25;

    explicit ovAttack_ParallelLaser(const ovAttack_ParallelLaserStaticData* staticData) : m_staticData(staticData)
    {
    }

    void Update(float dt) override;
    // Idle, all four lasers off.
    void SnapStop() override;
    bool IsActive() override { return m_state != c_idle; }
    bool IsMoving() override { return false; }
    bool Start() override;
    void Stop() override { SnapStop(); }

    const ovAttack_ParallelLaserStaticData* GetStaticData() const { return m_staticData; }
    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    float GetTimer() const { return m_timer; }
    int32_t GetBursts() const { return m_bursts; }
    int32_t GetShootingTentacle() const { return m_shootingTentacle; }

private:
    // The reference node's transform applied to the point.
    mlVector3D Reference(const mlVector3D& point) const;
    // Sweeps the gun tentacles to the fraction of their range and shoots on the blast clock.
    void Sweep(float u, float dt);
    // Moves the laser heights of tentacles 2 and 3 over a second, then on to the next state.
    void Weave(float fromLeft, float fromRight, float toLeft, float toRight, float dt, int32_t next);

    const ovAttack_ParallelLaserStaticData* m_staticData;
    int32_t m_state = c_idle;
    int32_t m_shots = 0;
    int32_t m_bursts = 0;
    int32_t m_heightIndex = 0;
    int32_t m_shootingTentacle = 0;
    float m_timer = 0.0f;
    float m_shotTimer = 0.0f;
};
