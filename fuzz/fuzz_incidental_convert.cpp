// library: orv_tools_incidentals
// Arbitrary bytes as an authored prototype chunk, a level chunk (both in text form) and a text database
// of "IncidentalParameters" records: the converter gathers the prototypes and the level's standins and
// ends in a prototype file and a database, or in a message, never in a crash, a read outside the data
// or a hang.
//
// Input: bytes 0-1 and 2-3 are the lengths (little-endian, cut to what follows) of the prototype
// chunk's text and of the level chunk's text, which follow in that order; the rest is the database's.

#include "fuzz/FUZZ_Harness.h"

#include "tools/OV_IncidentalConverter.h"

#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "support/KSW_Trace.h"

#include <cstdint>

namespace
{

const uint8_t c_dictionary[] = "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~IncidentalParameters\n\t{\n"
                               "\t\tString \"False\" \"Name\" \"\" \"\"\n"
                               "\t\tFloat \"False\" \"Mass\" 1 \"\"\n"
                               "\t\tString \"False\" \"Culler\" \"\" \"\"\n"
                               "\t\tString \"False\" \"Updater\" \"\" \"\"\n"
                               "\t\tString \"False\" \"Collision\" \"\" \"\"\n"
                               "\t\tString \"False\" \"MessageHandler\" \"\" \"\"\n"
                               "\t\tInteger \"False\" \"LodIndex\" 0 \"\"\n"
                               "\t\tString \"False\" \"StreamlinedClass\" \"\" \"\"\n"
                               "\t\tInteger \"False\" \"Priority\" 0 \"\"\n\t}\n}\n";

// The next length field of the input, cut to what is left after it.
size_t TakeLength(const uint8_t*& data, size_t& size)
{
    size_t length = data[0] | (static_cast<size_t>(data[1]) << 8);
    data += 2;
    size -= 2;
    return length < size ? length : size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (fuzz::HostFolder::Make("incidental-convert"), kswSetTraceMask(0),
                           fuzz::HostFolder::Write("incidental.tmd", c_dictionary, sizeof(c_dictionary) - 1), true);
    (void)s_ready;
    if (size < 4 || size > (1u << 20))
        return 0;
    const size_t prototypeBytes = TakeLength(data, size);
    fuzz::HostFolder::Write("props.stxt", data, prototypeBytes);
    data += prototypeBytes;
    size -= prototypeBytes;
    if (size < 2)
        return 0;
    const size_t levelBytes = TakeLength(data, size);
    fuzz::HostFolder::Write("level.stxt", data, levelBytes);
    fuzz::HostFolder::Write("parameters.tdb", data + levelBytes, size - levelBytes);

    dkDictionaryManager::Startup();
    {
        dkDatabase parameters;
        dkDatabase* given = parameters.Open("parameters.tdb", true, true) ? &parameters : nullptr;
        parameters.Close();
        ovIncidentalConverter::LevelFiles files;
        kswString error;
        const bool converted =
            ovIncidentalConverter::ConvertLevel("props.stxt", {}, "level.stxt", {}, given, "incidental.tmd", files, error);
        // Success gives both files, failure a message and no database.
        if (converted ? files.m_prototypes.empty() || files.m_database.empty() : error.empty())
            __builtin_trap();
    }
    dkDictionaryManager::Shutdown();
    return 0;
}
