// Debug text: cells and colour escapes as the console text receives them.

#include "game/shell/UT_DebugText.h"

#include "tests/render/SP_TestConsoleDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

TEST(utDebugTextTest, EscapesSwitchToTheirColourAndBackAndABrokenOneIsPrinted)
{
    spTest::ConsoleDevice device;
    utDebugText text;
    ASSERT_EQ(utDebugText::GetInstance(), &text);
    const spColor yellow(1.0f, 1.0f, 0.0f, 1.0f);
    const struct
    {
        const char* text;
        Lines printed;
    } cases[] = {
        {"abc^c255,0,0,def", {"3,4 ffffff00 abc", "6,4 ffff0000 def"}},
        {"abc^C255,0,0,def^c-ghi", {"3,4 ffffff00 abc", "6,4 ffff0000 def", "9,4 ffffff00 ghi"}},
        // Two numbers only: the escape is text.
        {"abc^c1,2,def", {"3,4 ffffff00 abc", "6,4 ffffff00 ^c1,2,def"}},
        // Components are clamped; an escape at the start prints an empty piece first.
        {"^c300,-5,7,x", {"3,4 ffffff00 ", "3,4 ffff0007 x"}},
    };
    for (const auto& c : cases)
    {
        device.m_text.clear();
        text.Print(3, 4, yellow, "%s", c.text);
        EXPECT_EQ(device.m_text, c.printed) << c.text;
    }
    // The default colour: yellow with a touch of blue.
    device.m_text.clear();
    text.Print(0, 0, "x");
    EXPECT_EQ(device.m_text, Lines{"0,0 ffffff7f x"});
}

} // namespace
