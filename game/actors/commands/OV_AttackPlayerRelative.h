#pragma once
// A gun attack that lays out up to 10 target points around the player when it starts and works
// through them: for each point the body turns on the spot towards it, the weapon aims at it and
// fires its shots, then the next point. An offset is given in a frame centred on the player whose X
// axis points from the actor through the player, Z up. The points stay where they were laid out.

#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationController;
class ovActorWeapon;
class ovAnimationTimeTrigger;

// Allocated by the building actor and handed over: the attack deletes it and its offsets.
struct ovAttackPlayerRelativePositionsStaticData
{
    ovActorBase* m_actor = nullptr;
    const kswString* m_animationName = nullptr;
    int32_t m_shotCount = 0;      // shots at each point
    float m_releaseTime = 0.0f;   // animation time of each shot
    ovActorWeapon* m_weapon = nullptr;
    float m_weightTime = 0.0f;    // 0 or less: no fades
    ovSoundList::soundIDlist m_chargeSound = ovSoundList::None;
    float m_chargeTime = 0.0f;    // charge-up before each shot
    float m_playbackSpeed = 1.0f; // times the actor's global speed scale
    int32_t m_pointCount = 0;     // only the first 10 are used
    mlVector3D* m_offsets = nullptr; // array new, m_pointCount long
};

class ovAttackPlayerRelativePositions : public ovAttackBase
{
public:
    static constexpr int c_maxPoints = 10;

    // Fatal without a record, an actor, the animation or a trigger.
    explicit ovAttackPlayerRelativePositions(ovAttackPlayerRelativePositionsStaticData* staticData);
    ~ovAttackPlayerRelativePositions() override;

    void Update(float elapsed) override { (this->*m_mode)(elapsed); }
    // The animation back to time 0 and stopped; idle.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovAttackPlayerRelativePositions::Mode_Null; }
    bool IsMoving() override { return false; }
    // Refused (false) without the animation, while it plays, while active, while the weapon has no
    // fire request or when there is no player. Lays the points out around the player.
    bool Start() override;
    void Stop() override {}

    int32_t GetPointCount() const { return m_pointCount; }
    const mlVector3D& GetTargetPoint(int index) const { return m_targetPoints[index]; }
    int32_t GetNextPointIndex() const { return m_nextPoint; }
    int32_t GetShotsLeft() const { return m_shotsLeft; }
    int32_t GetFireRequestWaits() const { return m_fireRequestWaits; }

private:
    using Mode = void (ovAttackPlayerRelativePositions::*)(float);

    float Speed();
    void Mode_Null(float) {}
    void Mode_StartWeightIn(float);
    void Mode_AwaitWeightInFinished(float);
    void Mode_OrientToFaceNextTarget(float);
    void Mode_ShootLoop(float);
    void Mode_AwaitWeaponReadyToFire(float);
    void Mode_ChargingUp(float);
    void Mode_AwaitReleaseTrigger(float);
    void Mode_StartWeightOut(float);
    void Mode_AwaitWeightOutFinished(float);
    void Mode_End(float);
    void EndPoints();

    ovAttackPlayerRelativePositionsStaticData* m_staticData;
    bkAnimationController* m_animation = nullptr;
    ovAnimationTimeTrigger* m_releaseTrigger = nullptr;
    int32_t m_shotsLeft = 0;
    float m_fadeTime = 0.0f;
    float m_chargeTimer = 0.0f;
    Mode m_mode = &ovAttackPlayerRelativePositions::Mode_Null;
    mlVector3D m_targetPoints[c_maxPoints];
    int32_t m_nextPoint = 0;
    int32_t m_pointCount = 0;
    int32_t m_fireRequestWaits = 0;
};
