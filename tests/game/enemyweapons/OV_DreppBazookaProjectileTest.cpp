// The Drepp's bazooka beam: its reach at nothing, at a wall and at an entity before the wall, the hit
// sound's moment, its two updates with the sphere at the end, and the sphere's contacts (each one an
// impact, the firer never).

#include "game/enemyweapons/OV_DreppBazookaProjectile.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponBase.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/PL_PhysicsKinematicParticle.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace dreppbazookatest
{

using E = ovGraphicsEventsManager;
using Beam = ovDreppBazookaProjectile;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A wall across x = m_x while it stands.
class Wall : public plCollisionSceneDatabase
{
public:
    explicit Wall(plCollisionMaterial* material) : plCollisionSceneDatabase(material), m_material(material) {}
    bool HasRayTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end) override
    {
        // Only a ray that crosses the plane towards +x counts. This also keeps the divisor below
        // above zero.
        if (!m_standing || end.x <= m_x || start.x >= m_x)
            return;
        const float t = (m_x - start.x) / (end.x - start.x);
        // A hit is written only when it is nearer than the one already in the result, so the wall
        // does not hide something in front of it. From x = 2 to x = 102 the wall at 30 gives t =
        // 0.28, a beam of 28.
        if (t < result.m_time)
            result.SetCollision(t, 0.0f, mlVector3D(-1.0f, 0.0f, 0.0f), start + (end - start) * t, 0,
                                m_material);
    }
    plCollisionMaterial* m_material;
    // Down at first, so a test that says nothing about the wall has a free line of fire.
    bool m_standing = false;
    float m_x = 30.0f;
};

class ovDreppBazookaProjectileTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override { WriteText({{"Drepp_Attack_Hit", {"hit"}}}); }
    void SetUp() override
    {
        LayerFixture::SetUp();
        spxEffectManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new Wall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        static const ovEmitterStemDistribution c_stems[] = {
            {200, 4, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager::Startup();
        // The effects are reserved before the events manager starts. The single dispersal lets a
        // test fetch that behaviour and know that the beam will use the same one.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_DreppBeamDispersal, 1);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_DreppBazookaCreatureImpact, 2);
        E::Startup();
        // Built last, when the managers and stems that its Setup draws on are running. The record
        // has to be in place before a test calls Setup.
        m_beam = std::make_unique<Beam>();
        m_beam->GetLogic()->SetStaticData(&m_record);
    }
    void TearDown() override
    {
        // The beam goes before the managers it uses. This also takes it away before m_record,
        // which as a later member would otherwise be destroyed ahead of it.
        m_beam.reset();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }
    // A contact of the end sphere with the creature.
    void Touch(ovCreatureBase* creature, int type = 2)
    {
        // The contact is made by hand and given straight to the beam's handler, so a test chooses
        // the creature and the type without having to run a collision step. It lies at the beam's
        // end, facing back along the beam.
        plxCollisionNode::ObjectCollisionData contact{m_beam->GetCollisionNode(),
                                                      m_beam->GetBeamEnd(),
                                                      mlVector3D(-1.0f, 0.0f, 0.0f),
                                                      creature,
                                                      type,
                                                      nullptr};
        m_beam->GetCollisionHandler()->HandleObjectCollision_Internal(&contact);
    }

    Wall* m_wall = nullptr;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<Beam> m_beam;
    ovProjectileLogicFollowNodeStaticData m_record;
};

TEST_F(ovDreppBazookaProjectileTest, ABeamAtNothingReachesItsRangeSilentlyAndOneAtAWallSoundsThere)
{
    // A creature's sphere of radius 1 at x = 22 on the line, while it is there.
    plCollisionMaterial* alien = plCollisionManager::CreateMaterial("alien");
    alien->m_type = 2;
    plPhysicsKinematicParticle body;
    body.SetPosition(mlVector3D(22.0f, 1.0f, 0.5f));
    // The beam runs through the middle of this sphere, so it meets it at x = 22 - 1 = 21, which is
    // 19 from the start at x = 2 and ahead of the wall at x = 30.
    plCollisionModelSphere sphere(mlVector3DZero, 1.0f);
    // Only its address is used, as a user pointer that is not null.
    int creature = 0;
    const struct
    {
        bool wall;
        bool entity;
        float length;
        bool sound;
    } cases[] = {{false, false, 100.0f, false}, {true, false, 28.0f, true}, {true, true, 19.0f, false}};
    for (const auto& c : cases)
    {
        m_wall->m_standing = c.wall;
        plCollisionEntity* entity = nullptr;
        if (c.entity)
        {
            // The entity is given pointers to the body, the sphere and the creature, all declared
            // outside the loop so that they outlast it. It exists in its own case only and is
            // destroyed at the end of that pass.
            entity = plCollisionManager::CreateCollisionEntity(&body, &sphere, alien);
            ASSERT_NE(entity, nullptr);
            entity->SetUserData(&creature);
        }
        // The counter holds the id that the next one-shot sound will get. Reading it before Setup
        // therefore gives both the number of sounds started and the id under which to look up the
        // new one.
        const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
        m_beam->Setup(nullptr, mlVector3D(2.0f, 1.0f, 0.5f), mlQuaternionIdentity);
        EXPECT_NEAR(m_beam->GetBeamLength(), c.length, 1e-2f);
        ExpectNear(m_beam->GetBeamStart(), mlVector3D(2.0f, 1.0f, 0.5f));
        ExpectNear(m_beam->GetBeamEnd(), mlVector3D(2.0f + c.length, 1.0f, 0.5f), 1e-2f);
        EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID, before + (c.sound ? 1u : 0u));
        if (c.sound)
        {
            EXPECT_EQ(OneShotNode(before)->GetSoundID(), ovSoundList::Drepp_Attack_Hit);
            ExpectNear(OneShotNode(before)->GetPosition(), m_beam->GetBeamEnd());
        }
        m_beam->Cleanup();
        if (entity != nullptr)
            plCollisionManager::DestroyCollisionEntity(entity);
    }
}

TEST_F(ovDreppBazookaProjectileTest, TheBeamLivesTwoUpdatesWithItsDispersalAndASphereOfThreeTenthsAtTheEnd)
{
    // Fetched before Setup, while the behaviour is idle: a busy one is not handed out, and only
    // one is reserved.
    ovParticleEmitterBehaviour_DreppBeamDispersal* dispersal =
        static_cast<ovParticleEmitterBehaviour_DreppBeamDispersal*>(
            E::GetBehaviour(E::EventType_DreppBeamDispersal));
    ASSERT_NE(dispersal, nullptr);
    // A quarter turn about z points the beam along +y, so with nothing in the way it ends at (0,
    // 100, 1). The looser tolerance at the end allows for a small error in the angle growing over
    // a length of 100.
    m_beam->Setup(nullptr, mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternion(mlVectorZ, 1.5707963f));
    ASSERT_NE(dispersal->GetStem(), nullptr);
    ExpectNear(dispersal->m_beamStart, mlVector3D(0.0f, 0.0f, 1.0f));
    ExpectNear(dispersal->m_beamEnd, mlVector3D(0.0f, 100.0f, 1.0f), 0.1f);
    EXPECT_EQ(dispersal->m_framesLeft, 2);
    plxCollisionNode* sphere = m_beam->GetCollisionNode();
    ExpectNear(sphere->GetPosition(), m_beam->GetBeamEnd());
    // The node's own radius is fixed and its scale sets the real size, so the product is what has
    // to be 0.3.
    EXPECT_FLOAT_EQ(sphere->GetScale() * Beam::c_nodeRadius, 0.3f);
    EXPECT_FALSE(sphere->IsDisabled());
    EXPECT_EQ(sphere->GetUserData(), m_beam->GetWeaponDamage());
    // The first update keeps the beam alive with its sphere still at the end; the second returns
    // false, which tells the caller that it is over.
    EXPECT_TRUE(m_beam->Update(1.0f / 30.0f));
    ExpectNear(sphere->GetPosition(), m_beam->GetBeamEnd());
    EXPECT_FALSE(m_beam->Update(1.0f / 30.0f));
}

TEST_F(ovDreppBazookaProjectileTest, EveryContactOfTheSphereIsAnImpactButTheFirersAndTheIgnoredTypes)
{
    ovTest::RecordingCreature drepp;
    ovTest::RecordingCreature victim;
    ovProjectileWeaponBase bazooka(ovWeaponSystem::WeaponType_DreppBazooka);
    // The beam learns who fired it through the weapon passed to Setup. Without an owner here, the
    // row for the firer would test nothing.
    bazooka.SetOwnerCreature(&drepp);
    m_beam->Setup(&bazooka, mlVector3DZero, mlQuaternionIdentity);
    // The number of new sounds stands for the number of impacts. The first two rows are the same
    // on purpose: a creature already hit is not remembered, so it gives an impact again at the
    // next contact.
    const struct
    {
        ovCreatureBase* creature;
        int type;
        int sounds;
    } cases[] = {
        {&victim, 2, 1},    // a creature
        {&victim, 2, 1},    // still inside at the next update
        {&drepp, 2, 0},     // the firer
        {&victim, 128, 0},  // an incidental object
        {&victim, 8, 0},    // an ignored type
        {&victim, 1024, 1}, // hit without a node
    };
    for (const auto& c : cases)
    {
        const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
        Touch(c.creature, c.type);
        EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID - before, static_cast<uint32_t>(c.sounds)) << c.type;
        // The rows share one beam, so it has to stay in flight for the later contacts to mean
        // anything.
        EXPECT_EQ(m_beam->GetState(), ovProjectileState_InFlight) << "no contact ends the beam";
    }
    m_beam->Cleanup();
}

TEST_F(ovDreppBazookaProjectileTest, TheClassBlocksLiveAsLongAsTheLastBeam)
{
    EXPECT_NE(Beam::m_circleStateBlock, nullptr);
    EXPECT_NE(Beam::m_sparkleStateBlock, nullptr);
    {
        // The fixture's own beam is the first, so this one makes the count 2. Its end at the brace
        // must leave the shared blocks alone.
        Beam second;
        EXPECT_EQ(Beam::GetLiveCount(), 2);
    }
    EXPECT_NE(Beam::m_circleStateBlock, nullptr) << "the first beam still uses them";
    // Releasing the last beam frees the blocks. TearDown resets the same pointer again, which does
    // nothing once it is empty.
    m_beam.reset();
    EXPECT_EQ(Beam::m_circleStateBlock, nullptr);
    EXPECT_EQ(Beam::m_sparkleStateBlock, nullptr);
}

} // namespace dreppbazookatest
