#pragma once
// A host-link connection on a numbered port (DECI2 protocol 0xE000 + port) with a buffer holding the
// last packet received, and the decoder of the host's key and mouse messages on top of one.
//
// Host to game, one packet's payload: optionally one mouse-motion message first, then at most one
// further message; anything after that is not read.
//   type 1, code (1 byte)  button or key went down: 1 left, 2 right, 16 middle mouse button, else a key
//   type 2, code (1 byte)  button or key went up, the same codes
//   type 3, char (1 byte)  a character was typed
//   type 4, x (int16), y (int16), buttons (1 byte)  mouse motion, little-endian

#include "shell/DN_Deci2.h"

#include <cstdint>

class hrBinaryMemoryInputStream;

class dnConnection
{
public:
    static constexpr int c_protocolBase = 0xE000;

    // Room for the sizes plus the DECI2 header each way.
    dnConnection(int sendSize, int receiveSize);
    virtual ~dnConnection();
    dnConnection(const dnConnection&) = delete;
    dnConnection& operator=(const dnConnection&) = delete;

    // Opens the port's protocol; false when DECI2 refuses it.
    bool Listen(int port) { return m_deci2.Listen(c_protocolBase + port); }
    bool Disconnect() { return m_deci2.Disconnect(); }
    // Sends the data as one packet (see dnDECI2_PS2::Send).
    bool Send(const void* data, int length) { return m_deci2.Send(data, length); }
    // False unless a packet has arrived; then holds it (at most the receive size) and answers true.
    bool Update();
    // Copies the held packet (at most length bytes; length becomes the count) and forgets it.
    bool Receive(void* buffer, int& length);
    // The receive size, without the header.
    int GetReceiveBufferSize() const { return m_receiveSize - dnDECI2_PS2::c_headerBytes; }

    dnDECI2_PS2& GetDeci2() { return m_deci2; }

private:
    dnDECI2_PS2 m_deci2;
    int32_t m_sendSize;
    int32_t m_receiveSize;
    uint8_t* m_sendBuffer;
    uint8_t* m_receiveBuffer;
    int32_t m_heldBytes = 0;
};

class dnxKeyMouseMessages : public dnConnection
{
public:
    enum : uint8_t
    {
        c_typeDown = 1,
        c_typeUp = 2,
        c_typeCharacter = 3,
        c_typeMotion = 4,
    };

    // Listens on the port; fatal when it cannot.
    dnxKeyMouseMessages(int port, int bufferSize);
    ~dnxKeyMouseMessages() override;

    // Takes the next packet: a leading motion message is added to the accumulated motion (moved is
    // then true). False when no packet arrived; otherwise whether unread bytes remain.
    bool Update(bool& moved);
    // The next message's type (1 to 3, its argument read), or 0 when nothing of this packet is left or
    // the message is of another type or cut short.
    int GetMessage();
    uint8_t GetArgument() const { return m_argument; }
    // The motion accumulated since the last take, which clears it.
    void TakeMotion(int& x, int& y);
    uint8_t GetButtons() const { return m_buttons; }

private:
    // Bytes of the packet left to read.
    int Left() const;

    int16_t m_motionX = 0;
    int16_t m_motionY = 0;
    uint8_t m_buttons = 0;
    uint8_t m_argument = 0;
    int32_t m_bufferSize;
    uint8_t* m_messages;
    hrBinaryMemoryInputStream* m_stream;
    int32_t m_packetBytes = 0;
};
