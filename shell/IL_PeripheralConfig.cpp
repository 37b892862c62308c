/*
 * Stores which named input carries which mask, and moves that table between streams and
 * peripherals. Serialise handles one block in either direction: the block's instance name gives
 * the controller type, then come the button entries and the axis entries, in that order. Text
 * streams may write masks as symbols, with decimal numbers as the fallback, while binary streams
 * hold the number itself. ApplyFlags later hands the stored masks to a peripheral's inputs,
 * matching them by name.
 */
#include "shell/IL_PeripheralConfig.h"

#include "shell/IL_Input.h"

#include "files/HR_Serialiser.h"

PeripheralNameMapping g_NameToType;

// Lookups need the exact text, "(R)" included. The map sorts by name, so the order of these lines
// has no effect on NameFromType.
PeripheralNameMapping::PeripheralNameMapping()
{
    emplace("Dual Shock(R)", ilPeripheralType_DualShock);
    emplace("Dual Shock 2(R)", ilPeripheralType_DualShock2);
    emplace("Digital Controller", ilPeripheralType_DigitalController);
    emplace("Joystick", ilPeripheralType_Joystick);
    emplace("NeGcon(R)", ilPeripheralType_NeGcon);
    emplace("Namco(R) Gun", ilPeripheralType_NamcoGun);
    emplace("MemoryCard", ilPeripheralType_MemoryCard);
    emplace("SteeringWheel", ilPeripheralType_SteeringWheel);
}

bool ilPeripheralConfig::ApplyFlags(const ilButtonsByName& buttons, const ilAxesByName& axes,
                                    ilAxesByMask& axesByMask) const
{
    for (const auto& [name, mask] : m_buttonFlags)
    {
        auto button = buttons.find(name);
        if (button != buttons.end())
            button->second->SetMask(mask);
    }
    // Axes are keyed by mask, so when two listed axes share one, the later name in sorted order
    // takes it over.
    for (const auto& [name, mask] : m_axisFlags)
    {
        auto axis = axes.find(name);
        if (axis != axes.end())
            axesByMask[mask] = axis->second;
    }
    return true;
}

// "Joystick" gives 3 from the table, "12" gives 12 from its digits, and "Pad" gives -1 because of
// its first letter. Known names are tried first, and large numbers wrap at 32 bits.
ilPeripheralType ilPeripheralConfig::TypeFromName(const kswString& name)
{
    auto known = g_NameToType.find(name);
    if (known != g_NameToType.end())
        return known->second;
    uint32_t value = 0;
    for (char c : name)
    {
        if (c < '0' || c > '9')
            return ilPeripheralType_None;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return static_cast<ilPeripheralType>(static_cast<int32_t>(value));
}

kswString ilPeripheralConfig::NameFromType(ilPeripheralType type)
{
    for (const auto& [name, known] : g_NameToType)
        if (known == type)
            return name;
    // A type without a name survives a round trip as its decimal text. Even -1 does: TypeFromName
    // rejects the minus sign and answers -1.
    return kswFormatString("%d", static_cast<int>(type));
}

namespace
{

// A word of decimal digits as a number; any other word is 0.
uint32_t DecimalWord(const kswString& word)
{
    uint32_t value = 0;
    for (char c : word)
    {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value;
}

} // namespace

bool ilPeripheralConfig::SkipIncorrectOSBlocks(hrSerialiser& serialiser)
{
    while (serialiser.Good())
    {
        if (serialiser.BlockEnded() || serialiser.Eof())
            return false;
        // The type is only peeked at, so a matching block is still unopened when Serialise calls
        // BeginBlock.
        const kswString type = serialiser.PeekBlockType();
        if (type.empty())
            return false;
        if (type == c_blockType)
            return true;
        serialiser.SkipBlock();
    }
    return false;
}

void ilPeripheralConfig::SerialiseFlagsIn(hrSerialiser& serialiser, const char* label,
                                          ilSymbolicMapping& flags, const ilSymbolicMapping* symbols)
{
    int count = 0;
    serialiser.Serialise(count);
    serialiser.Comment(label);
    // A stream gone bad ends the list: a damaged count must not spin on.
    for (int i = 0; i < count && serialiser.Good(); ++i)
    {
        kswString name;
        serialiser.StringData(name);
        unsigned int mask = 0;
        if (!serialiser.Binary() && symbols != nullptr)
        {
            kswString word;
            serialiser.Word(word);
            auto symbol = symbols->find(word);
            // The symbol table takes precedence over digits. A word that is neither a symbol nor a
            // number becomes mask 0, which leaves a button unbound.
            mask = symbol != symbols->end() ? symbol->second : DecimalWord(word);
        }
        else
            serialiser.Serialise(mask);
        serialiser.TextNewLine();
        // Entries are merged into the map: a name already present gets the new mask, and names
        // absent from the stream stay.
        flags[name] = mask;
    }
}

void ilPeripheralConfig::SerialiseFlagsOut(hrSerialiser& serialiser, const char* label,
                                           const ilSymbolicMapping& flags, const ilSymbolicMapping* symbols)
{
    int count = static_cast<int>(flags.size());
    serialiser.Serialise(count);
    serialiser.Comment(label);
    for (const auto& [entryName, entryMask] : flags)
    {
        kswString name = entryName;
        serialiser.StringData(name);
        if (!serialiser.Binary() && symbols != nullptr)
        {
            // The decimal text is the fallback for a mask without a symbol: 8 is written as "8",
            // which DecimalWord reads back as 8. If several symbols share the mask, the first in
            // name order is written.
            kswString word = kswFormatString("%u", entryMask);
            for (const auto& [symbol, mask] : *symbols)
            {
                if (mask == entryMask)
                {
                    word = symbol;
                    break;
                }
            }
            serialiser.Word(word);
        }
        else
        {
            unsigned int mask = entryMask;
            serialiser.Serialise(mask);
        }
        serialiser.TextNewLine();
    }
}

hrSerialiser& ilPeripheralConfig::Serialise(hrSerialiser& serialiser, const ilConfigSymbolicMapping* symbols)
{
    const ilSymbolicMapping* buttonSymbols = symbols != nullptr ? &symbols->ButtonSymbols() : nullptr;
    const ilSymbolicMapping* axisSymbols = symbols != nullptr ? &symbols->AxisSymbols() : nullptr;
    if (serialiser.Input())
    {
        if (!SkipIncorrectOSBlocks(serialiser))
        {
            // The type -1 is the caller's sign that nothing was read; the flag maps keep their
            // contents.
            m_type = ilPeripheralType_None;
            return serialiser;
        }
        kswString name;
        serialiser.BeginBlock(c_blockType, &name);
        m_type = TypeFromName(name);
        SerialiseFlagsIn(serialiser, "Number of button mappings", m_buttonFlags, buttonSymbols);
        SerialiseFlagsIn(serialiser, "Number of axis mappings", m_axisFlags, axisSymbols);
        serialiser.EndBlock(hrSerialiser::c_defaultComment);
        // Moves on past foreign blocks, so a caller reading several configurations finds the
        // stream at the next matching block or at the end.
        SkipIncorrectOSBlocks(serialiser);
        return serialiser;
    }
    // Writing must mirror the order of the reading branch: type name, buttons, axes.
    kswString name = NameFromType(m_type);
    serialiser.BeginBlock(c_blockType, &name);
    SerialiseFlagsOut(serialiser, "Number of button mappings", m_buttonFlags, buttonSymbols);
    SerialiseFlagsOut(serialiser, "Number of axis mappings", m_axisFlags, axisSymbols);
    serialiser.EndBlock(hrSerialiser::c_defaultComment);
    return serialiser;
}
