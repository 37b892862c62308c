// Small circle smoke and its gloopy kind: settings and pools, the quarter-second countdown (18
// particles over six updates and 9 backdated), the tint wave advancing per particle across puffs,
// the plane's axes for any normal, the release speed in the plane, the drag and lift, and the gloopy
// footstep's colour and second texture.

#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include "support/UT_Geometry.h"

#include <cmath>
#include <cstdlib>

namespace smallCircleSmokeBehavioursTest
{

using E = ovGraphicsEventsManager;
using Smoke = ovParticleEmitterBehaviour_SmallCircleSmoke;
using Gloopy = ovParticleEmitterBehaviour_GloopySmallCircleSmoke;
using Particle = ovParticleEmitterBehaviour::ParticleBase;

// Runs the small circle smoke and its gloopy kind on stems from a small pool and compares the stem
// and its particles with values worked out here. Begin sets up the stem and the countdown, updates
// of the stem count it down and release particles, Release gives a particle its velocity and tint,
// and Tick moves it. Random results are predicted by replaying a copy of the generator taken just
// before the call. A behaviour needs its stem before Begin, and End closes that use.
class ovParticleEmitterBehaviour_SmallCircleSmokeTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // The 50 slots match the count the behaviour requests. A puff makes at most 28 releases,
        // so on a fresh stem none of its particles is overwritten before the tests read it.
        static const ovEmitterStemDistribution c_stems[] = {{50, 2, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    }
    void TearDown() override
    {
        // The step time is shared state that the low step rate test changes. Restoring it here
        // keeps the change out of later tests, even if a test ends early.
        ovGame::SetStepTime(c_step);
        BehaviourFixture::TearDown();
    }
    // The tint of the k-th release: each colour channel times 0.5 to 1 along a wave of 50 releases.
    static uint32_t Tint(const spColor& colour, int k)
    {
        // One full cosine turn per 50 releases: release 0 sits at the crest (w = 1), release 25 at
        // the trough (w = -1), and release 50 is back at the crest.
        const float w = std::cos(mlAngleNormalise(static_cast<float>(k % 50) * (c_mlTwoPi / 50.0f)));
        // Maps the wave from -1..1 to 0.5..1. For a channel of 1.0, release 0 gives 255, while
        // release 25 gives 127.5, which the integer cast cuts to 127.
        const float f = 0.5f + 0.5f * (1.0f + w) * 0.5f;
        const auto byte = [f](float c) { return static_cast<uint32_t>(static_cast<int32_t>(255.0f * c * f)) & 0xFFu; };
        // The colour's own alpha plays no part in the tint: the top byte is full whatever the
        // stem's transparency.
        return 0xFF000000u | byte(colour.r) << 16 | byte(colour.g) << 8 | byte(colour.b);
    }
    static void ExpectTint(uint32_t user, uint32_t expected)
    {
        // Alpha is compared exactly because no wave is applied to it.
        EXPECT_EQ(user >> 24, 255u);
        for (int shift : {0, 8, 16})
        {
            // Channels are cut to whole numbers, so a tiny float difference in the cosine can land
            // on either side of a step; hence the allowance of 1.
            EXPECT_LE(std::abs(static_cast<int>(user >> shift & 0xFFu) - static_cast<int>(expected >> shift & 0xFFu)),
                      1)
                << std::hex << user << " " << expected;
        }
    }
};

} // namespace smallCircleSmokeBehavioursTest

using namespace smallCircleSmokeBehavioursTest;

TEST_F(ovParticleEmitterBehaviour_SmallCircleSmokeTest, SettingsAndTheGamePools)
{
    ovDependancyManager::Startup();
    // Reserved before the manager starts; the pool size of 2 checked below is this count.
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_GloopySmallCircleSmoke, 2);
    E::Startup();
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_SmallCircleSmoke),
                 "ovParticleEmitterBehaviour_SmallCircleSmoke");
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_GloopySmallCircleSmoke),
                 "ovParticleEmitterBehaviour_GloopySmallCircleSmoke");
    // 20 by the game's default counts.
    EXPECT_EQ(E::GetPoolSize(E::EventType_SmallCircleSmoke), 20);
    EXPECT_EQ(E::GetPoolSize(E::EventType_GloopySmallCircleSmoke), 2);
    auto* smoke = static_cast<Smoke*>(E::GetBehaviour(E::EventType_SmallCircleSmoke));
    auto* gloopy = static_cast<Gloopy*>(E::GetBehaviour(E::EventType_GloopySmallCircleSmoke));
    ASSERT_TRUE(smoke != nullptr && gloopy != nullptr);
    EXPECT_EQ(TextureName(gloopy->m_gloopTexture), "dottyparticle2");
    // The gloopy kind is looked at through its base, so both must show the same request, first
    // texture and wave step before any Begin.
    for (const Smoke* s : {smoke, static_cast<Smoke*>(gloopy)})
    {
        EXPECT_EQ(s->Request().m_minimumCount, 50);
        EXPECT_EQ(s->Request().m_wantedCount, 50);
        EXPECT_EQ(TextureName(s->m_texture), "swirl");
        // As constructed the wave has a period of 100 releases; Begin shortens it to the 50
        // checked further down.
        EXPECT_FLOAT_EQ(s->m_wave.m_step, c_mlTwoPi / 100.0f);
    }

    ovParticleEmitterStem& stem = Stem(*smoke);
    smoke->Begin(stem, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    // At 30 steps a second, a rate of 90 means three releases per update.
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 90.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 1.0f);
    EXPECT_EQ(mlVector3D(stem.GetReleaseVelocity()).Magnitude(), 0.0f);
    EXPECT_EQ(stem.GetRadius(), 0.125f);
    EXPECT_EQ(stem.GetRadiusDelta(), 0.375f);
    EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
    EXPECT_EQ(stem.GetColor().a, 0.75f);
    EXPECT_EQ(stem.GetColor().r + stem.GetColor().g + stem.GetColor().b, 3.0f);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_UsePadFadeParabola);
    EXPECT_EQ(TextureName(stem.GetTexture()), "swirl");
    // The negative timer is the backdate: 0.1 s at 90 a second makes 9 releases already due when
    // the first update comes.
    EXPECT_FLOAT_EQ(stem.GetReleaseTimer(), -0.1f);
    EXPECT_EQ(stem.GetPosition().z, 3.0f);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    EXPECT_FALSE(stem.IsDisabled());
    // A quarter of a second at 30 steps a second is 7.5, cut to 7. The seventh update takes the
    // countdown to 0 and releases nothing, which leaves six releasing updates.
    EXPECT_EQ(smoke->m_framesLeft, 7);
    EXPECT_FLOAT_EQ(smoke->m_wave.m_step, c_mlTwoPi / 50.0f);
    EXPECT_EQ(smoke->m_wave.m_phase, 0.0f);
    smoke->End();
    E::Shutdown();
    ovDependancyManager::Shutdown();
}

TEST_F(ovParticleEmitterBehaviour_SmallCircleSmokeTest, AQuarterSecondCountdownAndATintWaveAdvancingPerParticle)
{
    Smoke smoke;
    ovParticleEmitterStem& stem = Stem(smoke);
    smoke.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    const spColor colour(1.0f, 0.5f, 0.25f, 0.75f);
    // Set after Begin, so the tint must come from the stem's colour at the time of release. Three
    // different channel values also make a swapped channel show.
    stem.SetColor(colour);
    int released = 0;
    for (int update = 1; update <= 7; ++update)
    {
        SCOPED_TRACE(update);
        // The difference in release index counts the releases of one update; with fewer than 50 in
        // total the index can't wrap in this loop.
        const int before = stem.GetReleaseIndex();
        stem.Update();
        const int now = stem.GetReleaseIndex() - before;
        // The backdate's 9 come with the first update's 3 (the release timer's float sum lets a 13th
        // fall due at the very end of that update); none once the countdown reaches 0.
        if (update == 1)
        {
            EXPECT_TRUE(now == 12 || now == 13) << now;
        }
        else
        {
            EXPECT_EQ(now, update < 7 ? 3 : 0);
        }
        released += now;
        EXPECT_EQ(stem.IsReleaseEnabled(), update < 7);
        // The wave counts releases, not updates.
        EXPECT_EQ(smoke.m_wave.m_phase, static_cast<float>(released));
    }
    EXPECT_TRUE(released == 27 || released == 28) << released;
    // Slots were filled in order from 0, so slot k holds the k-th release and its tint.
    for (int k = 0; k < released; ++k)
        ExpectTint(stem.GetParticleArray()[k].m_user, Tint(colour, k));

    // Over several puffs of one behaviour the wave keeps its period of 50 releases.
    stem.EnableRelease(true);
    Particle p{};
    uint32_t first[50] = {};
    // Counting goes on from the releases already made, because the behaviour's wave carries on
    // from there. Starting again at 0 would compare with the wrong part of the wave.
    for (int k = released; k < 160; ++k)
    {
        smoke.Release(p, nullptr, 0);
        ExpectTint(p.m_user, Tint(colour, k));
        if (k >= 50 && k < 100)
            first[k - 50] = p.m_user;
        else if (k >= 100 && k < 150)
        {
            // Compares releases exactly one period apart, such as 50 with 100, without going
            // through the expected formula.
            EXPECT_LE(std::abs(static_cast<int>(p.m_user & 0xFFFFu) - static_cast<int>(first[k - 100] & 0xFFFFu)),
                      1);
        }
    }
    smoke.End();
}

TEST_F(ovParticleEmitterBehaviour_SmallCircleSmokeTest, AtLowStepRatesTheCountdownStillStops)
{
    // trunc(0.25 x 3) = 0: the first update stops the release instead of never.
    ovGame::SetStepTime(1.0f / 3.0f);
    // Begun after the step time is changed, since Begin turns the quarter second into a number of
    // updates at the current rate.
    Smoke smoke;
    ovParticleEmitterStem& stem = Stem(smoke);
    smoke.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(smoke.m_framesLeft, 0);
    stem.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    smoke.End();
}

TEST_F(ovParticleEmitterBehaviour_SmallCircleSmokeTest, ParticlesLeaveInTheSurfacePlaneAtTheirSpeed)
{
    // All four have unit length. The two along x matter because a cross product with the x axis
    // would vanish there, and the last is aligned with no axis.
    const mlVector3D normals[] = {mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(1.0f, 0.0f, 0.0f),
                                  mlVector3D(-1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.6f, 0.8f)};
    for (const mlVector3D& normal : normals)
    {
        SCOPED_TRACE(::testing::Message() << normal.x << " " << normal.y << " " << normal.z);
        Smoke smoke;
        ovParticleEmitterStem& stem = Stem(smoke);
        smoke.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), normal);
        // Two unit axes, square to the normal and to each other, even along x.
        const mlVector3D& u = smoke.m_axisU;
        const mlVector3D& v = smoke.m_axisV;
        EXPECT_NEAR(u.Magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(v.Magnitude(), 1.0f, 1e-5f);
        // The product of two vectors here is their dot product, so 0 means square to each other.
        EXPECT_NEAR((u * normal), 0.0f, 1e-5f);
        EXPECT_NEAR((v * normal), 0.0f, 1e-5f);
        EXPECT_NEAR((u * v), 0.0f, 1e-5f);
        for (int i = 0; i < 40; ++i)
        {
            // Copied before Release, so the three draws below are the ones Release will use. Their
            // order counts: the first weighs the second axis, the second the first axis, the third
            // sets the speed.
            shRandomGenerator g = Copy();
            const float a = -1.0f + 2.0f * R(g);
            const float b = -1.0f + 2.0f * R(g);
            const float s = 2.5f + 0.1f * R(g);
            // Draws of 0.5, 0.75 and 0.5 give a = 0, b = 0.5 and s = 2.55: the particle leaves
            // along the first axis at 2.55, since normalising removes the length of the drawn
            // pair.
            mlVector3D d = u * b + v * a;
            d.Normalise();
            Particle p{};
            smoke.Release(p, nullptr, 0);
            const mlVector3D velocity(p.m_velocity);
            EXPECT_NEAR(velocity.Magnitude(), s, 1e-4f);
            EXPECT_GE(velocity.Magnitude(), 2.5f - 1e-4f);
            EXPECT_LE(velocity.Magnitude(), 2.6f + 1e-4f);
            EXPECT_NEAR((velocity * normal), 0.0f, 1e-4f);
            EXPECT_NEAR(velocity.x, d.x * s, 1e-4f);
            EXPECT_NEAR(velocity.y, d.y * s, 1e-4f);
        }
        // Ends this use before the next normal asks for a stem; the pool holds two and the loop
        // makes four requests.
        smoke.End();
    }
}

TEST_F(ovParticleEmitterBehaviour_SmallCircleSmokeTest, DragStopsTheSpreadWhileTheLiftRaisesIt)
{
    Smoke smoke;
    Particle p{};
    // Neither stem nor Begin is needed: this motion depends on the particle and the step alone.
    // The rest of the particle starts at zero.
    p.m_velocity = mlVector3DPacked(mlVector3D(2.55f, 0.0f, 0.0f));
    smoke.Tick(c_step, 0, 0, 1.0f, &p);
    const float dt = c_step;
    // Drag takes 3 times the speed per second: with a step of 1/30 the speed falls by a tenth,
    // from 2.55 to 2.295.
    EXPECT_FLOAT_EQ(p.m_velocity.x, 2.55f * (1.0f - 3.0f * dt));
    EXPECT_FLOAT_EQ(p.m_velocity.z, 0.8f * dt);
    // The position uses the speed before the tick plus half the acceleration times the step
    // squared: 0.085 - 0.00425 = 0.08075.
    EXPECT_FLOAT_EQ(p.m_position.x, 2.55f * dt - 0.5f * 3.0f * 2.55f * dt * dt);
    EXPECT_FLOAT_EQ(p.m_position.z, 0.5f * 0.8f * dt * dt);
    for (int tick = 1; tick < 30; ++tick)
        smoke.Tick(dt, 0, 0, 1.0f, &p);
    // After its second: 0.9^30 of the speed left, rising towards 0.8 / 3.
    EXPECT_NEAR(p.m_velocity.x, 2.55f * std::pow(0.9f, 30.0f), 1e-4f);
    // The limit of 0.8 / 3, about 0.267, is the speed at which drag cancels the lift.
    EXPECT_NEAR(p.m_velocity.z, 0.8f / 3.0f * (1.0f - std::pow(0.9f, 30.0f)), 1e-4f);
    EXPECT_GT(p.m_position.z, 0.1f);
    // Under this drag the whole outward path can't exceed the starting speed over the drag, 0.85.
    EXPECT_LT(p.m_position.x, 2.55f / 3.0f);
    EXPECT_NEAR(p.m_age, 1.0f, 1e-4f);
}

TEST_F(ovParticleEmitterBehaviour_SmallCircleSmokeTest, AGloopyFootstepTakesItsColourAndSecondTexture)
{
    Gloopy gloopy;
    EXPECT_EQ(TextureName(gloopy.m_gloopTexture), "dottyparticle2");
    // The texture is already set by construction, before any Begin. The search matches part of a
    // recorded lookup, so folder and extension don't matter.
    bool fromEffects = false;
    for (const std::string& lookup : m_archive.m_lookups)
        fromEffects = fromEffects || lookup.find("dottyparticle2") != std::string::npos;
    EXPECT_TRUE(fromEffects);
    ovParticleEmitterStem& stem = Stem(gloopy);
    // The colour is packed as alpha, red, green, blue: 0x80, 0xFF, 0x40, 0x20 are 128, 255, 64 and
    // 32.
    gloopy.BeginFootstep(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f), 0x80FF4020u);
    EXPECT_EQ(stem.GetTexture(), gloopy.m_gloopTexture);
    // The footstep's alpha replaces the 0.75 of a plain puff.
    EXPECT_FLOAT_EQ(stem.GetColor().a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(stem.GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(stem.GetColor().g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(stem.GetColor().b, 32.0f / 255.0f);
    EXPECT_EQ(gloopy.m_framesLeft, 7);
    stem.Update();
    // The first particle at the wave's peak: the footstep's own colour.
    ExpectTint(stem.GetParticleArray()[0].m_user, 0xFFFF4020u);
    gloopy.End();
}
