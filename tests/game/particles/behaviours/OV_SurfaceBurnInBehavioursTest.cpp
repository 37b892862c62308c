// Burn-ins on a tool-made set of the test creature: the sweep's count per update, the front's
// positions and colours, the slave's droplets, the fade-out, and what happens without an iterator, with
// a second slave, or when either side loses its stem early.

#include "game/particles/behaviours/OV_SurfaceBurnInBehaviours.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "tests/game/particles/behaviours/OV_SurfaceEffectFixture.h"

namespace
{

using Master = ovParticleEmitterBehaviour_SurfaceLiquidBurnIn;
using Slave = ovParticleEmitterBehaviour_SurfaceLiquidBurnIn2;

class ovSurfaceBurnInBehavioursTest : public ovTest::SurfaceEffectFixture
{
protected:
    // Steps until the stem gives the behaviour back (at most limit); the number of that step.
    static int StepsUntilEnded(ovParticleEmitterStem& stem, const ovParticleEmitterBehaviour& owner, int limit)
    {
        for (int step = 1; step <= limit; ++step)
        {
            stem.Update();
            if (!owner.CheckActive())
                return step;
        }
        return 0;
    }
};

} // namespace

TEST_F(ovSurfaceBurnInBehavioursTest, TheSweepReleasesElevenPointsAnUpdateAndFeedsItsSlave)
{
    MakeSet(2000);
    Master master;
    Slave slave;
    EXPECT_EQ(master.Request().m_wantedCount, 38);
    EXPECT_EQ(slave.Request().m_wantedCount, 100);
    ovParticleEmitterStem& masterStem = Stem(master);
    master.Begin(masterStem, c_object, *m_body, 0);
    ovParticleEmitterStem& slaveStem = Stem(slave);
    slave.Begin(slaveStem, master);
    ASSERT_EQ(master.m_slaveCount, 1);
    EXPECT_EQ(master.m_slaves[0], &slave);
    EXPECT_FALSE(masterStem.IsReleaseEnabled());
    EXPECT_TRUE(slaveStem.IsReleaseEnabled());
    EXPECT_EQ(TextureName(masterStem.GetTexture()), "atom");
    EXPECT_EQ(masterStem.GetPixelBlend(), 10);
    EXPECT_EQ(masterStem.GetColorFunction(), &spxParticleEmitterBase::ColorFunction_Default);
    EXPECT_EQ(slaveStem.GetColorFunction(), &ovParticleColorFunction_FadeAlpha);
    EXPECT_FLOAT_EQ(masterStem.GetColor().g, 0.7f);
    EXPECT_FLOAT_EQ(slaveStem.GetColor().a, 0.7f);
    EXPECT_FLOAT_EQ(slaveStem.GetRadiusDelta(), -0.02f);

    const ovSurfacePositionData& data =
        m_points.Manager().GetParticleSet(c_object).GetSurfaceElement(0).GetSurfaceParticleData(0);
    for (int update = 1; update <= 3; ++update)
    {
        SCOPED_TRACE(update);
        masterStem.Update();
        slaveStem.Update();
        EXPECT_EQ(master.m_releasedCount, 11 * update);
    }
    // The front: the 33rd release sits on point 64 (every second point), a sixtieth of a second along
    // twice the normal (+z); the ring of 38 holds the latest.
    const ovParticleEmitterBehaviour::ParticleBase& last = masterStem.GetParticleArray()[32];
    const mlVector3D expected = data.m_positions[64] + mlVector3D(5.0f, 0.0f, 2.0f / 60.0f);
    EXPECT_NEAR(last.m_position.x, expected.x, 1e-5f);
    EXPECT_NEAR(last.m_position.y, expected.y, 1e-5f);
    EXPECT_NEAR(last.m_position.z, expected.z, 1e-5f);
    EXPECT_EQ(last.m_age, 0.0f); // never ages
    // The slave has a droplet per point beside its timed ones, each at least 2.5 - 0.6 up.
    EXPECT_GE(Live(slaveStem), 33);
    int fast = 0;
    for (int i = 0; i < slaveStem.GetTotalParticleCount(); ++i)
        fast += slaveStem.GetParticleArray()[i].m_age < 1.0f && slaveStem.GetParticleArray()[i].m_velocity.z > 0.5f;
    EXPECT_EQ(fast, 33);
}

TEST_F(ovSurfaceBurnInBehavioursTest, TheGlowFadesOutInAThirdOfAStepPastFifteenHundredthsAfterTheSweep)
{
    MakeSet(10); // five points at every second: all fall due at the first update
    Master master;
    ovParticleEmitterStem& stem = Stem(master);
    master.Begin(stem, c_object, *m_body, 0);
    EXPECT_EQ(FreeIterators(), 5);
    stem.Update();
    EXPECT_TRUE(master.m_finished);
    EXPECT_EQ(master.m_releasedCount, 5);
    stem.Update();
    EXPECT_EQ(FreeIterators(), 6); // back at the update after the end
    EXPECT_NEAR(stem.GetColor().a, 1.0f - (1.0f / 30.0f) / 0.15f, 1e-5f);
    EXPECT_EQ(Live(stem), 5);
    // Fade steps 2, 3 and 4 keep the points; the fifth (past 0.15 s) clears them and the stem ends.
    EXPECT_EQ(StepsUntilEnded(stem, master, 10), 4);
}

TEST_F(ovSurfaceBurnInBehavioursTest, WithoutAnIteratorTheMasterEndsAtOnceAndTheSlaveAfterItsTimedDroplet)
{
    MakeSet(100);
    std::vector<ovSurfaceParticleIterator*> all = CaptureAll();
    Master master;
    Slave slave;
    ovParticleEmitterStem& masterStem = Stem(master);
    master.Begin(masterStem, c_object, *m_body, 0);
    ovParticleEmitterStem& slaveStem = Stem(slave);
    slave.Begin(slaveStem, master);
    EXPECT_EQ(master.m_iterator, nullptr);
    EXPECT_EQ(StepsUntilEnded(masterStem, master, 1), 1);
    EXPECT_EQ(master.m_slaveCount, 0); // the master let its slave go with its stem
    // The timed droplet lives 0.45 s: the slave ends in the step that passes it, before a second.
    const int ended = StepsUntilEnded(slaveStem, slave, 30);
    EXPECT_GE(ended, 13);
    EXPECT_LE(ended, 16);
    for (ovSurfaceParticleIterator* it : all)
        m_points.Manager().ReleaseIterator(it);
}

TEST_F(ovSurfaceBurnInBehavioursTest, ASecondSlaveIsNotFedAndALostStemLetsGoOfIteratorAndSlave)
{
    MakeSet(2000);
    Master master;
    Slave first;
    Slave second;
    ovParticleEmitterStem& masterStem = Stem(master);
    master.Begin(masterStem, c_object, *m_body, 0);
    ovParticleEmitterStem& firstStem = Stem(first);
    first.Begin(firstStem, master);
    ovParticleEmitterStem& secondStem = Stem(second);
    second.Begin(secondStem, master);
    EXPECT_EQ(master.m_slaveCount, 1);
    EXPECT_EQ(second.m_master, nullptr);
    masterStem.Update();
    firstStem.Update();
    secondStem.Update();
    EXPECT_LE(Live(secondStem), 1); // only its timed droplet
    EXPECT_GE(Live(firstStem), 11);

    // The first slave ends early: the master forgets it and feeds nobody.
    first.End();
    EXPECT_EQ(master.m_slaveCount, 0);
    masterStem.Update();
    EXPECT_EQ(master.m_releasedCount, 22);

    // The master ended mid-sweep gives its iterator back.
    EXPECT_EQ(FreeIterators(), 5);
    master.End();
    EXPECT_EQ(master.m_iterator, nullptr);
    EXPECT_EQ(FreeIterators(), 6);
}
