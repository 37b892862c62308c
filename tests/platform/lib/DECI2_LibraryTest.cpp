/*
 * Drives the DECI2 socket calls from both ends: a Client plays the program that opens sockets, and
 * the test plays the host through a loopback link, a null link or a real TCP connection. Nothing
 * reaches a handler when a packet is injected or a send is requested; the handler runs at wait
 * points, mostly ee::IdleWait, and moves the bytes from there. Each Client logs its events, so the
 * tests can check their order and sizes as well as the data. The link is chosen through the
 * settings, which the fixture restores afterwards.
 */
#include "platform/lib/DECI2_Library.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Link.h"
#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Builds a packet with an 8-byte header: total length including the header in bytes 0 and 1 and
// the protocol in bytes 4 and 5, both low byte first, then source and destination. "abc" gives a
// length of 11. The default direction is from host to program; packets to be sent by a Client pass
// 'E', 'H'.
Bytes Packet(uint16_t protocol, const std::string& payload, char source = 'H', char destination = 'E')
{
    const size_t total = payload.size() + 8;
    Bytes packet(total);
    packet[0] = static_cast<uint8_t>(total);
    packet[1] = static_cast<uint8_t>(total >> 8);
    packet[4] = static_cast<uint8_t>(protocol);
    packet[5] = static_cast<uint8_t>(protocol >> 8);
    packet[6] = static_cast<uint8_t>(source);
    packet[7] = static_cast<uint8_t>(destination);
    for (size_t i = 0; i < payload.size(); ++i)
        packet[8 + i] = static_cast<uint8_t>(payload[i]);
    return packet;
}

// A socket's handler as a program writes one: reads what it is offered (at most a chunk at a time),
// sends its packet when asked, and logs the events.
struct Client
{
    int socket = 0;
    // Most bytes moved in one handler call. The default is the largest length an unsigned short
    // can carry, so the casts below lose nothing; 0 makes the handler take or give nothing.
    int chunk = 0xFFFF;
    Bytes received;
    Bytes toSend;
    size_t sendOffset = 0;
    std::vector<std::pair<int, int>> events;
    int lastAnswer = 0;

    // Static, so that it fits a plain function pointer; the Client comes back through opt. For a
    // READ event the parameter is the number of bytes still unread.
    static void Handler(int event, int parameter, void* opt)
    {
        auto* client = static_cast<Client*>(opt);
        client->events.emplace_back(event, parameter);
        if (event == DECI2_EVENT_READ)
        {
            uint8_t buffer[0x10000];
            const int n = sceDeci2ExRecv(client->socket, buffer,
                                         static_cast<unsigned short>(std::min(parameter, client->chunk)));
            for (int i = 0; i < n; ++i)
                client->received.push_back(buffer[i]);
        }
        else if (event == DECI2_EVENT_WRITE)
        {
            const int n = sceDeci2ExSend(client->socket, client->toSend.data() + client->sendOffset,
                                         static_cast<unsigned short>(std::min<size_t>(
                                             client->toSend.size() - client->sendOffset, client->chunk)));
            // An error code is negative and would turn into a huge offset in the cast to size_t.
            if (n > 0)
                client->sendOffset += static_cast<size_t>(n);
        }
    }
};

class deci2LibraryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before Use, which builds the new settings from m_saved.
        m_saved = hostSettings::Current();
        Use(hostLinkKind::Loopback);
        hostClock::Reset(hostClockKind::Virtual);
    }

    void TearDown() override
    {
        deci2Host::Reset();
        hostSettings::Set(m_saved);
    }

    void Use(hostLinkKind kind, uint16_t port = 0)
    {
        // Drops the sockets of the previous setup before the link changes; the tests count on
        // their first socket being number 1. With Tcp, port 0 lets the system pick a free port.
        deci2Host::Reset();
        hostSettings settings = m_saved;
        settings.hostLink = kind;
        settings.hostLinkPort = port;
        hostSettings::Set(settings);
    }

    int Open(Client& client, uint16_t protocol)
    {
        client.socket = sceDeci2Open(protocol, &client, &Client::Handler);
        return client.socket;
    }

    hostSettings m_saved;
};

} // namespace

TEST_F(deci2LibraryTest, OpeningChecksTheHandlerTheProtocolAndTheRoom)
{
    Client clients[9];
    EXPECT_EQ(sceDeci2Open(0xE001, &clients[0], nullptr), DECI2_ERROR_INVALID_ARGUMENT);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Open(clients[i], static_cast<uint16_t>(0xE000 + i)), i + 1);
    // Both errors would fit here, as all eight sockets are taken too; the protocol in use is
    // reported first. The next call, with an unused protocol, shows the full table.
    EXPECT_EQ(Open(clients[8], 0xE003), DECI2_ERROR_PROTOCOL_IN_USE);
    EXPECT_EQ(Open(clients[8], 0xE100), DECI2_ERROR_TOO_MANY_PROTOCOLS);
    EXPECT_EQ(sceDeci2Close(3), 0);
    EXPECT_EQ(sceDeci2Close(3), DECI2_ERROR_INVALID_SOCKET);
    // The number freed by the close is handed out again.
    EXPECT_EQ(Open(clients[8], 0xE100), 3);
    uint8_t byte = 0;
    // Socket 1 is open, so the refusal comes from calling outside a handler.
    EXPECT_EQ(sceDeci2ExRecv(1, &byte, 1), DECI2_ERROR_NOT_LOCKED);
    EXPECT_EQ(sceDeci2ExSend(1, &byte, 1), DECI2_ERROR_NOT_LOCKED);
    EXPECT_EQ(sceDeci2ReqSend(42, 'H'), DECI2_ERROR_INVALID_SOCKET);
}

TEST_F(deci2LibraryTest, PacketsReachTheirProtocolsSocketOneAVerticalBlankAtWaitPoints)
{
    Client client;
    client.chunk = 5; // read in pieces
    ASSERT_EQ(Open(client, 0xE002), 1);
    hostLinkLoopback* loopback = hostLinkGetLoopback();
    ASSERT_NE(loopback, nullptr);
    const Bytes other = Packet(0xE009, "nobody");
    const Bytes first = Packet(0xE002, "first packet");
    const Bytes second = Packet(0xE002, "2nd");
    for (const Bytes* packet : {&other, &first, &second})
        ASSERT_TRUE(loopback->Inject(packet->data(), static_cast<int>(packet->size())));
    // Injecting only queues the packets; no handler has run yet.
    EXPECT_TRUE(client.events.empty());

    ee::IdleWait();
    // The packet for 0xE009 has no socket. It is dropped without using up this blank's delivery,
    // and the header is part of what the handler receives.
    EXPECT_EQ(client.received, first);
    // 20 bytes in pieces of 5 make four READ events, with 20, 15, 10 and 5 bytes left, and then
    // the READDONE.
    ASSERT_EQ(client.events.size(), 5u);
    EXPECT_EQ(client.events.front(), std::make_pair(int{DECI2_EVENT_READ}, 20));
    EXPECT_EQ(client.events[3], std::make_pair(int{DECI2_EVENT_READ}, 5));
    EXPECT_EQ(client.events.back(), std::make_pair(int{DECI2_EVENT_READDONE}, 0));
    // Another wait within the same blank delivers nothing; the next blank the second packet.
    deci2Host::Poll();
    EXPECT_EQ(client.events.size(), 5u);
    ee::IdleWait();
    EXPECT_EQ(Bytes(client.received.begin() + 20, client.received.end()), second);

    // A handler that reads nothing ends the packet at once.
    client.chunk = 0;
    client.events.clear();
    ASSERT_TRUE(loopback->Inject(first.data(), static_cast<int>(first.size())));
    ee::IdleWait();
    EXPECT_EQ(client.events,
              (std::vector<std::pair<int, int>>{{DECI2_EVENT_READ, 20}, {DECI2_EVENT_READDONE, 0}}));
}

TEST_F(deci2LibraryTest, ASendIsAskedForAtTheNextWaitPointAndGoesOutWhole)
{
    Client client;
    client.chunk = 3;
    ASSERT_EQ(Open(client, 0xE001), 1);
    // Five payload bytes and the header make 13, so a chunk of 3 takes five WRITE events (3, 3, 3,
    // 3, 1), and WRITEDONE is the sixth.
    client.toSend = Packet(0xE001, "KELP\x08", 'E', 'H');
    EXPECT_EQ(sceDeci2ReqSend(1, 'H'), 0);
    EXPECT_EQ(sceDeci2ReqSend(1, 'H'), DECI2_ERROR_BUSY);
    const uint64_t before = hostClock::Cycles();
    ee::IdleWait();
    // The wait ended at once for the send, not at the next vertical blank.
    EXPECT_EQ(hostClock::Cycles(), before + 1);
    EXPECT_EQ(client.events.back(), std::make_pair(int{DECI2_EVENT_WRITEDONE}, 0));
    EXPECT_EQ(client.events.size(), 6u);
    uint8_t out[64];
    ASSERT_EQ(hostLinkGetLoopback()->Take(out, sizeof(out)), 13);
    EXPECT_EQ(Bytes(out, out + 13), client.toSend);

    // A handler that stops giving bytes before the packet is whole: nothing goes out, the send ends.
    client.events.clear();
    // The length field still says 13 but only 10 bytes are left to give, so the handler runs dry
    // before the packet is whole.
    client.toSend.resize(10);
    // Still 13 from the first send; 10 - 13 would wrap around and the handler would send from
    // beyond the vector's end.
    client.sendOffset = 0;
    EXPECT_EQ(sceDeci2ReqSend(1, 'H'), 0);
    ee::IdleWait();
    EXPECT_EQ(client.events.back(), std::make_pair(int{DECI2_EVENT_WRITEDONE}, 0));
    EXPECT_EQ(hostLinkGetLoopback()->SentWaiting(), 0);
}

TEST_F(deci2LibraryTest, TheNullTransportTakesEverySendAndNeverReceives)
{
    Use(hostLinkKind::None);
    Client client;
    ASSERT_EQ(Open(client, 0xE001), 1);
    EXPECT_EQ(hostLinkGetLoopback(), nullptr);
    client.toSend = Packet(0xE001, "x", 'E', 'H');
    EXPECT_EQ(sceDeci2ReqSend(1, 'H'), 0);
    for (int i = 0; i < 3; ++i)
        ee::IdleWait();
    // The send ends like any other although no one takes the packet, so a program does not hang
    // without a host.
    EXPECT_EQ(client.events.back(), std::make_pair(int{DECI2_EVENT_WRITEDONE}, 0));
    EXPECT_EQ(client.received.size(), 0u);
}

TEST_F(deci2LibraryTest, OverTcpOneLocalHostProgramTradesPackets)
{
    Use(hostLinkKind::Tcp, 0);
    Client client;
    ASSERT_EQ(Open(client, 0xE002), 1);
    // The cast holds only because Use has just selected the Tcp link.
    auto& tcp = static_cast<hostLinkTcp&>(hostLinkCurrent());
    ASSERT_TRUE(tcp.IsListening());
    const int host = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(tcp.GetPort());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // One thread plays both ends: the system completes the connection from the listen queue,
    // without the link having to run first.
    ASSERT_EQ(connect(host, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    // Two packets in one write, the second split across writes.
    const Bytes a = Packet(0xE002, "abc");
    const Bytes b = Packet(0xE002, "defgh");
    Bytes stream = a;
    for (size_t i = 0; i < 4; ++i)
        stream.push_back(b[i]);
    ASSERT_EQ(send(host, stream.data(), stream.size(), 0), static_cast<ssize_t>(stream.size()));
    // The socket delivers in real time while the clock is virtual, so each round sleeps before the
    // wait. The 50 rounds keep a lost packet from hanging the test.
    for (int i = 0; i < 50 && client.received.size() < a.size(); ++i)
    {
        usleep(2000);
        ee::IdleWait();
    }
    // Only the first packet has arrived: the four bytes of the second do not even complete its
    // header and are held until the rest comes.
    EXPECT_EQ(client.received, a);
    ASSERT_EQ(send(host, b.data() + 4, b.size() - 4, 0), static_cast<ssize_t>(b.size() - 4));
    for (int i = 0; i < 50 && client.received.size() < a.size() + b.size(); ++i)
    {
        usleep(2000);
        ee::IdleWait();
    }
    EXPECT_EQ(Bytes(client.received.begin() + static_cast<long>(a.size()), client.received.end()), b);

    // The game's packet reaches the host program.
    client.toSend = Packet(0xE002, "out", 'E', 'H');
    ASSERT_EQ(sceDeci2ReqSend(1, 'H'), 0);
    ee::IdleWait();
    uint8_t out[32] = {};
    // Waits up to a second for the 11 bytes, so that a lost packet fails the test instead of
    // blocking in recv.
    pollfd wait = {host, POLLIN, 0};
    ASSERT_EQ(poll(&wait, 1, 1000), 1);
    EXPECT_EQ(recv(host, out, sizeof(out), 0), 11);
    EXPECT_EQ(Bytes(out, out + 11), client.toSend);

    // A length below the header cannot be framed: the connection is closed.
    const uint8_t broken[8] = {4, 0, 0, 0, 2, 0xE0, 'H', 'E'};
    // Capturing starts before the send, so the message cannot slip out ahead of it. In the broken
    // packet the protocol is the open 0xE002, which leaves the length of 4 as the reason for
    // closing.
    testing::internal::CaptureStderr();
    ASSERT_EQ(send(host, broken, sizeof(broken), 0), 8);
    for (int i = 0; i < 50 && tcp.IsConnected(); ++i)
    {
        usleep(2000);
        ee::IdleWait();
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("a packet length below the header's 8 bytes"),
              std::string::npos);
    EXPECT_FALSE(tcp.IsConnected());
    close(host);
}
