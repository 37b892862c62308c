#pragma once
// Trace output: a 32-bit mask of channels, the channel tags, the plain trace call and the
// performance warnings of real-time periods.

#include <cstdint>

enum kswPerformanceMode
{
    kswPerformanceMode_RealTime = 0,
    kswPerformanceMode_NonRealTime = 1,
};

extern uint32_t g_kswTraceMask;
extern char g_kswTraceCategoryStringTable[32][11];
extern kswPerformanceMode g_kswPerformanceMode;

// Prints the text unchanged to the debug output; adds no newline.
void kswPlatformOutputDebugString(const char* text);

uint32_t kswGetTraceMask();
void kswSetTraceMask(uint32_t mask);

// Prints the formatted text without a tag when bit 0 of the trace mask is set.
void kswTraceOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Renames the tag of a game channel (mask bits 16 to 31); other channels keep theirs.
void kswSetTraceMaskName(uint32_t mask, const char* name);

// Number of the lowest set bit of the mask; 0 for a mask of 0.
int GetMaskCategoryIndex(uint32_t mask);

kswPerformanceMode kswPerformanceManagerGetMode();
void kswPerformanceManagerSetMode(kswPerformanceMode mode);

// Prints a "[Perform] " line during real-time periods; silent otherwise.
void kswPerformanceManagerWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
