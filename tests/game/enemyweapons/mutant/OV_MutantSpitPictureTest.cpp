// The spit explosion's effects drawn through a whole console device and the GS model, seen from above
// and behind: the shockwave swords half way, orange blades standing behind the front and crescents lying
// flat on the ground beside its path; a flash frame's frame 2, the screen tinted darker and the glow at
// the projected point.
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionFlashFrame.h"
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionShockwaveSwords.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateBlockArchive.h"

#include "shell/SH_Random.h"
#include "support/ML_Quaternion.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

namespace mutantspitpicturetest
{

// The channel of a picture pixel: red 0, green 1, blue 2.
int Channel(uint32_t pixel, int channel)
{
    return static_cast<int>(pixel >> (8 * channel) & 0xFFu);
}

class ovMutantSpitPictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        ovGame::SetStepTime(1.0f / 30.0f);
        m_random.Seed(214);
        // Up and behind, looking down at the ground ahead.
        mlVector3D look(1.0f, 0.0f, -0.75f);
        look.Normalise();
        m_camera->SetPosition(mlVector3D(-20.0f, 0.0f, 15.0f));
        m_camera->SetOrientation(mlQuaternionFromVectorRotation(mlVectorX, look));
    }
    shRandom m_random;
};

TEST_F(ovMutantSpitPictureTest, HalfWayTheBladesStandOrangeBehindTheFrontAndTheCrescentsLieOnTheGround)
{
    ovMutantSpitExplosionShockwaveSwords swords;
    // Across the view, along +y.
    swords.Begin(mlVector3DZero, mlVector3D(0.0f, 10.0f, 0.0f));
    for (int i = 0; i < 15; ++i)
        swords.Update();
    const mlVector3D front = swords.FrontPosition();
    ASSERT_NEAR(front.y, 5.0f, 0.4f);
    auto picture = Draw([&] { swords.Render(); });
    // Blades stand up and lean back against the travel: orange above the path behind the front.
    const uint32_t blade = At(*picture, mlVector3D(0.0f, 3.0f, 0.6f));
    EXPECT_GT(Channel(blade, 0), 0);
    EXPECT_GT(Channel(blade, 0), Channel(blade, 1));
    EXPECT_GT(Channel(blade, 1), Channel(blade, 2));
    // Crescents lie flat on the ground on the path, wider than the blades' spray; nothing ahead of
    // the front or far to its side.
    const uint32_t crescent = At(*picture, mlVector3D(0.0f, 1.0f, 0.0f));
    EXPECT_GT(Channel(crescent, 2), 0);
    EXPECT_EQ(At(*picture, front + mlVector3D(0.0f, 3.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 2.5f, 0.0f) + mlVector3D(-3.0f, 0.0f, 0.0f)), 0u);
}

TEST_F(ovMutantSpitPictureTest, FrameTwoTintsTheScreenAndGlowsAtTheProjectedPoint)
{
    // The class's three blocks, as the game makes them.
    ovRenderStateBlockArchive blocks;
    ASSERT_NE(ovMutantSpitExplosionFlashFrame::s_stateBlock2, nullptr);
    ovMutantSpitExplosionFlashFrame flash;
    const mlVector3D at(0.0f, 2.0f, 0.0f);
    flash.Begin(at);
    flash.Update();
    flash.Update();
    ASSERT_EQ(flash.GetFrame(), 2);
    // Over a grey screen, so that the tint shows.
    auto picture = DrawOverGrey(0xFF646464u, [&] { flash.Render(); });
    // Far from the point the grey is darkened by the tint (alpha 0.2 multiplying the destination).
    const uint32_t corner = At(*picture, at + mlVector3D(0.0f, 12.0f, 0.0f));
    EXPECT_LT(Channel(corner, 0), 100);
    EXPECT_GT(Channel(corner, 0), 0);
    // At the point the glow, sparks and streaks add orange over it.
    const uint32_t centre = At(*picture, at);
    EXPECT_GT(Channel(centre, 0), Channel(corner, 0));
    EXPECT_GE(Channel(centre, 0), Channel(centre, 2));
}

} // namespace mutantspitpicturetest
