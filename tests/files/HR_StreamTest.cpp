/*
 * Exercises the hrStream family end to end: data goes through memory, file, archive and decorated
 * streams, and the tests check the values, positions, good flag and end flag that come out. Binary
 * tests write and read back through one shared Serialise routine, while text tests write a file
 * first and then open it by name. The later tests compare against a second source, either the same
 * file read one byte at a time, the C library's own number conversions, or an unbuffered text
 * stream given the same seeded operations. The good flag stays down after a failed read, so tests
 * that continue past a failure call SetGood(true) first. Pseudo-random input starts from fixed
 * seeds, so a failing step comes back on the next run.
 */
#include "HR_TestFolder.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_StreamDecorator.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Tests write under "host/" and open the same file without that prefix, so "host/numbers.txt" is
// opened as "numbers.txt".
class hrStreamTest : public hrTest::Folder
{
};

// One member per scalar type the streams handle. The unsigned values lie above their signed
// counterparts' maximum (60000 over 32767, 4000000000 over 2147483647), so a conversion through
// the wrong signedness or width shows up. 1.5 and -2.25 are exact in binary, which lets the tests
// compare them with plain equality.
struct Values
{
    char c = 'c';
    signed char sc = -5;
    unsigned char uc = 250;
    short s = -30000;
    unsigned short us = 60000;
    int i = -2000000000;
    unsigned int ui = 4000000000u;
    // This value and the next need a 64-bit long; the expected positions in the round-trip test
    // also count 8 bytes for each.
    long l = -9000000000000000000L;
    unsigned long ul = 18000000000000000000UL;
    float f = 1.5f;
    double d = -2.25;
    bool b = true;

    // Writes or reads depending on the stream's direction, so both sides share one field order.
    // The order of the calls is the byte layout: moving one changes the offsets that the
    // round-trip test checks.
    void Serialise(hrStream& stream)
    {
        stream.Serialise(c).Serialise(sc).Serialise(uc).Serialise(s).Serialise(us).Serialise(i);
        stream.Serialise(ui).Serialise(l).Serialise(ul).Serialise(f).Serialise(d).Serialise(b);
    }
};

} // namespace

TEST_F(hrStreamTest, BinaryMemoryStreamsRoundTripEveryType)
{
    uint8_t buffer[64] = {};
    Values written;
    char text[] = "name";
    uint8_t raw[3] = {1, 2, 3};
    hrBinaryMemoryOutputStream out(buffer, sizeof(buffer));
    EXPECT_TRUE(out.Binary());
    EXPECT_FALSE(out.Input());
    written.Serialise(out);
    // The text goes out with its terminator, 5 bytes for "name", and the raw block as its 3 bytes
    // with nothing added.
    out.Serialise(text, 0).Serialise(raw, 3);
    EXPECT_TRUE(out.Good());
    // The scalars take 44 bytes, the text 5 and the raw block 3, so the position is 52 of the 64
    // available.
    EXPECT_EQ(out.Tell(), 1 + 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 4 + 8 + 1 + 5 + 3);
    EXPECT_EQ(out.FileName(), "***MEMORY STREAM***");
    EXPECT_EQ(out.Size(), -1);
    // Little-endian and packed: the short follows the three chars directly.
    EXPECT_EQ(buffer[3], 0xD0);
    // -30000 is 0x8AD0 in 16 bits, so the low byte 0xD0 comes at offset 3 and the high byte 0x8A
    // at offset 4.
    EXPECT_EQ(buffer[4], 0x8A);

    Values read;
    // The member initialisers give read the same values as written, so without this wipe the
    // comparisons would pass even if nothing had been read.
    std::memset(static_cast<void*>(&read), 0, sizeof(read));
    char name[8] = {};
    uint8_t back[3] = {};
    // The block is limited to the 52 bytes written rather than the whole buffer, which is why the
    // end flag is expected right after the last field.
    hrBinaryMemoryInputStream in(buffer, out.Tell());
    read.Serialise(in);
    in.Serialise(name, 0).Serialise(back, 3);
    EXPECT_TRUE(in.Good());
    EXPECT_TRUE(in.Eof());
    // Compares c, sc and uc in one go; they are adjacent one-byte members, so no padding comes
    // between them.
    EXPECT_EQ(std::memcmp(&read.c, &written.c, 3), 0);
    EXPECT_EQ(read.s, written.s);
    EXPECT_EQ(read.us, written.us);
    EXPECT_EQ(read.i, written.i);
    EXPECT_EQ(read.ui, written.ui);
    EXPECT_EQ(read.l, written.l);
    EXPECT_EQ(read.ul, written.ul);
    EXPECT_EQ(read.f, written.f);
    EXPECT_EQ(read.d, written.d);
    EXPECT_EQ(read.b, written.b);
    EXPECT_STREQ(name, "name");
    EXPECT_EQ(std::memcmp(back, raw, 3), 0);
}

TEST_F(hrStreamTest, MemoryStreamsStopAtTheEndOfTheBlock)
{
    uint8_t buffer[10] = {};
    hrBinaryMemoryOutputStream out(buffer, sizeof(buffer));
    int i = 0x04030201;
    double d = 1.0;
    // The int fills bytes 0 to 3 and leaves 6 of the 10 for an 8-byte double. The part that fits
    // is still written, the position stops at 10 and the stream goes bad.
    out.Serialise(i).Serialise(d);
    EXPECT_FALSE(out.Good());
    EXPECT_FALSE(static_cast<bool>(out));
    EXPECT_EQ(out.Tell(), 10);
    EXPECT_TRUE(out.Eof());
    EXPECT_EQ(std::memcmp(buffer + 4, &d, 6), 0);

    // A stored byte of 2 must read as true: any non-zero byte counts, not just 1.
    uint8_t bools[2] = {2, 0};
    hrBinaryMemoryInputStream in(bools, 2);
    bool first = false;
    bool second = true;
    bool third = true;
    in.Serialise(first).Serialise(second).Serialise(third);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third); // nothing left: unchanged
    EXPECT_FALSE(in.Good());
    in.SetGood(true);
    // Seeks are clamped to the block: -5 lands on 0 and 50 on 2, the size of the block.
    EXPECT_EQ(in.Seek(-5).Tell(), 0);
    EXPECT_EQ(in.Seek(50).Tell(), 2);
}

TEST_F(hrStreamTest, StringReadsStopAtTheCallersBuffer)
{
    char data[] = "abcdefgh";
    char small[4] = {'x', 'x', 'x', 'x'};
    hrBinaryMemoryInputStream in(data, sizeof(data));
    // With room for 4, three letters and a terminator are stored. The stream goes bad because the
    // text did not fit, yet the caller's buffer still holds a valid string.
    in.Serialise(small, 0, sizeof(small));
    EXPECT_FALSE(in.Good());
    EXPECT_STREQ(small, "abc");

    // The data ends before any terminator. The read reports failure but still terminates what it
    // got, and out starts uninitialised, so the comparison depends on that terminator.
    char unterminated[] = {'a', 'b'};
    char out[8];
    hrBinaryMemoryInputStream shortStream(unterminated, 2);
    shortStream.Serialise(out, 0, sizeof(out));
    EXPECT_FALSE(shortStream.Good());
    EXPECT_STREQ(out, "ab");
}

TEST_F(hrStreamTest, TextTokensConvertWithBaseDetection)
{
    // The run of 36 sevens is one digit longer than the longest number in EdgeNumbers, which is
    // expected to convert; here the read must fail.
    Write("host/numbers.txt",
          "010 0x1F -3\t1.5\n2.5  true false maybe toolongbool\r\n" + std::string(36, '7') + " word\nnext");
    hrTextFileInputStream in("numbers.txt");
    ASSERT_TRUE(in.Good());
    EXPECT_FALSE(in.Binary());
    EXPECT_EQ(in.FileName(), "numbers.txt");
    int octal = 0;
    int hex = 0;
    unsigned int negative = 0;
    float first = 0;
    float second = 0;
    // The prefix picks the base: 010 is octal 8 and 0x1F is hexadecimal 31. Reading -3 into an
    // unsigned int wraps to 4294967296 - 3 = 4294967293.
    in.Serialise(octal).Serialise(hex).Serialise(negative).Serialise(first);
    char next = 0;
    in.SerialiseData(&next, 1);
    EXPECT_EQ(next, '\n'); // the newline ending a number stays unread
    in.Serialise(second);
    EXPECT_EQ(octal, 8);
    EXPECT_EQ(hex, 31);
    EXPECT_EQ(negative, 4294967293u);
    EXPECT_EQ(first, 1.5f);
    EXPECT_EQ(second, 2.5f);

    bool yes = false;
    bool no = true;
    bool unknown = true;
    in.Serialise(yes).Serialise(no);
    EXPECT_TRUE(in.Good());
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    // "maybe" is a complete token but no boolean, so the stream goes bad and the variable keeps
    // its earlier value.
    in.Serialise(unknown);
    EXPECT_FALSE(in.Good());
    EXPECT_TRUE(unknown);
    in.SetGood(true);
    in.Serialise(unknown); // "toolo..." has a sixth letter
    EXPECT_FALSE(in.Good());

    in.SetGood(true);
    char rest[8];
    // The failed boolean read consumed six letters, "toolon", so the rest of "toolongbool" is
    // "gbool". A failed read does not put its letters back.
    in.Serialise(rest, 0, sizeof(rest)); // what is left of the token
    EXPECT_STREQ(rest, "gbool");
    int tooLong = 5;
    // Unlike a failed boolean, a number that is too long overwrites the variable: 5 becomes 0.
    in.Serialise(tooLong);
    EXPECT_FALSE(in.Good());
    EXPECT_EQ(tooLong, 0);

    in.SetGood(true);
    // The last 10 bytes are " word\nnext", so this lands on the space before "word" and gets past
    // the rest of the long digit run.
    in.Seek(in.Size() - 10);
    char word[8];
    in.Serialise(word, 0);
    EXPECT_STREQ(word, "word");
    in.Serialise(word, 0);
    EXPECT_STREQ(word, "next");
    EXPECT_FALSE(in.Good()); // the data ended inside the token
    EXPECT_TRUE(in.Eof());
}

// A line beyond the limit anywhere in a text file refuses the whole file, said once with the file's
// path and the line; the longest line allowed, and a long file of short lines, still open.
TEST_F(hrStreamTest, TextFilesWithAnOverlongLineAreRefused)
{
    const int limit = hrTextFileInputStream::c_maxLineBytes;
    // Two lines of exactly the limit, newline not counted, which is the longest length that must
    // still open.
    const std::string lines = std::string(limit, 'a') + "\n" + std::string(limit, 'b') + "\n";
    const struct
    {
        const char* name;
        std::string text;
        int badLine; // 0: opens
    } cases[] = {
        {"fits.txt", "1 2\n" + lines + "3\n", 0},
        {"short.txt",
         [&]
         {
             std::string many;
             for (int i = 0; i < limit; ++i)
                 many += "7\n";
             return many;
         }(),
         0},
        {"appended.txt", "~Block\n{\n}\n" + std::string(1 << 20, 'x'), 4},
        {"middle.txt", "1\n2\n" + std::string(limit + 1, 'y') + "\n3\n", 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Write(std::string("host/") + c.name, c.text);
        // Must exist before the stream is constructed, since the message is produced while
        // opening. A new one per case keeps one case's message out of the next.
        hrTest::DebugCapture capture;
        hrTextFileInputStream in(c.name);
        EXPECT_EQ(in.Good(), c.badLine == 0);
        if (c.badLine == 0)
        {
            int first = 0;
            in.Serialise(first);
            EXPECT_TRUE(in.Good());
            EXPECT_EQ(capture.text, "");
            continue;
        }
        EXPECT_EQ(capture.text, std::string("text file: file \"/") + c.name + "\" has a line longer than " +
                                    std::to_string(limit) + " bytes (line " + std::to_string(c.badLine) +
                                    "), not read\n");
    }
}

TEST_F(hrStreamTest, TextStreamsReadArchiveEntriesWithCrLf)
{
    Write("host/arc.zip", hrTest::MakeZip({{"values.txt", "12\r\n-7\r\n"}}));
    // The archive object is passed to nothing below. "values.txt" exists just inside the zip, and
    // the stream finds it by its plain name while this object is alive.
    hrZipArchive archive("arc.zip", "");
    hrTextFileInputStream in;
    EXPECT_FALSE(in.Open(""));
    EXPECT_FALSE(in.Good());
    EXPECT_FALSE(in.Open("missing.txt"));
    // The same stream object opens successfully after two failed attempts, so a failed Open must
    // leave it reusable.
    ASSERT_TRUE(in.Open("values.txt"));
    short a = 0;
    long b = 0;
    in.Serialise(a).Serialise(b);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, -7);
    // Both numbers are used up and just the line end remains, so there is no token to convert and
    // the stream goes bad.
    in.Serialise(a);
    EXPECT_FALSE(in.Good());
}

TEST_F(hrStreamTest, BinaryFileStreamsReadAndGoBadAtTheEnd)
{
    // The explicit length is needed because the data contains zero bytes; without it the string
    // would stop after the first byte.
    std::string bytes("\x01\x00\x00\x00\x02", 5);
    Write("host/values.bin", bytes);
    hrBinaryFileInputStream in("values.bin");
    ASSERT_TRUE(in.Good());
    EXPECT_EQ(in.Size(), 5);
    int value = 0;
    in.Serialise(value);
    EXPECT_EQ(value, 1);
    // One byte is left where an int needs four, so the read fails and the stream stands at its
    // end.
    in.Serialise(value);
    EXPECT_FALSE(in.Good());
    EXPECT_TRUE(in.Eof());
    in.Close();
    // Opening again clears the bad state left by the failed read; no SetGood is needed here.
    EXPECT_TRUE(in.Open("values.bin"));
    EXPECT_TRUE(in.Good());
    in.Seek(4);
    unsigned char last = 0;
    in.Serialise(last);
    EXPECT_EQ(last, 2);
}

TEST_F(hrStreamTest, DecoratorPassesEverythingButSize)
{
    uint8_t buffer[8] = {};
    hrBinaryMemoryOutputStream out(buffer, sizeof(buffer));
    hrStreamDecorator decorator(&out);
    EXPECT_TRUE(decorator.Binary());
    EXPECT_FALSE(decorator.Input());
    int value = 0x11223344;
    // The returned reference must be the decorator, not the wrapped stream, or the later calls of
    // a chain would bypass it.
    EXPECT_EQ(&decorator.Serialise(value), &decorator);
    EXPECT_EQ(decorator.Tell(), 4);
    EXPECT_EQ(decorator.Size(), -1);
    EXPECT_EQ(decorator.FileName(), "***MEMORY STREAM***");
    int first = 0;
    int second = 0;
    decorator.GetPrecision(first, second);
    EXPECT_EQ(first, -1);
    // 4 of the 8 bytes are used, so the first of these writes fits and the second fails. The flag
    // has to change on both objects, and SetGood on the decorator has to reach the wrapped stream.
    decorator.Serialise(value).Serialise(value);
    EXPECT_FALSE(decorator.Good());
    EXPECT_FALSE(out.Good());
    decorator.SetGood(true);
    EXPECT_TRUE(out.Good());
    EXPECT_EQ(buffer[0], 0x44);
}

// File streams read ahead through a buffer of their own. Against the file read a byte at a time: the
// same bytes, positions, end and counted bytes (the progress callback fires at the same counts), for
// host and archive files, text with carriage returns and binary, across several buffer-fulls, with
// seeks back, forward and out of the buffer.
TEST_F(hrStreamTest, FileStreamsMatchTheFileReadAByteAtATime)
{
    std::string text;
    for (int line = 0; text.size() < 3 * hrFileStream::c_bufferBytes + 100; ++line)
        text += "\tValue " + std::to_string(line * 37) + (line % 3 == 0 ? "\r\n" : "\n");
    // A lone carriage return at the very end, with no newline after it, checks the case where
    // there is no next byte to look at.
    text += "\r";
    Write("host/lines.txt", text);
    Write("host/arc.zip", hrTest::MakeZip({{"packed.txt", text}}));
    hrZipArchive archive("arc.zip", "");

    // Static so that the lambda can use it without a capture; a lambda with captures does not
    // convert to a plain function pointer. It outlives each pass of the loops, so it is cleared
    // before every use.
    static std::vector<int> s_calls;
    auto callback = [](int bytes) { s_calls.push_back(bytes); };
    for (const char* name : {"lines.txt", "packed.txt"})
    {
        for (bool binary : {false, true})
        {
            SCOPED_TRACE(std::string(name) + (binary ? " binary" : " text"));
            // The reference: the file itself, one byte per read.
            hrFile file(name, binary ? "rb" : "r");
            ASSERT_TRUE(file.IsOpen());
            std::vector<char> bytes;
            // Holds the position before each byte plus one after the last, so it has one entry
            // more than bytes. positions[i] is where byte i starts, and positions.back() is the
            // end.
            std::vector<int> positions = {file.Tell()};
            std::vector<bool> ends = {file.Eof()};
            char c = 0;
            while (file.Read(&c, 1, 1) == 1)
            {
                bytes.push_back(c);
                positions.push_back(file.Tell());
                ends.push_back(file.Eof());
            }

            hrTextFileInputStream textStream;
            hrBinaryFileInputStream binaryStream;
            hrStream& stream = binary ? static_cast<hrStream&>(binaryStream) : textStream;
            ASSERT_TRUE(binary ? binaryStream.Open(name) : textStream.Open(name));
            // Reset after the reference pass and after Open, so that the count starts from zero
            // for the reads below and bytesread equals i + 1 after byte i.
            hrByteCountReset();
            s_calls.clear();
            hrByteCountSetCallback(callback, 1000);
            std::vector<int> expectedCalls;
            for (size_t i = 0; i < bytes.size(); ++i)
            {
                ASSERT_EQ(stream.Tell(), positions[i]) << "byte " << i;
                ASSERT_EQ(stream.Eof(), ends[i]) << "byte " << i;
                stream.SerialiseData(&c, 1);
                ASSERT_TRUE(stream.Good()) << "byte " << i;
                ASSERT_EQ(c, bytes[i]) << "byte " << i;
                ASSERT_EQ(bytesread, static_cast<int>(i + 1));
                if ((i + 1) % 1000 == 0)
                    expectedCalls.push_back(static_cast<int>(i + 1));
            }
            EXPECT_EQ(s_calls, expectedCalls);
            EXPECT_EQ(stream.Tell(), positions.back());
            EXPECT_EQ(stream.Eof(), ends.back());
            stream.SerialiseData(&c, 1);
            EXPECT_FALSE(stream.Good());
            // The failed read at the end must leave the count at the number of bytes delivered.
            EXPECT_EQ(bytesread, static_cast<int>(bytes.size())) << "a failed read counts nothing";
            // Removes the callback before the seeks, whose repeated reads are not part of the
            // expected calls, and before the next pass sets it again.
            hrByteCountSetCallback(nullptr, 1);

            // Seeks to byte starts anywhere, then reads of several sizes that cross buffer ends.
            const size_t starts[] = {0, 5, bytes.size() - 3, 4090, 100, 8200, 4095, 12, 4096};
            for (size_t start : starts)
            {
                stream.SetGood(true);
                // Uses the recorded position, not the byte index, because in text mode the two
                // need not agree.
                stream.Seek(positions[start]);
                ASSERT_EQ(stream.Tell(), positions[start]) << "seek to byte " << start;
                char piece[6000];
                // Shortens the read near the end: starting 3 bytes before it asks for 3, not 6000,
                // so every read in this loop should succeed.
                size_t want = std::min<size_t>(sizeof(piece), bytes.size() - start);
                stream.SerialiseData(piece, static_cast<int>(want));
                ASSERT_TRUE(stream.Good()) << "read from byte " << start;
                EXPECT_EQ(std::string(piece, want), std::string(bytes.data() + start, want)) << start;
                EXPECT_EQ(stream.Tell(), positions[start + want]) << start;
            }
            // A read running past the end goes bad; the stream ends at the file's end.
            stream.SetGood(true);
            // Two bytes are left and four are asked for. The first must still arrive although the
            // read as a whole fails.
            stream.Seek(positions[bytes.size() - 2]);
            char tail[4] = {};
            stream.SerialiseData(tail, 4);
            EXPECT_FALSE(stream.Good());
            EXPECT_EQ(tail[0], bytes[bytes.size() - 2]);
            EXPECT_TRUE(stream.Eof());
        }
    }
}

// Numbers and words through the buffer leave a line's newline unread for the next reader, as reading
// one byte at a time does.
TEST_F(hrStreamTest, TextTokensLeaveTheNewlineAcrossBufferEnds)
{
    std::string text;
    while (text.size() < 2 * hrFileStream::c_bufferBytes)
        text += "17 word\n";
    Write("host/tokens.txt", text);
    hrTextFileInputStream in("tokens.txt");
    int lines = 0;
    for (;; ++lines)
    {
        int value = 0;
        char word[16] = {};
        // After the last line there is no token left, so the stream goes bad and the loop ends;
        // that is its normal exit.
        in.Serialise(value).Serialise(word, 0, sizeof(word));
        if (!in.Good())
            break;
        ASSERT_EQ(value, 17) << "line " << lines;
        ASSERT_STREQ(word, "word") << "line " << lines;
        char newline = 0;
        // Reads the newline as a raw byte. If the word had swallowed it, this would return the "1"
        // of the next line instead.
        in.SerialiseData(&newline, 1);
        ASSERT_EQ(newline, '\n') << "line " << lines;
    }
    // Each line "17 word\n" is 8 bytes, so the size divided by 8 is the line count.
    EXPECT_EQ(lines, static_cast<int>(text.size() / 8));
}

namespace
{

// Number tokens of every form the library reads, and of forms it reads only in part.
std::vector<std::string> EdgeNumbers()
{
    std::vector<std::string> tokens;
    std::istringstream words(
        "0 -0 00 007 08 0x1F 0X1f -0x10 +5 - . -. 1. .5 -.5 1e3 1E-3 2.5e+2 inf -inf nan "
        "infinity 0.1 0.3 -0.0 3.14159265358979 3.141592653589793 123456789012345 "
        "1234567890123456 999999999999999.9 0.000000000000001 0.0000000000000001 16777217 "
        "16777217.0 1.00000017881393432617187499 9223372036854775807 9223372036854775808 "
        "-9223372036854775808 -9223372036854775809 18446744073709551615 18446744073709551616 "
        "999999999999999999 -999999999999999999 1000000000000000000 4294967296 -1 65536 256 -129 "
        "1e400 -1e400 1e-400 4.9e-324 1.5abc 12abc 1..2 1.2.3 --1 -+1 0x 0b101 1,5 ٣ "
        "12345678901234567890123456789012345");
    for (std::string word; words >> word;)
        tokens.push_back(word);
    return tokens;
}

} // namespace

// Numbers read through the buffer convert exactly as the library reads their tokens, bit for bit; a token
// that holds no number is damage.
TEST_F(hrStreamTest, TextNumbersConvertAsTheLibraryDoes)
{
    std::vector<std::string> tokens = EdgeNumbers();
    uint32_t state = 7;
    for (int i = 0; i < 3000; ++i)
    {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined, so the same tokens are
        // produced on every run.
        state = state * 1664525u + 1013904223u;
        std::string number = (state >> 30) == 0 ? "-" : "";
        int digits = 1 + static_cast<int>((state >> 8) % 17);
        // Ranges from 0 to digits + 1, while the loop below reaches digits - 1. With 3 digits, 0
        // puts the point first, 1 and 2 put it inside, and 3 and 4 give a number without a point.
        int point = static_cast<int>((state >> 16) % static_cast<uint32_t>(digits + 2));
        for (int d = 0; d < digits; ++d)
        {
            state = state * 1664525u + 1013904223u;
            if (d == point)
                number += '.';
            number += static_cast<char>('0' + (state >> 24) % 10);
        }
        tokens.push_back(number);
    }
    std::string text;
    for (size_t i = 0; i < tokens.size(); ++i)
        text += tokens[i] + (i % 3 == 0 ? " " : "\n");
    Write("host/convert.txt", text);
    hrTextFileInputStream in("convert.txt");
    for (const std::string& token : tokens)
    {
        SCOPED_TRACE(token);
        const char* t = token.c_str();
        // Taken where the previous token's last read stopped. That read must consume its whole
        // token, junk such as the "abc" of "12abc" included, or this start would fall inside it.
        int start = in.Tell();
        float f = 0;
        double d = 0;
        long l = 0;
        unsigned long ul = 0;
        int i = 0;
        unsigned int ui = 0;
        short s = 0;
        unsigned char uc = 0;
        // A token the library reads no number from, or holding a byte no text holds, is damage: the value
        // is still the library's, and the stream goes bad.
        char* integerEnd = nullptr;
        char* floatEnd = nullptr;
        static_cast<void>(std::strtol(t, &integerEnd, 0));
        static_cast<void>(std::strtod(t, &floatEnd));
        const bool text = std::all_of(token.begin(), token.end(), [](char c) { return c >= 32 && c <= 126; });
        // strtol leaves the end pointer at the start when it converts nothing. ".5" is therefore
        // no integer but is a real, "-" is neither, and "0x" counts as an integer because its
        // leading 0 converts.
        const bool integer = text && integerEnd != t;
        const bool real = text && floatEnd != t;
        // Rewinds to the token and clears the flag each time, so all eight types convert the same
        // characters and one type's failure does not affect the next.
        const auto read = [&](auto& value)
        {
            in.SetGood(true);
            in.Seek(start);
            in.Serialise(value);
            return in.Good();
        };
        EXPECT_EQ(read(f), real);
        EXPECT_EQ(read(d), real);
        EXPECT_EQ(read(l), integer);
        EXPECT_EQ(read(ul), integer);
        EXPECT_EQ(read(i), integer);
        EXPECT_EQ(read(ui), integer);
        EXPECT_EQ(read(s), integer);
        EXPECT_EQ(read(uc), integer);
        in.SetGood(true);
        // The expected float is a double narrowed afterwards, which can differ from a direct
        // conversion. 1.00000017881393432617187499 lies just below the midpoint of two floats; as
        // a double it becomes that midpoint and then rounds up to even, where a direct conversion
        // would round down. Comparing bits also tells -0 from 0 and lets a NaN match itself.
        EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(static_cast<float>(std::atof(t))));
        EXPECT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(std::atof(t)));
        EXPECT_EQ(l, std::strtol(t, nullptr, 0));
        EXPECT_EQ(ul, std::strtoul(t, nullptr, 0));
        // Narrow types take the low bits of the 64-bit result instead of saturating: 4294967296
        // gives 0 as an int, and 9223372036854775808 first becomes the largest long and then -1.
        EXPECT_EQ(i, static_cast<int>(std::strtol(t, nullptr, 0)));
        EXPECT_EQ(ui, static_cast<unsigned int>(std::strtoul(t, nullptr, 0)));
        EXPECT_EQ(s, static_cast<short>(std::strtol(t, nullptr, 0)));
        // -129 wraps to 2^64 - 129 in strtoul, and its low byte is 127.
        EXPECT_EQ(uc, static_cast<unsigned char>(std::strtoul(t, nullptr, 0)));
    }
}

namespace
{

// Every text read in a seeded order, each followed by the value, the good flag, the position, the
// end and the byte count; the progress callback's calls fall in between.
std::vector<std::string> ReadTrace(hrStream& in)
{
    std::vector<std::string> trace;
    hrTest::ProgressTrace progress(trace, 7);
    // Positions that later seeks can return to. It starts with 0, so the remainder below never
    // divides by zero.
    std::vector<int> marks = {0};
    uint32_t state = 99;
    for (int op = 0; op < 8000; ++op)
    {
        state = state * 1664525u + 1013904223u;
        std::string value;
        // Goes back to a mark at the end of the data, so that the remaining operations still have
        // something to read. The choice depends on Eof and Tell, so two streams that once differ
        // here may go on to differ in later steps too.
        if (in.Eof())
            in.Seek(marks[(state >> 20) % marks.size()]);
        switch ((state >> 12) % 17)
        {
        case 0:
        {
            int v = 0;
            in.Serialise(v);
            value = std::to_string(v);
            break;
        }
        case 1:
        {
            unsigned int v = 0;
            in.Serialise(v);
            value = std::to_string(v);
            break;
        }
        case 2:
        {
            short v = 0;
            in.Serialise(v);
            value = std::to_string(v);
            break;
        }
        case 3:
        {
            unsigned char v = 0;
            signed char w = 0;
            in.Serialise(v).Serialise(w);
            value = std::to_string(v) + " " + std::to_string(w);
            break;
        }
        case 4:
        {
            long v = 0;
            in.Serialise(v);
            value = std::to_string(v);
            break;
        }
        case 5:
        {
            unsigned long v = 0;
            in.Serialise(v);
            value = std::to_string(v);
            break;
        }
        case 6:
        {
            float v = 0;
            in.Serialise(v);
            // Recorded as bits, since printed decimals would hide small differences and the sign
            // of a NaN or its payload.
            value = std::to_string(std::bit_cast<uint32_t>(v));
            break;
        }
        case 7:
        {
            double v = 0;
            in.Serialise(v);
            value = std::to_string(std::bit_cast<uint64_t>(v));
            break;
        }
        case 8:
        {
            bool v = false;
            in.Serialise(v);
            value = v ? "true" : "false";
            break;
        }
        case 9:
        case 10:
        case 11:
        {
            static const int c_capacities[] = {hrStream::c_unbounded, 4, 9};
            char word[128] = {};
            // Cases 9, 10 and 11 select unbounded, 4 and 9. The unbounded read relies on word
            // being larger than any token; the longest in the lists has 35 characters.
            in.Serialise(word, 0, c_capacities[(state >> 12) % 17 - 9]);
            value = word;
            break;
        }
        case 12:
        case 13:
        {
            // Zero-filled so that the bytes a short read leaves untouched compare equal in both
            // traces. The string is built with an explicit count, which keeps zero bytes in it.
            char bytes[8] = {};
            int count = (state >> 12) % 17 == 12 ? 1 : 7;
            in.SerialiseData(bytes, count);
            value = std::string(bytes, static_cast<size_t>(count));
            break;
        }
        case 14:
            in.Seek(marks[(state >> 20) % marks.size()]);
            break;
        case 15:
            marks.push_back(in.Tell());
            break;
        default:
        {
            char c = 0;
            in.Serialise(c);
            value = std::to_string(c);
            break;
        }
        }
        // Records the good flag before the next line restores it; in the other order each step
        // would look successful, and without the restore one failure would carry over into later
        // steps.
        trace.push_back(hrTest::ProgressTrace::Step(op, value, in.Good(), in.Tell(), in.Eof()));
        in.SetGood(true);
    }
    return trace;
}

} // namespace

// Every text read through the buffer against the same read asking the file for each transfer: the
// same values, good flags, positions, ends and counts, and the progress callback at the same counts.
TEST_F(hrStreamTest, TextReadsMatchTheFileAskedForEveryTransfer)
{
    std::vector<std::string> tokens = EdgeNumbers();
    // Adds valid and invalid booleans and words around the capacities used in ReadTrace:
    // "abcdefgh" and its terminator fill 9 exactly, while "word" needs 5 and exceeds 4.
    for (const char* token :
         {"true", "false", "maybe", "toolongbool", "word", "ab", "abcdefgh", "abcdefghijklmnop"})
        tokens.push_back(token);
    for (const char* lineEnd : {"\n", "\r\n"})
    {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
        Write("host/trace.txt", hrTest::TokenText(tokens, lineEnd, 3));
        hrTextFileInputStream buffered("trace.txt");
        std::vector<std::string> got = ReadTrace(buffered);
        hrTest::UnbufferedTextStream reference("trace.txt");
        std::vector<std::string> expected = ReadTrace(reference);
        // Guards against two empty or cut-off traces counting as a match; a full run records at
        // least 8000 entries.
        ASSERT_GT(expected.size(), 1000u);
        hrTest::ExpectSameTrace(got, expected);
    }
}
