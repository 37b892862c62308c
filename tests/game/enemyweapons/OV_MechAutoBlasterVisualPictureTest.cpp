// The auto-blaster shot's two looks drawn through a whole console device and the GS model, seen by a camera
// at (-50, 0, 0) looking along +x with z up: the level-0 tracer near the camera and the level-1 spinner ball
// further off, each checked at the pixels the projection gives.
#include "game/enemyweapons/OV_MechAutoBlasterVisual.h"

#include "shell/SH_Random.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

namespace autoblasterpicturetest
{

using ovMechAutoBlasterVisualPictureTest = ovTest::ScenePictureFixture;

// Every channel of the pixel lit.
bool Lit(uint32_t pixel)
{
    return (pixel & 0xFFu) > 0x40u && (pixel >> 8 & 0xFFu) > 0x40u && (pixel >> 16 & 0xFFu) > 0x40u;
}

TEST_F(ovMechAutoBlasterVisualPictureTest, TheTracerAndTheSpinnerBallAtTheirProjectedPixels)
{
    shRandom random;
    ovMechAutoBlasterPrototypeVisual tracer;
    tracer.SetLevel(0);
    ovMechAutoBlasterPrototypeVisual spinners;
    spinners.SetLevel(1);
    // The tracer's head 5 in front of the camera, flying along +y; the ball further off, up and left.
    const mlVector3D head(-45.0f, 1.75f, -1.0f);
    const mlVector3D ball(0.0f, 8.0f, 6.0f);
    const mlQuaternion alongY(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f);
    auto picture = Draw(
        [&]
        {
            tracer.Render(head, alongY);
            spinners.Render(ball, mlQuaternionIdentity);
        });
    // The tracer runs 3.5 back from the head, 0.05 to either side.
    for (float back : {0.2f, 1.75f, 3.3f})
        EXPECT_TRUE(Lit(At(*picture, head - mlVector3D(0.0f, back, 0.0f)))) << back;
    EXPECT_EQ(At(*picture, head + mlVector3D(0.0f, 0.4f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, head - mlVector3D(0.0f, 3.9f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, head - mlVector3D(0.0f, 1.75f, 0.2f)), 0u);
    EXPECT_EQ(At(*picture, head - mlVector3D(0.0f, 1.75f, -0.2f)), 0u);
    // The ball: every spinner over its centre, none 2.5 away.
    EXPECT_TRUE(Lit(At(*picture, ball)));
    for (const mlVector3D& away : {mlVector3D(0.0f, 2.5f, 0.0f), mlVector3D(0.0f, -2.5f, 0.0f),
                                   mlVector3D(0.0f, 0.0f, 2.5f), mlVector3D(0.0f, 0.0f, -2.5f)})
        EXPECT_EQ(At(*picture, ball + away), 0u);
}

} // namespace autoblasterpicturetest
