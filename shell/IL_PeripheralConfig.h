#pragma once
// Peripheral configurations: for one kind of controller, which raw button or axis (named by the
// platform code) carries which of the game's part masks. Read from symbol map files, where text files
// write masks as symbol names translated through a symbolic mapping.

#include "support/KSW_String.h"

#include <cstdint>
#include <map>

class hrSerialiser;
class ilButtonInput;
class ilAxisInput;

// The controller kinds; 6 and 9 have a name but no peripheral class, 7 and 8 neither.
enum ilPeripheralType : int32_t
{
    ilPeripheralType_None = -1,
    ilPeripheralType_DualShock = 0,
    ilPeripheralType_DualShock2 = 1,
    ilPeripheralType_DigitalController = 2,
    ilPeripheralType_Joystick = 3,
    ilPeripheralType_NeGcon = 4,
    ilPeripheralType_NamcoGun = 5,
    ilPeripheralType_MemoryCard = 6,
    ilPeripheralType_SteeringWheel = 9,
};

// Name -> mask, sorted by name.
using ilSymbolicMapping = std::map<kswString, uint32_t>;

using ilButtonsByName = std::map<kswString, ilButtonInput*>;
using ilAxesByName = std::map<kswString, ilAxisInput*>;
using ilAxesByMask = std::map<uint32_t, ilAxisInput*>;

// The symbol names of the part masks, one table for buttons and one for axes; a name may be in both.
class ilConfigSymbolicMapping
{
public:
    // Inserts or overwrites an entry.
    void ButtonSymbol(const kswString& name, uint32_t mask) { m_buttonSymbols[name] = mask; }
    void AxisSymbol(const kswString& name, uint32_t mask) { m_axisSymbols[name] = mask; }

    const ilSymbolicMapping& ButtonSymbols() const { return m_buttonSymbols; }
    const ilSymbolicMapping& AxisSymbols() const { return m_axisSymbols; }

private:
    ilSymbolicMapping m_buttonSymbols;
    ilSymbolicMapping m_axisSymbols;
};

// Type names of the symbol map blocks, filled at program start.
class PeripheralNameMapping : public std::map<kswString, ilPeripheralType>
{
public:
    PeripheralNameMapping();
};
extern PeripheralNameMapping g_NameToType;

class ilPeripheralConfig
{
public:
    ilPeripheralConfig() : ilPeripheralConfig(ilPeripheralType_None) {}
    explicit ilPeripheralConfig(ilPeripheralType type) : m_type(type) {}
    virtual ~ilPeripheralConfig() = default;

    // Reads or writes one configuration block. Reading passes over blocks of other platforms; when
    // no block of this platform is left the type becomes -1. Stream errors leave the serialiser bad.
    hrSerialiser& Serialise(hrSerialiser& serialiser, const ilConfigSymbolicMapping* symbols);

    ilPeripheralType Type() const { return m_type; }

    // Binds a peripheral's objects: each named button gets its mask (replacing the old one), each
    // named axis is entered under its mask. Names the peripheral lacks are ignored. Returns true.
    bool ApplyFlags(const ilButtonsByName& buttons, const ilAxesByName& axes, ilAxesByMask& axesByMask) const;

    // Raw name -> mask entries set directly, as a read would (a name given twice keeps the last mask).
    void SetButtonFlag(const kswString& name, uint32_t mask) { m_buttonFlags[name] = mask; }
    void SetAxisFlag(const kswString& name, uint32_t mask) { m_axisFlags[name] = mask; }
    const ilSymbolicMapping& ButtonFlags() const { return m_buttonFlags; }
    const ilSymbolicMapping& AxisFlags() const { return m_axisFlags; }

    // Steps of Serialise. SkipIncorrectOSBlocks answers true when the next block is a configuration
    // of this platform, skipping blocks of others; false at the end of the enclosing block or data.
    static bool SkipIncorrectOSBlocks(hrSerialiser& serialiser);
    static void SerialiseFlagsIn(hrSerialiser& serialiser, const char* label, ilSymbolicMapping& flags,
                                 const ilSymbolicMapping* symbols);
    static void SerialiseFlagsOut(hrSerialiser& serialiser, const char* label, const ilSymbolicMapping& flags,
                                  const ilSymbolicMapping* symbols);

    // The type of a block's instance name: a type name, else a name of decimal digits (empty counts
    // as such) as a number, else -1. And back: the first type name in name order, else the decimal.
    static ilPeripheralType TypeFromName(const kswString& name);
    static kswString NameFromType(ilPeripheralType type);

    static constexpr const char* c_blockType = "PeripheralConfigPlaystation2";

private:
    ilSymbolicMapping m_buttonFlags;
    ilSymbolicMapping m_axisFlags;
    ilPeripheralType m_type;
};
