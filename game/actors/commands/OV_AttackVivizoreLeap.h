#pragma once
// The leap attack of the small Vivizore and the Skrag: the creature crouches into its leap, jumps
// forwards along an arc it integrates itself, spins in the air, lands in a bounce, hops once more
// and lands. A numbered state machine that moves the actor's animation actor directly and keeps it
// on the ground through the actor's height-map helper; it fires no weapon.
//
// The spin is shown through one procedural source "ROTCXN" shared by every leap command, registered
// once with each animation actor that has a node of that name. The source outlives the commands:
// models still hold its controller after their commands are gone, so the animation manager's
// Shutdown releases it once the pool's bodies are deleted.

#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationController;
class bkAnimationControllerProcedural;
class bkAnimationProcedural;
class ovAnimationTimeTrigger;

struct ovAttackVivizoreLeapStaticData
{
    ovActorBase* m_actor = nullptr;
    ovSoundList::soundIDlist m_spinSound = ovSoundList::None; // when the spin reaches full speed
};

class ovAttackVivizoreLeap : public ovAttackBase
{
public:
    static constexpr float c_jumpTime = 0.77f;     // into the leap animation
    static constexpr float c_spinTime = 0.82f;
    static constexpr float c_jumpForward = 7.5f;
    static constexpr float c_jumpUp = 8.5f;
    static constexpr float c_gravity = -20.0f;
    static constexpr float c_spinAcceleration = 72.6057f; // 4,160 degrees per second squared
    static constexpr float c_maxSpinRate = 18.1514f;       // 1,040 degrees per second
    static constexpr float c_fallingSpeed = -2.333f;       // the full spin ends falling faster
    static constexpr float c_spinLowHeight = 2.0f;
    static constexpr float c_landingHeight = 0.05f;
    static constexpr float c_slideSpeed = 3.0f;
    static constexpr float c_bounceSlideTime = 0.1f;
    static constexpr float c_hopForward = 3.5f;
    static constexpr float c_hopUp = 5.0f;

    // The four clips are looked up by name ("LEAP", "SPINOUT", "BOUNCE", "LAND"), any may be missing.
    explicit ovAttackVivizoreLeap(const ovAttackVivizoreLeapStaticData* staticData);
    ~ovAttackVivizoreLeap() override;

    // The state's step, then, but in state 0, the arc and the spin. Fatal in a state of no meaning.
    void Update(float elapsed) override;
    // Stops the clips and the spin; on the ground's side of nothing: state 0.
    void SnapStop() override;
    bool IsActive() override { return m_state != 0; }
    bool IsMoving() override { return m_state != 0; }
    // Crouches into the leap (state 1) and takes the present height as the ground. Refused (false)
    // without a "LEAP" clip.
    bool Start() override;
    void Stop() override {}

    int32_t GetState() const { return m_state; }
    // Puts the machine in a state as it stands, for the creature debugger.
    void SetState(int32_t state) { m_state = state; }
    bool IsAirborne() const { return m_airborne; }
    bool IsSpinning() const { return m_spinning; }
    float GetSpinRate() const { return m_spinRate; }
    float GetSpinAngle() const { return m_spinAngle; }
    const mlVector3D& GetVelocity() const { return m_velocity; }
    float GetGravity() const { return m_gravity; }
    bkAnimationControllerProcedural* GetSpinController() const { return m_spin; }

    // Deletes the shared spin source once no leap command is left; the animation manager's Shutdown
    // calls it after the models are gone. Nothing while a command still lives.
    static void ReleaseSpinSource();
    static bkAnimationProcedural* GetSpinSource() { return s_spinProceduralSource; }
    static int32_t GetReferenceCount() { return s_referenceCount; }

private:
    void SpinOut();
    float HeightAboveGround();
    void NormaliseToGround();
    void PlayHeld(bkAnimationController* controller);
    void Stopped(bkAnimationController* controller);

    int32_t m_state = 0;
    const ovAttackVivizoreLeapStaticData* m_staticData;
    bkAnimationController* m_leap = nullptr;
    bkAnimationController* m_spinOut = nullptr;
    bkAnimationController* m_bounce = nullptr;
    bkAnimationController* m_land = nullptr;
    bkAnimationControllerProcedural* m_spin = nullptr;
    ovAnimationTimeTrigger* m_jumpTrigger = nullptr;
    ovAnimationTimeTrigger* m_spinTrigger = nullptr;
    bool m_spinning = false;
    float m_spinRate = 0.0f;
    float m_spinAngle = 0.0f;
    bool m_airborne = false;
    mlVector3D m_velocity{0.0f, 0.0f, 0.0f};
    float m_gravity = 0.0f;
    // The ground taken at Start, for a body without a height-map helper.
    float m_startHeight = 0.0f;

    static bkAnimationProcedural* s_spinProceduralSource;
    static int32_t s_referenceCount;
};
