// The plasma torch's flames drawn through a whole console device and the GS model: a stream thrown
// across the view of a camera at (-50, 0, 0) looking along +x, its particles found lit at the pixels
// their places project to, and nothing behind the muzzle.
#include "game/weapons/OV_ParticleThrowerProjectile.h"

#include "game/core/OV_Game.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_QuinPlasmaTorch.h"

#include "physics/PL_CollisionManager.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

namespace
{

class ovParticleThrowerProjectilePictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        ovGame::SetStepTime(1.0f / 30.0f);
        plCollisionManager::Startup(16, 64, 16, 8);
    }
    void TearDown() override
    {
        plCollisionManager::Shutdown();
        ScenePictureFixture::TearDown();
    }
    shRandom m_random;
};

} // namespace

TEST_F(ovParticleThrowerProjectilePictureTest, TheFlamesLieAlongTheStreamAtTheirProjectedPixels)
{
    spSceneNode root;
    spSceneNode muzzle;
    muzzle.SetParent(&root);
    muzzle.SetPosition(mlVector3D(0.0f, -10.0f, 0.0f));
    muzzle.SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f));
    ovQuinPlasmaTorchWeapon weapon;
    weapon.SetWeaponNode(&muzzle);
    ovProjectileLogicFollowNodeStaticData record;
    record.m_range = 20.0f;
    ovParticleThrowerProjectile stream;
    stream.GetLogic()->SetStaticData(&record);
    stream.Setup(&weapon, muzzle.GetPosition(), mlQuaternionIdentity);
    ASSERT_TRUE(stream.Update(1.0f / 30.0f));
    ASSERT_TRUE(stream.Update(1.0f / 30.0f));
    ASSERT_TRUE(stream.Update(0.1f));
    auto picture = Draw([&] { stream.Render(); });
    int checked = 0;
    for (int32_t i = 0; i < stream.GetParticleCount(); ++i)
    {
        const ovParticleThrowerProjectile::particle& p = stream.GetParticle(i);
        const float t = p.m_age / p.m_life;
        const float s = ovParticleThrowerProjectile::c_sizeSpline(t);
        // Only flames large and bright enough to cover their centre pixel.
        if (0.08f + 0.72f * s < 0.2f || t > 0.7f)
            continue;
        const mlVector3D centre =
            p.m_position + p.m_beam * ovParticleThrowerProjectile::c_positionSpline(t) + p.m_spread * s;
        EXPECT_GT(At(*picture, centre) & 0xFFu, 0x20u) << i;
        ++checked;
    }
    EXPECT_GT(checked, 10);
    // Behind the muzzle and far off the stream: dark.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, -14.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 8.0f)), 0u);
}
