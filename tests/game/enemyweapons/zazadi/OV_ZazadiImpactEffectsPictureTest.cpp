// The Zazadi rings through a whole console device and the GS model, untextured: six little-Zazadi
// shockwave rings round a point seen from above, the bolt trail rings' cone behind a moving point
// seen from the side, and the area-effect impact's rings round a point on a floor.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectImpact.h"
#include "game/enemyweapons/zazadi/OV_ZazadiBoltTrailRings.h"
#include "game/enemyweapons/zazadi/OV_ZazadiImpactEffects.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zazadiImpactEffectsPictureTest
{

constexpr float c_zazadiHalfPi = 1.5707964f;

class ovZazadiImpactEffectsPictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        m_random.Seed(17);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
};

} // namespace zazadiImpactEffectsPictureTest

using namespace zazadiImpactEffectsPictureTest;

TEST_F(ovZazadiImpactEffectsPictureTest, SixShockwaveRingsHalfGrownCircleTheirPoint)
{
    // From 10 above, looking down.
    m_camera->SetPosition(mlVector3D(0.0f, 0.0f, 10.0f));
    m_camera->SetOrientation(mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), c_zazadiHalfPi));
    ovLilZazadiExplosionShockwaveRing rings[6];
    ovGame::SetStepTime(0.375f);
    for (auto& ring : rings)
    {
        ring.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
        ring.Update();
    }
    // The base state's 32-bit vertex colours keep the rings' alpha of 76.
    auto picture = Draw(
        [&]
        {
            for (auto& ring : rings)
                ring.Render();
        });
    // The rings stand on their circles (tilt 0): every direction round the point crosses their walls
    // between 1.0 and 2.0 out; inside and far outside stays dark.
    for (int a = 0; a < 8; ++a)
    {
        const float angle = 0.7853982f * static_cast<float>(a);
        const mlVector3D direction(std::cos(angle), std::sin(angle), 0.0f);
        uint32_t brightest = 0;
        for (int k = 0; k <= 100; ++k)
        {
            const uint32_t pixel = At(*picture, direction * (1.0f + 0.01f * static_cast<float>(k)));
            if ((pixel & 0xFFu) > (brightest & 0xFFu))
                brightest = pixel;
        }
        EXPECT_GT(brightest & 0xFFu, 0x20u) << a;
        EXPECT_EQ(At(*picture, direction * 0.5f), 0u) << a;
        EXPECT_EQ(At(*picture, direction * 3.5f), 0u) << a;
    }
}

TEST_F(ovZazadiImpactEffectsPictureTest, TheBoltTrailRingsOpenBehindTheMovingPoint)
{
    m_camera->SetPosition(mlVector3D(-15.0f, 0.0f, 0.0f));
    ovZazadiBoltTrailRings rings;
    const mlVector3D direction(0.0f, 1.0f, 0.0f);
    mlVector3D position(0.0f, -1.0f, 0.0f);
    rings.Begin(position, direction, 0.5f);
    for (int i = 0; i < 20; ++i)
    {
        position = position + direction * 0.05f;
        rings.SetAttachedObjectPosition(position, direction);
        rings.Update();
    }
    auto picture = Draw(
        [&]
        {
            rings.Render();
        });
    int behind = 0;
    int ahead = 0;
    for (int iy = -24; iy <= 24; ++iy)
        for (int iz = -16; iz <= 16; ++iz)
        {
            const mlVector3D offset(0.0f, 0.25f * static_cast<float>(iy), 0.25f * static_cast<float>(iz));
            if (At(*picture, position + offset) == 0u)
                continue;
            if (iy < -1)
                ++behind;
            else if (iy > 1)
                ++ahead;
        }
    EXPECT_GT(behind, 40);
    EXPECT_EQ(ahead, 0);
}

TEST_F(ovZazadiImpactEffectsPictureTest, TheImpactsRingsCircleTheirPointOnTheFloorAtTheirOwnAlpha)
{
    // From 10 above the floor, looking down; after 0.2 s the rings stand 2.7 to 3 out (alpha 53).
    m_camera->SetPosition(mlVector3D(0.0f, 0.0f, 10.0f));
    m_camera->SetOrientation(mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), c_zazadiHalfPi));
    ovZazadiAreaEffectConcentricRings rings;
    rings.Start(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    for (int i = 0; i < 6; ++i)
        rings.Update();
    ASSERT_EQ(rings.m_colour[0] >> 24, 53u);
    auto picture = Draw(
        [&]
        {
            rings.Render();
        });
    // Every direction round the point crosses the rings between 2.5 and 3.7 out (their flared bands
    // stand up towards the camera); the floor inside and far outside stays dark.
    for (int a = 0; a < 8; ++a)
    {
        const float angle = 0.7853982f * static_cast<float>(a);
        const mlVector3D direction(std::cos(angle), std::sin(angle), 0.0f);
        uint32_t brightest = 0;
        for (int k = 0; k <= 120; ++k)
        {
            const uint32_t pixel = At(*picture, direction * (2.5f + 0.01f * static_cast<float>(k)));
            if ((pixel & 0xFFu) > (brightest & 0xFFu))
                brightest = pixel;
        }
        EXPECT_GT(brightest & 0xFFu, 0x20u) << a << " " << std::hex << brightest;
        EXPECT_EQ(At(*picture, direction * 1.5f), 0u) << a;
        EXPECT_EQ(At(*picture, direction * 5.0f), 0u) << a;
    }
}
