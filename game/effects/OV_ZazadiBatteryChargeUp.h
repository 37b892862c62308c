#pragma once
// The Zazadi arena's battery charging up, started by the boss as it changes stage: the small
// sequence (eight charge models charging, shooting bolts for six seconds and discharging) and the big
// one (bolts from a ring of six emitters for four seconds), with what they show: a swirling mist of
// ribbon trails, a glowing column of blades, glows, coronas, fire towers and particle layers. The
// battery stands on the world's vertical axis, so every point is fixed in world space. All pooled in
// the scheduled-object archive.

#include "game/enemyweapons/OV_RibbonTrailParticles.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <memory>

class bkAnimationActor;
class bkAnimationController;
class ovGenericInterfaceReduced_RenderStateBlock;
class spTexture;

class ovZazadiBigBatterySequence : public ovScheduledObject
{
public:
    static constexpr int c_emitterCount = 6;
    static constexpr float c_boltInterval = 0.35f;

    ovZazadiBigBatterySequence() = default;
    ~ovZazadiBigBatterySequence() override = default;

    // One idle sequence; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts the mist falls, a corona, the halo, the cylinder flash and charge cylinder, the tornado,
    // the mist, two spark bursts and the level's fade; pieces without a free object are left out.
    void Begin();
    // The mist base once after 1.5 s; each emitter a two-part bolt every 0.35 s (staggered by a sixth);
    // ends past 4 s.
    void Update() override;

    float GetTimer(int k) const { return m_timers[k]; }
    float GetElapsed() const { return m_elapsed; }
    float GetDuration() const { return m_duration; }
    float GetMistBaseDelay() const { return m_mistBaseDelay; }
    bool IsMistBasePending() const { return m_mistBasePending != 0.0f; }

private:
    float m_timers[c_emitterCount] = {};
    mlVector3D m_boltCentre{0.0f, 0.0f, 0.0f};
    mlVector3D m_glowCentre{0.0f, 0.0f, 0.0f};
    float m_ringRadius = 0.0f;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    float m_mistBaseDelay = 0.0f;
    float m_mistBasePending = 0.0f;
};

class ovZazadiSmallBatterySequence : public ovScheduledObject
{
public:
    static constexpr int c_actorCount = 8;
    static constexpr float c_boltInterval = 0.35f;

    // Loads "zcharge" of "fxmdl" and makes the eight charge actors of "AnimProto_Charge" round the axis
    // under the Effects partition (none without the model, prototype or scene trees), each with its
    // "Charge", "Shootcyle" and "discharge" controllers; gives the model back.
    ovZazadiSmallBatterySequence();
    // Deletes the actors.
    ~ovZazadiSmallBatterySequence() override;

    ovZazadiSmallBatterySequence(const ovZazadiSmallBatterySequence&) = delete;
    ovZazadiSmallBatterySequence& operator=(const ovZazadiSmallBatterySequence&) = delete;

    // One idle sequence; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts charging: every actor's "Charge" plays; the bolts start at the first actor's "ShootStart".
    void Begin();
    // Charging until the first "Charge" stops (a missing one counts as stopped), then the big blast;
    // six seconds of bolts from the eight actors and sparks; discharging until the first "Shootcyle"
    // stops, then every "discharge" plays and the sequence ends.
    void Update() override;
    // The blast as charging ends: cylinder flash and charge cylinder, fire towers, tornado, two
    // coronas, sparks, the smoke ring and the level's fade.
    void DoBigBlast();

    bkAnimationActor* GetActor(int i) const { return m_actors[i]; }
    bkAnimationController* GetCharge(int i) const { return m_charge[i]; }
    bkAnimationController* GetShootCycle(int i) const { return m_shootCycle[i]; }
    bkAnimationController* GetDischarge(int i) const { return m_discharge[i]; }
    float GetTimer(int i) const { return m_timers[i]; }
    float GetSparksTimer() const { return m_sparksTimer; }
    const mlVector3D& GetBoltStart() const { return m_boltStart; }
    const mlVector3D& GetBoltTarget() const { return m_boltTarget; }
    float GetElapsed() const { return m_elapsed; }
    float GetDuration() const { return m_duration; }
    bool IsCharging() const { return m_charging; }
    bool IsShootingDone() const { return m_shootingDone; }
    spTexture* GetFireTexture() const { return m_fireTexture; }

private:
    static bool Stopped(const bkAnimationController* controller);

    float m_timers[c_actorCount] = {};
    bkAnimationActor* m_actors[c_actorCount] = {};
    bkAnimationController* m_charge[c_actorCount] = {};
    bkAnimationController* m_shootCycle[c_actorCount] = {};
    bkAnimationController* m_discharge[c_actorCount] = {};
    float m_sparksTimer = 0.0f;
    mlVector3D m_boltStart{0.0f, 0.0f, 0.0f};
    mlVector3D m_boltTarget{0.0f, 0.0f, 0.0f};
    spTexture* m_fireTexture = nullptr;
    float m_elapsed = 0.0f;
    float m_duration = 5.0f;
    bool m_charging = false;
    bool m_shootingDone = false;
};

// The swirling mist: 64 ribbon-trail particles spread over three quarters of a turn round the
// battery, let go two a step, swirling about the axis, pushed out, kept off the floor and fading in and
// out over six seconds.
class ovZazadiBatteryMist : public ovRibbonTrailParticles
{
public:
    static constexpr int c_particleCount = 64;
    static constexpr float c_duration = 6.0f;

    // Idle; its block ("zazadiswirlingmist", additive, depth test on, depth write off) made, and each
    // particle's two random factors drawn.
    ovZazadiBatteryMist();
    ~ovZazadiBatteryMist() override;

    // One idle mist; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Places the particles on the circle of the radius about the position, all still inactive.
    void Begin(const mlVector3D& position, float radius);
    // Two more particles a step; the forces; the trails' step; the colour; ends past six seconds.
    void Update() override;
    // Its own block, then the trails.
    void Render() override;

    int32_t GetActiveCount() const { return m_activeCount; }
    float GetFactor(int k, int i) const { return m_factors[k][i]; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetOwnStateBlock() const { return m_ownBlock.get(); }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownBlock;
    mlVector3D m_swirlCentre{0.0f, 0.0f, 0.0f};
    float m_floorPlane[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    int32_t m_activeCount = 0;
    spColor m_baseColour{0.5f, 0.8f, 1.0f, 0.15f};
    float m_duration = c_duration;
    float m_factors[c_particleCount][2] = {};
};

// The glowing column of the battery: fifteen blades 15 wide and 30 high, bright blue at the axis,
// fading over its duration.
class ovZazadiChargeGlowingCylinder : public ovScheduledObject
{
public:
    ovZazadiChargeGlowingCylinder() = default;
    ~ovZazadiChargeGlowingCylinder() override = default;

    // One idle cylinder; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts at the position for the duration.
    void Begin(const mlVector3D& position, float duration);
    // Ages; ends once past the duration.
    void Update() override;
    // The blades, additive, depth write off meanwhile.
    void Render() override;

    // The axis colour's alpha now: 32 (1 - t^2), t = elapsed / duration, 0 when negative.
    uint32_t AxisAlpha() const;
    float GetElapsed() const { return m_elapsed; }
    float GetDuration() const { return m_duration; }
    const mlVector3D& GetPosition() const { return m_position; }

private:
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
};
