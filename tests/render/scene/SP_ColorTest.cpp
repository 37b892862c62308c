// The colour value: its held order, its packed word and its stored form, which the scene files and
// the game's data write through the same routine.

#include "render/device/SP_ColorPacked.h"
#include "render/scene/SP_SceneSerialise.h"

#include "tests/files/HR_SerialiserFixture.h"

#include "files/OV_Serialise.h"
#include "support/SP_Color.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

class spColorTest : public hrTest::SerialiserFolder
{
};

TEST_F(spColorTest, TheConstructorTakesRedFirstAndHoldsAlphaFirst)
{
    const spColor colour(0.2f, 0.8f, 0.2f, 0.5f);
    float held[4];
    // The copy below reads the colour as four floats, which holds just as long as it has no
    // padding or further members.
    static_assert(sizeof(spColor) == sizeof(held));
    std::memcpy(held, &colour, sizeof(held));
    EXPECT_EQ(held[0], 0.5f);
    EXPECT_EQ(held[1], 0.2f);
    EXPECT_EQ(held[2], 0.8f);
    EXPECT_EQ(held[3], 0.2f);
    spColor copy(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(&(copy = colour), &copy);
    EXPECT_EQ(std::memcmp(&copy, &colour, sizeof(spColor)), 0);
}

TEST_F(spColorTest, PackingIsUnclampedUntilTheCallerClamps)
{
    spColor bright(1.5f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(spColorPackedGetRed(spColorToPacked(bright)), 126); // 382 & 255
    // Without this step an overbright component wraps round to a dark one; clamped to 1 it packs
    // to 255.
    spColorClampToValidRange(bright);
    EXPECT_EQ(spColorPackedGetRed(spColorToPacked(bright)), 255);
    const spColor white = spColorFromPacked(0xFFFFFFFFu);
    const spColor half = spColorFromPacked(0x80808080u);
    for (float component : {white.a, white.r, white.g, white.b})
        EXPECT_FLOAT_EQ(component, 1.0f);
    // Unpacking divides by 255, so 0x80 gives about 0.502 and not exactly one half.
    for (float component : {half.a, half.r, half.g, half.b})
        EXPECT_FLOAT_EQ(component, 128.0f / 255.0f);
}

TEST_F(spColorTest, BothStoredFormsAreRedFirstAndReadBackIntoTheSameFields)
{
    using Write = void (*)(hrSerialiser&, spColor&);
    // Each routine serves both directions, depending on the serialiser it is given, so the same
    // pointer writes and later reads.
    const Write writers[] = {[](hrSerialiser& s, spColor& c) { spSerialise(s, c, "Colour"); },
                             [](hrSerialiser& s, spColor& c) { ovSerialise(s, c, "Colour"); }};
    const spColor lime(0.2f, 0.8f, 0.2f, 0.5f);
    std::string texts[2];
    for (int w = 0; w < 2; ++w)
    {
        // The routines take a reference they may write to, so the constant needs a copy.
        spColor colour = lime;
        const std::string bytes = WriteBinary([&](hrSerialiser& s) { writers[w](s, colour); });
        ASSERT_EQ(bytes.size(), 4u + 16u); // the magic, then four floats
        float stored[4];
        std::memcpy(stored, bytes.data() + 4, sizeof(stored));
        // Red comes first in the stored form although memory holds alpha first, so the object's
        // bytes cannot simply be dumped.
        EXPECT_EQ(stored[0], 0.2f);
        EXPECT_EQ(stored[1], 0.8f);
        EXPECT_EQ(stored[2], 0.2f);
        EXPECT_EQ(stored[3], 0.5f);
        spColor read(0.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { writers[w](s, read); }));
        EXPECT_EQ(std::memcmp(&read, &lime, sizeof(spColor)), 0);

        char text[256] = {};
        {
            // The inner scope ends the serialiser and stream before the buffer is read; the spare
            // last byte keeps the text terminated.
            hrTextMemoryOutputStream stream(text, sizeof(text) - 1);
            hrSerialiser s(&stream);
            writers[w](s, colour);
        }
        texts[w] = text;
        spColor fromText(0.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_TRUE(ReadText(texts[w], [&](hrSerialiser& s) { writers[w](s, fromText); })) << texts[w];
        // The short decimal text must parse back to exactly the same floats.
        EXPECT_EQ(std::memcmp(&fromText, &lime, sizeof(spColor)), 0) << texts[w];
    }
    EXPECT_EQ(texts[0], texts[1]);
    // A reverse search limited to position 0 tests whether the text starts with the name.
    EXPECT_EQ(texts[0].rfind("Colour", 0), 0u);
    EXPECT_NE(texts[0].find("( 0.2 0.8 0.2 0.5 )"), std::string::npos) << texts[0];
}

} // namespace
