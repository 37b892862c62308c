/*
 * Builds and runs a body whose two gun attacks share a single laser. The constructor wires static
 * records to the weapon, the aim target and the two attack commands, and Update steps those
 * commands. A shot needs three things in order: an interest point in target 0, that target copied
 * into the laser's aim, and a cached fire request. The cut-scene path does all three itself, while
 * an ordinary caller gets the request from IsAttackReady before it calls StartAttack.
 */
#include "game/bosses/zivuvod/OV_ActorZivuvodFat.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/core/OV_Game.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"

#include "support/KSW_Trace.h"

// The order matters: the weapon is built from its record, and both attack records store the weapon
// pointer, so the laser must exist before them. The commands are added last, once their own
// records are complete.
ovActorZivuvodFat::ovActorZivuvodFat()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_ZivuvodFat";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_ZivuvodFat";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_nonAlertPoseController = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(23);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(9);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    PostBaseClassConstructor(m_bodyRecord, true);

    m_weaponRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_BlueRiduriLaser,
                                                 &ovCreatureDB::c_nodeName_FIRE, -1.0f};
    m_weapon = new ovActorWeapon(m_weaponRecord);
    m_target = new ovActorTarget(1);
    m_attack0Record = new ovAttackSimpleGunStaticData{
        this, &ovCreatureDB::c_animName_SHOOTA, 1, 0.01f, m_weapon, 0.0f, 1.0f, ovSoundList::None, 0.0f, 1.0f};
    // Differs from the first record in its animation and in the 0.2 where that one has 0.0; both
    // fire the same laser.
    m_attack1Record = new ovAttackSimpleGunStaticData{
        this, &ovCreatureDB::c_animName_SHOOTC, 1, 0.01f, m_weapon, 0.2f, 1.0f, ovSoundList::None, 0.0f, 1.0f};
    m_attack0 = new ovAttackSimpleGun(m_attack0Record);
    m_attack1 = new ovAttackSimpleGun(m_attack1Record);
    AddCommand(m_attack0);
    AddCommand(m_attack1);
}

// Undoes the constructor backwards, so each command goes before the record it was built from and
// the weapon outlives the attacks whose records point to it.
ovActorZivuvodFat::~ovActorZivuvodFat()
{
    PreBaseClassDestructor();
    delete m_attack1;
    delete m_attack0;
    delete m_attack1Record;
    delete m_attack0Record;
    delete m_target;
    delete m_weapon;
    delete m_weaponRecord;
    delete m_bodyRecord;
}

void ovActorZivuvodFat::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                   ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    m_weapon->Initialise(creature);
    SetDead(false);
    SetAlert(true, false);
}

void ovActorZivuvodFat::Uninitialise()
{
    ovActorSimple::Uninitialise();
    m_weapon->Uninitialise();
}

// The commands run first so that the stationary flag reflects what they do in this step and not in
// the one before.
void ovActorZivuvodFat::Update(float elapsed)
{
    UpdateAllCommands(elapsed);
    CollisionNodeSetStationary(!AnyCommandMoving());
}

bool ovActorZivuvodFat::GetTargetPosition(int, mlVector3D& out)
{
    // The offset is added along z without the body's rotation: a body at (1, 2, 3) gives (1, 2,
    // 3.6) whichever way it faces.
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

void ovActorZivuvodFat::StartAttack(int attack)
{
    m_target->CopyTargetInto(0, m_weapon->GetAimControl());
    if (attack == 0)
        m_attack0->Start();
    else if (attack == 1)
        m_attack1->Start();
}

ovActorInterestPointInfo2Wrapper* ovActorZivuvodFat::GetTargetControl(int index)
{
    return m_target->GetTargetControl(index);
}

void ovActorZivuvodFat::StopAttack(int attack)
{
    if (attack == 0)
        m_attack0->Stop();
    else if (attack == 1)
        m_attack1->Stop();
}

bool ovActorZivuvodFat::IsAttackActive(int attack)
{
    return attack != 0 ? m_attack1->IsActive() : m_attack0->IsActive();
}

bool ovActorZivuvodFat::IsAttackReady(int attack)
{
    // Leaving here also skips the caching below, so no fire request is asked for while a move
    // runs.
    if (IsMoveActive())
        return false;
    // Asking is what obtains the request the attack will fire.
    m_weapon->CacheFireRequest();
    return m_weapon->IsReadyToFire() && !IsAttackActive(attack);
}

void ovActorZivuvodFat::CutSceneShootAt(int attack, const mlVector3D& target)
{
    kswTraceOutput("ovActorZivuvodFat -- step %d: \"ShootAt\" attack %d at (%.2f, %.2f, %.2f)\n",
                   static_cast<int>(ovGame::GetSimulationFrameCounter()), attack, target.x, target.y, target.z);
    // The request takes the aim point when it is cached: the target first, or the shot flies straight.
    m_target->GetTargetControl(0)->SetInterest(target);
    m_target->CopyTargetInto(0, m_weapon->GetAimControl());
    m_weapon->CacheFireRequest();
    // StartAttack copies target 0 into the aim again, which changes nothing because the interest
    // is still the same point. An attack number other than 0 or 1 gets this far but starts no
    // command.
    StartAttack(attack);
}

void ovActorZivuvodFat::PrepareInterface(ovCutSceneInterface* cutSceneInterface)
{
    if (cutSceneInterface == nullptr)
        return;
    cutSceneInterface->Add(ovMakeFunctionInterface("ShootAt", this, &ovActorZivuvodFat::CutSceneShootAt), true);
}
