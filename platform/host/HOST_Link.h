#pragma once
// The host link's transport: whole DECI2 packets between the program and a program on the
// development host, chosen by ORV_HOST_LINK. The null transport takes every packet and never
// receives; the loopback holds packets a test hands in and keeps those sent for the test to take;
// TCP serves one host program on a port of 127.0.0.1.
//
// A packet is its bytes as the console's DECI2 manager moves them, 8-byte header first:
//   0  2  total length, header included (little-endian)
//   2  2  reserved, 0
//   4  2  protocol number
//   6  1  source ('E' the main processor, 'H' the host)
//   7  1  destination
// Over TCP packets follow one another with nothing between; a length below 8 cannot be framed and
// closes the connection.

#include "platform/host/HOST_Settings.h"

#include <cstdint>

class hostLinkTransport
{
public:
    static constexpr int c_headerBytes = 8;
    static constexpr int c_maxPacketBytes = 65535;

    virtual ~hostLinkTransport() = default;
    // Hands a whole packet to the host; false when it was dropped.
    virtual bool Send(const uint8_t* packet, int bytes) = 0;
    // Copies the next packet from the host into buffer (room for c_maxPacketBytes) and returns its
    // size; 0 when none waits.
    virtual int Receive(uint8_t* buffer) = 0;
};

class hostLinkNull : public hostLinkTransport
{
public:
    bool Send(const uint8_t*, int) override { return true; }
    int Receive(uint8_t*) override { return 0; }
};

// Two queues in fixed storage: packets handed in wait for Receive, packets sent wait for Take.
class hostLinkLoopback : public hostLinkTransport
{
public:
    static constexpr int c_queueBytes = 128 * 1024;

    bool Send(const uint8_t* packet, int bytes) override;
    int Receive(uint8_t* buffer) override;

    // Queues bytes as a packet from the host, whatever its header says; false when they do not fit
    // the queue or are more than c_maxPacketBytes.
    bool Inject(const uint8_t* packet, int bytes);
    // Copies the oldest sent packet (at most capacity bytes) and returns its size; 0 when none.
    int Take(uint8_t* buffer, int capacity);
    // Packets sent and not yet taken.
    int SentWaiting() const { return m_sent.Count(); }
    // Empties both queues.
    void Clear();

private:
    // Packets as a 4-byte size and the bytes, in a ring.
    class Queue
    {
    public:
        bool Push(const uint8_t* bytes, int size);
        int Pop(uint8_t* buffer, int capacity);
        int Used() const { return m_used; }
        int Count() const { return m_count; }
        void Clear() { m_head = m_used = m_count = 0; }

    private:
        void Copy(int at, uint8_t* out, int size) const;

        uint8_t m_bytes[c_queueBytes];
        int m_head = 0;
        int m_used = 0;
        int m_count = 0;
    };

    Queue m_incoming;
    Queue m_sent;
};

// Listens on 127.0.0.1 at the port and serves one host program; a second is refused while the first
// stays, and taken once the first has closed and its last packets were handed out. Nothing blocks:
// connections and data are taken as they come, at each Receive. Each connection, refusal and
// closing is reported on standard error with its cause.
class hostLinkTcp : public hostLinkTransport
{
public:
    explicit hostLinkTcp(uint16_t port);
    ~hostLinkTcp() override;
    hostLinkTcp(const hostLinkTcp&) = delete;
    hostLinkTcp& operator=(const hostLinkTcp&) = delete;

    // Drops the packet when no host program is connected; a failed write closes the connection.
    bool Send(const uint8_t* packet, int bytes) override;
    int Receive(uint8_t* buffer) override;

    // False when the port could not be listened on (reported).
    bool IsListening() const { return m_listener >= 0; }
    bool IsConnected() const { return m_client >= 0; }
    // The port listened on (the one asked for, or the one the system chose for 0).
    uint16_t GetPort() const { return m_port; }

private:
    void Accept();
    void Disconnect(const char* why);

    int m_listener = -1;
    int m_client = -1;
    uint16_t m_port = 0;
    // Bytes of packets received and not yet handed out.
    uint8_t m_staged[c_maxPacketBytes + 1];
    int m_stagedBytes = 0;
};

// The transport the settings ask for, in static storage; the same object on every call until
// hostLinkReset.
hostLinkTransport& hostLinkCurrent();
// The current transport when it is the loopback, else null.
hostLinkLoopback* hostLinkGetLoopback();
// Closes the current transport; the next hostLinkCurrent makes it again from the settings.
void hostLinkReset();
