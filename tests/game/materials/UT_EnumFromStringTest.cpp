/*
 * Checks the search that turns text into an enum value by comparing it with the names a
 * value-to-name function gives. Text that matches no name gives the caller's default, and a name
 * function without an end is stopped by a fatal error.
 */
#include "game/materials/UT_EnumFromString.h"
#include "game/materials/OV_RenderStateUtil.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

namespace
{

// Never gives an empty string, so a search for any other text finds neither a match nor an end.
const char* EndlessNames(int)
{
    return "name";
}

} // namespace

TEST(utEnumFromStringTest, PixelBlendNamesReadBackWithoutRegardToCase)
{
    struct Case
    {
        const char* text;
        spPixelBlendMode expected;
    };
    const Case cases[] = {
        {"alpha", spPixelBlendMode_Alpha},       {"ADD", spPixelBlendMode_Add},
        {"AddAlpha", spPixelBlendMode_AddAlpha}, {"alphainverse", spPixelBlendMode_AlphaInverse},
        {"Glow", spPixelBlendMode_Subtract}, // unknown: the default
        {"", spPixelBlendMode_Subtract},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utEnumFromString(c.text, &ovPixelBlendModeToString, spPixelBlendMode_Subtract), c.expected)
            << c.text;
    // Values outside the enum, on either side, give an empty string and not null.
    EXPECT_STREQ(ovPixelBlendModeToString(static_cast<spPixelBlendMode>(14)), "");
    EXPECT_STREQ(ovPixelBlendModeToString(static_cast<spPixelBlendMode>(-1)), "");
    EXPECT_STREQ(ovPixelBlendModeToString(spPixelBlendMode_AlphaMultiplyDestination),
                 "AlphaMultiplyDestination");
    EXPECT_STREQ(ovRenderStateToString(spRenderState_PixelBlend_AlphaMultiplyDestinationMin),
                 "PixelBlend_AlphaMultiplyDestinationMin");
    EXPECT_STREQ(ovRenderStateToString(spRenderState_AntialiasJitterType), "AntialiasJitterType");
    EXPECT_STREQ(ovRenderStateToString(spRenderState_Count), "");
}

TEST(utEnumFromStringDeathTest, NamesThatNeverEndAreFatalAfterValue101)
{
    // The death test matches its pattern against stderr, so the fatal message has to be sent there
    // first.
    hrTest::FatalToStderr();
    EXPECT_DEATH(utEnumFromString("other", &EndlessNames, 0),
                 "utEnumFromString -- suspiciously large enum value \\(101\\)");
}
