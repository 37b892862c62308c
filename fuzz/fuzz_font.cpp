// library: orv_render_extras
// Arbitrary bytes as a font file, binary and text. A read must end in an empty or partly read font at
// worst, never in a crash, a read outside the data, a hang or a heap block left behind. A font that
// was read is measured with the text drawer and written back, and the bytes read again give the same
// bytes.

#include "fuzz/FUZZ_Harness.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/extras/fonts/SP_Font.h"
#include "render/extras/fonts/SP_Text2D.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

constexpr int c_writeCapacity = 1 << 20;

std::vector<char>* g_first = nullptr;
std::vector<char>* g_second = nullptr;

// The font's bytes in the binary form; -1 when they do not fit.
int Write(spxFont& font, std::vector<char>& out)
{
    hrBinaryMemoryOutputStream stream(out.data(), static_cast<int>(out.size()));
    {
        hrSerialiser serialiser(&stream);
        font.Serialise(serialiser);
    }
    return stream.Good() ? stream.Tell() : -1;
}

void Read(hrStream& stream, spxFont& font)
{
    if (!stream.Good())
        return;
    hrSerialiser serialiser(&stream);
    if (serialiser.Good())
        font.Serialise(serialiser);
}

void Check(hrStream& stream)
{
    spxFont font;
    font.SetLoadTextures(false);
    Read(stream, font);
    for (int code = 0; code < 300; ++code)
        (void)font.GetGlyph(static_cast<uint16_t>(code));
    spxText2D text(&font);
    spxText2DStyle style;
    style.SetType(spxText2DStyle::TextStyleType_Wrapped);
    style.SetAlignment(spxText2DStyle::TextStyleAlign_Justified);
    text.SetStyle(style);
    mlVector2D size;
    (void)text.GetLength("Fuzzed  text\nwith a\tfew words", &size);

    const int size1 = Write(font, *g_first);
    if (size1 < 0)
        return;
    spxFont again;
    again.SetLoadTextures(false);
    {
        hrBinaryMemoryInputStream copy(g_first->data(), size1);
        Read(copy, again);
    }
    const int size2 = Write(again, *g_second);
    if (size2 != size1 || std::memcmp(g_first->data(), g_second->data(), static_cast<size_t>(size1)) != 0)
        __builtin_trap();
}

void Setup()
{
    fuzz::HostFolder::Make("font");
    g_first = new std::vector<char>(c_writeCapacity);
    g_second = new std::vector<char>(c_writeCapacity);
    // Everything made once on first use exists from here on.
    static const uint8_t c_warmUp[] = "~FontSet\n{\n\tVersion = 2.0\n\t~Textures\n\t{\n\t\t0 \"t\"\n\t}\n"
                                      "\t~GlyphSet\n\t{\n\t\t32 0 0 0.5 0.5 0 0 0\n\t}\n"
                                      "\t~SymbolSet\n\t{\n\t\t\"s\" 32\n\t}\n}\n";
    fuzz::ReadBinaryThenText("warm.stx", c_warmUp, sizeof(c_warmUp) - 1, Check);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunBinaryThenText(Setup, "fuzz.stx", data, size, Check);
}
