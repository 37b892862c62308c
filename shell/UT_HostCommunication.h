#pragma once
// The debug tools' link to the host computer: the host's mouse and keyboard arrive on port 2 and are
// written into the debug input's host state; the game answers on port 1 with a one-byte message (8)
// to every packet that begins with mouse motion and, as a keep-alive, on every 100th update.
// The debug controls display starts the link when it is made and stops it when it goes.

#include "shell/DN_Connection.h"

class hrBinaryMemoryInputStream;

class utHostCommunication : public dnConnection
{
public:
    static constexpr int c_bufferBytes = 2056;
    static constexpr int c_keyMouseBufferBytes = 4112;
    static constexpr int c_gamePort = 1;
    static constexpr int c_keyMousePort = 2;
    static constexpr int c_keepAliveUpdates = 100;
    // The game-to-host message.
    static constexpr uint8_t c_gameMessage = 8;

    // Makes the link and listens on both ports; fatal when a port cannot be opened. Nothing when
    // started already.
    static void Start();
    // Closes both ports and deletes the link; nothing when not started.
    static void Stop();
    // Takes the host's packets into the debug input's host state and answers them (once per update of
    // a shown debug page).
    static void UpdateMouse();

    static utHostCommunication* GetInstance() { return s_instance; }

private:
    utHostCommunication();
    ~utHostCommunication() override;

    // The game-to-host message through a binary serialiser: "KELP" and the byte 8.
    void SendGameMessage();
    void Update();

    uint8_t* m_buffer;
    hrBinaryMemoryInputStream* m_stream;
    int32_t m_keepAlive = c_keepAliveUpdates;
    dnxKeyMouseMessages* m_keyMouse = nullptr;

    static utHostCommunication* s_instance;
};
