// Streamers and their splashes: the splash's Begin, kick and countdown; the streamer following its
// body, the splash of a bounce along the surface (none when the pool is empty or busy or no stem is
// free; a still one for a bounce straight into the surface), its fade kept in [0, 1] and its countdown
// from 0 or below. The streamer has no starter: the tests bind it and launch its body themselves.

#include "game/particles/behaviours/OV_StreamerBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using E = ovGraphicsEventsManager;

class ovStreamerBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        ovDependancyManager::Startup();
    }
    void TearDown() override
    {
        E::Shutdown();
        ovDependancyManager::Shutdown();
        BehaviourFixture::TearDown();
    }
    // The splash pool of that length.
    static void Splashes(int count)
    {
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_StreamerSplash, count);
        E::Startup();
    }
    // The point moved onto the plane, then 0.01 above it.
    static mlVector3D JustAbove(const mlVector3D& point, const mlVector4D& plane = mlVector4D(0.0f, 0.0f, 1.0f, 0.0f))
    {
        const mlVector3D n(plane.x, plane.y, plane.z);
        return point - n * (n * point - plane.w - 0.01f);
    }
    // The streamer bound, its body at the position with the velocity over the plane.
    ovParticleEmitterStem& Launch(const mlVector3D& position, const mlVector3D& velocity,
                                  const mlVector4D& plane = mlVector4D(0.0f, 0.0f, 1.0f, 0.0f))
    {
        ovParticleEmitterStem& stem = Stem(m_streamer);
        m_streamer.Begin(stem);
        // No gravity and full restitution: a body just above its plane bounces in the next update
        // with its velocity reflected.
        m_streamer.m_bounce.InitialiseBounceParticle(plane, 0.0f, 1.0f);
        m_streamer.m_bounce.SetPosition(position);
        m_streamer.m_bounce.SetVelocity(velocity);
        m_streamer.m_framesLeft = 10;
        return stem;
    }

    ovParticleEmitterBehaviour_Streamer m_streamer;
};

} // namespace

TEST_F(ovStreamerBehavioursTest, ASplashThrowsDropletsFromThePointForAThirdOfASecondOfUpdates)
{
    ovParticleEmitterBehaviour_StreamerSplash splash;
    ovParticleEmitterStem& stem = Stem(splash);
    splash.Begin(stem, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(1.5f, 0.0f, 0.0f));
    EXPECT_EQ(stem.GetEnabledParticleCount(), 20);
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 600.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 0.3f);
    EXPECT_EQ(stem.GetReleaseVelocity().x, 1.5f);
    EXPECT_EQ(stem.GetRadius(), 0.03f);
    EXPECT_EQ(stem.GetRadiusDelta(), 0.05f);
    EXPECT_EQ(stem.GetRadiusFunction(), &spxParticleEmitterBase::RadiusFunction_LinearGrowth);
    EXPECT_EQ(stem.GetPosition().z, 3.0f);
    EXPECT_EQ(stem.GetColor().a, 1.0f);
    EXPECT_EQ(stem.GetColor().r, 0.4f);
    EXPECT_EQ(stem.GetColor().g, 0.25f);
    EXPECT_EQ(stem.GetColor().b, 0.05f);
    EXPECT_EQ(stem.GetPixelBlend(), 4);
    EXPECT_EQ(TextureName(stem.GetTexture()), "swirl");
    EXPECT_EQ(stem.GetColorFunction(), &spxParticleEmitterBase::ColorFunction_FadeToBlack);
    EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    EXPECT_FALSE(stem.IsDisabled());
    EXPECT_EQ(splash.m_framesLeft, 9);

    // The kick: up 0 to 1 (the first draw), then -0.55 to 0.55 in y and x.
    shRandomGenerator g = Copy();
    const float up = R(g), y = -0.55f + 1.1f * R(g), x = -0.55f + 1.1f * R(g);
    Particle p{};
    splash.Release(p, nullptr, 0);
    EXPECT_FLOAT_EQ(p.m_velocity.x, 1.5f + x);
    EXPECT_FLOAT_EQ(p.m_velocity.y, y);
    EXPECT_FLOAT_EQ(p.m_velocity.z, up);
    EXPECT_EQ(State(), g.GetState());

    // Eight updates release; the ninth stops release.
    for (int update = 0; update < 8; ++update)
        stem.Update();
    EXPECT_TRUE(stem.IsReleaseEnabled());
    stem.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    splash.End();
}

TEST_F(ovStreamerBehavioursTest, ABounceStartsASplashAlongTheSurfaceHalfAsFastAgain)
{
    const float s = std::sqrt(0.5f);
    const struct
    {
        const char* name;
        mlVector3D velocity;
        mlVector4D plane;
        mlVector3D splash;
    } rows[] = {
        {"glancing", mlVector3D(2.0f, 1.0f, -4.0f), mlVector4D(0, 0, 1, 0), mlVector3D(3.0f, 1.5f, 0.0f)},
        // Straight into the surface: the droplets only get their kick.
        {"head on", mlVector3D(0.0f, 0.0f, -5.0f), mlVector4D(0, 0, 1, 0), mlVector3D(0.0f, 0.0f, 0.0f)},
        {"into a wall", mlVector3D(-3.0f, 0.0f, 2.0f), mlVector4D(s, 0, s, 0), mlVector3D(-3.75f, 0.0f, 3.75f)},
    };
    Splashes(3);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ovParticleEmitterStem& stem = Launch(JustAbove(mlVector3D(1.0f, 2.0f, 3.0f), row.plane), row.velocity, row.plane);
        auto* splash =
            static_cast<ovParticleEmitterBehaviour_StreamerSplash*>(E::GetBehaviour(E::EventType_StreamerSplash));
        ASSERT_NE(splash, nullptr);
        m_streamer.Update();
        ASSERT_TRUE(splash->CheckActive());
        const ovParticleEmitterStem& drops = *splash->GetStem();
        // The body has moved one step; the splash starts where it is now.
        const mlVector3D& at = m_streamer.m_bounce.GetPosition();
        const mlVector3D& v = m_streamer.m_bounce.GetVelocity();
        EXPECT_EQ(drops.GetPosition().x, at.x);
        EXPECT_EQ(drops.GetPosition().z, at.z);
        const mlVector3D n(row.plane.x, row.plane.y, row.plane.z);
        const mlVector3D expected = (v - n * (v * n)) * 1.5f;
        EXPECT_NEAR(drops.GetReleaseVelocity().x, expected.x, 1e-5f);
        EXPECT_NEAR(drops.GetReleaseVelocity().y, expected.y, 1e-5f);
        EXPECT_NEAR(drops.GetReleaseVelocity().z, expected.z, 1e-5f);
        // Only the body's fall changes it from the launch's figures.
        EXPECT_NEAR(drops.GetReleaseVelocity().x, row.splash.x, 0.5f);
        EXPECT_NEAR(drops.GetReleaseVelocity().y, row.splash.y, 0.5f);
        // The streamer follows its body.
        EXPECT_EQ(stem.GetPosition().x, at.x);
        EXPECT_EQ(stem.GetPosition().z, at.z);
        m_streamer.End();
    }
}

TEST_F(ovStreamerBehavioursTest, ABounceStraightIntoTheSurfaceGivesAStillSplash)
{
    Splashes(1);
    // The step's fall keeps the velocity along the normal.
    Launch(JustAbove(mlVector3D(0.0f, 0.0f, 1.0f)), mlVector3D(0.0f, 0.0f, -5.0f));
    m_streamer.Update();
    auto* splash = static_cast<ovParticleEmitterBehaviour_StreamerSplash*>(E::GetBehaviour(E::EventType_StreamerSplash));
    EXPECT_EQ(splash, nullptr);
    ovParticleEmitterStem* drops = nullptr;
    for (int i = 0; i < m_stems->GetStemCount(0); ++i)
        if (m_stems->GetStem(0, i)->InUse() && m_stems->GetStem(0, i) != m_streamer.GetStem())
            drops = m_stems->GetStem(0, i);
    ASSERT_NE(drops, nullptr);
    EXPECT_EQ(drops->GetReleaseVelocity().x, 0.0f);
    EXPECT_EQ(drops->GetReleaseVelocity().y, 0.0f);
    EXPECT_EQ(drops->GetReleaseVelocity().z, 0.0f);
    m_streamer.End();
}

TEST_F(ovStreamerBehavioursTest, ABounceWithoutAFreeSplashOrStemStartsNothingElseChanges)
{
    const struct
    {
        const char* name;
        int pool;
        bool busy;
        bool stemsTaken;
    } rows[] = {{"no pool", 0, false, false}, {"pool busy", 1, true, false}, {"no stem", 1, false, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Splashes(row.pool);
        ovParticleEmitterStem& stem = Launch(JustAbove(mlVector3D(1.0f, 2.0f, 3.0f)), mlVector3D(2.0f, 0.0f, -1.0f));
        if (row.busy)
        {
            auto* splash =
                static_cast<ovParticleEmitterBehaviour_StreamerSplash*>(E::GetBehaviour(E::EventType_StreamerSplash));
            ASSERT_NE(splash, nullptr);
            splash->Begin(Stem(*splash), mlVector3D(0, 0, 0), mlVector3D(0, 0, 0));
        }
        // Every stem that could carry a splash lent out.
        std::vector<std::unique_ptr<ovParticleEmitterBehaviour_StreamerSplash>> holders;
        if (row.stemsTaken)
        {
            const ovParticleEmitterRequest request = ovParticleEmitterBehaviour_StreamerSplash().Request();
            while (ovParticleEmitterStem* free = m_stems->FindStem(request))
            {
                holders.push_back(std::make_unique<ovParticleEmitterBehaviour_StreamerSplash>());
                holders.back()->Begin(*free, mlVector3D(0, 0, 0), mlVector3D(0, 0, 0));
            }
            ASSERT_FALSE(holders.empty());
        }
        int inUse = 0;
        for (int i = 0; i < m_stems->GetStemCount(0); ++i)
            inUse += m_stems->GetStem(0, i)->InUse() ? 1 : 0;
        const uint32_t before = State();
        m_streamer.Update();
        int after = 0;
        for (int i = 0; i < m_stems->GetStemCount(0); ++i)
            after += m_stems->GetStem(0, i)->InUse() ? 1 : 0;
        EXPECT_EQ(after, inUse);
        EXPECT_EQ(State(), before);
        // The streamer's own update goes on.
        EXPECT_EQ(stem.GetPosition().x, m_streamer.m_bounce.GetPosition().x);
        EXPECT_EQ(m_streamer.m_framesLeft, 9);
        holders.clear();
        m_streamer.End();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        ovDependancyManager::Startup();
    }
}

TEST_F(ovStreamerBehavioursTest, TheFadeStaysWithinZeroAndOneAndScalesTheStreamerColour)
{
    const struct
    {
        float fade, expected;
    } rows[] = {{1.0f, 1.0f}, {0.98f, 1.0f}, {0.5f, 0.55f}, {-3.0f, 0.0f}, {0.0f, 0.05f}};
    Splashes(0);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.fade);
        ovParticleEmitterStem& stem = Launch(mlVector3D(0, 0, 5), mlVector3D(0, 0, 0));
        m_streamer.m_bounce.SetBounced(false);
        m_streamer.m_fade = row.fade;
        m_streamer.Update();
        EXPECT_FLOAT_EQ(m_streamer.m_fade, row.expected);
        EXPECT_FLOAT_EQ(stem.GetColor().a, row.expected);
        EXPECT_FLOAT_EQ(stem.GetColor().r, 0.75f * row.expected);
        EXPECT_FLOAT_EQ(stem.GetColor().g, 0.45f * row.expected);
        EXPECT_FLOAT_EQ(stem.GetColor().b, 0.45f * row.expected);
        m_streamer.End();
    }
}

TEST_F(ovStreamerBehavioursTest, ACountdownFromZeroOrBelowStopsReleaseAtOnce)
{
    Splashes(0);
    for (int start : {0, -5, 1, 2})
    {
        SCOPED_TRACE(start);
        ovParticleEmitterStem& stem = Launch(mlVector3D(0, 0, 5), mlVector3D(0, 0, 0));
        m_streamer.m_bounce.SetBounced(false);
        m_streamer.m_framesLeft = start;
        stem.EnableRelease(true);
        m_streamer.Update();
        EXPECT_EQ(stem.IsReleaseEnabled(), start > 1);
        m_streamer.End();
    }
}
