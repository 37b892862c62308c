// The Dezev fire ball's looks through a whole console device and the GS model, untextured, in the
// game's base state, the camera at (-20, 0, 0) looking along +x: a ball's two turned quads round its
// point and its crossed tail back along its flight, a shockwave's ring on the floor seen from above, the
// muzzle's three tongues along its node's x axis, and the fiery smoke's second sprites moved towards its
// centre and the camera.
#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileMuzzleControl.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/particles/OV_ParticleEmitterStemVariants.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/extras/effects/SP_EffectBase.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace dezevFireyProjectilePictureTest
{

class ovDezevFireyProjectilePictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        ovGame::SetStepTime(1.0f / 30.0f);
        m_random.Seed(222);
        m_camera->SetPosition(mlVector3D(-20.0f, 0.0f, 0.0f));
    }

    static uint32_t Bright(uint32_t pixel)
    {
        return (pixel & 0xFFu) + (pixel >> 8 & 0xFFu) + (pixel >> 16 & 0xFFu);
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
};

TEST_F(ovDezevFireyProjectilePictureTest, ABallsQuadsSurroundItsPointAndItsTailRunsBackAlongItsFlight)
{
    ovDezevFireyProjectileVisual visual;
    // Flying along +y at 8 a second for half a second: the tail reaches a unit back.
    visual.Reset(mlVector3D(0.0f, 1.0f, 0.0f));
    for (int i = 0; i < 15; ++i)
        visual.Advance(mlVector3D(0.0f, 8.0f, 0.0f));
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            visual.Render(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        });
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f))), 0u);
    // Inside the larger quad only, either side.
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 0.45f))), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.0f, -0.45f))), 0u);
    // The tail behind, none ahead or past its end.
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, -0.8f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, -1.5f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 1.2f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 1.2f))), 0u);
}

TEST_F(ovDezevFireyProjectilePictureTest, AShockwavesRingLiesOnTheFloorAroundItsEmptyMiddle)
{
    // From 20 above, looking down.
    m_camera->SetPosition(mlVector3D(0.0f, 0.0f, 20.0f));
    m_camera->SetOrientation(mlQuaternion(mlVectorY, 1.5707964f));
    ovDezevFireyProjectileImpactShockwave wave;
    wave.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            wave.Render();
        });
    // Between 0.25 and 1.5 times the size factor (0.75 to 1) round the middle.
    for (const mlVector3D& p :
         {mlVector3D(0.9f, 0.0f, 0.0f), mlVector3D(0.0f, -0.9f, 0.0f), mlVector3D(-0.6f, 0.6f, 0.0f)})
        EXPECT_GT(Bright(At(*picture, p)), 0u) << p.x << " " << p.y;
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(2.0f, 0.0f, 0.0f))), 0u);
}

TEST_F(ovDezevFireyProjectilePictureTest, TheMuzzlesThreeTonguesReachOneAndAHalfAlongItsNode)
{
    // The node's x axis along +y, across the view.
    auto* node = new spSceneNode;
    node->SetParent(m_scene);
    node->SetOrientation(mlQuaternion(mlVectorZ, 1.5707964f));
    ovDezevFireyProjectileMuzzleControl control;
    control.Begin(*node);
    control.Fire();
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            control.Render();
        });
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.75f, 0.0f))), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.75f, 0.3f))), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 1.4f, -0.3f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 2.0f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, -0.5f, 0.0f))), 0u);
    control.End();
}

TEST_F(ovDezevFireyProjectilePictureTest, FierySmokesSecondSpritesMoveTowardsItsCentreAndTheCamera)
{
    std::unique_ptr<ovParticleEmitterStem> stem(
        ovCreateParticleEmitterStem(ovParticleEmitterType_FireySmoke, 2));
    stem->Initialise({1, 1, ovParticleEmitterType_FireySmoke});
    stem->SetRadius(0.25f);
    stem->SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    stem->SetParameter(1, mlVector4D(ovParameterBits(spPixelBlendMode_AddAlpha), 0.0f, 0.0f, 0.0f));
    stem->SetParameter(2, mlVector4D(1.0f, 0.5f, 0.25f, 1.0f));
    // The centre 5 up: the sprite 2 up from a particle 2 below the middle; 10 towards the camera.
    stem->SetParameter(3, mlVector4D(0.0f, 0.0f, 5.0f, 0.0f));
    stem->SetParameter(4, mlVector4D(4.0f, 0.0f, 0.0f, 0.0f));
    stem->SetParameter(5, mlVector4D(10.0f, 0.0f, 0.0f, 0.0f));
    spxEffectBase::s_isRootLevel = true;
    stem->ReleaseParticle(mlVector3D(0.0f, 0.0f, -2.0f), mlVector3D(0.0f, 0.0f, 0.0f), 0, 0.5f);
    auto* smoke = static_cast<ovParticleEmitterStem_FireySmoke*>(stem.get());
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            smoke->RenderSecondParticles(mlMatrix3x4());
        });
    // Half way to the camera it looks twice as big: at the moved place, not at the particle's.
    EXPECT_GT(Bright(At(*picture, mlVector3D(-10.0f, 0.0f, 2.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 0.0f, -2.0f))), 0u);
}

} // namespace dezevFireyProjectilePictureTest
