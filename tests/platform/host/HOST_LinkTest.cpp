#include "platform/host/HOST_Link.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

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

} // namespace
