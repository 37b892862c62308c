// The energy sucks: their stems, particles born around the source that land on the target as they die,
// an attached suck following its node while its flying particles keep their aim, the Queen suck's
// particles chasing the emitter and its fading colour, and Occur on the pool of event 55.

#include "game/particles/behaviours/OV_EnergySuckBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Transform.h"

#include <cmath>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

// Flies single particles by hand to check where the energy sucks bring them. A particle made by
// Release or filled in by the test is local, so stem.Update moves the emitter and the countdown
// while only the test's own Tick calls move that particle.
class ovEnergySuckBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    // Ticks the particle for one life in steps of 1/30 s.
    static void FlyOneLife(ovParticleEmitterBehaviour& behaviour, const ovParticleEmitterStem& stem, Particle& p)
    {
        // With an age rate of 2 and steps of 1/30 s this is 15 steps. Rounding matters: a quotient
        // of 14.9999 cut to 14 would leave the particle one step short of its target.
        const int steps = static_cast<int>(std::lround(1.0f / (stem.GetAgeRate() * c_step)));
        for (int i = 0; i < steps; ++i)
            behaviour.Tick(c_step, 0, 0, stem.GetAgeRate(), &p);
    }
    // The tolerance applies to each axis by itself; 0 demands equal values, and a NaN fails at any
    // tolerance.
    static void ExpectAt(const Particle& p, const mlVector3D& at, float tolerance)
    {
        EXPECT_NEAR(p.m_position.x, at.x, tolerance);
        EXPECT_NEAR(p.m_position.y, at.y, tolerance);
        EXPECT_NEAR(p.m_position.z, at.z, tolerance);
    }
};

} // namespace

TEST_F(ovEnergySuckBehavioursTest, BeginSetsTheGlowingStemAtTheTarget)
{
    ovParticleEmitterBehaviour_EnergySuck suck;
    EXPECT_EQ(TextureName(suck.m_texture), "smallglow");
    EXPECT_EQ(m_archive.m_lookups.back(), "/FXTxtr/smallglow");
    ovParticleEmitterStem& stem = Stem(suck);
    EXPECT_EQ(stem.GetTotalParticleCount(), 200);
    // Fewer particles are enabled than the stem holds, so loops over the particle array have to
    // stop at the enabled count.
    EXPECT_EQ(stem.GetEnabledParticleCount(), 160);
    const mlVector3D source(3.0f, 0.0f, 1.0f), target(1.0f, 2.0f, 0.0f);
    suck.Begin(stem, source, target);
    EXPECT_FLOAT_EQ(stem.GetReleaseInterval(), 1.0f / 80.0f);
    EXPECT_FLOAT_EQ(stem.GetAgeRate(), 2.0f);
    EXPECT_EQ(stem.GetRadius(), 1.0f);
    EXPECT_EQ(stem.GetRadiusDelta(), -0.85f);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    EXPECT_FALSE(stem.IsDisabled());
    EXPECT_EQ(stem.GetPixelBlend(), 10);
    EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_FadeAlphaIn);
    EXPECT_NEAR(stem.GetColor().a, 0.498f, 1e-3f);
    EXPECT_NEAR(stem.GetColor().r, 0.498f, 1e-3f);
    EXPECT_EQ(stem.GetColor().b, 1.0f);
    EXPECT_EQ(stem.GetPosition().x, target.x);
    EXPECT_EQ(stem.GetPosition().y, target.y);
    // trunc(0.66 x 30); the acceleration follows this start's offset.
    EXPECT_EQ(suck.m_framesLeft, 19);
    // The offset runs from the target to the source: 3 - 1 = 2 along x and 0 - 2 = -2 along y. The
    // acceleration is -0.5 times the offset, back towards the target, so the z offset of 1 gives
    // -0.5.
    EXPECT_EQ(suck.m_offset.x, 2.0f);
    EXPECT_EQ(suck.m_offset.y, -2.0f);
    EXPECT_EQ(suck.m_acceleration.x, -1.0f);
    EXPECT_EQ(suck.m_acceleration.z, -0.5f);
    EXPECT_EQ(suck.m_spread, 1.25f);
    suck.End();
}

TEST_F(ovEnergySuckBehavioursTest, ParticlesStartAroundTheSourceAndLandOnTheTargetAsTheyDie)
{
    ovParticleEmitterBehaviour_EnergySuck suck;
    ovParticleEmitterStem& stem = Stem(suck);
    // The cases cover a source on the target, a pull along one axis, one along all three, and a
    // flight with neither distance nor scatter.
    const struct
    {
        const char* name;
        mlVector3D source, target;
        float spread;
    } cases[] = {
        {"still", mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f), 1.25f},
        {"along x", mlVector3D(4.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f), 1.25f},
        {"apart", mlVector3D(-2.0f, 3.0f, 1.0f), mlVector3D(1.0f, -1.0f, 2.0f), 0.5f},
        {"zero offset and spread", mlVector3D(1.0f, 1.0f, 1.0f), mlVector3D(1.0f, 1.0f, 1.0f), 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        suck.Begin(stem, c.source, c.target);
        // Set after Begin, which puts the spread at 1.25 and would overwrite the case's own value.
        suck.m_spread = c.spread;
        for (int k = 0; k < 8; ++k)
        {
            // The copy predicts the scatter in the order z, y, x, one draw for each axis even when
            // the spread is 0.
            shRandomGenerator g = Copy();
            const float z = -c.spread + 2.0f * c.spread * R(g);
            const float y = -c.spread + 2.0f * c.spread * R(g);
            const float x = -c.spread + 2.0f * c.spread * R(g);
            Particle p{};
            suck.Release(p, nullptr, 0);
            EXPECT_EQ(p.m_age, 0.0f);
            ExpectAt(p, c.source + mlVector3D(x, y, z), 1e-5f);
            // Whatever its scatter at birth, each particle has to meet the same target at age 1.
            // In the case along x it starts near x = 4 and reaches 0 after 15 ticks. The tolerance
            // is wider than at birth because rounding adds up over the steps.
            FlyOneLife(suck, stem, p);
            EXPECT_NEAR(p.m_age, 1.0f, 1e-5f);
            ExpectAt(p, c.target, 1e-4f);
        }
    }
    suck.End();
}

TEST_F(ovEnergySuckBehavioursTest, WithoutOffsetOrSpreadTheParticlesAreBornAndStayAtTheTarget)
{
    ovParticleEmitterBehaviour_EnergySuck suck;
    ovParticleEmitterStem& stem = Stem(suck);
    const mlVector3D target(2.0f, -1.0f, 0.5f);
    suck.Begin(stem, target, target);
    // With source and target equal and no spread the flight has no length, a case where a division
    // by the distance would give NaN.
    suck.m_spread = 0.0f;
    for (int i = 0; i < 10; ++i)
        stem.Update();
    // Ten updates at 80 particles a second release about 26, and none has yet reached the end of
    // its half second. The check makes sure the loop below has living particles to look at.
    ASSERT_GT(Alive(stem), 5);
    for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
    {
        const Particle& p = stem.GetParticleArray()[i];
        // Slots with an age of 1 or more hold no living particle, so their positions mean nothing
        // here.
        if (p.m_age < 1.0f)
            ExpectAt(p, target, 0.0f);
    }
    suck.End();
}

TEST_F(ovEnergySuckBehavioursTest, TheSuckFadesAndReleasesForTwoThirdsOfASecondOfUpdates)
{
    ovParticleEmitterBehaviour_EnergySuck suck;
    ovParticleEmitterStem& stem = Stem(suck);
    suck.Begin(stem, mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    const float alpha = stem.GetColor().a;
    for (int i = 1; i <= 19; ++i)
    {
        stem.Update();
        // The countdown starts at 19: release is still on after update 18 and goes off in update
        // 19.
        EXPECT_EQ(stem.IsReleaseEnabled(), i < 19) << i;
    }
    // Each of the 19 updates multiplies alpha by 0.99, the last one included, which leaves about
    // 0.826 of the starting value.
    EXPECT_NEAR(stem.GetColor().a, alpha * std::pow(0.99f, 19.0f), 1e-5f);
    // The last particles arrive within half a second, and the stem is given back.
    for (int i = 0; i < 16 && suck.CheckActive(); ++i)
        stem.Update();
    EXPECT_FALSE(suck.CheckActive());
}

TEST_F(ovEnergySuckBehavioursTest, AnAttachedSuckFollowsItsNodeWhileFlyingParticlesKeepTheirAim)
{
    ovParticleEmitterBehaviour_AttachedEnergySuck suck;
    ovParticleEmitterStem& stem = Stem(suck);
    spSceneNode root, node;
    node.SetParent(&root);
    node.SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 0.0f), 1.0f));
    suck.Begin(stem, mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    // The node lives on the test's stack and the suck holds a plain pointer to it, so the node has
    // to outlast every update that reads it.
    suck.m_node = &node;
    stem.Update();
    Particle p{};
    // Released while the node is still at the origin; the particle's aim is fixed at this moment.
    suck.Release(p, nullptr, 0);
    // The node moves: the target with it, the particle still lands where the target was.
    node.SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 5.0f, 0.0f), 1.0f));
    // The stem takes up the node's new place in its update, not when the node is moved.
    stem.Update();
    EXPECT_EQ(stem.GetPosition().y, 5.0f);
    FlyOneLife(suck, stem, p);
    ExpectAt(p, mlVector3D(0.0f, 0.0f, 0.0f), 1e-4f);
    // Without a node the target stays.
    suck.m_node = nullptr;
    stem.Update();
    EXPECT_EQ(stem.GetPosition().y, 5.0f);
    suck.End();
}

TEST_F(ovEnergySuckBehavioursTest, TheQueenSucksParticlesChaseTheMovingEmitter)
{
    ovParticleEmitterBehaviour_QueenTentacleEnergySuck suck;
    ovParticleEmitterStem& stem = Stem(suck);
    EXPECT_EQ(stem.GetEnabledParticleCount(), 50);
    spSceneNode root, node;
    node.SetParent(&root);
    node.SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 0.0f), 1.0f));
    suck.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    suck.m_node = &node;
    // Both counts are set together, so the countdown starts full and does not run out during this
    // test.
    suck.m_framesLeft = suck.m_totalFrames = 30;
    suck.m_spread = 20.0f;
    // One particle 10 off along x; each step closes dt / age of the distance left to the emitter.
    Particle p{};
    // The particle is filled in by hand instead of released, which gives a known distance of 10
    // and an age of 0.
    p.m_age = 0.0f;
    p.m_position = mlVector3DPacked(10.0f, 0.0f, 0.0f);
    const float rate = stem.GetAgeRate();
    // The age advances before it is used as the divisor, so a newborn particle does not divide by
    // 0. Here the age becomes 2/30 and the share (1/30) / (2/30) = 1/2.
    suck.Tick(c_step, 0, 0, rate, &p);
    // Age c_step x 2 after the first step: half the distance.
    EXPECT_FLOAT_EQ(p.m_age, 2.0f * c_step);
    EXPECT_NEAR(p.m_position.x, 5.0f, 1e-5f);
    // The node moves: the particle closes on its new place.
    node.SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 6.0f, 0.0f), 1.0f));
    stem.Update();
    Particle q = p;
    const mlVector3D before(q.m_position);
    // The age is now 4/30 and the share 1/4: x goes from 5 to 3.75 and y from 0 to 1.5, a quarter
    // of the way to the emitter's new height of 6.
    suck.Tick(c_step, 0, 0, rate, &q);
    const float share = c_step / q.m_age;
    EXPECT_NEAR(q.m_position.x, before.x + (0.0f - before.x) * share, 1e-5f);
    EXPECT_NEAR(q.m_position.y, before.y + (6.0f - before.y) * share, 1e-5f);
    // The distance left shrinks by 1 - dt / age every step; the velocity plays no part.
    q.m_velocity = mlVector3DPacked(100.0f, 100.0f, 100.0f);
    const mlVector3D emitter(0.0f, 6.0f, 0.0f);
    // Thirteen steps after the two above make the 15 of a whole life. The share falls from 1/6 to
    // 1/30, so the particle slows as it nears the emitter and dies short of it; with a still
    // emitter about 14% of the first distance would be left.
    for (int i = 0; i < 13; ++i)
    {
        // Measured before the tick, while the age in the factor below is the one after it.
        const float left = (mlVector3D(q.m_position) - emitter).Magnitude();
        suck.Tick(c_step, 0, 0, rate, &q);
        EXPECT_NEAR((mlVector3D(q.m_position) - emitter).Magnitude(), left * (1.0f - c_step / q.m_age), 1e-4f);
    }
    EXPECT_NEAR(q.m_age, 1.0f, 1e-5f);
    EXPECT_EQ(q.m_position.z, 0.0f);
    suck.End();
}

TEST_F(ovEnergySuckBehavioursTest, TheQueenSuckFadesAsOneMinusTheSpentShareSquaredThenTurnsBlack)
{
    ovParticleEmitterBehaviour_QueenTentacleEnergySuck suck;
    ovParticleEmitterStem& stem = Stem(suck);
    suck.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    stem.SetColor(spColor(0.05f, 0.2f, 0.7f, 0.7f));
    // Ten frames make the spent share a round tenth for each update.
    suck.m_framesLeft = suck.m_totalFrames = 10;
    for (int i = 1; i <= 9; ++i)
    {
        stem.Update();
        // After update 1 the spent share is 0.1 and alpha 0.99; after update 9 it is 0.9 and alpha
        // 0.19. Alpha is set outright, not scaled from the 0.7 given above, and blue stays as it
        // was.
        const float f = 1.0f - static_cast<float>(10 - i) / 10.0f;
        EXPECT_NEAR(stem.GetColor().a, 1.0f - f * f, 1e-6f) << i;
        EXPECT_EQ(stem.GetColor().b, 0.7f) << i;
        EXPECT_TRUE(stem.IsReleaseEnabled()) << i;
    }
    // The tenth update spends the last frame: release stops and the colour goes to 0 along with
    // alpha.
    stem.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_EQ(stem.GetColor().a, 0.0f);
    EXPECT_EQ(stem.GetColor().b, 0.0f);
    // A spent countdown, or one of no length, is black at the first update.
    for (const int total : {0, 5})
    {
        suck.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
        suck.m_totalFrames = total;
        // A total of 0 is paired with 3 frames left, so frames remain but there is no length to
        // divide by. A total of 5 with 1 left runs out in the update that follows.
        suck.m_framesLeft = total == 0 ? 3 : 1;
        stem.Update();
        EXPECT_EQ(stem.GetColor().r, 0.0f) << total;
        EXPECT_EQ(stem.GetColor().b, 0.0f) << total;
        EXPECT_EQ(stem.GetColor().a, 0.0f) << total;
    }
    suck.End();
}

TEST_F(ovEnergySuckBehavioursTest, OccurBeginsAnIdleBehaviourOfEvent55WhileOneIsFree)
{
    using E = ovGraphicsEventsManager;
    // Without a manager nothing happens.
    ovParticleEmitterBehaviour_EnergySuck::Occur(mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    ovDependancyManager::Startup();
    // Reserved before the manager starts; the 2 comes back below as the size of the Queen suck's
    // pool.
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_QueenTentacleEnergySuck, 2);
    E::Startup();
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_EnergySuck), "ovParticleEmitterBehaviour_EnergySuck");
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_QueenTentacleEnergySuck),
                 "ovParticleEmitterBehaviour_QueenTentacleEnergySuck");
    // Nothing is reserved for this event here, so the test asks for the pool's size and needs at
    // least one behaviour.
    const int pool = E::GetPoolSize(E::EventType_EnergySuck);
    ASSERT_GE(pool, 1);
    EXPECT_EQ(E::GetPoolSize(E::EventType_QueenTentacleEnergySuck), 2);
    auto* queen = E::GetBehaviour(E::EventType_QueenTentacleEnergySuck);
    ASSERT_NE(queen, nullptr);
    EXPECT_EQ(queen->Request().m_wantedCount, 50);
    // Fetching a behaviour does not begin it, so the Occur that follows picks this same idle one.
    // The cast is unchecked and relies on the class name compared above.
    auto* suck = static_cast<ovParticleEmitterBehaviour_EnergySuck*>(E::GetBehaviour(E::EventType_EnergySuck));
    ASSERT_NE(suck, nullptr);
    ovParticleEmitterBehaviour_EnergySuck::Occur(mlVector3D(0.0f, 4.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(suck->CheckActive());
    // The stem sits at the second argument, the target; the offset's y is 4 - 0 = 4.
    EXPECT_EQ(suck->GetStem()->GetPosition().x, 1.0f);
    EXPECT_EQ(suck->m_offset.y, 4.0f);
    // While stems last every behaviour of the pool is taken; then Occur finds none and does nothing.
    for (int i = 1; i < pool; ++i)
        ovParticleEmitterBehaviour_EnergySuck::Occur(mlVector3D(0.0f, 9.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    ovParticleEmitterBehaviour_EnergySuck::Occur(mlVector3D(0.0f, 9.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    // The later calls would have given an offset of 9, so a 4 shows that the running suck was not
    // begun again.
    EXPECT_EQ(suck->m_offset.y, 4.0f);
    // Shut down in the reverse order of the start; the pointers taken from the manager are not
    // used after this.
    E::Shutdown();
    ovDependancyManager::Shutdown();
}
