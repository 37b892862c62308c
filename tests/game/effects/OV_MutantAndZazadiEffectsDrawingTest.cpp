// The gloop strands, the Zazadi charge cylinder and the battery mist's ribbons drawn through a whole
// console device and the GS model, without textures, the camera at (-50, 0, 0) looking along +x (y to
// the left, z up) unless a test moves it closer; each checked at the pixels its parts project to.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_GloopExplosionParticleAndSpringTree.h"
#include "game/effects/OV_ZazadiBatteryChargeUp.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

namespace mutantAndZazadiDrawingTest
{

uint32_t MutantZazadiNoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

uint32_t MutantZazadiRed(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t MutantZazadiBlue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

class ovMutantAndZazadiEffectsDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        m_random.Seed(5);
        utNoise::Startup(&MutantZazadiNoiseDraw);
    }
    void TearDown() override
    {
        utNoise::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
    float m_savedStep = 0.0f;
};

} // namespace mutantAndZazadiDrawingTest

using namespace mutantAndZazadiDrawingTest;

TEST_F(ovMutantAndZazadiEffectsDrawingTest, AGloopStrandIsSixSpritesFromTheParentStoppingASixthShort)
{
    m_camera->SetPosition(mlVector3D(-4.0f, 0.0f, 1.5f));
    ovGloopExplosionParticleAndSpringTree tree;
    tree.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    // One strand: the first particle 3 above the root; the others hang on nothing.
    tree.GetRecord(1).m_body.SetPosition(mlVector3D(0.0f, 0.0f, 3.0f));
    for (int k = 2; k < ovGloopExplosionParticleAndSpringTree::c_particleCount; ++k)
        tree.GetRecord(k).m_parent = nullptr;
    auto picture = Draw([&] { tree.Render(); });
    for (int i = 0; i < 6; ++i)
        EXPECT_GT(MutantZazadiRed(At(*picture, mlVector3D(0.0f, 0.0f, 0.5f * static_cast<float>(i)))), 0x20u)
            << i;
    // Between the sprites, at the particle itself and beside the strand: nothing.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 1.25f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 3.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.5f, 1.0f)), 0u);
    // A root alone draws nothing.
    tree.GetRecord(1).m_parent = nullptr;
    auto none = Draw([&] { tree.Render(); });
    EXPECT_EQ(At(*none, mlVector3D(0.0f, 0.0f, 0.5f)), 0u);
}

TEST_F(ovMutantAndZazadiEffectsDrawingTest, TheChargeCylinderIsAColumnOfBladesBrightAtTheAxisAndFading)
{
    ovZazadiChargeGlowingCylinder cylinder;
    cylinder.Begin(mlVector3D(0.0f, 0.0f, -15.0f), 5.0f);
    auto picture = Draw([&] { cylinder.Render(); });
    const uint32_t axis = At(*picture, mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_GT(MutantZazadiBlue(axis), 0x10u);
    EXPECT_GT(MutantZazadiBlue(axis), MutantZazadiRed(axis));
    // Fainter towards the rim at 7.5, nothing beyond it or above the 30 of the column.
    const uint32_t nearRim = At(*picture, mlVector3D(0.0f, 6.0f, 0.0f));
    EXPECT_LT(MutantZazadiBlue(nearRim), MutantZazadiBlue(axis));
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 8.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 15.5f)), 0u);
    // At the end of its time the blades are transparent.
    cylinder.Begin(mlVector3D(0.0f, 0.0f, -15.0f), 5.0f);
    ovGame::SetStepTime(5.0f);
    cylinder.Update();
    auto faded = Draw([&] { cylinder.Render(); });
    EXPECT_EQ(At(*faded, mlVector3D(0.0f, 0.0f, 0.0f)), 0u);
}

TEST_F(ovMutantAndZazadiEffectsDrawingTest, TheMistsRibbonsFollowItsParticles)
{
    ovZazadiBatteryMist mist;
    mist.Begin(mlVector3D(0.0f, 0.0f, 0.5f), 5.0f);
    for (int i = 0; i < 60; ++i)
        mist.Update();
    auto picture = Draw([&] { mist.Render(); });
    int lit = 0;
    for (int k = 0; k < ovZazadiBatteryMist::c_particleCount; ++k)
        lit += At(*picture, mist.GetParticle(k).m_body.GetPosition()) != 0u ? 1 : 0;
    EXPECT_GT(lit, 48);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 20.0f)), 0u);
    // Before any particle is let go: nothing.
    mist.Begin(mlVector3D(0.0f, 0.0f, 0.5f), 5.0f);
    auto none = Draw([&] { mist.Render(); });
    EXPECT_EQ(At(*none, mist.GetParticle(0).m_body.GetPosition()), 0u);
}
