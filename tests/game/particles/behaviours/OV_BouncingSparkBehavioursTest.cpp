// Matrix, small matrix and super-cannon sparks: their Begin settings and Occur, the counts released
// over their quarter second, the tick's end of life, its drag table by slot, the bounce off the plane
// with a fresh restitution, the spark behind the plane at both ends and the one that ends exactly on
// it.

#include "game/particles/behaviours/OV_BouncingSparkBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>
#include <optional>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using E = ovGraphicsEventsManager;

// Keeps both spark behaviours and a private stem archive of three particle sizes alive for the
// length of a test. Some tests start a behaviour with Begin and drive it through its stem, while
// others set m_plane, m_bounceBase and m_restitution by hand and call Release or Tick directly.
// Expected random values come from a copy of the shared generator, so a test must draw in the same
// order as the code it checks.
class ovBouncingSparkBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        static const ovEmitterStemDistribution c_stems[] = {{200, 1, ovParticleEmitterType_Standard, nullptr},
                                                            {400, 2, ovParticleEmitterType_Standard, nullptr},
                                                            {500, 1, ovParticleEmitterType_Standard, nullptr}};
        // The old archive is destroyed first; a plain assignment would build the new one while the
        // old one still existed.
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 3);
        // Built once the texture source is there, as the pools are.
        m_matrix.emplace();
        m_cannon.emplace();
    }
    void TearDown() override
    {
        // The behaviours go before the base fixture is torn down, the reverse of the order in
        // SetUp.
        m_matrix.reset();
        m_cannon.reset();
        BehaviourFixture::TearDown();
    }
    // A particle at the position with the velocity, of the age.
    static Particle At(const mlVector3D& position, const mlVector3D& velocity, float age = 0.0f)
    {
        return Particle{age, mlVector3DPacked(position), mlVector3DPacked(velocity), 0u};
    }
    // A floor at z = 0 (the raised plane is set directly).
    static mlVector4D Floor(float w = 0.0f) { return mlVector4D(0.0f, 0.0f, 1.0f, w); }

    // Optionals leave both behaviours unbuilt until SetUp has run the base fixture, which a plain
    // member could not do.
    std::optional<ovParticleEmitterBehaviour_MatrixSparks> m_matrix;
    std::optional<ovParticleEmitterBehaviour_MechSuperCannonSparks> m_cannon;
};

} // namespace

TEST_F(ovBouncingSparkBehavioursTest, BeginSettings)
{
    ovParticleEmitterStem& matrix = Stem(*m_matrix);
    // A stale count is planted so that the check for 7 below proves Begin resets it.
    m_matrix->m_framesLeft = 40;
    // The matrix sparks keep the length of the velocity they are given, 4 here. The cannon below
    // gets a length of 0.5 and still releases at 4.
    m_matrix->Begin(matrix, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.0f, 4.0f), Floor(-1.0f));
    ovParticleEmitterStem& cannon = Stem(*m_cannon);
    m_cannon->Begin(cannon, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.0f, 0.5f), Floor(-1.0f));

    const struct
    {
        const char* name;
        const ovParticleEmitterStem& stem;
        // The cannon's class derives from the matrix one, so a single reference type reaches the
        // shared fields of both.
        const ovParticleEmitterBehaviour_MatrixSparks& sparks;
        int count;
        float rate, life, speed, radius, delta;
        spxParticleEmitterBase::RenderStyle style;
        spColor colour;
        spxParticleEmitterBase::ColorFunction function;
        const char* texture;
        // The backdate is in seconds and shows up as a negative release timer. The plane's w grows
        // by the distance it is raised: from -1, the matrix's 0.05 gives -0.95 and the cannon's
        // 0.1 gives -0.9.
        float backdate, w, bounce;
    } rows[] = {
        {"matrix", matrix, *m_matrix, 400, 500.0f, 5.0f, 4.0f, 0.05f, 0.0f, spxParticleEmitterBase::RenderStyle_MotionBlur,
         spColor(142.0f / 255.0f, 253.0f / 255.0f, 236.0f / 255.0f, 1.0f), &ovParticleColorFunction_MatrixSparks,
         "particle", 0.1f, -0.95f, 0.5f},
        {"super cannon", cannon, *m_cannon, 500, 2000.0f, 1.0f, 4.0f, 0.1f, -0.075f,
         spxParticleEmitterBase::RenderStyle_Streaks, spColor(0.266f, 0.33f, 1.0f, 1.0f),
         &ovParticleColorFunction_FadeAlpha, "haloparticle", 0.0f, -0.9f, 0.9f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.stem.GetEnabledParticleCount(), row.count);
        // The stem stores the interval and the age rate, so the rate per second and the life in
        // seconds are read back as reciprocals, with a float tolerance for the rounding.
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetReleaseInterval(), row.rate);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetAgeRate(), row.life);
        EXPECT_FLOAT_EQ(row.stem.GetReleaseVelocity().z, row.speed);
        EXPECT_EQ(row.stem.GetRadius(), row.radius);
        EXPECT_EQ(row.stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(row.stem.GetRenderStyle(), row.style);
        EXPECT_EQ(row.stem.GetColor().r, row.colour.r);
        EXPECT_EQ(row.stem.GetColor().g, row.colour.g);
        EXPECT_EQ(row.stem.GetColor().b, row.colour.b);
        EXPECT_EQ(row.stem.GetColor().a, 1.0f);
        EXPECT_EQ(row.stem.GetPixelBlend(), 10);
        EXPECT_EQ(row.stem.GetColorFunction(), row.function);
        EXPECT_EQ(TextureName(row.stem.GetTexture()), row.texture);
        EXPECT_EQ(row.stem.GetPosition().y, 2.0f);
        EXPECT_FLOAT_EQ(row.stem.GetReleaseTimer(), -row.backdate);
        EXPECT_TRUE(row.stem.IsReleaseEnabled());
        EXPECT_FALSE(row.stem.IsDisabled());
        // A quarter second of 30 steps; the plane raised along its normal.
        EXPECT_EQ(row.sparks.m_framesLeft, 7);
        EXPECT_EQ(row.sparks.m_plane.z, 1.0f);
        EXPECT_FLOAT_EQ(row.sparks.m_plane.w, row.w);
        // The current restitution starts equal to its base; a bounce later replaces it with a
        // random share of that base.
        EXPECT_EQ(row.sparks.m_restitution, row.bounce);
        EXPECT_EQ(row.sparks.m_bounceBase, row.bounce);
        EXPECT_EQ(row.sparks.m_velocityJitter, 3.5f);
        EXPECT_EQ(row.sparks.m_scatter, 0.0f);
    }
    m_matrix->End();
    m_cannon->End();
}

TEST_F(ovBouncingSparkBehavioursTest, TheMatrixSparksReleaseTheirBackdateAndAQuarterSecondTheCannonsNoBackdate)
{
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour_MatrixSparks& sparks;
        // At 30 steps a second, six steps of the matrix release 500 / 30 * 6 = 100, plus 0.1 s *
        // 500 = 50 backdated, which makes 150. The cannon gives 2000 / 30 * 6 = 400.
        int expected;
    } rows[] = {{"matrix", *m_matrix, 150}, {"super cannon", *m_cannon, 400}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ovParticleEmitterStem& stem = Stem(row.sparks);
        // The row is matched by address so that Begin is called on the cannon's own type and its
        // settings are used.
        if (&row.sparks == &*m_cannon)
            m_cannon->Begin(stem, mlVector3D(0, 0, 5), mlVector3D(1, 0, 0), Floor());
        else
            m_matrix->Begin(stem, mlVector3D(0, 0, 5), mlVector3D(1, 0, 0), Floor());
        // Six updates release; the seventh switches release off before its step.
        for (int update = 0; update < 6; ++update)
        {
            stem.Update();
            EXPECT_TRUE(stem.IsReleaseEnabled()) << update;
        }
        // Counted before the seventh update. Nothing can die in between, as seven steps last about
        // 0.23 s against lives of 5 s and 1 s, and both totals stay below the stems' 400 and 500
        // particles.
        const int released = Alive(stem);
        stem.Update();
        EXPECT_FALSE(stem.IsReleaseEnabled());
        EXPECT_EQ(Alive(stem), released);
        // The matrix: 50 backdated, then 500 a second for six steps; the cannon: 2000 a second.
        EXPECT_NEAR(released, row.expected, 1);
        row.sparks.End();
    }
}

TEST_F(ovBouncingSparkBehavioursTest, OccurStartsTheMatrixSparksAndTheSmallOnesWithTheirLifeAndJitter)
{
    // Without a manager nothing happens.
    ovParticleEmitterBehaviour_MatrixSparks::Occur(mlVector3D(0, 0, 0), mlVector3D(0, 0, 1), Floor());
    ovParticleEmitterBehaviour_SmallMatrixSparks::Occur(mlVector3D(0, 0, 0), mlVector3D(0, 0, 1), Floor());
    // Both calls above had to return without borrowing a stem from the archive.
    EXPECT_EQ(m_stems->GetStem(0, 0)->InUse(), false);

    ovDependancyManager::Startup();
    // Both event types are reserved after the dependency manager starts and before the events
    // manager does, so a behaviour of either type has been asked for by the time E::Startup runs.
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_MatrixSparks, 1);
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_SmallMatrixSparks, 1);
    E::Startup();
    auto* matrix = static_cast<ovParticleEmitterBehaviour_MatrixSparks*>(E::GetBehaviour(E::EventType_MatrixSparks));
    auto* small =
        static_cast<ovParticleEmitterBehaviour_SmallMatrixSparks*>(E::GetBehaviour(E::EventType_SmallMatrixSparks));
    ASSERT_NE(matrix, nullptr);
    ASSERT_NE(small, nullptr);
    // The two starts use different positions, x = 1 and x = 4, so a mix-up between the behaviours
    // would show in the checks below.
    ovParticleEmitterBehaviour_MatrixSparks::Occur(mlVector3D(1, 2, 3), mlVector3D(0, 0, 2), Floor());
    ovParticleEmitterBehaviour_SmallMatrixSparks::Occur(mlVector3D(4, 5, 6), mlVector3D(0, 0, 2), Floor());
    ASSERT_TRUE(matrix->CheckActive());
    ASSERT_TRUE(small->CheckActive());
    EXPECT_FLOAT_EQ(1.0f / matrix->GetStem()->GetAgeRate(), 5.0f);
    EXPECT_EQ(matrix->m_velocityJitter, 3.5f);
    EXPECT_EQ(matrix->GetStem()->GetPosition().x, 1.0f);
    // The small sparks differ by their life of 1 s instead of 5 s, their jitter of 2.5 instead of
    // 3.5 and their 200 particles.
    EXPECT_FLOAT_EQ(1.0f / small->GetStem()->GetAgeRate(), 1.0f);
    EXPECT_EQ(small->m_velocityJitter, 2.5f);
    EXPECT_EQ(small->GetStem()->GetPosition().x, 4.0f);
    EXPECT_EQ(small->GetStem()->GetEnabledParticleCount(), 200);
    // Every stem that fits lent out: a further start takes nothing.
    for (int n = 0; n < 8; ++n)
        ovParticleEmitterBehaviour_MatrixSparks::Occur(mlVector3D(0, 0, 0), mlVector3D(0, 0, 1), Floor());
    // Counts the stems on loan in the archive's first group. The archive holds 1 + 2 + 1 = 4
    // stems, fewer than the eight starts above, and comparing counts avoids assuming how many of
    // them fit.
    const auto lent = [this] {
        int n = 0;
        for (int i = 0; i < m_stems->GetStemCount(0); ++i)
            n += m_stems->GetStem(0, i)->InUse() ? 1 : 0;
        return n;
    };
    const int before = lent();
    ovParticleEmitterBehaviour_MatrixSparks::Occur(mlVector3D(0, 0, 0), mlVector3D(0, 0, 1), Floor());
    EXPECT_EQ(lent(), before);
    // Shut down in the reverse order of the startup.
    E::Shutdown();
    ovDependancyManager::Shutdown();
}

TEST_F(ovBouncingSparkBehavioursTest, ReleaseJittersScalesAndPlacesEachSpark)
{
    ovParticleEmitterStem& stem = Stem(*m_matrix);
    m_matrix->Begin(stem, mlVector3D(1, 1, 1), mlVector3D(2, 0, 0), Floor());
    // Copied after Begin, so the copy stands exactly where Release will start drawing.
    shRandomGenerator g = Copy();
    const float j = 3.5f;
    // Declarators are evaluated from left to right, so z is drawn first and x last; reordering
    // them would swap the axes. A draw of 0.5 gives a jitter of 0, and a draw of 0 gives -3.5.
    const float vz = -j + 2 * j * R(g), vy = -j + 2 * j * R(g), vx = -j + 2 * j * R(g);
    // The factor lies between 0.75 and 1.25 and is applied twice, so a speed is scaled by 0.5625
    // to 1.5625.
    const float f = 0.75f + 0.5f * R(g);
    const float pz = -0.2f + 0.4f * R(g), py = -0.2f + 0.4f * R(g), px = -0.2f + 0.4f * R(g);
    Particle p{};
    m_matrix->Release(p, nullptr, 0);
    // The jitter is added before the scaling, so the factor acts on the sum of both.
    EXPECT_FLOAT_EQ(p.m_velocity.x, (2.0f + vx) * f * f);
    EXPECT_FLOAT_EQ(p.m_velocity.y, vy * f * f);
    EXPECT_FLOAT_EQ(p.m_velocity.z, vz * f * f);
    EXPECT_FLOAT_EQ(p.m_position.x, 1.0f + px);
    EXPECT_FLOAT_EQ(p.m_position.y, 1.0f + py);
    EXPECT_FLOAT_EQ(p.m_position.z, 1.0f + pz);
    // Equal states prove that a release takes exactly seven draws: three for the velocity, one for
    // the factor and three for the position.
    EXPECT_EQ(State(), g.GetState());
    m_matrix->End();
}

TEST_F(ovBouncingSparkBehavioursTest, TheDragOfEachSlotFadesWithAgeSlotsFiveToSevenOfEveryEightDragLess)
{
    // A plane 100 units below keeps the sparks from bouncing, so Tick must not draw any random
    // number.
    m_matrix->m_plane = Floor(-100.0f);
    const float dt = c_step;
    const float lifeRate = 0.2f;
    // The values are 2.25 times a factor for the slot: 0.975, 1, 0.95, 0.965 and 0.985 for the
    // first five, then 0.6, 0.5 and 0.55.
    const float expected[] = {2.19375f, 2.25f, 2.1375f, 2.17125f, 2.21625f, 1.35f, 1.125f, 1.2375f};
    Particle particles[16];
    for (Particle& p : particles)
        p = At(mlVector3D(0, 0, 0), mlVector3D(10.0f, 0, 0));
    const uint32_t before = State();
    // The last index is inclusive, so 0 to 15 covers all 16 particles, two full rounds of the
    // eight slots.
    m_matrix->Tick(dt, 0, 15, lifeRate, particles);
    EXPECT_EQ(State(), before);
    const float age = lifeRate * dt;
    for (int i = 0; i < 16; ++i)
    {
        // v' = v + (g - v k (1 - age)) dt, the age already the new one.
        const float k = (10.0f - particles[i].m_velocity.x) / (10.0f * (1.0f - age) * dt);
        // Slot 1 loses 10 * 2.25 * 0.9933 / 30, about 0.745, of its speed. Recovering k from the
        // difference of two close floats costs digits, hence the wider tolerance.
        EXPECT_NEAR(k, expected[i % 8], 1e-3f) << i;
        // The sparks start with no vertical speed, so there is no drag on z in this step and
        // gravity acts alone.
        EXPECT_FLOAT_EQ(particles[i].m_velocity.z, -9.8f * dt) << i;
        // The position uses the velocity from before the step plus half the acceleration times dt
        // squared.
        EXPECT_FLOAT_EQ(particles[i].m_position.x, 10.0f * dt - 0.5f * 10.0f * expected[i % 8] * (1.0f - age) * dt * dt)
            << i;
    }
    EXPECT_LT(particles[5].m_velocity.x, 10.0f);
    EXPECT_GT(particles[5].m_velocity.x, particles[1].m_velocity.x);
}

TEST_F(ovBouncingSparkBehavioursTest, ASparkPastItsLifeKeepsItsPlaceAndVelocity)
{
    m_matrix->m_plane = Floor(0.0f);
    // Over the line in this tick, and even heading through the plane.
    Particle p = At(mlVector3D(1, 2, 0.01f), mlVector3D(0, 0, -5.0f), 0.99f);
    const uint32_t before = State();
    m_matrix->Tick(c_step, 0, 0, 1.0f, &p);
    // Age runs from 0 to 1 over a life. Here it reaches 0.99 + 1/30, about 1.023, and is still
    // written back although the motion is skipped; a moving spark would have dropped about 0.17
    // and crossed the plane.
    EXPECT_FLOAT_EQ(p.m_age, 0.99f + c_step);
    EXPECT_EQ(p.m_position.z, 0.01f);
    EXPECT_EQ(p.m_velocity.z, -5.0f);
    EXPECT_EQ(State(), before);
}

TEST_F(ovBouncingSparkBehavioursTest, ABounceReflectsWithAFreshRestitutionAndJittersByASpeedShare)
{
    // The plane is set by hand without Begin, so the height at which the spark bounces is exactly
    // 0.
    m_matrix->m_plane = Floor(0.0f);
    m_matrix->m_bounceBase = 0.5f;
    m_matrix->m_restitution = 0.5f;
    const float dt = c_step;
    // At -6 the spark falls about 0.2 in a step, from 0.05 to roughly -0.15, so it crosses the
    // plane within this tick.
    Particle p = At(mlVector3D(0, 0, 0.05f), mlVector3D(3.0f, 0, -6.0f));
    shRandomGenerator g = Copy();
    // The restitution is the first draw and lies between half and one and a half times the base,
    // here 0.25 to 0.75.
    const float restitution = 0.5f * (0.5f + R(g));
    for (int k = 0; k < 3; ++k)
        R(g); // the reflection's scatter, of width 0
    const float z = R(g), y = R(g), x = R(g);
    m_matrix->Tick(dt, 0, 0, 0.2f, &p);
    // The fresh value is stored in the behaviour, not in the particle, and takes the place of the
    // previous one.
    EXPECT_EQ(m_matrix->m_restitution, restitution);
    // A reflected spark costs seven draws: one for the restitution, three for the scatter and
    // three for the jitter.
    EXPECT_EQ(State(), g.GetState());
    // Above the plane again, heading up.
    EXPECT_GT(p.m_position.z, 0.0f);
    EXPECT_GT(p.m_velocity.z, 0.0f);
    // The jitter's width is 0.35 of the reflected speed, which is the speed times the restitution.
    const float age = 0.2f * dt;
    const float drag = 2.19375f * (1.0f - age);
    const mlVector3D v0(3.0f, 0.0f, -6.0f);
    const mlVector3D a = mlVector3D(0, 0, -9.8f) - v0 * drag;
    // The speed of (3, 0, -6) is about 6.708. With a restitution of 0.5 the reflected speed is
    // 3.354 and the jitter reaches 1.174 either way.
    const float reflected = v0.Magnitude() * restitution;
    const float e = 0.35f * reflected;
    // The y axis is checked because the spark has no speed along it and the plane's normal has no
    // y part, which leaves the jitter as the sole contribution.
    EXPECT_NEAR(p.m_velocity.y, -e + 2 * e * y + a.y * dt, 1e-4f);
    (void)z;
    (void)x;
}

TEST_F(ovBouncingSparkBehavioursTest, ASparkBehindThePlaneAtBothEndsIsNotReflectedButStillJittered)
{
    m_matrix->m_plane = Floor(0.0f);
    m_matrix->m_bounceBase = 0.9f;
    // Zero is planted so that the check below shows a new restitution is drawn even though no
    // reflection follows.
    m_matrix->m_restitution = 0.0f;
    const float dt = c_step;
    // The spark moves along y and sinks by about 0.005, so it stays behind the plane for the whole
    // step.
    Particle p = At(mlVector3D(0, 0, -1.0f), mlVector3D(0, 2.0f, 0));
    shRandomGenerator g = Copy();
    const float restitution = 0.9f * (0.5f + R(g));
    // Without a reflection the jitter is 0.35 of the unchanged speed of 2, so it reaches 0.7
    // either way.
    const float e = 0.35f * 2.0f;
    const float jz = -e + 2 * e * R(g), jy = -e + 2 * e * R(g), jx = -e + 2 * e * R(g);
    const float age = 0.2f * dt;
    const mlVector3D a = mlVector3D(0, 0, -9.8f) - mlVector3D(0, 2.0f, 0) * (2.19375f * (1.0f - age));
    m_matrix->Tick(dt, 0, 0, 0.2f, &p);
    EXPECT_EQ(m_matrix->m_restitution, restitution);
    // Four draws in all: the restitution and three for the jitter. The three scatter draws belong
    // to a reflection and must not happen here.
    EXPECT_EQ(State(), g.GetState());
    // Moved on as if there were no plane.
    EXPECT_FLOAT_EQ(p.m_position.y, 2.0f * dt + a.y * 0.5f * dt * dt);
    EXPECT_FLOAT_EQ(p.m_position.z, -1.0f + a.z * 0.5f * dt * dt);
    EXPECT_FLOAT_EQ(p.m_velocity.x, jx + a.x * dt);
    // The old velocity is kept whole, with neither a reversal nor a restitution applied; jitter
    // and acceleration are added to it.
    EXPECT_FLOAT_EQ(p.m_velocity.y, 2.0f + jy + a.y * dt);
    EXPECT_FLOAT_EQ(p.m_velocity.z, jz + a.z * dt);
}

TEST_F(ovBouncingSparkBehavioursTest, ASparkEndingExactlyOnThePlaneDoesNotBounce)
{
    const float dt = c_step;
    const mlVector3D start(0.0f, 0.0f, 1.0f);
    // A still spark falls by g dt^2 / 2: the plane is put where it ends.
    const mlVector3D end = start + mlVector3D(0.0f, 0.0f, -9.8f) * (0.5f * dt * dt);
    // A point is on the plane when its dot product with the normal equals w. The spark falls 9.8 /
    // 1800, about 0.0054, so w is about 0.9946.
    m_matrix->m_plane = mlVector4D(0.0f, 0.0f, 1.0f, end.z);
    m_matrix->m_restitution = 0.25f;
    Particle p = At(start, mlVector3D(0, 0, 0));
    const uint32_t before = State();
    m_matrix->Tick(dt, 0, 0, 0.2f, &p);
    // No draw and an unchanged restitution show that a distance of exactly 0 does not count as
    // having crossed the plane.
    EXPECT_EQ(State(), before);
    EXPECT_EQ(m_matrix->m_restitution, 0.25f);
    // This exact comparison holds as long as the tick and the line computing the end round in the
    // same way; rewriting either formula can break it.
    EXPECT_EQ(p.m_position.z, end.z);
    EXPECT_FLOAT_EQ(p.m_velocity.z, -9.8f * dt);
}
