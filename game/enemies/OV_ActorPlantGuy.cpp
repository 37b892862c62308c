/*
 * Builds a rooted shooter around one command, the volley, which plays the ambush, turns the torso
 * and fires the gun. The constructor fills records and hands them to the commands, which go on
 * pointing at them, so Initialise can change the shot count without building anything anew. An
 * attack goes from IsAttackReady, which checks the player's distance and caches a fire request, to
 * StartAttack, which sets the aim and starts the volley, and then to Update, which runs the
 * commands. The mirrored copy of the model hangs below the real one and is switched for each
 * placement.
 */
#include "game/enemies/OV_ActorPlantGuy.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_TweenAndMultiAttack.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationProcedural.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

const kswString ovActorPlantGuy::c_torsoNodeName = "Spine_chn";

namespace
{

const kswString c_plantGuyPrototype("AnimProto_PlantGuy");
const kswString c_plantGuyAmbush("AMBUSH");
const float c_plantGuyFireTimes[] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
// Has to equal the length of the array above, since the volley's record takes the times as a bare
// pointer and this count beside it.
constexpr int32_t c_plantGuyFireTimeCount = 7;
constexpr float c_plantGuyBlobShadowRadius = 0.25f;
constexpr float c_plantGuyTorsoPriority = 1.0f;
constexpr float c_plantGuyTweenInTime = 0.25f;
constexpr float c_plantGuyTweenOutTime = 0.17f;
constexpr float c_plantGuyTurnRate = 376.99112f;
// Scene-node flags 0 and 1: shown and drawn.
constexpr uint32_t c_plantGuyShownFlags = 0x3;

} // namespace

// The order matters: the base setup provides the model, the model provides the torso controller,
// and the volley's record needs both that controller and the gun.
ovActorPlantGuy::ovActorPlantGuy()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = c_plantGuyPrototype.c_str();
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_PlantGuy";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = "AlienEntity";
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_blobShadowRadius = c_plantGuyBlobShadowRadius;
    m_bodyRecord->m_teleportSurfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    m_bodyRecord->m_teleportGibSet = ovCharacterGibSetType_None;
    m_bodyRecord->m_alertSound = ovSoundList::None;
    // The body record must be filled before this call, and GetActor() is used from here on.
    PostBaseClassConstructor(m_bodyRecord, true);

    if (GetActor()->FindNode(c_torsoNodeName.c_str()) == nullptr)
        KSW_FATAL("ovActorPlantGuy: cannot find torso node!\n");
    m_torsoSource = new bkAnimationProcedural(c_torsoNodeName);
    m_torsoSource->SetRotationMode(bkAnimationProcedural::rotationAddActor);
    GetActor()->RegisterAnimation(m_torsoSource);
    // The controller is looked up by the name the source was built with, so the source has to be
    // registered first. The cast relies on that name belonging to the procedural source.
    m_torso = static_cast<bkAnimationControllerProcedural*>(GetActor()->GetController(c_torsoNodeName));
    m_torso->SetPriority(c_plantGuyTorsoPriority);

    m_weaponRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_PlantGuyGun,
                                                 &ovCreatureDB::c_nodeName_FIRE, -1.0f};
    m_weapon = new ovActorWeapon(m_weaponRecord);
    AddGun(m_weapon);

    m_volleyRecord = new ovTweenAndMultiAttackStaticData;
    m_volleyRecord->m_actor = this;
    // The record holds the address of the name, so the string must outlive it; a file-level
    // constant does.
    m_volleyRecord->m_animName = &c_plantGuyAmbush;
    m_volleyRecord->m_tweenController = m_torso;
    m_volleyRecord->m_tweenInTime = c_plantGuyTweenInTime;
    m_volleyRecord->m_tweenOutTime = c_plantGuyTweenOutTime;
    m_volleyRecord->m_tweenWeight = 1.0f;
    // A starting value that Initialise replaces for each creature.
    m_volleyRecord->m_shotCount = c_defaultShots;
    m_volleyRecord->m_triggerCount = c_plantGuyFireTimeCount;
    m_volleyRecord->m_triggerTimes = c_plantGuyFireTimes;
    m_volleyRecord->m_weapon = m_weapon;
    m_volleyRecord->m_startSound = ovSoundList::PlantGuy_Gun_Volley;
    m_volleyRecord->m_endSound = ovSoundList::None;
    m_volley = new ovTweenAndMultiAttack(m_volleyRecord);
    AddCommand(m_volley);

    m_target = new ovActorTarget(1);
    SetTarget(m_target);

    // Never started: its orientation control is the turn on the spot's.
    m_turnRecord = new ovOrientNoAnimStaticData{this, c_plantGuyTurnRate, ovSoundList::None};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    SetOrientCommand(m_turn);

    m_mirror = ovAnimationManager::CreateActor(c_plantGuyPrototype, true);
    if (m_mirror == nullptr)
        KSW_FATAL("ovActorPlantGuy: can't find actor!\n");
    // Attached first, then given half a turn about the parent's y axis, which negates x and z: a
    // point at (1, 0, 2) shows at (-1, 0, -2), upside down under the body.
    m_mirror->SetParent(GetActor(), spSceneNode::c_last);
    m_mirror->Rotate(spSceneNode::RotationType_Parent, mlAxis_Y, c_mlPi);
    if (spSceneNode* torso = m_mirror->FindNode(c_torsoNodeName.c_str()))
        torso->SetAttribute(c_plantGuyShownFlags, false);
}

// After the base teardown the commands go first, then the gun and target, then the records the
// commands pointed to. The mirror copy is not deleted here because the model's tree holds it.
ovActorPlantGuy::~ovActorPlantGuy()
{
    PreBaseClassDestructor();
    delete m_volley;
    delete m_turn;
    delete m_weapon;
    delete m_target;
    delete m_volleyRecord;
    delete m_turnRecord;
    delete m_weaponRecord;
    // The torso's controller, deleted with the model after this, no longer reads its source.
    delete m_torsoSource;
    delete m_bodyRecord;
}

void ovActorPlantGuy::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                 ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    // Written on every start, so a body used again does not keep the count of its last creature.
    m_volleyRecord->m_shotCount =
        ovCreatureDataManager::GetInteger(creature, ovInitialCreatureData::DataElementClipSize, c_defaultShots);
    m_weapon->Initialise(creature);
    const ovInitialCreatureData* data = creature != nullptr ? creature->GetCreatureData() : nullptr;
    // No creature or no data counts as no mirror floor, and the flag is set either way, so a
    // reflection from an earlier placement is hidden again.
    const bool mirrorFloor =
        data != nullptr && data->GetBool(ovInitialCreatureData::DataElementMirrorFloor, false);
    m_mirror->SetAttribute(c_plantGuyShownFlags, mirrorFloor);
    if (spSceneNode* torso = m_mirror->FindNode(c_torsoNodeName.c_str()))
        torso->SetAttribute(c_plantGuyShownFlags, false);
    SetDead(false);
}

void ovActorPlantGuy::Uninitialise()
{
    ovActorSimple::Uninitialise();
    m_weapon->Uninitialise();
    SetDead(true);
}

void ovActorPlantGuy::Update(float dt)
{
    UpdateAllCommands(dt);
}

bool ovActorPlantGuy::ValidTarget() const
{
    return ovActorSimple::ValidTarget() && m_volley->IsActive();
}

bool ovActorPlantGuy::GetTargetPosition(int, mlVector3D& out)
{
    // The index is ignored as there is one position. The offset is along the world's z, whatever
    // way the body is turned.
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

bool ovActorPlantGuy::IsAttackReady(int attack)
{
    if (!ovActorSimple::IsAttackReady(attack))
        return false;
    // No player to come near: never ready.
    ovPlayerManager* players = ovPlayerManager::Instance();
    ovCreatureBase* player = players != nullptr ? players->GetFirstPlayer() : nullptr;
    if (player == nullptr)
        return false;
    const mlVector3D offset = player->GetPosition() - GetPosition();
    // The distance includes height: an offset of (6, 0, 8) has length 10 and still counts as in
    // range.
    if (offset.Magnitude() > c_attackRange)
        return false;
    // Stands after the range test, so a plant with no player near asks for no shot. IsReadyToFire
    // below is then asked with the request already cached.
    m_weapon->CacheFireRequest();
    return attack == 0 && !m_volley->IsActive() && m_weapon->IsReadyToFire();
}

void ovActorPlantGuy::StartAttack(int attack)
{
    // Slot 0 is the single target made in the constructor. The copy is made before the volley
    // starts, so its shots have an aim from the outset.
    m_target->CopyTargetInto(0, m_weapon->GetAimControl());
    // The volley itself is left out of this test; another running command blocks the start.
    if (attack == 0 && !AnyCommandActiveOtherThan(m_volley))
        m_volley->Start();
}

void ovActorPlantGuy::StopAttack(int attack)
{
    if (attack == 0)
        m_volley->Stop();
}

bool ovActorPlantGuy::IsAttackActive(int attack)
{
    return attack == 0 && m_volley->IsActive();
}
