/*
 * Moves packets from the DECI2 socket into a buffer of the connection, and decodes mouse and key
 * messages from them. dnConnection::Update takes a packet off the socket and Receive hands it on.
 * The key and mouse class copies it into the memory its stream reads, takes a leading motion
 * message in Update, and leaves the rest to GetMessage.
 */
#include "shell/DN_Connection.h"

#include "files/HR_MemoryStream.h"

#include "support/KSW_Fatal.h"

#include <cstring>

dnConnection::dnConnection(int sendSize, int receiveSize)
    : m_deci2(sendSize + dnDECI2_PS2::c_headerBytes, receiveSize + dnDECI2_PS2::c_headerBytes),
      m_sendSize(sendSize + dnDECI2_PS2::c_headerBytes),
      m_receiveSize(receiveSize + dnDECI2_PS2::c_headerBytes),
      m_sendBuffer(new uint8_t[static_cast<size_t>(m_sendSize)]),
      m_receiveBuffer(new uint8_t[static_cast<size_t>(m_receiveSize)])
{
}

dnConnection::~dnConnection()
{
    delete[] m_sendBuffer;
    delete[] m_receiveBuffer;
}

bool dnConnection::Update()
{
    if (!m_deci2.CheckActivity())
        return false;
    // Passed in as the room available, changed by the call to the bytes copied. A held packet not
    // yet taken is replaced.
    m_heldBytes = m_receiveSize;
    m_deci2.Receive(m_receiveBuffer, m_heldBytes);
    return true;
}

// Taking fewer bytes than are held loses the rest. With nothing held it still answers true, with
// length 0.
bool dnConnection::Receive(void* buffer, int& length)
{
    if (length > m_heldBytes)
        length = m_heldBytes;
    if (length < 0)
        length = 0;
    std::memcpy(buffer, m_receiveBuffer, static_cast<size_t>(length));
    m_heldBytes = 0;
    return true;
}

dnxKeyMouseMessages::dnxKeyMouseMessages(int port, int bufferSize)
    : dnConnection(128, bufferSize), m_bufferSize(bufferSize),
      m_messages(new uint8_t[static_cast<size_t>(bufferSize)]),
      m_stream(new hrBinaryMemoryInputStream(m_messages, bufferSize))
{
    if (!Listen(port))
        KSW_FATAL("dnxKeyMouseMessages::dnxKeyMouseMessages() : couldn't open port for listening!\n");
}

dnxKeyMouseMessages::~dnxKeyMouseMessages()
{
    Disconnect();
    delete m_stream;
    delete[] m_messages;
}

// The stream spans the whole buffer, so this count, not the stream's end, keeps reads inside the
// current packet.
int dnxKeyMouseMessages::Left() const
{
    return m_packetBytes - m_stream->Tell();
}

bool dnxKeyMouseMessages::Update(bool& moved)
{
    moved = false;
    if (!dnConnection::Update())
        return false;
    m_packetBytes = m_bufferSize;
    Receive(m_messages, m_packetBytes);
    m_stream->SetGood(true);
    m_stream->Seek(0);
    // Motion: type, x and y (int16 each), buttons.
    constexpr int c_motionBytes = 6;
    uint8_t type = 0;
    // A shorter packet leaves type at 0 and is rewound: a 2-byte key message falls through to
    // GetMessage intact.
    if (Left() >= c_motionBytes)
        m_stream->Serialise(type);
    if (type == c_typeMotion)
    {
        int16_t x = 0;
        int16_t y = 0;
        m_stream->Serialise(x);
        m_stream->Serialise(y);
        m_stream->Serialise(m_buttons);
        m_motionX = static_cast<int16_t>(m_motionX + x);
        m_motionY = static_cast<int16_t>(m_motionY + y);
        moved = true;
    }
    else
        m_stream->Seek(0);
    return Left() > 0;
}

// On 0 the type byte may already be consumed and the argument is the previous one, so a caller
// should stop at the first 0.
int dnxKeyMouseMessages::GetMessage()
{
    if (Left() <= 0)
        return 0;
    uint8_t type = 0;
    m_stream->Serialise(type);
    if (type < c_typeDown || type > c_typeCharacter || Left() < 1)
        return 0;
    m_stream->Serialise(m_argument);
    return type;
}

void dnxKeyMouseMessages::TakeMotion(int& x, int& y)
{
    x = m_motionX;
    y = m_motionY;
    m_motionX = 0;
    m_motionY = 0;
}
