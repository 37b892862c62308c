/*
 * Sends debug text to a hook, to standard output or error, or to an appended trace file, and ends
 * the program on request, on a timeout or after a crash. DebugWrite asks TargetDescriptor for the
 * output at each call, and moves to standard error for good once another output fails. The crash
 * handler shares the trace file's descriptor and repeats its report there. Both signal handlers
 * read one atomic activity pointer and write with raw calls, past the stdio buffers.
 */
#include "platform/host/HOST_Debug.h"

#include "platform/host/HOST_Settings.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace host
{
namespace
{

DebugHook s_hook = nullptr;
void* s_hookContext = nullptr;
// Stays open between writes; -1 while no trace file is open, which the crash handler and
// DebugFlush test for.
int s_fileDescriptor = -1;
bool s_fileTried = false;
char s_openedFile[hostSettings::c_pathBytes] = {}; // the trace file last opened (or tried)
bool s_failed = false;                             // the chosen output failed: standard error from now on

// Says once why debug output goes to standard error instead.
void ReportFallback(const char* what, int error)
{
    char text[hostSettings::c_pathBytes + 160];
    const int length =
        std::snprintf(text, sizeof(text), "host: %s (%s); debug output goes to standard error\n", what,
                      std::strerror(error));
    // snprintf returns the length the full text would have had, so the count is capped at what the
    // buffer holds without its terminating null.
    if (length > 0)
        (void)!write(2, text, std::min(static_cast<size_t>(length), sizeof(text) - 1));
}

int TargetDescriptor()
{
    const hostSettings& settings = hostSettings::Current();
    if (s_failed)
        return 2;
    switch (settings.trace)
    {
    case hostTraceTarget::Stderr:
        return 2;
    case hostTraceTarget::File:
        // One attempt for each file name: a failed open is not repeated until the settings name
        // another file, so the fallback is reported once and not at every write.
        if (!s_fileTried || std::strcmp(s_openedFile, settings.traceFile) != 0)
        {
            s_fileTried = true;
            if (s_fileDescriptor >= 0)
                close(s_fileDescriptor);
            std::memcpy(s_openedFile, settings.traceFile, sizeof(s_openedFile));
            s_fileDescriptor = open(settings.traceFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (s_fileDescriptor < 0)
            {
                const int error = errno;
                char what[hostSettings::c_pathBytes + 40];
                std::snprintf(what, sizeof(what), "cannot open ORV_TRACE \"%s\"", settings.traceFile);
                ReportFallback(what, error);
            }
        }
        return s_fileDescriptor >= 0 ? s_fileDescriptor : 2;
    case hostTraceTarget::Stdout:
    default:
        return 1;
    }
}

// Atomic so that a handler interrupting SetWatchdogActivity sees either the old pointer or the new
// one, never a mixture.
std::atomic<const char*> s_activity{nullptr};

void OnWatchdog(int)
{
    WriteWatchdogMessage();
    // _exit skips the stdio flush and the exit handlers, which may not run inside a signal
    // handler.
    _exit(3);
}

void WriteAll(int fd, const char* text)
{
    (void)!write(fd, text, std::strlen(text));
}

void OnFatalSignal(int signal)
{
    // Called from a signal handler: write(2) and backtrace_symbols_fd only.
    const char* name = signal == SIGSEGV  ? "SIGSEGV (bad memory access)"
                       : signal == SIGBUS ? "SIGBUS (bad memory access)"
                       : signal == SIGFPE ? "SIGFPE (arithmetic fault)"
                                          : "SIGILL (illegal instruction)";
    void* frames[64];
    const int count = backtrace(frames, 64);
    const int trace = s_fileDescriptor;
    for (int fd : {2, trace})
    {
        if (fd < 0)
            continue;
        WriteAll(fd, "HOST FATAL SIGNAL: ");
        WriteAll(fd, name);
        if (const char* activity = s_activity.load(std::memory_order_relaxed))
        {
            WriteAll(fd, " while in ");
            WriteAll(fd, activity);
        }
        WriteAll(fd, "\n");
        backtrace_symbols_fd(frames, count, fd);
    }
    // The handler was reset on entry: the signal raised again ends the program as it would have.
    raise(signal);
}

} // namespace

void DebugWrite(const char* text, size_t length)
{
    if (s_hook != nullptr)
    {
        s_hook(text, length, s_hookContext);
        return;
    }
    // Text the program has printed through stdio is flushed before this write, which bypasses that
    // buffer; otherwise the two could appear in the wrong order on standard output.
    int fd = TargetDescriptor();
    // Unbuffered: the fatal path must not depend on a stdio buffer surviving.
    std::fflush(fd == 1 ? stdout : stderr);
    // write may take only a part: when it takes 60 of 100 bytes, the loop goes on with the last
    // 40.
    while (length > 0)
    {
        ssize_t written = write(fd, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A full disc or a closed output must not swallow what follows (a fatal report above all).
            if (fd == 2)
                return;
            ReportFallback("debug output cannot be written", written < 0 ? errno : ENOSPC);
            // Only the unwritten rest of this text moves to descriptor 2; later calls get 2 from
            // TargetDescriptor directly.
            s_failed = true;
            fd = 2;
            continue;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void DebugWrite(const char* text)
{
    DebugWrite(text, std::strlen(text));
}

void SetDebugHook(DebugHook hook, void* context)
{
    s_hook = hook;
    s_hookContext = context;
}

void DebugFlush()
{
    std::fflush(stdout);
    std::fflush(stderr);
    if (s_fileDescriptor >= 0)
        fsync(s_fileDescriptor);
}

void ExitProgram(int status)
{
    // _exit does not empty the stdio buffers, so this must come first.
    DebugFlush();
    _exit(status);
}

void SetWatchdogActivity(const char* activity)
{
    s_activity.store(activity, std::memory_order_relaxed);
}

void WriteWatchdogMessage()
{
    // Called from a signal handler: write(2) only.
    static const char c_text[] = "HOST WATCHDOG";
    static const char c_waiting[] = ": the program was still in ";
    (void)!write(2, c_text, sizeof(c_text) - 1);
    if (const char* activity = s_activity.load(std::memory_order_relaxed))
    {
        (void)!write(2, c_waiting, sizeof(c_waiting) - 1);
        (void)!write(2, activity, std::strlen(activity));
    }
    (void)!write(2, "\n", 1);
}

void ReportFatalSignals()
{
#if defined(__SANITIZE_ADDRESS__)
    return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return;
#endif
#endif
    // The first backtrace loads what it needs: not inside the handler.
    void* frame = nullptr;
    (void)backtrace(&frame, 1);
    struct sigaction action = {};
    action.sa_handler = &OnFatalSignal;
    // SA_RESETHAND gives the signal its default action again on entry, so the handler's closing
    // raise ends the program instead of calling the handler once more; SA_NODEFER leaves the
    // signal unblocked, so that raise acts at once.
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        sigaction(signal, &action, nullptr);
}

void StartWatchdog()
{
    uint32_t seconds = hostSettings::Current().watchdogSeconds;
    if (seconds == 0)
        return;
    // The alarm fires once, the given seconds after this call; calling again replaces the pending
    // alarm and starts the count afresh.
    std::signal(SIGALRM, OnWatchdog);
    alarm(seconds);
}

} // namespace host
