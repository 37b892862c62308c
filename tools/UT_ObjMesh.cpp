/*
 * Parses OBJ text line by line into positions, texture points and a flat list of triangle corners.
 * Read cuts out each line and hands it to ReadLine, which acts on the first word; a face goes
 * through ReadCorner, which turns the file's indices into list indices. Indices are resolved
 * against what has been read so far, so a face can name only points from earlier lines. The first
 * bad line ends the reading and empties the mesh.
 */
#include "tools/UT_ObjMesh.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// The words of a line, split at blanks and tabs.
std::vector<std::string> Words(const char* line)
{
    std::vector<std::string> words;
    const char* p = line;
    while (*p != '\0')
    {
        while (*p == ' ' || *p == '\t')
            ++p;
        const char* start = p;
        while (*p != '\0' && *p != ' ' && *p != '\t')
            ++p;
        // Blanks at the end of the line leave p at start, and no empty word is stored; callers can
        // therefore look at a word's first character.
        if (p > start)
            words.emplace_back(start, static_cast<size_t>(p - start));
    }
    return words;
}

// The two faults are kept apart so that ReadLine can give each its own message.
enum class NumberFault
{
    None,
    NotANumber,
    TooLarge,
};

// A float of the text; a value that underflows to a subnormal or zero is taken, one beyond
// c_maxCoordinate is not.
NumberFault Number(const std::string& word, float& value)
{
    errno = 0;
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    // The whole word must be used up, so "1.5x" is refused. "nan" is refused here too, since it
    // would pass the size comparison below.
    if (end == word.c_str() || *end != '\0' || std::isnan(value))
        return NumberFault::NotANumber;
    // Text such as "1e39" comes back from strtof as infinity and ends here, as does the word
    // "inf".
    if (std::isinf(value) || std::fabs(value) > utObjMesh::c_maxCoordinate)
        return NumberFault::TooLarge;
    return NumberFault::None;
}

// An index from 1 (negative: back from the count) into a list of count entries; -1 when bad.
int Index(const std::string& word, size_t count)
{
    // Nine characters at most keep the value within a 32-bit long, so strtol cannot overflow.
    if (word.empty() || word.size() > 9)
        return -1;
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0')
        return -1;
    // With a count of 8, "1" gives 0 and "-1" gives 7, while "9" gives 8 and "-9" gives -1, both
    // out of range. "0" is refused by the value test below.
    long index = value > 0 ? value - 1 : static_cast<long>(count) + value;
    return value != 0 && index >= 0 && index < static_cast<long>(count) ? static_cast<int>(index) : -1;
}

kswString Message(int line, const char* what)
{
    char text[160];
    std::snprintf(text, sizeof(text), "OBJ line %d: %s", line, what);
    return kswString(text);
}

} // namespace

mlVector2D utObjMesh::TexturePoint(const Corner& corner) const
{
    // The -1 of a corner without a texture point must not reach the cast, which would make it a
    // huge index.
    return corner.m_texture >= 0 ? m_texturePoints[static_cast<size_t>(corner.m_texture)]
                                 : mlVector2D(0.0f, 0.0f);
}

bool utObjMesh::Read(const char* text, size_t bytes, kswString& error)
{
    m_positions.clear();
    m_texturePoints.clear();
    m_corners.clear();
    m_normalCount = 0;
    int lineNumber = 0;
    size_t at = 0;
    while (at < bytes)
    {
        ++lineNumber;
        size_t end = at;
        while (end < bytes && text[end] != '\n')
            ++end;
        size_t length = end - at;
        // The carriage return of a Windows line end goes before the length is tested, so it does
        // not count towards the limit.
        if (length > 0 && text[at + length - 1] == '\r')
            --length;
        kswString lineError;
        // The NUL test matters because ReadLine takes a C string: it would stop at the NUL and
        // silently pass over the rest of the line.
        if (length > c_maxLineBytes)
            lineError = "longer than 4096 bytes";
        else if (std::memchr(text + at, '\0', length) != nullptr)
            lineError = "holds a NUL byte";
        else
            ReadLine(std::string(text + at, length).c_str(), lineError);
        if (!lineError.empty())
        {
            error = Message(lineNumber, lineError.c_str());
            *this = utObjMesh();
            return false;
        }
        // Steps over the line break; after a last line without one this lands past bytes, which
        // ends the loop as well.
        at = end + 1;
    }
    if (m_corners.empty())
    {
        error = "OBJ: no faces";
        *this = utObjMesh();
        return false;
    }
    return true;
}

bool utObjMesh::ReadFile(const char* path, kswString& error)
{
    std::FILE* file = std::fopen(path, "rb");
    std::string text;
    if (file != nullptr)
    {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            text.append(buffer, n);
        // A read that breaks off midway is refused like a file that does not open, so a cut-off
        // text is never parsed as a whole mesh.
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (!failed)
            return Read(text.data(), text.size(), error);
    }
    error = kswString(path) + ": cannot be read";
    return false;
}

bool utObjMesh::ReadLine(const char* line, kswString& error)
{
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#')
        return true;
    const std::string& key = words[0];
    if (key == "v" || key == "vt")
    {
        const size_t count = key == "v" ? 3 : 2;
        // A fourth position value (w) or a third texture value is allowed and not used.
        if (words.size() < count + 1 || words.size() > count + 2)
        {
            error = key == "v" ? "a position takes three numbers" : "a texture point takes two numbers";
            return false;
        }
        // Four values are the most the word count above lets through. The unused last one is
        // parsed too, so a bad one still refuses the line.
        float values[4] = {};
        for (size_t i = 1; i < words.size(); ++i)
        {
            const NumberFault fault = Number(words[i], values[i - 1]);
            if (fault != NumberFault::None)
            {
                error = fault == NumberFault::NotANumber ? "not a number" : "a number beyond +-3e38";
                return false;
            }
        }
        // Tested before adding, so each list stops at 65535 entries and its highest index is
        // 65534.
        if ((key == "v" ? m_positions.size() : m_texturePoints.size()) >= static_cast<size_t>(c_maxVertices))
        {
            error = "too many vertices";
            return false;
        }
        if (key == "v")
            m_positions.emplace_back(values[0], values[1], values[2]);
        else
            m_texturePoints.emplace_back(values[0], values[1]);
        return true;
    }
    if (key == "f")
    {
        if (words.size() < 4)
        {
            error = "a face takes three corners or more";
            return false;
        }
        std::vector<Corner> corners(words.size() - 1);
        for (size_t i = 1; i < words.size(); ++i)
            if (!ReadCorner(words[i].c_str(), corners[i - 1], error))
                return false;
        // The fan shares the first corner: five corners 0 to 4 give (0,1,2), (0,2,3) and (0,3,4),
        // so n corners make n - 2 triangles in the face's own winding.
        for (size_t i = 2; i < corners.size(); ++i)
        {
            m_corners.push_back(corners[0]);
            m_corners.push_back(corners[i - 1]);
            m_corners.push_back(corners[i]);
        }
        return true;
    }
    if (key == "vn")
    {
        // Only the count is kept, for checking the normal index of later corners.
        ++m_normalCount;
        return true;
    }
    if (key == "o" || key == "g" || key == "s" || key == "usemtl" || key == "mtllib")
        return true;
    error = "unknown statement";
    return false;
}

bool utObjMesh::ReadCorner(const char* word, Corner& corner, kswString& error) const
{
    const std::string text(word);
    const size_t slash = text.find('/');
    corner.m_position = Index(text.substr(0, slash), m_positions.size());
    corner.m_texture = -1;
    if (corner.m_position < 0)
    {
        error = "a corner names no position";
        return false;
    }
    if (slash == std::string::npos)
        return true;
    const size_t second = text.find('/', slash + 1);
    const std::string texture =
        text.substr(slash + 1, second == std::string::npos ? std::string::npos : second - slash - 1);
    if (!texture.empty())
    {
        corner.m_texture = Index(texture, m_texturePoints.size());
        if (corner.m_texture < 0)
        {
            error = "a corner names no texture point";
            return false;
        }
    }
    else if (second == std::string::npos)
    {
        // "5/" ends up here, whereas "5//7" has a second slash and goes on without a texture
        // point.
        error = "a corner names no texture point";
        return false;
    }
    if (second == std::string::npos)
        return true;
    // The normal is not used, but it must be one of the "vn" lines read so far.
    if (Index(text.substr(second + 1), m_normalCount) < 0)
    {
        error = "a corner names no normal";
        return false;
    }
    return true;
}
