#pragma once
// The deaths of four creature kinds. The Drepp, the Enthoran and the Kelortian throw the body and
// spin a part of it by code until it is below the ground, hits the world or eight seconds pass, then
// burst it in gore; the hover droid bursts at once and waits for the burst. Each owns its record.

#include "game/actors/commands/OV_CommandBase.h"
#include "game/actors/commands/OV_SceneNodeOperation.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/effects/OV_CharacterGibSet.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"
#include "support/SP_Color.h"

#include <cstdint>

class bkAnimationController;
class bkAnimationControllerProcedural;
class bkAnimationProcedural;
class ovCharacterSurfacePropertiesAnimation;
class ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail;

class ovDeathDreppStaticData
{
public:
    ovActorBase* m_actorBase = nullptr;
    const kswString* m_animationName = nullptr; // played alongside; null: none
    ovAlienExplosionType m_explosionType = ovAlienExplosionType_None;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    ovCharacterGibSetType m_gibSetType = ovCharacterGibSetType_Default;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    spColor m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    mlVector3D m_burstOffset{0.0f, 0.0f, 0.0f};
    const kswString* m_thrownNodeName = nullptr;
    const kswString* m_spunNodeName = nullptr;
    ovSoundList::soundIDlist m_sound = ovSoundList::None; // with the death animation
};

class ovDeathEnthoranStaticData
{
public:
    ovActorBase* m_actorBase = nullptr;
    ovAlienExplosionType m_explosionType = ovAlienExplosionType_None;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    ovCharacterGibSetType m_gibSetType = ovCharacterGibSetType_Default;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    spColor m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    mlVector3D m_burstOffset{0.0f, 0.0f, 0.0f};
    const kswString* m_thrownNodeName = nullptr;
    const kswString* m_spunNodeName = nullptr;
};

class ovDeathKelortianStaticData
{
public:
    ovActorBase* m_actorBase = nullptr;
    const kswString* m_animationName = nullptr;
    ovAlienExplosionType m_explosionType = ovAlienExplosionType_None;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    ovCharacterGibSetType m_gibSetType = ovCharacterGibSetType_Default;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    spColor m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    mlVector3D m_burstOffset{0.0f, 0.0f, 0.0f};
    const kswString* m_thrownNodeName = nullptr;
    const kswString* m_spunNodeName = nullptr;
};

// The thrown and the spun part of a body with the motions that move them.
class ovDeathThrowAndSpin
{
public:
    // Finds both nodes (fatal, prefixed with the command, for one the model lacks) and gives each
    // that is not the body itself a procedural source.
    ovDeathThrowAndSpin(const char* command, bkAnimationActor* actor, const kswString* thrownName,
                        const kswString* spunName);
    ~ovDeathThrowAndSpin();
    ovDeathThrowAndSpin(const ovDeathThrowAndSpin&) = delete;
    ovDeathThrowAndSpin& operator=(const ovDeathThrowAndSpin&) = delete;

    // What one step of the flight did.
    enum class Flight
    {
        Still,     // inactive, or a burst still running
        BurstOver, // the burst is done: the death comes to rest
        Flying,    // the parts moved
        Landed,    // the parts moved and the flight ended: the death bursts the body
    };

    // Both controllers play; the throw and the fall bound to the thrown part, the spin to the spun
    // part, all at rest; the flight starts with its clock at 0.
    void Bind();
    // One step of each bound motion, renormalised every tenth step.
    void Step();
    // Both controllers stop with their motion cleared.
    void Rest();
    // Binds the parts and sets them going: thrown along the direction at the throw speed, falling
    // under the gravity, spun about the axis at the angular speed.
    void Launch(const mlVector3D& direction, float gravity, const mlVector3D& spinAxis, float spinSpeed);
    // Advances the clock; while flying, moves the parts and ends the flight once the body is below
    // the clearance above the ground, hits the world or the time limit passes. `command` prefixes
    // the fatal of a state out of range.
    Flight Fly(float dt, ovActorBase* actor, float clearance, const char* command);
    // Inactive, at rest, a running burst ended at once.
    void Land();
    bool IsActive() const { return m_state != State_Inactive; }
    bool IsFlying() const { return m_state == State_Flying; }

    enum : int32_t
    {
        State_Inactive = 0,
        State_Flying = 1,
        State_Bursting = 2,
    };

    bkAnimationActor* m_actor;
    spSceneNode* m_thrownNode;
    spSceneNode* m_spunNode;
    bkAnimationProcedural* m_thrownSource = nullptr;
    bkAnimationProcedural* m_spunSource = nullptr;
    bkAnimationControllerProcedural* m_thrownController = nullptr;
    bkAnimationControllerProcedural* m_spunController = nullptr;
    ovSceneNodeOperation_Translation m_throw;
    ovSceneNodeOperation_Translation m_fall;
    ovSceneNodeOperation_RotationArbitraryAxis m_spin;
    int32_t m_state = State_Inactive;
    float m_flightTime = 0.0f;
    ovAlienExplosionSequence* m_burst = nullptr;
};

class ovDeathDrepp : public ovDeathBase
{
public:
    // Takes the record. Fatal: "[ovDeathDreppStaticData::Verify] ERROR: m_actorBase == NULL\n".
    explicit ovDeathDrepp(ovDeathDreppStaticData* data);
    ~ovDeathDrepp() override;

    // Throws the body along the reaction direction, spins the part about a random axis and plays the
    // death animation and sound. False while active.
    bool Start() override;
    void Stop() override { SnapStop(); }
    void Update(float dt) override;
    // Back to rest; a running burst ends at once; every controller of the body stops.
    void SnapStop() override;
    bool IsActive() override { return m_parts.IsActive(); }
    bool IsMoving() override { return m_parts.IsFlying(); }

    const ovDeathThrowAndSpin& GetParts() const { return m_parts; }
    float GetFlightTime() const { return m_parts.m_flightTime; }
    ovAlienExplosionSequence* GetBurst() const { return m_parts.m_burst; }

private:
    ovDeathDreppStaticData* m_data;
    ovDeathThrowAndSpin m_parts;
    bkAnimationController* m_deathController = nullptr;
};

class ovDeathEnthoran : public ovDeathBase
{
public:
    // Takes the record. Fatal: "[ovDeathEnthoranStaticData::Verify] ERROR: m_actorBase == NULL\n".
    explicit ovDeathEnthoran(ovDeathEnthoranStaticData* data);
    ~ovDeathEnthoran() override;

    // As the Drepp's, about X, slow and fast by turns over all Enthoran deaths; sound 93.
    bool Start() override;
    void Stop() override { SnapStop(); }
    void Update(float dt) override;
    // Back to rest; a running burst ends at once.
    void SnapStop() override;
    bool IsActive() override { return m_parts.IsActive(); }
    bool IsMoving() override { return m_parts.IsFlying(); }

    const ovDeathThrowAndSpin& GetParts() const { return m_parts; }

    // True at the first start: the next start spins slowly.
    static bool s_slowSpinNext;

private:
    ovDeathEnthoranStaticData* m_data;
    ovDeathThrowAndSpin m_parts;
};

class ovDeathKelortian : public ovDeathBase
{
public:
    // Takes the record. Fatal: "[ovDeathKelortianStaticData::Verify] ERROR: m_actorBase == NULL\n".
    explicit ovDeathKelortian(ovDeathKelortianStaticData* data);
    ~ovDeathKelortian() override;

    // Start with the origin as hit point and direction X.
    bool Start() override;
    // Thrown mostly along the direction, spun about the axis across the hit's offset and the
    // direction (X when they are parallel); sound 179 at the hit point.
    bool Start(const mlVector3D& hitPoint, const mlVector3D& direction);
    void Stop() override { SnapStop(); }
    void Update(float dt) override;
    void SnapStop() override;
    bool IsActive() override { return m_parts.IsActive(); }
    bool IsMoving() override { return m_parts.IsFlying(); }

    const ovDeathThrowAndSpin& GetParts() const { return m_parts; }
    // The smoke trail i (0 or 1) while the death holds it.
    ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail* GetTrail(int i) const { return m_trails[i]; }

private:
    // The trails follow the spun part; now and then a puff of smoke.
    void Update_Smoke();

    ovDeathKelortianStaticData* m_data;
    ovDeathThrowAndSpin m_parts;
    bkAnimationController* m_deathController = nullptr;
    ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail* m_trails[2] = {};
};

class ovDeathHoverDroidStaticData
{
public:
    ovActorBase* m_actor = nullptr;
    const kswString* m_endAnimationName = nullptr; // waited for, not started; null: none
    ovSoundList::soundIDlist m_sound = ovSoundList::None;
    const kswString* m_secondAnimationName = nullptr; // rewound and stopped by SnapStop
    int32_t m_unused1 = 0;
    void* m_weapon = nullptr;
    float m_unused2 = 100.0f;
    ovAlienExplosionType m_explosionType = ovAlienExplosionType_None;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject =
        static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(13);
    ovCharacterGibSetType m_gibSetType = ovCharacterGibSetType_Default;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    spColor m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    mlVector3D m_burstOffset{0.0f, 0.0f, 0.0f};
};

class ovDeathHoverDroid : public ovDeathBase
{
public:
    // Takes the record. Fatal: "ovDeathHoverDroid::ovDeathHoverDroid no static data\n", "... no
    // actorBase\n".
    explicit ovDeathHoverDroid(ovDeathHoverDroidStaticData* data);
    ~ovDeathHoverDroid() override { delete m_data; }

    bool Start() override { return Start(false, mlVector3DZero); }
    // The sound and the burst; active until the end animation (if any) and the burst are done.
    bool Start(bool flag, const mlVector3D& point);
    void Stop() override {}
    void Update(float dt) override { (this->*m_mode)(dt); }
    // Both animations rewound and stopped; a running burst ends at once.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovDeathHoverDroid::NullMode; }
    bool IsMoving() override { return false; }

    ovAlienExplosionSequence* GetBurst() const { return m_burst; }

private:
    using Mode = void (ovDeathHoverDroid::*)(float);
    void NullMode(float) {}
    void WaitForEndOfAnimation(float);

    ovDeathHoverDroidStaticData* m_data;
    bkAnimationController* m_endController = nullptr;
    bkAnimationController* m_secondController = nullptr;
    Mode m_mode = &ovDeathHoverDroid::NullMode;
    ovAlienExplosionSequence* m_burst = nullptr;
};
