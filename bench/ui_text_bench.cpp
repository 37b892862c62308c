// library: orv_ui
// One frame of user-interface text: 20 lines of 40 glyphs drawn through the text control with a
// running motion blur (twelve sprites a glyph), on a device that only counts what it is given, so the
// figure is the control's, the effect's and the text layout's own work. And the word wrapping of a
// 4 KiB text (words of 3 to 9 letters) into lines of 300 pixels, the wrap measuring each word's line.

#include "ui/OV_UITextBlockControl.h"
#include "ui/OV_UITextControl.h"
#include "ui/OV_UITextEffect.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/fonts/SP_Font.h"
#include "render/extras/textures/SP_Texture.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int c_lines = 20;
// Has to equal the length of the line drawn in BM_MotionBlurredText, trailing space included; it
// enters the item count, not the drawing.
constexpr int c_glyphs = 40;

class CountingDevice : public spRenderDeviceBase
{
public:
    CountingDevice() : spRenderDeviceBase(DerivedDevice{}) {}
    void RenderPrimitive(spRenderPrimitiveType, const spPrimitiveVertex*, int count) override
    {
        m_vertices += count;
    }
    void SetRenderState(spRenderState, int) override {}
    spDisplayModeInfo GetDisplayModeInfo(int) override
    {
        spDisplayModeInfo info;
        info.m_width = 640;
        info.m_height = 448;
        return info;
    }

    // Runs on over all iterations and is never reset, hence the division by the iteration count
    // when it is reported.
    long m_vertices = 0;
};

class FontTexture : public spTexture
{
public:
    FontTexture() : spTexture("font", "font") {}
    int GetWidth() const override { return 256; }
    int GetHeight() const override { return 256; }
};

void BM_MotionBlurredText(benchmark::State& state)
{
    CountingDevice device;
    device.Startup();
    spImmediate::SetDevice(&device);
    FontTexture texture;
    spxFont font;
    font.SetTexture(&texture);
    // Codes 32 to 127 cover the space and the capitals of the line. All 96 glyphs get the same
    // rectangle, so the choice of letters does not change the layout work.
    for (int c = 32; c < 128; ++c)
    {
        spxFontGlyph glyph;
        glyph.m_textureMin.Set(0.0f, 0.0f);
        glyph.m_textureMax.Set(0.05f, 0.06f);
        font.AddGlyph(&glyph, static_cast<uint16_t>(c));
    }
    ovUITextEffectMotionBlur blur(0.5f);
    blur.StartEffect(true);
    ovUITextControl control;
    control.UseTextEffect(&blur);
    control.Startup(device, &font);
    control.SetScale(0.5f);
    const char* line = "THE QUICK BROWN FOX JUMPS OVER THE LAZY ";
    for (auto _ : state)
    {
        // Restarting and then stepping by the same 0.1 puts the effect in the same state for each
        // frame. Without the restart its time would add up and later iterations would draw
        // something else.
        blur.StartEffect(true);
        blur.Update(0.1f);
        // The lines start at heights 20 to 400, within the 448 the device reports.
        for (int i = 0; i < c_lines; ++i)
            control.Render(line, mlVector2D(20.0f, 20.0f + 20.0f * static_cast<float>(i)), spColorWhite);
    }
    // A sprite counts as two vertices. If all 800 glyphs are drawn with twelve sprites each, a
    // frame has 19,200 vertices and this gives 9,600.
    state.counters["spritesPerFrame"] =
        static_cast<double>(device.m_vertices) / 2.0 / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_lines * c_glyphs);
    // The device is a local, so the immediate layer must let go of it before it is shut down and
    // destroyed.
    spImmediate::SetDevice(nullptr);
    device.Shutdown();
}
BENCHMARK(BM_MotionBlurredText);

void BM_WrapFourKilobytes(benchmark::State& state)
{
    CountingDevice device;
    device.Startup();
    FontTexture texture;
    spxFont font;
    font.SetTexture(&texture);
    for (int c = 32; c < 128; ++c)
    {
        spxFontGlyph glyph;
        glyph.m_textureMin.Set(0.0f, 0.0f);
        glyph.m_textureMax.Set(0.05f, 0.06f);
        font.AddGlyph(&glyph, static_cast<uint16_t>(c));
    }
    ovUITextControl control;
    control.Startup(device, &font);
    control.SetScale(0.5f);
    kswString text;
    for (int word = 0; text.size() < 4096; ++word)
    {
        // Gives "aaa bbbb ccccc " and so on. Each eleventh word ends in a hyphen in place of a
        // space: word 10 is six letters k and a '-'.
        text.append(static_cast<size_t>(3 + word % 7), static_cast<char>('a' + word % 26));
        text.push_back(word % 11 == 10 ? '-' : ' ');
    }
    // The last word can overshoot, so the text is cut to exactly the 4096 bytes that the
    // throughput below assumes.
    text.resize(4096);
    ovUITextBlockControlLineList lines;
    for (auto _ : state)
    {
        ovUITextBlockControl::CreateWrappedLineListFromString(control, 300.0f, text, lines);
        benchmark::DoNotOptimize(lines.data());
    }
    // Read before ClearTextLineList below, while the list still holds the lines of the last pass.
    state.counters["lines"] = static_cast<double>(lines.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
    ovUITextBlockControl::ClearTextLineList(lines);
    device.Shutdown();
}
BENCHMARK(BM_WrapFourKilobytes)->Unit(benchmark::kMicrosecond);

} // namespace
