#pragma once
// Remote procedure calls and system commands between the main processor and the I/O processor.
// Servers are host objects registered under their server number; a call runs the server at once
// and the client then reads as busy for the polls a test asks for. I/O-processor memory that a
// server shares (a status block) is mapped under an I/O-processor address for sceSifGetOtherData.

#include <cstdint>

enum : unsigned int
{
    SIF_RPCM_NOWAIT = 0x01,
};

class iopRpcServer;

// The main side's record of one bound server.
struct sceSifClientData
{
    uint32_t server;       // server number, 0 until bound
    uint32_t function;     // function of the last call
    int32_t busyPolls;     // polls still answered busy; -1 = busy for ever
    iopRpcServer* handler; // the host server, null until bound
};

struct sceSifReceiveData
{
    uint32_t unused;
};

// One entry of the system-command buffer the program hands over.
struct sceSifCmdData
{
    uint32_t words[2];
};

using sceSifEndFunc = void (*)(void* argument);
using sceSifCmdHandler = void (*)(void* packet, void* argument);

// Binds the client to the server number; 0, or a negative value when no such server runs.
int sceSifBindRpc(sceSifClientData* client, unsigned int server, unsigned int mode);

// Calls a function of the bound server with a send and a reply block. Without SIF_RPCM_NOWAIT the
// call returns once it is no longer busy. The end function, when given, runs as the call is issued. 0, or
// negative for an unbound client or a call in flight.
int sceSifCallRpc(sceSifClientData* client, unsigned int function, unsigned int mode, void* send,
                  int sendBytes, void* reply, int replyBytes, sceSifEndFunc end, void* endArgument);

// Non-zero while the client's last call is still busy. Each poll counts one busy poll down.
int sceSifCheckStatRpc(sceSifClientData* client);

// Copies bytes of mapped I/O-processor memory at the source address into main memory; 0, or
// negative when the range is not mapped.
int sceSifGetOtherData(sceSifReceiveData* receive, void* source, void* destination, int bytes,
                       unsigned int mode);

// Hands over the buffer for system commands (entries of 8 bytes); returns the previous one.
sceSifCmdData* sceSifSetCmdBuffer(sceSifCmdData* buffer, int entries);

// Installs and removes the handler of a system command number.
void sceSifAddCmdHandler(unsigned int command, sceSifCmdHandler handler, void* argument);
void sceSifRemoveCmdHandler(unsigned int command);

// A server on the I/O processor: answers one function call with its send and reply blocks.
class iopRpcServer
{
public:
    virtual ~iopRpcServer() = default;
    virtual void Call(uint32_t function, const void* send, uint32_t sendBytes, void* reply,
                      uint32_t replyBytes) = 0;
};

// Host side of the remote calls.
class iopSifRpc
{
public:
    static constexpr int c_maxServers = 8;
    static constexpr int c_maxMappings = 8;
    static constexpr int c_maxCommands = 32;

    // Registers a server (replaces one of the same number); false when the table is full.
    static bool AddServer(uint32_t number, iopRpcServer* server);
    static void RemoveServer(uint32_t number);

    // Every following call stays busy for this many polls; -1 = for ever, 0 = done at once.
    static void SetBusyPolls(int polls);

    // Makes host memory readable under the I/O-processor address; false when the table is full.
    static bool MapMemory(uint32_t iopAddress, const void* memory, uint32_t bytes);
    static void UnmapMemory(uint32_t iopAddress);

    // Sends a system command to the main side: runs its handler with the packet. False when no
    // handler is installed or no command buffer was given.
    static bool SendCommand(uint32_t command, void* packet);

    static int CommandBufferEntries();
    static uint64_t Calls();

    // Forgets servers, mappings, handlers and the busy setting (tests).
    static void Reset();
};
