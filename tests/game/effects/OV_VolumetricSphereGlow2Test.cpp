// The streak ball and its explosion on the recording device, the camera at (-50, 0, 0) looking along
// +x: the shared directions, which streaks draw and where, the jitter and the scroll, and the
// explosion's colour curve, end and two flashes on a small sprite pool.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_Sprite.h"
#include "game/effects/OV_VolumetricSphereGlow2.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

// An eighth of a second is exact in binary, so the ages summed from it carry no rounding: 20 steps
// give exactly 2.5 s. The tests that look at the last active step depend on this.
constexpr float c_glowStep = 0.125f;

// Feeds the noise from the shared random instance, the same stream the explosion's start draws
// from, so a test that predicts draws must copy the generator's state after the noise has started.
uint32_t GlowNoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

// A streak is a quad with vertices 0 and 2 at its root and 1 and 3 at its tip. The midpoint of
// such a pair lies on the streak's centre line, whichever way the width is turned towards the
// camera.
mlVector3D Mid(const spPrimitiveVertex& a, const spPrimitiveVertex& b)
{
    return mlVector3D(0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z));
}

class ovVolumetricSphereGlow2Test : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        utNoise::Startup(&GlowNoiseDraw);
        // The step time is static state of ovGame and the tests change it, so it is kept here and
        // put back in TearDown.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_glowStep);
        BeginRender();
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        // Undone in reverse order of SetUp: the noise goes before the base fixture it was started
        // on.
        utNoise::Shutdown();
        PrimitiveFixture::TearDown();
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovVolumetricSphereGlow2Test, SixHundredDirectionsAreSharedWhileAnyGlowLives)
{
    EXPECT_EQ(ovVolumetricSphereGlow2::GetDirections(), nullptr);
    {
        // Held by pointer so that it can be destroyed while the second glow still lives.
        auto first = std::make_unique<ovVolumetricSphereGlow2>();
        const ovVolumetricSphereGlow2::Vertex* directions = ovVolumetricSphereGlow2::GetDirections();
        ASSERT_NE(directions, nullptr);
        ASSERT_EQ(ovVolumetricSphereGlow2::GetDirectionCount(), 600);
        ovVolumetricSphereGlow2 second;
        EXPECT_EQ(ovVolumetricSphereGlow2::GetDirections(), directions);
        EXPECT_EQ(ovVolumetricSphereGlow2::GetInstanceCount(), 2);
        // The glow that caused the table to be built goes first. The same pointer must remain,
        // which ties the table's life to the instance count and not to its first user.
        first.reset();
        EXPECT_EQ(ovVolumetricSphereGlow2::GetDirections(), directions);

        float largestY = -1.0f;
        float smallestY = 1.0f;
        for (int i = 0; i < 600; ++i)
        {
            const ovVolumetricSphereGlow2::Vertex& v = directions[i];
            EXPECT_NEAR(v.m_direction.Magnitude(), 1.0f, 1e-5f) << i;
            // The limits follow from dividing angles by a full turn: a rise of at most a quarter
            // turn either way gives 0.25, a bearing of at most half a turn gives 0.5.
            EXPECT_LE(std::fabs(v.m_u), 0.25f + 1e-6f);
            EXPECT_LE(std::fabs(v.m_v), 0.5f + 1e-6f);
            // Six faces of 10 by 10 make the 600, and the first hundred are the +x face. Dividing
            // y by x undoes the normalising and gives back the grid coordinate on the cube: -1,
            // -0.8 and so on up to -1 + 9 × 0.2 = 0.8.
            if (i < 100)
            {
                EXPECT_GT(v.m_direction.x, 0.0f);
                largestY = std::max(largestY, v.m_direction.y / v.m_direction.x);
                smallestY = std::min(smallestY, v.m_direction.y / v.m_direction.x);
            }
        }
        // The grid of a face runs from -1 to 0.8: one side reaches the cube's edge, the other not.
        EXPECT_NEAR(smallestY, -1.0f, 1e-5f);
        EXPECT_NEAR(largestY, 0.8f, 1e-5f);
        // The noise coordinates of a direction: its rise and its bearing, over a turn.
        const mlVector3D& d = directions[0].m_direction;
        EXPECT_NEAR(directions[0].m_v, std::atan2(d.y, d.x) / 6.2831853f, 1e-5f);
    }
    EXPECT_EQ(ovVolumetricSphereGlow2::GetDirections(), nullptr);
    EXPECT_EQ(ovVolumetricSphereGlow2::GetDirectionCount(), 0);
}

TEST_F(ovVolumetricSphereGlow2Test, StreaksRunFromTheInnerRadiusOutByTheNoiseEveryStrideth)
{
    ovVolumetricSphereGlow2 glow;
    glow.SetCentre(mlVector3D(0.0f, 0.0f, 5.0f));
    glow.SetInnerRadius(2.0f);
    glow.SetStreakLength(4.0f);
    glow.SetColour(spColor(1.0f, 0.5f, 0.0f, 0.5f));
    const struct
    {
        // The streak count is 600 over the stride, rounded up: stride 7 takes directions 0, 7, ...
        // 595, which is 86. A stride of 0 must act as 1.
        int stride;
        size_t streaks;
    } cases[] = {{1, 600}, {2, 300}, {7, 86}, {0, 600}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stride);
        // The device adds each draw to its list, so without clearing, a case would count the
        // streaks of the cases before it.
        m_device->m_primitives.clear();
        glow.SetStride(c.stride);
        glow.Render();
        ASSERT_EQ(m_device->m_primitives.size(), c.streaks);
        const int stride = c.stride > 0 ? c.stride : 1;
        for (size_t i = 0; i < c.streaks; ++i)
        {
            const std::vector<spPrimitiveVertex>& v = m_device->m_primitives[i].vertices;
            ASSERT_EQ(v.size(), 4u);
            const mlVector3D root = Mid(v[0], v[2]) - glow.GetCentre();
            const mlVector3D tip = Mid(v[1], v[3]) - glow.GetCentre();
            // Jitter 0: the root on the inner sphere along the direction.
            const mlVector3D& d =
                ovVolumetricSphereGlow2::GetDirections()[i * static_cast<size_t>(stride)].m_direction;
            EXPECT_NEAR((root - d * 2.0f).Magnitude(), 0.0f, 1e-4f) << i;
            const float reach = tip.Magnitude();
            // The noise may add between nothing and the full streak length to the inner radius,
            // hence 2 to 2 + 4 = 6.
            EXPECT_GE(reach, 2.0f - 1e-4f);
            EXPECT_LE(reach, 6.0f + 1e-4f);
            // Packed as alpha, red, green, blue with the fraction cut off: 0.5 × 255 = 127.5
            // becomes 0x7F, not 0x80.
            EXPECT_EQ(v[0].colour, 0x7FFF7F00u);
            // Vertices 0 and 1 lie on one long edge, 2 and 3 on the other, so this distance is the
            // streak's width, which stays 0.7 whatever the stride.
            EXPECT_NEAR((Mid(v[0], v[1]) - Mid(v[2], v[3])).Magnitude(), 0.7f, 1e-4f);
        }
    }
}

TEST_F(ovVolumetricSphereGlow2Test, TheJitterIsTheSameEveryFrameAndTheNoiseScrollsATenthAnUpdate)
{
    ovVolumetricSphereGlow2 glow;
    glow.SetInnerRadius(1.0f);
    glow.SetStreakLength(2.0f);
    glow.SetJitter(0.3f);
    glow.Render();
    // A copy, since the device's own list is cleared before the second draw. No update comes
    // between the two, so the positions must match exactly, without a tolerance.
    const auto first = m_device->m_primitives;
    m_device->m_primitives.clear();
    glow.Render();
    ASSERT_EQ(m_device->m_primitives.size(), first.size());
    int moved = 0;
    for (size_t i = 0; i < first.size(); ++i)
    {
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ(m_device->m_primitives[i].vertices[k].x, first[i].vertices[k].x);
            EXPECT_EQ(m_device->m_primitives[i].vertices[k].z, first[i].vertices[k].z);
        }
        const mlVector3D root = Mid(first[i].vertices[0], first[i].vertices[2]);
        // With an inner radius of 1 and no centre set, the root without jitter would be the
        // direction itself. Some offsets may come out tiny, so the test asks for over 500 of 600
        // and not for all.
        moved += (root - ovVolumetricSphereGlow2::GetDirections()[i].m_direction).Magnitude() > 1e-3f ? 1 : 0;
    }
    EXPECT_GT(moved, 500);

    for (float step : {1.0f / 30.0f, 0.5f})
    {
        // Two very different step times must give the same scroll, which shows that it moves per
        // update and not per second.
        ovGame::SetStepTime(step);
        const mlVector2D before = glow.GetNoiseScroll();
        glow.Update();
        EXPECT_EQ(glow.GetNoiseScroll().x, before.x);
        EXPECT_FLOAT_EQ(glow.GetNoiseScroll().y, before.y + 0.1f);
    }
    // A scrolled field changes the streaks' lengths.
    m_device->m_primitives.clear();
    glow.Render();
    int changed = 0;
    for (size_t i = 0; i < first.size(); ++i)
    {
        const float before = Mid(first[i].vertices[1], first[i].vertices[3]).Magnitude();
        const float now =
            Mid(m_device->m_primitives[i].vertices[1], m_device->m_primitives[i].vertices[3]).Magnitude();
        changed += std::fabs(now - before) > 1e-4f ? 1 : 0;
    }
    EXPECT_GT(changed, 300);
}

TEST_F(ovVolumetricSphereGlow2Test, TheExplosionRisesToItsPeakAtAQuarterAndEndsAfterTwoAndAHalfSeconds)
{
    ovVolumetricSphereGlowExplosion explosion;
    // Stride and jitter get values that Begin must overwrite with 1 and 0, so that an explosion
    // used again keeps nothing of its earlier settings.
    explosion.SetStride(3);
    explosion.SetJitter(0.5f);
    // The state is copied before Begin so that the copy can replay its draws. They must be taken
    // in the same order, y before x.
    shRandomGenerator expected(m_random.GetGenerator().GetState());
    explosion.Begin(mlVector3D(1.0f, 2.0f, 3.0f), 2.0f);
    ASSERT_TRUE(explosion.IsActive());
    EXPECT_EQ(explosion.GetStride(), 1);
    EXPECT_EQ(explosion.GetJitter(), 0.0f);
    EXPECT_EQ(explosion.GetInnerRadius(), 0.05f);
    EXPECT_EQ(explosion.GetStreakLength(), 3.0f);
    EXPECT_EQ(explosion.GetScale(), 2.0f);
    const float y = -1.0f + 2.0f * (shRandom::s_reciprocalMax * static_cast<float>(expected.Get()));
    const float x = -1.0f + 2.0f * (shRandom::s_reciprocalMax * static_cast<float>(expected.Get()));
    EXPECT_FLOAT_EQ(explosion.GetNoiseScroll().y, y);
    EXPECT_FLOAT_EQ(explosion.GetNoiseScroll().x, x);

    // Colour (red, green, blue, alpha), streak length and inner radius at ages of whole steps.
    const struct
    {
        // Up to step 5 (0.625 s) the colour moves linearly, then by the square of the remaining
        // fraction. At step 14 that is (1.75 - 0.625) / 1.875 = 0.6, squared 0.36: red 0.5 + 0.5 ×
        // 0.36 = 0.68, alpha 0.2 × 0.64 = 0.128. Length and inner radius are linear throughout: 5
        // + 15 × 0.7 = 15.5 and 5 - 4.9 × 0.7 = 1.57.
        int steps;
        float r, g, b, a, length, inner;
    } cases[] = {
        {1, 0.9f, 0.5f, 0.6f, 0.04f, 5.75f, 4.755f},
        {5, 0.5f, 0.5f, 1.0f, 0.2f, 8.75f, 3.775f},
        {14, 0.68f, 0.5f, 0.82f, 0.128f, 15.5f, 1.57f},
        {20, 1.0f, 0.5f, 0.5f, 0.0f, 20.0f, 0.1f},
    };
    // Steps are totals since Begin, so the counter carries over from case to case and one
    // explosion runs through them all.
    int done = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.steps);
        for (; done < c.steps; ++done)
            explosion.Update();
        ASSERT_TRUE(explosion.IsActive());
        EXPECT_NEAR(explosion.GetColour().r, c.r, 1e-5f);
        EXPECT_NEAR(explosion.GetColour().g, c.g, 1e-5f);
        EXPECT_NEAR(explosion.GetColour().b, c.b, 1e-5f);
        EXPECT_NEAR(explosion.GetColour().a, c.a, 1e-5f);
        EXPECT_NEAR(explosion.GetStreakLength(), c.length, 1e-4f);
        EXPECT_NEAR(explosion.GetInnerRadius(), c.inner, 1e-4f);
    }
    EXPECT_NEAR(explosion.GetNoiseScroll().y, y + 2.0f, 1e-4f);
    // Step 20 sits exactly on 2.5 s and was still active; the explosion ends only once its age is
    // past the duration.
    explosion.Update();
    EXPECT_FALSE(explosion.IsActive());
}

TEST_F(ovVolumetricSphereGlow2Test, EachFlashFiresOnceOnAFreeSpriteAndRunsOnPastTheExplosion)
{
    spxEffectManager::Startup();
    // With a single sprite the test can empty the pool by one capture and see any loan at index 0.
    ovSpriteArchive sprites(1);
    ovVolumetricSphereGlowExplosion explosion;
    explosion.Begin(mlVector3D(4.0f, 0.0f, 0.0f), 1.0f);

    // The pool is empty when the first flash is due: it is not shown, and not tried again.
    ovSprite* taken = sprites.CaptureSprite();
    ASSERT_NE(taken, nullptr);
    // The first flash is not yet due at 0.125 s but is at 0.25 s.
    explosion.Update();
    EXPECT_FALSE(explosion.HasFired(0));
    explosion.Update();
    EXPECT_TRUE(explosion.HasFired(0));
    EXPECT_EQ(explosion.GetFlash(0).GetSprite(), nullptr);
    sprites.ReleaseSprite(taken);
    for (int i = 2; i < 13; ++i)
        explosion.Update();
    // Thirteen updates in, at 1.625 s, the sprite has long been free again, yet the missed first
    // flash has not claimed it.
    EXPECT_FALSE(sprites.IsLent(0));
    EXPECT_FALSE(explosion.HasFired(1));

    // Age 1.75: the second flash takes the sprite, at the centre, pale blue, radius 0.1.
    explosion.Update();
    EXPECT_TRUE(explosion.HasFired(1));
    ASSERT_TRUE(sprites.IsLent(0));
    const ovSprite& sprite = sprites.GetSprite(0);
    EXPECT_EQ(explosion.GetFlash(1).GetSprite(), &sprite);
    EXPECT_EQ(sprite.GetPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(sprite.GetRadius(), 0.1f);
    EXPECT_FLOAT_EQ(sprite.GetColor().r, 0.85f);
    EXPECT_FLOAT_EQ(sprite.GetColor().b, 1.0f);
    EXPECT_EQ(sprite.GetPixelBlend(), 10);

    // The explosion ends at 2.625 s; its flash runs on until its second is over.
    while (explosion.IsActive())
        explosion.Update();
    // Only the explosion was updated in that loop. The flash ages through the effect manager, so
    // it still stands at its start.
    EXPECT_TRUE(sprites.IsLent(0));
    // Half way: radius 0.1 + 0.5 × 29.9, half faded towards transparent pale green.
    for (int i = 0; i < 4; ++i)
        spxEffectManager::Update(c_glowStep);
    EXPECT_TRUE(sprites.IsLent(0));
    EXPECT_NEAR(sprite.GetRadius(), 15.05f, 1e-3f);
    EXPECT_NEAR(sprite.GetColor().a, 0.5f, 1e-5f);
    EXPECT_NEAR(sprite.GetColor().g, 0.925f, 1e-5f);
    // Four more steps complete the flash's second; the limit of six leaves a margin and stops the
    // loop if the sprite is not given back.
    for (int i = 0; i < 6 && sprites.IsLent(0); ++i)
        spxEffectManager::Update(c_glowStep);
    EXPECT_FALSE(sprites.IsLent(0));
}
