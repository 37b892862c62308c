/*
 * Holds the tables that tie commands to the parts of a controller. One set gives each part a
 * symbol name and a mask, another tells for each supported controller type whether a part is an
 * axis, a binary button or a pressure button, and g_inputConfig records which part serves which
 * command. InitConfigMaps() has to run before g_inputConfig gives useful answers; the part queries
 * depend only on constant tables and work at any time.
 */
#include "shell/OV_InputConfig.h"

#include "support/KSW_Fatal.h"

// Indexed by layout, then by command; each cell holds a single part. Several commands may name the
// same part, but a command cannot have two parts within one layout.
ovInputPart g_inputConfig[c_ovInputConfigCount][c_ovInputCmdCount] = {};

// Offers every part name to the symbol tables together with its mask. Twelve names, the four
// directions, the four symbols and the four triggers, are entered both as axis and as button, so
// either use of the name finds the same part.
ovInputSymbols::ovInputSymbols()
{
    // Besides the real axes this lists the parts that the DualShock 2 table marks as pressure
    // buttons, since those give a range of values too.
    static const struct
    {
        const char* name;
        ovInputPart part;
    } c_axes[] = {
        {"DPAD_UPDOWN", ovInputPart_DPadUpDown},
        {"DPAD_LEFTRIGHT", ovInputPart_DPadLeftRight},
        {"DPAD_UP", ovInputPart_DPadUp},
        {"DPAD_DOWN", ovInputPart_DPadDown},
        {"DPAD_LEFT", ovInputPart_DPadLeft},
        {"DPAD_RIGHT", ovInputPart_DPadRight},
        {"CROSS", ovInputPart_Cross},
        {"SQUARE", ovInputPart_Square},
        {"CIRCLE", ovInputPart_Circle},
        {"TRIANGLE", ovInputPart_Triangle},
        {"LEFT1_TRIGGER", ovInputPart_Left1Trigger},
        {"LEFT2_TRIGGER", ovInputPart_Left2Trigger},
        {"RIGHT1_TRIGGER", ovInputPart_Right1Trigger},
        {"RIGHT2_TRIGGER", ovInputPart_Right2Trigger},
        {"LLEFTRIGHT", ovInputPart_LLeftRight},
        {"LUPDOWN", ovInputPart_LUpDown},
        {"RLEFTRIGHT", ovInputPart_RLeftRight},
        {"RUPDOWN", ovInputPart_RUpDown},
    };
    // Start, Select and the two stick buttons appear only here: they are binary on every
    // controller type below. The combined direction pad axes and the stick axes are missing
    // because they are not buttons.
    static const struct
    {
        const char* name;
        ovInputPart part;
    } c_buttons[] = {
        {"DPAD_LEFT", ovInputPart_DPadLeft},
        {"DPAD_RIGHT", ovInputPart_DPadRight},
        {"DPAD_UP", ovInputPart_DPadUp},
        {"DPAD_DOWN", ovInputPart_DPadDown},
        {"LEFT1_TRIGGER", ovInputPart_Left1Trigger},
        {"RIGHT1_TRIGGER", ovInputPart_Right1Trigger},
        {"LEFT2_TRIGGER", ovInputPart_Left2Trigger},
        {"RIGHT2_TRIGGER", ovInputPart_Right2Trigger},
        {"START", ovInputPart_Start},
        {"SELECT", ovInputPart_Select},
        {"SQUARE", ovInputPart_Square},
        {"CIRCLE", ovInputPart_Circle},
        {"TRIANGLE", ovInputPart_Triangle},
        {"CROSS", ovInputPart_Cross},
        {"LEFT3_BUTTON", ovInputPart_Left3Button},
        {"RIGHT3_BUTTON", ovInputPart_Right3Button},
    };
    for (const auto& axis : c_axes)
        AxisSymbol(axis.name, ovInputPartMask(axis.part));
    for (const auto& button : c_buttons)
        ButtonSymbol(button.name, ovInputPartMask(button.part));
}

// Rows per part 0 to 22: is axis, is binary button, is pressure button.
#define N                                                                                                    \
    {                                                                                                        \
        0, 0, 0                                                                                              \
    }
// The row macros set at most one of the three columns, so the three queries exclude each other for
// a part. They are undefined after the tables, so that the one-letter names cannot replace
// identifiers further down.
#define A                                                                                                    \
    {                                                                                                        \
        1, 0, 0                                                                                              \
    }
#define B                                                                                                    \
    {                                                                                                        \
        0, 1, 0                                                                                              \
    }
// Only the DualShock 2 table uses this row.
#define P                                                                                                    \
    {                                                                                                        \
        0, 0, 1                                                                                              \
    }
// clang-format off
//                                                              none L  R  U  D  LR UD L1 R1 St L2 R2 L3 R3 LX LY RX RY Sq Ci Tr Cr Se
const uint8_t ovInputPartInfo::s_PSDualShock1PartIs[ovInputPart_Count][3] = {N, B, B, B, B, A, A, B, B, B, B, B, B, B, A, A, A, A, B, B, B, B, B};
// The order of the columns above must follow the ovInputPart values, because the part itself is
// the row index. A part added to the enumeration needs a row at the same place in all three
// tables; a missing one at the end would be zero and answer no to every query.
const uint8_t ovInputPartInfo::s_PSDualShock2PartIs[ovInputPart_Count][3] = {N, P, P, P, P, A, A, P, P, B, P, P, B, B, A, A, A, A, P, P, P, P, B};
// The sticks are absent here, yet both combined direction pad axes remain, as these can be formed
// from two buttons.
const uint8_t ovInputPartInfo::s_PSDigitalPartIs[ovInputPart_Count][3]    = {N, B, B, B, B, A, A, B, B, B, B, B, B, B, N, N, N, N, B, B, B, B, B};
// clang-format on
#undef N
#undef A
#undef B
#undef P

namespace
{

// Returns a pointer to rows of three bytes, so that the result can be indexed as
// table[part][column]. Joystick, NeGcon and gun types have no table and give null.
const uint8_t (*PartTable(ilPeripheralType type))[3]
{
    switch (type)
    {
    case ilPeripheralType_DualShock:
        return ovInputPartInfo::s_PSDualShock1PartIs;
    case ilPeripheralType_DualShock2:
        return ovInputPartInfo::s_PSDualShock2PartIs;
    case ilPeripheralType_DigitalController:
        return ovInputPartInfo::s_PSDigitalPartIs;
    default:
        return nullptr;
    }
}

// Shared by the three queries, which differ only in the column and the message. For example, L1 on
// a DualShock 2 has the row 0, 0, 1: column 1 gives false and column 2 true, while on a DualShock
// it is the other way round.
bool PartIs(ilPeripheralType type, ovInputPart part, int column, const char* message)
{
    const uint8_t(*table)[3] = PartTable(type);
    // The type is checked before the part, so an unsupported type is fatal even when the part is
    // out of range.
    if (table == nullptr)
        KSW_FATAL("%s", message);
    // A part out of range gives false instead of reading beside the table; ovInputPart_None also
    // gives false, through its row of zeros.
    return part >= 0 && part < ovInputPart_Count && table[part][column] != 0;
}

} // namespace

bool ovInputPartInfo::IsAxis(ilPeripheralType type, ovInputPart part)
{
    return PartIs(type, part, 0, "ovInputPartInfo::IsAxis() -- Invalid peripheral type");
}

bool ovInputPartInfo::IsBinaryButton(ilPeripheralType type, ovInputPart part)
{
    return PartIs(type, part, 1, "ovInputPartInfo::IsBinaryButton() -- Invalid peripheral type");
}

bool ovInputPartInfo::IsPressureButton(ilPeripheralType type, ovInputPart part)
{
    return PartIs(type, part, 2, "ovInputPartInfo::IsPressureButton() -- Invalid peripheral type");
}

void ovInputConfigUtil::InitConfigMaps()
{
    InitConfigMapA();
}

// Fills layout 0 only; the other layouts keep the zeros they were defined with.
void ovInputConfigUtil::InitConfigMapA()
{
    // The command number is used directly as an index, so each one must be below
    // c_ovInputCmdCount. Parts repeat across and within the groups: Right2Trigger serves the
    // in-game commands 48, 50, 62 and 66, so pressing it can concern all four.
    static const struct
    {
        ovInputCmd command;
        ovInputPart part;
    } c_entries[] = {
        // Debug tools.
        {1, ovInputPart_Square},
        {2, ovInputPart_Square},
        {3, ovInputPart_Start},
        {4, ovInputPart_DPadLeft},
        {5, ovInputPart_DPadRight},
        {6, ovInputPart_DPadUp},
        {7, ovInputPart_DPadDown},
        {8, ovInputPart_Cross},
        {9, ovInputPart_Triangle},
        {10, ovInputPart_Select},
        // Front end.
        {15, ovInputPart_Start},
        {16, ovInputPart_DPadLeft},
        {17, ovInputPart_DPadRight},
        {18, ovInputPart_DPadUp},
        {19, ovInputPart_DPadDown},
        {20, ovInputPart_Cross},
        {21, ovInputPart_Triangle},
        {22, ovInputPart_Circle},
        {23, ovInputPart_LLeftRight},
        {24, ovInputPart_LUpDown},
        {25, ovInputPart_RLeftRight},
        {26, ovInputPart_DPadLeft},
        {27, ovInputPart_DPadRight},
        {28, ovInputPart_DPadUp},
        {29, ovInputPart_DPadDown},
        {30, ovInputPart_Cross},
        {31, ovInputPart_Circle},
        {32, ovInputPart_Square},
        {33, ovInputPart_Triangle},
        {34, ovInputPart_Left1Trigger},
        {35, ovInputPart_Left2Trigger},
        {36, ovInputPart_Right1Trigger},
        {37, ovInputPart_Right2Trigger},
        // In game.
        {40, ovInputPart_Start},
        {41, ovInputPart_DPadLeft},
        {42, ovInputPart_DPadRight},
        {43, ovInputPart_DPadUp},
        {44, ovInputPart_DPadDown},
        {45, ovInputPart_LUpDown},
        {46, ovInputPart_LLeftRight},
        {47, ovInputPart_Cross},
        {48, ovInputPart_Right2Trigger},
        {49, ovInputPart_Triangle},
        {50, ovInputPart_Right2Trigger},
        {51, ovInputPart_Left2Trigger},
        {52, ovInputPart_Left1Trigger},
        {53, ovInputPart_Right1Trigger},
        {54, ovInputPart_Square},
        {55, ovInputPart_Circle},
        {56, ovInputPart_RUpDown},
        {57, ovInputPart_RLeftRight},
        {58, ovInputPart_DPadUp},
        {59, ovInputPart_DPadDown},
        {60, ovInputPart_DPadLeft},
        {61, ovInputPart_DPadRight},
        {62, ovInputPart_Right2Trigger},
        {63, ovInputPart_Left2Trigger},
        {64, ovInputPart_Right3Button},
        {65, ovInputPart_Cross},
        {66, ovInputPart_Right2Trigger},
        {67, ovInputPart_Left2Trigger},
        {68, ovInputPart_DPadUp},
        // Cut-scenes.
        {71, ovInputPart_Start},
    };
    // Clears the layout first, so that commands without an entry, such as 0, 11 to 14, 38 and 39,
    // have no part, and a repeated call ends with the same result.
    for (ovInputPart& part : g_inputConfig[0])
        part = ovInputPart_None;
    // If a command were listed twice, the later entry would win.
    for (const auto& entry : c_entries)
        g_inputConfig[0][entry.command] = entry.part;
}
