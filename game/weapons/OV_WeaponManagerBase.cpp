/*
 * Lends weapons out of a fixed array and, for projectile weapons, runs the pool of projectiles
 * they launch. Startup builds the weapons and, in the melee and projectile managers, reads tuning
 * records by level from the weapon type's text file; GetWeapon ties a pooled weapon to a creature
 * and a level, and ReleaseWeapon takes it back. UpdateWeapons, Cull and Render visit the lent
 * weapons and, in the projectile manager, the active projectiles too. Weapons share the records by
 * pointer, so the clean-up methods may run only when no weapon uses them any more.
 */
#include "game/weapons/OV_WeaponManagerBase.h"

#include "game/materials/OV_RegulatedRenderState.h"
#include "game/weapons/OV_MeleeWeaponBase.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponFiringTraits.h"
#include "game/weapons/OV_WeaponRecord.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "files/HR_Directory.h"
#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "files/UT_DataFallback.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/KSW_Fatal.h"

namespace
{

// A count and its line: key, tab, value, line end.
void CountLine(hrSerialiser& s, const char* key, int32_t& count)
{
    // The same calls serve reading and writing, so the count comes in by reference and is
    // overwritten when the stream reads.
    s.TextLabel(key);
    s.TextFormatting("\t");
    s.Serialise(count);
    s.TextNewLine();
}

// Reads a count inside the open block; 1 when the stream failed on it.
int32_t ReadCount(hrSerialiser& s, const char* key)
{
    int32_t count = 0;
    CountLine(s, key, count);
    // A failed count must not be used as read, since it would size a table; 1 keeps a record for
    // level 0.
    return s.Good() ? count : 1;
}

} // namespace

// Manager base.

ovWeaponManagerBase::ovWeaponManagerBase(ovWeaponSystem::WeaponType type) : m_weaponType(type)
{
    SetName(ovWeaponSystem::GetWeaponName(type));
    ovWeaponSystem::AttachVisualNode(this);
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovWeaponManagerBase::~ovWeaponManagerBase()
{
    // After an earlier Shutdown the tables are null and the counts 0, so both calls then do
    // nothing.
    CleanupWeaponPrototypes();
    DeleteWeapons();
}

void ovWeaponManagerBase::CreateWeapons(int32_t count)
{
    m_weaponCount = count > 0 ? count : 0;
    m_weapons = new ovWeaponBase*[static_cast<size_t>(m_weaponCount)];
    // The creation method belongs to the derived manager, so this has to be called from Startup
    // and not from the base constructor.
    for (int32_t i = 0; i < m_weaponCount; ++i)
        m_weapons[i] = WeaponCreationMethod();
}

void ovWeaponManagerBase::DeleteWeapons()
{
    // Weapons still lent out are deleted as well, so creatures must have let go of theirs before.
    for (int32_t i = 0; i < m_weaponCount; ++i)
        delete m_weapons[i];
    delete[] m_weapons;
    m_weapons = nullptr;
    m_weaponCount = 0;
}

void ovWeaponManagerBase::Cull()
{
    utRunTimed(utExecution_WeaponCull,
               [this]
               {
                   for (int32_t i = 0; i < m_weaponCount; ++i)
                       if (m_weapons[i]->GetActive())
                           m_weapons[i]->Cull();
                   spSceneNode::Cull();
               });
}

void ovWeaponManagerBase::RenderWeapons()
{
    for (int32_t i = 0; i < m_weaponCount; ++i)
        if (m_weapons[i]->GetActive())
            m_weapons[i]->Render();
    // The environment may not exist. Resetting both depth options keeps a setting made while
    // drawing the weapons from reaching whatever is drawn next.
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    }
}

void ovWeaponManagerBase::Render()
{
    utRunTimed(utExecution_WeaponRender, [this] { RenderWeapons(); });
}

ovWeaponBase* ovWeaponManagerBase::GetWeapon(ovCreatureBase* creature, int32_t level, spSceneNode* node)
{
    // Takes the first pooled weapon in array order; null when all are lent out.
    for (int32_t i = 0; i < m_weaponCount; ++i)
    {
        ovWeaponBase* weapon = m_weapons[i];
        if (weapon->GetActive())
            continue;
        weapon->SetOwnerCreature(creature);
        // For a level with a record this also gives projectile traits a full clip, so the last
        // borrower's ammunition and reloads do not carry over.
        weapon->SetWeaponLevel(level);
        weapon->SetWeaponNode(node);
        weapon->SetActive(true);
        return weapon;
    }
    return nullptr;
}

void ovWeaponManagerBase::ReleaseWeapon(ovWeaponBase* weapon)
{
    weapon->SetOwnerCreature(nullptr);
    weapon->SetWeaponLevel(-1);
    weapon->SetWeaponNode(nullptr);
    weapon->SetActive(false);
    // Also makes a request that the creature may still hold inactive, so BaseFireWeaponInternal
    // refuses it once the weapon is back in the pool.
    weapon->ResetFireRequest();
}

void ovWeaponManagerBase::UpdateWeapons(float dt)
{
    for (int32_t i = 0; i < m_weaponCount; ++i)
        if (m_weapons[i]->GetActive())
            m_weapons[i]->UpdateWeapon(dt);
}

ovWeaponFiringTraitsStaticDataBase* ovWeaponManagerBase::GetFiringTrait(int32_t level) const
{
    // The table is null when the count was 0, and single entries are null when the weapons have no
    // traits, so callers have to expect null either way.
    if (m_firingTraits == nullptr || level < 0 || level >= m_firingTraitCount)
        return nullptr;
    return m_firingTraits[level];
}

int32_t ovWeaponManagerBase::GetClipSize(int32_t level) const
{
    const ovWeaponFiringTraitsStaticDataBase* record = GetFiringTrait(level);
    // The same answer as the base record class gives.
    return record != nullptr ? record->GetClipSize() : 1;
}

int32_t ovWeaponManagerBase::CheckedCount(hrSerialiser& s, const char* key, int32_t count)
{
    // Catches a damaged count before it sizes an array. Both limits are allowed; anything beyond
    // them becomes 0, which leaves the table unallocated.
    if (count >= 0 && count <= c_maxPrototypeCount)
        return count;
    if (kswDamageIsFatal())
        KSW_FATAL("ovWeaponManagerBase -- %s %d in %s is outside 0 to %d\n", key, count,
                  hrDirectory::FilePath(s.FileName()).c_str(), c_maxPrototypeCount);
    return 0;
}

void ovWeaponManagerBase::ReadPrototypeFile(const char* failure)
{
    kswString name = ovWeaponSystem::GetWeaponStringFromType(m_weaponType);
    name += ".txt";
    hrTextFileInputStream file(name);
    hrSerialiser s(&file);
    // The message goes in as an argument of "%s", so a percent sign in it is printed and not taken
    // as a format.
    if (!s.Good())
        KSW_FATAL("%s", failure);
    // Implemented by the derived manager, so each kind reads its own blocks from the same stream.
    SetupPrototypes(s);
    // Damage shows only while the records are being read, so the report has to follow the set-up.
    utReportDamagedFile(s, "weapons", "prototypes", "the records after the damage keep their defaults");
    file.Close();
}

void ovWeaponManagerBase::SetupWeaponPrototypes(hrSerialiser& s)
{
    // Stays 1 when the stream is bad from the start, so level 0 still gets a record with default
    // values.
    int32_t count = 1;
    if (s.Good())
    {
        s.BeginBlock("WeaponAttributesBlock");
        count = ReadCount(s, "WeaponAttributeCount:");
        if (s.Good())
            count = CheckedCount(s, "WeaponAttributeCount:", count);
    }
    m_firingTraitCount = count;
    if (count != 0)
    {
        m_firingTraits = new ovWeaponFiringTraitsStaticDataBase*[static_cast<size_t>(count)];
        // The first weapon's traits decide which record class is made, so the weapons must exist
        // by now and share one traits class. Without weapons or traits the entries stay null and
        // no record is read.
        ovWeaponFiringTraitsBase* traits = m_weaponCount > 0 ? m_weapons[0]->GetFiringTraits() : nullptr;
        for (int32_t level = 0; level < count; ++level)
        {
            m_firingTraits[level] = nullptr;
            if (traits == nullptr)
                continue;
            ovWeaponFiringTraitsStaticDataBase* record = traits->GetStaticDataStruct();
            m_firingTraits[level] = record;
            // Once the stream has failed, the levels that follow fail here too and get their
            // defaults, so the table is filled to its full count.
            if (!record->Serialise(s))
                record->SetDefault();
        }
    }
    if (s.Good())
        s.EndBlock(hrSerialiser::c_defaultComment);
}

void ovWeaponManagerBase::WriteWeaponPrototypes(hrSerialiser& s)
{
    s.BeginBlock("WeaponAttributesBlock");
    // A copy, because CountLine takes a reference that the serialiser could write through.
    int32_t count = m_firingTraitCount;
    CountLine(s, "WeaponAttributeCount:", count);
    // Null entries are passed over, just as the set-up reads nothing for them.
    for (int32_t level = 0; level < m_firingTraitCount; ++level)
        if (m_firingTraits != nullptr && m_firingTraits[level] != nullptr)
            m_firingTraits[level]->Serialise(s);
    s.EndBlock(hrSerialiser::c_defaultComment);
}

void ovWeaponManagerBase::CleanupWeaponPrototypes()
{
    if (m_firingTraits != nullptr)
    {
        for (int32_t level = 0; level < m_firingTraitCount; ++level)
            delete m_firingTraits[level];
        delete[] m_firingTraits;
    }
    // Traits pointing at the deleted records are not told, so no weapon may be asked to fire or be
    // updated between this and its deletion or a new level.
    m_firingTraits = nullptr;
    m_firingTraitCount = 0;
}

// Simple manager.

void ovSimpleWeaponManagerBase::Startup(const ovWeaponSystem::ManagerStartupDetails* details)
{
    // Without details the pool is empty and GetWeapon answers null.
    CreateWeapons(details != nullptr ? details->m_weaponCount : 0);
}

void ovSimpleWeaponManagerBase::Shutdown()
{
    DeleteWeapons();
}

// Melee manager.

ovMeleeWeaponManagerBase::~ovMeleeWeaponManagerBase()
{
    // The base destructor knows nothing of the melee records, so they have to go here.
    CleanupPrototypes();
}

void ovMeleeWeaponManagerBase::Startup(const ovWeaponSystem::ManagerStartupDetails* details)
{
    ovSimpleWeaponManagerBase::Startup(details);
    ReadPrototypeFile("ovMeleeWeaponManagerBase::Startup() -- Cannot open weapon prototypes file");
}

void ovMeleeWeaponManagerBase::Shutdown()
{
    CleanupPrototypes();
    ovSimpleWeaponManagerBase::Shutdown();
}

ovWeaponBase* ovMeleeWeaponManagerBase::GetWeapon(ovCreatureBase* creature, int32_t level, spSceneNode* node)
{
    // The weapon is lent first and then fitted with the level's melee record, which is null for a
    // level outside the table.
    ovWeaponBase* weapon = ovWeaponManagerBase::GetWeapon(creature, level, node);
    // A melee manager's creation method makes melee weapons only.
    if (weapon != nullptr)
        static_cast<ovMeleeWeaponBase*>(weapon)->ConstructFromStaticData(GetMeleeRecord(level));
    return weapon;
}

ovMeleeWeaponStaticData* ovMeleeWeaponManagerBase::GetMeleeRecord(int32_t level) const
{
    if (m_meleeRecords == nullptr || level < 0 || level >= m_meleeLevelCount)
        return nullptr;
    return m_meleeRecords[level];
}

void ovMeleeWeaponManagerBase::SetupPrototypes(hrSerialiser& s)
{
    // A temporary weapon supplies the record class, so unlike the firing traits this set-up works
    // with an empty pool.
    auto* sample = static_cast<ovMeleeWeaponBase*>(WeaponCreationMethod());
    int32_t count = 1;
    if (s.Good())
    {
        s.BeginBlock("WeaponBlock");
        count = ReadCount(s, "WeaponLevelCount:");
        if (s.Good())
            count = CheckedCount(s, "WeaponLevelCount:", count);
    }
    m_meleeLevelCount = count;
    if (count != 0)
    {
        m_meleeRecords = new ovMeleeWeaponStaticData*[static_cast<size_t>(count)];
        for (int32_t level = 0; level < count; ++level)
        {
            m_meleeRecords[level] = sample->GetStaticDataStruct();
            m_meleeRecords[level]->Serialise(s);
        }
    }
    if (s.Good())
        s.EndBlock(hrSerialiser::c_defaultComment);
    delete sample;
}

void ovMeleeWeaponManagerBase::CleanupPrototypes()
{
    if (m_meleeRecords != nullptr)
    {
        for (int32_t level = 0; level < m_meleeLevelCount; ++level)
            delete m_meleeRecords[level];
        delete[] m_meleeRecords;
    }
    m_meleeRecords = nullptr;
    m_meleeLevelCount = 0;
}

// Projectile manager.

ovProjectileWeaponManagerBase::~ovProjectileWeaponManagerBase()
{
    // The weapons themselves follow in the base destructor.
    CleanupPrototypes();
    delete m_projectileStore;
}

void ovProjectileWeaponManagerBase::Startup(const ovWeaponSystem::ManagerStartupDetails* details)
{
    // The weapons come before the file, because reading the firing records asks weapon 0 for its
    // traits.
    CreateWeapons(details != nullptr ? details->m_weaponCount : 0);
    m_projectilePoolSize = details != nullptr ? details->m_projectileCount : 0;
    ReadPrototypeFile("ovWeaponPlayerLaserManager::Startup() -- Cannot open weapon prototypes file");
    // Until the store exists FindProjectile answers null, so a projectile weapon is granted no
    // fire request.
    m_projectileStore = new ovWeaponProjectileStore(m_projectilePoolSize, this);
}

void ovProjectileWeaponManagerBase::Shutdown()
{
    CleanupPrototypes();
    delete m_projectileStore;
    // The other methods test this pointer, so after Shutdown they skip the projectiles instead of
    // walking a deleted store.
    m_projectileStore = nullptr;
    DeleteWeapons();
}

void ovProjectileWeaponManagerBase::Cull()
{
    if (m_projectileStore != nullptr)
    {
        // The answer is kept in the projectile for Render, which draws only the visible ones, so
        // Cull has to run before Render in a frame.
        for (ovProjectileBase* p = m_projectileStore->GetFirstActiveProjectile(); p != nullptr;
             p = m_projectileStore->GetNextActiveProjectile(p))
            p->SetVisible(p->Cull());
    }
    ovWeaponManagerBase::Cull();
}

void ovProjectileWeaponManagerBase::Render()
{
    // RenderWeapons is called in place of the base Render, which would open the same timed section
    // again inside this one.
    utRunTimed(utExecution_WeaponRender,
               [this]
               {
                   if (m_projectileStore != nullptr)
                   {
                       for (ovProjectileBase* p = m_projectileStore->GetFirstActiveProjectile(); p != nullptr;
                            p = m_projectileStore->GetNextActiveProjectile(p))
                           if (p->GetVisible())
                               p->Render();
                   }
                   RenderWeapons();
               });
}

void ovProjectileWeaponManagerBase::ReleaseWeapon(ovWeaponBase* weapon)
{
    // Only the projectiles this weapon holds reserved go free; those in flight fly on.
    if (m_projectileStore != nullptr)
    {
        // Searches by reserving weapon and not through the fire request, so a reservation the
        // request no longer points to is returned as well.
        for (int32_t i = 0; i < m_projectileStore->GetProjectileCount(); ++i)
        {
            ovProjectileBase* p = m_projectileStore->GetProjectileAtIndex(i);
            if (p->GetState() == ovProjectileState_Reserved && p->GetReservingWeapon() == weapon)
                p->Release();
        }
    }
    // Comes after the loop, so the request's projectile is no longer reserved and the Reset in
    // here only forgets it.
    ovWeaponManagerBase::ReleaseWeapon(weapon);
}

void ovProjectileWeaponManagerBase::UpdateWeapons(float dt)
{
    ovWeaponManagerBase::UpdateWeapons(dt);
    if (m_projectileStore == nullptr)
        return;
    for (ovProjectileBase* p = m_projectileStore->GetFirstActiveProjectile(); p != nullptr;
         p = m_projectileStore->GetNextActiveProjectile(p))
    {
        // An Update that answers false ends the projectile. The loop then steps on from p itself,
        // so Cleanup must leave p usable for GetNextActiveProjectile.
        if (!p->Update(dt))
            p->Cleanup();
    }
}

int32_t ovProjectileWeaponManagerBase::GetFiringTraitCount() const
{
    // The file gives the two tables separate counts: with 3 firing records and 5 projectile
    // records this answers 5, and GetFiringTrait is null for levels 3 and 4.
    return m_firingTraitCount > m_projectileRecordCount ? m_firingTraitCount : m_projectileRecordCount;
}

int32_t ovProjectileWeaponManagerBase::GetActiveProjectileCount() const
{
    return m_projectileStore != nullptr ? m_projectileStore->GetActiveCount() : 0;
}

ovWeaponProjectileStaticData* ovProjectileWeaponManagerBase::GetProjectileRecord(int32_t level) const
{
    if (m_projectileRecords == nullptr || level < 0 || level >= m_projectileRecordCount)
        return nullptr;
    return m_projectileRecords[level];
}

ovProjectileBase* ovProjectileWeaponManagerBase::FindProjectile(int32_t level)
{
    // Only finds and prepares a projectile. The caller has to reserve it, or a later search may
    // hand out the same one.
    ovProjectileBase* p = m_projectileStore != nullptr ? m_projectileStore->GetProjectile() : nullptr;
    if (p == nullptr)
        return nullptr;
    // A level without a record leaves the projectile's set-up and level as they were.
    if (ovWeaponProjectileStaticData* record = GetProjectileRecord(level))
    {
        p->ConstructFromStaticData(record);
        p->SetProjectileLevel(level);
    }
    return p;
}

void ovProjectileWeaponManagerBase::SetupPrototypes(hrSerialiser& s)
{
    // The weapon block stands before the projectile block in the file; WritePrototypes has to keep
    // the same order.
    SetupWeaponPrototypes(s);
    // A projectile of the manager's kind tells the records' layout.
    ovProjectileBase* sample = ProjectileCreationMethod();
    int32_t count = 1;
    if (s.Good())
    {
        s.BeginBlock("ProjectileBlock");
        count = ReadCount(s, "ProjectileCount:");
        if (s.Good())
            count = CheckedCount(s, "ProjectileCount:", count);
    }
    m_projectileRecordCount = count;
    if (count != 0)
    {
        m_projectileRecords = new ovWeaponProjectileStaticData*[static_cast<size_t>(count)];
        for (int32_t level = 0; level < count; ++level)
        {
            ovWeaponProjectileStaticData* record = sample->GetStaticDataStruct();
            m_projectileRecords[level] = record;
            record->Serialise(s);
            // Comes after Serialise so that the visual is built from what was read; a record may
            // have no visual.
            if (record->m_visual != nullptr)
                record->m_visual->Construct();
        }
    }
    if (s.Good())
        s.EndBlock(hrSerialiser::c_defaultComment);
    delete sample;
}

void ovProjectileWeaponManagerBase::WritePrototypes(hrSerialiser& s)
{
    WriteWeaponPrototypes(s);
    s.BeginBlock("ProjectileBlock");
    int32_t count = m_projectileRecordCount;
    CountLine(s, "ProjectileCount:", count);
    // Needs no null test: SetupPrototypes fills each slot, and the count is 0 when there is no
    // table.
    for (int32_t level = 0; level < m_projectileRecordCount; ++level)
        m_projectileRecords[level]->Serialise(s);
    s.EndBlock(hrSerialiser::c_defaultComment);
}

void ovProjectileWeaponManagerBase::CleanupPrototypes()
{
    CleanupWeaponPrototypes();
    if (m_projectileRecords != nullptr)
    {
        for (int32_t level = 0; level < m_projectileRecordCount; ++level)
            delete m_projectileRecords[level];
        delete[] m_projectileRecords;
    }
    // With the table null and the count 0, GetProjectileRecord answers null and a second clean-up,
    // as from the destructor after Shutdown, finds nothing to delete.
    m_projectileRecords = nullptr;
    m_projectileRecordCount = 0;
}
