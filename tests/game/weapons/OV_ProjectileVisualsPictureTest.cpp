// The kite and the sprite bolt drawn through a whole console device and the GS model: a camera at
// (-50, 0, 0) looking along +x with z up and left +y, its world-to-camera matrix as the
// model-to-camera transform; each checked at the pixels the camera's projection gives.
#include "game/weapons/OV_ProjectileVisuals.h"

#include "game/materials/OV_RenderingInfo.h"

#include "render/scene/SP_SceneNodeFactory.h"
#include "support/UT_Noise.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

#include <functional>
#include <memory>

namespace
{

uint32_t NoDraw()
{
    return 0;
}

class ovProjectileVisualsPictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        utNoise::Startup(&NoDraw);
    }
    void TearDown() override
    {
        utNoise::Shutdown();
        ScenePictureFixture::TearDown();
    }
};

// Every channel of the pixel above the level.
bool White(uint32_t pixel)
{
    return (pixel & 0xFFu) > 0xE0u && (pixel >> 8 & 0xFFu) > 0xE0u && (pixel >> 16 & 0xFFu) > 0xE0u;
}

TEST_F(ovProjectileVisualsPictureTest, AKiteAndASpriteBoltAtTheirProjectedPlaces)
{
    ovSpriteKiteVisualStaticData kiteRecord;
    kiteRecord.m_traits.m_radius = 1.0f;
    kiteRecord.m_traits.m_tailLength = 8.0f;
    ovSpriteKiteBoltVisual kite;
    kite.SetStaticData(&kiteRecord);
    ovSpriteBoltVisualStaticData spriteRecord;
    spriteRecord.m_traits.m_radius = 2.0f;
    ovSpriteBoltVisual sprite;
    sprite.SetStaticData(&spriteRecord);
    // The kite flies along +y (to the screen's left) at z = -5; the bolt stands at (0, 10, 8).
    const mlVector3D kiteAt(0, 0, -5), boltAt(0, 10, 8);
    const mlQuaternion alongY(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f);
    auto picture = Draw(
        [&]
        {
            kite.Render(kiteAt, alongY);
            sprite.Render(boltAt, mlQuaternionIdentity);
        });
    // The kite: its tail 8 behind, its head 1 ahead, 1 to either side.
    for (float y : {-7.5f, -4.0f, -0.5f, 0.5f})
        EXPECT_TRUE(White(At(*picture, kiteAt + mlVector3D(0, y, 0)))) << y;
    EXPECT_TRUE(White(At(*picture, kiteAt + mlVector3D(0, -4.0f, 0.8f))));
    EXPECT_TRUE(White(At(*picture, kiteAt + mlVector3D(0, -4.0f, -0.8f))));
    EXPECT_EQ(At(*picture, kiteAt + mlVector3D(0, -9.0f, 0)), 0u);
    EXPECT_EQ(At(*picture, kiteAt + mlVector3D(0, 1.5f, 0)), 0u);
    EXPECT_EQ(At(*picture, kiteAt + mlVector3D(0, -4.0f, 1.3f)), 0u);
    EXPECT_EQ(At(*picture, kiteAt + mlVector3D(0, -4.0f, -1.3f)), 0u);
    // The bolt: a white square of its radius.
    EXPECT_TRUE(White(At(*picture, boltAt)));
    EXPECT_TRUE(White(At(*picture, boltAt + mlVector3D(0, 1.6f, 1.6f))));
    EXPECT_EQ(At(*picture, boltAt + mlVector3D(0, 2.4f, 0)), 0u);
    EXPECT_EQ(At(*picture, boltAt + mlVector3D(0, 0, -2.4f)), 0u);
}

} // namespace
