/*
 * Answers the debug tools' questions about pad and host input. The pad queries read the peripheral
 * directly and sort the part by its kind, while the host queries read globals that hold one
 * frame's events, so EndFrameProcessing has to run after the tools have looked at them.
 */
#include "shell/UT_DebugInputManager.h"

#include "shell/IL_Peripheral.h"
#include "shell/OV_InputManager.h"

namespace
{

// Shared gate of both pad queries; it also covers the times when no peripheral or input manager
// exists.
bool Live(const ilPeripheral* peripheral)
{
    const ovInputManager* manager = ovInputManager::GetInstance();
    return peripheral != nullptr && manager != nullptr &&
           manager->GetCommandMode() == ovInputCmdMode_ConfigMenu;
}

} // namespace

bool utDebugInputManager::IsDown(ovInputPart part) const
{
    if (!Live(m_peripheral))
        return false;
    const ilPeripheralType type = m_peripheral->Type();
    const uint32_t mask = ovInputPartMask(part);
    if (ovInputPartInfo::IsBinaryButton(type, part) || ovInputPartInfo::IsPressureButton(type, part))
        return (m_peripheral->ButtonCurrent() & mask) != 0;
    // The axis value is compared as it comes, so a half-pushed stick does not count as held.
    if (ovInputPartInfo::IsAxis(type, part))
        return m_peripheral->AxisValue(mask) >= 1.0f;
    return false;
}

bool utDebugInputManager::WasPressed(ovInputPart part) const
{
    if (!Live(m_peripheral))
        return false;
    const ilPeripheralType type = m_peripheral->Type();
    if (ovInputPartInfo::IsBinaryButton(type, part) || ovInputPartInfo::IsPressureButton(type, part))
        return (m_peripheral->ButtonDown() & ovInputPartMask(part)) != 0;
    return false;
}

mlVector2D g_currentPoint(-20.0f, -20.0f);
mlVector2D g_deltaMouseMotion(0.0f, 0.0f);
utHostMouseButton g_hostLeftButton = {};
utHostMouseButton g_hostRightButton = {};
utHostMouseButton g_hostMiddleButton = {};
bool g_hostKeyWentDown = false;
bool g_hostKeyWentUp = false;
uint8_t g_hostLastKeyDown = 0;
uint8_t g_hostLastKeyUp = 0;
char g_lastKey = ' ';

mlVector2D utDebugInputManager::MousePosition()
{
    // The host counts rows down from the top; the controls count up from 480, less the pointer's height.
    return mlVector2D(g_currentPoint.x, 480.0f - g_currentPoint.y - 30.0f);
}

void utDebugInputManager::EndFrameProcessing()
{
    g_deltaMouseMotion = mlVector2D(0.0f, 0.0f);
    for (utHostMouseButton* button : {&g_hostLeftButton, &g_hostRightButton, &g_hostMiddleButton})
        button->m_wentDown = button->m_wentUp = false;
    g_hostKeyWentDown = false;
    g_hostKeyWentUp = false;
    g_lastKey = ' ';
}

void utDebugInputManager::ResetHostState()
{
    // Clears the motion, the event flags and the last character; the lines below add what a
    // frame's end leaves alone.
    EndFrameProcessing();
    g_hostLeftButton = g_hostRightButton = g_hostMiddleButton = utHostMouseButton{};
    g_hostLastKeyDown = g_hostLastKeyUp = 0;
    g_currentPoint = mlVector2D(-20.0f, -20.0f);
}
