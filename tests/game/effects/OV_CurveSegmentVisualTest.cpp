// The curve visual on the recording device, the camera at (-50, 0, 0) looking along +x: how many
// sprites it lays for a strand's length, direction, distance and generation, where and how big, in
// what colour, and the running count of gloop sprites.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/effects/OV_CurveSegmentVisual.h"

#include "shell/SH_Random.h"

#include <cmath>

namespace
{

class ovCurveSegmentVisualTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        BeginRender();
        Take();
    }

    // A straight strand from the start along the chord.
    static utHermiteCurveSegment Straight(const mlVector3D& start, const mlVector3D& chord)
    {
        return utHermiteCurveSegment({start, chord}, {start + chord, chord});
    }
    // The sprites of one draw.
    std::vector<ovTest::StreamVertex> Draw(ovCurveSegmentVisual& visual)
    {
        m_device->m_recorder.m_sprites.clear();
        visual.Render();
        return m_device->m_recorder.m_sprites;
    }

    shRandom m_random;
};

} // namespace

TEST_F(ovCurveSegmentVisualTest, TheCountFollowsLengthDirectionDistanceAndGeneration)
{
    const struct
    {
        mlVector3D start;
        mlVector3D chord;
        int generation;
        float spriteCountScale;
        int sprites;
    } cases[] = {
        // Near the camera, a chord of 2: square to the view 30 capped at 15; pointing away 12.
        {{-47, 0, 0}, {0, 2, 0}, 0, 1.0f, 15},
        {{-47, 0, 0}, {2, 0, 0}, 0, 1.0f, 12},
        // Generation 2: 10 wanted, raised to the minimum 12 either way.
        {{-47, 0, 0}, {0, 2, 0}, 2, 1.0f, 12},
        {{-47, 0, 0}, {2, 0, 0}, 2, 1.0f, 12},
        // Pointing at the viewer: more than 30 wanted, capped.
        {{-45, 0, 0}, {-2, 0, 0}, 0, 1.0f, 15},
        // 20 from the camera the wanted 30 falls to 17, still capped; beyond √925 the minimum.
        {{-30, 0, 0}, {0, 2, 0}, 0, 1.0f, 15},
        {{-19, 0, 0}, {0, 2, 0}, 0, 1.0f, 12},
        {{-19, 0, 0}, {0, 0.5f, 0}, 0, 1.0f, 4},
        {{-19, 0, 0}, {0, 5, 0}, 0, 1.0f, 20},
        // A scale of 2 allows 30.
        {{-47, 0, 0}, {0, 2, 0}, 0, 2.0f, 30},
        // From 40 up the points are evaluated one by one instead of walked.
        {{-47, 0, 0}, {0, 2, 0}, 0, 3.0f, 45},
        // Tiny scales: the count would be 0 or 1; two sprites are drawn.
        {{-47, 0, 0}, {2, 0, 0}, 0, 0.05f, 2},
        {{-47, 0, 0}, {2, 0, 0}, 0, 0.1f, 2},
        // A strand whose ends meet has no direction.
        {{-47, 0, 0}, {0, 0, 0}, 0, 1.0f, 15},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.chord.x << " " << c.chord.y << " gen " << c.generation << " scale "
                                        << c.spriteCountScale << " from " << c.start.x);
        ovCurveSegmentVisual visual;
        visual.SetSpriteCountScale(c.spriteCountScale);
        visual.SetCurve(Straight(c.start, c.chord), c.chord.Magnitude(), c.generation, 1.0f, 2.0f);
        const int before = g_ovTotalGloopSpritesDrawn;
        const auto sprites = Draw(visual);
        EXPECT_EQ(static_cast<int>(sprites.size()), c.sprites);
        EXPECT_EQ(g_ovTotalGloopSpritesDrawn - before, c.sprites);
        for (const auto& sprite : sprites)
        {
            EXPECT_TRUE(std::isfinite(sprite.u));
            EXPECT_TRUE(std::isfinite(sprite.x));
        }
    }
}

TEST_F(ovCurveSegmentVisualTest, SpritesLieEvenlyAlongTheCurveAndWobbleInSize)
{
    ovCurveSegmentVisual visual;
    const utHermiteCurveSegment curve({{-45, -1, 0}, {0, 3, 3}}, {{-45, 1, 0}, {0, 3, -3}});
    visual.SetRadiusScale(2.0f);
    // No wobble range: every sprite at the full 0.35 × 2.
    visual.SetCurve(curve, curve.Distance(10), 0, 0.0f, 0.0f);
    auto sprites = Draw(visual);
    ASSERT_GE(sprites.size(), 12u);
    const float last = static_cast<float>(sprites.size() - 1);
    for (size_t i = 0; i < sprites.size(); ++i)
    {
        const mlVector3D expected = curve.PositionAtTime(static_cast<float>(i) / last);
        EXPECT_NEAR(sprites[i].x, expected.x, 1e-4f) << i;
        EXPECT_NEAR(sprites[i].y, expected.y, 1e-4f) << i;
        EXPECT_NEAR(sprites[i].z, expected.z, 1e-4f) << i;
        EXPECT_NEAR(sprites[i].u, 0.7f, 1e-3f) << i;
    }
    // A range of one turn at 75 per unit: sizes from 0.6 to 1.0 of 0.7 along the strand.
    visual.SetCurve(curve, curve.Distance(10), 0, 0.0f + 10.0f, 10.0f + c_mlTwoPi / 75.0f);
    sprites = Draw(visual);
    float smallest = 1.0f;
    float largest = 0.0f;
    for (const auto& sprite : sprites)
    {
        smallest = std::min(smallest, sprite.u);
        largest = std::max(largest, sprite.u);
    }
    EXPECT_NEAR(smallest, 0.42f, 0.01f);
    EXPECT_NEAR(largest, 0.7f, 0.001f);
    // The clock counts the game's steps from Begin.
    visual.Update();
    visual.Begin();
    EXPECT_EQ(visual.GetClock(), 0.0f);
}

TEST_F(ovCurveSegmentVisualTest, EqualCurvesDifferOnlyByTheThicknessFactor)
{
    ovCurveSegmentVisual first;
    ovCurveSegmentVisual second;
    ASSERT_NE(first.GetThickness(), second.GetThickness());
    const spColor colour(0.5f, 1.0f, 0.25f, 0.5f);
    for (ovCurveSegmentVisual* visual : {&first, &second})
    {
        EXPECT_GE(visual->GetThickness(), 0.75f);
        EXPECT_LE(visual->GetThickness(), 1.0f);
        visual->SetBaseColor(colour);
        visual->SetCurve(Straight({-47, 0, 0}, {0, 2, 0}), 2.0f, 0, 1.0f, 2.0f);
    }
    const auto a = Draw(first);
    const auto b = Draw(second);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].u, b[i].u);
    }
    // Native colour: each channel halved, red low; alpha 0.95 × the base alpha, the rest scaled by
    // the thickness.
    for (const auto& [visual, sprites] : {std::pair{&first, a}, std::pair{&second, b}})
    {
        const float k = visual->GetThickness();
        const auto half = [](float value) { return static_cast<uint32_t>(static_cast<int>(255.0f * value)) >> 1; };
        const uint32_t expected = half(0.95f * 0.5f) << 24 | half(k * 0.25f) << 16 | half(k * 1.0f) << 8 | half(k * 0.5f);
        EXPECT_EQ(sprites[0].nativeColour, expected) << k;
    }
}

TEST_F(ovCurveSegmentVisualTest, DrawingWithoutARenderingInfoIsFatal)
{
    ovCurveSegmentVisual visual;
    EndRender();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            visual.Render();
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}
