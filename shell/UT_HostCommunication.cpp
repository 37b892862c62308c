/*
 * Feeds the host's mouse and keyboard into the global debug input state and answers the host.
 * Start makes the single link, each UpdateMouse call drains the waiting messages, and Stop tears
 * the link down; UpdateMouse does nothing outside that span. The object itself sends the answers,
 * while m_keyMouse receives the input and gathers the motion.
 */
#include "shell/UT_HostCommunication.h"

#include "shell/UT_DebugInputManager.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

namespace
{

constexpr uint8_t c_leftButton = 1;
constexpr uint8_t c_rightButton = 2;
constexpr uint8_t c_middleButton = 16;
constexpr int c_messageBytes = 256;

// Null means the code is no mouse button, and Update then treats it as a keyboard key; 1, 2 and 16
// therefore never count as keys.
utHostMouseButton* Button(uint8_t code)
{
    switch (code)
    {
    case c_leftButton:
        return &g_hostLeftButton;
    case c_rightButton:
        return &g_hostRightButton;
    case c_middleButton:
        return &g_hostMiddleButton;
    default:
        return nullptr;
    }
}

} // namespace

utHostCommunication* utHostCommunication::s_instance = nullptr;

utHostCommunication::utHostCommunication()
    : dnConnection(c_bufferBytes, c_bufferBytes), m_buffer(new uint8_t[c_bufferBytes]),
      m_stream(new hrBinaryMemoryInputStream(m_buffer, c_bufferBytes))
{
    m_keyMouse = new dnxKeyMouseMessages(c_keyMousePort, c_keyMouseBufferBytes);
}

utHostCommunication::~utHostCommunication()
{
    Disconnect();
    delete m_keyMouse;
    // The stream was built over m_buffer, so it goes before the buffer does.
    delete m_stream;
    delete[] m_buffer;
}

void utHostCommunication::Start()
{
    if (s_instance != nullptr)
        return;
    s_instance = new utHostCommunication;
    if (!s_instance->Listen(c_gamePort))
        KSW_FATAL("utHostCommunication::utHostCommunication() : couldn't open port for listening!\n");
}

void utHostCommunication::Stop()
{
    if (s_instance == nullptr)
        return;
    utHostCommunication* link = s_instance;
    // Cleared before the delete, so GetInstance and UpdateMouse find no link while it is being
    // torn down.
    s_instance = nullptr;
    delete link;
}

void utHostCommunication::UpdateMouse()
{
    if (s_instance != nullptr)
        s_instance->Update();
}

void utHostCommunication::SendGameMessage()
{
    uint8_t bytes[c_messageBytes];
    hrBinaryMemoryOutputStream stream(bytes, c_messageBytes);
    hrSerialiser serialiser(&stream);
    uint8_t message = c_gameMessage;
    serialiser.Serialise(message);
    Send(bytes, stream.Tell());
}

void utHostCommunication::Update()
{
    bool moved = false;
    while (m_keyMouse->Update(moved))
    {
        const int type = m_keyMouse->GetMessage();
        const uint8_t argument = m_keyMouse->GetArgument();
        utHostMouseButton* button = Button(argument);
        if (type == dnxKeyMouseMessages::c_typeDown)
        {
            // The went-down and went-up marks are only ever set here, so a press and release
            // within one update leave both set and m_held false.
            if (button != nullptr)
                button->m_held = button->m_wentDown = true;
            else
            {
                g_hostKeyWentDown = true;
                g_hostLastKeyDown = argument;
            }
        }
        else if (type == dnxKeyMouseMessages::c_typeUp)
        {
            if (button != nullptr)
            {
                button->m_wentUp = true;
                button->m_held = false;
            }
            else
            {
                g_hostKeyWentUp = true;
                g_hostLastKeyUp = argument;
            }
        }
        else if (type == dnxKeyMouseMessages::c_typeCharacter)
            g_lastKey = static_cast<char>(argument);
        if (moved)
            SendGameMessage();
    }
    // A packet of motion alone ended the loop: it is answered with the keep-alive's message.
    if (--m_keepAlive <= 0 || moved)
    {
        SendGameMessage();
        m_keepAlive = c_keepAliveUpdates;
    }

    int x = 0;
    int y = 0;
    m_keyMouse->TakeMotion(x, y);
    g_deltaMouseMotion = mlVector2D(static_cast<float>(x), static_cast<float>(y));
    g_currentPoint =
        mlVector2D(g_currentPoint.x - g_deltaMouseMotion.x, g_currentPoint.y - g_deltaMouseMotion.y);
    // Tested after the motion is applied, so holding all three buttons pins the point to the
    // origin whatever this update's motion was.
    if (g_hostLeftButton.m_held && g_hostMiddleButton.m_held && g_hostRightButton.m_held)
        g_currentPoint = mlVector2D(0.0f, 0.0f);
}
