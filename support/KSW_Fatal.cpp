/*
 * Carries an unrecoverable error from message to program exit: the text is formatted into one
 * static buffer, copied into a second by the stream, printed, handed to the display callback if
 * one is set, and followed by the exit. The last data file's name is kept here for that report, as
 * is the damage switch that readers of outside data consult.
 */
#include "support/KSW_Fatal.h"

#include "support/KSW_DataFileNote.h"

#include "support/KSW_Trace.h"

#include "platform/host/HOST_Debug.h"
#include "platform/hw/ee/EE_Io.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr int c_messageBytes = 4096;
char messageBuffer[c_messageBytes];
char backupMessage[c_messageBytes];

const char c_rule[] = "=======================================================================\n";
static_assert(sizeof(c_rule) == 73, "71 '=' characters, a line feed and the NUL");

} // namespace

namespace
{

bool s_damageIsFatal = true;

// Room for 255 characters and the NUL; an empty string means no file is noted.
char s_dataFile[256];
// Only the pointer is kept, so the text has to outlive the note.
const char* s_dataFileState = "";

} // namespace

bool g_kswIsHandlingFatalError = false;
bool g_kswDisplayFatalError = true;
void (*g_DisplayFatalErrorCallback)(const char* message) = nullptr;
uint32_t g_kswFatalErrorBorderColor = 0xFF0000FF;

namespace kswInternal
{

FatalErrorStream FatalErrorStream::s_instance;

const char* FormatDebugString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const char* result = FormatDebugStringVarArg(format, arguments);
    va_end(arguments);
    return result;
}

const char* FormatDebugStringVarArg(const char* format, va_list arguments)
{
    std::vsnprintf(messageBuffer, c_messageBytes, format, arguments);
    messageBuffer[c_messageBytes - 1] = '\0';
    return messageBuffer;
}

void FatalErrorStream::operator<<(const char* message)
{
    // Copying frees the format buffer, so FormatDebugString can be called during the report
    // without changing the message. strncpy adds no NUL to a text of 4,096 characters or more,
    // hence the next line.
    std::strncpy(backupMessage, message != nullptr ? message : "", c_messageBytes);
    backupMessage[c_messageBytes - 1] = '\0';
    kswFatalError(backupMessage);
}

} // namespace kswInternal

void kswFatalError(const char* message)
{
    // Read before the flag is set, or a first error would look like a second one and the callback
    // would not run.
    bool reentered = g_kswIsHandlingFatalError;
    if (reentered)
        kswPlatformOutputDebugString("kswFatalError() -- WARNING: already handling another fatal error!\n");
    g_kswIsHandlingFatalError = true;

    kswPlatformOutputDebugString("\n");
    kswPlatformOutputDebugString(c_rule);
    kswPlatformOutputDebugString("FATAL ERROR\n");
    kswPlatformOutputDebugString(message);
    kswPlatformOutputDebugString("\n");
    if (s_dataFile[0] != '\0')
    {
        // The fixed text takes 22 characters, so a full 255-character path leaves 42 for the state
        // before the line is cut.
        char line[sizeof(s_dataFile) + 64];
        std::snprintf(line, sizeof(line), "last data file: \"%s\" (%s)\n", s_dataFile, s_dataFileState);
        kswPlatformOutputDebugString(line);
    }
    kswPlatformOutputDebugString(c_rule);

    kswInternal_SetBorderColorToFatalError();

    // A fatal error raised inside the callback must not enter it again.
    if (!reentered && g_kswDisplayFatalError && g_DisplayFatalErrorCallback != nullptr)
        g_DisplayFatalErrorCallback(message);

    // Reached even when the callback returns, since this function must not.
    kswInternal_ExitApplication();
}

void kswNoteDataFile(const char* path, const char* state)
{
    if (path == nullptr)
    {
        s_dataFile[0] = '\0';
        return;
    }
    // A caller may pass back the pointer from kswNotedDataFile to change only the state; printing
    // the buffer onto itself would be undefined.
    if (path != s_dataFile)
        std::snprintf(s_dataFile, sizeof(s_dataFile), "%s", path);
    s_dataFileState = state;
}

const char* kswNotedDataFile()
{
    return s_dataFile;
}

void kswSetDamageIsFatal(bool fatal)
{
    s_damageIsFatal = fatal;
}

bool kswDamageIsFatal()
{
    return s_damageIsFatal;
}

void kswReportFileFallback(const char* reader, const char* kind, const char* path, const char* fault,
                           const char* instead)
{
    if (!s_damageIsFatal)
        return;
    char line[1024];
    std::snprintf(line, sizeof(line), "%s: %s \"%s\" %s, %s\n", reader, kind, path, fault, instead);
    kswPlatformOutputDebugString(line);
}

void kswDisplayFatalErrorSetCallback(void (*callback)(const char* message))
{
    g_DisplayFatalErrorCallback = callback;
}

void kswInternal_SetBorderColorToFatalError()
{
    // The register is written as 64 bits, so the 32-bit colour is widened with zeros.
    ee::IoWrite64(ee::c_GS_BGCOLOR, static_cast<uint64_t>(g_kswFatalErrorBorderColor));
}

void kswInternal_ExitApplication()
{
    kswPlatformOutputDebugString("kswInternal_ExitApplication()\n");
    // Static destructors must not run on a heap that may be corrupt.
    host::ExitProgram(1);
}
