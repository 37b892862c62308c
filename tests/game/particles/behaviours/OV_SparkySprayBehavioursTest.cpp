// Initial and big sparky sprays: their Begin settings with every spark put in at once and release off
// at the first update with nothing released, the launch velocity and its bounds, the initial spray's
// tick, its glows with and without free sprites, the oldest sparks overwritten past the stem's
// capacity, and Occur.

#include "game/particles/behaviours/OV_SparkySprayBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include "support/ML_Scalar.h"

#include <cmath>
#include <optional>
#include <vector>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using E = ovGraphicsEventsManager;

// Holds both spray behaviours in optionals, because fixture members are constructed before SetUp
// runs and the behaviours need what the base SetUp prepares. Tests call Begin on a stem, then step
// the stem or call the behaviour directly, and compare the random generator's state to follow its
// draws.
class ovSparkySprayBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // Built once the texture source is there, as the pools are.
        m_initial.emplace();
        m_big.emplace();
    }
    void TearDown() override
    {
        // Destroyed ahead of the base TearDown, the reverse of SetUp, so that neither behaviour
        // outlives the things it was built on.
        m_initial.reset();
        m_big.reset();
        BehaviourFixture::TearDown();
    }

    std::optional<ovParticleEmitterBehaviour_InitialSparkySpray> m_initial;
    std::optional<ovParticleEmitterBehaviour_BigSparkySpray> m_big;
};

} // namespace

TEST_F(ovSparkySprayBehavioursTest, BeginPutsEverySparkInAndTheFirstUpdateStopsRelease)
{
    ovParticleEmitterStem& initial = Stem(*m_initial);
    m_initial->Begin(initial, mlVector3D(1.0f, 2.0f, 3.0f), spColor(1.0f, 0.5f, 0.25f, 1.0f));
    ovParticleEmitterStem& big = Stem(*m_big);
    m_big->Begin(big, mlVector3D(1.0f, 2.0f, 3.0f), spColor(1.0f, 0.5f, 0.25f, 1.0f));
    // The stem and framesLeft are references, so each row reads the live values after Update and
    // not copies taken when the table was built.
    const struct
    {
        const char* name;
        ovParticleEmitterStem& stem;
        const int32_t& framesLeft;
        int count;
        // Releases per second, life in seconds and spark radius; a life of 0.4 s means an age rate
        // of 1 / 0.4 = 2.5.
        float rate, life, radius;
    } rows[] = {{"initial", initial, m_initial->m_framesLeft, 50, 240.0f, 0.4f, 0.12f},
                {"big", big, m_big->m_framesLeft, 200, 60.0f, 1.0f, 0.02f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.stem.GetEnabledParticleCount(), row.count);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetReleaseInterval(), row.rate);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetAgeRate(), row.life);
        EXPECT_EQ(row.stem.GetReleaseVelocity().MagnitudeSquared(), 0.0f);
        EXPECT_EQ(row.stem.GetRadius(), row.radius);
        EXPECT_EQ(row.stem.GetRadiusDelta(), -row.radius);
        EXPECT_EQ(row.stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Streaks);
        EXPECT_EQ(row.stem.GetColor().g, 0.5f);
        EXPECT_EQ(row.stem.GetPixelBlend(), 10);
        EXPECT_EQ(row.stem.GetColorFunction(), &ovParticleColorFunction_FadeComplementParabola);
        EXPECT_EQ(TextureName(row.stem.GetTexture()), "spark");
        EXPECT_EQ(row.stem.GetReleaseTimer(), 0.0f);
        EXPECT_TRUE(row.stem.IsReleaseEnabled());
        EXPECT_FALSE(row.stem.IsDisabled());
        EXPECT_EQ(row.framesLeft, 1);
        // Every spark there at once, at the position, age 0.
        EXPECT_EQ(Alive(row.stem), row.count);
        // The index has gone round to 0 again: 50 sparks in 50 places, or 200 in 200.
        EXPECT_EQ(row.stem.GetReleaseIndex(), 0);
        for (int i = 0; i < row.count; ++i)
        {
            EXPECT_EQ(row.stem.GetParticleArray()[i].m_age, 0.0f);
            EXPECT_EQ(row.stem.GetParticleArray()[i].m_position.z, 3.0f);
            EXPECT_EQ(row.stem.GetParticleArray()[i].m_user, 0u);
        }
        // The first update switches release off before the emitter's step: no draws, nothing released.
        const uint32_t before = State();
        // A release draws a launch velocity, so an unchanged generator state and an unmoved index
        // together show that this update released nothing.
        row.stem.Update();
        EXPECT_FALSE(row.stem.IsReleaseEnabled());
        EXPECT_EQ(State(), before);
        EXPECT_EQ(row.stem.GetReleaseIndex(), 0);
        EXPECT_EQ(Alive(row.stem), row.count);
    }
    // Then they die together: 0.4 s and 1 s.
    for (int update = 0; update < 12; ++update)
        initial.Update();
    // Counting the update in the loop over the rows, the initial spray has had 13 at 30 a second,
    // or 0.43 s, past its 0.4 s. The big one has had a single update, since nothing has stepped
    // its stem meanwhile.
    EXPECT_FALSE(m_initial->CheckActive());
    EXPECT_TRUE(m_big->CheckActive());
    for (int update = 0; update < 40; ++update)
        big.Update();
    EXPECT_FALSE(m_big->CheckActive());
}

// Replays the draws on a copy of the generator in the order the method makes them: speed, angle,
// then the kick's z, y and x. With every draw at 0.5 the initial spray would get a speed of 35 + 5
// * 0.5 = 37.5 at angle pi and no kick.
TEST_F(ovSparkySprayBehavioursTest, LaunchVelocitiesAreHorizontalRingsPlusAKickWithinBounds)
{
    const struct
    {
        const char* name;
        bool initial;
        float base, spread, kick;
    } rows[] = {{"initial", true, 35.0f, 5.0f, 30.0f}, {"big", false, 3.0f, 2.0f, 2.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        for (int n = 0; n < 200; ++n)
        {
            shRandomGenerator g = Copy();
            const float speed = row.base + row.spread * R(g);
            const float angle = c_mlTwoPi * R(g);
            // Declarators are evaluated left to right, so z is drawn first; passing the three
            // draws as arguments of one call would leave their order open.
            const float kz = -row.kick + 2 * row.kick * R(g), ky = -row.kick + 2 * row.kick * R(g),
                        kx = -row.kick + 2 * row.kick * R(g);
            const mlVector3D v = row.initial ? m_initial->InitialParticleVelocity() : m_big->InitialParticleVelocity();
            EXPECT_EQ(State(), g.GetState());
            EXPECT_NEAR(v.x, speed * std::cos(angle) + kx, 0.02f);
            EXPECT_NEAR(v.y, speed * std::sin(angle) + ky, 0.02f);
            // Exact, unlike x and y, because z is the kick alone with no sine or cosine in it.
            EXPECT_EQ(v.z, kz);
            EXPECT_LE(std::abs(v.z), row.kick);
            EXPECT_GE(speed, row.base);
            EXPECT_LE(speed, row.base + row.spread);
        }
    }
    // The release (only if release were switched on again) takes a fresh launch velocity.
    ovParticleEmitterStem& stem = Stem(*m_big);
    m_big->Begin(stem, mlVector3D(0, 0, 0), spColor(1, 1, 1, 1));
    Particle p{};
    const uint32_t before = State();
    m_big->Release(p, nullptr, 0);
    EXPECT_NE(State(), before);
    EXPECT_GT(mlVector3D(p.m_velocity).MagnitudeSquared(), 0.0f);
    m_big->End();
}

TEST_F(ovSparkySprayBehavioursTest, TheInitialSprayTravelsAtThirtyPercentAndLosesAFifthEachTick)
{
    Particle p{0.0f, mlVector3DPacked(mlVector3D(1, 1, 1)), mlVector3DPacked(mlVector3D(30.0f, -10.0f, 5.0f)), 0u};
    // Two step lengths show that travel scales with the step while the velocity loss does not. For
    // x: 1 + 0.3 * 30 / 30 = 1.3 with velocity 24, then 1.3 + 0.3 * 24 / 60 = 1.42 with velocity
    // 19.2.
    for (float step : {1.0f / 30.0f, 1.0f / 60.0f})
    {
        // Copied before Tick changes p; the move uses the velocity from before the loss.
        const mlVector3D position(p.m_position), velocity(p.m_velocity);
        m_initial->Tick(step, 0, 0, 2.5f, &p);
        EXPECT_FLOAT_EQ(p.m_position.x, position.x + 0.3f * velocity.x * step);
        EXPECT_FLOAT_EQ(p.m_position.z, position.z + 0.3f * velocity.z * step);
        EXPECT_FLOAT_EQ(p.m_velocity.x, 0.8f * velocity.x);
        EXPECT_FLOAT_EQ(p.m_velocity.y, 0.8f * velocity.y);
    }
    EXPECT_FLOAT_EQ(p.m_age, 2.5f * (1.0f / 30.0f + 1.0f / 60.0f));
}

TEST_F(ovSparkySprayBehavioursTest, TheGlowsTakeFreeSpritesAndTheSparksFlyWithoutThem)
{
    const struct
    {
        const char* name;
        int sprites;
        bool glow, bigGlow;
    } rows[] = {{"two free", 2, true, true}, {"one free", 1, true, false}, {"none free", 0, false, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A fresh archive for each row sets how many sprites are free. Begin serves m_glow first,
        // so with one free the big glow goes without.
        ovSpriteArchive sprites(row.sprites);
        ovParticleEmitterStem& stem = Stem(*m_initial);
        m_initial->Begin(stem, mlVector3D(1.0f, 2.0f, 3.0f), spColor(1, 1, 1, 1));
        EXPECT_EQ(Alive(stem), 50);
        EXPECT_EQ(m_initial->m_glow.GetSprite() != nullptr, row.glow);
        EXPECT_EQ(m_initial->m_bigGlow.GetSprite() != nullptr, row.bigGlow);
        if (const ovSprite* glow = m_initial->m_glow.GetSprite())
        {
            EXPECT_EQ(glow->GetRadius(), 1.0f);
            EXPECT_EQ(glow->GetColor().b, 1.0f);
            EXPECT_EQ(glow->GetPixelBlend(), 10);
            EXPECT_EQ(glow->GetPosition().z, 3.0f);
            EXPECT_EQ(TextureName(glow->GetTexture()), "particle");
            EXPECT_EQ(m_initial->m_glow.m_framesLeft, 7);
        }
        if (const ovSprite* big = m_initial->m_bigGlow.GetSprite())
        {
            EXPECT_EQ(big->GetRadius(), 2.5f);
            EXPECT_EQ(big->GetColor().a, 1.0f);
            // White passed to Begin comes out as 1/16, 1/16 and 1/8 here, all exact in binary, so
            // plain equality works.
            EXPECT_EQ(big->GetColor().r, 0.0625f);
            EXPECT_EQ(big->GetColor().g, 0.0625f);
            EXPECT_EQ(big->GetColor().b, 0.125f);
            EXPECT_EQ(TextureName(big->GetTexture()), "particle");
            EXPECT_EQ(m_initial->m_bigGlow.m_framesLeft, 7);
        }
        m_initial->End();
        // Each glow is ended separately, while the archive its sprite came from still exists; the
        // archive goes at the end of this pass.
        m_initial->m_glow.End();
        m_initial->m_bigGlow.End();
    }
}

TEST_F(ovSparkySprayBehavioursTest, MoreSparksThanTheStemHoldsOverwriteTheOldest)
{
    // The launch velocities of this seed, in order.
    std::vector<mlVector3D> launched;
    const uint32_t start = State();
    for (int i = 0; i < 200; ++i)
        launched.push_back(m_big->InitialParticleVelocity());
    // Rewinds the generator to where the list above began, so Begin draws the same 200 velocities.
    m_random.Seed(start);
    // A stem of 50: the 200 sparks go round it four times and the last 50 stay.
    ovParticleEmitterStem stem(50);
    stem.Initialise(ovParticleEmitterRequest{50, 50, ovParticleEmitterType_Standard});
    m_big->Begin(stem, mlVector3D(0, 0, 0), spColor(1, 1, 1, 1));
    EXPECT_EQ(stem.GetReleaseIndex(), 0);
    for (int i = 0; i < 50; ++i)
    {
        // Place i was written by launches i, 50 + i, 100 + i and 150 + i, and the last one stays:
        // place 0 holds launch 150, place 49 launch 199.
        EXPECT_EQ(stem.GetParticleArray()[i].m_velocity.x, launched[150 + i].x) << i;
        EXPECT_EQ(stem.GetParticleArray()[i].m_velocity.z, launched[150 + i].z) << i;
    }
    // The stem is local while the behaviour lives until TearDown, so the behaviour is ended before
    // its stem is destroyed.
    m_big->End();
}

TEST_F(ovSparkySprayBehavioursTest, OccurStartsASprayWhenAPooledBehaviourAndAStemAreFree)
{
    // Nothing is reserved or started yet, so Occur finds no behaviour and has to leave every stem
    // alone.
    ovParticleEmitterBehaviour_InitialSparkySpray::Occur(mlVector3D(0, 0, 0), spColor(1, 1, 1, 1));
    ovParticleEmitterBehaviour_BigSparkySpray::Occur(mlVector3D(0, 0, 0), spColor(1, 1, 1, 1));
    for (int i = 0; i < m_stems->GetStemCount(0); ++i)
        EXPECT_FALSE(m_stems->GetStem(0, i)->InUse());

    ovDependancyManager::Startup();
    // Reservations come before E::Startup, and just one of each event, so the pointers fetched
    // below are the behaviours that Occur will use.
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_InitialSparkySpray, 1);
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_BigSparkySpray, 1);
    E::Startup();
    auto* initial =
        static_cast<ovParticleEmitterBehaviour_InitialSparkySpray*>(E::GetBehaviour(E::EventType_InitialSparkySpray));
    auto* big = static_cast<ovParticleEmitterBehaviour_BigSparkySpray*>(E::GetBehaviour(E::EventType_BigSparkySpray));
    ASSERT_NE(initial, nullptr);
    ASSERT_NE(big, nullptr);
    ovParticleEmitterBehaviour_InitialSparkySpray::Occur(mlVector3D(1, 2, 3), spColor(1, 0, 0, 1));
    ovParticleEmitterBehaviour_BigSparkySpray::Occur(mlVector3D(4, 5, 6), spColor(0, 1, 0, 1));
    ASSERT_TRUE(initial->CheckActive());
    ASSERT_TRUE(big->CheckActive());
    EXPECT_EQ(Alive(*initial->GetStem()), 50);
    EXPECT_EQ(initial->GetStem()->GetColor().r, 1.0f);
    EXPECT_EQ(Alive(*big->GetStem()), 200);
    EXPECT_EQ(big->GetStem()->GetPosition().x, 4.0f);
    E::Shutdown();
    ovDependancyManager::Shutdown();
}
