#pragma once
// Test support of the weapon records: a fixture that reads a record from text written into the host
// folder (its defaults taken when the read fails, as the prototype reader does) and writes a record
// as text.

#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <sstream>
#include <string>
#include <vector>

namespace ovTest
{

class WeaponRecordFolder : public GameFolder
{
protected:
    // Reads the record from the text through "host/record.txt"; false, with SetDefault applied, when
    // its Serialise answers false. Lines "<tabs>key<tab>value" are laid out as the serialiser
    // writes them (the key filled to its label width).
    template <typename Record>
    bool ReadRecord(Record& record, const std::string& text)
    {
        Write("host/record.txt", Laid(text));
        hrTextFileInputStream stream(kswString("record.txt"));
        hrSerialiser s(&stream);
        if (record.Serialise(s))
            return true;
        record.SetDefault();
        return false;
    }

    static std::string Laid(const std::string& text)
    {
        std::string out;
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            const bool whole = end != std::string::npos;
            const std::string line = text.substr(start, whole ? end - start : std::string::npos);
            start = whole ? end + 1 : text.size();
            const size_t depth = line.find_first_not_of('\t');
            const size_t tab = depth == std::string::npos ? std::string::npos : line.find('\t', depth);
            if (tab != std::string::npos && tab > 0 && line[tab - 1] == ':')
            {
                std::string laid = ValueLine(static_cast<int>(depth), line.substr(depth, tab - depth),
                                             line.substr(tab + 1));
                if (!whole)
                    laid.pop_back();
                out += laid;
            }
            else
                out += line + (whole ? "\n" : "");
        }
        return out;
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
