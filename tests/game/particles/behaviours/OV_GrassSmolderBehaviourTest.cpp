// The grass smoulder: each slot's lift from the table (fastest at 0 and 75, slowest at 37 and 38), the
// release on the square heading back to the centre, the eight seconds of release, and a stem of its
// request reading only the first 100 entries.

#include "game/particles/behaviours/OV_GrassSmolderBehaviour.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include <cmath>
#include <limits>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using Grass = ovParticleEmitterBehaviour_GrassSmolder;

class ovGrassSmolderBehaviourTest : public ovTest::BehaviourFixture
{
};

} // namespace

TEST_F(ovGrassSmolderBehaviourTest, EachSlotRisesByItsTableEntry)
{
    const Grass grass;
    EXPECT_TRUE(Grass::s_accelerationScaleInitialised);
    const struct
    {
        int slot;
        float scale;
    } rows[] = {{0, 1.5f}, {75, 1.5f}, {150, 1.5f}, {37, 0.90026f}, {38, 0.90026f}, {19, 1.1937f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.slot);
        EXPECT_NEAR(Grass::s_accelerationScale[row.slot], row.scale, 2e-3f);
        // From rest, one step: lift 4.8 times the entry, with the drag of 1 a second.
        Particle particles[200] = {};
        Grass moving;
        moving.Tick(c_step, row.slot, row.slot, 1.0f, particles);
        const float a = 4.8f * Grass::s_accelerationScale[row.slot];
        EXPECT_NEAR(particles[row.slot].m_velocity.z, a * c_step, 1e-6f);
        EXPECT_NEAR(particles[row.slot].m_position.z, 0.5f * a * c_step * c_step, 1e-7f);
    }
    // Drag: a particle moving sideways slows by 1 a second.
    Particle p = {};
    p.m_velocity = mlVector3DPacked(2.0f, 0.0f, 0.0f);
    Grass moving;
    moving.Tick(c_step, 0, 0, 1.0f, &p);
    EXPECT_NEAR(p.m_velocity.x, 2.0f - 2.0f * c_step, 1e-5f);
    // A dead particle stays where it is.
    Particle dead = {};
    dead.m_age = 1.0f;
    dead.m_velocity = mlVector3DPacked(2.0f, 0.0f, 0.0f);
    moving.Tick(c_step, 0, 0, 1.0f, &dead);
    EXPECT_EQ(dead.m_position.x, 0.0f);
}

TEST_F(ovGrassSmolderBehaviourTest, ReleaseOnTheSquareHeadsBackForEightSecondsReadingOnlyTheFirstHundredEntries)
{
    Grass grass;
    EXPECT_EQ(grass.Request().m_wantedCount, 100);
    ovParticleEmitterStem& stem = Stem(grass);
    grass.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetPosition(mlVector3D(10.0f, 0.0f, 0.0f));
    stem.SetReleaseRate(30.0f);
    stem.SetParticleLife(2.0f);
    stem.EnableRelease(true);
    stem.SetDisabled(false);
    for (int i = 0; i < 10; ++i)
    {
        shRandomGenerator g = Copy();
        const float a = -1.0f + 2.0f * R(g);
        const float b = -1.0f + 2.0f * R(g);
        const float k = -2.0f - 2.0f * R(g);
        Particle p = {};
        grass.Release(p, nullptr, i);
        EXPECT_NEAR(p.m_position.x, 10.0f + 2.0f * b, 1e-5f);
        EXPECT_NEAR(p.m_position.y, 2.0f * a, 1e-5f);
        EXPECT_NEAR(p.m_velocity.x, b * k, 1e-5f);
        EXPECT_NEAR(p.m_velocity.y, a * k, 1e-5f);
        EXPECT_EQ(p.m_velocity.z, 0.0f);
    }
    // The entries past the stem's hundred particles are never read.
    float saved[Grass::c_scaleCount];
    for (int i = 0; i < Grass::c_scaleCount; ++i)
        saved[i] = Grass::s_accelerationScale[i];
    for (int i = 100; i < Grass::c_scaleCount; ++i)
        Grass::s_accelerationScale[i] = std::numeric_limits<float>::quiet_NaN();
    int steps = 0;
    while (stem.IsReleaseEnabled() && steps < 300)
    {
        stem.Update();
        ++steps;
    }
    for (int i = 0; i < Grass::c_scaleCount; ++i)
        Grass::s_accelerationScale[i] = saved[i];
    EXPECT_EQ(steps, 241);
    EXPECT_EQ(stem.GetEnabledParticleCount(), 100);
    for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
        EXPECT_TRUE(std::isfinite(stem.GetParticleArray()[i].m_position.z)) << i;
}
