/*
 * Brings the library's managers up and down in a fixed order and ties the scene manager's life to
 * the render device's. StartupInternal installs Connect and Disconnect as the device's connection
 * functions, and through them a device gets the prototype archive and the scene manager. Shutdown
 * removes these functions only after deleting the device.
 */
#include "render/scene/SP_System.h"

#include "render/device/SP_NameRegistry.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_ResourceManager.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneNodeInstance.h"

#include "support/KSW_Fatal.h"

#include <cstdio>

namespace
{

// The library's fatal-error screen shows every fatal error from the start.
const bool s_fatalScreenInstalled =
    (kswDisplayFatalErrorSetCallback(&spInternal_RenderFatalErrorScreen), true);

void Connect(spRenderDeviceBase* device)
{
    spSystem::ConnectRenderDevice(device);
}

void Disconnect(spRenderDeviceBase* device)
{
    spSystem::DisconnectRenderDevice(device);
}

} // namespace

void spSystem::CheckVersion(uint32_t clientVersion, uint32_t clientConfiguration)
{
    (void)s_fatalScreenInstalled;
    // Both words must match in full, so a client differing in a single configuration bit, such as
    // debug, is refused.
    if (clientVersion == c_version && clientConfiguration == c_configuration)
        return;
    KSW_FATAL(
        "%s\n   client:  version=%08x configuration=%08x\n   library: version=%08x configuration=%08x\n",
        "spSystem::CheckBuildVersion() -- version/configuration mismatch", clientVersion, clientConfiguration,
        c_version, c_configuration);
}

bool spSystem::StartupInternal()
{
    spResourceManager::Startup();
    spSceneNodeFactory::Startup();
    spNameRegistry::Startup();
    RegisterSceneNodeTypes();
    spPerformanceManager::Startup();
    s_running = true;
    // Clears a default left from an earlier run, so a restart begins without one.
    spMeshElementBehaviour::s_defaultBehaviour = nullptr;
    // Installed last, so a device that connects through them finds the managers above already
    // started.
    spRenderDeviceBase::SetConnectionFunctions(&Connect, &Disconnect);
    return true;
}

void spSystem::Shutdown()
{
    spPerformanceManager::Shutdown();
    spNameRegistry::Shutdown();
    spSceneNodeFactory::Shutdown();
    // Deleted while the connection functions are still set, so a disconnect raised by the deletion
    // still reaches DisconnectRenderDevice, and while the resource manager is still running.
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        spRenderDeviceManager::DeleteDevice(device);
    spRenderDeviceBase::SetConnectionFunctions(nullptr, nullptr);
    spResourceManager::Shutdown();
    s_running = false;
}

void spSystem::ConnectRenderDevice(spRenderDeviceBase*)
{
    // A second connection keeps the archive it already has.
    if (s_prototypeArchive == nullptr)
        s_prototypeArchive = new spPrototypeArchive;
    spSceneManager::Startup();
}

void spSystem::DisconnectRenderDevice(spRenderDeviceBase*)
{
    // The scenes go before the archive. Clearing the pointer afterwards lets the next connection
    // make a new archive.
    spSceneManager::Shutdown();
    delete s_prototypeArchive;
    s_prototypeArchive = nullptr;
}

kswString spSystem::ExtractVersionString(uint32_t version)
{
    char text[48];
    // 0x2111003F gives 2.01.17.0063: the fields are printed in decimal, so 0x11 shows as 17 and
    // 0x3F as 0063.
    std::snprintf(text, sizeof(text), "%d.%02d.%02d.%04d", static_cast<int>(version >> 28),
                  static_cast<int>((version >> 24) & 0xF), static_cast<int>((version >> 16) & 0xFF),
                  static_cast<int>(version & 0xFFFF));
    return text;
}

// The blanks stay when a word is missing: 0x1 gives "debug" and three blanks, while 0x416 gives
// "release profile lean-and-mean retail". Bits not tested here leave no trace in the text.
kswString spSystem::ExtractConfigurationString(uint32_t configuration)
{
    kswString text = (configuration & 0x1) != 0 ? "debug" : "release";
    text += " ";
    text += (configuration & 0x2) != 0 ? "profile" : "";
    text += " ";
    text += (configuration & 0x4) != 0 ? "lean-and-mean" : "";
    text += " ";
    text += (configuration & 0x10) != 0 ? "retail" : "";
    return text;
}
