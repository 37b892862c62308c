/*
 * Carries packets between the program and a host program through one of three transports: none, a
 * pair of queues in memory, or a single TCP connection on the loopback address. hostLinkCurrent
 * picks the transport from the settings on its first call and keeps it until hostLinkReset. Over
 * TCP, Send and Receive both call Accept first, so no separate step is needed to connect; Receive
 * gathers stream bytes in m_staged and hands out one whole packet a call.
 */
#include "platform/host/HOST_Link.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

constexpr int c_sizeBytes = 4;
// A write the host program does not take within this long closes the connection.
constexpr int c_writeWaitMs = 100;

// The first two bytes of a packet, low byte first, give its whole length, header included: 0x0C
// 0x01 means 268 bytes.
int PacketLength(const uint8_t* header)
{
    return header[0] | header[1] << 8;
}

} // namespace

void hostLinkLoopback::Queue::Copy(int at, uint8_t* out, int size) const
{
    for (int i = 0; i < size; ++i)
        out[i] = m_bytes[(at + i) % c_queueBytes];
}

// Stores a four-byte size and then the packet at the tail, m_head + m_used, wrapping at the end of
// the ring. It is all or nothing: a packet that does not fit together with its size leaves the
// queue as it was.
bool hostLinkLoopback::Queue::Push(const uint8_t* bytes, int size)
{
    if (size < 0 || size > c_maxPacketBytes || m_used + c_sizeBytes + size > c_queueBytes)
        return false;
    const uint8_t length[c_sizeBytes] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                                         static_cast<uint8_t>(size >> 16), 0};
    int at = (m_head + m_used) % c_queueBytes;
    for (int i = 0; i < c_sizeBytes; ++i, at = (at + 1) % c_queueBytes)
        m_bytes[at] = length[i];
    for (int i = 0; i < size; ++i, at = (at + 1) % c_queueBytes)
        m_bytes[at] = bytes[i];
    m_used += c_sizeBytes + size;
    ++m_count;
    return true;
}

// Takes out the oldest packet whole, even when the buffer is smaller: with capacity 16 and a
// stored size of 40, 16 bytes are copied, all 40 leave the ring and 40 is returned, which shows
// the caller the cut.
int hostLinkLoopback::Queue::Pop(uint8_t* buffer, int capacity)
{
    if (m_count == 0)
        return 0;
    uint8_t length[c_sizeBytes];
    Copy(m_head, length, c_sizeBytes);
    const int size = length[0] | length[1] << 8 | length[2] << 16;
    Copy((m_head + c_sizeBytes) % c_queueBytes, buffer, size < capacity ? size : capacity);
    m_head = (m_head + c_sizeBytes + size) % c_queueBytes;
    m_used -= c_sizeBytes + size;
    --m_count;
    return size;
}

bool hostLinkLoopback::Send(const uint8_t* packet, int bytes)
{
    return m_sent.Push(packet, bytes);
}

int hostLinkLoopback::Receive(uint8_t* buffer)
{
    return m_incoming.Pop(buffer, c_maxPacketBytes);
}

bool hostLinkLoopback::Inject(const uint8_t* packet, int bytes)
{
    return m_incoming.Push(packet, bytes);
}

int hostLinkLoopback::Take(uint8_t* buffer, int capacity)
{
    return m_sent.Pop(buffer, capacity);
}

void hostLinkLoopback::Clear()
{
    m_incoming.Clear();
    m_sent.Clear();
}

// A failure here is reported but not fatal: m_listener stays or becomes -1, and Accept then does
// nothing.
hostLinkTcp::hostLinkTcp(uint16_t port)
{
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
    {
        std::fprintf(stderr, "host link: no socket (%s); nothing is received\n", std::strerror(errno));
        return;
    }
    const int on = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // The debug link takes keys and pointer motion: only programs of this machine may connect.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    // A queue as long as the system allows: a burst of connections waits there for the next Accept,
    // which takes or refuses each, instead of overflowing it and hanging unseen.
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(m_listener, SOMAXCONN) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    {
        std::fprintf(stderr, "host link: cannot listen on 127.0.0.1:%u (%s); nothing is received\n", port,
                     std::strerror(errno));
        close(m_listener);
        m_listener = -1;
        return;
    }
    // Read back from the socket because with port 0 the system picks a free port itself.
    m_port = ntohs(address.sin_port);
}

hostLinkTcp::~hostLinkTcp()
{
    if (m_client >= 0)
        close(m_client);
    if (m_listener >= 0)
        close(m_listener);
}

void hostLinkTcp::Accept()
{
    if (m_listener < 0)
        return;
    pollfd waiting = {m_listener, POLLIN, 0};
    if (poll(&waiting, 1, 0) <= 0)
        return;
    if (m_client >= 0)
    {
        // A host program that closed may not have been read to its end yet: when it has hung up, its
        // last packets are handed out first and the newcomer waits in the queue for them.
        pollfd current = {m_client, POLLRDHUP, 0};
        if (poll(&current, 1, 0) > 0 && (current.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
        {
            uint8_t next;
            // MSG_PEEK leaves the byte in the stream, so Receive still gets it.
            const ssize_t n = recv(m_client, &next, 1, MSG_PEEK);
            if (n > 0)
                return;
            Disconnect(n == 0 ? "the host program closed the connection" : "the connection broke");
        }
    }
    // Every connection waiting is answered at once: the first while none is held becomes the host
    // program, each other one is refused and closed.
    for (;;)
    {
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0)
        {
            // These two errors concern one call or one connection, and others may still be
            // waiting; any other error, including the EAGAIN of an empty queue, ends the round.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (m_client >= 0)
        {
            std::fprintf(stderr, "host link: a second host program was refused; the first stays connected\n");
            close(client);
            continue;
        }
        std::fprintf(stderr, "host link: a host program connected\n");
        m_client = client;
        // Bytes left from an earlier connection must not be joined to the new stream, or its
        // packet boundaries would be lost.
        m_stagedBytes = 0;
    }
}

void hostLinkTcp::Disconnect(const char* why)
{
    if (m_client < 0)
        return;
    if (why != nullptr)
        std::fprintf(stderr, "host link: connection closed: %s\n", why);
    close(m_client);
    m_client = -1;
    m_stagedBytes = 0;
}

// Sends the whole packet or drops the connection. Closing after a partial write keeps the receiver
// from taking the next packet's bytes for the rest of this one.
bool hostLinkTcp::Send(const uint8_t* packet, int bytes)
{
    Accept();
    if (m_client < 0)
        return false;
    int sent = 0;
    while (sent < bytes)
    {
        const ssize_t n = send(m_client, packet + sent, static_cast<size_t>(bytes - sent), MSG_NOSIGNAL);
        if (n > 0)
        {
            sent += static_cast<int>(n);
            continue;
        }
        pollfd wait = {m_client, POLLOUT, 0};
        // A full socket buffer is waited on for up to c_writeWaitMs at each stall, not for each
        // packet. A timeout leaves errno at EAGAIN and falls through to the disconnect.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && poll(&wait, 1, c_writeWaitMs) > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EPIPE || errno == ECONNRESET))
            Disconnect("the host program closed the connection");
        else
            Disconnect("the host program does not take what is sent");
        return false;
    }
    return true;
}

// Returns the length of one packet, or 0 while none is whole. With 20 bytes staged and a packet
// length of 12, it returns 12 and moves the other 8 to the front, where the next call looks for a
// header. The buffer must have room for the longest packet that fits in m_staged.
int hostLinkTcp::Receive(uint8_t* buffer)
{
    Accept();
    if (m_client < 0)
        return 0;
    while (m_stagedBytes < static_cast<int>(sizeof(m_staged)))
    {
        const ssize_t n = recv(m_client, m_staged + m_stagedBytes, sizeof(m_staged) - m_stagedBytes, 0);
        if (n > 0)
        {
            m_stagedBytes += static_cast<int>(n);
            continue;
        }
        // recv reports the end of the stream again on later calls, so a whole staged packet can be
        // returned now and the disconnect left to a later call.
        if (n == 0)
        {
            // The packets it sent before closing are still handed out.
            if (m_stagedBytes >= c_headerBytes && PacketLength(m_staged) >= c_headerBytes &&
                PacketLength(m_staged) <= m_stagedBytes)
                break;
            Disconnect(m_stagedBytes == 0 ? "the host program closed the connection"
                                          : "the host program closed the connection within a packet");
            return 0;
        }
        if (errno == ECONNRESET)
        {
            Disconnect("the connection was reset by the host program");
            return 0;
        }
        if (errno != EINTR)
            break;
    }
    if (m_stagedBytes < c_headerBytes)
        return 0;
    const int length = PacketLength(m_staged);
    // Such a length gives no way to find the next packet: a length of 0 would leave the same bytes
    // at the front for ever. The stream is given up instead.
    if (length < c_headerBytes)
    {
        Disconnect("a packet length below the header's 8 bytes");
        return 0;
    }
    if (m_stagedBytes < length)
        return 0;
    std::memcpy(buffer, m_staged, static_cast<size_t>(length));
    m_stagedBytes -= length;
    std::memmove(m_staged, m_staged + length, static_cast<size_t>(m_stagedBytes));
    return length;
}

namespace
{

hostLinkNull s_null;
hostLinkLoopback s_loopback;
// Optional because constructing it opens the port, which must happen only when the settings choose
// TCP.
std::optional<hostLinkTcp> s_tcp;
hostLinkTransport* s_current = nullptr;

} // namespace

hostLinkTransport& hostLinkCurrent()
{
    if (s_current != nullptr)
        return *s_current;
    const hostSettings& settings = hostSettings::Current();
    switch (settings.hostLink)
    {
    case hostLinkKind::Loopback:
        s_loopback.Clear();
        s_current = &s_loopback;
        break;
    case hostLinkKind::Tcp:
        s_tcp.emplace(settings.hostLinkPort);
        s_current = &*s_tcp;
        break;
    case hostLinkKind::None:
        s_current = &s_null;
        break;
    }
    return *s_current;
}

// Null until hostLinkCurrent has chosen the loopback, and null again after hostLinkReset.
hostLinkLoopback* hostLinkGetLoopback()
{
    return s_current == &s_loopback ? &s_loopback : nullptr;
}

// Destroying the TCP transport closes its sockets, so a reference obtained earlier from
// hostLinkCurrent must not be used afterwards. The next hostLinkCurrent reads the settings anew.
void hostLinkReset()
{
    s_current = nullptr;
    s_tcp.reset();
    s_loopback.Clear();
}
