/*
 * Turns comma-separated keyword lists into the 32-bit trace mask, whose high half holds the
 * sixteen game categories and whose low half the library ones. shSetupTraceMask passes each list
 * to KeywordBits, which calls shGetBitmask token by token and ors the results. A category's
 * position in the name table fixes both its tag and its bit, so reordering the table changes the
 * masks.
 */
#include "shell/SH_TraceMask.h"

#include "support/KSW_Trace.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

const char* const g_customTraceMaskNames[16] = {
    "UI",          "AI",        "GFX",  "Shell",  "Physics", "Meta", "Sound",  "ModelArchive",
    "LoadProfile", "Animation", "Core", "Weapon", "Input",   "Lang", "Script", "Timing",
};

namespace
{

constexpr int c_maxToken = 79;

struct LibraryKeyword
{
    const char* name;
    uint32_t bits;
};

// NONE matches but adds no bits; it does not cancel other words in the same list.
const LibraryKeyword c_libraryKeywords[] = {
    {"TRACE", 0x0001},    {"SPINDLE", 0x0002},     {"CANTOR", 0x0004},      {"KELP", 0x0008},
    {"MATHS", 0x0010},    {"KSW_PHYSICS", 0x0020}, {"WREN", 0x0040},        {"NUBBLE", 0x0080},
    {"MOTTLE", 0x0100},   {"BRESK", 0x0200},       {"QUOKKA", 0x0400},      {"KSW", 0x0800},
    {"TESSEL", 0x1000},   {"PERFORM", 0x2000},     {"PERFORMANCE", 0x2000}, {"ALL", 0x0000FFFF},
    {"NONE", 0x00000000},
};

bool IsSpace(char c)
{
    // The cast matters: isspace is undefined for negative char values.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

uint32_t KeywordBits(const char* keywords, uint32_t half)
{
    uint32_t bits = 0;
    const char* cursor = keywords;
    // Runs once even for an empty list, which yields 0 and so clears its half, while a null list
    // leaves the half alone.
    do
    {
        uint32_t mask = 0;
        if (shGetBitmask(cursor, mask))
            bits |= mask;
    } while (*cursor != '\0');
    // Words of the other half are dropped here, so "orv_all" in the library list contributes
    // nothing.
    return bits & half;
}

} // namespace

void shAssignTraceMaskNames()
{
    for (int i = 0; i < 16; ++i)
    {
        char tag[32];
        std::snprintf(tag, sizeof(tag), "[ %s ] ", g_customTraceMaskNames[i]);
        kswSetTraceMaskName(0x10000u << i, tag);
    }
}

void shSetupTraceMask(const char* gameKeywords, const char* libraryKeywords)
{
    if (gameKeywords != nullptr)
        kswSetTraceMask(KeywordBits(gameKeywords, 0xFFFF0000u) | (kswGetTraceMask() & 0x0000FFFFu));
    if (libraryKeywords != nullptr)
        kswSetTraceMask(KeywordBits(libraryKeywords, 0x0000FFFFu) | (kswGetTraceMask() & 0xFFFF0000u));
}

bool shGetBitmask(const char*& cursor, uint32_t& mask)
{
    const char* comma = std::strchr(cursor, ',');
    const char* start = cursor;
    const char* end = nullptr;
    if (comma != nullptr)
    {
        end = comma;
    }
    else
    {
        while (IsSpace(*start))
            ++start;
        end = start;
        while (*end != '\0' && !IsSpace(*end))
            ++end;
    }
    // Moved before any test can fail, so a rejected token is still passed over and the loop in
    // KeywordBits ends. For "AI,GFX" the first call gives 0x20000 and stops at the G, the second
    // gives 0x40000 and stops at the NUL.
    cursor = comma != nullptr ? comma + 1 : cursor + std::strlen(cursor);

    size_t length = static_cast<size_t>(end - start);
    if (length == 0 || length > static_cast<size_t>(c_maxToken))
        return false;
    char token[c_maxToken + 1];
    std::memcpy(token, start, length);
    token[length] = '\0';

    if (strcasecmp(token, "orv_all") == 0)
    {
        mask = 0xFFFF0000u;
        return true;
    }
    for (int i = 0; i < 16; ++i)
    {
        if (strcasecmp(token, g_customTraceMaskNames[i]) == 0)
        {
            mask = 0x10000u << i;
            return true;
        }
    }
    for (const LibraryKeyword& keyword : c_libraryKeywords)
    {
        if (strcasecmp(token, keyword.name) == 0)
        {
            mask = keyword.bits;
            return true;
        }
    }
    return false;
}
