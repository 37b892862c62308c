// The enemy shots' trails: their settings and textures, particles at the emitter before the first
// update, an update's n particles from the previous position at weights 0 to (n - 1) / n, the gloop
// trails' scatter and young start ages, and their fall.

#include "game/particles/behaviours/OV_EnemyProjectileTrails.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"

#include "files/HR_Directory.h"

#include <algorithm>
#include <string>

namespace enemyProjectileTrailsTest
{

using Particle = spxParticleEmitterBase::ParticleBase;
using Shark = ovParticleEmitterBehaviour_SharkGuyAreaEffectTrail;
using Brainoid = ovParticleEmitterBehaviour_BrainoidTrail;
using Enthoran = ovParticleEmitterBehaviour_EnthoranTrail;

// Gives the fixture a stem archive suited to these trails and predicts their random scatter. The
// tests drive a trail by hand: Stem, Begin, a new attached position, Update, then Release into a
// local particle, whose fields are compared with numbers drawn from a copy of the game's
// generator.
class ovEnemyProjectileTrailsTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // The Standard row serves the shark and the Rotate row both gloop trails. 200 is the
        // shark's wanted count and 150 the Enthoran trail's minimum, both checked in the first
        // test. The array is static, so it outlives this call.
        static const ovEmitterStemDistribution c_stems[] = {{200, 1, ovParticleEmitterType_Standard, nullptr},
                                                            {150, 2, ovParticleEmitterType_Rotate, nullptr}};
        // The array is passed as a pointer, so the 2 has to change with the number of rows.
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 2);
    }
    // A point in a cube of half-size half around the origin: a draw of 0 gives -half, 0.5 gives 0.
    // Taking the generator by reference lets later draws continue the same sequence.
    static mlVector3D Cube(shRandomGenerator& g, float half)
    {
        // The order z, y, x has to match the draws of Release. Separate statements fix it, since
        // C++ leaves the evaluation order of constructor arguments in parentheses open.
        const float z = -half + 2.0f * half * R(g);
        const float y = -half + 2.0f * half * R(g);
        const float x = -half + 2.0f * half * R(g);
        return mlVector3D(x, y, z);
    }
};

} // namespace enemyProjectileTrailsTest

using namespace enemyProjectileTrailsTest;

TEST_F(ovEnemyProjectileTrailsTest, SettingsAndTextures)
{
    Shark shark;
    Brainoid brainoid;
    Enthoran enthoran;
    // The requests and textures are read before any Begin, so the constructors must already have
    // set them.
    EXPECT_EQ(shark.Request().m_wantedCount, 200);
    EXPECT_EQ(shark.Request().m_type, ovParticleEmitterType_Standard);
    EXPECT_EQ(brainoid.Request().m_minimumCount, 50);
    EXPECT_EQ(brainoid.Request().m_wantedCount, 50);
    EXPECT_EQ(brainoid.Request().m_type, ovParticleEmitterType_Rotate);
    EXPECT_EQ(enthoran.Request().m_minimumCount, 150);
    EXPECT_EQ(enthoran.Request().m_type, ovParticleEmitterType_Rotate);
    EXPECT_EQ(TextureName(shark.m_texture), "StarOnCloud");
    EXPECT_EQ(TextureName(brainoid.m_texture), "Brainoid_gloop");
    EXPECT_EQ(TextureName(enthoran.m_texture), "Enthoran_gloop");
    // Looked up in the weapons' folders, which are left again.
    const auto& lookups = m_archive.m_lookups;
    EXPECT_NE(std::find_if(lookups.begin(), lookups.end(),
                           [](const std::string& s)
                           { return s.find("BrainoidGun/Brainoid_gloop") != std::string::npos; }),
              lookups.end());
    EXPECT_NE(std::find_if(lookups.begin(), lookups.end(),
                           [](const std::string& s)
                           { return s.find("EnthoranGun/Enthoran_gloop") != std::string::npos; }),
              lookups.end());
    EXPECT_EQ(std::string(hrDirectory::Get().c_str()).find("Gun"), std::string::npos);

    const mlVector3D at(1.0f, 2.0f, 3.0f);
    ovParticleEmitterStem& sharkStem = Stem(shark);
    // Disabled beforehand, so that the check after Begin shows that Begin itself enables the stem.
    sharkStem.SetDisabled(true);
    shark.Begin(sharkStem, at);
    // The stem keeps reciprocals: an interval of 0.01 s is 100 particles a second, and an age rate
    // of 1 / 1.5 is a life of 1.5 s. The division rounds, hence the float comparison instead of an
    // exact one.
    EXPECT_FLOAT_EQ(1.0f / sharkStem.GetReleaseInterval(), 100.0f);
    EXPECT_FLOAT_EQ(1.0f / sharkStem.GetAgeRate(), 1.5f);
    EXPECT_EQ(sharkStem.GetRadius(), 1.0f);
    EXPECT_EQ(sharkStem.GetRadiusDelta(), 1.6f);
    EXPECT_EQ(sharkStem.GetColor().a, 0.35f);
    EXPECT_EQ(sharkStem.GetColor().r, 0.3f);
    EXPECT_EQ(sharkStem.GetColor().g, 0.45f);
    EXPECT_EQ(sharkStem.GetColor().b, 0.55f);
    EXPECT_EQ(sharkStem.GetColorFunction(), ovParticleColorFunction_FadeComplementParabola);
    EXPECT_EQ(sharkStem.GetVertexFunction(), spxParticleEmitterBase::VertexFunction_Default);
    EXPECT_EQ(sharkStem.GetPixelBlend(), 10);
    EXPECT_EQ(shark.m_velocityFactor, 0.1f);
    EXPECT_FALSE(sharkStem.IsDisabled());
    EXPECT_TRUE(sharkStem.IsReleaseEnabled());
    EXPECT_EQ(sharkStem.GetPosition().z, 3.0f);
    shark.End();

    ovParticleEmitterStem& enthoranStem = Stem(enthoran);
    enthoran.Begin(enthoranStem, at);
    EXPECT_EQ(enthoranStem.GetType(), ovParticleEmitterType_Rotate);
    EXPECT_FLOAT_EQ(1.0f / enthoranStem.GetReleaseInterval(), 150.0f);
    EXPECT_FLOAT_EQ(1.0f / enthoranStem.GetAgeRate(), 1.4f);
    EXPECT_EQ(enthoranStem.GetRadius(), 0.15f);
    EXPECT_EQ(enthoranStem.GetRadiusDelta(), 0.15f);
    EXPECT_EQ(enthoranStem.GetColor().a, 0.4f);
    EXPECT_EQ(enthoranStem.GetColor().g, 1.0f);
    EXPECT_EQ(enthoranStem.GetVertexFunction(), spxParticleEmitterBase::VertexFunction_Spinning);
    EXPECT_EQ(enthoranStem.Parameter(0).x, 3.4906585f);
    EXPECT_EQ(enthoran.m_velocityFactor, -0.2f);
    EXPECT_EQ(enthoranStem.GetTexture(), enthoran.m_texture);
    enthoran.End();
}

TEST_F(ovEnemyProjectileTrailsTest, FirstParticlesAtTheEmitterThenEachUpdatesSpreadFromThePreviousPosition)
{
    Shark shark;
    Enthoran enthoran;
    // The casts give the list one element type, so a single loop can run both trails through their
    // shared base.
    for (ovParticleEmitterBehaviour_GenericSmokeTrail* trail :
         {static_cast<ovParticleEmitterBehaviour_GenericSmokeTrail*>(&shark),
          static_cast<ovParticleEmitterBehaviour_GenericSmokeTrail*>(&enthoran)})
    {
        const bool gloop = trail == &enthoran;
        SCOPED_TRACE(gloop ? "enthoran" : "shark");
        ovParticleEmitterStem& stem = Stem(*trail);
        const mlVector3D start(0.0f, 1.0f, 2.0f);
        if (gloop)
            enthoran.Begin(stem, start);
        else
            shark.Begin(stem, start);
        // Before any update: at the emitter, no interpolation.
        for (int k = 0; k < 3; ++k)
        {
            // Copied afresh for each particle, because Release moves the game's sequence on. The
            // copy draws the same numbers without disturbing it.
            shRandomGenerator g = Copy();
            const mlVector3D scatter = gloop ? Cube(g, 0.1f) : mlVector3D(0.0f, 0.0f, 0.0f);
            Particle p{};
            trail->Release(p, nullptr, 0);
            EXPECT_NEAR((mlVector3D(p.m_position) - (start + scatter)).Magnitude(), 0.0f, 1e-6f);
        }
        // An update moving the shot by (2, 0, 0): its n particles at weights 0 to (n - 1) / n.
        const mlVector3D next = start + mlVector3D(2.0f, 0.0f, 0.0f);
        // The new position has to be set before Update, which then spreads its particles between
        // the position given to Begin and this one.
        trail->SetAttachedObjectPosition(next);
        trail->Update();
        const int n = trail->m_releaseExpected;
        // With 100 releases a second and steps of 1/30 s the shark is due about 3.3 particles, the
        // Enthoran trail 5. The check also keeps n from being 0, which would leave the loop below
        // with nothing to test.
        ASSERT_GE(n, 3);
        float leastAge = 1.0f, mostAge = 0.0f;
        for (int k = 0; k < n; ++k)
        {
            shRandomGenerator g = Copy();
            // The draws follow the order of Release: scatter, start age, velocity jitter. The
            // shark skips the first two without drawing, so it makes three draws where the gloop
            // makes seven.
            const mlVector3D scatter = gloop ? Cube(g, 0.1f) : mlVector3D(0.0f, 0.0f, 0.0f);
            const float age = gloop ? 0.0001f * R(g) : 0.0f;
            const mlVector3D jitter = Cube(g, 1.0f);
            Particle p{};
            trail->Release(p, nullptr, 0);
            // Equal states show that Release made exactly the draws predicted above, no more and
            // no fewer.
            EXPECT_EQ(State(), g.GetState());
            // With n = 3 the weights are 0, 1/3 and 2/3, so before scatter x is 0, 0.667 and
            // 1.333. Weight 1, the new position itself, is not used by this update.
            const float w = static_cast<float>(k) / static_cast<float>(n);
            const mlVector3D expected = start * (1.0f - w) + next * w + scatter;
            EXPECT_NEAR(p.m_position.x, expected.x, 1e-5f) << k;
            EXPECT_NEAR(p.m_position.y, expected.y, 1e-5f) << k;
            EXPECT_NEAR(p.m_position.z, expected.z, 1e-5f) << k;
            EXPECT_EQ(p.m_age, age);
            EXPECT_NEAR(p.m_velocity.x, stem.GetReleaseVelocity().x + jitter.x, 1e-5f);
            leastAge = std::min(leastAge, p.m_age);
            mostAge = std::max(mostAge, p.m_age);
        }
        // The index has counted each release since the update and now equals the expected number.
        EXPECT_EQ(trail->m_releaseIndex, n);
        if (gloop)
        {
            // Up to 0.0001 of their life old, and not all of one age.
            EXPECT_LE(mostAge, 0.0001f);
            EXPECT_LT(leastAge, mostAge);
        }
        trail->End();
    }
}

TEST_F(ovEnemyProjectileTrailsTest, GloopFallsUnderGravityAndStarsSlowDown)
{
    Shark shark;
    Brainoid brainoid;
    Enthoran enthoran;
    const struct
    {
        // A reference member, so Tick can be called on the trail although the rows are const.
        ovParticleEmitterBehaviour& trail;
        mlVector3D acceleration;
        float keep;
    } rows[] = {{shark, mlVector3D(0.0f, 0.0f, 0.0f), 0.93f},
                {brainoid, mlVector3D(0.0f, 0.0f, -9.8f), 1.0f},
                {enthoran, mlVector3D(0.0f, 0.0f, -4.9f), 1.0f}};
    for (const auto& row : rows)
    {
        Particle p{};
        p.m_velocity = mlVector3DPacked(mlVector3D(1.0f, 0.0f, 2.0f));
        // An age rate of 1 makes the age grow by exactly the time step.
        row.trail.Tick(c_step, 0, 0, 1.0f, &p);
        // For the brainoid this is 2 - 9.8 / 30 = 1.673; the shark has no acceleration and keeps
        // 0.93 of its speed, 1.86.
        EXPECT_NEAR(p.m_velocity.z, (2.0f + row.acceleration.z * c_step) * row.keep, 1e-5f)
            << row.acceleration.z;
        EXPECT_NEAR(p.m_velocity.x, row.keep, 1e-6f);
        // The move uses the speed from before the slowing: the shark covers the full 2 / 30 =
        // 0.0667, not 0.93 of it. The brainoid covers 0.0667 - 0.0054 = 0.0612.
        EXPECT_NEAR(p.m_position.z, 2.0f * c_step + 0.5f * row.acceleration.z * c_step * c_step, 1e-6f);
        EXPECT_NEAR(p.m_age, c_step, 1e-7f);
    }
}
