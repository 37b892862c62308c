/*
 * Builds a small working game world for each test and takes it down again afterwards. A test calls
 * Launch, which goes through Start to write a prototype file, bring up that weapon type's manager
 * and set up its first projectile. Effects which that projectile starts come from the
 * scheduled-object archive, the sprite archive and the graphics events, and Active, FirstActive
 * and SpritesInUse read the archives back for checking. Because the systems are shared singletons,
 * the order in SetUp and the matching order in TearDown matter.
 */
#pragma once
// The ground of the Dezev green and carona projectiles' tests: steps of 1/30 s, the game's random
// sequence seeded, the noise tables, the projectiles' graphics events over their stems, pools of every
// scheduled object they start, sprites, the dynamic lights, and both weapon managers started from
// prototype files.

#include "tests/game/sound/OV_SoundLayerFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/enemyweapons/OV_StreakyCarona.h"
#include "game/enemyweapons/dezev/OV_DezevCaronaProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileMuzzleControl.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectileTrail.h"
#include "game/enemyweapons/dezev/OV_DezevProjectileSupport.h"
#include "game/enemyweapons/dezev/OV_RetinaShift.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <iterator>
#include <memory>
#include <string>

namespace ovTest
{

// A derived fixture that overrides SetUp or TearDown must call these, since Start, Launch and the
// counting helpers use the archives and the weapon system made there.
class DezevProjectilesFixture : public ovSoundTest::LayerFixture
{
protected:
    using E = ovGraphicsEventsManager;
    using W = ovWeaponSystem;
    // Given to both the game and the particle emitters, so they advance together: 30 updates make
    // one second.
    static constexpr float c_step = 1.0f / 30.0f;

    // Each value is used directly as an index into the archive's sets, so the order must match the
    // rows of the table in SetUp. A row inserted there without its enumerator would make Active
    // and FirstActive look at the wrong pool.
    enum Pool : int
    {
        Pool_Trail,
        Pool_Retina,
        Pool_Rings,
        Pool_Sparks,
        Pool_Corona,
        Pool_Glow,
        Pool_Shockwave,
        Pool_Muzzle,
    };

    void SetUp() override
    {
        LayerFixture::SetUp();
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        spxEffectManager::Startup();
        spxEffectBase::s_isRootLevel = true;
        // Seeded before the noise tables start, as their source draws from the random sequence;
        // seeding later would leave the tables outside the repeatable part.
        m_random.Seed(221);
        // Noise may still be running from elsewhere, so it is stopped first and then started again
        // with this fixture's random source.
        if (utNoise::IsInitialised())
            utNoise::Shutdown();
        utNoise::Startup([] { return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne); });
        plCollisionManager::Startup(128, 256, 16, 16);
        plCollisionScene::Startup();
        static const ovEmitterStemDistribution c_stems[] = {{250, 12, ovParticleEmitterType_Standard, nullptr},
                                                            {200, 8, ovParticleEmitterType_Rotate, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 2);
        ovDependancyManager::Startup();
        // Exactly the six arms and one burst a creature hit asks for, so that their pools run out.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_DezevCaronaProjectileImpactArm, 6);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_DezevCaronaProjectileCreatureImpact, 1);
        // Likewise the fire ball's five arms and one burst.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_DezevFireyProjectileCreatureImpactArm, 5);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_DezevFireyProjectileCreatureImpact, 1);
        // Walks the whole run of event types from the carona's wall hit to the fire ball's muzzle
        // smoke and reserves 4 of each. The four types reserved above are skipped so that their
        // exact counts stand. A new event type placed between the two ends is picked up without a
        // change here.
        for (int id = E::EventType_DezevCaronaProjectileWorldImpact; id <= E::EventType_DezevFireyProjectileMuzzleSmoke;
             ++id)
            if (id != E::EventType_DezevCaronaProjectileImpactArm && id != E::EventType_DezevCaronaProjectileCreatureImpact &&
                id != E::EventType_DezevFireyProjectileCreatureImpactArm &&
                id != E::EventType_DezevFireyProjectileCreatureImpact)
                ovDependancyManager::Instance()->ReserveEventEffects(static_cast<E::EventType>(id), 4);
        E::Startup();
        // The row's position is its pool index: row 0 is Pool_Trail and row 7 is Pool_Muzzle. The
        // last number in a row is how many objects that pool is given.
        const ovScheduledObjectDistribution table[] = {
            {&ovDezevGreenProjectileTrail::CreationMethod, "ovDezevGreenProjectileTrail", 4},
            {&ovRetinaShift::CreationMethod, "ovRetinaShift", 4},
            {&ovDezevCaronaProjectileImpact::CreationMethod, "ovDezevCaronaProjectileImpact", 4},
            {&ovDezevCaronaProjectileCreatureImpact::CreationMethod, "ovDezevCaronaProjectileCreatureImpact", 10},
            {&ovGenericStreakyCarona::CreationMethod, "ovGenericStreakyCarona", 4},
            {&ovGenericStreakyGlow::CreationMethod, "ovGenericStreakyGlow", 4},
            {&ovDezevFireyProjectileImpactShockwave::CreationMethod, "ovDezevFireyProjectileImpactShockwave", 4},
            {&ovDezevFireyProjectileMuzzleControl::CreationMethod, "ovDezevFireyProjectileMuzzleControl", 2},
        };
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
        m_sprites = std::make_unique<ovSpriteArchive>(12);
        m_lighting = std::make_unique<ovDynamicLightingControl>();
        ovInitialiseDynamicLighting_PhaseOne();
        // Makers are removed by class name before the weapon system starts; a type whose name is
        // null has none to remove and is passed over.
        for (int32_t type = 0; type < W::c_weaponTypeCount; ++type)
            if (const char* name = W::GetManagerClassName(type))
                W::RemoveManagerMaker(name);
        W::Startup();
        // The shot counts live outside the fixture, so without this a test's result could depend
        // on the shots fired by the tests before it.
        ovDezevResetShotCounts();
    }
    void TearDown() override
    {
        // The weapon system goes first, while the pools, sprites and lighting its projectiles use
        // still exist; the archives then go before the graphics events and the emitter stems.
        W::Shutdown();
        m_lighting.reset();
        m_sprites.reset();
        m_archive.reset();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        utNoise::Shutdown();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }

    // The type's manager from a prototype file of one level (firing traits that always allow a shot,
    // constant damage) with one weapon and the projectiles.
    ovProjectileWeaponManagerBase* Start(W::WeaponType type, int32_t projectiles)
    {
        const std::string name = W::GetWeaponName(type);
        Write("host/weapons/" + name + "/" + name + ".txt",
              "~WeaponAttributesBlock\n{\n\tWeaponAttributeCount: \t1\n\t~WeaponFiringTraitsBlock\n\t{\n"
              "\t\tClipSize:       \t-1\n\t\tClipReloadTime: \t0\n\t\tProjectileReloadTime: \t0\n\t}\n}\n"
              "~ProjectileBlock\n{\n\tProjectileCount: \t1\n\t~ConstantDamageBlock\n\t{\n"
              "\t\tConstantDamage: \t5\n\t}\n}\n");
        // Held in a member because InitWeaponManager receives a pointer to it, which thus stays
        // valid after this function returns.
        m_details = {1, projectiles};
        W::InitWeaponManager(type, &m_details);
        ovWeaponManagerBase* manager = W::GetWeaponManager(type);
        // Null when the type has no manager, or whatever AsProjectileManager gives for one that is
        // not a projectile manager; callers must check.
        return manager != nullptr ? manager->AsProjectileManager() : nullptr;
    }
    // A projectile of the manager set up at the position flying along the orientation.
    template <typename Projectile>
    Projectile* Launch(W::WeaponType type, const mlVector3D& position, const mlQuaternion& orientation)
    {
        // Every launch runs Start again, so the prototype file is rewritten and the manager
        // initialised anew with two projectiles, of which the first is used.
        ovProjectileWeaponManagerBase* manager = Start(type, 2);
        if (manager == nullptr)
            return nullptr;
        // The cast is unchecked: Projectile must be the class that this weapon type's manager
        // really holds.
        auto* projectile = static_cast<Projectile*>(manager->FindProjectile(0));
        if (projectile != nullptr)
            projectile->Setup(nullptr, position, orientation);
        return projectile;
    }
    int Active(Pool pool) const { return m_archive->GetSet(pool).m_activeCount; }
    // Gives the first active object in the set's own order, not the most recently started, or null
    // when the pool is idle. T must be the class in that pool's table row, as the cast is
    // unchecked.
    template <typename T>
    T* FirstActive(Pool pool) const
    {
        for (ovScheduledObject* object : m_archive->GetSet(pool).m_objects)
            if (object->IsActive())
                return static_cast<T*>(object);
        return nullptr;
    }
    int SpritesInUse() const
    {
        int used = 0;
        for (int32_t i = 0; i < m_sprites->GetCount(); ++i)
            used += m_sprites->IsLent(i) ? 1 : 0;
        return used;
    }
    // A contact for feeding an impact effect by hand. The travel direction is fixed along +x, so a
    // wall met head on has the normal (-1, 0, 0).
    static ovImpactEffectBase::ImpactEvent Contact(const mlVector3D& position, const mlVector3D& normal,
                                                   uint32_t kind = 0)
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = position;
        event.m_normal = normal;
        event.m_direction = mlVector3D(1.0f, 0.0f, 0.0f);
        event.m_surfaceFlags = kind;
        return event;
    }

    shRandom m_random;
    // Held by pointer so that SetUp and TearDown decide when each is made and destroyed, rather
    // than the fixture's own construction and destruction.
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<ovSpriteArchive> m_sprites;
    std::unique_ptr<ovDynamicLightingControl> m_lighting;
    W::ManagerStartupDetails m_details{};
};

} // namespace ovTest
