#include "ui/QK_SerialSupport.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

#include <climits>
#include <cstdio>
#include <cstring>

qkTransition qkTransitionPredecessor(qkTransition state)
{
    return static_cast<qkTransition>((static_cast<int>(state) + 3) % 4);
}

kswString& addVersionNumberToString(kswString& s, int version)
{
    if (!s.empty())
        s += ':';
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", version);
    s += digits;
    return s;
}

namespace
{

// The number at the text's start, as the version reader takes it.
int ReadVersionNumber(const char* text, size_t length)
{
    size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                          text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace

int getVersionNumberFromString(kswString& s)
{
    size_t colon = s.rfind(':');
    if (colon == kswString::npos)
    {
        int value = ReadVersionNumber(s.data(), s.size());
        s.clear();
        return value;
    }
    int value = ReadVersionNumber(s.data() + colon + 1, s.size() - colon - 1);
    s.erase(colon);
    return value;
}

void serialiseResponseString(hrSerialiser& ser, char** text)
{
    if (ser.Input())
    {
        kswString value;
        ser.StringData(value);
        if (value.empty())
        {
            *text = nullptr;
            return;
        }
        *text = new char[value.size() + 1];
        std::memcpy(*text, value.c_str(), value.size() + 1);
        return;
    }
    kswString value(*text != nullptr ? *text : "");
    ser.StringData(value);
}

bool qkSerialSupport::serialiseCheckTest(kswString& s, int expected)
{
    return getVersionNumberFromString(s) == expected;
}

const kswString& qkSerialSupport::GetName() const
{
    return kswEmptyString;
}

hrSerialiser& qkSerialSupport::Serialise(hrSerialiser& ser)
{
    kswString name = GetName();
    ser.BeginBlock(GetType(), &name);
    ser.TextFormatting("Version = ");
    kswString version;
    GetVersion(version);
    ser.Word(version).TextNewLine();
    if (!serialiseCheck(version))
    {
        if (kswDamageIsFatal())
            KSW_FATAL("qkSerialSupport::Serialise - version number failure!\n");
        ser.SetGood(false);
        ser.ExitBlock();
        return ser;
    }
    serialiseData(ser);
    ser.EndBlock(kswEmptyString);
    return ser;
}

hrSerialiser& qkSerialSupport::TextGap(hrSerialiser& ser)
{
    if (!ser.Input() && !ser.Binary())
        ser.TextFormatting("\t");
    return ser;
}
