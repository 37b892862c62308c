// The kite muzzle flash drawn through a whole console device and the GS model: a camera at (-50, 0, 0)
// looking along +x with z up and left +y; the star and the kite checked at the pixels the camera's
// projection gives.
#include "game/weapons/OV_MuzzleEffectKite.h"

#include "game/materials/OV_RenderingInfo.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

#include <functional>
#include <memory>

namespace kitepicturetest
{

// A flash whose additive block has no texture, so it draws in its plain colour.
class UntexturedKite : public ovMuzzleEffectKite
{
public:
    explicit UntexturedKite(ovWeaponBase* owner) : ovMuzzleEffectKite(owner, 0.1f, nullptr, nullptr)
    {
        m_stateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(nullptr);
        m_frontLength = 8.0f;
        m_backLength = 2.0f;
        m_width = 2.0f;
    }
};

using ovMuzzleEffectKitePictureTest = ovTest::ScenePictureFixture;

bool Lit(uint32_t pixel)
{
    return (pixel & 0xFFu) > 0x80u && (pixel >> 8 & 0xFFu) > 0x80u && (pixel >> 16 & 0xFFu) > 0x80u;
}

TEST_F(ovMuzzleEffectKitePictureTest, TheStarAndTheKiteAtTheirProjectedPixels)
{
    // The muzzle at (0, 0, 5), its barrel along +y (to the screen's left).
    spSceneNode root;
    spSceneNode muzzle;
    muzzle.SetParent(&root);
    muzzle.SetPosition(mlVector3D(0.0f, 0.0f, 5.0f));
    muzzle.SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f));
    ovWeaponBase weapon(ovWeaponSystem::WeaponType_RiduriLaser);
    weapon.SetWeaponNode(&muzzle);
    UntexturedKite kite(&weapon);
    kite.Initialise(nullptr);
    const mlVector3D p(0.0f, 0.0f, 5.0f);
    auto picture = Draw([&] { kite.Render(); });
    // The star: eight triangles out to the width (2) along the camera's left and up axes.
    EXPECT_TRUE(Lit(At(*picture, p + mlVector3D(0.0f, 1.0f, 1.5f))));
    EXPECT_TRUE(Lit(At(*picture, p + mlVector3D(0.0f, -1.0f, -1.5f))));
    // The kite: its point 8 ahead along +y, its cross-piece 1 up and down at the muzzle.
    EXPECT_TRUE(Lit(At(*picture, p + mlVector3D(0.0f, 4.0f, 0.3f))));
    EXPECT_TRUE(Lit(At(*picture, p + mlVector3D(0.0f, 4.0f, -0.3f))));
    EXPECT_TRUE(Lit(At(*picture, p + mlVector3D(0.0f, 5.0f, 0.15f))));
    EXPECT_EQ(At(*picture, p + mlVector3D(0.0f, 9.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, p + mlVector3D(0.0f, -3.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, p + mlVector3D(0.0f, 6.0f, 2.0f)), 0u);
    EXPECT_EQ(At(*picture, p + mlVector3D(0.0f, 0.0f, 3.0f)), 0u);
}

} // namespace kitepicturetest
