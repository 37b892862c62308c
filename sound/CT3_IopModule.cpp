/*
 * Carries commands to the I/O processor over one SIF RPC client. Construction installs the
 * fatal-error handler before it binds the server, then queries the driver's version through the
 * bound client. SendCommand starts a call and WaitForCommand polls it to its end, checking the
 * flag that the interrupt-side callback raises. The last command, the fatal flag and its text are
 * static, so they are shared by all instances. Startup then gives the driver the buffer for its
 * fatal text.
 */
#include "sound/CT3_IopModule.h"

#include "sound/CT3_Debug.h"
#include "sound/CT3_Protocol.h"

#include "files/HR_Directory.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"

#include "platform/host/EE_Memory.h"
#include "platform/host/HOST_Clock.h"
#include "platform/lib/EE_Kernel.h"
#include "platform/lib/IOP_Sif.h"

#include <cstdio>
#include <cstring>

bool ctIopModule::s_modulesLoaded = false;
int ctIopModule::s_lastCommand = 0;
std::atomic<bool> ctIOPCallbacks::s_fatalError{false};
char ctIOPCallbacks::s_fatalMessage[512] = {};

namespace
{

constexpr int c_commandBufferEntries = 10;

// The SIF layer keeps using this table after it is registered, so it has static storage.
sceSifCmdData s_commandBuffer[c_commandBufferEntries];
ctSendBlock<64> s_versionReply;
ctSendBlock<64> s_startupBlock;
ctSendBlock<192> s_rootBlock;

// The buffer the driver writes its fatal message into: main memory, so its address fits a word.
char* FatalText()
{
    // Allocated and cleared on the first call and kept from then on, so the address handed to the
    // driver in Startup stays valid.
    static kswMemoryAlignedBlock s_block;
    static char* s_text = nullptr;
    if (s_text == nullptr)
    {
        s_text = static_cast<char*>(s_block.Allocate(c_ctFatalTextBytes, 64));
        std::memset(s_text, 0, c_ctFatalTextBytes);
    }
    return s_text;
}

} // namespace

const char* ctIopVersionToString(uint32_t version, char* out, uint32_t bytes)
{
    // 0x31110053 gives "3.01.17.0083": each field is printed in decimal, so 0x11 reads 17 and 0x53
    // reads 83.
    std::snprintf(out, bytes, "%d.%02d.%02d.%04d", static_cast<int>(version >> 28),
                  static_cast<int>((version >> 24) & 0xF), static_cast<int>((version >> 16) & 0xFF),
                  static_cast<int>(version & 0xFFFF));
    return out;
}

void ctIopModule::LoadModules()
{
    sceSifInitRpc(0);
    // Put back after the loads, so that Startup sends the value from before them even if a load
    // changes the flag.
    bool finalMedia = g_kswUseFinalMedia;
    kswLoadIrxModule_PlayStation2("libsd.irx", nullptr);
    if (ctDebugOptions::QueryBoolOption("UseModMidi", false))
        kswLoadIrxModule_PlayStation2("modmidi.irx", nullptr);
    if (ctDebugOptions::QueryBoolOption("UseModHSyn", false))
        kswLoadIrxModule_PlayStation2("modhsyn.irx", nullptr);
    kswString fileName = ctDebugOptions::QueryStringOption("IrxFilename", "Cantor3.irx");
    kswString path = ctDebugOptions::QueryStringOption("IrxPath", fileName);
    kswLoadIrxModule_PlayStation2(fileName.c_str(), path.c_str());
    g_kswUseFinalMedia = finalMedia;
}

ctIopModule::ctIopModule()
{
    std::memset(&m_client, 0, sizeof(m_client));
    ResetCommandProfile();
    if (!s_modulesLoaded)
    {
        LoadModules();
        s_modulesLoaded = true;
    }

    // Interrupts stay off so that no system command arrives between setting the table and adding
    // its handler.
    DI();
    sceSifSetCmdBuffer(s_commandBuffer, c_commandBufferEntries);
    sceSifAddCmdHandler(0, ctIOPCallbacks::FatalErrorCallback, nullptr);
    EI();

    if (sceSifBindRpc(&m_client, c_ctServerId, 0) < 0)
        KSW_FATAL("Unable to bind primary RPC\n");

    SendCommand(ctIopCommand_Version, nullptr, 0, s_versionReply.bytes, 64, true);
    uint32_t version = s_versionReply.GetWord(0);
    // The major number sits in the top bits, so one unsigned comparison orders whole versions; an
    // equal or newer driver passes.
    if (version < c_ctRequiredDriverVersion)
    {
        char required[32];
        char found[32];
        KSW_FATAL("Incompatible version of Cantor IOP module, required %s, found %s!",
                  ctIopVersionToString(c_ctRequiredDriverVersion, required, sizeof(required)),
                  ctIopVersionToString(version, found, sizeof(found)));
    }
}

ctIopModule::~ctIopModule()
{
    DI();
    sceSifRemoveCmdHandler(0);
    EI();
}

void ctIopModule::Startup()
{
    s_startupBlock.SetWord(0, g_kswUseFinalMedia ? 1 : 0);
    s_startupBlock.SetWord(1, ee::Address(FatalText()));
    s_startupBlock.SetWord(2, c_ctFatalTextBytes);
    SendCommand(ctIopCommand_Startup, s_startupBlock.bytes, 64, nullptr, 0, true);

    // The send block is only refilled once the previous command has completed.
    s_rootBlock.SetWord(0, kswGetTraceMask());
    // The text starts after the mask word, at byte 4 of 192, which leaves room for 187 characters
    // and the terminator.
    s_rootBlock.SetText(4, hrDirectory::GetRoot().c_str());
    SendCommand(ctIopCommand_SetTraceAndRoot, s_rootBlock.bytes, 192, nullptr, 0, true);
}

void ctIopModule::Shutdown()
{
    SendCommand(ctIopCommand_Shutdown, nullptr, 0, nullptr, 0, true);
}

void ctIopModule::SendCommand(int function, void* send, unsigned int sendBytes, void* reply,
                              unsigned int replyBytes, bool wait)
{
    // The first waited command sets m_pending and it stays set, so each later send first polls for
    // the call before it, even one issued without waiting.
    if (m_pending)
        WaitForCommand();
    sceSifCallRpc(&m_client, static_cast<unsigned int>(function), SIF_RPCM_NOWAIT, send,
                  static_cast<int>(sendBytes), reply, static_cast<int>(replyBytes), nullptr, nullptr);
    // Recorded before the wait, so that a timeout names the command it waited for.
    s_lastCommand = function;
    // A reply block forces the wait, so the caller can read the reply as soon as this returns.
    if (wait || reply != nullptr)
    {
        m_pending = true;
        WaitForCommand();
    }
}

void ctIopModule::CheckFatalError() const
{
    if (ctIOPCallbacks::s_fatalError.load())
        KSW_FATAL("[IOP] %s", ctIOPCallbacks::s_fatalMessage);
}

void ctIopModule::WaitForCommand()
{
    kswTimeMark mark;
    int polls = 0;
    while (sceSifCheckStatRpc(&m_client) != 0)
    {
        ++polls;
        CheckFatalError();
        // Stands for the spin between polls: time moves on while the driver works.
        ee::IdleWait();
        if (polls >= c_maxPolls)
            KSW_FATAL("Wait timeout: last command = %x\n", s_lastCommand);
    }
    // A driver that failed on the call it just finished reports it here.
    CheckFatalError();
    // The range check keeps the index inside the 514 profile entries. The seconds cover this wait
    // alone, and waiting again on a finished call adds another count.
    if (s_lastCommand >= 0 && s_lastCommand < ctIopCommand_Count)
    {
        ++m_profile[s_lastCommand].calls;
        m_profile[s_lastCommand].seconds += mark.SecondsPast();
    }
}

void ctIopModule::FetchIopMemory(void* destination, uint32_t iopAddress, int bytes)
{
    // Mode 0 blocks until the data has arrived, so this local record outlives the transfer.
    sceSifReceiveData receive;
    sceSifGetOtherData(&receive, reinterpret_cast<void*>(static_cast<uintptr_t>(iopAddress)), destination,
                       bytes, 0);
}

void ctIopModule::ResetCommandProfile()
{
    for (ProfileEntry& entry : m_profile)
        entry = ProfileEntry{0, 0.0f};
}

void ctIOPCallbacks::FatalErrorCallback(void* packet, void*)
{
    DI();
    uint32_t address;
    std::memcpy(&address, static_cast<const uint8_t*>(packet) + 4, 4);
    if (address != 0)
        std::strncpy(s_fatalMessage, ee::Pointer<const char>(address), sizeof(s_fatalMessage));
    // strncpy writes no terminator when the message has 512 characters or more.
    s_fatalMessage[sizeof(s_fatalMessage) - 1] = '\0';
    // Raised last, so a wait that sees the flag finds the whole text in place.
    s_fatalError.store(true);
    EI();
}
