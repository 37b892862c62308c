/*
 * Wraps the derived device's hooks in the bookkeeping for the started and in-frame flags. Startup
 * connects to ctSystem before its hook and sets the flag after it; Shutdown clears the flag first
 * and disconnects last. The in-frame flag is already true while the begin hook runs and still true
 * during the end hook.
 */
#include "sound/CT3_AudioDevice.h"

ctAudioDeviceBase* ctAudioDeviceBase::s_instance = nullptr;

ctAudioDeviceBase::ctAudioDeviceBase() : m_state(new State{false, false})
{
    s_instance = this;
}

ctAudioDeviceBase::~ctAudioDeviceBase()
{
    ctPerformanceManagerWarning("ctAudioDeviceBase::~ctAudioDeviceBase()");
    // The derived part is gone by now: only this class's shutdown steps can run.
    if (m_state->started)
    {
        ctPerformanceManagerWarning("ctAudioDeviceBase::Shutdown()");
        m_state->started = false;
        ctSystem::DisconnectAudioDevice(this);
    }
    delete m_state;
    m_state = nullptr;
    // A device constructed later may have taken the slot, and it must keep it.
    if (s_instance == this)
        s_instance = nullptr;
}

void ctAudioDeviceBase::Startup()
{
    ctPerformanceManagerWarning("ctAudioDeviceBase::Startup()");
    ctSystem::ConnectAudioDevice(this);
    DoStartup();
    m_state->started = true;
}

void ctAudioDeviceBase::Shutdown()
{
    ctPerformanceManagerWarning("ctAudioDeviceBase::Shutdown()");
    m_state->started = false;
    DoShutdown();
    ctSystem::DisconnectAudioDevice(this);
}

void ctAudioDeviceBase::BeginFrame()
{
    m_state->inFrame = true;
    DoBeginFrame();
}

void ctAudioDeviceBase::EndFrame()
{
    DoEndFrame();
    m_state->inFrame = false;
}

void ctAudioDeviceBase::RequiresFraming(const char*) const {}
