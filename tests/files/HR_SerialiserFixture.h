#pragma once
// Test support of the serialiser: binary streams written into and read from memory (reads from a
// block of exactly the data's size, so AddressSanitizer sees any overrun), text streams from files
// of the temporary host folder, and labelled text lines as the reader expects them.

#include "HR_TestFolder.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace hrTest
{

// The bytes given as numbers.
inline std::string Raw(std::initializer_list<int> bytes)
{
    std::string out;
    for (int byte : bytes)
        out += static_cast<char>(byte);
    return out;
}

// An int32 as its four little-endian bytes.
inline std::string Int32(int32_t value)
{
    std::string out(4, '\0');
    Put32(out, 0, static_cast<uint32_t>(value));
    return out;
}

// One text line: depth tabs, the label filled to the width (at least one space), the value.
inline std::string Line(int depth, const std::string& label, const std::string& value, size_t width = 16)
{
    size_t fill = label.size() < width ? width - label.size() : 1;
    return std::string(static_cast<size_t>(depth), '\t') + label + std::string(fill, ' ') + value + "\n";
}

// The bytes a binary serialiser writes through body.
template <typename Body>
std::string WriteBinaryBytes(Body body, int capacity = 8192)
{
    std::string buffer(static_cast<size_t>(capacity), '\0');
    hrBinaryMemoryOutputStream stream(buffer.data(), capacity);
    {
        hrSerialiser s(&stream);
        body(s);
        EXPECT_TRUE(s.Good());
    }
    buffer.resize(static_cast<size_t>(stream.Tell()));
    return buffer;
}

// Reads the bytes (from a block of exactly their size) through body; whether the stream stayed good.
template <typename Body>
bool ReadBinaryBytes(const std::string& bytes, Body body)
{
    char* block = static_cast<char*>(std::malloc(bytes.size() + 1));
    std::memcpy(block, bytes.data(), bytes.size());
    bool good = false;
    {
        hrBinaryMemoryInputStream stream(block, static_cast<int>(bytes.size()));
        hrSerialiser s(&stream);
        body(s);
        good = s.Good();
    }
    std::free(block);
    return good;
}

class SerialiserFolder : public Folder
{
protected:
    void TearDown() override
    {
        kswSetDamageIsFatal(true);
        Folder::TearDown();
    }

    template <typename Body>
    static std::string WriteBinary(Body body, int capacity = 8192)
    {
        return WriteBinaryBytes(body, capacity);
    }

    template <typename Body>
    static bool ReadBinary(const std::string& bytes, Body body)
    {
        return ReadBinaryBytes(bytes, body);
    }

    // Writes the text as host/name and reads it through body; whether the stream stayed good.
    template <typename Body>
    bool ReadText(const std::string& text, Body body, const char* name = "data.txt")
    {
        Write(std::string("host/") + name, text);
        hrTextFileInputStream stream(name);
        EXPECT_TRUE(stream.Good());
        hrSerialiser s(&stream);
        body(s);
        return s.Good();
    }
};

} // namespace hrTest
