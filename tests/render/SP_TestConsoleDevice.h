/*
 * Console prints go into a text list of the device, apart from its log of drawing calls, and a
 * static pointer leads tests to the device when other code has created it through Make.
 */
#pragma once
// The test render device with a console-text extension that logs every print as
// "<column>,<row> <packed colour> <text>", for the debug screens' tests.

#include "render/device/SP_ConsoleText.h"

#include "tests/render/SP_TestRenderDevice.h"

#include <cstring>

namespace spTest
{

// Holds a reference to the device's list, so it must not print after the device is gone.
class RecordingConsoleText : public spxConsoleText
{
public:
    explicit RecordingConsoleText(std::vector<std::string>& log) : m_log(log) {}

    void SetColor(uint32_t packedColour) override { m_colour = packedColour; }
    void Print(int column, int row, const char* format, ...) override
    {
        char text[1024];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof(text), format, arguments);
        va_end(arguments);
        // The prefix takes at most 33 characters and the text 1023, so the line always fits.
        char line[1100];
        std::snprintf(line, sizeof(line), "%d,%d %08x %s", column, row, m_colour, text);
        m_log.emplace_back(line);
    }
    void PrintAtPixel(int, int, const char*, ...) override {}
    void GetFontInfo(int32_t& glyphWidth, int32_t& glyphHeight) override { glyphWidth = glyphHeight = 8; }

private:
    std::vector<std::string>& m_log;
    uint32_t m_colour = 0;
};

class ConsoleDevice : public TestRenderDevice
{
public:
    ConsoleDevice() { s_current = this; }
    ~ConsoleDevice() override
    {
        // Destroying an older device must not clear the pointer to a newer one.
        if (s_current == this)
            s_current = nullptr;
    }

    spRenderDeviceExtension* CreateExtension(const char* name) override
    {
        if (std::strcmp(name, spxConsoleText::c_extensionName) != 0)
            return nullptr;
        return new RecordingConsoleText(m_text);
    }

    static spRenderDeviceBase* Make() { return new ConsoleDevice; }

    std::vector<std::string> m_text;
    static inline ConsoleDevice* s_current = nullptr;
};

} // namespace spTest
