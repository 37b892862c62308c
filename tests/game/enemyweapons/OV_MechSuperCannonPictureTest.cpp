// The super cannon's beams and its shell's glow drawn through a whole console device and the GS model,
// seen by a camera at (-50, 0, 0) looking along +x with z up, checked at the pixels the projection gives.
#include "game/enemyweapons/OV_MechSuperCannonProjectile.h"
#include "game/enemyweapons/OV_MechSuperCannonWeapon.h"

#include "shell/SH_Random.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

namespace supercannonpicturetest
{

using ovMechSuperCannonPictureTest = ovTest::ScenePictureFixture;

TEST_F(ovMechSuperCannonPictureTest, TheBeamsShowForAFifthOfASecondAlongTheBarrel)
{
    shRandom random;
    ovMechSuperCannonWeapon weapon;
    spSceneNode muzzle;
    // The barrel points along +y, 10 in front of the camera.
    const mlVector3D p(-40.0f, -2.0f, 0.0f);
    muzzle.SetPosition(p);
    muzzle.SetOrientation(mlQuaternionFromVectorRotation(mlVectorX, mlVectorY));
    weapon.SetWeaponNode(&muzzle);
    ovMuzzleEffectBase& effect = *weapon.GetMuzzleEffect();
    effect.Initialise(weapon.GetFireRequestObject());
    // At t = 1 the beams reach 3 to 4 along the barrel from 0.2 behind the muzzle.
    effect.Update(0.2f);
    auto picture = Draw([&] { effect.Render(); });
    for (float along : {0.5f, 1.5f, 2.5f})
        EXPECT_NE(At(*picture, p + mlVectorY * along), 0u) << along;
    EXPECT_EQ(At(*picture, p + mlVectorY * 4.5f), 0u);
    EXPECT_EQ(At(*picture, p - mlVectorY * 0.8f), 0u);
    EXPECT_EQ(At(*picture, p + mlVectorY * 1.5f + mlVectorZ * 0.8f), 0u);
    // Past a fifth of a second nothing is drawn.
    effect.Update(0.05f);
    auto later = Draw([&] { effect.Render(); });
    EXPECT_EQ(At(*later, p + mlVectorY * 1.5f), 0u);
}

TEST_F(ovMechSuperCannonPictureTest, TheShellsGlowSpritesAtItsPosition)
{
    shRandom random;
    ovMechSuperCannonVisual glow;
    glow.m_size = 0.5f;
    const mlVector3D ball(-30.0f, 3.0f, 2.0f);
    auto none = Draw(
        [&]
        {
            glow.m_intensity = 0.0f;
            glow.Render(ball, mlQuaternionIdentity);
        });
    EXPECT_EQ(At(*none, ball), 0u);
    auto picture = Draw(
        [&]
        {
            glow.m_intensity = 1.0f;
            glow.Render(ball, mlQuaternionIdentity);
        });
    EXPECT_NE(At(*picture, ball), 0u);
    EXPECT_NE(At(*picture, ball + mlVector3D(0.0f, 1.5f, 0.0f)), 0u);
    for (const mlVector3D& away : {mlVector3D(0.0f, 6.0f, 0.0f), mlVector3D(0.0f, 0.0f, -6.0f)})
        EXPECT_EQ(At(*picture, ball + away), 0u);
}

} // namespace supercannonpicturetest
