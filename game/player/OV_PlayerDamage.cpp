// How the world acts on the player: weapon hits, pick-ups, and the dead mode.

#include "game/player/OV_PlayerCreature.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/incidentals/OV_IncidentalObject_Reusable.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/player/OV_AfterImageArchive.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "game/player/OV_ScreenFlash.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/ui/OV_PlayerHUD.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"

#include "shell/OV_InputManager.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>

namespace
{

// Collision type bits of the groups the player reacts to.
constexpr uint32_t c_weaponTypes = 0x480438;
// Two bits, 0x100 and 0x200; either one is enough to count as a pick-up.
constexpr uint32_t c_pickupTypes = 0x300;
constexpr uint32_t c_trainTypes = 0x800000;

constexpr ovCheat c_godMode = 5;
// Indexed by weapon type, and not in rising order: type 3 is guarded by cheat 12 and type 4 by
// cheat 11. c_protectionFlag in the inventory holds the same list, and the two must agree or a
// weapon kept at its highest level by one would be reset on death by the other.
constexpr ovCheat c_protectedWeapon[ovPlayerInventory::c_cyclicWeaponCount] = {8, 9, 10, 12, 11};
constexpr ovSoundList::soundPriority c_soundPriority = 5;
// The spoken failure line of sub-levels 1 to 6.
constexpr int c_failureLine = 311;
constexpr float c_hitShake = 0.2f;
constexpr float c_hitShakeTime = 0.1f;
// A rail train's blow.
constexpr int c_trainDamage = 33;
// Taken from the health record, about a third of a full 100, while c_trainDamage is the whole
// number handed to the body for its reaction.
constexpr float c_trainHealthLoss = 33.333332f;
constexpr float c_trainShake = 0.4f;
constexpr float c_trainShakeTime = 4.0f;
constexpr float c_trainDodgeTime = 1.0f;

// Either source is enough: the cheat, or the option that the debug page's button switches.
bool GodMode()
{
    return ovTransientOptions::IsCheatEnabled(c_godMode) || ovOptions::GetOptionBool(OptionInvulnerable);
}

// Weapons whose hit strips every level of the current weapon.
bool StripsAll(int32_t type)
{
    return type == ovWeaponSystem::WeaponType_RuvazuvaLaser || type == ovWeaponSystem::WeaponType_MulkoranClub ||
           type == ovWeaponSystem::WeaponType_DreppBazooka;
}

// Weapons whose hit makes no hit sound.
bool Silent(int32_t type)
{
    switch (type)
    {
    case ovWeaponSystem::WeaponType_OtassiExplosion:
    case ovWeaponSystem::WeaponType_MulkoranClub:
    case ovWeaponSystem::WeaponType_RottermiteHowl:
    case ovWeaponSystem::WeaponType_ZevodivivuGrenade:
    case ovWeaponSystem::WeaponType_SchnoovaBlaster:
    case ovWeaponSystem::WeaponType_BlackRottermiteFlame:
    case ovWeaponSystem::WeaponType_LocalDamage:
        return true;
    default:
        return false;
    }
}

// The after-image archive's pick-up flash in the pick-up's colour, when there is one.
void FlashPickupScreen(const ovCreatureBase* pickup)
{
    // The search can come back empty, in which case the pick-up is taken without a flash.
    if (ovPickupScreenFlash* flash = ovAfterImageArchive_FindEffect<ovPickupScreenFlash>())
        flash->FlashNow(pickup);
}

ovPlayerHUD* HUD()
{
    return ovGame::s_instance != nullptr ? ovGame::s_instance->GetHUD() : nullptr;
}

} // namespace

// Guards the calls that index the meta-game's player records by this player. A negative index, an
// index past the last record or a meta-game not yet started all give false, and the callers then
// fall back to default values.
bool ovPlayerCreature::HasMetaRecord() const
{
    const int32_t player = m_registration.m_metaGamePlayer;
    return ovMetaGameTransientData::IsStarted() && player >= 0 &&
           player < ovMetaGameTransientData::GetPlayerRecordCount();
}

// The voice number from PlayVoice is dropped, so a sound started here can't be asked about later.
// Lines that must be tracked, such as m_pickupVoice and m_deathVoice, call PlayVoice directly.
void ovPlayerCreature::PlaySound(int id, const mlVector3D& position)
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(static_cast<ovSoundList::soundIDlist>(id), position, c_soundPriority);
}

// Sends the collision to one handler by its type bits, and the first match wins: weapon, then
// pick-up, then train. A type of 0x108, for example, has 0x8 from the weapon mask and 0x100 from
// the pick-up mask, and goes to WeaponHitMsg alone. The base class gets the collision in every
// case.
void ovPlayerCreature::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    const auto bits = static_cast<uint32_t>(data->m_otherType);
    if ((bits & c_weaponTypes) != 0)
        WeaponHitMsg(data->m_otherUserData, bits);
    else if ((bits & c_pickupTypes) != 0)
        PickupMsg(data->m_otherUserData, bits);
    else if ((bits & c_trainTypes) != 0)
        IncidentalTrainCollisionMsg(data->m_otherUserData, bits);
    ovCreatureBase::DoHandleObjectCollision(data);
}

void ovPlayerCreature::DoHandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& position)
{
    // The move comes first so that the base class handles the event with the creature already at
    // the new position.
    SetPosition(position);
    ovCreatureBase::DoHandleCollisionNormalisation(node, position);
}

// Works out what a hit is worth and passes it on to SET_ModeWeaponHit, which decides whether it
// counts.
void ovPlayerCreature::WeaponHitMsg(void* data, uint32_t)
{
    // The weapon bits in the collision type are what vouch for this cast, so whatever carries them
    // must store an ovWeaponDamageBase as its user data.
    auto* damage = static_cast<ovWeaponDamageBase*>(data);
    if (damage == nullptr)
        return;
    ovWeaponBase* weapon = damage->GetOwnerWeapon();
    // Stays zero for damage with no weapon behind it and for the player's own weapon, and zero
    // points end the hit below before any effect is played.
    float points = 0.0f;
    // The player's own shots carry the same collision type.
    if (weapon != nullptr && weapon->GetOwnerCreature() != this)
        points = damage->GetDamage(ovWeaponDamageQuery{GetPosition(), this});
    if (points == 0.0f)
        return;
    // A negative level means there is no multiplier to look up, and the points go through
    // unscaled. Otherwise 10 points at a multiplier of 1.5 become 15.
    const ovMetaGameLevel level = ovMetaGameTransientData::GetWholeLevel();
    if (level >= 0)
        points *= ovMetaGameTransientData::GetLevelDifficultyMultiplier(
            level, ovMetaGameDifficultyMultiplierType_PlayerDamage);
    SET_ModeWeaponHit(weapon, points);
}

// Applies a blow in a fixed order: body reaction, pick-up loss, sound, vibration, then the new
// health. The weapon may be null; such a blow still costs health but takes no weapon levels and
// makes no hit sound.
void ovPlayerCreature::SET_ModeWeaponHit(ovWeaponBase* weapon, float damage)
{
    // While either holds, the whole hit is dropped, including the trace line and the loss of
    // weapon levels.
    if (m_invulnerabilityTimer > 0.0f || IsDodging())
        return;
    const ovCreatureBase* owner = weapon != nullptr ? weapon->GetOwnerCreature() : nullptr;
    kswTraceOutput("ovPlayerCreature -- (Marrow ID: %d) is hit by %s of (Marrow ID: %d) for %.1f points in step %d\n",
                   static_cast<int>(GetPlacementId()),
                   weapon != nullptr ? ovWeaponSystem::GetWeaponName(weapon->GetWeaponType()) : "a blow",
                   owner != nullptr ? static_cast<int>(owner->GetPlacementId()) : -1, static_cast<double>(damage),
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
    const bool record = HasMetaRecord();
    const int32_t player = m_registration.m_metaGamePlayer;
    // Without a record the health reads as 0, which also switches off the body's reaction and the
    // vibration below.
    const float health = record ? ovMetaGameTransientData::GetPlayerHealth(player) : 0.0f;
    // The body gets whole points and the share of health held before this blow: 12.7 points at 80
    // health arrive as 12 and 0.8.
    if (health > 0.0f && m_body != nullptr)
        m_body->TakeDamage(static_cast<int>(damage), health / 100.0f, ovPlayerAnimationHandler::PainType_Light);
    if (weapon != nullptr)
    {
        const int32_t type = weapon->GetWeaponType();
        // The cool-down must be below zero, not merely at it. Setting it again here keeps a burst
        // of hits from costing a level each. Just the flags are raised at this point; the
        // inventory itself isn't touched.
        if (!m_inventory.IsLocked() && m_pickupLossCoolDown < 0.0f)
        {
            if (StripsAll(type))
                m_loseAllPickups = true;
            else
                m_loseOneLevel = true;
            m_pickupLossCoolDown = c_pickupLossCoolDown;
        }
        if (!Silent(type))
            PlaySound(ovSoundList::Pea_Explode, GetPosition());
    }
    // Tests the health from before the blow, so the hit that kills still shakes the controller,
    // and later ones on a dead player don't.
    if (health > 0.0f)
        if (const ovInputManager* input = ovInputManager::GetInstance())
            input->Vibrate(m_registration.m_inputPlayer, c_hitShake, c_hitShakeTime);
    if (!record)
        return;
    float left = health - damage;
    // God mode doesn't stop the damage; it refills the player when a hit would kill. With 20
    // health and 30 points the result is -10, stored as 100, while 50 health and 30 points leave
    // 20 as usual. Without god mode a value below zero is stored as it is.
    if (GodMode() && left <= 0.0f)
        left = 100.0f;
    ovMetaGameTransientData::SetPlayerHealth(player, left);
}

// A train hit costs health and throws the player aside. A player who is already dodging is passed
// over, so contact that lasts through the throw doesn't strike again.
void ovPlayerCreature::IncidentalTrainCollisionMsg(void* data, uint32_t)
{
    const auto* train = static_cast<const ovIncidentalObjectStreamlined_RailTrain*>(data);
    if (train == nullptr || IsDodging())
        return;
    // Facing the oncoming train.
    const mlQuaternion direction = mlQuaternion(mlAxis_Z, c_mlPi) * train->GetDirectionOfTravel();
    // God mode spares the health and the pain reaction here, but the player is still shaken,
    // turned and thrown.
    if (!GodMode())
    {
        const bool record = HasMetaRecord();
        const int32_t player = m_registration.m_metaGamePlayer;
        const float health = record ? ovMetaGameTransientData::GetPlayerHealth(player) : 0.0f;
        if (health > 0.0f && m_body != nullptr)
            m_body->TakeDamage(c_trainDamage, health / 100.0f, ovPlayerAnimationHandler::PainType_Light);
        if (record)
            ovMetaGameTransientData::SetPlayerHealth(player, health - c_trainHealthLoss);
    }
    if (const ovInputManager* input = ovInputManager::GetInstance())
        input->Vibrate(m_registration.m_inputPlayer, c_trainShake, c_trainShakeTime);
    // Thrown to one side of the train, either with even chance.
    TeleportPlayer(GetPosition(), direction);
    // With no random generator the player is thrown to the right.
    shRandom* random = shRandom::GetInstance();
    const bool left = random != nullptr && random->GetIntegerBelow(2) == 1;
    // The local Y axis turned into the world by the new facing; its negative is the opposite side.
    const mlVector3D side = direction.TransformVector(mlVector3D(0.0f, 1.0f, 0.0f));
    if (m_body != nullptr)
        m_body->Dodge(left ? side : mlVector3D(-side.x, -side.y, -side.z));
    // Set after the Dodge call, and independent of it, so the timer runs even for a player without
    // a body.
    m_dodgeTimer = c_trainDodgeTime;
    kswTraceOutput("ovPlayerCreature -- (Marrow ID: %d) is hit by a train, thrown %s, facing %.4f\n",
                   static_cast<int>(GetPlacementId()), left ? "left" : "right", m_facingAngle);
}

// Handles health and weapon pick-ups, told apart by their type info, which is also what makes each
// downcast valid. Other creatures that carry the pick-up bits are ignored.
void ovPlayerCreature::PickupMsg(void* data, uint32_t)
{
    auto* creature = static_cast<ovCreatureBase*>(data);
    if (creature == nullptr)
        return;
    const bool record = HasMetaRecord();
    const int32_t player = m_registration.m_metaGamePlayer;
    // Without a record this is false, so the Quin lines are spoken.
    const bool wyck = record && ovMetaGameTransientData::GetCharacter(player) == ovMetaGameCharacter_Wyck;
    const mlVector3D position = GetPosition();
    // Zero in m_pickupVoice means no line has been started. The check holds back a new spoken line
    // while the last one plays; the pick-up sounds themselves are not held back.
    const bool voiceBusy = m_pickupVoice != 0 && ovOneShotSoundPlayer::s_instance != nullptr &&
                           ovOneShotSoundPlayer::s_instance->IsVoicePlaying(m_pickupVoice);
    if (*creature->GetTypeInfo() == ovPickupHealth::c_typeInfo)
    {
        auto* pickup = static_cast<ovPickupHealth*>(creature);
        // Contact can be reported again for the same pick-up, and this keeps it from healing
        // twice.
        if (pickup->IsAccepted())
            return;
        pickup->ProcessCollision();
        pickup->PickupAccepted();
        FlashPickupScreen(pickup);
        PlaySound(ovSoundList::Pickup_Health, position);
        // The default of 100 skips the healing when there is no record, so SetPlayerHealth below
        // is never given a bad index. At full health the pick-up is still used up, with its flash
        // and sound.
        const float health = record ? ovMetaGameTransientData::GetPlayerHealth(player) : 100.0f;
        if (health < 100.0f)
        {
            // Capped at full health: 60 plus 25 points gives 85, while 85 plus 25 gives 100.
            const float healed = std::min(100.0f, health + static_cast<float>(pickup->GetPoints()));
            ovMetaGameTransientData::SetPlayerHealth(player, healed);
            kswTraceOutput("ovPlayerCreature -- (Marrow ID: %d) takes a health pick-up: health %.1f to %.1f\n",
                           static_cast<int>(GetPlacementId()), health, healed);
            // The sound player needs no null check, because PlaySound above has already insisted
            // on it.
            if (!voiceBusy)
                m_pickupVoice = ovOneShotSoundPlayer::s_instance->PlayVoice(
                    wyck ? ovSoundList::Wyck_HealthPickup : ovSoundList::Quin_HealthPickup, position, c_soundPriority);
        }
    }
    else if (*creature->GetTypeInfo() == ovPickupWeapon::c_typeInfo)
    {
        auto* pickup = static_cast<ovPickupWeapon*>(creature);
        if (!pickup->AllowCollision() || pickup->IsAccepted())
            return;
        pickup->ProcessCollision();
        PlaySound(ovSoundList::Pickup_Weapon, position);
        shRandom* random = shRandom::GetInstance();
        // One chance in four, so the player doesn't comment on every weapon; with no random
        // generator the line is never spoken.
        const bool speak = random != nullptr && random->GetIntegerBelow(4) == 0;
        if (speak && !voiceBusy)
            m_pickupVoice = ovOneShotSoundPlayer::s_instance->PlayVoice(
                wyck ? ovSoundList::Wyck_WeaponPickup : ovSoundList::Quin_WeaponPickup, position, c_soundPriority);
        FlashPickupScreen(pickup);
        // Accepted before the inventory sees it, so a weapon pick-up that raises no level is used
        // up as well.
        pickup->PickupAccepted();
        const int32_t type = pickup->GetType();
        // Kept for the trace below, which is written when the level really moved. A weapon not
        // owned reads as -1.
        const int32_t before = m_inventory.GetWeaponLevel(type);
        m_inventory.AddWeapon(pickup);
        // The body's traits are set again after AddWeapon, since the level in hand may have just
        // changed.
        if (m_body != nullptr)
            m_body->SetWeaponTraits(m_inventory.GetWeaponTraits());
        if (m_inventory.GetWeaponLevel(type) != before)
            kswTraceOutput("ovPlayerCreature -- (Marrow ID: %d) takes a weapon pick-up: weapon %d to level %d\n",
                           static_cast<int>(GetPlacementId()), static_cast<int>(type),
                           static_cast<int>(m_inventory.GetWeaponLevel(type)));
    }
}

// Runs the time between death and respawn over many calls. It waits for c_deathFadeTime, speaks
// the failure line where there is one, lets that line finish, and after c_deathTime takes a life
// and either ends the game or puts the player back in control.
void ovPlayerCreature::ModeDeath(float dt)
{
    m_timeDead += dt;
    m_potentialTargets.clear();
    m_powerUpTargets.clear();
    const int32_t subLevel = ovMetaGameTransientData::GetSubLevel();
    // m_deathFaded lets this block run once per death; the respawn below clears it for the next
    // one.
    if (m_timeDead > c_deathFadeTime && !m_deathFaded)
    {
        m_deathFaded = true;
        if (subLevel >= 1 && subLevel <= 6)
        {
            if (ovOneShotSoundPlayer::s_instance == nullptr)
                KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
            m_deathVoice = ovOneShotSoundPlayer::s_instance->PlayVoice(
                static_cast<ovSoundList::soundIDlist>(c_failureLine), mlVector3D(0.0f, 0.0f, 0.0f), c_soundPriority);
        }
    }
    // A line still playing holds up the respawn even after c_deathTime has passed. Once it ends
    // the number is cleared, and the time test decides alone.
    if (m_deathVoice != 0)
    {
        if (ovOneShotSoundPlayer::s_instance != nullptr &&
            ovOneShotSoundPlayer::s_instance->IsVoicePlaying(m_deathVoice))
            return;
        m_deathVoice = 0;
    }
    if (!(m_timeDead > c_deathTime))
        return;

    // From here on the death is settled in a single call, so the clock is cleared for the next
    // death.
    m_timeDead = 0.0f;
    if (ovAfterImageArchive* archive = ovAfterImageArchive::GetInstance())
        archive->Reset();
    const int32_t player = m_registration.m_metaGamePlayer;
    // Without a record this stays 0, which counts as a life left, and the mode test below is then
    // what can end the game.
    int32_t lives = 0;
    if (HasMetaRecord())
    {
        ovMetaGameTransientData::SetPlayerHealth(player, 100.0f);
        // The new count is stored before it is tested. A player with 1 life goes to 0 and
        // respawns; one with 0 goes to -1 and the game ends.
        lives = ovMetaGameTransientData::GetPlayerLives(player) - 1;
        ovMetaGameTransientData::SetPlayerLives(player, lives);
    }
    // In mode 0 the first death ends the game, whatever lives are left.
    if (lives < 0 || ovMetaGameTransientData::GetMode() == 0)
    {
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_PlayerDied);
        if (ovGame::s_instance != nullptr)
            ovGame::s_instance->EndExecution();
        return;
    }
    if (m_body != nullptr)
        m_body->SetDead(false);
    // SET_ModeWeaponHit ignores hits while this timer is above zero, which covers the first
    // moments after the respawn.
    m_invulnerabilityTimer = c_respawnInvulnerability;
    ovCreatureSystem::EnableUpdates(true);
    m_deathFaded = false;
    for (int32_t type = 0; type < ovPlayerInventory::c_cyclicWeaponCount; ++type)
    {
        if (HasMetaRecord())
            ovMetaGameTransientData::SetPickupCount(player, 0);
        // Weapons whose protection cheat is on keep their level. The others go through the
        // inventory's reset, which does nothing while the inventory is locked.
        if (!ovTransientOptions::IsCheatEnabled(c_protectedWeapon[type]))
            m_inventory.ResetWeaponToBaseLevel(type);
    }
    if (ovPlayerHUD* hud = HUD())
        hud->Restart();
    // Must follow the resets, so that the body gets the traits of the lowered weapon.
    if (m_body != nullptr)
        m_body->SetWeaponTraits(m_inventory.GetWeaponTraits());
    SET_ModeControllable();
}
