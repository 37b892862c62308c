/*
 * Writes a display environment straight to the privileged registers, and the default drawing mode
 * through the display list. The last environment given is kept as a blanked copy, so a later null
 * call can blank the display without the caller supplying it again.
 */
#include "render/device/ps2/SP_PS2GSEnvironment.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/device/ps2/SP_PS2GSRegister.h"

#include "platform/hw/ee/EE_Io.h"
#include "platform/hw/gs/GS_Privileged.h"

spGSDisplayEnvironment g_blankDisplayEnvironment;
spGSDisplayEnvironment g_currentDisplayEnvironment;
bool g_ps2Internal_magnifyDisplay = false;

namespace
{

constexpr uint64_t c_pmodeBackground = 1ull << 7; // SLBG: blend with the background colour
constexpr uint64_t c_pmodeAlpha = 0xFFull << 8;   // ALP
constexpr uint64_t c_pmodeEnable1 = 1ull << 0;
constexpr uint64_t c_displayMagnify = (15ull << 23) | (3ull << 27); // MAGH 15, MAGV 3
constexpr uint64_t c_displayMagnifyMask = (15ull << 23) | (3ull << 27);

} // namespace

void spPS2Internal_SetHardwareDisplayEnvironment(const spGSDisplayEnvironment* environment)
{
    if (environment != nullptr)
    {
        // Copied before the magnify switch is applied, so the blank environment never holds
        // magnified values.
        g_blankDisplayEnvironment = *environment;
        g_blankDisplayEnvironment.pmode =
            (g_blankDisplayEnvironment.pmode | c_pmodeBackground) & ~c_pmodeAlpha;
    }
    spGSDisplayEnvironment shown = environment != nullptr ? *environment : g_blankDisplayEnvironment;
    if (g_ps2Internal_magnifyDisplay)
    {
        // MAGH and MAGV hold the factor less one: 15 and 3 magnify 16 times across and 4 times
        // down.
        shown.display2 = (shown.display2 & ~c_displayMagnifyMask) | c_displayMagnify;
        shown.display1 = (shown.display1 & ~c_displayMagnifyMask) | c_displayMagnify;
        shown.pmode &= ~(c_pmodeEnable1 | c_pmodeAlpha);
    }
    ee::IoWrite64(gsPrivileged::c_PMODE, shown.pmode);
    ee::IoWrite64(gsPrivileged::c_SMODE2, shown.smode2);
    ee::IoWrite64(gsPrivileged::c_DISPFB2, shown.dispfb2);
    ee::IoWrite64(gsPrivileged::c_DISPLAY2, shown.display2);
    ee::IoWrite64(gsPrivileged::c_BGCOLOR, shown.bgcolor);
    ee::IoWrite64(gsPrivileged::c_DISPLAY1, shown.display1);
    ee::IoWrite64(gsPrivileged::c_DISPFB1, shown.dispfb1);
    g_currentDisplayEnvironment = shown;
}

void spPS2Internal_SetDefaultRegisters_PRMODE_PRMODECONT()
{
    // PRMODECONT 1 takes the drawing attributes from PRIM and 0 takes them from PRMODE, so with
    // the switch off primitives draw untextured whatever their PRIM says.
    SetGSRegister(gs::PRMODE, 0x48);
    SetGSRegister(gs::PRMODECONT, spPerformanceManager::GetSwitch(spPerformanceSwitch_TextureRender) ? 1 : 0);
}
