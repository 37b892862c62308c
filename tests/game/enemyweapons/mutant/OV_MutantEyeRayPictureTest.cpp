// The eye ray drawn through a whole console device and the GS model, seen by a camera at (-50, 0, 0)
// looking along +x with z up: the beam's cylinders along its projection and the disc about its end on
// the wall it strikes; the flare flash's screen flash black in frame 1, grey 192 in frame 2 and gone
// from frame 7, when only its core sprites remain.
#include "game/enemyweapons/mutant/OV_MutantEyeRayFlareFlash.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayVisual.h"

#include "game/materials/OV_RenderStateManager.h"

#include "render/device/SP_Immediate.h"
#include "shell/SH_Random.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

namespace mutanteyeraypicturetest
{

using ovMutantEyeRayPictureTest = ovTest::ScenePictureFixture;

// The channel of a picture pixel: red 0, green 1, blue 2.
int Channel(uint32_t pixel, int channel)
{
    return static_cast<int>(pixel >> (8 * channel) & 0xFFu);
}

TEST_F(ovMutantEyeRayPictureTest, TheBeamRunsFromTheEyeToADiscAboutItsEndOnTheStruckWall)
{
    shRandom random;
    random.Seed(213);
    ovMutantEyeRayVisual visual;
    // From an eye up and to the side onto a wall facing the camera at x = 0.
    const mlVector3D eye(-10.0f, 4.0f, 2.0f);
    const mlVector3D end(0.0f, 0.0f, 0.0f);
    const mlVector3D normal(-1.0f, 0.0f, 0.0f);
    auto none = Draw([&] { visual.Render(eye, mlQuaternionIdentity); });
    visual.SetEndPoint(end);
    visual.SetEndNormal(normal);
    visual.SetLength((end - eye).Magnitude());
    visual.Update();
    auto picture = Draw([&] { visual.Render(eye, mlQuaternionIdentity); });
    // Along the beam, reddest where the cylinders overlap.
    for (float along : {0.25f, 0.5f, 0.75f})
    {
        const uint32_t pixel = At(*picture, eye + (end - eye) * along);
        EXPECT_GT(Channel(pixel, 0), 0) << along;
        EXPECT_GE(Channel(pixel, 0), Channel(pixel, 1)) << along;
        EXPECT_GE(Channel(pixel, 0), Channel(pixel, 2)) << along;
    }
    // The disc of radius 0.8 on the wall about the end, on the side away from the beam too.
    for (const mlVector3D& on : {mlVector3D(0.0f, -0.6f, 0.0f), mlVector3D(0.0f, 0.0f, -0.6f)})
        EXPECT_NE(At(*picture, end + on), 0u);
    for (const mlVector3D& off : {mlVector3D(0.0f, -1.3f, 0.0f), mlVector3D(0.0f, 0.0f, -1.3f)})
        EXPECT_EQ(At(*picture, end + off), 0u);
    // Away from the beam nothing is drawn.
    EXPECT_EQ(At(*picture, eye + mlVector3D(0.0f, -3.0f, 0.0f)), 0u);
    // Before its first step the visual has no normal: no disc, only the end sprites and no beam.
    EXPECT_EQ(At(*none, end + mlVector3D(0.0f, -0.6f, 0.0f)), 0u);
}

TEST_F(ovMutantEyeRayPictureTest, TheFlareFlashBlanksTheScreenThenFlashesGreyThenLeavesItsCore)
{
    shRandom random;
    random.Seed(213);
    ovMutantEyeRayFlareFlash flash;
    const mlVector3D origin(-20.0f, 2.0f, 1.0f);
    flash.Begin(origin, mlVectorX, nullptr);
    // Over a grey screen, so that black shows.
    auto frame = [&](int32_t number)
    {
        while (flash.GetFrame() < number)
            flash.Update();
        return DrawOverGrey(0xFF646464u, [&] { flash.Render(); });
    };
    const mlVector3D corner = origin + mlVector3D(0.0f, 15.0f, 10.0f);
    auto first = frame(1);
    for (const mlVector3D& at : {origin, corner})
        EXPECT_EQ(At(*first, at), 0u);
    auto second = frame(2);
    for (const mlVector3D& at : {origin, corner})
    {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(Channel(At(*second, at), channel), 192, 2) << channel;
    }
    auto seventh = frame(7);
    const uint32_t grey = At(*seventh, corner);
    EXPECT_NEAR(Channel(grey, 0), 99, 2);
    EXPECT_GT(Channel(At(*seventh, origin), 0), Channel(grey, 0));
}

} // namespace mutanteyeraypicturetest
