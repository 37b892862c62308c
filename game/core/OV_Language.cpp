/*
 * Turns a language number into a file name, reads that string table and makes it the default one
 * of the string-table library. The table and the started flag are static, so the whole program
 * shares one language at a time, and calls of Startup and Shutdown come in pairs.
 */
#include "game/core/OV_Language.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/TS_StringTable.h"

const kswString g_langNamesFileName = "langname";
// Indexed directly by the language number, so the order must match the enumeration: 2 opens
// "french".
const kswString g_langFileName[6] = {"eng_uk", "eng_usa", "french", "german", "italian", "spanish"};

tessel::stringtable::StringTable* ovLanguage::m_stringTable = nullptr;
bool ovLanguage::m_isStarted = false;

namespace
{

// Reads the table from the stream when it opened; whether it did.
bool ReadTable(hrStream& stream, tessel::stringtable::StringTable& table)
{
    // A stream that did not open leaves the table untouched, so Startup can offer the same table
    // to the next file.
    if (!stream.Good())
        return false;
    hrSerialiser serialiser(&stream);
    table.Serialise(serialiser);
    return true;
}

} // namespace

void ovLanguage::Startup(ovLanguageName language)
{
    (void)tessel::CharWidthUniformityEnforcer_NoUnicode;
    // Guards the array index below. The value for no language is -1 and passes, because it picks
    // the table of language names instead of an array entry.
    if (language < ovLanguageName_None || language > ovLanguageName_Spanish)
        KSW_FATAL("ovLanguage::Startup() -- Invalid language %d", static_cast<int>(language));
    // A table left by an earlier Startup is not freed here: each executor pairs the calls.
    m_stringTable = new tessel::stringtable::StringTable;
    const kswString& name = language == ovLanguageName_None ? g_langNamesFileName : g_langFileName[language];
    kswString path = kswString("/strings/") + name;

    bool read = false;
    {
        hrBinaryFileInputStream* binary = new hrBinaryFileInputStream(path + ".stb");
        read = ReadTable(*binary, *m_stringTable);
        delete binary;
    }
    // The text file is tried after the binary one fails to open: for language 3 first
    // "/strings/german.stb", then "/strings/german.stt".
    if (!read)
    {
        hrTextFileInputStream* text = new hrTextFileInputStream(path + ".stt");
        read = ReadTable(*text, *m_stringTable);
        delete text;
        if (!read)
            KSW_FATAL("ovLanguage::Startup() -- Unable to open language: %s", path.c_str());
    }
    tessel::stringtable::SetDefaultStringTable(m_stringTable);
    m_isStarted = true;
}

void ovLanguage::Shutdown()
{
    // The default is cleared before the table is deleted, so the library does not keep a pointer
    // to freed memory.
    tessel::stringtable::SetDefaultStringTable(nullptr);
    delete m_stringTable;
    m_stringTable = nullptr;
    m_isStarted = false;
}
