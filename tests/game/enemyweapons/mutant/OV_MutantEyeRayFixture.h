/*
 * SetUp builds the engine parts an eye ray draws on, from the collision scene up to the sprite
 * pool, and TearDown lets them go in reverse. A test points the eye node with Aim, creates the ray
 * with Fire and then steps it itself, passing the same step length that SetUp gave the game and
 * the emitters. What the ray does is read back from the ray, from the marks recorded in place of
 * real burns and from the active counts of the two effect pools.
 */
#pragma once
// The ground of the eye-ray tests: steps of 1/30 s, the game's random sequence seeded, the sound
// players with the ray's two sounds, a floor at z = 0 that stops rays, the impact behaviours' stems and
// events, pools of flashes and streaky glows, the Mutant arena's burn set recording its marks, a sprite
// pool for the lens flare, and an eye node carrying an eye-ray weapon.

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/mutant/OV_MutantEyeBeamStreakyGlow.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayFlareFlash.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayProjectile.h"
#include "game/enemyweapons/mutant/OV_MutantWeapons.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include <memory>
#include <vector>

namespace ovTest
{

// A plane through the origin that stops every segment crossing it from the side its normal faces.
class RayFloor : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    bool HasRayTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) override
    {
        // Vector times vector is the dot product, so da and db are the signed heights of the
        // segment's ends over the plane. An end lying exactly on the plane has height 0 and gives
        // no hit, and neither does a segment coming from below.
        const float da = a * m_normal;
        const float db = b * m_normal;
        if (!(da > 0.0f && db < 0.0f))
            return;
        // The heights change linearly along the segment: from z = 5 to z = -5, da = 5 and db = -5,
        // so t = 5 / 10 = 0.5 and the hit is at the midpoint. The test above keeps da - db greater
        // than zero.
        const float t = da / (da - db);
        // Only a hit earlier than the one already in the result replaces it, so the nearest
        // surface wins whatever the order of the databases.
        if (t < result.m_time)
            result.SetCollision(t, 0.0f, m_normal, a + (b - a) * t, 0, GetMaterial());
    }
    // Must stay of unit length, since it is also reported as the surface normal. A test may tilt
    // the floor between two steps; the plane still passes through the origin.
    mlVector3D m_normal{0.0f, 0.0f, 1.0f};
};

// The arena's burn set, its marks recorded.
class RecordedRayBurns : public ovParticleEmitterBehaviour_MutantBossRayBurnSet
{
public:
    struct Mark
    {
        mlVector3D m_position;
        mlVector3D m_normal;
        float m_size;
    };
    void Burn(const mlVector3D& position, const mlVector3D& normal, float size) override
    {
        m_marks.push_back({position, normal, size});
    }
    // In the order laid and not cleared between steps: a test takes the size before a step to tell
    // which marks are new.
    std::vector<Mark> m_marks;
};

class MutantEyeRayFixture : public ovSoundTest::LayerFixture
{
protected:
    static constexpr float c_step = 1.0f / 30.0f;
    static constexpr uint32_t c_seed = 2131;

    void BeforeStart() override
    {
        WriteText({{"Mutant_Laser", {"hum"}}, {"Mutant_Laser_Attack", {"zap"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        spxEffectManager::Startup();
        spxEffectBase::s_isRootLevel = true;
        m_random.Seed(c_seed);
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("floor");
        material->m_type = plCollisionScene::c_sceneHeightmap;
        m_floor = new RayFloor(material);
        plCollisionScene::RegisterDatabase(m_floor);
        static const ovEmitterStemDistribution c_stems[] = {
            {500, 6, ovParticleEmitterType_GeminiTrail, nullptr}, {30, 6, ovParticleEmitterType_Fixed2, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 2);
        ovDependancyManager::Startup();
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_MutantEyeBeamImpactSparks, 5);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_MutantEyeBeamImpactRings, 5);
        E::Startup();
        // The order of the rows matters: ActiveFlashes reads set 0 and ActiveGlows set 1.
        const ovScheduledObjectDistribution table[] = {
            {&ovMutantEyeRayFlareFlash::CreationMethod, "ovMutantEyeRayFlareFlash", m_flashes},
            {&ovMutantEyeBeamStreakyGlow::CreationMethod, "ovMutantEyeBeamStreakyGlow", 30}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 2);
        ovMetaGameTransientData::SetSubLevel(static_cast<ovMetaGameSubLevel>(ovMaterialAttachmentArchive::c_mutantBossSubLevel));
        m_attachments = std::make_unique<ovMaterialAttachmentArchive>();
        // The archive gets a pointer to the fixture's own member, so TearDown resets the archive
        // while m_burns still exists.
        ASSERT_TRUE(m_attachments->ReplaceSet(&ovParticleEmitterBehaviour_MutantBossRayBurnSet::CreateMaterialAttachment,
                                              &m_burns));
        m_sprites = std::make_unique<ovSpriteArchive>(20);
        // The same 30 units at which the beam stops growing.
        m_logicRecord.m_range = 30.0f;
        m_eye.SetParent(&m_root);
        m_weapon.SetWeaponNode(&m_eye);
    }
    void TearDown() override
    {
        // The ray goes first, while the pools, the collision scene and the sound players it was
        // set up with are still there.
        m_ray.reset();
        m_sprites.reset();
        m_attachments.reset();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        m_archive.reset();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }

    using E = ovGraphicsEventsManager;

    // The eye at the place, its x axis turned onto the direction.
    void Aim(const mlVector3D& position, const mlVector3D& direction)
    {
        // Normalised on a copy, so callers may pass any length but zero: (1, 0, 1) becomes about
        // (0.71, 0, 0.71). Only the node is turned; a ray already fired takes up the new aim at
        // its next Update.
        mlVector3D d = direction;
        d.Normalise();
        m_eye.SetPosition(position);
        m_eye.SetOrientation(mlQuaternionFromVectorRotation(mlVectorX, d));
    }
    // A ray fired from the eye as the weapon does: set up at the node's place.
    ovMutantEyeRayProjectile& Fire()
    {
        // Replaces and destroys the ray of an earlier call, so a reference from that call must no
        // longer be used.
        m_ray = std::make_unique<ovMutantEyeRayProjectile>();
        m_ray->GetLogic()->SetStaticData(&m_logicRecord);
        // The node's own position and orientation serve as world values because m_root is left at
        // its default place.
        m_ray->Setup(&m_weapon, m_eye.GetPosition(), m_eye.GetOrientation());
        return *m_ray;
    }
    int ActiveFlashes() const { return m_archive->GetSet(0).m_activeCount; }
    int ActiveGlows() const { return m_archive->GetSet(1).m_activeCount; }

    // Read once, when SetUp fills the pool table; a later change has no effect on the pool.
    int32_t m_flashes = 10;
    shRandom m_random;
    RayFloor* m_floor = nullptr;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<ovMaterialAttachmentArchive> m_attachments;
    std::unique_ptr<ovSpriteArchive> m_sprites;
    RecordedRayBurns m_burns;
    ovProjectileLogicFollowNodeStaticData m_logicRecord;
    spSceneNode m_root;
    spSceneNode m_eye;
    ovMutantEyeRayWeapon m_weapon;
    std::unique_ptr<ovMutantEyeRayProjectile> m_ray;
};

} // namespace ovTest
