// The lexical rules of script text: white space, comments, lines, words and flags.

#include "game/cutscene/script/OV_CutSceneRoutines.h"

#include "support/ML_Quaternion.h"

#include <gtest/gtest.h>

namespace
{

// The words of a split, freed.
std::vector<std::string> SplitWords(const char* text, int maximum = 0, const char* separator = nullptr)
{
    ovCutSceneWords words;
    // Split fills the container with allocated strings, so they are copied out before being freed.
    // The count is checked here for every caller, with EXPECT because ASSERT can't be used in a
    // function that returns a value.
    const int count = ovCutSceneRoutines::Split(words, text, maximum, separator);
    std::vector<std::string> out;
    for (const kswString* word : words)
        out.emplace_back(word->c_str());
    kswClearContainerOfPointers(words);
    EXPECT_EQ(count, static_cast<int>(out.size()));
    return out;
}

TEST(ovCutSceneRoutinesTest, WhiteSpaceRunsBecomeOneCharacterAndCommentsKeepTheirNewline)
{
    // A run holding a newline shrinks to that newline; any other run keeps its first character. So
    // space-tab-space gives a space, while two tabs give one tab.
    const struct
    {
        const char* text;
        const char* simplified;
    } cases[] = {
        {"a \t b", "a b"},
        {"a \t\n b", "a\nb"},
        {"a\r\nb", "a\nb"},
        {"\t\ta  b\n\n", "\ta b\n"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        kswString text = c.text;
        ovCutSceneRoutines::SimplifyWhiteSpace(text);
        EXPECT_EQ(text, c.simplified) << c.text;
    }
    kswString script = "waitTime 1 // first\n// whole line\ncommand x y // last";
    ovCutSceneRoutines::StripComments(script);
    // The cut stops before the newline, so the number of lines is unchanged, and the space ahead
    // of the slashes stays. A comment with no newline runs to the end of the text.
    EXPECT_EQ(script, "waitTime 1 \n\ncommand x y ");
    EXPECT_TRUE(ovCutSceneRoutines::JustWhiteSpace(" \t\r\n"));
    EXPECT_TRUE(ovCutSceneRoutines::JustWhiteSpace(""));
    EXPECT_FALSE(ovCutSceneRoutines::JustWhiteSpace(" x "));
}

TEST(ovCutSceneRoutinesTest, LinesAndWordsAreCutAtSingleSeparators)
{
    kswString text = "actor a b\ncreature c d\n";
    // Position 10 is the first character after "actor a b" and its newline. The text is replaced
    // by that line, without its line end.
    ovCutSceneRoutines::GetLine(text, 10);
    EXPECT_EQ(text, "creature c d");
    // Two separators in a row give an empty word, so text has to be simplified first if that is
    // not wanted. A separator at the very end adds none.
    EXPECT_EQ(SplitWords("a  b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitWords("a b c", 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitWords("a b "), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitWords("1,2,,3", 0, ","), (std::vector<std::string>{"1", "2", "", "3"}));
    std::vector<float> numbers;
    // A word that is not a number becomes 0 and keeps its place, so later values don't shift.
    EXPECT_EQ(ovCutSceneRoutines::Split(numbers, "1.5 x 2"), 3);
    EXPECT_EQ(numbers, (std::vector<float>{1.5f, 0.0f, 2.0f}));
    kswString brackets = "(1 (2) 3)";
    ovCutSceneRoutines::RemoveCharacter(brackets, '(');
    EXPECT_EQ(brackets, "1 2) 3)");
}

TEST(ovCutSceneRoutinesTest, FlagsNumbersAndStrings)
{
    EXPECT_EQ(ovCutSceneRoutines::SetBitField("101"), 5);
    // The leftmost character is bit 0: "0011" sets bits 2 and 3, 4 + 8 = 12. Characters other than
    // 1 leave their bit clear, as the x below shows.
    EXPECT_EQ(ovCutSceneRoutines::SetBitField("0011"), 12);
    EXPECT_EQ(ovCutSceneRoutines::SetBitField("1x1"), 5);
    bool flag = true;
    // The comparison respects case, so "True" counts as false.
    ovCutSceneRoutines::SetBool("True", flag);
    EXPECT_FALSE(flag);
    ovCutSceneRoutines::SetBool("true", flag);
    EXPECT_TRUE(flag);
    float value = 0.0f;
    // Too large for a float: the value is held at the largest finite one instead of becoming
    // infinite.
    ovCutSceneRoutines::SetFloat("1e300", value);
    EXPECT_EQ(value, std::numeric_limits<float>::max());
    mlQuaternion q;
    ovCutSceneRoutines::SetQuaternion("1", "2", "3", "4", q);
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.z, 4.0f);
    char* copy = nullptr;
    ovCutSceneRoutines::SetString(kswString("first"), copy);
    ovCutSceneRoutines::SetString("second", copy);
    EXPECT_STREQ(copy, "second");
    // The cast picks the overload. Null clears the copy, so nothing is left for the test to free.
    ovCutSceneRoutines::SetString(static_cast<const char*>(nullptr), copy);
    EXPECT_EQ(copy, nullptr);
}

TEST(ovCutSceneRoutinesTest, AWordStandsAloneOnlyBetweenWhiteSpace)
{
    // The start of the text counts as a boundary but its end does not, so a keyword with nothing
    // after it is not found. In the last case the word at 12 is left out for that reason.
    const struct
    {
        const char* text;
        std::vector<size_t> found;
    } cases[] = {
        {"actor a b\n", {0}},
        {"x actor y", {2}},
        {"actors a", {}},
        {"x actor", {}},
        {"xactor y", {}},
        {"actor\nactor actor", {0, 6}},
    };
    for (const auto& c : cases)
    {
        // The 99 put in beforehand shows that positions are appended and earlier entries kept.
        std::vector<size_t> positions = {99};
        ovCutSceneRoutines::GetSubstringOccurances(c.text, "actor", positions);
        std::vector<size_t> expected = {99};
        expected.insert(expected.end(), c.found.begin(), c.found.end());
        EXPECT_EQ(positions, expected) << c.text;
    }
    EXPECT_TRUE(ovCutSceneRoutines::IsSubstring("playSound", "Sound"));
    EXPECT_FALSE(ovCutSceneRoutines::IsSubstring("playSound", "sound"));
}

} // namespace
