#pragma once
// The link to the sound driver on the I/O processor: loads the driver modules once per run, binds
// the driver's server, checks its version and issues every command, one at a time. The driver's
// fatal-error notice arrives through a system command and stops the program at the next wait.

#include "platform/lib/IOP_SifRpc.h"

#include <atomic>
#include <cstdint>

// "%d.%02d.%02d.%04d" of bits 28-31, 24-27, 16-23 and 0-15 of the version.
const char* ctIopVersionToString(uint32_t version, char* out, uint32_t bytes);

class ctIopModule
{
public:
    struct ProfileEntry
    {
        int32_t calls;
        float seconds;
    };

    static constexpr int c_maxPolls = 100001;

    // Loads the modules (once per run), installs the fatal-error handler, binds the server and
    // checks the driver's version. An unbound server or an old driver is fatal.
    ctIopModule();
    // Removes the fatal-error handler.
    ~ctIopModule();
    ctIopModule(const ctIopModule&) = delete;
    ctIopModule& operator=(const ctIopModule&) = delete;

    // Command 16 (media flag, fatal-text address, 512), then command 22 (trace mask, root folder).
    void Startup();
    // Command 17.
    void Shutdown();

    // Issues a call without blocking after the previous one has completed; waits for this one when
    // wait is set or a reply block is given.
    void SendCommand(int function, void* send, unsigned int sendBytes, void* reply, unsigned int replyBytes,
                     bool wait);
    // Waits for the call in flight. A driver fatal error (seen while busy or after the call) and a
    // call busy for 100,001 polls are fatal.
    void WaitForCommand();
    // Copies I/O-processor memory into main memory.
    void FetchIopMemory(void* destination, uint32_t iopAddress, int bytes);

    void ResetCommandProfile();
    const ProfileEntry& GetProfile(int function) const { return m_profile[function]; }

    static int GetLastCommand() { return s_lastCommand; }
    // Lets the next module construction load the modules again (tests).
    static void ForgetLoadedModules() { s_modulesLoaded = false; }

private:
    static void LoadModules();
    void CheckFatalError() const;

    sceSifClientData m_client;
    bool m_pending = false;
    ProfileEntry m_profile[514];

    static bool s_modulesLoaded;
    static int s_lastCommand;
};

class ctIOPCallbacks
{
public:
    // System command 0: copies the driver's message (its address is the packet's second word),
    // at most 511 characters, and raises the fatal-error flag.
    static void FatalErrorCallback(void* packet, void* argument);

    static std::atomic<bool> s_fatalError;
    static char s_fatalMessage[512];
};
