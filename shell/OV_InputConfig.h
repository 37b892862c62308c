#pragma once
// The game's controller vocabulary: the parts of a controller (each addressed in the input library
// by the mask with only its bit set), their symbol names in symbol map files, what kind of input each
// part is on each pad kind, and the command table that turns game commands into parts.

#include "shell/IL_PeripheralConfig.h"

#include <cstdint>

enum ovInputPart : int32_t
{
    ovInputPart_None = 0,
    ovInputPart_DPadLeft,
    ovInputPart_DPadRight,
    ovInputPart_DPadUp,
    ovInputPart_DPadDown,
    ovInputPart_DPadLeftRight,
    ovInputPart_DPadUpDown,
    ovInputPart_Left1Trigger,
    ovInputPart_Right1Trigger,
    ovInputPart_Start,
    ovInputPart_Left2Trigger,
    ovInputPart_Right2Trigger,
    ovInputPart_Left3Button,
    ovInputPart_Right3Button,
    ovInputPart_LLeftRight,
    ovInputPart_LUpDown,
    ovInputPart_RLeftRight,
    ovInputPart_RUpDown,
    ovInputPart_Square,
    ovInputPart_Circle,
    ovInputPart_Triangle,
    ovInputPart_Cross,
    ovInputPart_Select,
    ovInputPart_Count,
};

// A game command, 0 to 72.
using ovInputCmd = int32_t;
constexpr int32_t c_ovInputCmdCount = 73;

// A column set of the command table; only configuration 0 exists.
using ovInputConfig = int32_t;
constexpr int32_t c_ovInputConfigCount = 1;

// The mask of a part.
constexpr uint32_t ovInputPartMask(ovInputPart part)
{
    return 1u << part;
}

// The symbol names of the parts, as button symbols, axis symbols or both.
class ovInputSymbols : public ilConfigSymbolicMapping
{
public:
    ovInputSymbols();
};

// Which parts are axes, binary buttons or pressure buttons on the DualShock (type 0), DualShock 2
// (type 1) and digital controller (type 2). Any other type is fatal.
class ovInputPartInfo
{
public:
    static bool IsAxis(ilPeripheralType type, ovInputPart part);
    static bool IsBinaryButton(ilPeripheralType type, ovInputPart part);
    static bool IsPressureButton(ilPeripheralType type, ovInputPart part);

    // Per part: is axis, is binary button, is pressure button.
    static const uint8_t s_PSDualShock1PartIs[ovInputPart_Count][3];
    static const uint8_t s_PSDualShock2PartIs[ovInputPart_Count][3];
    static const uint8_t s_PSDigitalPartIs[ovInputPart_Count][3];
};

class ovInputConfigUtil
{
public:
    // Fills the command table; the shell calls it before any input manager starts.
    static void InitConfigMaps();
    static void InitConfigMapA();
};

// The command table: per configuration, the part of each command (0 = none).
extern ovInputPart g_inputConfig[c_ovInputConfigCount][c_ovInputCmdCount];
