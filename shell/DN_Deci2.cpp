/*
 * Runs one DECI2 socket, with the manager's events doing the transfers and the program polling.
 * Send builds a packet, raises m_sending and asks for the transfer; write events then drain the
 * buffer and the last one lowers the flag. Read events gather a packet, and the read-done event
 * checks it, strips the header and raises m_received for CheckActivity and Receive. Each flag
 * marks who may touch its buffer, so it is raised only once the buffer and counts are ready.
 */
#include "shell/DN_Deci2.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"

#include "platform/host/EE_Memory.h"
#include "platform/host/HOST_Clock.h"
#include "platform/lib/DECI2_Library.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr int c_bufferGranule = 128;
constexpr int c_bufferAlignment = 64;

// Rounds up to whole granules: 136 becomes 256, while 128 stays 128.
int32_t RoundUp(int size)
{
    return (size + c_bufferGranule - 1) / c_bufferGranule * c_bufferGranule;
}

} // namespace

// One log serves all sockets, and CheckActivity on any of them empties it, so it has to be read
// before the next poll.
LogBoy<1024> logBoy;

// Code -1 picks the first text and -12 the last, so the order of the table matters. Zero, positive
// codes and anything below -12 give the fallback text.
const char* dnDeci2ErrorText(int code)
{
    static const char* const c_texts[] = {
        "invalid argument",
        "invalid socket descriptor",
        "protocol number already used",
        "too many open protocols",
        "invalid address for buffer",
        "buffer is too small",
        "blocks inspite of asynchronous",
        "already lock",
        "not locked",
        "no route to host",
        "no room left on manager",
        "invalid deci2 header",
    };
    const int index = -code - 1;
    return index >= 0 && index < static_cast<int>(sizeof(c_texts) / sizeof(c_texts[0]))
               ? c_texts[index]
               : "unknown error code";
}

dnDECI2_PS2::dnDECI2_PS2(int sendSize, int receiveSize)
    : m_sendCapacity(RoundUp(sendSize)), m_receiveCapacity(RoundUp(receiveSize))
{
    // DECI2 reads and writes these buffers itself, past the processor's caches.
    m_sendBuffer = uncached_cast(static_cast<uint8_t*>(
        m_sendBlock.Allocate(static_cast<uint32_t>(m_sendCapacity), c_bufferAlignment)));
    m_receiveBuffer = uncached_cast(static_cast<uint8_t*>(
        m_receiveBlock.Allocate(static_cast<uint32_t>(m_receiveCapacity), c_bufferAlignment)));
}

// The socket is closed before the buffers are freed, since the event handler reads and writes
// them.
dnDECI2_PS2::~dnDECI2_PS2()
{
    Disconnect();
    m_sendBlock.Deallocate();
    m_receiveBlock.Deallocate();
}

bool dnDECI2_PS2::Listen(int protocol)
{
    // The manager hands this pointer back with each event, so the object must stay at its address
    // while the socket is open.
    m_socket = sceDeci2Open(static_cast<unsigned short>(protocol), this, &Deci2EventHandler);
    if (m_socket <= 0)
    {
        m_socket = -1;
        return false;
    }
    m_protocol = protocol;
    return true;
}

bool dnDECI2_PS2::Disconnect()
{
    if (m_socket < 0)
        return true;
    if (sceDeci2Close(m_socket) < 0)
        return false;
    m_socket = -1;
    // No write-done event is awaited from a closed socket; a flag left raised would make the next
    // Send wait until its fatal timeout.
    m_sending = 0;
    return true;
}

bool dnDECI2_PS2::Send(const void* data, int length)
{
    // The header's length field has 16 bits, so header and data together may not pass 65535 bytes
    // whatever the buffer holds.
    if (length < 0 || length + c_headerBytes > m_sendCapacity || length + c_headerBytes > 0xFFFF)
        return false;
    // The handler may still be reading the send buffer, so it must not be refilled until the flag
    // drops.
    if (m_sending.load() != 0)
    {
        kswTimeMark waited;
        while (m_sending.load() != 0)
        {
            if (waited.SecondsPast() > c_sendWaitSeconds)
                KSW_FATAL("dnDECI2_PS2::Send() -- the send before has not finished after %g seconds\n",
                          static_cast<double>(c_sendWaitSeconds));
            ee::IdleWait();
        }
    }
    // Header: total length, 0, protocol, source 'E', destination 'H'; all little-endian.
    const int total = length + c_headerBytes;
    // For 4 bytes of data the total is 12, stored as 0x0C, 0x00; protocol 0xE001 is stored as
    // 0x01, 0xE0.
    m_sendBuffer[0] = static_cast<uint8_t>(total);
    m_sendBuffer[1] = static_cast<uint8_t>(total >> 8);
    m_sendBuffer[2] = 0;
    m_sendBuffer[3] = 0;
    m_sendBuffer[4] = static_cast<uint8_t>(m_protocol);
    m_sendBuffer[5] = static_cast<uint8_t>(m_protocol >> 8);
    m_sendBuffer[6] = 'E';
    m_sendBuffer[7] = 'H';
    if (length > 0)
        std::memcpy(m_sendBuffer + c_headerBytes, data, static_cast<size_t>(length));
    m_sendOffset = 0;
    m_bytesToSend = total;
    // Raised before the request, because the write events may run before the call returns. Raised
    // afterwards, it could overwrite the handler's clear and stay up. A true result means the
    // request was accepted, not that the data has left.
    m_sending = 1;
    if (sceDeci2ReqSend(m_socket, 'H') < 0)
    {
        m_sending = 0;
        return false;
    }
    return true;
}

// A packet longer than the caller's buffer is cut, and its remainder is lost with it.
bool dnDECI2_PS2::Receive(void* buffer, int& length)
{
    if (length > m_receivedCount)
        length = m_receivedCount;
    if (length < 0)
        length = 0;
    std::memcpy(buffer, m_receiveBuffer, static_cast<size_t>(length));
    m_received = 0;
    m_receivedCount = 0;
    return true;
}

bool dnDECI2_PS2::CheckActivity()
{
    logBoy.Clear();
    return m_received.load() != 0;
}

void dnDECI2_PS2::Deci2EventHandler(int event, int parameter, void* object)
{
    static_cast<dnDECI2_PS2*>(object)->Deci2Event(event, parameter);
}

void dnDECI2_PS2::Deci2Event(int event, int parameter)
{
    switch (event)
    {
    case DECI2_EVENT_READ:
    {
        // A packet the program has not taken is overwritten by the next: the newest counts.
        if (m_received.load() != 0)
        {
            m_received = 0;
            m_receivedCount = 0;
        }
        // A packet may come in several pieces, each appended after the last. With 200 bytes held
        // and a capacity of 256, a piece of 64 does not fit and the bytes gathered so far are
        // dropped.
        if (parameter < 0 || m_receivedCount + parameter > m_receiveCapacity)
        {
            logBoy.Add("dnConnection::Deci2Event receive buffer is too small!\n");
            m_receivedCount = 0;
            break;
        }
        const int read = sceDeci2ExRecv(m_socket, m_receiveBuffer + m_receivedCount,
                                        static_cast<unsigned short>(parameter));
        if (read < 0)
            logBoy.Add("dnConnection::Deci2Event failed in sceDeci2ExRecv() (%s)\n", dnDeci2ErrorText(read));
        else
            m_receivedCount += read;
        break;
    }
    // Until now m_receivedCount counted raw bytes with the header; from here it counts payload. If
    // 14 bytes arrived and the length field says 12, the payload is 4 bytes and the last 2 are
    // ignored.
    case DECI2_EVENT_READDONE:
    {
        // The length field counts the header; a packet claiming fewer than its header or more than
        // arrived cannot be trusted and is dropped.
        const int length =
            m_receivedCount >= c_headerBytes ? m_receiveBuffer[0] | m_receiveBuffer[1] << 8 : -1;
        if (length < c_headerBytes || length > m_receivedCount)
        {
            logBoy.Add("dnConnection::Deci2Event dropped a packet of %d bytes with length field %d\n",
                       m_receivedCount, length);
            m_receivedCount = 0;
            break;
        }
        m_receivedCount = length - c_headerBytes;
        // Source and destination overlap once the payload exceeds 8 bytes, hence memmove. The flag
        // is raised after it, so the program never sees a packet still being shifted.
        std::memmove(m_receiveBuffer, m_receiveBuffer + c_headerBytes, static_cast<size_t>(m_receivedCount));
        m_received = 1;
        break;
    }
    // The manager may take only part: if 100 of 136 bytes go, the next write event continues at
    // offset 100 with 36 left.
    case DECI2_EVENT_WRITE:
    {
        const int sent =
            sceDeci2ExSend(m_socket, m_sendBuffer + m_sendOffset, static_cast<unsigned short>(m_bytesToSend));
        if (sent < 0)
        {
            logBoy.Add("dnConnection::Deci2Event failed in sceDeci2ExSend() (%s)\n", dnDeci2ErrorText(sent));
            m_sendOffset = 0;
            m_bytesToSend = 0;
            // Lowered on failure too, so that a later Send does not wait for a transfer that has
            // been abandoned.
            m_sending = 0;
            break;
        }
        m_sendOffset += sent;
        m_bytesToSend -= sent;
        break;
    }
    // Bytes left over are only logged; the flag drops either way and the buffer is free for the
    // next Send.
    case DECI2_EVENT_WRITEDONE:
        if (m_bytesToSend != 0)
            logBoy.Add("dnConnection::Deci2Event did not seem to send all data (%d left)!", m_bytesToSend);
        m_sending = 0;
        break;
    case DECI2_EVENT_CHSTATUS:
    case DECI2_EVENT_ERROR:
        break;
    default:
        logBoy.Add("dnConnection::DeciEvent() received unknown event (%d)\n", event);
        break;
    }
}
