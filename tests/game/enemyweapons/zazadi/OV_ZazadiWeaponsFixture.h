/*
 * Brings up the engine services a weapon manager leans on, layer by layer, then lets a test start
 * one manager through a prototype file it writes itself. What a weapon does is read back from
 * shared state: projectiles in flight from the manager's store, effects from the pools in
 * m_archive. SetUp must have run before Start or the readers are used, and Start must have
 * returned a manager before Flying. TearDown takes the layers down with the weapon system first.
 */
#pragma once
// The ground of the Zazadi weapons' tests: steps of 1/30 s, the game's random sequence seeded, the
// sound players with the bolt's two sounds, a collision scene with a floor at z = 0 (height map and
// rays) and a wall across x = 20, the weapons' graphics events over their stems, pools of every
// scheduled object the weapons start, sprites, local damage, the dynamic lights, and the three weapon
// managers started from prototype files with the projectiles asked for.

#include "tests/game/enemyweapons/mutant/OV_MutantEyeRayFixture.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_CrossWall.h"
#include "tests/game/support/OV_FlatGround.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/enemyweapons/OV_StreakyCarona.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectImpact.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectVisual.h"
#include "game/enemyweapons/zazadi/OV_ZazadiBoltTrailRings.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityBolt.h"
#include "game/enemyweapons/zazadi/OV_ZazadiImpactEffects.h"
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

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ovTest
{

// A derived fixture that needs other pool sizes must set m_dispersals or m_trailRings before this
// SetUp runs, because the pools are built there.
class ZazadiWeaponsFixture : public ovSoundTest::LayerFixture
{
protected:
    using E = ovGraphicsEventsManager;
    using W = ovWeaponSystem;
    // Given to both the game and the particle emitters, so that the two clocks advance alike.
    static constexpr float c_step = 1.0f / 30.0f;

    // Indices into m_archive, so the order must match the rows of the table in SetUp:
    // Pool_Dispersal is row 0 and Pool_Glow is row 8. A row moved on one side alone would make
    // Active count another class and ActiveObjects cast to the wrong one.
    enum Pool : int
    {
        Pool_Dispersal,
        Pool_Explosion,
        Pool_TrailRings,
        Pool_ImpactRings,
        Pool_CreatureImpact,
        Pool_Lightning,
        Pool_Corona,
        Pool_Plaquard,
        Pool_Glow,
    };

    std::vector<ovSoundTest::ListedSound> ExtraSounds() const override
    {
        return {{"Vuzado_Weapon_Attack", {"zap"}}, {"Vuzado_Weapon_Sustain", {"hum"}}};
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        spxEffectManager::Startup();
        spxEffectBase::s_isRootLevel = true;
        // A fixed seed gives each test the same random sequence on each run.
        m_random.Seed(218);
        // The collision manager comes before the scene because it creates the materials that the
        // ground, floor and wall are built with.
        plCollisionManager::Startup(128, 256, 16, 16);
        plCollisionScene::Startup();
        auto* ground = new UpFacingGround(plCollisionManager::CreateMaterial("ground"));
        plCollisionScene::RegisterDatabase(ground);
        plCollisionMaterial* floorMaterial = plCollisionManager::CreateMaterial("floor");
        // The type sets the surfaces apart: the floor is marked as height map here, the wall below
        // as a scene face.
        floorMaterial->m_type = plCollisionScene::c_sceneHeightmap;
        plCollisionScene::RegisterDatabase(new RayFloor(floorMaterial));
        plCollisionMaterial* wallMaterial = plCollisionManager::CreateMaterial("wall");
        wallMaterial->m_type = plCollisionScene::c_sceneFace;
        m_wall = new CrossWall(wallMaterial);
        // A shot fired along +x from the origin meets the wall after 20 units; a test can move it
        // through m_wall.
        m_wall->m_wallX = 20.0f;
        plCollisionScene::RegisterDatabase(m_wall);
        static const ovEmitterStemDistribution c_stems[] = {{250, 12, ovParticleEmitterType_Standard, nullptr},
                                                            {200, 6, ovParticleEmitterType_GeminiTrail, nullptr},
                                                            {25, 4, ovParticleEmitterType_Fixed2, nullptr}};
        // The 3 is the number of rows in c_stems, written by hand, so it must follow when a row is
        // added or removed.
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 3);
        ovDependancyManager::Startup();
        ovDependancyManager* d = ovDependancyManager::Instance();
        // Effects are reserved per event before E::Startup() below: two for each of five trail
        // events and three for each of five impact events, 25 in all.
        for (E::EventType event : {E::EventType_ZazadiElectricityProjectileTrail, E::EventType_ZazadiElectricityProjectileTrail2,
                                   E::EventType_ZazadiElectricityProjectileTrail3, E::EventType_ZazadiBoltTrail2,
                                   E::EventType_ZazadiBoltTrail3})
            d->ReserveEventEffects(event, 2);
        for (E::EventType event : {E::EventType_ZazadiBoltImpact, E::EventType_ZazadiBoltCreatureImpact,
                                   E::EventType_ZazadiElectricityBoltImpactRing, E::EventType_ZazadiElectricityBoltImpactRings2,
                                   E::EventType_ZazadiAreaEffectCreatureImpact})
            d->ReserveEventEffects(event, 3);
        E::Startup();
        // m_dispersals and m_trailRings are read at this point; changing them later leaves the
        // pools as they are.
        const ovScheduledObjectDistribution table[] = {
            {&ovZazadiAreaEffectDispersal::CreationMethod, "ovZazadiAreaEffectDispersal", m_dispersals},
            {&ovZazadiAreaEffectImpactExplosionSequence::CreationMethod, "ovZazadiAreaEffectImpactExplosionSequence", 2},
            {&ovZazadiBoltTrailRings::CreationMethod, "ovZazadiBoltTrailRings", m_trailRings},
            {&ovZazadiBoltImpactRings::CreationMethod, "ovZazadiBoltImpactRings", 2},
            {&ovZazadiBoltCreatureImpact::CreationMethod, "ovZazadiBoltCreatureImpact", 2},
            {&ovZazadiElectricityBolt::CreationMethod, "ovZazadiElectricityBolt", 30},
            {&ovGenericStreakyCarona::CreationMethod, "ovGenericStreakyCarona", 6},
            {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", 4},
            {&ovGenericStreakyGlow::CreationMethod, "ovGenericStreakyGlow", 4},
        };
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
        m_sprites = std::make_unique<ovSpriteArchive>(4);
        ovLocalDamage::Startup(4, 0);
        // Starts each test with an empty damage record, so hits noted by an earlier test are not
        // counted.
        ovLocalDamage::ResetRecord();
        m_lighting = std::make_unique<ovDynamicLightingControl>();
        ovInitialiseDynamicLighting_PhaseOne();
        // Makers are registered by class name, so any still there are removed before W::Startup().
        // A type without a class name gives null and is skipped.
        for (int32_t type = 0; type < W::c_weaponTypeCount; ++type)
            if (const char* name = W::GetManagerClassName(type))
                W::RemoveManagerMaker(name);
        // Last up and first down, since the weapons use the collision scene, pools, sprites and
        // lights made above.
        W::Startup();
    }
    void TearDown() override
    {
        // From here to the collision manager the order is SetUp's in reverse: the weapons go
        // before the pools their effects live in, and the events manager before the stems.
        W::Shutdown();
        m_lighting.reset();
        ovLocalDamage::Shutdown();
        m_sprites.reset();
        m_archive.reset();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }

    // The type's manager from a prototype file of one level (firing traits that always allow a shot,
    // constant damage) with one weapon and the projectiles.
    ovProjectileWeaponManagerBase* Start(W::WeaponType type, int32_t projectiles)
    {
        // The name serves as both folder and file name, so the prototype lies at
        // weapons/<name>/<name>.txt.
        const std::string name = W::GetWeaponName(type);
        // Written before InitWeaponManager, which starts the manager from it. Each count in the
        // text must agree with the blocks that follow it, here one attributes block and one
        // projectile block.
        Write("host/weapons/" + name + "/" + name + ".txt",
              "~WeaponAttributesBlock\n{\n\tWeaponAttributeCount: \t1\n\t~WeaponFiringTraitsBlock\n\t{\n"
              "\t\tClipSize:       \t-1\n\t\tClipReloadTime: \t0\n\t\tProjectileReloadTime: \t0\n\t}\n}\n"
              "~ProjectileBlock\n{\n\tProjectileCount: \t1\n\t~ConstantDamageBlock\n\t{\n"
              "\t\tConstantDamage: \t5\n\t}\n}\n");
        // Weapons first, then projectiles. The details are a member because their address is
        // handed over, which keeps them alive as long as the fixture; a second Start overwrites
        // them.
        m_details = {1, projectiles};
        W::InitWeaponManager(type, &m_details);
        ovWeaponManagerBase* manager = W::GetWeaponManager(type);
        // Null when the type got no manager, so a test should check the result before it
        // dereferences it for Flying.
        return manager != nullptr ? manager->AsProjectileManager() : nullptr;
    }
    // The projectiles of the manager in flight.
    template <typename Projectile>
    static std::vector<Projectile*> Flying(ovProjectileWeaponManagerBase& manager)
    {
        // The list follows the store's index order, which need not be the order of firing. The
        // cast is unchecked: Projectile must be the class this manager's store holds.
        std::vector<Projectile*> flying;
        ovWeaponProjectileStore* store = manager.GetProjectileStore();
        for (int32_t i = 0; i < store->GetProjectileCount(); ++i)
            if (store->GetProjectileAtIndex(i)->GetState() == ovProjectileState_InFlight)
                flying.push_back(static_cast<Projectile*>(store->GetProjectileAtIndex(i)));
        return flying;
    }
    int Active(Pool pool) const { return m_archive->GetSet(pool).m_activeCount; }
    template <typename T>
    std::vector<T*> ActiveObjects(Pool pool) const
    {
        // T must be the class of the pool's row, as the cast is unchecked. Objects come in pool
        // order and inactive ones are left out.
        std::vector<T*> active;
        for (ovScheduledObject* object : m_archive->GetSet(pool).m_objects)
            if (object->IsActive())
                active.push_back(static_cast<T*>(object));
        return active;
    }
    // An impact event as a shot travelling along +x would cause it. For the wall at x = 20 a
    // fitting normal is (-1, 0, 0), against the direction.
    static ovImpactEffectBase::ImpactEvent Contact(const mlVector3D& position, const mlVector3D& normal)
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = position;
        event.m_normal = normal;
        event.m_direction = mlVector3D(1.0f, 0.0f, 0.0f);
        return event;
    }

    // Default pool sizes, read once by SetUp.
    int32_t m_dispersals = 40;
    int32_t m_trailRings = 4;
    shRandom m_random;
    // Not deleted by the fixture; kept so that a test can reach the wall after it is registered.
    CrossWall* m_wall = nullptr;
    // TearDown resets these four by hand at their place in the order. Left to the destructors,
    // they would outlive the managers shut down there.
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<ovSpriteArchive> m_sprites;
    std::unique_ptr<ovDynamicLightingControl> m_lighting;
    W::ManagerStartupDetails m_details{};
};

} // namespace ovTest
