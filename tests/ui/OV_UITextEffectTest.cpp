/*
 * Checks the text effects twice over: as timers, through their progress, and as drawing, through
 * the sprites a control produces with them. StartEffect picks the direction, Update moves the
 * progress between 0 and 1, and Render draws according to where it stands. The drawing tests
 * therefore bring the effect to the wanted progress first and then draw.
 */
#include "ui/OV_UITextEffect.h"

#include "ui/OV_UITextControl.h"

#include "tests/ui/OV_UITextTestFixture.h"

#include <gtest/gtest.h>

namespace
{

using ovTest::Sprite;

class ovUITextEffectTest : public ovTest::TextFixture
{
protected:
    // The glyph "A" at x through the control with the effect, in the colour.
    std::vector<Sprite> Draw(ovUITextEffect& effect, float x, const spColor& colour = spColorWhite)
    {
        // The control lives for one draw only, so whatever carries over between draws is in the
        // effect. The Take after Startup leaves just Render's output for Sprites.
        ovUITextControl control;
        control.UseTextEffect(&effect);
        control.Startup(m_device, &m_font);
        m_device.Take();
        control.Render("A", mlVector2D(x, 20.0f), colour);
        return Sprites();
    }
};

TEST_F(ovUITextEffectTest, UpdateMovesTowardsTheEndAndHoldsIt)
{
    ovUITextEffectMotionBlur blur(0.5f);
    EXPECT_FALSE(blur.IsRunning());
    // A progress of -1 means not started, and Update leaves it alone.
    EXPECT_EQ(blur.GetProgress(), -1.0f);
    blur.Update(0.25f);
    EXPECT_EQ(blur.GetProgress(), -1.0f);
    blur.StartEffect(false);
    blur.Update(0.125f);
    EXPECT_FLOAT_EQ(blur.PercentCompleted(), 0.25f);
    blur.Update(10.0f);
    EXPECT_EQ(blur.GetProgress(), 1.0f);
    // Reaching the end is not stopping: the effect holds 1 and counts as running until StopEffect.
    EXPECT_TRUE(blur.IsRunning());
    blur.StartEffect(true);
    EXPECT_EQ(blur.GetProgress(), 1.0f);
    // The percentage counts from the start of the chosen direction, so backwards it is 1 -
    // progress: 0 at progress 1, and 0.25 at 0.75 below.
    EXPECT_EQ(blur.PercentCompleted(), 0.0f);
    blur.Update(0.125f);
    EXPECT_FLOAT_EQ(blur.GetProgress(), 0.75f);
    EXPECT_FLOAT_EQ(blur.PercentCompleted(), 0.25f);
    blur.Update(10.0f);
    EXPECT_EQ(blur.GetProgress(), 0.0f);
    blur.StopEffect();
    EXPECT_FALSE(blur.IsRunning());
    EXPECT_EQ(blur.GetProgress(), -1.0f);
    // A duration of 0 ends at the first update.
    ovUITextEffectFaded faded;
    faded.StartEffect(false);
    faded.Update(0.016f);
    EXPECT_EQ(faded.GetProgress(), 1.0f);
    faded.StartEffect(true);
    faded.Update(0.016f);
    EXPECT_EQ(faded.GetProgress(), 0.0f);
}

TEST_F(ovUITextEffectTest, MotionBlurSpreadsTwelveGreyCopies)
{
    struct Case
    {
        bool backwards;
        float update;
        float progress;
        unsigned colour;
    };
    // Progress 0: all on the glyph in grey 63; 0.5: grey 15 at ±4i; 1 (started backwards, so still
    // in use): grey 0 at ±8i.
    for (const Case& c : {Case{false, 0.0f, 0.0f, 0xFF3F3F3Fu}, Case{false, 0.25f, 0.5f, 0xFF0F0F0Fu},
                          Case{true, 0.0f, 1.0f, 0xFF000000u}})
    {
        // The update of 0.25 on a duration of 0.5 gives progress 0.5. Progress 1 is reached by
        // starting backwards with no time passed, because an effect completed forwards is drawn as
        // one plain glyph.
        ovUITextEffectMotionBlur blur(0.5f);
        blur.StartEffect(c.backwards);
        blur.Update(c.update);
        // The text is red while the expected copies are grey: its hue does not reach them.
        const std::vector<Sprite> sprites = Draw(blur, 100.0f, spColor(1.0f, 0.0f, 0.0f, 1.0f));
        ASSERT_EQ(sprites.size(), 12u) << c.progress;
        for (int i = 0; i < 6; ++i)
        {
            // Copies come in pairs, the left one first. For i = 3 at progress 0.5 the offset is 8
            // * 3 * 0.5 = 12, so sprites 6 and 7 start at 88 and 112.
            const float offset = 8.0f * static_cast<float>(i) * c.progress;
            EXPECT_FLOAT_EQ(sprites[2 * i].left, 100.0f - offset);
            EXPECT_FLOAT_EQ(sprites[2 * i].right, 106.0f - offset);
            EXPECT_FLOAT_EQ(sprites[2 * i + 1].left, 100.0f + offset);
        }
        for (const Sprite& sprite : sprites)
            EXPECT_EQ(sprite.colour, c.colour) << c.progress;
    }
}

TEST_F(ovUITextEffectTest, FadedDarkensFromTheMiddleToTheRightEdge)
{
    ovUITextEffectFaded faded;
    // No Update follows, so the progress stays at 0; with a duration of 0 the first one would end
    // the effect.
    faded.StartEffect(false);
    // The display is 640 wide: factor 1 up to 320, 0.5 at 480; alpha always 255.
    struct Case
    {
        float x;
        unsigned colour;
    };
    // At 480 the factor is (640 - 480) / 320 = 0.5: red 255 becomes 7F and green 0.5 * 0.5 * 255 =
    // 63.75 becomes 3F.
    for (const Case& c : {Case{100.0f, 0xFFFF7F00u}, Case{320.0f, 0xFFFF7F00u}, Case{480.0f, 0xFF7F3F00u}})
    {
        ovUITextControl control;
        control.UseTextEffect(&faded);
        control.Startup(m_device, &m_font);
        m_device.Take();
        control.Render("AA", mlVector2D(c.x, 20.0f), spColor(1.0f, 0.5f, 0.0f, 0.5f));
        const std::vector<Sprite> sprites = Sprites();
        ASSERT_EQ(sprites.size(), 2u);
        // Only the first glyph stands exactly at c.x; the second is 6 pixels further right.
        EXPECT_EQ(sprites[0].colour, c.colour) << c.x;
    }
    // Each glyph starts again from the text's own colour.
    EXPECT_EQ(g_textColorTest, 0x7FFF7F00u);
}

} // namespace
