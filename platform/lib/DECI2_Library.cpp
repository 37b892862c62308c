/*
 * Carries packets between the host-link transport and up to eight protocol sockets, each served by
 * a handler. Manager::Poll, run by the host clock or by deci2Host::Poll, first gathers the packets
 * of sockets that asked to send, then hands over at most one received packet per vertical blank.
 * During an event the handler calls back into Receive or Send, which work only for the socket
 * named in m_in or m_out. That socket number is both the lock and the sign that the handler has
 * not closed its socket.
 */
#include "platform/lib/DECI2_Library.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Link.h"

#include <cstring>

namespace
{

constexpr int c_maxSockets = 8;
// Packets for nobody passed over at one wait point before the rest wait for the next.
constexpr int c_maxPacketsPerPoll = 64;
// Write events given for one send before an unfinished packet is given up.
constexpr int c_maxWriteEvents = 64;

struct Socket
{
    bool open = false;
    // Set by sceDeci2ReqSend and cleared before the first write event, so a handler may ask for
    // its next send while giving the current one.
    bool sendRequested = false;
    uint16_t protocol = 0;
    void* opt = nullptr;
    sceDeci2Handler handler = nullptr;
};

// A packet moving between the transport and a handler: the socket whose event runs and the bytes.
struct Transfer
{
    int socket = 0; // 0: none
    int bytes = 0;
    // Read cursor of the incoming packet; the outgoing one is appended at bytes instead.
    int position = 0;
    uint8_t data[hostLinkTransport::c_maxPacketBytes];
};

class Manager : public hostClockDevice
{
public:
    // Only a requested send asks the clock for an event. Incoming packets ask for none and are
    // picked up whenever Poll runs.
    uint64_t NextEvent(uint64_t now) const override
    {
        for (const Socket& socket : m_sockets)
            if (socket.open && socket.sendRequested)
                return now + 1;
        return UINT64_MAX;
    }

    void RunUntil(uint64_t, uintptr_t) override { Poll(); }

    void Poll()
    {
        // A handler's own wait would come back here.
        if (m_polling || m_transport == nullptr)
            return;
        // A nested poll would overwrite m_in or m_out while a handler is still working through it.
        m_polling = true;
        for (int i = 0; i < c_maxSockets; ++i)
            if (m_sockets[i].open && m_sockets[i].sendRequested)
                Write(i + 1);
        // One packet a vertical blank: a handler holds one packet until the program takes it, once a
        // frame, so a host sending faster waits in the transport instead of overwriting.
        const uint64_t blank = hostClock::VBlanksAt(hostClock::Cycles());
        // The blank is marked only once a packet reaches a socket, so dropped packets do not use
        // it up. If one is delivered in blank 100, further polls in that blank read nothing and
        // the next packet waits for 101.
        if (blank != m_lastReadBlank)
        {
            for (int n = 0; n < c_maxPacketsPerPoll; ++n)
            {
                const int bytes = m_transport->Receive(m_in.data);
                if (bytes <= 0)
                    break;
                if (Read(bytes))
                {
                    m_lastReadBlank = blank;
                    break;
                }
            }
        }
        m_polling = false;
    }

    Socket* Find(int socket)
    {
        return socket >= 1 && socket <= c_maxSockets && m_sockets[socket - 1].open ? &m_sockets[socket - 1]
                                                                                   : nullptr;
    }

    int Open(unsigned short protocol, void* opt, sceDeci2Handler handler)
    {
        if (handler == nullptr)
            return DECI2_ERROR_INVALID_ARGUMENT;
        int free = 0;
        // Going downwards leaves the lowest free slot in free: with sockets 1 and 3 open, the
        // result is 2. The scan covers all slots, so a protocol already open is found even when a
        // free slot came first.
        for (int i = c_maxSockets - 1; i >= 0; --i)
        {
            if (!m_sockets[i].open)
                free = i + 1;
            else if (m_sockets[i].protocol == protocol)
                return DECI2_ERROR_PROTOCOL_IN_USE;
        }
        if (free == 0)
            return DECI2_ERROR_TOO_MANY_PROTOCOLS;
        // The first successful open attaches the transport and registers with the clock. Both last
        // until Reset, even if every socket is closed in between.
        if (m_transport == nullptr)
        {
            m_transport = &hostLinkCurrent();
            hostClock::AddDevice(this);
        }
        m_sockets[free - 1] = Socket{true, false, protocol, opt, handler};
        return free;
    }

    int Close(int socket)
    {
        Socket* s = Find(socket);
        if (s == nullptr)
            return DECI2_ERROR_INVALID_SOCKET;
        *s = Socket{};
        // Dropping the lock ends the event loop in Read or Write when a handler closes its own
        // socket; otherwise the loop would call the handler pointer just cleared.
        if (m_in.socket == socket)
            m_in.socket = 0;
        if (m_out.socket == socket)
            m_out.socket = 0;
        return 0;
    }

    int Receive(int socket, void* buffer, int length)
    {
        if (Find(socket) == nullptr)
            return DECI2_ERROR_INVALID_SOCKET;
        if (m_in.socket != socket)
            return DECI2_ERROR_NOT_LOCKED;
        const int left = m_in.bytes - m_in.position;
        // Reading 16 bytes of a 40-byte packet moves position to 16, and the next read event
        // announces 24.
        const int n = length < left ? length : left;
        std::memcpy(buffer, m_in.data + m_in.position, static_cast<size_t>(n));
        m_in.position += n;
        return n;
    }

    int Send(int socket, const void* buffer, int length)
    {
        if (Find(socket) == nullptr)
            return DECI2_ERROR_INVALID_SOCKET;
        if (m_out.socket != socket)
            return DECI2_ERROR_NOT_LOCKED;
        // A full buffer takes 0 bytes, which Write sees as no progress and stops.
        const int room = static_cast<int>(sizeof(m_out.data)) - m_out.bytes;
        const int n = length < room ? length : room;
        std::memcpy(m_out.data + m_out.bytes, buffer, static_cast<size_t>(n));
        m_out.bytes += n;
        return n;
    }

    void Reset()
    {
        for (Socket& socket : m_sockets)
            socket = Socket{};
        m_in.socket = m_out.socket = 0;
        // A transport pointer that is set means this object is registered with the clock, so the
        // test must come before the pointer is cleared.
        if (m_transport != nullptr)
            hostClock::RemoveDevice(this);
        m_transport = nullptr;
        m_lastReadBlank = UINT64_MAX;
        hostLinkReset();
    }

private:
    // The handler gives the packet through write events; a whole packet goes to the transport.
    void Write(int socket)
    {
        Socket& s = m_sockets[socket - 1];
        s.sendRequested = false;
        m_out.socket = socket;
        m_out.bytes = 0;
        for (int n = 0; n < c_maxWriteEvents && m_out.socket == socket; ++n)
        {
            const int before = m_out.bytes;
            s.handler(DECI2_EVENT_WRITE, static_cast<int>(sizeof(m_out.data)) - m_out.bytes, s.opt);
            // A handler that adds nothing ends the loop, as does a packet that has reached the
            // length in its own header.
            if (m_out.bytes == before || Complete())
                break;
        }
        if (m_out.socket != socket)
            return; // closed by its handler
        // The lock goes before the done event, so sceDeci2ExSend answers DECI2_ERROR_NOT_LOCKED
        // there. The done event also comes when the packet stayed incomplete and nothing was sent.
        m_out.socket = 0;
        if (Complete())
            m_transport->Send(m_out.data, Length(m_out.data));
        s.handler(DECI2_EVENT_WRITEDONE, 0, s.opt);
    }

    bool Complete() const
    {
        // The length field counts the header too, so a value below the header size never
        // completes. Bytes given beyond the length are not sent: with a length of 40 and 48 bytes
        // given, 40 go out.
        return m_out.bytes >= hostLinkTransport::c_headerBytes &&
               Length(m_out.data) >= hostLinkTransport::c_headerBytes && m_out.bytes >= Length(m_out.data);
    }

    // Hands a received packet to the socket of its protocol; false when nobody opened it.
    bool Read(int bytes)
    {
        if (bytes < hostLinkTransport::c_headerBytes)
            return false;
        // The protocol is stored low byte first: bytes 0x30, 0x01 give 0x0130.
        const uint16_t protocol = static_cast<uint16_t>(m_in.data[4] | m_in.data[5] << 8);
        int socket = 0;
        for (int i = 0; i < c_maxSockets; ++i)
            if (m_sockets[i].open && m_sockets[i].protocol == protocol)
                socket = i + 1;
        if (socket == 0)
            return false;
        Socket& s = m_sockets[socket - 1];
        m_in.socket = socket;
        m_in.bytes = bytes;
        m_in.position = 0;
        while (m_in.socket == socket && m_in.position < m_in.bytes)
        {
            const int before = m_in.position;
            s.handler(DECI2_EVENT_READ, m_in.bytes - m_in.position, s.opt);
            if (m_in.position == before)
                break;
        }
        if (m_in.socket == socket)
        {
            m_in.socket = 0;
            s.handler(DECI2_EVENT_READDONE, 0, s.opt);
        }
        // The packet counts as delivered even if the handler left bytes unread; those are lost
        // when the next packet arrives.
        return true;
    }

    static int Length(const uint8_t* header) { return header[0] | header[1] << 8; }

    Socket m_sockets[c_maxSockets];
    hostLinkTransport* m_transport = nullptr;
    bool m_polling = false;
    uint64_t m_lastReadBlank = UINT64_MAX;
    Transfer m_in;
    Transfer m_out;
};

Manager s_manager;

} // namespace

int sceDeci2Open(unsigned short protocol, void* opt, sceDeci2Handler handler)
{
    return s_manager.Open(protocol, opt, handler);
}

int sceDeci2Close(int socket)
{
    return s_manager.Close(socket);
}

int sceDeci2ReqSend(int socket, char)
{
    Socket* s = s_manager.Find(socket);
    if (s == nullptr)
        return DECI2_ERROR_INVALID_SOCKET;
    if (s->sendRequested)
        return DECI2_ERROR_BUSY;
    s->sendRequested = true;
    return 0;
}

int sceDeci2ExRecv(int socket, void* buffer, unsigned short length)
{
    return s_manager.Receive(socket, buffer, length);
}

int sceDeci2ExSend(int socket, void* buffer, unsigned short length)
{
    return s_manager.Send(socket, buffer, length);
}

namespace deci2Host
{

void Poll()
{
    s_manager.Poll();
}

void Reset()
{
    s_manager.Reset();
}

} // namespace deci2Host
