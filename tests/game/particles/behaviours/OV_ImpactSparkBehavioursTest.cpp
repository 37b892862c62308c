// Impact sparks of 50 mm shells and plasma explosions: their Begin settings, the backdated sparks of
// the first update and their ages, the tick's fall and its per-tick velocity loss, the end of release
// just after (not at) the release time, the very small sparks' flash and the sparks without it, the
// final colour they fade to, and the table rows of this family's ids with their requests.

#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using E = ovGraphicsEventsManager;

// Runs the same checks over three kinds of spark, described by one table of figures. The fixture
// swaps in its own stems and builds the behaviours in SetUp.
class ovImpactSparkBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    // The base set-up must come first, because the stems it made are replaced here and the
    // behaviours need its texture source when they are constructed.
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // Room for the small plasma sparks' 300.
        static const ovEmitterStemDistribution c_stems[] = {{50, 2, ovParticleEmitterType_Standard, nullptr},
                                                            {100, 2, ovParticleEmitterType_Standard, nullptr},
                                                            {300, 1, ovParticleEmitterType_Standard, nullptr}};
        // The old archive is destroyed before the new one is built. With the assignment alone,
        // both would exist for a moment.
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 3);
        // Built once the texture source is there, as the pools are.
        m_shellSparks = std::make_unique<ovParticleEmitterBehaviour_Projectile50mmSparks>();
        m_smallSparks = std::make_unique<ovParticleEmitterBehaviour_SmallPlasmaExplosionSparks>();
        m_verySmallSparks = std::make_unique<ovParticleEmitterBehaviour_VerySmallPlasmaExplosionSparks>();
    }
    // The behaviours go before the base fixture is torn down, the reverse of the order in SetUp.
    // The step is put back because it is static and the release time test changes it, which would
    // otherwise carry over into later tests.
    void TearDown() override
    {
        m_shellSparks.reset();
        m_smallSparks.reset();
        m_verySmallSparks.reset();
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        BehaviourFixture::TearDown();
    }
    // The game and the emitters each hold a step of their own. Both are set together so that a
    // behaviour's clock and its stem's releases advance by the same amount.
    static void SetStep(float step)
    {
        ovGame::SetStepTime(step);
        spxParticleEmitterBase::SetTimeStep(step);
    }

    std::unique_ptr<ovParticleEmitterBehaviour_Projectile50mmSparks> m_shellSparks;
    std::unique_ptr<ovParticleEmitterBehaviour_SmallPlasmaExplosionSparks> m_smallSparks;
    std::unique_ptr<ovParticleEmitterBehaviour_VerySmallPlasmaExplosionSparks> m_verySmallSparks;

    // Each class with its Begin and the figures that set it apart.
    struct Kind
    {
        const char* name;
        // A borrowed pointer to the shared base class; the fixture's unique_ptr stays the owner.
        // The two plasma kinds derive from the 50 mm one.
        ovParticleEmitterBehaviour_Projectile50mmSparks* sparks;
        // Each entry carries its own starter, so the tests can call the right class's Begin
        // through the base type.
        void (*begin)(ovParticleEmitterBehaviour_Projectile50mmSparks&, ovParticleEmitterStem&, const mlVector3D&,
                      const mlVector3D&);
        int count;
        // The life, backdate and release time are in seconds and the rate is in sparks a second.
        // The loss is the share of velocity taken off per tick, not per second.
        float life, speed, radius, delta, rate, green, backdate, loss, releaseTime;
    };
    static void Begin50mm(ovParticleEmitterBehaviour_Projectile50mmSparks& b, ovParticleEmitterStem& s,
                          const mlVector3D& p, const mlVector3D& d)
    {
        b.Begin(s, p, d);
    }
    // The cast is valid only when b really is this class. Kinds pairs each starter with its
    // matching object, and a new row has to do the same.
    static void BeginSmall(ovParticleEmitterBehaviour_Projectile50mmSparks& b, ovParticleEmitterStem& s,
                           const mlVector3D& p, const mlVector3D& d)
    {
        static_cast<ovParticleEmitterBehaviour_SmallPlasmaExplosionSparks&>(b).Begin(s, p, d);
    }
    static void BeginVerySmall(ovParticleEmitterBehaviour_Projectile50mmSparks& b, ovParticleEmitterStem& s,
                               const mlVector3D& p, const mlVector3D& d)
    {
        static_cast<ovParticleEmitterBehaviour_VerySmallPlasmaExplosionSparks&>(b).Begin(s, p, d);
    }
    // The table is built on each call instead of being static, because its pointers are to
    // behaviours that SetUp makes anew for every test.
    std::vector<Kind> Kinds()
    {
        return {
            {"50mm", m_shellSparks.get(), &Begin50mm, 50, 0.4f, 3.0f, 0.02f, 0.0f, 150.0f, 1.0f, 0.1f, 0.05f, 0.1f},
            {"small plasma", m_smallSparks.get(), &BeginSmall, 300, 1.0f, 5.0f, 0.03f, -0.01f, 750.0f, 0.7f, 0.1f, 0.025f, 0.3f},
            {"very small plasma", m_verySmallSparks.get(), &BeginVerySmall, 100, 0.5f, 2.5f, 0.02f, -0.01f, 500.0f, 0.7f, 0.05f,
             0.025f, 0.15f},
        };
    }
};

} // namespace

TEST_F(ovImpactSparkBehavioursTest, BeginSettings)
{
    for (const Kind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        ovParticleEmitterStem& stem = Stem(*kind.sparks);
        // A leftover value is planted in the clock so that the zero checked after Begin proves it
        // was reset.
        kind.sparks->m_elapsed = 5.0f;
        kind.begin(*kind.sparks, stem, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.6f, 0.8f));
        EXPECT_EQ(stem.GetEnabledParticleCount(), kind.count);
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), kind.life);
        // The release velocity is the direction times the kind's speed. For the 50 mm sparks (0,
        // 0.6, 0.8) becomes 1.8 along y and 2.4 along z.
        EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().y, 0.6f * kind.speed);
        EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().z, 0.8f * kind.speed);
        EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
        EXPECT_EQ(stem.GetRadius(), kind.radius);
        EXPECT_EQ(stem.GetRadiusDelta(), kind.delta);
        EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), kind.rate);
        EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Streaks);
        EXPECT_EQ(stem.GetPosition().z, 3.0f);
        EXPECT_EQ(stem.GetColor().a, 1.0f);
        EXPECT_EQ(stem.GetColor().r, 1.0f);
        EXPECT_EQ(stem.GetColor().g, kind.green);
        EXPECT_EQ(stem.GetColor().b, 0.55f);
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_FadeToColor);
        EXPECT_EQ(TextureName(stem.GetTexture()), "atom");
        // A negative timer means that the release starts in the past, so the first update owes the
        // sparks of that time as well as its own.
        EXPECT_FLOAT_EQ(stem.GetReleaseTimer(), -kind.backdate);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_FALSE(stem.IsDisabled());
        EXPECT_EQ(kind.sparks->m_elapsed, 0.0f);
        EXPECT_EQ(kind.sparks->m_velocityLoss, kind.loss);
        kind.sparks->End();
    }
    // They fade to transparent blue.
    g_ovParticleColorFunction_FadeToColor_FinalColor = spColor(0.0f, 0.0f, 0.0f, 1.0f);
    // PreRender writes the final colour into a global that the fade function reads. The test first
    // fills it with opaque black, so the values checked below must come from this call.
    m_shellSparks->PreRender();
    const spColor& final = g_ovParticleColorFunction_FadeToColor_FinalColor;
    EXPECT_EQ(final.a, 0.0f);
    EXPECT_EQ(final.r, 0.2f);
    EXPECT_EQ(final.g, 0.2f);
    EXPECT_EQ(final.b, 1.0f);
}

TEST_F(ovImpactSparkBehavioursTest, TheFirstUpdateReleasesTheBackdatedSparksEachAdvancedSinceItsDueMoment)
{
    for (const Kind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        ovParticleEmitterStem& stem = Stem(*kind.sparks);
        kind.begin(*kind.sparks, stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
        // The backdate's sparks (15, 75, 25) and those of the step itself (5, 25, 16.7), all in one update.
        const int backdated = static_cast<int>(std::lround(kind.backdate * kind.rate));
        // At the first update the stem owes the backdated time plus one step, for the 50 mm sparks
        // 0.1 + 0.0333 seconds.
        const float due = kind.backdate + c_step;
        // The first spark is due at once, so the count rounds up: 20 for the 50 mm sparks, 100 for
        // the small and 42 for the very small, from 41.7. The 0.001 taken off keeps an exact 20
        // from turning into 21 through rounding.
        const int expected = static_cast<int>(std::ceil(due * kind.rate - 1e-3f));
        stem.Update();
        // The first letter of the name selects the kind: 5 for the 50 mm, s for the small and v
        // for the very small sparks. Renaming a row in Kinds would upset this choice.
        EXPECT_EQ(backdated, kind.name[0] == '5' ? 15 : kind.name[0] == 's' ? 75 : 25);
        EXPECT_NEAR(Alive(stem), expected, 1);
        EXPECT_GE(Alive(stem), backdated);
        // The k-th spark was due k intervals after the backdated start: it is older by the time since,
        // plus the step every live spark ticks.
        for (int k = 0; k < Alive(stem); ++k)
        {
            // For the first 50 mm spark this is 0.1333 + 0.0333 = 0.1667 seconds, an age of 0.417
            // of its 0.4 second life. Spark 19 was due 0.1267 seconds later and is only at 0.1.
            const float seconds = due - static_cast<float>(k) / kind.rate + c_step;
            EXPECT_NEAR(stem.GetParticleArray()[k].m_age, seconds / kind.life, 1e-4f) << k;
        }
        kind.sparks->End();
    }
}

TEST_F(ovImpactSparkBehavioursTest, ATickFallsUnderGravityAndLosesTheSameShareOfVelocityWhateverTheStep)
{
    for (const Kind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        ovParticleEmitterStem& stem = Stem(*kind.sparks);
        // Tick is called by hand below, but Begin has to run first because it sets the velocity
        // loss that Tick uses.
        kind.begin(*kind.sparks, stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
        // A still spark after one tick of 1/30 s.
        Particle p{0.0f, mlVector3DPacked(mlVector3D(1.0f, 2.0f, 3.0f)), mlVector3DPacked(mlVector3D(0, 0, 0)), 0u};
        kind.sparks->Tick(c_step, 0, 0, 1.0f / kind.life, &p);
        // This is 9.8 / 30 with no share taken off, so the loss applies to the velocity the spark
        // had before gravity is added.
        EXPECT_FLOAT_EQ(p.m_velocity.z, -0.3266667f);
        EXPECT_EQ(p.m_velocity.x, 0.0f);
        // The fall in one tick is half of gravity times the step squared, about 0.0054.
        EXPECT_FLOAT_EQ(p.m_position.z, 3.0f - 0.5f * 9.8f / 900.0f);
        EXPECT_EQ(p.m_position.x, 1.0f);
        EXPECT_FLOAT_EQ(p.m_age, c_step / kind.life);
        // A sideways spark keeps 1 - loss of its speed per tick, a long tick or a short one.
        for (float step : {1.0f / 30.0f, 1.0f / 60.0f, 0.5f})
        {
            Particle q{0.0f, mlVector3DPacked(mlVector3D(0, 0, 0)), mlVector3DPacked(mlVector3D(10.0f, -4.0f, 0)), 0u};
            kind.sparks->Tick(step, 0, 0, 1.0f / kind.life, &q);
            // With a loss of 0.05 the speed goes from 10 to 9.5 at each of the three steps. The
            // loss is not scaled by the step, so shorter steps slow a spark more in the same
            // stretch of time.
            EXPECT_FLOAT_EQ(q.m_velocity.x, 10.0f * (1.0f - kind.loss)) << step;
            EXPECT_FLOAT_EQ(q.m_velocity.y, -4.0f * (1.0f - kind.loss)) << step;
            // The move uses the speed from before the loss: at 1/30 second the spark travels
            // 0.333, not 0.317.
            EXPECT_FLOAT_EQ(q.m_position.x, 10.0f * step) << step;
        }
        kind.sparks->End();
    }
}

TEST_F(ovImpactSparkBehavioursTest, ReleaseStopsAtTheFirstUpdatePastTheReleaseTimeNotAtIt)
{
    for (const Kind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        // Two steps of half the release time reach it exactly.
        SetStep(kind.releaseTime / 2.0f);
        ovParticleEmitterStem& stem = Stem(*kind.sparks);
        kind.begin(*kind.sparks, stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
        stem.Update();
        EXPECT_TRUE(stem.IsReleaseEnabled());
        stem.Update();
        // Half the release time added twice gives it back exactly in floating point. The equality
        // must hold, or the next check would not be testing the boundary itself.
        ASSERT_EQ(kind.sparks->m_elapsed, kind.releaseTime);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        // The index is kept to show that the third update stops the release before letting out
        // another spark.
        const int index = stem.GetReleaseIndex();
        stem.Update();
        EXPECT_FALSE(stem.IsReleaseEnabled());
        EXPECT_EQ(stem.GetReleaseIndex(), index);
        // Then only ticking until the last spark dies, when the stem gives the behaviour up.
        for (int update = 0; update < 100 && kind.sparks->CheckActive(); ++update)
            stem.Update();
        // Nothing here calls End: once the last spark has died, the stem's own update must drop
        // the behaviour and become free. The limit of 100 updates keeps a failure from looping for
        // ever.
        EXPECT_FALSE(kind.sparks->CheckActive());
        EXPECT_FALSE(stem.InUse());
    }
}

TEST_F(ovImpactSparkBehavioursTest, ReleaseJitterDrawsZFirstAndStaysInItsCube)
{
    for (const Kind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        ovParticleEmitterStem& stem = Stem(*kind.sparks);
        kind.begin(*kind.sparks, stem, mlVector3D(1.0f, 1.0f, 1.0f), mlVector3D(1.0f, 0.0f, 0.0f));
        // These are half the widths of the velocity and position cubes. They are written here and
        // not in Kinds because no other test uses them.
        const float v = kind.name[0] == '5' ? 3.0f : kind.name[0] == 's' ? 7.0f : 3.5f;
        const float q = kind.name[0] == 'v' ? 0.05f : 0.1f;
        shRandomGenerator g = Copy();
        // Initialisers in one declaration run from left to right, so z is drawn before y and y
        // before x. Reordering the names would change which draw each one gets.
        const float vz = -v + 2 * v * R(g), vy = -v + 2 * v * R(g), vx = -v + 2 * v * R(g);
        const float qz = -q + 2 * q * R(g), qy = -q + 2 * q * R(g), qx = -q + 2 * q * R(g);
        Particle p{};
        kind.sparks->Release(p, nullptr, 0);
        // The direction is along x, so the kind's speed shows up there and the other two axes
        // carry jitter alone. For the small sparks x lies between -2 and 12.
        EXPECT_FLOAT_EQ(p.m_velocity.x, kind.speed + vx);
        EXPECT_FLOAT_EQ(p.m_velocity.y, vy);
        EXPECT_FLOAT_EQ(p.m_velocity.z, vz);
        EXPECT_FLOAT_EQ(p.m_position.x, 1.0f + qx);
        EXPECT_FLOAT_EQ(p.m_position.y, 1.0f + qy);
        EXPECT_FLOAT_EQ(p.m_position.z, 1.0f + qz);
        // Equal states prove that a release makes exactly six draws. An extra one would shift the
        // random numbers of everything that follows.
        EXPECT_EQ(State(), g.GetState());
        kind.sparks->End();
    }
}

TEST_F(ovImpactSparkBehavioursTest, TheVerySmallSparksFlashWhenASpriteIsFreeAndSparkWithoutOne)
{
    // The archive holds a single sprite and has to exist before Begin, which lends from it without
    // being handed it.
    ovSpriteArchive sprites(1);
    ovParticleEmitterBehaviour_VerySmallPlasmaExplosionSparks& sparks = *m_verySmallSparks;
    ovParticleEmitterStem& stem = Stem(sparks);
    sparks.Begin(stem, mlVector3D(4.0f, 5.0f, 6.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(sprites.IsLent(0));
    const ovSprite& flash = sprites.GetSprite(0);
    // The sprite points at the flash inside the sparks object, so that object has to stay alive
    // for as long as the sprite is lent.
    EXPECT_EQ(flash.GetBehaviour(), &sparks.m_flash);
    EXPECT_EQ(TextureName(flash.GetTexture()), "sparkscentre");
    EXPECT_FLOAT_EQ(flash.GetRadius(), 0.15f);
    EXPECT_EQ(flash.GetColor().a, 1.0f);
    EXPECT_EQ(flash.GetPosition().z, 6.0f);
    // The flash grows from 0.15 to 0.4 while its alpha goes from 1 to 0, over a quarter of a
    // second.
    EXPECT_EQ(sparks.m_flash.m_endRadius, 0.4f);
    EXPECT_EQ(sparks.m_flash.m_endColor.a, 0.0f);
    EXPECT_EQ(sparks.m_flash.m_duration, 0.25f);

    // The only sprite is lent: a second burst sparks all the same, without a flash.
    ovParticleEmitterBehaviour_VerySmallPlasmaExplosionSparks second;
    ovParticleEmitterStem& other = Stem(second);
    second.Begin(other, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    // A flash without a sprite is a normal outcome when none is free, and Begin must carry on with
    // the sparks.
    EXPECT_EQ(second.m_flash.GetSprite(), nullptr);
    other.Update();
    // The 25 are the backdated sparks, a lower bound that leaves out those due in the step itself.
    EXPECT_GE(Alive(other), 25);
    second.End();
    sparks.End();
    // The flash is ended separately from the sparks. It belongs to the fixture and outlives the
    // local archive, so it has to let go of its sprite while the archive still exists.
    sparks.m_flash.End();
}

TEST_F(ovImpactSparkBehavioursTest, TheTableBuildsEachSparkIdWithItsRequest)
{
    const struct
    {
        E::EventType id;
        // The smallest count a behaviour accepts and the count it asks for. They differ for the
        // two matrix rows, which can make do with half.
        int minimum, count;
    } rows[] = {
        {E::EventType_StreamerSplash, 20, 20},
        {E::EventType_Streamer, 40, 40},
        {E::EventType_RiduriFire, 20, 20},
        {E::EventType_InitialSparkySpray, 50, 50},
        {E::EventType_BigSparkySpray, 200, 200},
        {E::EventType_MatrixSparks, 200, 400},
        {E::EventType_SmallMatrixSparks, 100, 200},
        {E::EventType_Projectile50mmSparks, 50, 50},
        {E::EventType_VerySmallPlasmaExplosionSparks, 100, 100},
        {E::EventType_SmallPlasmaExplosionSparks, 300, 300},
        {E::EventType_MechSuperCannonSparks, 500, 500},
    };
    // The dependency manager starts first and takes a reservation of two for each id before the
    // events manager starts. The behaviours asked for below come from a manager started with those
    // reservations in place.
    ovDependancyManager::Startup();
    for (const auto& row : rows)
        ovDependancyManager::Instance()->ReserveEventEffects(row.id, 2);
    E::Startup();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(E::s_instance->GetClassName(row.id));
        EXPECT_NE(E::GetGameTable()[row.id].m_builder, nullptr);
        ovParticleEmitterBehaviour* behaviour = E::GetBehaviour(row.id);
        // This is an ASSERT because the request is read through the pointer straight afterwards.
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(behaviour->Request().m_minimumCount, row.minimum);
        EXPECT_EQ(behaviour->Request().m_wantedCount, row.count);
        EXPECT_EQ(behaviour->Request().m_type, ovParticleEmitterType_Standard);
    }
    // The managers shut down in the reverse of the order they started in.
    E::Shutdown();
    ovDependancyManager::Shutdown();
}
