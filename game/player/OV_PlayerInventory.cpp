/*
 * Keeps the player's weapons: which types are owned, at what level, and which one is in hand.
 * Levels live in m_traits and are mirrored to the player's meta-game record when there is one, so
 * that they carry over between sub-levels. The weapon objects are borrowed from managers and must
 * be handed back, which Uninitialise and ReleaseCurrent do. PreInitialise sets the defaults that
 * Initialise reads, so it has to run first. Changes of weapon go through MakeCurrent, and changes
 * of level mostly through AdjustWeaponLevel.
 */
#include "game/player/OV_PlayerInventory.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "shell/SH_GameConfig.h"
#include "support/KSW_Fatal.h"

#include <algorithm>

namespace
{

constexpr ovCheat c_keepWeapons = 6;
// The flag protecting the character weapon type of player types 0, 1, 2, 3 and 4.
constexpr ovCheat c_protectionFlag[ovPlayerInventory::c_cyclicWeaponCount] = {8, 9, 10, 12, 11};
constexpr ovSoundList::soundPriority c_soundPriority = 5;

bool AllPlayerWeapons()
{
    return shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_allPlayerWeapons;
}

} // namespace

void ovPlayerInventory::PreInitialise(int32_t defaultWeapon, int32_t smartBombAmmo, bool enableZidoder)
{
    m_defaultWeapon = defaultWeapon;
    m_smartBombAmmo = smartBombAmmo;
    m_enableZidoder = enableZidoder;
}

// m_metaGamePlayer is -1 for an inventory without an owner, which fails here and keeps the record
// calls from being given a bad index.
bool ovPlayerInventory::HasRecord() const
{
    return ovMetaGameTransientData::IsStarted() && m_metaGamePlayer >= 0 &&
           m_metaGamePlayer < ovMetaGameTransientData::GetPlayerRecordCount();
}

// Without a record, or for a type the record has no place for, the level is quietly left out. It
// is const because it changes the meta-game's data and not the inventory.
void ovPlayerInventory::StoreLevel(int32_t type, int32_t level) const
{
    if (HasRecord() && type >= 0 && type < c_ovMetaGamePlayerWeaponCount)
        ovMetaGameTransientData::SetWeaponLevel(m_metaGamePlayer, type, level);
}

// The record comes first, then the inventory's own traits. A result of -1 stands for no level, and
// Initialise treats it as not owned.
int32_t ovPlayerInventory::StoredLevel(int32_t type) const
{
    if (HasRecord() && type >= 0 && type < c_ovMetaGamePlayerWeaponCount)
        return ovMetaGameTransientData::GetWeaponLevel(m_metaGamePlayer, type);
    return type >= 0 && type < c_typeCount ? m_traits[type].m_level : -1;
}

// The inventory's type numbers are shared by the characters, so the type is first turned into the
// character's actual weapon and then looked up. Without a record character 0 is used.
ovWeaponManagerBase* ovPlayerInventory::GetManager(int32_t type) const
{
    const int32_t character = HasRecord() ? ovMetaGameTransientData::GetCharacter(m_metaGamePlayer) : 0;
    return ovWeaponSystem::GetWeaponManager(ovWeaponSystem::GetActualPlayerWeapon(character, type));
}

// Levels count from 0, so a manager with 4 firing traits has 3 as its highest. No manager gives
// -1.
int32_t ovPlayerInventory::GetHighestLevel(int32_t type) const
{
    const ovWeaponManagerBase* manager = GetManager(type);
    return manager != nullptr ? manager->GetFiringTraitCount() - 1 : -1;
}

void ovPlayerInventory::Initialise(ovPlayerCreature* owner)
{
    // Hands back weapons from an earlier run before the owner and traits are overwritten;
    // otherwise their pointers would be lost further down.
    Uninitialise();
    m_owner = owner;
    // Has to be set before the first HasRecord call, which depends on it.
    m_metaGamePlayer = owner != nullptr ? owner->GetRegistration().m_metaGamePlayer : -1;
    for (ovPlayerWeaponTraits& traits : m_traits)
        traits = ovPlayerWeaponTraits();
    for (int32_t type = 0; type < c_cyclicWeaponCount; ++type)
        m_traits[type].m_cyclic = true;
    m_lastCycleDirection = Cycle_None;
    m_typeBeforeCycle = c_weaponNone;

    const int32_t character = HasRecord() ? ovMetaGameTransientData::GetCharacter(m_metaGamePlayer) : 0;
    // A type is owned when its entry holds its own number; HasWeapon tests this against
    // c_weaponNone.
    auto own = [this](int32_t type, int32_t level) {
        m_traits[type].m_type = type;
        m_traits[type].m_level = level;
    };
    if (AllPlayerWeapons())
    {
        own(0, 0);
        if (character == ovMetaGameCharacter_Quin)
        {
            own(1, 0);
            own(3, 0);
        }
        else if (character == ovMetaGameCharacter_Wyck)
        {
            own(2, 0);
            own(4, 0);
        }
        else
        {
            KSW_FATAL("ovPlayerInventory::Initialise()\n\n - Unknown player character returned from metagame...");
        }
    }

    const bool keepWeapons = ovTransientOptions::IsCheatEnabled(c_keepWeapons);
    // A fresh start ignores stored levels and begins with the default weapon. The keep-weapons
    // cheat turns it off, even in the first sub-level of a level.
    const bool fresh =
        ovMetaGameTransientData::IsSubLevelFirstOfLevel(ovMetaGameTransientData::GetSubLevel()) && !keepWeapons;
    int32_t current = c_weaponNone;
    const int32_t defaultType = ovWeaponSystem::GetCharacterWeaponType(character, m_defaultWeapon);
    if (fresh)
    {
        // The power-up weapon has its own object and is never owned as a default, and the range
        // test keeps the index inside m_traits.
        if (defaultType != c_powerUpWeapon && defaultType >= 0 && defaultType < c_weaponNone)
        {
            own(defaultType, 0);
            StoreLevel(defaultType, 0);
        }
        if (HasRecord())
            ovMetaGameTransientData::SetSmartBombAmmo(m_metaGamePlayer, m_smartBombAmmo);
        current = defaultType;
    }
    else
    {
        // A stored level of 0 or more means the weapon was owned; a lower one leaves the entry
        // unowned.
        for (int32_t type = c_cyclicWeaponCount - 1; type >= 0; --type)
        {
            const int32_t level = StoredLevel(type);
            if (level >= 0)
                own(type, level);
        }
        current = HasRecord() ? ovMetaGameTransientData::GetCurrentWeapon(m_metaGamePlayer) : -1;
        // Reached with no record or with no weapon recorded as current, and the default steps in.
        if (current == -1)
        {
            if (defaultType != c_powerUpWeapon && defaultType >= 0 && defaultType < c_weaponNone)
            {
                own(defaultType, keepWeapons ? GetHighestLevel(defaultType) : 0);
                StoreLevel(defaultType, 0);
            }
            current = defaultType;
        }
    }

    // Comes after the stored levels are loaded, so that in m_traits the highest level replaces
    // whatever was read.
    for (int32_t type = 0; type < c_cyclicWeaponCount; ++type)
    {
        if (!ovTransientOptions::IsCheatEnabled(c_protectionFlag[type]))
            continue;
        const int32_t protectedType = ovWeaponSystem::GetCharacterWeaponType(character, type);
        if (protectedType >= 0 && protectedType < c_weaponNone)
            own(protectedType, GetHighestLevel(protectedType));
    }

    if (current >= 0 && current < c_weaponNone && GetManager(current) != nullptr)
    {
        const int32_t level = StoredLevel(current);
        MakeCurrent(current, level);
        if (m_owner != nullptr)
            m_owner->SetPlayerWeapon(current, level);
    }

    spSceneNode* fireNode =
        m_owner != nullptr && m_owner->GetAnimationHandler() != nullptr ? m_owner->GetAnimationHandler()->GetFireNode()
                                                                        : nullptr;
    m_powerUpWeapon = nullptr;
    // With this switch off m_powerUpWeapon stays null, and AddWeapon then gives nothing for
    // power-up pick-ups.
    if (m_enableZidoder)
        if (ovWeaponManagerBase* manager = GetManager(c_powerUpWeapon))
            m_powerUpWeapon = manager->GetWeapon(m_owner, 0, fireNode);
    m_smartBombWeapon = nullptr;
    if (ovWeaponManagerBase* manager = GetManager(c_smartBomb))
        m_smartBombWeapon = manager->GetWeapon(m_owner, 0, fireNode);
    m_locked = false;
}

// Can be called at any time and more than once, since weapons already returned are null and are
// skipped.
void ovPlayerInventory::Uninitialise()
{
    // Takes the pointer by reference so that the member itself is cleared. The manager is found by
    // the weapon's own type, without going through the character again.
    auto release = [](ovWeaponBase*& weapon) {
        if (weapon == nullptr)
            return;
        if (ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(weapon->GetWeaponType()))
            manager->ReleaseWeapon(weapon);
        weapon = nullptr;
    };
    release(m_smartBombWeapon);
    release(m_powerUpWeapon);
    release(m_currentWeapon);
    m_currentType = c_weaponNone;
}

const ovPlayerWeaponTraits& ovPlayerInventory::GetWeaponTraits() const
{
    // With nothing in hand the first entry stands in, so callers have a valid reference in either
    // case. It refers to the live entry and follows later level changes.
    return m_currentWeapon != nullptr ? m_traits[m_currentType] : m_traits[0];
}

bool ovPlayerInventory::HasWeapon(int32_t type) const
{
    return type >= 0 && type < c_typeCount && m_traits[type].m_type != c_weaponNone;
}

int32_t ovPlayerInventory::GetWeaponLevel(int32_t type) const
{
    return HasWeapon(type) ? m_traits[type].m_level : -1;
}

int32_t ovPlayerInventory::CurrentType() const
{
    return m_currentWeapon != nullptr ? m_currentType : c_weaponNone;
}

void ovPlayerInventory::ReleaseCurrent()
{
    if (m_currentWeapon != nullptr)
        if (ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(m_currentWeapon->GetWeaponType()))
            manager->ReleaseWeapon(m_currentWeapon);
    m_currentWeapon = nullptr;
    m_currentType = c_weaponNone;
}

// Swaps the weapon in hand. The manager is checked before anything is released, so an unknown type
// leaves the present weapon alone. If the manager then hands out no weapon, the old one is already
// gone and nothing is current.
bool ovPlayerInventory::MakeCurrent(int32_t type, int32_t level)
{
    ovWeaponManagerBase* manager = GetManager(type);
    if (manager == nullptr)
        return false;
    ReleaseCurrent();
    spSceneNode* fireNode =
        m_owner != nullptr && m_owner->GetAnimationHandler() != nullptr ? m_owner->GetAnimationHandler()->GetFireNode()
                                                                        : nullptr;
    m_currentWeapon = manager->GetWeapon(m_owner, level, fireNode);
    if (m_currentWeapon == nullptr)
        return false;
    // Set after the null check, which keeps the rule that m_currentType names a weapon exactly
    // when m_currentWeapon is there.
    m_currentType = type;
    if (HasRecord())
        ovMetaGameTransientData::SetCurrentWeapon(m_metaGamePlayer, type);
    return true;
}

bool ovPlayerInventory::SetCurrentWeapon(int32_t type, int32_t level)
{
    if (!HasWeapon(type))
        return false;
    // -1 asks for the level already owned. Another level applies to the weapon fetched and isn't
    // written to m_traits.
    if (level == -1)
        level = m_traits[type].m_level;
    return MakeCurrent(type, level);
}

void ovPlayerInventory::CycleCurrentWeapon(bool forward)
{
    if (m_currentWeapon == nullptr || m_locked)
        return;
    const int32_t current = CurrentType();
    if (AllPlayerWeapons())
    {
        // Each press runs through every level of every weapon.
        const ovWeaponManagerBase* manager = GetManager(current);
        const int32_t level = m_currentWeapon->GetWeaponLevel();
        // With 4 firing traits, presses go through levels 0 to 3, and the press at level 3 moves
        // on to the next weapon at level 0.
        if (manager != nullptr && level + 1 < manager->GetFiringTraitCount())
        {
            m_currentWeapon->SetWeaponLevel(level + 1);
            m_traits[current].m_level = level + 1;
            return;
        }
        int32_t next = current;
        // Wraps from the last cyclic type to 0. The step limit ends the search after one full
        // round, which leads back to the current type if no other is owned.
        for (int32_t step = 0; step < c_cyclicWeaponCount; ++step)
        {
            next = next >= c_cyclicWeaponCount - 1 ? 0 : next + 1;
            if (HasWeapon(next))
                break;
        }
        if (MakeCurrent(next, 0))
        {
            m_traits[next].m_level = 0;
            StoreLevel(next, 0);
        }
        return;
    }

    m_typeBeforeCycle = current;
    int32_t found = current;
    for (int32_t step = 1; step < c_typeCount; ++step)
    {
        // Adding c_typeCount keeps the backward index from going negative: from type 0, one step
        // back gives c_typeCount - 1.
        const int32_t type = forward ? (current + step) % c_typeCount : (current - step + c_typeCount) % c_typeCount;
        if (type == current)
            break;
        if (HasWeapon(type) && m_traits[type].m_cyclic)
        {
            found = type;
            break;
        }
    }
    // The sound and the direction belong to a real change; with no other weapon to go to, both are
    // skipped.
    if (found != current)
    {
        m_lastCycleDirection = forward ? Cycle_Forward : Cycle_Backward;
        if (ovOneShotSoundPlayer::s_instance == nullptr)
            KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
        const mlVector3D at = m_owner != nullptr ? m_owner->GetPosition() : mlVector3D(0.0f, 0.0f, 0.0f);
        ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Reload_Generic, at, c_soundPriority);
    }
    // Runs even when no other type was found, in which case the same weapon is released and
    // fetched again.
    MakeCurrent(m_traits[found].m_type, m_traits[found].m_level);
}

// Moves a level by delta, marks the type as owned and stores the level. The result tells whether
// the level moved, so false also comes back at either end of the range. Callers that must not
// grant a weapon have to check ownership first.
bool ovPlayerInventory::AdjustWeaponLevel(int32_t type, int32_t delta)
{
    if (type < 0 || type >= c_typeCount || !m_traits[type].m_cyclic)
        return false;
    const ovWeaponManagerBase* manager = GetManager(type);
    const int32_t count = manager != nullptr ? manager->GetFiringTraitCount() : 0;
    if (count <= 0)
        return false;
    const int32_t old = m_traits[type].m_level;
    // With 4 firing traits, level 2 plus 1 gives 3 and true, while level 3 plus 1 stays at 3 and
    // gives false.
    const int32_t level = std::clamp(old + delta, 0, count - 1);
    m_traits[type].m_type = type;
    m_traits[type].m_level = level;
    StoreLevel(type, level);
    return level != old;
}

int32_t ovPlayerInventory::IncrementCurrentWeaponLevel()
{
    if (m_currentWeapon == nullptr)
        return -1;
    AdjustWeaponLevel(m_currentType, 1);
    // The weapon object keeps a level of its own, so it has to be told. For a type that can't be
    // adjusted this sets the level it had in m_traits.
    m_currentWeapon->SetWeaponLevel(m_traits[m_currentType].m_level);
    return m_traits[m_currentType].m_level;
}

int32_t ovPlayerInventory::DecrementCurrentWeaponLevel()
{
    if (m_currentWeapon == nullptr)
        return -1;
    AdjustWeaponLevel(m_currentType, -1);
    m_currentWeapon->SetWeaponLevel(m_traits[m_currentType].m_level);
    return m_traits[m_currentType].m_level;
}

void ovPlayerInventory::ResetWeaponToBaseLevel(int32_t type)
{
    if (m_locked)
        return;
    // The ownership test matters, because AdjustWeaponLevel would otherwise mark the type as
    // owned. The drop is c_levelsPerReset levels, stopping at 0.
    if (HasWeapon(type))
        AdjustWeaponLevel(type, -c_levelsPerReset);
    if (m_currentWeapon != nullptr && m_currentType == type)
        m_currentWeapon->SetWeaponLevel(m_traits[type].m_level);
}

// Turns a pick-up into a gain by kind: a level for a cyclic weapon, one unit of ammunition for the
// smart bomb, or a level for the power-up weapon. A pick-up that gains nothing is neither accepted
// nor counted here.
void ovPlayerInventory::AddWeapon(ovPickupWeapon* pickup)
{
    if (pickup == nullptr)
        return;
    const int32_t type = pickup->GetType();
    if (type < 0 || type >= c_weaponNone)
        return;
    bool added = false;
    if (m_traits[type].m_cyclic)
    {
        // Copied first because AdjustWeaponLevel marks the type as owned even when the level
        // doesn't move, and the old entry is then needed to undo that.
        const ovPlayerWeaponTraits before = m_traits[type];
        if (AdjustWeaponLevel(type, 1))
        {
            added = true;
            // The weapon in hand takes the new level at once, and an empty hand takes up the new
            // weapon. With a different weapon in hand the gain stays in m_traits and the record
            // until the player switches.
            if (m_currentWeapon != nullptr && m_currentType == type)
            {
                m_currentWeapon->SetWeaponLevel(m_traits[type].m_level);
            }
            else if (m_currentWeapon == nullptr)
            {
                const int32_t level = StoredLevel(type);
                if (MakeCurrent(type, level) && m_owner != nullptr)
                    m_owner->SetPlayerWeapon(type, level);
            }
        }
        else if (before.m_type == c_weaponNone)
        {
            // A type its manager cannot level stays unowned.
            m_traits[type] = before;
        }
    }
    else if (type == c_smartBomb)
    {
        if (HasRecord())
            ovMetaGameTransientData::SetSmartBombAmmo(m_metaGamePlayer,
                                                      ovMetaGameTransientData::GetSmartBombAmmo(m_metaGamePlayer) + 1);
        added = true;
    }
    else if (type == c_powerUpWeapon && m_powerUpWeapon != nullptr)
    {
        const int32_t level = m_powerUpWeapon->GetWeaponLevel();
        const int32_t highest = GetHighestLevel(c_powerUpWeapon);
        // At its highest level the power-up weapon gains nothing, so the pick-up isn't counted.
        if (level < highest)
        {
            m_powerUpWeapon->SetWeaponLevel(level + 1);
            added = true;
        }
    }
    if (!added)
        return;
    pickup->PickupAccepted();
    if (HasRecord())
        ovMetaGameTransientData::SetPickupCount(m_metaGamePlayer,
                                                ovMetaGameTransientData::GetPickupCount(m_metaGamePlayer) + 1);
}
