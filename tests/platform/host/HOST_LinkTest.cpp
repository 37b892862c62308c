#include "platform/host/HOST_Link.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{

int Connect(uint16_t port)
{
    const int host = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(host, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    return host;
}

// Receives until a packet comes or about a second passed; its size.
int ReceiveWithin(hostLinkTcp& link, uint8_t* buffer)
{
    for (int i = 0; i < 500; ++i)
    {
        if (const int n = link.Receive(buffer))
            return n;
        usleep(2000);
    }
    return 0;
}

TEST(hostLinkTcpTest, TheNextHostProgramIsTakenOnceThePreviousClosed)
{
    auto link = std::make_unique<hostLinkTcp>(0);
    ASSERT_TRUE(link->IsListening());
    uint8_t buffer[hostLinkTransport::c_maxPacketBytes];
    const uint8_t packet[10] = {10, 0, 0, 0, 2, 0xE0, 'H', 'E', 'x', 'y'};

    testing::internal::CaptureStderr();
    int first = Connect(link->GetPort());
    link->Receive(buffer);
    EXPECT_TRUE(link->IsConnected());
    // A second while the first stays is refused and said so.
    const int second = Connect(link->GetPort());
    link->Receive(buffer);
    char byte;
    EXPECT_EQ(recv(second, &byte, 1, 0), 0) << "the second connection is closed";
    close(second);

    // The first sends a packet and closes; the next connects at once: the packet still arrives and the
    // newcomer is taken.
    ASSERT_EQ(send(first, packet, sizeof(packet), 0), 10);
    close(first);
    const int next = Connect(link->GetPort());
    EXPECT_EQ(ReceiveWithin(*link, buffer), 10);
    EXPECT_EQ(buffer[8], 'x');
    for (int i = 0; i < 500 && link->Receive(buffer) == 0 && !link->IsConnected(); ++i)
        usleep(2000);
    ASSERT_EQ(send(next, packet, sizeof(packet), 0), 10);
    EXPECT_EQ(ReceiveWithin(*link, buffer), 10) << "the newcomer's packet";
    EXPECT_TRUE(link->IsConnected());

    // A host program that goes away while the game sends is reported as gone, not as slow.
    close(next);
    usleep(20000);
    for (int i = 0; i < 3 && link->IsConnected(); ++i)
        link->Send(packet, sizeof(packet));
    EXPECT_FALSE(link->IsConnected());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("host link: a host program connected"), std::string::npos) << log;
    EXPECT_NE(log.find("host link: a second host program was refused; the first stays connected"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("host link: connection closed: the host program closed the connection"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("does not take what is sent"), std::string::npos) << log;
}

// A burst of connections while no host program holds the link: within a second the first is taken and
// every other one refused (said, and closed), none left waiting in a queue the game never reads.
TEST(hostLinkTcpTest, EachOfABurstOfConnectionsIsTakenOrRefusedWithinASecond)
{
    hostLinkTcp link(0);
    ASSERT_TRUE(link.IsListening());
    constexpr int c_burst = 200;
    testing::internal::CaptureStderr();
    std::vector<int> hosts;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(link.GetPort());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < c_burst; ++i)
    {
        const int host = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(host, 0);
        const int connected = connect(host, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        EXPECT_TRUE(connected == 0 || errno == EINPROGRESS) << i;
        hosts.push_back(host);
    }

    // Refused: the connection ends (closed or reset) for the host program.
    std::vector<bool> refused(c_burst, false);
    int refusals = 0;
    uint8_t buffer[hostLinkTransport::c_maxPacketBytes];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (refusals < c_burst - 1 && std::chrono::steady_clock::now() < deadline)
    {
        link.Receive(buffer);
        for (int i = 0; i < c_burst; ++i)
        {
            pollfd state = {hosts[static_cast<size_t>(i)], POLLIN, 0};
            if (refused[static_cast<size_t>(i)] || poll(&state, 1, 0) <= 0)
                continue;
            char byte;
            const ssize_t n = recv(hosts[static_cast<size_t>(i)], &byte, 1, 0);
            if (n == 0 || (n < 0 && (errno == ECONNRESET || errno == ECONNREFUSED)))
            {
                refused[static_cast<size_t>(i)] = true;
                ++refusals;
            }
        }
        usleep(1000);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(refusals, c_burst - 1);
    EXPECT_TRUE(link.IsConnected()) << "the first one taken";
    size_t said = 0;
    for (size_t at = log.find("was refused"); at != std::string::npos; at = log.find("was refused", at + 1))
        ++said;
    EXPECT_EQ(said, static_cast<size_t>(c_burst - 1)) << log;
    for (int host : hosts)
        close(host);
}

} // namespace
