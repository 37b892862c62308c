// The grenade's capsule and its splash drawn through a whole console device and the GS model: a camera
// at (-50, 0, 0) looking along +x with z up and left +y; each checked at the pixels the camera's
// projection gives. The splash's ball is a node that counts its draws.
#include "game/weapons/OV_QuinGrenadeVisuals.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "support/UT_Noise.h"

#include <functional>
#include <memory>

namespace
{

uint32_t GrenadeNoDraw()
{
    return 0;
}

// Draws nothing and counts how often it was asked to.
class CountedBall : public spSceneNode
{
public:
    CountedBall() { SetAttribute(spSceneNodeAttribute_Visible, true); }
    void Render() override { ++m_draws; }
    int m_draws = 0;
};

class ovQuinGrenadeVisualsPictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        // Every lattice value -1: the noise is -1 at whole points, and the glow 1.1 times its radius.
        utNoise::Startup(&GrenadeNoDraw);
    }
    void TearDown() override
    {
        utNoise::Shutdown();
        ScenePictureFixture::TearDown();
    }
};

uint32_t GrenadeRed(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t GrenadeGreen(uint32_t pixel)
{
    return pixel >> 8 & 0xFFu;
}

bool GrenadeWhite(uint32_t pixel)
{
    return GrenadeRed(pixel) > 0xE0u && GrenadeGreen(pixel) > 0xE0u && (pixel >> 16 & 0xFFu) > 0xE0u;
}

} // namespace

TEST_F(ovQuinGrenadeVisualsPictureTest, TheCapsuleShowsItsCoreInsideItsGlowAlongItsAxis)
{
    ovQuinGrenadeVisualStaticData record;
    record.m_traits.m_beamRadius = 1.0f;
    record.m_traits.m_glowRadius = 2.0f;
    record.m_traits.m_beamLength = 10.0f;
    record.Construct();
    ovQuinGrenadeVisual visual;
    visual.SetStaticData(&record);
    mlVector3D offset;
    float radius = 0.0f;
    visual.CalculateCollisionSphereAndOffset(offset, radius);
    EXPECT_EQ(radius, 5.0f);
    // Along y at the origin: ends at y = -5 and 5, glow out to 2.2 at the noise of the origin.
    const mlQuaternion alongY(mlVectorZ, 1.5707963f);
    auto picture = Draw([&] { visual.Render(mlVector3DZero, alongY); });
    for (const mlVector3D at : {mlVector3D(0, 0, 0), mlVector3D(0, 4.0f, 0.8f), mlVector3D(0, -5.6f, 0)})
        EXPECT_TRUE(GrenadeWhite(At(*picture, at))) << at.y << " " << at.z;
    // The red glow beyond the core, fading out by 2.2 across and round the ends.
    for (const mlVector3D at : {mlVector3D(0, 0, 1.4f), mlVector3D(0, 2.0f, -1.4f), mlVector3D(0, 6.4f, 0)})
    {
        const uint32_t pixel = At(*picture, at);
        EXPECT_GT(GrenadeRed(pixel), 0x40u) << at.y << " " << at.z;
        EXPECT_LT(GrenadeGreen(pixel), 0x20u) << at.y << " " << at.z;
    }
    for (const mlVector3D at : {mlVector3D(0, 0, 2.5f), mlVector3D(0, 0, -2.5f), mlVector3D(0, 7.5f, 0)})
        EXPECT_EQ(At(*picture, at), 0u) << at.y << " " << at.z;
}

TEST_F(ovQuinGrenadeVisualsPictureTest, TheSplashShowsCoronaBallsAndCentreByItsTime)
{
    ovQuinGrenadeAreaEffectVisualStaticData record;
    // No model archive here: no ball of its own.
    EXPECT_EQ(record.m_ballNode, nullptr);
    ovQuinGrenadeAreaEffectVisual visual;
    visual.SetStaticData(&record);
    visual.SetRadius(2.0f);
    // t = 0: only the corona, opaque, 2 R on either side; the centre has no size yet.
    visual.SetTimeScalar(0.0f);
    auto picture = Draw([&] { visual.Render(mlVector3DZero, mlQuaternionIdentity); });
    EXPECT_TRUE(GrenadeWhite(At(*picture, mlVector3D(0, 3.6f, 3.6f))));
    EXPECT_EQ(At(*picture, mlVector3D(0, 4.4f, 0)), 0u);
    // t = 0.5: the corona is gone; the centre, R / 2 on either side, at half alpha.
    visual.SetTimeScalar(0.5f);
    picture = Draw([&] { visual.Render(mlVector3DZero, mlQuaternionIdentity); });
    const uint32_t centre = At(*picture, mlVector3D(0, 0.8f, 0));
    EXPECT_NEAR(static_cast<int>(GrenadeRed(centre)), 0x80, 0x10);
    EXPECT_EQ(At(*picture, mlVector3D(0, 1.2f, 0)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0, 3.6f, 3.6f)), 0u);
    // t = 1: the centre at its full size R and no alpha left.
    visual.SetTimeScalar(1.0f);
    picture = Draw([&] { visual.Render(mlVector3DZero, mlQuaternionIdentity); });
    EXPECT_EQ(At(*picture, mlVector3D(0, 0.8f, 0)), 0u);

    // The balls: each from the first time past its start, 0.1, 0.2 and 0.3.
    CountedBall ball;
    record.m_ballNode = &ball;
    const struct
    {
        float t;
        int balls;
    } cases[] = {{0.1f, 0}, {0.1001f, 1}, {0.2f, 1}, {0.25f, 2}, {0.3001f, 3}, {1.0f, 3}};
    for (const auto& c : cases)
    {
        ball.m_draws = 0;
        visual.SetTimeScalar(c.t);
        Draw([&] { visual.Render(mlVector3DZero, mlQuaternionIdentity); });
        EXPECT_EQ(ball.m_draws, c.balls) << c.t;
    }
    record.m_ballNode = nullptr;
    // The balls' brightness curve: 0 at their start (fully bright), 1 at their end (dark).
    EXPECT_NEAR(ovQuinGrenadeAreaEffectVisual::SphereCurve(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(ovQuinGrenadeAreaEffectVisual::SphereCurve(1.0f), 1.0f, 1e-6f);
}
