// The string table's file form lives with the serialiser, one layer above the table itself.

#include "support/TS_StringTable.h"

#include "files/HR_Serialiser.h"

namespace tessel
{
namespace stringtable
{

// Reads or writes the table as one block, a line per entry: the label, its text and a third string
// written empty and dropped on reading. Nothing is cleared first, so a read adds to what the table
// holds.
hrSerialiser& StringTable::Serialise(hrSerialiser& s)
{
    s.BeginBlock("StringTable");
    if (s.Input())
    {
        while (s.Good() && !s.BlockEnded())
        {
            kswString label;
            kswString text;
            kswString unused;
            s.StringData(label);
            s.StringData(text);
            s.StringData(unused);
            s.TextNewLine();
            // A record cut short must not reach Insert; the entries before it stay.
            if (!s.Good())
                break;
            Insert(label, text);
        }
    }
    else
    {
        for (const auto& entry : m_entries)
        {
            // StringData serves both directions and so gets local copies, not the const entry.
            kswString label = entry.first;
            kswString text = entry.second->GetText();
            kswString unused;
            s.StringData(label);
            s.StringData(text);
            s.StringData(unused);
            s.TextNewLine();
        }
    }
    s.EndBlock("");
    return s;
}

} // namespace stringtable
} // namespace tessel
