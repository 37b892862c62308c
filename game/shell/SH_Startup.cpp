/*
 * Brings the program's environment up in a fixed order before the shell is created. SystemsStartup
 * drives it: the run-time environment comes first, then the trace set-up, then the platform
 * start-up between its two hooks. The hook before it installs makers, services and node classes;
 * the hook after it loads the pad and memory-card modules. The two shutdown hooks do nothing.
 */
#include "game/shell/SH_Startup.h"

#include "game/particles/OV_MeshSupport.h"

#include "shell/SH_TraceMask.h"

#include "render/device/ps2/SP_PS2DebugOverlays.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_RenderSchemesPS2.h"
#include "render/extras/fog/SP_PS2SceneFog.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/fonts/SP_PS2ConsoleTextServices.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/extras/textures/SP_PS2SurfaceTextureServices.h"
#include "render/extras/textures/SP_PS2TextureServices.h"
#include "render/scene/SP_CameraSpaceFrustum.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"

#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

void shPlatformPreStartup()
{
    g_showFrameRateIndicator = false;
    g_useLargeConsoleFont = true;
    g_enableTextureClamp = true;
    g_currentScreenspaceCullingRatio = 3.0f;
    // The render device the executors create is the console's.
    spRenderDevice_PlayStation2::InstallDeviceMaker();
    // The services are gathered in this local value and go to the device in one step through
    // SetServices, so a further service installer belongs between the two calls.
    spPS2DeviceServices services = spRenderDevice_PlayStation2::GetServices();
    spPS2InstallTextureServices(services);
    spPS2InstallSurfaceTextureServices(services);
    spPS2InstallRenderSchemeServices(services);
    spPS2InstallConsoleTextServices(services);
    spRenderDevice_PlayStation2::SetServices(services);
    // The device's vertex sets and the reading of vertex and face sets into geometry sets.
    spPS2InstallVertexSetMaker();
    spPS2InstallGeometrySourceReader();
    spPS2InstallFatalErrorScreen();
    spPS2InstallSceneFog();
    // Scene-node classes of the libraries and the game that scene files may name.
    spxRegisterGBSPTree();
    spxRegisterEffectTypes();
    ovRegisterLegacyMeshClasses();
}

void shPlatformPostStartup()
{
    kswLoadIrxModule_PlayStation2("padman.irx", nullptr);
    // mcserv works on top of mcman, so mcman is loaded before it.
    kswLoadIrxModule_PlayStation2("mcman.irx", nullptr);
    kswLoadIrxModule_PlayStation2("mcserv.irx", nullptr);
}

void shPlatformPreShutdown() {}

void shPlatformPostShutdown() {}

void SystemsStartup()
{
    kswStartupRunTimeEnvironment();
    if (g_kswUseFinalMedia)
        kswSetFinalMediaIOPPath("\\ORV2\\IOP\\");
    // Tracing starts with mask 0; the masks the configuration asks for come later, after the
    // shell's configuration menu.
    kswSetTraceMask(0);
    shAssignTraceMaskNames();
    shPlatformPreStartup();
    kswStartupPlatformEnvironment();
    shPlatformPostStartup();
    spxFontManager::s_convertFontsToLowercase = false;
}
