#pragma once
// The PlantGuy's body: rooted, it never moves or turns. When the first player comes within 10 units
// it plays its ambush and fires seven shots at set times of it while its torso turns towards the
// player; only while it attacks can it be targeted. On a mirror floor a copy of its model, turned
// upside down beneath it, shows as its reflection. It has no hit reaction and no death of its own: a
// lethal hit marks it dead at once.

#include "game/actors/OV_ConcreteActorRules.h"

#include "support/KSW_String.h"

#include <cstdint>

class bkAnimationActor;
class bkAnimationControllerProcedural;
class bkAnimationProcedural;
class ovActorTarget;
class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class ovTweenAndMultiAttack;
struct ovTweenAndMultiAttackStaticData;

class ovActorPlantGuy : public ovConcreteActorRules
{
public:
    static const kswString c_torsoNodeName;
    static constexpr int32_t c_defaultShots = 7;
    static constexpr float c_attackRange = 10.0f;
    static constexpr float c_targetHeight = 1.0f;

    // The model, the torso control, the gun, the volley, the target, the turn and the mirror copy.
    // Fatal: "ovActorPlantGuy: cannot find torso node!\n", "ovActorPlantGuy: can't find actor!\n".
    ovActorPlantGuy();
    ~ovActorPlantGuy() override;

    static ovActorBase* Make() { return new ovActorPlantGuy; }

    // In play and alive: the volley's shots from the creature's "ClipSize" (7 without), the gun
    // armed, the reflection shown on a "MirrorFloor" placement and hidden otherwise.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Out of play, the gun given back, dead.
    void Uninitialise() override;
    // The commands only.
    void Update(float dt) override;

    // Only while the volley runs.
    bool ValidTarget() const override;
    int GetTargetPositionCount() override { return 1; }
    // One unit above the body's position.
    bool GetTargetPosition(int index, mlVector3D& out) override;

    // Attack 0 with the first player within 10 units (none: never): the gun caches its request, and
    // the volley is ready with one in hand while it does not run.
    bool IsAttackReady(int attack) override;
    // The target goes into the gun's aim; attack 0 starts the volley when nothing else runs.
    void StartAttack(int attack) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    int GetAttackNumber(int) override { return 0; }

    // It cannot turn: always ready, never active.
    void StartTurnOnSpot(bool) override {}
    void StopTurnOnSpot() override {}
    bool IsTurnOnSpotActive() override { return false; }
    bool IsTurnOnSpotReady() override { return true; }

    ovTweenAndMultiAttack* GetVolley() const { return m_volley; }
    const ovTweenAndMultiAttackStaticData* GetVolleyRecord() const { return m_volleyRecord; }
    ovActorWeapon* GetWeapon() const { return m_weapon; }
    bkAnimationControllerProcedural* GetTorso() const { return m_torso; }
    bkAnimationActor* GetMirror() const { return m_mirror; }

private:
    ovActorSimpleStaticData* m_bodyRecord = nullptr;
    bkAnimationProcedural* m_torsoSource = nullptr;
    bkAnimationControllerProcedural* m_torso = nullptr;
    ovActorWeaponStaticData* m_weaponRecord = nullptr;
    ovActorWeapon* m_weapon = nullptr;
    ovTweenAndMultiAttackStaticData* m_volleyRecord = nullptr;
    ovTweenAndMultiAttack* m_volley = nullptr;
    ovActorTarget* m_target = nullptr;
    ovOrientNoAnimStaticData* m_turnRecord = nullptr;
    ovOrientNoAnim* m_turn = nullptr;
    // In the model's tree: it goes with the model.
    bkAnimationActor* m_mirror = nullptr;
};
