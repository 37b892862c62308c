#pragma once
// A weapon manager owns, for one weapon type, the pool of weapons creatures borrow, the tuning
// records of each weapon level read from the type's prototype file and, for projectile weapons, the
// pool of projectiles. It is a scene node below the weapon system's root, so the scene traversal
// culls and draws its weapons and projectiles.
//
// Prototype file of a projectile manager ("<type>.txt" in "/weapons/<type>"):
//   ~WeaponAttributesBlock { WeaponAttributeCount: N, N firing-trait records }
//   ~ProjectileBlock { ProjectileCount: M, M projectile records (logic, visual, damage) }
// of a melee manager:
//   ~WeaponBlock { WeaponLevelCount: L, L melee-damage records }
// A count outside 0 to 64 is damage. A stream that fails makes the remaining counts 1 and the
// remaining records take their defaults.

#include "game/weapons/OV_WeaponSystem.h"

#include "render/scene/SP_SceneNode.h"

#include <cstdint>

class hrSerialiser;
class ovCreatureBase;
class ovMeleeWeaponStaticData;
class ovProjectileBase;
class ovProjectileWeaponManagerBase;
class ovWeaponBase;
class ovWeaponFiringTraitsStaticDataBase;
class ovWeaponProjectileStaticData;
class ovWeaponProjectileStore;

class ovWeaponManagerBase : public spSceneNode
{
    SP_DECLARE_TYPE(ovWeaponManagerBase)

public:
    // Most levels a prototype file may hold.
    static constexpr int32_t c_maxPrototypeCount = 64;

    // Empty; hangs itself under the weapon system's root, drawn.
    explicit ovWeaponManagerBase(ovWeaponSystem::WeaponType type);
    // Deletes whatever Shutdown has not.
    ~ovWeaponManagerBase() override;

    // Every lent weapon's Cull inside profiler key 30, then the node's own.
    void Cull() override;
    // Every lent weapon inside profiler key 29, then regulated options 0 and 1 back to their
    // preference; a key switched off draws nothing.
    void Render() override;

    // Fills the pools and reads the prototype file of the current directory.
    virtual void Startup(const ovWeaponSystem::ManagerStartupDetails* details) = 0;
    // Frees what Startup made; a second call does nothing.
    virtual void Shutdown() = 0;
    // Lends the first weapon not lent out, with its owner, level and node; null when all are out.
    virtual ovWeaponBase* GetWeapon(ovCreatureBase* creature, int32_t level, spSceneNode* node);
    // Takes a weapon back: its reserved projectiles go free, then owner, level (-1), node, active
    // and fire request are cleared.
    virtual void ReleaseWeapon(ovWeaponBase* weapon);
    // Every lent weapon's step.
    virtual void UpdateWeapons(float dt);
    virtual int32_t GetFiringTraitCount() const { return m_firingTraitCount; }
    // The level's firing-trait record; null without records or for a level outside them.
    virtual ovWeaponFiringTraitsStaticDataBase* GetFiringTrait(int32_t level) const;
    // The level's clip size; 1 without a record.
    virtual int32_t GetClipSize(int32_t level) const;
    // One new weapon of the manager's class.
    virtual ovWeaponBase* WeaponCreationMethod() = 0;
    // Reads the weapon-attributes block: the count, then one firing-trait record per level when the
    // weapons have traits.
    virtual void SetupWeaponPrototypes(hrSerialiser& s);
    virtual void WriteWeaponPrototypes(hrSerialiser& s);
    virtual void CleanupWeaponPrototypes();
    // This manager as a projectile manager, or null.
    virtual ovProjectileWeaponManagerBase* AsProjectileManager() { return nullptr; }

    ovWeaponSystem::WeaponType GetWeaponType() const { return m_weaponType; }
    int32_t GetWeaponCount() const { return m_weaponCount; }
    ovWeaponBase* GetWeaponAtIndex(int32_t i) const { return m_weapons[i]; }

protected:
    // count new weapons from WeaponCreationMethod.
    void CreateWeapons(int32_t count);
    void DeleteWeapons();
    // Lent weapons' Render and the option reset; the caller is inside key 29.
    void RenderWeapons();
    // A count read from a file: one outside 0 to 64 is damage (fatal naming the file and the key, or
    // 0 where damage is not fatal).
    static int32_t CheckedCount(hrSerialiser& s, const char* key, int32_t count);
    // Opens "<type>.txt" of the current directory; fatal with the message when it is not there.
    void ReadPrototypeFile(const char* failure);
    // Reads the manager's blocks from the open file.
    virtual void SetupPrototypes(hrSerialiser& s) = 0;

    ovWeaponFiringTraitsStaticDataBase** m_firingTraits = nullptr;
    int32_t m_firingTraitCount = 0;
    ovWeaponSystem::WeaponType m_weaponType;
    int32_t m_weaponCount = 0;
    ovWeaponBase** m_weapons = nullptr;
};

// A pool of weapons without a prototype file.
class ovSimpleWeaponManagerBase : public ovWeaponManagerBase
{
    SP_DECLARE_TYPE(ovSimpleWeaponManagerBase)

public:
    explicit ovSimpleWeaponManagerBase(ovWeaponSystem::WeaponType type) : ovWeaponManagerBase(type) {}

    // The weapon pool only.
    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override;
    void Shutdown() override;

protected:
    void SetupPrototypes(hrSerialiser&) override {}
};

// Melee weapons with a melee-damage record per level.
class ovMeleeWeaponManagerBase : public ovSimpleWeaponManagerBase
{
    SP_DECLARE_TYPE(ovMeleeWeaponManagerBase)

public:
    explicit ovMeleeWeaponManagerBase(ovWeaponSystem::WeaponType type) : ovSimpleWeaponManagerBase(type) {}
    ~ovMeleeWeaponManagerBase() override;

    // The weapon pool, then the weapon block of the prototype file. Fatal without the file:
    // "ovMeleeWeaponManagerBase::Startup() -- Cannot open weapon prototypes file".
    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override;
    void Shutdown() override;
    // Also gives the weapon its level's melee record (none for a level outside the records).
    ovWeaponBase* GetWeapon(ovCreatureBase* creature, int32_t level, spSceneNode* node) override;

    // Reads the weapon block.
    void SetupPrototypes(hrSerialiser& s) override;
    virtual void CleanupPrototypes();
    // Writes nothing.
    virtual void WritePrototypes(hrSerialiser&) {}

    int32_t GetMeleeLevelCount() const { return m_meleeLevelCount; }
    ovMeleeWeaponStaticData* GetMeleeRecord(int32_t level) const;

private:
    int32_t m_meleeLevelCount = 0;
    ovMeleeWeaponStaticData** m_meleeRecords = nullptr;
};

// Projectile weapons: projectile records per level and the projectile store.
class ovProjectileWeaponManagerBase : public ovWeaponManagerBase
{
    SP_DECLARE_TYPE(ovProjectileWeaponManagerBase)

public:
    explicit ovProjectileWeaponManagerBase(ovWeaponSystem::WeaponType type) : ovWeaponManagerBase(type) {}
    ~ovProjectileWeaponManagerBase() override;

    // Each flying projectile's visible flag from its Cull, then as the base.
    void Cull() override;
    // Inside profiler key 29: the visible flying projectiles, then the lent weapons.
    void Render() override;
    // The weapon pool, the prototype file and the projectile store. Fatal without the file:
    // "ovWeaponPlayerLaserManager::Startup() -- Cannot open weapon prototypes file".
    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override;
    void Shutdown() override;
    void ReleaseWeapon(ovWeaponBase* weapon) override;
    // The weapons, then every flying projectile; one whose step ends its flight is cleaned up at once.
    void UpdateWeapons(float dt) override;
    // The larger of the firing-trait and projectile record counts.
    int32_t GetFiringTraitCount() const override;
    ovProjectileWeaponManagerBase* AsProjectileManager() override { return this; }

    // Reserved and flying projectiles.
    virtual int32_t GetActiveProjectileCount() const;
    // One new projectile of the manager's class.
    virtual ovProjectileBase* ProjectileCreationMethod() = 0;
    // The weapon-attributes block, then the projectile block.
    void SetupPrototypes(hrSerialiser& s) override;
    virtual void CleanupPrototypes();
    // Writes both blocks with the counts held.
    virtual void WritePrototypes(hrSerialiser& s);

    // A free projectile built with the level's record (a level outside the records keeps the
    // previous ones); null when every projectile is reserved or flying. Its state is not changed.
    ovProjectileBase* FindProjectile(int32_t level);

    int32_t GetProjectileRecordCount() const { return m_projectileRecordCount; }
    ovWeaponProjectileStaticData* GetProjectileRecord(int32_t level) const;
    ovWeaponProjectileStore* GetProjectileStore() const { return m_projectileStore; }

private:
    ovWeaponProjectileStaticData** m_projectileRecords = nullptr;
    int32_t m_projectileRecordCount = 0;
    int32_t m_projectilePoolSize = 0;
    ovWeaponProjectileStore* m_projectileStore = nullptr;
};
