/*
 * Console text and fonts are drawn through the PlayStation 2 device, and the finished frame is
 * read back and compared pixel by pixel with the shapes of the built-in 8 x 8 character font.
 * Start() opens a frame and hands out the device's console text; a test prints into it, calls
 * ShowFrame() and then checks cells of FrameOnDisplay(). Tests that look at several settings stop
 * the device before they start it again. The last test draws a page of proportional text the same
 * way and also compares it with a stored picture. With ORV_WRITE_GOLDEN set to a folder, the
 * pictures are written there as well.
 */
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "tests/files/HR_TestFolder.h"

#include "render/extras/fonts/SP_ConsoleText_Generic.h"
#include "render/extras/fonts/SP_ConsoleText_Playstation2.h"
#include "render/extras/fonts/SP_Font.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/fonts/SP_PS2ConsoleTextServices.h"
#include "render/extras/fonts/SP_Text2D.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "render/device/SP_ConsoleText.h"
#include "render/device/SP_Immediate.h"
#include "render/device/ps2/SP_PS2DisplayList.h"

#include "platform/host/HOST_Image.h"
#include "platform/lib/DEV_Font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t c_black = 0xFF000000u;

class spxConsoleTextTest : public spTest::PS2DrawingFixture
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        // Start() overwrites this global, so its value is kept here and put back in TearDown() for
        // whatever test runs next in the process.
        m_savedLargeFont = g_useLargeConsoleFont;
        // The services are read, extended and stored again, so what the base fixture put in place
        // stays. This has to come before Start(), which asks the device for its "ConsoleText"
        // extension.
        spPS2DeviceServices services = spRenderDevice_PlayStation2::GetServices();
        spPS2InstallConsoleTextServices(services);
        spRenderDevice_PlayStation2::SetServices(services);
    }
    void TearDown() override
    {
        // Tests that loop over settings have already stopped their device, so only one that is
        // still running is stopped here.
        if (m_device != nullptr)
            StopDevice();
        g_useLargeConsoleFont = m_savedLargeFont;
        PS2DrawingFixture::TearDown();
    }

    spxConsoleText* Start(bool largeFont)
    {
        // The flag has to be set before the extension is created, because it decides which text
        // class comes back: true gives spxConsoleText_Generic, false spxConsoleText_Playstation2.
        // The casts in the tests rely on this pairing.
        g_useLargeConsoleFont = largeFont;
        StartWithFormat(4);
        // ShowsCharacter() expects c_black wherever a shape has no pixel, so the frame must be
        // cleared to the same colour before anything is printed.
        m_device->SetRenderState(spRenderState_BackgroundColor, static_cast<int>(c_black));
        m_device->BeginFrame();
        return static_cast<spxConsoleText*>(m_device->CreateExtension("ConsoleText"));
    }

    static void Dump(const gsPicture& picture, const char* name)
    {
        const char* folder = std::getenv("ORV_WRITE_GOLDEN");
        if (folder == nullptr)
            return;
        const std::string path = std::string(folder) + "/" + name + ".png";
        EXPECT_TRUE(host::WritePng(path.c_str(), picture.width, picture.height, picture.pixels));
    }

    // The frame on display as drawn: the display read-out blends neighbouring lines.
    std::unique_ptr<gsPicture> FrameOnDisplay()
    {
        // Displayed() supplies a picture of the right size; each of its pixels is then replaced by
        // the one stored in frame buffer 1, so exact colour comparisons hold.
        auto picture = Displayed();
        const int fbp =
            static_cast<spFrameBuffer_PlayStation2*>(m_device->GetRenderScheme()->GetFrameBuffer(1))
                ->GetSurfaceInfo()
                .fbp;
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x)
                picture->pixels[y * picture->width + x] = Pixel(gs::PSMCT32, fbp, picture->width, x, y);
        return picture;
    }

    // Whether the cell at x, y (8 x 8, or narrower) shows the character's shape in the colour on black.
    static ::testing::AssertionResult ShowsCharacter(const gsPicture& picture, char character, int x, int y,
                                                     uint32_t colour, int width = 8)
    {
        // Without a shape the table stays all false and the whole cell must be black. The cast to
        // unsigned char keeps codes from 128 up from turning negative.
        const devFontShape* shape = devFontGetShape(static_cast<unsigned char>(character));
        bool inShape[8][8] = {};
        for (int r = 0; shape != nullptr && r < shape->count; ++r)
        {
            // Each rectangle is four 4-bit fields: x in the lowest, then y, width less one and
            // height less one. For example 0x2110 starts at column 0, row 1 and is 2 wide and 3
            // high, so it fills columns 0 to 1 of rows 1 to 3. The inclusive loops below account
            // for the "less one".
            const uint16_t packed = shape->rectangles[r];
            for (int j = 0; j <= ((packed >> 12) & 15); ++j)
                for (int i = 0; i <= ((packed >> 8) & 15); ++i)
                    inShape[((packed >> 4) & 15) + j][(packed & 15) + i] = true;
        }
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < width; ++i)
            {
                const uint32_t want = inShape[j][i] ? colour : c_black;
                // Alpha is forced to opaque so that only red, green and blue are compared; the
                // colour passed in must therefore have an alpha of 0xFF to match at all.
                const uint32_t got = picture.At(x + i, y + j) | 0xFF000000u;
                if (got != want)
                {
                    return ::testing::AssertionFailure()
                           << "'" << character << "' pixel (" << x + i << ", " << y + j << ") is " << std::hex
                           << got << ", not " << want;
                }
            }
        return ::testing::AssertionSuccess();
    }

    bool m_savedLargeFont = true;
};

} // namespace

TEST_F(spxConsoleTextTest, TheDeviceMakesTheTextItsLargeFontSettingAsksFor)
{
    hrTest::UseRepositoryDisc();
    for (bool large : {true, false})
    {
        SCOPED_TRACE(large);
        spxConsoleText* text = Start(large);
        ASSERT_NE(text, nullptr);
        int32_t width = 0;
        int32_t height = 0;
        text->GetFontInfo(width, height);
        EXPECT_EQ(width, large ? 9 : 8);
        EXPECT_EQ(height, large ? 14 : 8);
        // The next round needs a new device, since the large-font flag takes effect when the text
        // is created.
        StopDevice();
    }
}

TEST_F(spxConsoleTextTest, GenericCellsStartAtTheMarginInTheConsoleFont)
{
    hrTest::UseRepositoryDisc();
    auto* text = static_cast<spxConsoleText_Generic*>(Start(true));
    // A generic text that failed to get its texture prints nothing, so going on without this check
    // would only produce a row of misleading pixel failures.
    ASSERT_TRUE(text->IsEnabled());
    text->SetColor(0xFFFFFFFFu);
    m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    m_device->SetRenderState(spRenderState_TextureBlendMode, 2);
    text->Print(0, 0, "A");
    text->Print(2, 1, "%c", 'b');
    // Characters below the first glyph leave their cell empty.
    text->PrintAtPixel(100, 100, "\x01Z\x7F");
    ShowFrame();
    const auto picture = FrameOnDisplay();
    Dump(*picture, "generic");
    // Generic text is textured, so the expected colour is passed through Drawn() rather than used
    // as given.
    const uint32_t white = Drawn(0xFFFFFFFFu);
    // The 8 x 8 shapes sit 3 rows down in their 9 x 14 cells.
    EXPECT_TRUE(ShowsCharacter(*picture, 'A', 20, 23, white));
    // The margin is 20 pixels on both axes. Column 2, row 1 gives x = 20 + 2 x 9 = 38 and y = 20 +
    // 14 + 3 = 37. PrintAtPixel() adds no margin: its three characters start at x = 100, 109 and
    // 118.
    EXPECT_TRUE(ShowsCharacter(*picture, 'b', 38, 37, white));
    EXPECT_TRUE(ShowsCharacter(*picture, ' ', 100, 103, white));
    EXPECT_TRUE(ShowsCharacter(*picture, 'Z', 109, 103, white));
    EXPECT_TRUE(ShowsCharacter(*picture, ' ', 118, 103, white));
}

TEST_F(spxConsoleTextTest, AGenericTextWithoutItsTextureStaysDisabled)
{
    // The repository disc is deliberately not in use here, so the font texture cannot be found.
    // Creation still returns an object, and it has to cope with being printed to.
    spxConsoleText* text = Start(true);
    EXPECT_FALSE(static_cast<spxConsoleText_Generic*>(text)->IsEnabled());
    // The pointer marks where the next VU1 data goes; if it has not moved after both calls, no
    // packet was written.
    const uint8_t* before = spPS2_GetCurrentVU1Task();
    text->Print(0, 0, "nothing");
    text->PrintAtPixel(0, 0, "nothing");
    EXPECT_EQ(spPS2_GetCurrentVU1Task(), before);
}

TEST_F(spxConsoleTextTest, PlatformCellsAreEightPixelsAndBlankOutControlCharacters)
{
    spxConsoleText* text = Start(false);
    text->SetColor(0xFF20FF40u);
    // Tab and line feed each take up one blank cell instead of moving the pen. The five characters
    // therefore stand in a row from column 2, at x = 16, 24, 32, 40 and 48, all at y = 3 x 8 = 24.
    // There is no margin in this text.
    text->Print(2, 3, "A\tb\nc");
    text->PrintAtPixel(3, 5, "%s", "Q");
    ShowFrame();
    const auto picture = FrameOnDisplay();
    Dump(*picture, "platform");
    // Untextured: the colour as given.
    const uint32_t colour = 0xFF40FF20u;
    EXPECT_TRUE(ShowsCharacter(*picture, 'A', 16, 24, colour));
    EXPECT_TRUE(ShowsCharacter(*picture, ' ', 24, 24, colour));
    EXPECT_TRUE(ShowsCharacter(*picture, 'b', 32, 24, colour));
    EXPECT_TRUE(ShowsCharacter(*picture, ' ', 40, 24, colour));
    EXPECT_TRUE(ShowsCharacter(*picture, 'c', 48, 24, colour));
    EXPECT_TRUE(ShowsCharacter(*picture, 'Q', 3, 5, colour));
}

TEST_F(spxConsoleTextTest, PlatformPacketsCarryTheirTagAndTheColourInEveryRecord)
{
    auto* text = static_cast<spxConsoleText_Playstation2*>(Start(false));
    struct Case
    {
        uint32_t colour;
        uint32_t converted;
    };
    // Conversion swaps red and blue and replaces the alpha by 0x80, whether it came in as 0xFF or
    // as 0x00. The second colour stays set after the loop and is the one looked for in the records
    // further down.
    for (const Case& c : {Case{0xFF102030u, 0x80302010u}, Case{0x00FFFFFFu, 0x80FFFFFFu}})
    {
        text->SetColor(c.colour);
        EXPECT_EQ(text->GetColor(), c.colour);
        EXPECT_EQ(text->GetConvertedColor(), c.converted);
    }

    uint8_t* start = spPS2_GetCurrentVU1Task();
    text->Print(0, 0, "%s", "");
    // An empty text must not leave even a tag behind. That also keeps start valid as the beginning
    // of the packet printed next.
    EXPECT_EQ(spPS2_GetCurrentVU1Task(), start);
    // 'A' takes one record, '&' two: 1 + 3 x 7 quadwords after the tag.
    text->Print(0, 0, "A&");
    ASSERT_EQ(spPS2_GetCurrentVU1Task() - start, 23 * 16);
    uint32_t words[4];
    std::memcpy(words, start, sizeof(words));
    // The low bits of this word and of the fourth both hold 22, the quadwords that follow the tag:
    // 23 in all, less the tag itself.
    EXPECT_EQ(words[0], 22u | 1u << 28);
    EXPECT_EQ(words[1], 0u);
    EXPECT_EQ(words[2], 0x13000000u);
    EXPECT_EQ(words[3], 0x50000000u | 22u);
    for (int record = 0; record < 3; ++record)
    {
        uint32_t colour = 0;
        // Records lie at a fixed stride, so stepping by c_devFontRecordBytes reaches the colour of
        // the one record of 'A' and of both records of '&'. Copying the bytes out avoids reading
        // them through a pointer of another type.
        std::memcpy(&colour, start + c_devFontFirstColourByte + record * c_devFontRecordBytes,
                    sizeof(colour));
        EXPECT_EQ(colour, 0x80FFFFFFu) << record;
    }
}

TEST_F(spxConsoleTextTest, TheFatalScreenPrintsItsMessageThroughTheConsoleText)
{
    hrTest::UseRepositoryDisc();
    struct Case
    {
        bool large;
        int left;     // column 1
        int top;      // row 2 of the shapes
        int cellWide; // column step
        int cellHigh; // row step
        bool textured;
    };
    // Positions follow from the cell sizes: large text has left = 20 + 9 = 29 and top = 20 + 2 x
    // 14 + 3 = 51, small text has left = 8 and top = 2 x 8 = 16. The line feed does start a new
    // row here, unlike in Print(), so 'G' stands under 'O'.
    for (const Case& c : {Case{true, 29, 51, 9, 14, true}, Case{false, 8, 16, 8, 8, false}})
    {
        SCOPED_TRACE(c.large);
        Start(c.large);
        spPS2_RenderFatalErrorScreen("OK\nGO!");
        Dump(*Displayed(), c.large ? "fatal-large" : "fatal-small");
        const auto picture = FrameOnDisplay();
        // Red for the first 64 frames.
        const uint32_t red = c.textured ? Drawn(0xFFFF0000u) : 0xFF0000FFu;
        EXPECT_TRUE(ShowsCharacter(*picture, 'O', c.left, c.top, red));
        EXPECT_TRUE(ShowsCharacter(*picture, 'K', c.left + c.cellWide, c.top, red));
        EXPECT_TRUE(ShowsCharacter(*picture, 'G', c.left, c.top + c.cellHigh, red));
        EXPECT_TRUE(ShowsCharacter(*picture, '!', c.left + 2 * c.cellWide, c.top + c.cellHigh, red));
        StopDevice();
    }
}

namespace
{

class spxText2DPageTest : public spxConsoleTextTest
{
protected:
    // Fonts go and the immediate drawing lets go of the device while that device still exists; the
    // base class stops it afterwards.
    void TearDown() override
    {
        spxFontManager::Shutdown();
        spImmediate::SetDevice(nullptr);
        spxConsoleTextTest::TearDown();
    }
};

} // namespace

// A page in the disc's debug font through the GS model: glyphs 6 x 8 from the top-left of the pen.
TEST_F(spxText2DPageTest, APageOfTextInTheDebugFont)
{
    hrTest::UseRepositoryDisc();
    spTextureArchiveSimple archive;
    spxFontManager::Startup("/fonts", true);
    Start(true);
    spImmediate::SetDevice(m_device);
    spxFont* font = spxFontManager::LoadFont("UT_debug");
    // A missing font file gives an empty font and not a null pointer, so it is the texture that
    // tells whether loading worked.
    ASSERT_NE(font->GetTexture(), nullptr);
    spxText2D text(font);
    text.SetContext(spxText2DContext());

    // Screen y = 448 - pen y.
    const char* const first = "The quick brown fox jumps over the lazy dog. 0123456789 !?";
    text.RenderImmediate(first, mlVector2D(20.0f, 428.0f), 0.0f);

    const char* const paragraph = "Console text and fonts: a paragraph set justified in a column, with a "
                                  "last line that keeps its spaces.";
    struct Block
    {
        int alignment;
        float left;
        float width;
        float top;
        spColor colour;
        const char* text;
    };
    // Alignment 4 is justified, 2 right and 3 centred. Tops of 400 and 340 come out at screen rows
    // 448 - 400 = 48 and 448 - 340 = 108.
    const Block blocks[] = {
        {4, 20.0f, 200.0f, 400.0f, spColorYellow, paragraph},
        {2, 320.0f, 300.0f, 400.0f, spColorCyan, "Right\naligned lines\nend at the edge"},
        {3, 320.0f, 300.0f, 340.0f, spColorGreen, "Centred\nbetween both edges"},
    };
    for (const Block& block : blocks)
    {
        spxText2DStyle style;
        style.SetType(spxText2DStyle::TextStyleType_Wrapped);
        style.SetAlignment(block.alignment);
        style.SetHeight(10.0f);
        style.SetColor(block.colour);
        text.SetStyle(style);
        spxText2DContext context;
        context.Init(block.left, 0.0f, block.width, 448.0f);
        text.SetContext(context);
        text.RenderImmediate(block.text, mlVector2D(block.left, block.top), 0.0f);
    }
    // A new style and a default context are needed to drop the wrapping, alignment and column left
    // over from the last block.
    spxText2DStyle large;
    large.SetColor(spColorMagenta);
    text.SetStyle(large);
    text.SetContext(spxText2DContext());
    text.RenderImmediate("Scale 2", mlVector2D(20.0f, 300.0f), 2.0f);
    ShowFrame();
    const auto picture = FrameOnDisplay();

    const char* folder = std::getenv("ORV_WRITE_GOLDEN");
    // Writing happens before the checks, so a picture can be produced even when the stored one is
    // absent or differs. Alpha is made opaque so that the file shows the colours in an ordinary
    // viewer.
    if (folder != nullptr)
    {
        const std::string path = std::string(folder) + "/text2d_page.png";
        std::vector<uint32_t> opaque(picture->pixels, picture->pixels + picture->width * picture->height);
        for (uint32_t& pixel : opaque)
            pixel |= 0xFF000000u;
        ASSERT_TRUE(host::WritePng(path.c_str(), picture->width, picture->height, opaque.data()));
    }

    const uint32_t white = Drawn(0xFFFFFFFFu);
    // Each glyph advances the pen by 6 pixels, so character 10 starts at x = 80. The width of 6
    // keeps the check from reaching into the neighbouring glyph.
    for (int i = 0; first[i] != '\0'; ++i)
        EXPECT_TRUE(ShowsCharacter(*picture, first[i], 20 + 6 * i, 20, white, 6)) << i;
    // Right-aligned: "Right" ends at 620; centred: "Centred" (42 wide) starts at 320 + (300 - 42) / 2.
    EXPECT_TRUE(ShowsCharacter(*picture, 't', 620 - 6, 48, Drawn(0xFF00FFFFu), 6));
    EXPECT_TRUE(ShowsCharacter(*picture, 'C', 320 + 129, 108, Drawn(0xFF00FF00u), 6));

    // The whole page as a person looked at it.
    const std::string golden = std::string(ORV_SOURCE_DIR "/tests/data/text2d_page.png");
    std::vector<uint32_t> expected(640 * 448);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(host::ReadPng(golden.c_str(), expected.data(), expected.size(), width, height)) << golden;
    // Both sizes must match before the loop, which uses the file's width and height to index the
    // drawn picture.
    ASSERT_EQ(width, picture->width);
    ASSERT_EQ(height, picture->height);
    // Differences are counted so that a changed page reports one number and not up to 286720
    // separate failures.
    int differing = 0;
    for (int i = 0; i < width * height; ++i)
        differing +=
            (expected[static_cast<size_t>(i)] | 0xFF000000u) != (picture->pixels[i] | 0xFF000000u) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}
