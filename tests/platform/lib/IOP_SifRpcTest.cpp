/*
 * Checks remote calls from a client to servers registered by number, then memory reads and system
 * commands handled by the same layer. A client must be bound to a registered server before it
 * calls, and a new call is refused while an earlier one is still busy. Servers, mappings and
 * handlers are shared by the process, so each test resets them at its start and end.
 */
#include "platform/lib/IOP_SifRpc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

class EchoServer : public iopRpcServer
{
public:
    // Echoes the smaller of the two sizes, so neither buffer is overrun; a null on either side
    // skips the copy and only the function number is recorded.
    void Call(uint32_t function, const void* send, uint32_t sendBytes, void* reply,
              uint32_t replyBytes) override
    {
        last = function;
        if (reply != nullptr && send != nullptr)
            std::memcpy(reply, send, sendBytes < replyBytes ? sendBytes : replyBytes);
    }
    uint32_t last = 0;
};

} // namespace

TEST(iopSifRpcTest, BindCallAndBusyPolls)
{
    iopSifRpc::Reset();
    EchoServer server;
    sceSifClientData client{};
    // Binding fails until a server with that number has been added.
    EXPECT_LT(sceSifBindRpc(&client, 0x1234, 0), 0);
    ASSERT_TRUE(iopSifRpc::AddServer(0x1234, &server));
    ASSERT_EQ(sceSifBindRpc(&client, 0x1234, 0), 0);

    uint32_t send[4] = {1, 2, 3, 4};
    uint32_t reply[4] = {};
    EXPECT_EQ(sceSifCallRpc(&client, 7, SIF_RPCM_NOWAIT, send, 16, reply, 16, nullptr, nullptr), 0);
    EXPECT_EQ(server.last, 7u);
    EXPECT_EQ(reply[3], 4u);
    EXPECT_EQ(sceSifCheckStatRpc(&client), 0);

    // The next call stays busy for three status checks; the fourth reports it done.
    iopSifRpc::SetBusyPolls(3);
    EXPECT_EQ(sceSifCallRpc(&client, 8, SIF_RPCM_NOWAIT, nullptr, 0, nullptr, 0, nullptr, nullptr), 0);
    // A second call while the first is busy is refused.
    EXPECT_LT(sceSifCallRpc(&client, 9, SIF_RPCM_NOWAIT, nullptr, 0, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_NE(sceSifCheckStatRpc(&client), 0);
    EXPECT_NE(sceSifCheckStatRpc(&client), 0);
    EXPECT_NE(sceSifCheckStatRpc(&client), 0);
    EXPECT_EQ(sceSifCheckStatRpc(&client), 0);

    // A waiting call returns once done; one busy for ever stays busy.
    EXPECT_EQ(sceSifCallRpc(&client, 10, 0, nullptr, 0, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(sceSifCheckStatRpc(&client), 0);
    iopSifRpc::SetBusyPolls(-1);
    EXPECT_EQ(sceSifCallRpc(&client, 11, SIF_RPCM_NOWAIT, nullptr, 0, nullptr, 0, nullptr, nullptr), 0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NE(sceSifCheckStatRpc(&client), 0);

    // A removed server answers no more calls.
    client.busyPolls = 0;
    // The client's busy count was cleared first, so the refusal below comes from the absent server
    // and not from the call that never finished.
    iopSifRpc::RemoveServer(0x1234);
    EXPECT_LT(sceSifCallRpc(&client, 12, SIF_RPCM_NOWAIT, nullptr, 0, nullptr, 0, nullptr, nullptr), 0);
    // Functions 7, 8, 10 and 11 were accepted; the refused 9 and 12 are not counted.
    EXPECT_EQ(iopSifRpc::Calls(), 4u);
    iopSifRpc::Reset();
}

TEST(iopSifRpcTest, OtherDataAndSystemCommands)
{
    iopSifRpc::Reset();
    uint32_t status[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(iopSifRpc::MapMemory(0x8000, status, sizeof(status)));
    uint32_t copy[8] = {};
    sceSifReceiveData receive{};
    // Address 0x8004 is one word into the mapping, so the copy starts at status[1], and 28 bytes
    // end exactly at its limit, 0x8020.
    EXPECT_EQ(sceSifGetOtherData(&receive, reinterpret_cast<void*>(0x8004), copy, 28, 0), 0);
    EXPECT_EQ(copy[0], 2u);
    EXPECT_EQ(copy[6], 8u);
    // 32 bytes would end at 0x8024, past the mapping; the next read starts 4 bytes before it.
    EXPECT_LT(sceSifGetOtherData(&receive, reinterpret_cast<void*>(0x8004), copy, 32, 0), 0);
    EXPECT_LT(sceSifGetOtherData(&receive, reinterpret_cast<void*>(0x7FFC), copy, 8, 0), 0);

    // Static, because a handler without captures can only reach such a variable; cleared here
    // since it keeps its value between runs.
    static int s_calls;
    s_calls = 0;
    uint32_t packet[4] = {0, 0x1000, 0, 0};
    EXPECT_FALSE(iopSifRpc::SendCommand(0, packet));
    sceSifCmdData buffer[10];
    EXPECT_EQ(sceSifSetCmdBuffer(buffer, 10), nullptr);
    EXPECT_EQ(iopSifRpc::CommandBufferEntries(), 10);
    // The argument points at packet[1], so a total of 0x1000 shows both that the handler ran once
    // and that it got its argument.
    sceSifAddCmdHandler(
        0, [](void*, void* argument) { s_calls += *static_cast<int*>(argument); }, &packet[1]);
    EXPECT_FALSE(iopSifRpc::SendCommand(1, packet));
    EXPECT_TRUE(iopSifRpc::SendCommand(0, packet));
    EXPECT_EQ(s_calls, 0x1000);
    sceSifRemoveCmdHandler(0);
    EXPECT_FALSE(iopSifRpc::SendCommand(0, packet));
    iopSifRpc::Reset();
}
