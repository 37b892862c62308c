/*
 * Sends formatted text to the host's debug output by two routes. The plain trace call is gated by
 * bit 0 of the trace mask and adds no tag; the performance warning is gated by the performance
 * mode alone and puts its channel's tag in front. Mask, mode and tag table are globals that take
 * effect from the next call.
 */
#include "support/KSW_Trace.h"

#include "support/KSW_Fatal.h"

#include "platform/host/HOST_Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

uint32_t g_kswTraceMask = 0xFFFFFFFF;
kswPerformanceMode g_kswPerformanceMode = kswPerformanceMode_NonRealTime;

// Indexed by mask bit number. Each tag is padded to exactly 10 characters plus a terminator,
// because the output code copies 10 bytes without measuring.
char g_kswTraceCategoryStringTable[32][11] = {
    "[?trace?] ", "[Spindle] ", "[Cantor]  ", "[Kelp]    ", "[Maths]   ", "[Physics] ", "[Wren]    ",
    "[Nubble]  ", "[Mottle]  ", "[Bresk]   ", "[Quokka]  ", "[KSW]     ", "[Tessel]  ", "[Perform] ",
    "[KSW-5]   ", "[KSW-6]   ", "[User-01] ", "[User-02] ", "[User-03] ", "[User-04] ", "[User-05] ",
    "[User-06] ", "[User-07] ", "[User-08] ", "[User-09] ", "[User-10] ", "[User-11] ", "[User-12] ",
    "[User-13] ", "[User-14] ", "[User-15] ", "[User-16] ",
};

namespace
{

// Bit 13, which selects the "[Perform] " tag.
constexpr uint32_t c_performanceMask = 0x2000;

void kswTraceOutputWithMask(uint32_t mask, const char* format, va_list arguments)
{
    char line[512];
    int length = 0;
    int category = GetMaskCategoryIndex(mask);
    if (category < 32)
    {
        std::memcpy(line, g_kswTraceCategoryStringTable[category], 10);
        length = 10;
    }
    int text = std::vsnprintf(line + length, sizeof(line) - static_cast<size_t>(length), format, arguments);
    // Empty text or a formatting error prints nothing, not even the tag.
    if (text <= 0)
        return;
    line[sizeof(line) - 1] = '\0';
    kswPlatformOutputDebugString(line);
}

} // namespace

void kswPlatformOutputDebugString(const char* text)
{
    host::DebugWrite(text);
}

uint32_t kswGetTraceMask()
{
    return g_kswTraceMask;
}

void kswSetTraceMask(uint32_t mask)
{
    g_kswTraceMask = mask;
}

void kswTraceOutput(const char* format, ...)
{
    if ((g_kswTraceMask & 1) == 0)
        return;
    va_list arguments;
    va_start(arguments, format);
    kswPlatformOutputDebugString(kswInternal::FormatDebugStringVarArg(format, arguments));
    va_end(arguments);
}

int GetMaskCategoryIndex(uint32_t mask)
{
    // __builtin_ctz is undefined for 0, hence the separate case. A mask of 0x30000 gives 16.
    return mask == 0 ? 0 : __builtin_ctz(mask);
}

void kswSetTraceMaskName(uint32_t mask, const char* name)
{
    int category = GetMaskCategoryIndex(mask);
    if (category < 16 || category >= 32)
        return;
    char* tag = g_kswTraceCategoryStringTable[category];
    std::memset(tag, ' ', 10);
    size_t length = std::strlen(name);
    // The name is used as given, without added brackets: "AI" becomes "AI" and eight spaces, and a
    // longer name is cut at 10 characters.
    std::memcpy(tag, name, length < 10 ? length : 10);
    tag[10] = '\0';
}

kswPerformanceMode kswPerformanceManagerGetMode()
{
    return g_kswPerformanceMode;
}

void kswPerformanceManagerSetMode(kswPerformanceMode mode)
{
    g_kswPerformanceMode = mode;
}

void kswPerformanceManagerWarning(const char* format, ...)
{
    if (g_kswPerformanceMode != kswPerformanceMode_RealTime)
        return;
    va_list arguments;
    va_start(arguments, format);
    kswTraceOutputWithMask(c_performanceMask, format, arguments);
    va_end(arguments);
}
