/*
 * Runs a gliding body with two guns, two attacks that share them, a shield that can be raised, and
 * a looping hover sound. The constructor wires records, guns, commands and shield together, and
 * Initialise then sets the shot counts and restarts the hover animation and its sound for a new
 * life. Attack numbers choose between firing both guns together and a salvo, and both aim through
 * one shared target. The shield's collision state decides whether a player's weapon hit reaches
 * the damage code and whether the body is a valid target. The looping sound is held by a handle
 * that must be stopped before it is replaced or dropped.
 */
#include "game/actors/kinds/OV_ActorRuvazuva.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_AttackSalvoSwing.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveRuvazuva.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/kinds/OV_RuvazuvaShield.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/ML_Scalar.h"

namespace
{

const char c_hoverName[] = "HOVER";
// Shared by the attack with both guns and by the three timed stages of the salvo, so changing it
// shifts them all.
constexpr float c_releaseTime = 0.05f;
constexpr float c_bothGunsWeightTime = 0.2f;
constexpr float c_moveSpeed = 2.5f;
constexpr float c_moveTurnRate = 1.5707964f;
// Four times pi, which is eight times the turn rate used while moving.
constexpr float c_turnRate = 12.566371f;
constexpr float c_deathTimedSoundTime = 1.05f;
constexpr float c_deathSlideSpeed = 6.0f;
constexpr float c_deathStopSlideTime = 0.6f;
// The shield: its size on the body's own scale, its look, its fades, colour and place on the pivot.
constexpr float c_shieldSize = 1.15f;
constexpr float c_shieldSegments = 30.0f;
constexpr float c_shieldRings = 6.0f;
constexpr float c_shieldArc = 80.0f;
constexpr float c_shieldRim = 0.2f;
constexpr float c_shieldGrowTime = 0.2f;
constexpr float c_shieldShrinkTime = 0.3f;
constexpr uint32_t c_shieldColour = 0xFF2020C8u;
const mlVector3D c_shieldOffset(-0.15f, 0.0f, 0.25f);
// Tested as a mask, so a collision type with other bits set as well still counts.
constexpr int c_playerWeaponBit = 0x8;

// The local translation of the model, the origin without a transform.
mlVector3D ModelTranslation(bkAnimationActor* model)
{
    // The result is relative to the model's parent node, since the local-to-parent transform is
    // what is read.
    const mlTransform* own = model != nullptr ? model->GetLocalToParentTransform() : nullptr;
    return own != nullptr ? own->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
}

} // namespace

ovActorRuvazuva::ovActorRuvazuva()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Ruvazuva";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Ruvazuva";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_followNormalisation = false;
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_targetNodeName = nullptr;
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject =
        static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(2);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(2);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    PostBaseClassConstructor(m_bodyRecord, true);
    bkAnimationActor* model = GetActor();
    // Set before the shield is built, because the shield's size is worked out from the scale found
    // on the model.
    model->SetScale(c_scale);

    // Both guns have the same weapon type and differ in the node they fire from, one on the right
    // and one on the left.
    m_rightGunRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_RuvazuvaLaser,
                                                   &ovCreatureDB::c_nodeName_RFIRE, -1.0f};
    m_rightGun = new ovActorWeapon(m_rightGunRecord);
    m_leftGunRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_RuvazuvaLaser,
                                                  &ovCreatureDB::c_nodeName_LFIRE, -1.0f};
    m_leftGun = new ovActorWeapon(m_leftGunRecord);
    m_target = new ovActorTarget(1);

    // The shot count of 1 holds only until Initialise replaces it with the creature's own.
    m_bothGunsRecord = new ovAttackDoubleGunStaticData{this,
                                                       ovCreatureDB::c_animName_BOTHSHOOTLOOP,
                                                       c_releaseTime,
                                                       m_rightGun,
                                                       m_leftGun,
                                                       c_bothGunsWeightTime,
                                                       1,
                                                       ovSoundList::Ruvazuva_Fire2};
    m_salvoRecord = new ovAttackRuvazuvaOneStaticData;
    m_salvoRecord->m_actor = this;
    // The right gun is first and the left second, matching the R and L animations named below.
    // Swapping the guns means swapping those names too.
    m_salvoRecord->m_firstWeapon = m_rightGun;
    m_salvoRecord->m_secondWeapon = m_leftGun;
    m_salvoRecord->m_shotCount = 1;
    m_salvoRecord->m_windUpAnimName = "DRAWR";
    m_salvoRecord->m_firstGunAnimName = ovCreatureDB::c_animName_SHOOTLOOPR;
    m_salvoRecord->m_secondGunAnimName = "SHOOTLOOPL";
    m_salvoRecord->m_closingAnimName = "SHOOTSWITCHRL";
    m_salvoRecord->m_firstGunReleaseTime = c_releaseTime;
    m_salvoRecord->m_secondGunReleaseTime = c_releaseTime;
    m_salvoRecord->m_closingReleaseTime = c_releaseTime;
    // Each body glides at its own pace: one draw.
    m_moveRecord = new ovMoveRuvazuvaStaticData;
    m_moveRecord->m_speed = c_moveSpeed;
    m_moveRecord->m_turnRate = c_moveTurnRate;
    // Gives a factor from 1.0 to 1.3. It is drawn during construction and not again in Initialise,
    // so a body keeps its pace when it is used again.
    m_moveRecord->m_speedFactor = 1.0f + RandomFloat(0.0f, 0.3f);
    m_moveRecord->m_actor = this;
    auto* idleRecord = new ovIdleAnimsStaticData;
    idleRecord->m_actor = this;
    idleRecord->m_alertCount = 1;
    idleRecord->m_alertIdles = new ovIdleAnimStaticData[1];
    idleRecord->m_alertIdles[0].m_controllerName = &ovCreatureDB::c_animName_WAIT;
    // A count of zero goes with the null array, just as the alert count of 1 matches its
    // one-element array.
    idleRecord->m_relaxedCount = 0;
    idleRecord->m_relaxedIdles = nullptr;
    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    m_deathRecord = new ovDeathRuvazuvaStyleStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_animationName = ovCreatureDB::c_animName_DIE;
    m_deathRecord->m_startSound = ovSoundList::Ruvazuva_Die;
    m_deathRecord->m_timedSound = ovSoundList::None;
    m_deathRecord->m_timedSoundTime = c_deathTimedSoundTime;
    m_deathRecord->m_slideSpeed = c_deathSlideSpeed;
    m_deathRecord->m_startSlideTime = 0.0f;
    m_deathRecord->m_stopSlideTime = c_deathStopSlideTime;
    m_deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(10);
    m_deathRecord->m_surfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(2);
    m_deathRecord->m_gibSetType = static_cast<ovCharacterGibSetType>(2);
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    m_deathRecord->m_color = spColor(0.37f, 0.6f, 0.3f, 1.0f);

    m_bothGuns = new ovAttackDoubleGun(m_bothGunsRecord);
    AddCommand(m_bothGuns);
    m_salvo = new ovAttackRuvazuvaOne(m_salvoRecord);
    AddCommand(m_salvo);
    m_move = new ovMoveRuvazuva(model, m_moveRecord);
    AddCommand(m_move);
    m_idle = new ovIdleAnims(idleRecord);
    AddCommand(m_idle);
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    m_death = new ovDeathRuvazuvaStyle(m_deathRecord);
    AddCommand(m_death);

    // The owner and the function are set before the shield receives this object's address. It is a
    // member, not a local, because the shield needs it after the constructor ends.
    m_shieldCallBack.SetOwner(this);
    m_shieldCallBack.SetCollisionCallBack(&ovActorRuvazuva::ShieldCollisionCallBack);
    const mlTransform* own = model->GetLocalToParentTransform();
    // The size is computed once: a model scale of 2.0 would give 2.3, and a model without a
    // transform counts as scale 1.0. A later change of the model's scale does not alter these
    // traits.
    const ovRuvazuvaShield::ShieldTraits traits{c_shieldSize * (own != nullptr ? own->GetScale() : 1.0f),
                                                c_shieldSegments,
                                                c_shieldRings,
                                                c_shieldArc,
                                                c_shieldRim,
                                                c_shieldGrowTime,
                                                c_shieldShrinkTime,
                                                ovSoundList::Ruvazuva_Shield,
                                                c_shieldColour,
                                                &m_shieldCallBack};
    m_shield = new ovRuvazuvaShield(this, traits);
    // Owned by the model's tree from here on; a model without the pivot carries it at its root.
    spSceneNode* fulcrum = model->FindNode(ovCreatureDB::c_nodeName_Fulcrum.c_str());
    m_shield->SetParent(fulcrum != nullptr ? fulcrum : model, spSceneNode::c_last);
    // Set after the parent is chosen, as the offset is measured in the parent's frame.
    m_shield->SetPosition(c_shieldOffset);

    SetHitFlashColour(0.2f, 1.8f, 0.2f, 1.0f);
    // May be null when the model has no such controller, so later uses check it first.
    m_hover = model->GetController(kswString(c_hoverName));

    // No attack command or gun is registered with the base here. That is why this class starts its
    // own attacks and initialises and uninitialises both guns itself.
    SetMoveCommand(m_move);
    SetIdleCommand(m_idle);
    SetOrientCommand(m_turn);
    SetTarget(m_target);
    SetUpdateRules(DeathStep_Usual, Stationary_NoCommandMoving);
}

ovActorRuvazuva::~ovActorRuvazuva()
{
    PreBaseClassDestructor();
    // Ends the loop for a body destroyed while still in play. After a normal Uninitialise the
    // handle is already zero and this does nothing.
    StopHoverSound();
    // The attacks go before the guns they fire, and commands go before their records. The shield
    // is not deleted here because the model's tree owns it.
    delete m_bothGuns;
    delete m_salvo;
    delete m_move;
    delete m_idle;
    delete m_turn;
    delete m_death;
    delete m_bothGunsRecord;
    delete m_salvoRecord;
    delete m_moveRecord;
    delete m_turnRecord;
    delete m_deathRecord;
    delete m_target;
    delete m_leftGun;
    delete m_leftGunRecord;
    delete m_rightGun;
    delete m_rightGunRecord;
    delete m_bodyRecord;
}

void ovActorRuvazuva::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                 ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    const int shots = ShotCountFromCreature(false);
    // Written into the records the two attack commands were built from, so both attacks get the
    // same count for this life.
    m_bothGunsRecord->m_shotCount = shots;
    m_salvoRecord->m_shotCount = shots;
    m_leftGun->Initialise(creature);
    m_rightGun->Initialise(creature);
    if (m_hover != nullptr)
    {
        m_hover->SetPlaybackSpeed(GetGlobalSpeedScale());
        m_hover->SetPlaybackType(bkAnimationPlaybackType::loop);
        // Rewound so that a body used again does not pick up the hover where its last life left
        // it.
        m_hover->SetTime(0.0f);
        m_hover->SetPlaying(true);
    }
    SetDead(false);
    // Zero makes the first hit that is survived cry out at once.
    m_painCountdown = 0;
    // Must come before the handle is overwritten. Otherwise a second Initialise without an
    // Uninitialise would lose the old handle and leave its loop playing.
    StopHoverSound();
    m_hoverSound = ovCommandSound::PlayLooping(ovSoundList::Ruvazuva_Patrol, GetPosition());
}

void ovActorRuvazuva::Uninitialise()
{
    ovActorSimple::Uninitialise();
    m_leftGun->Uninitialise();
    m_rightGun->Uninitialise();
    // The shield belongs to the model's tree but not to the base's rules, so it is taken out of
    // play here by hand.
    m_shield->Uninitialise();
    StopHoverSound();
}

void ovActorRuvazuva::StopHoverSound()
{
    // Nothing held: nothing to stop, with or without the looping player.
    if (m_hoverSound == 0)
        return;
    ovCommandSound::StopLooping(m_hoverSound);
    // Zero means no sound is held, which makes a repeated call harmless.
    m_hoverSound = 0;
}

void ovActorRuvazuva::TeleportCollisionNode()
{
    // The shield has collision of its own, so it is told about the teleport as well as the body's
    // node.
    m_shield->Teleport();
    ovActorBase::TeleportCollisionNode();
}

bool ovActorRuvazuva::ValidTarget() const
{
    // A raised shield makes the body an invalid target, even when the base would accept it.
    return ovActorSimple::ValidTarget() && !m_shield->IsShieldCollisionActive();
}

bool ovActorRuvazuva::GetTargetPosition(int, mlVector3D& out)
{
    // The body record names no target node, so the point is worked out here. The height is added
    // along the z axis without applying the body's rotation, and the index is ignored.
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

void ovActorRuvazuva::SetGlobalSpeedScale(float scale)
{
    ovActorSimple::SetGlobalSpeedScale(scale);
    // Reads the scale back from the base instead of using the argument, so the hover follows
    // whatever the base stored.
    if (m_hover != nullptr)
        m_hover->SetPlaybackSpeed(c_hoverSpeedShare * GetGlobalSpeedScale());
}

void ovActorRuvazuva::StartSpecific(int specific)
{
    // Zero is the shield; other numbers do nothing, even when they are ready.
    if (IsSpecificReady(specific) && specific == 0)
        m_shield->Activate();
}

void ovActorRuvazuva::StopSpecific(int specific)
{
    if (specific == 0)
        m_shield->Deactivate();
}

bool ovActorRuvazuva::IsSpecificActive(int specific)
{
    // Follows the shield's collision and not its look, the same test that decides whether hits and
    // targeting are blocked.
    return specific == 0 && m_shield->IsShieldCollisionActive();
}

void ovActorRuvazuva::StartAttack(int attack)
{
    // Both guns are aimed for either attack, since both attacks fire both. This happens before the
    // start, and a number other than 0 or 1 sets the aim but starts nothing.
    m_target->CopyTargetInto(0, m_rightGun->GetAimControl());
    m_target->CopyTargetInto(0, m_leftGun->GetAimControl());
    if (attack == 0)
        m_bothGuns->Start();
    else if (attack == 1)
        m_salvo->Start();
}

ovActorInterestPointInfo2Wrapper* ovActorRuvazuva::GetTargetControl(int)
{
    // One control: both attacks aim through it.
    return m_target->GetTargetControl(0);
}

void ovActorRuvazuva::StopAttack(int attack)
{
    if (attack == 0)
        m_bothGuns->Stop();
    else if (attack == 1)
        m_salvo->Stop();
}

bool ovActorRuvazuva::IsAttackActive(int attack)
{
    // Any number but 0 is answered for the salvo, so asking about 2 reports the salvo's state
    // although StartAttack(2) starts nothing.
    return attack == 0 ? m_bothGuns->IsActive() : m_salvo->IsActive();
}

bool ovActorRuvazuva::IsAttackReady(int attack)
{
    // Tested before the guns are asked, so an attack refused here obtains no fire requests.
    if (IsMoveActive() || !ovActorSimple::IsAttackReady(attack))
        return false;
    // Asking is what obtains the requests the attack will fire.
    m_rightGun->CacheFireRequest();
    // Both guns are asked before either is tested. Joining the calls with the test below could
    // skip the left gun whenever the right one was not ready.
    m_leftGun->CacheFireRequest();
    return m_rightGun->IsReadyToFire() && m_leftGun->IsReadyToFire() && !IsAttackActive(attack);
}

void ovActorRuvazuva::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    if ((data->m_otherType & c_playerWeaponBit) != 0)
    {
        if (m_shield->IsShieldCollisionActive())
        {
            // With the shield up, the hit makes a sound and skips ProcessWeaponHit, so it does not
            // reach the damage code from here.
            ovCommandSound::PlayOneShot(ovSoundList::Ruvazuva_Shield_Impact, ModelTranslation(GetActor()));
        }
        else
        {
            // Comes before the health test, so a hit that kills makes no pain cry and leaves the
            // countdown untouched.
            ProcessWeaponHit(data);
            if (GetHealth() > 0.0f && --m_painCountdown <= 0)
            {
                // Spaces out the cries. If the constant were 3, a body that survives would cry on
                // hits 1, 4 and 7: the countdown goes from 3 to 2, 1 and then 0, which triggers
                // the next cry.
                m_painCountdown = c_hitsPerPainCry;
                ovCommandSound::PlayOneShot(ovSoundList::Ruvazuva_Hurt, ModelTranslation(GetActor()));
            }
        }
    }
    // The base sees every collision, including those the shield stopped and those that did not
    // come from a player's weapon.
    ovActorSimple::DoHandleObjectCollision(data);
}

ovDeathBase* ovActorRuvazuva::GetDeathCommand()
{
    return m_death;
}

void ovActorRuvazuva::ShieldCollisionCallBack()
{
    // The shield calls this through the callback set up in the constructor. It marks the body as
    // hurt without touching its health here.
    SetHurt(true);
}
