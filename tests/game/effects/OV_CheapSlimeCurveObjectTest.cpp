// The cheap slime piece: its lifetime from the traits, its ends falling onto and pinned to its plane,
// its plane dropped when it begins under it, and its ten sagging sprites on the recording device.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_CheapSlimeCurveObject.h"
#include "game/effects/OV_CurveSegmentVisual.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// Exact in binary, so that the age lands on the lifetime.
constexpr float c_step = 0.125f;
const mlVector3D c_still(0.0f, 0.0f, 0.0f);
const mlVector4D c_floor(0.0f, 0.0f, 1.0f, 0.0f);

class ovCheapSlimeCurveObjectTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }

    float m_savedStep = 0.0f;
    ovCheapSlimeCurveObject m_piece;
};

} // namespace

TEST_F(ovCheapSlimeCurveObjectTest, WithTheDefaultTraitsAPieceLivesThreeSecondsAndAnEighth)
{
    // Far above a plane far below: nothing but the lifetime ends it.
    m_piece.Begin({0, 0, 0}, {0.3f, 0, 0}, c_still, c_still, {0, 0, 1, -1000}, 1.0f,
                  ovSlimeCurveSimulationTraits_Default());
    EXPECT_FLOAT_EQ(m_piece.GetLifetime(), 3.125f);
    for (int i = 0; i < 25; ++i)
        m_piece.Update();
    EXPECT_TRUE(m_piece.IsActive());
    EXPECT_EQ(m_piece.GetAge(), 3.125f);
    m_piece.Update();
    EXPECT_FALSE(m_piece.IsActive());
}

TEST_F(ovCheapSlimeCurveObjectTest, AnEndThroughThePlaneIsPinnedToTheCrossingAndBothEndThePiece)
{
    // End A dives through the floor while B stays at rest 1 above: A is put where the chord meets it.
    m_piece.Begin({0, 0, 0.01f}, {1, 0, 1}, {0, 0, -4}, c_still, c_floor, 1.0f,
                  ovSlimeCurveSimulationTraits_Default());
    m_piece.Update();
    ASSERT_TRUE(m_piece.IsActive());
    const mlVector3D a = m_piece.GetEndA().GetPosition();
    const mlVector3D b = m_piece.GetEndB().GetPosition();
    EXPECT_NEAR(a.z, 0.0f, 1e-5f);
    EXPECT_GT(b.z, 0.0f);
    // On the chord between the ends: x moved off 0 towards B.
    EXPECT_GT(a.x, 0.0f);
    EXPECT_LT(a.x, b.x);
    // Its velocity is left as it was, so it goes on pressing into the floor.
    EXPECT_LT(m_piece.GetEndA().GetVelocity().z, -4.0f);

    // Both ends through at once: the piece ends.
    ovCheapSlimeCurveObject both;
    both.Begin({0, 0, 0.01f}, {1, 0, 0.01f}, {0, 0, -4}, {0, 0, -4}, c_floor, 1.0f,
               ovSlimeCurveSimulationTraits_Default());
    both.Update();
    EXPECT_FALSE(both.IsActive());
}

TEST_F(ovCheapSlimeCurveObjectTest, BegunUnderItsPlaneThePieceFallsToThreeHundredBelow)
{
    m_piece.Begin({0, 0, -0.5f}, {1, 0, 0.5f}, c_still, c_still, c_floor, 1.0f,
                  ovSlimeCurveSimulationTraits_Default());
    const mlVector4D& plane = m_piece.GetPlane();
    EXPECT_EQ(plane.x, 0.0f);
    EXPECT_EQ(plane.y, 0.0f);
    EXPECT_EQ(plane.z, 1.0f);
    EXPECT_EQ(plane.w, -300.0f);
    m_piece.Update();
    EXPECT_TRUE(m_piece.IsActive());
    EXPECT_LT(m_piece.GetEndA().GetPosition().z, -0.5f);
}

TEST_F(ovCheapSlimeCurveObjectTest, SidewaysTheEndsSlowTenTimesFasterThanUpAndDown)
{
    ovSlimeCurveSimulationTraits traits = ovSlimeCurveSimulationTraits_Default();
    traits.m_gravityScale = 0.0f;
    m_piece.Begin({0, 0, 10}, {1, 0, 10}, {4, 0, 4}, c_still, {0, 0, 1, -1000}, 1.0f, traits);
    m_piece.Update();
    const mlVector3D& v = m_piece.GetEndA().GetVelocity();
    EXPECT_FLOAT_EQ(v.x, 4.0f - 0.25f * 4.0f * c_step);
    EXPECT_FLOAT_EQ(v.z, 4.0f - 0.025f * 4.0f * c_step);
}

TEST_F(ovCheapSlimeCurveObjectTest, TenSpritesSagAlongAFixedWorldDirection)
{
    BeginRender();
    ovSlimeCurveSimulationTraits traits = ovSlimeCurveSimulationTraits_Default();
    traits.m_colour = spColor(1.0f, 0.5f, 0.0f, 1.0f);
    const mlVector3D a(-40, -1, 0);
    const mlVector3D b(-40, 1, 2);
    m_piece.Begin(a, b, c_still, c_still, {0, 0, 1, -1000}, 2.0f, traits);
    const int before = g_ovTotalGloopSpritesDrawn;
    m_piece.Render();
    const auto& sprites = m_device->m_recorder.m_sprites;
    ASSERT_EQ(sprites.size(), 10u);
    EXPECT_EQ(g_ovTotalGloopSpritesDrawn - before, 10);
    for (int i = 0; i < 10; ++i)
    {
        const float s = 0.1f * static_cast<float>(i);
        const mlVector3D expected = a + (b - a) * s + mlVector3D(0.5f, 0.5f, 0.0f) * (s * s);
        EXPECT_NEAR(sprites[i].x, expected.x, 1e-5f) << i;
        EXPECT_NEAR(sprites[i].y, expected.y, 1e-5f) << i;
        EXPECT_NEAR(sprites[i].z, expected.z, 1e-5f) << i;
        EXPECT_NEAR(sprites[i].u, 0.7f * (0.75f + 0.25f * std::cos(mlAngleNormalise(10.0f * i))), 1e-3f) << i;
        // Alpha 242, red 255, green 127, blue 0, each halved, red low.
        EXPECT_EQ(sprites[i].nativeColour, 0x79003F7Fu) << i;
    }
    // The last sprite: nine tenths along the chord, 0.405 off it in x and y.
    EXPECT_NEAR(sprites[9].x, -40.0f + 0.405f, 1e-5f);
}
