#pragma once
// The sound library's system object (version check, running flag), the device manager that makes
// the one audio device, and the performance warnings of the library.

#include <cstdint>

class ctAudioDeviceBase;

// Capabilities a device may be asked about; no device reports any as supported.
enum ctDeviceCapability
{
    ctDeviceCapability_None = 0,
};

// Writes the text as a performance warning ("%s\n") during real-time periods.
void ctPerformanceManagerWarning(const char* text);

class ctSystemInternal
{
public:
    static bool s_isRunning;
    // Library-wide switches: voices' tones travel in the frame batch instead of as a waited command
    // (off until the game's post-start-up turns it on); voices bend their pitch by Doppler (on).
    static bool s_fastTones;
    static bool s_doppler;
};

class ctSystem
{
public:
    static constexpr uint32_t c_buildVersion = 0x30100016;
    static constexpr uint32_t c_buildConfiguration = 6;

    // Fatal unless the client was built against this library's version and configuration.
    static void CheckVersion(unsigned int version, unsigned int configuration);
    static void StartupInternal();
    static void Shutdown();
    static bool IsRunning() { return ctSystemInternal::s_isRunning; }
    static void SetFastTones(bool on) { ctSystemInternal::s_fastTones = on; }
    static bool GetFastTones() { return ctSystemInternal::s_fastTones; }

    // Called by the device's Startup and Shutdown; nothing to do.
    static void ConnectAudioDevice(ctAudioDeviceBase* device);
    static void DisconnectAudioDevice(ctAudioDeviceBase* device);
};

class ctAudioDeviceManager
{
public:
    // A new console audio device, or null when memory runs out.
    static ctAudioDeviceBase* CreateDevice();
    // Shuts a started device down, then deletes it; null does nothing.
    static void DeleteDevice(ctAudioDeviceBase* device);
};
