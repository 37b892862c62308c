#pragma once
// Test support of the sound library: a temporary disc and host, a freshly loaded host sound driver
// and helpers that read its trace.

#include "tests/files/HR_TestFolder.h"

#include "sound/CT3_AudioDevice_PlayStation2.h"
#include "sound/CT3_Debug.h"
#include "sound/CT3_IopModule.h"
#include "sound/CT3_Microphone3D.h"
#include "sound/CT3_Protocol.h"
#include "sound/CT3_System.h"
#include "sound/CT3_Utility.h"
#include "sound/CT3_Voice3D.h"

#include "platform/lib/IOP_SifRpc.h"
#include "platform/lib/IOP_SoundDriver.h"

#include <vector>

namespace ctTest
{

class Driver : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        ResetDriver();
    }

    // The driver, its servers and the modules flag go back together: a later test that loads the
    // modules finds their servers bound again.
    void TearDown() override
    {
        ResetDriver();
        hrTest::Folder::TearDown();
    }

    static void ResetDriver()
    {
        iopSifRpc::Reset();
        iopSoundDriver::GetInstance()->Reset();
        ctIopModule::ForgetLoadedModules();
        ctDebugOptionsInternal::g_optionMap.clear();
        ctDebugOptionsInternal::g_loaded = false;
        ctSystem::SetFastTones(false);
        ctxUtility::SetFrameRate(60.0f);
        ctAudioDevice_PlayStation2::s_pendingToneLibraryLoads = 0;
        ctAudioDevice_PlayStation2::s_lastToneLibraryRequest = 0.0f;
    }

    static iopSoundDriver& Sound() { return *iopSoundDriver::GetInstance(); }

    // Trace entries of one command (tag 0) or of one record tag of the frame batches.
    static std::vector<iopSoundDriver::TraceEntry> Entries(uint32_t command, uint32_t tag = 0)
    {
        std::vector<iopSoundDriver::TraceEntry> out;
        for (int i = 0; i < Sound().TraceCount(); ++i)
            if (Sound().Trace(i).command == command && Sound().Trace(i).tag == tag)
                out.push_back(Sound().Trace(i));
        return out;
    }

    // The commands in the order the driver received them (frame-batch records left out).
    static std::vector<uint32_t> Commands()
    {
        std::vector<uint32_t> out;
        for (int i = 0; i < Sound().TraceCount(); ++i)
            if (Sound().Trace(i).tag == 0)
                out.push_back(Sound().Trace(i).command);
        return out;
    }

    // Record tags of the frame batches, in order.
    static std::vector<uint32_t> Records()
    {
        std::vector<uint32_t> out;
        for (int i = 0; i < Sound().TraceCount(); ++i)
            if (Sound().Trace(i).command == ctIopCommand_FrameBatch && Sound().Trace(i).tag != 0)
                out.push_back(Sound().Trace(i).tag);
        return out;
    }
};

// A started console device, deleted after the test.
class Device : public Driver
{
protected:
    void SetUp() override
    {
        Driver::SetUp();
        m_device = static_cast<ctAudioDevice_PlayStation2*>(ctAudioDeviceManager::CreateDevice());
        ASSERT_NE(m_device, nullptr);
        m_device->Startup();
        Sound().ClearTrace();
    }

    void TearDown() override
    {
        // Whatever the test left in the device's lists goes back first.
        if (m_device != nullptr)
        {
            while (m_device->GetVoiceCount() > 0)
                m_device->DeleteVoice3D(m_device->GetVoice(0));
            while (m_device->GetMicrophoneCount() > 0)
                m_device->DeleteMicrophone3D(m_device->GetMicrophone(0));
        }
        ctAudioDeviceManager::DeleteDevice(m_device);
        Driver::TearDown();
    }

    // One whole frame: BeginFrame (status, records sent), then EndFrame (voices computed, sorted).
    void Frame()
    {
        m_device->BeginFrame();
        m_device->EndFrame();
    }

    ctAudioDevice_PlayStation2* m_device = nullptr;
};

// A batch of raw words with an optional text record helper.
struct Batch
{
    alignas(64) uint8_t bytes[c_ctBatchBytes] = {};
    uint32_t size = 0;

    Batch& Word(uint32_t value)
    {
        std::memcpy(bytes + size, &value, 4);
        size += 4;
        return *this;
    }
    Batch& Float(float value)
    {
        std::memcpy(bytes + size, &value, 4);
        size += 4;
        return *this;
    }
    Batch& Byte(uint8_t value)
    {
        bytes[size++] = value;
        return *this;
    }
};

} // namespace ctTest
