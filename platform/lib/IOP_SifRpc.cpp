/*
 * Connects clients on the main side with server objects, mapped memory and command handlers, all
 * kept in the fixed tables of s_sif. A server must be added before a client can bind to it, and
 * each call looks the server up again before running it on the caller's stack. The work is
 * finished when the call is issued; busyPolls in the client only imitates the waiting. The tables
 * store plain pointers and own nothing, so servers and mapped memory must stay alive until they
 * are removed.
 */
#include "platform/lib/IOP_SifRpc.h"

#include <cstring>

namespace
{

struct Server
{
    // An entry is free when its server is null, so the number alone does not show that it is in
    // use.
    uint32_t number;
    iopRpcServer* server;
};

struct Mapping
{
    uint32_t address;
    const uint8_t* memory;
    uint32_t bytes;
};

struct Handler
{
    sceSifCmdHandler handler;
    void* argument;
};

struct SifState
{
    Server servers[iopSifRpc::c_maxServers] = {};
    Mapping mappings[iopSifRpc::c_maxMappings] = {};
    Handler handlers[iopSifRpc::c_maxCommands] = {};
    sceSifCmdData* commandBuffer = nullptr;
    int commandEntries = 0;
    int busyPolls = 0;
    uint64_t calls = 0;
};

SifState s_sif;

iopRpcServer* FindServer(uint32_t number)
{
    for (const Server& entry : s_sif.servers)
        if (entry.server != nullptr && entry.number == number)
            return entry.server;
    return nullptr;
}

} // namespace

bool iopSifRpc::AddServer(uint32_t number, iopRpcServer* server)
{
    // The whole table is searched for the number before a free entry is taken; otherwise a gap
    // earlier in the table could leave two servers with one number.
    for (Server& entry : s_sif.servers)
        if (entry.server != nullptr && entry.number == number)
        {
            entry.server = server;
            return true;
        }
    for (Server& entry : s_sif.servers)
        if (entry.server == nullptr)
        {
            entry = Server{number, server};
            return true;
        }
    return false;
}

void iopSifRpc::RemoveServer(uint32_t number)
{
    for (Server& entry : s_sif.servers)
        if (entry.number == number)
            entry = Server{};
}

void iopSifRpc::SetBusyPolls(int polls)
{
    s_sif.busyPolls = polls;
}

bool iopSifRpc::MapMemory(uint32_t iopAddress, const void* memory, uint32_t bytes)
{
    // Drops an older mapping of the same address first, so mapping a block again replaces it.
    UnmapMemory(iopAddress);
    for (Mapping& entry : s_sif.mappings)
        if (entry.memory == nullptr)
        {
            entry = Mapping{iopAddress, static_cast<const uint8_t*>(memory), bytes};
            return true;
        }
    return false;
}

void iopSifRpc::UnmapMemory(uint32_t iopAddress)
{
    for (Mapping& entry : s_sif.mappings)
        if (entry.memory != nullptr && entry.address == iopAddress)
            entry = Mapping{};
}

bool iopSifRpc::SendCommand(uint32_t command, void* packet)
{
    // The command buffer only has to be present; the packet goes straight to the handler, which
    // runs before this returns.
    if (command >= c_maxCommands || s_sif.commandBuffer == nullptr ||
        s_sif.handlers[command].handler == nullptr)
        return false;
    s_sif.handlers[command].handler(packet, s_sif.handlers[command].argument);
    return true;
}

int iopSifRpc::CommandBufferEntries()
{
    return s_sif.commandEntries;
}

uint64_t iopSifRpc::Calls()
{
    return s_sif.calls;
}

void iopSifRpc::Reset()
{
    s_sif = SifState{};
}

int sceSifBindRpc(sceSifClientData* client, unsigned int server, unsigned int)
{
    // A failed bind leaves the client as it was. A successful one rewrites the whole record, which
    // also ends a busy state of -1.
    iopRpcServer* handler = FindServer(server);
    if (client == nullptr || handler == nullptr)
        return -1;
    *client = sceSifClientData{server, 0, 0, handler};
    return 0;
}

int sceSifCallRpc(sceSifClientData* client, unsigned int function, unsigned int mode, void* send,
                  int sendBytes, void* reply, int replyBytes, sceSifEndFunc end, void* endArgument)
{
    if (client == nullptr || client->handler == nullptr || client->busyPolls != 0)
        return -1;
    // The server may have gone since the bind (driver unloaded).
    if (FindServer(client->server) != client->handler)
        return -1;
    ++s_sif.calls;
    client->function = function;
    client->handler->Call(function, send, sendBytes > 0 ? static_cast<uint32_t>(sendBytes) : 0, reply,
                          replyBytes > 0 ? static_cast<uint32_t>(replyBytes) : 0);
    // Set after the server has filled the reply but before the end function runs, so with a
    // non-zero setting a further call on this client from that function returns -1.
    client->busyPolls = s_sif.busyPolls;
    if (end != nullptr)
        end(endArgument);
    // The second condition ends the wait for a client that is busy for ever (-1), which would
    // otherwise never leave the loop; that client is still busy on return.
    if ((mode & SIF_RPCM_NOWAIT) == 0)
        while (sceSifCheckStatRpc(client) != 0 && client->busyPolls > 0)
        {
        }
    return 0;
}

int sceSifCheckStatRpc(sceSifClientData* client)
{
    if (client == nullptr || client->busyPolls == 0)
        return 0;
    if (client->busyPolls > 0)
        --client->busyPolls;
    // The poll that takes the count to 0 still answers busy: a count of 2 gives 1, 1, then 0.
    return 1;
}

int sceSifGetOtherData(sceSifReceiveData*, void* source, void* destination, int bytes, unsigned int)
{
    uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(source));
    if (bytes < 0 || destination == nullptr)
        return -1;
    // The range must lie within a single mapping. The start is compared first so that the
    // subtraction cannot wrap, and the sum is 64-bit so that it cannot overflow. In a 64-byte
    // mapping, 16 bytes at offset 48 fit and 17 do not.
    for (const Mapping& entry : s_sif.mappings)
        if (entry.memory != nullptr && address >= entry.address &&
            static_cast<uint64_t>(address - entry.address) + static_cast<uint64_t>(bytes) <= entry.bytes)
        {
            std::memcpy(destination, entry.memory + (address - entry.address), static_cast<size_t>(bytes));
            return 0;
        }
    return -1;
}

sceSifCmdData* sceSifSetCmdBuffer(sceSifCmdData* buffer, int entries)
{
    sceSifCmdData* previous = s_sif.commandBuffer;
    s_sif.commandBuffer = buffer;
    s_sif.commandEntries = buffer != nullptr ? entries : 0;
    return previous;
}

void sceSifAddCmdHandler(unsigned int command, sceSifCmdHandler handler, void* argument)
{
    // Numbers of 32 and above are ignored without notice. A later handler replaces the earlier one
    // for the same number.
    if (command < iopSifRpc::c_maxCommands)
        s_sif.handlers[command] = Handler{handler, argument};
}

void sceSifRemoveCmdHandler(unsigned int command)
{
    if (command < iopSifRpc::c_maxCommands)
        s_sif.handlers[command] = Handler{};
}
