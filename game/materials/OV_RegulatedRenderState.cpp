/*
 * Filters depth-state changes through the regulations on top of a stack. Pushing or popping copies
 * the new top into m_current, which later calls consult for mode and preferences, and a regulated
 * top is sent to the device at once. The monitors remember what was last sent, so a repeated value
 * costs no device call. Scene switchers push before their subtree and pop after it, while the free
 * functions reach the same environment through its static instance.
 */
#include "game/materials/OV_RegulatedRenderState.h"

#include "game/materials/OV_RenderStateManager.h"

#include "render/device/SP_RenderDevice.h"

ovRegulatedRenderStateEnvironment* ovRegulatedRenderStateEnvironment::s_instance = nullptr;

ovRegulatedRenderStateEnvironment::ovRegulatedRenderStateEnvironment()
{
    s_instance = this;
    m_stack[0] = ovRenderStateRegulations{};
    m_depth = 1;
    SelectTop();
}

ovRegulatedRenderStateEnvironment::~ovRegulatedRenderStateEnvironment()
{
    // A newer environment may have taken over as the instance; it then stays registered.
    if (s_instance == this)
        s_instance = nullptr;
}

void ovRegulatedRenderStateEnvironment::Send(ovRegulatedRenderOption option, bool value)
{
    // An invalid monitor holds 2, which matches neither 0 nor 1, so the first value after an
    // invalidation gets through.
    if (m_monitor[option] == static_cast<int32_t>(value))
        return;
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderOption(m_deviceOption[option], value);
    m_monitor[option] = value ? 1 : 0;
}

void ovRegulatedRenderStateEnvironment::SetRenderOption(ovRegulatedRenderOption option, bool value)
{
    if (option < 0 || option >= ovRegulatedRenderOption_Count)
        return;
    if (IsRegulated())
        Send(option, value);
    else if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderOption(spRenderOption_DepthWrite, value);
}

void ovRegulatedRenderStateEnvironment::ResetRenderOption(ovRegulatedRenderOption option)
{
    if (option < 0 || option >= ovRegulatedRenderOption_Count)
        return;
    const int32_t preference = m_current.m_preference[option];
    // Preference_None counts as on in this branch, while in regulated mode it leaves the option
    // alone.
    if (!IsRegulated())
    {
        if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
            device->SetRenderOption(spRenderOption_DepthWrite,
                                    preference != ovRenderStateRegulations::Preference_Off);
        return;
    }
    if (preference != ovRenderStateRegulations::Preference_None)
        Send(option, preference != ovRenderStateRegulations::Preference_Off);
}

void ovRegulatedRenderStateEnvironment::ResetAll()
{
    ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

void ovRegulatedRenderStateEnvironment::InvalidateMonitors()
{
    m_monitor[ovRegulatedRenderOption_DepthTest] = c_monitorInvalid;
    m_monitor[ovRegulatedRenderOption_DepthWrite] = c_monitorInvalid;
}

void ovRegulatedRenderStateEnvironment::SelectTop()
{
    // The monitors still describe the previous regulations; left valid, they could make Send drop
    // a value the device needs. m_current must be replaced before IsRegulated is asked, since that
    // reads its mode.
    InvalidateMonitors();
    m_current = m_stack[m_depth - 1];
    // Selecting an unregulated entry sends nothing, so the device keeps the options as they were
    // last set.
    if (!IsRegulated())
        return;
    ovRenderStateManager::ApplyBaseState();
    ResetAll();
}

bool ovRegulatedRenderStateEnvironment::PushRegulations(const ovRenderStateRegulations& regulations)
{
    // The base regulation takes one of the 8 entries, so seven pushes fit on top of it.
    if (m_depth >= c_stackSize)
        return false;
    m_stack[m_depth++] = regulations;
    SelectTop();
    return true;
}

bool ovRegulatedRenderStateEnvironment::PopRegulations()
{
    if (m_depth <= 1)
        return false;
    --m_depth;
    SelectTop();
    return true;
}

ovRenderStateRegulationsSwitcher::ovRenderStateRegulationsSwitcher(
    const ovRenderStateRegulations& regulations)
    : m_regulations(regulations)
{
}

void ovRenderStateRegulationsSwitcher::PreRenderTree()
{
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    // Remembered because popping after a failed push would remove regulations that belong to an
    // enclosing subtree.
    m_pushed = environment != nullptr && environment->PushRegulations(m_regulations);
}

void ovRenderStateRegulationsSwitcher::PostRenderTree()
{
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (m_pushed && environment != nullptr)
        environment->PopRegulations();
    m_pushed = false;
}

void ovSetDepthWrite(bool on)
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, on);
}

void ovResetDepthWrite()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}
