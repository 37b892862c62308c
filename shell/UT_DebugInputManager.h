#pragma once
// The debug tools' view of the primary controller: parts rather than commands, live only while the
// input manager is in the configuration-menu mode. The input manager hands it the peripheral each step.
// Beside the pad it answers the host computer's mouse and keyboard, whose state the host link writes.

#include "shell/OV_InputConfig.h"

#include "support/ML_Vector.h"

class ilPeripheral;

// One host mouse button: held, and what happened to it since the last frame's end.
struct utHostMouseButton
{
    bool m_held;
    bool m_wentDown;
    bool m_wentUp;
};

// The host's mouse and keyboard as the host link last heard them. The pointer starts off screen at
// (-20, -20), so none is drawn before the first motion.
extern mlVector2D g_currentPoint;
extern mlVector2D g_deltaMouseMotion;
extern utHostMouseButton g_hostLeftButton;
extern utHostMouseButton g_hostRightButton;
extern utHostMouseButton g_hostMiddleButton;
extern bool g_hostKeyWentDown;
extern bool g_hostKeyWentUp;
extern uint8_t g_hostLastKeyDown;
extern uint8_t g_hostLastKeyUp;
// The last character typed on the host.
extern char g_lastKey;

class utDebugInputManager
{
public:
    // Whether the part is held (an axis: pushed to 1.0 or more); false outside mode 0 or without a pad.
    bool IsDown(ovInputPart part) const;
    // Whether the part's button went down in the last update; never for an axis.
    bool WasPressed(ovInputPart part) const;

    // The host pointer in debug-control coordinates (y up, 480 at the top).
    static mlVector2D MousePosition();
    static bool LeftMouseCurrentlyPressed() { return g_hostLeftButton.m_held; }
    static bool RightMouseCurrentlyPressed() { return g_hostRightButton.m_held; }
    static bool LeftMouseWentUp() { return g_hostLeftButton.m_wentUp; }
    static bool RightMouseWentUp() { return g_hostRightButton.m_wentUp; }
    static bool KeyWentDown() { return g_hostKeyWentDown; }
    static char LastKey() { return g_lastKey; }
    // True when a host key went down in this update and the last character typed is the one given.
    static bool HostKey(char key) { return g_hostKeyWentDown && g_lastKey == key; }
    // Clears what the host did since the last frame (motion, went down and up, the last character
    // becomes a blank); held buttons and the pointer stay.
    static void EndFrameProcessing();
    // Everything back to the start: no buttons held, the pointer off screen (tests).
    static void ResetHostState();

    void SetPeripheral(ilPeripheral* peripheral) { m_peripheral = peripheral; }
    ilPeripheral* GetPeripheral() const { return m_peripheral; }

private:
    ilPeripheral* m_peripheral = nullptr;
};
