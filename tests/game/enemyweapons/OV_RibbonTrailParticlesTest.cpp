// The ribbon trail particles' trails, their attached emitters and the vertices each render mode sends
// (recorded by a primitive device): fading alpha, sliding texture, nothing for short trails.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"

#include "game/enemyweapons/OV_RibbonTrailParticles.h"
#include "game/particles/behaviours/OV_ZazadiElectricityBehaviours.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ribbonTrailParticlesTest
{

// Covers what happens in Update and End. Nothing is drawn here; the render modes have their own
// fixture further down.
class ovRibbonTrailParticlesTest : public ovTest::BossEffectFixture
{
protected:
    // One particle moving along y at 3 a second from (0, -2, 1), active from Begin.
    void StartOne(ovRibbonTrailParticles& ribbons)
    {
        ribbons.Begin();
        auto& particle = ribbons.GetParticle(0);
        particle.m_active = true;
        particle.m_body.SetPosition(mlVector3D(0.0f, -2.0f, 1.0f));
        particle.m_body.SetVelocity(mlVector3D(0.0f, 3.0f, 0.0f));
    }
    // A bolt trail (a smoke trail) begun at the position, its clock moved on by the time.
    ovParticleEmitterBehaviour_ZazadiBoltTrail2& Trail(const mlVector3D& position, float clock)
    {
        auto& trail = Start<ovParticleEmitterBehaviour_ZazadiBoltTrail2>(
            E::EventType_ZazadiBoltTrail2, position, static_cast<spTexture*>(nullptr));
        // The clock is set directly instead of being stepped, so a test can choose the exact time
        // that the follow velocity is divided by.
        trail.m_time = clock;
        return trail;
    }
    // The vertices of every primitive the device was sent.
    static std::vector<spPrimitiveVertex> Sent(const ovTest::PrimitiveDevice& device)
    {
        std::vector<spPrimitiveVertex> all;
        for (const auto& primitive : device.m_primitives)
            all.insert(all.end(), primitive.vertices.begin(), primitive.vertices.end());
        return all;
    }
};

} // namespace ribbonTrailParticlesTest

using namespace ribbonTrailParticlesTest;

TEST_F(ovRibbonTrailParticlesTest, AfterTwentyStepsATrailHoldsItsFifteenNewestPositionsLaggingOneStep)
{
    ovRibbonTrailParticles ribbons(4);
    StartOne(ribbons);
    std::vector<mlVector3D> before;
    for (int i = 0; i < 20; ++i)
    {
        // Noted before the update, so before[i] is where the body stood when step i began. That is
        // also the position the trail takes in during that step.
        before.push_back(ribbons.GetParticle(0).m_body.GetPosition());
        ribbons.Update();
    }
    const auto& trail = ribbons.GetParticle(0).m_trail;
    // Of twenty positions the five oldest have been pushed out: trail[0] is before[5] and
    // trail[14] is before[19], one step behind the body.
    ASSERT_EQ(trail.GetCount(), 15);
    for (int j = 0; j < 15; ++j)
        EXPECT_EQ(trail[j].y, before[5 + j].y) << j;
    EXPECT_EQ(ribbons.GetFrameCounter(), 20);
    EXPECT_NEAR(ribbons.GetElapsed(), 20.0f * c_step, 1e-5f);
    // Inactive particles keep no trail.
    EXPECT_EQ(ribbons.GetParticle(1).m_trail.GetCount(), 0);
}

TEST_F(ovRibbonTrailParticlesTest, AnAttachedEmitterFollowsForOneUpdate)
{
    struct Case
    {
        const char* name;
        mlVector3D begun;
        bool stemGone;
        bool velocitySet;
    };
    // The first case gets a release velocity. An emitter begun exactly at the origin still gets
    // its new position and move time but keeps its old velocity, and one without a stem has
    // nothing to be set on.
    const Case cases[] = {
        {"followed", mlVector3D(0.0f, -2.5f, 1.0f), false, true},
        {"from the origin", mlVector3D(0.0f, 0.0f, 0.0f), false, false},
        {"stem gone", mlVector3D(0.0f, -2.5f, 1.0f), true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovRibbonTrailParticles ribbons(1);
        StartOne(ribbons);
        auto& trail = Trail(c.begun, 0.2f);
        // Fetched now, because the third case ends the trail before the update and the stem's
        // velocity is still read afterwards.
        ovParticleEmitterStem* stem = trail.GetStem();
        ASSERT_NE(stem, nullptr);
        // A value the update would not work out by itself, so finding 7 again means that the
        // velocity was left alone.
        stem->SetReleaseVelocity(mlVector3D(7.0f, 7.0f, 7.0f));
        if (c.stemGone)
            trail.End();
        ribbons.GetParticle(0).m_attachedEmitter = &trail;
        ribbons.Update();
        // Read after the update: the emitter is moved to where the body has got to, not to where
        // it was before the step.
        const mlVector3D p = ribbons.GetParticle(0).m_body.GetPosition();
        if (c.velocitySet)
        {
            // The way from where the emitter began to the body, divided by the emitter's clock of
            // 0.2 s and scaled by its own factor. The body starts 0.5 ahead in y and moves on, so
            // y comes out above 2.5 times the factor.
            const mlVector3D expected = (p - c.begun) * (1.0f / 0.2f) * trail.m_velocityFactor;
            EXPECT_NEAR(stem->GetReleaseVelocity().y, expected.y, 1e-4f);
            EXPECT_NEAR(stem->GetReleaseVelocity().x, 0.0f, 1e-6f);
        }
        else
        {
            EXPECT_EQ(stem->GetReleaseVelocity().x, 7.0f);
        }
        if (!c.stemGone)
        {
            EXPECT_EQ(trail.m_objectPosition.y, p.y);
            // The time of the move is the emitter's own clock, not the elapsed time of the
            // ribbons.
            EXPECT_EQ(trail.m_lastMoveTime, 0.2f);
        }
        // Dropped either way.
        EXPECT_EQ(ribbons.GetParticle(0).m_attachedEmitter, nullptr);
        trail.End();
    }
}

// End has to let go of emitters that no update has dropped yet, otherwise they would go on
// releasing after the ribbons are over.
TEST_F(ovRibbonTrailParticlesTest, EndStopsTheEmittersStillAttached)
{
    ovRibbonTrailParticles ribbons(2);
    StartOne(ribbons);
    auto& trail = Trail(mlVector3D(1.0f, 1.0f, 1.0f), 0.0f);
    ovParticleEmitterStem* stem = trail.GetStem();
    stem->SetReleaseVelocity(mlVector3D(1.0f, 2.0f, 3.0f));
    // Attached to the second particle, which was never made active: End has to go through all
    // particles and not just the active ones.
    ribbons.GetParticle(1).m_attachedEmitter = &trail;
    ribbons.End();
    EXPECT_FALSE(ribbons.IsActive());
    EXPECT_FALSE(stem->IsReleaseEnabled());
    EXPECT_EQ(stem->GetReleaseVelocity().z, 0.0f);
    EXPECT_EQ(ribbons.GetParticle(1).m_attachedEmitter, nullptr);
}

class ovRibbonTrailParticlesRenderTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        ovGame::SetStepTime(1.0f / 30.0f);
    }
    // Moves the first particle by 0.1 in y each step from -2, so after 20 steps it is at about 0
    // with a full trail of 15 points behind it.
    void Moving(ovRibbonTrailParticles& ribbons, int steps)
    {
        ribbons.Begin();
        auto& particle = ribbons.GetParticle(0);
        particle.m_active = true;
        particle.m_body.SetPosition(mlVector3D(0.0f, -2.0f, 1.0f));
        particle.m_body.SetVelocity(mlVector3D(0.0f, 3.0f, 0.0f));
        for (int i = 0; i < steps; ++i)
            ribbons.Update();
    }
};

TEST_F(ovRibbonTrailParticlesRenderTest, ShortTrailsAndUnknownModesDrawNothing)
{
    ovRibbonTrailParticles ribbons(1);
    struct Case
    {
        int mode;
        int steps;
    };
    // Modes 0 to 3 get a trail of a single point, too short to draw. Modes 4 and 7 get ten points,
    // so there only the unknown mode can be the reason for drawing nothing.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 10}, Case{7, 10}})
    {
        SCOPED_TRACE(c.mode);
        // One object runs through all the cases, so the one-step cases depend on Begin emptying
        // the trail left by the case before.
        Moving(ribbons, c.steps);
        ribbons.SetRenderMode(c.mode);
        BeginRender();
        // Cleared after BeginRender, so that only what Render itself sends is looked at.
        m_device->m_primitives.clear();
        m_device->m_recorder.m_sprites.clear();
        ribbons.Render();
        EndRender();
        EXPECT_TRUE(m_device->m_primitives.empty());
        EXPECT_TRUE(m_device->m_recorder.m_sprites.empty());
    }
}

TEST_F(ovRibbonTrailParticlesRenderTest, StripsFadeFromTheOldestPointAndSlideTheTextureByTheStep)
{
    struct Case
    {
        float step;
        int steps;
    };
    // A whole and a half texture step, a texture that stands still, and a trail not yet filled to
    // its 15 points.
    for (const Case c : {Case{1.0f, 20}, Case{0.5f, 20}, Case{0.0f, 20}, Case{1.0f, 5}})
    {
        SCOPED_TRACE(c.step);
        ovRibbonTrailParticles ribbons(1);
        Moving(ribbons, c.steps);
        ribbons.SetTextureStep(c.step);
        ribbons.SetColour(spColor(1.0f, 0.5f, 0.25f, 0.8f));
        m_device->m_primitives.clear();
        ribbons.Render();
        // Two crossed strips for the one particle; the checks below follow the first.
        ASSERT_EQ(m_device->m_primitives.size(), 2u);
        const int n = c.steps < 15 ? c.steps : 15;
        const auto& strip = m_device->m_primitives[0].vertices;
        // Two vertices for each trail point and two for the body: 32 with a full trail, 12 after
        // five steps.
        ASSERT_EQ(static_cast<int>(strip.size()), 2 * (n + 1));
        // The colour as alpha, red, green and blue, each times 255 and cut down: 0.8 gives 204,
        // 0.5 gives 127 and 0.25 gives 63.
        const uint32_t packed = 204u << 24 | 255u << 16 | 127u << 8 | 63u;
        // Whole texture repeats are taken off, which keeps v small as the frame count grows
        // without shifting the picture. With a step of 0.5 after 20 updates, floor(0.5 x 5) = 2
        // comes off, so v runs from 0.5 at the oldest point to 8 at the body.
        const float base = std::floor(c.step * static_cast<float>(c.steps - n));
        for (int j = 0; j < n; ++j)
        {
            // The alpha rises evenly from 0 at the oldest point: with n = 15, point 1 has 13.6,
            // cut to 13. The result is cut and compared exactly, so the order of the float
            // operations matters.
            const auto a =
                static_cast<uint32_t>(static_cast<float>(j) * (1.0f / static_cast<float>(n)) * 204.0f);
            EXPECT_EQ(strip[2 * j].colour, (packed & 0xFFFFFFu) | a << 24) << j;
            EXPECT_EQ(strip[2 * j].v, c.step * static_cast<float>(c.steps - (n - j)) - base) << j;
            EXPECT_EQ(strip[2 * j].u, 0.0f);
            EXPECT_EQ(strip[2 * j + 1].u, 1.0f);
        }
        EXPECT_EQ(strip[2 * n].colour, packed);
        EXPECT_EQ(strip[2 * n].v, c.step * static_cast<float>(c.steps) - base);
        // The last pair straddles the body's position.
        const mlVector3D p = ribbons.GetParticle(0).m_body.GetPosition();
        EXPECT_NEAR(0.5f * (strip[2 * n].y + strip[2 * n + 1].y), p.y, 1e-4f);
    }
}

TEST_F(ovRibbonTrailParticlesRenderTest, SpriteModesDrawThePointsThenTheMidpoints)
{
    struct Case
    {
        int mode;
        size_t sprites;
    };
    // Mode 1 draws the 15 trail points and the body. Mode 2 adds a midpoint in each of the 15 gaps
    // between them, which makes 31.
    for (const Case c : {Case{1, 16}, Case{2, 31}})
    {
        SCOPED_TRACE(c.mode);
        ovRibbonTrailParticles ribbons(1);
        Moving(ribbons, 20);
        ribbons.SetRenderMode(c.mode);
        ribbons.SetWidth(0.3f);
        m_device->m_recorder.m_sprites.clear();
        ribbons.Render();
        const auto& sprites = m_device->m_recorder.m_sprites;
        ASSERT_EQ(sprites.size(), c.sprites);
        const auto& trail = ribbons.GetParticle(0).m_trail;
        // In mode 2 the midpoints lie between the points in drawing order, so trail point j is
        // sprite 2j: trail[14] is sprite 28 and the body is sprite 30.
        const int stride = c.mode == 2 ? 2 : 1;
        EXPECT_EQ(sprites[0].y, trail[0].y);
        EXPECT_EQ(sprites[0].u, 0.3f);
        if (c.mode == 2)
        {
            EXPECT_NEAR(sprites[1].y, 0.5f * (trail[0].y + trail[1].y), 1e-5f);
        }
        EXPECT_EQ(sprites[static_cast<size_t>(stride * 14)].y, trail[14].y);
        EXPECT_EQ(sprites.back().y, ribbons.GetParticle(0).m_body.GetPosition().y);
        // White at full alpha: every channel halved in the native word.
        EXPECT_EQ(sprites.back().nativeColour, 0x7F7F7F7Fu);
        EXPECT_EQ(sprites[0].nativeColour >> 24, 0u);
    }
}

TEST_F(ovRibbonTrailParticlesRenderTest, TheScreenSpaceRibbonTakesTheTrailAndThePosition)
{
    ovRibbonTrailParticles ribbons(2);
    Moving(ribbons, 20);
    // A second particle with its own trail: one ribbon each.
    auto& second = ribbons.GetParticle(1);
    // Made active only after the updates in Moving, so its trail holds just the four points added
    // here.
    second.m_active = true;
    for (int j = 0; j < 4; ++j)
        second.m_trail.Add(mlVector3D(0.0f, 0.0f, static_cast<float>(j)));
    ribbons.SetRenderMode(3);
    ribbons.SetWidth(0.1f);
    BeginRender();
    m_device->m_primitives.clear();
    ribbons.Render();
    EndRender();
    ASSERT_EQ(m_device->m_primitives.size(), 2u);
    // 15 trail points and the body give 16 pairs; the second ribbon has 4 points and its body, so
    // 5 pairs.
    EXPECT_EQ(m_device->m_primitives[0].vertices.size(), 32u);
    EXPECT_EQ(m_device->m_primitives[1].vertices.size(), 10u);
    EXPECT_EQ(m_device->m_primitives[0].vertices[0].colour >> 24, 0u);
    // Vertex 30 opens the last pair, the one at the body, where nothing has faded.
    EXPECT_EQ(m_device->m_primitives[0].vertices[30].colour, 0xFFFFFFFFu);
}
