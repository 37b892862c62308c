// The screen flashes and the after-image archive: the pick-up flash's rise and fall and its colours, the
// damage flash's strength, blocks and field, what each draws through a recording device and through
// the console device, and the archive's lookup and reset.

#include "game/player/OV_ScreenFlash.h"

#include "tests/game/support/OV_ScenePictureFixture.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/support/UT_NoiseTableGuard.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_FrameControls.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/player/OV_AfterImageArchive.h"

#include "render/device/SP_Immediate.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace screenFlashTest
{

// Compares channel by channel, so a failure names the channel that is off.
void ExpectColor(const spColor& actual, const spColor& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.a, expected.a, tolerance);
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

// The step time of the game set for the test and put back after.
class ovScreenFlashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedStep = ovGame::GetStepTime();
        // Each draw is 0, which makes the noise table the same on every run. The guard member is
        // built before SetUp and destroyed after TearDown, so it spans this Startup and the
        // Shutdown that pairs with it.
        utNoise::Startup([] { return 0u; });
    }
    void TearDown() override
    {
        utNoise::Shutdown();
        ovGame::SetStepTime(m_savedStep);
    }
    // One update of the flash after a step of the time.
    static void Advance(spSceneNode& flash, float time)
    {
        // The step time belongs to the whole game and stays at this value after the call; TearDown
        // puts the saved one back.
        ovGame::SetStepTime(time);
        flash.Update();
    }

    float m_savedStep = 0.0f;
    // The tests fill the noise table with their own draws.
    utTest::NoiseTableGuard m_noise;
};

// The rise blends colour and alpha together from nothing, so half way up both are halved. In the
// fall the colour stays and only alpha drops. At exactly 0.025 + 0.5 = 0.525 the flash still
// counts as running, with alpha 0; just past that it has ended and its colour is all zero.
TEST_F(ovScreenFlashTest, APickupFlashRisesToItsColourThenFallsToHalfAlphaAndEnds)
{
    const spColor green(0.0f, 1.0f, 0.0f, 0.5f);
    // Half alpha comes where r^1.5 = 0.5, r being the share of the fall still left. That gives r =
    // 0.63, so 0.37 of the 0.5 s fall has passed: 0.025 + 0.185 = 0.21 s.
    const float half = 0.025f + 0.5f * (1.0f - std::pow(0.5f, 2.0f / 3.0f));
    const struct
    {
        float elapsed;
        spColor colour;
        bool running;
    } cases[] = {
        {0.0125f, spColor(0.0f, 0.5f, 0.0f, 0.25f), true},
        {0.025f, green, true},
        {half, spColor(0.0f, 1.0f, 0.0f, 0.25f), true},
        {0.525f, spColor(0.0f, 1.0f, 0.0f, 0.0f), true},
        {0.53f, spColor(0.0f, 0.0f, 0.0f, 0.0f), false},
    };
    ovPickupHealth health(nullptr);
    for (const auto& c : cases)
    {
        // A new flash for each case, so every elapsed time is one single step from the start and
        // nothing adds up between cases.
        ovPickupScreenFlash flash;
        flash.FlashNow(&health);
        EXPECT_EQ(flash.GetRise(), 0.025f);
        EXPECT_EQ(flash.GetFall(), 0.5f);
        Advance(flash, c.elapsed);
        ExpectColor(flash.CurrentFlashColor(), c.colour, 1e-4f);
        EXPECT_EQ(flash.IsRunning(), c.running) << c.elapsed;
    }
    EXPECT_NEAR(half, 0.21f, 0.005f);
}

TEST_F(ovScreenFlashTest, PickupColoursFollowTheKindAndTheWeaponType)
{
    // Types 2 and 4 are white at half alpha, while 6 and -1 give opaque white, the same colour a
    // null pick-up gets below.
    const struct
    {
        int32_t type;
        spColor colour;
    } weapons[] = {
        {0, spColor(0.216f, 0.137f, 1.0f, 0.5f)}, {1, spColor(0.843f, 0.137f, 1.0f, 0.5f)},
        {2, spColor(1.0f, 1.0f, 1.0f, 0.5f)},     {3, spColor(1.0f, 0.059f, 0.627f, 0.5f)},
        {4, spColor(1.0f, 1.0f, 1.0f, 0.5f)},     {5, spColor(1.0f, 0.51f, 0.059f, 0.5f)},
        {6, spColor(1.0f, 1.0f, 1.0f, 1.0f)},     {-1, spColor(1.0f, 1.0f, 1.0f, 1.0f)},
    };
    for (const auto& w : weapons)
    {
        SCOPED_TRACE(w.type);
        ExpectColor(ovPickupScreenFlash::WeaponColor(w.type), w.colour);
    }
    ovPickupHealth health(nullptr);
    ovPickupWeapon weapon(nullptr);
    ExpectColor(ovPickupScreenFlash::PickupColor(&health), spColor(0.0f, 1.0f, 0.0f, 0.5f));
    // Compared through the weapon's own type, so the check holds whatever type a newly made
    // pick-up has.
    ExpectColor(ovPickupScreenFlash::PickupColor(&weapon), ovPickupScreenFlash::WeaponColor(weapon.GetType()));
    ExpectColor(ovPickupScreenFlash::PickupColor(nullptr), spColor(1.0f, 1.0f, 1.0f, 1.0f));
}

// A new start sets the elapsed time to 0 and blends from the colour on show rather than from
// nothing, so the screen doesn't jump when one flash follows another.
TEST_F(ovScreenFlashTest, ASecondStartBlendsOnFromTheColourShown)
{
    ovPickupScreenFlash flash;
    ovPickupHealth health(nullptr);
    flash.FlashNow(&health);
    // This is the end of the rise, so full green at alpha 0.5 is the colour the second flash
    // starts from.
    Advance(flash, 0.025f);
    flash.StartFlash(spColor(1.0f, 0.0f, 0.0f, 1.0f), 0.1f, 0.5f);
    EXPECT_EQ(flash.GetElapsed(), 0.0f);
    ExpectColor(flash.CurrentFlashColor(), spColor(0.0f, 1.0f, 0.0f, 0.5f));
    Advance(flash, 0.05f);
    // Half of the 0.1 s rise has passed, so each channel is midway between green and red; alpha is
    // (0.5 + 1.0) / 2 = 0.75.
    ExpectColor(flash.CurrentFlashColor(), spColor(0.5f, 0.5f, 0.0f, 0.75f));
}

// Alpha is 0.15 + 0.25 * strength and the fall is 0.4 + 0.2 * strength: for 0.7 that is 0.325 and
// 0.54. The plain block is taken only above 0.7; 0.7 itself still gets the textured one.
TEST_F(ovScreenFlashTest, DamageStrengthSetsAlphaFallAndTheBlockOfAnIdleFlash)
{
    const struct
    {
        float strength;
        float alpha;
        float fall;
        bool plain;
    } cases[] = {
        {0.0f, 0.15f, 0.4f, false},
        {0.7f, 0.325f, 0.54f, false},
        {0.71f, 0.3275f, 0.542f, true},
        {1.0f, 0.4f, 0.6f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.strength);
        ovPlayerDamageScreenFlash flash;
        flash.FlashNow(c.strength);
        // With a rise of 0 the full colour is there at once, before the first update.
        ExpectColor(flash.CurrentFlashColor(), spColor(1.0f, 0.0f, 0.0f, c.alpha));
        EXPECT_EQ(flash.GetRise(), 0.0f);
        EXPECT_NEAR(flash.GetFall(), c.fall, 1e-6f);
        EXPECT_EQ(flash.GetCurrentBlock(), c.plain ? flash.GetPlainBlock() : flash.GetTexturedBlock());
        // The two steps add up: the first stops 0.001 short of the end of the fall, the second
        // goes 0.001 past it.
        Advance(flash, c.fall - 0.001f);
        EXPECT_TRUE(flash.IsRunning());
        Advance(flash, 0.002f);
        EXPECT_FALSE(flash.IsRunning());
    }
}

// The strength follows the latest hit, but the block is chosen only when the flash is idle, so the
// picture doesn't change its look half way through.
TEST_F(ovScreenFlashTest, ASecondHitKeepsTheFirstHitsBlockUntilTheFlashHasEnded)
{
    const struct
    {
        float first;
        float second;
        bool plain;
    } cases[] = {{0.2f, 0.9f, false}, {0.9f, 0.2f, true}};
    for (const auto& c : cases)
    {
        ovPlayerDamageScreenFlash flash;
        flash.FlashNow(c.first);
        // The fall lasts 0.44 s for a strength of 0.2 and 0.58 s for 0.9, so after 0.1 s the flash
        // is still running in both cases.
        Advance(flash, 0.1f);
        flash.FlashNow(c.second);
        EXPECT_EQ(flash.GetCurrentBlock(), c.plain ? flash.GetPlainBlock() : flash.GetTexturedBlock()) << c.first;
        EXPECT_EQ(flash.GetStrength(), c.second);
        // Once it has ended the next hit takes its own block.
        Advance(flash, 1.0f);
        // The step of 1 s is longer than any fall in these cases, so the flash is idle here and
        // the second strength now picks the block.
        flash.FlashNow(c.second);
        EXPECT_EQ(flash.GetCurrentBlock(), c.plain ? flash.GetTexturedBlock() : flash.GetPlainBlock()) << c.first;
    }
}

// At full strength the fall lasts 0.6 s. The 62 updates of 1/128 s take about 0.48 s, so the flash
// runs through the whole loop and growth is never cut short.
TEST_F(ovScreenFlashTest, TheFieldGrowsFromTheFarCornerOneCellPairPerUpdate)
{
    ovPlayerDamageScreenFlash flash;
    flash.FlashNow(1.0f);
    // Cells and the running update that first makes them grow: 64 - 2 max(row, column).
    const struct
    {
        int row;
        int column;
        int update;
    } cells[] = {{30, 10, 4}, {10, 30, 4}, {29, 5, 6}, {20, 1, 24}, {15, 15, 34}, {1, 1, 62}};
    // One entry per update, each with the values of the chosen cells in the order of the table.
    // Update n is at index n - 1.
    std::vector<std::vector<float>> history;
    for (int update = 1; update <= 62; ++update)
    {
        Advance(flash, 1.0f / 128.0f);
        ASSERT_TRUE(flash.IsRunning());
        std::vector<float> row;
        for (const auto& c : cells)
            row.push_back(flash.GetField(c.row, c.column));
        history.push_back(row);
        // This noise value stays 0 until update 62, the same update in which field cell (1, 1)
        // first grows.
        EXPECT_EQ(flash.GetNoise(2, 2) != 0.0f, update >= 62) << update;
    }
    for (size_t i = 0; i < std::size(cells); ++i)
    {
        const auto& c = cells[i];
        // Index update - 2 is the update before the expected one, where the cell must still be 0,
        // and update - 1 is the expected one. For cell (30, 10) these are updates 3 and 4.
        EXPECT_EQ(history[static_cast<size_t>(c.update - 2)][i], 0.0f) << c.row << ", " << c.column;
        EXPECT_GT(history[static_cast<size_t>(c.update - 1)][i], 0.0f) << c.row << ", " << c.column;
    }
    // The border cells hold 50 throughout; growth touches only the cells inside them.
    for (int i = 0; i < ovPlayerDamageScreenFlash::c_fieldSize; ++i)
    {
        EXPECT_EQ(flash.GetField(0, i), 50.0f);
        EXPECT_EQ(flash.GetField(i, 31), 50.0f);
    }
    // The texture scroll wraps into [0, 1).
    EXPECT_NEAR(flash.GetTextureScroll().x, std::fmod(62 * 0.03f, 1.0f), 1e-4f);

    // An idle flash keeps its field.
    Advance(flash, 1.0f);
    // Read after the step that ended the flash, so the next update is one of an idle flash and
    // must leave the value alone.
    const float kept = flash.GetField(15, 15);
    Advance(flash, 1.0f / 128.0f);
    EXPECT_EQ(flash.GetField(15, 15), kept);

    // A reset empties the inner cells, the noise and the strength, but the border goes back to 50,
    // not to 0.
    flash.Reset();
    EXPECT_EQ(flash.GetField(30, 10), 0.0f);
    EXPECT_EQ(flash.GetField(31, 10), 50.0f);
    EXPECT_EQ(flash.GetNoise(63, 63), 0.0f);
    EXPECT_EQ(flash.GetStrength(), 0.0f);
}

TEST_F(ovScreenFlashTest, AFieldKeptRunningStopsAtTheBorderValue)
{
    // Lattice values of 1: every sample 2.2 at full strength, so each cell would grow for ever.
    utNoise::Shutdown();
    // SetUp has already filled the table with zeros, so it is shut down before this second start.
    // TearDown's Shutdown then pairs with this one.
    utNoise::Startup([] { return 65535u; });
    ovPlayerDamageScreenFlash flash;
    for (int update = 0; update < 400; ++update)
    {
        // Sixty updates take about 0.47 s, less than the 0.6 s fall, so each new hit comes while
        // the flash still runs and the field grows through all 400 updates.
        if (update % 60 == 0)
            flash.FlashNow(1.0f);
        Advance(flash, 1.0f / 128.0f);
    }
    for (int r = 0; r < ovPlayerDamageScreenFlash::c_fieldSize; ++r)
        for (int c = 0; c < ovPlayerDamageScreenFlash::c_fieldSize; ++c)
            ASSERT_LE(flash.GetField(r, c), 50.0f) << r << ", " << c;
    // The inner cell has reached the limit itself, so the check above isn't passed merely by a
    // field that stayed small.
    EXPECT_EQ(flash.GetField(15, 15), 50.0f);
}

// The lookup takes no archive, so it works on the instance that the archive's construction has
// set. It matches the exact class: asking for a base class of an effect finds nothing.
TEST_F(ovScreenFlashTest, TheArchiveFindsItsSixEffectsByClassAndResetsTheFlashes)
{
    ovAfterImageArchive archive;
    EXPECT_EQ(ovAfterImageArchive::GetInstance(), &archive);
    auto* damage = ovAfterImageArchive_FindEffect<ovPlayerDamageScreenFlash>();
    auto* pickup = ovAfterImageArchive_FindEffect<ovPickupScreenFlash>();
    ASSERT_NE(damage, nullptr);
    ASSERT_NE(pickup, nullptr);
    EXPECT_NE(ovAfterImageArchive_FindEffect<ovFrameCombineControl>(), nullptr);
    EXPECT_NE(ovAfterImageArchive_FindEffect<ovFrameTransformControl>(), nullptr);
    EXPECT_NE(ovAfterImageArchive_FindEffect<ovFrameColorTransformControl>(), nullptr);
    EXPECT_NE(ovAfterImageArchive_FindEffect<ovCommonFrameDistortionControl>(), nullptr);
    // By class identity: the flashes' base class is not one of the effects.
    EXPECT_EQ(ovAfterImageArchive_FindEffect<ovScreenFlash>(), nullptr);

    damage->FlashNow(1.0f);
    // Cell (30, 10) starts to grow at the fourth update, so eight are enough to give the reset
    // something to clear.
    for (int i = 0; i < 8; ++i)
        Advance(*damage, 1.0f / 128.0f);
    ASSERT_GT(damage->GetField(30, 10), 0.0f);
    archive.Reset();
    EXPECT_EQ(damage->GetField(30, 10), 0.0f);
    EXPECT_EQ(damage->GetNoise(63, 63), 0.0f);
    EXPECT_EQ(damage->GetStrength(), 0.0f);
}

// What the flashes draw, through a recording device of 640 by 448.
class ovScreenFlashRecordingTest : public ovScreenFlashTest
{
protected:
    void SetUp() override
    {
        ovScreenFlashTest::SetUp();
        m_device = std::make_unique<spTest::TestRenderDevice>();
        spImmediate::SetDevice(m_device.get());
        // Throws away what the device has logged so far, so the tests see only their own drawing.
        m_device->Take();
    }
    void TearDown() override
    {
        // The device is taken away from spImmediate before it is destroyed, so that no pointer to
        // a freed device stays behind.
        spImmediate::SetDevice(nullptr);
        m_device.reset();
        ovScreenFlashTest::TearDown();
    }
    // Take empties the log, so each call returns what was drawn since the last one. Lines that
    // don't begin with Render are dropped, and with them any that are not draws.
    std::vector<std::string> Drawn()
    {
        std::vector<std::string> drawn;
        for (const std::string& line : m_device->Take())
            if (line.rfind("Render", 0) == 0)
                drawn.push_back(line);
        return drawn;
    }
    // The alpha bytes of the strip's vertices, read from its log line.
    static std::vector<uint32_t> Alphas(const std::string& line)
    {
        std::vector<uint32_t> alphas;
        // Tries every opening bracket. Only one followed by three numbers and a hexadecimal colour
        // counts as a vertex, so other brackets in the line are passed over.
        for (size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1))
        {
            float x = 0.0f;
            float y = 0.0f;
            float z = 0.0f;
            unsigned colour = 0;
            // Alpha is the top byte of the colour: 7f00ff00 gives 7f, which is 127.
            if (std::sscanf(line.c_str() + at, "(%g %g %g %x)", &x, &y, &z, &colour) == 4)
                alphas.push_back(colour >> 24);
        }
        return alphas;
    }

    std::unique_ptr<spTest::TestRenderDevice> m_device;
};

TEST_F(ovScreenFlashRecordingTest, AfterResetInnerPointsDrawAtAQuarterOfTheAlphaAndTheBorderAtAll)
{
    ovPlayerDamageScreenFlash flash;
    // Strength 0 gives the lowest alpha, 0.15. No update follows, so the inner field cells are
    // still 0 and the border is at its full value.
    flash.FlashNow(0.0f);
    flash.Render();
    const std::vector<std::string> drawn = Drawn();
    // The 32 rows of grid points make 31 strips, each between two neighbouring rows.
    ASSERT_EQ(drawn.size(), 31u);
    // 0.15 of 255 at the border, a quarter of it inside.
    const uint32_t full = 38;
    // The bytes are cut, not rounded: 0.15 * 255 = 38.25 gives 38, and a quarter of it, 9.56,
    // gives 9.
    const uint32_t quarter = 9;
    for (size_t row = 0; row < drawn.size(); ++row)
    {
        ASSERT_EQ(drawn[row].rfind("RenderPrimitive 10 64 ", 0), 0u) << drawn[row].substr(0, 40);
        const std::vector<uint32_t> alphas = Alphas(drawn[row]);
        ASSERT_EQ(alphas.size(), 64u);
        for (size_t k = 0; k < alphas.size(); ++k)
        {
            // The vertices go in pairs, one pair per column, with the upper row first. In strip
            // 30, vertex 63 is column 31 of row 31, the bottom-right corner.
            const size_t column = k / 2;
            const size_t gridRow = row + k % 2;
            const bool border = column == 0 || column == 31 || gridRow == 0 || gridRow == 31;
            EXPECT_EQ(alphas[k], border ? full : quarter) << row << ", " << k;
        }
    }
    // The last strip runs from the top-left corner's column to the right edge along rows 30 and 31.
    const spPrimitiveVertex* strip = flash.GetStrip();
    // The vertex buffer is used again for each strip, so after Render it holds the last one.
    EXPECT_EQ(strip[0].x, 0.0f);
    EXPECT_NEAR(strip[0].y, 448.0f * 30.0f / 31.0f, 1e-3f);
    EXPECT_EQ(strip[1].y, 448.0f);
    EXPECT_EQ(strip[63].x, 640.0f);
    // The low 24 bits are the colour without its alpha, and here they are pure red.
    EXPECT_EQ(strip[1].colour & 0xFFFFFFu, 0xFF0000u);
    EXPECT_NEAR(strip[63].u, 8.0f, 1e-5f);
}

TEST_F(ovScreenFlashRecordingTest, APickupFlashDrawsOneRectangleOnlyWhileItShows)
{
    ovPickupScreenFlash flash;
    // A flash that was never started draws nothing.
    flash.Render();
    EXPECT_TRUE(Drawn().empty());
    ovPickupHealth health(nullptr);
    flash.FlashNow(&health);
    // At its start the flash has no colour yet.
    flash.Render();
    EXPECT_TRUE(Drawn().empty());
    Advance(flash, 0.025f);
    flash.Render();
    const std::vector<std::string> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    // Alpha 0.5 * 255 = 127.5 is cut to 7f, and the green is full.
    EXPECT_NE(drawn[0].find(" 7f00ff00 "), std::string::npos) << drawn[0];
    // The total of 0.625 s is past the rise and fall of 0.525 s, so the flash has ended.
    Advance(flash, 0.6f);
    flash.Render();
    EXPECT_TRUE(Drawn().empty());
}

// A device without a display mode.
class NoDisplayDevice : public spTest::TestRenderDevice
{
public:
    // Gives back an empty mode description, whichever mode is asked for.
    spDisplayModeInfo GetDisplayModeInfo(int) override { return spDisplayModeInfo{}; }
};

TEST_F(ovScreenFlashRecordingTest, WithoutADisplayModeNoFlashIsDrawn)
{
    // The assignment below destroys the recording device from SetUp, so spImmediate has to let go
    // of it first.
    spImmediate::SetDevice(nullptr);
    m_device = std::make_unique<NoDisplayDevice>();
    spImmediate::SetDevice(m_device.get());
    m_device->Take();
    ovPlayerDamageScreenFlash damage;
    damage.FlashNow(1.0f);
    damage.Render();
    // Even with its corners passed in, the rectangle is not drawn without a display mode.
    damage.RenderScreenFlash(mlVector2D(0.0f, 0.0f), mlVector2D(640.0f, 448.0f), spColor(1.0f, 0.0f, 0.0f, 1.0f));
    ovPickupScreenFlash pickup;
    // With a rise of 0 the flash has its full colour at once. With a longer rise it would have
    // nothing to show yet, and the empty log would prove nothing about the display mode.
    pickup.StartFlash(spColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0.5f);
    pickup.Render();
    EXPECT_TRUE(Drawn().empty());
}

// The flashes on the console device: a black scene, the flash over it.
class ovScreenFlashDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        StartWithFormat(4);
        // The same device both draws the flash and gives the picture. TearDown takes it away from
        // spImmediate before the base fixture shuts down.
        spImmediate::SetDevice(m_device);
    }
    void TearDown() override
    {
        spImmediate::SetDevice(nullptr);
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }
    // Pixels of the picture have red in the lowest byte, the other way round from the vertex
    // colours, where red is 0xFF0000.
    static uint32_t Red(uint32_t pixel) { return pixel & 0xFFu; }
    static uint32_t Green(uint32_t pixel) { return pixel >> 8 & 0xFFu; }
    static uint32_t Blue(uint32_t pixel) { return pixel >> 16 & 0xFFu; }

    float m_savedStep = 0.0f;
};

TEST_F(ovScreenFlashDrawingTest, APickupFlashCoversTheScreenInItsColour)
{
    ovPickupScreenFlash flash;
    ovPickupHealth health(nullptr);
    flash.FlashNow(&health);
    // One step of exactly the rise, so the flash is drawn at its peak of alpha 0.5.
    ovGame::SetStepTime(0.025f);
    flash.Update();
    auto picture = Draw([&] { flash.Render(); });
    const int w = picture->width;
    const int h = picture->height;
    // The centre and three corners, each a few pixels in, stand for the whole screen.
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{w / 2, h / 2}, std::pair{w - 3, h - 3}, std::pair{w - 3, 2}})
    {
        const uint32_t pixel = picture->At(x, y);
        // Green at alpha 0.5 over black comes to about 0.5 * 255 = 127.
        EXPECT_NEAR(static_cast<int>(Green(pixel)), 127, 3) << x << ", " << y << std::hex << " " << pixel;
        EXPECT_EQ(Red(pixel), 0u) << x << ", " << y;
        EXPECT_EQ(Blue(pixel), 0u) << x << ", " << y;
    }
}

TEST_F(ovScreenFlashDrawingTest, TheDamageFlashIsFullAtTheEdgesAndAQuarterInside)
{
    ovPlayerDamageScreenFlash flash;
    flash.FlashNow(1.0f);
    ASSERT_EQ(flash.GetCurrentBlock(), flash.GetPlainBlock());
    // Drawn before any update, so the field is still 0 inside and only the border points have the
    // full alpha.
    auto picture = Draw([&] { flash.Render(); });
    const int w = picture->width;
    const int h = picture->height;
    // Alpha 0.4 of red on black at the border points; a quarter of it between inner points.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w / 2, 0}, std::pair{0, h / 2}, std::pair{w - 1, h / 2}})
    {
        const uint32_t pixel = picture->At(x, y);
        // Alpha 0.4 of 255 is 102. The range is wide because alpha already falls off within the
        // first pixels from the edge.
        EXPECT_NEAR(static_cast<int>(Red(pixel)), 100, 10) << x << ", " << y << std::hex << " " << pixel;
        EXPECT_EQ(Green(pixel) | Blue(pixel), 0u) << x << ", " << y;
    }
    // These points lie well inside the first inner row and column, where all grid points around
    // them have the same alpha: a quarter of 102 is about 25.
    for (const auto& [x, y] : {std::pair{w / 2, h / 2}, std::pair{w / 4, h / 3}, std::pair{3 * w / 4, 2 * h / 3}})
    {
        const uint32_t pixel = picture->At(x, y);
        EXPECT_NEAR(static_cast<int>(Red(pixel)), 25, 3) << x << ", " << y << std::hex << " " << pixel;
        EXPECT_EQ(Green(pixel) | Blue(pixel), 0u) << x << ", " << y;
    }
    // Between the border and the first inner row the alpha falls.
    EXPECT_GT(Red(picture->At(w / 2, h / 62)), Red(picture->At(w / 2, h / 31 + 2)));
    // The whole picture. After a change that moves pixels on purpose, run this test with
    // ORV_GOLDEN_OUT=tests/data/damage_screen_flash.png, look at the image, and keep it only if it looks
    // right.
    ExpectGoldenImage(*picture, std::string(ORV_SOURCE_DIR "/tests/data/damage_screen_flash.png"));
}

} // namespace screenFlashTest
