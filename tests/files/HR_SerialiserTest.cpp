/*
 * Exercises hrSerialiser, whose calls read or write, as binary or as text, depending on the stream
 * it is given. Most tests hand a lambda of such calls to a helper that builds the stream, runs the
 * lambda and tells whether the stream stayed good; the values and bytes are compared afterwards.
 * Binary data starts with the four bytes "KELP", which the serialiser writes and checks when it is
 * constructed. Whether structural damage ends the process or just makes the stream bad is a global
 * switch, so tests that feed damaged data set it first.
 */
#include "HR_SerialiserFixture.h"

#include <iterator>
#include <string>
#include <vector>

using hrTest::FatalToStderr;
using hrTest::Int32;
using hrTest::Line;
using hrTest::Raw;

namespace
{

// The inherited TearDown turns fatal damage on again, so a test may switch it off without
// restoring it.
class hrSerialiserTest : public hrTest::SerialiserFolder
{
};

// A data class holding every value type the serialiser carries, in nested blocks.
struct Sample
{
    // Travels as the name in the outer block's header, not as a value inside the block; innerName
    // does the same for the inner block.
    kswString name;
    char c = 0;
    signed char sc = 0;
    unsigned char uc = 0;
    short s = 0;
    unsigned short us = 0;
    int i = 0;
    unsigned int ui = 0;
    long l = 0;
    unsigned long ul = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    kswString innerName;
    int inner = 0;
    int deep = 0;
    kswString text;
    kswString word;
    // 40 bytes do not fit one text row of 32, so the text form needs a second, shorter row.
    uint8_t hex[40] = {};

    // One function serves both directions and both forms, so the order of these calls is the
    // format. The labels, line steps and comments matter to text and put no bytes into binary
    // data. A field added here also needs a line at the same place in SampleText and a term in
    // operator==.
    void Serialise(hrSerialiser& z)
    {
        z.BeginBlock("Sample", &name);
        z.TextLabel("Char");
        z.Serialise(c).TextNewLine().TextLabel("SChar");
        z.Serialise(sc).TextNewLine().TextLabel("UChar");
        z.Serialise(uc).TextNewLine().TextLabel("Short");
        z.Serialise(s).TextNewLine().TextLabel("UShort");
        z.Serialise(us).TextNewLine().TextLabel("Int");
        z.Serialise(i).TextNewLine().TextLabel("UInt");
        z.Serialise(ui).TextNewLine().TextLabel("Long");
        z.Serialise(l).TextNewLine().TextLabel("ULong");
        z.Serialise(ul).TextNewLine().TextLabel("Float");
        z.Serialise(f).TextNewLine().TextLabel("Double");
        z.Serialise(d).TextNewLine().TextLabel("Bool");
        z.Serialise(b).TextNewLine().Comment("nested blocks follow");
        z.BeginBlock("Inner", &innerName).TextLabel("Value");
        z.Serialise(inner).TextNewLine();
        // An empty type makes an anonymous block: text has the braces without a "~" line, binary
        // has the length without a header.
        z.BeginBlock("").TextLabel("Deep");
        z.Serialise(deep).TextNewLine();
        z.EndBlock().EndBlock();
        // Passes kswString objects where the other blocks pass literals, so both kinds of argument
        // are used.
        z.BeginBlock(kswString("Empty")).EndBlock(kswString(hrSerialiser::c_defaultComment));
        z.TextLabel("Text").StringData(text).TextNewLine();
        z.TextLabel("Word").Word(word).TextNewLine();
        z.TextLabel("Hex").BinaryData(hex, sizeof(hex));
        z.EndBlock(hrSerialiser::c_defaultComment);
    }

    // Floating-point values are compared exactly, without a tolerance, so a text form that loses a
    // digit counts as a failure. A field left out here could get lost on the way without a test
    // noticing.
    bool operator==(const Sample& o) const
    {
        return name == o.name && c == o.c && sc == o.sc && uc == o.uc && s == o.s && us == o.us && i == o.i &&
               ui == o.ui && l == o.l && ul == o.ul && f == o.f && d == o.d && b == o.b &&
               innerName == o.innerName && inner == o.inner && deep == o.deep && text == o.text &&
               word == o.word && std::memcmp(hex, o.hex, sizeof(hex)) == 0;
    }
};

// Hex digits for the bytes at positions first to first + count - 1, where position i holds i * 7
// cut to eight bits. Position 37 gives 259, cut to 3, so "03". As 7 is odd, no two of the first
// 256 positions share a value, and a shifted or swapped byte shows.
std::string HexRow(int first, int count)
{
    std::string row;
    char digits[3];
    for (int i = first; i < first + count; ++i)
    {
        std::snprintf(digits, sizeof(digits), "%02X", (i * 7) & 0xFF);
        row += digits;
    }
    return row;
}

// The text form spelled out by hand, so the reader is checked against a fixed format and not
// against the serialiser's own output. Comments stand before the header, after the name, inside
// blocks and behind the last brace, all places the reader has to pass over. ULong lies above the
// largest signed 64-bit value, so it cannot be parsed as signed.
std::string SampleText()
{
    return "// before the header\n"
           "~Sample \"First one\"  // after the name\n"
           "{\n" +
           Line(1, "Char", "65") + Line(1, "SChar", "-5") + Line(1, "UChar", "250") +
           Line(1, "Short", "-30000") + Line(1, "UShort", "60000") + Line(1, "Int", "-2000000000") +
           Line(1, "UInt", "4000000000") + Line(1, "Long", "-9000000000000000000") +
           Line(1, "ULong", "18000000000000000000") + Line(1, "Float", "1.5") + Line(1, "Double", "-2.25") +
           Line(1, "Bool", "true") +
           "\t// nested blocks follow\n"
           "\t~Inner \"in\\tner\"\n"
           "\t{\n" +
           Line(2, "Value", "42") + "\t\t{\n" + Line(3, "Deep", "-7") +
           "\t\t}\n"
           "\t}\n"
           "\t~Empty\n"
           "\t{\n"
           "\t// before a closing brace\n"
           "\t}\n" +
           Line(1, "Text", "\"line\\none\\\\\"") + Line(1, "Word", "orv_word") + Line(1, "Hex", "") + "\t" +
           HexRow(0, 32) + "\n\t" + HexRow(32, 8) +
           "\n"
           "}\n"
           "// after the closing brace\n";
}

} // namespace

TEST_F(hrSerialiserTest, BinaryBlocksHaveTheirExactBytes)
{
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture; each builds its
        // values inside.
        void (*write)(hrSerialiser&);
        std::string bytes;
    };
    // A block header is 0x7E, the type with its terminating zero, and a byte telling whether a
    // name follows. Then comes an int32 length that counts its own four bytes, which is why an
    // empty block has length 4.
    const Case cases[] = {
        {"empty block", [](hrSerialiser& s) { s.BeginBlock("Foo").EndBlock(); },
         Raw({0x7E, 0x46, 0x6F, 0x6F, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00})},
        {"named block",
         [](hrSerialiser& s)
         {
             // The name follows the flag byte as an int32 length of 2 and the two letters, without
             // a terminating zero.
             kswString name = "Ab";
             s.BeginBlock("Foo", &name).EndBlock();
         },
         Raw({0x7E, 0x46, 0x6F, 0x6F, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x41, 0x62, 0x04, 0x00, 0x00,
              0x00})},
        {"anonymous block", [](hrSerialiser& s) { s.BeginBlock("").EndBlock(); }, Int32(4)},
        {"nested blocks",
         [](hrSerialiser& s)
         {
             // B's length is 8: four bytes for itself and four for the value. A's is 16: its own
             // four, B's four header bytes and B's 8.
             int value = 7;
             s.BeginBlock("A").BeginBlock("B").Serialise(value);
             s.EndBlock().EndBlock();
         },
         Raw({0x7E, 0x41, 0x00, 0x00}) + Int32(16) + Raw({0x7E, 0x42, 0x00, 0x00}) + Int32(8) + Int32(7)},
        {"strings, words and text steps",
         [](hrSerialiser& s)
         {
             // A string is stored as its length and its characters, so the empty word still takes
             // four bytes. The text steps and the balanced indents add nothing.
             kswString text = "Ab";
             kswString empty;
             s.TextLabel("Label").Comment("nothing").TextFormatting("( ").StringData(text).TextNewLine();
             s.Word(empty).Indent(2).Indent(-2);
         },
         Int32(2) + "Ab" + Int32(0)},
        {"binary data",
         [](hrSerialiser& s)
         {
             // Raw data carries no length. A size of 0 means zero-terminated text: "hi" is written
             // as three bytes, its terminator included.
             uint8_t raw[3] = {9, 8, 7};
             char text[] = "hi";
             s.BinaryData(raw, 3).BinaryData(text, 0);
         },
         Raw({9, 8, 7}) + std::string("hi", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteBinary(c.write), "KELP" + c.bytes) << c.what;
}

// Takes the values from text to binary and back, then writes them once more. Comparing the two
// binary results byte for byte also catches a difference that operator== does not look at.
TEST_F(hrSerialiserTest, TextRoundTripsThroughBinary)
{
    Sample fromText;
    ASSERT_TRUE(ReadText(SampleText(), [&](hrSerialiser& s) { fromText.Serialise(s); }));
    EXPECT_EQ(fromText.name, "First one");
    // A char is stored in text as a number: "65" reads as the value 65, not as the character '6'.
    EXPECT_EQ(fromText.c, 65);
    EXPECT_EQ(fromText.sc, -5);
    EXPECT_EQ(fromText.uc, 250);
    EXPECT_EQ(fromText.s, -30000);
    EXPECT_EQ(fromText.us, 60000);
    EXPECT_EQ(fromText.i, -2000000000);
    EXPECT_EQ(fromText.ui, 4000000000u);
    EXPECT_EQ(fromText.l, -9000000000000000000L);
    EXPECT_EQ(fromText.ul, 18000000000000000000UL);
    EXPECT_EQ(fromText.f, 1.5f);
    EXPECT_EQ(fromText.d, -2.25);
    EXPECT_TRUE(fromText.b);
    EXPECT_EQ(fromText.innerName, "in\tner");
    EXPECT_EQ(fromText.inner, 42);
    EXPECT_EQ(fromText.deep, -7);
    EXPECT_EQ(fromText.text, "line\none\\");
    EXPECT_EQ(fromText.word, "orv_word");
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(fromText.hex[i], (i * 7) & 0xFF) << i;

    std::string binary = WriteBinary([&](hrSerialiser& s) { fromText.Serialise(s); });
    Sample fromBinary;
    EXPECT_TRUE(ReadBinary(binary, [&](hrSerialiser& s) { fromBinary.Serialise(s); }));
    EXPECT_TRUE(fromBinary == fromText);
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { fromBinary.Serialise(s); }), binary);

    // The same text with DOS line ends reads the same values.
    std::string dos;
    // Puts a carriage return before each line feed and leaves the other characters alone.
    for (char c : SampleText())
        dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Sample again;
    EXPECT_TRUE(ReadText(
        dos, [&](hrSerialiser& s) { again.Serialise(s); }, "dos.txt"));
    EXPECT_TRUE(again == fromText);
}

TEST_F(hrSerialiserTest, LevelDetailsTextExample)
{
    kswString name;
    float gravity = 0;
    EXPECT_TRUE(ReadText("~LevelDetails \"Docks\"\n{\n\tGravity         9.8\n}\n",
                         [&](hrSerialiser& s)
                         {
                             s.BeginBlock("LevelDetails", &name).TextLabel("Gravity").Serialise(gravity);
                             s.TextNewLine().EndBlock();
                             // Checked inside the body because the serialiser is gone once
                             // ReadText returns. Each BeginBlock needs its EndBlock for both
                             // values to come back to 0.
                             EXPECT_EQ(s.GetIndent(), 0);
                             EXPECT_EQ(s.GetBlockDepth(), 0);
                         }));
    EXPECT_EQ(name, "Docks");
    EXPECT_EQ(gravity, 9.8f);
}

TEST_F(hrSerialiserTest, WrongBlockTypeMakesTheStreamBad)
{
    kswString name = "Ab";
    std::string binary = WriteBinary([&](hrSerialiser& s) { s.BeginBlock("Foo", &name).EndBlock(); });
    struct Case
    {
        const char* type;
        bool good;
    };
    // "Fo" is a prefix of the stored type and "Fooo" extends it, so a comparison that stops at the
    // shorter of the two would accept one of them.
    for (Case c : {Case{"Foo", true}, Case{"Fo", false}, Case{"Fooo", false}, Case{"Bar", false}})
    {
        kswString read = "old";
        EXPECT_EQ(ReadBinary(binary, [&](hrSerialiser& s) { s.BeginBlock(c.type, &read).EndBlock(); }),
                  c.good)
            << c.type;
        // The text has a name that this reader does not ask for; with the right type, that alone
        // is no error.
        EXPECT_EQ(ReadText("~Foo \"Ab\"\n{\n}\n", [&](hrSerialiser& s) { s.BeginBlock(c.type).EndBlock(); }),
                  c.good)
            << c.type;
    }
    // A missing marker.
    EXPECT_FALSE(ReadBinary("KELP" + Raw({0x7F, 'F', 'o', 'o', 0, 0}) + Int32(4),
                            [](hrSerialiser& s) { s.BeginBlock("Foo").EndBlock(); }));
    EXPECT_FALSE(ReadText("Foo\n{\n}\n", [](hrSerialiser& s) { s.BeginBlock("Foo").EndBlock(); }));
}

TEST_F(hrSerialiserTest, EndBlockCatchesShortAndLongReadsExitBlockSkips)
{
    std::string binary = WriteBinary(
        [](hrSerialiser& s)
        {
            int a = 1, b = 2;
            s.BeginBlock("Pair").Serialise(a).Serialise(b).EndBlock();
            s.BeginBlock("Next").EndBlock();
        });
    int a = 0, b = 0, c = 0;
    EXPECT_TRUE(ReadBinary(binary, [&](hrSerialiser& s)
                           { s.BeginBlock("Pair").Serialise(a).Serialise(b).EndBlock(); }));
    // Pair's length is 12: four bytes for itself and two ints. After one int the position is four
    // bytes short of the block's end, and EndBlock makes the stream bad instead of moving on
    // silently.
    EXPECT_FALSE(ReadBinary(binary, [&](hrSerialiser& s) { s.BeginBlock("Pair").Serialise(a).EndBlock(); }));
    // The third read takes its four bytes from the header of Next, so the position is past Pair's
    // end.
    EXPECT_FALSE(ReadBinary(binary, [&](hrSerialiser& s)
                            { s.BeginBlock("Pair").Serialise(a).Serialise(b).Serialise(c).EndBlock(); }));
    EXPECT_TRUE(ReadBinary(binary,
                           [&](hrSerialiser& s)
                           {
                               // ExitBlock goes to the end of the block whatever is left unread.
                               // Opening Next right after it proves that the position is exact.
                               s.BeginBlock("Pair").Serialise(a).ExitBlock();
                               s.BeginBlock("Next").EndBlock();
                           }));
    EXPECT_EQ(a, 1);

    // ExitBlock has to pass the unread 2, the blank lines and the child's closing brace, and must
    // not take that brace for Pair's own.
    std::string text = "~Pair\n{\n\t1 2\n\t~Child\n\t{\n\t\t3\n\n\t}\n\n}\n~Next\n{\n}\n";
    EXPECT_TRUE(ReadText(text,
                         [&](hrSerialiser& s)
                         {
                             s.BeginBlock("Pair").Serialise(a).ExitBlock();
                             s.BeginBlock("Next").EndBlock();
                         }));
}

TEST_F(hrSerialiserTest, LookaheadAndSkippingInBothForms)
{
    // Reads a run of blocks without knowing their order: it looks at the next header, then reads
    // an "A" or skips the rest. The lookahead must put the position back, because BeginBlock and
    // SkipBlock start from the same header again.
    auto readAs = [](hrSerialiser& s, std::vector<std::string>& seen)
    {
        // No block is open here, so the loop runs until the data ends.
        while (!s.BlockEnded())
        {
            kswString type;
            kswString name;
            s.PeekBlockInfo(type, name);
            if (type == "A")
            {
                EXPECT_EQ(s.PeekBlockType(), "A");
                kswString read;
                int value = 0;
                s.BeginBlock("A", &read).Serialise(value).EndBlock();
                seen.push_back(std::string(read.c_str()) + "=" + std::to_string(value));
            }
            else
            {
                seen.push_back(std::string("skip ") + type.c_str() + " " + name.c_str());
                s.SkipBlock();
            }
        }
    };
    // The skipped "Empty" has no name, hence the space at its end, and the last "A" has none
    // either, hence nothing before "=3".
    const std::vector<std::string> expected = {"first=1", "skip B named", "skip Empty ", "=3"};

    std::string binary = WriteBinary(
        [](hrSerialiser& s)
        {
            kswString first = "first", named = "named";
            int one = 1, two = 2, three = 3;
            s.BeginBlock("A", &first).Serialise(one).EndBlock();
            // B contains another block, so skipping it has to pass C as well.
            s.BeginBlock("B", &named).BeginBlock("C").Serialise(two).EndBlock().EndBlock();
            s.BeginBlock("Empty").EndBlock();
            s.BeginBlock("A").Serialise(three).EndBlock();
        });
    std::vector<std::string> seen;
    EXPECT_TRUE(ReadBinary(binary, [&](hrSerialiser& s) { readAs(s, seen); }));
    EXPECT_EQ(seen, expected);

    seen.clear();
    // The line with extra braces and a lone quote inside C must not mislead the skip, which has to
    // end behind B's last brace. The closing brace of the last block ends the data without a line
    // break.
    EXPECT_TRUE(ReadText("~A \"first\"\n{\n\t1\n}\n"
                         "// a comment between blocks\n"
                         "~B \"named\"\n{\n\t~C\n\t{\n\t\t2\n\n\t\t{ \"}\n\t}\n}\n"
                         "~Empty\n{\n}\n"
                         "~A\n{\n\t3\n}",
                         [&](hrSerialiser& s) { readAs(s, seen); }));
    EXPECT_EQ(seen, expected);

    // No block follows: the lookahead finds none and keeps the stream good (optional blocks may be
    // missing); the skip reads nothing and makes the stream bad.
    EXPECT_FALSE(ReadBinary("KELP" + Int32(5),
                            [](hrSerialiser& s)
                            {
                                EXPECT_EQ(s.PeekBlockType(), "");
                                EXPECT_TRUE(s.Good());
                                // 4 is the position right behind "KELP": the lookahead has given
                                // back what it read, and the failed skip below stays there too.
                                EXPECT_EQ(s.Tell(), 4);
                                s.SkipBlock();
                                EXPECT_EQ(s.Tell(), 4);
                            }));
    EXPECT_TRUE(ReadText("plain 5\n", [](hrSerialiser& s) { EXPECT_EQ(s.PeekBlockType(), ""); }));
    int value = 0;
    EXPECT_TRUE(ReadText("5\n",
                         [&](hrSerialiser& s)
                         {
                             EXPECT_EQ(s.PeekBlockType(), "");
                             // Reads 5 only if the failed lookahead left the digit in place.
                             s.Serialise(value);
                         }));
    EXPECT_EQ(value, 5);
}

TEST_F(hrSerialiserTest, StructuralDamageIsFatal)
{
    // The files are written before the death tests, whose statements run in a child process. Each
    // statement opens its own stream there and calls FatalToStderr first, since the expected
    // message is matched against the child's stderr.
    Write("host/bad.bin", "KELQ");
    Write("host/short.bin", "KE");
    // One file has the wrong bracket where the block should close, the other ends before its
    // closing brace.
    Write("host/bracket.txt", "~Foo\n{\n\t1\n]\n");
    Write("host/open.txt", "~Foo\n{\n\t1\n");
    EXPECT_DEATH(
        {
            FatalToStderr();
            hrBinaryFileInputStream stream("bad.bin");
            hrSerialiser s(&stream);
        },
        "bad.bin is not a binary file");
    EXPECT_DEATH(
        {
            FatalToStderr();
            hrBinaryFileInputStream stream("short.bin");
            hrSerialiser s(&stream);
        },
        "short.bin is not a binary file");
    // A file that does not exist is reported as a bad stream, not as a file with a wrong start.
    EXPECT_DEATH(
        {
            FatalToStderr();
            hrBinaryFileInputStream stream("missing.bin");
            hrSerialiser s(&stream);
        },
        "Attempting to serialise in from a bad Kelp binary stream");
    for (const char* name : {"bracket.txt", "open.txt"})
    {
        EXPECT_DEATH(
            {
                FatalToStderr();
                hrTextFileInputStream stream(name);
                hrSerialiser s(&stream);
                int value = 0;
                s.BeginBlock("Foo").Serialise(value).EndBlock();
            },
            std::string("EndBlock: '}' expected in .*") + name)
            << name;
    }
}

TEST_F(hrSerialiserTest, DamageOnlyMakesTheStreamBadWhenNotFatal)
{
    // The same kinds of damage as in the test before now have to come back as a bad stream, with
    // the process still running.
    kswSetDamageIsFatal(false);
    EXPECT_FALSE(ReadBinary("KELQ", [](hrSerialiser&) {}));
    EXPECT_FALSE(ReadBinary("", [](hrSerialiser&) {}));
    hrBinaryFileInputStream missing("missing.bin");
    EXPECT_FALSE(hrSerialiser(&missing).Good());
    EXPECT_FALSE(ReadText("~Foo\n{\n\t1\n]\n",
                          [](hrSerialiser& s)
                          {
                              int value = 0;
                              s.BeginBlock("Foo").Serialise(value).EndBlock();
                              // The value read before the damage is kept, and EndBlock closes the
                              // block in the serialiser's count although the brace was not found.
                              EXPECT_EQ(value, 1);
                              EXPECT_EQ(s.GetBlockDepth(), 0);
                          }));
}

TEST_F(hrSerialiserTest, TextStringsAndWords)
{
    struct Case
    {
        std::string quoted;
        bool good;
        // The expected result, or "unchanged" where a failed read must leave the caller's string
        // alone.
        std::string string;
    };
    // Text before the opening quote is skipped, and an unknown escape such as \q gives the letter
    // itself. 549 characters are still accepted; 550 are refused as a whole, not cut short.
    const Case cases[] = {
        {"\"plain\"", true, "plain"},
        {"  skipped \"a\\\"b\"", true, "a"}, // an escaped quote ends the string
        {"\"\\n\\t\\r\\a\\b\\f\\v\\q\\\\\"", true,
         "\n\t\r\a\b\f\v"
         "q\\"},
        {"\"\"", true, ""},
        {"\"" + std::string(549, 'x') + "\"", true, std::string(549, 'x')},
        {"\"" + std::string(550, 'x') + "\"", false, "unchanged"},
        {"\"unterminated", false, "unchanged"},
        {"no quote at all", false, "unchanged"},
    };
    for (const Case& c : cases)
    {
        kswString read = "unchanged";
        EXPECT_EQ(ReadText(c.quoted, [&](hrSerialiser& s) { s.StringData(read); }), c.good) << c.quoted;
        EXPECT_EQ(read, c.string.c_str()) << c.quoted;
    }

    kswString first, second, third;
    char next = 0;
    // Blanks and line breaks before a word are skipped, and the word stops in front of the
    // character that ends it.
    EXPECT_TRUE(ReadText(" \tone two\nthree",
                         [&](hrSerialiser& s)
                         {
                             s.Word(first).Word(second);
                             s.SerialiseData(&next, 1); // the line break after a word stays unread
                             s.Word(third);
                             // The last word ends with the data and not with a blank. Setting the
                             // state here takes the end of the data out of the result, so the
                             // words alone are judged.
                             s.SetGood(true);
                         }));
    EXPECT_EQ(first, "one");
    EXPECT_EQ(second, "two");
    EXPECT_EQ(next, '\n');
    EXPECT_EQ(third, "three");
    // 127 characters are the longest word accepted. The line break after both words makes sure
    // that the 128 fail for their length and not for the end of the data.
    EXPECT_TRUE(ReadText(std::string(127, 'w') + "\n", [&](hrSerialiser& s) { s.Word(first); }));
    EXPECT_EQ(first.size(), 127u);
    EXPECT_FALSE(ReadText(std::string(128, 'w') + "\n", [&](hrSerialiser& s) { s.Word(first); }));
}

TEST_F(hrSerialiserTest, LabelsConsumeTheirWidth)
{
    struct Case
    {
        int width; // -1: the default
        std::string label;
        std::string line; // fill characters are never compared
    };
    // A label takes its width or its own length plus one, whichever is more. "Scale" at width 16
    // takes 5 + 11 characters, the 16 letters of "SixteenCharLabel" take 17, and width 0 still
    // takes one fill character. Blanks before the label do not count.
    const Case cases[] = {
        {-1, "Scale", "  Scale" + std::string(11, 'x') + "7"},
        {-1, "SixteenCharLabel", "SixteenCharLabelx7"},
        {-1, "EighteenCharsLabel", "EighteenCharsLabelx7"},
        {20, "Scale", "Scale" + std::string(15, 'x') + "7"},
        {0, "Scale", "Scalex7"},
    };
    for (const Case& c : cases)
    {
        int value = 0;
        EXPECT_TRUE(ReadText(c.line + "\n",
                             [&](hrSerialiser& s)
                             {
                                 EXPECT_EQ(s.GetLabelWidth(), 16);
                                 // A negative width is ignored: -1 leaves the default of 16, and
                                 // the -5 after it leaves whatever was set before.
                                 s.SetLabelWidth(c.width).SetLabelWidth(-5);
                                 s.TextLabel(c.label.c_str()).Serialise(value);
                             }))
            << c.line;
        EXPECT_EQ(value, 7) << c.line;
    }
}

// Pins where the reader stands when a line ends directly after a bool. The written form has a
// blank there ("true "), but this text has none, so the step to the next line also uses up the tab
// that indents Count.
TEST_F(hrSerialiserTest, TextNewLineAfterABoolTakesTheNextLinesFirstByte)
{
    bool flag = false;
    int count = 0;
    EXPECT_TRUE(ReadText("~Foo\n{\n" + Line(1, "Flag", "true") + Line(1, "Count", "5") + "}\n",
                         [&](hrSerialiser& s)
                         {
                             s.BeginBlock("Foo").TextLabel("Flag").Serialise(flag).TextNewLine();
                             char next = 0;
                             int at = s.Tell();
                             s.SerialiseData(&next, 1);
                             EXPECT_EQ(next, 'C');
                             // Goes back over the probed 'C', without which the label would start
                             // at its second letter. The missing tab does no harm, as it is just
                             // indentation.
                             s.Seek(at).TextLabel("Count").Serialise(count).TextNewLine().EndBlock();
                         }));
    EXPECT_TRUE(flag);
    EXPECT_EQ(count, 5);
}

TEST_F(hrSerialiserTest, HexDataInText)
{
    uint8_t bytes[33] = {};
    uint8_t untouched = 0x55;
    int after = 0;
    // 33 bytes make one full row and a row of a single byte. Of the three line breaks behind it,
    // the first call takes one and the call with size 0 takes two, which leaves the 7 next.
    std::string text = "\n" + HexRow(0, 32) + "\n" + HexRow(32, 1) + "\n\n\n7\n";
    EXPECT_TRUE(ReadText(text,
                         [&](hrSerialiser& s)
                         {
                             s.BinaryData(bytes, 33);
                             s.BinaryData(&untouched, 0); // a size of 0: the row break and the final one
                             s.Serialise(after);
                         }));
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(bytes[i], (i * 7) & 0xFF) << i;
    EXPECT_EQ(untouched, 0x55);
    EXPECT_EQ(after, 7);

    // Size 0 reads zero-terminated text into at most 4 bytes here. "toolong" needs 8 with its
    // terminator, so the read fails instead of running past the array.
    char word[4] = "xyz";
    EXPECT_FALSE(
        ReadBinary("KELP" + std::string("toolong", 8), [&](hrSerialiser& s) { s.BinaryData(word, 0, 4); }));
    EXPECT_FALSE(ReadBinary("KELP", [&](hrSerialiser& s) { s.BinaryData(word, -1); }));
}

TEST_F(hrSerialiserTest, IndentAndUnpairedEndBlock)
{
    EXPECT_FALSE(ReadBinary("KELP",
                            [](hrSerialiser& s)
                            {
                                // 2 - 3 would give -1: the indent stays at 0 and the stream turns
                                // bad.
                                s.Indent(2).Indent(-3);
                                EXPECT_EQ(s.GetIndent(), 0);
                            }));
    EXPECT_FALSE(ReadBinary("KELP", [](hrSerialiser& s) { s.EndBlock(); }));
    // 16 bytes leave ample room behind "KELP", so the failure comes from the unpaired EndBlock and
    // not from a full buffer.
    std::string buffer(16, '\0');
    hrBinaryMemoryOutputStream out(buffer.data(), 16);
    hrSerialiser s(&out);
    s.EndBlock();
    EXPECT_FALSE(s.Good());
}

// Overwrites one length at a time in a well-formed stream and expects each reading to end with a
// bad stream. Fatal damage stays switched on, so these errors must not count as structural damage,
// which would end the process.
TEST_F(hrSerialiserTest, HostileBinaryLengthsFailCleanly)
{
    // KELP | ~Foo, named "Ab" | length 24 | string "xyz" | ~In, no name | length 8 | int 5
    kswString name = "Ab";
    std::string good = WriteBinary(
        [&](hrSerialiser& s)
        {
            kswString text = "xyz";
            int value = 5;
            s.BeginBlock("Foo", &name).StringData(text);
            s.BeginBlock("In").Serialise(value).EndBlock().EndBlock();
        });
    ASSERT_EQ(good.size(), 40u);
    // The offsets used below depend on this layout. Foo's length stands at 16 and runs to the end
    // of the data: 4 for itself, 7 for the string, 5 for In's header and 8 for In's length and
    // value make 24, and 16 + 24 = 40.
    ASSERT_EQ(hrTest::Get32(good, 16), 24u);
    auto read = [](const std::string& bytes)
    {
        return ReadBinary(bytes,
                          [](hrSerialiser& s)
                          {
                              kswString name, text;
                              int value = 0;
                              s.BeginBlock("Foo", &name).StringData(text);
                              s.BeginBlock("In").Serialise(value).EndBlock().EndBlock();
                              // Walks over whatever is left, as a caller reading unknown blocks
                              // would. It has to come to an end even when a wrong length has put
                              // the position somewhere odd.
                              while (!s.BlockEnded())
                                  s.SkipBlock();
                          });
    };
    EXPECT_TRUE(read(good));

    struct Patch
    {
        size_t at;
        int32_t value;
    };
    // Offset 10 is the name's length, 16 Foo's, 20 the string's and 32 In's. The values are
    // negative, smaller than the four bytes a block length takes for itself, larger than the data
    // that follows, or so large that adding them to a position would overflow an int.
    const Patch patches[] = {
        {10, -1}, {10, 0x7FFFFFFF}, {16, -5},  {16, 0}, {16, 3},           {16, 0x7FFFFFFF},
        {20, -2}, {20, 0x7FFFFFFF}, {32, 100}, {32, 2}, {32, -0x7FFFFFFF},
    };
    for (const Patch& patch : patches)
    {
        std::string bytes = good;
        hrTest::Put32(bytes, patch.at, static_cast<uint32_t>(patch.value));
        EXPECT_FALSE(read(bytes)) << patch.at << " " << patch.value;
    }
    std::string unnamed = good;
    // Clears the byte that announces a name. The name's length, 2, is then read as the block's
    // length, which is less than the 4 bytes it must at least count.
    unnamed[9] = 0;
    EXPECT_FALSE(read(unnamed));
    // A block type longer than any lookahead takes.
    EXPECT_FALSE(ReadBinary("KELP~" + std::string(200, 'T') + std::string(1, '\0'),
                            [](hrSerialiser& s)
                            {
                                EXPECT_EQ(s.PeekBlockType(), "");
                                s.SkipBlock();
                            }));
}

TEST_F(hrSerialiserTest, TruncatedStreamsFailCleanly)
{
    Sample sample;
    ASSERT_TRUE(ReadText(SampleText(), [&](hrSerialiser& s) { sample.Serialise(s); }));
    std::string binary = WriteBinary([&](hrSerialiser& s) { sample.Serialise(s); });
    // Has to come before the loop: the first cuts are shorter than "KELP", which would otherwise
    // end the process.
    kswSetDamageIsFatal(false);
    for (size_t size = 0; size < binary.size(); ++size)
    {
        Sample read;
        EXPECT_FALSE(ReadBinary(binary.substr(0, size), [&](hrSerialiser& s) { read.Serialise(s); })) << size;
    }
    // Loops that read to a block's end stop when the data ends early.
    int blocks = 0;
    // 30 bytes hold exactly "KELP", the header with its name and the block length: 4 + 8 + 1 + 4 +
    // 9 + 4. The block can be opened, but its stated end lies beyond the data.
    EXPECT_FALSE(ReadBinary(binary.substr(0, 30),
                            [&](hrSerialiser& s)
                            {
                                s.BeginBlock("Sample");
                                // The count bounds the loop, so an end that is not noticed fails
                                // the test instead of hanging it.
                                while (!s.BlockEnded() && ++blocks < 100)
                                    s.SkipBlock();
                            }));
    EXPECT_LT(blocks, 100);

    std::string text = SampleText();
    // The cuts fall at the very start, inside the header line, among the values, before a nested
    // block and just before the last brace. Text cut behind that brace would lose no more than a
    // comment and still read well.
    for (size_t size : {size_t(0), size_t(30), size_t(100), text.find("~Empty"), text.rfind('}')})
    {
        Sample read;
        EXPECT_FALSE(ReadText(text.substr(0, size), [&](hrSerialiser& s) { read.Serialise(s); })) << size;
    }
    kswString string;
    int lines = 0;
    EXPECT_FALSE(ReadText("~Table\n{\n\t\"a\"\n\t\"b",
                          [&](hrSerialiser& s)
                          {
                              s.BeginBlock("Table");
                              while (!s.BlockEnded() && ++lines < 100)
                                  s.StringData(string).TextNewLine();
                              s.EndBlock();
                          }));
    // The last token ends with the data: the block has ended, without its brace.
    EXPECT_EQ(lines, 1);
}

namespace
{

// Lines as hand-edited text files hold them: indents of tabs or spaces, labels, values, strings,
// comments, block headers and braces, blank lines.
std::string SerialiserText(const std::string& lineEnd)
{
    // Mixes lines that a step can read with lines it must reject or stop at, such as a single
    // slash, an escaped quote or braces without a header.
    static const char* const c_lines[] = {
        "Label           NotDefault 1.5 -2 0.25",
        "ObjectId:       17",
        "Default",
        "NotDefault \"quoted \\\"text\\\" \\t here\" word",
        "// a comment line",
        "~Type \"instance name\"",
        "~Plain",
        "{",
        "}",
        "",
        "  ",
        "true  false",
        "0x1F 010 3.25e1",
        "Label NotDefault 65535 12 3 4",
        "/ not a comment",
        "1A2B3C4D",
    };
    std::string text;
    // A fixed start value gives the same text on every run, so a difference between two traces can
    // be repeated. The arithmetic wraps at 32 bits, and the choices use higher bits because the
    // low ones of such a generator repeat quickly.
    uint32_t state = 5;
    while (text.size() < 14000)
    {
        state = state * 1664525u + 1013904223u;
        // 0 to 3 are that many tabs; 4 stands for an indent of four spaces.
        uint32_t tabs = (state >> 8) % 5;
        text += tabs == 4 ? "    " : std::string(tabs, '\t');
        text += c_lines[(state >> 12) % std::size(c_lines)];
        text += lineEnd;
    }
    return text;
}

// The serialiser's text steps in a seeded order, each followed by what it read and the state of the
// stream and the serialiser; the progress callback's calls fall in between.
std::vector<std::string> StepTrace(hrStream& stream)
{
    std::vector<std::string> trace;
    // Writes into the same trace as the steps, so a callback that comes one step early or late
    // shows as a difference.
    hrTest::ProgressTrace progress(trace, 5);
    hrSerialiser s(&stream);
    // Positions to go back to. It starts with 0, so there is something to choose from before the
    // first mark is set.
    std::vector<int> marks = {0};
    uint32_t state = 11;
    for (int op = 0; op < 4000; ++op)
    {
        state = state * 1664525u + 1013904223u;
        std::string value;
        // The data is read again from places passed before, so that steps fall at many buffer offsets.
        if (s.Eof() || (state >> 12) % 40 == 39)
            s.Seek(marks[(state >> 20) % marks.size()]);
        else if ((state >> 12) % 40 == 38)
            marks.push_back(s.Tell());
        // Uses the same bits as the choice above. A remainder of 39 by 40 is 19 by 20, so a seek
        // made by chance is followed by the hex step, and a new mark, at 38, by case 18.
        switch ((state >> 12) % 20)
        {
        case 0:
        case 1:
            s.TextNewLine();
            break;
        case 2:
            s.TextFormatting(" ");
            break;
        case 3:
            s.TextFormatting("{\n");
            break;
        case 4:
            s.TextLabel("Label");
            break;
        case 5:
            s.TextLabel("ObjectId:");
            break;
        case 6:
        {
            // Room for the longest token and its terminating zero.
            char word[hrSerialiser::c_maxToken + 1];
            s.TextWord(word);
            value = word;
            break;
        }
        case 7:
        {
            kswString word;
            s.Word(word);
            value = word;
            break;
        }
        case 8:
        {
            // Shows in the trace whether a failed read left the string alone.
            kswString text = "unchanged";
            s.StringData(text);
            value = text;
            break;
        }
        case 9:
            s.SkipComments();
            break;
        case 10:
            value = s.BlockEnded() ? "ended" : "open";
            break;
        case 11:
        {
            kswString type;
            kswString name;
            // Both lookaheads run at the same position, so the second also shows whether the first
            // one put it back.
            value = s.PeekBlockType() + " ";
            s.PeekBlockInfo(type, name);
            value += type + " " + name;
            break;
        }
        case 12:
        {
            float f = 0;
            s.Serialise(f);
            value = std::to_string(f);
            break;
        }
        case 13:
        {
            int i = 0;
            unsigned short u = 0;
            s.Serialise(i).Serialise(u);
            value = std::to_string(i) + " " + std::to_string(u);
            break;
        }
        case 14:
            // Goes down by 3 from an indent of 3 or more, so it does not drop below 0.
            s.Indent(s.GetIndent() < 3 ? 1 : -3);
            break;
        case 15:
            s.SetLabelWidth(static_cast<int>((state >> 20) % 20));
            break;
        case 16:
        {
            bool b = false;
            s.Serialise(b);
            value = b ? "true" : "false";
            break;
        }
        case 17:
            s.BeginBlock((state >> 20) % 2 == 0 ? "Type" : "Plain");
            break;
        case 18:
            // Closes a block just when one is open, as an unpaired EndBlock does nothing but make
            // the stream bad.
            if (s.GetBlockDepth() > 0)
                (state >> 20) % 2 == 0 ? s.EndBlock() : s.ExitBlock();
            break;
        default:
        {
            unsigned char hex[5] = {};
            s.BinaryData(hex, 5);
            for (unsigned char byte : hex)
                value += std::to_string(byte) + " ";
            break;
        }
        }
        trace.push_back(hrTest::ProgressTrace::Step(op, value, s.Good(), s.Tell(), s.Eof()) + " indent " +
                        std::to_string(s.GetIndent()) + " depth " + std::to_string(s.GetBlockDepth()));
        // Many steps fail on text that does not suit them. The failure is already recorded, and
        // clearing it lets the next step read again instead of meeting a stream that is still bad.
        s.SetGood(true);
    }
    return trace;
}

} // namespace

// The text steps through a buffered file stream against the same steps over a stream asking the file
// for every transfer: the same results, state and counts, and the progress callback at the same counts.
TEST_F(hrSerialiserTest, TextStepsMatchTheFileAskedForEveryTransfer)
{
    // Steps in this order often ask for a closing brace where none stands, which would otherwise
    // end the process.
    kswSetDamageIsFatal(false);
    for (const char* lineEnd : {"\n", "\r\n"})
    {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
        Write("host/steps.txt", SerialiserText(lineEnd));
        hrTextFileInputStream buffered("steps.txt");
        std::vector<std::string> got = StepTrace(buffered);
        hrTest::UnbufferedTextStream reference("steps.txt");
        std::vector<std::string> expected = StepTrace(reference);
        // Two empty traces would be equal too. Each of the 4000 steps adds a line, so this holds
        // unless the steps did not run.
        ASSERT_GT(expected.size(), 1000u);
        hrTest::ExpectSameTrace(got, expected);
    }
}

namespace
{

// The text a text serialiser writes through body.
template <typename Body>
std::string WriteTextBytes(Body body, bool* good = nullptr, int capacity = 8192)
{
    // Cut to the written length at the end. Unlike the binary helper, this one does not itself
    // expect a good stream but hands the state back, so it also serves the tests in which writing
    // has to fail.
    std::string buffer(static_cast<size_t>(capacity), '\0');
    hrTextMemoryOutputStream stream(buffer.data(), capacity);
    {
        hrSerialiser s(&stream);
        body(s);
        if (good != nullptr)
            *good = s.Good();
    }
    buffer.resize(static_cast<size_t>(stream.Tell()));
    return buffer;
}

} // namespace

TEST_F(hrSerialiserTest, TextWrittenReadsBackToTheSameValues)
{
    Sample sample;
    ASSERT_TRUE(ReadText(SampleText(), [&](hrSerialiser& s) { sample.Serialise(s); }));
    // Values whose shortest text needs every digit, an exponent or a sign.
    sample.f = 0.1f;
    sample.d = -1.0e-300;
    // The sample text holds true, so this covers the other word.
    sample.b = false;
    bool good = false;
    std::string text = WriteTextBytes([&](hrSerialiser& s) { sample.Serialise(s); }, &good);
    ASSERT_TRUE(good);
    Sample back;
    ASSERT_TRUE(ReadText(
        text, [&](hrSerialiser& s) { back.Serialise(s); }, "written.txt"))
        << text;
    EXPECT_TRUE(back == sample) << text;
    // Written again, the text is the same.
    EXPECT_EQ(WriteTextBytes([&](hrSerialiser& s) { back.Serialise(s); }), text);
}

TEST_F(hrSerialiserTest, TextBlocksStandAtTheirDepthSoAFailedReadFindsTheClosingLine)
{
    int count = 3;
    float time = 2.5f;
    bool on = true;
    std::string text = WriteTextBytes(
        [&](hrSerialiser& s)
        {
            s.BeginBlock("Outer");
            s.TextLabel("Count:").TextFormatting("\t").Serialise(count).TextNewLine();
            s.BeginBlock("Inner");
            s.TextLabel("Time:").TextFormatting("\t").Serialise(time).TextNewLine();
            s.TextLabel("On:").TextFormatting("\t").Serialise(on).TextNewLine();
            s.EndBlock().EndBlock();
        });
    // "Count:" is filled to 16 characters, and the tab after the spaces comes from TextFormatting.
    // Headers and braces are indented by their depth, and a bool is followed by a blank.
    EXPECT_EQ(text, "~Outer\n{\n\tCount:          \t3\n\t~Inner\n\t{\n\t\tTime:           \t2.5\n"
                    "\t\tOn:             \ttrue \n\t}\n}\n");

    // A reader that fails inside the inner block skips to its closing line and goes on after it.
    int read = 0;
    bool good = ReadText(text,
                         [&](hrSerialiser& s)
                         {
                             s.BeginBlock("Outer");
                             s.TextLabel("Count:").TextFormatting("\t").Serialise(read).TextNewLine();
                             s.BeginBlock("Inner");
                             // Passes over the unread Time and On lines but stops before the inner
                             // closing brace, which EndBlock still has to read. ExitBlock, in
                             // contrast, closes the block itself.
                             s.SeekBlockEnd();
                             s.EndBlock().EndBlock();
                         });
    EXPECT_TRUE(good);
    EXPECT_EQ(read, 3);
}

TEST_F(hrSerialiserTest, TextThatCouldNotBeReadBackIsRefused)
{
    struct Case
    {
        const char* what;
        kswString value;
        bool word;
    };
    // Each value would come back different: a string ends at its first quote even when that is
    // escaped, a word ends at a blank, so "two words" would return as "two", and an empty word
    // leaves nothing to find. The two long ones are one character over their limit.
    const Case cases[] = {
        {"a quote in a string", "say \"no\"", false},
        {"a string too long", kswString(hrSerialiser::c_maxTextString + 1, 'x'), false},
        {"an empty word", "", true},
        {"a word with a space", "two words", true},
        {"a word too long", kswString(hrSerialiser::c_maxToken + 1, 'w'), true},
    };
    for (const Case& c : cases)
    {
        // A copy that can be changed, because the same calls also read and so take their value by
        // reference.
        kswString value = c.value;
        bool good = true;
        std::string text = WriteTextBytes(
            [&](hrSerialiser& s)
            {
                if (c.word)
                    s.Word(value);
                else
                    s.StringData(value);
            },
            &good);
        EXPECT_FALSE(good) << c.what;
        // The value is checked before anything is written, so not even an opening quote is left
        // behind.
        EXPECT_EQ(text, "") << c.what;
    }
    // A full buffer makes the stream bad too.
    bool good = true;
    // The header line needs 20 characters, and the buffer has 8.
    WriteTextBytes([](hrSerialiser& s) { s.BeginBlock("TooLongForTheBuffer"); }, &good, 8);
    EXPECT_FALSE(good);
}
