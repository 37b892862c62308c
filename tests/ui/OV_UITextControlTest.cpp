/*
 * Checks what ovUITextControl measures and draws by reading the log of the recording device. The
 * usual path is Startup with the fixture's font, a Take that drops what was logged so far, Render,
 * and then Sprites, which turns the logged vertices into edges and colours. Sprites empties the
 * log as well, so a test that also needs the raw lines must get them from the same call.
 */
#include "ui/OV_UITextControl.h"

#include "ui/OV_UITextEffect.h"

#include "tests/ui/OV_UITextTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using ovTest::Sprite;

class ovUITextControlTest : public ovTest::TextFixture
{
protected:
    // Not started here: each test calls Startup itself or leaves it out on purpose. As a member of
    // the derived class it is destroyed before the fixture's font and device.
    ovUITextControl m_control;
};

TEST_F(ovUITextControlTest, HeightFollowsTheGlyphsInTheTexture)
{
    m_control.Startup(m_device, &m_font);
    EXPECT_TRUE(m_control.HasBeenStarted());
    // Glyphs 0.08 of a 100-pixel texture.
    EXPECT_FLOAT_EQ(m_control.GetHeightInPixels(), 8.0f);
    m_control.SetScale(0.5f);
    EXPECT_FLOAT_EQ(m_control.GetHeightInPixels(), 4.0f);
    // Two glyphs of 6 pixels at half scale: 2 * 6 * 0.5 = 6.
    EXPECT_FLOAT_EQ(m_control.GetWidthInPixels("AB"), 6.0f);
    // Characters without a glyph at the start are skipped; none known measures 0.
    EXPECT_FLOAT_EQ(m_control.GetWidthInPixels("  AB"), 6.0f);
    EXPECT_EQ(m_control.GetWidthInPixels("  "), 0.0f);
}

TEST_F(ovUITextControlTest, WithoutAFontNothingIsDrawnOrMeasured)
{
    // Never started.
    EXPECT_EQ(m_control.GetWidthInPixels("AB"), 0.0f);
    m_control.Render("AB", mlVector2D(10.0f, 10.0f), spColorWhite);
    EXPECT_TRUE(m_device.Take().empty());
    // Started on a font that did not load, and shut down after a good start.
    spxFont empty;
    m_control.Startup(m_device, &empty);
    m_control.SetScale(2.0f);
    // Empties the log after Startup and SetScale, so that the check below sees only what measuring
    // and Render add.
    m_device.Take();
    EXPECT_EQ(m_control.GetWidthInPixels("AB"), 0.0f);
    m_control.Render("AB", mlVector2D(10.0f, 10.0f), spColorWhite);
    EXPECT_TRUE(m_device.Take().empty());
    m_control.Startup(m_device, &m_font);
    m_control.Shutdown();
    EXPECT_FALSE(m_control.HasBeenStarted());
    m_device.Take();
    m_control.Render("AB", mlVector2D(10.0f, 10.0f), spColorWhite);
    EXPECT_TRUE(m_device.Take().empty());
}

TEST_F(ovUITextControlTest, RenderDrawsEachGlyphAdditivelyWithTheDitherSwitchedAround)
{
    m_control.Startup(m_device, &m_font);
    m_device.Take();
    m_control.Render("AB", mlVector2D(10.0f, 20.0f), spColor(1.0f, 0.5f, 0.0f, 1.0f));
    std::vector<std::string> log;
    const std::vector<Sprite> sprites = Sprites(&log);
    std::vector<std::string> states;
    // Cutting at " (" removes the vertex list, so the comparison does not depend on coordinates.
    // The single primitive of 4 vertices holds both glyphs, two corners each.
    for (const std::string& line : log)
        if (line.rfind("SetRenderState 23 ", 0) == 0 || line.rfind("SetRenderState 8 ", 0) == 0 ||
            line.rfind("RenderPrimitive", 0) == 0)
            states.push_back(line.substr(0, line.find(" (")));
    // The font's texture brings its own blend first; each glyph then sets additive.
    EXPECT_EQ(states,
              (std::vector<std::string>{"SetRenderState 23 1", "SetRenderState 8 0", "SetRenderState 8 4",
                                        "SetRenderState 8 4", "RenderPrimitive 7 4", "SetRenderState 23 0"}));
    ASSERT_EQ(sprites.size(), 2u);
    // "B" starts one glyph width after the pen: 10 + 6 = 16. The green of 0.5 gives 127.5, cut to
    // 7F.
    EXPECT_FLOAT_EQ(sprites[0].left, 10.0f);
    EXPECT_FLOAT_EQ(sprites[1].left, 16.0f);
    for (const Sprite& sprite : sprites)
        EXPECT_EQ(sprite.colour, 0xFFFF7F00u);
    // The handler belongs to the class and not to one control, so one left set would outlast this
    // Render.
    EXPECT_EQ(ovUITextEffect::GetCurrentRenderHandler(), nullptr);
}

TEST_F(ovUITextControlTest, IdleOrCompletedEffectsDrawPlainly)
{
    ovUITextEffectMotionBlur blur(0.5f);
    m_control.UseTextEffect(&blur);
    m_control.Startup(m_device, &m_font);
    const spColor colour(0.0f, 1.0f, 0.0f, 1.0f);
    // Not started.
    m_control.Render("A", mlVector2D(10.0f, 20.0f), colour);
    std::vector<Sprite> sprites = Sprites();
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].colour, 0xFF00FF00u);
    // Running: twelve copies.
    blur.StartEffect(false);
    m_control.Render("A", mlVector2D(10.0f, 20.0f), colour);
    EXPECT_EQ(Sprites().size(), 12u);
    // Completed forwards.
    blur.Update(1.0f);
    // One second on a duration of 0.5 ends the effect, but nothing has stopped it: the single
    // sprite comes from the end being reached.
    m_control.Render("A", mlVector2D(10.0f, 20.0f), colour);
    sprites = Sprites();
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].colour, 0xFF00FF00u);
    // Detached.
    blur.StartEffect(false);
    // The effect has just been started again and would give twelve copies if still attached, so
    // one sprite proves the detaching.
    m_control.UseTextEffect(nullptr);
    m_control.Render("A", mlVector2D(10.0f, 20.0f), colour);
    EXPECT_EQ(Sprites().size(), 1u);
}

} // namespace
