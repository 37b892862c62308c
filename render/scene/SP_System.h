#pragma once
// Start and stop of the rendering library as a whole: the version check against the game's build,
// the start of the library's managers and node classes, and the connection of the render device,
// which makes the prototype archive and starts the scene manager.

#include "support/KSW_String.h"

#include <cstdint>

class spPrototypeArchive;
class spRenderDeviceBase;

class spSystem
{
public:
    // The words this library was built with.
    static constexpr uint32_t c_version = 0x2111003F;
    static constexpr uint32_t c_configuration = 0x416;

    // Returns when both words equal the library's; fatal otherwise, with both pairs.
    static void CheckVersion(uint32_t clientVersion, uint32_t clientConfiguration);
    // Starts the resource manager, the node factory, the name registry, the library's node classes
    // and the performance manager; the render device's connection reaches ConnectRenderDevice from
    // here on. Returns true.
    static bool StartupInternal();
    // Stops the managers, deletes the render device when one exists, then the resource manager.
    static void Shutdown();
    static bool IsRunning() { return s_running; }

    // Makes the prototype archive and starts the scene manager (the device has started).
    static void ConnectRenderDevice(spRenderDeviceBase* device);
    // Shuts the scene manager down (deleting its scenes) and deletes the prototype archive.
    static void DisconnectRenderDevice(spRenderDeviceBase* device);
    // Null while no device is connected.
    static spPrototypeArchive* GetPrototypeArchive() { return s_prototypeArchive; }

    // "%d.%02d.%02d.%04d" of bits 28-31, 24-27, 16-23 and 0-15.
    static kswString ExtractVersionString(uint32_t version);
    // "debug"/"release", "profile", "lean-and-mean" and "retail" (or empty words) joined by blanks.
    static kswString ExtractConfigurationString(uint32_t configuration);

private:
    static inline bool s_running = false;
    static inline spPrototypeArchive* s_prototypeArchive = nullptr;
};
