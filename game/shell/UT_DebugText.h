#pragma once
// Character-cell text of the debug screens, drawn through the render device's console-text
// extension; silent when the device has none. One instance while an owner holds it.

#include "support/SP_Color.h"

#include <cstdarg>

class spxConsoleText;

class utDebugText
{
public:
    // Asks the current render device for its console text and becomes the instance.
    utDebugText();
    // Deletes the console text through the device and clears the instance.
    ~utDebugText();
    utDebugText(const utDebugText&) = delete;
    utDebugText& operator=(const utDebugText&) = delete;

    static utDebugText* GetInstance() { return s_instance; }
    static bool InstanceExists() { return s_instance != nullptr; }
    bool HasConsoleText() const { return m_consoleText != nullptr; }

    // Prints at the cell in the colour. "^cR,G,B," in the text switches to that opaque colour and
    // "^c-" back to the call's colour.
    void Print(int column, int row, const spColor& colour, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // The default colour: yellow with a touch of blue.
    void Print(int column, int row, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void PrintArgs(int column, int row, const spColor& colour, const char* format, va_list arguments);

    // Rows of cells that fit the display (those of a 448-line screen where the device does not say).
    int GetRowCount() const;

private:
    spxConsoleText* m_consoleText = nullptr;

    static utDebugText* s_instance;
};
