/*
 * Builds the HoverDroid's body and runs its laser attack, flight, shield, signal lights and hum.
 * The constructor wires the commands to shared records and hangs the shield and the light effect
 * in the model's tree, and Initialise then arms the weapon and starts the hover loop and the hum.
 * Specific 0 is the shield, while 1 and 2 switch the lights to red and green; StartAttack selects
 * red and StartMove green. IsAttackReady must come before StartAttack because it obtains the fire
 * request. The shield's collision state decides whether weapon hits count and whether the droid is
 * a valid target.
 */
#include "game/enemies/OV_ActorHoverDroid.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackLooping.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/actors/commands/OV_DeathCreatures.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveFlying.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/creatures/kinds/OV_RuvazuvaShield.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

// Records and commands are given the address of this name, so it has to outlive every droid.
const kswString ovActorHoverDroid::c_animName_HOVER = "HOVER";
const kswString ovActorHoverDroid::c_nodeName_Lights = "Lights_geo";

namespace
{

constexpr float c_hoverDroidFadeTime = 0.5f;
constexpr float c_hoverDroidShotTime = 0.63f;
constexpr float c_hoverDroidBlobShadowRadius = 1.0f;
constexpr float c_hoverDroidDeathValue = 100.0f;
constexpr int c_hoverDroidExplosionType = 2;
constexpr float c_hoverDroidBurstHeight = 2.0f;
// The shield's look: segments, rings, arc in degrees and rim width.
constexpr float c_hoverDroidShieldSegments = 30.0f;
constexpr float c_hoverDroidShieldRings = 6.0f;
constexpr float c_hoverDroidShieldArc = 80.0f;
constexpr float c_hoverDroidShieldRim = 0.15f;
// A player weapon's contact.
constexpr int c_hoverDroidWeaponBit = 0x8;
// The dim level fills the two channels that are not lit: red is (1, 0.1, 0.1) and green (0.1, 1,
// 0.1), both with alpha 0.5.
constexpr float c_hoverDroidLightsAlpha = 0.5f;
constexpr float c_hoverDroidLightsDim = 0.1f;

} // namespace

// The commands are added as attack, move, idle, turn, death. The weapon comes before the attack
// and death records because both store its pointer, and the shield and lights come last because
// they need nodes of the finished model.
ovActorHoverDroid::ovActorHoverDroid()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_HoverDroid";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_HoverDroid";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_targetNodeName = nullptr;
    m_bodyRecord->m_targetOffset = mlVector3D(0.0f, 0.0f, 0.0f);
    m_bodyRecord->m_blobShadowRadius = c_hoverDroidBlobShadowRadius;
    m_bodyRecord->m_teleportSurfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_HoverDroid;
    m_bodyRecord->m_teleportGibSet = ovCharacterGibSetType_Default;
    m_bodyRecord->m_alertSound = ovSoundList::None;
    // Takes the completed body record. The model is fetched right after this call and used by
    // everything below that searches for nodes or controllers.
    PostBaseClassConstructor(m_bodyRecord, true);
    bkAnimationActor* model = GetActor();

    // The laser finds its muzzle on the model.
    m_weaponRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_HoverDroidLaser,
                                                 &ovCreatureDB::c_nodeName_FIRE, -1.0f};
    m_weapon = new ovActorWeapon(m_weaponRecord);
    m_target = new ovActorTarget(1);

    m_attackRecord = new ovAttackHoverDroidStaticData;
    m_attackRecord->m_actor = this;
    m_attackRecord->m_attackAnimationName = &ovCreatureDB::c_animName_SHOOT;
    m_attackRecord->m_hoverAnimationName = &c_animName_HOVER;
    m_attackRecord->m_fadeTime = c_hoverDroidFadeTime;
    // A starting value only, as Initialise replaces it with the creature's own clip size.
    m_attackRecord->m_shotCount = 1;
    m_attackRecord->m_releaseTime = c_hoverDroidShotTime;
    m_attackRecord->m_playbackSpeed = 1.0f;
    m_attackRecord->m_weapon = m_weapon;
    m_attackRecord->m_shotSound = ovSoundList::HoverDroid_Gun;
    m_attack = new ovAttackHoverDroid(m_attackRecord);
    AddCommand(m_attack);

    m_moveRecord = new ovMoveHoverDroidStaticData{c_moveCloseness, &c_animName_HOVER};
    m_move = new ovMoveHoverDroid(model, m_moveRecord);
    AddCommand(m_move);

    auto* idleRecord = new ovIdleAnimsStaticData;
    idleRecord->m_actor = this;
    // Must equal the length of the array allocated on the next line, here one entry.
    idleRecord->m_alertCount = 1;
    idleRecord->m_alertIdles = new ovIdleAnimStaticData[1];
    idleRecord->m_alertIdles[0].m_controllerName = &ovCreatureDB::c_animName_WAIT;
    idleRecord->m_alertIdles[0].m_sound = ovSoundList::HoverDroid_Wait;
    m_idle = new ovIdleAnims(idleRecord);
    AddCommand(m_idle);

    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::HoverDroid_Turn};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);

    auto* deathRecord = new ovDeathHoverDroidStaticData;
    deathRecord->m_actor = this;
    deathRecord->m_sound = ovSoundList::None;
    deathRecord->m_secondAnimationName = &ovCreatureDB::c_animName_SHOOT;
    deathRecord->m_weapon = m_weapon;
    deathRecord->m_unused2 = c_hoverDroidDeathValue;
    deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(c_hoverDroidExplosionType);
    deathRecord->m_surfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_HoverDroid;
    deathRecord->m_gibSetType = ovCharacterGibSetType_HoverDroid;
    deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    deathRecord->m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    deathRecord->m_burstOffset = mlVector3D(0.0f, 0.0f, c_hoverDroidBurstHeight);
    m_death = new ovDeathHoverDroid(deathRecord);
    AddCommand(m_death);

    // The owner is filled in before the traits pass its address to the shield.
    m_shieldOwner.SetOwner(this);
    m_shieldOwner.SetCollisionCallBack(&ovActorHoverDroid::ShieldCollisionCallBack);
    // The shield is sized by the model's own scale: a model scaled 1.3 passes 1.3, and one without
    // a local transform passes 1.
    const mlTransform* own = model->GetLocalToParentTransform();
    const ovRuvazuvaShield::ShieldTraits traits{own != nullptr ? own->GetScale() : 1.0f,
                                                c_hoverDroidShieldSegments,
                                                c_hoverDroidShieldRings,
                                                c_hoverDroidShieldArc,
                                                c_hoverDroidShieldRim,
                                                c_shieldGrowTime,
                                                c_shieldShrinkTime,
                                                ovSoundList::HoverDroid_Shield,
                                                c_shieldColour,
                                                &m_shieldOwner};
    m_shield = new ovRuvazuvaShield(this, traits);
    // Owned by the model's tree from here on; a model without the pivot carries it at its root.
    spSceneNode* fulcrum = model->FindNode(ovCreatureDB::c_nodeName_Fulcrum.c_str());
    m_shield->SetParent(fulcrum != nullptr ? fulcrum : model, spSceneNode::c_last);
    m_shield->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));

    // May be null if the model has no HOVER controller, so each use of it in this class is
    // guarded.
    m_hoverAnim = model->GetController(c_animName_HOVER);

    if (spSceneNode* lights = model->FindNode(c_nodeName_Lights.c_str()))
    {
        // Made only when the model has the lights node. UpdateKind and SetLights test the pointer
        // and carry on without the effect.
        m_lightsFlash = new ovCharacterSurfacePropertiesAnimation;
        ovSceneNodeUtil::InsertAtNodeInTree(*m_lightsFlash, *lights);
        m_lightsFlash->CreateData();
    }

    SetMoveCommand(m_move);
    SetOrientCommand(m_turn);
    SetIdleCommand(m_idle);
    SetTarget(m_target);
}

ovActorHoverDroid::~ovActorHoverDroid()
{
    PreBaseClassDestructor();
    // The hum loops until it is stopped, so it has to end before its handle is lost with the
    // droid.
    StopHoverVoice();
    // Commands go before the weapon, target and records they point to. The shield is not deleted
    // here because the model's tree owns it.
    delete m_attack;
    delete m_move;
    delete m_idle;
    delete m_turn;
    delete m_death;
    delete m_weapon;
    delete m_target;
    delete m_attackRecord;
    delete m_moveRecord;
    delete m_turnRecord;
    delete m_weaponRecord;
    delete m_bodyRecord;
}

void ovActorHoverDroid::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                   ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    // Read again for every creature: a ClipSize of 4 gives 4 shots per attack, and a creature
    // without the value gives 1.
    m_attackRecord->m_shotCount =
        ovCreatureDataManager::GetInteger(creature, ovInitialCreatureData::DataElementClipSize, 1);
    m_weapon->Initialise(creature);
    if (m_hoverAnim != nullptr)
    {
        m_hoverAnim->SetPlaybackSpeed(GetGlobalSpeedScale());
        m_hoverAnim->SetPlaybackType(bkAnimationPlaybackType::loop);
        m_hoverAnim->SetTime(0.0f);
        m_hoverAnim->SetWeight(c_hoverWeight);
        m_hoverAnim->SetPlaying(true);
    }
    // The simple actor's Uninitialise marks the body dead, so a body used again has to be revived
    // here.
    SetDead(false);
    m_flashInterval = c_greenFlashInterval;
    // Starting at the full interval puts the first flash one whole interval after the droid enters
    // play.
    m_flashTimer = c_greenFlashInterval;
    // Ends a hum left from an earlier use. Overwriting its handle below would leave that loop
    // playing with no way to stop it.
    StopHoverVoice();
    m_hoverVoice = ovCommandSound::PlayLooping(ovSoundList::HoverDroid_Hover, GetPosition());
    // The droid enters play with green lights.
    StartSpecific(2);
}

void ovActorHoverDroid::Uninitialise()
{
    ovActorSimple::Uninitialise();
    m_weapon->Uninitialise();
    // A body out of play keeps no blocking sphere and no hum.
    m_shield->Uninitialise();
    StopHoverVoice();
}

void ovActorHoverDroid::StopHoverVoice()
{
    ovCommandSound::StopLooping(m_hoverVoice);
    // Zero means no hum is held. Several paths end here, among them Uninitialise and the
    // destructor, and a repeated call passes 0 instead of a stale handle.
    m_hoverVoice = 0;
}

void ovActorHoverDroid::StopKindRunning()
{
    StopHoverVoice();
}

void ovActorHoverDroid::UpdateKind(float dt)
{
    // The timer must fall below 0 to flash, then restarts from the full interval and drops any
    // overshoot. With an interval of 1.0 and steps of 0.3 it runs 0.7, 0.4, 0.1, -0.2, flashes on
    // the fourth step and returns to 1.0, not 0.8. A long step therefore gives one flash, not
    // several.
    m_flashTimer -= dt;
    if (!(m_flashTimer < 0.0f))
        return;
    if (m_lightsFlash != nullptr)
        m_lightsFlash->FlashNow(0);
    // Counted even when the model has no lights to flash.
    ++m_flashCount;
    m_flashTimer = m_flashInterval;
}

void ovActorHoverDroid::SetGlobalSpeedScale(float scale)
{
    // The base stores the scale first, because the hover speed below is computed from the stored
    // value and not from the argument.
    ovActorSimple::SetGlobalSpeedScale(scale);
    if (m_hoverAnim != nullptr)
        m_hoverAnim->SetPlaybackSpeed(c_hoverSpeedShare * GetGlobalSpeedScale());
}

void ovActorHoverDroid::SetLights(float interval, float red, float green, float blue, bool reset)
{
    // The running timer is left alone, so the next flash still comes at the old pace and the new
    // interval applies after it. It is stored even for a model without lights, which keeps the
    // flash count in step.
    m_flashInterval = interval;
    if (m_lightsFlash == nullptr)
        return;
    if (reset)
        m_lightsFlash->Reset();
    m_lightsFlash->SetFlashColor(spColor(red, green, blue, c_hoverDroidLightsAlpha));
}

void ovActorHoverDroid::StartSpecific(int specific)
{
    // The shield and the lights are independent: raising the shield keeps the current colour, and
    // changing colour leaves the shield as it is. Other numbers do nothing.
    switch (specific)
    {
    case 0:
        m_shield->Activate();
        break;
    case 1:
        SetLights(c_redFlashInterval, 1.0f, c_hoverDroidLightsDim, c_hoverDroidLightsDim, true);
        break;
    case 2:
        SetLights(c_greenFlashInterval, c_hoverDroidLightsDim, 1.0f, c_hoverDroidLightsDim, false);
        break;
    default:
        break;
    }
}

void ovActorHoverDroid::StopSpecific(int specific)
{
    // Only the shield can be stopped. A light colour stays until the other one is selected.
    if (specific == 0)
        m_shield->Deactivate();
}

bool ovActorHoverDroid::IsSpecificActive(int specific)
{
    // Asked of the shield itself instead of a flag kept here. The light colours never count as
    // active.
    return specific == 0 && m_shield->IsShieldCollisionActive();
}

void ovActorHoverDroid::StartAttack(int)
{
    // Turns the lights red for the attack. StopAttack does not turn them back; the next accepted
    // move does. Readiness is not tested here, so the caller asks IsAttackReady first.
    StartSpecific(1);
    m_target->CopyTargetInto(0, m_weapon->GetAimControl());
    m_attack->Start();
}

void ovActorHoverDroid::StopAttack(int)
{
    m_attack->Stop();
}

bool ovActorHoverDroid::IsAttackActive(int)
{
    return m_attack->IsActive();
}

bool ovActorHoverDroid::IsAttackReady(int attack)
{
    // The droid does not open fire while its move runs. Leaving at this point also means that no
    // fire request is fetched for an attack that cannot start.
    if (!ovActorSimple::IsAttackReady(attack) || m_move->IsActive())
        return false;
    // Asking is what obtains the request the attack will fire.
    m_weapon->CacheFireRequest();
    return m_weapon->IsReadyToFire() && !m_attack->IsActive();
}

void ovActorHoverDroid::StartMove(const mlVector3D& target)
{
    if (!IsMoveReady())
        return;
    // Placed after the readiness test so that a refused move leaves the lights as they were.
    StartSpecific(2);
    m_move->Start(target, GetGlobalSpeedScale(), 1.0f);
}

bool ovActorHoverDroid::IsIdleReady()
{
    // The idle may start while the droid flies. An idle that is already running counts as another
    // command, so it is not ready a second time.
    return !AnyCommandActiveOtherThan(m_move);
}

void ovActorHoverDroid::StopAllCommands()
{
    // Initialise started this loop directly and not through a command, so stopping the commands
    // alone is not relied on to end it.
    if (m_hoverAnim != nullptr)
        m_hoverAnim->SetPlaying(false);
    ovActorSimple::StopAllCommands();
}

void ovActorHoverDroid::StartDeath(plxCollisionNode::ObjectCollisionData* data)
{
    // A second call during the death is ignored, so the death is not restarted. Without collision
    // data the normal is zero, meaning no direction of impact.
    if (!m_death->IsActive())
        m_death->Start(true, data != nullptr ? data->m_normal : mlVector3D(0.0f, 0.0f, 0.0f));
}

ovDeathBase* ovActorHoverDroid::GetDeathCommand()
{
    return m_death;
}

void ovActorHoverDroid::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    // Tests one bit among several: a type of 0x18 contains 0x8 and counts as a weapon, 0x10 does
    // not.
    if ((data->m_otherType & c_hoverDroidWeaponBit) != 0)
    {
        // With the shield up the hit only makes a sound and ProcessWeaponHit is skipped. The base
        // handler below runs in either case.
        if (m_shield->IsShieldCollisionActive())
            ovCommandSound::PlayOneShot(ovSoundList::HoverDroid_ShieldImpact, GetActor()->GetPosition());
        else
            ProcessWeaponHit(data);
    }
    ovActorSimple::DoHandleObjectCollision(data);
}

bool ovActorHoverDroid::ValidTarget() const
{
    // A shielded droid is no valid target, which matches the collision handler ignoring weapon
    // hits at that time.
    return ovActorSimple::ValidTarget() && !m_shield->IsShieldCollisionActive();
}

bool ovActorHoverDroid::GetTargetPosition(int, mlVector3D& out)
{
    // The height is added along z without regard to the body's orientation, and the index plays no
    // part.
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

void ovActorHoverDroid::TeleportCollisionNode()
{
    // The shield has a blocking sphere of its own, which has to jump along with the body's node or
    // it would be left out of step with it.
    m_shield->Teleport();
    ovActorSimple::TeleportCollisionNode();
}
