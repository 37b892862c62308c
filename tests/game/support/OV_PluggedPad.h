#pragma once
// Pad 0 (a DualShock 2) plugged in and read by an input manager in the front end's command mode, over the
// input map already written to the host folder; the manager, the ports and the pad taken down when it goes.

#include "platform/host/HOST_Clock.h"
#include "platform/lib/PAD_Pad.h"
#include "shell/IL_Port.h"
#include "shell/OV_InputConfig.h"
#include "shell/OV_InputManager.h"

#include <memory>

namespace ovTest
{

class PluggedPad
{
public:
    explicit PluggedPad(float step) : m_step(step)
    {
        ovInputConfigUtil::InitConfigMaps();
        m_input = std::make_unique<ovInputManager>();
        m_input->Startup(ovInputManagerSymbolMapConversion_None);
        m_input->SetCommandMode(ovInputCmdMode_FrontEnd);
        padPorts::SetModel(0, padModel::DualShock2);
        padPorts::SetConnected(0, true);
        for (int i = 0; i < 8; ++i)
            Read();
    }
    ~PluggedPad()
    {
        m_input->Shutdown();
        m_input.reset();
        ilPort::ClearRegistries();
        padPorts::Reset();
    }
    PluggedPad(const PluggedPad&) = delete;
    PluggedPad& operator=(const PluggedPad&) = delete;

    // Waits for the display, then reads the pad one step.
    void Read()
    {
        ee::IdleWait();
        m_input->Update(m_step);
    }
    ovInputManager& Input() { return *m_input; }

private:
    float m_step;
    std::unique_ptr<ovInputManager> m_input;
};

} // namespace ovTest
