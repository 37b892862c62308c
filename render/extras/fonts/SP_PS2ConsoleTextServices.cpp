/*
 * Installs the factory for console text in the device services: a lambda that captures nothing and
 * picks, at each call, the generic text over the device or the one built on the current VU1 task
 * word.
 */
#include "render/extras/fonts/SP_PS2ConsoleTextServices.h"

#include "render/extras/fonts/SP_ConsoleText_Generic.h"
#include "render/extras/fonts/SP_ConsoleText_Playstation2.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

void spPS2InstallConsoleTextServices(spPS2DeviceServices& services)
{
    services.createConsoleText = [](spRenderDevice_PlayStation2& device,
                                    bool largeFont) -> spRenderDeviceExtension*
    {
        if (largeFont)
            return new spxConsoleText_Generic(&device);
        return new spxConsoleText_Playstation2(spPS2_GetCurrentVU1TaskWord());
    };
}
