// The remaining enemy weapons' looks drawn through a whole console device and the GS model, seen by a
// camera at (-50, 0, 0) looking along +x with z up: the Ruvazuva star (its flare model missing) and its
// trail, the Queen tentacle's glow and a crack set on a pane near the camera, each at the pixels the
// projection gives.
#include "game/enemyweapons/OV_QueenTentacleProjectile.h"
#include "game/enemyweapons/OV_RuvazuvaLaserProjectile.h"
#include "game/weapons/OV_SecondaryCrackSet.h"

#include "shell/SH_Random.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

namespace enemyweaponspicturetest
{

using ovEnemyWeaponsPictureTest = ovTest::ScenePictureFixture;

bool Lit(uint32_t pixel)
{
    return (pixel & 0xFFu) > 0x40u && (pixel >> 8 & 0xFFu) > 0x40u && (pixel >> 16 & 0xFFu) > 0x40u;
}

TEST_F(ovEnemyWeaponsPictureTest, TheRuvazuvaStarAndTrailAndTheTentacleGlowAtTheirProjectedPixels)
{
    shRandom random;
    ovRuvazuvaLaserStaticData record;
    record.Construct(); // no model archive: no flare model, the star alone
    ASSERT_EQ(record.m_flareModel, nullptr);
    ovRuvazuvaLaserVisual star;
    star.SetStaticData(&record);
    const mlVector3D head(0.0f, 8.0f, 6.0f);
    ovRuvazuvaBoltTrail trail;
    trail.Setup(nullptr);
    // Points from y = -12 to y = -4 at z = -6; the newest is the freshest.
    for (int i = 0; i < 9; ++i)
    {
        trail.AddPoint(mlVector3D(0.0f, -12.0f + static_cast<float>(i), -6.0f));
        (void)trail.Update(0.04f);
    }
    ovQueenTentacleWeaponVisual glow;
    const mlVector3D ball(0.0f, -8.0f, 8.0f);
    auto picture = Draw(
        [&]
        {
            star.Render(head, mlQuaternionIdentity);
            trail.Render();
            glow.Render(ball, mlQuaternionIdentity);
        });
    // The star fills the square out to its radius (1) round the head, nothing beyond.
    for (const mlVector3D& in : {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.6f, 0.6f), mlVector3D(0.0f, -0.6f, -0.3f)})
        EXPECT_TRUE(Lit(At(*picture, head + in))) << in.y << " " << in.z;
    for (const mlVector3D& out : {mlVector3D(0.0f, 1.6f, 0.0f), mlVector3D(0.0f, 0.0f, -1.6f)})
        EXPECT_EQ(At(*picture, head + out), 0u) << out.y << " " << out.z;
    // The trail's newest end lies on the line; well away from it, nothing.
    EXPECT_NE(At(*picture, mlVector3D(0.0f, -4.2f, -6.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, -8.0f, -3.0f)), 0u);
    // The glow over the ball, nothing 6 away.
    EXPECT_TRUE(Lit(At(*picture, ball)));
    EXPECT_EQ(At(*picture, ball + mlVector3D(0.0f, 0.0f, 6.0f)), 0u);
}

TEST_F(ovEnemyWeaponsPictureTest, ACrackSetLiesOnItsPane)
{
    shRandom random;
    ovRealTimeProcessingPoly pane;
    const float corners[4][2] = {{-2.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}, {-2.0f, 2.0f}};
    for (const auto& corner : corners)
    {
        spPrimitiveVertex vertex;
        vertex.x = -45.0f;
        vertex.y = corner[0];
        vertex.z = corner[1];
        pane += vertex;
    }
    ovSecondaryCrackSet set;
    const mlVector3D centre(-45.0f, 0.0f, 0.0f);
    set.Begin(mlVector4D(1.0f, 0.0f, 0.0f, 45.0f), centre, ovPolyBoundary(pane));
    set.StartCrack(centre + mlVector3D(0.0f, 0.0f, 0.5f));
    ASSERT_EQ(set.GetCrackCount(), 1);
    ovSecondaryCrackSet::Crack& crack = set.GetCrack(0);
    crack.m_shownProgress = 2.0f;
    crack.m_intensity = 1.0f;
    // The radial part runs up from 0.5 to its end radius: a twelfth of the way in, the strip's middle
    // is off the line by less than its half-width.
    const mlVector3D start = set.PointAt(crack.m_startAngle, crack.m_startRadius);
    const mlVector3D middle = set.PointAt(crack.m_startAngle, crack.m_endRadius);
    auto picture = Draw([&] { set.Render(); });
    EXPECT_TRUE(set.IsVisible());
    EXPECT_TRUE(Lit(At(*picture, start + (middle - start) * (1.0f / 12.0f))));
    // Below the centre, where no crack runs, the pane stays dark.
    EXPECT_EQ(At(*picture, centre - mlVector3D(0.0f, 0.0f, 1.0f)), 0u);
}

} // namespace enemyweaponspicturetest
