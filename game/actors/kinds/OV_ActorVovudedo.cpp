/*
 * Builds a small creature's body and runs it to one of two ends, a death or a collection. Update
 * takes the body out of play once its health is spent and no death command runs. A collection
 * comes from a collision or from Update's distance test; it sets m_collected, which refuses moves,
 * idles, weapon hits and targeting while Update counts out the fade. Both ends write to the
 * statistics of the players counted by PlayersWithRecords, and both still work when that count is
 * zero.
 */
#include "game/actors/kinds/OV_ActorVovudedo.h"

#include "game/actors/commands/OV_CommandSound.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameStatistics.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/enemies/OV_EnemyBodyRecords.h"
#include "game/player/OV_AfterImageArchive.h"
#include "game/player/OV_ScreenFlash.h"

#include "animation/BK_AnimationActor.h"
#include "support/KSW_Trace.h"

namespace
{

// The collision-type bits of the playable character and of a player weapon.
constexpr int c_playerCharacterBit = 0x2;
constexpr int c_playerWeaponBit = 0x8;

const float c_vovudedoSteps[] = {0.27f, 0.61f};
constexpr float c_vovudedoTurnRate = 376.99112f;

// The players whose meta-game records exist: none without the meta-game, at most the records made.
int32_t PlayersWithRecords()
{
    if (!ovMetaGameTransientData::IsStarted())
        return 0;
    // The smaller count bounds the loops below: with 4 players and 2 records the answer is 2, so
    // just the indices 0 and 1 are looked up.
    const int32_t players = ovMetaGameTransientData::GetNumPlayers();
    const int32_t records = ovMetaGameTransientData::GetPlayerRecordCount();
    return players < records ? players : records;
}

} // namespace

ovActorVovudedo::ovActorVovudedo()
{
    // The hit record and the idle list take the addresses of these strings, so they are static and
    // outlive the constructor call.
    static const kswString c_animName_ANGER("ANGER");
    static const kswString c_animName_SMOKE("SMOKE");
    static const kswString c_animName_DRINK("DRINK");

    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Vovudedo";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Vovudedo";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strPhysicsAlien.c_str();
    m_bodyRecord->m_followNormalisation = false;
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_targetNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_bodyRecord->m_targetOffset = mlVector3D(0.0f, 0.0f, 0.0f);
    m_bodyRecord->m_blobShadowRadius = 0.4f;
    m_bodyRecord->m_teleportSurfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(23);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(9);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    // The base class takes the body record here, before the rest is built: the death record below
    // asks for the surface animation and the run command for GetActor().
    PostBaseClassConstructor(m_bodyRecord, true);

    m_hitRecord = new ovHitReactVovudedoAnimStaticData;
    m_hitRecord->m_actor = this;
    m_hitRecord->m_firstAnimationName = &ovCreatureDB::c_animName_HIT;
    m_hitRecord->m_secondAnimationName = &c_animName_ANGER;
    m_hitRecord->m_sound = ovSoundList::Vovudedo_Shot;
    m_hitRecord->m_playbackSpeed = 1.0f;

    m_deathRecord = new ovDeathRotateToFaceReactionDirectionStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_animationName = &ovCreatureDB::c_animName_HIT;
    m_deathRecord->m_sound = ovSoundList::Vovudedo_Die;
    m_deathRecord->m_slideSpeed = 5.0f;
    m_deathRecord->m_startSlideTime = 0.0f;
    m_deathRecord->m_stopSlideTime = 0.35f;
    m_deathRecord->m_startTurnTime = 0.0f;
    m_deathRecord->m_stopTurnTime = 0.2f;
    m_deathRecord->m_surfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(23);
    m_deathRecord->m_gibSetType = static_cast<ovCharacterGibSetType>(9);
    m_deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(0);
    // The channels are written on a scale of 0 to 255 and divided down, so the green of 175
    // becomes about 0.686.
    m_deathRecord->m_color = spColor(255.0f / 255.0f, 175.0f / 255.0f, 75.0f / 255.0f, 200.0f / 255.0f);
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();

    m_moveRecord = ovEnemyRecords::BipedMove(this, "RUN", nullptr, 5.0f, 1.0f, ovSoundList::Alien_Spongey_Step,
                                             c_vovudedoSteps);
    // Set after the shared helper has filled the record and before the run command is built from
    // it.
    m_moveRecord->m_walkTweenTime = 0.0f;

    const kswString* const alertIdles[] = {&c_animName_SMOKE, &c_animName_DRINK};
    m_turnRecord = new ovOrientNoAnimStaticData{this, c_vovudedoTurnRate, ovSoundList::None};

    m_hit = new ovHitReactVovudedoAnim(m_hitRecord);
    AddCommand(m_hit);
    m_death = new ovDeathRotateToFaceReactionDirection(m_deathRecord);
    AddCommand(m_death);
    m_move = new ovMoveBiped(GetActor(), m_moveRecord);
    AddCommand(m_move);
    // The idle command owns the record made here, which is why no member keeps it and the
    // destructor has no delete for it.
    m_idle = new ovIdleAnims(ovEnemyRecords::Idles(this, alertIdles, 2, nullptr, 0, ovSoundList::None, nullptr, nullptr));
    AddCommand(m_idle);
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);

    // Only these three are handed to the base class as groups. The hit and the death are reached
    // through this class's own overrides, which add the turn towards the player and the counting
    // of kills.
    SetMoveCommand(m_move);
    SetIdleCommand(m_idle);
    SetOrientCommand(m_turn);

    GetActor()->SetScale(c_scale);
    SetHitFlashColour(1.8f, 1.7f, 0.2f, 1.0f);
}

ovActorVovudedo::~ovActorVovudedo()
{
    // Runs first, while the commands and their records still exist. Each command is then deleted
    // before the record it was built from, and the body record, given to the base class, goes
    // last.
    PreBaseClassDestructor();
    delete m_hit;
    delete m_hitRecord;
    delete m_death;
    delete m_deathRecord;
    delete m_move;
    delete m_moveRecord;
    delete m_idle;
    delete m_turn;
    delete m_turnRecord;
    delete m_bodyRecord;
}

void ovActorVovudedo::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                 ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    // Clears what a collection in an earlier spell of play may have left. m_collectedTime can stay
    // as it is: Update reads it only while collected, and HasBeenCollected sets it to zero first.
    m_collected = false;
}

void ovActorVovudedo::Uninitialise()
{
    ovActorSimple::Uninitialise();
}

void ovActorVovudedo::Update(float elapsed)
{
    // Written as "not greater than zero", so a health that is not a number also counts as spent. A
    // running death keeps the body in play until its command ends, and the return skips the
    // command update for a body that has just left play.
    if (!(GetHealth() > 0.0f) && !IsDeathActive())
    {
        Uninitialise();
        return;
    }
    if (!m_collected)
    {
        ovCreatureBase* creature = GetCreature();
        // Squares are compared, so no root is needed: at 1.9 units 3.61 passes, at 2.1 units 4.41
        // does not, and exactly 2 units passes. A body without a creature can still be collected
        // by touch.
        if (creature != nullptr && creature->GetDistanceToPlayerSquared() <= c_collectDistanceSquared)
            HasBeenCollected();
    }
    else
    {
        m_collectedTime += elapsed;
        // The test is strict: with steps of 0.5 s the fifth brings the time to 2.5 and the body
        // stays, the sixth makes 3.0 and it leaves. The surface fade was started with this same
        // length.
        if (m_collectedTime > c_fadeTime)
        {
            Uninitialise();
            return;
        }
    }
    UpdateAllCommands(elapsed);
    CollisionNodeSetStationary(!AnyCommandMoving());
}

bool ovActorVovudedo::ValidTarget() const
{
    return !m_collected;
}

bool ovActorVovudedo::IsMoveReady()
{
    return ovConcreteActorRules::IsMoveReady() && !m_collected;
}

bool ovActorVovudedo::IsIdleReady()
{
    return ovConcreteActorRules::IsIdleReady() && !m_collected;
}

void ovActorVovudedo::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    // Collection is tested before damage, so an object carrying both bits (0xA) collects the
    // creature and does not hurt it. The base class handler runs in every case, also once
    // collected.
    if ((data->m_otherType & c_playerCharacterBit) != 0 && !m_collected)
        HasBeenCollected();
    else if ((data->m_otherType & c_playerWeaponBit) != 0 && !m_collected)
        ProcessWeaponHit(data);
    ovActorSimple::DoHandleObjectCollision(data);
}

void ovActorVovudedo::DecrementHealth(float)
{
    ovActorSimple::DecrementHealth(c_hitDamage);
}

ovDeathBase* ovActorVovudedo::GetDeathCommand()
{
    return m_death;
}

void ovActorVovudedo::StartDeath()
{
    // The kill goes into the sub-level statistics before the death command starts. Without records
    // the loop body does not run, and the death still plays.
    for (int32_t player = 0; player < PlayersWithRecords(); ++player)
    {
        ovMetaGameStatistics& statistics =
            ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, player);
        statistics.SetVovudedoKilled(statistics.GetVovudedoKilled() + 1);
    }
    m_death->Start();
}

void ovActorVovudedo::StartHit()
{
    if (!IsHitReady())
        return;
    m_move->SnapStop();
    m_idle->SnapStop();
    // Without a player there is no position to face, so the reaction is started without one.
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player != nullptr)
        m_hit->Start(player->GetPosition());
    else
        m_hit->Start();
}

void ovActorVovudedo::StopHit()
{
    m_hit->Stop();
}

bool ovActorVovudedo::IsHitActive()
{
    return m_hit->IsActive();
}

bool ovActorVovudedo::IsHitReady()
{
    return !m_hit->IsActive() && !m_death->IsActive();
}

void ovActorVovudedo::HasBeenCollected()
{
    // A touch and the distance test can both report the same approach. This return makes the later
    // call do nothing, so the score is given once.
    if (m_collected)
        return;
    m_collected = true;
    m_collectedTime = 0.0f;
    // The position and player 0's score are taken before anything below changes them, for the
    // trace line and the sound at the end. With no records the trace shows 0 for both scores.
    const mlVector3D at = GetPosition();
    const bool scored = PlayersWithRecords() > 0;
    const uint64_t before = scored ? ovMetaGameTransientData::GetScore(0) : 0;
    if (ovCharacterSurfacePropertiesAnimation* surface = GetSurfacePropertiesAnimation())
        surface->StartFade(c_fadeTime, static_cast<ovCharacterSurfacePartition>(0));
    m_hit->SnapStop();
    m_move->SnapStop();
    m_idle->SnapStop();
    for (int32_t player = 0; player < PlayersWithRecords(); ++player)
    {
        // Each player with records gets the full 100 and not a share of it: with two players, 200
        // are given in total.
        ovMetaGameStatistics& statistics =
            ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, player);
        statistics.SetVovudedoCollected(statistics.GetVovudedoCollected() + 1);
        ovMetaGameTransientData::SetScore(player, ovMetaGameTransientData::GetScore(player) + c_collectScore);
    }
    kswTraceOutput("ovActorVovudedo -- collected at (%.3f, %.3f, %.3f) in step %d, player 0's score %llu to %llu\n",
                   at.x, at.y, at.z, static_cast<int>(ovGame::GetSimulationFrameCounter()),
                   static_cast<unsigned long long>(before),
                   static_cast<unsigned long long>(scored ? ovMetaGameTransientData::GetScore(0) : 0));
    // The archive may hold no such effect; the collection then goes on without a flash.
    if (ovPickupScreenFlash* flash = ovAfterImageArchive_FindEffect<ovPickupScreenFlash>())
        flash->StartFlash(spColor(230.0f / 255.0f, 177.0f / 255.0f, 76.0f / 255.0f, 80.0f / 255.0f),
                          ovPickupScreenFlash::c_riseTime, ovPickupScreenFlash::c_fallTime);
    ovCommandSound::PlayOneShot(ovSoundList::Vovudedo_Rescued, at);
}
