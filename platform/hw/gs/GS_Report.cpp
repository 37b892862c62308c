/*
 * Formats each problem into a fixed buffer, counts it and echoes it unless quiet; reading,
 * clearing or changing quiet runs the fence first, so late reports are included.
 */
#include "platform/hw/gs/GS_Report.h"

#include "platform/host/HOST_Debug.h"

#include <cstdarg>
#include <cstdio>

namespace
{

char s_last[256] = {};
uint32_t s_count = 0;
bool s_quiet = false;
void (*s_fence)() = nullptr;

void Fence()
{
    if (s_fence != nullptr)
        s_fence();
}

} // namespace

void gsReport(const char* format, ...)
{
    static constexpr char c_prefix[] = "GRAPHICS: ";
    // Formatted apart from s_last, since an argument may point into it; text past 255 characters
    // is cut.
    char text[sizeof(s_last)];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    std::snprintf(s_last, sizeof(s_last), "%s", text);
    ++s_count;
    if (!s_quiet)
    {
        host::DebugWrite(c_prefix, sizeof(c_prefix) - 1);
        host::DebugWrite(text);
        host::DebugWrite("\n", 1);
    }
}

void gsSetReportFence(void (*drain)())
{
    s_fence = drain;
}

uint32_t gsReportCount()
{
    Fence();
    return s_count;
}

const char* gsLastReport()
{
    Fence();
    return s_last;
}

void gsClearReports()
{
    Fence();
    s_count = 0;
    s_last[0] = '\0';
}

void gsSetReportsQuiet(bool quiet)
{
    // Reports the fence waits for still follow the old setting.
    Fence();
    s_quiet = quiet;
}
