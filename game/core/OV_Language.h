#pragma once
// The language of the run: loads the string table of one language from "/strings/" (binary ".stb",
// else text ".stt") and installs it as the default table, so that every screen and the HUD show
// their texts in it. Each executor that shows text starts it in its start-up and shuts it down in
// its shutdown. A static class.

#include "game/frontend/saves/OV_TransientOptions.h"

#include "support/KSW_String.h"

namespace tessel
{
namespace stringtable
{
class StringTable;
} // namespace stringtable
} // namespace tessel

class ovLanguage
{
public:
    ovLanguage() = delete;

    // Loads and installs the table of the language (-1: the table of language names). Fatal
    // ("ovLanguage::Startup() -- Unable to open language: %s") when neither file opens, and for a
    // language outside -1 to 5.
    static void Startup(ovLanguageName language);
    // Removes the default table and deletes the loaded one.
    static void Shutdown();
    static bool HasBeenStarted() { return m_isStarted; }
    // The loaded table, or null.
    static const tessel::stringtable::StringTable* GetStringTable() { return m_stringTable; }

private:
    static tessel::stringtable::StringTable* m_stringTable;
    static bool m_isStarted;
};

// File names of the languages: the table of language names, then languages 0 to 5.
extern const kswString g_langNamesFileName;
extern const kswString g_langFileName[6];
