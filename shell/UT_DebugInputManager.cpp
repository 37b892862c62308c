#include "shell/UT_DebugInputManager.h"

#include "shell/IL_Peripheral.h"
#include "shell/OV_InputManager.h"

namespace
{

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
