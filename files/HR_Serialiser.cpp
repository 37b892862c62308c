/*
 * Reads and writes nested blocks, strings, words and raw bytes in a binary or a text form through
 * the same calls. OpenBlock pushes an entry on m_blocks and CloseBlock pops it, so the two must be
 * paired. A binary block carries its own length, which gives its end; a text block is found by its
 * braces and by m_indent, the tab depth of its contents. Failures turn the stream's good flag off,
 * while look-ahead methods go back to where they began.
 */
#include "files/HR_Serialiser.h"

#include "files/HR_Directory.h"

#include "support/KSW_Fatal.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace
{

// Hex digits as the text form reads them: no check, lower case gives nonsense.
unsigned HexDigit(char c)
{
    // Digits lie below 'A' in the character set: '7' gives 7, and 'C', which is 67, gives 12.
    return static_cast<unsigned>(c < 'A' ? c - '0' : c - 55);
}

// Binary strings are read in pieces, so a hostile length costs no more memory than the data holds.
constexpr int c_countedPiece = 256;

} // namespace

hrSerialiser::hrSerialiser(hrStream* stream) : hrStreamDecorator(stream)
{
    // Only the binary form has a magic: it is written here on output and checked on input, so it
    // stands ahead of the first block.
    if (!Binary())
        return;
    char magic[4] = {'K', 'E', 'L', 'P'};
    if (!Input())
    {
        SerialiseData(magic, sizeof(magic));
        return;
    }
    if (!Good())
    {
        if (kswDamageIsFatal())
            KSW_FATAL("Attempting to serialise in from a bad Kelp binary stream %s\n",
                      hrDirectory::FilePath(FileName()).c_str());
        return;
    }
    // The array still holds the expected letters; without clearing it, a read that delivers
    // nothing would pass the comparison.
    std::memset(magic, 0, sizeof(magic));
    SerialiseData(magic, sizeof(magic));
    if (std::memcmp(magic, "KELP", sizeof(magic)) != 0)
    {
        if (kswDamageIsFatal())
            KSW_FATAL("%s is not a binary file\n", hrDirectory::FilePath(FileName()).c_str());
        SetGood(false);
    }
}

// Low-level reading.

bool hrSerialiser::Move(void* data, int bytes)
{
    // Bytes kept read ahead move without a transfer, the flag untouched.
    if (m_stream->TakeBufferedBytes(data, bytes))
        return true;
    // A good stream's flag after the transfer is already the answer; a bad one is made good for the
    // transfer and bad again after it.
    bool good = Good();
    if (!good)
        SetGood(true);
    SerialiseData(data, bytes);
    bool moved = Good();
    if (!good && moved)
        SetGood(false);
    // The result tells how this transfer went, while the flag also remembers earlier failures.
    // Callers can thus tell whether their own read worked in a stream that was already bad.
    return moved;
}

bool hrSerialiser::ReadByte(char& c)
{
    return m_stream->TakeBufferedByte(c) || Move(&c, 1);
}

// Handles the flag as Move does. An empty token gives false even when the read itself left the
// stream good.
bool hrSerialiser::ReadToken(char (&token)[c_maxToken + 1])
{
    token[0] = '\0';
    bool good = Good();
    if (!good)
        SetGood(true);
    m_stream->Serialise(token, 0, c_maxToken + 1);
    bool read = Good();
    if (!good && read)
        SetGood(false);
    return read && token[0] != '\0';
}

bool hrSerialiser::LookAtToken(char (&token)[c_maxToken + 1])
{
    int position = Tell();
    bool good = Good();
    bool read = ReadToken(token);
    Seek(position);
    // Restored after the seek, so that neither the read nor the seek leaves a mark on the flag.
    SetGood(good);
    return read;
}

// The array has room for the marker, c_maxBlockType characters and the NUL. The flag ends good
// only if it was good before and the read worked; the result depends on this read and its marker
// alone.
bool hrSerialiser::ReadBinaryType(char (&type)[c_maxBlockType + 2])
{
    type[0] = '\0';
    bool good = Good();
    SetGood(true);
    m_stream->Serialise(type, 0, c_maxBlockType + 2);
    bool read = Good();
    SetGood(good && read);
    return read && type[0] == '~';
}

// The form is an int length followed by that many bytes, with no terminator. On failure the
// caller's string keeps its old value.
bool hrSerialiser::ReadCounted(kswString& out)
{
    int length = 0;
    if (!Move(&length, sizeof(length)))
        return false;
    if (length < 0)
    {
        SetGood(false);
        return false;
    }
    // A short string kept read ahead is copied into place at once (one piece, counted as one).
    if (length <= c_countedPiece && m_stream->BufferedCount() >= length)
    {
        out.assign(m_stream->BufferedBytes(), static_cast<size_t>(length));
        m_stream->SkipBufferedBytes(length);
        if (length > 0)
            hrBytesCountAddOnce(length);
        return true;
    }
    // Collected apart and moved over only when complete: a length of 600 comes in pieces of 256,
    // 256 and 88, and any of them may fail.
    kswString value;
    char piece[c_countedPiece];
    while (length > 0)
    {
        int bytes = length < c_countedPiece ? length : c_countedPiece;
        if (!Move(piece, bytes))
            return false;
        value.append(piece, static_cast<size_t>(bytes));
        length -= bytes;
    }
    out = std::move(value);
    return true;
}

void hrSerialiser::WriteCounted(const kswString& string)
{
    int length = static_cast<int>(string.size());
    SerialiseData(&length, sizeof(length));
    // An empty string is its zero length alone. The cast is needed because SerialiseData takes the
    // same pointer type for reading and writing.
    if (length > 0)
        SerialiseData(const_cast<char*>(string.data()), length);
}

bool hrSerialiser::ReadQuoted(kswString& out)
{
    char c = 0;
    // Everything before the opening quote is passed over, line breaks included, so a caller that
    // needs the string on the current line asks NameFollows first.
    do
    {
        if (!ReadByte(c))
            return false;
    } while (c != '"');
    char text[c_maxTextString];
    int length = 0;
    for (;;)
    {
        if (!ReadByte(c))
            return false;
        if (c == '"')
            break;
        if (c == '\\')
        {
            if (!ReadByte(c))
                return false;
            // A quote ends the string even after a backslash, which is why StringData refuses to
            // write a string that holds one.
            if (c == '"')
                break;
            switch (c)
            {
            case 'n':
                c = '\n';
                break;
            case 't':
                c = '\t';
                break;
            case 'r':
                c = '\r';
                break;
            case 'a':
                c = '\a';
                break;
            case 'b':
                c = '\b';
                break;
            case 'f':
                c = '\f';
                break;
            case 'v':
                c = '\v';
                break;
            // Any other escaped character stands for itself, so a doubled backslash gives one.
            default:
                break;
            }
        }
        // Tested before storing, so a string of exactly c_maxTextString characters is accepted and
        // one more fails. An escape counts as one character.
        if (length == c_maxTextString)
        {
            SetGood(false);
            return false;
        }
        text[length++] = c;
    }
    out.assign(text, static_cast<size_t>(length));
    return true;
}

// Looks for a quote in the rest of the current line only; a quote on a later line belongs to the
// block's contents and must not be taken for its name.
bool hrSerialiser::NameFollows()
{
    int position = Tell();
    bool good = Good();
    bool quote = false;
    char c = 0;
    while (ReadByte(c) && c != '\n')
    {
        if (c == '"')
        {
            quote = true;
            break;
        }
    }
    Seek(position);
    SetGood(good);
    return quote;
}

// Walks back from the position to the start of its line. Gives the number of tabs when nothing
// else stands between, or -1: in a line of two tabs and an 'X' the position of the 'X' gives 2,
// the one after it -1. The start of the file counts as a line start.
int hrSerialiser::LeadingTabsBefore(int position)
{
    bool good = Good();
    int tabs = 0;
    int at = position;
    while (at > 0)
    {
        char c = 0;
        Seek(at - 1);
        ReadByte(c);
        if (c == '\n')
            break;
        if (c != '\t')
        {
            tabs = -1;
            break;
        }
        ++tabs;
        --at;
    }
    Seek(position);
    SetGood(good);
    return tabs;
}

// Blocks.

void hrSerialiser::OpenBlock(const char* type, size_t length, kswString* name)
{
    // Without a type there is no header: the block is just its braces, or its length in binary,
    // and the name is neither read nor written.
    if (length > 0)
    {
        if (Reading())
        {
            SkipComments();
            // A name in the data must be read even when the caller does not want it, or the stream
            // would stand in front of it.
            kswString dropped;
            kswString& target = name != nullptr ? *name : dropped;
            bool named = false;
            if (Binary())
            {
                // Marker, type, NUL and name flag in one read.
                char shortHeader[c_maxBlockType + 3];
                kswString longHeader;
                char* header = shortHeader;
                // A type of 4 characters needs 7 bytes: marker, type, NUL and name flag. Types too
                // long for the fixed array use the string's memory.
                if (length + 3 > sizeof(shortHeader))
                {
                    longHeader.assign(length + 3, '\0');
                    header = longHeader.data();
                }
                else
                    std::memset(header, 0, length + 3);
                if (!m_stream->TakeBufferedBytes(header, static_cast<int>(length + 3)))
                    SerialiseData(header, static_cast<int>(length + 3));
                // A wrong header only turns the flag off. The method carries on so that an entry
                // is still pushed and the matching CloseBlock has one to pop.
                if (header[0] != '~' || std::memcmp(&header[1], type, length) != 0 ||
                    header[length + 1] != '\0')
                    SetGood(false);
                named = header[length + 2] != 0;
                if (named)
                    StringData(target);
            }
            else
            {
                char token[c_maxToken + 1];
                ReadToken(token);
                if (token[0] != '~' || std::strlen(token + 1) != length ||
                    std::memcmp(token + 1, type, length) != 0)
                    SetGood(false);
                named = NameFollows();
                if (named)
                    StringData(target);
            }
            // Keeps a name left from an earlier block from being taken for this one's.
            if (!named)
                target.clear();
        }
        else if (TextWriting())
        {
            WriteText("~", 1);
            WriteText(type, length);
            if (name != nullptr)
            {
                WriteText(" ", 1);
                StringData(*name);
            }
        }
        else
        {
            char marker[2] = {'~', '\0'};
            // The pointer decides, not the text: an empty name is still written, as a flag of 1
            // and a length of zero.
            unsigned char flag = name != nullptr ? 1 : 0;
            SerialiseData(marker, 1);
            SerialiseData(const_cast<char*>(type), static_cast<int>(length));
            SerialiseData(marker + 1, 1);
            SerialiseData(&flag, 1);
            if (name != nullptr)
                StringData(*name);
        }
    }

    if (TextReading())
    {
        char c = 0;
        while (ReadByte(c) && c != '{')
        {
        }
        // The indent must rise before the line break is read, because TextNewLine also takes up to
        // that many leading tabs of the first content line.
        ++m_indent;
        TextNewLine();
    }
    else if (TextWriting())
    {
        // The braces stand at the block's own depth, its contents one tab further in.
        if (!m_lineStart)
            WriteText("\n", 1);
        WriteText("{\n", 2);
        ++m_indent;
    }
    else
    {
        // The text calls do nothing in binary. The indent is still raised, because CloseBlock
        // lowers it in both forms and Indent turns the stream bad below zero.
        TextNewLine();
        ++m_indent;
        TextFormatting("{\n");
    }

    if (!Binary())
    {
        // A text block has no known end; the entry only lets CloseBlock notice a close without an
        // open.
        m_blocks.push_back({0});
        return;
    }
    if (!Reading())
    {
        // The mark is the position of the length itself. Zero holds its place until CloseBlock
        // knows the end and writes the real value.
        m_blocks.push_back({Tell()});
        int placeholder = 0;
        SerialiseData(&placeholder, sizeof(placeholder));
        SetPrecision(-1, -1);
        m_labelWidth = c_defaultLabelWidth;
        return;
    }
    // The length counts from its own first byte: at position 100 with 12 bytes of contents it is
    // 16, and the block ends at 116. The sum is kept in 64 bits so that a huge length cannot wrap.
    int at = Tell();
    int size = 0;
    int64_t end = at;
    if (!Move(&size, sizeof(size)))
        end = Tell();
    else if (size < static_cast<int>(sizeof(size)))
    {
        // A length always counts itself: anything less would send a skip backwards.
        SetGood(false);
        end = Tell();
    }
    else
        end += size;
    // A block may not reach past the one around it. The end is cut back to the outer end, so a
    // later skip stays inside the parent.
    int64_t limit = m_blocks.empty() ? INT_MAX : m_blocks.back().mark;
    if (end > limit)
    {
        SetGood(false);
        end = limit;
    }
    m_blocks.push_back({static_cast<int>(end)});
}

void hrSerialiser::CloseBlock()
{
    // Lowered before the brace is written, so that it stands at the depth of the opening one.
    Indent(-1);
    if (TextWriting())
    {
        // The closing line is the first one back at the block's depth, which is how a reader
        // finds it after a failure.
        if (!m_lineStart)
            WriteText("\n", 1);
        WriteText("}\n", 2);
    }
    if (TextReading())
    {
        SkipComments();
        char c = 0;
        bool read = false;
        do
        {
            read = ReadByte(c);
        } while (read && hrIsSpace(c));
        if (!read || c != '}')
        {
            if (kswDamageIsFatal())
                KSW_FATAL("EndBlock: '}' expected in %s (damaged before byte %d)\n",
                          hrDirectory::FilePath(FileName()).c_str(), Tell());
            SetGood(false);
        }
    }
    if (m_blocks.empty())
    {
        SetGood(false);
        return;
    }
    Block block = m_blocks.back();
    m_blocks.pop_back();

    if (Binary())
    {
        if (Reading())
        {
            // The contents must have been read to the exact end; a reader that wants to leave
            // early goes through ExitBlock.
            if (Tell() != block.mark)
                SetGood(false);
            return;
        }
        // Fills in the length left open by OpenBlock, then returns to the end: a mark of 100 and
        // an end of 116 store 16.
        int end = Tell();
        int length = end - block.mark;
        Seek(block.mark);
        SerialiseData(&length, sizeof(length));
        Seek(end);
        return;
    }
    SkipComments();
    if (!Good())
        return;
    for (int i = 0; i < m_indent; ++i)
    {
        int position = Tell();
        char c = 0;
        if (!ReadByte(c))
        {
            SetGood(true);
            break;
        }
        if (c != '\t')
        {
            Seek(position);
            break;
        }
    }
}

hrSerialiser& hrSerialiser::BeginBlock(const kswString& type, kswString* name)
{
    OpenBlock(type.c_str(), type.size(), name);
    return *this;
}

// The type is not compared: whichever block was opened last is closed.
hrSerialiser& hrSerialiser::EndBlock(const kswString&)
{
    CloseBlock();
    return *this;
}

hrSerialiser& hrSerialiser::BeginBlock(const char* type, kswString* name)
{
    // A null type opens a block without a header, as an empty one does.
    OpenBlock(type != nullptr ? type : "", type != nullptr ? std::strlen(type) : 0, name);
    return *this;
}

hrSerialiser& hrSerialiser::EndBlock(const char*)
{
    CloseBlock();
    return *this;
}

kswString hrSerialiser::PeekBlockType()
{
    kswString type;
    if (!Reading())
        return type;
    // Done before the position is noted, so comments ahead of the block stay skipped after the
    // peek.
    SkipComments();
    if (Binary())
    {
        // A type kept read ahead is looked at in place; its bytes count as read, as the read and the
        // seek back would count them.
        const char* at = m_stream->BufferedBytes();
        const int kept = m_stream->BufferedCount();
        const int look = kept < c_maxBlockType + 2 ? kept : c_maxBlockType + 2;
        // Without a NUL among the kept bytes the type may run on past them, and the ordinary read
        // below takes over.
        const void* nul = look > 0 ? std::memchr(at, '\0', static_cast<size_t>(look)) : nullptr;
        if (nul != nullptr)
        {
            // Counts marker and NUL: '~', "Box" and NUL are 5 bytes, of which the type is 3.
            const int bytes = static_cast<int>(static_cast<const char*>(nul) - at) + 1;
            hrBytesCountAddEach(bytes);
            if (at[0] == '~')
                type.assign(at + 1, static_cast<size_t>(bytes - 2));
            return type;
        }
    }
    int position = Tell();
    bool good = Good();
    if (Binary())
    {
        char text[c_maxBlockType + 2];
        if (ReadBinaryType(text))
            type = text + 1;
    }
    else
    {
        char token[c_maxToken + 1];
        if (ReadToken(token) && token[0] == '~')
            type = token + 1;
    }
    Seek(position);
    // Finding no block is an answer here, not a failure: the type comes back empty and the flag is
    // as it was.
    SetGood(good);
    return type;
}

// Goes back to the block's start as PeekBlockType does, but leaves the flag bad when no block
// follows or its name cannot be read.
hrSerialiser& hrSerialiser::PeekBlockInfo(kswString& type, kswString& name)
{
    type.clear();
    name.clear();
    if (!Reading())
        return *this;
    SkipComments();
    int position = Tell();
    if (Binary())
    {
        char text[c_maxBlockType + 2];
        unsigned char flag = 0;
        if (!ReadBinaryType(text))
            SetGood(false);
        else
        {
            type = text + 1;
            if (Move(&flag, 1) && flag != 0)
                ReadCounted(name);
        }
    }
    else
    {
        char token[c_maxToken + 1];
        if (!ReadToken(token) || token[0] != '~')
            SetGood(false);
        else
        {
            type = token + 1;
            if (NameFollows())
                ReadQuoted(name);
        }
    }
    Seek(position);
    return *this;
}

hrSerialiser& hrSerialiser::SkipBlock()
{
    kswString type = PeekBlockType();
    // Nothing that is not a block is taken for one.
    if (type.empty())
    {
        SetGood(false);
        return *this;
    }
    // Opened with the type just peeked, so the header comparison matches.
    BeginBlock(type);
    return ExitBlock();
}

// Leaves the innermost block from wherever the reader stands in it; the seek comes first because
// EndBlock accepts only the block's end.
hrSerialiser& hrSerialiser::ExitBlock()
{
    SeekBlockEnd();
    return EndBlock();
}

hrSerialiser& hrSerialiser::SeekBlockEnd()
{
    if (!Reading() || m_blocks.empty())
        return *this;
    if (Binary())
        return Seek(m_blocks.back().mark);

    // The closing line is the first one indented one tab less than the contents. The reader may
    // stand after the leading tabs of a line (a line break consumes the indent), so those count.
    int target = m_indent - 1;
    int position = Tell();
    int tabs = LeadingTabsBefore(position);
    char c = 0;
    for (;;)
    {
        if (tabs >= 0)
        {
            // The position of the line break before the tabs: with 2 tabs before position 10 it is
            // 7. Seeking there rather than to the brace leaves whitespace that CloseBlock skips.
            // On the first line it is -1, which becomes 0.
            int lineBreak = position - tabs - 1;
            bool read = false;
            while ((read = ReadByte(c)) && c == '\t')
                ++tabs;
            if (!read)
                return *this;
            // Blank lines are not closing lines.
            if (tabs == target && c != '\n' && c != '\r')
                return Seek(lineBreak > 0 ? lineBreak : 0);
            // The line was blank and its break is already taken, so the next line begins here.
            if (c == '\n')
            {
                position = Tell();
                tabs = 0;
                continue;
            }
        }
        // Passes over the rest of a line that is not the closing one.
        while (ReadByte(c) && c != '\n')
        {
        }
        if (!Good())
            return *this;
        position = Tell();
        tabs = 0;
    }
}

bool hrSerialiser::BlockEnded()
{
    // A bad stream counts as ended, so that a loop reading until the block ends stops.
    if (!Good())
        return true;
    // Outside any block, the end of the file takes the place of the mark.
    if (Binary())
        return m_blocks.empty() ? Eof() : Tell() >= m_blocks.back().mark;
    char token[c_maxToken + 1];
    if (!LookAtToken(token))
        return true;
    return std::strcmp(token, "}") == 0;
}

// Text steps.

bool hrSerialiser::TakeSpace()
{
    // A byte kept in the buffer is looked at in place; one that is not a space counts as read either
    // way, as the read and the seek back would count it.
    char c = 0;
    if (m_stream->PeekBufferedByte(c))
    {
        if (!hrIsSpace(c))
        {
            hrBytesCountAdd(1);
            return false;
        }
        m_stream->TakeBufferedByte(c);
        return true;
    }
    // With no byte kept in the buffer, one is read and put back by seeking if it is not a space.
    int position = Tell();
    if (!ReadByte(c))
        return false;
    if (!hrIsSpace(c))
    {
        Seek(position);
        return false;
    }
    return true;
}

void hrSerialiser::IndentLine()
{
    // Tabs are written with the first character of a line, not with the break before it. Blank
    // lines thus get none, and a depth changed in between still applies.
    if (!m_lineStart)
        return;
    m_lineStart = false;
    static const char c_tabs[] = "\t\t\t\t\t\t\t\t";
    // Written in runs of at most eight: a depth of 11 gives 8 and then 3.
    for (int left = m_indent; left > 0; left -= 8)
        SerialiseData(const_cast<char*>(c_tabs), left < 8 ? left : 8);
}

void hrSerialiser::WriteText(const char* text, size_t length)
{
    size_t start = 0;
    for (size_t i = 0; i < length; ++i)
    {
        // The tabs go out at a line's first character, before any of that line's text, which is
        // held back until its break or the end of the input.
        if (text[i] != '\n')
        {
            IndentLine();
            continue;
        }
        SerialiseData(const_cast<char*>(text + start), static_cast<int>(i + 1 - start));
        start = i + 1;
        m_lineStart = true;
    }
    if (start < length)
        SerialiseData(const_cast<char*>(text + start), static_cast<int>(length - start));
}

hrSerialiser& hrSerialiser::TextFormatting(const char* text)
{
    if (TextWriting() && text != nullptr)
    {
        WriteText(text);
        return *this;
    }
    if (!TextReading() || text == nullptr)
        return *this;
    // Reading does not compare: one byte is taken for each character of the text, whatever it is,
    // and a line break also takes the indent after it.
    for (const char* p = text; *p != '\0'; ++p)
    {
        int indent = *p == '\n' && m_indent > 0 ? m_indent : 0;
        // One byte more than the indent must be kept, for the break itself comes first.
        if (m_stream->BufferedCount() > indent)
        {
            // The byte and the indent looked at in the buffer. A byte that ends the indent counts as
            // read, as the read and the seek back would count it.
            const char* bytes = m_stream->BufferedBytes();
            int taken = 1;
            while (taken <= indent && hrIsSpace(bytes[taken]))
                ++taken;
            m_stream->SkipBufferedBytes(taken);
            // At a depth of 2, a break with one tab before an 'X' takes 2 bytes and counts 3; with
            // two tabs it takes 3 and counts 3.
            hrBytesCountAddEach(taken <= indent ? taken + 1 : taken);
            continue;
        }
        char c = 0;
        ReadByte(c);
        if (*p != '\n')
            continue;
        for (int i = 0; i < m_indent && TakeSpace(); ++i)
        {
        }
    }
    return *this;
}

hrSerialiser& hrSerialiser::TextLabel(const char* label)
{
    if (TextWriting() && label != nullptr)
    {
        int length = static_cast<int>(std::strlen(label));
        WriteText(label, static_cast<size_t>(length));
        // Pads to the label width but with at least one space: at a width of 12, a label of 4
        // characters gets 8 spaces and one of 15 gets 1.
        for (int fill = m_labelWidth - length > 1 ? m_labelWidth - length : 1; fill > 0; --fill)
            WriteText(" ", 1);
        return *this;
    }
    if (!TextReading() || label == nullptr)
        return *this;
    while (TakeSpace())
    {
    }
    int length = static_cast<int>(std::strlen(label));
    // The label is passed over by its length and not compared, so the reader must ask for labels
    // in the order and at the width they were written with.
    for (int i = 0; i < length; ++i)
    {
        char c = 0;
        ReadByte(c);
    }
    int fill = m_labelWidth - length > 1 ? m_labelWidth - length : 1;
    for (int i = 0; i < fill; ++i)
        TextFormatting(" ");
    return *this;
}

hrSerialiser& hrSerialiser::TextNewLine()
{
    return TextFormatting("\n");
}

hrSerialiser& hrSerialiser::SetLabelWidth(int width)
{
    // A negative width is ignored and the current one stays.
    if (width >= 0)
        m_labelWidth = width;
    return *this;
}

hrSerialiser& hrSerialiser::Comment(const char*)
{
    // Writing puts nothing out; reading skips whatever comments stand here.
    if (Reading())
        SkipComments();
    return *this;
}

hrSerialiser& hrSerialiser::Indent(int delta)
{
    m_indent += delta;
    // More closes than opens: the depth stays at zero and the stream goes bad.
    if (m_indent < 0)
    {
        m_indent = 0;
        SetGood(false);
    }
    return *this;
}

hrSerialiser& hrSerialiser::SkipComments()
{
    if (!TextReading() || !Good())
        return *this;
    for (;;)
    {
        // Moves on after each comment line, so the final seek gives back only the whitespace since
        // the last one.
        int start = Tell();
        char c = 0;
        do
        {
            if (!ReadByte(c))
            {
                // Reaching the end of the data while looking for comments is no failure.
                SetGood(true);
                return *this;
            }
        } while (hrIsSpace(c));
        if (c == '/')
        {
            if (!ReadByte(c))
            {
                SetGood(true);
                return Seek(start);
            }
            if (c == '/')
            {
                while (ReadByte(c) && c != '\n')
                {
                }
                if (!Good())
                {
                    SetGood(true);
                    return *this;
                }
                continue;
            }
        }
        // No comment, or a single slash: the whitespace is given back too, since line breaks and
        // indents matter to the text steps that follow.
        return Seek(start);
    }
}

// Data.

hrSerialiser& hrSerialiser::BinaryData(void* data, int size, int capacity)
{
    if (size < 0)
    {
        SetGood(false);
        return *this;
    }
    if (TextWriting())
    {
        static const char c_digits[] = "0123456789ABCDEF";
        const uint8_t* in = static_cast<const uint8_t*>(data);
        // 40 bytes make 2 rows, of 32 and 8. A size of zero still makes one empty row, and the
        // reader counts the same way to stay in step.
        int rows = size == 0 ? 1 : (size + 31) / 32;
        for (int row = 0; row < rows; ++row)
        {
            TextNewLine();
            int first = row * 32;
            int last = first + 32 < size ? first + 32 : size;
            for (int i = first; i < last; ++i)
            {
                // High digit first: 0x5E becomes '5' and 'E'.
                char pair[2] = {c_digits[in[i] >> 4], c_digits[in[i] & 15]};
                WriteText(pair, 2);
            }
        }
        return TextNewLine();
    }
    if (!TextReading())
        return Serialise(data, size, capacity);
    // Rows of 32 bytes, two upper-case hex digits each, every row after a line break.
    uint8_t* out = static_cast<uint8_t*>(data);
    int rows = size == 0 ? 1 : (size + 31) / 32;
    for (int row = 0; row < rows; ++row)
    {
        TextNewLine();
        int first = row * 32;
        int last = first + 32 < size ? first + 32 : size;
        for (int i = first; i < last; ++i)
        {
            // Start as '0', so that digits that cannot be read have a defined value.
            char high = '0';
            char low = '0';
            ReadByte(high);
            ReadByte(low);
            out[i] = static_cast<uint8_t>(HexDigit(high) * 16u + HexDigit(low));
        }
    }
    return TextNewLine();
}

hrSerialiser& hrSerialiser::StringData(kswString& string)
{
    if (TextWriting())
    {
        // Refused before anything is written: ReadQuoted would stop at an inner quote and has room
        // for only c_maxTextString characters.
        if (string.size() > static_cast<size_t>(c_maxTextString) || string.find('"') != kswString::npos)
        {
            SetGood(false);
            return *this;
        }
        WriteText("\"", 1);
        for (char c : string)
        {
            const char* escape = nullptr;
            switch (c)
            {
            case '\n':
                escape = "\\n";
                break;
            case '\t':
                escape = "\\t";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '\a':
                escape = "\\a";
                break;
            case '\b':
                escape = "\\b";
                break;
            case '\f':
                escape = "\\f";
                break;
            case '\v':
                escape = "\\v";
                break;
            case '\\':
                escape = "\\\\";
                break;
            default:
                break;
            }
            if (escape != nullptr)
                WriteText(escape, 2);
            else
            {
                IndentLine();
                SerialiseData(&c, 1);
            }
        }
        WriteText("\"", 1);
        return *this;
    }
    if (!Reading())
        WriteCounted(string);
    else if (Binary())
        ReadCounted(string);
    else
        ReadQuoted(string);
    return *this;
}

hrSerialiser& hrSerialiser::Word(kswString& word)
{
    if (TextWriting())
    {
        // A text word has no quotes around it, so an empty one, one with a space or one beyond
        // c_maxToken could not be read back whole. The binary form stores a length and needs none
        // of these limits.
        bool plain = !word.empty() && word.size() <= static_cast<size_t>(c_maxToken);
        for (char c : word)
            plain = plain && !hrIsSpace(c);
        if (!plain)
            SetGood(false);
        else
            WriteText(word.data(), word.size());
        return *this;
    }
    if (!Reading())
        WriteCounted(word);
    else if (Binary())
        ReadCounted(word);
    else
    {
        char token[c_maxToken + 1];
        ReadToken(token);
        word = token;
    }
    return *this;
}

hrSerialiser& hrSerialiser::TextWord(char (&word)[c_maxToken + 1])
{
    // The result is dropped: a caller sees a failure in the good flag or as an empty word.
    ReadToken(word);
    return *this;
}
