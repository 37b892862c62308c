/*
 * Moves values between memory and a byte stream in two formats, raw bytes and readable text. The
 * text readers first try to take a whole token from the bytes kept read ahead; when it isn't there
 * complete, they go on byte by byte through the same buffer and then the stream. The token is then
 * parsed by an exact fast path, with the C library call for every other form. Failures are not
 * returned to the caller: they clear the good flag, and later reads still run, so callers check
 * the flag afterwards. Each fast path has to consume and count the same bytes as its slow one.
 */
#include "files/HR_Stream.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Binary values are copied straight from memory, so another byte order would change the file
// format without any error.
static_assert(std::endian::native == std::endian::little, "streams keep values in the console's byte order");
// A 4-byte long would shift every field after it in a binary file, and the 18-digit limit in
// PlainDecimal also relies on 64 bits.
static_assert(sizeof(long) == 8 && sizeof(double) == 8 && sizeof(float) == 4, "stream value sizes");

namespace
{

// Plain decimal integers of at most 18 digits, as strtol and strtoul with base detection read them;
// false for every other form (a leading zero is octal, a sign the unsigned reader negates), which
// the library call then reads.
bool PlainDecimal(const char* token, bool signedValue, long& value)
{
    const char* at = token;
    bool negative = signedValue && *at == '-';
    if (negative)
        ++at;
    // A lone "0" passes, while "012" and "0x1F" go to the library call, which gives 10 and 31. An
    // empty token or a bare "-" stops here too.
    if (*at < '0' || *at > '9' || (*at == '0' && at[1] != '\0'))
        return false;
    long number = 0;
    int digits = 0;
    for (; *at != '\0'; ++at)
    {
        // The digit count is checked before the multiplication. Eighteen nines are below the
        // 64-bit limit of about 9.22e18, so neither the sum nor its negation can overflow.
        if (*at < '0' || *at > '9' || ++digits > 18)
            return false;
        number = number * 10 + (*at - '0');
    }
    value = negative ? -number : number;
    return true;
}

// Decimals of at most 15 digits without exponent, rounded as strtod rounds them: the digits and the
// power of ten are both exact doubles, so the one division is correctly rounded. False for every
// other form, which the library call then reads.
bool ShortDecimal(const char* token, double& value)
{
    static constexpr double c_powersOfTen[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* at = token;
    bool negative = *at == '-';
    if (negative)
        ++at;
    uint64_t number = 0;
    int digits = 0;
    int fraction = 0;
    bool point = false;
    for (; *at != '\0'; ++at)
    {
        if (*at >= '0' && *at <= '9')
        {
            // Fifteen digits stay below 2^53, which keeps the conversion to double exact. Leading
            // zeros count as well, and fraction can't exceed digits, so it stays within the table.
            if (++digits > 15)
                return false;
            number = number * 10 + static_cast<uint64_t>(*at - '0');
            fraction += point ? 1 : 0;
        }
        else if (*at == '.' && !point)
            point = true;
        else
            return false;
    }
    // Without this check "", "-" and "." would be taken as a valid 0.
    if (digits == 0)
        return false;
    // For "-12.50", number is 1250 and fraction is 2, so 1250 / 100 gives 12.5, negated below.
    // Negating the double rather than the integer keeps the sign of "-0".
    double magnitude = static_cast<double>(number) / c_powersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    return true;
}

// A token the library call reads no number from, or that holds a byte no text file holds (a control
// character or one above 126), is damaged data: a number read as 0 from it would play as if whole.
bool DamagedNumber(const char* token, const char* end)
{
    // ReadNumber hands over an empty token when the data ends before a number. That failed read
    // has already marked the stream bad, so it is not reported as damage again.
    if (token[0] == '\0')
        return false;
    if (end == token)
        return true;
    // Only unprintable bytes count here: "12abc" passes and yields 12. The casts keep bytes above
    // 127 from comparing as negative where char is signed.
    for (const char* at = token; *at != '\0'; ++at)
        if (static_cast<unsigned char>(*at) < 32 || static_cast<unsigned char>(*at) > 126)
            return true;
    return false;
}

// The token's number; false (and 0) for a damaged one.
bool ToDouble(const char* token, double& value)
{
    if (ShortDecimal(token, value))
        return true;
    char* end = nullptr;
    value = std::strtod(token, &end);
    if (!DamagedNumber(token, end))
        return true;
    value = 0.0;
    return false;
}

// Moves bytes and tells whether they all moved, whatever state the stream was in before; a stream
// that was bad stays bad.
bool Transfer(hrStream& stream, void* data, int bytes)
{
    // The flag is raised first so that its value after the call tells about this move alone. With
    // a stream that was already bad, a successful move returns true and the flag goes back to bad.
    bool good = stream.Good();
    stream.SetGood(true);
    stream.SerialiseData(data, bytes);
    bool moved = stream.Good();
    stream.SetGood(good && moved);
    return moved;
}

} // namespace

// Binary input.

hrStream& hrBinaryInputStream::Serialise(bool& value)
{
    // The byte starts from the current value, so a read that stores nothing leaves the bool as it
    // was. Going through a byte also turns any nonzero value into a proper true.
    unsigned char byte = value ? 1 : 0;
    if (!TakeBufferedBytes(&byte, 1))
        SerialiseData(&byte, 1);
    value = byte != 0;
    return *this;
}

// A positive size moves exactly that many bytes and ignores capacity; any other size reads a
// NUL-terminated string.
hrStream& hrBinaryInputStream::Serialise(void* data, int size, int capacity)
{
    if (size > 0)
    {
        if (!TakeBufferedBytes(data, size))
            SerialiseData(data, size);
        return *this;
    }
    char* out = static_cast<char*>(data);
    // A string whose NUL is among the bytes kept read ahead (and within the capacity) is taken in one
    // copy, counted as the one-byte reads below count it.
    {
        const int kept = BufferedCount();
        // The search never passes the caller's buffer: with 20 bytes kept and a capacity of 8,
        // only 8 are searched. If no NUL is found nothing has been consumed, and the loop below
        // starts from the same byte.
        const int look = capacity == c_unbounded || capacity > kept ? kept : capacity;
        const void* nul = look > 0 ? std::memchr(BufferedBytes(), '\0', static_cast<size_t>(look)) : nullptr;
        if (nul != nullptr)
        {
            // The count includes the NUL, so "abc" takes 4 bytes.
            const int bytes = static_cast<int>(static_cast<const char*>(nul) - BufferedBytes()) + 1;
            std::memcpy(out, BufferedBytes(), static_cast<size_t>(bytes));
            SkipBufferedBytes(bytes);
            hrBytesCountAddEach(bytes);
            return *this;
        }
    }
    for (int n = 0;; ++n)
    {
        // With capacity 4 and "abcdef" in the stream, four bytes are read, the fourth is
        // overwritten by the NUL, and the result is "abc" with a bad stream. Capacity 0 writes
        // nothing at all.
        if (capacity != c_unbounded && n >= capacity)
        {
            if (capacity > 0)
                out[capacity - 1] = '\0';
            SetGood(false);
            break;
        }
        if (!Transfer(*this, out + n, 1))
        {
            out[n] = '\0';
            break;
        }
        if (out[n] == '\0')
            break;
    }
    return *this;
}

// Binary output.

hrStream& hrBinaryOutputStream::Serialise(bool& value)
{
    unsigned char byte = value ? 1 : 0;
    SerialiseData(&byte, 1);
    return *this;
}

// The string form writes the NUL too, since the binary reader finds the end of the string by it.
hrStream& hrBinaryOutputStream::Serialise(void* data, int size, int)
{
    SerialiseData(data, size > 0 ? size : static_cast<int>(std::strlen(static_cast<const char*>(data)) + 1));
    return *this;
}

// Text input.

bool hrTextInputStream::ReadByte(char& c)
{
    return TakeBufferedByte(c) || Transfer(*this, &c, 1);
}

// Gives the first byte that is not whitespace, already consumed. False means the data ended, and
// ReadByte has then marked the stream bad.
bool hrTextInputStream::SkipSpace(char& c)
{
    for (;;)
    {
        // Spaces kept in the buffer are passed over and counted at once.
        const char* start = m_bufferNext;
        const char* at = start;
        while (at != m_bufferEnd && hrIsSpace(*at))
            ++at;
        if (at != m_bufferEnd)
        {
            c = *at;
            m_bufferNext = at + 1;
            hrBytesCountAddEach(static_cast<int>(at + 1 - start));
            return true;
        }
        m_bufferNext = at;
        hrBytesCountAddEach(static_cast<int>(at - start));
        if (!ReadByte(c))
            return false;
        if (!hrIsSpace(c))
            return true;
    }
}

// Copies a token only when both it and the whitespace after it are in the buffer. A result of -1
// leaves the buffer and the byte count untouched, so the caller can read the same token by the
// slow path.
int hrTextInputStream::TakeBufferedToken(char* token, int maxLength)
{
    const char* start = m_bufferNext;
    while (start != m_bufferEnd && hrIsSpace(*start))
        ++start;
    int available = static_cast<int>(m_bufferEnd - start);
    if (available == 0 || maxLength <= 0)
        return -1;
    // One byte beyond maxLength is examined, to see the whitespace after a token of full length:
    // with maxLength 4, "abcd " is taken and "abcde" is refused. When maxLength is INT_MAX the
    // first branch is chosen, so the addition can't overflow.
    const char* stop = start + (available <= maxLength ? available : maxLength + 1);
    const char* end = start;
    while (end != stop && !hrIsSpace(*end))
        ++end;
    // The token is either too long or touches the end of the buffer, where it might continue in
    // data not yet read.
    if (end == stop)
        return -1;
    int length = static_cast<int>(end - start);
    std::memcpy(token, start, static_cast<size_t>(length));
    token[length] = '\0';
    // A newline ending the token is left for the reader of the next line.
    const char* next = *end == '\n' ? end : end + 1;
    // The whitespace is counted even when it is a newline left unread, as the slow path reads it
    // before putting it back. "12\n" counts 3 bytes but advances by 2. This must come before
    // m_bufferNext changes.
    hrBytesCountAddEach(static_cast<int>(end + 1 - m_bufferNext));
    m_bufferNext = next;
    return length;
}

// True with an empty token means that no number was left. False means the token was too long; it
// then has no terminating NUL and must not be parsed.
bool hrTextInputStream::ReadNumber(char (&token)[c_maxNumberLength + 1])
{
    if (TakeBufferedToken(token, c_maxNumberLength) >= 0)
        return true;
    token[0] = '\0';
    char c = 0;
    if (!SkipSpace(c))
        return true;
    int length = 0;
    for (;;)
    {
        if (length == c_maxNumberLength)
        {
            SetGood(false);
            return false;
        }
        token[length++] = c;
        // A newline ending the token is left for the reader of the next line.
        if (TakeBufferedByte(c))
        {
            if (hrIsSpace(c))
            {
                if (c == '\n')
                    PutBackBufferedByte();
                break;
            }
            continue;
        }
        // The position is noted before the read so that a newline that did not come from the
        // buffer can be given back by seeking.
        int position = Tell();
        // When the data ends right after the number, the token is kept and returned although
        // ReadByte has marked the stream bad.
        if (!ReadByte(c))
            break;
        if (hrIsSpace(c))
        {
            if (c == '\n')
                Seek(position);
            break;
        }
    }
    token[length] = '\0';
    return true;
}

long hrTextInputStream::ReadSigned()
{
    char token[c_maxNumberLength + 1];
    if (!ReadNumber(token))
        return 0;
    long value = 0;
    if (PlainDecimal(token, true, value))
        return value;
    char* end = nullptr;
    // Base 0 accepts hexadecimal and octal forms, and a number out of range is clamped to the
    // limits of long.
    value = std::strtol(token, &end, 0);
    if (!DamagedNumber(token, end))
        return value;
    SetGood(false);
    return 0;
}

unsigned long hrTextInputStream::ReadUnsigned()
{
    char token[c_maxNumberLength + 1];
    if (!ReadNumber(token))
        return 0;
    long plain = 0;
    if (PlainDecimal(token, false, plain))
        return static_cast<unsigned long>(plain);
    char* end = nullptr;
    // A minus sign is accepted and wraps: "-1" becomes the largest unsigned long, which the
    // narrower unsigned readers cut to their own maximum.
    const unsigned long value = std::strtoul(token, &end, 0);
    if (!DamagedNumber(token, end))
        return value;
    SetGood(false);
    return 0;
}

// Characters are stored as numbers, so 'A' is read from "65". The narrowing keeps the low bits
// without marking the stream: "300" gives 44. The other narrow integer readers cut values the same
// way.
hrStream& hrTextInputStream::Serialise(char& value)
{
    value = static_cast<char>(ReadSigned());
    return *this;
}

hrStream& hrTextInputStream::Serialise(signed char& value)
{
    value = static_cast<signed char>(ReadSigned());
    return *this;
}

hrStream& hrTextInputStream::Serialise(unsigned char& value)
{
    value = static_cast<unsigned char>(ReadUnsigned());
    return *this;
}

hrStream& hrTextInputStream::Serialise(short& value)
{
    value = static_cast<short>(ReadSigned());
    return *this;
}

hrStream& hrTextInputStream::Serialise(unsigned short& value)
{
    value = static_cast<unsigned short>(ReadUnsigned());
    return *this;
}

hrStream& hrTextInputStream::Serialise(int& value)
{
    value = static_cast<int>(ReadSigned());
    return *this;
}

hrStream& hrTextInputStream::Serialise(unsigned int& value)
{
    value = static_cast<unsigned int>(ReadUnsigned());
    return *this;
}

hrStream& hrTextInputStream::Serialise(long& value)
{
    value = ReadSigned();
    return *this;
}

hrStream& hrTextInputStream::Serialise(unsigned long& value)
{
    value = ReadUnsigned();
    return *this;
}

hrStream& hrTextInputStream::Serialise(float& value)
{
    double read = 0.0;
    char token[c_maxNumberLength + 1];
    if (ReadNumber(token) && !ToDouble(token, read))
        SetGood(false);
    value = static_cast<float>(read);
    return *this;
}

hrStream& hrTextInputStream::Serialise(double& value)
{
    value = 0.0;
    char token[c_maxNumberLength + 1];
    if (ReadNumber(token) && !ToDouble(token, value))
        SetGood(false);
    return *this;
}

// Accepts exactly "true" or "false"; any failure leaves value unchanged, unlike the number
// readers, which store 0. The whitespace byte after the word is consumed even when it is a
// newline.
hrStream& hrTextInputStream::Serialise(bool& value)
{
    char c = 0;
    if (!SkipSpace(c))
        return *this;
    char token[c_maxBoolLength + 1];
    int length = 0;
    for (;;)
    {
        if (length == c_maxBoolLength)
        {
            SetGood(false);
            return *this;
        }
        token[length++] = c;
        if (!ReadByte(c) || hrIsSpace(c))
            break;
    }
    token[length] = '\0';
    if (std::strcmp(token, "true") == 0)
        value = true;
    else if (std::strcmp(token, "false") == 0)
        value = false;
    else
        SetGood(false);
    return *this;
}

// A positive size reads raw bytes with no whitespace skipped; any other size reads one word up to
// whitespace.
hrStream& hrTextInputStream::Serialise(void* data, int size, int capacity)
{
    if (size > 0)
    {
        SerialiseData(data, size);
        return *this;
    }
    char* out = static_cast<char*>(data);
    // There is no room even for the NUL, so this must return before anything is written to the
    // buffer.
    if (capacity == 0)
    {
        SetGood(false);
        return *this;
    }
    if (TakeBufferedToken(out, capacity == c_unbounded ? INT_MAX : capacity - 1) >= 0)
        return *this;
    int length = 0;
    char c = 0;
    if (SkipSpace(c))
    {
        for (;;)
        {
            // One place is kept for the NUL. With capacity 4, "abcdef" stores "abc", consumes the
            // "d" and marks the stream bad, leaving "ef" unread.
            if (capacity != c_unbounded && length + 1 >= capacity)
            {
                SetGood(false);
                break;
            }
            out[length++] = c;
            if (TakeBufferedByte(c))
            {
                if (hrIsSpace(c))
                {
                    if (c == '\n')
                        PutBackBufferedByte();
                    break;
                }
                continue;
            }
            int position = Tell();
            if (!ReadByte(c))
                break;
            if (hrIsSpace(c))
            {
                if (c == '\n')
                    Seek(position);
                break;
            }
        }
    }
    // Reached on every way out of the loop, so the result is terminated even when no word was
    // found, which gives an empty string.
    out[length] = '\0';
    return *this;
}

// Text output.

hrStream& hrTextOutputStream::Text(const char* text, int length)
{
    SerialiseData(const_cast<char*>(text), length);
    return *this;
}

hrStream& hrTextOutputStream::Integer(long value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion can't run
    // out of room. It writes no NUL, hence the length from the end pointer.
    char text[24];
    std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
    return Text(text, static_cast<int>(end.ptr - text));
}

hrStream& hrTextOutputStream::Integer(unsigned long value)
{
    char text[24];
    std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
    return Text(text, static_cast<int>(end.ptr - text));
}

hrStream& hrTextOutputStream::Serialise(float& value)
{
    char text[c_maxNumber];
    // Gives the shortest digits that identify the float: 0.1f is written as 0.1. Converting it to
    // double first would bring out the longer digits of its stored value.
    std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
    return Text(text, static_cast<int>(end.ptr - text));
}

hrStream& hrTextOutputStream::Serialise(double& value)
{
    char text[c_maxNumber];
    std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
    return Text(text, static_cast<int>(end.ptr - text));
}

hrStream& hrTextOutputStream::Serialise(bool& value)
{
    // The trailing space is the byte the bool reader consumes after the word, and the lengths 5
    // and 6 include it.
    return value ? Text("true ", 5) : Text("false ", 6);
}

// The string form writes no NUL, unlike the binary stream. The matching reader stops at
// whitespace, so "two words" would come back as "two".
hrStream& hrTextOutputStream::Serialise(void* data, int size, int)
{
    return Text(static_cast<const char*>(data),
                size > 0 ? size : static_cast<int>(std::strlen(static_cast<const char*>(data))));
}
