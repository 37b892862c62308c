// The flash sprite behaviours on pooled sprites: how long each lives, how it grows and fades step by
// step, when it gives its sprite back, and the generic flash's curves and camera offset.

#include "game/particles/OV_FlashSpriteBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_EffectsManager.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/render/extras/effects/SP_EffectTestFixture.h"

#include <cmath>
#include <memory>

namespace flashSpriteBehavioursTest
{

// A pool of four sprites and the world-space group; steps of a tenth of a second.
class ovFlashSpriteBehavioursTest : public spTest::EffectFixture
{
protected:
    // The step time is a global of the game. A test that needs another step sets it again in its
    // own body before it builds its flash, as the curve test does.
    void SetUp() override
    {
        spTest::EffectFixture::SetUp();
        ovGame::SetStepTime(0.1f);
        m_group = std::make_unique<ovWorldSpaceEffectGroup>();
        m_archive = std::make_unique<ovSpriteArchive>(4);
    }
    // Undoes SetUp in reverse order, sprites before the group, and puts the global step back to a
    // thirtieth of a second so that tests run later in the same program do not inherit a tenth.
    void TearDown() override
    {
        m_archive.reset();
        m_group.reset();
        ovGame::SetStepTime(1.0f / 30.0f);
        spTest::EffectFixture::TearDown();
    }

    std::unique_ptr<ovWorldSpaceEffectGroup> m_group;
    std::unique_ptr<ovSpriteArchive> m_archive;
};

} // namespace flashSpriteBehavioursTest

using namespace flashSpriteBehavioursTest;

// The flashes are driven through their sprite: the test calls only sprite->Update(), and
// GetSprite() tells whether the behaviour still holds it.
TEST_F(ovFlashSpriteBehavioursTest, FlashesLiveSevenStepsGrowingAndFadingByTheirFactors)
{
    ovSpriteBehaviour_Flash flash;
    ovSpriteBehaviour_FlashGlow glow;
    ovSpriteBehaviour_BigFlashGlow bigGlow;
    const struct
    {
        // A reference to the base class, so one loop can drive all three; it binds only because
        // both glows derive from the plain flash.
        ovSpriteBehaviour_Flash& behaviour;
        float fade;
    } cases[] = {{flash, 0.85f}, {glow, 0.7f}, {bigGlow, 0.7f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fade);
        ovSprite* sprite = m_archive->CaptureSprite();
        ASSERT_NE(sprite, nullptr);
        c.behaviour.Begin(*sprite, mlVector3D(1, 2, 3));
        EXPECT_EQ(sprite->GetRadius(), 1.0f);
        EXPECT_EQ(sprite->GetPixelBlend(), 10);
        EXPECT_FALSE(sprite->IsDisabled());
        for (int step = 1; step <= 7; ++step)
        {
            // Asked before each update, so the seventh pass proves that six updates have not ended
            // the flash.
            EXPECT_EQ(c.behaviour.GetSprite(), sprite) << step;
            sprite->Update();
        }
        // Ended after the seventh: the sprite is back in the pool, hidden, as the flash left it.
        EXPECT_EQ(c.behaviour.GetSprite(), nullptr);
        EXPECT_TRUE(sprite->IsDisabled());
        EXPECT_FALSE(m_archive->IsLent(m_archive->IndexOf(sprite)));
        // The last step still grows the sprite before giving it back: 1.1 to the seventh is about
        // 1.949. The tolerance covers the rounding of seven multiplications.
        EXPECT_NEAR(sprite->GetRadius(), std::pow(1.1f, 7.0f), 1e-4f);
        // Alpha and red shrink by the same factor, to about 0.321 for 0.85 and 0.082 for 0.7, so
        // the flash darkens as well as turning transparent.
        EXPECT_NEAR(sprite->GetColor().a, std::pow(c.fade, 7.0f), 1e-5f);
        EXPECT_NEAR(sprite->GetColor().r, std::pow(c.fade, 7.0f), 1e-5f);
    }
}

TEST_F(ovFlashSpriteBehavioursTest, AGenericFlashFollowsItsCurvesDrawsTheEndAndThenEnds)
{
    const spColor start(1.0f, 0.0f, 0.0f, 1.0f);
    const spColor end(0.0f, 0.0f, 1.0f, 0.0f);
    // Steps of an eighth of a second: t = 1 exactly at the fourth step of a half-second flash. Fade
    // type 1 (and 7, any other value) fades with t squared.
    ovGame::SetStepTime(0.125f);
    for (int type : {1, 7, 0, 2, 3})
    {
        SCOPED_TRACE(type);
        // The radius runs from 2 to 4 in half a second. The fade type is cast from an int so that
        // 7 can be passed too.
        ovSpriteBehaviour_GenericFlash flash(nullptr, start, end, 2.0f, 4.0f, 0.5f,
                                             static_cast<ovSpriteBehaviour_GenericFlash::FadeType>(type),
                                             ovSpriteType_MirroredQuarters, 0.5f);
        ovSprite* sprite = m_archive->CaptureSprite();
        // The last argument scales both radii: 1.5 * 2 = 3 at the start and 1.5 * 4 = 6 at the
        // end.
        flash.Begin(*sprite, mlVector3D(1, 2, 3), 1.5f);
        EXPECT_EQ(sprite->GetType(), ovSpriteType_MirroredQuarters);
        EXPECT_EQ(sprite->GetRadius(), 3.0f);
        EXPECT_EQ(sprite->GetColor().r, 1.0f);
        sprite->Update(); // t = 0.25
        // One step of 0.125 s out of 0.5 s. These values are exact in binary, so the end colour
        // and radius can be compared without a tolerance.
        const float t = 0.25f;
        // The weight of the end colour at t = 0.25 is 0.25, 0.0625, 0.015625 or 0.00390625 for the
        // powers one to four: the higher the power, the longer the start colour holds.
        const float w = type == 0 ? t : type == 2 ? t * t * t : type == 3 ? t * t * t * t : t * t;
        EXPECT_FLOAT_EQ(sprite->GetColor().r, 1.0f - w);
        EXPECT_FLOAT_EQ(sprite->GetColor().b, w);
        EXPECT_FLOAT_EQ(sprite->GetColor().a, 1.0f - w);
        // The radius follows t whatever the fade.
        EXPECT_FLOAT_EQ(sprite->GetRadius(), 1.5f * (2.0f + 2.0f * t));
        for (int step = 2; step <= 4; ++step)
            sprite->Update();
        // t = 1: still shown, at the end colour and radius; ended at the next step.
        ASSERT_EQ(flash.GetSprite(), sprite);
        EXPECT_EQ(sprite->GetColor().b, 1.0f);
        EXPECT_EQ(sprite->GetColor().r, 0.0f);
        EXPECT_EQ(sprite->GetRadius(), 6.0f);
        // The fifth update. Ending at the fourth would give the sprite back before its end values
        // could be drawn.
        sprite->Update();
        EXPECT_EQ(flash.GetSprite(), nullptr);
        EXPECT_FALSE(m_archive->IsLent(m_archive->IndexOf(sprite)));
    }
}

TEST_F(ovFlashSpriteBehavioursTest, AFlashWithoutADurationEndsAtItsFirstStep)
{
    for (float duration : {0.0f, -1.0f})
    {
        ovSpriteBehaviour_GenericFlash flash(nullptr, spColorWhite, spColorWhite, 1.0f, 1.0f, duration,
                                             ovSpriteBehaviour_GenericFlash::FadeType_Linear,
                                             ovSpriteType_Standard, 0.0f);
        ovSprite* sprite = m_archive->CaptureSprite();
        flash.Begin(*sprite, mlVector3D(0, 0, 0), 1.0f);
        sprite->Update();
        EXPECT_EQ(flash.GetSprite(), nullptr) << duration;
        // NaN compares unequal to everything, so this also catches a radius computed through a
        // division by the zero duration.
        EXPECT_EQ(sprite->GetRadius(), 1.0f);
    }
}

TEST_F(ovFlashSpriteBehavioursTest, ASecondBeginGivesTheOldSpriteBack)
{
    ovSpriteBehaviour_GenericFlash flash(nullptr, spColorWhite, spColorWhite, 1.0f, 1.0f, 1.0f,
                                         ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard,
                                         0.0f);
    ovSprite* first = m_archive->CaptureSprite();
    ovSprite* second = m_archive->CaptureSprite();
    flash.Begin(*first, mlVector3D(0, 0, 0), 1.0f);
    flash.Begin(*second, mlVector3D(0, 0, 0), 1.0f);
    EXPECT_FALSE(m_archive->IsLent(0));
    EXPECT_TRUE(first->IsDisabled());
    EXPECT_EQ(flash.GetSprite(), second);
    // Two sprites of the pool have not been lent yet, but the one given back is still lent first.
    EXPECT_EQ(m_archive->CaptureSprite(), first);
}

TEST_F(ovFlashSpriteBehavioursTest, AGenericFlashDrawnWithoutARenderingInfoIsFatal)
{
    ovSpriteBehaviour_GenericFlash flash(nullptr, spColorWhite, spColorWhite, 1.0f, 1.0f, 1.0f,
                                         ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard,
                                         0.0f);
    flash.Begin(*m_archive->CaptureSprite(), mlVector3D(0, 0, 0), 1.0f);
    const mlMatrix3x4 camera(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1), mlVector3D(0, 0, 0));
    // The statement runs in a child process, so the abort does not end the test program.
    // FatalToStderr belongs inside it because the pattern is matched against the child's stderr.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            flash.PreRender(camera);
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}
