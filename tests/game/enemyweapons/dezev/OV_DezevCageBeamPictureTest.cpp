// The Dezev's cage beam through a whole console device and the GS model, untextured, the camera at
// (-20, 0, 0) looking along +x and the beam seen from its side: blue and white at its origin, fading
// towards its far end.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/dezev/OV_DezevCageBeam.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

namespace dezevCageBeamPictureTest
{

class ovDezevCageBeamPictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        ovGame::SetStepTime(1.0f / 30.0f);
        m_random.Seed(221);
        m_camera->SetPosition(mlVector3D(-20.0f, 0.0f, 0.0f));
        if (utNoise::IsInitialised())
            utNoise::Shutdown();
        utNoise::Startup([] { return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne); });
    }
    void TearDown() override
    {
        utNoise::Shutdown();
        ScenePictureFixture::TearDown();
    }

    static uint32_t Channel(uint32_t pixel, int shift) { return pixel >> shift & 0xFFu; }
    static uint32_t Bright(uint32_t pixel) { return Channel(pixel, 0) + Channel(pixel, 8) + Channel(pixel, 16); }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
};

TEST_F(ovDezevCageBeamPictureTest, FromTheSideTheBeamIsBlueAndWhiteAtItsOriginAndFadesToItsFarEnd)
{
    spSceneNode node;
    node.SetParent(m_scene, spSceneNode::c_last);
    node.SetPosition(mlVector3D(0.0f, -7.0f, 0.0f));
    node.SetOrientation(mlQuaternion(mlVectorZ, c_mlHalfPi));
    ovDezevCageBeam beam;
    beam.Begin(&node);
    beam.Update();
    auto picture = Draw([&] { beam.Render(); });
    const uint32_t origin = At(*picture, mlVector3D(0.0f, -6.5f, 0.0f));
    const uint32_t middle = At(*picture, mlVector3D(0.0f, 0.0f, 0.0f));
    const uint32_t far = At(*picture, mlVector3D(0.0f, 6.8f, 0.0f));
    // The core adds white near the origin over the blue fan.
    EXPECT_GT(Channel(origin, 0), 0u);
    EXPECT_GT(Channel(origin, 16), 0u);
    EXPECT_GE(Channel(origin, 16), Channel(origin, 0));
    EXPECT_GT(Channel(middle, 16), Channel(middle, 0));
    EXPECT_GT(Bright(origin), Bright(middle));
    EXPECT_GT(Bright(middle), Bright(far));
    // Nothing above the fan or behind the origin, clear of the faint wide flare there.
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 4.5f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, -12.0f, 0.0f))), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, -6.6f, 1.2f))), 0u);
    beam.Kill();
}

} // namespace dezevCageBeamPictureTest
