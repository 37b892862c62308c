// The Queen tentacle's impact with the world-18 pools: what each impact type starts, the lights when
// nothing else is free, the rings' windows, and the fake sparks' bursts in the air, at rest and at a
// bounce.

#include "tests/game/effects/OV_QueenEffectsFixture.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace queenTentacleImpactTest
{

using Schedule = ovQueenTentacleImpactSchedule;
using Spark = ovQueenTentacleImpactFakeSpark;

class ovQueenTentacleImpactScheduleTest : public ovTest::QueenEffectsFixture
{
protected:
    Schedule& TheSchedule() { return *ovScheduledObjectArchive_FindFreeObject<Schedule>(); }
};

} // namespace queenTentacleImpactTest

using namespace queenTentacleImpactTest;

TEST_F(ovQueenTentacleImpactScheduleTest, ACreatureHitGivesTheFlashesAndLightsAWorldHitEverythingAnotherTypeNothing)
{
    const struct
    {
        int type;
        int spheres, coronas, expels, flashes;
        bool lights;
        int rings, centres, sprays, fakeSparks, plaques;
    } cases[] = {
        {1, 1, 2, 1, 1, true, 0, 0, 0, 0, 0},
        {0, 1, 2, 1, 1, true, 1, 1, 5, 10, 8},
        {2, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
    };
    const mlVector3D at(3.0f, 4.0f, 0.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        EndEverything();
        Schedule& schedule = TheSchedule();
        schedule.Begin(at, static_cast<Schedule::ImpactType>(c.type));
        // The schedule stays free: the same one serves the next impact.
        EXPECT_FALSE(schedule.IsActive());
        EXPECT_EQ(Active<ovGlowingSphereFlash>(), c.spheres);
        EXPECT_EQ(Active<ovGenericStreakyCarona>(), c.coronas);
        EXPECT_EQ(Started(E::EventType_QueenTentacleImpactInitialExpel), c.expels);
        EXPECT_EQ(Active<ovElectricLightFlash>(), c.flashes);
        EXPECT_EQ(Active<ovQueenTentacleImpact>(), c.rings);
        EXPECT_EQ(Started(E::EventType_QueenTentacleImpactSparksCentre), c.centres);
        EXPECT_EQ(Started(E::EventType_QueenTentacleImpactSparks), c.sprays);
        EXPECT_EQ(Active<Spark>(), c.fakeSparks);
        EXPECT_EQ(Active<ovIndependentPlaquard>(), c.plaques);
        m_lighting->Update();
        EXPECT_EQ(Light(ovDynamicLightingDomain_Background)->AnyLive(), c.lights);
        EXPECT_EQ(Light(ovDynamicLightingDomain_Creatures)->AnyLive(), c.lights);
    }
    // The last world hit's pieces, 0.02 above the strike: the sphere of 1.4, the expel there, the sprays
    // and the fake sparks a quarter up, the sprays in a cone 22.5° to 45° from the vertical.
    EndEverything();
    TheSchedule().Begin(at, Schedule::ImpactType_World);
    const mlVector3D f = at + mlVector3D(0.0f, 0.0f, 0.02f);
    EXPECT_EQ(FirstActive<ovGlowingSphereFlash>()->GetRadius(), 1.4f);
    EXPECT_EQ(FirstActive<ovGlowingSphereFlash>()->GetCentre().z, f.z);
    EXPECT_EQ(FirstActive<ovElectricLightFlash>()->GetPosition().z, f.z);
    EXPECT_EQ(FirstActive<ovGenericStreakyCarona>()->GetStartColor().a, 0.6f);
    EXPECT_EQ(ActiveObjects<ovGenericStreakyCarona>()[1]->GetStartSize(), 10.0f);
    EXPECT_EQ(StartedAt<ovParticleEmitterBehaviour_QueenTentacleImpactInitialExpel>(
                  E::EventType_QueenTentacleImpactInitialExpel, 0)
                  .GetStem()
                  ->GetPosition()
                  .z,
              f.z);
    for (int i = 0; i < 5; ++i)
    {
        const ovParticleEmitterStem& stem =
            *StartedAt<ovParticleEmitterBehaviour_QueenTentacleImpactSparks>(E::EventType_QueenTentacleImpactSparks, i)
                 .GetStem();
        EXPECT_NEAR(stem.GetPosition().z, f.z + 0.25f, 1e-6f);
        const mlVector3D d = stem.GetReleaseVelocity() * (1.0f / 9.0f);
        EXPECT_NEAR(d.Magnitude(), 1.0f, 1e-3f);
        EXPECT_GE(d.z, std::cos(0.7853982f) - 1e-4f);
        EXPECT_LE(d.z, std::cos(0.3926991f) + 1e-4f);
    }
    for (Spark* spark : ActiveObjects<Spark>())
    {
        const float speed = spark->GetSimulation().GetBody().GetVelocity().Magnitude();
        EXPECT_GE(speed, 5.0f - 1e-4f);
        EXPECT_LE(speed, 9.0f + 1e-4f);
        EXPECT_NEAR(spark->GetSimulation().GetBody().GetPosition().z, f.z + 0.25f, 1e-6f);
        EXPECT_EQ(spark->GetSimulation().GetRebound(), 0.5f);
    }
}

TEST_F(ovQueenTentacleImpactScheduleTest, WithEveryPoolFullTheTwoLightsStillStart)
{
    Schedule schedule;
    MakeArchive(0);
    E::Shutdown();
    schedule.Begin(mlVector3D(1.0f, 2.0f, 3.0f), Schedule::ImpactType_World);
    // Past the fade-in of 0.1 s, into the hold.
    for (int i = 0; i < 4; ++i)
        m_lighting->Update();
    ovMultiPointLightSourceBehaviour* background = Light(ovDynamicLightingDomain_Background);
    ovMultiPointLightSourceBehaviour* creatures = Light(ovDynamicLightingDomain_Creatures);
    ASSERT_TRUE(background->AnyLive());
    ASSERT_TRUE(creatures->AnyLive());
    EXPECT_TRUE(Light(ovDynamicLightingDomain_PlayerCharacter)->AnyLive());
    // At the strike itself, radius 15, the background's much the brighter.
    EXPECT_EQ(background->GetPosition().z, 3.0f);
    EXPECT_FLOAT_EQ(background->GetRadius(), 15.0f);
    EXPECT_EQ(background->GetColor().a, 2.0f);
    EXPECT_EQ(creatures->GetColor().a, 0.15f);
    EXPECT_EQ(creatures->GetColor().b, 0.5f);
}

TEST_F(ovQueenTentacleImpactScheduleTest, RingIOpensFromItsStartToItsEndAndTheRingsEndTogether)
{
    ovQueenTentacleImpact rings;
    EXPECT_EQ(rings.m_ringCount, 6);
    EXPECT_EQ(rings.m_segments, 20);
    EXPECT_EQ(rings.m_textureRepeat.x, 6.0f);
    ASSERT_NE(rings.GetStateBlock(), nullptr);
    EXPECT_FALSE(rings.GetStateBlock()->GetDepthWrite());
    rings.Begin(mlVector3D(1.0f, 1.0f, 0.02f), mlVectorZ);
    EXPECT_EQ(rings.m_radius[5], 0.01f);
    EXPECT_NEAR(rings.m_tilt[0], 1.3962634f, 1e-6f);
    // Steps of a tenth of a window's ninth: ring i starts at step 10 i and is open at step 10 (i + 4).
    ovGame::SetStepTime(ovQueenTentacleImpact::c_duration / 90.0f);
    for (int step = 1; step < 90; ++step)
    {
        rings.Update();
        ASSERT_TRUE(rings.IsActive()) << step;
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(testing::Message() << "step " << step << " ring " << i);
            const float s = mlClamp(static_cast<float>(step - 10 * i) / 40.0f, 0.0f, 1.0f);
            EXPECT_NEAR(rings.m_radius[i], 0.01f + s * (1.0f + 0.5f * static_cast<float>(i) - 0.01f), 1e-4f);
            EXPECT_NEAR(rings.m_bandWidth[i], 1.0f + 2.0f * s, 1e-4f);
            EXPECT_NEAR(rings.m_tilt[i], 1.3089969f + 0.2617995f * s, 1e-5f);
            if (step == 10 * i || step == 10 * (i + 4))
            {
                // Closed and opaque, or open, clear and half red.
                const bool open = step == 10 * (i + 4);
                // Within a byte: the steps' sum is not exactly the window's edge.
                EXPECT_NEAR(static_cast<int>(rings.m_colour[i] >> 24), open ? 0 : 255, 1);
                EXPECT_NEAR(static_cast<int>(rings.m_colour[i] >> 16 & 0xFFu), open ? 127 : 255, 1);
                EXPECT_EQ(rings.m_colour[i] & 0xFFFFu, 0xFFFFu);
            }
        }
    }
    // Ring 5 opens fully as the rings end: at the ninetieth step (the sum of the steps may just pass
    // 0.65) or the next.
    rings.Update();
    if (rings.IsActive())
    {
        EXPECT_NEAR(rings.m_radius[5], 3.5f, 1e-4f);
        rings.Update();
    }
    EXPECT_FALSE(rings.IsActive());
}

TEST_F(ovQueenTentacleImpactScheduleTest, AFakeSparkBurstsInTheAirAfterFourTenthsAndByTwoAndAHalfSeconds)
{
    // Far above the ground, thrown sideways: it never touches anything.
    for (uint32_t seed : {1u, 77u, 4000u, 52000u})
    {
        SCOPED_TRACE(seed);
        EndEverything();
        m_random.Seed(seed);
        Spark* spark = ovScheduledObjectArchive_FindFreeObject<Spark>();
        spark->Begin(mlVector3D(10.0f, 0.0f, 500.0f), mlVector3D(6.0f, 0.0f, 0.0f));
        int steps = 0;
        while (spark->IsActive() && steps < 200)
        {
            spark->Update();
            ++steps;
        }
        const float age = static_cast<float>(steps) * c_step;
        EXPECT_GT(age, 0.4f);
        EXPECT_LE(age, 2.5f + 1.5f * c_step);
        // The spray of event 201 where it burst, thrown along its motion at 4.5 (0.25 s of 250 a second).
        ASSERT_EQ(Started(E::EventType_QueenTentacleImpactSparks2), 1);
        const ovParticleEmitterStem& stem = *StartedAt<ovParticleEmitterBehaviour_QueenTentacleImpactSparks2>(
                                                E::EventType_QueenTentacleImpactSparks2, 0)
                                                 .GetStem();
        EXPECT_NEAR(stem.GetReleaseVelocity().Magnitude(), 4.5f, 1e-4f);
        EXPECT_LT(stem.GetReleaseVelocity().z, 0.0f);
        EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), 250.0f, 0.01f);
        EXPECT_NEAR(stem.GetPosition().x, spark->GetSimulation().GetBody().GetPosition().x, 1e-4f);
    }
}

TEST_F(ovQueenTentacleImpactScheduleTest, ASparkBurstingAtRestSpraysStraightUp)
{
    Spark* spark = ovScheduledObjectArchive_FindFreeObject<Spark>();
    spark->Begin(mlVector3D(0.0f, 5.0f, 500.0f), mlVector3DZero);
    spark->GetSimulation().SetAccelerationDueToGravity(0.0f);
    while (spark->IsActive())
        spark->Update();
    ASSERT_EQ(Started(E::EventType_QueenTentacleImpactSparks2), 1);
    const mlVector3D v =
        StartedAt<ovParticleEmitterBehaviour_QueenTentacleImpactSparks2>(E::EventType_QueenTentacleImpactSparks2, 0)
            .GetStem()
            ->GetReleaseVelocity();
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 4.5f);
}

TEST_F(ovQueenTentacleImpactScheduleTest, ASparkThrownAtTheGroundMayBurstAtItsBounceBeforeItCouldInTheAir)
{
    // Before 0.4 s only a bounce bursts a spark, with chance one half per colliding step.
    int early = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        EndEverything();
        m_random.Seed(seed * 1009u);
        Spark* spark = ovScheduledObjectArchive_FindFreeObject<Spark>();
        spark->Begin(mlVector3D(5.0f, 5.0f, 0.3f), mlVector3D(0.0f, 0.0f, -6.0f));
        for (int step = 0; step < 12 && spark->IsActive(); ++step)
            spark->Update();
        if (!spark->IsActive())
        {
            ++early;
            // Thrown up off the ground: along 1.8 Z plus its velocity.
            const mlVector3D v = StartedAt<ovParticleEmitterBehaviour_QueenTentacleImpactSparks2>(
                                     E::EventType_QueenTentacleImpactSparks2, 0)
                                     .GetStem()
                                     ->GetReleaseVelocity();
            EXPECT_GT(v.z, 0.0f) << seed;
        }
    }
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 8);
}
