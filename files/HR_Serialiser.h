#pragma once
// The one object every data file and save goes through. A data class describes itself in one method
// of serialiser calls that loads or saves according to the stream underneath: nested typed blocks,
// each with an optional instance name, holding plain values with optional text labels. Binary streams
// (read and written) start with "KELP" and give every block a length; text streams use braces,
// labels and "//" comments, and text written here reads back through the same calls. Failures make
// the stream bad; only structural damage (bad magic, a bad stream at construction, a missing closing
// brace) is fatal, under kswDamageIsFatal.
//
// Binary block:
//   '~' (0x7E) | type bytes, NUL | name flag (1 byte) | [int32 m, m name bytes] when the flag is 1 |
//   int32 length: bytes from this field's first byte to the block's end | contents
// An anonymous block (empty type) is the length field and the contents only. Strings and words are
// an int32 length and the bytes (no NUL); labels, formatting and comments take no bytes.

#include "files/HR_StreamDecorator.h"

#include <cstring>
#include <type_traits>
#include <vector>

class hrSerialiser final : public hrStreamDecorator
{
public:
    // The comment that counts as none.
    static constexpr const char* c_defaultComment = "DEFAULT COMMENT";
    static constexpr int c_defaultLabelWidth = 16;
    // Longest quoted text string; one more character makes the stream bad.
    static constexpr int c_maxTextString = 549;
    // Longest word or token (text); one more character makes the stream bad.
    static constexpr int c_maxToken = 127;
    // Longest binary block type a lookahead reads.
    static constexpr int c_maxBlockType = 125;

    // Binary output writes "KELP"; binary input reads it and is fatal ("Attempting to serialise in
    // from a bad Kelp binary stream %s", "%s is not a binary file") for a bad stream or another
    // magic. Text output writes nothing yet. The stream is not owned and must outlive this.
    explicit hrSerialiser(hrStream* stream);
    // Drops the block records; the stream stays open.
    ~hrSerialiser() override = default;
    hrSerialiser(const hrSerialiser&) = delete;
    hrSerialiser& operator=(const hrSerialiser&) = delete;

    // The stream's own value operations, returning the serialiser so that text steps can follow.
    hrSerialiser& Serialise(char& value) override { return Pass(value); }
    hrSerialiser& Serialise(signed char& value) override { return Pass(value); }
    hrSerialiser& Serialise(unsigned char& value) override { return Pass(value); }
    hrSerialiser& Serialise(short& value) override { return Pass(value); }
    hrSerialiser& Serialise(unsigned short& value) override { return Pass(value); }
    hrSerialiser& Serialise(int& value) override { return Pass(value); }
    hrSerialiser& Serialise(unsigned int& value) override { return Pass(value); }
    hrSerialiser& Serialise(long& value) override { return Pass(value); }
    hrSerialiser& Serialise(unsigned long& value) override { return Pass(value); }
    hrSerialiser& Serialise(float& value) override { return Pass(value); }
    hrSerialiser& Serialise(double& value) override { return Pass(value); }
    hrSerialiser& Serialise(bool& value) override { return Pass(value); }
    hrSerialiser& Serialise(void* data, int size, int capacity = c_unbounded) override
    {
        hrStreamDecorator::Serialise(data, size, capacity);
        return *this;
    }
    hrSerialiser& Seek(int position) override
    {
        hrStreamDecorator::Seek(position);
        return *this;
    }

    // Opens a block of the type (empty: anonymous) and pushes its record. Reading: the stream goes
    // bad when the next block has another type; the instance name is stored in name (emptied when
    // there is none) or dropped when name is null. Writing: the name is written when name is given.
    virtual hrSerialiser& BeginBlock(const kswString& type, kswString* name = nullptr);
    // Closes the innermost block; the comment is not used. Binary reading: the stream goes bad unless
    // the block was read to its exact end. Text: fatal ("EndBlock: '}' expected in %s") when the
    // next byte is not '}'. Without an open block the stream goes bad.
    virtual hrSerialiser& EndBlock(const kswString& comment);
    // As BeginBlock above; a null or empty type opens an anonymous block.
    virtual hrSerialiser& BeginBlock(const char* type, kswString* name = nullptr);
    // As EndBlock above (null or c_defaultComment: no comment).
    virtual hrSerialiser& EndBlock(const char* comment = nullptr);
    // The type of the block that follows, the position and the stream state kept; empty when no
    // block follows, so readers can test for optional blocks.
    virtual kswString PeekBlockType();
    // The type and instance name (empty when none) of the block that follows, the position kept;
    // both empty and a bad stream when no block follows.
    virtual hrSerialiser& PeekBlockInfo(kswString& type, kswString& name);
    // Passes over the next block whatever it holds; a bad stream when no block follows.
    virtual hrSerialiser& SkipBlock();
    // Leaves the innermost block from anywhere inside it (SeekBlockEnd, then EndBlock).
    virtual hrSerialiser& ExitBlock();
    // Moves to the end of the innermost block: binary, its end; text, the line break before its
    // closing line (the first line indented one tab less), or the end of the data.
    virtual hrSerialiser& SeekBlockEnd();
    // True when the innermost block has no more data (binary: position at its end; text: the next
    // token is "}"), also when the stream has gone bad or the data has ended, so loops over a
    // damaged block stop. Outside all blocks: whether the data has ended.
    virtual bool BlockEnded();
    // Text reading: consumes one byte per character; after a line break also up to indent
    // whitespace bytes. Text writing: writes the text, each line after a break indented by the
    // block depth in tabs. Binary: nothing.
    virtual hrSerialiser& TextFormatting(const char* text);
    // Text reading: skips whitespace, the label's length of bytes (not compared) and the fill up to
    // the label width (at least one byte). Text writing: the label and that fill in spaces. Binary:
    // nothing.
    virtual hrSerialiser& TextLabel(const char* label);
    // TextFormatting of one line break. A bool's reader takes its line break, so after a bool this
    // takes the next line's first byte: text files carry a space (or the indent) after a bool.
    virtual hrSerialiser& TextNewLine();
    // Sets the label width (16 at start and for every block written); negative values are ignored.
    virtual hrSerialiser& SetLabelWidth(int width);
    // size raw bytes (text: rows of up to 32 bytes as upper-case hex digits, each row after a line
    // break, and a final line break). Binary size 0 moves a NUL-terminated string; a read stores at
    // most capacity bytes with the NUL. A negative size makes the stream bad.
    virtual hrSerialiser& BinaryData(void* data, int size, int capacity = c_unbounded);
    // A string: binary, an int32 length and the bytes; text, a quoted string with backslash escapes
    // (n t r a b f v; an escaped quote also ends it) of at most 549 characters. A failed read makes
    // the stream bad and leaves the string unchanged; so does writing a text string that could not
    // be read back (a quote, or more than 549 characters), which writes nothing.
    virtual hrSerialiser& StringData(kswString& string);
    // A word: binary, as StringData; text, up to 127 characters up to the next whitespace (the line
    // break after it stays unread). A failed read makes the stream bad; so does writing an empty text
    // word, one holding whitespace or one too long.
    virtual hrSerialiser& Word(kswString& word);
    // Text reading: a word as Word reads one, into a buffer of the caller's (empty when none could be
    // read), so that it can be compared without making a string.
    hrSerialiser& TextWord(char (&word)[c_maxToken + 1]);
    // Reading: skips comments. Writing: nothing (binary).
    virtual hrSerialiser& Comment(const char* text);
    // Changes the indent; below 0 it is set to 0 and the stream goes bad.
    virtual hrSerialiser& Indent(int delta);
    // Text reading of a good stream: skips whitespace and "//" comments up to the next data, leaving
    // the whitespace before it unread. The end of the data leaves the stream good. Otherwise nothing.
    virtual hrSerialiser& SkipComments();

    int GetIndent() const { return m_indent; }
    int GetLabelWidth() const { return m_labelWidth; }
    // Blocks open now.
    int GetBlockDepth() const { return static_cast<int>(m_blocks.size()); }

private:
    struct Block
    {
        // Binary input: the position where the block ends. Binary output: the length field's position.
        int mark;
    };

    bool Reading() const { return Input(); }
    bool TextReading() const { return Input() && !Binary(); }
    bool TextWriting() const { return !Input() && !Binary(); }
    // Text writing: the bytes, the indent written first at the start of a line.
    void WriteText(const char* text, size_t length);
    void WriteText(const char* text) { WriteText(text, std::strlen(text)); }
    // Text writing: the indent when a line has just begun.
    void IndentLine();
    // One byte; false (and a bad stream) when none could be read. A bad stream still reads.
    bool ReadByte(char& c);
    // Takes one space from a text stream; leaves anything else unread and gives false.
    bool TakeSpace();
    // Reads the next whitespace-separated token into the buffer; false when none could be read.
    bool ReadToken(char (&token)[c_maxToken + 1]);
    // Reads and keeps the next token with the position and the good flag left as they were; false
    // when no token could be read.
    bool LookAtToken(char (&token)[c_maxToken + 1]);
    // A NUL-terminated binary block type with its '~'; false when none could be read.
    bool ReadBinaryType(char (&type)[c_maxBlockType + 2]);
    // Reads a length and the bytes (binary strings and words); false on failure.
    bool ReadCounted(kswString& out);
    void WriteCounted(const kswString& string);
    bool ReadQuoted(kswString& out);
    // Text: whether a double quote comes before the line's end (position kept).
    bool NameFollows();
    // The tabs (and only tabs) before the position back to the start of its line; -1 when the
    // position is not at the start of a line after its leading tabs.
    int LeadingTabsBefore(int position);
    // Moves bytes and tells whether they all moved; a stream that was bad stays bad.
    bool Move(void* data, int bytes);
    void OpenBlock(const char* type, size_t length, kswString* name);
    void CloseBlock();

    template <typename T>
    hrSerialiser& Pass(T& value)
    {
        // A binary file's numbers are their raw bytes: those it keeps read ahead are taken in place.
        if (Binary() && Input())
        {
            if constexpr (std::is_same_v<T, bool>)
            {
                unsigned char byte = 0;
                if (m_stream->TakeBufferedBytes(&byte, 1))
                {
                    value = byte != 0;
                    return *this;
                }
            }
            else if (m_stream->TakeBufferedBytes(&value, static_cast<int>(sizeof(T))))
                return *this;
        }
        if (TextWriting())
            IndentLine();
        hrStreamDecorator::Serialise(value);
        return *this;
    }

    int m_indent = 0;
    // Text writing: nothing written on the current line yet.
    bool m_lineStart = true;
    int m_labelWidth = c_defaultLabelWidth;
    std::vector<Block> m_blocks;
};
