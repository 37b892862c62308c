#include "files/HR_Stream.h"

#include <bit>
#include <cstdlib>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "streams keep values in the console's byte order");
static_assert(sizeof(long) == 8 && sizeof(double) == 8 && sizeof(float) == 4, "stream value sizes");

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Moves bytes and tells whether they all moved, whatever state the stream was in before; a stream
// that was bad stays bad.
bool Transfer(hrStream& stream, void* data, int bytes)
{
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
    unsigned char byte = value ? 1 : 0;
    SerialiseData(&byte, 1);
    value = byte != 0;
    return *this;
}

hrStream& hrBinaryInputStream::Serialise(void* data, int size, int capacity)
{
    if (size > 0)
    {
        SerialiseData(data, size);
        return *this;
    }
    char* out = static_cast<char*>(data);
    for (int n = 0;; ++n)
    {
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

bool hrTextInputStream::SkipSpace(char& c)
{
    do
    {
        if (!ReadByte(c))
            return false;
    } while (IsSpace(c));
    return true;
}

bool hrTextInputStream::ReadNumber(char (&token)[c_maxNumberLength + 1])
{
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
            if (IsSpace(c))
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
        if (IsSpace(c))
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
    return ReadNumber(token) ? std::strtol(token, nullptr, 0) : 0;
}

unsigned long hrTextInputStream::ReadUnsigned()
{
    char token[c_maxNumberLength + 1];
    return ReadNumber(token) ? std::strtoul(token, nullptr, 0) : 0;
}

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
    char token[c_maxNumberLength + 1];
    value = ReadNumber(token) ? static_cast<float>(std::atof(token)) : 0.0f;
    return *this;
}

hrStream& hrTextInputStream::Serialise(double& value)
{
    char token[c_maxNumberLength + 1];
    value = ReadNumber(token) ? std::atof(token) : 0.0;
    return *this;
}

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
        if (!ReadByte(c) || IsSpace(c))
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

hrStream& hrTextInputStream::Serialise(void* data, int size, int capacity)
{
    if (size > 0)
    {
        SerialiseData(data, size);
        return *this;
    }
    char* out = static_cast<char*>(data);
    if (capacity == 0)
    {
        SetGood(false);
        return *this;
    }
    int length = 0;
    char c = 0;
    if (SkipSpace(c))
    {
        for (;;)
        {
            if (capacity != c_unbounded && length + 1 >= capacity)
            {
                SetGood(false);
                break;
            }
            out[length++] = c;
            if (TakeBufferedByte(c))
            {
                if (IsSpace(c))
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
            if (IsSpace(c))
            {
                if (c == '\n')
                    Seek(position);
                break;
            }
        }
    }
    out[length] = '\0';
    return *this;
}
