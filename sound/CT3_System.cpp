/*
 * Holds the library-wide flags, compares the client's build with the library's, and makes and
 * destroys the console audio device. StartupInternal and Shutdown do no more than flip the running
 * flag; the device has a shutdown of its own, which DeleteDevice runs if it is still due.
 */
#include "sound/CT3_System.h"

#include "sound/CT3_AudioDevice_PlayStation2.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <new>

bool ctSystemInternal::s_isRunning = false;
bool ctSystemInternal::s_fastTones = false;
bool ctSystemInternal::s_doppler = true;

void ctPerformanceManagerWarning(const char* text)
{
    // The text goes in as an argument, so a percent sign in it is printed as it stands.
    kswPerformanceManagerWarning("%s\n", text);
}

void ctSystem::CheckVersion(unsigned int version, unsigned int configuration)
{
    if (version == c_buildVersion && configuration == c_buildConfiguration)
        return;
    // The stream operator does not return, so a mismatch in either value ends the program here.
    kswInternal::FatalErrorStream::s_instance
        << kswInternal::FormatDebugString("ctSystem::CheckBuildVersion() -- version/configuration mismatch\n"
                                          "   client:  version=%08x configuration=%08x\n"
                                          "   library: version=%08x configuration=%08x\n",
                                          version, configuration, c_buildVersion, c_buildConfiguration);
}

void ctSystem::StartupInternal()
{
    ctSystemInternal::s_isRunning = true;
}

void ctSystem::Shutdown()
{
    ctSystemInternal::s_isRunning = false;
}

void ctSystem::ConnectAudioDevice(ctAudioDeviceBase*) {}

void ctSystem::DisconnectAudioDevice(ctAudioDeviceBase*) {}

ctAudioDeviceBase* ctAudioDeviceManager::CreateDevice()
{
    ctPerformanceManagerWarning("ctAudioDeviceManager::CreateDevice()");
    return new (std::nothrow) ctAudioDevice_PlayStation2();
}

void ctAudioDeviceManager::DeleteDevice(ctAudioDeviceBase* device)
{
    ctPerformanceManagerWarning("ctAudioDeviceManager::DeleteDevice(ctAudioDeviceBase *)");
    if (device == nullptr)
        return;
    // A device that is not started is only deleted.
    if (device->IsStarted())
        device->Shutdown();
    delete device;
}
