// The eye ray's short effects: the flare flash's screen colours by frame and its end after 0.4 s, its
// flashes left where Begin put them without a node and riding one unit ahead of a turning eye with one;
// the streaky glow drawing the same streaks from the same seeds and fresh seeds at each Begin, its alpha
// down to 0 at a quarter second; the lens flare at full strength looking down the beam and at none from
// behind, never ending without fade times, fading between them, and fatal without a rendering info.
#include "game/enemyweapons/OV_LensFlareSpriteBehaviours.h"
#include "game/enemyweapons/mutant/OV_MutantEyeBeamStreakyGlow.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayFlareFlash.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_Sprite.h"

#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_ScenePictureFixture.h"

#include <cstring>
#include <memory>

namespace mutanteyerayeffectstest
{

constexpr float c_step = 1.0f / 30.0f;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ovMutantEyeRayEffectsTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        ovGame::SetStepTime(c_step);
        m_random.Seed(213);
        m_sprites = std::make_unique<ovSpriteArchive>(8);
    }
    void TearDown() override
    {
        m_sprites.reset();
        ScenePictureFixture::TearDown();
    }
    static bool Same(const gsPicture& a, const gsPicture& b)
    {
        return a.width == b.width && a.height == b.height &&
               std::memcmp(a.pixels, b.pixels, sizeof(uint32_t) * static_cast<size_t>(a.width * a.height)) == 0;
    }

    shRandom m_random;
    std::unique_ptr<ovSpriteArchive> m_sprites;
};

TEST_F(ovMutantEyeRayEffectsTest, TheFlareFlashFlashesTheScreenInItsFirstSixFramesAndEndsAfterFourTenths)
{
    const struct
    {
        int32_t frame;
        uint32_t colour;
    } rows[] = {{0, 0u},           {1, 0xFF000000u}, {2, 0xFFC0C0C0u}, {3, 0x7F000000u}, {4, 0x7F000000u},
                {5, 0x3F000000u}, {6, 0x3F000000u}, {7, 0u},           {12, 0u}};
    for (const auto& row : rows)
        EXPECT_EQ(ovMutantEyeRayFlareFlash::ScreenFlashColour(row.frame), row.colour) << row.frame;
    ovMutantEyeRayFlareFlash flash;
    flash.Begin(mlVector3DZero, mlVectorX, nullptr);
    for (int step = 1; step <= 11; ++step)
        flash.Update();
    EXPECT_TRUE(flash.IsActive());
    flash.Update();
    flash.Update();
    EXPECT_FALSE(flash.IsActive());
}

TEST_F(ovMutantEyeRayEffectsTest, TheFlashesStayWithoutANodeAndRideOneUnitAheadOfATurningEye)
{
    const mlVector3D origin(1.0f, 2.0f, 3.0f);
    ovMutantEyeRayFlareFlash still;
    still.Begin(origin, mlVectorY, nullptr);
    ASSERT_NE(still.GetBigFlash().GetSprite(), nullptr);
    ASSERT_NE(still.GetSmallFlash().GetSprite(), nullptr);
    EXPECT_EQ(still.GetBigFlash().GetSprite()->GetRadius(), 6.0f);
    EXPECT_EQ(still.GetSmallFlash().GetSprite()->GetRadius(), 2.5f);
    for (int step = 0; step < 5; ++step)
        still.Update();
    ExpectNear(still.GetBigFlash().m_flashPosition, origin + mlVectorY);
    ExpectNear(still.GetSmallFlash().GetSprite()->GetPosition(), origin + mlVectorY);
    spSceneNode root;
    spSceneNode eye;
    eye.SetParent(&root);
    eye.SetPosition(origin);
    ovMutantEyeRayFlareFlash riding;
    riding.Begin(origin, mlVectorX, &eye);
    for (const mlVector3D& ahead : {mlVectorZ, -mlVectorY, mlVectorX})
    {
        eye.SetOrientation(mlQuaternionFromVectorRotation(mlVectorX, ahead));
        riding.Update();
        ExpectNear(riding.GetBigFlash().m_flashPosition, origin + ahead, 2e-3f);
        ExpectNear(riding.GetSmallFlash().GetSprite()->GetPosition(), origin + ahead, 2e-3f);
    }
}

TEST_F(ovMutantEyeRayEffectsTest, StreakyGlowsOfTheSameSeedsDrawTheSameStreaksAndEachBeginDrawsNewOnes)
{
    const mlVector3D centre(-30.0f, 0.0f, 0.0f);
    ovMutantEyeBeamStreakyGlow first;
    ovMutantEyeBeamStreakyGlow second;
    const uint32_t state = m_random.GetGenerator().GetState();
    first.Begin(centre, -mlVectorX);
    const uint32_t after = m_random.GetGenerator().GetState();
    m_random.Seed(state);
    second.Begin(centre, -mlVectorX);
    EXPECT_EQ(m_random.GetGenerator().GetState(), after);
    EXPECT_EQ(first.GetDirectionSeed(), second.GetDirectionSeed());
    EXPECT_EQ(first.GetLengthSeed(), second.GetLengthSeed());
    EXPECT_EQ(first.GetStreakCount(), 50);
    EXPECT_EQ(first.GetWidth(), 0.05f);
    auto a = Draw([&] { first.Render(); });
    auto b = Draw([&] { second.Render(); });
    EXPECT_NE(At(*a, centre + mlVector3D(0.0f, 0.0f, 0.0f)), 0u);
    EXPECT_TRUE(Same(*a, *b));
    // Streaks reach 1.5 to 2.5 from the centre: nothing beyond.
    EXPECT_EQ(At(*a, centre + mlVector3D(0.0f, 2.6f, 0.0f)), 0u);
    second.End();
    second.Begin(centre, -mlVectorX);
    EXPECT_NE(second.GetDirectionSeed(), first.GetDirectionSeed());
    auto c = Draw([&] { second.Render(); });
    EXPECT_FALSE(Same(*a, *c));
}

TEST_F(ovMutantEyeRayEffectsTest, TheGlowsAlphaFallsToNoneAtAQuarterSecondWhenItEnds)
{
    ovGame::SetStepTime(0.125f);
    ovMutantEyeBeamStreakyGlow glow;
    glow.Begin(mlVector3DZero, mlVectorZ);
    EXPECT_EQ(glow.GetColour().a, 1.0f);
    EXPECT_EQ(glow.GetColour().r, 0.35f);
    glow.Update();
    // u = 0.5: 1 - u² = 0.75, flickering between a half and the whole.
    EXPECT_GE(glow.GetColour().a, 0.375f);
    EXPECT_LE(glow.GetColour().a, 0.75f);
    glow.Update();
    EXPECT_TRUE(glow.IsActive());
    EXPECT_EQ(glow.GetColour().a, 0.0f);
    glow.Update();
    EXPECT_FALSE(glow.IsActive());
}

TEST_F(ovMutantEyeRayEffectsTest, TheLensFlareShinesDownTheBeamAndNeverEndsWithoutFadeTimes)
{
    // The eye ray's flare: exponent 101, pulled 1 towards the viewer.
    ovSpriteBehaviour_GenericLensFlare flare;
    flare.m_colour = spColor(1.0f, 0.4f, 0.1f, 1.0f);
    flare.m_exponent = 101.0f;
    flare.m_distanceTowardsViewer = 1.0f;
    flare.m_position = mlVector3D(-20.0f, 0.0f, 0.0f);
    ovSprite* sprite = m_sprites->CaptureSprite();
    ASSERT_NE(sprite, nullptr);
    flare.Begin(*sprite);
    const struct
    {
        mlVector3D direction;
        float intensity;
    } rows[] = {{-mlVectorX, 1.0f}, {mlVectorX, 0.0f}, {mlVectorY, 0.0f}};
    for (const auto& row : rows)
    {
        flare.m_direction = row.direction;
        Draw([&] { flare.PreRender(mlMatrix3x4()); });
        EXPECT_NEAR(sprite->GetColor().r, row.intensity, 1e-5f);
        EXPECT_NEAR(sprite->GetColor().g, 0.4f * row.intensity, 1e-5f);
        EXPECT_EQ(sprite->GetColor().a, 1.0f);
        // Drawn one unit nearer the camera at (-50, 0, 0).
        ExpectNear(sprite->GetPosition(), mlVector3D(-21.0f, 0.0f, 0.0f), 1e-3f);
    }
    for (int step = 0; step < 300; ++step)
        flare.Update();
    EXPECT_EQ(flare.GetSprite(), sprite);
    // With fade times: alpha falls between them and the flare ends after the end.
    flare.m_elapsedTime = 0.0f;
    flare.m_fadeStartTime = 0.5f;
    flare.m_fadeEndTime = 1.0f;
    for (int step = 0; step < 22; ++step)
        flare.Update();
    EXPECT_NEAR(sprite->GetColor().a, 1.0f - (22.0f * c_step - 0.5f) / 0.5f, 1e-4f);
    for (int step = 0; step < 9; ++step)
        flare.Update();
    EXPECT_EQ(flare.GetSprite(), nullptr);
}

TEST_F(ovMutantEyeRayEffectsTest, ALensFlareDrawnWithoutARenderingInfoIsFatal)
{
    ovSpriteBehaviour_GenericLensFlare flare;
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            flare.PreRender(mlMatrix3x4());
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}

} // namespace mutanteyerayeffectstest
