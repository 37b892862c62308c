#pragma once
// Test support of the weapon records: a fixture that reads a record from text written into the host
// folder (its defaults taken when the read fails, as the prototype reader does) and writes a record
// as text.

#include "tests/game/support/OV_GameFolder.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <string>
#include <vector>

namespace ovTest
{

class WeaponRecordFolder : public GameFolder
{
protected:
    // Reads the record from the text through "host/record.txt"; false, with SetDefault applied, when
    // its Serialise answers false.
    template <typename Record>
    bool ReadRecord(Record& record, const std::string& text)
    {
        Write("host/record.txt", text);
        hrTextFileInputStream stream(kswString("record.txt"));
        hrSerialiser s(&stream);
        if (record.Serialise(s))
            return true;
        record.SetDefault();
        return false;
    }

    // The record written as text.
    template <typename Record>
    static std::string WriteRecord(Record& record)
    {
        std::vector<char> buffer(4096, '\0');
        hrTextMemoryOutputStream out(buffer.data(), static_cast<int>(buffer.size()) - 1);
        {
            hrSerialiser s(&out);
            record.Serialise(s);
        }
        return std::string(buffer.data());
    }
};

} // namespace ovTest
