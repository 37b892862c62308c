#include "shell/SH_RegionCodeFile.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace
{

// The whole word as a number (decimal, 0x hexadecimal or leading-0 octal) that fits 32 bits.
bool ReadWholeNumber(const kswString& word, int32_t& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long number = std::strtol(word.c_str(), &end, 0);
    if (*end != '\0' || errno != 0 || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

} // namespace

// Region file (text serialiser form):
//   ~RegionCode
//   {
//   	<region code>
//   }
utRegionAndBroadcast::ReadResult shReadRegionCodeFile(const kswString& fileName, int32_t& region)
{
    hrTextFileInputStream stream(fileName);
    if (!stream.Good())
        return utRegionAndBroadcast::ReadResult_CannotOpen;
    hrSerialiser serialiser(&stream);
    serialiser.BeginBlock("RegionCode");
    if (!serialiser.Good() || serialiser.BlockEnded())
        return utRegionAndBroadcast::ReadResult_Damaged;
    // Read as a word: the stream's own number reader takes any token, "}" included, as 0.
    kswString word;
    serialiser.Word(word);
    int32_t value = -1;
    if (!serialiser.Good() || !ReadWholeNumber(word, value))
        return utRegionAndBroadcast::ReadResult_Damaged;
    serialiser.EndBlock();
    if (!serialiser.Good())
        return utRegionAndBroadcast::ReadResult_Damaged;
    region = value;
    return utRegionAndBroadcast::ReadResult_Ok;
}
