// The spread's head sprite drawn through a whole console device and the GS model, turned by the noise
// at its place: a camera at (-50, 0, 0) looking along +x with z up, checked at the projected pixels.
#include "game/weapons/OV_QuinSpreadProjectile.h"

#include "support/UT_Noise.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

namespace
{

// Every lattice value 0.125 (within a draw's step): a turn of an eighth of a circle.
uint32_t EighthDraw()
{
    return 36863;
}
uint32_t NoTurnDraw()
{
    return 0;
}

bool SpreadHeadWhite(uint32_t pixel)
{
    return (pixel & 0xFFu) > 0xE0u && (pixel >> 8 & 0xFFu) > 0xE0u && (pixel >> 16 & 0xFFu) > 0xE0u;
}

class ovQuinSpreadProjectilePictureTest : public ovTest::ScenePictureFixture
{
};

} // namespace

TEST_F(ovQuinSpreadProjectilePictureTest, TheHeadIsASquareOfItsRadiusTurnedByTheNoise)
{
    ovQuinSpreadStaticData record;
    record.m_traits.m_radius = 2.0f;
    ovQuinSpreadVisual visual;
    visual.SetStaticData(&record);
    const mlVector3D at(0.0f, 0.0f, 0.0f);
    const struct
    {
        utRandomDraw draw;
        mlVector3D white[2];
        mlVector3D black[2];
    } cases[] = {
        // |noise| 1: a full turn, the square along the screen's axes.
        {&NoTurnDraw, {{0, 1.7f, 1.7f}, {0, -1.7f, 0}}, {{0, 2.4f, 0}, {0, 0, -2.4f}}},
        // 0.125: a diamond, reaching further along the axes and not into the corners.
        {&EighthDraw, {{0, 2.4f, 0}, {0, 0, -2.4f}}, {{0, 1.7f, 1.7f}, {0, -1.7f, -1.7f}}},
    };
    for (const auto& c : cases)
    {
        utNoise::Startup(c.draw);
        auto picture = Draw([&] { visual.Render(at, mlQuaternionIdentity); });
        utNoise::Shutdown();
        EXPECT_TRUE(SpreadHeadWhite(At(*picture, at)));
        for (const mlVector3D& p : c.white)
            EXPECT_TRUE(SpreadHeadWhite(At(*picture, at + p))) << p.y << " " << p.z;
        for (const mlVector3D& p : c.black)
            EXPECT_EQ(At(*picture, at + p), 0u) << p.y << " " << p.z;
    }
}
