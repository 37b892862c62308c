/*
 * Checks how dkHint turns a hint text into radius, slider, range and name settings and back again.
 * ParseHint works in both directions: with true it reads the given string, with false it fills it.
 * The names found in brackets are numbered from 0, and GetFlagValue and GetFlagName use those
 * numbers as bit positions to convert between name lists and flag words. The last tests cover
 * unclosed texts and the serialised form.
 */
#include "DK_TestFixture.h"

namespace
{

using hrTest::FatalToStderr;

// One hint text with the state expected after parsing it into a new dkHint; the limits stay 0
// where the text sets no range.
struct ParseCase
{
    const char* text;
    bool radius;
    bool slider;
    bool range;
    float minimum;
    float maximum;
    std::vector<std::string> names;
};

std::vector<std::string> Names(const dkHint& hint)
{
    std::vector<std::string> names;
    unsigned int expected = 0;
    for (const auto& [number, name] : hint.GetNames())
    {
        // The numbers must run 0, 1, 2 without gaps, so the returned list can stand for the
        // numbered names by position alone.
        EXPECT_EQ(number, expected++);
        names.emplace_back(name.c_str());
    }
    return names;
}

TEST(dkHintTest, ParsesKeywordsRangesAndNames)
{
    // Names are split at commas and kept as they are, blanks included, so "[]" holds one empty
    // name rather than none. "Range(5)" has no comma: the minimum becomes 5 and the maximum stays
    // 0. Unknown words are ignored.
    const ParseCase cases[] = {
        {"", false, false, false, 0, 0, {}},
        {"Radius", true, false, false, 0, 0, {}},
        {"Range(-1.5,4)", false, false, true, -1.5f, 4, {}},
        {"Slider(0.000000,10.000000)", false, true, true, 0, 10, {}},
        // Slider wins over Range; both set the range.
        {"Range(1,2) Slider(3,4)", false, true, true, 3, 4, {}},
        {"Radius Slider(0.000000,10.000000) [Low,High]", true, true, true, 0, 10, {"Low", "High"}},
        {"[]", false, false, false, 0, 0, {""}},
        {"[a,]", false, false, false, 0, 0, {"a", ""}},
        {"[Red, Green]", false, false, false, 0, 0, {"Red", " Green"}},
        // A comma behind the "]" still ends the last name, which takes the "]" with it.
        {"[a,b],c", false, false, false, 0, 0, {"a", "b]"}},
        {"Range(5) [x]", false, false, true, 5, 0, {"x"}},
        {"unrelated words", false, false, false, 0, 0, {}},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        dkHint hint;
        // ParseHint can also write to its string argument, so it needs a variable here and not the
        // literal.
        kswString text = c.text;
        EXPECT_TRUE(hint.ParseHint(text, true));
        EXPECT_EQ(hint.IsRadius(), c.radius);
        EXPECT_EQ(hint.IsSlider(), c.slider);
        EXPECT_EQ(hint.IsRange(), c.range);
        EXPECT_FLOAT_EQ(hint.GetMinimum(), c.minimum);
        EXPECT_FLOAT_EQ(hint.GetMaximum(), c.maximum);
        EXPECT_EQ(Names(hint), c.names);
    }
}

TEST(dkHintTest, WritesWhatItReadsAndClonesRenumbered)
{
    // Limits are written with six decimals, so only texts already in that form come back
    // unchanged; "Slider(0,10)" would not.
    const char* const texts[] = {"", "Radius Slider(0.000000,10.000000) [Low,High]",
                                 "Range(-2.500000,3.000000)", "[A]"};
    for (const char* written : texts)
    {
        dkHint hint;
        kswString text = written;
        hint.ParseHint(text, true);
        kswString out;
        hint.ParseHint(out, false);
        EXPECT_EQ(out, kswString(written));

        // The caller owns the clone and has to delete it.
        dkHint* clone = hint.Clone();
        kswString cloned;
        clone->ParseHint(cloned, false);
        EXPECT_EQ(cloned, kswString(written));
        delete clone;
    }
    // Later names replace earlier ones under the same numbers.
    dkHint hint;
    // Parsing does not clear earlier names: "[a,b,c]" fills 0 to 2, then "[x]" replaces number 0
    // and leaves b and c.
    kswString first = "[a,b,c]";
    kswString second = "[x]";
    hint.ParseHint(first, true);
    hint.ParseHint(second, true);
    EXPECT_EQ(Names(hint), (std::vector<std::string>{"x", "b", "c"}));
}

TEST(dkHintTest, FlagValuesAndNames)
{
    dkHint hint;
    kswString text = "[Red,Green,Blue]";
    hint.ParseHint(text, true);
    // Red is 1, Green 2 and Blue 4, so "Red,Blue" gives 5. Values are added up, which makes
    // "Red,Red" 1 + 1 = 2. One known name is enough for success, as "Green,Pink" shows.
    struct
    {
        const char* text;
        bool result;
        unsigned int value;
    } values[] = {
        {"", true, 0},      {"Red,Blue", true, 5}, {"Green,Pink", true, 2},
        {"Pink", false, 0}, {"Red,Red", true, 2},
    };
    for (const auto& c : values)
    {
        // Starting at 99 shows that the value is overwritten even when the call returns false.
        unsigned int value = 99;
        EXPECT_EQ(hint.GetFlagValue(c.text, value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }

    // The old content must go, even for the value 0, which has no names.
    kswString names = "x";
    EXPECT_TRUE(hint.GetFlagName(0, names));
    EXPECT_EQ(names, "");
    EXPECT_TRUE(hint.GetFlagName(5, names));
    EXPECT_EQ(names, "Red,Blue");
    // Only the highest set bit decides; lower unnamed bits are left out.
    EXPECT_FALSE(hint.GetFlagName(8 | 1, names));
    EXPECT_EQ(names, "Red");

    dkHint two;
    kswString redGreen = "[Red,Green]";
    two.ParseHint(redGreen, true);
    // With two names, 4 is bit 2 and has none, so the call fails and leaves the string empty.
    EXPECT_FALSE(two.GetFlagName(4, names));
    EXPECT_EQ(names, "");
    // Bit 3 is the highest and unnamed, so the result is false although bit 1 is Green.
    EXPECT_TRUE(two.GetFlagName(8 | 2, names) == false);
}

TEST(dkHintTest, UnclosedRangeOrNamesAreFatal)
{
    // The keyword alone already starts a range, so a missing "(" is reported as a missing ")".
    EXPECT_DEATH(
        {
            FatalToStderr();
            dkHint hint;
            kswString text = "Range";
            hint.ParseHint(text, true);
        },
        "\\[Marrow\\] dkHint::ParseHint\\(\\): \"\\)\" not found at end of range hint");
    EXPECT_DEATH(
        {
            FatalToStderr();
            dkHint hint;
            kswString text = "[Low,High";
            hint.ParseHint(text, true);
        },
        "\\[Marrow\\] dkHint::ParseHint\\(\\): \"\\]\" not found at end of enum\\\\flag hint");
}

TEST(dkHintTest, DamageCanBeReportedInsteadOfFatal)
{
    // This switch holds for the whole process. It is set back at the end, and the checks between
    // are EXPECT, not ASSERT, because an early return would leave it off for later tests.
    kswSetDamageIsFatal(false);
    dkHint hint;
    kswString range = "Slider(1,2";
    kswString names = "[a";
    EXPECT_FALSE(hint.ParseHint(range, true));
    EXPECT_FALSE(hint.ParseHint(names, true));
    kswSetDamageIsFatal(true);
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need the folder
// helpers get a suite of their own.
class dkHintSerialiseTest : public dkTest::Folder
{
};

TEST_F(dkHintSerialiseTest, TextHoldsOneQuotedStringAndBinaryNothing)
{
    dkHint hint;
    EXPECT_TRUE(ReadText("\"Radius [On,Off]\" 7", [&](hrSerialiser& s) { hint.Serialise(s); }));
    EXPECT_TRUE(hint.IsRadius());
    EXPECT_EQ(hint.GetNames().size(), 2u);

    // Only the mark that starts the binary output appears, so a hint is lost in binary form.
    // Binary dictionaries therefore load without hints.
    std::string bytes = WriteBinary([&](hrSerialiser& s) { hint.Serialise(s); });
    EXPECT_EQ(bytes, "KELP");
}

} // namespace
