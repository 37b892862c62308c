// The Dezev green and carona projectiles' looks through a whole console device and the GS model,
// untextured, in the game's base state, the camera at (-20, 0, 0) looking along +x: a green bolt's fins
// and glow round its point, its trail's ribbon along its path and shorter while burning, a carona's
// flares, a wall hit's rings round the hit, a retina shift's strips between two places and a cage beam
// seen from its side, its stars (a striped texture) moved on between two frames.
#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/dezev/OV_DezevCageBeam.h"
#include "game/enemyweapons/dezev/OV_DezevCaronaProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectileTrail.h"
#include "game/enemyweapons/dezev/OV_RetinaShift.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_TextureSource.h"

#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace dezevProjectilesPictureTest
{

// The stars' texture only: 16 x 16, white rows 0 to 7 and black rows 8 to 15, so stripes across the beam.
class StarsArchive : public spTextureArchive
{
public:
    spTexture* GetTexture(const char* name) override
    {
        if (std::string(name) != "jarrabeamstars")
            return nullptr;
        if (m_stars == nullptr)
        {
            m_stars = std::make_unique<spTextureNative_Playstation2>(16, 16, 8);
            auto* texels = reinterpret_cast<uint8_t*>(m_stars->GetConverterData().m_imageData[1]->m_data);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    texels[y * 16 + x] = static_cast<uint8_t>(y < 8 ? 1 : 0);
            uint32_t entries[256] = {};
            entries[0] = 0xFF000000u;
            entries[1] = 0xFFFFFFFFu;
            m_stars->SetPaletteEntryArray(entries);
        }
        return m_stars.get();
    }
    void DeleteTexture(spTexture*) override {}
    void DeleteTexture(const char*) override {}
    void AddTexture(spTexture*) override {}
    void RemoveTexture(spTexture*) override {}
    spTexture* CreateTexture(const char*) override { return nullptr; }

    std::unique_ptr<spTextureNative_Playstation2> m_stars;
};

class ovDezevProjectilesPictureTest : public ovTest::ScenePictureFixture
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

TEST_F(ovDezevProjectilesPictureTest, AGreenBoltsFinsAndGlowSurroundItsPoint)
{
    ovDezevGreenProjectileVisual visual;
    visual.Reset();
    // Flying along +y: the fins run from a unit ahead to three behind, a unit either side.
    const mlQuaternion along(mlVectorZ, 1.5707964f);
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            visual.Render(mlVector3D(0.0f, 0.0f, 0.0f), along);
        });
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f))), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, -2.0f, 0.5f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 2.5f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, -2.0f, 2.0f))), 0u);
}

TEST_F(ovDezevProjectilesPictureTest, ATrailsRibbonRunsAlongItsPathAndShortensWhileBurning)
{
    ovDezevGreenProjectileTrail trail;
    trail.Begin();
    for (int i = 0; i < 9; ++i)
        trail.AddPoint(mlVector3D(0.0f, -4.0f + static_cast<float>(i), 0.0f));
    auto whole = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            trail.Render();
        });
    for (float y : {-3.5f, 0.0f, 3.5f})
        EXPECT_GT(Bright(At(*whole, mlVector3D(0.0f, y, 0.0f))), 0u) << y;
    EXPECT_EQ(Bright(At(*whole, mlVector3D(0.0f, 0.0f, 1.0f))), 0u);
    trail.BeginBurnUp(0.0f);
    for (int i = 0; i < 15; ++i)
        trail.Update();
    auto burning = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            trail.Render();
        });
    // The old end still drawn, the head gone (its burning point near y = 0.45).
    EXPECT_GT(Bright(At(*burning, mlVector3D(0.0f, -3.5f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*burning, mlVector3D(0.0f, 3.5f, 0.0f))), 0u);
}

TEST_F(ovDezevProjectilesPictureTest, ACaronasFlaresLightItsPoint)
{
    ovDezevCaronaProjectileVisual visual;
    visual.Reset();
    const mlVector3D at(0.0f, 1.0f, 1.0f);
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            visual.Render(at, mlQuaternionIdentity);
        });
    EXPECT_GT(Bright(At(*picture, at)), 0u);
    EXPECT_GT(Bright(At(*picture, at + mlVector3D(0.0f, 0.5f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, at + mlVector3D(0.0f, 4.0f, 0.0f))), 0u);
}

TEST_F(ovDezevProjectilesPictureTest, AWallHitsRingsCircleTheHit)
{
    ovDezevCaronaProjectileImpact rings;
    rings.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(-1.0f, 0.0f, 0.0f));
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            rings.Render();
        });
    // Lit round the hit at about 0.75 across the wall; dark at the hit and beyond the rings.
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f))), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.75f, 0.0f))), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.0f, -0.75f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 1.6f, 0.0f))), 0u);
}

TEST_F(ovDezevProjectilesPictureTest, ARetinaShiftsStripsJoinItsTwoPlaces)
{
    ovRetinaShift shift;
    shift.Begin(mlVector3D(0.0f, -2.0f, 0.0f), 1.0f, 0x1FFFCCCCu, nullptr);
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            shift.Render();
            shift.SetAttachedObjectPosition(mlVector3D(0.0f, 2.0f, 0.0f));
            shift.Render();
        });
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 2.5f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 4.0f, 0.0f))), 0u);
}

TEST_F(ovDezevProjectilesPictureTest, ACageBeamFromTheSideIsBlueAndWhiteAtItsOriginAndFadesToItsFarEnd)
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

TEST_F(ovDezevProjectilesPictureTest, ACageBeamsStarsMoveOnBetweenTwoFrames)
{
    StarsArchive archive;
    auto source = std::make_unique<ovTextureSource>();
    spSceneNode node;
    node.SetParent(m_scene, spSceneNode::c_last);
    node.SetPosition(mlVector3D(0.0f, -7.0f, 0.0f));
    node.SetOrientation(mlQuaternion(mlVectorZ, c_mlHalfPi));
    std::vector<std::vector<float>> profiles;
    {
        ovDezevCageBeam beam;
        beam.Begin(&node);
        // The brightness along the beam's middle from 4 to 12 out, with its mean taken off: after one step
        // and after four, the stars scrolled 0.4 of the texture (four lengths a second), 0.27 along it.
        constexpr float c_sample = 0.025f;
        for (int steps : {1, 3})
        {
            for (int i = 0; i < steps; ++i)
                beam.Update();
            auto picture = Draw([&] { beam.Render(); });
            std::vector<float> profile;
            float mean = 0.0f;
            for (float y = -3.0f; y <= 5.0f; y += c_sample)
            {
                // Across the fan's middle, where a thin minor beam weighs little.
                float across = 0.0f;
                for (float z = -0.12f; z <= 0.13f; z += 0.06f)
                    across += static_cast<float>(Bright(At(*picture, mlVector3D(0.0f, y, z))));
                profile.push_back(across);
                mean += across;
            }
            mean /= static_cast<float>(profile.size());
            for (float& value : profile)
                value -= mean;
            profiles.push_back(profile);
        }
        beam.Kill();
        // The stripes show: the profile swings.
        float swing = 0.0f;
        for (float value : profiles[0])
            swing = std::max(swing, std::fabs(value));
        EXPECT_GT(swing, 20.0f);
        // The second frame matches the first moved along by the scroll, not where it was. A stripe pair is
        // 14 / 21 along the beam.
        const auto mismatch = [&](int shift)
        {
            float sum = 0.0f;
            for (int i = 20; i + 20 < static_cast<int>(profiles[0].size()); ++i)
                sum += std::fabs(profiles[0][static_cast<size_t>(i)] - profiles[1][static_cast<size_t>(i + shift)]);
            return sum;
        };
        int best = 0;
        for (int shift = -13; shift <= 13; ++shift)
            if (mismatch(shift) < mismatch(best))
                best = shift;
        EXPECT_NE(best, 0);
        EXPECT_LT(mismatch(best), 0.6f * mismatch(0)) << best;
        const float moved = std::fabs(static_cast<float>(best) * c_sample);
        const float scrolled = 0.4f * 14.0f / 21.0f;
        EXPECT_TRUE(std::fabs(moved - scrolled) < 0.06f || std::fabs(moved - (14.0f / 21.0f - scrolled)) < 0.06f)
            << moved;
    }
    // The device lets the texture go first.
    StopDevice();
    source.reset();
}

} // namespace dezevProjectilesPictureTest
