#pragma once
// Fatal errors: every unrecoverable condition is formatted and streamed into the fatal-error
// stream, which prints the framed report, turns the border red, shows the message on screen when a
// display callback is set and ends the program with status 1. No heap memory is used.

#include <cstdarg>
#include <cstdint>

namespace kswInternal
{

// Formats printf-style into the shared 4,096-byte buffer and returns it; valid until the next call.
const char* FormatDebugString(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* FormatDebugStringVarArg(const char* format, va_list arguments);

class FatalErrorStream
{
public:
    // Copies the message (cut at 4,095 characters) and raises the fatal error. Never returns.
    [[noreturn]] void operator<<(const char* message);

    static FatalErrorStream s_instance;
};

} // namespace kswInternal

// Prints the report and ends the program. Never returns.
[[noreturn]] void kswFatalError(const char* message);

// Stores the function that shows a fatal error on screen (replaces an earlier one).
void kswDisplayFatalErrorSetCallback(void (*callback)(const char* message));

// Writes the fatal border colour to the GS border register.
void kswInternal_SetBorderColorToFatalError();

// Prints "kswInternal_ExitApplication()" and ends the program with status 1.
[[noreturn]] void kswInternal_ExitApplication();

// The damage policy of every reader of outside data (zip archives, serialised files, data
// dictionaries and databases, image files): damage a reader cannot go past (a bad signature or magic,
// an unknown format or method, broken structure) is a fatal error. Tools that read untrusted data,
// the fuzz targets, switch it off once at start; the readers then report that damage as a failure
// (a bad stream, a closed archive, an invalid reader, false) and go on.
void kswSetDamageIsFatal(bool fatal);
// True (the default) while damaged outside data is a fatal error.
bool kswDamageIsFatal();
// Where a reader goes on without a file that is missing, unreadable or damaged (the file is optional
// or its damage is not fatal), one line on the debug output names it and what was done instead:
// "<reader>: <kind> "<path>" <fault>, <instead>". Silent while damage is not fatal (fuzz targets).
void kswReportFileFallback(const char* reader, const char* kind, const char* path, const char* fault,
                           const char* instead);

extern bool g_kswIsHandlingFatalError;
extern bool g_kswDisplayFatalError;
extern void (*g_DisplayFatalErrorCallback)(const char* message);
extern uint32_t g_kswFatalErrorBorderColor;

// Raises a fatal error with a printf-style message.
#define KSW_FATAL(...)                                                                                       \
    (kswInternal::FatalErrorStream::s_instance << kswInternal::FormatDebugString(__VA_ARGS__))
