#pragma once
// The lexical rules of cut-scene script text, shared by every reader of scripts: white space is the
// standard library's class (blank, tab, newline, vertical tab, form feed, carriage return), a comment
// runs from "//" to the end of its line, and a line is cut into words at single separators. Also how
// numbers, vectors, quaternions, flags and strings pass through a serialiser.

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class hrSerialiser;
class mlQuaternion;
class mlVector3D;

// Deletes every element, nulls it and empties the vector; its storage stays.
template <typename T>
void kswClearContainerOfPointers(std::vector<T*>& container)
{
    for (T*& element : container)
    {
        delete element;
        element = nullptr;
    }
    container.clear();
}

// Words of a line, owned by the caller (freed with kswClearContainerOfPointers).
using ovCutSceneWords = std::vector<kswString*>;

class ovCutSceneRoutines
{
public:
    // Removes each "//" up to, not including, the next newline (or to the end of the text).
    static void StripComments(kswString& text);
    // Every run of white space becomes one character: a newline when the run holds one, else the
    // run's first character.
    static void SimplifyWhiteSpace(kswString& text);
    // True when every character is white space, and for the empty text.
    static bool JustWhiteSpace(const kswString& text);
    // The text becomes the rest of the line that starts at position (empty past the end).
    static void GetLine(kswString& text, size_t position);
    static void RemoveCharacter(kswString& text, char c);
    // Cuts the text at each separator (white space when separator is null) into new strings, at most
    // maximum of them (0: no limit), and returns their number. The vector is emptied first, not
    // freed. Two separators in a row give an empty word; one at the very end gives none.
    static int Split(ovCutSceneWords& words, const kswString& text, int maximum = 0,
                     const char* separator = nullptr);
    // As above, each piece through atof.
    static int Split(std::vector<float>& numbers, const kswString& text, int maximum = 0,
                     const char* separator = nullptr);
    // True when part occurs anywhere in text.
    static bool IsSubstring(const kswString& text, const kswString& part);
    // Appends the position of each occurrence of word that stands alone: at the start or after white
    // space, and followed by white space (the end of the text does not count).
    static void GetSubstringOccurances(const kswString& text, const kswString& word,
                                       std::vector<size_t>& positions);
    // Bit i set when character i is '1'; only the first 32 characters count.
    static int32_t SetBitField(const kswString& text);
    // True exactly for "true".
    static void SetBool(const char* text, bool& value);
    static void SetFloat(const char* text, float& value);
    static void SetVector(const char* x, const char* y, const char* z, mlVector3D& value);
    // The four components scalar part first.
    static void SetQuaternion(const char* w, const char* x, const char* y, const char* z, mlQuaternion& value);
    // The double as a float, kept within the float range (NaN stays NaN).
    static float ToFloat(double value);
    // Frees the old character string and makes a copy of the text; a null text gives null.
    static void SetString(const kswString& text, char*& target);
    static void SetString(const char* text, char*& target);

    // The value through the serialiser, then its comment. In text writing a blank follows each value
    // so that values read back apart; comments are not written.
    static void SerialiseInt(hrSerialiser& s, int32_t& value, const char* comment);
    static void SerialiseFloat(hrSerialiser& s, float& value, const char* comment);
    static void SerialiseBool(hrSerialiser& s, bool& value, const char* comment);
    // x, y, z; in brackets "( ... )" when writing text with brackets set.
    static void SerialiseVector(hrSerialiser& s, mlVector3D& value, const char* comment, bool brackets);
    // The four components scalar part first, as SerialiseVector.
    static void SerialiseQuaternion(hrSerialiser& s, mlQuaternion& value, const char* comment, bool brackets);
    // Writes the text as one word (writing only).
    static void SerialiseOutCharP(hrSerialiser& s, const char* text, const char* comment);
    // One word, read or written.
    static void SerialiseWord(hrSerialiser& s, kswString& word, const char* comment);
    // One word into a new character string, or the string written as a word.
    static void SerialiseCharP(hrSerialiser& s, char*& text, const char* comment);
};
