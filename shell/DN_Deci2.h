#pragma once
// One DECI2 protocol socket of the host link with a send and a receive buffer. DECI2 moves whole
// packets with an 8-byte header (see platform/host/HOST_Link.h); the event handler fills the receive
// buffer and drains the send buffer while the program polls and waits on two flags.

#include "support/KSW_Memory.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

// A text log of bounded size: each addition is appended whole, or dropped when it does not fit.
template <int N>
class LogBoy
{
public:
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char text[N];
        va_list arguments;
        va_start(arguments, format);
        const int length = std::vsnprintf(text, sizeof(text), format, arguments);
        va_end(arguments);
        if (length < 0 || m_length + length >= N)
            return;
        std::memcpy(m_text + m_length, text, static_cast<size_t>(length) + 1);
        m_length += length;
    }
    void Clear()
    {
        m_length = 0;
        m_text[0] = '\0';
    }
    const char* GetText() const { return m_text; }

private:
    char m_text[N] = {};
    int m_length = 0;
};

// The host link's errors since the last poll.
extern LogBoy<1024> logBoy;

// The text of a DECI2 call's negative answer.
const char* dnDeci2ErrorText(int code);

class dnDECI2_PS2
{
public:
    static constexpr int c_headerBytes = 8;
    // Seconds a send waits for the one before it before the link is given up as dead.
    static constexpr float c_sendWaitSeconds = 2.0f;

    // Buffers of the sizes raised to a multiple of 128, 64-byte aligned.
    dnDECI2_PS2(int sendSize, int receiveSize);
    ~dnDECI2_PS2();
    dnDECI2_PS2(const dnDECI2_PS2&) = delete;
    dnDECI2_PS2& operator=(const dnDECI2_PS2&) = delete;

    // Opens a socket for the protocol; false when DECI2 refuses it.
    bool Listen(int protocol);
    // Closes the socket; true when none is open or it closed.
    bool Disconnect();
    // Waits for a send in flight (a fatal error past c_sendWaitSeconds), then sends the data as one
    // packet to the host. False when DECI2 refuses, or the packet would not fit the send buffer.
    bool Send(const void* data, int length);
    // Copies the received packet's payload (at most length bytes; length becomes the count) and
    // forgets the packet.
    bool Receive(void* buffer, int& length);
    // Empties the log; true when a packet waits to be received.
    bool CheckActivity();

    // The DECI2 manager's callback: object is the socket's dnDECI2_PS2.
    static void Deci2EventHandler(int event, int parameter, void* object);
    void Deci2Event(int event, int parameter);

    bool IsSending() const { return m_sending.load() != 0; }
    int GetReceiveCapacity() const { return m_receiveCapacity; }

private:
    int32_t m_socket = -1;
    kswMemoryAlignedBlock m_sendBlock;
    kswMemoryAlignedBlock m_receiveBlock;
    int32_t m_sendCapacity;
    int32_t m_receiveCapacity;
    int32_t m_sendOffset = 0;
    int32_t m_receivedCount = 0;
    int32_t m_bytesToSend = 0;
    int32_t m_protocol = 0;
    // Written by the handler and by the program, each clearing what the other sets.
    std::atomic<uint8_t> m_sending{0};
    std::atomic<uint8_t> m_received{0};
    uint8_t* m_sendBuffer;
    uint8_t* m_receiveBuffer;
};
