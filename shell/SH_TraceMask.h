#pragma once
// The sixteen game trace channels (mask bits 16 to 31) and the set-up of the trace mask from the
// comma-separated channel keywords of the configuration.

#include <cstdint>

// Entry i names trace mask bit 16 + i.
extern const char* const g_customTraceMaskNames[16];

// Gives every game channel its tag "[ name ] ".
void shAssignTraceMaskNames();

// Sets the game half (bits 16 to 31) from the game keywords and the library half (bits 0 to 15)
// from the library keywords; each text changes only its own half, an empty text clears it and a
// null text leaves it unchanged. Unknown keywords are ignored.
void shSetupTraceMask(const char* gameKeywords, const char* libraryKeywords);

// Reads the next keyword, moves the cursor past it and its comma and stores the keyword's bits
// (without case: "orv_all", the game channels, then the library keywords). False, with the mask
// untouched, for an unknown, empty or over-long (80 characters or more) keyword.
bool shGetBitmask(const char*& cursor, uint32_t& mask);
