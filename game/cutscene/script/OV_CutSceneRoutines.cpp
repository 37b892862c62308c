/*
 * Supplies the text and streaming helpers that the cut-scene script classes share. One group edits
 * script text in place, cuts it into lines and pieces, and turns pieces into flags, bit masks,
 * floats and vectors; parsed floats pass through ToFloat. The other group moves values through an
 * hrSerialiser, where the same call reads or writes depending on the stream, except for
 * SerialiseOutCharP, which only writes. The functions keep no state between calls.
 */
#include "game/cutscene/script/OV_CutSceneRoutines.h"

#include "files/HR_Serialiser.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{

bool IsScriptSpace(char c)
{
    // The cast matters: isspace is undefined for negative values, which a plain char above 127 can
    // be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Where the piece starting at start ends: the next separator or the end of the text.
size_t PieceEnd(const kswString& text, size_t start, const char* separator)
{
    // A null separator means any whitespace; otherwise only the first character of the string
    // counts.
    size_t end = start;
    while (end < text.size() && (separator == nullptr ? !IsScriptSpace(text[end]) : text[end] != *separator))
        ++end;
    return end;
}

// Calls store for each piece; the split rules of both forms.
template <typename Store>
int SplitPieces(const kswString& text, int maximum, const char* separator, Store store)
{
    int count = 0;
    size_t start = 0;
    // A maximum of 0 means no limit; otherwise text after the last allowed piece is dropped.
    // Neighbouring separators give empty pieces: "a,,b" split at "," is "a", "" and "b". Empty
    // text still gives one empty piece.
    while (maximum == 0 || count < maximum)
    {
        const size_t end = PieceEnd(text, start, separator);
        store(text.substr(start, end - start));
        ++count;
        // A single separator at the very end adds no empty piece, so "a,b," gives two pieces.
        if (end >= text.size() || end + 1 == text.size())
            break;
        start = end + 1;
    }
    return count;
}

// A blank after a value written as text, so that the next value reads apart.
void SeparateValue(hrSerialiser& s)
{
    if ((!s.Input() && !s.Binary()))
        s.TextFormatting(" ");
}

void CommentAfter(hrSerialiser& s, const char* comment)
{
    // On input the call is made even without a comment text; on output a null comment writes
    // nothing.
    if (s.Input() || comment != nullptr)
        s.Comment(comment);
}

void SerialiseFloats(hrSerialiser& s, float* const* values, int count, const char* comment, bool brackets)
{
    // Brackets appear only in text output. Reading does not consume them here.
    const bool bracketed = brackets && (!s.Input() && !s.Binary());
    if (bracketed)
        s.TextFormatting("( ");
    for (int i = 0; i < count; ++i)
    {
        s.Serialise(*values[i]);
        SeparateValue(s);
    }
    if (bracketed)
        s.TextFormatting(") ");
    CommentAfter(s, comment);
}

} // namespace

void ovCutSceneRoutines::StripComments(kswString& text)
{
    size_t position = text.find("//");
    while (position != kswString::npos)
    {
        const size_t end = text.find('\n', position);
        // The newline is kept so that the next line does not join this one. The search can go on
        // from the same position, because the text behind the comment has moved up to it.
        text.erase(position, end == kswString::npos ? kswString::npos : end - position);
        position = text.find("//", position);
    }
}

void ovCutSceneRoutines::SimplifyWhiteSpace(kswString& text)
{
    kswString out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        if (!IsScriptSpace(text[i]))
        {
            out += text[i++];
            continue;
        }
        const char first = text[i];
        // A run of whitespace shrinks to one character: a newline if the run holds one, so that
        // statements stay on separate lines, else the run's first character. "a \n b" becomes
        // "a\nb". Leading and trailing runs shrink too but do not vanish.
        bool newline = false;
        for (; i < text.size() && IsScriptSpace(text[i]); ++i)
            newline = newline || text[i] == '\n';
        out += newline ? '\n' : first;
    }
    text.swap(out);
}

bool ovCutSceneRoutines::JustWhiteSpace(const kswString& text)
{
    for (char c : text)
        if (!IsScriptSpace(c))
            return false;
    return true;
}

void ovCutSceneRoutines::GetLine(kswString& text, size_t position)
{
    // A position past the end leaves the text empty.
    text.erase(0, position);
    const size_t end = text.find('\n');
    if (end != kswString::npos)
        text.erase(end);
}

void ovCutSceneRoutines::RemoveCharacter(kswString& text, char c)
{
    size_t kept = 0;
    // Compacts in place: the write index never passes the character being read.
    for (char each : text)
        if (each != c)
            text[kept++] = each;
    text.resize(kept);
}

int ovCutSceneRoutines::Split(ovCutSceneWords& words, const kswString& text, int maximum, const char* separator)
{
    words.clear();
    // The pieces are allocated with new and belong to the caller, who frees them with
    // kswClearContainerOfPointers.
    return SplitPieces(text, maximum, separator, [&words](kswString&& piece) { words.push_back(new kswString(piece)); });
}

int ovCutSceneRoutines::Split(std::vector<float>& numbers, const kswString& text, int maximum, const char* separator)
{
    numbers.clear();
    return SplitPieces(text, maximum, separator, [&numbers](kswString&& piece) {
        // A piece that is no number, an empty one included, counts as 0, so "1,,2" split at ","
        // gives 1, 0, 2.
        numbers.push_back(ToFloat(std::atof(piece.c_str())));
    });
}

bool ovCutSceneRoutines::IsSubstring(const kswString& text, const kswString& part)
{
    return text.find(part) != kswString::npos;
}

void ovCutSceneRoutines::GetSubstringOccurances(const kswString& text, const kswString& word,
                                                std::vector<size_t>& positions)
{
    // An empty word would match at every position.
    if (word.empty())
        return;
    for (size_t p = text.find(word); p != kswString::npos; p = text.find(word, p + 1))
    {
        const size_t after = p + word.size();
        // Counts whole words only, and whitespace must follow. Looking for "actor" in "actor
        // a\nactors b\nactor c" finds 0 and 17 but not 8. Results are appended to what positions
        // already holds.
        if ((p == 0 || IsScriptSpace(text[p - 1])) && after < text.size() && IsScriptSpace(text[after]))
            positions.push_back(p);
    }
}

int32_t ovCutSceneRoutines::SetBitField(const kswString& text)
{
    uint32_t bits = 0;
    // The leftmost character is bit 0, so "011" gives 6. Characters other than '1' leave their bit
    // clear, and those after the 32nd are ignored.
    for (size_t i = 0; i < text.size() && i < 32; ++i)
        if (text[i] == '1')
            bits |= 1u << i;
    return static_cast<int32_t>(bits);
}

void ovCutSceneRoutines::SetBool(const char* text, bool& value)
{
    // Only the exact text "true" sets the flag; "TRUE", "1" and null all give false.
    value = text != nullptr && std::strcmp(text, "true") == 0;
}

void ovCutSceneRoutines::SetFloat(const char* text, float& value)
{
    value = ToFloat(std::atof(text));
}

void ovCutSceneRoutines::SetVector(const char* x, const char* y, const char* z, mlVector3D& value)
{
    value = mlVector3D(ToFloat(std::atof(x)), ToFloat(std::atof(y)), ToFloat(std::atof(z)));
}

void ovCutSceneRoutines::SetQuaternion(const char* w, const char* x, const char* y, const char* z, mlQuaternion& value)
{
    value = mlQuaternion(ToFloat(std::atof(w)), ToFloat(std::atof(x)), ToFloat(std::atof(y)), ToFloat(std::atof(z)));
}

float ovCutSceneRoutines::ToFloat(double value)
{
    // Converting a double beyond float's range is undefined, so such values are clamped first:
    // 1e300 becomes the largest float, and infinity does too. NaN fails both comparisons and
    // passes through.
    constexpr double c_largest = std::numeric_limits<float>::max();
    if (value > c_largest)
        return std::numeric_limits<float>::max();
    if (value < -c_largest)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

void ovCutSceneRoutines::SetString(const kswString& text, char*& target)
{
    // The target must be null or come from new[], because the old buffer is released here.
    delete[] target;
    target = new char[text.size() + 1];
    std::memcpy(target, text.c_str(), text.size() + 1);
}

void ovCutSceneRoutines::SetString(const char* text, char*& target)
{
    if (text == nullptr)
    {
        delete[] target;
        target = nullptr;
        return;
    }
    SetString(kswString(text), target);
}

void ovCutSceneRoutines::SerialiseInt(hrSerialiser& s, int32_t& value, const char* comment)
{
    int number = value;
    s.Serialise(number);
    value = number;
    SeparateValue(s);
    CommentAfter(s, comment);
}

void ovCutSceneRoutines::SerialiseFloat(hrSerialiser& s, float& value, const char* comment)
{
    s.Serialise(value);
    SeparateValue(s);
    CommentAfter(s, comment);
}

void ovCutSceneRoutines::SerialiseBool(hrSerialiser& s, bool& value, const char* comment)
{
    s.Serialise(value);
    SeparateValue(s);
    CommentAfter(s, comment);
}

void ovCutSceneRoutines::SerialiseVector(hrSerialiser& s, mlVector3D& value, const char* comment, bool brackets)
{
    float* const values[] = {&value.x, &value.y, &value.z};
    SerialiseFloats(s, values, 3, comment, brackets);
}

void ovCutSceneRoutines::SerialiseQuaternion(hrSerialiser& s, mlQuaternion& value, const char* comment, bool brackets)
{
    // The order w, x, y, z matches SetQuaternion and fixes the stream layout; changing it would
    // misread existing data.
    float* const values[] = {&value.w, &value.x, &value.y, &value.z};
    SerialiseFloats(s, values, 4, comment, brackets);
}

void ovCutSceneRoutines::SerialiseOutCharP(hrSerialiser& s, const char* text, const char* comment)
{
    if (s.Input())
        return;
    // A null pointer still writes a word, so the number of values in the stream stays the same.
    kswString word(text != nullptr ? text : "");
    s.Word(word);
    SeparateValue(s);
    if (comment != nullptr)
        s.Comment(comment);
}

void ovCutSceneRoutines::SerialiseWord(hrSerialiser& s, kswString& word, const char* comment)
{
    s.Word(word);
    SeparateValue(s);
    CommentAfter(s, comment);
}

void ovCutSceneRoutines::SerialiseCharP(hrSerialiser& s, char*& text, const char* comment)
{
    if (!s.Input())
    {
        SerialiseOutCharP(s, text, comment);
        return;
    }
    kswString word;
    s.Word(word);
    // Replaces the caller's buffer, which SetString frees, so copies of the old pointer are no
    // longer valid after reading.
    SetString(word, text);
    s.Comment(comment);
}
