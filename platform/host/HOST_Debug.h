#pragma once
// Debug output of the console (what the program prints with printf) and program exit.

#include <cstddef>

namespace host
{

// Writes text to the debug output chosen by ORV_TRACE (stdout, stderr or a file). No allocation.
void DebugWrite(const char* text, size_t length);
void DebugWrite(const char* text);

// Sends debug output to a hook instead (tests); null restores the configured target.
using DebugHook = void (*)(const char* text, size_t length, void* context);
void SetDebugHook(DebugHook hook, void* context);

// Flushes the debug output.
void DebugFlush();

// Ends the program at once with the status: flushes output, runs no static destructors.
[[noreturn]] void ExitProgram(int status);

// Starts the ORV_WATCHDOG_S safety net when set: prints "HOST WATCHDOG" and exits 3.
void StartWatchdog();

// Reports a crash (a bad address, a bad instruction, a bad division) on standard error and in a trace file
// before the program dies of it: the signal, the activity and the call stack. The program still ends by the
// signal. Not installed under the address sanitizer, whose own report says more.
void ReportFatalSignals();

// What the program is doing, named in the watchdog's message (a string that outlives its use; null:
// nothing named). Set by the program's shell around each phase.
void SetWatchdogActivity(const char* activity);
// Writes "HOST WATCHDOG", and the activity when one is set, to standard error. Safe in a signal handler.
void WriteWatchdogMessage();

} // namespace host
