// Decal sets drawn through a whole console device and the GS model: decals facing the camera at
// (-50, 0, 0) fade with their age, and a footprint lies along the foot at its half size.

#include "game/core/OV_Game.h"
#include "game/effects/OV_OrientedDecalSet.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "shell/SH_Random.h"

namespace decalDrawingTest
{

using ovOrientedDecalSetDrawingTest = ovTest::ScenePictureFixture;

int Red(uint32_t pixel)
{
    return static_cast<int>(pixel & 0xFFu);
}

} // namespace decalDrawingTest

using namespace decalDrawingTest;

TEST_F(ovOrientedDecalSetDrawingTest, DecalsFadeWithTheirAge)
{
    ovGame::SetStepTime(0.5f);
    ovParticleEmitterBehaviour_LaserBurnSet set;
    set.Begin();
    using Decal = ovOrientedDecalSet::Decal;
    // Facing the camera: axes along y and z. One born now, one half its life ago, one long faded.
    const mlVector3D a(0, 2, 0), b(0, 0, 2);
    for (int i = 0; i < 10; ++i)
        set.Update();
    set.AddDecal(Decal{mlVector3D(0, 6, 0), a, b, 5.0f, 0xFFFFFFu});
    set.AddDecal(Decal{mlVector3D(0, 0, 0), a, b, 0.0f, 0xFFFFFFu});
    set.AddDecal(Decal{mlVector3D(0, -6, 0), a, b, -20.0f, 0xFFFFFFu});
    auto picture = Draw([&] { set.Render(); });
    const int fresh = Red(At(*picture, mlVector3D(0, 6, 1)));
    const int half = Red(At(*picture, mlVector3D(0, 0, 1)));
    EXPECT_GT(fresh, 0xF0);
    // 1 - (1/2)^2 of the alpha over black.
    EXPECT_NEAR(half, 191, 6);
    EXPECT_EQ(At(*picture, mlVector3D(0, -6, 1)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0, 6, 2.5f)), 0u);
    EXPECT_EQ(set.GetUsedCount(), 2);
    ovGame::SetStepTime(1.0f / 30.0f);
}

TEST_F(ovOrientedDecalSetDrawingTest, AFootprintLiesAlongTheFootAtItsHalfSize)
{
    m_camera->SetPosition(mlVector3D(-4, 0, 0));
    ovGloopFootstepAttachment set;
    set.Begin();
    // The foot pointing up the screen, its sole facing the camera.
    set.AddFootstep(mlVector3D(0, 0, 0), mlVector3D(0, 0, 1), mlVector3D(-1, 0, 0), 0xFF00FFu);
    auto picture = Draw([&] { set.Render(); });
    for (const mlVector3D& inside : {mlVector3D(0, 0.1f, 0.1f), mlVector3D(0, -0.1f, -0.1f)})
    {
        const uint32_t pixel = At(*picture, inside);
        EXPECT_GT(Red(pixel), 0xF0);
        EXPECT_EQ(pixel >> 8 & 0xFFu, 0u);
        EXPECT_GT(pixel >> 16 & 0xFFu, 0xF0u);
    }
    for (const mlVector3D& outside : {mlVector3D(0, 0.2f, 0), mlVector3D(0, 0, -0.2f)})
        EXPECT_EQ(At(*picture, outside), 0u);
}
