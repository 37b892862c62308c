#pragma once
// The fat Zivuvod brother's body: a simple actor with one laser on its "FIRE" node and two simple gun
// attacks, no run, hit or death of its own. It stands where it is placed and fires only when a
// cut-scene calls its "ShootAt".

#include "game/actors/OV_ActorSimple.h"
#include "game/core/OV_TypeInfo.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovActorTarget;
class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovAttackSimpleGun;
struct ovAttackSimpleGunStaticData;

class ovActorZivuvodFat : public ovActorSimple
{
public:
    OV_TYPE_RECORD(ovActorZivuvodFat)
    const ovTypeInfo* GetTypeInfo() const override { return &c_typeInfo; }

    static constexpr int32_t c_attackCount = 2;
    // The target point above the body's origin.
    static constexpr float c_targetHeight = 0.6f;

    // The records, the laser, the target with one control and the two attacks.
    ovActorZivuvodFat();
    ~ovActorZivuvodFat() override;

    static ovActorBase* Make() { return new ovActorZivuvodFat; }

    // In play with the laser armed, alive and alert.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    void Uninitialise() override;
    // The commands, then the collision node stationary unless a command moves the body.
    void Update(float elapsed) override;

    // One point: the body's position raised by 0.6, for any index.
    int GetTargetPositionCount() override { return 1; }
    bool GetTargetPosition(int index, mlVector3D& out) override;
    // Target 0 into the laser's aim, then attack 0 or 1; other numbers start nothing.
    void StartAttack(int attack) override;
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int index) override;
    int GetAttackNumber(int) override { return 0; }
    void StopAttack(int attack) override;
    // Attack 0 for 0, attack 1 for any other number.
    bool IsAttackActive(int attack) override;
    // Never while a move runs; else the laser holds a fire request and the attack is not running.
    bool IsAttackReady(int attack) override;
    // "ShootAt" (int attack, mlVector3D target).
    void PrepareInterface(ovCutSceneInterface* cutSceneInterface) override;

    // The laser asks for its request, target 0 looks at the point, then the attack starts.
    void CutSceneShootAt(int attack, const mlVector3D& target);

    ovActorWeapon* GetWeapon() const { return m_weapon; }
    ovActorTarget* GetTarget() const { return m_target; }
    ovAttackSimpleGun* GetAttack(int attack) const { return attack == 0 ? m_attack0 : m_attack1; }
    const ovAttackSimpleGunStaticData* GetAttackRecord(int attack) const
    {
        return attack == 0 ? m_attack0Record : m_attack1Record;
    }
    const ovActorWeaponStaticData* GetWeaponRecord() const { return m_weaponRecord; }
    const ovActorSimpleStaticData* GetBodyRecord() const { return m_bodyRecord; }

private:
    ovActorWeaponStaticData* m_weaponRecord = nullptr;
    ovActorWeapon* m_weapon = nullptr;
    ovActorTarget* m_target = nullptr;
    ovActorSimpleStaticData* m_bodyRecord = nullptr;
    ovAttackSimpleGunStaticData* m_attack0Record = nullptr;
    ovAttackSimpleGunStaticData* m_attack1Record = nullptr;
    ovAttackSimpleGun* m_attack0 = nullptr;
    ovAttackSimpleGun* m_attack1 = nullptr;
};
