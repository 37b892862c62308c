#pragma once
// The GS display environment (what the two read circuits show) and the per-frame default drawing
// registers.

#include <cstdint>

// Seven privileged-register images: the five that the platform's default display environment fills,
// then the first read circuit's pair.
struct spGSDisplayEnvironment
{
    uint64_t pmode = 0;
    uint64_t smode2 = 0;
    uint64_t dispfb2 = 0;
    uint64_t display2 = 0;
    uint64_t bgcolor = 0;
    uint64_t dispfb1 = 0;
    uint64_t display1 = 0;
};

// The blank environment (the last shown one, showing only the background colour) and the last one
// written to the hardware.
extern spGSDisplayEnvironment g_blankDisplayEnvironment;
extern spGSDisplayEnvironment g_currentDisplayEnvironment;
// Debug switch: the display magnified (off).
extern bool g_ps2Internal_magnifyDisplay;

// Shows the environment: a copy of it becomes the blank environment (showing only the background
// colour); null shows the blank environment. Writes PMODE, SMODE2, DISPFB2, DISPLAY2, BGCOLOR,
// DISPLAY1, DISPFB1 in that order.
void spPS2Internal_SetHardwareDisplayEnvironment(const spGSDisplayEnvironment* environment);

// PRMODE 0x48 (Gouraud, alpha blending, untextured) and PRMODECONT from the TextureRender switch.
void spPS2Internal_SetDefaultRegisters_PRMODE_PRMODECONT();
