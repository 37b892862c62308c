/*
 * Runs one walking bomb from construction to explosion and back out of play. The constructor fills
 * the data records and builds the commands and weapon on top of them, and Initialise then resets
 * the state of one life, so the same body can be placed again. Update advances the commands and,
 * while m_glowing is set, the countdown. StartDeath hides the bomb, fires the weapon and sets
 * m_exploded; Update waits for the death animation to end and calls Uninitialise, which marks the
 * actor dead so that later updates return at once.
 */
#include "game/actors/kinds/OV_ActorZoror2.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/materials/OV_EdgeGlow.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"
#include "support/SP_Color.h"

const float ovActorZoror2::c_bigArseScale = 5.0f;
const float ovActorZoror2::c_bigArseIUSV = 0.5f;
const float ovActorZoror2::c_originalIUSV = 1.0f;
float ovActorZoror2::c_originalScale = 1.0f;
const char* const ovActorZoror2::c_zororBombNodeName = "Bomb_geo";

namespace
{

// Scene-node flags 0 and 1: shown and drawn.
constexpr uint32_t c_shownFlags = 0x3;
constexpr ovSoundList::soundPriority c_voicePriority = 5;
constexpr int32_t c_voiceMovesBase = 30;
constexpr uint32_t c_voiceMovesRange = 20;
// Keeps the gap above zero. The beep test in Update is an equality, so a gap of 0 would leave the
// next beep on a frame already passed and silence the rest of the countdown.
constexpr int32_t c_shortestBeepInterval = 2;

// The records take the addresses of several of these strings, so they need to live as long as any
// Zoror.
const kswString c_run("RUN");
const kswString c_die("DIE");
const kswString c_wait("WAIT");
const kswString c_muzzle("God");
const float c_footstepTimes[] = {0.53f, 0.2f};

// alpha, red, green, blue from the top byte down, each truncated to 8 bits.
uint32_t Pack(const spColor& colour)
{
    // Goes through a signed integer because converting a negative float straight to unsigned is
    // undefined. The mask wraps and does not clamp: 0.5 gives 127, 1.0 gives 255, but 2.0 gives
    // 510, which becomes 254.
    auto byte = [](float value) { return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu; };
    return byte(colour.a) << 24 | byte(colour.r) << 16 | byte(colour.g) << 8 | byte(colour.b);
}

ovOneShotSoundPlayer& OneShotPlayer()
{
    // Checked at the moment of use, so a Zoror can be built and removed without a sound player as
    // long as it plays nothing.
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    return *ovOneShotSoundPlayer::s_instance;
}

} // namespace

ovActorZoror2::ovActorZoror2()
{
    m_actorRecord = new ovActorSimpleStaticData;
    m_actorRecord->m_prototypeName = "AnimProto_BlueZoror";
    m_actorRecord->m_sourceSetName = "AnimSourceSet_BlueZoror";
    m_actorRecord->m_collisionNodeName = "CollGeo_Body";
    m_actorRecord->m_collisionTypeName = "AlienBackground";
    m_actorRecord->m_followNormalisation = true;
    m_actorRecord->m_blobShadowRadius = 0.25f;
    m_actorRecord->m_teleportSurfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(0);
    m_actorRecord->m_teleportGibSet = ovCharacterGibSetType_None;
    m_actorRecord->m_alertSound = ovSoundList::None;
    PostBaseClassConstructor(m_actorRecord, true);

    // A newly built actor still has its model's own scale; after Initialise it may have the
    // giant's. Without a transform the scale counts as 1.
    const mlTransform* own = GetActor()->GetLocalToParentTransform();
    c_originalScale = own != nullptr ? own->GetScale() : 1.0f;

    m_moveRecord = new ovMoveBipedStaticData;
    m_moveRecord->m_actor = this;
    m_moveRecord->m_walkControllerName = c_run.c_str();
    m_moveRecord->m_walkSpeed = 5.0f;
    m_moveRecord->m_animationSpeedFactor = 1.0f + RandomFloat(-0.3f, 0.6f);
    m_moveRecord->m_walkTweenTime = 0.0f;
    m_moveRecord->m_footstepSound = ovSoundList::Footstep_Water;
    // Has to match the length of c_footstepTimes, since the pointer carries no count.
    m_moveRecord->m_footstepCount = 2;
    m_moveRecord->m_footstepTimes = c_footstepTimes;

    m_deathRecord = new ovDeathSimpleAnimStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_animationName = &c_die;
    m_deathRecord->m_sound = ovSoundList::Zoror_Die;
    m_deathRecord->m_slideSpeed = 0.0f;
    m_deathRecord->m_startSlideTime = 0.0f;
    m_deathRecord->m_stopSlideTime = 0.1f;
    m_deathRecord->m_explosionType = ovAlienExplosionType_None;
    m_deathRecord->m_surfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    m_deathRecord->m_gibSetType = ovCharacterGibSetType_Default;
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();

    m_weaponRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_OtassiExplosion, &c_muzzle, -1.0f};

    m_idleRecord = new ovIdleAnimsStaticData;
    m_idleRecord->m_actor = this;
    m_idleRecord->m_alertCount = 1;
    m_idleRecord->m_alertIdles = new ovIdleAnimStaticData[1];
    m_idleRecord->m_alertIdles[0].m_controllerName = &c_wait;
    m_idleRecord->m_alertIdles[0].m_sound = 0;

    m_move = new ovMoveBiped(GetActor(), m_moveRecord);
    AddCommand(m_move);
    m_death = new ovDeathSimpleAnim(m_deathRecord);
    AddCommand(m_death);
    m_idle = new ovIdleAnims(m_idleRecord);
    AddCommand(m_idle);
    m_weapon = new ovActorWeapon(m_weaponRecord);
    SetMoveCommand(m_move);
    SetIdleCommand(m_idle);
    AddGun(m_weapon);

    m_voice = 0;
    m_movesUntilVoice = 1;
    m_bombNode = GetActor()->FindNode(c_zororBombNodeName);
    // Initialise and StartDeath use the bomb node without a null check, so a model lacking it must
    // stop here.
    if (m_bombNode == nullptr)
        KSW_FATAL("ovActorZoror: can't find bomb node!\n");
    m_exploded = false;
    if (spSceneNode* effects = m_bombNode->FindNode("EffectGroup_bombglow"))
        effects->SetAttribute(c_shownFlags, false);
    spSceneNode* glowParent = m_bombNode->FindNode("Bomb_geo");
    const ovModelDescription edges("Bomb_geo", "blueotasi", ovModelDescription::Flag_Optimised,
                                   ovManagedNodeType_None);
    // Without the model archive's edge set the countdown shows nothing.
    if (const std::vector<ovGeometryEdge>* set = ovAnimationManager::GetEdgeSet(edges))
    {
        // The archive keeps the set for the program's life; the glow only reads it.
        m_glow = new ovGeometricDamageGlow(const_cast<std::vector<ovGeometryEdge>&>(*set));
        SetGlowColours();
        m_glow->SetParent(glowParent, spSceneNode::c_last);
        ShowGlow(false);
    }
    m_glowing = false;
    m_glowTime = 0.0f;
    m_glowFrames = 0;
    m_nextBeepFrame = c_firstBeepFrame;
    m_beepInterval = c_firstBeepInterval;

    SetHitFlashColour(0.4f, 0.2f, 1.8f, 1.0f);
}

ovActorZoror2::~ovActorZoror2()
{
    // Comes before any delete. After it, each command or weapon goes before the record it was
    // built with.
    PreBaseClassDestructor();
    delete m_weapon;
    delete m_weaponRecord;
    delete m_move;
    delete m_moveRecord;
    delete m_death;
    delete m_deathRecord;
    // The idle command deletes its record.
    delete m_idle;
    // The glow lives in the model's tree and goes with it.
    delete m_actorRecord;
}

void ovActorZoror2::SetGlowColours()
{
    // Needs a glow: both callers test m_glow first.
    m_glow->SetInteriorColor(Pack(spColorYellow));
    m_glow->SetExteriorColor(Pack(spColorGreen));
}

void ovActorZoror2::ShowGlow(bool show)
{
    if (m_glow != nullptr)
        m_glow->SetAttribute(c_shownFlags, show);
}

void ovActorZoror2::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                               ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    m_bombNode->SetAttribute(c_shownFlags, true);
    ShowGlow(false);
    m_weapon->Initialise(creature);
    m_voice = 0;
    m_movesUntilVoice = 1;
    m_exploded = false;
    m_glowing = false;
    m_glowTime = 0.0f;
    m_glowFrames = 0;
    m_nextBeepFrame = c_firstBeepFrame;
    m_beepInterval = c_firstBeepInterval;

    // The creature must not be null. Missing data or a missing score falls back to 1000, which is
    // not above the limit, so 1000 gives a normal Zoror and 1001 a giant.
    const ovInitialCreatureData* data = creature->GetCreatureData();
    const int scorePoints =
        data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementScorePoints, c_normalScorePoints)
                        : c_normalScorePoints;
    m_big = scorePoints > c_normalScorePoints;
    // Both cases set the scale, so a body that was a giant in its last life shrinks back. The
    // giant's 5 replaces the model's own scale and does not multiply it.
    GetActor()->SetScale(m_big ? c_bigArseScale : c_originalScale);
    m_moveRecord->m_animationSpeedFactor = m_big ? c_bigArseIUSV : c_originalIUSV;
}

void ovActorZoror2::Uninitialise()
{
    ovActorSimple::Uninitialise();
    m_weapon->Uninitialise();
    // Only giggles are held in m_voice; the handle of a beep is not kept, so a beep is not stopped
    // here.
    if (m_voice != 0)
        OneShotPlayer().StopVoice(m_voice);
    m_exploded = false;
    SetDead(true);
    ShowGlow(false);
}

void ovActorZoror2::Update(float elapsed)
{
    if (IsDead())
        return;
    // While the death animation still plays, the commands below must go on updating so that it can
    // finish.
    if (m_exploded && !m_death->IsActive())
    {
        Uninitialise();
        return;
    }
    UpdateAllCommands(elapsed);
    // Tested again because the commands just updated may have changed the actor's state.
    if (!m_glowing || IsDead() || m_exploded)
        return;
    if (m_glow != nullptr)
        SetGlowColours();
    m_glowTime += elapsed;
    m_glowFrames += 1;
    // A pulse that quickens as the countdown runs.
    const float phase = 4.5f * m_glowTime;
    // The sine of 20.25 times the time squared, moved into the range 0 to 1. After one second
    // about 3 pulses have passed, after two about 13.
    if (m_glow != nullptr)
        m_glow->SetGlowOpacity(0.5f + 0.5f * mlSinFast(mlAngleNormalise(phase * phase)));
    // Beeps count updates, not seconds, unlike the pulse. With a first beep at 10 and a gap of 8
    // they fall on updates 10, 18, 25, 31, 36, 40, 43, 45, and then on every second one.
    if (m_glowFrames == m_nextBeepFrame)
    {
        OneShotPlayer().PlayVoice(ovSoundList::Zoror_BombBeep, GetPosition(), c_voicePriority);
        m_nextBeepFrame += m_beepInterval;
        m_beepInterval -= 1;
        if (m_beepInterval < c_shortestBeepInterval)
            m_beepInterval = c_shortestBeepInterval;
    }
}

bool ovActorZoror2::GetTargetPosition(int, mlVector3D& out)
{
    out = GetPosition() + mlVector3D(0.0f, 0.0f, 1.0f);
    return true;
}

float ovActorZoror2::GetGlobalSpeedScale()
{
    const float scale = ovActorSimple::GetGlobalSpeedScale();
    return m_big ? scale * c_bigArseScale : scale;
}

void ovActorZoror2::StartSpecific(int)
{
    // Time and frame counts are not reset, so a countdown that was stopped resumes where it
    // paused; only Initialise starts it afresh.
    m_glowing = true;
    ShowGlow(true);
}

void ovActorZoror2::StopSpecific(int)
{
    // Update then leaves the opacity alone, so the glow keeps its last brightness.
    m_glowing = false;
}

void ovActorZoror2::StartMove(const mlVector3D& target)
{
    if (m_exploded || IsDead() || m_idle->IsActive())
        return;
    m_move->Start(target, 1.0f, 1.0f);
    // Refused moves don't count. The counter starts at 1, so the first accepted move giggles; a
    // random draw of 12 then puts the next giggle 42 accepted moves later.
    m_movesUntilVoice -= 1;
    if (m_movesUntilVoice <= 0)
    {
        m_voice = OneShotPlayer().PlayVoice(ovSoundList::Zoror_Giggle, GetPosition(), c_voicePriority);
        m_movesUntilVoice = c_voiceMovesBase + static_cast<int32_t>(RandomBelow(c_voiceMovesRange));
    }
}

void ovActorZoror2::StopMove()
{
    m_move->SnapStop();
}

void ovActorZoror2::StartDeath()
{
    StopAllCommands();
    SetHealth(0.0f);
    // Lets the bomb, the weapon and the death animation go off once per life, though the two calls
    // above run every time.
    if (IsDead() || m_exploded)
        return;
    m_bombNode->SetAttribute(c_shownFlags, false);
    m_weapon->CacheFireRequest();
    // Firing uses the request up: whether there was one is known only before.
    const bool armed = m_weapon->IsReadyToFire();
    if (armed)
        m_weapon->Fire();
    m_move->SnapStop();
    m_death->Start();
    // Set only after the animation has started, because Update takes this flag with an inactive
    // death command as the end of the life.
    m_exploded = true;
    // The explosion is the body's death: shots pass through what is left, as after a lethal hit.
    if (DisableCollisionNodeOnDeath() && GetCollisionNode() != nullptr)
        GetCollisionNode()->Deregister();
    const mlVector3D at = GetPosition();
    kswTraceOutput("ovActorZoror -- explodes at (%.3f, %.3f, %.3f)%s\n", at.x, at.y, at.z,
                   armed ? "" : " without its explosion weapon");
}
