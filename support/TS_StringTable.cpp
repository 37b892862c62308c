/*
 * Maps labels to texts and builds display strings from them. A table owns its heap-allocated
 * entries from Insert until Clear, which the destructor also runs. StringTable_String looks a
 * label up once, at construction, and two static flags decide what a hit or a miss produces.
 */
#include "support/TS_StringTable.h"

namespace tessel
{

const char CharWidthUniformityEnforcer_NoUnicode = 1;

namespace stringtable
{

namespace
{

// Not owned; while null, Default_StringTable is used.
StringTable* s_pUserDefault_StringTable = nullptr;

} // namespace

bool StringTable_String::m_bMissingStringsUseKey = true;
bool StringTable_String::m_bTestMode = false;

StringTable Default_StringTable;

StringTable::~StringTable()
{
    Clear();
}

void StringTable::Clear()
{
    // The map holds raw pointers, so the entries are deleted before it is emptied.
    for (auto& entry : m_entries)
        delete entry.second;
    m_entries.clear();
}

bool StringTable::Insert(const kswString& label, const kswString& text)
{
    auto found = m_entries.find(label);
    // The first text for a label wins, and returning before the allocation leaves nothing to free.
    if (found != m_entries.end())
        return false;
    m_entries.emplace(label, new StringTable_Entry(text));
    return true;
}

// The entry stays the table's property and is valid only until Clear or destruction.
const StringTable_Entry* StringTable::Find(const kswString& label) const
{
    auto found = m_entries.find(label);
    return found == m_entries.end() ? nullptr : found->second;
}

StringTable_String::StringTable_String(const kswString& label, const StringTable& table)
{
    // In test mode a text "Start" becomes "YYYStart" and a missing label "MENU" becomes "XXXMENU".
    // Test mode outranks m_bMissingStringsUseKey, which matters only for a miss outside it.
    const StringTable_Entry* entry = table.Find(label);
    if (entry != nullptr)
    {
        if (m_bTestMode)
            assign("YYY");
        append(entry->GetText());
        return;
    }
    if (m_bTestMode)
    {
        assign("XXX");
        append(label);
    }
    else if (m_bMissingStringsUseKey)
        assign(label);
    else
        assign("##MISSING STRING##");
}

void SetDefaultStringTable(StringTable* table)
{
    // Null goes back to the built-in table; any other table must outlive its use as the default.
    s_pUserDefault_StringTable = table;
}

const StringTable& GetDefaultStringTable()
{
    return s_pUserDefault_StringTable != nullptr ? *s_pUserDefault_StringTable : Default_StringTable;
}

} // namespace stringtable
} // namespace tessel
