#pragma once
// String tables: the texts the player reads, keyed by label, one table per language. Screens name a
// text by its label and show it through StringTable_String with the default table.
//
// String-table file (serialiser stream, text ".stt" or binary ".stb"):
//   block "StringTable" without an instance name, holding one line per entry:
//   label, text and a third string (written empty, skipped on reading), each a StringData,
//   then a line end. Binary: "KELP", '~' "StringTable" NUL, name flag 0, int32 block length,
//   then per entry int32 length + label bytes, int32 length + text bytes, int32 0; nothing else.
//   Text:  ~StringTable
//          {
//          <tab>"label" "text" ""
//          }

#include "support/KSW_String.h"

#include <map>

class hrSerialiser;

namespace tessel
{

// Read once by every user of the library at start-up, tying the program to the 8-bit build.
extern const char CharWidthUniformityEnforcer_NoUnicode;

namespace stringtable
{

class StringTable_Entry
{
public:
    explicit StringTable_Entry(const kswString& text) : m_text(text) {}
    const kswString& GetText() const { return m_text; }

private:
    kswString m_text;
};

// Labels in plain byte order (case matters); owns its entries.
class StringTable
{
public:
    using Map = std::map<kswString, StringTable_Entry*>;

    StringTable() = default;
    ~StringTable();
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // Reads (entries added, the first text of a label kept) or writes (labels in order) the table
    // in the file form above, by the serialiser's direction. Reading stops at the end of the block
    // or at the first line that does not read, keeping the lines before it.
    hrSerialiser& Serialise(hrSerialiser& s);

    // Adds the entry; false (nothing changes) when the label is present already.
    bool Insert(const kswString& label, const kswString& text);
    // The entry of the label, or null.
    const StringTable_Entry* Find(const kswString& label) const;
    int Count() const { return static_cast<int>(m_entries.size()); }
    const Map& Entries() const { return m_entries; }
    // Deletes every entry.
    void Clear();

private:
    Map m_entries;
};

// A text fixed at construction from a label and a table.
class StringTable_String : public kswString
{
public:
    // Found: the entry's text ("YYY" + text in test mode). Missing: "XXX" + label in test mode,
    // else the label when m_bMissingStringsUseKey is set, else "##MISSING STRING##".
    StringTable_String(const kswString& label, const StringTable& table);

    static bool m_bMissingStringsUseKey;
    static bool m_bTestMode;
};

// The built-in empty table.
extern StringTable Default_StringTable;

// Installs the default table (null removes it); the table is not owned.
void SetDefaultStringTable(StringTable* table);
// The installed table, or Default_StringTable when none is installed.
const StringTable& GetDefaultStringTable();

} // namespace stringtable
} // namespace tessel
