#pragma once
// The Dezev's parallel laser: the two laser tentacles close to parallel beams, the gun tentacles sweep
// and shoot, then the Dezev charges with its saws out.

#include "game/bosses/dezev/OV_DezevSignatureAttacks.h"

class ovAttack_ParallelLaser : public ovAttackBase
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

private:
    // The reference node's transform applied to the point.
    mlVector3D Reference(const mlVector3D& point) const;
    // Sweeps the gun tentacles to the fraction of their range and shoots on the blast clock.
    void Sweep(float u, float dt);

    const ovAttack_ParallelLaserStaticData* m_staticData;
    int32_t m_state = c_idle;
    int32_t m_shots = 0;
    int32_t m_bursts = 0;
    int32_t m_heightIndex = 0;
    int32_t m_shootingTentacle = 0;
    float m_timer = 0.0f;
    float m_shotTimer = 0.0f;
};
