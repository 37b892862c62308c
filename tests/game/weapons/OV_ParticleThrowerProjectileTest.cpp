// The plasma torch's stream on its own: its reach cut by a creature or a wall, the smoulders a wall
// starts, the damage sphere at the tip, ageing and emission of its particles, the keep-alive count,
// the creature smoulder on about half of the hits, and its curves.

#include "game/weapons/OV_ParticleThrowerProjectile.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_SmolderTorchBehaviours.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_QuinPlasmaTorch.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNode.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

using E = ovGraphicsEventsManager;
using Thrower = ovParticleThrowerProjectile;

// A wall across +x at the distance, facing back along -x.
class TorchWall : public plCollisionSceneDatabase
{
public:
    explicit TorchWall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    bool HasRayTest() const override { return true; }
    // Treats the wall as an endless plane at x = m_x and reports a hit for a segment that starts
    // in front of it and ends on or behind it. y and z play no part.
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) override
    {
        // Besides sorting out the misses, this guarantees a.x < m_x <= b.x, so the division below
        // never has a zero or negative divisor.
        if (a.x >= m_x || b.x < m_x)
            return;
        // The fraction of the segment up to the wall: from x = 0 to 20 with the wall at 12 it is
        // 0.6. A hit is written only if it is nearer than the one already in the result.
        const float t = (m_x - a.x) / (b.x - a.x);
        if (t < result.m_time)
            result.SetCollision(t, 0.0f, mlVector3D(-1.0f, 0.0f, 0.0f), a + (b - a) * t, 0, m_material);
    }

    // Far beyond any stream, so there is no wall in the way until a test moves it.
    float m_x = 1.0e30f;
};

class ovParticleThrowerProjectileTest : public ovTest::BehaviourFixture
{
protected:
    // Builds from the bottom up: collision manager, collision scene, materials, wall, effect
    // pools, then the stream. TearDown releases them in the opposite order.
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        // The fixture holds this pointer only to move the wall through m_x and never deletes it
        // itself.
        m_wall = new TorchWall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        // An alien's class, which the stream stops at.
        plCollisionManager::CreateMaterial("TestAlien")->m_type = 0x4;
        StartPools();
        // The reach of a stream that meets nothing, which is the length of 20 expected in the
        // first row of the table below.
        m_record.m_range = 20.0f;
        m_stream = std::make_unique<Thrower>();
        // The record is handed over by address. It is a member declared before m_stream, so it
        // outlives the stream.
        m_stream->GetLogic()->SetStaticData(&m_record);
        m_muzzle.SetParent(&m_root);
        // The height of 1 is why the end point's z is expected to be 1 and why the alien is placed
        // at the same height.
        m_muzzle.SetPosition(mlVector3D(0.0f, 0.0f, 1.0f));
        m_weapon.SetWeaponNode(&m_muzzle);
    }
    void TearDown() override
    {
        // The stream goes first, while the pools and the collision manager it works with are still
        // up.
        m_stream.reset();
        StopPools();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        BehaviourFixture::TearDown();
    }
    // Reserves exactly one effect of each kind before the events manager starts. With a single one
    // in stock, GetBehaviour returning null means the effect has been begun, and the tests read it
    // that way.
    void StartPools()
    {
        ovDependancyManager::Startup();
        for (E::EventType id : {E::EventType_QuinPlasmaTorchWorldSmolder, E::EventType_QuinPlasmaTorchWorldSmolderTwo,
                                E::EventType_QuinPlasmaTorchWorldSmoke, E::EventType_QuinPlasmaTorchCreatureSmolder})
            ovDependancyManager::Instance()->ReserveEventEffects(id, 1);
        E::Startup();
    }
    void StopPools()
    {
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems->Reset();
    }
    // Neither the muzzle nor the launch is turned, so the stream runs along +x from x = 0 and its
    // length equals the x of its tip.
    void Launch() { m_stream->Setup(&m_weapon, m_muzzle.GetPosition(), mlQuaternionIdentity); }

    ovProjectileLogicFollowNodeStaticData m_record;
    std::unique_ptr<Thrower> m_stream;
    TorchWall* m_wall = nullptr;
    spSceneNode m_root;
    spSceneNode m_muzzle;
    ovQuinPlasmaTorchWeapon m_weapon;
};

} // namespace

TEST_F(ovParticleThrowerProjectileTest, TheStreamEndsAtTheFirstCreatureOrWallAndOnlyAWallSmoulders)
{
    // Collision nodes take their places and sizes only in a scene.
    spScene scene;
    plxCollisionNode alien("TestAlien", mlVector3DZero, 1.0f);
    // Only its address is used, to give the alien's node user data that is not null.
    int body = 0;
    alien.SetParent(&scene);
    // Centre at 8 with radius 1 puts the near side at x = 7. That is the stream length expected
    // for the creature, short of the wall at 12.
    alien.SetPosition(mlVector3D(8.0f, 0.0f, 1.0f));
    alien.Register("alien");
    alien.SetUserData(&body);
    const struct
    {
        const char* what;
        bool creature;
        float wall;
        float length;
        bool smoulders;
    } cases[] = {{"nothing", false, 1.0e30f, 20.0f, false},
                 {"a wall", false, 12.0f, 12.0f, true},
                 {"a creature before the wall", true, 12.0f, 7.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // An effect begun by the previous row would have used up the single reservation, so each
        // row starts with fresh pools.
        StopPools();
        StartPools();
        m_wall->m_x = c.wall;
        // The alien is switched on here and not switched off again until the loop is over, so rows
        // without a creature must come before this one.
        if (c.creature)
        {
            alien.Enable();
            alien.Teleport();
        }
        // Fetched before the launch, because once the smoulder has begun the pool has none left to
        // return. Asking does not use it up: in the rows without a smoulder the second request
        // still finds one.
        auto* puff = static_cast<ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolder*>(
            E::GetBehaviour(E::EventType_QuinPlasmaTorchWorldSmolder));
        Launch();
        // The node joins the scene only after the launch, and its own Update below brings its
        // place and size up to date before they are read.
        m_stream->GetCollisionNode()->SetParent(&scene);
        ASSERT_TRUE(m_stream->Update(c_step));
        m_stream->GetCollisionNode()->Update();
        EXPECT_NEAR(m_stream->GetStreamLength(), c.length, 1e-3f);
        EXPECT_NEAR(m_stream->GetEndPoint().x, c.length, 1e-3f);
        EXPECT_NEAR(m_stream->GetEndPoint().z, 1.0f, 1e-5f);
        for (E::EventType id : {E::EventType_QuinPlasmaTorchWorldSmolder, E::EventType_QuinPlasmaTorchWorldSmolderTwo,
                                E::EventType_QuinPlasmaTorchWorldSmoke})
            EXPECT_EQ(E::GetBehaviour(id) == nullptr, c.smoulders) << id;
        if (c.smoulders)
        {
            // The smoulder is placed on the wall itself, at x = 12 in that row.
            EXPECT_NEAR(puff->GetStem()->GetPosition().x, c.wall, 1e-3f);
        }
        // The damage sphere, 0.4 across, sits on the tip.
        mlVector3D centre;
        float radius = 0.0f;
        m_stream->GetCollisionNode()->GetDimensionData(centre, radius);
        // 0.4 is the radius, so the sphere measures 0.8 from side to side.
        EXPECT_NEAR(radius, 0.4f, 1e-4f);
        EXPECT_NEAR(m_stream->GetCollisionNode()->GetPosition().x, c.length, 1e-3f);
        // Every particle's beam runs the stream's length.
        ASSERT_GT(m_stream->GetParticleCount(), 0);
        EXPECT_NEAR(m_stream->GetParticle(0).m_beam.Magnitude(), c.length, 1e-3f);
        // Runs the stream dry. With particles left the Cleanup below would not free it, and the
        // next row launches the same stream again.
        while (m_stream->Update(c_step))
        {
        }
        m_stream->Cleanup();
    }
    alien.Disable();
}

TEST_F(ovParticleThrowerProjectileTest, EmissionStopsTwoUpdatesAfterTheLastFireAndTheStreamEndsWithItsParticles)
{
    Launch();
    std::vector<int32_t> counts;
    int updates = 0;
    while (m_stream->Update(c_step))
    {
        counts.push_back(m_stream->GetParticleCount());
        // Ends the test if the stream never finishes, where the loop would otherwise run for ever.
        ASSERT_LT(++updates, 40);
    }
    // 110 particles in each of the two updates, then none: the stream drains within half a second.
    ASSERT_GE(counts.size(), 2u);
    EXPECT_LE(counts[0], 110);
    // The second update still emits without another shot; from the third on the count may only
    // fall.
    EXPECT_GT(counts[1], counts[0]);
    for (size_t i = 2; i < counts.size(); ++i)
        EXPECT_LE(counts[i], counts[i - 1]) << i;
    // The two updates that emit and at most 15 more to drain.
    EXPECT_LE(counts.size(), 17u);
    EXPECT_EQ(m_stream->GetParticleCount(), 0);
    EXPECT_FALSE(m_stream->IsLogicActive());
    // While particles live a clean-up leaves the stream flying; without them it goes back.
    Launch();
    ASSERT_TRUE(m_stream->Update(c_step));
    // Called with particles still alive, so it must change nothing: the state stays InFlight. The
    // same call after the drain frees the stream.
    m_stream->Cleanup();
    EXPECT_EQ(m_stream->GetState(), ovProjectileState_InFlight);
    while (m_stream->Update(c_step))
    {
    }
    m_stream->Cleanup();
    EXPECT_EQ(m_stream->GetState(), ovProjectileState_Free);
}

TEST_F(ovParticleThrowerProjectileTest, AtMost110AFrameAnd399LiveNoneAddedThen)
{
    Launch();
    int32_t before = 0;
    for (int i = 0; i < 6; ++i)
    {
        // Renews the keep-alive count. Without it emission would stop after two updates and the
        // cap would not be reached.
        m_stream->Reset();
        // A step too short for any particle to expire.
        ASSERT_TRUE(m_stream->Update(0.0001f));
        const int32_t count = m_stream->GetParticleCount();
        EXPECT_LE(count - before, 110) << i;
        EXPECT_LE(count, 399) << i;
        before = count;
    }
    // Three full batches make 330, which leaves room for only 69 of the fourth. The later updates
    // add nothing, since no particle expires in such short steps.
    EXPECT_EQ(before, 399);
    // The slot past the live ones was never written.
    EXPECT_EQ(m_stream->GetParticle(399).m_age, Thrower::c_expired);
}

TEST_F(ovParticleThrowerProjectileTest, AnExpiredParticleLeavesInTheUpdateItsAgeReachesItsLife)
{
    Launch();
    ASSERT_TRUE(m_stream->Update(c_step));
    // Two emitting updates leave at most 220 particles of two different ages. Emission is over
    // after them, so the next update can only remove.
    ASSERT_TRUE(m_stream->Update(c_step));
    // Ages after one more step: the particles still under their life stay, the others leave at once.
    const float dt = 0.1f;
    // Works out beforehand which particles must survive and keeps their lives as a fingerprint,
    // since a particle may change its slot.
    std::vector<float> staying;
    for (int32_t i = 0; i < m_stream->GetParticleCount(); ++i)
    {
        const Thrower::particle& p = m_stream->GetParticle(i);
        // Strictly less: a particle whose age would just reach its life counts as gone.
        if (p.m_age + dt < p.m_life)
            staying.push_back(p.m_life);
    }
    ASSERT_FALSE(staying.empty());
    // Together with the check above this makes sure that some particles stay and some leave, so
    // both sides of the rule are tried.
    ASSERT_LT(static_cast<int32_t>(staying.size()), m_stream->GetParticleCount());
    ASSERT_TRUE(m_stream->Update(dt));
    ASSERT_EQ(m_stream->GetParticleCount(), static_cast<int32_t>(staying.size()));
    std::vector<float> lives;
    for (int32_t i = 0; i < m_stream->GetParticleCount(); ++i)
    {
        EXPECT_LT(m_stream->GetParticle(i).m_age, m_stream->GetParticle(i).m_life);
        lives.push_back(m_stream->GetParticle(i).m_life);
    }
    // Sorted on both sides because the rule is about which particles remain, not in which slots.
    std::sort(lives.begin(), lives.end());
    std::sort(staying.begin(), staying.end());
    EXPECT_EQ(lives, staying);
    // The slots behind them hold expired particles.
    for (int32_t i = m_stream->GetParticleCount(); i < 220; ++i)
        EXPECT_EQ(m_stream->GetParticle(i).m_age, Thrower::c_expired) << i;
}

TEST_F(ovParticleThrowerProjectileTest, ACreatureHitSmouldersOnAboutHalfTheHits)
{
    plxCollisionNode body("TestAlien", mlVector3DZero, 0.5f);
    ovImpactEffectBase::ImpactEvent event;
    event.m_hitCollisionNode = &body;
    int smoulders = 0;
    for (int i = 0; i < 40; ++i)
    {
        // Puts the single reserved smoulder back, so each hit is judged on its own.
        StopPools();
        StartPools();
        // Draws from a copy of the generator, which tells what the stream will draw next without
        // using up that number.
        shRandomGenerator next = Copy();
        // Doubles the draw and divides by 65536, so draws from 32768 up to 65535 give 1: 40000
        // becomes 80000 / 65536 = 1 and smoulders, 20000 becomes 0 and does not.
        const bool expected = next.Get() * 2u / 65536u != 0;
        m_stream->CreatureImpactOccur(event);
        const bool begun = E::GetBehaviour(E::EventType_QuinPlasmaTorchCreatureSmolder) == nullptr;
        EXPECT_EQ(begun, expected) << i;
        smoulders += begun ? 1 : 0;
    }
    // Wide bounds around the expected 20 of 40, a check that the draws are not all on one side.
    EXPECT_GT(smoulders, 10);
    EXPECT_LT(smoulders, 30);
    // Without a struck node: nothing, no draw.
    const uint32_t state = State();
    // An event with no struck node. The unchanged generator state shows the stream returns before
    // it draws, so such a hit does not shift later random numbers.
    m_stream->CreatureImpactOccur(ovImpactEffectBase::ImpactEvent{});
    EXPECT_EQ(State(), state);
}

TEST_F(ovParticleThrowerProjectileTest, TheCurvesRunFromTheirSecondToTheirSecondLastKnot)
{
    const struct
    {
        float t;
        float size, distance;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f},
                 {1.0f / 6.0f, 0.1f, 0.1f}, {0.5f, 0.2f, 0.5f}};
    for (const auto& c : cases)
    {
        // Times outside 0 to 1 are held at the ends: -1 gives 0 and 2 gives 1. In between the
        // curves differ: at 0.5 a flame has gone half its way but has only a fifth of its growth.
        EXPECT_NEAR(Thrower::c_sizeSpline(c.t), c.size, 1e-5f) << c.t;
        EXPECT_NEAR(Thrower::c_positionSpline(c.t), c.distance, 1e-5f) << c.t;
    }
}
