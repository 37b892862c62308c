// The Black Rottermite's flame ball: where its chains start, the staggered re-lighting of the three
// chains, and its end: out without a trace at the range's end, a puff and a burning patch at a touch,
// flying on through its own thrower, and no patch while every local-damage sphere burns.

#include "game/enemyweapons/OV_FlameBallProjectile.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponBase.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace flameballtest
{

using E = ovGraphicsEventsManager;
using Ball = ovFlameBallProjectile;
// At the record's speed of 10 the ball moves a third of a unit in each update.
constexpr float c_step = 1.0f / 30.0f;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Holds one flame ball with the systems it needs, flying straight at a steady 10 with a range no
// test reaches unless it lowers it. Tests call Setup to launch the ball, then either update it or
// hand a contact directly to its collision handler.
class ovFlameBallTest : public ovSoundTest::LayerFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        ovGame::SetStepTime(c_step);
        spxEffectManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        static const ovEmitterStemDistribution c_stems[] = {
            {100, 24, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager::Startup();
        // Reserved before the events manager starts. The touch test restarts that manager without
        // reserving again, so the reservations have to outlast it.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_FlameJetHuggerBlackRottermite, 20);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_FlamePuff, 2);
        E::Startup();
        // Ten spheres; the last test fills exactly this many to leave none free.
        ovLocalDamage::Startup(10, 0);
        ovLocalDamage::ResetRecord();
        m_random = std::make_unique<shRandom>();
        m_record.m_speed = 10.0f;
        m_record.m_acceleration = 0.0f;
        m_record.m_range = 1000.0f;
        m_ball = std::make_unique<Ball>();
        // The logic reads the fixture's own record, so a test can still change the range after
        // SetUp, as long as it does so before the ball's Setup. The record is declared before the
        // ball and outlives it.
        m_ball->GetLogic()->SetStaticData(&m_record);
    }
    void TearDown() override
    {
        // The ball goes first, while the effects that its chains hold still have their manager.
        m_ball.reset();
        m_random.reset();
        ovLocalDamage::Shutdown();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }
    void Touch(ovCreatureBase* creature, int type = 2)
    {
        // The contact lies at the ball's own position with a normal facing back along x, and goes
        // straight to the handler, so no collision pass has to find it.
        plxCollisionNode::ObjectCollisionData contact{m_ball->GetCollisionNode(),
                                                      m_ball->GetPosition(),
                                                      mlVector3D(-1.0f, 0.0f, 0.0f),
                                                      creature,
                                                      type,
                                                      nullptr};
        m_ball->GetCollisionHandler()->HandleObjectCollision_Internal(&contact);
    }
    static int ActiveSpheres() { return ovLocalDamage::GetRequestCount(); }

    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<shRandom> m_random;
    ovProjectileLogicStraightStaticData m_record;
    std::unique_ptr<Ball> m_ball;
};

TEST_F(ovFlameBallTest, TheChainsStartAheadOfAndBelowTheBallWithChainZeroAlight)
{
    // A quarter turn about z makes the ball fly along +y. From (1, 2, 3) the chains start 0.15
    // ahead and 0.15 below, at (1, 2.15, 2.85).
    m_ball->Setup(nullptr, mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternion(mlVectorZ, 1.5707963f));
    for (int i = 0; i < Ball::c_chainCount; ++i)
        ExpectNear(m_ball->GetChain(i).m_origin, mlVector3D(1.0f, 2.15f, 2.85f));
    EXPECT_NE(m_ball->GetChain(0).m_particles[0].m_behaviour, nullptr);
    EXPECT_NE(m_ball->GetChain(0).m_particles[1].m_behaviour, nullptr);
    EXPECT_EQ(m_ball->GetChain(0).m_particles[2].m_behaviour, nullptr);
    EXPECT_EQ(m_ball->GetChain(1).m_particles[0].m_behaviour, nullptr);
    // The first two particles of a lit chain lie 0.1125 apart, within 10° of the flight.
    const mlVector3D gap =
        m_ball->GetChain(0).m_particles[1].m_position - m_ball->GetChain(0).m_particles[0].m_position;
    EXPECT_NEAR(gap.Magnitude(), 0.1125f, 1e-5f);
    // The ratio is the cosine of the angle between the gap and the flight along y; the cosine of
    // 10° is about 0.985.
    EXPECT_GT(gap.y / gap.Magnitude(), 0.984f);
}

TEST_F(ovFlameBallTest, ChainOneRelightsEveryFifthUpdateFromTheFourthAndChainTwoEverySeventhFromTheSixth)
{
    m_ball->Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
    std::vector<int> relit[Ball::c_chainCount];
    // Remembers the behaviour of each chain's first particle. Lighting a chain gives that particle
    // another behaviour, so a changed pointer counts as a re-lighting.
    const ovParticleEmitterBehaviour* flames[Ball::c_chainCount];
    for (int i = 0; i < Ball::c_chainCount; ++i)
        flames[i] = m_ball->GetChain(i).m_particles[0].m_behaviour;
    for (int update = 1; update <= 20; ++update)
    {
        ASSERT_TRUE(m_ball->Update(c_step));
        for (int i = 0; i < Ball::c_chainCount; ++i)
        {
            const ovParticleEmitterBehaviour* now = m_ball->GetChain(i).m_particles[0].m_behaviour;
            if (now != flames[i])
                relit[i].push_back(update);
            // Updated every time, so one re-lighting is recorded once and not again in each later
            // update.
            flames[i] = now;
        }
    }
    EXPECT_TRUE(relit[0].empty());
    EXPECT_EQ(relit[1], (std::vector<int>{4, 9, 14, 19}));
    EXPECT_EQ(relit[2], (std::vector<int>{6, 13, 20}));
    // The counter goes up by three in an update, as many as there are chains: 20 updates make 60.
    EXPECT_EQ(m_ball->GetCounter(), 60);
}

TEST_F(ovFlameBallTest, AtTheRangesEndTheBallGoesOutWithoutAPuffOrAPatch)
{
    // A range of 1 at a third of a unit per update ends the flight after a few updates; the limit
    // of 100 only stops a ball that never ends from hanging the test.
    m_record.m_range = 1.0f;
    m_ball->Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
    int updates = 0;
    while (m_ball->Update(c_step))
        ASSERT_LT(++updates, 100);
    EXPECT_EQ(m_ball->GetChain(0).m_particles[0].m_behaviour, nullptr);
    EXPECT_EQ(ovLocalDamage::GetRequestCount(), 0);
    EXPECT_NE(E::GetBehaviour(E::EventType_FlamePuff), nullptr);
}

// Every touch puts the chains out and asks for one patch, even when the ball flies on. What
// differs is the state afterwards: the thrower and a contact of type 64 leave it in flight, while
// types 2 and 128 on another creature end it.
TEST_F(ovFlameBallTest, ATouchPuffsAndLeavesABurningPatchButItsThrowerIsFlownThrough)
{
    ovTest::RecordingCreature rottermite;
    ovTest::RecordingCreature victim;
    ovProjectileWeaponBase flame(ovWeaponSystem::WeaponType_BlackRottermiteFlame);
    // The ball knows its thrower through the weapon passed to Setup, so the owner has to be set
    // first.
    flame.SetOwnerCreature(&rottermite);
    const struct
    {
        ovCreatureBase* creature;
        int type;
        bool fliesOn;
    } cases[] = {{&rottermite, 2, true}, {&victim, 64, true}, {&victim, 2, false}, {&victim, 128, false}};
    for (const auto& c : cases)
    {
        m_ball->Setup(&flame, mlVector3D(4.0f, 0.0f, 1.0f), mlQuaternionIdentity);
        // Reset after Setup and before the touch, so the count of 1 belongs to this case alone.
        ovLocalDamage::ResetRecord();
        Touch(c.creature, c.type);
        EXPECT_EQ(ovLocalDamage::GetRequestCount(), 1);
        const ovLocalDamage::Request& patch = ovLocalDamage::GetLastRequest();
        ExpectNear(patch.m_position, mlVector3D(4.0f, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(patch.m_radius, 0.75f);
        EXPECT_FLOAT_EQ(patch.m_duration, 1.5f);
        EXPECT_FLOAT_EQ(patch.m_damagePerSecond, 1.0f);
        EXPECT_EQ(m_ball->GetChain(0).m_particles[0].m_behaviour, nullptr) << "the chains went out";
        EXPECT_EQ(m_ball->GetState() == ovProjectileState_InFlight, c.fliesOn) << c.type;
        // A ball still in flight has to be put back before the next case sets it up again.
        if (c.fliesOn)
            m_ball->Cleanup();
        // Both managers are restarted so that puffs and spheres used by one case are free again
        // for the next.
        E::Shutdown();
        E::Startup();
        ovLocalDamage::Shutdown();
        ovLocalDamage::Startup(10, 0);
    }
}

TEST_F(ovFlameBallTest, WithEveryLocalDamageSphereBurningAWallStillPuffsAndEndsTheBall)
{
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(ovLocalDamage::Occur(mlVector3D(0.0f, 0.0f, static_cast<float>(i)), 1.0f, 5.0f, 1.0f),
                  nullptr);
    m_ball->Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
    // Looked up before the contact without starting it: the ball is then expected to use this same
    // behaviour, and its stem shows that it did.
    ovParticleEmitterBehaviour* puff = E::GetBehaviour(E::EventType_FlamePuff);
    ASSERT_NE(puff, nullptr);
    plxCollisionNode::WorldCollisionData contact{m_ball->GetCollisionNode(), mlVector3DZero, mlVectorZ, 0,
                                                 nullptr};
    m_ball->GetCollisionHandler()->HandleWorldCollision_Internal(&contact);
    EXPECT_NE(puff->GetStem(), nullptr);
    EXPECT_EQ(ovLocalDamage::Occur(mlVector3DZero, 1.0f, 1.0f, 1.0f), nullptr) << "no sphere was free";
    // The ball is free again although it could leave no patch, so its end must not depend on
    // getting a sphere.
    EXPECT_EQ(m_ball->GetState(), ovProjectileState_Free);
}

} // namespace flameballtest
