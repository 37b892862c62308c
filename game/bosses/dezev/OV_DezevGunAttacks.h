#pragma once
// The Dezev's three gun attacks: attack one's fans of fire balls from the lead gun, the sideways
// strafe while the tentacles shoot, and the salute that starts the four tentacle guns together.

#include "game/bosses/dezev/OV_DezevSignatureAttacks.h"

class ovDezevFireyProjectileMuzzleControl;

// True when the player stands within 60 degrees either side of the Dezev creature's facing; no player
// or no creature counts as outside.
bool ovDezevPlayerInCone(ovActorDezev& actor);

class ovAttack_DezevOne : public ovAttackBase
{
public:
    enum State : int32_t
    {
        State_Charge,
        State_Fire,
        State_Pause,
        State_Idle,
    };
    static constexpr float c_chargeTime = 1.0f;
    static constexpr float c_volleyInterval = 1.0f;
    static constexpr int c_volleys = 5;
    static constexpr float c_fanHalfAngle = 1.0471976f;
    static constexpr float c_fanStep = 0.0436332f;

    explicit ovAttack_DezevOne(const ovAttack_DezevOneStaticData* staticData) : m_staticData(staticData) {}
    // Ends a held muzzle control.
    ~ovAttack_DezevOne() override;
    ovAttack_DezevOne(const ovAttack_DezevOne&) = delete;
    ovAttack_DezevOne& operator=(const ovAttack_DezevOne&) = delete;

    void Update(float dt) override;
    // Idle, the tentacles neutral, the muzzle control ended.
    void SnapStop() override;
    bool IsActive() override { return m_state != State_Idle; }
    bool IsMoving() override { return false; }
    bool Start() override;
    void Stop() override { SnapStop(); }

    // Whether the fan skips the direction under the pattern (set: the centre; clear: 10 to 20 degrees
    // each side).
    static bool InGap(float angle, bool centralPattern);

    const ovAttack_DezevOneStaticData* GetStaticData() const { return m_staticData; }
    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    bool GetPatternFlag() const { return m_pattern; }
    int32_t GetVolleys() const { return m_volleys; }
    float GetTimer() const { return m_timer; }
    ovDezevFireyProjectileMuzzleControl* GetMuzzleControl() const { return m_muzzle; }

private:
    void FireVolley();
    void EndMuzzle();

    const ovAttack_DezevOneStaticData* m_staticData;
    int32_t m_state = State_Idle;
    bool m_pattern = false;
    int32_t m_volleys = 0;
    float m_timer = 0.0f;
    ovDezevFireyProjectileMuzzleControl* m_muzzle = nullptr;
};

class ovAttack_SidewaysPattern : public ovAttackBase
{
public:
    static constexpr int32_t c_idle = 6;
    static constexpr float c_sideShotInterval = 0.2f;

    explicit ovAttack_SidewaysPattern(const ovAttack_SidewaysPatternStaticData* staticData)
        : m_staticData(staticData)
    {
    }

    void Update(float dt) override;
    void SnapStop() override { m_state = c_idle; }
    bool IsActive() override { return m_state != c_idle; }
    bool IsMoving() override { return IsActive(); }
    bool Start() override;
    void Stop() override { SnapStop(); }

    // Aims the tentacle ahead (0, 1 and any other) or 40 degrees out (2 left, 3 right); fires when asked.
    void Shoot(int tentacle, bool fire);

    const ovAttack_SidewaysPatternStaticData* GetStaticData() const { return m_staticData; }
    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    float GetTotalOffset() const { return m_totalOffset; }
    float GetVelocity() const { return m_velocity; }

private:
    void ShootForward();

    const ovAttack_SidewaysPatternStaticData* m_staticData;
    int32_t m_state = c_idle;
    float m_sinceShot = 0.0f;
    float m_totalOffset = 0.0f;
    float m_velocity = 0.0f;
    float m_shotTimer = 0.0f;
};

class ovAttack_MultiGunSalute : public ovAttackBase
{
public:
    enum State : int32_t
    {
        State_Start,
        State_Starting,
        State_Idle,
    };

    explicit ovAttack_MultiGunSalute(const ovAttack_MultiGunSaluteStaticData* staticData)
        : m_staticData(staticData)
    {
    }

    void Update(float dt) override;
    // Stops the listed attacks.
    void SnapStop() override;
    bool IsActive() override { return m_state != State_Idle; }
    bool IsMoving() override { return false; }
    // Refuses while active or while a listed attack is not ready.
    bool Start() override;
    void Stop() override { SnapStop(); }

    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }

private:
    const ovAttack_MultiGunSaluteStaticData* m_staticData;
    int32_t m_state = State_Idle;
};
