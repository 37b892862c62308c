// Dust from the ceiling: its settings through Occur, 24 updates of release, the jitter of each particle,
// and the motion: sideways speed growing by 65% a second, a fall that slows but never turns upwards.

#include "game/particles/behaviours/OV_DustFromCeilingBehaviour.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>

namespace dustFromCeilingBehaviourTest
{

using E = ovGraphicsEventsManager;
using Dust = ovParticleEmitterBehaviour_DustFromCeiling;
using Particle = ovParticleEmitterBehaviour::ParticleBase;

// The base fixture is extended with a stem archive, because one test starts the dust through
// Occur, which is handed a position and no stem.
class ovParticleEmitterBehaviour_DustFromCeilingTest : public ovTest::BehaviourFixture
{
protected:
    // The base is set up first, then the archive with a single stem of 60 particles, the same
    // number that the dust requests.
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        static const ovEmitterStemDistribution c_stems[] = {{60, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    }
    // Ticks one particle through its 6 s of life at 30 ticks a second.
    static Particle Fall(Dust& dust, const mlVector3D& velocity, float& lowestFall, float& highestFall)
    {
        Particle p{};
        p.m_velocity = mlVector3DPacked(velocity);
        // Both extremes start from the initial speed. If the fall ever got faster the lowest would
        // drop below it, which the caller checks for.
        lowestFall = highestFall = velocity.z;
        for (int tick = 0; tick < 180; ++tick)
        {
            // An age rate of one sixth adds 1/180 a tick, so the age reaches 1 on the last of the
            // 180 ticks.
            dust.Tick(c_step, 0, 0, 1.0f / 6.0f, &p);
            lowestFall = std::fmin(lowestFall, p.m_velocity.z);
            highestFall = std::fmax(highestFall, p.m_velocity.z);
        }
        return p;
    }
};

} // namespace dustFromCeilingBehaviourTest

using namespace dustFromCeilingBehaviourTest;

// This follows the whole path of the effect: reserved, fetched by its event type, started by
// Occur, then updated until its release ends. The two managers are shut down in the reverse order
// of their startup.
TEST_F(ovParticleEmitterBehaviour_DustFromCeilingTest, OccurSettingsAndTwentyFourUpdatesOfRelease)
{
    ovDependancyManager::Startup();
    // One instance is reserved, and that makes the second Occur below find nothing free.
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_DustFromCeiling, 1);
    E::Startup();
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_DustFromCeiling),
                 "ovParticleEmitterBehaviour_DustFromCeiling");
    auto* dust = static_cast<Dust*>(E::GetBehaviour(E::EventType_DustFromCeiling));
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->Request().m_minimumCount, 60);
    EXPECT_EQ(dust->Request().m_wantedCount, 60);
    EXPECT_EQ(dust->m_framesLeft, 0);
    // The copy is taken before Occur and repeats its draws in the order z, y, x. The fall lies
    // between -5 and -4, and the sideways speeds within 0.1 of zero.
    shRandomGenerator g = Copy();
    const float z = -5.0f + R(g);
    const float y = -0.1f + 0.2f * R(g);
    const float x = -0.1f + 0.2f * R(g);
    Dust::Occur(mlVector3D(4.0f, 5.0f, 6.0f));
    ASSERT_TRUE(dust->CheckActive());
    // Equal states show that starting the dust uses these three draws and no more, so a draw added
    // to Occur or Begin fails here.
    EXPECT_EQ(State(), g.GetState());
    ovParticleEmitterStem& stem = *dust->GetStem();
    EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().x, x);
    EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().y, y);
    EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().z, z);
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 10.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 6.0f);
    EXPECT_EQ(stem.GetRadius(), 0.75f);
    EXPECT_EQ(stem.GetRadiusDelta(), 1.5f);
    EXPECT_EQ(stem.GetColor().a, 0.25f);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeAlpha);
    EXPECT_EQ(TextureName(stem.GetTexture()), "swirl");
    // A timer that starts 0.2 s behind is worth two particles at 10 a second.
    EXPECT_FLOAT_EQ(stem.GetReleaseTimer(), -0.2f);
    EXPECT_EQ(stem.GetPosition().z, 6.0f);
    EXPECT_FALSE(stem.IsDisabled());
    // The count includes the update that stops the release, so 25 gives 24 updates that still
    // release.
    EXPECT_EQ(dust->m_framesLeft, 25);
    // A second Occur finds the pool busy.
    Dust::Occur(mlVector3D(0.0f, 0.0f, 0.0f));
    // An unchanged height shows that the second Occur did not restart the running dust at its new
    // position.
    EXPECT_EQ(stem.GetPosition().z, 6.0f);

    for (int update = 1; update < 25; ++update)
    {
        stem.Update();
        EXPECT_TRUE(stem.IsReleaseEnabled()) << update;
    }
    // 0.2 s backdated and 24 updates at 10 a second: about a second of release.
    const int released = Alive(stem);
    // The 0.2 s head start and 24 updates of 1/30 s add up to 1.0 s, or ten particles. The tenth
    // falls right on the boundary, where rounding may leave it out.
    EXPECT_GE(released, 9);
    EXPECT_LE(released, 10);
    stem.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    // One more update must add nothing. With a life of 6 s no particle has expired either, so the
    // count has to stay the same.
    stem.Update();
    EXPECT_EQ(Alive(stem), released);
    E::Shutdown();
    ovDependancyManager::Shutdown();
}

// The box reaches 0.45 from the stem's position along each axis. The offsets are predicted from a
// copy of the generator, again in the order z, y, x.
TEST_F(ovParticleEmitterBehaviour_DustFromCeilingTest, EachParticleStartsWithinItsBox)
{
    Dust dust;
    ovParticleEmitterStem& stem = Stem(dust);
    dust.Begin(stem, mlVector3D(1.0f, 1.0f, 10.0f));
    for (int i = 0; i < 50; ++i)
    {
        shRandomGenerator g = Copy();
        const float z = -0.45f + 0.9f * R(g);
        const float y = -0.45f + 0.9f * R(g);
        const float x = -0.45f + 0.9f * R(g);
        Particle p{};
        dust.Release(p, nullptr, 0);
        EXPECT_FLOAT_EQ(p.m_position.x, 1.0f + x);
        EXPECT_FLOAT_EQ(p.m_position.y, 1.0f + y);
        EXPECT_FLOAT_EQ(p.m_position.z, 10.0f + z);
        // The jitter applies to the position; the vertical speed is the stem's own.
        EXPECT_EQ(p.m_velocity.z, stem.GetReleaseVelocity().z);
    }
}

// Tick is run here on a bare particle, without a stem or a Begin, so the motion is tested apart
// from the release.
TEST_F(ovParticleEmitterBehaviour_DustFromCeilingTest, SidewaysSpeedGrowsAndTheFallSlowsWithoutTurning)
{
    Dust dust;
    // The growth compounds per tick: a factor of 1 + 0.65/30 over 180 ticks is about 47.4, which
    // takes 0.1 to 4.74. Growing continuously it would be about 4.94, outside the tolerance.
    const struct
    {
        const char* name;
        mlVector3D velocity;
        float sideways; // after 6 s
    } rows[] = {
        {"0.1 along x", mlVector3D(0.1f, 0.0f, -4.5f), 0.1f * std::pow(1.0f + 0.65f / 30.0f, 180.0f)},
        {"0.1 along -y", mlVector3D(0.0f, -0.1f, -5.0f), 0.1f * std::pow(1.0f + 0.65f / 30.0f, 180.0f)},
        {"none", mlVector3D(0.0f, 0.0f, -4.0f), 0.0f},
        {"slow fall", mlVector3D(0.0f, 0.0f, -0.01f), 0.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        float lowest = 0.0f, highest = 0.0f;
        const Particle p = Fall(dust, row.velocity, lowest, highest);
        // The length of the sideways velocity serves the rows along x and along -y alike.
        const float sideways = std::hypot(p.m_velocity.x, p.m_velocity.y);
        EXPECT_NEAR(sideways, row.sideways, 1e-3f);
        // Growth by a factor leaves zero at zero, so dust without sideways speed must stay exactly
        // on its vertical line.
        if (row.sideways == 0.0f)
        {
            EXPECT_EQ(p.m_position.x, 0.0f);
            EXPECT_EQ(p.m_position.y, 0.0f);
        }
        else
        {
            EXPECT_NEAR(sideways, 4.7f, 0.05f);
        }
        // Falling all along, ever slower.
        EXPECT_LT(highest, 0.0f);
        EXPECT_EQ(lowest, row.velocity.z);
        // The fall is multiplied by 1 - 0.55/30 a tick, which leaves about 3.6% after 180 ticks:
        // -4.5 becomes about -0.16. A positive factor cannot change the sign, so even the slow
        // fall of -0.01 does not turn upwards.
        EXPECT_NEAR(p.m_velocity.z, row.velocity.z * std::pow(1.0f - 0.55f / 30.0f, 180.0f), 1e-4f);
        EXPECT_LT(p.m_position.z, 0.0f);
        EXPECT_NEAR(p.m_age, 1.0f, 1e-4f);
    }
}
